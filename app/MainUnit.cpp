/*
 * Runs the main window: on creation it takes the program off the taskbar and opens the database,
 * and afterwards its menu handlers open the other windows. Some dialogs are built for one showing
 * and freed, while others are existing forms that are shown modally or docked into this window.
 * Hiding and minimising depend on the tray icon, the way back to a hidden window. The data module
 * adodm must exist before FormCreate runs, because the connection is made there.
 */
#include "app/MainUnit.h"

#include "about/About.h"
#include "app/Welcome.h"
#include "contacts/DataMain.h"
#include "contacts/Kelvaro.h"
#include "contacts/SetCategory.h"
#include "messages/MessageUnit.h"
#include "platform/shell/Windows.h"
#include "shortcuts/CreateSpeedCut.h"

#include <memory>

TMainForm* MainForm = nullptr;

const TClassInfo& TMainForm::StaticClassInfo() {
    // The layout refers to components and handlers by name, so renaming one there means changing
    // its string here too.
    static const TClassInfo info = ClassBuilder<TMainForm, TNorvexForm>("TMainForm")
                                       .layout("MainUnit.dfm")
                                       .field("MainMenu1", &TMainForm::MainMenu1)
                                       .field("File1", &TMainForm::File1)
                                       .field("Exit1", &TMainForm::Exit1)
                                       .field("Kelvaro1", &TMainForm::Kelvaro1)
                                       .field("Message1", &TMainForm::Message1)
                                       .field("Set1", &TMainForm::Set1)
                                       .field("CateGory1", &TMainForm::CateGory1)
                                       .field("SpeedBar1", &TMainForm::SpeedBar1)
                                       .field("Help1", &TMainForm::Help1)
                                       .field("About1", &TMainForm::About1)
                                       .field("Welcome1", &TMainForm::Welcome1)
                                       .field("BarPopupMenu1", &TMainForm::BarPopupMenu1)
                                       .field("Help2", &TMainForm::Help2)
                                       .field("About2", &TMainForm::About2)
                                       .field("popShow1", &TMainForm::popShow1)
                                       .field("popSet2", &TMainForm::popSet2)
                                       .field("popExit2", &TMainForm::popExit2)
                                       .field("CoolTrayIcon1", &TMainForm::CoolTrayIcon1)
                                       .method("About1Click", &TMainForm::About1Click)
                                       .method("FormCreate", &TMainForm::FormCreate)
                                       .method("Welcome1Click", &TMainForm::Welcome1Click)
                                       .method("Kelvaro1Click", &TMainForm::Kelvaro1Click)
                                       .method("Message1Click", &TMainForm::Message1Click)
                                       .method("popShow1Click", &TMainForm::popShow1Click)
                                       .method("ImageMinClick", &TMainForm::ImageMinClick)
                                       .method("CateGory1Click", &TMainForm::CateGory1Click)
                                       .method("SpeedBar1Click", &TMainForm::SpeedBar1Click)
                                       .build();
    return info;
}

void TMainForm::FormCreate(TObject* Sender) {
    TNorvexForm::FormCreate(Sender);
    // The application's own window carries the taskbar button: hide it and
    // make it a tool window, so the program has no taskbar button at all.
    ShowWindow(Application->Handle(), SW_HIDE);
    // The flag is ORed into the current value to keep the window's other extended styles.
    SetWindowLongA(Application->Handle(), GWL_EXSTYLE,
                   GetWindowLongA(Application->Handle(), GWL_EXSTYLE) | WS_EX_TOOLWINDOW);
    ConnectDatabase();
}

void TMainForm::ConnectDatabase() {
    // An ADO connection must be closed before its string can change, so an earlier string, if
    // there is one, is disconnected first and then cleared.
    if (!adodm->Conn->ConnectionString().empty()) {
        adodm->Conn->SetConnected(false);
        adodm->Conn->SetConnectionString("");
    }
    // A folder holding ";" or quotes is quoted, so the file is still found.
    String connection = "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=";
    // ExtractFilePath keeps the trailing backslash, so the name can be appended directly. The
    // database is thus looked for beside the program, whatever the current directory is.
    connection += QuoteConnectionValue(ExtractFilePath(Application->ExeName()) + "Kelvaro.mdb") + ";";
    connection += "Persist Security Info=False";
    adodm->Conn->SetConnectionString(connection);
    // The connection opens before the four datasets that follow. Nothing is caught here, so the
    // first failure leaves the later ones unopened and passes out through FormCreate.
    adodm->Conn->SetConnected(true);
    adodm->adoQuery->SetActive(true);
    adodm->DoMessage->SetActive(true);
    adodm->Category->SetActive(true);
    adodm->PersonName->SetActive(true);
}

void TMainForm::Welcome1Click(TObject*) {
    Application->CreateForm(Start);
    // CreateForm stores the new window in the global Start. The local owner frees that instance
    // when the handler ends, also when ShowModal throws.
    std::unique_ptr<TStart> splash(Start);
    // Must come before ShowModal, which returns only after the window has closed.
    splash->BtnClose->SetVisible(true);
    splash->ShowModal();
}

// The About box is freed through the instance made here: a second About
// opened meanwhile (from the tray menu) overwrites AboutBox.
void TMainForm::About1Click(TObject*) {
    Application->CreateForm(AboutBox);
    std::unique_ptr<TAboutBox> box(AboutBox);
    box->ShowModal();
}

void TMainForm::Kelvaro1Click(TObject*) { DockIntoPanel(PruvoKVRForm); }

// Enables both menu items whichever window was docked, so the caller need not say which one
// closed.
void TMainForm::DockedWindowClosed() {
    Kelvaro1->SetEnabled(true);
    Message1->SetEnabled(true);
}

void TMainForm::Message1Click(TObject*) { DockIntoPanel(MessageForm); }

// One menu item serves both ways: it hides a visible window and shows a hidden one.
void TMainForm::popShow1Click(TObject*) {
    if (Visible()) SetVisible(false);
    else SetVisible(true);
}

void TMainForm::ImageMinClick(TObject* Sender) {
    // Asked at each click, not once at startup, so the choice follows the icon's present state.
    if (CoolTrayIcon1->InNotificationArea()) {
        SetVisible(false);
        return;
    }
    // Without a notification area there is no icon to bring a hidden window
    // back: the program takes back its taskbar button and minimises instead.
    SetWindowLongA(Application->Handle(), GWL_EXSTYLE,
                   GetWindowLongA(Application->Handle(), GWL_EXSTYLE) & ~WS_EX_TOOLWINDOW);
    TNorvexForm::ImageMinClick(Sender);
}

// Unlike the welcome and About windows, this form is neither created nor freed by its handler, and
// the same holds for the speed-bar dialog below.
void TMainForm::CateGory1Click(TObject*) { ShowModalDialog(SetCategoryForm); }

void TMainForm::SpeedBar1Click(TObject*) { ShowModalDialog(CreateSpeedForm); }
