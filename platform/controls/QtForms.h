// Platform-internal: the Qt side of forms, shared by Forms.cpp (the form) and
// Application.cpp (the application and the screen, which walk every form).
// Include only from platform .cpp files. The rest of a control's Qt side is
// in QtControls.h.
#pragma once

#include "platform/controls/Forms.h"
#include "platform/controls/QtControls.h"
#include "platform/shell/Windows.h"

#include <QEventLoop>
#include <QKeyEvent>
#include <QPointer>
#include <QSize>

#include <memory>
#include <vector>

// Held while a modal window runs: when it ends, the window that was active
// before it is activated again, with its focused control. Without a window
// manager nobody else does this, and the window would stay inactive.
class ModalActivation {
public:
    ModalActivation();
    ~ModalActivation();
    ModalActivation(const ModalActivation&) = delete;
    ModalActivation& operator=(const ModalActivation&) = delete;

private:
    QPointer<QWidget> window_;
    QPointer<QWidget> focus_;
};

// Every form in existence, in the order they were created.
std::vector<TCustomForm*>& AllForms();

struct TCustomForm::FormImpl {
    explicit FormImpl(TCustomForm* s) : self(s) {}
    TCustomForm* self;
    bool exists = false;
    TBorderStyle borderStyle = bsSizeable;
    TBorderIcons borderIcons = biSystemMenu | biMinimize | biMaximize;
    TWindowState windowState = wsNormal;
    bool geometryMaximized = false;
    TRect normalBounds;
    TPosition position = poDesigned;
    bool placed = false;
    bool menuBar = false;
    TMainMenu* menu = nullptr;
    std::unique_ptr<TPicture> icon;
    bool keyPreview = false;
    TModalResult modalResult = mrNone;
    bool modal = false;
    QEventLoop* modalLoop = nullptr;
    bool pushing = false;
    bool visibleAtLoad = false;
    bool active = false;
    // The window's listing for FindWindowA, under the form's class name, while the window exists.
    std::unique_ptr<WindowDirectoryEntry> listing;

    QWidget* widget() const { return self->Internal().widget; }
    void createWindow();
    void applyFlags();
    void placeForFirstShow();
    void applyWindowState(TWindowState old);
    void userResized(const QSize& size);
    void userMoved();
    bool dialogKey(QKeyEvent* e);
};
