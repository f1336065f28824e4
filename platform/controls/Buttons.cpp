// Push buttons with a glyph, and flat speed buttons drawn on their parent.
#include "platform/controls/Buttons.h"

#include "platform/controls/QtControls.h"
#include "platform/graphics/QtGraphics.h"

#include <QIcon>
#include <QPointer>
#include <QPixmap>
#include <QPushButton>
#include <QVariant>

#include <algorithm>

// Two kinds of picture button take different routes to the screen. TBitBtn gives its QPushButton
// ready-made icons: its setters and Loaded end in GlyphChanged, which cuts the glyph strip into
// pictures and stores them for the press and release handlers. TSpeedButton paints frame, picture
// and caption itself in a painter callback. Its mouse handlers and a hover event filter only set
// flags in SpeedImpl and ask for a repaint, so the painter is the one place that decides how the
// button looks.
const TClassInfo& TBitBtn::StaticClassInfo() {
    static const TClassInfo info =
        ClassBuilder<TBitBtn, TButton>("TBitBtn")
            .object("Glyph", &TBitBtn::GlyphObject)
            .prop("NumGlyphs", &TBitBtn::SetNumGlyphs)
            .build();
    return info;
}

namespace {
// The constant exists for its initialiser, which registers the class during static initialisation.
// StaticClassInfo builds its table on first call, so the order of initialisation does not matter.
const bool bitBtnRegistered = RegisterClass(TBitBtn::StaticClassInfo());
}

TBitBtn::TBitBtn(TComponent* AOwner) : TButton(AOwner), glyph_(std::make_unique<TBitmap>()) {}

TBitBtn::~TBitBtn() = default;

TBitmap& TBitBtn::Glyph() { return *glyph_; }

void TBitBtn::SetGlyph(const TBitmap& value) {
    *glyph_ = value;
    // A 64 x 16 strip divides evenly and gives 4 pictures. A 40 x 16 or an 80 x 16 one (five
    // squares) leaves the count as it was. Testing h first avoids dividing by zero.
    int w = glyph_->Width(), h = glyph_->Height();
    if (h > 0 && w % h == 0 && w / h >= 1 && w / h <= 4) numGlyphs_ = w / h;
    GlyphChanged();
}

void TBitBtn::SetNumGlyphs(int value) {
    numGlyphs_ = std::clamp(value, 1, 4);
    GlyphChanged();
}

void TBitBtn::Loaded() {
    // The layout can fill the glyph through GlyphObject without passing SetGlyph, so the icons are
    // built once more when loading ends.
    TButton::Loaded();
    GlyphChanged();
}

void TBitBtn::GlyphChanged() {
    // The icons live in the widget, so it is created here if it does not exist yet.
    auto* b = dynamic_cast<QPushButton*>(Internal().ensureWidget());
    if (!b) return;
    if (glyph_->Empty()) {
        b->setIcon(QIcon());
        return;
    }
    // A glyph's lower-left colour is see-through.
    glyph_->SetTransparent(true);
    QImage image = QtDrawImageOf(*glyph_);
    // Never more pictures than pixel columns, so each is at least one pixel wide; an image of
    // width 0 still gives a count of 1 to divide by.
    int count = std::max(1, std::min(numGlyphs_, image.width()));
    int width = image.width() / count;
    // With 16-pixel pictures, index 2 is copied from x = 32 if the strip has three or more,
    // otherwise from x = 0.
    auto part = [&](int index) {
        return QPixmap::fromImage(image.copy(index < count ? index * width : 0, 0, width, image.height()));
    };
    QIcon up;
    up.addPixmap(part(0), QIcon::Normal);
    up.addPixmap(part(0), QIcon::Active);
    // Without a second picture Qt derives the disabled look from the normal one.
    if (count > 1) up.addPixmap(part(1), QIcon::Disabled);
    QIcon pressed;
    pressed.addPixmap(part(2), QIcon::Normal);
    pressed.addPixmap(part(2), QIcon::Active);
    b->setIcon(up);
    b->setIconSize(QSize(width, image.height()));
    // While the button is pressed it shows the third picture.
    b->setProperty("kelvaroUpIcon", QVariant::fromValue(up));
    b->setProperty("kelvaroPressedIcon", QVariant::fromValue(count > 2 ? pressed : up));
    // Connected once only. Later glyph changes just replace the two properties, which the handlers
    // read at each press and release; connecting again would pile up handlers.
    if (!pressedSignalsConnected_) {
        pressedSignalsConnected_ = true;
        QObject::connect(b, &QPushButton::pressed, b, [b] { b->setIcon(b->property("kelvaroPressedIcon").value<QIcon>()); });
        QObject::connect(b, &QPushButton::released, b, [b] { b->setIcon(b->property("kelvaroUpIcon").value<QIcon>()); });
    }
}

// ---- TSpeedButton -----------------------------------------------------------------------

namespace {

// Tells a speed button when the pointer enters or leaves it.
class HoverWatch : public QObject {
public:
    // The parent owns the watch, so it is freed with the widget at the latest.
    HoverWatch(QObject* parent, std::function<void(bool)> changed) : QObject(parent), changed_(std::move(changed)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::Enter) changed_(true);
        else if (e->type() == QEvent::Leave) changed_(false);
        // The base filter returns false, so the widget still receives the event.
        return QObject::eventFilter(watched, e);
    }

private:
    std::function<void(bool)> changed_;
};

// A raised (or, when sunken, pressed-in) one-pixel frame in the button-face colours.
void drawButtonFrame(QPainter& p, const QRect& r, bool sunken) {
    // The light lines stop one pixel short, which leaves the bottom-left and top-right corners to
    // the dark ones.
    QColor light = QtColorOf(clBtnHighlight), dark = QtColorOf(clBtnShadow);
    if (sunken) std::swap(light, dark);
    p.setPen(light);
    p.drawLine(r.left(), r.top(), r.right() - 1, r.top());
    p.drawLine(r.left(), r.top(), r.left(), r.bottom() - 1);
    p.setPen(dark);
    p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    p.drawLine(r.right(), r.top(), r.right(), r.bottom());
}

}  // namespace

struct TSpeedButton::SpeedImpl {
    bool pressed = false;  // the left button went down on it and is held
    bool inside = false;   // the pointer is over it
    // Becomes null if the widget frees the watch first, which makes the delete in the destructor
    // harmless.
    QPointer<QObject> hoverWatch;
};

const TClassInfo& TSpeedButton::StaticClassInfo() {
    static const TClassInfo info = ClassBuilder<TSpeedButton, TGraphicControl>("TSpeedButton")
                                       .object("Glyph", &TSpeedButton::GlyphObject)
                                       .prop("Flat", &TSpeedButton::SetFlat)
                                       .build();
    return info;
}

namespace {
const bool speedButtonRegistered = RegisterClass(TSpeedButton::StaticClassInfo());
}

TSpeedButton::TSpeedButton(TComponent* AOwner)
    : TGraphicControl(AOwner), speed_(std::make_unique<SpeedImpl>()), glyph_(std::make_unique<TBitmap>()) {
    Impl& d = Internal();
    d.usesSurface = false;
    d.width = 23;
    d.height = 22;
    // The widget has to exist first: it is both the parent of the watch and the object watched.
    QWidget* w = d.ensureWidget();
    speed_->hoverWatch = new HoverWatch(w, [this](bool in) {
        speed_->inside = in;
        Invalidate();
    });
    w->installEventFilter(speed_->hoverWatch);
    d.painter = [this](QPainter& p, const QRect&) {
        QRect r(0, 0, Width(), Height());
        // Dragging off the button with the mouse button held lets it up again; dragging back
        // presses it in.
        bool down = speed_->pressed && speed_->inside;
        if (!flat_ || down || (speed_->inside && Enabled())) drawButtonFrame(p, r, down);
        int shift = down ? 1 : 0;
        QString text = QString::fromUtf8(Caption());
        QImage image;
        if (!glyph_->Empty()) {
            // Works on a copy, so painting does not alter the glyph's own transparency setting.
            TBitmap picture = *glyph_;
            // A glyph's lower-left colour is see-through.
            picture.SetTransparent(true);
            image = QtDrawImageOf(picture);
        }
        QFont font = QtFontOf(Font());
        QFontMetrics fm(font);
        int textWidth = text.isEmpty() ? 0 : fm.horizontalAdvance(text);
        int gap = (!image.isNull() && textWidth > 0) ? 4 : 0;
        int total = image.width() + gap + textWidth;
        // A 16-pixel glyph without caption on a 23-pixel button starts at (23 - 16) / 2 = 3, or at
        // 4 while pressed.
        int x = (r.width() - total) / 2 + shift;
        if (!image.isNull()) {
            int y = (r.height() - image.height()) / 2 + shift;
            if (!Enabled()) p.setOpacity(0.35);
            p.drawImage(x, y, image);
            // Restored so that the caption is not faded too; a disabled caption is greyed by its
            // colour.
            p.setOpacity(1.0);
            x += image.width() + gap;
        }
        if (textWidth > 0) {
            p.setFont(font);
            p.setPen(QtColorOf(Enabled() ? Font().Color() : clGrayText));
            p.drawText(QRect(x, shift, textWidth, r.height()), Qt::AlignVCenter | Qt::AlignLeft, text);
        }
    };
}

TSpeedButton::~TSpeedButton() {
    // The widget outlives the button for a moment; it must not report to it.
    delete speed_->hoverWatch.data();
}

TBitmap& TSpeedButton::Glyph() {
    // Whatever the caller draws or loads shows at the next paint.
    Invalidate();
    return *glyph_;
}

void TSpeedButton::SetGlyph(const TBitmap& value) {
    *glyph_ = value;
    Invalidate();
}

void TSpeedButton::SetFlat(bool value) {
    flat_ = value;
    Invalidate();
}

void TSpeedButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (Button == mbLeft) {
        speed_->pressed = true;
        // The press itself proves that the pointer is here, even if no enter event was seen.
        speed_->inside = true;
        Invalidate();
    }
    TGraphicControl::MouseDown(Button, Shift, X, Y);
}

void TSpeedButton::MouseMove(TShiftState Shift, int X, int Y) {
    // While a button is held, moves also arrive from outside the widget, so the position is
    // tested. On a 23-pixel button x = 22 is inside and x = 23 is not.
    bool in = X >= 0 && Y >= 0 && X < Width() && Y < Height();
    if (in != speed_->inside) {
        speed_->inside = in;
        Invalidate();
    }
    TGraphicControl::MouseMove(Shift, X, Y);
}

void TSpeedButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    // Releasing another mouse button leaves a left press in force.
    if (Button == mbLeft && speed_->pressed) {
        speed_->pressed = false;
        Invalidate();
    }
    TGraphicControl::MouseUp(Button, Shift, X, Y);
}
