// Bitmaps: pixels in memory, read from BMP files.
#include "platform/graphics/Dib.h"
#include "platform/graphics/QtGraphics.h"

// Keeps a picture as one QImage inside impl_, which sizing, pixel access and file loading edit or
// replace. Loading runs in a fixed order: the 14-byte file header, the info header, then the pixel
// rows, the last two through dib. Drawing goes through a canvas made on first request and tied to
// the bitmap object, not to the current image, so replacing the image leaves that canvas in place.
// Without an image the width and height are both 0.
const TClassInfo& TBitmap::StaticClassInfo() {
    static const TClassInfo info = ClassBuilder<TBitmap, TGraphic>("TBitmap").build();
    return info;
}

TBitmap::TBitmap() : impl_(std::make_unique<Impl>()) {}

TBitmap::TBitmap(int width, int height) : TBitmap() { SetSize(width, height); }

// canvas_ is not carried over: the canvas of the source points at the source, so the copy makes
// its own when asked.
TBitmap::TBitmap(const TBitmap& other)
    : TGraphic(other), impl_(std::make_unique<Impl>(*other.impl_)), format_(other.format_),
      transparentColor_(other.transparentColor_) {}

TBitmap& TBitmap::operator=(const TBitmap& other) {
    if (this != &other) {
        // The base class part is copied through its setter; a canvas already handed out for this
        // bitmap stays and keeps pointing here.
        SetTransparent(other.Transparent());
        *impl_ = *other.impl_;
        format_ = other.format_;
        transparentColor_ = other.transparentColor_;
    }
    return *this;
}

TBitmap::~TBitmap() = default;

int TBitmap::Width() const { return impl_->image.width(); }
int TBitmap::Height() const { return impl_->image.height(); }

void TBitmap::SetSize(int width, int height) {
    // Negative sizes count as 0, and a 0 on either side drops the image altogether: SetSize(0, 5)
    // leaves 0 x 0.
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == Width() && height == Height()) return;
    // The old pixels stay at the top left; new ones are white.
    QImage image;
    if (width > 0 && height > 0) {
        image = QImage(width, height, QImage::Format_RGB32);
        if (image.isNull()) throw EInvalidGraphic("Bitmap of " + std::to_string(width) + " x " +
                                                  std::to_string(height) + " pixels is too large");
        image.fill(Qt::white);
        if (!impl_->image.isNull()) {
            QPainter p(&image);
            p.setCompositionMode(QPainter::CompositionMode_Source);
            p.drawImage(0, 0, impl_->image);
        }
    }
    impl_->image = image;
}

void TBitmap::LoadFromStream(const std::string& bytes) {
    dib::ByteReader r(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), "Bitmap image is not valid");
    if (bytes.size() < 14 || bytes[0] != 'B' || bytes[1] != 'M') r.fail("no bitmap file header");
    std::uint32_t bitsOffset = r.u32(10);
    dib::Header h = dib::readHeader(r, 14, false);
    // An offset of 0 means the rows follow the palette directly.
    if (bitsOffset == 0) bitsOffset = static_cast<std::uint32_t>(dib::endOfPalette(h));
    QImage image = dib::decodePixels(r, h, bitsOffset, false);
    // Assigned only after decoding has succeeded, so a file that raises leaves the old picture and
    // format_ untouched.
    impl_->image = image;
    switch (h.bitCount) {
    case 1: format_ = pf1bit; break;
    case 4: format_ = pf4bit; break;
    case 8: format_ = pf8bit; break;
    case 24: format_ = pf24bit; break;
    case 32: format_ = pf32bit; break;
    // Of the depths readHeader lets through, only 16 bits arrives here.
    default: format_ = pfDevice; break;
    }
}

std::unique_ptr<TGraphic> TBitmap::Clone() const { return std::make_unique<TBitmap>(*this); }

TColor TBitmap::Pixel(int x, int y) const {
    const QImage& image = impl_->image;
    if (x < 0 || y < 0 || x >= image.width() || y >= image.height()) return -1;
    QRgb p = image.pixel(x, y);
    return RGB(qRed(p), qGreen(p), qBlue(p));
}

void TBitmap::SetPixel(int x, int y, TColor c) {
    QImage& image = impl_->image;
    if (x < 0 || y < 0 || x >= image.width() || y >= image.height()) return;
    TColor rgb = ColorToRGB(c);
    image.setPixel(x, y, qRgb(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb)));
}

TColor TBitmap::TransparentColor() const {
    // clDefault stands for a colour taken from the picture, its bottom left pixel, read anew on
    // each call.
    if (transparentColor_ != clDefault) return transparentColor_;
    if (impl_->image.isNull()) return clNone;
    return Pixel(0, Height() - 1);
}

TCanvas& TBitmap::Canvas() {
    if (!canvas_) {
        auto impl = std::make_unique<TCanvas::Impl>();
        impl->bitmap = this;
        canvas_ = std::make_unique<TCanvas>(std::move(impl));
    }
    return *canvas_;
}

const TGraphic::Impl& TBitmap::Pixels() const { return *impl_; }
TGraphic::Impl& TBitmap::MutablePixels() { return *impl_; }

void QtSetBitmapImage(TBitmap& b, const QImage& image) {
    // The canvas writes pixels as whole QRgb words, so the image must have 32 bits per pixel.
    // format_ stays as it was.
    QtImageOf(b) = image.isNull() ? QImage() : image.convertToFormat(QImage::Format_RGB32);
}
