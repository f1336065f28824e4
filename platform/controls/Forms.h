// Forms, the application object and the screen.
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

// ---- the application ------------------------------------------------------------

class TApplication : public TComponent {
    DECLARE_CLASS_INFO()
public:
    // Starts the toolkit if it is not running yet.
    explicit TApplication(TComponent* AOwner = nullptr);
    ~TApplication() override;

    void Initialize();
    // The form factory: the instance is stored in Reference before its layout
    // loads; then the layout is applied and OnCreate runs. The first form
    // created this way becomes the main form.
    template <class T>
    void CreateForm(T*& Reference) {
        T* instance = new T(this);  // owned by the application from here on
        Reference = instance;
        try {
            InitInheritedComponent(instance);
        } catch (...) {
            Reference = nullptr;
            DiscardComponent(instance);
            throw;
        }
        instance->AfterConstruction();
        FormCreated(instance);
    }
    // Shows the main form and handles events until the program ends; returns
    // at once when there is no main form.
    void Run();
    void Terminate();
    bool Terminated() const;
    void ProcessMessages();

    // The executable's full path.
    String ExeName() const;
    String Title() const;
    void SetTitle(const String& value);
    TForm* MainForm() const;
    bool ShowMainForm = true;

    // The application's own hidden top-level window. On other systems it
    // carries the program's taskbar button; here its tool-window style
    // (WS_EX_TOOLWINDOW) keeps every window of the program off the taskbar.
    HWND Handle() const;

    // Minimises the whole application (every shown form); Restore undoes it.
    void Minimize();
    void Restore();
    TNotifyEvent OnMinimize;
    TNotifyEvent OnRestore;

    // The default exception box: captioned with the title, stop icon, OK,
    // the message with "." appended when its last character sorts above ".".
    void ShowException(const std::exception& E);
    void HandleException(const std::exception& E);
    // A message box owned by the application.
    int MessageBox(const String& Text, const String& Caption, unsigned Flags);

    struct Impl;

private:
    void FormCreated(TComponent* instance);
    static void DiscardComponent(TComponent* instance);
    std::unique_ptr<Impl> impl_;
    friend bool ShowWindow(HWND hWnd, int nCmdShow);
    friend long GetWindowLongA(HWND hWnd, int nIndex);
    friend long SetWindowLongA(HWND hWnd, int nIndex, long dwNewLong);
};

extern TApplication* Application;

// Window operations on the application's own window (Application->Handle()).
constexpr int SW_HIDE = 0, SW_SHOW = 5;
constexpr int GWL_EXSTYLE = -20;
constexpr long WS_EX_TOOLWINDOW = 0x80, WS_EX_APPWINDOW = 0x40000;
bool ShowWindow(HWND hWnd, int nCmdShow);
long GetWindowLongA(HWND hWnd, int nIndex);
long SetWindowLongA(HWND hWnd, int nIndex, long dwNewLong);

// Starts the toolkit with the program's arguments and creates the global
// Application and Screen. main calls it first.
void InitApplication(int& argc, char** argv);
// Frees the global Application (with the forms it owns), Screen and the toolkit.
void DoneApplication();

// The default application title for an executable: its file name without the
// folder, cut at the first ".", every character after the first lower-cased.
String DefaultApplicationTitle(const String& exeName);

class TScreen : public TComponent {
    DECLARE_CLASS_INFO()
public:
    explicit TScreen(TComponent* AOwner);
    int Width() const;
    int Height() const;
    // The busy cursor of the whole application (crDefault: none).
    TCursor Cursor() const;
    void SetCursor(TCursor value);
    int FormCount() const;
    TCustomForm* Forms(int index) const;
    TCustomForm* ActiveForm() const;

private:
    TCursor cursor_ = crDefault;
};

extern TScreen* Screen;
