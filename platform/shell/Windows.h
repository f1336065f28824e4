// The Win32-style names of the platform, in one place: window handles, the
// window messages and their hit-test and system-command codes, virtual-key
// codes, the window-long and ShowWindow shims with their style bits, window
// look-up across processes (FindWindowA) and plain thread waiting.
//
// Where the parts live: the window-long and ShowWindow shims reach the windows
// registered in platform/shell/WindowHandles (the application's own window in
// controls/Application.cpp, an edit's handle in controls/StdCtrls.cpp); the
// messages are sent by TControl::Perform (controls/Controls.h); MessageBoxA
// and its MB_* flags sit with the dialogs (controls/Dialogs.h).
//
// Window look-up: every top-level window of a program built on this platform
// is listed in a per-user window directory under its window class name and
// title, for as long as the window exists, shown or hidden. FindWindowA looks
// a window up there by exact class name and title, in this process or any
// other process of the same user; that is what lets a program refuse to start
// twice.
//
// The directory is $XDG_RUNTIME_DIR/kelvaro-windows, or
// /tmp/kelvaro-windows-<uid> when the runtime directory is not set or not
// usable. It must be a real directory owned by the user and closed to
// everybody else (mode 0700); one that is not is never used. Each window has
// a listening local socket there and a small entry file holding its class
// name and title (hex-encoded, so no title ever becomes part of a path). A
// window counts only while its socket accepts connections, so the files a
// crashed process leaves behind are recognised and removed by the next
// look-up.
#pragma once

#include "platform/text/SysUtils.h"

#include <cstdint>
#include <memory>

// A window handle: nonzero for a window, 0 for none.
using HWND = std::uintptr_t;

// ---- window messages (TControl::Perform, WndProc, Dispatch) -----------------------

constexpr unsigned WM_ACTIVATE = 0x0006, WM_CLOSE = 0x0010, WM_NCHITTEST = 0x0084, WM_SYSCOMMAND = 0x0112;
// What the mouse does on a tray icon, as the notification area reports it.
constexpr unsigned WM_NULL = 0x0000, WM_MOUSEMOVE = 0x0200, WM_LBUTTONDOWN = 0x0201, WM_LBUTTONUP = 0x0202,
                   WM_LBUTTONDBLCLK = 0x0203, WM_RBUTTONDOWN = 0x0204, WM_RBUTTONUP = 0x0205,
                   WM_RBUTTONDBLCLK = 0x0206, WM_MBUTTONDOWN = 0x0207, WM_MBUTTONUP = 0x0208,
                   WM_MBUTTONDBLCLK = 0x0209;
// Low word of WM_ACTIVATE's WParam.
constexpr unsigned WA_INACTIVE = 0, WA_ACTIVE = 1, WA_CLICKACTIVE = 2;
// Answers to WM_NCHITTEST.
constexpr int HTERROR = -2, HTTRANSPARENT = -1, HTNOWHERE = 0, HTCLIENT = 1, HTCAPTION = 2, HTLEFT = 10,
              HTRIGHT = 11, HTTOP = 12, HTTOPLEFT = 13, HTTOPRIGHT = 14, HTBOTTOM = 15, HTBOTTOMLEFT = 16,
              HTBOTTOMRIGHT = 17;
// WM_SYSCOMMAND commands (the low four bits may carry a hit-test code).
constexpr unsigned SC_SIZE = 0xF000, SC_MOVE = 0xF010, SC_MINIMIZE = 0xF020, SC_MAXIMIZE = 0xF030,
                   SC_CLOSE = 0xF060, SC_RESTORE = 0xF120;

inline unsigned LOWORD(std::uintptr_t v) { return static_cast<unsigned>(v & 0xFFFF); }
inline unsigned HIWORD(std::uintptr_t v) { return static_cast<unsigned>((v >> 16) & 0xFFFF); }
// A point packed as two 16-bit signed values, x in the low word.
inline std::intptr_t MAKELPARAM(int x, int y) {
    return static_cast<std::intptr_t>((static_cast<std::uint32_t>(y & 0xFFFF) << 16) |
                                      static_cast<std::uint32_t>(x & 0xFFFF));
}
inline int GET_X_LPARAM(std::intptr_t lp) { return static_cast<std::int16_t>(lp & 0xFFFF); }
inline int GET_Y_LPARAM(std::intptr_t lp) { return static_cast<std::int16_t>((lp >> 16) & 0xFFFF); }

// Virtual-key codes of OnKeyDown / OnKeyUp.
constexpr unsigned short VK_BACK = 8, VK_TAB = 9, VK_RETURN = 13, VK_SHIFT = 16, VK_CONTROL = 17, VK_MENU = 18,
                         VK_ESCAPE = 27, VK_SPACE = 32, VK_PRIOR = 33, VK_NEXT = 34, VK_END = 35, VK_HOME = 36,
                         VK_LEFT = 37, VK_UP = 38, VK_RIGHT = 39, VK_DOWN = 40, VK_INSERT = 45, VK_DELETE = 46,
                         VK_F1 = 112;

// ---- window longs and showing --------------------------------------------------------

constexpr int SW_HIDE = 0, SW_SHOW = 5;
constexpr int GWL_EXSTYLE = -20, GWL_STYLE = -16;
// Extended styles of the application's own window (Application->Handle()).
constexpr long WS_EX_TOOLWINDOW = 0x80, WS_EX_APPWINDOW = 0x40000;
// Style bits of a control's window; an edit's ES_* bits are described at TEdit.
constexpr long ES_AUTOHSCROLL = 0x80, ES_READONLY = 0x800, ES_NUMBER = 0x2000, WS_TABSTOP = 0x10000,
               WS_VISIBLE = 0x10000000, WS_CHILD = 0x40000000;

// Shows or hides a window that offers it (the application's own window);
// returns whether it was visible before. False for any other handle.
bool ShowWindow(HWND hWnd, int nCmdShow);
// The window's long at nIndex; 0 for an index the window does not keep or a
// handle that names no window (a stale handle names nothing).
long GetWindowLongA(HWND hWnd, int nIndex);
// Sets the long and returns its previous value; 0 (and no change) otherwise.
long SetWindowLongA(HWND hWnd, int nIndex, long dwNewLong);

// ---- window look-up --------------------------------------------------------------------

// The top-level window with exactly this window class name and title
// (byte-for-byte, case-sensitive), shown or hidden, of this or any other
// process of the user; 0 when there is none. A null class name or title
// matches any.
HWND FindWindowA(const char* lpClassName, const char* lpWindowName);

// Blocks the calling thread for at least the given time; no events are
// handled meanwhile. The time is used first for the idle warm-ups
// (RunIdleWarmUps), which end before it is over.
void Sleep(unsigned dwMilliseconds);

// The listing of one top-level window in the window directory, for the
// window's lifetime: the forms layer makes one when a form's window comes into
// existence, calls setTitle when the caption changes and destroys it with the
// window. From construction on, FindWindowA finds the window in this process
// and, when the entry is published, in every other process of the user.
class WindowDirectoryEntry {
public:
    WindowDirectoryEntry(const String& className, const String& title);
    ~WindowDirectoryEntry();
    WindowDirectoryEntry(const WindowDirectoryEntry&) = delete;
    WindowDirectoryEntry& operator=(const WindowDirectoryEntry&) = delete;

    const String& className() const;
    const String& title() const;
    void setTitle(const String& title);
    // The handle FindWindowA answers for this window; never 0.
    HWND handle() const;
    // Whether other processes can see the entry. False when the window
    // directory is not usable (wrong owner, open to others, path too long);
    // the window is then found only from inside this process.
    bool published() const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

// ---- files and system error codes (platform/shell/FileApi.cpp) ----------------------

// The longest path, its terminating NUL included, that the ANSI shell calls
// hand back in a caller's buffer.
constexpr int MAX_PATH = 260;

// System error codes (GetLastError; SysErrorMessage gives their text).
constexpr unsigned ERROR_SUCCESS = 0, ERROR_FILE_NOT_FOUND = 2, ERROR_PATH_NOT_FOUND = 3,
                   ERROR_TOO_MANY_OPEN_FILES = 4, ERROR_ACCESS_DENIED = 5, ERROR_NOT_ENOUGH_MEMORY = 8,
                   ERROR_WRITE_PROTECT = 19, ERROR_SHARING_VIOLATION = 32, ERROR_INVALID_PARAMETER = 87,
                   ERROR_DISK_FULL = 112, ERROR_INVALID_NAME = 123, ERROR_ALREADY_EXISTS = 183,
                   ERROR_FILENAME_EXCED_RANGE = 206, ERROR_DIRECTORY = 267, ERROR_IO_DEVICE = 1117,
                   ERROR_CANT_RESOLVE_FILENAME = 1921;

// The calling thread's last system error code.
unsigned GetLastError();
void SetLastError(unsigned code);
// The system error code for a C library error number (errno): EEXIST is
// ERROR_ALREADY_EXISTS, EACCES ERROR_ACCESS_DENIED, and so on;
// ERROR_IO_DEVICE for a number without a counterpart.
unsigned ErrorCodeFromErrno(int error);

struct SECURITY_ATTRIBUTES;
// Creates one folder level (its parent must exist) with the default access.
// False on failure, with the reason in GetLastError: ERROR_ALREADY_EXISTS
// when the name is taken, by a folder or a file.
bool CreateDirectoryA(const char* lpPathName, SECURITY_ATTRIBUTES* lpSecurityAttributes);
