// Buttons with a picture.
#pragma once

#include "platform/controls/StdCtrls.h"

// A push button that can show a glyph left of its caption. The glyph may
// hold up to four pictures side by side (NumGlyphs): for the button up, for
// the disabled button, for the button while it is pressed, and for a button
// held down; a missing one is the first. The glyph's lower-left colour is
// see-through. Assigning a glyph whose width is 1 to 4 times its height sets
// NumGlyphs to that number.
class TBitBtn : public TButton {
    DECLARE_CLASS_INFO()
public:
    explicit TBitBtn(TComponent* AOwner);
    ~TBitBtn() override;
    TBitmap& Glyph();
    TBitmap* GlyphObject() { return &Glyph(); }
    void SetGlyph(const TBitmap& value);
    int NumGlyphs() const { return numGlyphs_; }
    void SetNumGlyphs(int value);

protected:
    void Loaded() override;

private:
    void GlyphChanged();
    std::unique_ptr<TBitmap> glyph_;
    int numGlyphs_ = 1;
    bool pressedSignalsConnected_ = false;
};

// A flat tool button without a window of its own (23 x 22 by default): a
// glyph (its lower-left colour see-through) and an optional caption. Flat:
// the frame shows only while the pointer is over it or it is pressed. A
// left click runs OnClick.
class TSpeedButton : public TGraphicControl {
    DECLARE_CLASS_INFO()
public:
    explicit TSpeedButton(TComponent* AOwner);
    ~TSpeedButton() override;
    TBitmap& Glyph();
    TBitmap* GlyphObject() { return &Glyph(); }
    void SetGlyph(const TBitmap& value);
    bool Flat() const { return flat_; }
    void SetFlat(bool value);

protected:
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

private:
    struct SpeedImpl;
    std::unique_ptr<SpeedImpl> speed_;
    std::unique_ptr<TBitmap> glyph_;
    bool flat_ = false;
};
