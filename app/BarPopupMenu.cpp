/*
 * Paints a decorated bar beside a popup menu through the items' owner-draw events. Popup hooks the
 * top-level items and resets the running state, measuring widens them and adds their heights into
 * BarHeight, and drawing paints each item together with its own slice of gradient and caption. The
 * heights must be complete before the first item is drawn, since they scale the gradient and place
 * the text. The bitmap goes on last, with the item that ends at BarHeight, after which BarComplete
 * keeps redraws away from the bar.
 */
#include "app/BarPopupMenu.h"

#include "platform/controls/Forms.h"

#include <cmath>
#include <cstdint>
#include <cstring>

const TClassInfo& TBarPopupMenu::StaticClassInfo() {
    static const TClassInfo info =
        ClassBuilder<TBarPopupMenu, TPopupMenu>("TBarPopupMenu")
            .object("Bitmap", &TBarPopupMenu::Bitmap)
            .prop("BarWidth", &TBarPopupMenu::SetBarWidth)
            .prop("BitmapOffsetX", &TBarPopupMenu::SetBitmapOffsetX)
            .prop("BitmapOffsetY", &TBarPopupMenu::SetBitmapOffsetY)
            .enumeration("BitmapVertAlignment", &TBarPopupMenu::SetBitmapVertAlignment,
                         {{"bvaTop", bvaTop}, {"bvaBottom", bvaBottom}, {"bvaMiddle", bvaMiddle}})
            .enumeration("BitmapHorzAlignment", &TBarPopupMenu::SetBitmapHorzAlignment,
                         {{"bhaLeft", bhaLeft}, {"bhaRight", bhaRight}, {"bhaCenter", bhaCenter}})
            .prop("BarVisible", &TBarPopupMenu::SetBarVisible)
            .prop("GradientEnd", &TBarPopupMenu::SetGradientEnd)
            .prop("GradientStart", &TBarPopupMenu::SetGradientStart)
            .prop("Transparent", &TBarPopupMenu::SetTransparent)
            .object("VerticalFont", &TBarPopupMenu::VerticalFont)
            .prop("VerticalText", &TBarPopupMenu::SetVerticalText)
            .prop("VerticalTextOffsetY", &TBarPopupMenu::SetVerticalTextOffsetY)
            .build();
    return info;
}

static const bool barPopupMenuRegistered = RegisterClass(TBarPopupMenu::StaticClassInfo());

TBarPopupMenu::TBarPopupMenu(TComponent* AOwner) : TPopupMenu(AOwner) {
    // Without owner drawing the measure and draw events that build the bar would not be raised.
    SetOwnerDraw(true);
    // The values from here on repeat the Default constants of the header. Change both together, or
    // a property left out of a stored layout will load with a value other than its declared
    // default.
    FBitmapOffsetX = 0;
    FBitmapOffsetY = 0;
    FBitmapVertAlignment = bvaBottom;
    FBitmapHorzAlignment = bhaLeft;
    FVerticalFont = std::make_unique<TFont>();
    FVerticalFont->SetName("Tahoma");
    FVerticalFont->SetSize(14);
    FVerticalFont->SetColor(0xFFFFFF);
    FVerticalFont->SetStyle(fsBold | fsItalic);
    FVerticalTextOffsetY = -6;
    // Colours hold blue in the high byte, so this is pure blue, fading to black.
    FGradientStart = 0xFF0000;
    FGradientEnd = 0;
    FBarWidth = 31;
    FBarVisible = true;
    if (Application && Application->Handle() != 0) FVerticalText = Application->Title();
}

TBarPopupMenu::~TBarPopupMenu() {
    FVerticalFont.reset();
    FBitmap.reset();
}

TBitmap* TBarPopupMenu::Bitmap() {
    if (!FBitmap) {
        FBitmap = std::make_unique<TBitmap>();
        FBitmap->SetTransparent(true);
    }
    return FBitmap.get();
}

void TBarPopupMenu::SetBitmap(const TBitmap* Value) {
    // Bitmap() creates the menu's own picture if needed, so even a null Value leaves an empty
    // bitmap behind and HasBitmap() true.
    TBitmap* own = Bitmap();
    if (Value == own) return;
    if (Value) *own = *Value;
    else own->SetSize(0, 0);
}

bool TBarPopupMenu::Transparent() const { return FBitmap ? FBitmap->Transparent() : false; }

void TBarPopupMenu::SetTransparent(bool Value) {
    if (FBitmap && FBitmap->Transparent() != Value) FBitmap->SetTransparent(Value);
}

void TBarPopupMenu::SetVerticalFont(const TFont* Value) {
    if (Value) FVerticalFont->Assign(*Value);
}

void TBarPopupMenu::Popup(int X, int Y) {
    // Reset before the inherited Popup, as measuring adds to BarHeight and would otherwise
    // continue from the previous opening.
    BarHeight = 0;
    BarComplete = false;
    for (int i = 0; i < Items()->Count(); ++i) {
        TMenuItem* item = Items()->Items(i);
        // Hooked at each opening, so items added since the last one are covered. Handlers the
        // items had before are replaced.
        item->OnMeasureItem = [this](TObject* Sender, TCanvas* ACanvas, int& Width, int& Height) {
            BarMeasureItem(Sender, ACanvas, Width, Height);
        };
        item->OnAdvancedDrawItem = [this](TObject* Sender, TCanvas* ACanvas, TRect ARect, TOwnerDrawState State) {
            BarDrawItem(Sender, ACanvas, ARect, State);
        };
    }
    TPopupMenu::Popup(X, Y);
}

void TBarPopupMenu::BarMeasureItem(TObject* Sender, TCanvas*, int& Width, int& Height) {
    if (!FBarVisible) return;
    Width += FBarWidth;
    auto* item = dynamic_cast<TMenuItem*>(Sender);
    // Items captioned "#" are not drawn and add no height. Three counted items of 19 pixels give a
    // bar of 57.
    if (item && item->Visible() && item->Caption() != "#") BarHeight += Height;
}

namespace {

// One channel of the gradient at a row: start + (end - start) * row / height
// in signed 32-bit arithmetic (the quotient truncated toward zero), modulo 256.
int gradientChannel(int start, int end, int row, int height) {
    // The product is formed unsigned because signed overflow is undefined. From 255 to 0 at row 50
    // of 100: -255 * 50 / 100 = -127, giving 128.
    auto product = static_cast<std::int32_t>(static_cast<std::uint32_t>(end - start) * static_cast<std::uint32_t>(row));
    // No measured height: the row keeps the start colour.
    std::int64_t quotient = height == 0 ? 0 : static_cast<std::int64_t>(product) / height;
    return static_cast<int>((start + static_cast<std::int32_t>(quotient)) & 0xFF);
}

}  // namespace

void TBarPopupMenu::BarDrawItem(TObject* Sender, TCanvas* ACanvas, TRect ARect, TOwnerDrawState State) {
    auto* item = dynamic_cast<TMenuItem*>(Sender);
    if (!item || item->Caption() == "#") return;

    // The standard drawing, moved right of the strip.
    TAdvancedMenuDrawItemEvent saved = item->OnAdvancedDrawItem;
    // Detached so that DrawMenuItem does not come back into this handler; it is put back on the
    // normal path and on an exception alike.
    item->OnAdvancedDrawItem = nullptr;
    TRect drawing = FBarVisible ? Rect(ARect.Left + FBarWidth, ARect.Top, ARect.Right, ARect.Bottom) : ARect;
    try {
        DrawMenuItem(item, ACanvas, drawing, State);
    } catch (...) {
        item->OnAdvancedDrawItem = saved;
        throw;
    }
    item->OnAdvancedDrawItem = saved;
    if (!FBarVisible || BarComplete) return;

    // The bar's rows of this item.
    ACanvas->Brush().Style = bsSolid;
    if (FGradientStart == FGradientEnd) {
        ACanvas->Brush().Color = FGradientStart;
        // The bar stops 2 pixels short of the item: a width of 31 fills columns 0 to 28.
        ACanvas->FillRect(Rect(0, ARect.Top, FBarWidth - 2, ARect.Bottom));
    } else {
        TColor start = ColorToRGB(FGradientStart), end = ColorToRGB(FGradientEnd);
        // Rows count from the top of the menu, not of the item, so the colours run on from one
        // item to the next and reach the end colour exactly at row BarHeight.
        for (int y = ARect.Top; y <= ARect.Bottom; ++y) {
            ACanvas->Brush().Color =
                RGB(gradientChannel(GetRValue(start), GetRValue(end), y, BarHeight),
                    gradientChannel(GetGValue(start), GetGValue(end), y, BarHeight),
                    gradientChannel(GetBValue(start), GetBValue(end), y, BarHeight));
            ACanvas->FillRect(Rect(0, y, FBarWidth - 2, y + 1));
        }
    }

    // The caption, upwards from the bottom of the bar.
    ACanvas->Font().Assign(*FVerticalFont);
    // Taken after Assign, so the unrotated handle can be restored once the text is out. The
    // rotated handle belongs to this method, which deletes it.
    HFONT previous = ACanvas->Font().Handle();
    HFONT rotated = CreateRotatedFont(&ACanvas->Font(), 90);
    ACanvas->Font().SetHandle(rotated);
    int h = ACanvas->TextHeight("X");
    // Nearest integer, an exact half to the even neighbour.
    int x = static_cast<int>(std::nearbyint((FBarWidth - h) / 2.0 - 0.5)) - 1;
    // The text climbs from this point. A bar of 100 with offset -6 starts it at 94, or at 62 above
    // a bottom bitmap 32 high.
    int y = BarHeight + FVerticalTextOffsetY;
    if (FBitmap && FBitmapVertAlignment == bvaBottom) y -= FBitmap->Height();
    ACanvas->Brush().Style = bsClear;
    // Each item writes the whole caption from the same origin, and the clip keeps only its own
    // rows, so the slices join up.
    TRect clip = Rect(ARect.Left, ARect.Top, ARect.Right, ARect.Bottom + 1);
    ExtTextOutA(ACanvas->Handle(), x, y, ETO_CLIPPED, &clip, FVerticalText.c_str(),
                static_cast<unsigned>(FVerticalText.size()), nullptr);
    DeleteObject(rotated);
    ACanvas->Font().SetHandle(previous);

    // The last item completes the bar and puts the bitmap on it.
    if (BarHeight != ARect.Bottom) return;
    BarComplete = true;
    if (!FBitmap) return;
    int w = FBitmap->Width(), hb = FBitmap->Height();
    int by = 0, bx = 0;
    // With a bar of 100, a picture 32 high and no offset, top gives 0, bottom 68 and middle 34.
    switch (FBitmapVertAlignment) {
    case bvaTop: by = FBitmapOffsetY; break;
    case bvaBottom: by = BarHeight + FBitmapOffsetY - hb; break;
    case bvaMiddle: by = (BarHeight - hb) / 2 + FBitmapOffsetY; break;
    }
    switch (FBitmapHorzAlignment) {
    case bhaLeft: bx = FBitmapOffsetX; break;
    case bhaRight: bx = FBarWidth - 2 + FBitmapOffsetX - w; break;
    case bhaCenter: bx = (FBarWidth - 2 - w) / 2 + FBitmapOffsetX; break;
    }
    ACanvas->Draw(bx, by, *FBitmap);
}

HFONT CreateRotatedFont(TFont* F, int Angle) {
    LOGFONTA LogFont;
    // Zeroing also ends the face name, since at most 31 of its 32 bytes are copied below.
    std::memset(&LogFont, 0, sizeof LogFont);
    LogFont.lfHeight = F->Height();
    LogFont.lfWidth = 0;
    // GDI counts escapement in tenths of a degree: 90 becomes 900, text running upwards.
    LogFont.lfEscapement = Angle * 10;
    LogFont.lfOrientation = 0;
    LogFont.lfWeight = (F->Style() & fsBold) ? FW_BOLD : FW_NORMAL;
    LogFont.lfItalic = (F->Style() & fsItalic) ? 1 : 0;
    LogFont.lfUnderline = (F->Style() & fsUnderline) ? 1 : 0;
    LogFont.lfStrikeOut = (F->Style() & fsStrikeOut) ? 1 : 0;
    LogFont.lfCharSet = DEFAULT_CHARSET;
    LogFont.lfOutPrecision = 0;
    LogFont.lfClipPrecision = 0;
    LogFont.lfQuality = 0;
    switch (F->Pitch()) {
    case fpVariable: LogFont.lfPitchAndFamily = VARIABLE_PITCH; break;
    case fpFixed: LogFont.lfPitchAndFamily = FIXED_PITCH; break;
    default: LogFont.lfPitchAndFamily = DEFAULT_PITCH;
    }
    // At most 31 bytes of the face name, never half a character.
    const String& face = F->Name();
    // UTF-8 continuation bytes have the form 10xxxxxx. If a three-byte character fills bytes 30 to
    // 32, n steps back from 31 to 30 and the character is dropped whole.
    std::size_t n = std::min<std::size_t>(face.size(), LF_FACESIZE - 1);
    while (n > 0 && n < face.size() && (static_cast<unsigned char>(face[n]) & 0xC0) == 0x80) --n;
    std::memcpy(LogFont.lfFaceName, face.data(), n);
    return CreateFontIndirectA(&LogFont);
}
