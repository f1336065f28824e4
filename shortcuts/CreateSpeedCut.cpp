#include "shortcuts/CreateSpeedCut.h"

#include "platform/shell/ComObj.h"
#include "platform/shell/ShellLink.h"
#include "platform/shell/ShlObj.h"
#include "platform/shell/Windows.h"

#include <cstring>
#include <exception>
#include <memory>

TCreateSpeedForm* CreateSpeedForm = nullptr;

namespace {

// The latest dialog's link object, kept beyond the dialog until the next one
// replaces it or the program ends.
ComPtr<IUnknown> ShellLink;
ComPtr<IShellLinkA> ShellLinkA;
ComPtr<IPersistFile> PersistFile;
// Receives each special folder's path.
char PathBuffer[MAX_PATH + 1];
// The shortcut path of the last save.
WideString WidePath;
// Why the latest dialog has no link object, for its buttons to tell again.
std::exception_ptr LinkError;

// At the end of the program, before COM goes.
const bool finalizationAdded = (AddFinalization([] {
                                    WidePath.clear();
                                    PersistFile = nullptr;
                                    ShellLinkA = nullptr;
                                    ShellLink = nullptr;
                                }),
                                true);

struct ItemIDListFree {
    void operator()(ITEMIDLIST* pidl) const { CoTaskMemFree(pidl); }
};

// Saves the link into the special folder: as folder/Vardel.lnk, or, with a
// subfolder, as folder/subfolder/Vardel.lnk, making the subfolder when it is
// missing. A failure ends the click with its error shown.
void SaveLinkInto(int csidl, const String& subFolder) {
    if (!PersistFile) std::rethrow_exception(LinkError);
    LPITEMIDLIST found = nullptr;
    HRESULT located = SHGetSpecialFolderLocation(0, csidl, &found);
    std::unique_ptr<ITEMIDLIST, ItemIDListFree> pidl(found);
    OleCheck(located);
    std::memset(PathBuffer, 0, sizeof PathBuffer);
    if (!SHGetPathFromIDListA(pidl.get(), PathBuffer)) throw InOutError(GetLastError());

    String folder = PathBuffer;
    if (!subFolder.empty()) {
        folder += PathDelim + subFolder;
        if (!DirectoryExists(folder) && !CreateDirectoryA(folder.c_str(), nullptr)) throw InOutError(GetLastError());
    }
    String fileName = folder + PathDelim + "Vardel.lnk";
    WidePath = StringToWide(fileName);
    HRESULT saved = PersistFile->Save(WidePath.c_str(), false);
    if (FAILED(saved))
        throw EOleSysError("Cannot create file \"" + fileName + "\". " + SysErrorMessage(static_cast<unsigned>(saved)), saved);
}

}  // namespace

const TClassInfo& TCreateSpeedForm::StaticClassInfo() {
    static const TClassInfo info = ClassBuilder<TCreateSpeedForm, TNorvexForm>("TCreateSpeedForm")
                                       .layout("CreateSpeedCut.dfm")
                                       .field("GroupBox1", &TCreateSpeedForm::GroupBox1)
                                       .field("btDesktop", &TCreateSpeedForm::btDesktop)
                                       .field("btProgram", &TCreateSpeedForm::btProgram)
                                       .field("btStart", &TCreateSpeedForm::btStart)
                                       .field("btOk", &TCreateSpeedForm::btOk)
                                       .method("FormCreate", &TCreateSpeedForm::FormCreate)
                                       .method("btDesktopClick", &TCreateSpeedForm::btDesktopClick)
                                       .method("btProgramClick", &TCreateSpeedForm::btProgramClick)
                                       .method("btStartClick", &TCreateSpeedForm::btStartClick)
                                       .method("GroupBox1MouseDown", &TCreateSpeedForm::GroupBox1MouseDown)
                                       .build();
    return info;
}

void TCreateSpeedForm::FormCreate(TObject* Sender) {
    TNorvexForm::FormCreate(Sender);
    PrepareShellLink();
}

void TCreateSpeedForm::PrepareShellLink() {
    try {
        ShellLink = CreateComObject(CLSID_ShellLink);
        ShellLinkA = InterfaceCast<IShellLinkA>(ShellLink);
        PersistFile = InterfaceCast<IPersistFile>(ShellLink);
    } catch (...) {
        // A dialog whose link cannot be made keeps none, not the previous one.
        LinkError = std::current_exception();
        ShellLink = nullptr;
        ShellLinkA = nullptr;
        PersistFile = nullptr;
        throw;
    }
    LinkError = nullptr;
    String exeName = Application->ExeName();
    ShellLinkA->SetPath(exeName.c_str());
    ShellLinkA->SetWorkingDirectory(ExtractFilePath(exeName).c_str());
}

void TCreateSpeedForm::btDesktopClick(TObject*) { SaveLinkInto(CSIDL_DESKTOPDIRECTORY, ""); }

void TCreateSpeedForm::btProgramClick(TObject*) { SaveLinkInto(CSIDL_PROGRAMS, "Vardel"); }

void TCreateSpeedForm::btStartClick(TObject*) { SaveLinkInto(CSIDL_STARTUP, ""); }

void TCreateSpeedForm::GroupBox1MouseDown(TObject*, TMouseButton, TShiftState, int, int) {
    ReleaseCapture();
    GroupBox1->Perform(WM_SYSCOMMAND, SC_MOVE + HTCAPTION, 0);
}
