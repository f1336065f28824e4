// The application object (the toolkit's start and end, the main form, the
// message loop, minimising, the exception box), its own hidden window behind
// the window-long shims, and the screen.
#include "platform/controls/QtForms.h"

#include "platform/controls/Dialogs.h"
#include "platform/graphics/QtGraphics.h"
#include "platform/shell/ComObj.h"
#include "platform/shell/QtShell.h"
#include "platform/shell/WindowHandles.h"

#include <QApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <filesystem>
#include <vector>

TApplication* Application = nullptr;
TScreen* Screen = nullptr;

// ---- TApplication ------------------------------------------------------------------

namespace {

struct Toolkit {
    std::vector<std::string> args;
    std::vector<char*> argv;
    int argc = 0;
    std::unique_ptr<QApplication> app;
    std::unique_ptr<TApplication> application;
    std::unique_ptr<TScreen> screen;
};

Toolkit& toolkit() {
    static Toolkit t;
    return t;
}

void ensureToolkit() {
    Toolkit& t = toolkit();
    if (QCoreApplication::instance()) return;
    if (t.args.empty()) {
        std::error_code ec;
        auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
        t.args.push_back(ec ? std::string("kelvaro") : exe.string());
    }
    t.argv.clear();
    for (auto& a : t.args) t.argv.push_back(a.data());
    t.argv.push_back(nullptr);
    t.argc = static_cast<int>(t.args.size());
    t.app = std::make_unique<QApplication>(t.argc, t.argv.data());
    QApplication::setQuitOnLastWindowClosed(false);
    // Boxes and other windows the toolkit builds itself draw in the default
    // face through the face map, like every control, not in whatever font
    // the machine's desktop settings name.
    QApplication::setFont(QtFontOf(TFont()));
}

}  // namespace

struct TApplication::Impl {
    bool terminated = false;
    bool titleSet = false;
    String title;
    TForm* mainForm = nullptr;
    std::vector<QEventLoop*> loops;
    bool minimized = false;
    std::vector<TCustomForm*> minimizedForms;
    // The application's own window: never shown here, but its style counts.
    bool windowVisible = false;
    long exStyle = WS_EX_APPWINDOW;
};

const TClassInfo& TApplication::StaticClassInfo() {
    static const TClassInfo info = ClassBuilder<TApplication, TComponent>("TApplication").build();
    return info;
}

TApplication::TApplication(TComponent* AOwner) : TComponent(AOwner), impl_(std::make_unique<Impl>()) {
    ensureToolkit();
    ApplicationHandleException = [](const std::exception& e) {
        if (!Application) throw;
        Application->HandleException(e);
    };
}

TApplication::~TApplication() {
    Terminate();
    // The forms go before the application's own state.
    while (ComponentCount() > 0) delete Components(ComponentCount() - 1);
    if (Application == this) Application = nullptr;
}

namespace {
bool comInitialised = false;
}

// COM for the user-interface thread, until DoneApplication.
void TApplication::Initialize() {
    if (!comInitialised) comInitialised = SUCCEEDED(CoInitialize(nullptr));
}

void TApplication::FormCreated(TComponent* instance) {
    if (impl_->mainForm) return;
    if (auto* form = dynamic_cast<TForm*>(instance)) {
        form->HandleNeeded();
        impl_->mainForm = form;
    }
}

void TApplication::DiscardComponent(TComponent* instance) {
    delete instance;  // a component that failed to load, freed by its owner's rule
}

void TApplication::Run() {
    Impl& d = *impl_;
    if (!d.mainForm || d.terminated) return;
    if (ShowMainForm) {
        if (d.mainForm->WindowState() == wsMinimized) Minimize();
        else d.mainForm->Show();
    }
    QEventLoop loop;
    d.loops.push_back(&loop);
    while (!d.terminated) loop.exec();
    d.loops.erase(std::remove(d.loops.begin(), d.loops.end(), &loop), d.loops.end());
}

void TApplication::Terminate() {
    Impl& d = *impl_;
    d.terminated = true;
    for (QEventLoop* l : d.loops) l->exit();
    for (TCustomForm* f : AllForms())
        if (f->FormInternal().modalLoop) f->FormInternal().modalLoop->exit();
}

bool TApplication::Terminated() const { return impl_->terminated; }

void TApplication::ProcessMessages() { QCoreApplication::processEvents(); }

String TApplication::ExeName() const {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) return exe.string();
    return QCoreApplication::applicationFilePath().toStdString();
}

String TApplication::Title() const {
    if (impl_->titleSet) return impl_->title;
    return DefaultApplicationTitle(ExeName());
}

void TApplication::SetTitle(const String& value) {
    impl_->title = value;
    impl_->titleSet = true;
}

TForm* TApplication::MainForm() const { return impl_->mainForm; }

void TApplication::Minimize() {
    Impl& d = *impl_;
    if (d.minimized) {
        // Still minimised unless the window manager has restored the forms
        // meanwhile (a click on a taskbar button): then minimise them again.
        for (TCustomForm* f : AllForms())
            if (std::find(d.minimizedForms.begin(), d.minimizedForms.end(), f) != d.minimizedForms.end())
                if (QWidget* w = f->Internal().widget; w && w->isVisible() && w->isMinimized()) return;
        d.minimized = false;
    }
    d.minimized = true;
    d.minimizedForms.clear();
    for (TCustomForm* f : AllForms()) {
        QWidget* w = f->Internal().widget;
        if (!f->Parent() && w && w->isVisible()) {
            d.minimizedForms.push_back(f);
            w->showMinimized();
        }
    }
    if (OnMinimize) OnMinimize(this);
}

void TApplication::Restore() {
    Impl& d = *impl_;
    if (!d.minimized) return;
    d.minimized = false;
    for (TCustomForm* f : AllForms())
        if (std::find(d.minimizedForms.begin(), d.minimizedForms.end(), f) != d.minimizedForms.end())
            if (QWidget* w = f->Internal().widget) w->showNormal();
    d.minimizedForms.clear();
    if (OnRestore) OnRestore(this);
}

void TApplication::ShowException(const std::exception& E) {
    auto* e = dynamic_cast<const Exception*>(&E);
    String text = e ? e->Message() : String(E.what());
    if (!text.empty() && static_cast<unsigned char>(text.back()) > static_cast<unsigned char>('.')) text += '.';
    MessageBoxA(nullptr, text, Title(), MB_OK | MB_ICONSTOP);
}

void TApplication::HandleException(const std::exception& E) { ShowException(E); }

int TApplication::MessageBox(const String& Text, const String& Caption, unsigned Flags) {
    return MessageBoxA(nullptr, Text, Caption, Flags);
}

String DefaultApplicationTitle(const String& exeName) {
    String name = exeName.substr(exeName.find_last_of('/') == String::npos ? 0 : exeName.find_last_of('/') + 1);
    name = name.substr(0, name.find('.'));
    if (name.empty()) return name;
    // Lower-case everything after the first character (which may take several bytes).
    size_t first = 1;
    while (first < name.size() && (static_cast<unsigned char>(name[first]) & 0xC0) == 0x80) ++first;
    for (size_t i = first; i < name.size(); ++i)
        if (name[i] >= 'A' && name[i] <= 'Z') name[i] = static_cast<char>(name[i] - 'A' + 'a');
    return name;
}

void InitApplication(int& argc, char** argv) {
    Toolkit& t = toolkit();
    if (!QCoreApplication::instance()) {
        t.args.assign(argv, argv + argc);
        ensureToolkit();
    }
    if (!t.application) {
        t.application = std::make_unique<TApplication>();
        Application = t.application.get();
    }
    if (!t.screen) {
        t.screen = std::make_unique<TScreen>(nullptr);
        Screen = t.screen.get();
    }
}

void DoneApplication() {
    Toolkit& t = toolkit();
    // What the units hold goes first, while the windows and COM are there.
    RunFinalizations();
    t.application.reset();
    Application = nullptr;
    t.screen.reset();
    Screen = nullptr;
    if (comInitialised) {
        CoUninitialize();
        comInitialised = false;
    }
    if (QCoreApplication::instance()) QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    t.app.reset();
}

// ---- the application's own window ---------------------------------------------------

namespace {
// The handle of the application's window: a value no window listing uses.
constexpr HWND kApplicationWindow = 1;
}  // namespace

// The application's window as the shims of Windows.h see it: whichever
// application object is current keeps its style and visibility.
struct ApplicationWindow {
    static TWindowLongs longs() {
        TWindowLongs w;
        w.index = GWL_EXSTYLE;
        w.get = [] { return Application ? Application->impl_->exStyle : 0L; };
        w.set = [](long value) {
            if (!Application) return;
            long old = Application->impl_->exStyle;
            Application->impl_->exStyle = value;
            // A tool window owns no taskbar button: neither do the windows it
            // owns. Without the style they get their taskbar buttons back.
            bool tool = value & WS_EX_TOOLWINDOW;
            if (tool != bool(old & WS_EX_TOOLWINDOW) && Screen)
                for (int i = 0; i < Screen->FormCount(); ++i)
                    if (QWidget* f = Screen->Forms(i)->Internal().widget; f && f->isWindow()) {
                        if (tool) SetSkipTaskbar(f);
                        else ClearSkipTaskbar(f);
                    }
        };
        w.show = [](int nCmdShow) {
            if (!Application) return false;
            bool was = Application->impl_->windowVisible;
            Application->impl_->windowVisible = nCmdShow != SW_HIDE;
            return was;
        };
        return w;
    }
};

namespace {
const bool applicationWindowRegistered = [] {
    RegisterWindowHandle(kApplicationWindow, ApplicationWindow::longs());
    return true;
}();
}  // namespace

HWND TApplication::Handle() const { return kApplicationWindow; }

// ---- TScreen -----------------------------------------------------------------------

const TClassInfo& TScreen::StaticClassInfo() {
    static const TClassInfo info = ClassBuilder<TScreen, TComponent>("TScreen").build();
    return info;
}

TScreen::TScreen(TComponent* AOwner) : TComponent(AOwner) {}

int TScreen::Width() const {
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->geometry().width() : 0;
}

int TScreen::Height() const {
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->geometry().height() : 0;
}

TCursor TScreen::Cursor() const { return cursor_; }

void TScreen::SetCursor(TCursor value) {
    if (value == cursor_) return;
    if (cursor_ != crDefault) QGuiApplication::restoreOverrideCursor();
    cursor_ = value;
    if (value != crDefault) QGuiApplication::setOverrideCursor(QtCursorOf(value));
}

int TScreen::FormCount() const { return static_cast<int>(AllForms().size()); }

TCustomForm* TScreen::Forms(int index) const {
    if (index < 0 || index >= FormCount())
        throw EInvalidOperation("List index out of bounds (" + std::to_string(index) + ")");
    return AllForms()[index];
}

TCustomForm* TScreen::ActiveForm() const {
    for (TCustomForm* f : AllForms())
        if (f->Active()) return f;
    return nullptr;
}
