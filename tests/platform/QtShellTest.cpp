// Taskbar hints on X11 windows. Runs only on an X11 display
// (QT_QPA_PLATFORM=xcb with DISPLAY set); elsewhere the hint is a no-op.
#include "platform/shell/QtShell.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#include <X11/Xlib.h>

namespace {

bool onX11() { return qApp && QGuiApplication::platformName() == QLatin1String("xcb"); }

// What a window manager does when a window is withdrawn (hidden): it drops
// the window's state. No window manager runs under a bare X server, so the
// test does it.
void forgetWindowState(QWidget& window) {
    Display* display = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->display();
    XDeleteProperty(display, window.winId(), XInternAtom(display, "_NET_WM_STATE", False));
    XSync(display, False);
}

TEST(SkipTaskbarTest, hintIsOnTheWindowBeforeAndAfterEveryShow) {
    if (!onX11()) GTEST_SKIP() << "needs an X11 display";
    QWidget window;
    window.resize(200, 100);
    SetSkipTaskbar(&window);
    EXPECT_TRUE(HasSkipTaskbar(&window)) << "before the first show";

    window.show();
    QApplication::processEvents();
    EXPECT_TRUE(HasSkipTaskbar(&window)) << "after the first show";

    window.hide();
    QApplication::processEvents();
    forgetWindowState(window);
    ASSERT_FALSE(HasSkipTaskbar(&window));
    window.show();
    QApplication::processEvents();
    EXPECT_TRUE(HasSkipTaskbar(&window)) << "after showing again";
}

TEST(SkipTaskbarTest, hintReachesAWindowThatIsAlreadyShown) {
    if (!onX11()) GTEST_SKIP() << "needs an X11 display";
    QWidget window;
    window.resize(200, 100);
    window.show();
    QApplication::processEvents();
    ASSERT_FALSE(HasSkipTaskbar(&window));
    SetSkipTaskbar(&window);
    QApplication::processEvents();
    EXPECT_TRUE(HasSkipTaskbar(&window));
}

TEST(SkipTaskbarTest, windowsWithoutTheHintAreLeftAlone) {
    if (!onX11()) GTEST_SKIP() << "needs an X11 display";
    QWidget plain;
    plain.show();
    QApplication::processEvents();
    EXPECT_FALSE(HasSkipTaskbar(&plain));
}

}  // namespace
