/*
 * Waits for a popup menu by polling from a timer, then hands the caller an object that grabs the
 * menu's surface and sends it mouse and key input. Mouse places are turned into screen coordinates
 * by adding the surface's origin.
 */
#include "tests/support/OpenMenu.h"

#include "tests/support/UserInput.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

QImage OpenMenu::Surface() const { return surface_->grab().toImage().convertToFormat(QImage::Format_RGB32); }

TPoint OpenMenu::Origin() const {
    QPoint p = surface_->mapToGlobal(QPoint(0, 0));
    return TPoint{p.x(), p.y()};
}

void OpenMenu::MoveTo(int x, int y) {
    TPoint o = Origin();
    MoveMouseOnScreen(o.x + x, o.y + y);
}

void OpenMenu::Click(int x, int y) {
    TPoint o = Origin();
    // Moves first, so the pointer is already over the item when the click comes.
    MoveMouseOnScreen(o.x + x, o.y + y);
    ClickMouseOnScreen(o.x + x, o.y + y);
}

void OpenMenu::PressKey(int qtKey) {
    // Keys go to the popup's top-level window, not to the surface inside it.
    QWidget* popup = surface_->window();
    QKeyEvent press(QEvent::KeyPress, qtKey, Qt::NoModifier);
    QCoreApplication::sendEvent(popup, &press);
    QKeyEvent release(QEvent::KeyRelease, qtKey, Qt::NoModifier);
    QCoreApplication::sendEvent(popup, &release);
}

void WhenMenuOpens(std::function<void(OpenMenu&)> act) {
    // Polls: whoever opens the menu may handle pending events first.
    auto* timer = new QTimer(qApp);
    auto waited = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, waited, act] {
        QWidget* popup = QApplication::activePopupWidget();
        QWidget* surface = popup ? popup->findChild<QWidget*>(QStringLiteral("kelvaroMenuSurface")) : nullptr;
        // Counts ticks of 10 ms, not clock time: the 300th tick without a surface brings the sum
        // to 3000 and ends the wait.
        if (!surface && (*waited += 10) < 3000) return;
        // Stopped before act runs, since act may run an event loop in which the timer would fire
        // again.
        timer->stop();
        timer->deleteLater();
        if (!surface) {
            ADD_FAILURE() << "no owner-drawn popup menu opened";
            return;
        }
        OpenMenu menu(surface);
        act(menu);
    });
    timer->start(10);
}
