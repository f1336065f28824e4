// Window look-up across processes, and plain thread waiting.
//
// Every top-level window of a program built on this platform is listed in a
// per-user window directory under its window class name and title, for as
// long as the window exists, shown or hidden. FindWindowA looks a window up
// there by exact class name and title, in this process or any other process
// of the same user; that is what lets a program refuse to start twice.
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

// The top-level window with exactly this window class name and title
// (byte-for-byte, case-sensitive), shown or hidden, of this or any other
// process of the user; 0 when there is none. A null class name or title
// matches any.
HWND FindWindowA(const char* lpClassName, const char* lpWindowName);

// Blocks the calling thread for at least the given time; no events are
// handled meanwhile.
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
