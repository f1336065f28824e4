// The shell-link object: a shortcut to a program, saved as a file.
//
// CreateComObject(CLSID_ShellLink) makes an empty link; IShellLinkA sets its
// target and working folder, IPersistFile saves it to a path and loads it
// back. A save writes two files, each first to a temporary file in the same
// folder and then renamed over the old one, so a failed save leaves the
// files that were there as they were:
//
// - at the path given, the shell-link file in the published binary
//   shell-link format: the 76-byte header (size 0x4C, the link's class
//   identifier, the target's attributes, times and size, show command
//   normal), the LinkInfo with the target as local base path (ANSI and
//   UTF-16) on a fixed volume, the working folder in the StringData
//   (UTF-16), and the terminal block;
// - beside it, with the same base name and the extension ".desktop", a
//   freedesktop desktop entry that the desktop, the menus and the start at
//   login read: Type Application, Name the base name, Exec the target
//   (quoted as the desktop entry rules say), Path the working folder, and,
//   when the target is this executable, Icon the executable's main icon
//   (MainIconResource), which the save puts as a PNG picture into
//   $XDG_DATA_HOME/icons/hicolor/<size>/apps/ (when that cannot be written,
//   the entry goes without an icon). The entry is made executable, as the
//   desktop asks of a launcher.
#pragma once

#include "platform/shell/ComObj.h"

constexpr TCLSID CLSID_ShellLink{0x00021401, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
constexpr TGUID IID_IShellLinkA{0x000214EE, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
constexpr TGUID IID_IPersistFile{0x0000010B, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

// The stored picture that is the executable's own icon.
constexpr const char* MainIconResource = "pictures/mainicon.ico";

// A link's target and working folder, as ANSI text.
class IShellLinkA : public IUnknown {
public:
    static constexpr const TGUID& IID = IID_IShellLinkA;
    virtual HRESULT SetPath(const char* pszFile) = 0;
    virtual HRESULT SetWorkingDirectory(const char* pszDir) = 0;
    // Copy the text into the buffer of cch bytes, cut to fit, NUL-terminated;
    // S_FALSE (and an empty text) when none is set.
    virtual HRESULT GetPath(char* pszFile, int cch) = 0;
    virtual HRESULT GetWorkingDirectory(char* pszDir, int cch) = 0;

protected:
    ~IShellLinkA() = default;
};

// An object kept in a file.
class IPersistFile : public IUnknown {
public:
    static constexpr const TGUID& IID = IID_IPersistFile;
    // Writes the object to the file (UTF-16 path), replacing a file of that
    // name; with fRemember the file becomes the object's current file. A
    // null name saves to the current file. A failure gives the system error
    // code's HRESULT and leaves the files as they were.
    virtual HRESULT Save(const char16_t* pszFileName, bool fRemember) = 0;
    // Reads the object from the file; E_FAIL for a file that is no link.
    virtual HRESULT Load(const char16_t* pszFileName, unsigned dwMode) = 0;

protected:
    ~IPersistFile() = default;
};
