// JPEG pictures decoded with libjpeg: from memory, at full size, with the
// accurate integer transform and full-quality upsampling, into 24-bit colour.
#include "platform/graphics/QtGraphics.h"

#include <QSysInfo>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>

namespace {

constexpr std::uint64_t maxPixels = std::uint64_t{1} << 26;

// libjpeg reports a fatal error through error_exit; ours jumps back to the
// decoder, which turns it into an exception after cleaning up. Warnings
// (damaged but readable data) are ignored: what could be decoded is shown.
struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void errorExit(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    std::longjmp(err->jump, 1);
}

void outputMessage(j_common_ptr) {}

// Decodes into `out`; on failure returns false with the reason in `message`.
// Only plain C objects live in this frame, so the jump skips no destructor.
bool decodeJpeg(const unsigned char* data, std::size_t size, QImage& out, char (&message)[JMSG_LENGTH_MAX]) {
    jpeg_decompress_struct cinfo;
    ErrorManager err;
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = errorExit;
    err.pub.output_message = outputMessage;
    err.message[0] = '\0';
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        std::memcpy(message, err.message, sizeof message);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    jpeg_read_header(&cinfo, TRUE);

    cinfo.scale_num = 1;
    cinfo.scale_denom = 1;
    cinfo.dct_method = JDCT_ISLOW;
    cinfo.do_fancy_upsampling = TRUE;
    cinfo.do_block_smoothing = TRUE;
    cinfo.quantize_colors = FALSE;
    bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    bool gray = cinfo.jpeg_color_space == JCS_GRAYSCALE;
    // Colour pictures come out as the image's own 32-bit pixels (0xffRRGGBB
    // in memory order), written straight into its scanlines.
    constexpr J_COLOR_SPACE native = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? JCS_EXT_BGRX : JCS_EXT_XRGB;
    cinfo.out_color_space = cmyk ? JCS_CMYK : gray ? JCS_GRAYSCALE : native;
    bool invertedCmyk = cmyk && cinfo.saw_Adobe_marker;

    if (static_cast<std::uint64_t>(cinfo.image_width) * cinfo.image_height > maxPixels) {
        std::snprintf(message, sizeof message, "the picture is too large (%u x %u)", cinfo.image_width,
                      cinfo.image_height);
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_start_decompress(&cinfo);
    const int width = static_cast<int>(cinfo.output_width);
    const int height = static_cast<int>(cinfo.output_height);
    const int components = cinfo.output_components;
    out = QImage(width, height, QImage::Format_RGB32);
    if (out.isNull()) {
        std::snprintf(message, sizeof message, "not enough memory for the picture");
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    if (cinfo.out_color_space == native) {
        // Several rows per call: the decoder hands out whole groups of rows.
        JSAMPROW rows[16];
        while (cinfo.output_scanline < cinfo.output_height) {
            int y = static_cast<int>(cinfo.output_scanline);
            int n = std::min(16, height - y);
            for (int i = 0; i < n; ++i) rows[i] = out.scanLine(y + i);
            jpeg_read_scanlines(&cinfo, rows, static_cast<JDIMENSION>(n));
        }
    } else {
        JSAMPARRAY row = (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                                     static_cast<JDIMENSION>(width * components), 1);
        while (cinfo.output_scanline < cinfo.output_height) {
            int y = static_cast<int>(cinfo.output_scanline);
            jpeg_read_scanlines(&cinfo, row, 1);
            const JSAMPLE* s = row[0];
            auto* d = reinterpret_cast<QRgb*>(out.scanLine(y));
            for (int x = 0; x < width; ++x, s += components) {
                if (components == 1) {
                    d[x] = qRgb(s[0], s[0], s[0]);
                } else {
                    int c = s[0], m = s[1], yy = s[2], k = s[3];
                    if (!invertedCmyk) c = 255 - c, m = 255 - m, yy = 255 - yy, k = 255 - k;
                    d[x] = qRgb(c * k / 255, m * k / 255, yy * k / 255);
                }
            }
        }
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

}  // namespace

const TClassInfo& TJPEGImage::StaticClassInfo() {
    static const TClassInfo info = ClassBuilder<TJPEGImage, TGraphic>("TJPEGImage").build();
    return info;
}

TJPEGImage::TJPEGImage() : impl_(std::make_unique<Impl>()) {}
TJPEGImage::~TJPEGImage() = default;

int TJPEGImage::Width() const { return impl_->image.width(); }
int TJPEGImage::Height() const { return impl_->image.height(); }

void TJPEGImage::LoadFromStream(const std::string& bytes) {
    if (bytes.size() < 2 || static_cast<unsigned char>(bytes[0]) != 0xFF ||
        static_cast<unsigned char>(bytes[1]) != 0xD8)
        throw EInvalidGraphic("JPEG image is not valid: no start-of-image marker");
    QImage image;
    char message[JMSG_LENGTH_MAX];
    if (!decodeJpeg(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), image, message))
        throw EInvalidGraphic(String("JPEG image is not valid: ") + message);
    impl_->image = std::move(image);
}

std::unique_ptr<TGraphic> TJPEGImage::Clone() const {
    auto copy = std::make_unique<TJPEGImage>();
    copy->SetTransparent(Transparent());
    *copy->impl_ = *impl_;
    return copy;
}

const TGraphic::Impl& TJPEGImage::Pixels() const { return *impl_; }

TColor TJPEGImage::Pixel(int x, int y) const {
    const QImage& image = impl_->image;
    if (x < 0 || y < 0 || x >= image.width() || y >= image.height()) return -1;
    QRgb p = image.pixel(x, y);
    return RGB(qRed(p), qGreen(p), qBlue(p));
}
