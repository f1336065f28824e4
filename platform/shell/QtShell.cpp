// Shell hints on the toolkit's windows.
#include "platform/shell/QtShell.h"

#include "platform/shell/X11Shell.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

namespace {

// Puts the skip-taskbar hints on a window at once and hangs an event filter on it that repeats
// them at each show. The property named here marks a window that already has its filter:
// SetSkipTaskbar sets it, ClearSkipTaskbar resets it, and so repeated calls do not stack filters.
// The X11 display is looked up for each call, and without one the hints are not touched.
constexpr const char* keeperProperty = "kelvaroSkipTaskbar";

_XDisplay* x11Display() {
    if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->display() : nullptr;
}

// Writes the hints again before each show: the show event comes while the
// native window is still unmapped, and the window manager forgets the state
// of a window that was hidden (withdrawn).
class SkipTaskbarKeeper : public QObject {
public:
    explicit SkipTaskbarKeeper(QWidget* window) : QObject(window) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        // The parent check makes the cast below valid, as the constructor takes a QWidget as
        // parent.
        if (event->type() == QEvent::Show && watched == parent()) {
            auto* window = static_cast<QWidget*>(watched);
            if (_XDisplay* display = x11Display(); display && window->isWindow())
                x11shell::addSkipHints(display, window->winId());
        }
        // False lets the window handle the event as usual.
        return false;
    }
};

}  // namespace

void SetSkipTaskbar(QWidget* window) {
    if (!window || !window->isWindow()) return;
    _XDisplay* display = x11Display();
    if (!display) return;
    if (!window->property(keeperProperty).toBool()) {
        window->installEventFilter(new SkipTaskbarKeeper(window));
        window->setProperty(keeperProperty, true);
    }
    x11shell::addSkipHints(display, window->winId());
}

void ClearSkipTaskbar(QWidget* window) {
    if (!window || !window->isWindow()) return;
    if (window->property(keeperProperty).toBool()) {
        for (QObject* child : window->children())
            if (auto* keeper = dynamic_cast<SkipTaskbarKeeper*>(child)) {
                window->removeEventFilter(keeper);
                // Deletion waits for the event loop, because deleting a child here would change
                // the list being walked.
                keeper->deleteLater();
            }
        window->setProperty(keeperProperty, false);
    }
    _XDisplay* display = x11Display();
    // internalWinId is zero while no native window exists; winId would create one.
    if (display && window->internalWinId()) x11shell::removeSkipHints(display, window->winId());
}

bool HasSkipTaskbar(QWidget* window) {
    if (!window || !window->isWindow()) return false;
    _XDisplay* display = x11Display();
    if (!display || !window->internalWinId()) return false;
    return x11shell::hasSkipHints(display, window->winId());
}
