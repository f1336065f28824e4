// Controls: the visual components that live in a form.
//
// A TControl has a place and size relative to its parent, visibility,
// enabled state, colour and font (optionally taken from the parent), a hint,
// a cursor and mouse events. A TWinControl can hold other controls and take
// the keyboard focus. TGraphicControl and TCustomControl draw themselves in
// Paint through a Canvas.
//
// Mouse capture: the control on which the left button was pressed receives
// the moves and the release of that button, also outside its rectangle;
// presses of the other buttons capture nothing, so their moves and releases
// reach whatever control lies under the pointer.
//
// Window messages: Perform sends a message to a control's WndProc, which
// passes it to Dispatch and from there to DefaultHandler. Forms receive
// WM_ACTIVATE when they are activated or deactivated and WM_NCHITTEST when
// the pointer is pressed or moved over them; see Forms.h. The message and
// key codes are in platform/shell/Windows.h.
//
// Where the parts live: Controls.cpp (the controls themselves), MouseRouting.cpp
// (the mouse and the window move and resize), KeyRouting.cpp (keys and
// KeyPreview), Align.cpp (alignment), Cursors.cpp; their Qt side is described
// in QtControls.h. Forms are in Forms.h, the application in Application.h,
// docking in Docking.h.
#pragma once

#include "platform/classes/Classes.h"
#include "platform/graphics/Graphics.h"
#include "platform/shell/Windows.h"

#include <cstdint>
#include <memory>

class TControl;
class TWinControl;
class TCustomForm;
class TPopupMenu;

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
enum TAlignment { taLeftJustify, taRightJustify, taCenter };
// How a press-and-drag moves a control: as a drag-and-drop, or to dock it.
enum TDragKind { dkDrag, dkDock };
enum TDragMode { dmManual, dmAutomatic };

// Border styles of forms (all six) and of controls with a border (bsNone, bsSingle).
enum TBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
using TFormBorderStyle = TBorderStyle;

// The layouts' identifiers of these types, shared by every class that stores one.
inline constexpr auto AlignIdents = std::to_array<std::pair<const char*, TAlign>>(
    {{"alNone", alNone}, {"alTop", alTop}, {"alBottom", alBottom}, {"alLeft", alLeft}, {"alRight", alRight},
     {"alClient", alClient}});
inline constexpr auto AlignmentIdents = std::to_array<std::pair<const char*, TAlignment>>(
    {{"taLeftJustify", taLeftJustify}, {"taRightJustify", taRightJustify}, {"taCenter", taCenter}});
inline constexpr auto FormBorderStyleIdents = std::to_array<std::pair<const char*, TBorderStyle>>(
    {{"bsNone", bsNone}, {"bsSingle", bsSingle}, {"bsSizeable", bsSizeable}, {"bsDialog", bsDialog},
     {"bsToolWindow", bsToolWindow}, {"bsSizeToolWin", bsSizeToolWin}});
inline constexpr auto ControlBorderStyleIdents =
    std::to_array<std::pair<const char*, TBorderStyle>>({{"bsNone", bsNone}, {"bsSingle", bsSingle}});

using TCursor = int;
constexpr TCursor crDefault = 0, crNone = -1, crArrow = -2, crCross = -3, crIBeam = -4, crSizeNESW = -6,
                  crSizeNS = -7, crSizeNWSE = -8, crSizeWE = -9, crUpArrow = -10, crHourGlass = -11,
                  crDrag = -12, crNoDrop = -13, crHSplit = -14, crVSplit = -15, crMultiDrag = -16,
                  crSQLWait = -17, crNo = -18, crAppStart = -19, crHelp = -20, crHandPoint = -21,
                  crSizeAll = -22;

// Control style flags.
using TControlStyle = unsigned;
constexpr TControlStyle csAcceptsControls = 0x1, csCaptureMouse = 0x2, csDesignInteractive = 0x4,
                        csClickEvents = 0x8, csFramed = 0x10, csSetCaption = 0x20, csOpaque = 0x40,
                        csDoubleClicks = 0x80, csFixedWidth = 0x100, csFixedHeight = 0x200,
                        csNoDesignVisible = 0x400, csReplicatable = 0x800, csNoStdEvents = 0x1000,
                        csMenuEvents = 0x10000;

// Modal results (forms, buttons, message dialogs).
using TModalResult = int;
constexpr TModalResult mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5,
                       mrYes = 6, mrNo = 7, mrAll = 8, mrNoToAll = 9, mrYesToAll = 10;

// ---- window messages ------------------------------------------------------------

struct TMessage {
    unsigned Msg = 0;
    std::uintptr_t WParam = 0;
    std::intptr_t LParam = 0;
    std::intptr_t Result = 0;
};

// The pointer's position in screen coordinates.
bool GetCursorPos(TPoint& point);
// Ends any mouse capture.
bool ReleaseCapture();
// The control that holds the mouse capture, or none.
TControl* GetCaptureControl();

// The end of a drag of a floating window (the window manager moved it by its
// title bar) with the pointer at a screen point: a control of drag kind
// dkDock and drag mode dmAutomatic docks into the dock site whose screen
// rectangle holds the point. True when it docked. The platform calls it when
// such a move ends; without a window manager nothing moves a window, so this
// is also the way in for tests.
bool DropFloatingControl(TControl* control, const TPoint& screenPoint);

// The short hint: the part of a hint before its first '|' (all of it without one).
String GetShortHint(const String& Hint);

// ---- controls -----------------------------------------------------------------

class TControl : public TComponent {
    DECLARE_CLASS_INFO()
public:
    struct Impl;

    explicit TControl(TComponent* AOwner);
    ~TControl() override;

    TWinControl* Parent() const;
    virtual void SetParent(TWinControl* AParent);
    // A layout nests a control in a windowed control: that becomes its parent.
    void SetParentComponent(TComponent* parent) override;

    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    void SetLeft(int value);
    void SetTop(int value);
    void SetWidth(int value);
    void SetHeight(int value);
    virtual void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
    TRect BoundsRect() const;
    // The inner size; for most controls their width and height.
    virtual int ClientWidth();
    virtual int ClientHeight();
    virtual void SetClientWidth(int value);
    virtual void SetClientHeight(int value);
    TRect ClientRect();
    TPoint ScreenToClient(const TPoint& point) const;
    TPoint ClientToScreen(const TPoint& point) const;

    bool Visible() const;
    virtual void SetVisible(bool value);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    // Visible itself and every parent up to a shown form.
    bool Showing() const;
    bool Enabled() const;
    virtual void SetEnabled(bool value);
    TAlign Align() const;
    void SetAlign(TAlign value);

    // Docking (see TWinControl::DockSite). A docked control is a child of its
    // dock site, placed by the site's dock manager. A floating form is a
    // top-level window at its undocked size with the frame of its border
    // style; only forms float.
    TDragKind DragKind() const;
    void SetDragKind(TDragKind value);
    TDragMode DragMode() const;
    void SetDragMode(TDragMode value);
    // Docks the control into NewDockSite, which must be a dock site; with no
    // site, floats it where it is. DropControl (a client of the same site)
    // and ControlSide place it before (alTop, alLeft) or after that client;
    // otherwise it goes after the site's other clients. An invisible control
    // is ignored. Brings the site's form to the front. True when docked.
    bool ManualDock(TWinControl* NewDockSite, TControl* DropControl = nullptr, TAlign ControlSide = alNone);
    // Undocks the control and makes it a top-level window at ScreenPos
    // (outer rectangle); visibility is kept. Only forms can float.
    void ManualFloat(const TRect& ScreenPos);
    // The dock site holding the control, or none.
    TWinControl* HostDockSite() const;
    // Not docked and a top-level window of its own (a form without a parent).
    bool Floating() const;
    // The outer size the control had before it was docked: its floating size.
    int UndockWidth() const;
    int UndockHeight() const;

    TColor Color() const;
    void SetColor(TColor value);
    bool ParentColor() const;
    void SetParentColor(bool value);
    TFont& Font();
    TFont* FontObject() { return &Font(); }
    bool ParentFont() const;
    void SetParentFont(bool value);

    const String& Caption() const;
    void SetCaption(const String& value);
    // The hint text; a '|' separates the short hint (shown) from a long one.
    const String& Hint() const;
    void SetHint(const String& value);
    bool ShowHint() const;
    void SetShowHint(bool value);
    bool ParentShowHint() const;
    void SetParentShowHint(bool value);
    TCursor Cursor() const;
    void SetCursor(TCursor value);
    // The menu that a right click on the control opens in place of the
    // control's own context menu (when its AutoPopup is on); held by reference.
    TPopupMenu* PopupMenu() const;
    void SetPopupMenu(TPopupMenu* value);
    TControlStyle ControlStyle() const;
    void SetControlStyle(TControlStyle value);
    bool MouseCapture() const;
    void SetMouseCapture(bool value);

    void Invalidate();
    // Repaints at once.
    virtual void Repaint();
    void Update() { Repaint(); }
    void BringToFront();
    void SendToBack();

    std::intptr_t Perform(unsigned Msg, std::uintptr_t WParam, std::intptr_t LParam);
    virtual void WndProc(TMessage& Message);
    virtual void Dispatch(TMessage& Message);
    virtual void DefaultHandler(TMessage& Message);

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TNotifyEvent OnResize;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TMouseMoveEvent OnMouseMove;

    // Platform use.
    Impl& Internal() { return *impl_; }
    const Impl& Internal() const { return *impl_; }

protected:
    virtual void Click();
    virtual void DblClick();
    virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void MouseMove(TShiftState Shift, int X, int Y);
    virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
    // After every change of size (not while a layout loads).
    virtual void Resize();
    // Draws the control (TGraphicControl, TCustomControl).
    virtual void Paint() {}
    // Hooks for subclasses: a property changed.
    virtual void FontChanged() {}
    virtual void ColorChanged() {}
    virtual void TextChanged() {}
    virtual void EnabledChanged() {}
    // Sizes the control to its contents (AutoSize).
    virtual void AdjustSize() {}
    void Loaded() override;

private:
    std::unique_ptr<Impl> impl_;
    TPopupMenu* popupMenu_ = nullptr;
    std::weak_ptr<bool> popupMenuAlive_;  // expires when the menu is freed
};

class TWinControl : public TControl {
    DECLARE_CLASS_INFO()
public:
    explicit TWinControl(TComponent* AOwner);
    ~TWinControl() override;

    int ControlCount() const;
    TControl* Controls(int index) const;
    bool ContainsControl(const TControl* control) const;

    int TabOrder() const;
    void SetTabOrder(int value);
    bool TabStop() const;
    void SetTabStop(bool value);
    bool CanFocus() const;
    bool Focused() const;
    virtual void SetFocus();
    bool Ctl3D() const;
    void SetCtl3D(bool value);
    bool ParentCtl3D() const;
    void SetParentCtl3D(bool value);

    // Whether the control's window exists; child controls have theirs from the start.
    virtual bool HandleAllocated() const { return true; }
    virtual void HandleNeeded() {}

    // Lays out the aligned children again, then the docked ones. Top and
    // bottom children take their own heights from the area's edges, left and
    // right ones their widths, and the client child the rest; where the
    // others have more than used up the area, a child keeps its own size in
    // that direction (it does not shrink below nothing).
    void Realign();

    // A dock site takes docked controls (ManualDock, or a floating form of
    // drag kind dkDock and drag mode dmAutomatic dropped onto it). Its dock
    // manager stacks the visible docked controls top to bottom in the client
    // area left by the aligned children, each below a 12-pixel grabber bar
    // with a close button at its right end; a hidden docked control stays a
    // client and a child but takes no space. On the bar: the close button
    // closes the control (a form's Close, else hides it); a double click
    // floats it where it is; a left drag of more than a few pixels drops it
    // where released: onto another dock site, or, outside any, floating there
    // at its undocked size.
    bool DockSite() const;
    void SetDockSite(bool value);
    // The docked controls, hidden ones too, in their order in the site.
    int DockClientCount() const;
    TControl* DockClients(int index) const;

    TKeyEvent OnKeyDown;
    TKeyEvent OnKeyUp;
    TKeyPressEvent OnKeyPress;

protected:
    friend struct TControl::Impl;
    virtual void KeyDown(unsigned short& Key, TShiftState Shift);
    virtual void KeyUp(unsigned short& Key, TShiftState Shift);
    virtual void KeyPress(char& Key);
    // The area in which aligned children are placed.
    virtual void AdjustClientRect(TRect& rect);
    void Loaded() override;
};

// A control without a window of its own, drawn in Paint through Canvas.
class TGraphicControl : public TControl {
    DECLARE_CLASS_INFO()
public:
    explicit TGraphicControl(TComponent* AOwner);

protected:
    // In Paint: the control's own surface. Outside Paint: the parent's
    // window, clipped to the control's rectangle; such drawing covers graphic
    // siblings in that place too and stays until the place is painted anew
    // (the control or its parent invalidated, the control moved or hidden).
    TCanvas& Canvas();
};

// A windowed control drawn in Paint through Canvas.
class TCustomControl : public TWinControl {
    DECLARE_CLASS_INFO()
public:
    explicit TCustomControl(TComponent* AOwner);

protected:
    TCanvas& Canvas();
};
