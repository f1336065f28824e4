// Mouse routing: which control a press, move or release of the pointer goes
// to (the capture rules, a pending click, double clicks), the forms' hit test,
// and the window move and resize that the platform runs by itself: through
// the window manager when there is one, else by following the pointer; the
// same following moves a control within its parent (SC_MOVE). The controls
// themselves are in Controls.cpp, keys in KeyRouting.cpp.
#include "platform/controls/QtControls.h"

#include "platform/controls/Forms.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QWindow>

#include <algorithm>

namespace {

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
        if (!WidgetInside(hit, modal)) return nullptr;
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


}  // namespace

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

void SetCaptureControl(TControl* control) { routing.capture = control; }

void StartControlMove(TControl* control) {
    // The control follows the pointer within its parent until the button is released.
    routing.capture = nullptr;
    routing.pressed = nullptr;
    routing.mode = MouseRouting::Mode::ControlMove;
    routing.moving = control;
    routing.startGlobal = QCursor::pos();
    routing.startBounds = control->BoundsRect();
}

void ForgetMouseRouting(TControl* control) {
    if (routing.capture == control) routing.capture = nullptr;
    if (routing.pressed == control) routing.pressed = nullptr;
    if (routing.moving == control) {
        routing.moving = nullptr;
        routing.mode = MouseRouting::Mode::None;
    }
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
