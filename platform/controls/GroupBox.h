// A group box: a framed area with a caption that holds other controls.
#pragma once

#include "platform/controls/Controls.h"

// The frame is an etched line around the box, its top through the middle of
// the caption, which stands 8 pixels from the left edge on the box's colour.
// Controls inside are placed relative to the box's top-left corner.
class TGroupBox : public TCustomControl {
    DECLARE_CLASS_INFO()
public:
    explicit TGroupBox(TComponent* AOwner);

protected:
    void Paint() override;
    void TextChanged() override { Invalidate(); }
    void AdjustClientRect(TRect& rect) override;
};
