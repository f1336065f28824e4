// The side-bar popup menu: its properties, and its bar, caption and bitmap
// as drawn on the open menu's surface.
#include "app/BarPopupMenu.h"

#include "tests/support/OpenMenu.h"
#include "tests/support/Snapshot.h"
#include "tests/support/TestApplication.h"

#include <QColor>

#include <gtest/gtest.h>

#include <optional>

namespace {

// Red and blue are equal, so the byte order does not matter. The red part would make it count as
// ink, so the caption tests fill their bitmap with another colour.
constexpr TColor kMagenta = 0xFF00FF;

// Each test starts with an empty menu owned by the application. Some tests put a new menu into the
// same pointer for each case and leave the old one to its owner.
class BarPopupMenuTest : public ::testing::Test {
protected:
    void SetUp() override { menu = new TBarPopupMenu(app.get()); }

    // An item whose standard height follows from its picture: picture + 4
    // (the caption's text height + 6 is smaller at the menu font's size).
    TMenuItem* addItem(const String& caption, int pictureHeight) {
        // With 46 picture rows an item is 50 rows high, so two of them make a bar of 100; 30
        // picture rows make 34. The expected rows in the tests rest on these sums.
        auto* item = new TMenuItem(menu);
        item->SetCaption(caption);
        TBitmap picture(16, pictureHeight);
        picture.Canvas().Brush().Color = clTeal;
        picture.Canvas().FillRect(Rect(0, 0, 16, pictureHeight));
        item->SetBitmap(picture);
        menu->Items()->Add(item);
        return item;
    }

    void addItems(std::initializer_list<std::pair<const char*, int>> items) {
        for (auto& [caption, pictureHeight] : items) addItem(caption, pictureHeight);
    }

    void giveBitmap(int width, int height, TColor colour) {
        TBitmap picture(width, height);
        picture.Canvas().Brush().Color = colour;
        picture.Canvas().FillRect(Rect(0, 0, width, height));
        // The flag belongs to the bitmap, so it can be cleared only once the bitmap is there. Left
        // transparent, a picture of one colour would vanish whole, because the colour of its lower
        // left pixel is left out.
        menu->SetBitmap(&picture);
        menu->SetTransparent(false);
    }

    // Opens the menu, takes what it drew and closes it again.
    QImage drawn() {
        // Stays null if the menu never opens, which the check after Popup reports; boxOf then
        // finds nothing in it.
        QImage image;
        // The callback has to be in place before Popup, which returns only when the menu has
        // closed. The surface is taken first, then Escape closes the menu without choosing an
        // item.
        WhenMenuOpens([&](OpenMenu& open) {
            image = open.Surface();
            open.PressKey(Qt::Key_Escape);
        });
        menu->Popup(20, 20);
        EXPECT_FALSE(image.isNull());
        return image;
    }

    TestApplication app;
    TBarPopupMenu* menu = nullptr;
};

// Edges are inclusive, so a width is right - left + 1. The start values lie beyond any real pixel:
// the first hit replaces all four, and right stays -1 when nothing was hit.
struct Box {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    bool empty() const { return right < 0; }
};

// Where the pixels that `wanted` picks lie within columns [x0, x1).
template <class F>
Box boxOf(const QImage& image, int x0, int x1, F wanted) {
    Box b;
    for (int y = 0; y < image.height(); ++y)
        for (int x = x0; x < std::min(x1, image.width()); ++x)
            if (wanted(PixelAt(image, x, y))) {
                b.left = std::min(b.left, x);
                b.right = std::max(b.right, x);
                b.top = std::min(b.top, y);
                b.bottom = std::max(b.bottom, y);
            }
    return b;
}

// The caption's ink: any red on a bar that has none.
bool ink(TColor c) { return GetRValue(c) > 0; }

TEST_F(BarPopupMenuTest, createdWithItsValuesAndDeclaredDefaults) {
    EXPECT_TRUE(menu->OwnerDraw());
    EXPECT_EQ(menu->BarWidth(), TBarPopupMenu::DefaultBarWidth);
    EXPECT_EQ(menu->BarWidth(), 31);
    EXPECT_EQ(menu->BitmapOffsetX(), TBarPopupMenu::DefaultBitmapOffsetX);
    EXPECT_EQ(menu->BitmapOffsetY(), TBarPopupMenu::DefaultBitmapOffsetY);
    EXPECT_EQ(menu->BitmapVertAlignment(), bvaBottom);
    EXPECT_EQ(menu->BitmapHorzAlignment(), bhaLeft);
    EXPECT_TRUE(menu->BarVisible());
    // Red is the low byte of a TColor, so 0xFF0000 is pure blue and the gradient runs from blue to
    // black.
    EXPECT_EQ(menu->GradientStart(), 0xFF0000);
    EXPECT_EQ(menu->GradientEnd(), 0);
    EXPECT_EQ(menu->VerticalTextOffsetY(), -6);
    EXPECT_FALSE(menu->Transparent()) << "no bitmap yet, though the declared default is True";
    EXPECT_TRUE(TBarPopupMenu::DefaultTransparent);
    EXPECT_FALSE(menu->HasBitmap());
    EXPECT_EQ(menu->VerticalFont()->Name(), "Tahoma");
    EXPECT_EQ(menu->VerticalFont()->Size(), 14);
    // 14 points at 96 dots per inch are 14 * 96 / 72 = 18.67, rounded to 19; the minus sign asks
    // for a character height rather than a cell height.
    EXPECT_EQ(menu->VerticalFont()->Height(), -19);
    EXPECT_EQ(menu->VerticalFont()->Color(), 0xFFFFFF);
    EXPECT_EQ(menu->VerticalFont()->Style(), unsigned(fsBold | fsItalic));
    EXPECT_EQ(menu->VerticalText(), app->Title());
}

TEST_F(BarPopupMenuTest, transparentIsTheBitmapsFlagOnceThereIsOne) {
    menu->SetTransparent(true);
    EXPECT_FALSE(menu->Transparent()) << "not remembered without a bitmap";
    EXPECT_FALSE(menu->HasBitmap());
    // Reading the property makes an empty bitmap when there is none, so the state before it is
    // checked with HasBitmap, which creates nothing.
    TBitmap* bitmap = menu->Bitmap();
    EXPECT_TRUE(bitmap->Empty());
    EXPECT_TRUE(menu->Transparent()) << "a bitmap the menu makes starts transparent";
    menu->SetTransparent(false);
    EXPECT_FALSE(bitmap->Transparent());
    // Assigning copies: the caller keeps its own picture.
    TBitmap own(5, 6);
    menu->SetBitmap(&own);
    EXPECT_NE(menu->Bitmap(), &own);
    EXPECT_EQ(menu->Bitmap()->Height(), 6);
    TFont font;
    font.SetName("Courier New");
    menu->SetVerticalFont(&font);
    EXPECT_NE(menu->VerticalFont(), &font);
    EXPECT_EQ(menu->VerticalFont()->Name(), "Courier New");
}

TEST_F(BarPopupMenuTest, theRotatedFontRecord) {
    TFont font;
    font.SetName("A face name that is longer than thirty-one bytes");
    font.SetHeight(-19);
    font.SetStyle(fsItalic | fsStrikeOut);
    font.SetCharset(GB2312_CHARSET);
    font.SetPitch(fpVariable);
    HFONT handle = CreateRotatedFont(&font, 90);
    LOGFONTA lf;
    ASSERT_TRUE(GetObjectA(handle, lf));
    EXPECT_EQ(lf.lfHeight, -19);
    EXPECT_EQ(lf.lfWidth, 0);
    // Escapement counts tenths of a degree, so 90 becomes 900 and, further down, -45 becomes -450.
    EXPECT_EQ(lf.lfEscapement, 900);
    EXPECT_EQ(lf.lfOrientation, 0);
    EXPECT_EQ(lf.lfWeight, FW_NORMAL);
    EXPECT_EQ(lf.lfItalic, 1);
    EXPECT_EQ(lf.lfUnderline, 0);
    EXPECT_EQ(lf.lfStrikeOut, 1);
    EXPECT_EQ(lf.lfCharSet, DEFAULT_CHARSET) << "whatever the font's own charset";
    EXPECT_EQ(lf.lfPitchAndFamily, VARIABLE_PITCH);
    // The field has 32 bytes with the closing zero, so the name is cut after 31 characters, which
    // end at "than".
    EXPECT_STREQ(lf.lfFaceName, "A face name that is longer than");
    EXPECT_TRUE(DeleteObject(handle));
    font.SetStyle(fsBold);
    font.SetPitch(fpFixed);
    handle = CreateRotatedFont(&font, -45);
    ASSERT_TRUE(GetObjectA(handle, lf));
    EXPECT_EQ(lf.lfEscapement, -450);
    EXPECT_EQ(lf.lfWeight, FW_BOLD);
    EXPECT_EQ(lf.lfPitchAndFamily, FIXED_PITCH);
    DeleteObject(handle);
}

// ---- the bar --------------------------------------------------------------------

struct GradientRow {
    const char* layout;  // the items: "ab#" = 50, 50 and an uncounted 34 rows
    int row;
    // Blue at row r of a 100-row bar is 255 - 255 * r / 100 in whole numbers: row 1 gives 255 - 2
    // = 253, row 50 gives 255 - 127 = 128, and row 120 gives 255 - 306 = -51, which wraps to 205.
    int blue;
};

TEST_F(BarPopupMenuTest, gradientRowsFromBlueToBlackOverAHundredRows) {
    const GradientRow rows[] = {
        {"ab#", 0, 255}, {"ab#", 1, 253}, {"ab#", 50, 128}, {"ab#", 100, 0},
        // Rows past the bar's height go on past the end colour, modulo 256.
        {"#ab", 120, 205},
    };
    for (const GradientRow& r : rows) {
        SCOPED_TRACE(std::string(r.layout) + " row " + std::to_string(r.row));
        // A new menu for each case, or the items of earlier layouts would pile up and lengthen the
        // bar.
        menu = new TBarPopupMenu(app.get());
        for (const char* c = r.layout; *c; ++c) {
            if (*c == '#') addItem("#", 30);
            else addItem(*c == 'a' ? "First" : "Second", 46);
        }
        QImage image = drawn();
        // The outermost gradient columns: the bar is 31 wide and its last two columns, 29 and 30,
        // are the gap.
        for (int x : {0, 28}) {
            TColor c = PixelAt(image, x, r.row);
            EXPECT_EQ(GetBValue(c), r.blue) << "column " << x;
            EXPECT_EQ(GetRValue(c), 0);
            EXPECT_EQ(GetGValue(c), 0);
        }
        EXPECT_EQ(PixelAt(image, 29, r.row), ColorToRGB(clMenu)) << "a 2-pixel gap before the item";
    }
}

TEST_F(BarPopupMenuTest, equalColoursFillEachItemsRowsWithOneColour) {
    addItems({{"First", 46}, {"Second", 46}});
    menu->SetGradientStart(clRed);
    menu->SetGradientEnd(clRed);
    menu->SetVerticalText("");
    QImage image = drawn();
    // The first and last row of both items, where an unpainted seam would show.
    for (int y : {0, 49, 50, 99})
        for (int x : {0, 14, 28}) EXPECT_EQ(PixelAt(image, x, y), clRed) << x << "," << y;
    EXPECT_EQ(PixelAt(image, 29, 20), ColorToRGB(clMenu));
}

TEST_F(BarPopupMenuTest, withoutTheBarItemsKeepTheirWidthAndNothingOfTheBarIsDrawn) {
    addItems({{"First", 46}, {"Second", 46}});
    int withBar = drawn().width();
    giveBitmap(10, 10, kMagenta);
    menu->SetBarVisible(false);
    QImage image = drawn();
    EXPECT_EQ(image.width(), withBar - 31);
    EXPECT_EQ(PixelAt(image, 0, 10), ColorToRGB(clMenu));
    EXPECT_EQ(PixelAt(image, 0, 90), ColorToRGB(clMenu));
    EXPECT_TRUE(boxOf(image, 0, image.width(), [](TColor c) { return c == kMagenta; }).empty());
    EXPECT_TRUE(boxOf(image, 0, 31, [](TColor c) { return GetBValue(c) > GetRValue(c) + 40; }).empty())
        << "no gradient anywhere";
}

TEST_F(BarPopupMenuTest, anItemCaptionedHashIsNotDrawnAndKeepsTheBarFromCompleting) {
    addItems({{"First", 46}, {"#", 30}, {"Second", 46}});
    giveBitmap(10, 10, kMagenta);
    QImage image = drawn();
    // 50 + 34 + 50: the # item takes up its space though it is not drawn. Rows 50 to 83 are its
    // own, so row 60 lies inside it and row 100 in the last item.
    EXPECT_EQ(image.height(), 134);
    for (int x : {0, 14, 40, image.width() - 2})
        EXPECT_EQ(PixelAt(image, x, 60), ColorToRGB(clMenu)) << "the # item's rows stay as the menu was";
    EXPECT_NE(PixelAt(image, 0, 100), ColorToRGB(clMenu)) << "the last item still paints its rows of the bar";
    EXPECT_TRUE(boxOf(image, 0, image.width(), [](TColor c) { return c == kMagenta; }).empty())
        << "the bitmap is drawn only when the bar completes";
}

// ---- the caption ----------------------------------------------------------------

// The font height whose rotated text height on this machine is h, if any.
std::optional<int> fontHeightFor(int h) {
    TBitmap probe(1, 1);
    // Goes from small faces to large and stops at the first match, so when several heights give
    // the same text height the smallest is used.
    for (int height = -8; height >= -48; --height) {
        TFont font;
        font.SetName("Tahoma");
        font.SetStyle(fsBold | fsItalic);
        font.SetHeight(height);
        probe.Canvas().Font().Assign(font);
        if (probe.Canvas().TextHeight("X") == h) return height;
    }
    return std::nullopt;
}

// The box of the caption's ink drawn alone with ExtTextOutA at (0, 150).
Box referenceCaption(TFont* font, const String& text) {
    // The caption runs upward from row 150, so the space is left above it. Comparing the menu's
    // ink with this ink cancels out the shape of the letters and leaves only the caption's
    // position.
    TBitmap reference(60, 200);
    TCanvas& c = reference.Canvas();
    c.Brush().Color = clBlack;
    c.FillRect(Rect(0, 0, 60, 200));
    c.Font().Assign(*font);
    HFONT rotated = CreateRotatedFont(&c.Font(), 90);
    c.Font().SetHandle(rotated);
    c.Brush().Style = bsClear;
    ExtTextOutA(c.Handle(), 0, 150, 0, nullptr, text.c_str(), static_cast<unsigned>(text.size()), nullptr);
    DeleteObject(rotated);
    QImage image(60, 200, QImage::Format_RGB32);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 60; ++x) {
            TColor p = reference.Pixel(x, y);
            image.setPixel(x, y, qRgb(GetRValue(p), GetGValue(p), GetBValue(p)));
        }
    return boxOf(image, 0, 60, ink);
}

TEST_F(BarPopupMenuTest, theCaptionsColumnForTextHeights19To23) {
    const struct {
        int textHeight;
        // Up to a text height of 21 each added row moves the caption one column left; from there
        // to 23 it stays at column 3.
        int column;
    } cases[] = {{19, 5}, {20, 4}, {21, 3}, {22, 3}, {23, 3}};
    addItems({{"First", 46}, {"Second", 46}});
    // A black bar has no red, so the only ink in columns 0 to 28 is the caption's.
    menu->SetGradientStart(clBlack);
    menu->SetGradientEnd(clBlack);
    menu->SetVerticalText("Kelvaro");
    for (const auto& c : cases) {
        SCOPED_TRACE("text height " + std::to_string(c.textHeight));
        std::optional<int> height = fontHeightFor(c.textHeight);
        ASSERT_TRUE(height) << "no face size gives this text height";
        menu->VerticalFont()->SetHeight(*height);
        Box reference = referenceCaption(menu->VerticalFont(), "Kelvaro");
        Box shown = boxOf(drawn(), 0, 29, ink);
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.left - reference.left, c.column);
        // The caption reads upward, so its lowest ink marks its start. The reference starts at row
        // 150 and the menu's caption at 94, a difference of -56.
        EXPECT_EQ(shown.bottom - reference.bottom, 94 - 150) << "starts at row BarHeight - 6";
    }
}

TEST_F(BarPopupMenuTest, theCaptionsStartingRowMakesRoomForABitmapAtTheBottomOnly) {
    const struct {
        const char* name;
        int bitmapHeight;  // -1: no bitmap; 0: an empty one
        TBitmapVertAlignment alignment;
        // On a bar of 100 rows the start is 100 - 6 = 94; a bitmap of 32 rows at the bottom makes
        // it 100 - 6 - 32 = 62, and an empty one takes off 0.
        int row;
    } cases[] = {
        {"no bitmap", -1, bvaBottom, 94},
        {"32 rows at the bottom", 32, bvaBottom, 62},
        {"32 rows at the top", 32, bvaTop, 94},
        {"32 rows in the middle", 32, bvaMiddle, 94},
        {"an empty bitmap", 0, bvaBottom, 94},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        menu = new TBarPopupMenu(app.get());
        addItems({{"First", 46}, {"Second", 46}});
        menu->SetGradientStart(clBlack);
        menu->SetGradientEnd(clBlack);
        menu->SetVerticalText("Kelvaro");
        menu->SetBitmapVertAlignment(c.alignment);
        // Called for its effect: reading the property creates the empty bitmap of this case.
        if (c.bitmapHeight == 0) menu->Bitmap();
        if (c.bitmapHeight > 0) giveBitmap(20, c.bitmapHeight, clLime);  // no red: not taken for ink
        Box reference = referenceCaption(menu->VerticalFont(), "Kelvaro");
        QImage image = drawn();
        Box shown = boxOf(image, 0, 29, ink);
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.bottom - reference.bottom, c.row - 150);
        if (c.bitmapHeight == 0) {
            EXPECT_EQ(PixelAt(image, 0, 99), clBlack) << "an empty bitmap draws nothing";
        }
    }
}

// ---- the bitmap -----------------------------------------------------------------

TEST_F(BarPopupMenuTest, theBitmapsPlaceOnTheCompletedBar) {
    const struct {
        TBitmapVertAlignment vert;
        TBitmapHorzAlignment horz;
        int offsetX, offsetY;
        // A 20 by 20 bitmap on 101 rows and 29 gradient columns leaves 81 rows and 9 columns to
        // spare. Bottom and right use all of that; middle and centre take half, rounded down,
        // giving 40 and 4. Offsets are added afterwards: 4 + 3 = 7, 81 - 4 = 77.
        int left, top;
    } cases[] = {
        {bvaTop, bhaLeft, 0, 0, 0, 0},
        {bvaBottom, bhaLeft, 0, 0, 0, 81},  // the last row is BarHeight - 1
        {bvaMiddle, bhaCenter, 0, 0, 4, 40},
        {bvaMiddle, bhaCenter, 3, 5, 7, 45},
        {bvaBottom, bhaRight, -2, -4, 7, 77},
        {bvaTop, bhaRight, 0, 2, 9, 2},
    };
    addItems({{"First", 46}, {"Second", 47}});  // a bar of 101 rows
    giveBitmap(20, 20, kMagenta);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "alignment " << c.vert << "/" << c.horz << " offset " << c.offsetX
                                        << "," << c.offsetY);
        // All four properties are set on each pass because one menu serves all the cases and would
        // keep the last values.
        menu->SetBitmapVertAlignment(c.vert);
        menu->SetBitmapHorzAlignment(c.horz);
        menu->SetBitmapOffsetX(c.offsetX);
        menu->SetBitmapOffsetY(c.offsetY);
        QImage image = drawn();
        ASSERT_EQ(image.height(), 101);
        Box b = boxOf(image, 0, image.width(), [](TColor p) { return p == kMagenta; });
        EXPECT_EQ(b.left, c.left);
        EXPECT_EQ(b.top, c.top);
        EXPECT_EQ(b.right - b.left + 1, 20);
        EXPECT_EQ(b.bottom - b.top + 1, 20) << "drawn over the caption, whole";
    }
}

TEST_F(BarPopupMenuTest, aTransparentBitmapLeavesItsLowerLeftColourOut) {
    addItems({{"First", 46}, {"Second", 46}});
    giveBitmap(20, 20, kMagenta);
    // One pixel of another colour proves that the bitmap was drawn at all. With the bitmap at the
    // top left of the menu, its pixel 5, 5 is also the surface's 5, 5.
    menu->Bitmap()->SetPixel(5, 5, clLime);
    menu->SetBitmapVertAlignment(bvaTop);
    menu->SetTransparent(true);
    QImage image = drawn();
    EXPECT_TRUE(boxOf(image, 0, image.width(), [](TColor p) { return p == kMagenta; }).empty());
    EXPECT_EQ(PixelAt(image, 5, 5), clLime);
}

}  // namespace
