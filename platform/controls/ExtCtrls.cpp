// Panels (painted through their canvas), images and timers.
#include "platform/controls/ExtCtrls.h"

#include "platform/controls/QtControls.h"
#include "platform/graphics/QtGraphics.h"

#include <QTimer>

#include <limits>

// ---- TPanel ----------------------------------------------------------------------------

const TClassInfo& TPanel::StaticClassInfo() {
    // Setters are registered rather than fields, so a value that arrives by name meets the same
    // limits as one set in code: a BevelWidth of 0 becomes 1.
    static const TClassInfo info = ClassBuilder<TPanel, TCustomControl>("TPanel")
                                       .enumeration("BevelOuter", &TPanel::SetBevelOuter, BevelIdents)
                                       .enumeration("BevelInner", &TPanel::SetBevelInner, BevelIdents)
                                       .prop("BevelWidth", &TPanel::SetBevelWidth)
                                       .prop("BorderWidth", &TPanel::SetBorderWidth)
                                       .enumeration("BorderStyle", &TPanel::SetBorderStyle, ControlBorderStyleIdents)
                                       .enumeration("Alignment", &TPanel::SetAlignment, AlignmentIdents)
                                       .build();
    return info;
}

namespace {
// The constant exists for its initialiser alone, which registers the class while static objects
// are set up.
const bool panelRegistered = RegisterClass(TPanel::StaticClassInfo());
}

TPanel::TPanel(TComponent* AOwner) : TCustomControl(AOwner) {
    Impl& d = Internal();
    d.width = 185;
    d.height = 41;
    d.style |= csAcceptsControls | csOpaque | csReplicatable;
}

// A change to or from bvNone alters the inset that AdjustClientRect computes, so the children are
// laid out again as well as the panel repainted. The setters of the inner bevel and of the two
// widths need both steps for the same reason.
void TPanel::SetBevelOuter(TPanelBevel value) {
    bevelOuter_ = value;
    Realign();
    Invalidate();
}

void TPanel::SetBevelInner(TPanelBevel value) {
    bevelInner_ = value;
    Realign();
    Invalidate();
}

// At least 1: a bevel is removed with bvNone, not with a width of zero.
void TPanel::SetBevelWidth(int value) {
    bevelWidth_ = std::max(value, 1);
    Realign();
    Invalidate();
}

void TPanel::SetBorderWidth(int value) {
    borderWidth_ = std::max(value, 0);
    Realign();
    Invalidate();
}

// Only the caption moves, the client area does not, so no Realign is needed.
void TPanel::SetAlignment(TAlignment value) {
    alignment_ = value;
    Invalidate();
}

// The type also holds styles meant for forms, such as bsDialog; here all but bsSingle count as
// bsNone. Normalising before the comparison makes bsDialog on a borderless panel a change of
// nothing.
void TPanel::SetBorderStyle(TBorderStyle value) {
    if (value != bsSingle) value = bsNone;
    if (borderStyle_ == value) return;
    borderStyle_ = value;
    Realign();
    Invalidate();
}

// Keeps aligned children off what Paint draws, so both must use up the same widths. With bsSingle,
// two bevels of width 2 and a BorderWidth of 4 the inset is 1 + 2 + 2 + 4 = 9, which leaves 167 x
// 23 of a 185 x 41 panel.
void TPanel::AdjustClientRect(TRect& rect) {
    int inset = borderWidth_ + (borderStyle_ == bsSingle ? 1 : 0);
    if (bevelOuter_ != bvNone) inset += bevelWidth_;
    if (bevelInner_ != bvNone) inset += bevelWidth_;
    rect.Left += inset;
    rect.Top += inset;
    rect.Right -= inset;
    rect.Bottom -= inset;
}

// Paints from the outside inwards: r starts as the whole panel and each layer shrinks it by what
// it used, so the order of the steps decides where the next layer lands and which room the caption
// gets.
void TPanel::Paint() {
    TCanvas& c = Canvas();
    TRect r = Rect(0, 0, Width(), Height());
    c.Brush().Style = bsSolid;
    c.Brush().Color = Color();
    c.FillRect(r);
    if (borderStyle_ == bsSingle) {
        c.Brush().Color = clWindowFrame;
        c.FrameRect(r);
        c.Brush().Color = Color();
        r = Rect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1);
    }
    // Draws one ring per pixel of width and shrinks the captured r after each. bvSpace draws
    // nothing but still shrinks r, so it takes the same room as a visible bevel.
    auto bevel = [&](TPanelBevel kind) {
        if (kind == bvNone) return;
        TColor topLeft = kind == bvLowered ? clBtnShadow : clBtnHighlight;
        TColor bottomRight = kind == bvLowered ? clBtnHighlight : clBtnShadow;
        for (int i = 0; i < bevelWidth_; ++i) {
            if (kind != bvSpace) {
                c.Pen().Color = topLeft;
                c.MoveTo(r.Left, r.Bottom - 1);
                c.LineTo(r.Left, r.Top);
                c.LineTo(r.Right - 1, r.Top);
                c.Pen().Color = bottomRight;
                c.LineTo(r.Right - 1, r.Bottom - 1);
                c.LineTo(r.Left, r.Bottom - 1);
            }
            r.Left++;
            r.Top++;
            r.Right--;
            r.Bottom--;
        }
    };
    bevel(bevelOuter_);
    r.Left += borderWidth_;
    r.Top += borderWidth_;
    r.Right -= borderWidth_;
    r.Bottom -= borderWidth_;
    bevel(bevelInner_);
    if (!Caption().empty()) {
        c.Font().Assign(Font());
        // A clear brush lets the text stand on the colour already filled in instead of on a box of
        // its own.
        c.Brush().Style = bsClear;
        int tw = c.TextWidth(Caption()), th = c.TextHeight(Caption());
        int x = alignment_ == taLeftJustify    ? r.Left
                : alignment_ == taRightJustify ? r.Right - tw
                                               : r.Left + (r.Width() - tw) / 2;
        c.TextOut(x, r.Top + (r.Height() - th) / 2, Caption());
    }
}

// ---- TImage ----------------------------------------------------------------------------

const TClassInfo& TImage::StaticClassInfo() {
    static const TClassInfo info = ClassBuilder<TImage, TGraphicControl>("TImage")
                                       .object("Picture", &TImage::PictureObject)
                                       .prop("AutoSize", &TImage::SetAutoSize)
                                       .prop("Stretch", &TImage::SetStretch)
                                       .prop("Center", &TImage::SetCenter)
                                       .prop("Transparent", &TImage::SetTransparent)
                                       .build();
    return info;
}

namespace {
const bool imageRegistered = RegisterClass(TImage::StaticClassInfo());
}

TImage::TImage(TComponent* AOwner) : TGraphicControl(AOwner), picture_(std::make_unique<TPicture>()) {
    Impl& d = Internal();
    d.usesSurface = false;
    d.width = 105;
    d.height = 105;
    d.style |= csReplicatable;
    // Changes made inside the picture, not only a new one through SetPicture, must also bring
    // size, transparency and display up to date.
    picture_->OnChange = [this](TObject*) { PictureChanged(); };
    d.painter = [this](QPainter& p, const QRect&) {
        TGraphic* g = picture_->Graphic();
        if (!g || g->Empty()) return;
        TRect r = DestRect();
        // An unstretched picture may be larger than the control and would otherwise paint beyond
        // it.
        p.setClipRect(0, 0, Width(), Height());
        QImage image = QtPaintImageOf(*g);
        if (dynamic_cast<TIcon*>(g) || (r.Width() == g->Width() && r.Height() == g->Height()))
            p.drawImage(r.Left, r.Top, image);  // icons keep their own size
        else
            p.drawImage(QRect(r.Left, r.Top, r.Width(), r.Height()), image);
    };
}

TImage::~TImage() = default;

TPicture& TImage::Picture() { return *picture_; }

void TImage::SetPicture(const TPicture& value) {
    // Assigning the picture to itself has nothing to copy and is left out.
    if (&value == picture_.get()) return;
    picture_->Assign(value);
    PictureChanged();
}

// Switching it off keeps the present bounds; the size from before AutoSize is not restored.
void TImage::SetAutoSize(bool value) {
    autoSize_ = value;
    AdjustSize();
}

void TImage::SetStretch(bool value) {
    stretch_ = value;
    Invalidate();
}

void TImage::SetCenter(bool value) {
    center_ = value;
    Invalidate();
}

// Icons are passed over here and in PictureChanged; the flag is handed to other graphics only.
void TImage::SetTransparent(bool value) {
    transparent_ = value;
    if (TGraphic* g = picture_->Graphic())
        if (!dynamic_cast<TIcon*>(g)) g->SetTransparent(value);
    Invalidate();
}

// Stretch replaces the picture's size before centring, so the offsets then become 0. A 32 x 32
// picture centred in 105 x 105 gets dx = 73 / 2 = 36 and spans 36 to 68; one 205 wide gets dx =
// -50 and loses both sides to the clipping.
TRect TImage::DestRect() {
    int w = picture_->Width(), h = picture_->Height();
    int cw = Width(), ch = Height();
    if (stretch_) {
        w = cw;
        h = ch;
    }
    TRect r = Rect(0, 0, w, h);
    if (center_) {
        int dx = (cw - w) / 2, dy = (ch - h) / 2;
        r = Rect(dx, dy, dx + w, dy + h);
    }
    return r;
}

void TImage::AdjustSize() {
    // A picture without a size leaves the control's bounds alone instead of collapsing them to
    // nothing.
    if (autoSize_ && picture_->Width() > 0 && picture_->Height() > 0)
        SetBounds(Left(), Top(), picture_->Width(), picture_->Height());
}

// A newly assigned graphic does not know the control's Transparent setting, so it is applied again
// before resizing and repainting.
void TImage::PictureChanged() {
    if (TGraphic* g = picture_->Graphic())
        if (!dynamic_cast<TIcon*>(g)) g->SetTransparent(transparent_);
    AdjustSize();
    Invalidate();
}

// ---- TTimer ----------------------------------------------------------------------------

struct TTimer::Impl {
    QTimer timer;
};

const TClassInfo& TTimer::StaticClassInfo() {
    static const TClassInfo info =
        ClassBuilder<TTimer, TComponent>("TTimer")
            .prop("Enabled", &TTimer::SetEnabled)
            .prop("Interval", &TTimer::SetInterval)
            .event("OnTimer", &TTimer::SetOnTimer)
            // Design-time placement of a non-visual component.
            .ignored({"Left", "Top"})
            .build();
    return info;
}

namespace {
const bool timerRegistered = RegisterClass(TTimer::StaticClassInfo());
}

// The connection ends with the QTimer, which impl_ owns, so the captured this is not called after
// destruction. A new timer is enabled at 1000 ms but stays idle until a handler is set.
TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner), impl_(std::make_unique<Impl>()) {
    QObject::connect(&impl_->timer, &QTimer::timeout, [this] {
        Guarded([this] {
            if (onTimer_) onTimer_(this);
        });
    });
}

TTimer::~TTimer() = default;

void TTimer::SetEnabled(bool value) {
    enabled_ = value;
    UpdateTimer();
}

void TTimer::SetInterval(unsigned value) {
    interval_ = value;
    UpdateTimer();
}

void TTimer::SetOnTimer(TNotifyEvent value) {
    onTimer_ = std::move(value);
    UpdateTimer();
}

// Stops first on each call, so setting any of the three properties starts a full new period, even
// with an unchanged value.
void TTimer::UpdateTimer() {
    impl_->timer.stop();
    if (!enabled_ || interval_ == 0 || !onTimer_) return;
    // The toolkit holds periods up to INT_MAX milliseconds and needs an event loop in this thread.
    if (interval_ <= static_cast<unsigned>(std::numeric_limits<int>::max()))
        impl_->timer.start(static_cast<int>(interval_));
    // One test covers both failures: an interval such as 3000000000, for which start was skipped
    // above, and a start that the toolkit refused.
    if (!impl_->timer.isActive()) throw EOutOfResources("Not enough timers available");
}
