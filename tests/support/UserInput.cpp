// Test input through qt_handleMouseEvent / qt_handleKeyEvent, the entry points
// that Qt's own test library uses to feed synthetic window-system events.
#include "tests/support/UserInput.h"
#include "tests/support/Snapshot.h"
#include "tests/support/TestApplication.h"

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

// Declared by hand because Qt's public headers do not offer them; both signatures must match what
// QtGui exports, or the program does not link.
Q_GUI_EXPORT void qt_handleMouseEvent(QWindow* window, const QPointF& local, const QPointF& global,
                                      Qt::MouseButtons state, Qt::MouseButton button, QEvent::Type type,
                                      Qt::KeyboardModifiers mods, int timestamp);
Q_GUI_EXPORT void qt_handleKeyEvent(QWindow* window, QEvent::Type t, int k, Qt::KeyboardModifiers mods,
                                    const QString& text, bool autorep, ushort count);

namespace {

// Buttons down after the latest event, kept between calls so that a press, moves and a release
// sent separately form one drag.
Qt::MouseButtons held;
// The window that got the first press. It turns null by itself if that window is destroyed during
// the drag, and send() then looks up the window under the pointer.
QPointer<QWindow> pressWindow;
// Event time in milliseconds, which moves only when this code moves it. Qt compares press times to
// find double clicks, so the result does not depend on how fast the test runs.
int timestamp = 1000;

Qt::MouseButton qtButton(TMouseButton b) {
    switch (b) {
    case mbRight: return Qt::RightButton;
    case mbMiddle: return Qt::MiddleButton;
    default: return Qt::LeftButton;
    }
}

Qt::KeyboardModifiers qtModifiers(TShiftState s) {
    Qt::KeyboardModifiers m;
    if (s & ssShift) m |= Qt::ShiftModifier;
    if (s & ssCtrl) m |= Qt::ControlModifier;
    if (s & ssAlt) m |= Qt::AltModifier;
    return m;
}

// Sends one mouse event at a screen point; while a button is held it goes to
// the window that got the press, as the window system does.
void send(const QPoint& global, Qt::MouseButton button, QEvent::Type type, TShiftState shift) {
    QCursor::setPos(global);
    // Chosen before `held` changes, so the release that lets go of the last button still reaches
    // the window that got the press.
    QWindow* window = (held != Qt::NoButton && pressWindow) ? pressWindow.data() : QGuiApplication::topLevelAt(global);
    if (type == QEvent::MouseButtonPress) held |= button;
    // Qt expects the state after the event: a left press is sent with the left button in it, its
    // release with none.
    if (type == QEvent::MouseButtonRelease) held &= ~button;
    // `held` is updated even when no window lies there, so a press and release over nothing leave
    // no button stuck for later events.
    if (!window) return;
    // Only the first button down picks the window; a second one pressed during a drag does not
    // move the grab.
    if (type == QEvent::MouseButtonPress && held == button) pressWindow = window;
    // For a window at (100, 50), the screen point (130, 90) becomes (30, 40).
    QPointF local = QPointF(global) - QPointF(window->geometry().topLeft());
    qt_handleMouseEvent(window, local, QPointF(global), held, button, type, qtModifiers(shift), timestamp);
    timestamp += 10;
    QCoreApplication::processEvents();
}

// The Qt key (and the text it types) of a virtual-key code; 0 for a code without one.
int qtKeyOf(unsigned short key, TShiftState shift, QString& text) {
    text.clear();
    if (key >= 'A' && key <= 'Z') {
        text = (shift & ssShift) ? QString(QChar(key)) : QString(QChar(key)).toLower();
        return key;  // Qt::Key_A .. Qt::Key_Z
    }
    if (key >= '0' && key <= '9') {
        text = QString(QChar(key));
        return key;  // Qt::Key_0 .. Qt::Key_9
    }
    // Both key ranges run without gaps, so the offset carries over: VK_F1 + 4 becomes Qt::Key_F5.
    // The range covers F1 to F24.
    if (key >= VK_F1 && key < VK_F1 + 24) return Qt::Key_F1 + (key - VK_F1);
    switch (key) {
    case VK_BACK: text = QString(QChar(8)); return Qt::Key_Backspace;
    case VK_TAB:
        // Qt has a key of its own for Shift+Tab, and it is sent without text.
        if (shift & ssShift) return Qt::Key_Backtab;
        text = "\t";
        return Qt::Key_Tab;
    case VK_RETURN: text = "\r"; return Qt::Key_Return;
    case VK_SHIFT: return Qt::Key_Shift;
    case VK_CONTROL: return Qt::Key_Control;
    case VK_MENU: return Qt::Key_Alt;
    case VK_ESCAPE: text = QString(QChar(27)); return Qt::Key_Escape;
    case VK_SPACE: text = " "; return Qt::Key_Space;
    case VK_PRIOR: return Qt::Key_PageUp;
    case VK_NEXT: return Qt::Key_PageDown;
    case VK_END: return Qt::Key_End;
    case VK_HOME: return Qt::Key_Home;
    case VK_LEFT: return Qt::Key_Left;
    case VK_UP: return Qt::Key_Up;
    case VK_RIGHT: return Qt::Key_Right;
    case VK_DOWN: return Qt::Key_Down;
    case VK_INSERT: return Qt::Key_Insert;
    case VK_DELETE: return Qt::Key_Delete;
    default: return 0;
    }
}

QPoint globalOf(TControl* control, int x, int y) {
    QWidget* w = WidgetOf(control);
    // The failure is recorded but does not stop the test; the caller goes on with x and y taken as
    // a screen point.
    if (!w) {
        ADD_FAILURE() << "The control has no widget";
        return QPoint(x, y);
    }
    return w->mapToGlobal(QPoint(x, y));
}

}  // namespace

void PressMouse(TControl* control, TMouseButton button, int x, int y, TShiftState shift) {
    send(globalOf(control, x, y), qtButton(button), QEvent::MouseButtonPress, shift);
}

void ReleaseMouse(TControl* control, TMouseButton button, int x, int y, TShiftState shift) {
    send(globalOf(control, x, y), qtButton(button), QEvent::MouseButtonRelease, shift);
    timestamp += 1000;  // no accidental double click with the next press
}

void MoveMouse(TControl* control, int x, int y) {
    send(globalOf(control, x, y), Qt::NoButton, QEvent::MouseMove, 0);
}

void MoveMouseOnScreen(int x, int y) { send(QPoint(x, y), Qt::NoButton, QEvent::MouseMove, 0); }

void ClickMouseOnScreen(int x, int y) {
    send(QPoint(x, y), Qt::LeftButton, QEvent::MouseButtonPress, 0);
    send(QPoint(x, y), Qt::LeftButton, QEvent::MouseButtonRelease, 0);
    timestamp += 1000;
}

void ClickMouse(TControl* control, int x, int y) {
    PressMouse(control, mbLeft, x, y);
    ReleaseMouse(control, mbLeft, x, y);
}

// Uses send() directly because ReleaseMouse adds 1000 ms, which would part the presses. Here they
// are 20 ms apart when a window takes the events: press at t, release at t + 10, press at t + 20.
// The gap comes after the last release.
void DoubleClickMouse(TControl* control, int x, int y) {
    QPoint g = globalOf(control, x, y);
    send(g, Qt::LeftButton, QEvent::MouseButtonPress, 0);
    send(g, Qt::LeftButton, QEvent::MouseButtonRelease, 0);
    send(g, Qt::LeftButton, QEvent::MouseButtonPress, 0);
    send(g, Qt::LeftButton, QEvent::MouseButtonRelease, 0);
    timestamp += 1000;
}

void PressKey(unsigned short key, TShiftState shift) {
    QWindow* window = QGuiApplication::focusWindow();
    if (!window) {
        ADD_FAILURE() << "No active window for a key press";
        return;
    }
    QString text;
    int qtKey = qtKeyOf(key, shift, text);
    if (!qtKey) {
        ADD_FAILURE() << "No key for virtual-key code " << key;
        return;
    }
    // With Ctrl or Alt the key goes out without text, so that Ctrl+A is a shortcut and not a typed
    // "a".
    if (shift & (ssCtrl | ssAlt)) text.clear();
    qt_handleKeyEvent(window, QEvent::KeyPress, qtKey, qtModifiers(shift), text, false, 1);
    qt_handleKeyEvent(window, QEvent::KeyRelease, qtKey, qtModifiers(shift), text, false, 1);
    QCoreApplication::processEvents();
}

void ProcessEventsFor(int milliseconds) {
    QEventLoop loop;
    // The loop is the timer's context object, and it handles other events until the timer ends it.
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

void ClickCentre(TControl* control) { ClickMouse(control, control->Width() / 2, control->Height() / 2); }

void TypeKeys(TWinControl* input, const std::string& keys) {
    WidgetOf(GetParentForm(input))->window()->activateWindow();
    QCoreApplication::processEvents();
    input->SetFocus();
    for (char ch : keys) {
        // Virtual-key codes of letters are the capitals, so 'a' (97) is sent as 65 and PressKey
        // makes the small letter when Shift is absent. Digits and the blank have codes equal to
        // their characters. Other characters do not: '.' is 46, the code of VK_DELETE, so keep
        // them out of `keys`.
        if (ch >= 'a' && ch <= 'z') PressKey(static_cast<unsigned short>(ch - 'a' + 'A'));
        else if (ch >= 'A' && ch <= 'Z') PressKey(static_cast<unsigned short>(ch), ssShift);
        else if (ch == '\n') PressKey(VK_RETURN);
        else PressKey(static_cast<unsigned short>(ch));
    }
}
