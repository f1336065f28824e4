// Device-independent bitmap rows: the shared part of BMP and ICO reading.
#include "platform/graphics/Dib.h"

#include <algorithm>
#include <bit>

namespace dib {

namespace {

constexpr int maxSide = 32768;
// 2 to the power 26: 8192 x 8192 just fits, while two sides at the limit of 32768 do not. At 4
// bytes per pixel this caps a decoded image at 256 MiB.
constexpr std::uint64_t maxPixels = std::uint64_t{1} << 26;

// One colour channel of a 16- or 32-bit pixel scaled to 8 bits.
int channel(std::uint32_t pixel, std::uint32_t mask) {
    // An absent channel reads as 0; the shift below would be 32 for an empty mask, which is
    // undefined.
    if (mask == 0) return 0;
    int shift = std::countr_zero(mask);
    std::uint32_t max = mask >> shift;
    std::uint32_t value = (pixel & mask) >> shift;
    if (max == 0xFF) return static_cast<int>(value);
    // Rounds to the nearest value. With the 5-bit mask 0x7C00 max is 31, so 16 gives (4080 + 15) /
    // 31 = 132 and 31 gives 255. The product is 64-bit because a wide mask would overflow 32 bits.
    return static_cast<int>((static_cast<std::uint64_t>(value) * 255 + max / 2) / max);
}

}  // namespace

void ByteReader::need(std::uint64_t offset, std::uint64_t length, const char* what) const {
    // Compares by subtraction, since offset + length could wrap around; the first test keeps size_
    // - offset from going below zero.
    if (offset > size_ || length > size_ - offset) fail(String(what) + " is cut short");
}

std::uint8_t ByteReader::u8(std::size_t offset) const {
    need(offset, 1, "the file");
    return data_[offset];
}

std::uint16_t ByteReader::u16(std::size_t offset) const {
    need(offset, 2, "the file");
    return static_cast<std::uint16_t>(data_[offset] | (data_[offset + 1] << 8));
}

std::uint32_t ByteReader::u32(std::size_t offset) const {
    // Each byte is widened before its shift, because a top byte of 0x80 or more shifted as an int
    // would run into the sign bit.
    need(offset, 4, "the file");
    return static_cast<std::uint32_t>(data_[offset]) | (static_cast<std::uint32_t>(data_[offset + 1]) << 8) |
           (static_cast<std::uint32_t>(data_[offset + 2]) << 16) |
           (static_cast<std::uint32_t>(data_[offset + 3]) << 24);
}

void ByteReader::fail(const String& what) const { throw EInvalidGraphic(String(kind_) + ": " + what); }

// The part shares the bytes instead of copying them, so they must outlive it. Its offsets start at
// 0 again and its errors keep the same opening words.
ByteReader ByteReader::sub(std::size_t offset, std::size_t length) const {
    need(offset, length, "the file");
    return ByteReader(data_ + offset, length, kind_);
}

Header readHeader(const ByteReader& r, std::size_t offset, bool icon) {
    Header h;
    h.offset = offset;
    // The size field is checked and read alone first, as it decides how many bytes the rest of the
    // header needs.
    r.need(offset, 4, "the header");
    h.headerSize = r.u32(offset);
    if (h.headerSize == 12) r.fail("OS/2 bitmaps are not supported");
    if (h.headerSize < 40) r.fail("unknown header size " + std::to_string(h.headerSize));
    r.need(offset, h.headerSize, "the header");

    std::int32_t width = r.i32(offset + 4);
    std::int32_t height = r.i32(offset + 8);
    h.bitCount = r.u16(offset + 14);
    h.compression = r.u32(offset + 16);
    std::uint32_t colorsUsed = r.u32(offset + 32);

    if (width <= 0 || width > maxSide) r.fail("bad width " + std::to_string(width));
    // Negative heights are bounded before the sign is turned below, so the negation cannot
    // overflow. Icons may store twice the limit because their height is halved later.
    if (height == 0 || height < -maxSide || height > (icon ? 2 * maxSide : maxSide))
        r.fail("bad height " + std::to_string(height));
    h.topDown = height < 0;
    h.width = width;
    h.height = height < 0 ? -height : height;
    if (icon) {
        // A stored height of 64 becomes 32 rows; a stored 1 becomes 0 and is refused.
        h.height /= 2;
        if (h.height == 0) r.fail("bad height " + std::to_string(height));
    }
    if (static_cast<std::uint64_t>(h.width) * static_cast<std::uint64_t>(h.height) > maxPixels)
        r.fail("the picture is too large");

    switch (h.bitCount) {
    case 1: case 4: case 8: case 16: case 24: case 32: break;
    default: r.fail(std::to_string(h.bitCount) + " bits per pixel are not supported");
    }
    if (h.compression == BI_RLE8 || h.compression == BI_RLE4) r.fail("compressed bitmaps are not supported");
    if (h.compression == BI_BITFIELDS) {
        if (h.bitCount != 16 && h.bitCount != 32) r.fail("bit fields need 16 or 32 bits per pixel");
        // The masks follow a plain info header, or stand inside a longer one.
        r.need(offset + 40, 12, "the colour masks");
        for (int i = 0; i < 3; ++i) h.masks[i] = r.u32(offset + 40 + 4 * i);
        // The fourth mask takes bytes 52 to 55, so only a header of at least 56 bytes holds it.
        // Otherwise it stays 0 and the pixels decode as opaque.
        if (h.headerSize >= 56) h.masks[3] = r.u32(offset + 52);
    } else if (h.compression != BI_RGB) {
        r.fail("compression " + std::to_string(h.compression) + " is not supported");
    } else if (h.bitCount == 16) {
        h.masks[0] = 0x7C00, h.masks[1] = 0x03E0, h.masks[2] = 0x001F;
    } else if (h.bitCount == 32) {
        h.masks[0] = 0xFF0000, h.masks[1] = 0xFF00, h.masks[2] = 0xFF, h.masks[3] = 0xFF000000u;
    }

    // Masks inside a longer header are already counted in headerSize; only after a 40-byte one do
    // they add 12 bytes. In a BMP file that gives 14 + 40 + 12 = 66.
    h.paletteOffset = offset + h.headerSize + (h.compression == BI_BITFIELDS && h.headerSize == 40 ? 12 : 0);
    // A count of 0 means the full palette up to 8 bits, such as 16 entries for 4 bits, and none
    // above. A count given for deeper pixels still matters, as those entries move endOfPalette.
    std::uint32_t entries = colorsUsed != 0 ? colorsUsed : (h.bitCount <= 8 ? 1u << h.bitCount : 0u);
    if (entries > 256) r.fail("bad palette size " + std::to_string(entries));
    h.paletteInFile = static_cast<int>(entries);
    r.need(h.paletteOffset, std::uint64_t{entries} * 4, "the palette");

    // Rows are padded to whole 4-byte units: 3 pixels of 24 bits are 72 bits, so (72 + 31) / 32 *
    // 4 = 12 bytes, 3 of them padding.
    h.stride = (static_cast<std::uint64_t>(h.width) * h.bitCount + 31) / 32 * 4;
    return h;
}

std::size_t endOfPalette(const Header& h) { return h.paletteOffset + static_cast<std::size_t>(h.paletteInFile) * 4; }

QImage decodePixels(const ByteReader& r, const Header& h, std::size_t bits, bool withAlpha) {
    // This one check covers every row; the loop below reads through raw pointers and relies on it.
    r.need(bits, h.stride * static_cast<std::uint64_t>(h.height), "the pixel data");

    QRgb palette[256];
    // Pixels may name entries the file does not store; those come out black, as 10 to 15 do for a
    // 4-bit picture with 10 colours.
    std::fill(std::begin(palette), std::end(palette), qRgb(0, 0, 0));
    if (h.bitCount <= 8) {
        // A file may also store more entries than the pixels can address; the surplus is ignored.
        int used = std::min(h.paletteInFile, 1 << h.bitCount);
        for (int i = 0; i < used; ++i) {
            const unsigned char* e = r.data() + h.paletteOffset + 4 * i;
            // Entries are stored as blue, green, red and a fourth byte that is not used.
            palette[i] = qRgb(e[2], e[1], e[0]);
        }
    }

    QImage image(h.width, h.height, withAlpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (image.isNull()) r.fail("not enough memory for the picture");
    bool hasAlphaMask = withAlpha && h.bitCount == 32 && h.masks[3] != 0;

    for (int row = 0; row < h.height; ++row) {
        const unsigned char* src = r.data() + bits + h.stride * static_cast<std::uint64_t>(row);
        // Rows are normally stored from the bottom up: with 10 rows, stored row 0 goes to y = 9.
        int y = h.topDown ? row : h.height - 1 - row;
        auto* dst = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < h.width; ++x) {
            switch (h.bitCount) {
            // The leftmost pixel is in the highest bit: x = 10 reads byte 1, shifted right by 5.
            case 1: dst[x] = palette[(src[x >> 3] >> (7 - (x & 7))) & 1]; break;
            // Even columns are in the upper half of the byte, odd ones in the lower.
            case 4: dst[x] = palette[(src[x >> 1] >> ((x & 1) ? 0 : 4)) & 0x0F]; break;
            case 8: dst[x] = palette[src[x]]; break;
            case 24: dst[x] = qRgb(src[3 * x + 2], src[3 * x + 1], src[3 * x]); break;
            case 16:
            case 32: {
                std::uint32_t p = h.bitCount == 16
                                      ? static_cast<std::uint32_t>(src[2 * x] | (src[2 * x + 1] << 8))
                                      : static_cast<std::uint32_t>(src[4 * x]) | (static_cast<std::uint32_t>(src[4 * x + 1]) << 8) |
                                            (static_cast<std::uint32_t>(src[4 * x + 2]) << 16) |
                                            (static_cast<std::uint32_t>(src[4 * x + 3]) << 24);
                // Without a usable alpha mask each pixel is fully opaque.
                int a = hasAlphaMask ? channel(p, h.masks[3]) : 255;
                dst[x] = qRgba(channel(p, h.masks[0]), channel(p, h.masks[1]), channel(p, h.masks[2]), a);
                break;
            }
            }
        }
    }
    return image;
}

}  // namespace dib
