// Xlib side of the shell hints: the EWMH window state of a top-level window.
#include "platform/shell/X11Shell.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <vector>

namespace {

// Window ids read from another client may be gone; such a request answers an
// error, which must not end the program.
int ignoreError(Display*, XErrorEvent*) { return 0; }

std::vector<unsigned long> readProperty(Display* display, Window window, Atom property, Atom type) {
    std::vector<unsigned long> values;
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, property, 0, 1024, False, type, &actualType, &format, &count,
                           &after, &data) == Success &&
        data) {
        // Format-32 items arrive as an array of long.
        if (actualType == type && format == 32) {
            const auto* items = reinterpret_cast<const unsigned long*>(data);
            values.assign(items, items + count);
        }
        XFree(data);
    }
    return values;
}

// A running window manager names its check window on the root window, and
// the check window names itself.
bool windowManagerRuns(Display* display) {
    Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    auto onRoot = readProperty(display, DefaultRootWindow(display), check, XA_WINDOW);
    if (onRoot.empty()) return false;
    XSync(display, False);
    auto previous = XSetErrorHandler(ignoreError);
    auto onChild = readProperty(display, static_cast<Window>(onRoot[0]), check, XA_WINDOW);
    XSync(display, False);
    XSetErrorHandler(previous);
    return !onChild.empty() && onChild[0] == onRoot[0];
}

struct SkipAtoms {
    Atom state = None, skipTaskbar = None, skipPager = None;
    // One request for the three (Xlib keeps them afterwards).
    explicit SkipAtoms(Display* display) {
        char* names[] = {const_cast<char*>("_NET_WM_STATE"), const_cast<char*>("_NET_WM_STATE_SKIP_TASKBAR"),
                         const_cast<char*>("_NET_WM_STATE_SKIP_PAGER"),
                         const_cast<char*>("_NET_SUPPORTING_WM_CHECK")};
        Atom atoms[4] = {None, None, None, None};
        XInternAtoms(display, names, 4, False, atoms);
        state = atoms[0];
        skipTaskbar = atoms[1];
        skipPager = atoms[2];
    }
};

void writeState(Display* display, Window window, const SkipAtoms& atoms, bool add) {
    auto current = readProperty(display, window, atoms.state, XA_ATOM);
    for (Atom wanted : {atoms.skipTaskbar, atoms.skipPager}) {
        auto at = std::find(current.begin(), current.end(), wanted);
        if (add && at == current.end()) current.push_back(wanted);
        if (!add && at != current.end()) current.erase(at);
    }
    XChangeProperty(display, window, atoms.state, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(current.data()), static_cast<int>(current.size()));
}

bool isMapped(Display* display, Window window) {
    XWindowAttributes attributes{};
    return XGetWindowAttributes(display, window, &attributes) != 0 && attributes.map_state != IsUnmapped;
}

}  // namespace

namespace x11shell {

namespace {

void changeSkipHints(_XDisplay* display, unsigned long window, bool add) {
    if (!display || !window) return;
    SkipAtoms atoms(display);
    if (!isMapped(display, window)) {
        // A window manager reads the state when it takes the window on.
        writeState(display, window, atoms, add);
    } else {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = atoms.state;
        event.xclient.format = 32;
        event.xclient.data.l[0] = add ? 1 : 0;  // add or remove
        event.xclient.data.l[1] = static_cast<long>(atoms.skipTaskbar);
        event.xclient.data.l[2] = static_cast<long>(atoms.skipPager);
        event.xclient.data.l[3] = 1;  // from a normal application
        XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask,
                   &event);
        if (!windowManagerRuns(display)) writeState(display, window, atoms, add);
    }
    XFlush(display);
}

}  // namespace

void addSkipHints(_XDisplay* display, unsigned long window) { changeSkipHints(display, window, true); }

void removeSkipHints(_XDisplay* display, unsigned long window) { changeSkipHints(display, window, false); }

bool hasSkipHints(_XDisplay* display, unsigned long window) {
    if (!display || !window) return false;
    SkipAtoms atoms(display);
    auto current = readProperty(display, window, atoms.state, XA_ATOM);
    auto has = [&](Atom atom) { return std::find(current.begin(), current.end(), atom) != current.end(); };
    return has(atoms.skipTaskbar) && has(atoms.skipPager);
}

}  // namespace x11shell
