// The group box, drawn through its canvas like a panel.
#include "platform/controls/GroupBox.h"

#include "platform/controls/QtControls.h"
#include "platform/graphics/QtGraphics.h"

#include <QFontMetrics>

// Registers the group box class and draws it: Paint fills the box, strokes two offset frames and
// writes the caption across their top edge, while AdjustClientRect takes the caption's height and
// the border off the client rectangle.
const TClassInfo& TGroupBox::StaticClassInfo() {
    static const TClassInfo info = ClassBuilder<TGroupBox, TCustomControl>("TGroupBox").build();
    return info;
}

namespace {
const bool groupBoxRegistered = RegisterClass(TGroupBox::StaticClassInfo());
}

TGroupBox::TGroupBox(TComponent* AOwner) : TCustomControl(AOwner) {
    Impl& d = Internal();
    d.width = 185;
    d.height = 105;
    // csOpaque holds because Paint fills the whole rectangle first.
    d.style |= csAcceptsControls | csOpaque;
}

void TGroupBox::AdjustClientRect(TRect& rect) {
    rect.Top += QFontMetrics(QtFontOf(Font())).height();
    // Two pixels clear both frame lines: x 0 and 1 on the left, Width - 2 and Width - 1 on the
    // right.
    rect.Left += 2;
    rect.Right -= 2;
    rect.Bottom -= 2;
}

void TGroupBox::Paint() {
    TCanvas& c = Canvas();
    c.Font().Assign(Font());
    c.Brush().Style = bsSolid;
    c.Brush().Color = Color();
    c.FillRect(Rect(0, 0, Width(), Height()));
    // Measured on a fixed "0", so an empty caption leaves the frame in place; a height of 13 puts
    // the shadow's top at 6 and the highlight's at 7.
    const int middle = c.TextHeight("0") / 2;
    // Etched: a highlight frame one pixel right and down, the shadow frame over it.
    auto frame = [&c](TColor colour, int left, int top, int right, int bottom) {
        c.Pen().Color = colour;
        c.MoveTo(left, top);
        c.LineTo(right, top);
        c.LineTo(right, bottom);
        c.LineTo(left, bottom);
        c.LineTo(left, top);
    };
    frame(clBtnHighlight, 1, middle + 1, Width() - 1, Height() - 1);
    frame(clBtnShadow, 0, middle, Width() - 2, Height() - 2);
    if (!Caption().empty()) {
        c.Brush().Color = Color();
        // Drawn last, so that the text's filled background interrupts the frame line; the added
        // spaces widen the gap.
        c.TextOut(8, 0, " " + Caption() + " ");
    }
}
