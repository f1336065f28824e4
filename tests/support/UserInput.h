// Mouse and keyboard input for tests, delivered through the window system's
// path (implicit grabs, double clicks and shortcut handling as for real input).
// Places are in the control's coordinates; the pointer moves there first.
#pragma once

#include "platform/controls/Controls.h"

#include <string>

void PressMouse(TControl* control, TMouseButton button, int x, int y, TShiftState shift = 0);
void ReleaseMouse(TControl* control, TMouseButton button, int x, int y, TShiftState shift = 0);
void MoveMouse(TControl* control, int x, int y);
// Moves the pointer to a screen point (over whatever window is there).
void MoveMouseOnScreen(int x, int y);
// A left press and release at a screen point (over whatever window is there).
void ClickMouseOnScreen(int x, int y);
// A left press and release; two of them quickly make a double click.
void ClickMouse(TControl* control, int x, int y);
void DoubleClickMouse(TControl* control, int x, int y);
// A key press and release on the active window (a virtual-key code).
void PressKey(unsigned short key, TShiftState shift = 0);

// A left click in the middle of a control.
void ClickCentre(TControl* control);
// Types Latin letters, digits, blanks and line ends into an input, as the
// keyboard would: its window is made active first (the offscreen window
// system does not activate it again when a box closes), then the input
// gets the focus.
void TypeKeys(TWinControl* input, const std::string& keys);
