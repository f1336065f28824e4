// Font handles, installed fonts and ExtTextOutA on a bitmap's canvas.
#include "platform/graphics/Gdi.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The memset leaves every field not set below at zero, so two records with the same arguments
// match byte for byte. The face name must fit lfFaceName, which holds 32 characters with the
// closing zero.
LOGFONTA record(const char* face, int height, int escapement) {
    LOGFONTA lf;
    std::memset(&lf, 0, sizeof lf);
    lf.lfHeight = height;
    lf.lfEscapement = escapement;
    lf.lfWeight = FW_BOLD;
    lf.lfItalic = 1;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfPitchAndFamily = FIXED_PITCH;
    std::strcpy(lf.lfFaceName, face);
    return lf;
}

TEST(GdiTest, anInstalledFontHandleGivesTheFontItsRecord) {
    LOGFONTA lf = record("Courier New", -20, 900);
    HFONT handle = CreateFontIndirectA(&lf);
    ASSERT_NE(handle, 0u);
    TFont font;
    int changes = 0;
    font.OnChange = [&](TObject*) { ++changes; };
    font.SetColor(clRed);
    // SetColor has already counted a change, so the counter restarts and the next check covers
    // SetHandle alone.
    changes = 0;
    font.SetHandle(handle);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(font.Handle(), handle);
    EXPECT_EQ(font.Name(), "Courier New");
    EXPECT_EQ(font.Height(), -20);
    EXPECT_EQ(font.Style(), unsigned(fsBold | fsItalic));
    EXPECT_EQ(font.Pitch(), fpFixed);
    EXPECT_EQ(font.Escapement(), 900);
    EXPECT_EQ(font.Color(), clRed) << "a font record holds no colour";

    // A property that the record describes makes a new handle of the platform's.
    font.SetHeight(-21);
    EXPECT_NE(font.Handle(), handle);
    // Escapement counts tenths of a degree, so the record's 900 was a quarter turn. It belongs to
    // the installed handle and is dropped as soon as a property makes a new one.
    EXPECT_EQ(font.Escapement(), 0);
    LOGFONTA now;
    ASSERT_TRUE(GetObjectA(font.Handle(), now));
    EXPECT_EQ(now.lfHeight, -21);
    EXPECT_FALSE(DeleteObject(font.Handle())) << "the platform's handles are not the caller's to free";
    EXPECT_TRUE(DeleteObject(handle));
    EXPECT_FALSE(DeleteObject(handle));
    EXPECT_FALSE(GetObjectA(handle, now));
}

TEST(GdiTest, aFreedHandleLeavesTheFontUsableAndAnUnknownOneChangesNothing) {
    LOGFONTA lf = record("Arial", -15, 450);
    HFONT handle = CreateFontIndirectA(&lf);
    TFont font;
    font.SetHandle(handle);
    // The font still refers to the handle freed here. Its next Handle() call has to return a live
    // one that keeps even the 45 degree turn.
    DeleteObject(handle);
    LOGFONTA now;
    ASSERT_TRUE(GetObjectA(font.Handle(), now)) << "a live handle for the same description";
    EXPECT_EQ(now.lfEscapement, 450);
    font.SetHandle(handle);
    EXPECT_EQ(font.Name(), "Arial");
    // The same description gives the same platform handle.
    TFont same;
    same.Assign(font);
    EXPECT_EQ(same.Handle(), font.Handle());
}

// The bounds start inside out, so the first ink pixel sets all four. A bitmap without ink keeps
// right and bottom at -1.
struct Ink {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
};

Ink inkOf(const TBitmap& b, TColor background) {
    Ink ink;
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            if (b.Pixel(x, y) != background) {
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
                ink.top = std::min(ink.top, y);
                ink.bottom = std::max(ink.bottom, y);
            }
    return ink;
}

class GdiTextOutTest : public ::testing::Test {
protected:
    // The order matters: a clear brush paints nothing, so the black fill comes first and bsClear
    // last.
    void SetUp() override {
        canvas.Brush().Color = clBlack;
        canvas.FillRect(Rect(0, 0, 200, 200));
        canvas.Font().SetName("Arial");
        canvas.Font().SetHeight(-20);
        canvas.Font().SetColor(clWhite);
        canvas.Brush().Style = bsClear;
    }
    // Weight, slant and pitch are reset so that the turned font has the same shape as the upright
    // one the tests measure.
    void turn(int tenths) {
        LOGFONTA lf = record("Arial", -20, tenths);
        lf.lfWeight = FW_NORMAL;
        lf.lfItalic = 0;
        lf.lfPitchAndFamily = VARIABLE_PITCH;
        rotated = CreateFontIndirectA(&lf);
        canvas.Font().SetHandle(rotated);
    }
    void TearDown() override { DeleteObject(rotated); }
    bool out(int x, int y, unsigned options, const TRect* clip, const char* text) {
        return ExtTextOutA(canvas.Handle(), x, y, options, clip, text, static_cast<unsigned>(std::strlen(text)), nullptr);
    }
    TBitmap bitmap{200, 200};
    // This reference must stay below bitmap, because members are initialised in the order of their
    // declaration.
    TCanvas& canvas = bitmap.Canvas();
    HFONT rotated = 0;
};

TEST_F(GdiTextOutTest, aQuarterTurnRunsTheTextUpwardFromTheReferencePoint) {
    // Both extents are measured before the turn. Afterwards the upright height h spans columns and
    // the width w spans rows.
    int h = canvas.TextHeight("X");
    int w = canvas.TextWidth("WWWW");
    turn(900);
    ASSERT_TRUE(out(50, 150, 0, nullptr, "WWWW"));
    Ink ink = inkOf(bitmap, clBlack);
    EXPECT_GE(ink.left, 50);
    EXPECT_LE(ink.right, 50 + h - 1) << "the cells fill columns x to x + h - 1";
    EXPECT_LE(ink.bottom, 150);
    EXPECT_GE(ink.top, 150 - w - 1);
    EXPECT_LT(ink.top, 150 - w / 2) << "the text runs up";
}

TEST_F(GdiTextOutTest, clippingKeepsTheTextInsideTheRectangle) {
    turn(900);
    TRect clip = Rect(0, 120, 200, 200);
    out(50, 150, ETO_CLIPPED, &clip, "WWWW");
    Ink ink = inkOf(bitmap, clBlack);
    EXPECT_GE(ink.top, 120);
    EXPECT_LE(ink.bottom, 150);
    // Without the option the rectangle does not clip.
    out(100, 150, 0, &clip, "WWWW");
    // The first text is still on the bitmap but ends at row 120, so ink above that row can only
    // come from this second call.
    EXPECT_LT(inkOf(bitmap, clBlack).top, 120);
}

TEST_F(GdiTextOutTest, aSolidBrushFillsTheCellsAClearOneLeavesTheBackground) {
    out(10, 10, 0, nullptr, "i");
    EXPECT_EQ(bitmap.Pixel(10, 10), clBlack) << "clear brush: the background stays";
    canvas.Brush().Style = bsSolid;
    canvas.Brush().Color = clNavy;
    // Row 60 is well below the first letter, so the two cells do not overlap.
    out(10, 60, 0, nullptr, "i");
    EXPECT_EQ(bitmap.Pixel(10, 60), clNavy) << "the cell's corner";
    EXPECT_FALSE(ExtTextOutA(0x7FFFFFFF, 0, 0, 0, nullptr, "x", 1, nullptr)) << "no such device context";
}

}  // namespace
