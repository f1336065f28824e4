// Platform-internal: reading device-independent bitmaps (the pixel part of
// BMP and ICO files). Include only from platform/graphics .cpp files.
//
// Every read is bounds-checked: a short or inconsistent file raises
// EInvalidGraphic, it never reads past the bytes it was given.
#pragma once

#include "platform/text/SysUtils.h"

#include <QImage>

#include <cstddef>
#include <cstdint>

namespace dib {

// Little-endian reads from a byte range; `kind` starts the error messages
// ("Bitmap image is not valid").
class ByteReader {
public:
    ByteReader(const unsigned char* data, std::size_t size, const char* kind)
        : data_(data), size_(size), kind_(kind) {}
    std::size_t size() const { return size_; }
    const unsigned char* data() const { return data_; }
    // Raises unless [offset, offset + length) lies within the range.
    void need(std::uint64_t offset, std::uint64_t length, const char* what) const;
    std::uint8_t u8(std::size_t offset) const;
    std::uint16_t u16(std::size_t offset) const;
    std::uint32_t u32(std::size_t offset) const;
    std::int32_t i32(std::size_t offset) const { return static_cast<std::int32_t>(u32(offset)); }
    [[noreturn]] void fail(const String& what) const;
    ByteReader sub(std::size_t offset, std::size_t length) const;

private:
    const unsigned char* data_;
    std::size_t size_;
    const char* kind_;
};

constexpr std::uint32_t BI_RGB = 0, BI_RLE8 = 1, BI_RLE4 = 2, BI_BITFIELDS = 3;

struct Header {
    std::size_t offset = 0;       // of the info header
    std::uint32_t headerSize = 0;
    int width = 0;
    int height = 0;               // rows of the picture (for icons: half the stored height)
    bool topDown = false;
    int bitCount = 0;
    std::uint32_t compression = BI_RGB;
    std::size_t paletteOffset = 0;
    int paletteInFile = 0;        // palette entries stored in the file
    std::uint32_t masks[4] = {0, 0, 0, 0};  // red, green, blue, alpha for 16/32 bits
    std::uint64_t stride = 0;     // bytes per stored row
};

// Reads and checks the info header at `offset`. For an icon image the stored
// height counts the XOR and AND parts together.
Header readHeader(const ByteReader& r, std::size_t offset, bool icon);
// Offset just past the palette (where an icon's pixel rows start).
std::size_t endOfPalette(const Header& h);
// Decodes the rows stored at `bits`: RGB32, or ARGB32 with the alpha of
// 32-bit pixels when `withAlpha`.
QImage decodePixels(const ByteReader& r, const Header& h, std::size_t bits, bool withAlpha);

}  // namespace dib
