// Controls over Qt widgets: geometry, parent chain, inherited font/colour/hint,
// mouse routing with the capture rules, keys, alignment and painting.
#include "platform/controls/QtControls.h"

#include "platform/controls/Docking.h"
#include "platform/controls/Forms.h"
#include "platform/controls/Menus.h"
#include "platform/graphics/QtGraphics.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include <algorithm>

namespace {

const bool cursorIdents = [] {
    const std::pair<const char*, TCursor> names[] = {
        {"crDefault", crDefault},     {"crNone", crNone},         {"crArrow", crArrow},
        {"crCross", crCross},         {"crIBeam", crIBeam},       {"crSizeNESW", crSizeNESW},
        {"crSizeNS", crSizeNS},       {"crSizeNWSE", crSizeNWSE}, {"crSizeWE", crSizeWE},
        {"crUpArrow", crUpArrow},     {"crHourGlass", crHourGlass}, {"crDrag", crDrag},
        {"crNoDrop", crNoDrop},       {"crHSplit", crHSplit},     {"crVSplit", crVSplit},
        {"crMultiDrag", crMultiDrag}, {"crSQLWait", crSQLWait},   {"crNo", crNo},
        {"crAppStart", crAppStart},   {"crHelp", crHelp},         {"crHandPoint", crHandPoint},
        {"crSizeAll", crSizeAll},
    };
    for (auto& [n, v] : names) RegisterIntegerIdent(n, v);
    return true;
}();

// Where the mouse is going: capture, a pending click, or a drag that the
// platform runs by itself (moving or sizing a window, moving a control).
struct MouseRouting {
    TControl* capture = nullptr;
    TControl* pressed = nullptr;  // left press that may become a click
    enum class Mode { None, NonClient, ManualMove, ManualResize, ControlMove } mode = Mode::None;
    TControl* moving = nullptr;
    int hit = HTCLIENT;
    QPoint startGlobal;
    TRect startBounds;
    bool sizeCursor = false;
};
MouseRouting routing;

TMouseButton buttonOf(Qt::MouseButton b, bool& known) {
    known = true;
    switch (b) {
    case Qt::LeftButton: return mbLeft;
    case Qt::RightButton: return mbRight;
    case Qt::MiddleButton: return mbMiddle;
    default: known = false; return mbLeft;
    }
}

bool isInside(const QWidget* w, const QWidget* ancestor) {
    for (; w; w = w->parentWidget())
        if (w == ancestor) return true;
    return false;
}

// The nearest enabled control of a widget.
TControl* enabledControlOf(QWidget* w) {
    for (; w; w = w->parentWidget())
        if (TControl* c = TControl::Impl::ownControl(w))
            if (w->isEnabled()) return c;
    return nullptr;
}

// The control under a screen point, as the window system would pick it:
// inside the window that got the event, else the top-level window there.
TControl* controlUnder(QWidget* receiver, const QPoint& global) {
    QWidget* hit = nullptr;
    if (receiver) {
        QWidget* win = receiver->window();
        QPoint local = win->mapFromGlobal(global);
        if (win->rect().contains(local)) {
            hit = win->childAt(local);
            if (!hit) hit = win;
        }
    }
    if (!hit) hit = QApplication::widgetAt(global);
    if (!hit) return nullptr;
    if (QWidget* modal = QApplication::activeModalWidget())
        if (!isInside(hit, modal)) return nullptr;
    return enabledControlOf(hit);
}

// The hit-test answer of the windowed control under the pointer; only the
// answers of a top-level form count.
int hitTestAt(TControl* target, const QPoint& global, TCustomForm*& form) {
    form = nullptr;
    TControl* win = target->Internal().isWinControl ? target : static_cast<TControl*>(target->Parent());
    if (!win || !win->Internal().isForm || win->Parent()) return HTCLIENT;
    form = static_cast<TCustomForm*>(win);
    std::intptr_t result = HTCLIENT;
    Guarded([&] { result = form->Perform(WM_NCHITTEST, 0, MAKELPARAM(global.x(), global.y())); });
    return static_cast<int>(result);
}

bool isSizingHit(int hit) { return hit >= HTLEFT && hit <= HTBOTTOMRIGHT; }

Qt::Edges edgesOf(int hit) {
    switch (hit) {
    case HTLEFT: return Qt::LeftEdge;
    case HTRIGHT: return Qt::RightEdge;
    case HTTOP: return Qt::TopEdge;
    case HTBOTTOM: return Qt::BottomEdge;
    case HTTOPLEFT: return Qt::TopEdge | Qt::LeftEdge;
    case HTTOPRIGHT: return Qt::TopEdge | Qt::RightEdge;
    case HTBOTTOMLEFT: return Qt::BottomEdge | Qt::LeftEdge;
    case HTBOTTOMRIGHT: return Qt::BottomEdge | Qt::RightEdge;
    default: return {};
    }
}

Qt::CursorShape sizeCursorOf(int hit) {
    switch (hit) {
    case HTLEFT:
    case HTRIGHT: return Qt::SizeHorCursor;
    case HTTOP:
    case HTBOTTOM: return Qt::SizeVerCursor;
    case HTTOPLEFT:
    case HTBOTTOMRIGHT: return Qt::SizeFDiagCursor;
    default: return Qt::SizeBDiagCursor;
    }
}

void setSizeCursor(int hit) {
    if (isSizingHit(hit)) {
        if (routing.sizeCursor) QGuiApplication::changeOverrideCursor(QCursor(sizeCursorOf(hit)));
        else QGuiApplication::setOverrideCursor(QCursor(sizeCursorOf(hit)));
        routing.sizeCursor = true;
    } else if (routing.sizeCursor) {
        QGuiApplication::restoreOverrideCursor();
        routing.sizeCursor = false;
    }
}

void startNonClient(TCustomForm* form, int hit, const QPoint& global, TMouseButton button) {
    routing.mode = MouseRouting::Mode::NonClient;
    if (button != mbLeft) return;
    QWidget* w = form->Internal().widget;
    QWindow* handle = w ? w->windowHandle() : nullptr;
    bool move = hit == HTCAPTION;
    if (!move && !isSizingHit(hit)) return;
    if (handle && (move ? handle->startSystemMove() : handle->startSystemResize(edgesOf(hit)))) {
        routing.mode = MouseRouting::Mode::None;
        return;
    }
    // No window manager to do it: follow the pointer ourselves.
    routing.mode = move ? MouseRouting::Mode::ManualMove : MouseRouting::Mode::ManualResize;
    routing.moving = form;
    routing.hit = hit;
    routing.startGlobal = global;
    routing.startBounds = form->BoundsRect();
}

void followDrag(const QPoint& global) {
    TControl* c = routing.moving;
    if (!c) return;
    QPoint p = global;
    if (routing.mode == MouseRouting::Mode::ControlMove && c->Parent()) {
        // The pointer stays within the parent's client area while it moves a control.
        QWidget* pw = c->Parent()->Internal().widget;
        if (pw) {
            QRect area(pw->mapToGlobal(QPoint(0, 0)), pw->size());
            p.setX(std::clamp(p.x(), area.left(), area.right()));
            p.setY(std::clamp(p.y(), area.top(), area.bottom()));
        }
    }
    int dx = p.x() - routing.startGlobal.x(), dy = p.y() - routing.startGlobal.y();
    TRect b = routing.startBounds;
    if (routing.mode == MouseRouting::Mode::ManualResize) {
        Qt::Edges e = edgesOf(routing.hit);
        if (e & Qt::LeftEdge) b.Left = std::min(b.Left + dx, b.Right - 1);
        if (e & Qt::RightEdge) b.Right = std::max(b.Right + dx, b.Left + 1);
        if (e & Qt::TopEdge) b.Top = std::min(b.Top + dy, b.Bottom - 1);
        if (e & Qt::BottomEdge) b.Bottom = std::max(b.Bottom + dy, b.Top + 1);
        Guarded([&] { c->SetBounds(b.Left, b.Top, b.Width(), b.Height()); });
    } else {
        Guarded([&] { c->SetBounds(b.Left + dx, b.Top + dy, b.Width(), b.Height()); });
    }
}

QSize innerSizeOf(TControl* c) {
    if (c->Internal().isForm) return FormClientSize(static_cast<TCustomForm*>(c));
    return QSize(c->Width(), c->Height());
}

// Tab order list of a windowed control: its windowed children by TabOrder.
std::vector<TWinControl*> tabList(TControl* parent) {
    std::vector<TWinControl*> list;
    for (TControl* c : parent->Internal().children)
        if (c->Internal().isWinControl) list.push_back(static_cast<TWinControl*>(c));
    std::stable_sort(list.begin(), list.end(), [](TWinControl* a, TWinControl* b) {
        return a->Internal().tabOrder < b->Internal().tabOrder;
    });
    return list;
}

void renumberTabs(TControl* parent) {
    auto list = tabList(parent);
    for (size_t i = 0; i < list.size(); ++i) list[i]->Internal().tabOrder = static_cast<int>(i);
    for (size_t i = 1; i < list.size(); ++i) {
        QWidget* a = list[i - 1]->Internal().widget;
        QWidget* b = list[i]->Internal().widget;
        if (a && b && a->window() == b->window()) QWidget::setTabOrder(a, b);
    }
}

}  // namespace

void Guarded(const std::function<void()>& code) {
    try {
        CallGuarded(code);
    } catch (const std::exception& e) {
        // No exception box available: nothing may cross Qt's event loop.
        qWarning("Unhandled error: %s", e.what());
    }
}

TShiftState ShiftStateOf(Qt::KeyboardModifiers m, Qt::MouseButtons b) {
    TShiftState s = 0;
    if (m & Qt::ShiftModifier) s |= ssShift;
    if (m & Qt::AltModifier) s |= ssAlt;
    if (m & Qt::ControlModifier) s |= ssCtrl;
    if (b & Qt::LeftButton) s |= ssLeft;
    if (b & Qt::RightButton) s |= ssRight;
    if (b & Qt::MiddleButton) s |= ssMiddle;
    return s;
}

unsigned short VirtualKeyOf(int k) {
    if ((k >= Qt::Key_A && k <= Qt::Key_Z) || (k >= Qt::Key_0 && k <= Qt::Key_9)) return static_cast<unsigned short>(k);
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24) return static_cast<unsigned short>(VK_F1 + (k - Qt::Key_F1));
    switch (k) {
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt: return VK_MENU;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Delete: return VK_DELETE;
    default: return 0;
    }
}

QCursor QtCursorOf(TCursor c) {
    switch (c) {
    case crNone: return QCursor(Qt::BlankCursor);
    case crCross: return QCursor(Qt::CrossCursor);
    case crIBeam: return QCursor(Qt::IBeamCursor);
    case crSizeNESW: return QCursor(Qt::SizeBDiagCursor);
    case crSizeNS:
    case crVSplit: return QCursor(Qt::SizeVerCursor);
    case crSizeNWSE: return QCursor(Qt::SizeFDiagCursor);
    case crSizeWE:
    case crHSplit: return QCursor(Qt::SizeHorCursor);
    case crUpArrow: return QCursor(Qt::UpArrowCursor);
    case crHourGlass:
    case crSQLWait: return QCursor(Qt::WaitCursor);
    case crDrag:
    case crMultiDrag: return QCursor(Qt::DragMoveCursor);
    case crNoDrop:
    case crNo: return QCursor(Qt::ForbiddenCursor);
    case crAppStart: return QCursor(Qt::BusyCursor);
    case crHelp: return QCursor(Qt::WhatsThisCursor);
    case crHandPoint: return QCursor(Qt::PointingHandCursor);
    case crSizeAll: return QCursor(Qt::SizeAllCursor);
    default: return QCursor(Qt::ArrowCursor);
    }
}

bool GetCursorPos(TPoint& point) {
    QPoint p = QCursor::pos();
    point.x = p.x();
    point.y = p.y();
    return true;
}

bool ReleaseCapture() {
    routing.capture = nullptr;
    return true;
}

TControl* GetCaptureControl() { return routing.capture; }

// ---- TControl::Impl -------------------------------------------------------------

TControl::Impl::Impl(TControl* s) : self(s) {
    font.OnChange = [this](TObject*) { fontChangedByUser(); };
}

TControl::Impl::~Impl() = default;

void TControl::Impl::attachWidget(QWidget* w) {
    widget = w;
    w->setProperty(ControlProperty, QVariant::fromValue<quintptr>(reinterpret_cast<quintptr>(self)));
    w->setMouseTracking(true);
    if (!isForm) {
        if (parent && parent->Internal().widget) w->setParent(parent->Internal().widget);
        pushGeometry();
        pushVisible();
    }
    pushEnabled();
    pushFont();
    pushHint();
    pushCursor();
}

QWidget* TControl::Impl::ensureWidget() {
    if (!widget) attachWidget(new ControlWidget<QWidget>(self));
    return widget;
}

TControl* TControl::Impl::ownControl(const QWidget* w) {
    auto* link = dynamic_cast<const ControlWidgetLink*>(w);
    return link ? link->control() : nullptr;
}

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
    if (widget) widget->setVisible(visible && parent != nullptr);
}

void TControl::Impl::pushEnabled() {
    if (widget) widget->setEnabled(enabled);
}

bool TControl::Impl::effectiveShowHint() const {
    if (!parentShowHint || !parent) return showHint;
    return parent->Internal().effectiveShowHint();
}

void TControl::Impl::pushHint() {
    if (!widget) return;
    String shortHint = hint.substr(0, hint.find('|'));
    widget->setToolTip(effectiveShowHint() ? QString::fromUtf8(shortHint) : QString());
}

void TControl::Impl::pushCursor() {
    if (!widget) return;
    if (cursor == crDefault) widget->unsetCursor();
    else widget->setCursor(QtCursorOf(cursor));
}

void TControl::Impl::pushFont() {
    if (widget) widget->setFont(QtFontOf(font));
}

void TControl::Impl::restack() {
    // Controls without a window of their own lie below every windowed sibling.
    for (TControl* c : children)
        if (!c->Internal().isWinControl && c->Internal().widget) c->Internal().widget->raise();
    for (TControl* c : children)
        if (c->Internal().isWinControl && c->Internal().widget) c->Internal().widget->raise();
}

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
    takingParentFont = true;
    font.Assign(parent->Font());
    takingParentFont = false;
}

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

void TControl::Impl::parentShowHintChanged() {
    pushHint();
    for (TControl* c : children)
        if (c->Internal().parentShowHint) c->Internal().parentShowHintChanged();
}

void TControl::Impl::sizeChanged(bool resized) {
    if (!resized) return;
    if (usesSurface) {
        surfacePaintPending = true;
        if (widget) widget->update();
    }
    if (isWinControl) static_cast<TWinControl*>(self)->Realign();
    if (loading()) return;
    if (isForm && !static_cast<TWinControl*>(self)->HandleAllocated()) return;
    Guarded([this] { callResize(); });
}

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
        surfacePaintPending = false;
        inPaint = true;
        Guarded([this] { callPaint(); });
        inPaint = false;
    }
    p.drawImage(0, 0, QtImageOf(*surface));
}

void TControl::Impl::mousePress(QMouseEvent* e, bool doubleClick) {
    bool known;
    TMouseButton b = buttonOf(e->button(), known);
    if (!known) return;
    QPoint g = e->globalPosition().toPoint();
    if (routing.mode == MouseRouting::Mode::NonClient && e->buttons() == e->button())
        routing.mode = MouseRouting::Mode::None;
    if (routing.mode != MouseRouting::Mode::None) return;
    TControl* target = routing.capture ? routing.capture : controlUnder(widget, g);
    if (!target) return;
    if (!routing.capture) {
        TCustomForm* form;
        int hit = hitTestAt(target, g, form);
        if (form && hit != HTCLIENT && (hit == HTCAPTION || isSizingHit(hit))) {
            startNonClient(form, hit, g, b);
            return;
        }
    }
    Impl& t = target->Internal();
    if (!t.widget) return;
    QPoint p = t.widget->mapFromGlobal(g);
    if (doubleClick) {
        // Qt reports the second press of a double click as a press first, then
        // as this event: the press went out as MouseDown already.
        if (b == mbLeft) routing.pressed = nullptr;
        if (b == mbLeft && (t.style & csDoubleClicks)) Guarded([&] { t.callDblClick(); });
        return;
    }
    TShiftState s = ShiftStateOf(e->modifiers(), e->buttons());
    if (b == mbLeft) {
        if (t.style & csCaptureMouse) routing.capture = target;
        routing.pressed = (t.style & csClickEvents) ? target : nullptr;
    }
    Guarded([&] { t.callMouseDown(b, s, p.x(), p.y()); });
}

void TControl::Impl::mouseMove(QMouseEvent* e) {
    QPoint g = e->globalPosition().toPoint();
    switch (routing.mode) {
    case MouseRouting::Mode::None: break;
    case MouseRouting::Mode::NonClient: return;
    default: followDrag(g); return;
    }
    TControl* target = routing.capture ? routing.capture : controlUnder(widget, g);
    if (!target || !target->Internal().widget) return;
    if (!routing.capture && e->buttons() == Qt::NoButton) {
        TCustomForm* form;
        int hit = hitTestAt(target, g, form);
        setSizeCursor(form ? hit : HTCLIENT);
        if (form && (hit == HTCAPTION || isSizingHit(hit))) return;
    }
    Impl& t = target->Internal();
    QPoint p = t.widget->mapFromGlobal(g);
    TShiftState s = ShiftStateOf(e->modifiers(), e->buttons());
    Guarded([&] { t.callMouseMove(s, p.x(), p.y()); });
}

void TControl::Impl::mouseRelease(QMouseEvent* e) {
    bool known;
    TMouseButton b = buttonOf(e->button(), known);
    if (!known) return;
    QPoint g = e->globalPosition().toPoint();
    if (routing.mode != MouseRouting::Mode::None) {
        if (routing.mode != MouseRouting::Mode::NonClient) followDrag(g);
        if (routing.mode == MouseRouting::Mode::NonClient ? e->buttons() == Qt::NoButton : b == mbLeft) {
            routing.mode = MouseRouting::Mode::None;
            routing.moving = nullptr;
        }
        return;
    }
    TControl* target = routing.capture ? routing.capture : controlUnder(widget, g);
    bool click = false;
    if (b == mbLeft) {
        routing.capture = nullptr;
        if (target && routing.pressed == target && target->Internal().widget)
            click = target->Internal().widget->rect().contains(target->Internal().widget->mapFromGlobal(g));
        routing.pressed = nullptr;
    }
    if (!target || !target->Internal().widget) return;
    Impl& t = target->Internal();
    QPoint p = t.widget->mapFromGlobal(g);
    TShiftState s = ShiftStateOf(e->modifiers(), e->buttons());
    std::weak_ptr<bool> alive = t.alive;
    if (click) {
        Guarded([&] { t.callClick(); });
        if (alive.expired()) return;
    }
    Guarded([&] { t.callMouseUp(b, s, p.x(), p.y()); });
}

namespace {

// Keys go to the focused control, or to the active form when nothing has the focus.
bool isKeyTarget(const TControl::Impl& d) {
    if (!d.isWinControl || !d.widget) return false;
    QWidget* focus = QApplication::focusWidget();
    if (focus) return focus == d.widget;
    return d.isForm && d.widget->isActiveWindow();
}

}  // namespace

bool TControl::Impl::keyDown(QKeyEvent* e, bool shortcutOverride) {
    if (!isKeyTarget(*this)) return false;
    if (!shortcutOverride && reportedKey == e->key()) {
        reportedKey = 0;
        return false;
    }
    reportedKey = 0;
    unsigned short key = VirtualKeyOf(e->key());
    if (!key) return false;
    TShiftState s = ShiftStateOf(e->modifiers(), Qt::NoButton);
    std::weak_ptr<bool> token = alive;
    TCustomForm* form = GetParentForm(self);
    if (form && form != self && form->KeyPreview()) {
        Guarded([&] { static_cast<TWinControl*>(form)->KeyDown(key, s); });
        if (key == 0 || token.expired()) return true;
    }
    Guarded([&] { static_cast<TWinControl*>(self)->KeyDown(key, s); });
    if (key == 0 || token.expired()) return true;
    // The key press that follows this override was reported now.
    if (shortcutOverride) reportedKey = e->key();
    return false;
}

bool TControl::Impl::keyUp(QKeyEvent* e) {
    if (!isKeyTarget(*this)) return false;
    unsigned short key = VirtualKeyOf(e->key());
    if (!key) return false;
    TShiftState s = ShiftStateOf(e->modifiers(), Qt::NoButton);
    std::weak_ptr<bool> token = alive;
    TCustomForm* form = GetParentForm(self);
    if (form && form != self && form->KeyPreview()) {
        Guarded([&] { static_cast<TWinControl*>(form)->KeyUp(key, s); });
        if (key == 0 || token.expired()) return true;
    }
    Guarded([&] { static_cast<TWinControl*>(self)->KeyUp(key, s); });
    return key == 0;
}

bool TControl::Impl::keyPress(QKeyEvent* e) {
    if (!isKeyTarget(*this)) return false;
    QByteArray text = e->text().toUtf8();
    if (text.size() != 1) return false;
    char c = text[0];
    std::weak_ptr<bool> token = alive;
    TCustomForm* form = GetParentForm(self);
    if (form && form != self && form->KeyPreview()) {
        Guarded([&] { static_cast<TWinControl*>(form)->KeyPress(c); });
        if (c == 0 || token.expired()) return true;
    }
    Guarded([&] { static_cast<TWinControl*>(self)->KeyPress(c); });
    return c == 0;
}

// ---- TControl -------------------------------------------------------------------

const TClassInfo& TControl::StaticClassInfo() {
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
    if (routing.capture == this) routing.capture = nullptr;
    if (routing.pressed == this) routing.pressed = nullptr;
    if (routing.moving == this) {
        routing.moving = nullptr;
        routing.mode = MouseRouting::Mode::None;
    }
    if (d.parent) {
        auto& siblings = d.parent->Internal().children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        if (d.align != alNone && !(d.parent->ComponentState() & csDestroying)) d.parent->Realign();
    }
    if (QWidget* w = d.widget) {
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
    for (TControl* p = AParent; p; p = p->Parent())
        if (p == this) throw EInvalidOperation("A control cannot have itself or its child as its parent");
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
        if (d.isWinControl) d.tabOrder = static_cast<int>(tabList(AParent).size());
        if (!d.isForm) w->setParent(p.ensureWidget());
        d.pushGeometry();
        d.pushVisible();
        p.restack();
        if (d.isWinControl) renumberTabs(AParent);
        if (d.parentFont) d.parentFontChanged();
        if (d.parentColor) d.parentColorChanged();
        if (d.parentShowHint) d.parentShowHintChanged();
        if (d.isWinControl && static_cast<TWinControl*>(this)->ParentCtl3D())
            d.ctl3D = AParent->Ctl3D();
        if (d.align != alNone) AParent->Realign();
    } else if (!d.isForm) {
        w->hide();
        w->setParent(nullptr);
    }
}

void TControl::SetParentComponent(TComponent* parent) {
    if (auto* w = dynamic_cast<TWinControl*>(parent)) SetParent(w);
}

int TControl::Left() const { return impl_->left; }
int TControl::Top() const { return impl_->top; }
int TControl::Width() const { return impl_->width; }
int TControl::Height() const { return impl_->height; }
void TControl::SetLeft(int v) { SetBounds(v, impl_->top, impl_->width, impl_->height); }
void TControl::SetTop(int v) { SetBounds(impl_->left, v, impl_->width, impl_->height); }
void TControl::SetWidth(int v) { SetBounds(impl_->left, impl_->top, v, impl_->height); }
void TControl::SetHeight(int v) { SetBounds(impl_->left, impl_->top, impl_->width, v); }

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    Impl& d = *impl_;
    AWidth = std::max(AWidth, 0);
    AHeight = std::max(AHeight, 0);
    bool resized = AWidth != d.width || AHeight != d.height;
    if (!resized && ALeft == d.left && ATop == d.top) return;
    d.left = ALeft;
    d.top = ATop;
    d.width = AWidth;
    d.height = AHeight;
    d.pushGeometry();
    if (d.align != alNone && d.parent) d.parent->Realign();
    d.sizeChanged(resized);
}

TRect TControl::BoundsRect() const {
    return Rect(impl_->left, impl_->top, impl_->left + impl_->width, impl_->top + impl_->height);
}

int TControl::ClientWidth() { return impl_->width; }
int TControl::ClientHeight() { return impl_->height; }
void TControl::SetClientWidth(int v) { SetWidth(v); }
void TControl::SetClientHeight(int v) { SetHeight(v); }
TRect TControl::ClientRect() { return Rect(0, 0, ClientWidth(), ClientHeight()); }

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
    d.visible = value;
    d.pushVisible();
    if (d.align != alNone && d.parent) d.parent->Realign();
}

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
    d.parentColor = false;
    if (d.color == value) return;
    d.color = value;
    d.callColorChanged();
    Invalidate();
    for (TControl* c : d.children)
        if (c->Internal().parentColor) c->Internal().parentColorChanged();
}

bool TControl::ParentColor() const { return impl_->parentColor; }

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

bool TControl::ShowHint() const { return impl_->effectiveShowHint(); }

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
bool TControl::MouseCapture() const { return routing.capture == this; }

void TControl::SetMouseCapture(bool value) {
    if (value) routing.capture = this;
    else if (routing.capture == this) routing.capture = nullptr;
}

void TControl::Invalidate() {
    Impl& d = *impl_;
    if (d.usesSurface) d.surfacePaintPending = true;
    if (d.widget) d.widget->update();
}

void TControl::Repaint() {
    Invalidate();
    if (QWidget* w = impl_->widget)
        if (w->isVisible()) w->repaint();
}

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
    siblings.insert(siblings.begin(), this);
    d.parent->Internal().restack();
}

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
        if ((Message.WParam & 0xFFF0) == SC_MOVE && impl_->parent) {
            // The control follows the pointer within its parent until the button is released.
            routing.capture = nullptr;
            routing.pressed = nullptr;
            routing.mode = MouseRouting::Mode::ControlMove;
            routing.moving = this;
            routing.startGlobal = QCursor::pos();
            routing.startBounds = BoundsRect();
        }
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

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) { Internal().isWinControl = true; }

TWinControl::~TWinControl() {
    DockControlDestroyed(this);
    // A windowed control frees the controls it holds, whoever owns them.
    auto& children = Internal().children;
    while (!children.empty()) {
        TControl* c = children.back();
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

bool TWinControl::ContainsControl(const TControl* control) const {
    for (const TControl* c = control; c; c = c->Parent())
        if (c == this) return true;
    return false;
}

int TWinControl::TabOrder() const { return Internal().tabOrder; }

void TWinControl::SetTabOrder(int value) {
    Impl& d = Internal();
    if (!d.parent) {
        d.tabOrder = value;
        return;
    }
    auto list = tabList(d.parent);
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    value = std::clamp(value, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + value, this);
    for (size_t i = 0; i < list.size(); ++i) list[i]->Internal().tabOrder = static_cast<int>(i);
    renumberTabs(d.parent);
}

bool TWinControl::TabStop() const { return Internal().tabStop; }

void TWinControl::SetTabStop(bool value) {
    Internal().tabStop = value;
    if (QWidget* w = Internal().ensureWidget()) w->setFocusPolicy(value ? Qt::StrongFocus : Qt::NoFocus);
}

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
        w->activateWindow();
        w->setFocus(Qt::OtherFocusReason);
    }
}

bool TWinControl::Ctl3D() const { return Internal().ctl3D; }

void TWinControl::SetCtl3D(bool value) {
    Internal().ctl3D = value;
    Internal().parentCtl3D = false;
    for (TControl* c : Internal().children)
        if (c->Internal().isWinControl && c->Internal().parentCtl3D) static_cast<TWinControl*>(c)->SetParentCtl3D(true);
}

bool TWinControl::ParentCtl3D() const { return Internal().parentCtl3D; }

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

void TWinControl::Realign() {
    Impl& d = Internal();
    if (d.aligning || d.loading() || (ComponentState() & csDestroying)) return;
    d.aligning = true;
    QSize inner = innerSizeOf(this);
    TRect r = Rect(0, 0, inner.width(), inner.height());
    AdjustClientRect(r);
    for (TAlign a : {alTop, alBottom, alLeft, alRight, alClient}) {
        std::vector<TControl*> list;
        for (TControl* c : d.children)
            if (c->Internal().align == a && c->Visible()) list.push_back(c);
        std::stable_sort(list.begin(), list.end(), [a](TControl* x, TControl* y) {
            switch (a) {
            case alTop: return x->Top() < y->Top();
            case alBottom: return x->Top() + x->Height() > y->Top() + y->Height();
            case alLeft: return x->Left() < y->Left();
            case alRight: return x->Left() + x->Width() > y->Left() + y->Width();
            default: return false;
            }
        });
        for (TControl* c : list) {
            int w = std::max(r.Width(), 0), h = std::max(r.Height(), 0);
            switch (a) {
            case alTop:
                c->SetBounds(r.Left, r.Top, w, c->Height());
                r.Top += c->Height();
                break;
            case alBottom:
                c->SetBounds(r.Left, r.Bottom - c->Height(), w, c->Height());
                r.Bottom -= c->Height();
                break;
            case alLeft:
                c->SetBounds(r.Left, r.Top, c->Width(), h);
                r.Left += c->Width();
                break;
            case alRight:
                c->SetBounds(r.Right - c->Width(), r.Top, c->Width(), h);
                r.Right -= c->Width();
                break;
            default: c->SetBounds(r.Left, r.Top, w, h); break;
            }
        }
    }
    DockSiteRealign(this, r);
    d.aligning = false;
}

void TWinControl::Loaded() {
    TControl::Loaded();
    Realign();
}

// ---- TGraphicControl / TCustomControl --------------------------------------------

const TClassInfo& TGraphicControl::StaticClassInfo() {
    static const TClassInfo info = ClassBuilder<TGraphicControl, TControl>("TGraphicControl").build();
    return info;
}

TGraphicControl::TGraphicControl(TComponent* AOwner) : TControl(AOwner) { Internal().usesSurface = true; }

namespace {

TCanvas& surfaceCanvas(TControl::Impl& d) {
    int w = std::max(d.width, 1), h = std::max(d.height, 1);
    if (!d.surface) {
        d.surface = std::make_unique<TBitmap>(w, h);
    } else if (d.surface->Width() != w || d.surface->Height() != h) {
        d.surface->SetSize(w, h);
        d.surfacePaintPending = true;
    }
    // Drawing outside Paint shows at the next repaint of the widget.
    if (!d.inPaint && d.widget) d.widget->update();
    return d.surface->Canvas();
}

}  // namespace

TCanvas& TGraphicControl::Canvas() { return surfaceCanvas(Internal()); }

const TClassInfo& TCustomControl::StaticClassInfo() {
    static const TClassInfo info = ClassBuilder<TCustomControl, TWinControl>("TCustomControl").build();
    return info;
}

TCustomControl::TCustomControl(TComponent* AOwner) : TWinControl(AOwner) { Internal().usesSurface = true; }

TCanvas& TCustomControl::Canvas() { return surfaceCanvas(Internal()); }
