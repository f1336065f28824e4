// makeart: draws the skin of the skinned windows, the title icons and the splash picture, and
// writes them in the exact file formats the layouts expect. It is run by hand and its output is
// committed under forms/pictures/.
//
// Build (from the repository root):
//   g++ -std=c++20 -O2 -Wall -Wextra -fPIC tools/makeart.cpp -o /tmp/makeart $(pkg-config --cflags --libs Qt6Gui) -ljpeg
// Write the pictures:
//   QT_QPA_PLATFORM=offscreen /tmp/makeart forms/pictures
// Compose preview windows from the written pictures (PNG files into OUTDIR):
//   QT_QPA_PLATFORM=offscreen /tmp/makeart --preview forms/pictures /tmp/skinpreview
//
// Formats written (all little-endian, bottom-up rows padded to 4 bytes):
//   frame pictures  uncompressed 24-bit BMP with a BITMAPINFOHEADER
//   icon_title.bmp  20 x 20, 4 bits per pixel, 16-entry palette; its lower-left pixel holds the
//                   colour that the title icon box treats as see-through
//   mainicon.ico    one 32 x 32 image: 16-colour XOR bitmap plus 1-bit AND mask
//   splash.jpg      667 x 491 baseline JFIF, three components, quality tuned to about 69 KB
//
// The drawing is deterministic: the same program writes the same bytes. The splash text uses
// the font "WenQuanYi Micro Hei" (Debian fonts-wqy-microhei); without it the text differs.

#include <QColor>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <jpeglib.h>

namespace {

// ---------------------------------------------------------------------------------------------
// Colours

struct Rgb {
    int r = 0, g = 0, b = 0;
};

constexpr Rgb hex(uint32_t v) { return {int((v >> 16) & 255), int((v >> 8) & 255), int(v & 255)}; }

Rgb mix(Rgb a, Rgb b, double t)
{
    auto m = [t](int x, int y) { return int(std::lround(x + (y - x) * t)); };
    return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b)};
}

QRgb qrgb(Rgb c) { return qRgb(c.r, c.g, c.b); }
QColor qcol(Rgb c, int alpha = 255) { return QColor(c.r, c.g, c.b, alpha); }

// Vertical gradient lookup: t in 0..1 between two colours.
Rgb ramp(Rgb a, Rgb b, int i, int n) { return mix(a, b, n <= 1 ? 0.0 : double(i) / double(n - 1)); }

// ---------------------------------------------------------------------------------------------
// Byte writers

class Bytes {
public:
    void u8(int v) { data_.push_back(uint8_t(v)); }
    void u16(int v)
    {
        u8(v & 255);
        u8((v >> 8) & 255);
    }
    void u32(uint32_t v)
    {
        u16(int(v & 0xFFFF));
        u16(int(v >> 16));
    }
    void s32(int32_t v) { u32(uint32_t(v)); }
    void pad(size_t to)
    {
        while (data_.size() < to)
            u8(0);
    }
    size_t size() const { return data_.size(); }
    const std::vector<uint8_t>& data() const { return data_; }

private:
    std::vector<uint8_t> data_;
};

void saveFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

void infoHeader(Bytes& b, int width, int height, int bitCount, uint32_t imageSize, int coloursUsed)
{
    b.u32(40);          // biSize
    b.s32(width);       // biWidth
    b.s32(height);      // biHeight (positive: bottom-up)
    b.u16(1);           // biPlanes
    b.u16(bitCount);    // biBitCount
    b.u32(0);           // biCompression: BI_RGB
    b.u32(imageSize);   // biSizeImage
    b.s32(3780);        // biXPelsPerMeter (96 dpi)
    b.s32(3780);        // biYPelsPerMeter
    b.u32(uint32_t(coloursUsed)); // biClrUsed
    b.u32(0);           // biClrImportant
}

void fileHeader(Bytes& b, uint32_t fileSize, uint32_t pixelOffset)
{
    b.u8('B');
    b.u8('M');
    b.u32(fileSize);
    b.u16(0);
    b.u16(0);
    b.u32(pixelOffset);
}

std::vector<uint8_t> bmp24(const QImage& img)
{
    const int w = img.width(), h = img.height();
    const int row = ((w * 3) + 3) / 4 * 4;
    const uint32_t imageSize = uint32_t(row * h);
    Bytes b;
    fileHeader(b, 54 + imageSize, 54);
    infoHeader(b, w, h, 24, imageSize, 0);
    for (int y = h - 1; y >= 0; --y) {
        const size_t start = b.size();
        for (int x = 0; x < w; ++x) {
            const QRgb p = img.pixel(x, y);
            b.u8(qBlue(p));
            b.u8(qGreen(p));
            b.u8(qRed(p));
        }
        b.pad(start + size_t(row));
    }
    return b.data();
}

using Palette16 = std::array<Rgb, 16>;
using Indexed = std::vector<std::vector<int>>; // [y][x], palette indices

void paletteEntries(Bytes& b, const Palette16& pal)
{
    for (const Rgb& c : pal) {
        b.u8(c.b);
        b.u8(c.g);
        b.u8(c.r);
        b.u8(0);
    }
}

void nibbleRows(Bytes& b, const Indexed& px, int w, int h)
{
    const int row = ((w * 4) + 31) / 32 * 4;
    for (int y = h - 1; y >= 0; --y) {
        const size_t start = b.size();
        for (int x = 0; x < w; x += 2) {
            const int hi = px[size_t(y)][size_t(x)];
            const int lo = x + 1 < w ? px[size_t(y)][size_t(x + 1)] : 0;
            b.u8((hi << 4) | lo);
        }
        b.pad(start + size_t(row));
    }
}

std::vector<uint8_t> bmp4(const Indexed& px, const Palette16& pal)
{
    const int h = int(px.size()), w = int(px[0].size());
    const int row = ((w * 4) + 31) / 32 * 4;
    const uint32_t imageSize = uint32_t(row * h);
    const uint32_t offset = 14 + 40 + 64;
    Bytes b;
    fileHeader(b, offset + imageSize, offset);
    infoHeader(b, w, h, 4, imageSize, 16);
    paletteEntries(b, pal);
    nibbleRows(b, px, w, h);
    return b.data();
}

// One 32 x 32 icon image; mask[y][x] true = see-through.
std::vector<uint8_t> ico4(const Indexed& px, const std::vector<std::vector<bool>>& mask, const Palette16& pal)
{
    const int w = 32, h = 32;
    const int xorRow = 16, andRow = 4;
    const uint32_t imageSize = uint32_t(xorRow * h + andRow * h);
    const uint32_t resSize = 40 + 64 + imageSize;
    Bytes b;
    b.u16(0); // reserved
    b.u16(1); // type: icon
    b.u16(1); // count
    b.u8(w);
    b.u8(h);
    b.u8(16); // colours
    b.u8(0);  // reserved
    b.u16(1); // planes
    b.u16(4); // bits per pixel
    b.u32(resSize);
    b.u32(22); // offset of the image
    infoHeader(b, w, h * 2, 4, imageSize, 16);
    paletteEntries(b, pal);
    nibbleRows(b, px, w, h);
    for (int y = h - 1; y >= 0; --y) {
        for (int byte = 0; byte < andRow; ++byte) {
            int v = 0;
            for (int bit = 0; bit < 8; ++bit)
                if (mask[size_t(y)][size_t(byte * 8 + bit)])
                    v |= 0x80 >> bit;
            b.u8(v);
        }
    }
    return b.data();
}

std::vector<uint8_t> jpeg(const QImage& img, int quality)
{
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr jerr{};
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = JDIMENSION(img.width());
    cinfo.image_height = JDIMENSION(img.height());
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    cinfo.write_JFIF_header = TRUE;
    cinfo.density_unit = 1;
    cinfo.X_density = 96;
    cinfo.Y_density = 96;
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<unsigned char> row(size_t(img.width()) * 3);
    while (cinfo.next_scanline < cinfo.image_height) {
        const int y = int(cinfo.next_scanline);
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = img.pixel(x, y);
            row[size_t(x) * 3] = uchar(qRed(p));
            row[size_t(x) * 3 + 1] = uchar(qGreen(p));
            row[size_t(x) * 3 + 2] = uchar(qBlue(p));
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    std::vector<uint8_t> out(buffer, buffer + size);
    jpeg_destroy_compress(&cinfo);
    std::free(buffer);
    return out;
}

// ---------------------------------------------------------------------------------------------
// The skin
//
// Geometry the art is made for (window width W, height H):
//   rows 0..2 of the title: outer ring (dark outline, light bevel, band)
//   rows 3..24: the caption plate (its edge line on rows 3 and 24); caption text at (85, 10),
//               caption buttons at top 6, title icon at (8, 4)
//   rows 25..48: the menu strip (menu bar at (80, 25), 17 high); row 49: line above the panel
//   sides and bottom: a 10-pixel frame whose profile runs outside -> inside, the inside line
//   next to the client panel at (10, 50).
// The ring and frame colours are the same in both states (the side and bottom pieces do not
// change on activation); the caption plate and the menu strip change.

constexpr Rgb kOutline = hex(0x16233A);
constexpr Rgb kBevelLit = hex(0xB4C6E2);
constexpr Rgb kBevelShade = hex(0x3F557A);
constexpr Rgb kBandOuter = hex(0x7F9AC4);
constexpr Rgb kBandInner = hex(0x5A76A3);
constexpr Rgb kInnerBevelLit = hex(0x3C5379);   // left/top inner bevel: dark (sunken look)
constexpr Rgb kInnerBevelShade = hex(0x98AFD0); // right/bottom inner bevel: light
constexpr Rgb kInnerLine = hex(0x1D2C45);

// Frame colour at distance d (0 = outer edge, 9 = next to the panel); lit = left or top side.
Rgb frame(int d, bool lit)
{
    if (d <= 0)
        return kOutline;
    if (d == 1)
        return lit ? kBevelLit : kBevelShade;
    if (d >= 9)
        return kInnerLine;
    if (d == 8)
        return lit ? kInnerBevelLit : kInnerBevelShade;
    Rgb c = ramp(kBandOuter, kBandInner, d - 2, 6);
    return lit ? c : mix(c, hex(0x000000), 0.06);
}

struct TitleTheme {
    Rgb glossTop, glossBottom; // upper half of the plate
    Rgb bodyTop, bodyBottom;   // lower half of the plate
    Rgb stripLight, stripTop, stripBottom;
    Rgb separator;
    Rgb tabGlow;
};

const TitleTheme kActive{hex(0x5286D8), hex(0x3A6DC2), hex(0x2A5BAD), hex(0x3871C8),
                         hex(0xFFFFFF), hex(0xF1F6FD), hex(0xCFDCF0), hex(0x8197BC), hex(0x79A6EA)};
const TitleTheme kInactive{hex(0x9AA2AE), hex(0x8790A0), hex(0x79818F), hex(0x858E9C),
                           hex(0xFCFCFC), hex(0xF0F0F0), hex(0xD6D6D6), hex(0x9C9C9C), hex(0xB0B7C2)};

constexpr int kPlateTop = 3, kPlateBottom = 24, kStripTop = 25, kSeparatorRow = 49;

// Caption plate fill at row y (4..23): a glassy two-part gradient.
Rgb plateFill(const TitleTheme& t, int y)
{
    if (y <= 13)
        return ramp(t.glossTop, t.glossBottom, y - 4, 10);
    return ramp(t.bodyTop, t.bodyBottom, y - 14, 10);
}

Rgb stripFill(const TitleTheme& t, int y)
{
    if (y == kStripTop)
        return t.stripLight;
    return ramp(t.stripTop, t.stripBottom, y - kStripTop - 1, kSeparatorRow - kStripTop - 1);
}

// The title bar's colour at row y, away from the ring's ends (it does not vary along x).
Rgb titleRow(const TitleTheme& t, int y)
{
    if (y == 0)
        return kOutline;
    if (y == 1)
        return kBevelLit;
    if (y == 2)
        return kBandOuter;
    if (y == kPlateTop || y == kPlateBottom)
        return kInnerLine;
    if (y < kPlateBottom)
        return plateFill(t, y);
    if (y == kSeparatorRow)
        return t.separator;
    return stripFill(t, y);
}

QImage blank(int w, int h, Rgb c = {})
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(qrgb(c));
    return img;
}

QImage titleBar(const TitleTheme& t)
{
    QImage img = blank(800, 50);
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 800; ++x)
            img.setPixel(x, y, qrgb(titleRow(t, y)));
    return img;
}

QImage menuBar(const TitleTheme& t, int height)
{
    QImage img = blank(800, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < 800; ++x)
            img.setPixel(x, y, qrgb(titleRow(t, kStripTop + y)));
    return img;
}

// The rounded "tab" by which the caption plate reaches down into the menu strip at the
// title's ends; drawn with anti-aliasing over the plain title columns. Its top is open to the
// plate: it covers the plate's lower edge line over its width.
void drawTab(QImage& img, const TitleTheme& t, double left, double right, bool roundRight)
{
    const double bottom = 44.5, radius = 9.0, top = kPlateBottom - 0.5;
    QPainterPath edge; // sides and bottom, from the plate edge round to the plate edge
    if (roundRight) {
        edge.moveTo(left, top);
        edge.lineTo(left, bottom);
        edge.lineTo(right - radius, bottom);
        edge.quadTo(right, bottom, right, bottom - radius);
        edge.lineTo(right, top);
    } else {
        edge.moveTo(left, top);
        edge.lineTo(left, bottom - radius);
        edge.quadTo(left, bottom, left + radius, bottom);
        edge.lineTo(right, bottom);
        edge.lineTo(right, top);
    }
    QPainterPath area = edge;
    area.closeSubpath();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, top, 0, bottom);
    g.setColorAt(0, qcol(t.bodyBottom));
    g.setColorAt(1, qcol(mix(t.bodyBottom, t.tabGlow, 0.55)));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPath(area.translated(0, -1)); // reach over the plate's lower edge line
    p.drawPath(area);
    p.setPen(QPen(qcol(kInnerLine), 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawPath(edge);
    // A faint highlight along the lower edge keeps the tab from looking flat.
    p.setPen(QPen(qcol(hex(0xFFFFFF), 60), 1.0));
    if (roundRight)
        p.drawLine(QPointF(left + 1, bottom - 1), QPointF(right - radius, bottom - 1));
    else
        p.drawLine(QPointF(left + radius, bottom - 1), QPointF(right - 1, bottom - 1));
}

// Left title piece: ring on the left, plate, and the tab under the title icon.
QImage leftTitle(const TitleTheme& t, int width)
{
    QImage img = blank(width, 50);
    for (int y = 0; y < 50; ++y) {
        for (int x = 0; x < width; ++x) {
            Rgb c = titleRow(t, y);
            const int d = std::min(x, y);
            if (y < kPlateTop || x < kPlateTop) {
                if (y <= kPlateBottom || x < 2)
                    c = d <= 0 ? kOutline : d == 1 ? kBevelLit : kBandOuter;
            }
            if (y <= kPlateBottom && y >= kPlateTop && x == kPlateTop)
                c = kInnerLine;
            if (y > kPlateBottom && x < 10)
                c = frame(x, true);
            img.setPixel(x, y, qrgb(c));
        }
    }
    drawTab(img, t, 9.5, 70.5, true);
    // Soft glow behind the title icon.
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setClipRect(4, 4, width - 4, 20);
    QRadialGradient glow(QPointF(18, 14), 16);
    glow.setColorAt(0, qcol(t.tabGlow, 150));
    glow.setColorAt(1, qcol(t.tabGlow, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(QPointF(18, 14), 16, 16);
    return img;
}

// Right title piece: 100 wide at W - 97, so columns 97..99 lie outside the window and the
// window's last column is 96.
QImage rightTitle(const TitleTheme& t)
{
    const int last = 96;
    QImage img = blank(100, 50, kOutline);
    for (int y = 0; y < 50; ++y) {
        for (int x = 0; x <= last; ++x) {
            const int dx = last - x;
            Rgb c = titleRow(t, y);
            if (dx < kPlateTop) {
                const bool lit = y < dx;
                const int d = std::min(dx, y);
                c = d <= 0 ? kOutline : d == 1 ? (lit ? kBevelLit : kBevelShade) : kBandOuter;
                if (y > kPlateBottom)
                    c = frame(dx, false);
            }
            if (y <= kPlateBottom && y >= kPlateTop && dx == kPlateTop)
                c = kInnerLine;
            if (y > kPlateBottom && dx < 10)
                c = frame(dx, false);
            img.setPixel(x, y, qrgb(c));
        }
    }
    drawTab(img, t, 30.5, 87.5, false);
    return img;
}

QImage leftBorder()
{
    QImage img = blank(12, 600);
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 12; ++x)
            img.setPixel(x, y, qrgb(frame(std::min(x, 9), true)));
    return img;
}

QImage rightBorder()
{
    QImage img = blank(13, 600, kOutline);
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 10; ++x)
            img.setPixel(x, y, qrgb(frame(9 - x, false)));
    return img;
}

QImage bottomBorder()
{
    QImage img = blank(800, 12);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 800; ++x)
            img.setPixel(x, y, qrgb(frame(std::min(11 - y, 9), false)));
    return img;
}

// Corners: the frame's two sides meet on the diagonal.
QImage leftBottomCorner()
{
    QImage img = blank(10, 12);
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 10; ++x) {
            const int dSide = x, dBottom = 11 - y;
            img.setPixel(x, y, qrgb(dSide < dBottom ? frame(dSide, true) : frame(dBottom, false)));
        }
    }
    return img;
}

QImage rightBottomCorner()
{
    QImage img = blank(13, 12, kOutline);
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 10; ++x) {
            const int dSide = 9 - x, dBottom = 11 - y;
            img.setPixel(x, y, qrgb(frame(std::min(dSide, dBottom), false)));
        }
    }
    return img;
}

// Caption buttons: 17 x 19, a glassy face in a dark rim, white glyph with a dark shadow.
enum class Glyph { Max, Min, Restore, Close };

QImage captionButton(Glyph glyph)
{
    const bool close = glyph == Glyph::Close;
    const Rgb rim = kInnerLine;
    const Rgb lightTop = close ? hex(0xF6B3A6) : hex(0xA9C7F2);
    const Rgb lightBottom = close ? hex(0xE0705E) : hex(0x5F8FDA);
    const Rgb darkTop = close ? hex(0xC8412F) : hex(0x3565B8);
    const Rgb darkBottom = close ? hex(0xDB6A52) : hex(0x4E82D4);
    QImage img = blank(17, 19);
    for (int y = 0; y < 19; ++y) {
        for (int x = 0; x < 17; ++x) {
            Rgb c;
            if (y <= 9)
                c = ramp(lightTop, lightBottom, y - 1, 9);
            else
                c = ramp(darkTop, darkBottom, y - 10, 8);
            if (y == 1)
                c = mix(c, hex(0xFFFFFF), 0.45);
            if (x == 1 || y == 1)
                c = mix(c, hex(0xFFFFFF), 0.2);
            if (x == 15 || y == 17)
                c = mix(c, hex(0x000000), 0.12);
            if (x == 0 || y == 0 || x == 16 || y == 18)
                c = rim;
            const bool corner = (x == 0 || x == 16) && (y == 0 || y == 18);
            if (corner)
                c = mix(rim, hex(0x6A7C99), 0.5);
            img.setPixel(x, y, qrgb(c));
        }
    }
    // Glyph cells, drawn once as shadow (offset 1, 1) and once in white.
    std::vector<QRect> cells;
    switch (glyph) {
    case Glyph::Min:
        cells = {QRect(4, 12, 8, 2)};
        break;
    case Glyph::Max:
        cells = {QRect(4, 4, 9, 2), QRect(4, 6, 1, 7), QRect(12, 6, 1, 7), QRect(4, 12, 9, 1)};
        break;
    case Glyph::Restore:
        cells = {QRect(7, 3, 7, 2), QRect(13, 5, 1, 5), QRect(10, 9, 3, 1), QRect(7, 5, 1, 2),
                 QRect(3, 7, 7, 2), QRect(3, 9, 1, 5), QRect(9, 9, 1, 5), QRect(3, 13, 7, 1)};
        break;
    case Glyph::Close:
        for (int i = 0; i < 7; ++i) {
            cells.push_back(QRect(5 + i, 6 + i, 2, 1));
            cells.push_back(QRect(10 - i, 6 + i, 2, 1));
        }
        break;
    }
    QPainter p(&img);
    const QColor shadow = close ? QColor(0x6A, 0x14, 0x0C, 200) : QColor(0x10, 0x22, 0x44, 200);
    for (const QRect& r : cells)
        p.fillRect(r.translated(1, 1), shadow);
    for (const QRect& r : cells)
        p.fillRect(r, Qt::white);
    return img;
}

// ---------------------------------------------------------------------------------------------
// Icons: pixel art in a fixed 16-colour palette.

const Palette16 kIconPalette{
    hex(0x000000), // 0 black
    hex(0x7A1E16), // 1 dark red (spine)
    hex(0xC63A2C), // 2 red (cover)
    hex(0xE8796B), // 3 light red (cover highlight)
    hex(0xFFFFFF), // 4 white
    hex(0xDADDE3), // 5 light grey (page edges)
    hex(0x8E939C), // 6 grey (rings, lines)
    hex(0x3E434C), // 7 dark grey
    hex(0x1F4E9C), // 8 blue
    hex(0x76A7EE), // 9 light blue
    hex(0xF2B33D), // 10 yellow (pencil)
    hex(0x3E9B4F), // 11 green (tab)
    hex(0xF4CFA6), // 12 skin / pencil wood
    hex(0x5A3A1E), // 13 brown
    hex(0xFFE38A), // 14 pale yellow
    hex(0xFF00FF), // 15 magenta: see-through in the title icon box
};
constexpr int kKey = 15;

class PixelCanvas {
public:
    PixelCanvas(int w, int h, int fill) : px_(size_t(h), std::vector<int>(size_t(w), fill)), w_(w), h_(h) {}
    void set(int x, int y, int c)
    {
        if (x >= 0 && y >= 0 && x < w_ && y < h_)
            px_[size_t(y)][size_t(x)] = c;
    }
    void rect(int x, int y, int w, int h, int c)
    {
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i)
                set(i, j, c);
    }
    void frameRect(int x, int y, int w, int h, int c)
    {
        rect(x, y, w, 1, c);
        rect(x, y + h - 1, w, 1, c);
        rect(x, y, 1, h, c);
        rect(x + w - 1, y, 1, h, c);
    }
    // Filled disc by centre and squared radius, clipped to a box.
    void disc(double cx, double cy, double r2, int c, int x0, int y0, int x1, int y1)
    {
        for (int j = y0; j <= y1; ++j)
            for (int i = x0; i <= x1; ++i)
                if ((i - cx) * (i - cx) + (j - cy) * (j - cy) <= r2)
                    set(i, j, c);
    }
    int get(int x, int y) const { return px_[size_t(y)][size_t(x)]; }
    const Indexed& pixels() const { return px_; }

private:
    Indexed px_;
    int w_, h_;
};

// An address book with a person on its cover and index tabs, in a box of 19 x 19 at (ox, oy).
void drawAddressBook(PixelCanvas& c, int ox, int oy)
{
    // Pages (showing at the right and bottom), then the cover.
    c.rect(ox + 4, oy + 2, 14, 17, 5);
    c.rect(ox + 16, oy + 2, 1, 16, 4);
    c.frameRect(ox + 4, oy + 1, 15, 18, 7);
    c.rect(ox + 3, oy + 0, 13, 18, 2);
    c.frameRect(ox + 3, oy + 0, 13, 18, 1);
    c.rect(ox + 4, oy + 1, 11, 1, 3);
    c.rect(ox + 4, oy + 1, 1, 16, 3);
    // Spine with rings.
    c.rect(ox + 2, oy + 0, 2, 18, 1);
    for (int ry = 2; ry < 18; ry += 4) {
        c.rect(ox + 0, oy + ry, 4, 2, 6);
        c.set(ox + 0, oy + ry + 1, 7);
        c.set(ox + 3, oy + ry, 4);
    }
    // Person on the cover: head and shoulders in white.
    c.disc(ox + 9.0, oy + 6.0, 7.3, 4, ox + 5, oy + 3, ox + 13, oy + 9);
    c.disc(ox + 9.0, oy + 16.0, 20.0, 4, ox + 5, oy + 11, ox + 13, oy + 15);
    c.disc(ox + 9.0, oy + 16.0, 20.0, 5, ox + 5, oy + 15, ox + 13, oy + 15);
    // Index tabs on the page edge.
    c.rect(ox + 17, oy + 4, 2, 3, 10);
    c.rect(ox + 17, oy + 8, 2, 3, 11);
    c.rect(ox + 17, oy + 12, 2, 3, 8);
}

PixelCanvas titleIcon()
{
    PixelCanvas c(20, 20, kKey);
    drawAddressBook(c, 0, 1);
    c.set(0, 19, kKey); // the see-through colour sits in the lower-left pixel
    return c;
}

// 32 x 32: the same book in the top-left 20 x 20 (the part the title box shows), with a pencil
// crossing the lower right.
PixelCanvas mainIcon(std::vector<std::vector<bool>>& mask)
{
    PixelCanvas c(32, 32, kKey);
    drawAddressBook(c, 0, 1);
    // A pencil across the lower right, kept outside the top-left 20 x 20 that the title box
    // shows: its cells lie on the diagonals x + y = 41..45, its point at the lower left.
    for (int x = 11; x <= 31; ++x) {
        const int halfWidth = std::min(2, (x - 11) / 2);
        for (int s = 43 - halfWidth; s <= 43 + halfWidth; ++s) {
            int colour = s == 41 ? 14 : s == 45 ? 13 : 10; // light edge, body, dark edge
            if (x <= 12)
                colour = 7; // graphite
            else if (x <= 15)
                colour = 12; // sharpened wood
            else if (x >= 30)
                colour = 3; // eraser
            else if (x >= 28)
                colour = 6; // metal band
            c.set(x, s - x, colour);
        }
    }
    mask.assign(32, std::vector<bool>(32, false));
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            if (c.get(x, y) == kKey) {
                mask[size_t(y)][size_t(x)] = true;
                c.set(x, y, 0); // see-through pixels carry black in the XOR image
            }
    return c;
}

// ---------------------------------------------------------------------------------------------
// Splash picture

class Lcg {
public:
    explicit Lcg(uint32_t seed) : s_(seed) {}
    uint32_t next()
    {
        s_ = s_ * 1664525u + 1013904223u;
        return s_ >> 8;
    }
    double unit() { return double(next() & 0xFFFFFF) / double(0x1000000); }
    double range(double a, double b) { return a + (b - a) * unit(); }

private:
    uint32_t s_;
};

// Three-pass box blur on an ARGB image (premultiplied), radius r.
void blur(QImage& img, int r)
{
    const int w = img.width(), h = img.height();
    std::vector<std::array<int, 4>> line;
    auto pass = [&](bool horizontal) {
        const int n = horizontal ? w : h, m = horizontal ? h : w;
        line.resize(size_t(n));
        for (int j = 0; j < m; ++j) {
            for (int i = 0; i < n; ++i) {
                const QRgb p = horizontal ? img.pixel(i, j) : img.pixel(j, i);
                line[size_t(i)] = {qAlpha(p), qRed(p), qGreen(p), qBlue(p)};
            }
            for (int i = 0; i < n; ++i) {
                std::array<int, 4> sum{};
                int count = 0;
                for (int k = std::max(0, i - r); k <= std::min(n - 1, i + r); ++k) {
                    for (int ch = 0; ch < 4; ++ch)
                        sum[size_t(ch)] += line[size_t(k)][size_t(ch)];
                    ++count;
                }
                const QRgb out = qRgba(sum[1] / count, sum[2] / count, sum[3] / count, sum[0] / count);
                if (horizontal)
                    img.setPixel(i, j, out);
                else
                    img.setPixel(j, i, out);
            }
        }
    };
    for (int k = 0; k < 3; ++k) {
        pass(true);
        pass(false);
    }
}

QFont uiFont(int pixelSize, bool bold = false)
{
    QFont f(QStringLiteral("WenQuanYi Micro Hei"));
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

// A soft shadow under a shape: the shape in black, blurred, then drawn offset.
void dropShadow(QPainter& p, const QPainterPath& shape, QPointF offset, int radius, int alpha)
{
    const QRectF box = shape.boundingRect().adjusted(-3 * radius, -3 * radius, 3 * radius, 3 * radius);
    QImage layer(box.size().toSize() + QSize(1, 1), QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    {
        QPainter lp(&layer);
        lp.setRenderHint(QPainter::Antialiasing);
        lp.translate(-box.topLeft());
        lp.fillPath(shape, QColor(10, 20, 40, alpha));
    }
    blur(layer, radius);
    p.drawImage(box.topLeft() + offset, layer);
}

void drawPerson(QPainter& p, QPointF centre, double r, QColor back, QColor fore)
{
    QPainterPath clip;
    clip.addEllipse(centre, r, r);
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(back);
    p.drawPath(clip);
    p.setClipPath(clip);
    p.setBrush(fore);
    p.drawEllipse(QPointF(centre.x(), centre.y() - r * 0.18), r * 0.36, r * 0.36);
    p.drawEllipse(QPointF(centre.x(), centre.y() + r * 0.85), r * 0.68, r * 0.55);
    p.restore();
}

// A contact card at the origin of the painter: avatar, name line, detail lines, small icons.
void drawCard(QPainter& p, QSizeF size, QColor face, QColor accent, uint32_t seed)
{
    Lcg rnd(seed);
    QPainterPath card;
    card.addRoundedRect(QRectF(QPointF(0, 0), size), 14, 14);
    dropShadow(p, card, QPointF(4, 8), 7, 110);
    QLinearGradient g(0, 0, 0, size.height());
    g.setColorAt(0, face.lighter(104));
    g.setColorAt(1, face.darker(104));
    p.setPen(QPen(QColor(255, 255, 255, 200), 1.2));
    p.setBrush(g);
    p.drawPath(card);
    // Header band.
    QPainterPath band;
    band.addRoundedRect(QRectF(0, 0, size.width(), 40), 14, 14);
    band.addRect(QRectF(0, 20, size.width(), 20));
    p.setPen(Qt::NoPen);
    QLinearGradient bg(0, 0, size.width(), 0);
    bg.setColorAt(0, accent);
    bg.setColorAt(1, accent.lighter(135));
    p.setBrush(bg);
    p.drawPath(band.simplified());
    drawPerson(p, QPointF(44, 58), 28, QColor(255, 255, 255), accent.lighter(120));
    p.setPen(QPen(QColor(255, 255, 255), 3));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(44, 58), 28, 28);
    // Name and detail lines.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 70, 90));
    p.drawRoundedRect(QRectF(84, 48, rnd.range(90, 130), 9), 4.5, 4.5);
    p.setBrush(QColor(150, 160, 175));
    p.drawRoundedRect(QRectF(84, 64, rnd.range(60, 100), 6), 3, 3);
    const double rows[3] = {100, 118, 136};
    for (int i = 0; i < 3; ++i) {
        const double y = rows[i];
        if (y + 8 > size.height() - 6)
            break;
        p.setBrush(accent);
        p.drawEllipse(QPointF(26, y + 3), 5, 5);
        p.setBrush(QColor(170, 178, 190));
        p.drawRoundedRect(QRectF(40, y, rnd.range(80, size.width() - 70), 6), 3, 3);
    }
}

QImage drawSplash()
{
    const int w = 667, h = 491;
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);

    QLinearGradient sky(0, 0, 260, 520);
    sky.setColorAt(0.0, QColor(0x17, 0x3F, 0x86));
    sky.setColorAt(0.45, QColor(0x3C, 0x7C, 0xCF));
    sky.setColorAt(0.8, QColor(0x86, 0xBC, 0xEC));
    sky.setColorAt(1.0, QColor(0xC9, 0xE3, 0xF8));
    p.fillRect(img.rect(), sky);

    // Warm light from the upper right.
    QRadialGradient warm(QPointF(590, 40), 360);
    warm.setColorAt(0, QColor(255, 214, 160, 150));
    warm.setColorAt(0.5, QColor(255, 190, 150, 50));
    warm.setColorAt(1, QColor(255, 190, 150, 0));
    p.fillRect(img.rect(), warm);

    // Soft light dots.
    Lcg rnd(20240611u);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 70; ++i) {
        const QPointF c(rnd.range(-20, w + 20), rnd.range(-20, h + 20));
        const double r = rnd.range(6, 60);
        const int a = int(rnd.range(10, 42));
        QRadialGradient dot(c, r);
        dot.setColorAt(0, QColor(255, 255, 255, a));
        dot.setColorAt(0.75, QColor(255, 255, 255, a / 2));
        dot.setColorAt(1, QColor(255, 255, 255, 0));
        p.setBrush(dot);
        p.drawEllipse(c, r, r);
    }
    for (int i = 0; i < 24; ++i) {
        const QPointF c(rnd.range(0, w), rnd.range(0, h));
        const double r = rnd.range(10, 36);
        p.setPen(QPen(QColor(255, 255, 255, int(rnd.range(25, 60))), 1.3));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(c, r, r);
    }

    // Gentle waves across the lower part.
    for (int k = 0; k < 4; ++k) {
        QPainterPath wave;
        const double base = 330 + k * 26;
        wave.moveTo(-10, base);
        for (int x = -10; x <= w + 10; x += 8)
            wave.lineTo(x, base + 16 * std::sin(x / (70.0 + 15 * k) + k * 1.3) + 8 * std::sin(x / 31.0 + k));
        wave.lineTo(w + 10, h + 10);
        wave.lineTo(-10, h + 10);
        wave.closeSubpath();
        p.setPen(QPen(QColor(255, 255, 255, 90 - k * 12), 1.5));
        p.setBrush(QColor(255, 255, 255, 26 + k * 6));
        p.drawPath(wave);
    }

    // The card stack on the right.
    struct CardSpec {
        QPointF at;
        double angle;
        QSizeF size;
        QColor face, accent;
        uint32_t seed;
    };
    const CardSpec cards[] = {
        {{368, 44}, 9, {230, 150}, QColor(0xFF, 0xF6, 0xE0), QColor(0xE8, 0x9A, 0x3C), 11u},
        {{330, 118}, -7, {236, 154}, QColor(0xEC, 0xF8, 0xEE), QColor(0x43, 0xA0, 0x62), 22u},
        {{354, 196}, 2, {246, 162}, QColor(0xFF, 0xFF, 0xFF), QColor(0x2F, 0x6B, 0xC6), 33u},
    };
    for (const CardSpec& cs : cards) {
        p.save();
        p.translate(cs.at);
        p.rotate(cs.angle);
        drawCard(p, cs.size, cs.face, cs.accent, cs.seed);
        p.restore();
    }
    // Index tabs along the front card's right edge.
    {
        p.save();
        p.translate(354, 196);
        p.rotate(2);
        const QColor tabs[] = {QColor(0xE0, 0x4F, 0x3F), QColor(0xF2, 0xB3, 0x3D), QColor(0x43, 0xA0, 0x62),
                               QColor(0x2F, 0x6B, 0xC6), QColor(0x8E, 0x5B, 0xC8)};
        const char* letters[] = {"A", "B", "C", "D", "E"};
        p.setFont(uiFont(13, true));
        for (int i = 0; i < 5; ++i) {
            const QRectF r(240, 18 + i * 27, 24, 23);
            p.setPen(Qt::NoPen);
            p.setBrush(tabs[i]);
            p.drawRoundedRect(r, 5, 5);
            p.setPen(Qt::white);
            p.drawText(r.adjusted(6, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, QString::fromLatin1(letters[i]));
        }
        p.restore();
    }

    // A small envelope and a phone bubble, for the message board and the numbers.
    {
        p.save();
        p.translate(548, 372);
        p.rotate(-10);
        QPainterPath env;
        env.addRoundedRect(QRectF(0, 0, 64, 42), 5, 5);
        dropShadow(p, env, QPointF(3, 5), 5, 100);
        p.setPen(QPen(QColor(0xC8, 0xD4, 0xE6), 1.2));
        p.setBrush(QColor(0xFF, 0xFF, 0xFF));
        p.drawPath(env);
        p.setPen(QPen(QColor(0x2F, 0x6B, 0xC6), 2.2));
        p.setBrush(Qt::NoBrush);
        QPainterPath flap;
        flap.moveTo(4, 5);
        flap.lineTo(32, 25);
        flap.lineTo(60, 5);
        p.drawPath(flap);
        p.restore();
    }
    {
        const QPointF c(312, 96);
        QPainterPath bubble;
        bubble.addEllipse(c, 26, 26);
        dropShadow(p, bubble, QPointF(2, 5), 5, 90);
        QRadialGradient bg(c + QPointF(-8, -10), 34);
        bg.setColorAt(0, QColor(0x7C, 0xD6, 0x8E));
        bg.setColorAt(1, QColor(0x2E, 0x9A, 0x4E));
        p.setPen(QPen(QColor(255, 255, 255, 220), 2));
        p.setBrush(bg);
        p.drawPath(bubble);
        // Handset.
        QPainterPath phone;
        phone.moveTo(c + QPointF(-11, -9));
        phone.cubicTo(c + QPointF(-13, 4), c + QPointF(-2, 14), c + QPointF(10, 11));
        p.setPen(QPen(Qt::white, 6, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawPath(phone);
    }

    // The name.
    {
        QFont big = uiFont(80, true);
        big.setLetterSpacing(QFont::AbsoluteSpacing, 2);
        QPainterPath word;
        word.addText(QPointF(40, 212), big, QStringLiteral("Vardel"));
        dropShadow(p, word, QPointF(2, 5), 6, 140);
        QLinearGradient wg(0, 140, 0, 215);
        wg.setColorAt(0, QColor(255, 255, 255));
        wg.setColorAt(1, QColor(0xDD, 0xEB, 0xFB));
        // The font has one weight: a stroke in the fill's own colours makes it bold.
        p.setPen(QPen(QBrush(wg), 3.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(wg);
        p.drawPath(word);

        QPainterPath sub;
        sub.addText(QPointF(46, 252), uiFont(24), QStringLiteral("Address Book"));
        dropShadow(p, sub, QPointF(1, 3), 3, 120);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 235));
        p.drawPath(sub);

        // A thin rule under the subtitle.
        QLinearGradient rule(46, 0, 300, 0);
        rule.setColorAt(0, QColor(255, 255, 255, 200));
        rule.setColorAt(1, QColor(255, 255, 255, 0));
        p.fillRect(QRectF(46, 266, 254, 2), rule);

        QPainterPath cn;
        cn.addText(QPointF(47, 296), uiFont(18), QStringLiteral("通讯录 · 短信息 · 快捷方式"));
        dropShadow(p, cn, QPointF(1, 2), 2, 110);
        p.setBrush(QColor(255, 255, 255, 225));
        p.drawPath(cn);
    }
    p.end();

    // A little film grain: smooth gradients look banded in a JPEG without it.
    QImage out = img.convertToFormat(QImage::Format_RGB32);
    Lcg grain(7u);
    for (int y = 0; y < h; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const int n = int(grain.next() % 7) - 3;
            auto cl = [n](int v) { return std::clamp(v + n, 0, 255); };
            line[x] = qRgb(cl(qRed(line[x])), cl(qGreen(line[x])), cl(qBlue(line[x])));
        }
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// Writing everything

void writeAll(const std::filesystem::path& dir)
{
    std::filesystem::create_directories(dir);
    auto bmp = [&dir](const char* name, const QImage& img) {
        saveFile(dir / name, bmp24(img));
        std::printf("%-26s %4d x %-4d 24-bit\n", name, img.width(), img.height());
    };
    bmp("frame_top_active.bmp", titleBar(kActive));
    bmp("frame_top_inactive.bmp", titleBar(kInactive));
    bmp("frame_lefttop_active.bmp", leftTitle(kActive, 85));
    bmp("frame_lefttop_inactive.bmp", leftTitle(kInactive, 81));
    bmp("frame_righttop_active.bmp", rightTitle(kActive));
    bmp("frame_righttop_inactive.bmp", rightTitle(kInactive));
    bmp("frame_left.bmp", leftBorder());
    bmp("frame_right.bmp", rightBorder());
    bmp("frame_bottom.bmp", bottomBorder());
    bmp("frame_leftbottom.bmp", leftBottomCorner());
    bmp("frame_rightbottom.bmp", rightBottomCorner());
    bmp("button_max.bmp", captionButton(Glyph::Max));
    bmp("button_min.bmp", captionButton(Glyph::Min));
    bmp("button_restore.bmp", captionButton(Glyph::Restore));
    bmp("button_close.bmp", captionButton(Glyph::Close));
    bmp("menubar_active.bmp", menuBar(kActive, 19));
    bmp("menubar_inactive.bmp", menuBar(kInactive, 17));

    saveFile(dir / "icon_title.bmp", bmp4(titleIcon().pixels(), kIconPalette));
    std::printf("%-26s   20 x 20   16 colours\n", "icon_title.bmp");
    std::vector<std::vector<bool>> mask;
    const PixelCanvas icon = mainIcon(mask);
    saveFile(dir / "mainicon.ico", ico4(icon.pixels(), mask, kIconPalette));
    std::printf("%-26s   32 x 32   16 colours + mask\n", "mainicon.ico");

    // Quality chosen as the one whose size comes nearest the target.
    const QImage splash = drawSplash();
    const size_t target = 69396;
    std::vector<uint8_t> best;
    int bestQuality = 0;
    for (int q = 40; q <= 98; ++q) {
        std::vector<uint8_t> candidate = jpeg(splash, q);
        const auto distance = [target](size_t s) { return s > target ? s - target : target - s; };
        if (best.empty() || distance(candidate.size()) < distance(best.size())) {
            best = std::move(candidate);
            bestQuality = q;
        }
    }
    saveFile(dir / "splash.jpg", best);
    std::printf("%-26s  667 x 491  JPEG quality %d, %zu bytes\n", "splash.jpg", bestQuality, best.size());
}

// ---------------------------------------------------------------------------------------------
// Preview: windows composed from the written pictures as the skinned window lays them out.

QImage load(const std::filesystem::path& dir, const char* name)
{
    QImage img(QString::fromStdString((dir / name).string()));
    if (img.isNull())
        throw std::runtime_error(std::string("cannot read ") + name);
    return img;
}

struct WindowSpec {
    int width, height;
    bool active;
    bool showClose, showMax, showMin, maximised;
    bool mainIcon, showIcon;
    int rightTop, bottomLeft;
    bool menu;
    QString caption;
};

QImage compose(const std::filesystem::path& dir, const WindowSpec& s)
{
    const int w = s.width, h = s.height;
    QImage win(w, h, QImage::Format_RGB32);
    win.fill(Qt::white); // the form's own colour shows wherever no piece lies
    QPainter p(&win);
    auto piece = [&](const char* name, int x, int y, int cw, int ch) {
        const QImage img = load(dir, name);
        p.save();
        p.setClipRect(QRect(x, y, cw, ch));
        p.drawImage(x, y, img);
        p.restore();
    };
    piece(s.active ? "frame_top_active.bmp" : "frame_top_inactive.bmp", 0, 0, w, 50);
    piece("frame_left.bmp", 0, 40, 12, h);
    const QImage leftTop = load(dir, s.active ? "frame_lefttop_active.bmp" : "frame_lefttop_inactive.bmp");
    p.drawImage(0, 0, leftTop);
    p.drawImage(w - 97, 0, load(dir, s.active ? "frame_righttop_active.bmp" : "frame_righttop_inactive.bmp"));
    piece("frame_right.bmp", w - 10, s.rightTop, 13, h);
    piece("frame_bottom.bmp", s.bottomLeft, h - 12, w, 12);
    p.setFont(uiFont(12));
    p.setPen(Qt::white);
    p.drawText(QPoint(85, 10 + QFontMetrics(uiFont(12)).ascent()), s.caption);
    if (s.showIcon) {
        p.save();
        p.setClipRect(8, 4, 20, 20);
        if (s.mainIcon) {
            p.drawImage(8, 4, load(dir, "mainicon.ico"));
        } else {
            QImage icon = load(dir, "icon_title.bmp").convertToFormat(QImage::Format_ARGB32);
            const QRgb key = icon.pixel(0, icon.height() - 1);
            for (int y = 0; y < icon.height(); ++y)
                for (int x = 0; x < icon.width(); ++x)
                    if (icon.pixel(x, y) == key)
                        icon.setPixel(x, y, qRgba(0, 0, 0, 0));
            p.drawImage(QRect(8, 4, 20, 20), icon);
        }
        p.restore();
    }
    int slot = 1;
    if (s.showClose)
        p.drawImage(w - 5 - 17 * slot++, 6, load(dir, "button_close.bmp"));
    if (s.showMax)
        p.drawImage(w - 5 - 17 * slot++, 6, load(dir, s.maximised ? "button_restore.bmp" : "button_max.bmp"));
    if (s.showMin)
        p.drawImage(w - 5 - 17 * slot, 6, load(dir, "button_min.bmp"));
    p.drawImage(0, h - 12, load(dir, "frame_leftbottom.bmp"));
    p.drawImage(w - 10, h - 12, load(dir, "frame_rightbottom.bmp"));
    p.fillRect(QRect(10, 50, w - 20, h - 60), QColor(0xCF, 0xCF, 0xCF));
    if (s.menu) {
        const QRect bar(80, 25, 345, 17);
        p.save();
        p.setClipRect(bar);
        const QImage art = load(dir, s.active ? "menubar_active.bmp" : "menubar_inactive.bmp");
        p.drawImage(bar.topLeft(), art);
        const QFont f = uiFont(12);
        p.setFont(f);
        p.setPen(Qt::black);
        const QFontMetrics fm(f);
        int x = bar.left() + 9;
        for (const QString& item : {QStringLiteral("File"), QStringLiteral("Kelvaro"), QStringLiteral("短信息"),
                                    QStringLiteral("设置选项"), QStringLiteral("Help")}) {
            const int bw = fm.horizontalAdvance(item) + 14;
            p.drawText(QRect(x, bar.top(), bw, bar.height()), Qt::AlignCenter, item);
            x += bw;
        }
        p.restore();
    }
    p.end();
    return win;
}

QImage composeSplash(const std::filesystem::path& dir, bool withButton)
{
    QImage win(644, 493, QImage::Format_RGB32);
    win.fill(QColor(0xF0, 0xF0, 0xF0));
    QPainter p(&win);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(uiFont(32));
    p.setPen(QColor(0, 0, 255));
    p.drawText(QRect(48, 16, 561, 37), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("Welcome! 欢迎使用新鲜的数据库!"));
    p.save();
    p.setClipRect(0, 64, 649, 433);
    p.drawImage(0, 64, load(dir, "splash.jpg"));
    p.restore();
    if (withButton) {
        const QRect b(48, 416, 75, 25);
        p.fillRect(b, QColor(0xE1, 0xE1, 0xE1));
        p.setPen(QColor(0xAD, 0xAD, 0xAD));
        p.drawRect(b.adjusted(0, 0, -1, -1));
        p.setPen(Qt::black);
        p.setFont(uiFont(12));
        p.drawText(b, Qt::AlignCenter, QStringLiteral("OK!"));
    }
    p.end();
    return win;
}

void preview(const std::filesystem::path& dir, const std::filesystem::path& out)
{
    std::filesystem::create_directories(out);
    auto save = [&out](const QImage& img, const char* name, int zoom = 1) {
        const QImage scaled = zoom == 1 ? img : img.scaled(img.size() * zoom, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        const std::string path = (out / name).string();
        if (!scaled.save(QString::fromStdString(path)))
            throw std::runtime_error("cannot write " + path);
        std::printf("%s\n", path.c_str());
    };
    const QString main = QStringLiteral("Kelvaro");
    // The main window: single border, close and minimise, its own icon, menu bar, its own frame
    // offsets (right strip from 40, bottom strip from 16).
    WindowSpec mainSpec{800, 555, true, true, false, true, false, true, true, 40, 16, true, main};
    save(compose(dir, mainSpec), "main_active.png");
    mainSpec.active = false;
    save(compose(dir, mainSpec), "main_inactive.png");
    // The About box: close only, the base layout's icon and frame offsets.
    WindowSpec about{320, 260, true, true, false, false, false, false, true, 48, 0, false, QStringLiteral("About")};
    save(compose(dir, about), "about_active.png");
    about.active = false;
    save(compose(dir, about), "about_inactive.png");
    // A resizable window with all three buttons, normal and maximised.
    WindowSpec sizeable{400, 300, true, true, true, true, false, false, true, 48, 0, false, main};
    save(compose(dir, sizeable), "sizeable.png");
    sizeable.maximised = true;
    sizeable.width = 800;
    sizeable.height = 600;
    save(compose(dir, sizeable), "maximised.png");
    // Close-ups at 4x of the title corners and buttons.
    mainSpec.active = true;
    const QImage m = compose(dir, mainSpec);
    save(m.copy(0, 0, 200, 60), "zoom_left.png", 4);
    save(m.copy(600, 0, 200, 60), "zoom_right.png", 4);
    save(m.copy(0, 495, 120, 60), "zoom_bottomleft.png", 4);
    save(m.copy(680, 495, 120, 60), "zoom_bottomright.png", 4);
    save(compose(dir, sizeable).copy(700, 0, 100, 30), "zoom_buttons.png", 6);
    save(composeSplash(dir, false), "splash_window.png");
    save(composeSplash(dir, true), "splash_welcome.png");
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    try {
        if (argc == 4 && std::string(argv[1]) == "--preview") {
            preview(argv[2], argv[3]);
            return 0;
        }
        if (argc == 2 && argv[1][0] != '-') {
            if (!QFontDatabase::families().contains(QStringLiteral("WenQuanYi Micro Hei")))
                std::fprintf(stderr, "warning: font WenQuanYi Micro Hei is missing; the splash text will differ\n");
            writeAll(argv[1]);
            return 0;
        }
        std::fprintf(stderr, "usage: makeart OUTDIR | makeart --preview PICTUREDIR OUTDIR\n");
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "makeart: %s\n", e.what());
        return 1;
    }
}
