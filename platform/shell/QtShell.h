// Shell hints that need the toolkit's window objects. Included only by the
// platform's own .cpp files.
#pragma once

class QWidget;

// Keeps a top-level window off the taskbar and the pager
// (_NET_WM_STATE_SKIP_TASKBAR and _NET_WM_STATE_SKIP_PAGER on X11). Creates
// the native window if needed; call it before the first show. The hint is
// applied now (to the window's state property while unmapped, by asking the
// window manager while mapped) and again before every later show, since
// window managers drop the state of a withdrawn window. Does nothing on a
// display other than X11 (offscreen, Wayland).
void SetSkipTaskbar(QWidget* window);

// Undoes SetSkipTaskbar: the window gets its taskbar button again, also at
// later shows.
void ClearSkipTaskbar(QWidget* window);

// Whether the window's native state currently lists both skip hints; false
// on a display other than X11.
bool HasSkipTaskbar(QWidget* window);

// Whether the desktop has a notification area for tray icons. Tests may
// fix the answer: 1 there is one, 0 there is none, -1 ask the desktop again.
bool NotificationAreaAvailable();
void SetNotificationAreaOverride(int state);
