// The user's special folders, found on the XDG user directories:
//
//   CSIDL_DESKTOPDIRECTORY  the desktop: XDG_DESKTOP_DIR of
//                           $XDG_CONFIG_HOME/user-dirs.dirs, else $HOME/Desktop
//   CSIDL_PROGRAMS          the programs menu: $XDG_DATA_HOME/applications
//   CSIDL_STARTUP           the programs started at login: $XDG_CONFIG_HOME/autostart
//
// with XDG_CONFIG_HOME $HOME/.config and XDG_DATA_HOME $HOME/.local/share when
// they are unset or not absolute, and HOME the user's home folder from the
// password database when it is unset or not absolute. A special folder that
// does not exist yet is made (with its missing parents, open only to the
// user) when it is looked up, as the shell's own folders always exist.
#pragma once

#include "platform/shell/ComObj.h"
#include "platform/shell/Windows.h"

#include <cstdint>

constexpr int CSIDL_PROGRAMS = 0x0002, CSIDL_STARTUP = 0x0007, CSIDL_DESKTOPDIRECTORY = 0x0010;

// An item identifier list: items of cb bytes each (cb counting itself),
// ended by an item of cb 0. A folder's list holds one item, its path.
struct SHITEMID {
    std::uint16_t cb;
    std::uint8_t abID[1];
};
struct ITEMIDLIST {
    SHITEMID mkid;
};
using LPITEMIDLIST = ITEMIDLIST*;

// The folder's item identifier list in *ppidl (the caller frees it with
// CoTaskMemFree); null and a failed result when the folder is not one of the
// three above (E_INVALIDARG) or cannot be made (the system error code's HRESULT).
HRESULT SHGetSpecialFolderLocation(HWND hwndOwner, int nFolder, LPITEMIDLIST* ppidl);

// The folder's path, without a trailing delimiter, NUL-terminated in pszPath,
// which has room for MAX_PATH bytes. False, with pszPath empty, for no list
// or a path of MAX_PATH bytes or more (GetLastError says which:
// ERROR_INVALID_PARAMETER, ERROR_FILENAME_EXCED_RANGE).
bool SHGetPathFromIDListA(const ITEMIDLIST* pidl, char* pszPath);
