// Platform-internal: the Qt side of colours, fonts, pictures and canvases.
// Include only from platform .cpp files.
//
// Every graphic keeps its decoded pixels in a QImage: Format_RGB32 for
// bitmaps and JPEG pictures, Format_ARGB32 for icons (alpha 0 where the mask
// makes a pixel see-through). A canvas draws either into a bitmap's image or
// through a QPainter that someone else owns (a control's paintEvent).
#pragma once

#include "platform/graphics/Graphics.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QStringList>

struct TGraphic::Impl {
    QImage image;
};

struct TCanvas::Impl {
    // Draws through this painter (not owned) when set ...
    QPainter* painter = nullptr;
    // ... else into this bitmap's pixels, with a painter per operation ...
    TBitmap* bitmap = nullptr;
    // ... else into this image (not owned): the canvas's (0, 0) lies at
    // `origin` of the image and nothing is drawn outside `clip` (image
    // coordinates). A graphic control draws so onto its parent's window.
    QImage* target = nullptr;
    QPoint origin;
    QRect clip;

    // Runs f with a painter in its default state (no antialiasing); the
    // external painter's own state is restored afterwards. Does nothing
    // when there is nothing to draw on.
    template <class F>
    void paint(F&& f) {
        if (painter) {
            painter->save();
            painter->setRenderHint(QPainter::Antialiasing, false);
            f(*painter);
            painter->restore();
        } else if (QImage* img = image()) {
            QPainter p(img);
            if (target) {
                p.setClipRect(clip);
                p.translate(origin);
            }
            f(p);
        }
    }
    // The image behind the canvas, when it draws into pixels of its own.
    QImage* image() {
        if (target) return target->isNull() ? nullptr : target;
        return bitmap && !bitmap->MutablePixels().image.isNull() ? &bitmap->MutablePixels().image : nullptr;
    }
    // Where image() may be drawn on, in image coordinates; canvas point p is image point p + offset().
    QRect area() {
        QImage* img = image();
        if (!img) return {};
        return target ? clip.intersected(img->rect()) : img->rect();
    }
    QPoint offset() const { return target ? origin : QPoint(); }
};

// The decoded pixels of a graphic.
inline const QImage& QtImageOf(const TGraphic& g) { return g.Pixels().image; }
inline QImage& QtImageOf(TBitmap& b) { return b.MutablePixels().image; }
// What Canvas.Draw paints for a graphic: ARGB32, with the see-through pixels
// (the mask of an icon; the transparent colour of a transparent bitmap) at
// alpha 0. Use it for icons and glyphs of Qt widgets too.
QImage QtDrawImageOf(const TGraphic& g);
// What to draw for a graphic: its own pixels when it is opaque RGB32 with no
// see-through colour (no copy, and a plain copy onto the surface), else
// QtDrawImageOf.
QImage QtPaintImageOf(const TGraphic& g);
// Replaces a bitmap's pixels (converted to RGB32).
void QtSetBitmapImage(TBitmap& b, const QImage& image);

// A canvas that draws through painter, which must outlive every drawing
// call; SetCanvasPainter points an existing painter canvas at another one.
std::unique_ptr<TCanvas> NewPainterCanvas(QPainter* painter);
void SetCanvasPainter(TCanvas& canvas, QPainter* painter);

// Colours: system colours resolved first. clNone gives a transparent colour.
QColor QtColorOf(TColor c);
TColor ColorOfQt(const QColor& c);

// The Qt font for a font's properties: the face mapped to installed
// families (always ending in a CJK font), the pixel size from Height.
QFont QtFontOf(const TFont& f);

// The platform's font handle for a font's current properties (escapement
// included): one handle per distinct description, kept for the process.
HFONT PlatformFontHandle(const TFont& f);
// The live canvas behind a device context, or nullptr.
TCanvas* CanvasOfHandle(HDC hdc);
// Draws text with the canvas's font, turned by its escapement, the reference
// point (top-left of the first character cell) at (x, y); a brush other than
// bsClear fills the character cells first. Nothing is drawn outside `clip`
// when it is given. Returns the text's advance.
int QtCanvasText(TCanvas& canvas, int x, int y, const QString& text, const QRect* clip);
QStringList QtFontFamiliesOf(const String& face);
