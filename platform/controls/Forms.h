// Forms: TCustomForm and TForm, their frame metrics and GetParentForm.
//
// Where the related parts live: the application object and the screen in
// Application.h (included here, since every form unit uses them); the Qt side
// of forms in QtForms.h (Forms.cpp); a control's mouse, key and alignment
// handling in Controls.h; docking in Docking.h; the Win32-style names in
// platform/shell/Windows.h.
//
// A form keeps its outer place and size (Left, Top, Width, Height) and works
// out its client size from the frame of its border style:
//
//   style                    caption  edge
//   bsNone                         0     0
//   bsSingle, bsDialog            19     3
//   bsSizeable                    19     4
//   bsToolWindow                  15     3
//   bsSizeToolWin                 15     4
//
//   ClientWidth  = Width  - 2 * edge
//   ClientHeight = Height - caption - 2 * edge - (menu bar ? 20 : 0)
//
// A form inside another control (a docked form) has no frame: its client size
// is its outer size.
//
// The form's window exists from the moment it is needed: when a layout sets
// ClientWidth or ClientHeight, when the client size is first read, or when
// the form is shown. Changing the border style of an existing window destroys
// it; the outer size stays. OnCanResize is offered every new size while the
// window exists (and no layout is loading); a size set before that is stored
// unchecked. OnResize follows every change of size while the window exists.
// While its window exists, a top-level form is listed for FindWindowA under
// its class name and caption.
#pragma once

#include "platform/controls/Application.h"
#include "platform/controls/Controls.h"
#include "platform/shell/Windows.h"

#include <functional>
#include <memory>

class TForm;
class TMainMenu;

using TBorderIcons = unsigned;
constexpr TBorderIcons biSystemMenu = 1, biMinimize = 2, biMaximize = 4, biHelp = 8;

enum TWindowState { wsNormal, wsMinimized, wsMaximized };
enum TPosition {
    poDesigned,
    poDefault,
    poDefaultPosOnly,
    poDefaultSizeOnly,
    poScreenCenter,
    poDesktopCenter,
    poMainFormCenter,
    poOwnerFormCenter
};
enum TCloseAction { caNone, caHide, caFree, caMinimize };

using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;
using TCanResizeEvent = std::function<void(TObject* Sender, int& NewWidth, int& NewHeight, bool& Resize)>;

// Frame metrics of a border style (see above).
struct TFrameMetrics {
    int caption = 0;
    int edge = 0;
};
TFrameMetrics FrameMetrics(TBorderStyle style);
constexpr int MenuBarHeight = 20;

class TCustomForm : public TWinControl {
    DECLARE_CLASS_INFO()
public:
    explicit TCustomForm(TComponent* AOwner);
    ~TCustomForm() override;

    // Makes the form visible and brings it to the front.
    void Show();
    void Hide() { SetVisible(false); }
    void SetVisible(bool value) override;
    // Modal: ends the modal display with mrCancel. Main form: runs OnClose and
    // ends the program. Any other: runs OnClose, then hides (or what the close
    // action says).
    void Close();
    // Shows the form modally (other windows disabled) and returns its modal result.
    int ShowModal();
    // Frees the form once the current event is handled.
    void Release();
    // Repaints at once; a window that was just shown is given a moment to
    // appear on the screen first.
    void Repaint() override;

    TModalResult ModalResult() const;
    void SetModalResult(TModalResult value);

    TBorderStyle BorderStyle() const;
    void SetBorderStyle(TBorderStyle value);
    TBorderIcons BorderIcons() const;
    void SetBorderIcons(TBorderIcons value);
    TWindowState WindowState() const;
    void SetWindowState(TWindowState value);
    TPosition Position() const;
    void SetPosition(TPosition value);
    bool KeyPreview() const;
    void SetKeyPreview(bool value);
    bool Active() const;

    // The menu unit tells the form whether a menu bar is attached; the menu
    // bar takes its height from the client area.
    bool MenuBarPresent() const;
    void SetMenuBarPresent(bool value);
    // The window's own icon (layout: Icon.File), shown by the window manager.
    TPicture& Icon();
    TPicture* IconObject() { return &Icon(); }

    // The form's main menu, shown as the window's menu bar; held by reference.
    TMainMenu* Menu() const;
    void SetMenu(TMainMenu* value);

    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    // Reading creates the window when it does not exist yet.
    int ClientWidth() override;
    int ClientHeight() override;
    void SetClientWidth(int value) override;
    void SetClientHeight(int value) override;

    bool HandleAllocated() const override;
    void HandleNeeded() override;

    void SetParent(TWinControl* AParent) override;
    // Runs OnCreate; an error leaving it goes to the exception box.
    void AfterConstruction() override;

    TNotifyEvent OnCreate;
    TCloseEvent OnClose;
    TCanResizeEvent OnCanResize;

    struct FormImpl;
    FormImpl& FormInternal() { return *form_; }

protected:
    // Offered every new size while the window exists; false keeps the old size.
    virtual bool CanResize(int& NewWidth, int& NewHeight);
    virtual void DoClose(TCloseAction& Action);
    void Loaded() override;
    void TextChanged() override;
    void DefaultHandler(TMessage& Message) override;

private:
    std::unique_ptr<FormImpl> form_;
};

class TForm : public TCustomForm {
    DECLARE_CLASS_INFO()
public:
    explicit TForm(TComponent* AOwner) : TCustomForm(AOwner) {}
};

// The form, if any, that a control lies on.
TCustomForm* GetParentForm(TControl* control);
