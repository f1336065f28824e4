// The application object and the screen.
//
// TApplication creates the forms (CreateForm: the first becomes the main
// form), runs the message loop, minimises and restores the whole program and
// shows the default exception box. Its own hidden window (Handle) answers the
// window-long and ShowWindow shims of platform/shell/Windows.h. TScreen knows
// the screen's size, every form and the busy cursor. Both are in
// Application.cpp; the forms themselves are in Forms.h.
#pragma once

#include "platform/controls/Controls.h"
#include "platform/shell/Windows.h"

#include <memory>

class TCustomForm;
class TForm;

class TApplication : public TComponent {
    DECLARE_CLASS_INFO()
public:
    // Starts the toolkit if it is not running yet.
    explicit TApplication(TComponent* AOwner = nullptr);
    ~TApplication() override;

    // Initialises COM for the user-interface thread (until DoneApplication).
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
    friend struct ApplicationWindow;
};

extern TApplication* Application;

// Starts the toolkit with the program's arguments and creates the global
// Application and Screen. main calls it first.
void InitApplication(int& argc, char** argv);
// Runs the units' finalization routines, then frees the global Application
// (with the forms it owns), Screen and the toolkit, and uninitialises COM.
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
