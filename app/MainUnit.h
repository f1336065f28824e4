// TMainForm: the skinned main window with the menu into every other window
// and the dock panel for the contacts window and the message board.
#pragma once

#include "app/BarPopupMenu.h"
#include "app/NeoForm.h"
#include "platform/controls/Menus.h"
#include "platform/shell/CoolTrayIcon.h"

#include <memory>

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
    TBarPopupMenu* BarPopupMenu1 = nullptr;
    TMenuItem* Help2 = nullptr;
    TMenuItem* About2 = nullptr;
    TMenuItem* popShow1 = nullptr;
    TMenuItem* popSet2 = nullptr;
    TMenuItem* popExit2 = nullptr;
    TCoolTrayIcon* CoolTrayIcon1 = nullptr;

    void About1Click(TObject* Sender);
    void FormCreate(TObject* Sender);
    void Welcome1Click(TObject* Sender);
    void Kelvaro1Click(TObject* Sender);
    void Message1Click(TObject* Sender);
    // Shows the hidden main window, hides the shown one.
    void popShow1Click(TObject* Sender);
    // The skinned minimise button: into the tray.
    void ImageMinClick(TObject* Sender);
    void CateGory1Click(TObject* Sender);
    void SpeedBar1Click(TObject* Sender);

    // Creates a window of the docked kind into its variable, shows it docked
    // in PanelBkGnd and disables both dock menu items until it closes: the
    // window's OnDockedClose, run by its close handler, enables them again.
    // A window of the docked kind (the contacts window, the message board)
    // declares `TNotifyEvent OnDockedClose` and runs it when it closes.
    template <class T>
    void DockIntoPanel(T*& Reference) {
        Application->CreateForm(Reference);
        Reference->OnDockedClose = [this](TObject*) { DockedWindowClosed(); };
        Reference->SetDragKind(dkDock);
        Reference->SetDragMode(dmAutomatic);
        Reference->SetVisible(true);
        Reference->ManualDock(PanelBkGnd, nullptr, alClient);
        Kelvaro1->SetEnabled(false);
        Message1->SetEnabled(false);
    }
    // A window docked by DockIntoPanel closed: both dock menu items work again.
    void DockedWindowClosed();

    // Creates a dialog into its variable, shows it modally and frees the very
    // instance created here, whatever the variable holds by then.
    template <class T>
    void ShowModalDialog(T*& Reference) {
        Application->CreateForm(Reference);
        std::unique_ptr<T> dialog(Reference);
        dialog->ShowModal();
    }

private:
    void ConnectDatabase();
};

extern TMainForm* MainForm;
