// Xlib side of docking, apart from the toolkit's headers (Xlib's macros clash
// with them): the pointer's button state as the X server sees it, which also
// covers a drag that the window manager holds.
#include "platform/controls/Docking.h"

#include <X11/Xlib.h>

bool X11PointerButtonsHeld(_XDisplay* display) {
    if (!display) return false;
    Window root = DefaultRootWindow(display), rootReturn = 0, childReturn = 0;
    int rootX = 0, rootY = 0, winX = 0, winY = 0;
    unsigned mask = 0;
    if (!XQueryPointer(display, root, &rootReturn, &childReturn, &rootX, &rootY, &winX, &winY, &mask)) return false;
    return (mask & (Button1Mask | Button2Mask | Button3Mask)) != 0;
}
