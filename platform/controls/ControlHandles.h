// Platform-internal: window handles of controls, for the window-long calls
// (GetWindowLongA / SetWindowLongA in Forms.cpp). Include only from platform
// .cpp files.
//
// A control that offers a handle registers how its style bits are read and
// written; handles are never reused, so a stale handle names nothing.
#pragma once

#include "platform/shell/Windows.h"

#include <functional>

struct TControlWindowLongs {
    std::function<long()> getStyle;
    std::function<void(long)> setStyle;
};

HWND RegisterControlHandle(TControlWindowLongs longs);
void UnregisterControlHandle(HWND handle);
// Whether the handle names a live control.
bool IsControlHandle(HWND handle);
// GWL_STYLE of a control's handle; 0 for another index or an unknown handle.
long GetControlWindowLong(HWND handle, int index);
// Sets GWL_STYLE and returns the previous bits; 0 (and no change) otherwise.
long SetControlWindowLong(HWND handle, int index, long value);
