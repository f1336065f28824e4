// TMenuBar: a tool bar that shows a main menu as a row of flat caption
// buttons, one per top-level item of the menu. Pressing a button runs its
// item and drops the item's sub-items down below the button.
#pragma once

#include "platform/controls/ComCtrls.h"
#include "platform/controls/Menus.h"

class TMenuBar : public TToolBar {
    DECLARE_CLASS_INFO()
public:
    explicit TMenuBar(TComponent* AOwner);

    // The buttons exist only at run time, made from Menu: a saved layout
    // holds none of them.
    void GetChildren(const std::function<void(TComponent*)>& Proc, TComponent* Root) override;

    // The menu shown, held by reference: the bar neither owns the menu nor
    // watches for its destruction.
    TMainMenu* Menu() const { return FMenu; }
    // Rebuilds the buttons from the menu's top-level items.
    void SetMenu(TMainMenu* Value);

private:
    TMainMenu* FMenu = nullptr;
};
