// Platform-internal: the Qt side of controls. Include only from platform .cpp files.
//
// Every control owns one QWidget (a ControlWidget<Base>), created by the
// control's constructor through attachWidget(). The widget forwards mouse,
// key and paint events to the control's Impl, which routes them to the
// control's virtuals and events, every call into program code guarded so
// that no exception crosses Qt's event loop.
//
// Where the parts live: the Impl's state and painting in Controls.cpp, its
// mouse routing in MouseRouting.cpp, its key routing in KeyRouting.cpp,
// alignment in Align.cpp, cursors in Cursors.cpp; the form side in
// QtForms.h / Forms.cpp; menus built as Qt menus in QtMenus.h; fonts, colours
// and images in platform/graphics/QtGraphics.h.
//
// A control class with its own Qt widget derives the widget from
// ControlWidget<QSomething> and attaches it in its constructor:
//
//     TMyGrid::TMyGrid(TComponent* owner) : TWinControl(owner) {
//         Internal().attachWidget(new ControlWidget<QTableView>(this));
//     }
#pragma once

#include "platform/controls/Controls.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

// The dynamic property of a control's widget that holds the control (quintptr).
constexpr const char* ControlProperty = "kelvaroControl";

struct TControl::Impl {
    explicit Impl(TControl* self);
    ~Impl();

    TControl* self;
    QPointer<QWidget> widget;
    TWinControl* parent = nullptr;
    std::vector<TControl*> children;  // TWinControl: in z-order, first at the bottom
    int left = 0, top = 0, width = 0, height = 0;
    bool visible = true;
    bool enabled = true;
    TAlign align = alNone;
    TColor color = clBtnFace;
    bool parentColor = false;
    TFont font;
    bool parentFont = true;
    bool takingParentFont = false;
    String caption;
    String hint;
    bool showHint = false;
    bool parentShowHint = true;
    TCursor cursor = crDefault;
    TControlStyle style = csCaptureMouse | csClickEvents | csSetCaption | csDoubleClicks;
    bool isWinControl = false;
    bool isForm = false;
    // TWinControl
    int tabOrder = -1;
    bool tabStop = false;
    bool ctl3D = true;
    bool parentCtl3D = true;
    bool aligning = false;
    // Drawing of platform controls with QPainter; empty: Paint() through the surface canvas.
    std::function<void(QPainter&, const QRect&)> painter;
    // TGraphicControl / TCustomControl: what Canvas draws on.
    std::unique_ptr<TBitmap> surface;
    bool surfacePaintPending = true;
    bool usesSurface = false;
    bool inPaint = false;
    // TWinControl: what its graphic controls drew outside their Paint, shown
    // above them and below its windowed children (DirectDrawing.cpp).
    QPointer<QWidget> directLayer;
    // TGraphicControl: its canvas onto the parent's window.
    std::unique_ptr<TCanvas> directCanvas;
    // Cleared when the control is destroyed: handlers may free the control they run for.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);

    // Installs w as this control's widget (the control's constructor calls it).
    void attachWidget(QWidget* w);
    QWidget* ensureWidget();
    // The control of a widget or of its nearest ancestor that has one.
    static TControl* controlOf(const QWidget* w);
    static TControl* ownControl(const QWidget* w);

    // Pushes the stored state to the widget.
    void pushGeometry();
    void pushVisible();
    void pushEnabled();
    void pushHint();
    void pushCursor();
    void pushFont();
    void pushPalette();
    void restack();

    // A graphic control's canvas outside Paint: it draws straight onto the
    // parent's window, clipped to the control's rectangle, over whatever
    // graphic siblings lie there, and shows at the next screen update.
    TCanvas& parentCanvas();
    // The control is painted anew: what was drawn straight over its
    // rectangle (a windowed control: over its whole area) goes.
    void forgetDirectDrawing();

    // Effective state through the parents.
    bool effectiveShowHint() const;

    // Called by the widget.
    void paint(QPainter& painter, const QRect& rect);
    void mousePress(QMouseEvent* e, bool doubleClick);
    void mouseMove(QMouseEvent* e);
    void mouseRelease(QMouseEvent* e);
    // Key events of the focused widget; true when a handler consumed the key
    // (set it to 0). A key-down is reported once: at its ShortcutOverride, or
    // at the key press when no override came first.
    bool keyDown(QKeyEvent* e, bool shortcutOverride);
    bool keyUp(QKeyEvent* e);
    bool keyPress(QKeyEvent* e);
    int reportedKey = 0;

    // Access to the protected virtuals of the control.
    void callClick() { self->Click(); }
    void callDblClick() { self->DblClick(); }
    void callMouseDown(TMouseButton b, TShiftState s, int x, int y) { self->MouseDown(b, s, x, y); }
    void callMouseMove(TShiftState s, int x, int y) { self->MouseMove(s, x, y); }
    void callMouseUp(TMouseButton b, TShiftState s, int x, int y) { self->MouseUp(b, s, x, y); }
    void callResize() { self->Resize(); }
    void callPaint() { self->Paint(); }
    void callFontChanged() { self->FontChanged(); }
    void callColorChanged() { self->ColorChanged(); }
    void callTextChanged() { self->TextChanged(); }
    void callAdjustSize() { self->AdjustSize(); }
    void callEnabledChanged() { self->EnabledChanged(); }

    bool loading() const { return (self->ComponentState() & csLoading) != 0; }
    void fontChangedByUser();
    void parentFontChanged();
    void parentColorChanged();
    void parentShowHintChanged();
    void sizeChanged(bool resized);
};

// The form side of a control's state (Forms.cpp).
void FormPushGeometry(TCustomForm* form);
void FormPushVisible(TCustomForm* form);
// The client size by the frame metrics, without creating the window.
QSize FormClientSize(TCustomForm* form);

// Runs program code from a Qt event: an error goes to the exception box.
void Guarded(const std::function<void()>& code);

// The mouse routing's state (MouseRouting.cpp): the capture, a control that
// follows the pointer within its parent (SC_MOVE), and a control going away.
void SetCaptureControl(TControl* control);
void StartControlMove(TControl* control);
void ForgetMouseRouting(TControl* control);

// A caption as drawn: a single '&' marks the access key and is dropped, "&&"
// shows one '&' (labels, tool buttons and every other caption drawn here).
QString ShownCaption(const String& caption);
// Whether a widget is the ancestor or lies inside it, across window boundaries.
bool WidgetInside(const QWidget* widget, const QWidget* ancestor);
// The windowed children of a control in tab order.
std::vector<TWinControl*> TabOrderList(TControl* parent);
// An input's text in its Font's colour on its Color; disabled text stays grey.
void PushInputPalette(QWidget* widget, TControl* control);

// Shift state of a Qt input event (KeyRouting.cpp).
TShiftState ShiftStateOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons);
// Virtual-key code of a Qt key (0 when it has none).
unsigned short VirtualKeyOf(int qtKey);
// The Qt cursor of a cursor value (Cursors.cpp).
QCursor QtCursorOf(TCursor cursor);

// What every control's widget carries: the control it belongs to.
class ControlWidgetLink {
public:
    explicit ControlWidgetLink(TControl* control) : control_(control) {}
    virtual ~ControlWidgetLink() = default;
    TControl* control() const { return control_; }
    // The control is going away; the widget ignores everything from now on.
    void detach() { control_ = nullptr; }

protected:
    TControl* control_;
};

// The widget class behind every control: Base is QWidget or a Qt widget class.
template <class Base>
class ControlWidget : public Base, public ControlWidgetLink {
public:
    template <class... A>
    explicit ControlWidget(TControl* control, A&&... args)
        : Base(std::forward<A>(args)...), ControlWidgetLink(control) {}

protected:
    bool event(QEvent* e) override {
        if (control_) {
            switch (e->type()) {
            case QEvent::ShortcutOverride:
                if (control_->Internal().keyDown(static_cast<QKeyEvent*>(e), true)) {
                    e->accept();
                    swallowNextKey_ = true;
                    return true;
                }
                break;
            case QEvent::KeyPress: {
                auto* k = static_cast<QKeyEvent*>(e);
                if (swallowNextKey_) {
                    swallowNextKey_ = false;
                    return true;
                }
                if (control_->Internal().keyDown(k, false)) return true;
                if (control_ && control_->Internal().keyPress(k)) return true;
                break;
            }
            case QEvent::KeyRelease:
                if (control_->Internal().keyUp(static_cast<QKeyEvent*>(e))) return true;
                break;
            default:
                break;
            }
        }
        return Base::event(e);
    }
    void mousePressEvent(QMouseEvent* e) override {
        Base::mousePressEvent(e);
        if (control_) control_->Internal().mousePress(e, false);
        e->accept();
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override {
        Base::mouseDoubleClickEvent(e);
        if (control_) control_->Internal().mousePress(e, true);
        e->accept();
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        Base::mouseMoveEvent(e);
        if (control_) control_->Internal().mouseMove(e);
        e->accept();
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        Base::mouseReleaseEvent(e);
        if (control_) control_->Internal().mouseRelease(e);
        e->accept();
    }
    void paintEvent(QPaintEvent* e) override {
        if (control_ && (control_->Internal().painter || control_->Internal().usesSurface)) {
            QPainter p(this);
            control_->Internal().paint(p, e->rect());
            return;
        }
        Base::paintEvent(e);
    }

private:
    bool swallowNextKey_ = false;
};
