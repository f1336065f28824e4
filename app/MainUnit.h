// TMainForm: the skinned main window with the menu into every other window
// and the dock panel for the contacts window and the message board.
#pragma once

#include "app/NeoForm.h"
#include "platform/controls/Menus.h"

class TMainForm : public TNorvexForm {
    DECLARE_CLASS_INFO()
public:
    explicit TMainForm(TComponent* AOwner) : TNorvexForm(AOwner) {}

    TMainMenu* MainMenu1 = nullptr;
    TMenuItem* File1 = nullptr;
    TMenuItem* Exit1 = nullptr;
    TMenuItem* Kelvaro1 = nullptr;
    TMenuItem* Message1 = nullptr;
    TMenuItem* Set1 = nullptr;
    TMenuItem* CateGory1 = nullptr;
    TMenuItem* SpeedBar1 = nullptr;
    TMenuItem* Help1 = nullptr;
    TMenuItem* About1 = nullptr;
    TMenuItem* Welcome1 = nullptr;

    void FormCreate(TObject* Sender);
    void Welcome1Click(TObject* Sender);
    void Kelvaro1Click(TObject* Sender);

    // Creates a window of the docked kind into its variable, shows it docked
    // in PanelBkGnd and disables both dock menu items until it closes.
    template <class T>
    void DockIntoPanel(T*& Reference) {
        Application->CreateForm(Reference);
        Reference->SetDragKind(dkDock);
        Reference->SetDragMode(dmAutomatic);
        Reference->SetVisible(true);
        Reference->ManualDock(PanelBkGnd, nullptr, alClient);
        Kelvaro1->SetEnabled(false);
        Message1->SetEnabled(false);
    }

private:
    void ConnectDatabase();
};

extern TMainForm* MainForm;
