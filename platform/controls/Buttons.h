// Buttons with a picture.
#pragma once

#include "platform/controls/StdCtrls.h"

// A push button that can show a glyph left of its caption.
class TBitBtn : public TButton {
    DECLARE_CLASS_INFO()
public:
    explicit TBitBtn(TComponent* AOwner);
    ~TBitBtn() override;
    TBitmap& Glyph();
    TBitmap* GlyphObject() { return &Glyph(); }
    void SetGlyph(const TBitmap& value);

protected:
    void Loaded() override;

private:
    void GlyphChanged();
    std::unique_ptr<TBitmap> glyph_;
};
