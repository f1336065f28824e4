// Docking: dock sites and their default dock manager, docking, floating, and
// docking again when a floating form is dropped onto a site.
//
// The dock manager of a site keeps, for every visible docked control, a
// grabber bar: a small widget of its own above the control, drawn in the
// classic style (two thin raised lines and a close button with an "x") and
// handling its own mouse input. A control's docking state lives in a table
// here, made when the control first takes part in docking and dropped when
// the control goes.
#include "platform/controls/Docking.h"

#include "platform/controls/Forms.h"
#include "platform/controls/QtControls.h"
#include "platform/graphics/QtGraphics.h"
#include "platform/shell/QtShell.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QRubberBand>
#include <QTimer>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace {

// How far the pointer moves with the button held before a press on the bar becomes a drag.
constexpr int DragThreshold = 5;
// How long the moves of a floating window must pause, with no button held, before
// the window manager's move counts as ended.
constexpr int MoveQuietMs = 250;

class DockManager;
class FloatWatch;

struct DockState {
    // As a control that can be docked.
    TDragKind dragKind = dkDrag;
    TDragMode dragMode = dmManual;
    TWinControl* host = nullptr;
    int undockWidth = -1, undockHeight = -1;
    std::unique_ptr<FloatWatch> watch;
    // As a dock site.
    bool dockSite = false;
    std::vector<TControl*> clients;
    std::unique_ptr<DockManager> manager;

    ~DockState();
};

std::unordered_map<const TControl*, std::unique_ptr<DockState>>& states() {
    static std::unordered_map<const TControl*, std::unique_ptr<DockState>> table;
    return table;
}

DockState* findState(const TControl* c) {
    auto it = states().find(c);
    return it == states().end() ? nullptr : it->second.get();
}

DockState& stateOf(const TControl* c) {
    auto& slot = states()[c];
    if (!slot) slot = std::make_unique<DockState>();
    return *slot;
}

// The dock sites, in the order they became dock sites.
std::vector<TWinControl*>& dockSites() {
    static std::vector<TWinControl*> sites;
    return sites;
}

bool isForm(const TControl* c) { return c->Internal().isForm; }

QRect screenRectOf(TControl* c) {
    QWidget* w = c->Internal().widget;
    return w ? QRect(w->mapToGlobal(QPoint(0, 0)), w->size()) : QRect();
}

// The innermost showing dock site under a screen point that can take the
// control: neither the control itself nor inside it.
TWinControl* dockSiteAt(const QPoint& global, TControl* client) {
    TWinControl* found = nullptr;
    for (TWinControl* site : dockSites()) {
        if (site == client || !site->Showing()) continue;
        if (client->Internal().isWinControl && static_cast<TWinControl*>(client)->ContainsControl(site)) continue;
        if (!screenRectOf(site).contains(global)) continue;
        if (!found || found->ContainsControl(site)) found = site;
    }
    return found;
}

// Whether a mouse button is held now. On X11 the server is asked: while the
// window manager moves a window by its title bar, the press went to the
// window manager and the toolkit knows nothing of it.
bool buttonsHeld() {
    if (qGuiApp && QGuiApplication::platformName() == QLatin1String("xcb"))
        if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
            return X11PointerButtonsHeld(x11->display());
    return QGuiApplication::mouseButtons() != Qt::NoButton;
}

// ---- the grabber bar ----------------------------------------------------------------

class DockGrabber : public QWidget {
public:
    DockGrabber(TWinControl* site, TControl* client, QWidget* parent)
        : QWidget(parent), site_(site), client_(client) {}

    // The control is no longer docked here; the bar is going.
    void detach() {
        client_ = nullptr;
        pressed_ = dragging_ = closeDown_ = false;
        outline_.reset();
    }
    QRect closeRect() const { return QRect(width() - 11, 1, 10, 10); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        QColor face = QtColorOf(site_->Color()), light = QtColorOf(clBtnHighlight), shadow = QtColorOf(clBtnShadow),
               dark = QtColorOf(cl3DDkShadow), glyph = QtColorOf(clBtnText);
        p.fillRect(rect(), face);
        QRect close = closeRect();
        // Two thin raised lines along the bar, up to the close button.
        int left = 2, right = close.left() - 3;
        if (right > left) {
            for (int top : {2, 7}) {
                p.setPen(light);
                p.drawLine(left, top, right, top);
                p.drawLine(left, top, left, top + 2);
                p.setPen(shadow);
                p.drawLine(left + 1, top + 2, right, top + 2);
                p.drawLine(right, top, right, top + 2);
            }
        }
        // The close button: raised, sunken while held down over it.
        bool down = closeDown_ && closeHot_;
        p.fillRect(close, face);
        p.setPen(down ? dark : light);
        p.drawLine(close.topLeft(), close.topRight());
        p.drawLine(close.topLeft(), close.bottomLeft());
        p.setPen(down ? light : dark);
        p.drawLine(close.bottomLeft(), close.bottomRight());
        p.drawLine(close.topRight(), close.bottomRight());
        if (!down) {
            p.setPen(shadow);
            p.drawLine(close.left() + 1, close.bottom() - 1, close.right() - 1, close.bottom() - 1);
            p.drawLine(close.right() - 1, close.top() + 1, close.right() - 1, close.bottom() - 1);
        }
        int gx = close.left() + 2 + (down ? 1 : 0), gy = close.top() + 2 + (down ? 1 : 0);
        p.setPen(glyph);
        for (int dx = 0; dx < 2; ++dx) {
            p.drawLine(gx + dx, gy, gx + dx + 4, gy + 4);
            p.drawLine(gx + dx + 4, gy, gx + dx, gy + 4);
        }
    }

    void mousePressEvent(QMouseEvent* e) override {
        e->accept();
        if (e->button() != Qt::LeftButton || !client_) return;
        if (closeRect().contains(e->position().toPoint())) {
            closeDown_ = closeHot_ = true;
            update();
            return;
        }
        pressed_ = true;
        dragging_ = false;
        pressGlobal_ = e->globalPosition().toPoint();
        pressLocal_ = e->position().toPoint();
    }

    void mouseMoveEvent(QMouseEvent* e) override {
        e->accept();
        if (closeDown_) {
            bool hot = closeRect().contains(e->position().toPoint());
            if (hot != closeHot_) {
                closeHot_ = hot;
                update();
            }
            return;
        }
        if (!pressed_ || !client_) return;
        QPoint g = e->globalPosition().toPoint();
        if (!dragging_ && (std::abs(g.x() - pressGlobal_.x()) >= DragThreshold ||
                           std::abs(g.y() - pressGlobal_.y()) >= DragThreshold))
            dragging_ = true;
        if (dragging_) showOutline(g);
    }

    void mouseReleaseEvent(QMouseEvent* e) override {
        e->accept();
        if (e->button() != Qt::LeftButton) return;
        if (closeDown_) {
            bool over = closeRect().contains(e->position().toPoint());
            closeDown_ = closeHot_ = false;
            update();
            if (over && client_) closeClient();
            return;
        }
        bool drop = dragging_ && client_;
        pressed_ = dragging_ = false;
        outline_.reset();
        if (drop) dropAt(e->globalPosition().toPoint());
    }

    void mouseDoubleClickEvent(QMouseEvent* e) override {
        if (e->button() != Qt::LeftButton || !client_ || closeRect().contains(e->position().toPoint())) {
            mousePressEvent(e);
            return;
        }
        e->accept();
        pressed_ = dragging_ = false;
        // Floats at once, where it is.
        TControl* c = client_;
        if (!isForm(c)) return;
        QPoint at = mapToGlobal(QPoint(0, 0));
        Guarded([c, at] { c->ManualFloat(Rect(at.x(), at.y(), at.x() + c->UndockWidth(), at.y() + c->UndockHeight())); });
    }

private:
    void closeClient() {
        TControl* c = client_;
        Guarded([c] {
            if (isForm(c)) static_cast<TCustomForm*>(c)->Close();
            else c->Hide();
        });
    }

    // Where the floating window goes when released at a screen point: the
    // pointer keeps its place along the bar and lies on the window's title.
    TRect floatRectAt(const QPoint& g) const {
        int w = client_->UndockWidth(), h = client_->UndockHeight();
        int dx = pressLocal_.x() * w / std::max(width(), 1), dy = pressLocal_.y();
        return Rect(g.x() - dx, g.y() - dy, g.x() - dx + w, g.y() - dy + h);
    }

    void showOutline(const QPoint& g) {
        QRect r;
        if (TWinControl* target = dockSiteAt(g, client_)) {
            r = screenRectOf(target);
        } else if (isForm(client_)) {
            TRect f = floatRectAt(g);
            r = QRect(f.Left, f.Top, f.Width(), f.Height());
        }
        if (r.isEmpty()) {
            outline_.reset();
            return;
        }
        if (!outline_) outline_ = std::make_unique<QRubberBand>(QRubberBand::Rectangle);
        outline_->setGeometry(r);
        outline_->show();
    }

    void dropAt(const QPoint& g) {
        TControl* c = client_;
        TWinControl* target = dockSiteAt(g, c);
        if (target && target == c->HostDockSite()) return;
        if (!target && !isForm(c)) return;
        TRect f = floatRectAt(g);
        Guarded([c, target, f] {
            if (target) c->ManualDock(target, nullptr, alClient);
            else c->ManualFloat(f);
        });
    }

    TWinControl* site_;
    TControl* client_;
    bool pressed_ = false, dragging_ = false, closeDown_ = false, closeHot_ = false;
    QPoint pressGlobal_, pressLocal_;
    std::unique_ptr<QRubberBand> outline_;
};

// ---- the dock manager of a site --------------------------------------------------------

class DockManager : public QObject {
public:
    explicit DockManager(TWinControl* site) : site_(site) {}
    ~DockManager() override {
        for (auto& [client, bar] : bars_) dropBar(bar);
    }

    // A visible client gets a zone: the bar across its top, the control below it.
    void layout(const TRect& area, const std::vector<TControl*>& clients) {
        std::vector<TControl*> shown;
        for (TControl* c : clients)
            if (c->Visible()) shown.push_back(c);
        for (auto& [client, bar] : bars_)
            if (bar && std::find(shown.begin(), shown.end(), client) == shown.end()) bar->hide();
        if (shown.empty()) return;
        int n = static_cast<int>(shown.size());
        int width = std::max(area.Width(), 0), total = std::max(area.Height(), 0);
        int top = area.Top;
        for (int i = 0; i < n; ++i) {
            TControl* c = shown[i];
            int h = i == n - 1 ? area.Top + total - top : total / n;
            DockGrabber* bar = barFor(c);
            bar->setGeometry(area.Left, top, width, std::min(DockGrabberSize, h));
            bar->show();
            bar->raise();
            c->SetBounds(area.Left, top + DockGrabberSize, width, std::max(h - DockGrabberSize, 0));
            top += h;
        }
    }

    // Follows the client's showing and hiding, which changes who takes space.
    void watch(TControl* client) {
        if (QWidget* w = client->Internal().widget) w->installEventFilter(this);
    }

    // The client is not docked here any more.
    void forget(TControl* client) {
        if (QWidget* w = client->Internal().widget) w->removeEventFilter(this);
        auto it = bars_.find(client);
        if (it == bars_.end()) return;
        dropBar(it->second);
        bars_.erase(it);
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::ShowToParent || e->type() == QEvent::HideToParent) site_->Realign();
        return false;
    }

private:
    DockGrabber* barFor(TControl* client) {
        QPointer<DockGrabber>& bar = bars_[client];
        if (!bar) bar = new DockGrabber(site_, client, site_->Internal().ensureWidget());
        return bar;
    }
    static void dropBar(QPointer<DockGrabber>& bar) {
        if (!bar) return;
        bar->detach();
        bar->hide();
        bar->deleteLater();  // it may be handling the click that undocked its control
    }

    TWinControl* site_;
    std::map<TControl*, QPointer<DockGrabber>> bars_;
};

// ---- a floating form moved by the window manager -----------------------------------------

// Waits for the end of a move that the user makes with a button held, then
// offers the pointer's place as a drop point.
class FloatWatch {
public:
    explicit FloatWatch(TCustomForm* form) {
        timer_.setSingleShot(true);
        timer_.setInterval(MoveQuietMs);
        QObject::connect(&timer_, &QTimer::timeout, [this, form] { quiet(form); });
    }

    // The platform put the window here; the window system's word on it is no user move.
    void placed(const TCustomForm* form) {
        placedAt_ = QPoint(form->Left(), form->Top());
        armed_ = false;
        timer_.stop();
    }

    void moved(TCustomForm* form) {
        QPoint at(form->Left(), form->Top());
        if (!armed_ && placedAt_ && *placedAt_ == at) return;
        placedAt_.reset();
        // A window manager may report a move by its title bar only once the
        // button is up; the pointer then still lies on that title bar.
        if (buttonsHeld() || pointerOnTitleBar(form)) armed_ = true;
        if (armed_) timer_.start();
    }

    void stop() {
        armed_ = false;
        timer_.stop();
    }

private:
    static bool pointerOnTitleBar(TCustomForm* form) {
        QWidget* w = form->Internal().widget;
        if (!w) return false;
        QPoint p = QCursor::pos();
        return w->frameGeometry().contains(p) && p.y() < w->geometry().top();
    }

    void quiet(TCustomForm* form) {
        if (buttonsHeld()) {
            timer_.start();
            return;
        }
        armed_ = false;
        TPoint p;
        GetCursorPos(p);
        Guarded([form, p] { DropFloatingControl(form, p); });
    }

    QTimer timer_;
    bool armed_ = false;
    std::optional<QPoint> placedAt_;
};

DockState::~DockState() = default;

// Takes a control out of its site's list of clients.
void leaveSite(TControl* control, DockState& s) {
    TWinControl* site = s.host;
    if (!site) return;
    s.host = nullptr;
    if (DockState* ss = findState(site)) {
        auto& list = ss->clients;
        list.erase(std::remove(list.begin(), list.end(), control), list.end());
        if (ss->manager) ss->manager->forget(control);
    }
}

}  // namespace

// ---- hooks ----------------------------------------------------------------------------------

void DockControlDestroyed(TControl* control) {
    auto it = states().find(control);
    if (it == states().end()) return;
    std::unique_ptr<DockState> s = std::move(it->second);
    states().erase(it);
    if (TWinControl* site = s->host) {
        leaveSite(control, *s);
        site->Realign();
    }
    // Its clients stay its children, no longer docked.
    for (TControl* client : s->clients)
        if (DockState* cs = findState(client)) cs->host = nullptr;
    auto& sites = dockSites();
    sites.erase(std::remove(sites.begin(), sites.end(), control), sites.end());
}

void DockControlReparented(TControl* control, TWinControl* newParent) {
    DockState* s = findState(control);
    if (!s || !s->host || s->host == newParent) return;
    TWinControl* site = s->host;
    leaveSite(control, *s);
    site->Realign();
}

void DockSiteRealign(TWinControl* site, const TRect& area) {
    DockState* s = findState(site);
    if (!s || !s->manager) return;
    auto& list = s->clients;
    list.erase(std::remove_if(list.begin(), list.end(), [site](TControl* c) { return c->Parent() != site; }),
               list.end());
    s->manager->layout(area, list);
}

void DockClientMoved(TCustomForm* form) {
    if (form->DragKind() != dkDock || form->DragMode() != dmAutomatic || !form->Floating()) return;
    DockState& s = stateOf(form);
    if (!s.watch) s.watch = std::make_unique<FloatWatch>(form);
    s.watch->moved(form);
}

bool DropFloatingControl(TControl* control, const TPoint& screenPoint) {
    if (!control || !control->Floating()) return false;
    if (control->DragKind() != dkDock || control->DragMode() != dmAutomatic) return false;
    TWinControl* site = dockSiteAt(QPoint(screenPoint.x, screenPoint.y), control);
    return site && control->ManualDock(site, nullptr, alClient);
}

// ---- TControl ---------------------------------------------------------------------------------

TDragKind TControl::DragKind() const {
    const DockState* s = findState(this);
    return s ? s->dragKind : dkDrag;
}

void TControl::SetDragKind(TDragKind value) { stateOf(this).dragKind = value; }

TDragMode TControl::DragMode() const {
    const DockState* s = findState(this);
    return s ? s->dragMode : dmManual;
}

void TControl::SetDragMode(TDragMode value) { stateOf(this).dragMode = value; }

TWinControl* TControl::HostDockSite() const {
    const DockState* s = findState(this);
    return s ? s->host : nullptr;
}

bool TControl::Floating() const { return !HostDockSite() && isForm(this) && !Parent(); }

int TControl::UndockWidth() const {
    const DockState* s = findState(this);
    return s && s->undockWidth >= 0 ? s->undockWidth : Width();
}

int TControl::UndockHeight() const {
    const DockState* s = findState(this);
    return s && s->undockHeight >= 0 ? s->undockHeight : Height();
}

bool TControl::ManualDock(TWinControl* NewDockSite, TControl* DropControl, TAlign ControlSide) {
    if (!NewDockSite) {
        if (isForm(this) && HostDockSite()) {
            TPoint at = ClientToScreen(TPoint{0, 0});
            ManualFloat(Rect(at.x, at.y, at.x + UndockWidth(), at.y + UndockHeight()));
        }
        return false;
    }
    if (!Visible() || !NewDockSite->DockSite()) return false;
    if (NewDockSite == this || (Internal().isWinControl && static_cast<TWinControl*>(this)->ContainsControl(NewDockSite)))
        throw EInvalidOperation("A control cannot be docked into itself");
    DockState& s = stateOf(this);
    DockState& site = stateOf(NewDockSite);
    if (s.host != NewDockSite) {
        if (s.host) {
            TWinControl* old = s.host;
            leaveSite(this, s);
            old->Realign();
        } else {
            s.undockWidth = Width();
            s.undockHeight = Height();
        }
    }
    if (s.watch) s.watch->stop();
    auto& list = site.clients;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    bool before = ControlSide == alTop || ControlSide == alLeft;
    auto at = before ? list.begin() : list.end();
    if (DropControl && DropControl != this) {
        auto it = std::find(list.begin(), list.end(), DropControl);
        if (it != list.end()) at = before ? it : it + 1;
    }
    list.insert(at, this);
    s.host = NewDockSite;
    SetParent(NewDockSite);  // a form gives up its own window here
    site.manager->watch(this);
    NewDockSite->Realign();
    if (TCustomForm* front = GetParentForm(NewDockSite); front && front->Visible())
        if (QWidget* w = front->Internal().widget) {
            w->raise();
            w->activateWindow();
            // When the docked form's own window goes, the toolkit hands its
            // focus window to the host without telling the widgets: the host
            // would then never become the active window, nor get keys.
            if (QGuiApplication::focusWindow() == w->windowHandle() && QApplication::activeWindow() != w)
                QApplication::setActiveWindow(w);
        }
    return true;
}

void TControl::ManualFloat(const TRect& ScreenPos) {
    if (!isForm(this)) throw EInvalidOperation("Only a form can float");
    DockState& s = stateOf(this);
    TWinControl* site = s.host;
    leaveSite(this, s);
    // The place first, so that the window comes up where it belongs.
    SetBounds(ScreenPos.Left, ScreenPos.Top, ScreenPos.Width(), ScreenPos.Height());
    SetParent(nullptr);
    if (site) site->Realign();
    auto* form = static_cast<TCustomForm*>(this);
    // Its client area is now inside a frame of its own.
    form->Realign();
    if (!s.watch) s.watch = std::make_unique<FloatWatch>(form);
    s.watch->placed(form);
    QWidget* w = Internal().widget;
    if (w && Visible()) {
        if (Application && (GetWindowLongA(Application->Handle(), GWL_EXSTYLE) & WS_EX_TOOLWINDOW)) SetSkipTaskbar(w);
        w->raise();
        w->activateWindow();
    }
}

// ---- TWinControl -------------------------------------------------------------------------------

bool TWinControl::DockSite() const {
    const DockState* s = findState(this);
    return s && s->dockSite;
}

void TWinControl::SetDockSite(bool value) {
    DockState& s = stateOf(this);
    if (s.dockSite == value) return;
    s.dockSite = value;
    auto& sites = dockSites();
    if (value) {
        if (!s.manager) s.manager = std::make_unique<DockManager>(this);
        sites.push_back(this);
    } else {
        sites.erase(std::remove(sites.begin(), sites.end(), this), sites.end());
    }
}

int TWinControl::DockClientCount() const {
    const DockState* s = findState(this);
    if (!s) return 0;
    return static_cast<int>(std::count_if(s->clients.begin(), s->clients.end(),
                                          [this](TControl* c) { return c->Parent() == this; }));
}

TControl* TWinControl::DockClients(int index) const {
    const DockState* s = findState(this);
    int i = 0;
    if (s)
        for (TControl* c : s->clients)
            if (c->Parent() == this && i++ == index) return c;
    throw EInvalidOperation("Dock client index out of bounds (" + std::to_string(index) + ")");
}
