// The shortcut creator, shown modally and used through its buttons, with the
// user's folders in a temporary home.
#include "shortcuts/CreateSpeedCut.h"

#include "platform/shell/ShellLink.h"
#include "tests/support/FileAccess.h"
#include "tests/support/LinkFiles.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/TemporaryHome.h"
#include "tests/support/TestApplication.h"
#include "tests/support/UserInput.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <functional>
#include <memory>

#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

// Left, top, width and height.
std::array<int, 4> placeOf(TControl* c) { return {c->Left(), c->Top(), c->Width(), c->Height()}; }

// Each test runs with its own home folder, application and COM initialisation. Tests go through
// withDialog(), which makes a new dialog, shows it modally and destroys it, and then look at the
// files left in the home folder.
class ShortcutCreatorTest : public ::testing::Test {
protected:
    // SUCCEEDED also accepts S_FALSE, the answer when COM was already initialised. That call needs
    // its CoUninitialize as well, so the flag covers both results.
    void SetUp() override { comInitialised = SUCCEEDED(CoInitialize(nullptr)); }
    void TearDown() override {
        if (comInitialised) CoUninitialize();
    }

    // Opens the dialog, lets the test act in it while it is shown modally,
    // then ends it with "OK".
    void withDialog(const std::function<void(TCreateSpeedForm*, ModalWindow&)>& act) {
        // Has to be set up before ShowModal, which does not return until the dialog is closed; the
        // test's actions run from inside that call.
        ModalAnswer answer([&](ModalWindow& w) {
            auto* dialog = dynamic_cast<TCreateSpeedForm*>(w.Form());
            // An ASSERT here leaves only the lambda, not the test around it.
            ASSERT_NE(dialog, nullptr);
            act(dialog, w);
            EXPECT_TRUE(w.IsOpen()) << "the shortcut buttons do not end the dialog";
            w.Press("OK");
        });
        app->CreateForm(CreateSpeedForm);
        // Takes over the form that CreateForm stored in the global variable, so each call ends
        // with its dialog destroyed and the next one starts with a new one.
        std::unique_ptr<TCreateSpeedForm> dialog(CreateSpeedForm);
        // mrOk can only be reached through the "OK" press above, as the shortcut buttons have to
        // leave the dialog open.
        EXPECT_EQ(dialog->ShowModal(), mrOk);
    }

    // Both files of a shortcut to this program, checked by our reader and the independent ones.
    void expectShortcutToThisProgram(const String& linkPath) {
        SCOPED_TRACE(linkPath);
        std::optional<LinkTarget> link = LoadLink(linkPath);
        // Ends this helper and not the calling test, which goes on to its next link.
        ASSERT_TRUE(link) << "no shell link at " << linkPath;
        EXPECT_EQ(link->path, exe);
        EXPECT_EQ(link->workingDir, exeFolder);
        // ExtractFilePath keeps the trailing delimiter, and the stored working folder is compared
        // with it included.
        EXPECT_EQ(exeFolder.back(), PathDelim);
        // An outside program reads the link too, so a mistake shared by our writer and reader
        // would still show. lnkinfo has to be installed, and the tabs below follow the layout of
        // its output.
        CommandResult info = RunCommand({"lnkinfo", linkPath});
        EXPECT_EQ(info.status, 0) << info.output;
        EXPECT_NE(info.output.find("Local path\t\t\t: " + exe + "\n"), std::string::npos) << info.output;
        EXPECT_NE(info.output.find("Working directory\t\t: " + exeFolder + "\n"), std::string::npos) << info.output;

        // Cuts the four characters of ".lnk": ".../Vardel.lnk" leads to ".../Vardel.desktop" in
        // the same folder.
        String entryPath = linkPath.substr(0, linkPath.size() - 4) + ".desktop";
        std::string entry = ReadWholeFile(entryPath);
        // The leading line break ties the key to the start of a line, so "GenericName=Vardel"
        // would not pass for it.
        EXPECT_NE(entry.find("\nName=Vardel\n"), std::string::npos) << entry;
        // The quotes keep a program path with spaces together as one argument.
        EXPECT_NE(entry.find("\nExec=\"" + exe + "\"\n"), std::string::npos) << entry;
        EXPECT_NE(entry.find("\nPath=" + exeFolder + "\n"), std::string::npos) << entry;
        EXPECT_NE(entry.find("\nIcon="), std::string::npos) << entry;
        CommandResult valid = RunCommand({"desktop-file-validate", entryPath});
        EXPECT_EQ(valid.status, 0) << valid.output;
        // The validator can print a warning and still end with status 0, so its output has to be
        // empty as well.
        EXPECT_EQ(valid.output, "");
    }

    // The order of these members matters: they are constructed from top to bottom. The temporary
    // home is there before the application starts, and the paths below are built from both.
    TemporaryHome home;
    TestApplication app;
    bool comInitialised = false;
    const String exe = app->ExeName();
    const String exeFolder = ExtractFilePath(exe);
    const String desktopLink = home.path() + "/Desktop/Vardel.lnk";
    const String programsFolder = home.dataHome() + "/applications";
    const String programsLink = programsFolder + "/Vardel/Vardel.lnk";
    const String startupLink = home.configHome() + "/autostart/Vardel.lnk";
};

TEST_F(ShortcutCreatorTest, showsItsButtonsInTheGroupBoxOfItsSkinnedFrame) {
    withDialog([](TCreateSpeedForm* d, ModalWindow& w) {
        EXPECT_EQ(w.Caption(), "创建快捷方式");
        EXPECT_EQ(d->LabelCaption->Caption(), "创建快捷方式");
        EXPECT_EQ(d->Width(), 320);
        EXPECT_EQ(d->Height(), 273);
        EXPECT_EQ(d->PanelBkGnd->Width(), 300);
        EXPECT_EQ(d->PanelBkGnd->Height(), 213);
        EXPECT_TRUE(d->ImageClose->Visible());
        EXPECT_FALSE(d->ImageMin->Visible());
        EXPECT_FALSE(d->ImageIcon->Visible());
        EXPECT_EQ(d->GroupBox1->Parent(), d->PanelBkGnd);
        // Positions are relative to the parent: the group box to the panel, and the three buttons
        // further down to the group box.
        EXPECT_EQ(placeOf(d->GroupBox1), (std::array<int, 4>{56, 24, 185, 121}));
        EXPECT_EQ(d->GroupBox1->Caption(), "创建快捷方式");
        EXPECT_EQ(d->GroupBox1->Color(), TColor(0xCFCFCF)) << "the panel's grey";
        struct Place {
            TBitBtn* button;
            const char* caption;
            std::array<int, 4> place;
        } places[] = {
            {d->btDesktop, "我的桌面", {31, 16, 120, 25}},
            {d->btProgram, "程序菜单", {31, 48, 120, 25}},
            {d->btStart, "启动菜单", {31, 88, 120, 25}},
        };
        for (const Place& p : places) {
            EXPECT_EQ(p.button->Parent(), d->GroupBox1);
            EXPECT_EQ(p.button->Caption(), p.caption);
            EXPECT_EQ(placeOf(p.button), p.place);
        }
        EXPECT_EQ(d->btOk->Parent(), d->PanelBkGnd);
        EXPECT_EQ(placeOf(d->btOk), (std::array<int, 4>{112, 160, 75, 25}));
        EXPECT_EQ(d->btOk->ModalResult(), mrOk);
        EXPECT_EQ(d->btProgram->Glyph().Width(), 48);
        EXPECT_EQ(d->btProgram->Glyph().Height(), 16);
        // Three pictures side by side in one bitmap: 48 / 3 = 16, so each is 16 by 16.
        EXPECT_EQ(d->btProgram->NumGlyphs(), 3);
        // The lower left pixel, row 15 of 16, is the one a VCL bitmap takes its transparent colour
        // from.
        EXPECT_EQ(d->btProgram->Glyph().Pixel(0, 15), TColor(0xFF00FF)) << "magenta, drawn see-through";
        EXPECT_TRUE(d->btDesktop->Glyph().Empty());
        EXPECT_TRUE(d->btStart->Glyph().Empty());
    });
}

TEST_F(ShortcutCreatorTest, eachButtonWritesItsShortcutToThisProgramMakingMissingFolders) {
    // Both folders must be missing at first, or the test would not show that the buttons make
    // them.
    ASSERT_FALSE(fs::exists(home.configHome() + "/autostart"));
    ASSERT_FALSE(fs::exists(programsFolder));
    withDialog([&](TCreateSpeedForm*, ModalWindow& w) {
        w.Press("我的桌面");
        w.Press("程序菜单");
        w.Press("启动菜单");
    });
    for (const String& link : {desktopLink, programsLink, startupLink}) expectShortcutToThisProgram(link);
    // Equal bytes in two places mean that nothing about the place of the link is stored in it.
    EXPECT_EQ(ReadWholeFile(desktopLink), ReadWholeFile(startupLink)) << "one link object, saved three times";
}

TEST_F(ShortcutCreatorTest, aShortcutAlreadyThereIsReplacedAndPointsToThisProgram) {
    // Another copy of the program, in another folder, wrote these before.
    const LinkTarget other{home.path() + "/old/VardelData", home.path() + "/old/"};
    fs::create_directories(home.path() + "/Desktop");
    ASSERT_EQ(SaveLink(other, desktopLink), S_OK);
    fs::create_directories(programsFolder + "/Vardel");
    ASSERT_EQ(SaveLink(other, programsLink), S_OK);
    // A file of the user's that would be lost if the folder were deleted and made again.
    ASSERT_TRUE(WriteWholeFile(programsFolder + "/Vardel/notes.txt", "kept"));
    withDialog([&](TCreateSpeedForm*, ModalWindow& w) {
        w.Press("我的桌面");
        std::string first = ReadWholeFile(desktopLink);
        // Spoils the link between the clicks. Without this, a second click that did nothing would
        // pass the comparison too.
        ASSERT_TRUE(WriteWholeFile(desktopLink, "broken"));
        w.Press("我的桌面");
        EXPECT_EQ(ReadWholeFile(desktopLink), first) << "the second click writes the same link again";
        w.Press("程序菜单");
    });
    expectShortcutToThisProgram(desktopLink);
    expectShortcutToThisProgram(programsLink);
    EXPECT_EQ(ReadWholeFile(programsFolder + "/Vardel/notes.txt"), "kept") << "the folder there is used as it is";
}

TEST_F(ShortcutCreatorTest, aFileNamedVardelInTheProgramsMenuFailsWithTheIOErrorAndWritesNothing) {
    // A plain file takes the name of the folder that the button needs.
    ASSERT_TRUE(WriteWholeFile(programsFolder + "/Vardel", "not a folder"));
    withDialog([&](TCreateSpeedForm*, ModalWindow& w) {
        // The expectation is set up before the click, because the error box is modal and has to be
        // answered while Press is still running.
        auto box = ExpectErrorBox("I/O error 183.");
        w.Press("程序菜单");
    });
    EXPECT_EQ(ReadWholeFile(programsFolder + "/Vardel"), "not a folder");
    std::vector<String> names;
    for (const auto& e : fs::directory_iterator(programsFolder)) names.push_back(e.path().filename().string());
    // Neither a link nor a desktop entry may have ended up beside the file.
    EXPECT_EQ(names, std::vector<String>{"Vardel"});
}

TEST_F(ShortcutCreatorTest, aDesktopWithChineseCharactersGetsItsShortcut) {
    // The desktop folder comes from the user's own settings, with a $HOME to expand and a name
    // that holds a space as well as Chinese characters.
    ASSERT_TRUE(WriteWholeFile(home.configHome() + "/user-dirs.dirs", "XDG_DESKTOP_DIR=\"$HOME/我的 桌面\"\n"));
    withDialog([](TCreateSpeedForm*, ModalWindow& w) { w.Press("我的桌面"); });
    expectShortcutToThisProgram(home.path() + "/我的 桌面/Vardel.lnk");
}

TEST_F(ShortcutCreatorTest, aFolderThatCannotBeWrittenShowsTheErrorAndKeepsTheEarlierShortcut) {
    withDialog([](TCreateSpeedForm*, ModalWindow& w) { w.Press("我的桌面"); });
    // Both files are kept as they were after a good click, to compare them with what the failed
    // click leaves.
    std::string link = ReadWholeFile(desktopLink);
    std::string entry = ReadWholeFile(home.path() + "/Desktop/Vardel.desktop");
    String desktop = home.path() + "/Desktop";
    // Without write permission on the folder no file can be created, renamed or removed in it. The
    // mode goes back to 0755 once the failing click is over.
    ASSERT_EQ(::chmod(desktop.c_str(), 0555), 0);
    {
        ObeyFilePermissions obey;
        withDialog([&](TCreateSpeedForm*, ModalWindow& w) {
            auto box = ExpectErrorBox("Cannot create file \"" + desktopLink + "\". Access is denied.");
            w.Press("我的桌面");
        });
    }
    ::chmod(desktop.c_str(), 0755);
    EXPECT_EQ(ReadWholeFile(desktopLink), link);
    EXPECT_EQ(ReadWholeFile(home.path() + "/Desktop/Vardel.desktop"), entry);
    // The two are Vardel.lnk and Vardel.desktop.
    EXPECT_EQ(std::distance(fs::directory_iterator(desktop), fs::directory_iterator()), 2) << "no temporary file left";
}

TEST_F(ShortcutCreatorTest, withoutALinkObjectTheDialogOpensAndItsButtonsTellTheErrorAgain) {
    struct Case {
        const char* what;
        std::function<void()> breakIt;
        std::function<void()> mendIt;
        String error;
    };
    // Declared outside the cases because one lambda fills it and another empties it; the broken
    // registration has to last for the whole dialog in between.
    std::unique_ptr<ImpostorRegistration> impostors;
    std::vector<Case> cases = {
        {"the object refuses an interface", [&] { impostors = std::make_unique<ImpostorRegistration>(false); },
         [&] { impostors.reset(); }, "Interface not supported."},
        {"COM is not initialised", [] { CoUninitialize(); }, [] { CoInitialize(nullptr); },
         "CoInitialize has not been called."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.breakIt();
        // Set up before withDialog, since the first error appears while the form is being created,
        // before it is shown.
        auto atCreation = ExpectErrorBox(c.error);
        withDialog([&](TCreateSpeedForm*, ModalWindow& w) {
            EXPECT_TRUE(atCreation->Answered()) << "the error came while the dialog was made";
            for (const char* button : {"我的桌面", "程序菜单", "启动菜单"}) {
                // Each click needs its own expectation: the error is told again every time and not
                // just once per dialog.
                auto again = ExpectErrorBox(c.error);
                w.Press(button);
            }
        });
        // Comes before the next case, so that only one thing is broken at a time. For the COM case
        // it also restores the initialisation that TearDown will undo.
        c.mendIt();
        EXPECT_FALSE(fs::exists(desktopLink));
        EXPECT_FALSE(fs::exists(programsLink));
        EXPECT_FALSE(fs::exists(startupLink));
    }
    // The next dialog that can make its link object works again.
    withDialog([](TCreateSpeedForm*, ModalWindow& w) { w.Press("启动菜单"); });
    expectShortcutToThisProgram(startupLink);
}

TEST_F(ShortcutCreatorTest, theLatestLinkObjectOutlivesItsDialogUntilTheNextDialogReplacesIt) {
    auto impostors = std::make_unique<ImpostorRegistration>(true);
    // The counter is static and could still hold a value from an earlier test.
    ImpostorLink::alive = 0;
    withDialog([](TCreateSpeedForm*, ModalWindow&) { EXPECT_EQ(ImpostorLink::alive, 1); });
    EXPECT_EQ(ImpostorLink::alive, 1) << "kept after its dialog";
    // The second dialog makes an impostor of its own, so a count of 1 and not 2 shows that the one
    // before was released.
    withDialog([](TCreateSpeedForm*, ModalWindow&) { EXPECT_EQ(ImpostorLink::alive, 1) << "the first one went"; });
    impostors.reset();
    // The dialog has nothing to do but open: making its link object is what lets go of the old
    // one.
    withDialog([](TCreateSpeedForm*, ModalWindow&) {});
    EXPECT_EQ(ImpostorLink::alive, 0) << "a dialog with the shell's own link replaced the last impostor";
}

TEST_F(ShortcutCreatorTest, theGroupBoxIsDraggedWithinTheDialogAndIsBackAtItsPlaceNextTime) {
    withDialog([](TCreateSpeedForm* d, ModalWindow&) {
        TPanel* panel = d->PanelBkGnd;
        // A press on a button inside moves nothing.
        PressMouse(d->btDesktop, mbLeft, 10, 10);
        MoveMouse(panel, 150, 150);
        ReleaseMouse(panel, mbLeft, 150, 150);
        EXPECT_EQ(d->GroupBox1->Left(), 56);
        // A press on the box's free area drags it until the button is released.
        PressMouse(d->GroupBox1, mbLeft, 10, 60);
        // The press at (10, 60) in the box is (66, 84) on the panel. Moving to (106, 114) is 40 to
        // the right and 30 down, so the box goes from (56, 24) to (96, 54).
        MoveMouse(panel, 56 + 10 + 40, 24 + 60 + 30);
        EXPECT_EQ(d->GroupBox1->Left(), 96);
        EXPECT_EQ(d->GroupBox1->Top(), 54);
        // Far to the right and down: the box is cut off at the panel's edge, buttons too.
        MoveMouse(panel, 299, 212);
        ReleaseMouse(panel, mbLeft, 299, 212);
        // Counted from the point of the press and not from the last move: 56 + 299 - 66 = 289, and
        // 24 + 212 - 84 = 152 for the top. (299, 212) is the last pixel of the 300 by 213 panel.
        EXPECT_EQ(d->GroupBox1->Left(), 56 + 299 - 66);
        EXPECT_EQ(d->GroupBox1->Top(), 24 + 212 - 84);
        // 289 + 31 + 120 = 440, well past the panel's width of 300: the drag is not limited to
        // keep the buttons in view.
        EXPECT_GT(d->GroupBox1->Left() + d->btStart->Left() + d->btStart->Width(), panel->Width());
        MoveMouse(panel, 20, 20);
        EXPECT_EQ(d->GroupBox1->Left(), 56 + 299 - 66) << "the drag ended with the release";
    });
    // A new dialog starts from its designed layout, so the dragged position must not be remembered
    // anywhere.
    withDialog([](TCreateSpeedForm* d, ModalWindow&) {
        EXPECT_EQ(d->GroupBox1->Left(), 56);
        EXPECT_EQ(d->GroupBox1->Top(), 24);
    });
}

}  // namespace
