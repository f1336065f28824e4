// Platform-internal: the windows that the window-long and ShowWindow shims of
// Windows.h reach. Include only from platform .cpp files.
//
// A window that offers a handle registers the one window long it keeps (its
// GWL_* index, read and written through callbacks) and, if it can be shown
// this way, how ShowWindow shows it. Fresh handles are never reused, so a
// stale handle names nothing. Registered today: the application's own window
// (controls/Application.cpp) and every edit (controls/StdCtrls.cpp).
#pragma once

#include "platform/shell/Windows.h"

#include <functional>

struct TWindowLongs {
    int index = 0;  // the GWL_* index the window keeps
    std::function<long()> get;
    std::function<void(long)> set;
    // ShowWindow: shows or hides, answers whether it was visible; empty: not offered.
    std::function<bool(int nCmdShow)> show;
};

// A fresh handle for a window.
HWND RegisterWindowHandle(TWindowLongs longs);
// A window with a fixed handle of its own (the application's window).
void RegisterWindowHandle(HWND handle, TWindowLongs longs);
void UnregisterWindowHandle(HWND handle);
