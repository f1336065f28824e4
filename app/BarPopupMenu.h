// TBarPopupMenu: a popup menu whose top-level items stand to the right of a
// vertical bar along the menu's left edge. The bar is a colour gradient (or
// one colour) with a caption written upwards in a rotated font, and may
// carry a bitmap at its top, middle or bottom.
#pragma once

#include "platform/controls/Menus.h"
#include "platform/graphics/Gdi.h"

#include <memory>

enum TBitmapVertAlignment { bvaTop, bvaBottom, bvaMiddle };
enum TBitmapHorzAlignment { bhaLeft, bhaRight, bhaCenter };

class TBarPopupMenu : public TPopupMenu {
    DECLARE_CLASS_INFO()
public:
    explicit TBarPopupMenu(TComponent* AOwner);
    ~TBarPopupMenu() override;
    void Popup(int X, int Y) override;

    // Declared defaults: a stored layout holds a property only when its value
    // differs from these (Bitmap only when it has a picture; VerticalFont and
    // VerticalText always).
    static constexpr int DefaultBarWidth = 31;
    static constexpr int DefaultBitmapOffsetX = 0;
    static constexpr int DefaultBitmapOffsetY = 0;
    static constexpr TBitmapVertAlignment DefaultBitmapVertAlignment = bvaBottom;
    static constexpr TBitmapHorzAlignment DefaultBitmapHorzAlignment = bhaLeft;
    static constexpr bool DefaultBarVisible = true;
    static constexpr TColor DefaultGradientEnd = 0;
    static constexpr TColor DefaultGradientStart = 0xFF0000;
    static constexpr bool DefaultTransparent = true;
    static constexpr int DefaultVerticalTextOffsetY = -6;

    // Reading creates the bitmap (empty, transparent) when there is none yet.
    TBitmap* Bitmap();
    // Copies the picture into the menu's own bitmap.
    void SetBitmap(const TBitmap* Value);
    bool HasBitmap() const { return FBitmap != nullptr; }
    int BarWidth() const { return FBarWidth; }
    void SetBarWidth(int Value) { FBarWidth = Value; }
    int BitmapOffsetX() const { return FBitmapOffsetX; }
    void SetBitmapOffsetX(int Value) { FBitmapOffsetX = Value; }
    int BitmapOffsetY() const { return FBitmapOffsetY; }
    void SetBitmapOffsetY(int Value) { FBitmapOffsetY = Value; }
    TBitmapVertAlignment BitmapVertAlignment() const { return FBitmapVertAlignment; }
    void SetBitmapVertAlignment(TBitmapVertAlignment Value) { FBitmapVertAlignment = Value; }
    TBitmapHorzAlignment BitmapHorzAlignment() const { return FBitmapHorzAlignment; }
    void SetBitmapHorzAlignment(TBitmapHorzAlignment Value) { FBitmapHorzAlignment = Value; }
    bool BarVisible() const { return FBarVisible; }
    void SetBarVisible(bool Value) { FBarVisible = Value; }
    TColor GradientEnd() const { return FGradientEnd; }
    void SetGradientEnd(TColor Value) { FGradientEnd = Value; }
    TColor GradientStart() const { return FGradientStart; }
    void SetGradientStart(TColor Value) { FGradientStart = Value; }
    // The bitmap's own flag; False, and writing ignored, while there is no bitmap.
    bool Transparent() const;
    void SetTransparent(bool Value);
    TFont* VerticalFont() { return FVerticalFont.get(); }
    // Copies the font's properties into the menu's own font.
    void SetVerticalFont(const TFont* Value);
    const String& VerticalText() const { return FVerticalText; }
    void SetVerticalText(const String& Value) { FVerticalText = Value; }
    int VerticalTextOffsetY() const { return FVerticalTextOffsetY; }
    void SetVerticalTextOffsetY(int Value) { FVerticalTextOffsetY = Value; }

private:
    void BarMeasureItem(TObject* Sender, TCanvas* ACanvas, int& Width, int& Height);
    void BarDrawItem(TObject* Sender, TCanvas* ACanvas, TRect ARect, TOwnerDrawState State);

    std::unique_ptr<TBitmap> FBitmap;
    int FBarWidth = 0;
    int FBitmapOffsetX = 0;
    int FBitmapOffsetY = 0;
    TBitmapVertAlignment FBitmapVertAlignment = bvaTop;
    TBitmapHorzAlignment FBitmapHorzAlignment = bhaLeft;
    bool FBarVisible = false;
    TColor FGradientEnd = 0;
    TColor FGradientStart = 0;
    std::unique_ptr<TFont> FVerticalFont;
    String FVerticalText;
    int FVerticalTextOffsetY = 0;
    // The running height of the bar in the current opening.
    int BarHeight = 0;
    // The bar has been painted down to its last row in the current opening.
    bool BarComplete = false;
};

// A new font handle for the font turned by Angle degrees; the caller frees it
// with DeleteObject.
HFONT CreateRotatedFont(TFont* F, int Angle);
