// The canvas: classic drawing operations over QPainter, pixel-exact where
// the classic semantics fix the pixels (rectangles exclude their right and
// bottom edges, a line excludes its end point).
#include "platform/graphics/QtGraphics.h"

#include <QFontMetrics>
#include <QPaintDevice>

#include <algorithm>
#include <cstdlib>
#include <unordered_map>
#include <vector>

namespace {

// Device contexts of the live canvases; handles are never reused.
struct CanvasHandles {
    // Holds plain pointers: Handle() enters a canvas and the destructor must take it out again, or
    // CanvasOfHandle would return a dangling pointer.
    std::unordered_map<HDC, TCanvas*> canvases;
    HDC next = 0x10000;
};

CanvasHandles& canvasHandles() {
    static CanvasHandles handles;
    return handles;
}

}  // namespace

TCanvas::TCanvas(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

TCanvas::~TCanvas() {
    // A canvas that was never asked for its handle has 0 here and was never registered.
    if (handle_) canvasHandles().canvases.erase(handle_);
}

// The handle is made on the first call and stays the same for the life of the canvas; 0 means none
// yet, which the start value of the counter keeps distinct from real handles.
HDC TCanvas::Handle() {
    if (!handle_) {
        handle_ = canvasHandles().next++;
        canvasHandles().canvases.emplace(handle_, this);
    }
    return handle_;
}

TCanvas* CanvasOfHandle(HDC hdc) {
    auto it = canvasHandles().canvases.find(hdc);
    return it == canvasHandles().canvases.end() ? nullptr : it->second;
}

std::unique_ptr<TCanvas> NewPainterCanvas(QPainter* painter) {
    auto impl = std::make_unique<TCanvas::Impl>();
    impl->painter = painter;
    return std::make_unique<TCanvas>(std::move(impl));
}

// Only the painter is exchanged; the pen, brush, font and pen position of the canvas carry over.
void SetCanvasPainter(TCanvas& canvas, QPainter* painter) { canvas.Internal().painter = painter; }

namespace {

// Calls f(x, y, index) for each pixel a 1-pixel line covers from (x0, y0)
// towards (x1, y1), the end point left out.
template <class F>
void forEachLinePixel(int x0, int y0, int x1, int y1, F&& f) {
    int dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
    int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    // Bresenham's line: err tracks how far the pixels stray from the true line. From (0, 0) to (4,
    // 2) it starts at 2 and the pixels are (0, 0), (1, 0), (2, 1), (3, 1). Equal end points give
    // no call at all.
    int err = dx - dy;
    int x = x0, y = y0;
    for (std::size_t index = 0; x != x1 || y != y1; ++index) {
        f(x, y, index);
        // Both tests need the error from before this step, as the first branch changes err; when
        // both hold, the step is diagonal.
        int e2 = 2 * err;
        if (e2 > -dy) {
            err -= dy;
            x += sx;
        }
        if (e2 < dx) {
            err += dx;
            y += sy;
        }
    }
}

// On/off run lengths of the styled 1-pixel pens.
bool penShows(TPenStyle style, std::size_t index) {
    switch (style) {
    // 18 pixels on and 6 off: indexes 0 to 17 show, 18 to 23 do not. Dots are 3 on and 3 off.
    case psDash: return index % 24 < 18;
    case psDot: return index % 6 < 3;
    default: return true;
    }
}

}  // namespace

void TCanvas::FillRect(const TRect& r) {
    // An empty or inverted rectangle draws nothing. Since QRect takes a width and height, the
    // right and bottom edges stay out: Left 0 and Right 10 fill columns 0 to 9.
    if (brush_.Style == bsClear || r.Width() <= 0 || r.Height() <= 0) return;
    QColor color = QtColorOf(brush_.Color);
    impl_->paint([&](QPainter& p) { p.fillRect(QRect(r.Left, r.Top, r.Width(), r.Height()), color); });
}

// The frame is one pixel wide, lies inside the rectangle and takes the brush colour; the pen plays
// no part.
void TCanvas::FrameRect(const TRect& r) {
    if (brush_.Style == bsClear || r.Width() <= 0 || r.Height() <= 0) return;
    QColor color = QtColorOf(brush_.Color);
    impl_->paint([&](QPainter& p) {
        p.fillRect(QRect(r.Left, r.Top, r.Width(), 1), color);
        p.fillRect(QRect(r.Left, r.Bottom - 1, r.Width(), 1), color);
        p.fillRect(QRect(r.Left, r.Top, 1, r.Height()), color);
        p.fillRect(QRect(r.Right - 1, r.Top, 1, r.Height()), color);
    });
}

void TCanvas::Rectangle(const TRect& r) {
    if (r.Width() <= 0 || r.Height() <= 0) return;
    bool outline = pen_.Style != psClear;
    // The fill comes first so that the outline lands on top of it.
    if (brush_.Style != bsClear) {
        // Without an outline the filled area is one pixel smaller, as before.
        TRect inner = outline ? r : Rect(r.Left, r.Top, r.Right - 1, r.Bottom - 1);
        if (inner.Width() > 0 && inner.Height() > 0) {
            QColor fill = QtColorOf(brush_.Color);
            impl_->paint([&](QPainter& p) { p.fillRect(QRect(inner.Left, inner.Top, inner.Width(), inner.Height()), fill); });
        }
    }
    if (!outline) return;
    if (pen_.Style == psSolid) {
        // The pen is centred on the outermost pixels of the rectangle.
        int w = std::max(pen_.Width, 1), a = w / 2;
        QColor color = QtColorOf(pen_.Color);
        // These are the top left corners of the four strips. For a rectangle from 0 to 10 and a
        // pen of 3, a is 1, so l is -1 and rr is 8: the left strip covers columns -1 to 1 and the
        // right one 8 to 10, centred on 0 and 9. The horizontal strips are 8 + 1 + 3 = 12 long and
        // so fill the corners.
        int l = r.Left - a, t = r.Top - a, rr = r.Right - 1 - a, b = r.Bottom - 1 - a;
        impl_->paint([&](QPainter& p) {
            p.fillRect(QRect(l, t, rr - l + w, w), color);
            p.fillRect(QRect(l, b, rr - l + w, w), color);
            p.fillRect(QRect(l, t, w, b - t + w), color);
            p.fillRect(QRect(rr, t, w, b - t + w), color);
        });
        return;
    }
    // Other styles go through LineTo, which moves the pen position, so it is put back afterwards.
    // As each line omits its end point, the next side draws that corner; the dash pattern restarts
    // on each side.
    TPoint saved = penPos_;
    MoveTo(r.Left, r.Top);
    LineTo(r.Right - 1, r.Top);
    LineTo(r.Right - 1, r.Bottom - 1);
    LineTo(r.Left, r.Bottom - 1);
    LineTo(r.Left, r.Top);
    penPos_ = saved;
}

void TCanvas::MoveTo(int x, int y) { penPos_ = TPoint{x, y}; }

void TCanvas::LineTo(int x, int y) {
    TPoint from = penPos_;
    // The position moves even when a clear pen draws nothing, so a chain of LineTo calls stays
    // connected.
    penPos_ = TPoint{x, y};
    if (pen_.Style == psClear) return;
    QColor color = QtColorOf(pen_.Color);
    int width = std::max(pen_.Width, 1);
    if (QImage* image = impl_->image()) {
        // Straight into the pixels, with no allocation: a wider pen covers a
        // width x width square around each pixel of the line (styles apply
        // to 1-pixel pens only).
        QRgb rgb = color.rgb();
        QRect area = impl_->area();
        QPoint offset = impl_->offset();
        // The square's reach to either side: width 1 gives 0 to 0, width 2 gives -1 to 0, width 3
        // gives -1 to 1.
        int low = -(width / 2), high = width - 1 - width / 2;
        TPenStyle style = pen_.Style;
        forEachLinePixel(from.x, from.y, x, y, [&](int px, int py, std::size_t index) {
            if (width == 1 && !penShows(style, index)) return;
            for (int dy = low; dy <= high; ++dy) {
                int iy = py + dy + offset.y();
                // The raw writes below have no bounds check of their own, so rows and columns
                // outside the area are skipped here. QRect's bottom() and right() are the last
                // pixels inside, hence the comparisons that include them.
                if (iy < area.top() || iy > area.bottom()) continue;
                QRgb* line = reinterpret_cast<QRgb*>(image->scanLine(iy));
                for (int dx = low; dx <= high; ++dx) {
                    int ix = px + dx + offset.x();
                    if (ix >= area.left() && ix <= area.right()) line[ix] = rgb;
                }
            }
        });
        return;
    }
    if (width > 1) {
        impl_->paint([&](QPainter& p) {
            // The flat cap keeps a wide line from reaching past its end points.
            p.setPen(QPen(color, width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
            p.drawLine(from.x, from.y, x, y);
        });
        return;
    }
    // Without direct pixels, the covered points are collected first and go to the painter in one
    // call, which gives the same pixel choice and dash pattern as the direct path.
    std::vector<QPoint> shown;
    forEachLinePixel(from.x, from.y, x, y, [&](int px, int py, std::size_t index) {
        if (penShows(pen_.Style, index)) shown.emplace_back(px, py);
    });
    if (shown.empty()) return;
    impl_->paint([&](QPainter& p) {
        p.setPen(QPen(color, 1));
        p.drawPoints(shown.data(), static_cast<int>(shown.size()));
    });
}

void TCanvas::Draw(int x, int y, const TGraphic& g) {
    if (g.Empty()) return;
    QImage image = QtPaintImageOf(g);
    impl_->paint([&](QPainter& p) { p.drawImage(x, y, image); });
}

void TCanvas::StretchDraw(const TRect& r, const TGraphic& g) {
    if (g.Empty() || r.Width() <= 0 || r.Height() <= 0) return;
    QImage image = QtDrawImageOf(g);
    impl_->paint([&](QPainter& p) {
        // No smoothing, so enlarged pixels keep hard edges and no blended colours appear.
        p.setRenderHint(QPainter::SmoothPixmapTransform, false);
        p.drawImage(QRect(r.Left, r.Top, r.Width(), r.Height()), image);
    });
}

// Returns the advance width of the unrotated text, whatever the escapement or clip.
int QtCanvasText(TCanvas& canvas, int x, int y, const QString& text, const QRect* clip) {
    QFont font = QtFontOf(canvas.Font());
    QFontMetrics metrics(font);
    int width = metrics.horizontalAdvance(text);
    QColor ink = QtColorOf(canvas.Font().Color());
    QColor back = QtColorOf(canvas.Brush().Color);
    bool opaque = canvas.Brush().Style != bsClear;
    int escapement = canvas.Font().Escapement();
    canvas.Internal().paint([&](QPainter& p) {
        // Set before any rotation, so the clip is in the canvas's own coordinates; it narrows a
        // clip already in force.
        if (clip) p.setClipRect(*clip, Qt::IntersectClip);
        int left = x, top = y;
        if (escapement % 3600 != 0) {
            // The cell's top-left corner stays at (x, y); the text turns about it.
            p.translate(x, y);
            // Escapement counts tenths of a degree counter-clockwise while QPainter turns
            // clockwise, hence the sign: 900 becomes rotate(-90).
            p.rotate(-escapement / 10.0);
            left = top = 0;
        }
        if (opaque) p.fillRect(QRect(left, top, width, metrics.height()), back);
        p.setFont(font);
        p.setPen(ink);
        // drawText expects the baseline, so the ascent is added to get from the top of the cell to
        // it.
        p.drawText(left, top + metrics.ascent(), text);
    });
    return width;
}

void TCanvas::TextOut(int x, int y, const String& text) {
    int width = QtCanvasText(*this, x, y, QString::fromUtf8(text), nullptr);
    // The pen position ends up right of the text at the same y, also for rotated text.
    penPos_ = TPoint{x + width, y};
}

int TCanvas::TextWidth(const String& text) {
    return QFontMetrics(QtFontOf(font_)).horizontalAdvance(QString::fromUtf8(text));
}

// The height depends on the font alone, so an empty text has the full line height.
int TCanvas::TextHeight(const String&) { return QFontMetrics(QtFontOf(font_)).height(); }

TColor TCanvas::Pixel(int x, int y) const {
    const QImage* image = impl_->image();
    QPoint at = QPoint(x, y) + impl_->offset();
    // A canvas that works through a painter can still be read if the painter draws on a QImage;
    // the device type is tested first because the cast below relies on it.
    if (!image && impl_->painter && impl_->painter->device() &&
        impl_->painter->device()->devType() == QInternal::Image)
        image = static_cast<const QImage*>(impl_->painter->device());
    // -1 marks a point outside the image or a target whose pixels cannot be read.
    if (!image || !image->rect().contains(at)) return -1;
    QRgb p = image->pixel(at);
    return RGB(qRed(p), qGreen(p), qBlue(p));
}

void TCanvas::SetPixel(int x, int y, TColor c) {
    QColor color = QtColorOf(c);
    if (QImage* image = impl_->image()) {
        QPoint at = QPoint(x, y) + impl_->offset();
        // The area test must come first, as scanLine and the index after it would otherwise reach
        // outside the pixels.
        if (impl_->area().contains(at)) reinterpret_cast<QRgb*>(image->scanLine(at.y()))[at.x()] = color.rgb();
        return;
    }
    impl_->paint([&](QPainter& p) { p.fillRect(QRect(x, y, 1, 1), color); });
}
