// Graphic controls drawing outside their Paint. On the classic platform such
// a control draws straight onto its parent's window: the pixels land over
// any graphic sibling in that place and stay until that part of the window
// is painted anew. Here every control has a widget of its own, so a windowed
// control keeps one see-through layer above its graphic children (and below
// its windowed ones) that collects these drawings; painting a control anew
// clears its part of the layer.
#include "platform/controls/QtControls.h"

#include "platform/graphics/QtGraphics.h"

#include <algorithm>

namespace {

class DirectLayer : public QWidget {
public:
    explicit DirectLayer(QWidget* host) : QWidget(host) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        host->installEventFilter(this);
        fit(host->size());
        show();
    }

    QImage image;

    // Asks for the area to be shown once per screen update.
    void showArea(const QRect& area) {
        if (requested_.contains(area)) return;
        requested_ = requested_.united(area);
        update(area);
    }

    void clear(const QRect& area) {
        QRect r = area.intersected(image.rect());
        if (r.isEmpty()) return;
        for (int y = r.top(); y <= r.bottom(); ++y) {
            QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            std::fill(line + r.left(), line + r.right() + 1, QRgb(0));
        }
        update(r);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (watched == parentWidget() && e->type() == QEvent::Resize) fit(parentWidget()->size());
        return false;
    }
    void paintEvent(QPaintEvent* e) override {
        QPainter p(this);
        p.drawImage(e->rect(), image, e->rect());
        requested_ = QRect();
    }

private:
    void fit(const QSize& size) {
        setGeometry(0, 0, size.width(), size.height());
        if (image.size() == size) return;
        image = QImage(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
    }
    QRect requested_;
};

DirectLayer* layerOf(TControl::Impl& host) { return static_cast<DirectLayer*>(host.directLayer.data()); }

}  // namespace

TCanvas& TControl::Impl::parentCanvas() {
    if (!directCanvas) directCanvas = std::make_unique<TCanvas>(std::make_unique<TCanvas::Impl>());
    TCanvas::Impl& c = directCanvas->Internal();
    c.target = nullptr;
    if (!parent) return *directCanvas;  // no window to draw on: nothing shows
    Impl& host = parent->Internal();
    if (!host.directLayer) {
        host.directLayer = new DirectLayer(host.ensureWidget());
        host.restack();
    }
    DirectLayer* layer = layerOf(host);
    c.target = &layer->image;
    c.origin = QPoint(left, top);
    c.clip = QRect(left, top, width, height);
    if (visible) layer->showArea(c.clip);
    return *directCanvas;
}

void TControl::Impl::forgetDirectDrawing() {
    if (isWinControl) {
        if (DirectLayer* layer = layerOf(*this)) layer->clear(layer->image.rect());
        return;
    }
    if (!parent) return;
    if (DirectLayer* layer = layerOf(parent->Internal())) layer->clear(QRect(left, top, width, height));
}
