// Tool bars, tool buttons and cool bars: their layout and painting. The
// drop-downs of tool buttons linked to menu items are in ToolBarDropDown.cpp.
#include "platform/controls/ComCtrls.h"

#include "platform/controls/Menus.h"
#include "platform/controls/QtControls.h"
#include "platform/controls/QtToolBar.h"
#include "platform/graphics/QtGraphics.h"

#include <QCursor>
#include <QFontMetrics>

#include <algorithm>

namespace {

// How many pixels the edges take on each side.
struct Insets {
    // An edge that is not asked for keeps 0 and takes no room.
    int left = 0, top = 0, right = 0, bottom = 0;
};

// Every chosen edge is as thick as the number of styles other than esNone. With both lines set and
// only ebTop in the borders, top is 2 and the other sides stay 0.
Insets edgeInsets(TEdgeBorders borders, TEdgeStyle inner, TEdgeStyle outer) {
    int w = (inner != esNone ? 1 : 0) + (outer != esNone ? 1 : 0);
    Insets in;
    if (borders & ebLeft) in.left = w;
    if (borders & ebTop) in.top = w;
    if (borders & ebRight) in.right = w;
    if (borders & ebBottom) in.bottom = w;
    return in;
}

// A raised line is light at the top and left and dark at the bottom and
// right, a lowered one the other way round; the outer line lies outside.
void drawEdges(QPainter& p, QRect r, TEdgeBorders borders, TEdgeStyle inner, TEdgeStyle outer) {
    // The outer line is drawn first, then the rectangle shrinks by one pixel on the bordered
    // sides, so the inner line lands inside it. A style of esNone draws nothing and shrinks
    // nothing, which keeps the result in step with edgeInsets.
    for (TEdgeStyle style : {outer, inner}) {
        if (style == esNone) continue;
        QColor light = QtColorOf(clBtnHighlight), dark = QtColorOf(clBtnShadow);
        if (style == esLowered) std::swap(light, dark);
        if (borders & ebTop) p.fillRect(r.left(), r.top(), r.width(), 1, light);
        if (borders & ebLeft) p.fillRect(r.left(), r.top(), 1, r.height(), light);
        // Bottom and right come last and therefore own the corners they share with the top and
        // left lines.
        if (borders & ebBottom) p.fillRect(r.left(), r.bottom(), r.width(), 1, dark);
        if (borders & ebRight) p.fillRect(r.right(), r.top(), 1, r.height(), dark);
        r.adjust(borders & ebLeft ? 1 : 0, borders & ebTop ? 1 : 0, borders & ebRight ? -1 : 0,
                 borders & ebBottom ? -1 : 0);
    }
}

// A one-pixel frame: `topLeft` along the top and left, `bottomRight` along the rest.
void drawFrame(QPainter& p, const QRect& r, const QColor& topLeft, const QColor& bottomRight) {
    // Without this an empty rectangle would still get lines, since each fill is one pixel thick
    // whatever the size.
    if (r.width() <= 0 || r.height() <= 0) return;
    p.fillRect(r.left(), r.top(), r.width(), 1, topLeft);
    p.fillRect(r.left(), r.top(), 1, r.height(), topLeft);
    p.fillRect(r.left(), r.bottom(), r.width(), 1, bottomRight);
    p.fillRect(r.right(), r.top(), 1, r.height(), bottomRight);
}

// Room left and right of a caption on an auto-sized button.
constexpr int CaptionMargin = 4;

// The widget of a tool button: tracks the pointer for the hover frame.
class ToolButtonWidget : public ControlWidget<QWidget> {
public:
    explicit ToolButtonWidget(TToolButton* button) : ControlWidget<QWidget>(button) {}

protected:
    void enterEvent(QEnterEvent* e) override {
        ControlWidget<QWidget>::enterEvent(e);
        setHot(true);
    }
    void leaveEvent(QEvent* e) override {
        ControlWidget<QWidget>::leaveEvent(e);
        setHot(false);
    }

private:
    // Defined further down, because it needs the complete ButtonImpl.
    void setHot(bool hot);
};

}  // namespace

struct TToolButton::ButtonImpl {
    bool hot = false;      // the pointer is over the button
    bool pressed = false;  // the left button is held on it
};

void ToolButtonWidget::setHot(bool hot) {
    // Events that arrive when control_ is null or no tool button change nothing.
    auto* b = dynamic_cast<TToolButton*>(control_);
    if (!b) return;
    b->ButtonInternal().hot = hot;
    update();
}

// Sets the hover flag from the real cursor position instead of waiting for an enter or leave
// event. It does not repaint; a button without a widget keeps its flag.
void ToolButtonReadPointer(TToolButton* button) {
    if (QWidget* w = button->Internal().widget)
        button->ButtonInternal().hot = w->rect().contains(w->mapFromGlobal(QCursor::pos()));
}

// ---- TToolBar -------------------------------------------------------------------

const TClassInfo& TToolBar::StaticClassInfo() {
    static const TClassInfo info =
        ClassBuilder<TToolBar, TWinControl>("TToolBar")
            .prop("Flat", &TToolBar::SetFlat)
            .prop("ShowCaptions", &TToolBar::SetShowCaptions)
            .prop("Transparent", &TToolBar::SetTransparent)
            .set("EdgeBorders", &TToolBar::SetEdgeBorders, EdgeBorderIdents)
            .enumeration("EdgeInner", &TToolBar::SetEdgeInner, EdgeStyleIdents)
            .enumeration("EdgeOuter", &TToolBar::SetEdgeOuter, EdgeStyleIdents)
            .prop("AutoSize", &TToolBar::SetAutoSize)
            .prop("ButtonHeight", &TToolBar::SetButtonHeight)
            .prop("ButtonWidth", &TToolBar::SetButtonWidth)
            .build();
    return info;
}

TToolBar::TToolBar(TComponent* AOwner) : TWinControl(AOwner), bar_(std::make_unique<BarImpl>(this)) {
    Impl& d = Internal();
    d.width = 150;
    d.height = 29;
    d.style = csAcceptsControls | csCaptureMouse | csClickEvents | csSetCaption | csDoubleClicks | csMenuEvents;
    d.painter = [this](QPainter& p, const QRect&) {
        QRect r(0, 0, Width(), Height());
        // A transparent bar skips only the background; its edges are still drawn.
        if (!transparent_) p.fillRect(r, QtColorOf(Color()));
        drawEdges(p, r, edgeBorders_, edgeInner_, edgeOuter_);
    };
}

TToolBar::~TToolBar() {
    // Closed while the button list is still intact.
    bar_->close();
    // The buttons still on the bar are freed with it as its controls.
    bar_->buttons.clear();
}

int TToolBar::ButtonCount() const { return static_cast<int>(bar_->buttons.size()); }

TToolButton* TToolBar::Buttons(int index) const {
    if (index < 0 || index >= ButtonCount())
        throw EInvalidOperation("Button index out of bounds (" + std::to_string(index) + ")");
    return bar_->buttons[index];
}

// Flat changes only the painting, so nothing is laid out again. The buttons are separate controls
// and need their own repaint.
void TToolBar::SetFlat(bool value) {
    flat_ = value;
    Invalidate();
    for (TToolButton* b : bar_->buttons) b->Invalidate();
}

// Auto-sized buttons fall back to the common width when captions are hidden, so positions can
// change as well as the painting.
void TToolBar::SetShowCaptions(bool value) {
    showCaptions_ = value;
    ArrangeButtons();
    for (TToolButton* b : bar_->buttons) b->Invalidate();
}

void TToolBar::SetTransparent(bool value) {
    transparent_ = value;
    Invalidate();
}

// The edges take room from the client area, so the buttons move before the repaint. The two edge
// style setters work the same way.
void TToolBar::SetEdgeBorders(TEdgeBorders value) {
    edgeBorders_ = value;
    ArrangeButtons();
    Invalidate();
}

void TToolBar::SetEdgeInner(TEdgeStyle value) {
    edgeInner_ = value;
    ArrangeButtons();
    Invalidate();
}

void TToolBar::SetEdgeOuter(TEdgeStyle value) {
    edgeOuter_ = value;
    ArrangeButtons();
    Invalidate();
}

void TToolBar::SetAutoSize(bool value) {
    // Switching it on fits the bar to its content at once; switching it off keeps the present size
    // but limits button height to the bar again.
    autoSize_ = value;
    ArrangeButtons();
}

void TToolBar::SetButtonHeight(int value) {
    buttonHeight_ = std::max(value, 0);
    ArrangeButtons();
}

void TToolBar::SetButtonWidth(int value) {
    buttonWidth_ = std::max(value, 0);
    ArrangeButtons();
}

void TToolBar::GetChildren(const std::function<void(TComponent*)>& Proc, TComponent*) {
    for (TToolButton* b : bar_->buttons) Proc(b);
}

// dropButton counts only while a drop-down is open. The button's painter asks here to decide
// whether it looks pressed in.
TToolButton* TToolBar::DroppedButton() const { return bar_->dropDown ? bar_->dropButton : nullptr; }

void TToolBar::CloseDropDown() { bar_->close(); }

void TToolBar::InsertButton(TToolButton* Button) {
    auto& list = bar_->buttons;
    // A button already on the list keeps its place; a new one goes to the end. List order is the
    // order from left to right.
    if (std::find(list.begin(), list.end(), Button) == list.end()) list.push_back(Button);
    ArrangeButtons();
}

void TToolBar::RemoveButton(TToolButton* Button) {
    // The drop-down goes first, so it is not left open for a button that is no longer on the bar.
    if (bar_->dropButton == Button) bar_->close();
    auto& list = bar_->buttons;
    list.erase(std::remove(list.begin(), list.end(), Button), list.end());
    ArrangeButtons();
}

// One pass from left to right in a single row: visible tool buttons in list order, then the other
// visible controls, then the bar's own size if it is automatic. Setters, Resize, Loaded and the
// buttons themselves all end up here.
void TToolBar::ArrangeButtons() {
    // Resizing the bar below can lead back here through Resize; the flag stops that second pass. A
    // bar being destroyed is not laid out.
    if (bar_->arranging || (ComponentState() & csDestroying)) return;
    bar_->arranging = true;
    Insets in = edgeInsets(edgeBorders_, edgeInner_, edgeOuter_);
    int clientHeight = std::max(Height() - in.top - in.bottom, 0);
    // A fixed bar cuts its buttons to the room inside the edges: height 29 with 2 pixels of edge
    // at the top leaves 27, so a button height of 40 becomes 27. An automatic bar keeps 40 and
    // grows to 42 instead.
    int h = autoSize_ ? buttonHeight_ : std::min(buttonHeight_, clientHeight);
    int x = in.left;
    bool any = false;
    for (TToolButton* b : bar_->buttons) {
        // Hidden buttons leave no gap.
        if (!b->Visible()) continue;
        int w = buttonWidth_;
        // A caption 30 pixels wide makes a button of 30 + 2 * 4 = 38. Without captions, or without
        // the button's AutoSize, the common width holds.
        if (showCaptions_ && b->AutoSize()) {
            QFontMetrics fm(QtFontOf(b->Font()));
            w = fm.horizontalAdvance(ShownCaption(b->Caption())) + 2 * CaptionMargin;
        }
        b->SetBounds(x, in.top, w, h);
        x += w;
        any = true;
    }
    // Other controls (push buttons, inputs) follow, each keeping its own size.
    for (int i = 0; i < ControlCount(); ++i) {
        TControl* c = Controls(i);
        // Tool buttons are controls of the bar too, but the first loop has placed them.
        if (!c->Visible() || dynamic_cast<TToolButton*>(c)) continue;
        c->SetBounds(x, in.top, c->Width(), c->Height());
        x += c->Width();
        any = true;
    }
    // Three buttons of 23 with one-pixel edges left and right end at x = 70, so the bar becomes 71
    // wide. With nothing visible the old width stays, or the bar would shrink to nothing.
    if (autoSize_)
        SetBounds(Left(), Top(), any ? x + in.right : Width(), buttonHeight_ + in.top + in.bottom);
    bar_->arranging = false;
}

void TToolBar::AdjustSize() { ArrangeButtons(); }

// Without AutoSize the bar's height limits the button height, so a new size calls for a new
// layout.
void TToolBar::Resize() {
    ArrangeButtons();
    TWinControl::Resize();
}

void TToolBar::FontChanged() { ArrangeButtons(); }

void TToolBar::Loaded() {
    TWinControl::Loaded();
    // A last pass, now that all properties and buttons from the layout are in place.
    ArrangeButtons();
}

// ---- TToolButton ------------------------------------------------------------------

const TClassInfo& TToolButton::StaticClassInfo() {
    static const TClassInfo info = ClassBuilder<TToolButton, TGraphicControl>("TToolButton")
                                       .prop("AutoSize", &TToolButton::SetAutoSize)
                                       .prop("Grouped", &TToolButton::SetGrouped)
                                       .prop("Down", &TToolButton::SetDown)
                                       .ref("MenuItem", &TToolButton::SetMenuItem)
                                       .build();
    return info;
}

TToolButton::TToolButton(TComponent* AOwner)
    : TGraphicControl(AOwner), button_(std::make_unique<ButtonImpl>()) {
    Impl& d = Internal();
    d.usesSurface = false;
    d.width = 23;
    d.height = 22;
    // A widget class of its own brings the enter and leave events that set the hover flag. button_
    // is already built, because the widget and the painter both use it.
    d.attachWidget(new ToolButtonWidget(this));
    d.painter = [this](QPainter& p, const QRect&) {
        TToolBar* bar = ToolBar();
        // A button that is not on a tool bar is drawn as non-flat and with its caption.
        bool flat = bar && bar->Flat();
        bool captions = !bar || bar->ShowCaptions();
        QRect r(0, 0, Width(), Height());
        bool dropped = bar && bar->DroppedButton() == this;
        // Three things press it in: the Down property, its open drop-down, and a held left button,
        // the last only while the pointer is over it.
        bool sunken = down_ || dropped || (button_->pressed && button_->hot);
        // A flat button has a raised frame only under the pointer and when enabled; otherwise it
        // shows just its caption on the bar.
        bool raised = !sunken && (!flat || (button_->hot && Enabled()));
        QColor light = QtColorOf(clBtnHighlight), dark = QtColorOf(clBtnShadow);
        if (!flat) p.fillRect(r, QtColorOf(clBtnFace));
        if (sunken) drawFrame(p, r, dark, light);
        else if (raised) drawFrame(p, r, light, dark);
        if (!captions) return;
        p.setFont(QtFontOf(Font()));
        p.setPen(QtColorOf(Enabled() ? Font().Color() : clGrayText));
        // The caption moves one pixel down and right with the pressed-in frame.
        p.drawText(sunken ? r.translated(1, 1) : r, Qt::AlignCenter, ShownCaption(Caption()));
    };
}

TToolButton::~TToolButton() {
    // Takes the button off the list so the bar keeps no dangling pointer. ToolBar casts
    // dynamically, so a bar whose own destructor has already finished is not found and not called.
    if (TToolBar* bar = ToolBar()) bar->RemoveButton(this);
}

void TToolButton::SetAutoSize(bool value) {
    autoSize_ = value;
    if (TToolBar* bar = ToolBar()) bar->ArrangeButtons();
}

void TToolButton::SetDown(bool value) {
    down_ = value;
    Invalidate();
}

// item_ may point to a freed item; the token tells. Other code should ask here and not read item_
// directly.
TMenuItem* TToolButton::MenuItem() const { return itemAlive_.expired() ? nullptr : item_; }

// Copies the item's caption, check mark, enabled state, hint and visibility at the moment of
// linking. Passing null only cuts the link and leaves the button looking as it did.
void TToolButton::SetMenuItem(TMenuItem* value) {
    item_ = value;
    itemAlive_ = value ? value->AliveToken() : std::weak_ptr<bool>();
    if (!value) return;
    SetCaption(value->Caption());
    SetDown(value->Checked());
    SetEnabled(value->Enabled());
    SetHint(value->Hint());
    SetVisible(value->Visible());
}

// The parent is the only link to the bar, so this is null for any other kind of parent.
TToolBar* TToolButton::ToolBar() const { return dynamic_cast<TToolBar*>(Parent()); }

void TToolButton::SetParent(TWinControl* AParent) {
    // Returning early keeps the button's place; removing and inserting it again would send it to
    // the end.
    if (AParent == Parent()) return;
    // Must come before the parent changes, since ToolBar reads it. The new bar is told only
    // afterwards, so that its layout sees a button that already belongs to it.
    if (TToolBar* old = ToolBar()) old->RemoveButton(this);
    TGraphicControl::SetParent(AParent);
    if (auto* bar = dynamic_cast<TToolBar*>(AParent)) bar->InsertButton(this);
}

void TToolButton::SetVisible(bool value) {
    // A real change closes or opens the gap on the bar, so the buttons after it move.
    if (value == Visible()) return;
    TGraphicControl::SetVisible(value);
    if (TToolBar* bar = ToolBar()) bar->ArrangeButtons();
}

// Tells whether a drop-down was opened. Without a bar there is nothing to hang one on, so the
// linked item is clicked directly and the answer is false.
bool TToolButton::CheckMenuDropdown() {
    TToolBar* bar = ToolBar();
    if (!bar) {
        if (TMenuItem* item = MenuItem()) item->Click();
        return false;
    }
    return bar->bar_->track(this, false);
}

void TToolButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    // Handlers run by the base class or by a menu command may free this button. The token is a
    // local copy, so it can be checked after each such call before any member is touched.
    std::weak_ptr<bool> alive = Internal().alive;
    if (Button == mbLeft) {
        button_->pressed = true;
        Invalidate();
    }
    TGraphicControl::MouseDown(Button, Shift, X, Y);
    // The expiry test stands first because MenuItem reads members. Other mouse buttons and buttons
    // without a live item end here.
    if (alive.expired() || Button != mbLeft || !MenuItem()) return;
    if (CheckMenuDropdown() && !alive.expired()) {
        // The open drop-down shows the button pressed in; the release goes to it.
        button_->pressed = false;
    }
}

void TToolButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (Button == mbLeft) {
        // Cleared before the base class runs, and only for the left button.
        button_->pressed = false;
        Invalidate();
    }
    TGraphicControl::MouseUp(Button, Shift, X, Y);
}

void TToolButton::TextChanged() {
    // The width of an auto-sized button follows its caption, and the buttons to its right move
    // with it.
    if (TToolBar* bar = ToolBar()) bar->ArrangeButtons();
}

void TToolButton::FontChanged() {
    // The caption is measured in the button's font, so its width may differ now.
    if (TToolBar* bar = ToolBar()) bar->ArrangeButtons();
}

// ---- TCoolBar ---------------------------------------------------------------------

const TClassInfo& TCoolBand::StaticClassInfo() {
    static const TClassInfo info = ClassBuilder<TCoolBand, TPersistent>("TCoolBand")
                                       .ref("Control", &TCoolBand::SetControl)
                                       .prop("MinHeight", &TCoolBand::SetMinHeight)
                                       .prop("Width", &TCoolBand::SetWidth)
                                       .prop("ImageIndex", &TCoolBand::SetImageIndex)
                                       .prop("Visible", &TCoolBand::SetVisible)
                                       .prop("Text", &TCoolBand::SetText)
                                       .build();
    return info;
}

// Null once the control has been freed, so a band never hands out a dead pointer.
TControl* TCoolBand::Control() const { return controlAlive_.expired() ? nullptr : control_; }

void TCoolBand::SetControl(TControl* value) {
    control_ = value;
    // The band does not own the control; it only watches the control's life through this token.
    controlAlive_ = value ? std::weak_ptr<bool>(value->Internal().alive) : std::weak_ptr<bool>();
    bar_->BandsChanged();
}

void TCoolBand::SetMinHeight(int value) {
    minHeight_ = std::max(value, 0);
    bar_->BandsChanged();
}

void TCoolBand::SetVisible(bool value) {
    visible_ = value;
    bar_->BandsChanged();
}

// The larger of the two wins: a minimum of 25 with a control of 22 gives 25, with one of 30 it
// gives 30. A band without a live control has just its minimum.
int TCoolBand::Height() const {
    TControl* c = Control();
    return std::max(minHeight_, c ? c->Height() : 0);
}

namespace {

// Room that a band's line takes above and below it with bsSingle.
constexpr int BandLine = 1;

}  // namespace

const TClassInfo& TCoolBar::StaticClassInfo() {
    static const TClassInfo info =
        ClassBuilder<TCoolBar, TWinControl>("TCoolBar")
            .object("Bitmap", &TCoolBar::BitmapObject)
            .collection<TCoolBand>(
                "Bands", [](TCoolBar* self) { self->ClearBands(); }, [](TCoolBar* self) { return self->AddBand(); })
            .prop("AutoSize", &TCoolBar::SetAutoSize)
            .enumeration("BandBorderStyle", &TCoolBar::SetBandBorderStyle, ControlBorderStyleIdents)
            .enumeration("BandMaximize", &TCoolBar::SetBandMaximize,
                         {{"bmNone", bmNone}, {"bmClick", bmClick}, {"bmDblClick", bmDblClick}})
            .set("EdgeBorders", &TCoolBar::SetEdgeBorders, EdgeBorderIdents)
            .enumeration("EdgeInner", &TCoolBar::SetEdgeInner, EdgeStyleIdents)
            .enumeration("EdgeOuter", &TCoolBar::SetEdgeOuter, EdgeStyleIdents)
            .build();
    return info;
}

TCoolBar::TCoolBar(TComponent* AOwner) : TWinControl(AOwner), bitmap_(std::make_unique<TBitmap>()) {
    Impl& d = Internal();
    d.width = 150;
    d.height = 75;
    // Added to the style bits already there, while the tool bar replaces them.
    d.style |= csAcceptsControls;
    // Painted from back to front: background, band frames, then the edges on top.
    d.painter = [this](QPainter& p, const QRect&) {
        QRect r(0, 0, Width(), Height());
        if (bitmap_->Empty()) {
            p.fillRect(r, QtColorOf(Color()));
        } else {
            // Tiled from the cool bar's top-left corner.
            const QImage& image = QtImageOf(*bitmap_);
            // The loops advance by the image's own size, so an empty bitmap has to be turned away
            // above or they would not end.
            for (int y = 0; y < r.height(); y += image.height())
                for (int x = 0; x < r.width(); x += image.width()) p.drawImage(x, y, image);
        }
        Insets in = edgeInsets(edgeBorders_, edgeInner_, edgeOuter_);
        if (bandBorderStyle_ == bsSingle) {
            // Bands are stacked downwards from the top edge. The heights must be reckoned as in
            // AdjustSize, or the frames would not fit the bar: a band of 22 takes 24 with its two
            // lines.
            int y = in.top;
            for (const auto& band : bands_) {
                if (!band->Visible()) continue;
                int h = band->Height() + 2 * BandLine;
                // Dark at the top and left makes each band look sunken.
                drawFrame(p, QRect(in.left, y, r.width() - in.left - in.right, h), QtColorOf(clBtnShadow),
                          QtColorOf(clBtnHighlight));
                y += h;
            }
        }
        drawEdges(p, r, edgeBorders_, edgeInner_, edgeOuter_);
    };
}

TCoolBar::~TCoolBar() = default;

TBitmap& TCoolBar::Bitmap() { return *bitmap_; }

void TCoolBar::SetBitmap(const TBitmap& value) {
    // Passing back the reference from Bitmap skips the copy onto itself but still repaints, which
    // shows changes made directly in it.
    if (&value != bitmap_.get()) *bitmap_ = value;
    Invalidate();
}

TCoolBand* TCoolBar::Bands(int index) const {
    if (index < 0 || index >= BandCount())
        throw EInvalidOperation("Band index out of bounds (" + std::to_string(index) + ")");
    return bands_[index].get();
}

TCoolBand* TCoolBar::AddBand() {
    // The band gets the bar's address so that its setters can call BandsChanged. Each band is
    // allocated separately, so pointers to it stay valid when the vector grows.
    bands_.push_back(std::make_unique<TCoolBand>(this));
    BandsChanged();
    return bands_.back().get();
}

void TCoolBar::ClearBands() {
    // Frees the bands, so pointers obtained from Bands or AddBand are dead afterwards. With no
    // band left, AdjustSize keeps the current height.
    bands_.clear();
    BandsChanged();
}

void TCoolBar::SetAutoSize(bool value) {
    autoSize_ = value;
    AdjustSize();
}

void TCoolBar::SetBandBorderStyle(TBorderStyle value) {
    // Any value other than bsSingle is stored as bsNone.
    bandBorderStyle_ = value == bsSingle ? bsSingle : bsNone;
    BandsChanged();
}

void TCoolBar::SetEdgeBorders(TEdgeBorders value) {
    edgeBorders_ = value;
    BandsChanged();
}

void TCoolBar::SetEdgeInner(TEdgeStyle value) {
    edgeInner_ = value;
    BandsChanged();
}

void TCoolBar::SetEdgeOuter(TEdgeStyle value) {
    edgeOuter_ = value;
    BandsChanged();
}

// Common end of the band and edge setters: the height is settled first, then the bar is repainted
// even if its size did not change.
void TCoolBar::BandsChanged() {
    AdjustSize();
    Invalidate();
}

// Fits only the height; position and width stay. Visible bands of 22 and 25 with bsSingle take 24
// + 27, and one-pixel edges at top and bottom make 53.
void TCoolBar::AdjustSize() {
    if (!autoSize_ || (ComponentState() & csDestroying)) return;
    int total = 0;
    bool any = false;
    for (const auto& band : bands_) {
        if (!band->Visible()) continue;
        total += band->Height() + (bandBorderStyle_ == bsSingle ? 2 * BandLine : 0);
        any = true;
    }
    // Without a visible band the height is kept; the bar would otherwise collapse to its edges.
    if (!any) return;
    Insets in = edgeInsets(edgeBorders_, edgeInner_, edgeOuter_);
    SetBounds(Left(), Top(), Width(), total + in.top + in.bottom);
}

namespace {
// As each constant is initialised at program start, its class is registered, before main creates
// any form.
const bool toolBarRegistered = RegisterClass(TToolBar::StaticClassInfo());
const bool toolButtonRegistered = RegisterClass(TToolButton::StaticClassInfo());
const bool coolBarRegistered = RegisterClass(TCoolBar::StaticClassInfo());
}  // namespace
