// Acts on an owner-drawn popup menu while it is open, from inside its loop:
//
//     WhenMenuOpens([&](OpenMenu& m) {
//         image = m.Surface();
//         m.Click(40, 5);
//     });
//     menu->Popup(10, 10);
//
// Places are in the menu surface's coordinates (the items' own).
#pragma once

#include "platform/graphics/Graphics.h"

#include <QImage>

#include <functional>

class QWidget;

class OpenMenu {
public:
    explicit OpenMenu(QWidget* surface) : surface_(surface) {}
    // What the items have drawn so far.
    QImage Surface() const;
    // The surface's top-left corner on the screen.
    TPoint Origin() const;
    void MoveTo(int x, int y);
    void Click(int x, int y);
    // A key press and release on the menu (a Qt key).
    void PressKey(int qtKey);

private:
    QWidget* surface_;
};

// Runs `act` once the next owner-drawn popup menu is open; a test failure
// when none is open then.
void WhenMenuOpens(std::function<void(OpenMenu&)> act);
