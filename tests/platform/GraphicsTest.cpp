// Colours, fonts, BMP/ICO/JPEG reading, pictures and the canvas.
#include "platform/graphics/Graphics.h"

#include "platform/graphics/QtGraphics.h"

#include <QBuffer>
#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <vector>

#include <jpeglib.h>

namespace {

// ---- building files byte by byte ------------------------------------------------------

void put16(std::string& s, unsigned v) {
    // The low byte goes first and bits above the sixteenth are dropped: 0x1234 becomes 34 12.
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
}

void put32(std::string& s, std::uint32_t v) {
    put16(s, v & 0xFFFF);
    put16(s, v >> 16);
}

// Building from a range keeps zero bytes, where a string made from a plain literal would end at
// the first one.
std::string raw(std::initializer_list<unsigned char> b) { return std::string(b.begin(), b.end()); }

// A BITMAPINFOHEADER with its palette (0xRRGGBB entries).
std::string infoHeader(int width, int height, int bpp, const std::vector<std::uint32_t>& palette,
                       std::uint32_t compression = 0) {
    // The fields must follow in exactly this order, as the reader finds them by position. The
    // leading 40 is the header's own size, without the palette.
    std::string s;
    put32(s, 40);
    put32(s, static_cast<std::uint32_t>(width));
    // A negative height is stored in two's complement, -2 as 0xFFFFFFFE, and marks rows stored
    // from the top down. Icon images pass twice their visible height here.
    put32(s, static_cast<std::uint32_t>(height));
    put16(s, 1);
    put16(s, static_cast<unsigned>(bpp));
    put32(s, compression);
    put32(s, 0);
    put32(s, 2835);
    put32(s, 2835);
    // The number of palette entries is written out, so an 8-bit picture may carry fewer than 256
    // of them.
    put32(s, static_cast<std::uint32_t>(palette.size()));
    put32(s, 0);
    // Each entry is stored as blue, green, red and a zero byte: 0x112233 becomes 33 22 11 00.
    for (std::uint32_t c : palette) {
        s += static_cast<char>(c & 0xFF);
        s += static_cast<char>((c >> 8) & 0xFF);
        s += static_cast<char>((c >> 16) & 0xFF);
        s += '\0';
    }
    return s;
}

std::string bmpFile(int width, int height, int bpp, const std::vector<std::uint32_t>& palette, const std::string& rows,
                    std::uint32_t compression = 0) {
    // The rows are appended as given, so callers must already have padded each one to a multiple
    // of 4 bytes. The pixel offset is 14 bytes of file header plus the info header and palette:
    // with the 16 colours of vga16 it is 14 + 40 + 64 = 118.
    std::string info = infoHeader(width, height, bpp, palette, compression);
    std::string s = "BM";
    put32(s, static_cast<std::uint32_t>(14 + info.size() + rows.size()));
    put32(s, 0);
    put32(s, static_cast<std::uint32_t>(14 + info.size()));
    return s + info + rows;
}

// Standard 16-colour palette, as 0xRRGGBB.
const std::vector<std::uint32_t> vga16 = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};

// 3 x 2, 24 bits: top row red, lime, blue; bottom row white, black, (12,34,56).
// Rows are stored bottom-up, each padded to 12 bytes.
const std::string rows24 = raw({0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x56, 0x34, 0x12, 0, 0, 0,
                                0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0x00, 0, 0, 0});

// The result is indexed by row and then column, with the top row first whatever order the file
// stored its rows in.
std::vector<std::vector<TColor>> pixelsOf(const TBitmap& b) {
    std::vector<std::vector<TColor>> rows(static_cast<std::size_t>(b.Height()));
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x) rows[static_cast<std::size_t>(y)].push_back(b.Pixel(x, y));
    return rows;
}

// The bitmap as one letter per pixel, rows joined by '|'.
std::string mapOf(const TBitmap& b, const std::map<TColor, char>& letters) {
    // A colour missing from the letters shows as '?', so an unexpected pixel breaks the comparison
    // instead of passing for a known one.
    std::string s;
    for (int y = 0; y < b.Height(); ++y) {
        if (y) s += '|';
        for (int x = 0; x < b.Width(); ++x) {
            auto it = letters.find(b.Pixel(x, y));
            s += it == letters.end() ? '?' : it->second;
        }
    }
    return s;
}

const std::map<TColor, char> basic = {{clWhite, '.'}, {clBlack, 'K'}, {clRed, 'R'}, {clLime, 'G'}, {clBlue, 'B'}};

// Only the brush colour is set, so this relies on the brush of a new bitmap's canvas being solid.
TBitmap filled(int w, int h, TColor c) {
    TBitmap b(w, h);
    b.Canvas().Brush().Color = c;
    b.Canvas().FillRect(Rect(0, 0, w, h));
    return b;
}

// ---- colours ------------------------------------------------------------------------

TEST(Colors, plainColoursPassAndSystemColoursGetClassicValues) {
    struct Case {
        TColor in, out;
    };
    // Colours keep red in the lowest byte, so clRed is 0x0000FF and clBlue is 0xFF0000, the
    // reverse of the palette notation above. Plain values and clNone pass unchanged, and a system
    // index without a known colour, such as 200, gives black.
    const std::vector<Case> cases = {
        {clRed, 0x0000FF},
        {clBlue, 0xFF0000},
        {0x123456, 0x123456},
        {clNone, clNone},
        {clBtnFace, RGB(212, 208, 200)},
        {clWindow, RGB(255, 255, 255)},
        {clWindowText, RGB(0, 0, 0)},
        {clHighlight, RGB(10, 36, 106)},
        {clHighlightText, RGB(255, 255, 255)},
        {clBtnShadow, RGB(128, 128, 128)},
        {clBtnHighlight, RGB(255, 255, 255)},
        {clActiveCaption, RGB(10, 36, 106)},
        {clInfoBk, RGB(255, 255, 225)},
        {clGrayText, RGB(128, 128, 128)},
        {clSystemColor | 200, clBlack},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(ColorToRGB(c.in), c.out);
    }
    EXPECT_EQ(GetRValue(RGB(1, 2, 3)), 1);
    EXPECT_EQ(GetGValue(RGB(1, 2, 3)), 2);
    EXPECT_EQ(GetBValue(RGB(1, 2, 3)), 3);
}

TEST(Colors, layoutsNameColoursAndCharsetsByIdentifier) {
    struct Case {
        const char* ident;
        long long value;
    };
    // The upper-case entry shows that identifiers match without regard to case.
    const std::vector<Case> cases = {
        {"clWhite", 0xFFFFFF}, {"CLBLUE", 0xFF0000}, {"clBtnFace", clBtnFace}, {"clInfoBk", clInfoBk},
        {"clNone", clNone},    {"clDefault", clDefault}, {"GB2312_CHARSET", 134}, {"DEFAULT_CHARSET", 1},
        {"ANSI_CHARSET", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ident);
        // The start value equals none of the expected ones, so a lookup that returns true without
        // storing a result is caught.
        long long v = -12345;
        ASSERT_TRUE(IdentToInt(c.ident, v));
        // Both sides are narrowed to TColor first. A system colour has its top bit set, and its
        // wider forms could differ in sign extension alone.
        EXPECT_EQ(static_cast<TColor>(v), static_cast<TColor>(c.value));
    }
}

// ---- fonts --------------------------------------------------------------------------

TEST(Fonts, sizeInPointsAndHeightInPixelsConvertAtNinetySixDpi) {
    struct Case {
        int size, height;
    };
    // The height is minus the size times 96 / 72, rounded to the nearest pixel: 8 points give
    // 10.67 and so -11, 10 points give 13.33 and so -13.
    for (Case c : std::vector<Case>{{8, -11}, {9, -12}, {10, -13}, {12, -16}, {14, -19}, {24, -32}}) {
        SCOPED_TRACE(c.size);
        TFont f;
        f.SetSize(c.size);
        EXPECT_EQ(f.Height(), c.height);
        EXPECT_EQ(f.Size(), c.size);
    }
    TFont f;
    // The way back rounds too: 11 * 72 / 96 is 8.25, which reads as 8 points.
    f.SetHeight(-11);
    EXPECT_EQ(f.Size(), 8);
}

TEST(Fonts, assignCopiesPropertiesAndReportsOneChangeButNotTheHandler) {
    TFont source;
    source.SetName("Tahoma");
    source.SetHeight(-19);
    source.SetColor(clWhite);
    source.SetStyle(fsBold | fsItalic);
    source.SetCharset(GB2312_CHARSET);
    int sourceChanges = 0;
    // The handler is attached after the properties are set, so the counter starts at zero and any
    // later call to it would be an error.
    source.OnChange = [&](TObject*) { ++sourceChanges; };

    TFont target;
    int changes = 0;
    target.OnChange = [&](TObject* sender) {
        EXPECT_EQ(sender, &target);
        ++changes;
    };
    // Assign takes over several properties in one step and must report them together, not once for
    // each.
    target.Assign(source);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(target.Name(), "Tahoma");
    EXPECT_EQ(target.Height(), -19);
    EXPECT_EQ(target.Color(), clWhite);
    EXPECT_EQ(target.Style(), unsigned(fsBold | fsItalic));
    EXPECT_EQ(target.Charset(), GB2312_CHARSET);

    target.SetColor(clWhite);
    EXPECT_EQ(changes, 1) << "setting the same value is no change";

    // If the copy had taken the handler along, renaming it would raise the source's counter.
    TFont copy(source);
    copy.SetName("Arial");
    EXPECT_EQ(sourceChanges, 0) << "a copy does not carry the original's OnChange";
}

// The families the program draws with come from Debian packages that the
// setup installs; a test that needs one says which package is missing.
::testing::AssertionResult installed(const char* family, const char* package) {
    if (QFontDatabase::hasFamily(QString::fromUtf8(family))) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the font \"" << family << "\" is not installed: install the Debian package "
                                         << package << " (./build.sh does)";
}

TEST(Fonts, layoutFacesDrawWithTheFamiliesThatTheSetupInstalls) {
    const struct {
        const char* face;
        const char* family;
        const char* package;
    } faces[] = {
        {"MS Sans Serif", "Liberation Sans", "fonts-liberation2"},
        {"Tahoma", "Liberation Sans", "fonts-liberation2"},
        {"Arial", "Liberation Sans", "fonts-liberation2"},
        {"Times New Roman", "Liberation Serif", "fonts-liberation2"},
        {"Courier New", "Liberation Mono", "fonts-liberation2"},
        {"Verdana", "DejaVu Sans", "fonts-dejavu-core"},
        {"宋体", "WenQuanYi Micro Hei", "fonts-wqy-microhei"},
        {"黑体", "WenQuanYi Micro Hei", "fonts-wqy-microhei"},
        {"", "WenQuanYi Micro Hei", "fonts-wqy-microhei"},
    };
    for (const auto& f : faces) {
        SCOPED_TRACE(f.face);
        // The test has to stop here when a family is missing. Qt quietly substitutes another font,
        // and the comparison below would then fail without showing the cause.
        ASSERT_TRUE(installed(f.family, f.package));
        TFont font;
        font.SetName(f.face);
        font.SetHeight(-12);
        // QFontInfo tells which family Qt really matched, while the QFont itself would only repeat
        // the family that was asked for.
        EXPECT_EQ(QFontInfo(QtFontOf(font)).family().toStdString(), f.family);
        // Qt tries the families in order for each character, so the emoji font in last place
        // supplies only what the earlier ones lack.
        EXPECT_EQ(QtFontFamiliesOf(f.face).last(), "Noto Color Emoji") << "every face ends in the emoji font";
    }
}

// ---- bitmaps ------------------------------------------------------------------------

TEST(BmpReading, twentyFourBitRowsDecodeBottomUpAndTopDown) {
    TBitmap b;
    // The first 12 bytes of rows24 are the bottom row. Each pixel is stored as blue, green, red,
    // so 56 34 12 reads as RGB(0x12, 0x34, 0x56).
    b.LoadFromStream(bmpFile(3, 2, 24, {}, rows24));
    EXPECT_EQ(b.Width(), 3);
    EXPECT_EQ(b.Height(), 2);
    EXPECT_EQ(b.PixelFormat(), pf24bit);
    const std::vector<std::vector<TColor>> expected = {{clRed, clLime, clBlue}, {clWhite, clBlack, RGB(0x12, 0x34, 0x56)}};
    EXPECT_EQ(pixelsOf(b), expected);

    TBitmap topDown;
    // The bytes are the same and only the sign of the height differs, so the first stored row is
    // now the top one and the expected rows swap places.
    topDown.LoadFromStream(bmpFile(3, -2, 24, {}, rows24));
    EXPECT_EQ(pixelsOf(topDown), (std::vector<std::vector<TColor>>{expected[1], expected[0]}));
}

TEST(BmpReading, palettedBitmapsLookUpTheirColours) {
    // 16 colours, 3 x 2: top row indices 1, 2, 15; bottom row 12, 0, 9; rows of 4 bytes.
    TBitmap b4;
    // The high half of each byte is the left pixel: 0xC0 0x90 holds the indices 12, 0, 9 and one
    // unused half. The bottom row comes first in the data.
    b4.LoadFromStream(bmpFile(3, 2, 4, vga16, raw({0xC0, 0x90, 0, 0, 0x12, 0xF0, 0, 0})));
    EXPECT_EQ(b4.PixelFormat(), pf4bit);
    EXPECT_EQ(pixelsOf(b4), (std::vector<std::vector<TColor>>{{clMaroon, clGreen, clWhite}, {clBlue, clBlack, clRed}}));

    // 256-colour kind with a 3-entry palette; index 200 lies beyond it and reads as black.
    TBitmap b8;
    // The row is three index bytes and one of padding. Index 200 must be checked against the 3
    // entries really present, not against the 256 that the depth allows.
    b8.LoadFromStream(bmpFile(3, 1, 8, {0x112233, 0x445566, 0x778899}, raw({2, 1, 200, 0})));
    EXPECT_EQ(b8.PixelFormat(), pf8bit);
    EXPECT_EQ(pixelsOf(b8), (std::vector<std::vector<TColor>>{{RGB(0x77, 0x88, 0x99), RGB(0x44, 0x55, 0x66), clBlack}}));

    // Two colours, 10 pixels: 1010000011.
    TBitmap b1;
    // The highest bit is the leftmost pixel. 0xA0 gives 10100000 and the top two bits of 0xC0 give
    // 11; a set bit picks the white entry, shown as '.'.
    b1.LoadFromStream(bmpFile(10, 1, 1, {0x000000, 0xFFFFFF}, raw({0xA0, 0xC0, 0, 0})));
    EXPECT_EQ(mapOf(b1, basic), ".K.KKKKK..");
}

TEST(BmpReading, thirtyTwoBitPixelsIgnoreTheirFourthByte) {
    TBitmap b;
    // The fourth bytes are 0x00 and 0xFF, yet both pixels come out as plain colours. Icons treat
    // this byte differently and read it as alpha.
    b.LoadFromStream(bmpFile(2, 1, 32, {}, raw({0x10, 0x20, 0x30, 0x00, 0xFF, 0x00, 0x80, 0xFF})));
    EXPECT_EQ(b.PixelFormat(), pf32bit);
    EXPECT_EQ(pixelsOf(b), (std::vector<std::vector<TColor>>{{RGB(0x30, 0x20, 0x10), RGB(0x80, 0x00, 0xFF)}}));
}

TEST(BmpReading, damagedFilesRaiseEInvalidGraphicAndKeepTheOldPixels) {
    std::string good = bmpFile(3, 2, 24, {}, rows24);
    // There is no pixel data at all behind this header, so the expected reason also shows that the
    // size is judged before the data is measured.
    std::string hugeHeader = bmpFile(30000, 30000, 24, {}, "");
    // The cut leaves the two headers and 8 bytes of palette, which is 2 of the 16 entries.
    std::string shortPalette = bmpFile(2, 1, 4, vga16, raw({0x12, 0, 0, 0})).substr(0, 14 + 40 + 8);
    // INT_MIN has no positive counterpart in an int, so the reader must refuse it before it turns
    // a top-down height positive.
    std::string lowHeight = bmpFile(1, INT_MIN, 24, {}, raw({0, 0, 0, 0}));
    std::string zeroWidth = bmpFile(0, 1, 24, {}, raw({0, 0, 0, 0}));
    std::string oddDepth = bmpFile(1, 1, 7, {}, raw({0, 0, 0, 0}));
    // Compression 1 is run-length coding for 8-bit pixels. Everything else in this file is well
    // formed, so only that field can be the reason.
    std::string rle = bmpFile(1, 1, 8, {0}, raw({0, 0, 0, 0}), 1);
    std::string notBmp = "XX" + good.substr(2);

    struct Case {
        const char* name;
        std::string bytes;
        const char* reason;
    };
    // The good file has 14 + 40 + 24 = 78 bytes. The byte missing in the first case is only row
    // padding, and the file still counts as cut short; the cut at 30 falls inside the info header.
    const std::vector<Case> cases = {
        {"pixel data one byte short", good.substr(0, good.size() - 1), "the pixel data is cut short"},
        {"header cut", good.substr(0, 30), "the header is cut short"},
        {"file header only", good.substr(0, 14), "the header is cut short"},
        {"empty", "", "no bitmap file header"},
        {"wrong signature", notBmp, "no bitmap file header"},
        {"palette cut", shortPalette, "the palette is cut short"},
        {"too large", hugeHeader, "the picture is too large"},
        {"lowest height", lowHeight, "bad height -2147483648"},
        {"zero width", zeroWidth, "bad width 0"},
        {"7 bits per pixel", oddDepth, "7 bits per pixel are not supported"},
        {"run-length compressed", rle, "compressed bitmaps are not supported"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TBitmap b;
        // A good picture is loaded first, so the checks after the failure can tell old pixels from
        // half-read ones.
        b.LoadFromStream(good);
        try {
            b.LoadFromStream(c.bytes);
            // ADD_FAILURE lets the loop go on, so one wrong case does not hide the others.
            ADD_FAILURE() << "no error";
        } catch (const EInvalidGraphic& e) {
            EXPECT_EQ(e.Message(), String("Bitmap image is not valid: ") + c.reason);
        }
        EXPECT_EQ(b.Width(), 3);
        EXPECT_EQ(b.Pixel(0, 0), clRed) << "a failed load leaves the bitmap as it was";
    }
}

TEST(BitmapPixels, pixelsOutsideAreInvalidAndResizingKeepsTheTopLeft) {
    TBitmap b(2, 2);
    EXPECT_EQ(mapOf(b, basic), "..|..") << "a new bitmap is white";
    b.SetPixel(1, 0, clRed);
    b.SetPixel(2, 0, clBlue);   // outside: ignored
    b.SetPixel(-1, 1, clBlue);  // outside: ignored
    // The value -1 stands for "no pixel" and cannot be mistaken for a stored colour, because
    // pixels are kept as three channels.
    EXPECT_EQ(b.Pixel(2, 0), -1);
    EXPECT_EQ(b.Pixel(0, -1), -1);
    // The bitmap loses its second row and gains a third column, which is white like any new pixel.
    b.SetSize(3, 1);
    EXPECT_EQ(mapOf(b, basic), ".R.");
    b.SetPixel(0, 0, clBtnFace);
    EXPECT_EQ(b.Pixel(0, 0), RGB(212, 208, 200)) << "system colours are stored as their channels";
    b.SetSize(0, 0);
    EXPECT_TRUE(b.Empty());
}

TEST(BitmapPixels, copiesAreIndependent) {
    TBitmap a(2, 1);
    a.SetPixel(0, 0, clRed);
    a.SetTransparent(true);
    TBitmap copy(a);
    copy.SetPixel(0, 0, clBlue);
    // The clone is taken after the first pixel is set and before the second. Each of the three
    // bitmaps then gets a different map, so shared pixels would show up in at least one.
    std::unique_ptr<TGraphic> clone = a.Clone();
    a.SetPixel(1, 0, clLime);
    EXPECT_EQ(mapOf(a, basic), "RG");
    EXPECT_EQ(mapOf(copy, basic), "B.");
    // Clone returns the base type, and the cast is valid because the source is a TBitmap.
    EXPECT_EQ(mapOf(static_cast<TBitmap&>(*clone), basic), "R.");
    EXPECT_TRUE(clone->Transparent());
}

// ---- canvas on a bitmap -----------------------------------------------------------------

TEST(CanvasDrawing, fillRectCoversLeftToRightMinusOneAndTopToBottomMinusOne) {
    TBitmap b(5, 4);
    TCanvas& c = b.Canvas();
    c.Brush().Color = clRed;
    // The right and bottom edges are exclusive: columns 1 to 3 and rows 1 to 2 are painted.
    c.FillRect(Rect(1, 1, 4, 3));
    EXPECT_EQ(mapOf(b, basic), ".....|.RRR.|.RRR.|.....");

    // The colour changes to blue so that any paint from the next three calls would stand out
    // against the red.
    c.Brush().Color = clBlue;
    c.FillRect(Rect(3, 3, 3, 4));  // empty
    c.FillRect(Rect(4, 2, 2, 4));  // inverted
    c.Brush().Style = bsClear;
    c.FillRect(Rect(0, 0, 5, 4));  // a clear brush paints nothing
    EXPECT_EQ(mapOf(b, basic), ".....|.RRR.|.RRR.|.....");

    c.Brush().Style = bsSolid;
    // Only the pixel at 0,0 of this rectangle lies on the bitmap.
    c.FillRect(Rect(-2, -2, 1, 1));  // clipped to the bitmap
    EXPECT_EQ(mapOf(b, basic), "B....|.RRR.|.RRR.|.....");
}

TEST(CanvasDrawing, frameRectAndRectangleDrawTheirEdgesInside) {
    TBitmap b(5, 4);
    TCanvas& c = b.Canvas();
    c.Brush().Color = clBlue;
    // FrameRect takes its colour from the brush, not from the pen, and leaves the inside as it
    // was.
    c.FrameRect(Rect(0, 0, 5, 4));
    EXPECT_EQ(mapOf(b, basic), "BBBBB|B...B|B...B|BBBBB");

    TBitmap r(5, 4);
    r.Canvas().Brush().Color = clRed;
    r.Canvas().Pen().Color = clBlack;
    // Rectangle uses both tools, the pen for the edge and the brush for the inside. Column 4 stays
    // white, since the right edge is exclusive here too.
    r.Canvas().Rectangle(Rect(0, 0, 4, 4));
    EXPECT_EQ(mapOf(r, basic), "KKKK.|KRRK.|KRRK.|KKKK.");
}

TEST(CanvasDrawing, lineToLeavesOutItsEndPointAndMovesThePen) {
    TBitmap b(5, 5);
    TCanvas& c = b.Canvas();
    c.Pen().Color = clRed;
    c.MoveTo(0, 0);
    // This paints columns 0 to 3. The corner at 4,0 is left for the next line, which starts there,
    // and so turns out blue.
    c.LineTo(4, 0);
    EXPECT_EQ(c.PenPos().x, 4);
    EXPECT_EQ(c.PenPos().y, 0);
    c.Pen().Color = clBlue;
    c.LineTo(4, 4);  // continues from the pen position
    c.Pen().Color = clLime;
    c.MoveTo(0, 1);
    // The pixels are 0,1 then 1,2 then 2,3; the end point 3,4 stays white.
    c.LineTo(3, 4);  // diagonal
    c.Pen().Color = clBlack;
    c.MoveTo(2, 4);
    c.LineTo(2, 4);  // a line of no length draws nothing
    EXPECT_EQ(mapOf(b, basic), "RRRRB|G...B|.G..B|..G.B|.....");

    TBitmap d(6, 1);
    d.Canvas().Pen().Color = clBlack;
    d.Canvas().MoveTo(5, 0);
    // The direction decides which end is left out, so swapping the two points of a line changes
    // its pixels.
    d.Canvas().LineTo(0, 0);  // right to left: the start pixel in, the end pixel out
    EXPECT_EQ(mapOf(d, basic), ".KKKKK");

    // A wider pen covers a square of its width around each pixel of the line.
    TBitmap wide(7, 5);
    wide.Canvas().Pen().Color = clBlack;
    wide.Canvas().Pen().Width = 3;
    wide.Canvas().MoveTo(2, 2);
    // The line has the pixels 2, 3 and 4 in row 2. One more on each side gives columns 1 to 5 and
    // rows 1 to 3.
    wide.Canvas().LineTo(5, 2);
    wide.Canvas().Pen().Width = 2;
    wide.Canvas().Pen().Color = clBlue;
    wide.Canvas().MoveTo(6, 4);
    // A width of 2 has no middle pixel and the extra one goes to the left and upward: the single
    // pixel at 6,4 covers columns 5 to 6 and rows 3 to 4.
    wide.Canvas().LineTo(6, 3);
    EXPECT_EQ(mapOf(wide, basic), ".......|.KKKKK.|.KKKKK.|.KKKKBB|.....BB");
}

TEST(CanvasDrawing, drawCopiesAGraphicAndATransparentOneLeavesItsLowerLeftColourOut) {
    // 3 x 2 picture: top red, fuchsia, red; bottom fuchsia, blue, fuchsia.
    TBitmap pic(3, 2);
    pic.SetPixel(0, 0, clRed);
    pic.SetPixel(1, 0, clFuchsia);
    pic.SetPixel(2, 0, clRed);
    pic.SetPixel(0, 1, clFuchsia);
    pic.SetPixel(1, 1, clBlue);
    pic.SetPixel(2, 1, clFuchsia);
    // The shared letters have none for fuchsia, so this test extends its own copy.
    std::map<TColor, char> letters = basic;
    letters[clFuchsia] = 'F';

    TBitmap opaque = filled(4, 3, clLime);
    // The picture is not transparent yet, so its fuchsia pixels are copied like the others.
    opaque.Canvas().Draw(1, 1, pic);
    EXPECT_EQ(mapOf(opaque, letters), "GGGG|GRFR|GFBF");

    pic.SetTransparent(true);
    // No colour was chosen, so it comes from the lower-left pixel, 0,1.
    EXPECT_EQ(pic.TransparentColor(), clFuchsia);
    TBitmap keyed = filled(4, 3, clLime);
    keyed.Canvas().Draw(1, 1, pic);
    EXPECT_EQ(mapOf(keyed, letters), "GGGG|GRGR|GGBG");

    // A colour set by hand replaces the one taken from the corner, and fuchsia is painted again.
    pic.SetTransparentColor(clRed);
    TBitmap keyedRed = filled(4, 3, clLime);
    // The picture's first column falls off the left side. Its second column lands in column 0 as
    // fuchsia over blue. In its third the red is skipped and the fuchsia below it is painted.
    keyedRed.Canvas().Draw(-1, 0, pic);  // partly outside
    EXPECT_EQ(mapOf(keyedRed, letters), "FGGG|BFGG|GGGG");
}

TEST(CanvasDrawing, stretchDrawRepeatsPixelsWithoutBlending) {
    TBitmap pic(2, 1);
    pic.SetPixel(0, 0, clRed);
    pic.SetPixel(1, 0, clBlue);
    TBitmap b(5, 2);
    // The picture doubles in both directions, so each pixel becomes a block of 2 by 2. Column 4
    // lies outside the target and keeps its white.
    b.Canvas().StretchDraw(Rect(0, 0, 4, 2), pic);
    EXPECT_EQ(mapOf(b, basic), "RRBB.|RRBB.");
}

TEST(CanvasDrawing, systemColoursAndPixelAccessGoThroughTheCanvas) {
    TBitmap b(2, 1);
    b.Canvas().Brush().Color = clBtnFace;
    b.Canvas().FillRect(Rect(0, 0, 1, 1));
    b.Canvas().SetPixel(1, 0, clHighlight);
    EXPECT_EQ(b.Canvas().Pixel(0, 0), RGB(212, 208, 200));
    EXPECT_EQ(b.Pixel(1, 0), RGB(10, 36, 106));
    EXPECT_EQ(b.Canvas().Pixel(5, 0), -1);
}

// Each comparison adds 0 or 1. Smoothed edge pixels differ from the background as well and are
// counted.
int inkPixels(const TBitmap& b, TColor background) {
    int n = 0;
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x) n += b.Pixel(x, y) != background;
    return n;
}

TEST(CanvasText, opaqueTextFillsItsBoxAndClearTextLeavesTheBackground) {
    TBitmap b = filled(80, 30, clWhite);
    TCanvas& c = b.Canvas();
    c.Font().SetName("MS Sans Serif");
    c.Font().SetHeight(-11);
    c.Font().SetColor(clBlack);
    int w = c.TextWidth("Kelvaro"), h = c.TextHeight("Kelvaro");
    // These bounds guard the checks below: the box must be wide enough to hold letters, yet end
    // inside the 80 columns so that the pixel just right of it can be read.
    ASSERT_GT(w, 20);
    ASSERT_GE(h, 11);
    ASSERT_LT(w, 70);

    c.Brush().Color = clLime;
    c.TextOut(2, 3, "Kelvaro");
    // TextOut leaves the pen at the right end of the text, where a following piece would continue.
    EXPECT_EQ(c.PenPos().x, 2 + w);
    // The two opposite corners are sampled because they lie at the limits of the box, where the
    // letters leave the brush colour visible.
    EXPECT_EQ(b.Pixel(2, 3), clLime);
    EXPECT_EQ(b.Pixel(2 + w - 1, 3 + h - 1), clLime);
    EXPECT_EQ(b.Pixel(2 + w, 3), clWhite) << "the box ends at the text width";
    EXPECT_EQ(b.Pixel(1, 3), clWhite);
    int ink = 0;
    for (int y = 3; y < 3 + h; ++y)
        for (int x = 2; x < 2 + w; ++x) ink += b.Pixel(x, y) != clLime;
    EXPECT_GT(ink, 10) << "the characters are drawn over the box";

    TBitmap clear = filled(80, 30, clWhite);
    clear.Canvas().Font().SetColor(clRed);
    clear.Canvas().Brush().Style = bsClear;
    // Giving a clear brush a colour must not make it solid again. If it did, the lime count below
    // would no longer be zero.
    clear.Canvas().Brush().Color = clLime;
    clear.Canvas().TextOut(2, 3, "Kelvaro");
    EXPECT_EQ(clear.Pixel(2, 3), clWhite);
    int lime = 0, red = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 80; ++x) {
            TColor p = clear.Pixel(x, y);
            lime += p == clLime;
            // Smoothed edges blend the red with the white: red well above the other two.
            red += GetRValue(p) > 200 && GetGValue(p) < 140 && GetBValue(p) < 140;
        }
    EXPECT_EQ(lime, 0);
    EXPECT_GT(red, 0) << "the text is drawn in the font's colour";
}

TEST(CanvasText, chineseFacesDrawRealGlyphsAndFollowTheHeight) {
    // The canvas is larger than the tallest height used, 24 pixels, so no glyph is cut off and the
    // ink counts can be compared.
    auto render = [](const String& text, int height) {
        TBitmap b = filled(40, 40, clWhite);
        b.Canvas().Font().SetName("宋体");
        b.Canvas().Font().SetHeight(height);
        b.Canvas().Brush().Style = bsClear;
        b.Canvas().TextOut(0, 0, text);
        return b;
    };
    TBitmap zhang = render("张", -12), san = render("三", -12);
    EXPECT_GT(inkPixels(zhang, clWhite), 5);
    // A font that lacks both characters would draw the same box twice, which the ink count alone
    // would accept.
    EXPECT_NE(pixelsOf(zhang), pixelsOf(san)) << "two different characters look different (no missing-glyph boxes)";
    EXPECT_GT(inkPixels(render("张", -24), clWhite), inkPixels(zhang, clWhite));

    // Measuring does not paint, so a bitmap of a single pixel is enough.
    TBitmap probe(1, 1);
    probe.Canvas().Font().SetHeight(-12);
    int small = probe.Canvas().TextHeight("张");
    probe.Canvas().Font().SetHeight(-24);
    EXPECT_GT(probe.Canvas().TextHeight("张"), small);
    EXPECT_GT(probe.Canvas().TextWidth("张三"), probe.Canvas().TextWidth("张"));
}

TEST(CanvasText, emojiInALatinOrChineseFaceDrawInColourNotAsBoxes) {
    ASSERT_TRUE(installed("Noto Color Emoji", "fonts-noto-color-emoji"));
    for (const char* face : {"MS Sans Serif", "宋体"}) {
        SCOPED_TRACE(face);
        TBitmap b = filled(60, 40, clWhite);
        b.Canvas().Font().SetName(face);
        b.Canvas().Font().SetHeight(-24);
        b.Canvas().Brush().Style = bsClear;
        // This character lies beyond the first 65536 code points, so it takes four bytes in UTF-8
        // and two units in Qt's strings. Splitting it anywhere would lose the glyph.
        b.Canvas().TextOut(0, 0, "\U0001F600");  // a grinning face: yellow
        int yellow = 0;
        for (int y = 0; y < b.Height(); ++y)
            for (int x = 0; x < b.Width(); ++x) {
                TColor c = b.Pixel(x, y);
                // White has too much blue to pass and greys have equal channels, so an outline box
                // drawn in black on white counts nothing.
                yellow += GetRValue(c) > 200 && GetGValue(c) > 150 && GetBValue(c) < 100;
            }
        EXPECT_GT(yellow, 50);
    }
}

// ---- icons ----------------------------------------------------------------------------

struct IconImage {
    // These values go into the icon's directory. The header inside dib gives twice the height,
    // because it counts the colour rows and the mask rows together.
    int width, height, bpp;
    std::string dib;  // info header, palette, XOR rows, AND rows
};

// The parts are a 6-byte header, 16 bytes for each image, and then the image data in the same
// order as the entries.
std::string icoFile(const std::vector<IconImage>& images) {
    std::string s;
    put16(s, 0);
    put16(s, 1);
    put16(s, static_cast<unsigned>(images.size()));
    // Data starts right behind the directory: at byte 22 with one image, at byte 54 with three.
    std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * images.size());
    for (const IconImage& i : images) {
        // Width and height have one byte each, so a side of 256 would be stored as 0.
        s += static_cast<char>(i.width & 0xFF);
        s += static_cast<char>(i.height & 0xFF);
        s += static_cast<char>(i.bpp == 4 ? 16 : 0);
        s += '\0';
        put16(s, 1);
        put16(s, static_cast<unsigned>(i.bpp));
        put32(s, static_cast<std::uint32_t>(i.dib.size()));
        put32(s, offset);
        // The offset moves on by the real size of each image. It stays right only while the loop
        // below appends them in this same order.
        offset += static_cast<std::uint32_t>(i.dib.size());
    }
    for (const IconImage& i : images) s += i.dib;
    return s;
}

// A square icon image of one palette colour, its mask all opaque.
IconImage flatIcon(int side, int bpp, std::uint32_t rgb) {
    // Every index except 1 is black, so a pixel decoded with a wrong index shows as a wrong
    // colour. The function serves depths 4 and 8 only.
    std::vector<std::uint32_t> palette(bpp == 4 ? 16 : 256, 0);
    palette[1] = rgb;
    std::string dib = infoHeader(side, 2 * side, bpp, palette);
    // Rows are rounded up to whole groups of 32 bits: 16 pixels of 4 bits are 64 bits, so 95 / 32
    // * 4 gives 8 bytes.
    int stride = (side * bpp + 31) / 32 * 4;
    std::string row(static_cast<std::size_t>(stride), '\0');
    for (int x = 0; x < side; ++x) {
        // With 8 bits each pixel has its own byte. With 4 bits an even column sets the high half
        // and an odd one the low half, so two neighbours make 0x11.
        if (bpp == 8) row[static_cast<std::size_t>(x)] = 1;
        else row[static_cast<std::size_t>(x / 2)] = static_cast<char>(row[static_cast<std::size_t>(x / 2)] | (x % 2 ? 0x01 : 0x10));
    }
    for (int y = 0; y < side; ++y) dib += row;
    // The mask has one bit for each pixel, and a zero bit means opaque. Its rows are padded as
    // well: a side of 16 takes 4 bytes a row and 64 in all.
    dib += std::string(static_cast<std::size_t>((side + 31) / 32 * 4 * side), '\0');
    return {side, side, bpp, dib};
}

TEST(IconReading, theMaskMakesPixelsSeeThrough) {
    // 2 x 2, 16 colours: top row red, blue; bottom row blue, red. The mask
    // lets the top-left and the bottom-right pixel through.
    std::vector<std::uint32_t> palette(16, 0);
    palette[1] = 0xFF0000;
    palette[2] = 0x0000FF;
    // Both parts are stored bottom row first. 0x21 is blue, red and 0x12 is red, blue. Mask byte
    // 0x40 marks the second pixel of the bottom row and 0x80 the first pixel of the top row.
    std::string dib = infoHeader(2, 4, 4, palette) + raw({0x21, 0, 0, 0, 0x12, 0, 0, 0}) +
                      raw({0x40, 0, 0, 0, 0x80, 0, 0, 0});
    TIcon icon;
    icon.LoadFromStream(icoFile({{2, 2, 4, dib}}));
    EXPECT_EQ(icon.Width(), 2);
    EXPECT_EQ(icon.Height(), 2);

    TBitmap b = filled(3, 2, clLime);
    // Drawn one column to the right, the icon leaves column 0 lime, and the two masked pixels let
    // the same lime show.
    b.Canvas().Draw(1, 0, icon);
    EXPECT_EQ(mapOf(b, basic), "GGB|GBG");
}

TEST(IconReading, prefersThe32By32SixteenColourImageElseTakesTheFirst) {
    TIcon icon;
    // The wanted image is in the middle and has its own colour. Taking the first, the last or
    // simply any image of 32 pixels would give lime or blue.
    icon.LoadFromStream(icoFile({flatIcon(16, 8, 0x00FF00), flatIcon(32, 4, 0xFF0000), flatIcon(32, 8, 0x0000FF)}));
    EXPECT_EQ(icon.Width(), 32);
    TBitmap b = filled(32, 32, clWhite);
    b.Canvas().Draw(0, 0, icon);
    EXPECT_EQ(b.Pixel(31, 31), clRed);

    TIcon other;
    // No image here is 32 by 32 with 16 colours. The first one is used although the second is
    // larger.
    other.LoadFromStream(icoFile({flatIcon(16, 8, 0x00FF00), flatIcon(48, 8, 0x0000FF)}));
    EXPECT_EQ(other.Width(), 16);
}

TEST(IconReading, thirtyTwoBitAlphaWinsOverAnOpaqueMask) {
    // 2 x 1: red with alpha 0, blue with alpha 255; mask all opaque.
    std::string dib = infoHeader(2, 2, 32, {}) + raw({0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0x00, 0xFF}) +
                      raw({0, 0, 0, 0});
    TIcon icon;
    // The directory says one row and the header inside says two, colour and mask. The red pixel
    // vanishes through its alpha of 0 even though its mask bit is opaque.
    icon.LoadFromStream(icoFile({{2, 1, 32, dib}}));
    TBitmap b = filled(2, 1, clLime);
    b.Canvas().Draw(0, 0, icon);
    EXPECT_EQ(mapOf(b, basic), "GB");

    // Without any alpha the mask decides: the second pixel is see-through.
    std::string noAlpha = infoHeader(2, 2, 32, {}) + raw({0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0x00, 0x00}) +
                          raw({0x40, 0, 0, 0});
    // The same object is loaded again, so nothing of the earlier image or its alpha may remain.
    // All fourth bytes are now 0, and taking them as alpha would hide the whole icon.
    icon.LoadFromStream(icoFile({{2, 1, 32, noAlpha}}));
    TBitmap c = filled(2, 1, clLime);
    c.Canvas().Draw(0, 0, icon);
    EXPECT_EQ(mapOf(c, basic), "RG");
}

TEST(IconReading, pngImagesAreRead) {
    QImage image(2, 1, QImage::Format_ARGB32);
    // The first pixel is opaque blue. The second is red with alpha 0, so any red in the result
    // would mean that the alpha was lost.
    image.setPixel(0, 0, qRgba(0, 0, 255, 255));
    image.setPixel(1, 0, qRgba(255, 0, 0, 0));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(image.save(&buffer, "PNG"));
    TIcon icon;
    // The length is passed along because PNG data contains zero bytes. The image stands in the
    // icon file as a whole PNG, with no info header or mask around it.
    icon.LoadFromStream(icoFile({{2, 1, 32, std::string(png.constData(), static_cast<std::size_t>(png.size()))}}));
    TBitmap b = filled(2, 1, clLime);
    b.Canvas().Draw(0, 0, icon);
    EXPECT_EQ(mapOf(b, basic), "BG");
}

TEST(IconReading, damagedIconsRaiseEInvalidGraphic) {
    IconImage good = flatIcon(16, 4, 0xFF0000);
    std::string file = icoFile({good});
    IconImage noMask = good;
    // The 64 bytes are the whole mask of a 16 by 16 image. The directory is built from the
    // shortened data, so the entry itself stays consistent and only the mask is missing.
    noMask.dib.resize(noMask.dib.size() - 64);
    std::string farOffset = file;
    // The first entry starts at byte 6 and keeps its offset in its last four bytes, 18 to 21. Byte
    // 21 is the highest of them, which turns 22 into 0x7F000016.
    farOffset[21] = '\x7F';  // the image's offset points far beyond the end
    std::string none;
    put16(none, 0);
    put16(none, 1);
    put16(none, 0);

    struct Case {
        const char* name;
        std::string bytes;
        const char* reason;
    };
    // The cut at 12 bytes leaves the header and 6 of the 16 bytes of the entry. Dropping 100 bytes
    // from the end contradicts the size in the directory, so that case fails before the mask is
    // looked at.
    const std::vector<Case> cases = {
        {"no images", none, "the icon holds no image"},
        {"directory cut", file.substr(0, 12), "the icon directory is cut short"},
        {"image beyond the end", farOffset, "the file is cut short"},
        {"image cut", file.substr(0, file.size() - 100), "the file is cut short"},
        {"mask missing", icoFile({noMask}), "the mask is cut short"},
        {"not an icon", "BM" + file.substr(2), "no icon directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TIcon icon;
        try {
            icon.LoadFromStream(c.bytes);
            ADD_FAILURE() << "no error";
        } catch (const EInvalidGraphic& e) {
            EXPECT_EQ(e.Message(), String("Icon image is not valid: ") + c.reason);
        }
    }
}

// ---- JPEG -----------------------------------------------------------------------------

// Compresses a picture given as a colour per pixel.
std::string encodeJpeg(int width, int height, bool gray, const std::function<TColor(int, int)>& color) {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    // The error handler has to be in place before jpeg_create_compress, which may already report
    // through it. The standard one ends the program on a fatal error.
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    // libjpeg allocates the output buffer itself and may replace it as it grows, so out and size
    // are final only after jpeg_finish_compress.
    jpeg_mem_dest(&cinfo, &out, &size);
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = gray ? 1 : 3;
    cinfo.in_color_space = gray ? JCS_GRAYSCALE : JCS_RGB;
    // The defaults depend on the input colour space, which must be set before this call. The
    // quality comes after it, or the defaults would overwrite it.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 95, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<JSAMPLE> row(static_cast<std::size_t>(width * cinfo.input_components));
    // jpeg_write_scanlines advances next_scanline, so the loop needs no counter of its own and one
    // row buffer serves all lines.
    while (cinfo.next_scanline < cinfo.image_height) {
        int y = static_cast<int>(cinfo.next_scanline);
        for (int x = 0; x < width; ++x) {
            TColor c = color(x, y);
            if (gray) {
                // A grey picture has one sample for each pixel, taken from red, so the callback
                // should return equal channels.
                row[static_cast<std::size_t>(x)] = static_cast<JSAMPLE>(GetRValue(c));
            } else {
                row[static_cast<std::size_t>(3 * x)] = static_cast<JSAMPLE>(GetRValue(c));
                row[static_cast<std::size_t>(3 * x + 1)] = static_cast<JSAMPLE>(GetGValue(c));
                row[static_cast<std::size_t>(3 * x + 2)] = static_cast<JSAMPLE>(GetBValue(c));
            }
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    // The bytes are copied before the buffer is released; it came from malloc and so goes back
    // with free.
    std::string bytes(reinterpret_cast<char*>(out), size);
    std::free(out);
    return bytes;
}

// JPEG is lossy, so exact colours cannot be expected. Each channel is held to the tolerance on its
// own.
void expectNear(TColor actual, TColor expected, int tolerance) {
    EXPECT_LE(std::abs(GetRValue(actual) - GetRValue(expected)), tolerance) << std::hex << actual;
    EXPECT_LE(std::abs(GetGValue(actual) - GetGValue(expected)), tolerance) << std::hex << actual;
    EXPECT_LE(std::abs(GetBValue(actual) - GetBValue(expected)), tolerance) << std::hex << actual;
}

TEST(JpegReading, decodesFlatBlocksToTheirColoursAtFullSize) {
    // Six 16 x 16 blocks: red, lime, blue over white, black, (200,120,40).
    const TColor blocks[2][3] = {{clRed, clLime, clBlue}, {clWhite, clBlack, RGB(200, 120, 40)}};
    // Integer division picks the block: x = 37 and y = 5 give column 2 of row 0, blue.
    std::string bytes = encodeJpeg(48, 32, false, [&](int x, int y) { return blocks[y / 16][x / 16]; });
    TJPEGImage jpeg;
    jpeg.LoadFromStream(bytes);
    EXPECT_EQ(jpeg.Width(), 48);
    EXPECT_EQ(jpeg.Height(), 32);
    for (int by = 0; by < 2; ++by)
        for (int bx = 0; bx < 3; ++bx)
            for (auto [dx, dy] : {std::pair{8, 8}, std::pair{5, 6}, std::pair{11, 10}}) {
                SCOPED_TRACE(testing::Message() << "block " << bx << "," << by);
                // The three sample points stay at least 4 pixels inside the block. Colour is
                // stored at half resolution by default, and smoothing it on decoding may mix
                // neighbours at the borders.
                expectNear(jpeg.Pixel(bx * 16 + dx, by * 16 + dy), blocks[by][bx], 10);
            }
    EXPECT_EQ(jpeg.Pixel(48, 0), -1);
}

TEST(JpegReading, oddSizesAndGreyPicturesDecode) {
    TJPEGImage odd;
    // Neither side is a multiple of the 8 or 16 pixels that JPEG works in, so the encoder pads the
    // last blocks. The decoder must cut the padding off again, and pixel 36,20 lies in such a
    // block.
    odd.LoadFromStream(encodeJpeg(37, 21, false, [](int, int) { return RGB(30, 160, 220); }));
    EXPECT_EQ(odd.Width(), 37);
    EXPECT_EQ(odd.Height(), 21);
    expectNear(odd.Pixel(0, 0), RGB(30, 160, 220), 4);
    expectNear(odd.Pixel(36, 20), RGB(30, 160, 220), 4);

    TJPEGImage gray;
    gray.LoadFromStream(encodeJpeg(9, 9, true, [](int, int) { return RGB(100, 100, 100); }));
    EXPECT_EQ(gray.Width(), 9);
    // The single grey sample must be spread over all three channels. No colour conversion takes
    // part, so the tolerance is tighter.
    expectNear(gray.Pixel(4, 4), RGB(100, 100, 100), 2);
}

TEST(JpegReading, damagedDataRaisesEInvalidGraphic) {
    std::string good = encodeJpeg(16, 16, false, [](int, int) { return clRed; });
    // The cases reach further into the data one by one. The last ends among the tables that come
    // ahead of the picture's dimensions.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"empty", ""},
        {"no start marker", "GIF89a"},
        {"start marker only", raw({0xFF, 0xD8})},
        {"garbage after the marker", raw({0xFF, 0xD8, 0x12, 0x34, 0x56, 0x78, 0x9A})},
        {"header cut short", good.substr(0, 40)},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        TJPEGImage jpeg;
        try {
            jpeg.LoadFromStream(bytes);
            ADD_FAILURE() << "no error";
        } catch (const EInvalidGraphic& e) {
            // Searching backwards from position 0 can match only there, so this tests for a
            // prefix. The rest of the message depends on where decoding stopped, and the next line
            // only asks that there is some.
            EXPECT_EQ(e.Message().rfind("JPEG image is not valid: ", 0), 0u) << e.Message();
            EXPECT_GT(e.Message().size(), String("JPEG image is not valid: ").size());
        }
        EXPECT_TRUE(jpeg.Empty());
    }
}

// ---- pictures -------------------------------------------------------------------------

TEST(Pictures, theKindFollowsTheContents) {
    TPicture p;
    int changes = 0;
    p.OnChange = [&](TObject* sender) {
        EXPECT_EQ(sender, &p);
        ++changes;
    };
    // No name or type is passed in. The picture must choose the class of its graphic from the
    // bytes, and each load replaces the object that the last one made.
    p.LoadFromBytes(bmpFile(3, 2, 24, {}, rows24));
    EXPECT_NE(dynamic_cast<TBitmap*>(p.Graphic()), nullptr);
    EXPECT_EQ(p.Width(), 3);
    p.LoadFromBytes(icoFile({flatIcon(16, 4, 0xFF0000)}));
    EXPECT_NE(dynamic_cast<TIcon*>(p.Graphic()), nullptr);
    p.LoadFromBytes(encodeJpeg(8, 4, false, [](int, int) { return clBlue; }));
    EXPECT_NE(dynamic_cast<TJPEGImage*>(p.Graphic()), nullptr);
    EXPECT_EQ(p.Height(), 4);
    EXPECT_EQ(changes, 3);

    EXPECT_THROW(p.LoadFromBytes("GIF89a......"), EInvalidGraphic);
    // These 40 bytes begin like a bitmap but end inside its header. The failure comes after the
    // kind is known, and the old graphic must survive that as well.
    EXPECT_THROW(p.LoadFromBytes(bmpFile(3, 2, 24, {}, rows24).substr(0, 40)), EInvalidGraphic);
    EXPECT_NE(dynamic_cast<TJPEGImage*>(p.Graphic()), nullptr) << "a failed load keeps the picture";
    EXPECT_EQ(changes, 3);
}

TEST(Pictures, assignCopiesTheGraphic) {
    TPicture a, b;
    a.LoadFromBytes(bmpFile(3, 2, 24, {}, rows24));
    a.Graphic()->SetTransparent(true);
    int changes = 0;
    b.OnChange = [&](TObject*) { ++changes; };
    b.Assign(a);
    EXPECT_EQ(changes, 1);
    // The source is changed after the copy, so shared pixels would turn the copy's corner black.
    a.Bitmap().SetPixel(0, 0, clBlack);
    EXPECT_EQ(b.Bitmap().Pixel(0, 0), clRed) << "the copy has its own pixels";
    EXPECT_TRUE(b.Graphic()->Transparent());

    TPicture empty;
    // Assigning a picture that holds nothing clears the target: it has no graphic afterwards and
    // its width reads as 0.
    b.Assign(empty);
    EXPECT_EQ(b.Graphic(), nullptr);
    EXPECT_EQ(b.Width(), 0);
}

TEST(Pictures, bitmapTurnsAnyKindIntoABitmapOfTheSamePixels) {
    TPicture jpeg;
    jpeg.LoadFromBytes(encodeJpeg(16, 16, false, [](int, int) { return clBlue; }));
    // Bitmap() changes the picture when it holds another kind: the graphic is replaced by a
    // converted one. A pointer taken from Graphic() before such a call must not be used after it.
    TBitmap& b = jpeg.Bitmap();
    EXPECT_EQ(b.Width(), 16);
    expectNear(b.Pixel(7, 7), clBlue, 8);
    EXPECT_EQ(jpeg.Graphic(), &b) << "the picture now holds the bitmap";

    std::vector<std::uint32_t> palette(16, 0);
    palette[1] = 0xFF0000;
    // The one colour row holds two red pixels, and mask byte 0x40 makes the second see-through. A
    // plain bitmap has no place for a mask, so a visible colour must stand in for it.
    std::string dib = infoHeader(2, 2, 4, palette) + raw({0x11, 0, 0, 0}) + raw({0x40, 0, 0, 0});
    TPicture icon;
    icon.LoadFromBytes(icoFile({{2, 1, 4, dib}}));
    EXPECT_EQ(mapOf(icon.Bitmap(), basic), "R.") << "see-through pixels become white";

    TPicture empty;
    // An empty picture gets an empty bitmap, so the reference is valid in every case. Merely
    // asking for it makes Graphic() non-null from then on.
    EXPECT_TRUE(empty.Bitmap().Empty());
    EXPECT_NE(dynamic_cast<TBitmap*>(empty.Graphic()), nullptr);
}

// A component with a font, a picture and a bitmap, as layouts set them.
class TGraphicsHolder : public TComponent {
    DECLARE_CLASS_INFO()
public:
    explicit TGraphicsHolder(TComponent* owner) : TComponent(owner) {}
    // The accessors hand out pointers to members. The holder keeps ownership, and the pointers
    // last only as long as it does.
    TFont* FontObject() { return &font; }
    TPicture* PictureObject() { return &picture; }
    TBitmap* GlyphObject() { return &glyph; }
    TFont font;
    TPicture picture;
    TBitmap glyph;
};

const TClassInfo& TGraphicsHolder::StaticClassInfo() {
    // The description is built on the first call and shared by all holders. Each name given here
    // is the part before the dot in a layout, so "Font" leads Font.Height to the object that
    // FontObject returns.
    static const TClassInfo info = ClassBuilder<TGraphicsHolder, TComponent>("TGraphicsHolder")
                                       .object("Font", &TGraphicsHolder::FontObject)
                                       .object("Picture", &TGraphicsHolder::PictureObject)
                                       .object("Glyph", &TGraphicsHolder::GlyphObject)
                                       .build();
    return info;
}

TEST(GraphicsInLayouts, fontPropertiesAndPictureFilesAreRead) {
    TGraphicsHolder holder(nullptr);
    ApplyLayoutText(&holder,
                    "object Holder: TGraphicsHolder\n"
                    "  Font.Charset = GB2312_CHARSET\n"
                    "  Font.Color = clWhite\n"
                    "  Font.Height = -19\n"
                    "  Font.Name = '宋体'\n"
                    "  Font.Style = [fsBold, fsItalic]\n"
                    "  Picture.File = 'test/GraphicsTest2x2.bmp'\n"
                    "  Glyph.File = 'test/GraphicsTest2x2.bmp'\n"
                    "end\n",
                    "holder");
    // The layout sets each property by path, and the checks read the members directly, so they
    // also prove that the accessors lead to the right objects.
    EXPECT_EQ(holder.font.Charset(), GB2312_CHARSET);
    EXPECT_EQ(holder.font.Color(), clWhite);
    EXPECT_EQ(holder.font.Height(), -19);
    EXPECT_EQ(holder.font.Name(), "宋体");
    EXPECT_EQ(holder.font.Style(), unsigned(fsBold | fsItalic));
    ASSERT_NE(dynamic_cast<TBitmap*>(holder.picture.Graphic()), nullptr);
    EXPECT_EQ(mapOf(holder.picture.Bitmap(), basic), "RG|B.");
    // File works the same way on a bare bitmap as on a picture. The glyph gets pixels of its own
    // from the same file.
    EXPECT_EQ(mapOf(holder.glyph, basic), "RG|B.");

    TGraphicsHolder sized(nullptr);
    ApplyLayoutText(&sized, "object Sized: TGraphicsHolder\n  Font.Size = 14\n  Font.Color = clBtnFace\nend\n", "sized");
    // Size is only another way to set the height: 14 * 96 / 72 is 18.67, hence -19.
    EXPECT_EQ(sized.font.Height(), -19);
    // A font keeps the system colour as it was named. Bitmap pixels, in contrast, store its
    // channels.
    EXPECT_EQ(sized.font.Color(), clBtnFace);
}

TEST(GraphicsInLayouts, badValuesAndMissingPicturesNameTheLine) {
    struct Case {
        const char* property;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"Picture.File = 'test/NoSuchPicture.bmp'", "bad(2): Stored file 'test/NoSuchPicture.bmp' not found"},
        {"Font.Style = [fsBold, fsShiny]", "bad(2): Invalid property value 'fsShiny'"},
        {"Font.Color = clPlaid", "bad(2): Invalid property value 'clPlaid'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.property);
        // A new holder for each case keeps a property set before one error from affecting the
        // next.
        TGraphicsHolder holder(nullptr);
        try {
            // The property stands on the second line of the text, which is the 2 in the expected
            // messages; "bad" is the source name passed as the last argument.
            ApplyLayoutText(&holder, String("object Holder: TGraphicsHolder\n  ") + c.property + "\nend\n", "bad");
            ADD_FAILURE() << "no error";
        } catch (const EReadError& e) {
            EXPECT_EQ(e.Message(), c.message);
        }
    }
}

TEST(GraphicsInLayouts, storedPicturesReadTwiceOrAheadHaveTheFilesPixelsEachACopyOfItsOwn) {
    const String path = "test/GraphicsTest2x2.bmp";
    TPicture fresh;
    // This picture is decoded straight from the file's bytes and serves as the standard for the
    // comparison.
    fresh.LoadFromBytes(LoadStoredFile(path));
    TPicture first;
    first.LoadFromStoredFile(path);
    // Drawing on one picture leaves every later load of the file untouched.
    first.Bitmap().Canvas().Brush().Color = clFuchsia;
    // The fill covers all four pixels. If loads shared their pixels, the second picture would come
    // out fuchsia.
    first.Bitmap().Canvas().FillRect(Rect(0, 0, 2, 2));
    ASSERT_EQ(first.Bitmap().Pixel(1, 1), clFuchsia);
    // The deadline is an hour away, so time does not keep the idle work from running before the
    // second load.
    RunIdleWarmUps(std::chrono::steady_clock::now() + std::chrono::hours(1));
    TPicture second;
    second.LoadFromStoredFile(path);
    ASSERT_EQ(second.Width(), 2);
    ASSERT_EQ(second.Height(), 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) EXPECT_EQ(second.Bitmap().Pixel(x, y), fresh.Bitmap().Pixel(x, y)) << x << "," << y;
    // The file's own pixel is not fuchsia; otherwise the comparison above could not reveal a
    // shared bitmap.
    EXPECT_NE(fresh.Bitmap().Pixel(1, 1), clFuchsia);
}

TEST(GraphicsInLayouts, aStoredFileOfAnotherKindNamesTheFile) {
    TJPEGImage jpeg;
    try {
        // The file exists and is a good bitmap, but TJPEGImage accepts only its own kind. The
        // message puts the file's name ahead of the decoder's reason, which LoadFromStream could
        // not do because it sees bytes alone.
        jpeg.LoadFromStoredFile("test/GraphicsTest2x2.bmp");
        ADD_FAILURE() << "no error";
    } catch (const EInvalidGraphic& e) {
        EXPECT_EQ(e.Message(), "'test/GraphicsTest2x2.bmp': JPEG image is not valid: no start-of-image marker");
    }
    TPicture p;
    // A file that is not there raises EReadError, while one with unsuitable contents raises
    // EInvalidGraphic, so callers can tell the two apart.
    EXPECT_THROW(p.LoadFromStoredFile("test/NoSuchPicture.bmp"), EReadError);
}

}  // namespace
