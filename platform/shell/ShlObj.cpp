// The special folders on the XDG user directories.
#include "platform/shell/ShlObj.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A null pointer (an unset variable) and an empty text both count as not absolute, so callers can
// pass a getenv result straight in.
bool absolute(const char* path) { return path && path[0] == '/'; }

// Stops at one character, so "/home/u//" becomes "/home/u" while the root "/" stays as it is.
String withoutTrailingDelimiters(String path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

String homeFolder() {
    const char* home = std::getenv("HOME");
    if (absolute(home)) return withoutTrailingDelimiters(home);
    if (const passwd* entry = ::getpwuid(::getuid()); entry && absolute(entry->pw_dir))
        return withoutTrailingDelimiters(entry->pw_dir);
    return "/";
}

// A relative value in the variable is treated like an unset one and falls back to the folder under
// the home folder.
String baseFolder(const char* variable, const char* underHome) {
    const char* value = std::getenv(variable);
    if (absolute(value)) return withoutTrailingDelimiters(value);
    return withoutTrailingDelimiters(homeFolder() + "/" + underHome);
}

// The desktop entry of user-dirs.dirs: lines XDG_DESKTOP_DIR="$HOME/..." or
// "/...", backslash escaping the next character; the last such line counts,
// as when the file is read by the shell.
std::optional<String> desktopFromUserDirs() {
    // When the file can't be opened, the first getline fails and the result is empty, which sends
    // folderPath to its Desktop default.
    std::ifstream file(baseFolder("XDG_CONFIG_HOME", ".config") + "/user-dirs.dirs");
    std::optional<String> found;
    std::string line;
    while (std::getline(file, line)) {
        std::size_t i = line.find_first_not_of(" \t");
        // The key includes the opening quote, so an unquoted value doesn't match and its line is
        // skipped.
        static constexpr std::string_view key = "XDG_DESKTOP_DIR=\"";
        if (i == std::string::npos || line.compare(i, key.size(), key) != 0) continue;
        String value;
        bool closed = false;
        for (i += key.size(); i < line.size(); ++i) {
            // An escaped quote joins the value here instead of ending it.
            if (line[i] == '\\' && i + 1 < line.size()) {
                value.push_back(line[++i]);
            } else if (line[i] == '"') {
                closed = true;
                break;
            } else {
                value.push_back(line[i]);
            }
        }
        // A line without its closing quote is ignored and leaves an earlier match standing.
        if (!closed) continue;
        // Dropping the five characters of "$HOME" turns "$HOME/Desk" into "/home/u/Desk" for the
        // home "/home/u". "$HOMEX/Desk" fits neither test and is skipped, as is a relative path.
        if (value == "$HOME" || value.rfind("$HOME/", 0) == 0) found = homeFolder() + value.substr(5);
        else if (absolute(value.c_str())) found = value;
    }
    if (found) return withoutTrailingDelimiters(*found);
    return std::nullopt;
}

std::optional<String> folderPath(int csidl) {
    switch (csidl) {
    case CSIDL_DESKTOPDIRECTORY: return desktopFromUserDirs().value_or(withoutTrailingDelimiters(homeFolder() + "/Desktop"));
    case CSIDL_PROGRAMS: return baseFolder("XDG_DATA_HOME", ".local/share") + "/applications";
    case CSIDL_STARTUP: return baseFolder("XDG_CONFIG_HOME", ".config") + "/autostart";
    default: return std::nullopt;
    }
}

// Makes the folder and its missing parents; the system error code, or 0.
unsigned makeFolders(const String& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) return S_ISDIR(st.st_mode) ? ERROR_SUCCESS : ERROR_DIRECTORY;
    std::size_t slash = path.rfind('/');
    // A slash at position 0 ends the recursion: "/a/b" first makes "/a", whose parent is the root.
    if (slash != String::npos && slash > 0) {
        if (unsigned code = makeFolders(path.substr(0, slash))) return code;
    }
    // Another process may make the folder between the stat and this call, so EEXIST passes and the
    // next line checks that it really is a directory.
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return ErrorCodeFromErrno(errno);
    return DirectoryExists(path) ? ERROR_SUCCESS : ERROR_DIRECTORY;
}

}  // namespace

HRESULT SHGetSpecialFolderLocation(HWND, int nFolder, LPITEMIDLIST* ppidl) {
    if (!ppidl) return E_INVALIDARG;
    *ppidl = nullptr;
    std::optional<String> path = folderPath(nFolder);
    if (!path) return E_INVALIDARG;
    if (unsigned code = makeFolders(*path)) return HRESULT_FROM_WIN32(code);
    // One item holding the path and its NUL, then the ending item.
    std::size_t itemSize = sizeof(std::uint16_t) + path->size() + 1;
    // The item's size must fit the 16-bit cb.
    if (itemSize > 0xFFFF) return HRESULT_FROM_WIN32(ERROR_FILENAME_EXCED_RANGE);
    auto* bytes = static_cast<std::uint8_t*>(CoTaskMemAlloc(itemSize + sizeof(std::uint16_t)));
    if (!bytes) return E_OUTOFMEMORY;
    std::uint16_t cb = static_cast<std::uint16_t>(itemSize), end = 0;
    // For "/tmp" the item takes 2 + 4 + 1 = 7 bytes, so the ending item starts at odd offset 7.
    // Copying bytes avoids an unaligned 16-bit write.
    std::memcpy(bytes, &cb, sizeof cb);
    std::memcpy(bytes + sizeof cb, path->c_str(), path->size() + 1);
    std::memcpy(bytes + itemSize, &end, sizeof end);
    *ppidl = reinterpret_cast<LPITEMIDLIST>(bytes);
    return S_OK;
}

bool SHGetPathFromIDListA(const ITEMIDLIST* pidl, char* pszPath) {
    if (!pszPath) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    pszPath[0] = '\0';
    if (!pidl) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(pidl);
    std::uint16_t cb = 0;
    std::memcpy(&cb, bytes, sizeof cb);
    // Refuses the ending item and an item without content, and keeps the subtraction below from
    // wrapping around.
    if (cb <= sizeof cb) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    const char* path = reinterpret_cast<const char*>(bytes + sizeof cb);
    // The search for the NUL stays within the item, even when its text has none.
    std::size_t length = ::strnlen(path, cb - sizeof cb);
    // The longest path accepted is MAX_PATH - 1 bytes, which leaves room for the NUL.
    if (length >= static_cast<std::size_t>(MAX_PATH)) {
        SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return false;
    }
    std::memcpy(pszPath, path, length);
    pszPath[length] = '\0';
    SetLastError(ERROR_SUCCESS);
    return true;
}
