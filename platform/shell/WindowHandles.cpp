// The registry of window handles and the shims that reach them.
#include "platform/shell/WindowHandles.h"

#include <map>

namespace {

// Far from the application window's handle (1) and from window-directory handles.
HWND nextHandle = 0x10000;

std::map<HWND, TWindowLongs>& registry() {
    static std::map<HWND, TWindowLongs> map;
    return map;
}

const TWindowLongs* find(HWND handle, int index) {
    auto it = registry().find(handle);
    if (it == registry().end() || it->second.index != index || !it->second.get) return nullptr;
    return &it->second;
}

}  // namespace

HWND RegisterWindowHandle(TWindowLongs longs) {
    HWND h = nextHandle++;
    registry()[h] = std::move(longs);
    return h;
}

void RegisterWindowHandle(HWND handle, TWindowLongs longs) { registry()[handle] = std::move(longs); }

void UnregisterWindowHandle(HWND handle) { registry().erase(handle); }

bool ShowWindow(HWND hWnd, int nCmdShow) {
    auto it = registry().find(hWnd);
    if (it == registry().end() || !it->second.show) return false;
    auto show = it->second.show;
    return show(nCmdShow);
}

long GetWindowLongA(HWND hWnd, int nIndex) {
    const TWindowLongs* w = find(hWnd, nIndex);
    return w ? w->get() : 0;
}

long SetWindowLongA(HWND hWnd, int nIndex, long dwNewLong) {
    const TWindowLongs* w = find(hWnd, nIndex);
    if (!w || !w->set) return 0;
    long old = w->get();
    // The setter may change the registry (a handler freeing the control): copy it first.
    auto set = w->set;
    set(dwNewLong);
    return old;
}
