#include "tests/contacts/ContactBook.h"

#include "tests/support/ModalAnswerer.h"

#include <filesystem>
#include <memory>

void ContactBookTest::SetUp() {
    file_ = MakeContactsDatabase(folder_.file("Kelvaro.mdb"));
    app_->CreateForm(adodm);
    {
        // The main window connects to the database beside the program;
        // without one there it shows the engine's error, as at a real start.
        std::unique_ptr<ModalAnswer> noDatabase;
        if (!std::filesystem::exists(std::filesystem::path(Application->ExeName()).parent_path() / "Kelvaro.mdb"))
            noDatabase = std::make_unique<ModalAnswer>([](ModalWindow& w) { w.Press("OK"); });
        app_->CreateForm(MainForm);
    }
    MainForm->Show();
    TADOConnection* conn = adodm->Conn;
    conn->SetConnected(false);
    adodm->adoQuery->SetActive(false);
    adodm->DoMessage->SetActive(false);
    adodm->Category->SetActive(false);
    adodm->PersonName->SetActive(false);
    conn->SetConnectionString("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + file_ + ";Persist Security Info=False");
    conn->SetConnected(true);
}

ContactBookTest::ResetGlobals::~ResetGlobals() {
    MainForm = nullptr;
    adodm = nullptr;
}
