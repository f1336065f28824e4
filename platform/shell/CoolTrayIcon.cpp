// The tray icon over QSystemTrayIcon.
//
// On the freedesktop system tray Qt shows the icon in a small window of its
// own; the presses, releases and double clicks on it are read there, before
// Qt turns them into its coarser activation reasons, so that a click counts
// at the release and a double click toggles nothing twice. With a
// status-notifier host (no such window) the activation reasons are all
// there is, and each stands for the mouse reports it sums up.
#include "platform/shell/CoolTrayIcon.h"

#include "platform/controls/Forms.h"
#include "platform/controls/QtControls.h"
#include "platform/graphics/QtGraphics.h"
#include "platform/shell/QtShell.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace {

// Shows a component's icon through QSystemTrayIcon and turns mouse activity on it into the
// component's events and popup menu. The setters that affect the display store their value and
// call updateIcon, which does nothing until Loaded has run. Mouse input arrives by two routes, the
// application-wide TrayMouseFilter and the tray's activated signal, and both end in
// HandleIconMessage, which keeps the press and double-click state. shownIcons links the filter to
// the components: updateIcon adds and removes them, and the destructor removes them too.
int notificationAreaOverride = -1;

// The pointers are not owned. A component must leave the list before it goes, or the filter would
// look into a dead object.
std::vector<TCoolTrayIcon*>& shownIcons() {
    static std::vector<TCoolTrayIcon*> icons;
    return icons;
}

// Reads the mouse on Qt's tray-icon windows and hands it to the component
// whose icon lies under the pointer.
class TrayMouseFilter : public QObject {
public:
    // Without an application this does nothing and a later call tries again; once made, the filter
    // is not made twice. The application owns it as its parent.
    static void install() {
        static TrayMouseFilter* filter = nullptr;
        if (!filter && qApp) {
            filter = new TrayMouseFilter(qApp);
            qApp->installEventFilter(filter);
        }
    }

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
};

}  // namespace

// Until loaded is set, updateIcon ignores changes, so a half-read component does not appear in the
// tray.
struct TCoolTrayIcon::Impl {
    std::unique_ptr<QSystemTrayIcon> tray;
    bool loaded = false;
    // Which component's icon a tray window shows (known by where it is).
    static TCoolTrayIcon* atScreenPoint(const QPoint& global) {
        for (TCoolTrayIcon* icon : shownIcons())
            if (icon->impl_->tray && icon->impl_->tray->geometry().contains(global)) return icon;
        return nullptr;
    }
};

namespace {

// Returns false for events it does not claim, which then go on to Qt. For a claimed event it
// returns true, so Qt does not also turn it into an activation reason and report the same click
// twice.
bool TrayMouseFilter::eventFilter(QObject* watched, QEvent* event) {
    QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease &&
        type != QEvent::MouseButtonDblClick && type != QEvent::MouseMove)
        return false;
    // The window class is private to Qt, so it can be recognised by its name alone.
    if (!watched->isWidgetType() || !watched->inherits("QSystemTrayIconSys")) return false;
    auto* widget = static_cast<QWidget*>(watched);
    auto* mouse = static_cast<QMouseEvent*>(event);
    // The component is looked up by the window's centre, not by the pointer, so a release after
    // dragging off the icon is still matched to the icon that was pressed.
    QPoint centre = widget->mapToGlobal(widget->rect().center());
    TCoolTrayIcon* icon = TCoolTrayIcon::Impl::atScreenPoint(centre);
    if (!icon) return false;
    bool over = widget->rect().contains(mouse->position().toPoint());
    unsigned message = WM_NULL;
    // button() names the button that caused the event. A move has none and so lands in the default
    // branch, even while a button is held.
    switch (mouse->button()) {
    case Qt::LeftButton:
        message = type == QEvent::MouseButtonPress ? WM_LBUTTONDOWN
                  : type == QEvent::MouseButtonDblClick ? WM_LBUTTONDBLCLK
                                                       : WM_LBUTTONUP;
        break;
    case Qt::RightButton:
        message = type == QEvent::MouseButtonPress ? WM_RBUTTONDOWN
                  : type == QEvent::MouseButtonDblClick ? WM_RBUTTONDBLCLK
                                                       : WM_RBUTTONUP;
        break;
    case Qt::MiddleButton:
        message = type == QEvent::MouseButtonPress ? WM_MBUTTONDOWN
                  : type == QEvent::MouseButtonDblClick ? WM_MBUTTONDBLCLK
                                                       : WM_MBUTTONUP;
        break;
    default: message = type == QEvent::MouseMove ? WM_MOUSEMOVE : WM_NULL;
    }
    // A release away from the icon is no release on it.
    if (message != WM_NULL && (over || type != QEvent::MouseButtonRelease))
        Guarded([icon, message] { icon->HandleIconMessage(message); });
    return true;
}

}  // namespace

// An override decides without looking at the application. Otherwise a QApplication is required, as
// a plain QCoreApplication cannot show a tray icon.
bool NotificationAreaAvailable() {
    if (notificationAreaOverride >= 0) return notificationAreaOverride == 1;
    return qobject_cast<QApplication*>(QCoreApplication::instance()) && QSystemTrayIcon::isSystemTrayAvailable();
}

// Reduces the state to -1 (ask Qt), 0 (absent) or 1 (present): -5 becomes -1 and 7 becomes 1,
// which the comparison with 1 above depends on.
void SetNotificationAreaOverride(int state) { notificationAreaOverride = state < 0 ? -1 : state ? 1 : 0; }

const TClassInfo& TCoolTrayIcon::StaticClassInfo() {
    static const TClassInfo info = ClassBuilder<TCoolTrayIcon, TComponent>("TCoolTrayIcon")
                                       .object("Icon", &TCoolTrayIcon::IconObject)
                                       .prop("IconIndex", &TCoolTrayIcon::SetIconIndex)
                                       .prop("IconVisible", &TCoolTrayIcon::SetIconVisible)
                                       .prop("Enabled", &TCoolTrayIcon::SetEnabled)
                                       .ref("PopupMenu", &TCoolTrayIcon::SetPopupMenu)
                                       .prop("LeftPopup", &TCoolTrayIcon::SetLeftPopup)
                                       .prop("ShowHint", &TCoolTrayIcon::SetShowHint)
                                       .prop("Hint", &TCoolTrayIcon::SetHint)
                                       .prop("CycleInterval", &TCoolTrayIcon::SetCycleInterval)
                                       .event("OnClick", &TCoolTrayIcon::OnClick)
                                       .event("OnDblClick", &TCoolTrayIcon::OnDblClick)
                                       .event("OnMouseDown", &TCoolTrayIcon::OnMouseDown)
                                       .event("OnMouseUp", &TCoolTrayIcon::OnMouseUp)
                                       .event("OnMouseMove", &TCoolTrayIcon::OnMouseMove)
                                       .ignored({"Left", "Top"})
                                       .build();
    return info;
}

namespace {
// The constant exists for its initialiser, which registers the class during static initialisation.
const bool coolTrayIconRegistered = RegisterClass(TCoolTrayIcon::StaticClassInfo());
}  // namespace

TCoolTrayIcon::TCoolTrayIcon(TComponent* AOwner) : TComponent(AOwner), impl_(std::make_unique<Impl>()) {}

TCoolTrayIcon::~TCoolTrayIcon() {
    auto& icons = shownIcons();
    icons.erase(std::remove(icons.begin(), icons.end(), this), icons.end());
    if (impl_->tray) impl_->tray->hide();
}

// Creates an empty icon on first use. An image loaded through the returned reference reaches the
// tray at the next updateIcon.
TIcon& TCoolTrayIcon::Icon() {
    if (!icon_) icon_ = std::make_unique<TIcon>();
    return *icon_;
}

// Keeps a clone, so the caller's icon stays its own. The cast holds because TIcon::Clone makes a
// TIcon. Passing the component's own icon returns early, with nothing to copy.
void TCoolTrayIcon::SetIcon(const TIcon& value) {
    if (&value == icon_.get()) return;
    icon_ = std::unique_ptr<TIcon>(static_cast<TIcon*>(value.Clone().release()));
    updateIcon();
}

void TCoolTrayIcon::SetIconVisible(bool value) {
    iconVisible_ = value;
    updateIcon();
}

// The token expires when the menu's items go, so a destroyed menu reads as null instead of a
// dangling pointer.
TPopupMenu* TCoolTrayIcon::PopupMenu() const { return popupMenuAlive_.expired() ? nullptr : popupMenu_; }

void TCoolTrayIcon::SetPopupMenu(TPopupMenu* value) {
    popupMenu_ = value;
    popupMenuAlive_ = value ? value->Items()->AliveToken() : std::weak_ptr<bool>();
}

void TCoolTrayIcon::SetShowHint(bool value) {
    showHint_ = value;
    updateIcon();
}

void TCoolTrayIcon::SetHint(const String& value) {
    hint_ = value;
    updateIcon();
}

// Values set during loading were merely stored; this first effective updateIcon shows them
// together.
void TCoolTrayIcon::Loaded() {
    TComponent::Loaded();
    impl_->loaded = true;
    updateIcon();
}

// Brings the tray in line with the stored properties. It may run any number of times: the tray
// object is made once and then reused.
void TCoolTrayIcon::updateIcon() {
    if (!impl_->loaded) return;
    auto& icons = shownIcons();
    if (!iconVisible_ || !qobject_cast<QApplication*>(QCoreApplication::instance())) {
        // Hidden but kept, so showing the icon again needs no new connection.
        if (impl_->tray) impl_->tray->hide();
        icons.erase(std::remove(icons.begin(), icons.end(), this), icons.end());
        return;
    }
    if (!impl_->tray) {
        impl_->tray = std::make_unique<QSystemTrayIcon>();
        // The lambda holds this, but the connection ends with the tray, which the component owns,
        // so it cannot be called after the component has gone.
        QObject::connect(impl_->tray.get(), &QSystemTrayIcon::activated, impl_->tray.get(),
                         [this](QSystemTrayIcon::ActivationReason reason) {
                             // Only a host without a tray window of Qt's gets here.
                             Guarded([this, reason] {
                                 switch (reason) {
                                 // One reason stands for a whole click, so it is replayed as press
                                 // and release and raises OnMouseDown, OnMouseUp and OnClick like
                                 // the filter's route.
                                 case QSystemTrayIcon::Trigger:
                                     HandleIconMessage(WM_LBUTTONDOWN);
                                     HandleIconMessage(WM_LBUTTONUP);
                                     break;
                                 // The release after the double click raises OnMouseUp but no
                                 // OnClick, because WM_LBUTTONDBLCLK has set endsDoubleClick_.
                                 case QSystemTrayIcon::DoubleClick:
                                     HandleIconMessage(WM_LBUTTONDBLCLK);
                                     HandleIconMessage(WM_LBUTTONUP);
                                     break;
                                 case QSystemTrayIcon::Context:
                                     HandleIconMessage(WM_RBUTTONDOWN);
                                     HandleIconMessage(WM_RBUTTONUP);
                                     break;
                                 case QSystemTrayIcon::MiddleClick:
                                     HandleIconMessage(WM_MBUTTONDOWN);
                                     HandleIconMessage(WM_MBUTTONUP);
                                     break;
                                 default: break;
                                 }
                             });
                         });
        TrayMouseFilter::install();
    }
    // With no image loaded the tray gets a null QIcon, which also clears an earlier picture.
    QIcon qicon;
    if (icon_ && !icon_->Empty()) qicon = QIcon(QPixmap::fromImage(QtDrawImageOf(*icon_)));
    impl_->tray->setIcon(qicon);
    impl_->tray->setToolTip(showHint_ ? QString::fromUtf8(hint_) : QString());
    impl_->tray->show();
    // updateIcon runs on many changes, so the search keeps the component from being listed twice.
    if (std::find(icons.begin(), icons.end(), this) == icons.end()) icons.push_back(this);
}

bool TCoolTrayIcon::InNotificationArea() const {
    return impl_->loaded && iconVisible_ && NotificationAreaAvailable();
}

// A left click counts at the release, and only after a press. Down, up, double click, up gives
// OnClick, then OnDblClick, and no second OnClick. The shift state passed to handlers is always 0,
// and the position is the cursor's at the time of handling, not the event's.
void TCoolTrayIcon::HandleIconMessage(unsigned Msg) {
    // A disabled icon drops the message before the press state is touched.
    if (!enabled_) return;
    TPoint at;
    GetCursorPos(at);
    TShiftState shift = 0;
    switch (Msg) {
    case WM_MOUSEMOVE:
        if (OnMouseMove) OnMouseMove(this, shift, at.x, at.y);
        break;
    case WM_LBUTTONDOWN:
        leftPressed_ = true;
        endsDoubleClick_ = false;
        if (OnMouseDown) OnMouseDown(this, mbLeft, shift, at.x, at.y);
        if (leftPopup_) popupAtCursor();
        break;
    case WM_LBUTTONUP: {
        // The decision is taken and both flags are cleared before any handler runs, since a
        // handler may process further messages that come back here.
        bool click = leftPressed_ && !endsDoubleClick_;
        leftPressed_ = false;
        endsDoubleClick_ = false;
        if (OnMouseUp) OnMouseUp(this, mbLeft, shift, at.x, at.y);
        if (click && OnClick) OnClick(this);
        break;
    }
    case WM_LBUTTONDBLCLK:
        // The release that ends the double click is no click of its own.
        leftPressed_ = true;
        endsDoubleClick_ = true;
        if (OnDblClick) OnDblClick(this);
        break;
    case WM_RBUTTONDOWN:
        if (OnMouseDown) OnMouseDown(this, mbRight, shift, at.x, at.y);
        // The menu belongs to one button: the left when leftPopup_ is set, otherwise the right. In
        // both cases OnMouseDown comes first, so its handler can still change the menu.
        if (!leftPopup_) popupAtCursor();
        break;
    case WM_RBUTTONUP:
        if (OnMouseUp) OnMouseUp(this, mbRight, shift, at.x, at.y);
        break;
    case WM_MBUTTONDOWN:
        if (OnMouseDown) OnMouseDown(this, mbMiddle, shift, at.x, at.y);
        break;
    case WM_MBUTTONUP:
        if (OnMouseUp) OnMouseUp(this, mbMiddle, shift, at.x, at.y);
        break;
    default: break;
    }
}

// Does nothing without a living menu or when the menu's AutoPopup is off.
void TCoolTrayIcon::popupAtCursor() {
    TPopupMenu* menu = PopupMenu();
    if (!menu || !menu->AutoPopup()) return;
    // Lets pending events finish before the menu opens.
    if (Application) Application->ProcessMessages();
    if (Application && Application->MainForm() && Application->MainForm()->Visible())
        if (QWidget* w = Application->MainForm()->Internal().widget) w->activateWindow();
    // The cursor is read afresh because it may have moved while events were processed.
    TPoint at;
    GetCursorPos(at);
    // Set before Popup, so that handlers run by the menu can tell which component opened it.
    menu->PopupComponent = this;
    // The popup ends its own tracking here: nothing needs posting once it has closed.
    menu->Popup(at.x, at.y);
}
