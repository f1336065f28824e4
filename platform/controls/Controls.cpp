// Controls over Qt widgets: geometry, the parent chain, inherited font,
// colour and hint, tab order, focus, z-order and painting. Mouse routing is in
// MouseRouting.cpp, key routing in KeyRouting.cpp, alignment in Align.cpp,
// cursors in Cursors.cpp.
#include "platform/controls/QtControls.h"

#include "platform/controls/Docking.h"
#include "platform/controls/Forms.h"
#include "platform/controls/Menus.h"
#include "platform/graphics/QtGraphics.h"

#include <QApplication>

#include <algorithm>
#include <functional>

// Runs the code through CallGuarded and logs a std::exception that still gets out of it. The
// caller carries on afterwards, so state set before the call can be put back after it, as paint
// does with inPaint.
void Guarded(const std::function<void()>& code) {
    try {
        CallGuarded(code);
    } catch (const std::exception& e) {
        // No exception box available: nothing may cross Qt's event loop.
        qWarning("Unhandled error: %s", e.what());
    }
}

// Drops each single '&' and turns a pair into one literal '&': "&Save && E&xit" becomes "Save &
// Exit". An '&' at the very end is dropped too, since the length is tested before the next
// character is read.
QString ShownCaption(const String& caption) {
    QString in = QString::fromUtf8(caption), out;
    for (qsizetype i = 0; i < in.size(); ++i) {
        if (in[i] == '&') {
            if (i + 1 < in.size() && in[i + 1] == '&') {
                out += '&';
                ++i;
            }
            continue;
        }
        out += in[i];
    }
    return out;
}

// Takes the part before the first '|': "Open|Opens a file" gives "Open". Without a '|', find
// returns npos and substr gives the whole hint.
String GetShortHint(const String& Hint) { return Hint.substr(0, Hint.find('|')); }

// A widget counts as inside itself; a null widget is inside nothing.
bool WidgetInside(const QWidget* w, const QWidget* ancestor) {
    for (; w; w = w->parentWidget())
        if (w == ancestor) return true;
    return false;
}

void PushInputPalette(QWidget* w, TControl* control) {
    if (!w) return;
    QPalette pal = w->palette();
    QColor text = QtColorOf(control->Font().Color());
    QColor base = QtColorOf(control->Color());
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) pal.setColor(g, QPalette::Text, text);
    // The background is set for the disabled group too, while the text colour above is not, so a
    // disabled input keeps the palette's own disabled text colour.
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        pal.setColor(g, QPalette::Base, base);
    w->setPalette(pal);
}

// Returns a sorted copy, so callers can reorder it without touching the z-order kept in
// `children`. The sort is stable: children with equal TabOrder stay in their `children` order.
std::vector<TWinControl*> TabOrderList(TControl* parent) {
    std::vector<TWinControl*> list;
    for (TControl* c : parent->Internal().children)
        if (c->Internal().isWinControl) list.push_back(static_cast<TWinControl*>(c));
    std::stable_sort(list.begin(), list.end(), [](TWinControl* a, TWinControl* b) {
        return a->Internal().tabOrder < b->Internal().tabOrder;
    });
    return list;
}

namespace {

// Puts the focus chain of the window holding `control` in tab order: depth
// first, every windowed control's children by TabOrder. Containers that take
// no focus (panels) are passed through, so their children follow one another
// in the panels' order.
void chainTabs(TControl* control) {
    // The chain is rebuilt from the topmost parent even when only a panel's children changed,
    // since the panel's neighbours link into it.
    TControl* root = control;
    while (root->Parent()) root = root->Parent();
    QWidget* previous = nullptr;
    std::function<void(TControl*)> walk = [&](TControl* parent) {
        for (TWinControl* c : TabOrderList(parent)) {
            QWidget* w = c->Internal().widget;
            if (w && w->focusPolicy() != Qt::NoFocus) {
                // Qt links tab order only between widgets of the same window. Where the window
                // changes, no link is made and the chain goes on from the new widget.
                if (previous && previous->window() == w->window()) QWidget::setTabOrder(previous, w);
                previous = w;
            }
            walk(c);
        }
    };
    walk(root);
}

// Numbers the children's TabOrder 0, 1, 2 ... in their order; with `chain`,
// the window's focus chain follows.
void renumberTabs(TControl* parent, bool chain = true) {
    // The sorted list is taken before any number is written. Gaps and ties vanish: 0, 2, 2, 5
    // becomes 0, 1, 2, 3, the two equal ones in `children` order.
    auto list = TabOrderList(parent);
    for (size_t i = 0; i < list.size(); ++i) list[i]->Internal().tabOrder = static_cast<int>(i);
    if (chain) chainTabs(parent);
}

}  // namespace

// ---- TControl::Impl -------------------------------------------------------------

TControl::Impl::Impl(TControl* s) : self(s) {
    // The callback holds this Impl's address, so the Impl must stay where it is; TControl keeps it
    // behind a unique_ptr.
    font.OnChange = [this](TObject*) { fontChangedByUser(); };
}

TControl::Impl::~Impl() = default;

// Takes over a widget and pushes the state stored so far into it. Setters called before a widget
// exists only store their values, and this is where those take effect. Forms skip the parent,
// geometry and visibility steps here.
void TControl::Impl::attachWidget(QWidget* w) {
    widget = w;
    w->setProperty(ControlProperty, QVariant::fromValue<quintptr>(reinterpret_cast<quintptr>(self)));
    // Without tracking, Qt reports mouse moves only while a button is held.
    w->setMouseTracking(true);
    if (!isForm) {
        // Must come before pushVisible: QWidget::setParent hides the widget, so it has to be shown
        // again afterwards.
        if (parent && parent->Internal().widget) w->setParent(parent->Internal().widget);
        pushGeometry();
        pushVisible();
    }
    pushEnabled();
    pushFont();
    pushHint();
    pushCursor();
}

// Makes a plain widget on first need, for a control that has not attached one of its own.
QWidget* TControl::Impl::ensureWidget() {
    if (!widget) attachWidget(new ControlWidget<QWidget>(self));
    return widget;
}

TControl* TControl::Impl::ownControl(const QWidget* w) {
    auto* link = dynamic_cast<const ControlWidgetLink*>(w);
    return link ? link->control() : nullptr;
}

// Climbs from the widget to the nearest one that belongs to a control, so a Qt widget nested
// inside a control's widget leads to that control. Null when none is found.
TControl* TControl::Impl::controlOf(const QWidget* w) {
    for (; w; w = w->parentWidget())
        if (TControl* c = ownControl(w)) return c;
    return nullptr;
}

void TControl::Impl::pushGeometry() {
    if (isForm) return FormPushGeometry(static_cast<TCustomForm*>(self));
    if (widget) widget->setGeometry(left, top, width, height);
}

void TControl::Impl::pushVisible() {
    if (isForm) return FormPushVisible(static_cast<TCustomForm*>(self));
    // A widget without a parent would open as a window of its own when shown, so a control stays
    // hidden until it has a parent, whatever its Visible says.
    if (widget) widget->setVisible(visible && parent != nullptr);
}

void TControl::Impl::pushEnabled() {
    // Pushes the control's own flag only; Qt itself disables the widgets inside a disabled one.
    if (widget) widget->setEnabled(enabled);
}

// Climbs while ParentShowHint is set and uses the showHint of the first control that does not
// inherit, or of the topmost one.
bool TControl::Impl::effectiveShowHint() const {
    if (!parentShowHint || !parent) return showHint;
    return parent->Internal().effectiveShowHint();
}

void TControl::Impl::pushHint() {
    if (!widget) return;
    // An empty string removes the tool tip, so turning hints off takes effect on a widget that
    // already had one.
    widget->setToolTip(effectiveShowHint() ? QString::fromUtf8(GetShortHint(hint)) : QString());
}

void TControl::Impl::pushCursor() {
    if (!widget) return;
    // Unsetting, rather than setting an arrow, lets the parent widget's cursor show through.
    if (cursor == crDefault) widget->unsetCursor();
    else widget->setCursor(QtCursorOf(cursor));
}

void TControl::Impl::pushFont() {
    if (widget) widget->setFont(QtFontOf(font));
}

// Raises the widgets one after another, so the last one raised ends on top and `children` reads
// from back to front within each kind. With children panel, label, edit, where only the label is
// not windowed, the stack from the bottom is label, panel, edit.
void TControl::Impl::restack() {
    // Controls without a window of their own lie below every windowed sibling.
    for (TControl* c : children)
        if (!c->Internal().isWinControl && c->Internal().widget) c->Internal().widget->raise();
    // Raised between the two loops, which puts it above the unwindowed controls and below the
    // windowed ones.
    if (directLayer) directLayer->raise();
    for (TControl* c : children)
        if (c->Internal().isWinControl && c->Internal().widget) c->Internal().widget->raise();
}

// Handles every change reported by the font's OnChange. A change that did not come from the parent
// ends the inheritance; then the control measures itself again and children that inherit the font
// take it over in turn.
void TControl::Impl::fontChangedByUser() {
    if (!takingParentFont) parentFont = false;
    pushFont();
    callFontChanged();
    callAdjustSize();
    self->Invalidate();
    for (TControl* c : children)
        if (c->Internal().parentFont) c->Internal().parentFontChanged();
}

void TControl::Impl::parentFontChanged() {
    if (!parent) return;
    // The flag is up during Assign so that fontChangedByUser does not mistake the copy for a font
    // of the control's own and clear parentFont.
    takingParentFont = true;
    font.Assign(parent->Font());
    takingParentFont = false;
}

// Writes the field directly because SetColor would clear parentColor. When the colour is already
// the parent's, the walk down stops here and nothing is repainted.
void TControl::Impl::parentColorChanged() {
    if (!parent) return;
    TColor c = parent->Color();
    if (c == color) return;
    color = c;
    callColorChanged();
    self->Invalidate();
    for (TControl* child : children)
        if (child->Internal().parentColor) child->Internal().parentColorChanged();
}

// No value is copied down: effectiveShowHint asks the parents each time, so only the tool tips
// need refreshing. Children with a ShowHint of their own are passed over, together with what they
// hold.
void TControl::Impl::parentShowHintChanged() {
    pushHint();
    for (TControl* c : children)
        if (c->Internal().parentShowHint) c->Internal().parentShowHintChanged();
}

// Follows a change of bounds; a mere move does nothing. The children are aligned before the Resize
// handler runs, so the handler sees them in their new places.
void TControl::Impl::sizeChanged(bool resized) {
    if (!resized) return;
    if (usesSurface) {
        surfacePaintPending = true;
        if (widget) widget->update();
    }
    if (isWinControl) static_cast<TWinControl*>(self)->Realign();
    // Alignment above still runs during loading, but Resize handlers do not, nor for a form that
    // has no handle yet.
    if (loading()) return;
    if (isForm && !static_cast<TWinControl*>(self)->HandleAllocated()) return;
    Guarded([this] { callResize(); });
}

// Draws through the control's own painter if it has one. Otherwise Paint runs only when a repaint
// is pending, and its result stays in the surface, so a widget that was merely uncovered is
// redrawn from the stored image.
void TControl::Impl::paint(QPainter& p, const QRect& rect) {
    if (painter) {
        Guarded([&] { painter(p, rect); });
        return;
    }
    if (!usesSurface || width <= 0 || height <= 0) return;
    if (!surface) surface = std::make_unique<TBitmap>(width, height);
    if (surface->Width() != width || surface->Height() != height) {
        surface->SetSize(width, height);
        surfacePaintPending = true;
    }
    if (surfacePaintPending) {
        // Cleared before Paint runs, so that an Invalidate made inside Paint sets it again and is
        // not lost.
        surfacePaintPending = false;
        // While this is set, TGraphicControl::Canvas gives the control's own surface instead of
        // the parent's canvas.
        inPaint = true;
        Guarded([this] { callPaint(); });
        inPaint = false;
    }
    p.drawImage(0, 0, QtImageOf(*surface));
}

// ---- TControl -------------------------------------------------------------------

const TClassInfo& TControl::StaticClassInfo() {
    // Built once, on the first call. Properties are bound to the public setters, so setting one by
    // name has the same side effects as setting it in code: naming Color, for instance, clears
    // ParentColor.
    static const TClassInfo info =
        ClassBuilder<TControl, TComponent>("TControl")
            .prop("Left", &TControl::SetLeft)
            .prop("Top", &TControl::SetTop)
            .prop("Width", &TControl::SetWidth)
            .prop("Height", &TControl::SetHeight)
            .prop("Visible", &TControl::SetVisible)
            .prop("Enabled", &TControl::SetEnabled)
            .enumeration("Align", &TControl::SetAlign, AlignIdents)
            .prop("Color", &TControl::SetColor)
            .prop("ParentColor", &TControl::SetParentColor)
            .object("Font", &TControl::FontObject)
            .prop("ParentFont", &TControl::SetParentFont)
            .prop("Caption", &TControl::SetCaption)
            .prop("Hint", &TControl::SetHint)
            .prop("ShowHint", &TControl::SetShowHint)
            .prop("ParentShowHint", &TControl::SetParentShowHint)
            .prop("Cursor", &TControl::SetCursor)
            .ref("PopupMenu", &TControl::SetPopupMenu)
            .enumeration("DragKind", &TControl::SetDragKind, {{"dkDrag", dkDrag}, {"dkDock", dkDock}})
            .enumeration("DragMode", &TControl::SetDragMode, {{"dmManual", dmManual}, {"dmAutomatic", dmAutomatic}})
            .event("OnClick", &TControl::OnClick)
            .event("OnDblClick", &TControl::OnDblClick)
            .event("OnResize", &TControl::OnResize)
            .event("OnMouseDown", &TControl::OnMouseDown)
            .event("OnMouseUp", &TControl::OnMouseUp)
            .event("OnMouseMove", &TControl::OnMouseMove)
            .build();
    return info;
}

TControl::TControl(TComponent* AOwner) : TComponent(AOwner), impl_(std::make_unique<Impl>(this)) {}

TControl::~TControl() {
    DockControlDestroyed(this);
    Impl& d = *impl_;
    *d.alive = false;
    if (!d.isWinControl) d.forgetDirectDrawing();
    ForgetMouseRouting(this);
    if (d.parent) {
        // The parent must not keep the pointer; its destructor also relies on this removal to end
        // its loop over the children.
        auto& siblings = d.parent->Internal().children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        // The space is given back to the siblings, unless the parent is itself being destroyed and
        // there is no point in aligning.
        if (d.align != alNone && !(d.parent->ComponentState() & csDestroying)) d.parent->Realign();
    }
    if (QWidget* w = d.widget) {
        // The widget may outlive the control until the event loop deletes it, so the ways back to
        // the control, the link and the property, are cut first. Without an application object no
        // event loop would carry out a deferred deletion, hence the direct delete below.
        if (auto* link = dynamic_cast<ControlWidgetLink*>(w)) link->detach();
        w->setProperty(ControlProperty, QVariant());
        w->hide();
        // Later: the widget may be inside one of its own event handlers now.
        if (QCoreApplication::instance()) w->deleteLater();
        else delete w;
    }
}

TWinControl* TControl::Parent() const { return impl_->parent; }

void TControl::SetParent(TWinControl* AParent) {
    Impl& d = *impl_;
    if (d.parent == AParent) return;
    // Checked before anything is changed, so a refused parent leaves the control where it was. The
    // walk starts at the new parent itself, which also catches a control being put into itself.
    for (TControl* p = AParent; p; p = p->Parent())
        if (p == this) throw EInvalidOperation("A control cannot have itself or its child as its parent");
    // Told while Parent() still gives the old parent.
    DockControlReparented(this, AParent);
    if (TWinControl* old = d.parent) {
        auto& siblings = old->Internal().children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        if (d.isWinControl) renumberTabs(old);
        if (d.align != alNone) old->Realign();
    }
    d.parent = AParent;
    QWidget* w = d.ensureWidget();
    if (AParent) {
        Impl& p = AParent->Internal();
        p.children.push_back(this);
        // The list already includes this control, so the number is past every position in use:
        // with siblings 0 and 1 it gets 3, and the renumbering below makes it 2. During loading it
        // stays so until a stored TabOrder replaces it or the parent's Loaded renumbers.
        if (d.isWinControl) d.tabOrder = static_cast<int>(TabOrderList(AParent).size());
        // Creates the parent's widget if need be. Reparenting hides this widget, so geometry and
        // visibility are pushed afterwards.
        if (!d.isForm) w->setParent(p.ensureWidget());
        d.pushGeometry();
        d.pushVisible();
        // Qt puts a newly added child on top; this moves an unwindowed control back below its
        // windowed siblings.
        p.restack();
        if (d.isWinControl && !d.loading()) renumberTabs(AParent);
        // Inherited values are pulled only now, because each of these reads them through the new
        // parent.
        if (d.parentFont) d.parentFontChanged();
        if (d.parentColor) d.parentColorChanged();
        if (d.parentShowHint) d.parentShowHintChanged();
        if (d.isWinControl && static_cast<TWinControl*>(this)->ParentCtl3D())
            d.ctl3D = AParent->Ctl3D();
        if (d.align != alNone) AParent->Realign();
    } else if (!d.isForm) {
        // Without a parent the widget counts as a top-level window, so it is hidden rather than
        // left on the screen.
        w->hide();
        w->setParent(nullptr);
    }
}

// A parent that is not a windowed control is ignored, since it cannot hold controls.
void TControl::SetParentComponent(TComponent* parent) {
    if (auto* w = dynamic_cast<TWinControl*>(parent)) SetParent(w);
}

int TControl::Left() const { return impl_->left; }
int TControl::Top() const { return impl_->top; }
int TControl::Width() const { return impl_->width; }
int TControl::Height() const { return impl_->height; }
// The four single setters go through SetBounds with the other three values unchanged, so clamping,
// alignment and resize handling happen in one place.
void TControl::SetLeft(int v) { SetBounds(v, impl_->top, impl_->width, impl_->height); }
void TControl::SetTop(int v) { SetBounds(impl_->left, v, impl_->width, impl_->height); }
void TControl::SetWidth(int v) { SetBounds(impl_->left, impl_->top, v, impl_->height); }
void TControl::SetHeight(int v) { SetBounds(impl_->left, impl_->top, impl_->width, v); }

// Stores and applies new bounds; a negative width or height becomes 0. Bounds equal to the present
// ones return at once, without aligning or resizing.
void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    Impl& d = *impl_;
    AWidth = std::max(AWidth, 0);
    AHeight = std::max(AHeight, 0);
    // Has to be worked out before the fields are overwritten; it tells sizeChanged a resize from a
    // mere move.
    bool resized = AWidth != d.width || AHeight != d.height;
    if (!resized && ALeft == d.left && ATop == d.top) return;
    if (!d.isWinControl) d.forgetDirectDrawing();
    d.left = ALeft;
    d.top = ATop;
    d.width = AWidth;
    d.height = AHeight;
    d.pushGeometry();
    // May set this control's bounds again, since the parent places its aligned children itself.
    if (d.align != alNone && d.parent) d.parent->Realign();
    d.sizeChanged(resized);
}

TRect TControl::BoundsRect() const {
    // In the parent's coordinates, with right and bottom just outside the control: Left 10 and
    // Width 50 give a right edge of 60.
    return Rect(impl_->left, impl_->top, impl_->left + impl_->width, impl_->top + impl_->height);
}

int TControl::ClientWidth() { return impl_->width; }
int TControl::ClientHeight() { return impl_->height; }
void TControl::SetClientWidth(int v) { SetWidth(v); }
void TControl::SetClientHeight(int v) { SetHeight(v); }
// In the control's own coordinates, so it starts at 0, 0, unlike BoundsRect.
TRect TControl::ClientRect() { return Rect(0, 0, ClientWidth(), ClientHeight()); }

// Without a widget the point comes back unchanged.
TPoint TControl::ScreenToClient(const TPoint& point) const {
    QPoint p(point.x, point.y);
    if (QWidget* w = impl_->widget) p = w->mapFromGlobal(p);
    return TPoint{p.x(), p.y()};
}

TPoint TControl::ClientToScreen(const TPoint& point) const {
    QPoint p(point.x, point.y);
    if (QWidget* w = impl_->widget) p = w->mapToGlobal(p);
    return TPoint{p.x(), p.y()};
}

bool TControl::Visible() const { return impl_->visible; }

void TControl::SetVisible(bool value) {
    Impl& d = *impl_;
    if (d.visible == value) return;
    if (!d.isWinControl) d.forgetDirectDrawing();
    d.visible = value;
    d.pushVisible();
    if (d.align != alNone && d.parent) d.parent->Realign();
}

// True only if the control and all its parents are visible and the chain ends in a form without a
// parent. A form placed inside another control does not end the walk, and a chain whose top is not
// a form is not showing.
bool TControl::Showing() const {
    const TControl* c = this;
    for (; c; c = c->Parent()) {
        if (!c->Visible()) return false;
        if (c->Internal().isForm && !c->Parent()) return true;
    }
    return false;
}

bool TControl::Enabled() const { return impl_->enabled; }

void TControl::SetEnabled(bool value) {
    Impl& d = *impl_;
    if (d.enabled == value) return;
    d.enabled = value;
    d.pushEnabled();
    d.callEnabledChanged();
    Invalidate();
}

TAlign TControl::Align() const { return impl_->align; }

void TControl::SetAlign(TAlign value) {
    Impl& d = *impl_;
    if (d.align == value) return;
    d.align = value;
    if (d.parent) d.parent->Realign();
}

TColor TControl::Color() const { return impl_->color; }

void TControl::SetColor(TColor value) {
    Impl& d = *impl_;
    // Cleared before the comparison: setting the colour the control already has still ends its
    // following of the parent.
    d.parentColor = false;
    if (d.color == value) return;
    d.color = value;
    d.callColorChanged();
    Invalidate();
    for (TControl* c : d.children)
        if (c->Internal().parentColor) c->Internal().parentColorChanged();
}

bool TControl::ParentColor() const { return impl_->parentColor; }

// Turning it on takes the parent's colour at once; turning it off leaves the present colour in
// place.
void TControl::SetParentColor(bool value) {
    impl_->parentColor = value;
    if (value) impl_->parentColorChanged();
}

TFont& TControl::Font() { return impl_->font; }
bool TControl::ParentFont() const { return impl_->parentFont; }

void TControl::SetParentFont(bool value) {
    impl_->parentFont = value;
    if (value) impl_->parentFontChanged();
}

const String& TControl::Caption() const { return impl_->caption; }

void TControl::SetCaption(const String& value) {
    if (impl_->caption == value) return;
    impl_->caption = value;
    impl_->callTextChanged();
    impl_->callAdjustSize();
    Invalidate();
}

const String& TControl::Hint() const { return impl_->hint; }

void TControl::SetHint(const String& value) {
    impl_->hint = value;
    impl_->pushHint();
}

// Gives the value in effect, which may come from a parent, not the control's own stored flag.
bool TControl::ShowHint() const { return impl_->effectiveShowHint(); }

// Setting a value of its own ends the inheritance, even if the value is the same as the parent's.
void TControl::SetShowHint(bool value) {
    impl_->showHint = value;
    impl_->parentShowHint = false;
    impl_->parentShowHintChanged();
}

bool TControl::ParentShowHint() const { return impl_->parentShowHint; }

void TControl::SetParentShowHint(bool value) {
    impl_->parentShowHint = value;
    impl_->parentShowHintChanged();
}

TCursor TControl::Cursor() const { return impl_->cursor; }

void TControl::SetCursor(TCursor value) {
    impl_->cursor = value;
    impl_->pushCursor();
}

TControlStyle TControl::ControlStyle() const { return impl_->style; }
void TControl::SetControlStyle(TControlStyle value) { impl_->style = value; }
bool TControl::MouseCapture() const { return GetCaptureControl() == this; }

// Turning it off releases the capture only if this control holds it, so another control's capture
// is left alone.
void TControl::SetMouseCapture(bool value) {
    if (value) SetCaptureControl(this);
    else if (GetCaptureControl() == this) SetCaptureControl(nullptr);
}

void TControl::Invalidate() {
    Impl& d = *impl_;
    d.forgetDirectDrawing();
    // Without this flag the coming paint would only draw the stored surface again and Paint would
    // not run.
    if (d.usesSurface) d.surfacePaintPending = true;
    if (d.widget) d.widget->update();
}

void TControl::Repaint() {
    Invalidate();
    // repaint draws before returning, where the update made by Invalidate waits for the event
    // loop.
    if (QWidget* w = impl_->widget)
        if (w->isVisible()) w->repaint();
}

// Being last in `children` means being in front, but restack keeps windowed controls above the
// others, so an unwindowed control comes forward only among its own kind.
void TControl::BringToFront() {
    Impl& d = *impl_;
    if (!d.parent) {
        if (d.widget) d.widget->raise();
        return;
    }
    auto& siblings = d.parent->Internal().children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    siblings.push_back(this);
    d.parent->Internal().restack();
}

void TControl::SendToBack() {
    Impl& d = *impl_;
    if (!d.parent) {
        if (d.widget) d.widget->lower();
        return;
    }
    auto& siblings = d.parent->Internal().children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    // First in the list is raised first by restack, and so ends below the siblings of its kind.
    siblings.insert(siblings.begin(), this);
    d.parent->Internal().restack();
}

// Handles the message before returning, without a queue: WndProc passes it to Dispatch, and that
// to DefaultHandler.
std::intptr_t TControl::Perform(unsigned Msg, std::uintptr_t WParam, std::intptr_t LParam) {
    TMessage m;
    m.Msg = Msg;
    m.WParam = WParam;
    m.LParam = LParam;
    WndProc(m);
    return m.Result;
}

void TControl::WndProc(TMessage& Message) { Dispatch(Message); }
void TControl::Dispatch(TMessage& Message) { DefaultHandler(Message); }

void TControl::DefaultHandler(TMessage& Message) {
    switch (Message.Msg) {
    case WM_NCHITTEST: Message.Result = HTCLIENT; break;
    case WM_SYSCOMMAND:
        // Windows uses the low four bits of the command itself, so they are masked off: 0xF012
        // counts as SC_MOVE, 0xF010. A control without a parent is not moved this way.
        if ((Message.WParam & 0xFFF0) == SC_MOVE && impl_->parent) StartControlMove(this);
        break;
    default: break;
    }
}

void TControl::Click() {
    if (OnClick) OnClick(this);
}

void TControl::DblClick() {
    if (OnDblClick) OnDblClick(this);
}

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (OnMouseDown) OnMouseDown(this, Button, Shift, X, Y);
}

void TControl::MouseMove(TShiftState Shift, int X, int Y) {
    if (OnMouseMove) OnMouseMove(this, Shift, X, Y);
}

void TControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (OnMouseUp) OnMouseUp(this, Button, Shift, X, Y);
}

void TControl::Resize() {
    if (OnResize) OnResize(this);
}

void TControl::Loaded() {
    TComponent::Loaded();
    // Measured here because the size may depend on properties, such as caption and font, that were
    // still being read before.
    AdjustSize();
}

// ---- TWinControl -----------------------------------------------------------------

const TClassInfo& TWinControl::StaticClassInfo() {
    static const TClassInfo info = ClassBuilder<TWinControl, TControl>("TWinControl")
                                       .prop("TabOrder", &TWinControl::SetTabOrder)
                                       .prop("TabStop", &TWinControl::SetTabStop)
                                       .prop("Ctl3D", &TWinControl::SetCtl3D)
                                       .prop("ParentCtl3D", &TWinControl::SetParentCtl3D)
                                       .prop("DockSite", &TWinControl::SetDockSite)
                                       .event("OnKeyDown", &TWinControl::OnKeyDown)
                                       .event("OnKeyUp", &TWinControl::OnKeyUp)
                                       .event("OnKeyPress", &TWinControl::OnKeyPress)
                                       .build();
    return info;
}

// Marks the controls for which the casts to TWinControl in this code are valid.
TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) { Internal().isWinControl = true; }

TWinControl::~TWinControl() {
    DockControlDestroyed(this);
    // A windowed control frees the controls it holds, whoever owns them.
    auto& children = Internal().children;
    while (!children.empty()) {
        TControl* c = children.back();
        // Keeps the child's destructor from asking this half-destroyed parent to align its
        // remaining children.
        c->Internal().align = alNone;
        delete c;  // removes itself from `children` and from its owner
    }
}

int TWinControl::ControlCount() const { return static_cast<int>(Internal().children.size()); }

TControl* TWinControl::Controls(int index) const {
    if (index < 0 || index >= ControlCount())
        throw EInvalidOperation("Control index out of bounds (" + std::to_string(index) + ")");
    return Internal().children[index];
}

// A control contains itself; null gives false.
bool TWinControl::ContainsControl(const TControl* control) const {
    for (const TControl* c = control; c; c = c->Parent())
        if (c == this) return true;
    return false;
}

int TWinControl::TabOrder() const { return Internal().tabOrder; }

void TWinControl::SetTabOrder(int value) {
    Impl& d = Internal();
    // While a layout loads, its siblings may not be there yet: the stored
    // value is kept as it is, and the parent puts its children in order once
    // they are all loaded.
    if (!d.parent || d.loading()) {
        d.tabOrder = value;
        return;
    }
    auto list = TabOrderList(d.parent);
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    // Clamped after the control has been taken out, so the list's size means the last place.
    // Moving A to 5 in A, B, C leaves B, C, clamps 5 to 2 and gives B, C, A.
    value = std::clamp(value, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + value, this);
    // The new order must be in the tabOrder fields before renumberTabs runs, because it sorts by
    // them; that call then rebuilds the focus chain.
    for (size_t i = 0; i < list.size(); ++i) list[i]->Internal().tabOrder = static_cast<int>(i);
    renumberTabs(d.parent);
}

bool TWinControl::TabStop() const { return Internal().tabStop; }

void TWinControl::SetTabStop(bool value) {
    Internal().tabStop = value;
    // NoFocus makes chainTabs pass over the control; StrongFocus lets it take focus by Tab and by
    // click.
    if (QWidget* w = Internal().ensureWidget()) w->setFocusPolicy(value ? Qt::StrongFocus : Qt::NoFocus);
}

// Enabled and Visible report a control's own flags only, so each parent is asked as well. Showing
// adds that the chain must end in a form.
bool TWinControl::CanFocus() const {
    for (const TControl* c = this; c; c = c->Parent())
        if (!c->Visible() || !c->Enabled()) return false;
    return Showing();
}

bool TWinControl::Focused() const {
    QWidget* w = Internal().widget;
    return w && w->hasFocus();
}

void TWinControl::SetFocus() {
    if (!CanFocus()) throw EInvalidOperation("Cannot focus a disabled or invisible window");
    if (QWidget* w = Internal().widget) {
        // Qt gives a widget the keyboard only while its window is active, so the window is
        // activated first.
        w->activateWindow();
        w->setFocus(Qt::OtherFocusReason);
    }
}

bool TWinControl::Ctl3D() const { return Internal().ctl3D; }

// Ends the inheritance for this control, then has each inheriting child fetch the value again,
// which carries it on down through their own children.
void TWinControl::SetCtl3D(bool value) {
    Internal().ctl3D = value;
    Internal().parentCtl3D = false;
    for (TControl* c : Internal().children)
        if (c->Internal().isWinControl && c->Internal().parentCtl3D) static_cast<TWinControl*>(c)->SetParentCtl3D(true);
}

bool TWinControl::ParentCtl3D() const { return Internal().parentCtl3D; }

// Without a parent, or with false, only the flag is stored and the present ctl3D stays.
void TWinControl::SetParentCtl3D(bool value) {
    Internal().parentCtl3D = value;
    if (value && Parent()) {
        Internal().ctl3D = Parent()->Ctl3D();
        for (TControl* c : Internal().children)
            if (c->Internal().isWinControl && c->Internal().parentCtl3D)
                static_cast<TWinControl*>(c)->SetParentCtl3D(true);
    }
}

void TWinControl::KeyDown(unsigned short& Key, TShiftState Shift) {
    if (OnKeyDown) OnKeyDown(this, Key, Shift);
}

void TWinControl::KeyUp(unsigned short& Key, TShiftState Shift) {
    if (OnKeyUp) OnKeyUp(this, Key, Shift);
}

void TWinControl::KeyPress(char& Key) {
    if (OnKeyPress) OnKeyPress(this, Key);
}

void TWinControl::AdjustClientRect(TRect&) {}

void TWinControl::Loaded() {
    TControl::Loaded();
    // The loaded children's stored TabOrder values put them in order; the
    // focus chain is made once, when the whole window is loaded.
    renumberTabs(this, !Parent());
    Realign();
}

// ---- TGraphicControl / TCustomControl --------------------------------------------

const TClassInfo& TGraphicControl::StaticClassInfo() {
    static const TClassInfo info = ClassBuilder<TGraphicControl, TControl>("TGraphicControl").build();
    return info;
}

// Paint draws into a bitmap the size of the control, which Impl::paint keeps and copies to the
// widget.
TGraphicControl::TGraphicControl(TComponent* AOwner) : TControl(AOwner) { Internal().usesSurface = true; }

namespace {

// Gives the canvas of the control's bitmap, created or resized on demand. It is at least 1 by 1,
// so a control of zero size still has something to draw on. No update is requested during Paint,
// which would otherwise cause one repaint after another.
TCanvas& surfaceCanvas(TControl::Impl& d) {
    int w = std::max(d.width, 1), h = std::max(d.height, 1);
    if (!d.surface) {
        d.surface = std::make_unique<TBitmap>(w, h);
    } else if (d.surface->Width() != w || d.surface->Height() != h) {
        d.surface->SetSize(w, h);
        // The old picture was drawn for another size, so Paint has to run again.
        d.surfacePaintPending = true;
    }
    // Drawing outside Paint shows at the next repaint of the widget.
    if (!d.inPaint && d.widget) d.widget->update();
    return d.surface->Canvas();
}

}  // namespace

// Inside Paint, drawing goes to the control's own surface; outside it, to the parent's canvas.
TCanvas& TGraphicControl::Canvas() {
    Impl& d = Internal();
    return d.inPaint ? surfaceCanvas(d) : d.parentCanvas();
}

const TClassInfo& TCustomControl::StaticClassInfo() {
    static const TClassInfo info = ClassBuilder<TCustomControl, TWinControl>("TCustomControl").build();
    return info;
}

TCustomControl::TCustomControl(TComponent* AOwner) : TWinControl(AOwner) { Internal().usesSurface = true; }

// Drawing goes to the control's own surface both inside and outside Paint, and what is drawn
// outside stays until Paint runs again or the size changes.
TCanvas& TCustomControl::Canvas() { return surfaceCanvas(Internal()); }
