// The program block: refuses a second instance, creates the data module,
// shows the splash window for a second, creates the main window and runs
// the message loop until it closes.
#include "app/MainUnit.h"
#include "app/Welcome.h"
#include "contacts/DataMain.h"
#include "platform/controls/Dialogs.h"
#include "platform/shell/Windows.h"

#include <memory>

int main(int argc, char** argv) {
    InitApplication(argc, argv);
    if (FindWindowA("TMainForm", "Kelvaro") != 0) {
        MessageBoxA(nullptr, "该数据库程序已经运行!", "郑重声明!", MB_ICONERROR);
        Application->Terminate();
        DoneApplication();
        return 0;
    }
    Application->Initialize();
    Application->CreateForm(adodm);
    std::unique_ptr<TStart> splash(CreateComponent<TStart>(Application));
    Start = splash.get();
    Start->Show();
    Start->Update();
    Sleep(1000);
    Application->CreateForm(MainForm);
    Start->Close();
    splash.reset();
    Application->Run();
    DoneApplication();
    return 0;
}
