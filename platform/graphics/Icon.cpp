// Icons: one image of an ICO file, with its see-through mask as alpha.
#include "platform/graphics/Dib.h"
#include "platform/graphics/QtGraphics.h"

#include <algorithm>
#include <climits>
#include <iterator>

namespace {

// Turns the bytes of an ICO file into one ARGB32 image held in the icon's Impl. LoadFromStream
// checks the directory and picks an entry; decodeEntry then reads that entry as a PNG or as a
// bitmap followed by a one-bit mask. The checks rely on fail not returning, since the code after
// them uses the values they tested. The new image replaces the old one after decoding has
// succeeded.
constexpr const char* iconError = "Icon image is not valid";

struct DirEntry {
    std::uint32_t size, offset;
};

// The image of one directory entry as ARGB32.
QImage decodeEntry(const dib::ByteReader& file, const DirEntry& e) {
    if (e.size == 0) file.fail("an empty image");
    dib::ByteReader r = file.sub(e.offset, e.size);

    static const unsigned char png[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The size test comes first so that the comparison cannot read past the end of a short entry.
    if (r.size() >= sizeof png && std::equal(std::begin(png), std::end(png), r.data())) {
        QImage image;
        if (r.size() > static_cast<std::size_t>(INT_MAX)) r.fail("the image is too large");
        if (!image.loadFromData(r.data(), static_cast<int>(r.size()), "PNG")) r.fail("a damaged PNG image");
        return image.convertToFormat(QImage::Format_ARGB32);
    }

    dib::Header h = dib::readHeader(r, 0, true);
    std::size_t bits = dib::endOfPalette(h);
    QImage image = dib::decodePixels(r, h, bits, true);

    // 32-bit images may carry their own alpha; otherwise (or when it is all
    // zero) the AND mask says which pixels are see-through.
    bool alphaUsed = false;
    if (h.bitCount == 32) {
        for (int y = 0; y < image.height() && !alphaUsed; ++y) {
            auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x)
                if (qAlpha(line[x]) != 0) {
                    alphaUsed = true;
                    break;
                }
        }
    }
    // The mask follows the colour rows. A 32 x 32 image with a 16-byte stride has 512 bytes of
    // colour, so its mask starts at bits + 512.
    std::uint64_t maskOffset = bits + h.stride * static_cast<std::uint64_t>(h.height);
    // One bit per pixel, rows padded to four bytes: width 48 gives (48 + 31) / 32 * 4 = 8.
    std::uint64_t maskStride = (static_cast<std::uint64_t>(h.width) + 31) / 32 * 4;
    // The first test keeps the unsigned subtraction from wrapping round.
    bool maskPresent = maskOffset <= r.size() && maskStride * h.height <= r.size() - maskOffset;
    // Returning before the mask check lets an image with its own alpha do without a mask.
    if (alphaUsed) return image;
    if (!maskPresent) r.fail("the mask is cut short");
    for (int row = 0; row < h.height; ++row) {
        const unsigned char* mask = r.data() + maskOffset + maskStride * static_cast<std::uint64_t>(row);
        int y = h.topDown ? row : h.height - 1 - row;
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < h.width; ++x) {
            // The leftmost pixel is the highest bit: x = 10 reads byte 1, shifted right by 5.
            bool see = (mask[x >> 3] >> (7 - (x & 7))) & 1;
            line[x] = see ? 0u : (line[x] | 0xFF000000u);
        }
    }
    return image;
}

}  // namespace

const TClassInfo& TIcon::StaticClassInfo() {
    static const TClassInfo info = ClassBuilder<TIcon, TGraphic>("TIcon").build();
    return info;
}

TIcon::TIcon() : impl_(std::make_unique<Impl>()) {}
TIcon::~TIcon() = default;

int TIcon::Width() const { return impl_->image.width(); }
int TIcon::Height() const { return impl_->image.height(); }

void TIcon::LoadFromStream(const std::string& bytes) {
    dib::ByteReader r(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), iconError);
    if (r.size() < 6 || r.u16(0) != 0 || r.u16(2) != 1) r.fail("no icon directory");
    int count = r.u16(4);
    if (count == 0) r.fail("the icon holds no image");
    r.need(6, static_cast<std::uint64_t>(count) * 16, "the icon directory");

    // The 32 x 32 16-colour image when there is one, else the first.
    int chosen = 0;
    for (int i = 0; i < count; ++i) {
        std::size_t at = 6 + 16 * static_cast<std::size_t>(i);
        // A size byte of 0 stands for 256, which does not fit in a byte.
        int w = r.u8(at) ? r.u8(at) : 256, hgt = r.u8(at + 1) ? r.u8(at + 1) : 256;
        if (w == 32 && hgt == 32 && (r.u8(at + 2) == 16 || r.u16(at + 6) == 4)) {
            chosen = i;
            break;
        }
    }
    std::size_t at = 6 + 16 * static_cast<std::size_t>(chosen);
    DirEntry e{r.u32(at + 8), r.u32(at + 12)};
    impl_->image = decodeEntry(r, e);
}

std::unique_ptr<TGraphic> TIcon::Clone() const {
    auto copy = std::make_unique<TIcon>();
    copy->SetTransparent(Transparent());
    *copy->impl_ = *impl_;
    return copy;
}

const TGraphic::Impl& TIcon::Pixels() const { return *impl_; }
