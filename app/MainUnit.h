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

private:
    void ConnectDatabase();
};

extern TMainForm* MainForm;
