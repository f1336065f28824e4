// TCreateSpeedForm: the shortcut creator. Its three buttons save a shortcut
// to this program on the desktop, in a "Vardel" folder of the programs menu
// and among the programs started at login.
#pragma once

#include "app/NeoForm.h"
#include "platform/controls/Buttons.h"
#include "platform/controls/GroupBox.h"

class TCreateSpeedForm : public TNorvexForm {
    DECLARE_CLASS_INFO()
public:
    explicit TCreateSpeedForm(TComponent* AOwner) : TNorvexForm(AOwner) {}

    TGroupBox* GroupBox1 = nullptr;
    TBitBtn* btDesktop = nullptr;
    TBitBtn* btProgram = nullptr;
    TBitBtn* btStart = nullptr;
    TBitBtn* btOk = nullptr;

    void FormCreate(TObject* Sender);
    void btDesktopClick(TObject* Sender);
    void btProgramClick(TObject* Sender);
    void btStartClick(TObject* Sender);
    void GroupBox1MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);

private:
    // Makes a new link object, to this executable in its own folder.
    void PrepareShellLink();
};

extern TCreateSpeedForm* CreateSpeedForm;
