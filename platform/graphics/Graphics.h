// Colours, fonts, pictures and the canvas.
//
// Colours are 32-bit values with red in the lowest byte, green in the second
// and blue in the third. A value with the high byte 0xFF names a system colour
// (its low byte is the system colour index); ColorToRGB turns it into channels.
#pragma once

#include "platform/classes/Classes.h"

#include <cstdint>
#include <memory>

using TColor = std::int32_t;
// Handles of GDI-style objects (see Gdi.h): 0 names none.
using HFONT = std::uintptr_t;
using HDC = std::uintptr_t;

constexpr TColor clSystemColor = static_cast<TColor>(0xFF000000u);
constexpr TColor clBlack = 0x000000, clMaroon = 0x000080, clGreen = 0x008000, clOlive = 0x008080,
                 clNavy = 0x800000, clPurple = 0x800080, clTeal = 0x808000, clGray = 0x808080,
                 clSilver = 0xC0C0C0, clRed = 0x0000FF, clLime = 0x00FF00, clYellow = 0x00FFFF,
                 clBlue = 0xFF0000, clFuchsia = 0xFF00FF, clAqua = 0xFFFF00, clWhite = 0xFFFFFF,
                 clMoneyGreen = 0xC0DCC0, clNone = 0x1FFFFFFF, clDefault = 0x20000000;
// System colours (index in the low byte).
constexpr TColor clScrollBar = clSystemColor | 0, clBackground = clSystemColor | 1,
                 clActiveCaption = clSystemColor | 2, clInactiveCaption = clSystemColor | 3,
                 clMenu = clSystemColor | 4, clWindow = clSystemColor | 5, clWindowFrame = clSystemColor | 6,
                 clMenuText = clSystemColor | 7, clWindowText = clSystemColor | 8,
                 clCaptionText = clSystemColor | 9, clActiveBorder = clSystemColor | 10,
                 clInactiveBorder = clSystemColor | 11, clAppWorkSpace = clSystemColor | 12,
                 clHighlight = clSystemColor | 13, clHighlightText = clSystemColor | 14,
                 clBtnFace = clSystemColor | 15, clBtnShadow = clSystemColor | 16, clGrayText = clSystemColor | 17,
                 clBtnText = clSystemColor | 18, clInactiveCaptionText = clSystemColor | 19,
                 clBtnHighlight = clSystemColor | 20, cl3DDkShadow = clSystemColor | 21,
                 cl3DLight = clSystemColor | 22, clInfoText = clSystemColor | 23, clInfoBk = clSystemColor | 24,
                 clHotLight = clSystemColor | 26, clGradientActiveCaption = clSystemColor | 27,
                 clGradientInactiveCaption = clSystemColor | 28, clMenuHighlight = clSystemColor | 29,
                 clMenuBar = clSystemColor | 30;

// Plain colours pass unchanged; system colours (negative values, the index in
// the low byte) become this platform's fixed values, the classic defaults.
TColor ColorToRGB(TColor color);
constexpr int GetRValue(TColor c) { return c & 0xFF; }
constexpr int GetGValue(TColor c) { return (c >> 8) & 0xFF; }
constexpr int GetBValue(TColor c) { return (c >> 16) & 0xFF; }
constexpr TColor RGB(int r, int g, int b) { return (r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16); }

struct TPoint {
    int x = 0, y = 0;
};
struct TRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
};
inline TRect Rect(int l, int t, int r, int b) { return TRect{l, t, r, b}; }

enum TFontStyle : unsigned { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
enum TFontPitch { fpDefault, fpVariable, fpFixed };
constexpr int DEFAULT_CHARSET = 1, ANSI_CHARSET = 0, GB2312_CHARSET = 134;

class TFont : public TPersistent {
    DECLARE_CLASS_INFO()
public:
    TFont();
    // Copies the font's properties, not its OnChange.
    TFont(const TFont& other);
    TFont& operator=(const TFont& other);
    const String& Name() const { return name_; }
    void SetName(const String& v);
    // Negative: character height in pixels; positive: cell height.
    int Height() const { return height_; }
    void SetHeight(int v);
    // Points at 96 pixels per inch; setting it sets Height.
    int Size() const;
    void SetSize(int v);
    TColor Color() const { return color_; }
    void SetColor(TColor v);
    unsigned Style() const { return style_; }
    void SetStyle(unsigned v);
    int Charset() const { return charset_; }
    void SetCharset(int v);
    TFontPitch Pitch() const { return pitch_; }
    void SetPitch(TFontPitch v);
    // Copies the properties and reports one change.
    void Assign(const TFont& other);
    // The font handle for the current properties; the one installed by
    // SetHandle while no property has changed since. Owned by the platform.
    HFONT Handle() const;
    // Installs a font handle: the font takes the face, height, style,
    // charset, pitch and escapement of its record. An unknown handle changes nothing.
    void SetHandle(HFONT value);
    // The text's angle, tenths of a degree anticlockwise (only a handle sets it).
    int Escapement() const { return escapement_; }

    TNotifyEvent OnChange;

private:
    void Changed();
    // A change of a property that the font handle describes.
    void HandleChanged();
    String name_ = "MS Sans Serif";
    int height_ = -11;
    TColor color_ = clWindowText;
    unsigned style_ = 0;
    int charset_ = DEFAULT_CHARSET;
    TFontPitch pitch_ = fpDefault;
    HFONT handle_ = 0;
    int escapement_ = 0;
};

enum TPixelFormat { pfDevice, pf1bit, pf4bit, pf8bit, pf24bit, pf32bit };

class TCanvas;

// Anything a picture can hold. In layouts: Glyph.File = 'pictures/x.bmp'.
class TGraphic : public TPersistent {
    DECLARE_CLASS_INFO()
public:
    ~TGraphic() override;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual bool Empty() const { return Width() == 0 || Height() == 0; }
    // Reads the graphic from bytes in its file format; raises EInvalidGraphic.
    virtual void LoadFromStream(const std::string& bytes) = 0;
    // Reads a file stored with the executable; raises EReadError/EInvalidGraphic.
    void LoadFromStoredFile(const String& path);
    virtual std::unique_ptr<TGraphic> Clone() const = 0;
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool v) { transparent_ = v; }
    // The colour that Draw leaves out while Transparent is set; clNone: none
    // (icons carry their own mask and ignore Transparent).
    virtual TColor TransparentColor() const { return clNone; }

    struct Impl;
    // Decoded pixels (platform use).
    virtual const Impl& Pixels() const = 0;

private:
    bool transparent_ = false;
};

class TBitmap : public TGraphic {
    DECLARE_CLASS_INFO()
public:
    TBitmap();
    TBitmap(int width, int height);
    TBitmap(const TBitmap& other);
    TBitmap& operator=(const TBitmap& other);
    ~TBitmap() override;
    int Width() const override;
    int Height() const override;
    void SetSize(int width, int height);
    TPixelFormat PixelFormat() const { return format_; }
    void SetPixelFormat(TPixelFormat f) { format_ = f; }
    // BMP: uncompressed 1, 4, 8, 16, 24 and 32 bits per pixel, bottom-up or top-down.
    void LoadFromStream(const std::string& bytes) override;
    std::unique_ptr<TGraphic> Clone() const override;
    // -1 outside the bitmap; SetPixel outside it does nothing.
    TColor Pixel(int x, int y) const;
    void SetPixel(int x, int y, TColor c);
    // clDefault (the default): the colour of the lower-left pixel.
    TColor TransparentColor() const override;
    void SetTransparentColor(TColor c) { transparentColor_ = c; }
    // A canvas drawing into this bitmap.
    TCanvas& Canvas();
    const Impl& Pixels() const override;
    Impl& MutablePixels();

private:
    std::unique_ptr<Impl> impl_;
    std::unique_ptr<TCanvas> canvas_;
    TPixelFormat format_ = pf24bit;
    TColor transparentColor_ = clDefault;
};

class TIcon : public TGraphic {
    DECLARE_CLASS_INFO()
public:
    TIcon();
    ~TIcon() override;
    int Width() const override;
    int Height() const override;
    // ICO: the 32 x 32 16-colour image if there is one, else the first; its
    // AND mask (or alpha) makes pixels see-through. PNG entries too.
    void LoadFromStream(const std::string& bytes) override;
    std::unique_ptr<TGraphic> Clone() const override;
    const Impl& Pixels() const override;

private:
    std::unique_ptr<Impl> impl_;
};

// JPEG through libjpeg: decoded at full size, best quality, into 24-bit colour.
class TJPEGImage : public TGraphic {
    DECLARE_CLASS_INFO()
public:
    TJPEGImage();
    ~TJPEGImage() override;
    int Width() const override;
    int Height() const override;
    void LoadFromStream(const std::string& bytes) override;
    std::unique_ptr<TGraphic> Clone() const override;
    const Impl& Pixels() const override;
    TColor Pixel(int x, int y) const;

private:
    std::unique_ptr<Impl> impl_;
};

// Holds one graphic of any kind. In layouts: Picture.File = 'pictures/x.bmp'
// (the kind follows the file's contents).
class TPicture : public TPersistent {
    DECLARE_CLASS_INFO()
public:
    TPicture();
    ~TPicture() override;
    TGraphic* Graphic() const { return graphic_.get(); }
    void SetGraphic(const TGraphic* g);  // copies; nullptr empties
    // The picture as a bitmap (a bitmap made from any other kind).
    TBitmap& Bitmap();
    int Width() const;
    int Height() const;
    void Assign(const TPicture& other);   // copies the graphic
    void LoadFromBytes(const std::string& bytes);
    void LoadFromStoredFile(const String& path);  // raises EReadError/EInvalidGraphic

    TNotifyEvent OnChange;

private:
    void Changed();
    std::unique_ptr<TGraphic> graphic_;
};

enum TBrushStyle { bsSolid, bsClear };
enum TPenStyle { psSolid, psDash, psDot, psClear };

class TBrush : public TPersistent {
public:
    TColor Color = clWhite;
    TBrushStyle Style = bsSolid;
};

class TPen : public TPersistent {
public:
    TColor Color = clBlack;
    int Width = 1;
    TPenStyle Style = psSolid;
};

// Drawing on a bitmap or on a control while it paints.
class TCanvas : public TPersistent {
public:
    struct Impl;
    explicit TCanvas(std::unique_ptr<Impl> impl);
    ~TCanvas() override;

    TBrush& Brush() { return brush_; }
    TPen& Pen() { return pen_; }
    TFont& Font() { return font_; }
    TPoint PenPos() const { return penPos_; }

    void FillRect(const TRect& r);
    void FrameRect(const TRect& r);
    void Rectangle(const TRect& r);
    void MoveTo(int x, int y);
    void LineTo(int x, int y);
    // Draws a graphic at its natural size; transparent graphics leave their
    // see-through colour out.
    void Draw(int x, int y, const TGraphic& g);
    void StretchDraw(const TRect& r, const TGraphic& g);
    void TextOut(int x, int y, const String& text);
    int TextWidth(const String& text);
    int TextHeight(const String& text);
    TColor Pixel(int x, int y) const;
    void SetPixel(int x, int y, TColor c);
    // The device context for ExtTextOutA: this canvas with its font, brush and
    // text colour in force. Valid while the canvas lives.
    HDC Handle();

    Impl& Internal() { return *impl_; }

private:
    HDC handle_ = 0;
    std::unique_ptr<Impl> impl_;
    TBrush brush_;
    TPen pen_;
    TFont font_;
    TPoint penPos_;
};
