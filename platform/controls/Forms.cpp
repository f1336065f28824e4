// Forms over top-level QWidgets: the frame metrics, the window's flags and
// geometry, showing (also modally), closing and the dialog keys. The
// application and the screen are in Application.cpp.
#include "platform/controls/QtForms.h"

#include "platform/controls/Docking.h"
#include "platform/controls/Menus.h"
#include "platform/controls/StdCtrls.h"
#include "platform/graphics/QtGraphics.h"
#include "platform/shell/QtShell.h"

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QIcon>
#include <QMoveEvent>
#include <QPixmap>
#include <QResizeEvent>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <vector>

// Runs forms on top of Qt windows: it turns a form's properties into window flags and geometry,
// and window events back into form state. Bounds are kept as outer sizes, frame included, while Qt
// is given client sizes; FrameMetrics converts between the two, and a form with a parent counts as
// frameless. FormPushGeometry carries bounds to the window, userResized and userMoved carry the
// user's changes back, and the pushing flag keeps these paths from feeding each other. The QWidget
// lives from the constructor on, but the window counts as created only once HandleNeeded has set
// exists. Modal forms run a nested event loop that SetModalResult ends.
std::vector<TCustomForm*>& AllForms() {
    static std::vector<TCustomForm*> forms;
    return forms;
}

namespace {

// The first control in tab order that can take the focus, depth first.
TWinControl* firstTabStop(TWinControl* parent) {
    for (TWinControl* c : TabOrderList(parent)) {
        if (c->TabStop() && c->CanFocus()) return c;
        // Descends even when c is no tab stop itself, so a plain container still offers its
        // children.
        if (TWinControl* inner = firstTabStop(c)) return inner;
    }
    return nullptr;
}

// A shown, enabled button of the form with the given flag.
TButton* findButton(TWinControl* parent, bool wantDefault) {
    for (int i = 0; i < parent->ControlCount(); ++i) {
        TControl* c = parent->Controls(i);
        // Skips the whole subtree too: a default button on a hidden or disabled panel does not
        // answer Enter.
        if (!c->Visible() || !c->Enabled()) continue;
        if (auto* b = dynamic_cast<TButton*>(c))
            if (wantDefault ? b->Default() : b->Cancel()) return b;
        if (auto* w = dynamic_cast<TWinControl*>(c))
            if (TButton* b = findButton(w, wantDefault)) return b;
    }
    return nullptr;
}

}  // namespace

// Nominal frame sizes as caption height and edge width, whatever the window manager really draws.
// They must be added and subtracted alike everywhere: a bsSizeable form of 320 x 240 without a
// menu has a client area of 320 - 8 = 312 by 240 - 19 - 8 = 213.
TFrameMetrics FrameMetrics(TBorderStyle style) {
    switch (style) {
    case bsNone: return {0, 0};
    case bsSingle:
    case bsDialog: return {19, 3};
    case bsSizeable: return {19, 4};
    case bsToolWindow: return {15, 3};
    case bsSizeToolWin: return {15, 4};
    }
    return {0, 0};
}

// ---- the form's window ------------------------------------------------------------

namespace {

// Turns window events into calls on the form. Each handler tests form() first, since the widget
// may have no control behind it.
class FormWidget : public ControlWidget<QWidget> {
public:
    explicit FormWidget(TCustomForm* form) : ControlWidget<QWidget>(form, nullptr, Qt::Window) {
        setAttribute(Qt::WA_DeleteOnClose, false);
        // A click on the form's background must not take the focus from the control that has it.
        setFocusPolicy(Qt::NoFocus);
    }
    TCustomForm* form() const { return static_cast<TCustomForm*>(control_); }

protected:
    // Qt hides a widget whose close event is accepted. Ignoring the event leaves that to Close,
    // where OnClose may keep the window open, minimise it or free the form.
    void closeEvent(QCloseEvent* e) override {
        // The window's close button: the form decides what closing means.
        e->ignore();
        if (TCustomForm* f = form()) Guarded([f] { f->Close(); });
    }
    void changeEvent(QEvent* e) override {
        QWidget::changeEvent(e);
        TCustomForm* f = form();
        if (!f) return;
        auto& fi = f->FormInternal();
        if (e->type() == QEvent::ActivationChange) {
            bool a = isActiveWindow();
            // Qt may report a change that leaves this window's state as it was; WM_ACTIVATE goes
            // out for real transitions only. The field is set before the message, so handlers
            // already read the new Active.
            if (a == fi.active) return;
            fi.active = a;
            Guarded([f, a] { f->Perform(WM_ACTIVATE, a ? WA_ACTIVE : WA_INACTIVE, 0); });
        } else if (e->type() == QEvent::WindowStateChange) {
            // The window manager minimised or restored the window.
            if (isMinimized() && fi.windowState != wsMinimized) fi.windowState = wsMinimized;
            else if (!isMinimized() && fi.windowState == wsMinimized)
                fi.windowState = fi.geometryMaximized ? wsMaximized : wsNormal;
        }
    }
    // Spontaneous events come from the window system. Those caused by the program's own resize
    // calls are left out, as the form's bounds already hold that size.
    void resizeEvent(QResizeEvent* e) override {
        QWidget::resizeEvent(e);
        if (TCustomForm* f = form())
            if (e->spontaneous()) f->FormInternal().userResized(e->size());
    }
    void moveEvent(QMoveEvent* e) override {
        QWidget::moveEvent(e);
        if (TCustomForm* f = form())
            if (e->spontaneous()) f->FormInternal().userMoved();
    }
    void keyPressEvent(QKeyEvent* e) override {
        if (TCustomForm* f = form())
            if (f->FormInternal().dialogKey(e)) return;
        QWidget::keyPressEvent(e);
    }
};

}  // namespace

// CustomizeWindowHint switches off Qt's default decorations, so only the hints listed here apply.
// Without biSystemMenu the minimise and maximise buttons are missing too, even when their icons
// are set. A parented form is no window and is skipped.
void TCustomForm::FormImpl::applyFlags() {
    QWidget* w = widget();
    if (!w || self->Parent()) return;
    bool sysMenu = borderIcons & biSystemMenu;
    Qt::WindowFlags f;
    switch (borderStyle) {
    case bsNone: f = Qt::Window | Qt::FramelessWindowHint; break;
    case bsToolWindow:
    case bsSizeToolWin:
        f = Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        if (sysMenu) f |= Qt::WindowCloseButtonHint;
        break;
    case bsDialog:
        f = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        if (sysMenu) f |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        break;
    default:
        f = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        if (sysMenu) {
            f |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
            if (borderIcons & biMinimize) f |= Qt::WindowMinimizeButtonHint;
            if (borderIcons & biMaximize) f |= Qt::WindowMaximizeButtonHint;
        }
        break;
    }
    // setWindowFlags hides the widget, so a shown window has to be shown again. The comparison
    // spares it that flicker when the flags are unchanged.
    if (w->windowFlags() != f) {
        bool shown = w->isVisible();
        w->setWindowFlags(f);
        if (shown) w->show();
    }
}

void TCustomForm::FormImpl::createWindow() {
    if (exists) return;
    // Set before the steps below, so a HandleNeeded reached from them returns at once.
    exists = true;
    applyFlags();
    FormPushGeometry(self);
    if (!self->Parent()) listing = std::make_unique<WindowDirectoryEntry>(self->ClassName(), self->Caption());
}

// Applies Position once in the form's life; later shows leave the form where the program or the
// user put it.
void TCustomForm::FormImpl::placeForFirstShow() {
    if (placed) return;
    placed = true;
    int w = self->Width(), h = self->Height();
    // A 320 x 240 form on a 1920 x 1080 screen lands at 800, 420. The lower limit of 0 keeps the
    // top-left corner reachable when the form is larger than the area, and gives 0, 0 when there
    // is no Screen.
    auto centreOn = [&](int x, int y, int cw, int ch) {
        self->SetBounds(std::max(0, x + (cw - w) / 2), std::max(0, y + (ch - h) / 2), w, h);
    };
    int sw = Screen ? Screen->Width() : 0, sh = Screen ? Screen->Height() : 0;
    switch (position) {
    case poScreenCenter:
    case poDesktopCenter: centreOn(0, 0, sw, sh); break;
    case poMainFormCenter:
    case poOwnerFormCenter: {
        // Falls back in steps: an owner that is no form gives way to the main form, and a missing
        // main form, or the form itself, to the screen.
        TCustomForm* ref = position == poOwnerFormCenter ? dynamic_cast<TCustomForm*>(self->Owner()) : nullptr;
        if (!ref && Application) ref = Application->MainForm();
        if (ref && ref != self) centreOn(ref->Left(), ref->Top(), ref->Width(), ref->Height());
        else centreOn(0, 0, sw, sh);
        break;
    }
    default: break;
    }
}

// Maximising is done with ordinary bounds, not by the window manager: the old bounds are saved and
// the form is sized to the available screen area. Minimising leaves geometryMaximized alone, so a
// maximised form that was minimised needs only showNormal to come back as it was.
void TCustomForm::FormImpl::applyWindowState(TWindowState old) {
    QWidget* w = widget();
    if (!w) return;
    if (windowState == wsMinimized) {
        w->showMinimized();
        return;
    }
    if (old == wsMinimized) w->showNormal();
    if (windowState == wsMaximized && !geometryMaximized) {
        // Must be read before SetBounds overwrites it; the return to wsNormal depends on it.
        normalBounds = self->BoundsRect();
        geometryMaximized = true;
        QRect a = QGuiApplication::primaryScreen()->availableGeometry();
        self->SetBounds(a.x(), a.y(), a.width(), a.height());
    } else if (windowState == wsNormal && geometryMaximized) {
        geometryMaximized = false;
        self->SetBounds(normalBounds.Left, normalBounds.Top, normalBounds.Width(), normalBounds.Height());
    }
}

// Rebuilds the outer size from the client size: 312 x 213 under bsSizeable becomes 320 x 240. A
// size the form already has ends here, before OnCanResize is asked.
void TCustomForm::FormImpl::userResized(const QSize& size) {
    if (pushing || !exists || self->Parent()) return;
    int w = size.width(), h = size.height();
    if (borderStyle != bsNone) {
        TFrameMetrics m = FrameMetrics(borderStyle);
        w += 2 * m.edge;
        h += m.caption + 2 * m.edge + (menuBar ? MenuBarHeight : 0);
    }
    if (w == self->Width() && h == self->Height()) return;
    Guarded([&] { self->SetBounds(self->Left(), self->Top(), w, h); });
    // OnCanResize may have refused or altered the size, so the window is brought back to the
    // bounds the form really took.
    FormPushGeometry(self);
}

void TCustomForm::FormImpl::userMoved() {
    QWidget* w = widget();
    if (pushing || !exists || self->Parent() || !w) return;
    QPoint p = borderStyle == bsNone ? w->pos() : w->frameGeometry().topLeft();
    // Written straight into the fields: the window is already there, so SetBounds with its
    // OnCanResize question and push to the window is not wanted.
    self->Internal().left = p.x();
    self->Internal().top = p.y();
    DockClientMoved(self);
}

// Enter clicks the focused button of this form, and only without one the default button; Escape
// clicks the cancel button. With no button to click the result is false and the key goes on to the
// widget. Keys with Ctrl or Alt are left alone.
bool TCustomForm::FormImpl::dialogKey(QKeyEvent* e) {
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
    TButton* button = nullptr;
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        button = dynamic_cast<TButton*>(TControl::Impl::controlOf(QApplication::focusWidget()));
        if (button && GetParentForm(button) != self) button = nullptr;
        if (!button) button = findButton(self, true);
    } else if (e->key() == Qt::Key_Escape) {
        button = findButton(self, false);
    }
    if (!button) return false;
    Guarded([button] { button->Click(); });
    return true;
}

// The inverse of the sum in userResized, and never negative: a form lower than its caption and
// edges has a client height of 0.
QSize FormClientSize(TCustomForm* form) {
    auto& f = form->FormInternal();
    // A form inside another control (docked) has no frame of its own.
    if (form->Parent()) return QSize(form->Width(), form->Height());
    TFrameMetrics m = FrameMetrics(f.borderStyle);
    int w = form->Width() - 2 * m.edge;
    int h = form->Height() - m.caption - 2 * m.edge - (f.menuBar ? MenuBarHeight : 0);
    return QSize(std::max(w, 0), std::max(h, 0));
}

// Carries the stored bounds to the window. The pushing flag stops nested calls, and makes
// userResized and userMoved ignore events that arrive meanwhile.
void FormPushGeometry(TCustomForm* form) {
    auto& d = form->Internal();
    auto& f = form->FormInternal();
    QWidget* w = d.widget;
    if (!w || f.pushing) return;
    f.pushing = true;
    if (form->Parent()) {
        // Lifts the limits that setFixedSize left behind, or the parent could not resize a docked
        // form of a fixed style.
        w->setMinimumSize(0, 0);
        w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        w->setGeometry(d.left, d.top, d.width, d.height);
    } else {
        QSize client = FormClientSize(form);
        bool fixed = f.borderStyle == bsSingle || f.borderStyle == bsDialog || f.borderStyle == bsToolWindow;
        if (fixed) {
            w->setFixedSize(client);
        } else {
            w->setMinimumSize(0, 0);
            w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        }
        if (f.borderStyle == bsNone) {
            w->setGeometry(d.left, d.top, d.width, d.height);
        } else {
            // For a window, move places the frame's corner while resize sets the area inside the
            // frame, so Left and Top stay outer coordinates. A frameless window has no such
            // difference and takes its bounds in one call.
            w->move(d.left, d.top);
            w->resize(client);
        }
    }
    f.pushing = false;
}

void FormPushVisible(TCustomForm* form) {
    QWidget* w = form->Internal().widget;
    if (!w) return;
    w->setVisible(form->Internal().visible);
}

// Remembers the active window and its focus before a modal form takes both; the destructor gives
// them back.
ModalActivation::ModalActivation() : window_(QApplication::activeWindow()), focus_(QApplication::focusWidget()) {}

ModalActivation::~ModalActivation() {
    QWidget* w = window_;
    if (!w || !w->isVisible() || w->isMinimized()) return;
    // Another shown window took the activation meanwhile: it keeps it.
    QWidget* now = QApplication::activeWindow();
    if (now && now != w && now->isVisible()) return;
    // Focus goes back only to a widget still inside that window; it is set before activation so
    // that the window becomes active with the right control.
    if (QWidget* f = focus_; f && f->window() == w) f->setFocus(Qt::ActiveWindowFocusReason);
    w->activateWindow();
}

// ---- TCustomForm -------------------------------------------------------------------

const TClassInfo& TCustomForm::StaticClassInfo() {
    // Properties go through their setters, so ClientWidth and ClientHeight set by name are turned
    // into outer bounds like any other call.
    static const TClassInfo info =
        ClassBuilder<TCustomForm, TWinControl>("TCustomForm")
            .enumeration("BorderStyle", &TCustomForm::SetBorderStyle, FormBorderStyleIdents)
            .set("BorderIcons", &TCustomForm::SetBorderIcons,
                 {{"biSystemMenu", biSystemMenu},
                  {"biMinimize", biMinimize},
                  {"biMaximize", biMaximize},
                  {"biHelp", biHelp}})
            .enumeration("WindowState", &TCustomForm::SetWindowState,
                         {{"wsNormal", wsNormal}, {"wsMinimized", wsMinimized}, {"wsMaximized", wsMaximized}})
            .enumeration("Position", &TCustomForm::SetPosition,
                         {{"poDesigned", poDesigned},
                          {"poDefault", poDefault},
                          {"poDefaultPosOnly", poDefaultPosOnly},
                          {"poDefaultSizeOnly", poDefaultSizeOnly},
                          {"poScreenCenter", poScreenCenter},
                          {"poDesktopCenter", poDesktopCenter},
                          {"poMainFormCenter", poMainFormCenter},
                          {"poOwnerFormCenter", poOwnerFormCenter}})
            .prop("ClientWidth", &TCustomForm::SetClientWidth)
            .prop("ClientHeight", &TCustomForm::SetClientHeight)
            .prop("KeyPreview", &TCustomForm::SetKeyPreview)
            .ref("Menu", &TCustomForm::SetMenu)
            .object("Icon", &TCustomForm::IconObject)
            .event("OnCreate", &TCustomForm::OnCreate)
            .event("OnClose", &TCustomForm::OnClose)
            .event("OnCanResize", &TCustomForm::OnCanResize)
            // Design-time settings with no meaning at run time.
            .ignored({"PixelsPerInch", "TextHeight", "OldCreateOrder", "Scaled"})
            .build();
    return info;
}

// Writes defaults straight into the fields, which avoids virtual calls and events during
// construction. A form starts hidden, unlike its widget's logical window it already has a QWidget,
// and it is listed in AllForms until the destructor removes it.
TCustomForm::TCustomForm(TComponent* AOwner)
    : TWinControl(AOwner), form_(std::make_unique<FormImpl>(this)) {
    Impl& d = Internal();
    d.isForm = true;
    d.visible = false;
    d.parentFont = false;
    d.parentShowHint = false;
    d.width = 320;
    d.height = 240;
    d.painter = [this](QPainter& p, const QRect& r) { p.fillRect(r, QtColorOf(Color())); };
    d.attachWidget(new FormWidget(this));
    AllForms().push_back(this);
}

TCustomForm::~TCustomForm() {
    auto& forms = AllForms();
    forms.erase(std::remove(forms.begin(), forms.end(), this), forms.end());
    // A form freed while modal must end its own loop; ShowModal then finds alive expired and
    // returns mrCancel without touching the form.
    if (form_->modalLoop) form_->modalLoop->exit();
    if (QWidget* w = Internal().widget) w->setWindowModality(Qt::NonModal);
}

void TCustomForm::Show() {
    SetVisible(true);
    if (QWidget* w = Internal().widget) {
        w->raise();
        w->activateWindow();
    }
}

void TCustomForm::SetVisible(bool value) {
    Impl& d = Internal();
    FormImpl& f = *form_;
    // While loading, visibility is only noted; AfterConstruction shows the form once its
    // properties and OnCreate are done.
    if (ComponentState() & csLoading) {
        f.visibleAtLoad = value;
        return;
    }
    if (!value) {
        if (!d.visible) return;
        d.visible = false;
        FormPushVisible(this);
        return;
    }
    if (d.visible && d.widget && d.widget->isVisible()) return;
    // The window must count as created before placement, so that the SetBounds in there asks
    // OnCanResize; placement comes before showing so that the window does not jump.
    HandleNeeded();
    if (!Parent()) f.placeForFirstShow();
    // The style is read from the application's handle at each show, so a change made there later
    // takes effect at the form's next show.
    if (!Parent() && d.widget && (GetWindowLongA(Application ? Application->Handle() : 0, GWL_EXSTYLE) & WS_EX_TOOLWINDOW))
        SetSkipTaskbar(d.widget);
    d.visible = true;
    FormPushVisible(this);
    // SetWindowState merely records the state of a hidden form; this carries it out, starting from
    // wsNormal.
    if (!Parent() && f.windowState != wsNormal) f.applyWindowState(wsNormal);
    QWidget* w = d.widget;
    QWidget* focus = QApplication::focusWidget();
    // Focus is given to the first tab stop only when no control inside the form has it already.
    if (w && !(focus && WidgetInside(focus, w)))
        if (TWinControl* first = firstTabStop(this)) first->Internal().widget->setFocus(Qt::TabFocusReason);
}

void TCustomForm::Close() {
    FormImpl& f = *form_;
    // A modal form only gets a result here. ShowModal wakes up and calls DoClose itself, so
    // OnClose is not run twice.
    if (f.modal) {
        SetModalResult(mrCancel);
        return;
    }
    TCloseAction action = caHide;
    DoClose(action);
    if (action == caNone) return;
    // Any action but caNone ends the program when the main form closes, even caHide or caMinimize.
    if (Application && Application->MainForm() == this) {
        Application->Terminate();
        return;
    }
    switch (action) {
    case caHide: Hide(); break;
    case caMinimize: SetWindowState(wsMinimized); break;
    case caFree: Release(); break;
    default: break;
    }
}

// Shows the form and runs a nested event loop until ModalResult is set, the program terminates or
// the form is freed. OnClose may refuse with caNone, which clears the result and resumes the loop.
// Of the actions only caFree has a further effect, as the form is hidden in any case.
int TCustomForm::ShowModal() {
    FormImpl& f = *form_;
    if (Visible() || f.modal) throw EInvalidOperation("Cannot make a visible window modal");
    ReleaseCapture();
    // Taken before Show, while the earlier window is still active. Its destructor runs on leaving
    // the function, after finish has hidden the form.
    ModalActivation activation;
    QWidget* w = Internal().widget;
    f.modal = true;
    f.modalResult = mrNone;
    w->setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    f.modalLoop = &loop;
    bool freeIt = false;
    // Handlers run in the loop may free the form; f and w may be used only while this has not
    // expired.
    std::weak_ptr<bool> alive = Internal().alive;
    auto finish = [&] {
        if (alive.expired()) return;
        f.modalLoop = nullptr;
        Hide();
        // Qt takes up a change of modality only on a hidden window, so this follows Hide, just as
        // the modality was set before Show.
        w->setWindowModality(Qt::NonModal);
        f.modal = false;
    };
    try {
        Show();
        for (;;) {
            // A result set while the form was being shown must skip the loop: exit has no effect
            // on a loop that is not yet running, and exec would then wait on.
            if (f.modalResult == mrNone && !(Application && Application->Terminated())) loop.exec();
            if (alive.expired()) return mrCancel;
            if (Application && Application->Terminated() && f.modalResult == mrNone) f.modalResult = mrCancel;
            TCloseAction action = caHide;
            DoClose(action);
            // While the program terminates a refusal no longer counts, or the form could hold it
            // up for good.
            if (action == caNone && !(Application && Application->Terminated())) {
                f.modalResult = mrNone;
                continue;
            }
            freeIt = action == caFree;
            break;
        }
    } catch (...) {
        finish();
        throw;
    }
    finish();
    TModalResult result = f.modalResult;
    if (freeIt) Release();
    return result;
}

// Hides at once but deletes from a zero timer, when the event loop runs again, so a handler of
// this very form can call it and still return into live objects. The alive test covers a form
// freed by other means in between.
void TCustomForm::Release() {
    Hide();
    std::weak_ptr<bool> alive = Internal().alive;
    QTimer::singleShot(0, QCoreApplication::instance(), [this, alive] {
        if (!alive.expired()) delete this;  // the component tree's own free
    });
}

void TCustomForm::Repaint() {
    QWidget* w = Internal().widget;
    if (w && w->isVisible() && w->isWindow()) {
        // Mapping a window is asynchronous on X11: what is painted before it is
        // exposed never reaches the screen.
        bool wasExposed = w->windowHandle() && w->windowHandle()->isExposed();
        QElapsedTimer waited;
        waited.start();
        // Waits at most 500 ms in slices of 20 ms, without user input, so that no click reaches a
        // caller that is still at work. The window handle is fetched anew each time because the
        // processed events may change it.
        while (w->windowHandle() && !w->windowHandle()->isExposed() && waited.elapsed() < 500)
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::X11ExcludeTimers, 20);
        // The first exposure has just painted and flushed the whole window.
        if (!wasExposed && w->windowHandle() && w->windowHandle()->isExposed()) return;
    }
    TWinControl::Repaint();
}

TModalResult TCustomForm::ModalResult() const { return form_->modalResult; }

// mrNone never ends the loop, and outside ShowModal the value is merely stored.
void TCustomForm::SetModalResult(TModalResult value) {
    form_->modalResult = value;
    if (form_->modal && value != mrNone && form_->modalLoop) form_->modalLoop->exit();
}

TBorderStyle TCustomForm::BorderStyle() const { return form_->borderStyle; }

// The QWidget stays; only exists and the listing are dropped, so that createWindow applies the new
// flags and geometry, now for a visible form or later through HandleNeeded. The outer size is
// kept, so the client area changes and needs Realign.
void TCustomForm::SetBorderStyle(TBorderStyle value) {
    FormImpl& f = *form_;
    if (f.borderStyle == value) return;
    f.borderStyle = value;
    if (f.exists) {
        // The window goes; a new one of the same outer size comes at the next need.
        f.exists = false;
        f.listing.reset();
        if (Internal().widget && Internal().widget->isVisible()) f.createWindow();
    }
    Realign();
}

TBorderIcons TCustomForm::BorderIcons() const { return form_->borderIcons; }

void TCustomForm::SetBorderIcons(TBorderIcons value) {
    form_->borderIcons = value;
    if (form_->exists) form_->applyFlags();
}

TWindowState TCustomForm::WindowState() const { return form_->windowState; }

// A hidden, parented or not yet created form only stores the state. The old value is passed on
// because leaving wsMinimized needs a step of its own.
void TCustomForm::SetWindowState(TWindowState value) {
    FormImpl& f = *form_;
    if (f.windowState == value) return;
    TWindowState old = f.windowState;
    f.windowState = value;
    if (Visible() && f.exists && !Parent()) f.applyWindowState(old);
}

TPosition TCustomForm::Position() const { return form_->position; }
void TCustomForm::SetPosition(TPosition value) { form_->position = value; }
bool TCustomForm::KeyPreview() const { return form_->keyPreview; }
void TCustomForm::SetKeyPreview(bool value) { form_->keyPreview = value; }
bool TCustomForm::Active() const { return form_->active; }
bool TCustomForm::MenuBarPresent() const { return form_->menuBar; }

// The outer height stays and the client area gives up or regains MenuBarHeight. As the bounds do
// not change, Resize is called here explicitly.
void TCustomForm::SetMenuBarPresent(bool value) {
    FormImpl& f = *form_;
    if (f.menuBar == value) return;
    f.menuBar = value;
    FormPushGeometry(this);
    Realign();
    if (f.exists && !(ComponentState() & csLoading)) Guarded([this] { Resize(); });
}

TPicture& TCustomForm::Icon() {
    FormImpl& f = *form_;
    if (!f.icon) {
        f.icon = std::make_unique<TPicture>();
        f.icon->OnChange = [this](TObject*) {
            QWidget* w = Internal().widget;
            TGraphic* g = form_->icon->Graphic();
            if (w) w->setWindowIcon(g ? QIcon(QPixmap::fromImage(QtDrawImageOf(*g))) : QIcon());
        };
    }
    return *f.icon;
}

TMainMenu* TCustomForm::Menu() const { return form_->menu; }

void TCustomForm::SetMenu(TMainMenu* value) {
    form_->menu = value;
    SetMenuBarPresent(value != nullptr);
}

// OnCanResize works on copies of the new size. A refusal keeps the old size but still moves the
// form: asked for 400 x 300 at a new place, a 320 x 240 form goes there as 320 x 240. Nothing is
// asked while loading or before the window exists.
void TCustomForm::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    FormImpl& f = *form_;
    bool changed = ALeft != Left() || ATop != Top() || AWidth != Width() || AHeight != Height();
    if (changed && f.exists && !(ComponentState() & csLoading)) {
        int w = AWidth, h = AHeight;
        bool ok = true;
        Guarded([&] { ok = CanResize(w, h); });
        if (ok) {
            AWidth = w;
            AHeight = h;
        } else {
            AWidth = Width();
            AHeight = Height();
        }
    }
    TWinControl::SetBounds(ALeft, ATop, AWidth, AHeight);
}

int TCustomForm::ClientWidth() {
    HandleNeeded();
    return FormClientSize(this).width();
}

int TCustomForm::ClientHeight() {
    HandleNeeded();
    return FormClientSize(this).height();
}

void TCustomForm::SetClientWidth(int value) {
    HandleNeeded();
    TFrameMetrics m = Parent() ? TFrameMetrics{} : FrameMetrics(form_->borderStyle);
    SetBounds(Left(), Top(), value + 2 * m.edge, Height());
}

// Adds what FormClientSize takes off: a client height of 213 under bsSizeable gives 213 + 19 + 8 =
// 240, plus the menu bar if there is one. A parented form adds nothing.
void TCustomForm::SetClientHeight(int value) {
    HandleNeeded();
    TFrameMetrics m = Parent() ? TFrameMetrics{} : FrameMetrics(form_->borderStyle);
    int menu = form_->menuBar && !Parent() ? MenuBarHeight : 0;
    SetBounds(Left(), Top(), Width(), value + m.caption + 2 * m.edge + menu);
}

bool TCustomForm::HandleAllocated() const { return form_->exists; }
void TCustomForm::HandleNeeded() { form_->createWindow(); }

// The base class goes first, because applyFlags and FormPushGeometry below decide by Parent().
// Reparenting hides a QWidget and changes what its size means, so geometry and visibility are
// pushed again at the end.
void TCustomForm::SetParent(TWinControl* AParent) {
    if (AParent == Parent()) return;
    TWinControl::SetParent(AParent);
    QWidget* w = Internal().widget;
    // A window the form leaves must not keep one of the form's controls as
    // the control it gives the focus back to: that one may be freed first.
    if (QWidget* old = w->window(); old != w)
        if (QWidget* focus = old->focusWidget(); focus && w->isAncestorOf(focus)) focus->clearFocus();
    if (AParent) {
        w->setParent(AParent->Internal().ensureWidget(), Qt::Widget);
        form_->listing.reset();  // no top-level window any more
    } else {
        w->setParent(nullptr, Qt::Window);
        form_->applyFlags();
        if (form_->exists) form_->listing = std::make_unique<WindowDirectoryEntry>(ClassName(), Caption());
    }
    FormPushGeometry(this);
    FormPushVisible(this);
}

// OnCreate runs before the first show, so the form appears with whatever the handler has set up.
void TCustomForm::AfterConstruction() {
    TWinControl::AfterConstruction();
    if (OnCreate) CallGuarded([this] { OnCreate(this); });
    if (form_->visibleAtLoad) Show();
}

// The handler may alter the size through the references or refuse it; without one each size is
// accepted.
bool TCustomForm::CanResize(int& NewWidth, int& NewHeight) {
    bool resize = true;
    if (OnCanResize) OnCanResize(this, NewWidth, NewHeight, resize);
    return resize;
}

// Without a handler the action the caller put in stands, which is caHide for both Close and
// ShowModal.
void TCustomForm::DoClose(TCloseAction& Action) {
    if (OnClose) OnClose(this, Action);
}

void TCustomForm::Loaded() { TWinControl::Loaded(); }

void TCustomForm::TextChanged() {
    if (QWidget* w = Internal().widget) w->setWindowTitle(QString::fromUtf8(Caption()));
    if (form_->listing) form_->listing->setTitle(Caption());
}

void TCustomForm::DefaultHandler(TMessage& Message) {
    if (Message.Msg == WM_SYSCOMMAND) {
        // The low four bits of a system command are reserved for the system and must be masked off
        // before comparing: 0xF022 counts as 0xF020, SC_MINIMIZE.
        switch (Message.WParam & 0xFFF0) {
        case SC_MINIMIZE: SetWindowState(wsMinimized); return;
        case SC_MAXIMIZE: SetWindowState(wsMaximized); return;
        case SC_RESTORE: SetWindowState(wsNormal); return;
        case SC_CLOSE: Close(); return;
        default: break;
        }
    }
    TWinControl::DefaultHandler(Message);
}

const TClassInfo& TForm::StaticClassInfo() {
    static const TClassInfo info = ClassBuilder<TForm, TCustomForm>("TForm").build();
    return info;
}

namespace {
const bool formRegistered = RegisterClass(TForm::StaticClassInfo());
}

// Climbs to the topmost control, so for a control on a docked form the result is the outer form,
// or null when the top is no form. The isForm flag, set in the form's constructor, is what makes
// the cast valid.
TCustomForm* GetParentForm(TControl* control) {
    if (!control) return nullptr;
    while (control->Parent()) control = control->Parent();
    return control->Internal().isForm ? static_cast<TCustomForm*>(control) : nullptr;
}
