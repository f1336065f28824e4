// COM objects, the shell-link object and its two files, the special folders
// and folder creation. Independent readers check the files: lnkinfo for the
// shell-link format, desktop-file-validate for the desktop entries.
#include "platform/shell/ShellLink.h"

#include "platform/shell/ComObj.h"
#include "platform/shell/ShlObj.h"
#include "platform/shell/Windows.h"
#include "tests/support/FileAccess.h"
#include "tests/support/LinkFiles.h"
#include "tests/support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// COM for one test.
class ComTest : public ::testing::Test {
protected:
    // The assertion ends a test whose COM could not be started. TearDown pairs the call, so COM
    // does not stay initialised for tests that need it off.
    void SetUp() override { ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr))); }
    void TearDown() override { CoUninitialize(); }
};

// ---- COM objects -------------------------------------------------------------------------

TEST(ComObjects, noObjectIsMadeBeforeComIsInitialised) {
    // This test does not use the COM fixture, because it needs COM not to be initialised. FAIL
    // returns from the test, so only the expected exception leads to the checks below.
    try {
        CreateComObject(CLSID_ShellLink);
        FAIL() << "an object was made";
    } catch (const EOleSysError& e) {
        EXPECT_EQ(e.ErrorCode, CO_E_NOTINITIALIZED);
        EXPECT_EQ(e.Message(), "CoInitialize has not been called");
    }
}

TEST_F(ComTest, anUnknownClassIsNotRegistered) {
    constexpr TCLSID nobody{0x12345678, 0x1234, 0x1234, {1, 2, 3, 4, 5, 6, 7, 8}};
    try {
        CreateComObject(nobody);
        FAIL() << "an object was made";
    } catch (const EOleSysError& e) {
        EXPECT_EQ(e.ErrorCode, REGDB_E_CLASSNOTREG);
        EXPECT_EQ(e.Message(), "Class not registered");
    }
}

TEST_F(ComTest, theLatestRegistrationMakesTheObjectsAndARefusedInterfaceFailsTheCast) {
    // Registers another maker for the shell link's class for as long as this object lives. The
    // impostor counts its living objects and refuses IPersistFile, so the test can watch both the
    // references and the failing cast.
    auto impostors = std::make_unique<ImpostorRegistration>(false);
    {
        // The inner scope releases all the pointers before the count of living objects is checked.
        ComPtr<IUnknown> object = CreateComObject(CLSID_ShellLink);
        EXPECT_EQ(ImpostorLink::alive, 1);
        ComPtr<IShellLinkA> shellLink = InterfaceCast<IShellLinkA>(object);
        EXPECT_EQ(static_cast<ImpostorLink*>(shellLink.get())->references, 2u);
        try {
            InterfaceCast<IPersistFile>(object);
            FAIL() << "the cast succeeded";
        } catch (const EIntfCastError& e) {
            EXPECT_EQ(e.Message(), "Interface not supported");
        }
        object = nullptr;
        EXPECT_EQ(ImpostorLink::alive, 1) << "the other reference keeps it";
        ComPtr<IShellLinkA> copy = shellLink;
        // References go from 2 to 1 when `object` is cleared and back to 2 with the copy. A
        // reference leaked by the refused cast would make this 3.
        EXPECT_EQ(static_cast<ImpostorLink*>(copy.get())->references, 2u);
    }
    EXPECT_EQ(ImpostorLink::alive, 0) << "the last reference took the object with it";
    impostors.reset();
    ComPtr<IUnknown> real = CreateComObject(CLSID_ShellLink);
    EXPECT_NO_THROW(InterfaceCast<IPersistFile>(real)) << "after the revocation the shell's own link is made again";
}

TEST(ComObjects, finalizationsRunOnceTheLastAddedFirst) {
    std::vector<int> order;
    // The callbacks refer to the local `order`, so they have to run before this test ends. The
    // second run adds nothing because the first one used them up.
    AddFinalization([&] { order.push_back(1); });
    AddFinalization([&] { order.push_back(2); });
    RunFinalizations();
    RunFinalizations();
    EXPECT_EQ(order, (std::vector<int>{2, 1}));
}

// ---- the saved files ---------------------------------------------------------------------

class ShellLinkFiles : public ComTest {
protected:
    // Overriding SetUp replaces the base version, so COM is started by an explicit call; TearDown
    // is inherited as it is.
    void SetUp() override {
        ComTest::SetUp();
        folder = home.path() + "/links";
        fs::create_directories(folder);
    }
    TemporaryHome home;
    String folder;
};

struct TargetCase {
    const char* what;
    String path;
    String workingDir;
    String execLine;  // as the desktop entry must hold it
};

TEST_F(ShellLinkFiles, aSavedLinkReadsBackInBothFilesAndIndependentReadersAgree) {
    // Real targets: the readers see the target's attributes too.
    std::vector<TargetCase> cases = {
        {"plain", folder + "/bin/run", folder + "/bin/", "Exec=\"" + folder + "/bin/run\""},
        {"Chinese", folder + "/程序 文件夹/运行", folder + "/程序 文件夹/", "Exec=\"" + folder + "/程序 文件夹/运行\""},
        {"reserved characters", folder + "/a\"b$c`d\\e%f/run", folder + "/a\"b$c`d\\e%f/",
         "Exec=\"" + folder + "/a\\\\\"b\\\\$c\\\\`d\\\\\\\\e%%f/run\""},
    };
    for (const TargetCase& c : cases) {
        SCOPED_TRACE(c.what);
        fs::create_directories(c.workingDir);
        ASSERT_TRUE(WriteWholeFile(c.path, "#!/bin/sh\n"));
        // The cases share one file name, so each later case also overwrites the files of the one
        // before.
        String linkPath = folder + "/Vardel.lnk";
        ASSERT_EQ(SaveLink({c.path, c.workingDir}, linkPath), S_OK);

        std::optional<LinkTarget> back = LoadLink(linkPath);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->path, c.path);
        EXPECT_EQ(back->workingDir, c.workingDir);

        std::string bytes = ReadWholeFile(linkPath);
        ASSERT_GE(bytes.size(), 0x4Cu);
        // The length is given because the literal holds zero bytes and would otherwise end at the
        // first one.
        EXPECT_EQ(bytes.substr(0, 20), std::string("\x4C\0\0\0\x01\x14\x02\0\0\0\0\0\xC0\0\0\0\0\0\0\x46", 20));

        CommandResult info = RunCommand({"lnkinfo", linkPath});
        EXPECT_EQ(info.status, 0) << info.output;
        // The labels and tabs are matched just as lnkinfo prints them, up to the line's end, so a
        // path with anything after it does not pass.
        EXPECT_NE(info.output.find("Local path\t\t\t: " + c.path + "\n"), std::string::npos) << info.output;
        EXPECT_NE(info.output.find("Working directory\t\t: " + c.workingDir + "\n"), std::string::npos)
            << info.output;

        String entryPath = folder + "/Vardel.desktop";
        std::string entry = ReadWholeFile(entryPath);
        // With 0 as the position, rfind matches only at the start of the text. The name comes from
        // the link's file name without its extension.
        EXPECT_EQ(entry.rfind("[Desktop Entry]\nType=Application\nName=Vardel\n", 0), 0u) << entry;
        // The line breaks on both sides make this match a whole line and not a part of one.
        EXPECT_NE(entry.find("\n" + c.execLine + "\n"), std::string::npos) << entry;
        EXPECT_EQ(entry.find("\nIcon="), std::string::npos) << "no icon is known for another program";
        CommandResult valid = RunCommand({"desktop-file-validate", entryPath});
        EXPECT_EQ(valid.status, 0) << valid.output;
        // The output has to be empty too, so that mere warnings fail the test.
        EXPECT_EQ(valid.output, "") << valid.output;
        struct stat st {};
        ASSERT_EQ(::stat(entryPath.c_str(), &st), 0);
        EXPECT_TRUE(st.st_mode & S_IXUSR) << "a launcher must be executable";
    }
}

TEST_F(ShellLinkFiles, aLinkToThisExecutableShowsItsMainIcon) {
    // The link resolves to the running test program, which serves as the target that has an icon.
    String self = fs::read_symlink("/proc/self/exe").string();
    ASSERT_EQ(SaveLink({self, ExtractFilePath(self)}, folder + "/Vardel.lnk"), S_OK);
    std::string entry = ReadWholeFile(folder + "/Vardel.desktop");
    String icon = home.dataHome() + "/icons/hicolor/32x32/apps/" + ExtractFileName(self) + ".png";
    EXPECT_NE(entry.find("\nIcon=" + icon + "\n"), std::string::npos) << entry;
    // The PNG signature has these three letters after its first byte.
    EXPECT_EQ(ReadWholeFile(icon).substr(1, 3), "PNG");
    CommandResult valid = RunCommand({"desktop-file-validate", folder + "/Vardel.desktop"});
    EXPECT_EQ(valid.status, 0) << valid.output;
}

TEST_F(ShellLinkFiles, aSaveReplacesBothFilesAndRememberingMakesTheFileCurrent) {
    // The old contents are no valid link or entry, so whatever reads back correctly must come from
    // the new save.
    ASSERT_TRUE(WriteWholeFile(folder + "/Vardel.lnk", "an old link"));
    ASSERT_TRUE(WriteWholeFile(folder + "/Vardel.desktop", "an old entry"));
    ComPtr<IUnknown> object = CreateComObject(CLSID_ShellLink);
    // Both interfaces belong to one object: what is set through this one is what the file
    // interface saves.
    ComPtr<IShellLinkA> shellLink = InterfaceCast<IShellLinkA>(object);
    ComPtr<IPersistFile> file = InterfaceCast<IPersistFile>(object);
    shellLink->SetPath("/opt/vardel/VardelData");
    shellLink->SetWorkingDirectory("/opt/vardel/");
    WideString path = StringToWide(folder + "/Vardel.lnk");
    // Passing true makes this the object's current file, which the later save with a null name
    // relies on.
    ASSERT_EQ(file->Save(path.c_str(), true), S_OK);
    EXPECT_EQ(LoadLink(folder + "/Vardel.lnk")->path, "/opt/vardel/VardelData");
    EXPECT_NE(ReadWholeFile(folder + "/Vardel.desktop").find("Exec=\"/opt/vardel/VardelData\""), std::string::npos);

    shellLink->SetPath("/opt/other/VardelData");
    ASSERT_EQ(file->Save(nullptr, false), S_OK) << "a null name saves to the current file";
    EXPECT_EQ(LoadLink(folder + "/Vardel.lnk")->path, "/opt/other/VardelData");
    std::vector<String> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    // A directory is listed in no fixed order, so the names are sorted before they are compared.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<String>{"Vardel.desktop", "Vardel.lnk"})) << "no temporary file is left";
}

TEST_F(ShellLinkFiles, aFailedSaveLeavesTheEarlierFilesAsTheyWere) {
    ASSERT_EQ(SaveLink({"/opt/vardel/VardelData", "/opt/vardel/"}, folder + "/Vardel.lnk"), S_OK);
    std::string link = ReadWholeFile(folder + "/Vardel.lnk");
    std::string entry = ReadWholeFile(folder + "/Vardel.desktop");
    // Without write permission on the folder no file can be created or replaced in it. The
    // permission is given back before the files are compared.
    ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
    {
        ObeyFilePermissions obey;
        EXPECT_EQ(SaveLink({"/opt/new/VardelData", "/opt/new/"}, folder + "/Vardel.lnk"),
                  HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED));
    }
    EXPECT_EQ(SaveLink({"/x", "/"}, home.path() + "/missing/Vardel.lnk"), HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND));
    ::chmod(folder.c_str(), 0755);
    EXPECT_EQ(ReadWholeFile(folder + "/Vardel.lnk"), link);
    EXPECT_EQ(ReadWholeFile(folder + "/Vardel.desktop"), entry);
}

TEST_F(ShellLinkFiles, loadingAFileThatIsNoLinkFails) {
    // The short file starts as a link does but ends too early; the text file is long enough but
    // starts wrongly. Together with the absent file they cover three ways to fail, all answered by
    // an empty result.
    ASSERT_TRUE(WriteWholeFile(folder + "/short.lnk", std::string("\x4C\0\0\0", 4)));
    ASSERT_TRUE(WriteWholeFile(folder + "/text.lnk", std::string(200, 'x')));
    EXPECT_FALSE(LoadLink(folder + "/short.lnk"));
    EXPECT_FALSE(LoadLink(folder + "/text.lnk"));
    EXPECT_FALSE(LoadLink(folder + "/absent.lnk"));
}

// ---- special folders ---------------------------------------------------------------------

// The path of a special folder, or the failed result.
struct Lookup {
    HRESULT result = E_FAIL;
    String path;
};

// Goes the way a caller does: an id list for the folder first, then its path. `path` stays empty
// if either step fails. The list belongs to the caller, and freeing it is harmless when it is
// still null.
Lookup lookUp(int csidl) {
    Lookup lookup;
    LPITEMIDLIST pidl = nullptr;
    lookup.result = SHGetSpecialFolderLocation(0, csidl, &pidl);
    char buffer[MAX_PATH + 1] = {};
    if (SUCCEEDED(lookup.result) && SHGetPathFromIDListA(pidl, buffer)) lookup.path = buffer;
    CoTaskMemFree(pidl);
    return lookup;
}

TEST(SpecialFolders, areTheXdgUserFoldersAndAreMadeWhenMissing) {
    TemporaryHome home;
    const String h = home.path();
    // A relative value counts as not understood, quoted or not, and leaves the default Desktop. In
    // the case with two lines the later one wins despite its indent, its escaped quotes become
    // plain ones and its final slash is cut off.
    struct Case {
        const char* what;
        std::optional<std::string> userDirs;  // the content of user-dirs.dirs, if any
        int csidl;
        String expected;
    } cases[] = {
        {"desktop without user-dirs.dirs", std::nullopt, CSIDL_DESKTOPDIRECTORY, h + "/Desktop"},
        {"desktop under home", "# made by hand\nXDG_DESKTOP_DIR=\"$HOME/桌面\"\n", CSIDL_DESKTOPDIRECTORY,
         h + "/桌面"},
        {"desktop elsewhere, last line counts",
         "XDG_DESKTOP_DIR=\"$HOME/first\"\n  XDG_DESKTOP_DIR=\"" + h + "/other/\\\"desk\\\"/\"\n",
         CSIDL_DESKTOPDIRECTORY, h + "/other/\"desk\""},
        {"desktop line not understood", "XDG_DESKTOP_DIR=relative\nXDG_DESKTOP_DIR=\"relative\"\n",
         CSIDL_DESKTOPDIRECTORY, h + "/Desktop"},
        {"programs menu", std::nullopt, CSIDL_PROGRAMS, h + "/.local/share/applications"},
        {"startup", std::nullopt, CSIDL_STARTUP, h + "/.config/autostart"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one home, so the file of an earlier case must go before the next lookup.
        fs::remove(home.configHome() + "/user-dirs.dirs");
        if (c.userDirs) {
            ASSERT_TRUE(WriteWholeFile(home.configHome() + "/user-dirs.dirs", *c.userDirs));
        }
        Lookup lookup = lookUp(c.csidl);
        EXPECT_EQ(lookup.result, S_OK);
        EXPECT_EQ(lookup.path, c.expected);
        EXPECT_TRUE(DirectoryExists(c.expected));
    }
}

TEST(SpecialFolders, followTheXdgVariablesWhenAbsoluteOnly) {
    TemporaryHome home;
    ::setenv("XDG_DATA_HOME", (home.path() + "/data/").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", "relative/config", 1);
    // The absolute value is used without its final slash. The relative one is ignored, so startup
    // falls back to .config under the home.
    EXPECT_EQ(lookUp(CSIDL_PROGRAMS).path, home.path() + "/data/applications");
    EXPECT_EQ(lookUp(CSIDL_STARTUP).path, home.path() + "/.config/autostart");
}

TEST(SpecialFolders, failWhenTheFolderCannotBeMadeOrItsPathIsTooLong) {
    TemporaryHome home;
    // A plain file of the same name keeps the folder from being made, and the lookup reports that
    // rather than a path.
    ASSERT_TRUE(WriteWholeFile(home.path() + "/Desktop", "a file in the way"));
    EXPECT_EQ(lookUp(CSIDL_DESKTOPDIRECTORY).result, HRESULT_FROM_WIN32(ERROR_DIRECTORY));
    EXPECT_EQ(lookUp(0x0005).result, E_INVALIDARG) << "a folder this platform has not";

    // Each name is short enough for the file system, but the two together pass MAX_PATH. The
    // folder can be made and its lookup succeeds, so only the conversion to a path fails.
    String deep = home.path() + "/" + String(150, 'd') + "/" + String(150, 'e');
    ::setenv("XDG_DATA_HOME", deep.c_str(), 1);
    LPITEMIDLIST pidl = nullptr;
    ASSERT_EQ(SHGetSpecialFolderLocation(0, CSIDL_PROGRAMS, &pidl), S_OK);
    char buffer[MAX_PATH + 1];
    // Filled with other characters first, so the zero found below must have been written by the
    // failing call.
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_FALSE(SHGetPathFromIDListA(pidl, buffer));
    EXPECT_EQ(GetLastError(), ERROR_FILENAME_EXCED_RANGE);
    EXPECT_EQ(buffer[0], '\0');
    CoTaskMemFree(pidl);
}

// ---- folder creation --------------------------------------------------------------------

TEST(CreateDirectory, makesOneLevelAndTellsWhyItCannot) {
    TemporaryHome home;
    const String h = home.path();
    ASSERT_TRUE(WriteWholeFile(h + "/file", "x"));
    // The order matters: the first case makes the folder that the second finds in its way. Only
    // the last level is made, so a missing parent is an error.
    struct Case {
        String path;
        bool made;
        unsigned error;
    } cases[] = {
        {h + "/new", true, ERROR_SUCCESS},
        {h + "/new", false, ERROR_ALREADY_EXISTS},
        {h + "/file", false, ERROR_ALREADY_EXISTS},
        {h + "/missing/new", false, ERROR_PATH_NOT_FOUND},
        {"", false, ERROR_PATH_NOT_FOUND},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(CreateDirectoryA(c.path.c_str(), nullptr), c.made);
        // The error is checked after success as well, where it has to be ERROR_SUCCESS and not a
        // leftover from earlier.
        EXPECT_EQ(GetLastError(), c.error);
    }
    EXPECT_TRUE(DirectoryExists(h + "/new"));
    EXPECT_FALSE(DirectoryExists(h + "/file"));
}

}  // namespace
