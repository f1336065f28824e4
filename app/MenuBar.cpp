#include "app/MenuBar.h"

const TClassInfo& TMenuBar::StaticClassInfo() {
    static const TClassInfo info =
        ClassBuilder<TMenuBar, TToolBar>("TMenuBar")
            .set("EdgeBorders", &TMenuBar::SetEdgeBorders,
                 {{"ebLeft", ebLeft}, {"ebTop", ebTop}, {"ebRight", ebRight}, {"ebBottom", ebBottom}})
            .ref("Menu", &TMenuBar::SetMenu)
            .build();
    return info;
}

static const bool menuBarRegistered = RegisterClass(TMenuBar::StaticClassInfo());

TMenuBar::TMenuBar(TComponent* AOwner) : TToolBar(AOwner) {
    SetFlat(true);
    SetShowCaptions(true);
    SetEdgeBorders(0);
    // The tool bar's style without csAcceptsControls: nothing is placed on the bar by hand.
    SetControlStyle(csCaptureMouse | csClickEvents | csSetCaption | csDoubleClicks | csMenuEvents);
}

void TMenuBar::GetChildren(const std::function<void(TComponent*)>&, TComponent*) {}

void TMenuBar::SetMenu(TMainMenu* Value) {
    if (FMenu == Value) return;
    if (FMenu)
        for (int i = ButtonCount() - 1; i >= 0; --i) delete Buttons(i);  // owned by the bar; leaves it
    FMenu = Value;
    if (!FMenu) return;
    TMenuItem* items = FMenu->Items();
    int k = ButtonCount();
    int n = items->Count();
    while (k < n) {
        auto* button = new TToolButton(this);  // owned by the bar
        try {
            button->SetAutoSize(true);
            button->SetGrouped(true);
            button->SetParent(this);
            Buttons(k)->SetMenuItem(items->Items(k));
        } catch (...) {
            delete button;  // not set up: freed at once
            throw;
        }
        ++k;
    }
    // In the bar's order, the items in the menu's order, whatever place each
    // new button took on the bar.
    for (int i = 0; i < n; ++i) Buttons(i)->SetMenuItem(items->Items(i));
}
