// The registry of controls' window handles.
#include "platform/controls/ControlHandles.h"

#include "platform/controls/StdCtrls.h"

#include <map>

namespace {

// Far from the application window's handle (1) and from window-directory handles.
HWND nextHandle = 0x10000;

std::map<HWND, TControlWindowLongs>& registry() {
    static std::map<HWND, TControlWindowLongs> map;
    return map;
}

}  // namespace

HWND RegisterControlHandle(TControlWindowLongs longs) {
    HWND h = nextHandle++;
    registry()[h] = std::move(longs);
    return h;
}

void UnregisterControlHandle(HWND handle) { registry().erase(handle); }

bool IsControlHandle(HWND handle) { return registry().count(handle) != 0; }

long GetControlWindowLong(HWND handle, int index) {
    auto it = registry().find(handle);
    if (it == registry().end() || index != GWL_STYLE || !it->second.getStyle) return 0;
    return it->second.getStyle();
}

long SetControlWindowLong(HWND handle, int index, long value) {
    auto it = registry().find(handle);
    if (it == registry().end() || index != GWL_STYLE || !it->second.getStyle || !it->second.setStyle) return 0;
    long old = it->second.getStyle();
    // The setter may change the registry (a handler freeing the control): copy it first.
    auto set = it->second.setStyle;
    set(value);
    return old;
}
