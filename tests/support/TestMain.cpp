// The main of every test executable: the platform starts on the offscreen
// window system (no theme plug-in: a desktop theme can hang dialogs), then
// the tests run.
#include "platform/controls/Forms.h"
#include "tests/support/ModalAnswerer.h"

#include <gtest/gtest.h>

#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// The offscreen window system reports what it cannot do; that is no news in tests.
void quietHandler(QtMsgType type, const QMessageLogContext&, const QString& message) {
    QByteArray text = message.toLocal8Bit();
    if (type == QtWarningMsg && text.startsWith("This plugin does not support")) return;
    fprintf(stderr, "%s\n", text.constData());
}

}  // namespace

int main(int argc, char** argv) {
    // Test programs run side by side: each gets a window directory of its
    // own, so one program's windows are never found by another's look-ups.
    std::string runtime = (std::filesystem::temp_directory_path() / "kelvaro-test-XXXXXX").string();
    bool ownRuntime = mkdtemp(runtime.data()) != nullptr;
    if (ownRuntime) setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    unsetenv("QT_QPA_PLATFORMTHEME");
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    qInstallMessageHandler(quietHandler);
    ::testing::InitGoogleTest(&argc, argv);
    InitApplication(argc, argv);
    InstallModalWatch();
    int result = RUN_ALL_TESTS();
    RemoveModalWatch();
    DoneApplication();
    if (ownRuntime) {
        std::error_code ignored;
        std::filesystem::remove_all(runtime, ignored);
    }
    return result;
}
