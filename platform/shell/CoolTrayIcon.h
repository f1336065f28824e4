// TCoolTrayIcon: the program's icon in the desktop's notification area (the
// freedesktop system tray or a status-notifier host, whichever the desktop
// offers), with its mouse actions turned into events and its popup menu.
//
// The icon is put into the notification area once the layout that holds the
// component has loaded (while IconVisible is set) and taken out when the
// component is freed. The notification area reports what the mouse does on
// the icon as the window messages below; HandleIconMessage acts on them:
//
//   WM_LBUTTONDOWN   OnMouseDown; with LeftPopup, opens PopupMenu
//   WM_LBUTTONUP     OnMouseUp, then OnClick when the left button went down
//                    on the icon and the release does not end a double click
//   WM_LBUTTONDBLCLK OnDblClick
//   WM_RBUTTONDOWN   OnMouseDown; without LeftPopup, opens PopupMenu
//   WM_RBUTTONUP, WM_MBUTTONDOWN, WM_MBUTTONUP   OnMouseDown / OnMouseUp
//   WM_MOUSEMOVE     OnMouseMove
//
// Opening PopupMenu (when it is set and its AutoPopup is on): pending events
// are handled, the main form is brought to the front when it is shown, and
// the menu's Popup runs at the pointer. Nothing runs while Enabled is off.
// The icon shows a tooltip only with ShowHint on and a Hint.
//
// Where the desktop has no notification area the component keeps its state
// and events, and InNotificationArea says so, for callers that must keep the
// program within the user's reach some other way.
#pragma once

#include "platform/controls/Controls.h"
#include "platform/controls/Menus.h"
#include "platform/shell/Windows.h"

#include <memory>

class TCoolTrayIcon : public TComponent {
    DECLARE_CLASS_INFO()
public:
    explicit TCoolTrayIcon(TComponent* AOwner);
    ~TCoolTrayIcon() override;

    TIcon& Icon();
    TIcon* IconObject() { return &Icon(); }
    void SetIcon(const TIcon& value);
    int IconIndex() const { return iconIndex_; }
    void SetIconIndex(int value) { iconIndex_ = value; }
    bool IconVisible() const { return iconVisible_; }
    void SetIconVisible(bool value);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool value) { enabled_ = value; }
    // Held by reference; forgotten when the menu is freed.
    TPopupMenu* PopupMenu() const;
    void SetPopupMenu(TPopupMenu* value);
    bool LeftPopup() const { return leftPopup_; }
    void SetLeftPopup(bool value) { leftPopup_ = value; }
    bool ShowHint() const { return showHint_; }
    void SetShowHint(bool value);
    const String& Hint() const { return hint_; }
    void SetHint(const String& value);
    // Kept as set; the icon does not cycle.
    int CycleInterval() const { return cycleInterval_; }
    void SetCycleInterval(int value) { cycleInterval_ = value; }

    // Whether the icon is in a notification area now: shown, and the desktop has one.
    bool InNotificationArea() const;
    // Acts on one mouse report of the notification area (see above).
    void HandleIconMessage(unsigned Msg);

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TMouseMoveEvent OnMouseMove;

    struct Impl;

protected:
    void Loaded() override;

private:
    void updateIcon();
    void popupAtCursor();
    std::unique_ptr<Impl> impl_;
    std::unique_ptr<TIcon> icon_;
    int iconIndex_ = 0;
    bool iconVisible_ = true;
    bool enabled_ = true;
    bool leftPopup_ = false;
    bool showHint_ = true;
    String hint_;
    int cycleInterval_ = 0;
    TPopupMenu* popupMenu_ = nullptr;
    std::weak_ptr<bool> popupMenuAlive_;
    bool leftPressed_ = false;
    bool endsDoubleClick_ = false;
};
