// What the user sees of a control, for tests that check pixels.
#pragma once

#include "platform/controls/Controls.h"

#include <QImage>

class QWidget;

// The Qt widget behind a control.
QWidget* WidgetOf(TControl* control);
// The control's area as drawn, with its children (RGB32).
QImage Snapshot(TControl* control);
// A pixel of a snapshot as a colour value.
TColor PixelAt(const QImage& image, int x, int y);
