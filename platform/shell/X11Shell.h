// Xlib side of the shell hints, kept apart from the toolkit's headers (Xlib's
// macros clash with them). Platform-internal.
#pragma once

struct _XDisplay;

namespace x11shell {

// Adds _NET_WM_STATE_SKIP_TASKBAR and _NET_WM_STATE_SKIP_PAGER to the window:
// written into its _NET_WM_STATE property while it is unmapped; asked of the
// window manager while mapped (and written directly when no window manager
// runs, as nobody else keeps the property then).
void addSkipHints(_XDisplay* display, unsigned long window);

// Takes both hints away again, the same way.
void removeSkipHints(_XDisplay* display, unsigned long window);

// Whether the window's _NET_WM_STATE property holds both skip hints.
bool hasSkipHints(_XDisplay* display, unsigned long window);

}  // namespace x11shell
