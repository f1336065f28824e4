// Forms and the application object: the form factory, the title, the
// exception box, window existence and sizing, closing, modal display.
#include "platform/controls/Forms.h"

#include "platform/controls/Dialogs.h"
#include "platform/controls/StdCtrls.h"
#include "platform/shell/Windows.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/Snapshot.h"
#include "tests/support/TestApplication.h"
#include "tests/support/UserInput.h"

#include <QCoreApplication>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <utility>
#include <vector>

namespace {

using Size = std::pair<int, int>;

// ---- test forms -----------------------------------------------------------------

// A base layout with the sizing events bound; derived layouts record a client
// size or an outer size only.
class TFormsSizedBase : public TForm {
    DECLARE_CLASS_INFO()
public:
    explicit TFormsSizedBase(TComponent* owner) : TForm(owner) {}
    void FormCreate(TObject*) {
        // Taken before the hook runs, because the hook may itself create the window, for example
        // by reading the client size.
        existedAtCreate = HandleAllocated();
        if (createHook) createHook(this);
    }
    // The skinned windows' clamp: 300..800 x 200..600.
    void FormCanResize(TObject*, int& w, int& h, bool&) {
        // The size is noted before the clamp changes it, so tests can compare what was proposed
        // with what came out. An offer of 1000 x 150 is logged as such and leaves as 800 x 200.
        offered.push_back({w, h});
        if (!clamp) return;
        if (w >= 800) w = 800;
        if (w <= 300) w = 300;
        if (h >= 600) h = 600;
        if (h <= 200) h = 200;
    }
    // Logs the size in force when the event arrives, so it shows results where the other list
    // shows proposals.
    void FormResize(TObject*) { resizes.push_back({Width(), Height()}); }

    TButton* Button1 = nullptr;
    bool existedAtCreate = false;
    std::vector<Size> offered;
    std::vector<Size> resizes;
    bool clamp = true;
    // Static because CreateForm makes the instance itself and runs FormCreate before it returns,
    // so a test has no object to set it on. It outlives a test: one that sets it must clear it
    // again, or the next form would call a lambda whose captured locals are gone.
    static inline std::function<void(TFormsSizedBase*)> createHook;
};

const TClassInfo& TFormsSizedBase::StaticClassInfo() {
    // Built once, at the first call. The strings are the names by which the layout refers to
    // handlers and components, so a renamed member needs its string and the layout kept in step.
    static const TClassInfo info = ClassBuilder<TFormsSizedBase, TForm>("TFormsSizedBase")
                                       .layout("test/FormsSizedBase.dfm")
                                       .method("FormCreate", &TFormsSizedBase::FormCreate)
                                       .method("FormCanResize", &TFormsSizedBase::FormCanResize)
                                       .method("FormResize", &TFormsSizedBase::FormResize)
                                       .field("Button1", &TFormsSizedBase::Button1)
                                       .build();
    return info;
}

class TFormsClientSize : public TFormsSizedBase {
    DECLARE_CLASS_INFO()
public:
    explicit TFormsClientSize(TComponent* owner) : TFormsSizedBase(owner) {}
};

const TClassInfo& TFormsClientSize::StaticClassInfo() {
    // No handlers or fields are listed here: the ones the layout uses are registered with the
    // parent class named in the builder.
    static const TClassInfo info =
        ClassBuilder<TFormsClientSize, TFormsSizedBase>("TFormsClientSize").layout("test/FormsClientSize.dfm").build();
    return info;
}

class TFormsOuterSize : public TFormsSizedBase {
    DECLARE_CLASS_INFO()
public:
    explicit TFormsOuterSize(TComponent* owner) : TFormsSizedBase(owner) {}
};

const TClassInfo& TFormsOuterSize::StaticClassInfo() {
    static const TClassInfo info =
        ClassBuilder<TFormsOuterSize, TFormsSizedBase>("TFormsOuterSize").layout("test/FormsOuterSize.dfm").build();
    return info;
}

// Records what its creation handler saw of the form factory.
class TFormsCreateError : public TForm {
    DECLARE_CLASS_INFO()
public:
    explicit TFormsCreateError(TComponent* owner) : TForm(owner) {}
    void FormCreate(TObject*);
    TLabel* Label1 = nullptr;
    bool sawItselfInVariable = false;
    bool sawLabel = false;
    bool wasMainFormAtCreate = false;
    bool ranPastError = false;
    // Static for the same reason as the hook above: the handler runs before the test gets hold of
    // the instance. The test that sets it must reset it.
    static inline bool fail = false;
};

TFormsCreateError* FormsCreateError = nullptr;  // the form's global instance variable

// The three observations come before the throw, so they are recorded in the failing case too. The
// first one is meaningful only when FormsCreateError itself is the variable passed to CreateForm.
void TFormsCreateError::FormCreate(TObject*) {
    sawItselfInVariable = FormsCreateError == this;
    sawLabel = Label1 != nullptr && Label1->Caption() == "Still here";
    wasMainFormAtCreate = Application->MainForm() == this;
    if (fail) throw EDatabaseError("Cannot open the database");
    // Stays false when the line above throws, which shows that the handler was left at that point.
    ranPastError = true;
}

const TClassInfo& TFormsCreateError::StaticClassInfo() {
    static const TClassInfo info = ClassBuilder<TFormsCreateError, TForm>("TFormsCreateError")
                                       .layout("test/FormsCreateError.dfm")
                                       .method("FormCreate", &TFormsCreateError::FormCreate)
                                       .field("Label1", &TFormsCreateError::Label1)
                                       .build();
    return info;
}

class TFormsBadLayout : public TForm {
    // Its layout cannot be read, so creating this form must fail before any handler could run.
    DECLARE_CLASS_INFO()
public:
    explicit TFormsBadLayout(TComponent* owner) : TForm(owner) {}
};

const TClassInfo& TFormsBadLayout::StaticClassInfo() {
    static const TClassInfo info =
        ClassBuilder<TFormsBadLayout, TForm>("TFormsBadLayout").layout("test/FormsBadLayout.dfm").build();
    return info;
}

class TFormsModal : public TForm {
    DECLARE_CLASS_INFO()
public:
    explicit TFormsModal(TComponent* owner) : TForm(owner) {}
    // The action goes back to the caller through the reference. The count goes up for refused
    // closes as well, so a refusal followed by a close gives 2.
    void FormClose(TObject*, TCloseAction& action) {
        ++closeCalls;
        action = closeAction;
    }
    // Counts clicks on the button that has no modal result. With closeOnNothing set it closes the
    // form from inside the click, as a handler in a program might.
    void NothingClick(TObject*) {
        ++nothingClicks;
        if (closeOnNothing) Close();
    }
    TButton* btOk = nullptr;
    TButton* btCancel = nullptr;
    TButton* btNothing = nullptr;
    int closeCalls = 0;
    int nothingClicks = 0;
    bool closeOnNothing = false;
    TCloseAction closeAction = caHide;
};

const TClassInfo& TFormsModal::StaticClassInfo() {
    static const TClassInfo info = ClassBuilder<TFormsModal, TForm>("TFormsModal")
                                       .layout("test/FormsModal.dfm")
                                       .method("FormClose", &TFormsModal::FormClose)
                                       .method("NothingClick", &TFormsModal::NothingClick)
                                       .field("btOk", &TFormsModal::btOk)
                                       .field("btCancel", &TFormsModal::btCancel)
                                       .field("btNothing", &TFormsModal::btNothing)
                                       .build();
    return info;
}

class TFormsDataModule : public TDataModule {
    DECLARE_CLASS_INFO()
public:
    explicit TFormsDataModule(TComponent* owner) : TDataModule(owner) {}
};

const TClassInfo& TFormsDataModule::StaticClassInfo() {
    // No layout is given, so creating the module reads none.
    static const TClassInfo info = ClassBuilder<TFormsDataModule, TDataModule>("TFormsDataModule").build();
    return info;
}

// A borderless form that answers the hit test with a left resize zone and
// logs its activation messages.
class TFormsSkinned : public TForm {
    DECLARE_CLASS_INFO()
public:
    explicit TFormsSkinned(TComponent* owner) : TForm(owner) {
        // This form has no layout either, so the border and the events are set in code. The size
        // handler only logs and never changes the offer.
        SetBorderStyle(bsNone);
        OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int, int) { ++mouseDowns; };
        OnCanResize = [this](TObject*, int& w, int& h, bool&) { offered.push_back({w, h}); };
    }
    // The base class handles the message first, then the activation is logged. The low word holds
    // the state, such as WA_ACTIVE or WA_INACTIVE; the high word carries the minimised flag and is
    // left out.
    void WndProc(TMessage& m) override {
        TForm::WndProc(m);
        if (m.Msg == WM_ACTIVATE) activations.push_back(LOWORD(m.WParam));
    }
    void Dispatch(TMessage& m) override {
        if (m.Msg == WM_NCHITTEST) {
            // A hit test carries screen coordinates, and the signed macros keep positions left of
            // or above the screen's origin negative. With the form at x 100, a pointer at 102
            // becomes client x 2, inside the zone.
            TPoint p = ScreenToClient(TPoint{GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam)});
            if (p.x < 5) {
                m.Result = HTLEFT;
                // Returns without the base class, which would otherwise give its own answer to the
                // hit test.
                return;
            }
        }
        TForm::Dispatch(m);
    }
    std::vector<unsigned> activations;
    std::vector<Size> offered;
    int mouseDowns = 0;
};

const TClassInfo& TFormsSkinned::StaticClassInfo() {
    static const TClassInfo info = ClassBuilder<TFormsSkinned, TForm>("TFormsSkinned").build();
    return info;
}

// ---- the application -------------------------------------------------------------

TEST(ApplicationTitle, followsTheExecutableNameByTheDefaultRule) {
    // The name is what follows the last slash, cut at its first dot, so a dot in a directory such
    // as /a.b does not count. The first letter stays as it is and the rest become lower case:
    // VardelData gives Vardeldata, while platform_tests keeps its small p. A name that starts with
    // a dot leaves nothing.
    const struct {
        const char* exe;
        const char* title;
    } cases[] = {
        {"C:/Tools/ABC.DEF.EXE", "Abc"},
        {"/usr/local/bin/VardelData", "Vardeldata"},
        {"VardelData.exe", "Vardeldata"},
        {"/opt/kelvaro/platform_tests", "platform_tests"},
        {"/a.b/c/NAME", "Name"},
        {"/x/ÄBC.run", "Äbc"},
        {"/x/.hidden", ""},
    };
    for (auto& c : cases) EXPECT_EQ(DefaultApplicationTitle(c.exe), c.title) << c.exe;
}

TEST(ApplicationTitle, isTheRunningExecutablesUntilSet) {
    TestApplication app;
    String exe = app->ExeName();
    EXPECT_TRUE(std::filesystem::exists(exe)) << exe;
    // On Linux this link points to the running program, which gives a value independent of the
    // application object.
    EXPECT_EQ(std::filesystem::read_symlink("/proc/self/exe").string(), exe);
    // ExtractFilePath keeps the closing slash and parent_path drops it, so the slash is added for
    // the comparison.
    EXPECT_EQ(ExtractFilePath(exe), std::filesystem::path(exe).parent_path().string() + "/");
    EXPECT_EQ(app->Title(), DefaultApplicationTitle(exe));
    app->SetTitle("Kelvaro");
    EXPECT_EQ(app->Title(), "Kelvaro");
}

TEST(ExceptionBox, appendsAFullStopOnlyAfterCharactersAboveTheFullStop) {
    TestApplication app;
    // The last character decides, by its code. The full stop is 46; the exclamation mark (33), the
    // dash (45) and the blank (32) are not above it and get nothing, while the slash (47) and the
    // backslash (92) do. The Chinese text ends in a byte above 127, which must not be taken for a
    // negative number. An empty message has no last character and stays empty.
    const struct {
        const char* message;
        const char* shown;
    } cases[] = {
        {"Table not found", "Table not found."},
        {"Already a sentence.", "Already a sentence."},
        {"Watch out!", "Watch out!"},
        {"Cannot open C:\\", "Cannot open C:\\."},
        {"Path /tmp/", "Path /tmp/."},
        {"Ends in a dash -", "Ends in a dash -"},
        {"Ends in a blank ", "Ends in a blank "},
        {"数据库打不开", "数据库打不开."},
        {"", ""},
    };
    for (auto& c : cases) {
        String text;
        // In place before the error is raised, because the box holds up CallGuarded until
        // something presses its button.
        ModalAnswer answer([&](ModalWindow& w) {
            text = w.Text();
            EXPECT_EQ(w.Caption(), app->Title());
            EXPECT_EQ(w.Icon(), ModalIcon::Error);
            EXPECT_EQ(w.Buttons(), std::vector<String>{"OK"});
            w.Press("OK");
        });
        // As an event handler would fail inside the message loop.
        CallGuarded([&] { throw EDatabaseError(c.message); });
        EXPECT_EQ(text, c.shown) << "message '" << c.message << "'";
    }
}

TEST(ExceptionBox, showsOtherStandardErrorsByTheirText) {
    TestApplication app;
    String text;
    ModalAnswer answer([&](ModalWindow& w) {
        text = w.Text();
        w.Press("OK");
    });
    // This exception is not one of the toolkit's own classes, yet its text goes through the same
    // full stop rule.
    CallGuarded([] { throw std::runtime_error("plain failure"); });
    EXPECT_EQ(text, "plain failure.");
}

// ---- the form factory ----------------------------------------------------------------

TEST(CreateForm, storesTheInstanceBeforeTheLayoutLoadsAndMakesTheFirstFormMain) {
    TestApplication app;
    TFormsCreateError::fail = false;
    // Created first on purpose: if the first CreateForm call of any kind decided the main form,
    // the module would be it.
    TFormsDataModule* module = nullptr;
    app->CreateForm(module);
    EXPECT_EQ(app->MainForm(), nullptr) << "a data module never becomes the main form";
    app->CreateForm(FormsCreateError);
    // The second CreateForm overwrites the global variable, so the first instance is kept here for
    // the later comparisons.
    TFormsCreateError* first = FormsCreateError;
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->sawItselfInVariable);
    EXPECT_TRUE(first->sawLabel) << "OnCreate runs after the layout";
    EXPECT_FALSE(first->wasMainFormAtCreate) << "it becomes the main form after its creation";
    EXPECT_EQ(app->MainForm(), first);
    EXPECT_TRUE(first->HandleAllocated());
    EXPECT_EQ(first->Owner(), app.get());

    app->CreateForm(FormsCreateError);
    EXPECT_NE(FormsCreateError, first);
    EXPECT_EQ(app->MainForm(), first) << "only the first form becomes the main form";
    EXPECT_EQ(FormsCreateError->Name(), "FormsCreateError_1") << "a second instance gets a unique name";
}

TEST(CreateForm, showsAnErrorInTheCreationHandlerAndGoesOnWithTheForm) {
    TestApplication app;
    TFormsCreateError::fail = true;
    String text;
    bool formExistedDuringBox = false;
    ModalAnswer answer([&](ModalWindow& w) {
        text = w.Text();
        // Read while the box is open: the variable must be set and the label bound by then, not
        // only after CreateForm has returned.
        formExistedDuringBox = FormsCreateError != nullptr && FormsCreateError->Label1 != nullptr;
        w.Press("OK");
    });
    app->CreateForm(FormsCreateError);
    // Reset straight after the call, since the flag is shared by all forms of the class and would
    // make later tests fail in their handlers.
    TFormsCreateError::fail = false;
    EXPECT_EQ(text, "Cannot open the database.");
    EXPECT_TRUE(formExistedDuringBox);
    ASSERT_NE(FormsCreateError, nullptr);
    EXPECT_FALSE(FormsCreateError->ranPastError) << "the rest of the handler is skipped";
    EXPECT_EQ(app->MainForm(), FormsCreateError) << "creation goes on";
    FormsCreateError->Show();
    EXPECT_TRUE(FormsCreateError->Visible());
}

TEST(CreateForm, aLayoutThatCannotBeReadFailsTheCallAndClearsTheVariable) {
    TestApplication app;
    TFormsBadLayout* bad = nullptr;
    // Unlike an error in the creation handler, which is shown in a box, this one reaches the
    // caller.
    EXPECT_THROW(app->CreateForm(bad), EReadError);
    EXPECT_EQ(bad, nullptr);
    // No components means that the half-made form did not stay behind with the application as its
    // owner.
    EXPECT_EQ(app->ComponentCount(), 0);
    EXPECT_EQ(app->MainForm(), nullptr);
}

// ---- window existence and sizes ---------------------------------------------------------

TEST(FormWindow, frameMetricsGiveTheClientSizeOfEachBorderStyle) {
    // Single and dialog borders have edges of 3: 400 - 6 = 394 wide and 300 - 19 - 6 = 275 high,
    // with 19 for the caption. A menu bar takes 20 more, giving 255. Sizeable edges are 4, hence
    // 392 x 273. Tool windows have a caption of 15: 300 - 15 - 6 = 279, or 277 with the wider
    // edges.
    const struct {
        TBorderStyle style;
        bool menu;
        int clientWidth, clientHeight;  // of a 400 x 300 window
    } cases[] = {
        {bsNone, false, 400, 300},      {bsSingle, false, 394, 275},    {bsSingle, true, 394, 255},
        {bsDialog, false, 394, 275},    {bsSizeable, false, 392, 273},  {bsToolWindow, false, 394, 279},
        {bsSizeToolWin, false, 392, 277},
    };
    TestApplication app;
    for (auto& c : cases) {
        auto form = std::make_unique<TForm>(nullptr);
        form->SetBorderStyle(c.style);
        form->SetMenuBarPresent(c.menu);
        form->SetBounds(0, 0, 400, 300);
        EXPECT_EQ(form->ClientWidth(), c.clientWidth) << c.style;
        EXPECT_EQ(form->ClientHeight(), c.clientHeight) << c.style << " menu " << c.menu;
    }
    // The main window's H: caption, two edges and the menu bar of a single border.
    TFrameMetrics m = FrameMetrics(bsSingle);
    // 19 for the caption, 6 for the two edges and 20 for the menu bar.
    EXPECT_EQ(m.caption + 2 * m.edge + MenuBarHeight, 45);
}

TEST(FormWindow, aRecordedClientSizeMakesTheWindowExistBeforeOnCreate) {
    TestApplication app;
    TFormsClientSize* form = nullptr;
    TFormsSizedBase::createHook = nullptr;
    app->CreateForm(form);
    EXPECT_TRUE(form->existedAtCreate);
    // The layout gives the client area, 713 x 596. The single border adds 6 to the width, and 19 +
    // 6 to the height, for an outer size of 719 x 621.
    EXPECT_EQ(form->Width(), 713 + 6);
    EXPECT_EQ(form->Height(), 596 + 19 + 6);
    EXPECT_TRUE(form->offered.empty()) << "loading a layout checks no size";
    EXPECT_TRUE(form->resizes.empty());
}

TEST(FormWindow, withoutARecordedClientSizeTheWindowComesAtTheFirstReadingOfIt) {
    TestApplication app;
    TFormsOuterSize* form = nullptr;
    // Set before CreateForm, which runs it. Both values lie outside the clamp, so they survive
    // only if no size check takes place.
    TFormsSizedBase::createHook = [](TFormsSizedBase* f) {
        f->SetWidth(1000);  // stored unchecked: no window yet
        f->SetHeight(100);
    };
    app->CreateForm(form);
    TFormsSizedBase::createHook = nullptr;
    EXPECT_FALSE(form->existedAtCreate);
    EXPECT_EQ(form->Width(), 1000);
    EXPECT_EQ(form->Height(), 100);
    EXPECT_TRUE(form->offered.empty());
    EXPECT_TRUE(form->resizes.empty());

    // Made the main form, so its window exists now; from here sizes are checked.
    EXPECT_TRUE(form->HandleAllocated());
    // One changed side offers the whole size, so the width that was stored unchecked is put right
    // here as well: 1000 x 150 becomes 800 x 200. Both corrections arrive in a single resize
    // event.
    form->SetHeight(150);
    ASSERT_EQ(form->offered.size(), 1u);
    EXPECT_EQ(form->offered[0], Size(1000, 150));
    EXPECT_EQ(form->Width(), 800);
    EXPECT_EQ(form->Height(), 200);
    EXPECT_EQ(form->resizes, std::vector<Size>{Size(800, 200)});
}

TEST(FormWindow, readingTheClientSizeCreatesTheWindow) {
    TestApplication app;
    auto form = std::make_unique<TForm>(nullptr);
    form->SetBounds(0, 0, 400, 300);
    EXPECT_FALSE(form->HandleAllocated());
    // A plain form has the sizeable border, with 19 for the caption and two edges of 4, so 273
    // pixels remain.
    EXPECT_EQ(form->ClientHeight(), 300 - 19 - 8);
    EXPECT_TRUE(form->HandleAllocated());
}

TEST(FormWindow, changingTheBorderStyleDestroysTheWindowAndKeepsTheOuterSize) {
    TestApplication app;
    TFormsClientSize* form = nullptr;
    TFormsSizedBase::createHook = nullptr;
    app->CreateForm(form);
    ASSERT_TRUE(form->HandleAllocated());
    form->SetBorderStyle(bsNone);
    // A window's frame belongs to its style, so the old window goes at once and the next one waits
    // until something needs it.
    EXPECT_FALSE(form->HandleAllocated());
    EXPECT_EQ(form->Width(), 719);
    EXPECT_EQ(form->Height(), 621);
    // This reading makes the new window. It has no frame, so the client area equals the outer size
    // that was kept.
    EXPECT_EQ(form->ClientWidth(), 719);
    EXPECT_EQ(form->ClientHeight(), 621);
    EXPECT_TRUE(form->HandleAllocated());
}

// The sizing steps of a skinned main window: its layout records 713 x 596, a
// menu bar is attached, the creation handler sets the width to 820 and the
// height to the client height that remains, then drops the border.
TEST(FormWindow, theMainWindowsWorkedSizesComeOut) {
    TestApplication app;
    TFormsClientSize* form = nullptr;
    TFormsSizedBase::createHook = [](TFormsSizedBase* f) {
        // The outer size stays 719 x 621, but the client area shrinks by the 20 of the menu bar,
        // which accounts for the first resize event.
        f->SetMenuBarPresent(true);
        // Offers 820 x 621, which the clamp turns into 800 x 600.
        f->SetWidth(800 + 20);
        // The client height is now 600 - 45 = 555, and setting it as the outer height offers 800 x
        // 555, which passes the clamp unchanged.
        f->SetHeight(f->ClientHeight());
        // Must follow the two sizes: the 45 pixels come from the frame and the menu bar, and
        // without them the client height would be the full 600.
        f->SetBorderStyle(bsNone);
        // The window is gone by now, so removing the menu bar raises no further resize event. The
        // reading below then creates the frameless window.
        f->SetMenuBarPresent(false);  // the skin shows the menu now
        f->ClientWidth();
    };
    app->CreateForm(form);
    TFormsSizedBase::createHook = nullptr;
    EXPECT_EQ(form->offered, (std::vector<Size>{Size(820, 621), Size(800, 555)}));
    EXPECT_EQ(form->Width(), 800);
    EXPECT_EQ(form->Height(), 600 - 45);
    EXPECT_EQ(form->ClientWidth(), 800);
    EXPECT_EQ(form->ClientHeight(), 555);
    // The menu bar took its height from the client area, then the two sizes.
    EXPECT_EQ(form->resizes, (std::vector<Size>{Size(719, 621), Size(800, 600), Size(800, 555)}));
}

TEST(FormWindow, isCentredOnTheScreenAtItsFirstShowingThroughTheSizeCheck) {
    TestApplication app;
    TFormsOuterSize* form = nullptr;
    app->CreateForm(form);
    // Drops what creation may have logged, so the list compared below holds the offers of the
    // first showing alone.
    form->offered.clear();
    form->clamp = false;
    form->Show();
    // Half of the space left over on each axis, and never negative: a screen narrower than the
    // form gives 0.
    int expectedLeft = std::max(0, (Screen->Width() - 540) / 2);
    int expectedTop = std::max(0, (Screen->Height() - 325) / 2);
    EXPECT_EQ(form->Left(), expectedLeft);
    EXPECT_EQ(form->Top(), expectedTop);
    // Placing the window offers its size once, although that size does not change.
    EXPECT_EQ(form->offered, std::vector<Size>{Size(540, 325)});
    form->Hide();
    form->SetBounds(5, 6, 540, 325);
    form->Show();
    EXPECT_EQ(form->Left(), 5) << "only the first showing places the window";
}

TEST(FormWindow, aWindowWiderThanTheScreenIsPlacedAtZero) {
    TestApplication app;
    TFormsOuterSize* form = nullptr;
    app->CreateForm(form);
    form->clamp = false;
    // Centring would give a left edge of -50 / 2 = -25, which is raised to 0. The starting
    // position of 100 shows that the form really was moved.
    form->SetBounds(100, 100, Screen->Width() + 50, Screen->Height() + 10);
    form->Show();
    EXPECT_EQ(form->Left(), 0);
    EXPECT_EQ(form->Top(), 0);
}

TEST(FormWindow, maximisingOffersTheScreenAndRestoringGivesTheOldBoundsBack) {
    TestApplication app;
    TFormsOuterSize* form = nullptr;
    app->CreateForm(form);
    form->Show();
    TRect before = form->BoundsRect();
    // Showing the form has already offered its size, so the list is emptied to make the maximising
    // offer its first entry.
    form->offered.clear();
    form->SetWindowState(wsMaximized);
    ASSERT_FALSE(form->offered.empty());
    EXPECT_EQ(form->offered[0], Size(Screen->Width(), Screen->Height()));
    // The clamp is still on here, so a maximised form is no wider than 800 even on a larger
    // screen.
    EXPECT_EQ(form->Width(), std::min(800, Screen->Width()));
    form->SetWindowState(wsNormal);
    EXPECT_EQ(form->Left(), before.Left);
    EXPECT_EQ(form->Width(), before.Width());
    EXPECT_EQ(form->Height(), before.Height());
}

TEST(FormWindow, borderStyleAndIconsChooseTheFrameAndItsButtons) {
    TestApplication app;
    // The close button needs biSystemMenu, and without it the other two buttons go as well, as the
    // fourth row shows. A dialog keeps only its close button whatever the icons ask for, and a
    // form without a border has none.
    const struct {
        TBorderStyle style;
        TBorderIcons icons;
        bool frameless, close, minimize, maximize;
    } cases[] = {
        {bsNone, biSystemMenu | biMinimize | biMaximize, true, false, false, false},
        {bsSingle, biSystemMenu | biMinimize, false, true, true, false},
        {bsSizeable, biSystemMenu | biMinimize | biMaximize, false, true, true, true},
        {bsSizeable, biMinimize | biMaximize, false, false, false, false},
        {bsDialog, biSystemMenu | biMinimize | biMaximize, false, true, false, false},
    };
    for (auto& c : cases) {
        auto form = std::make_unique<TForm>(nullptr);
        form->SetBorderStyle(c.style);
        form->SetBorderIcons(c.icons);
        // The flags are read from the widget, so the window has to exist before WidgetOf is asked
        // for it.
        form->HandleNeeded();
        Qt::WindowFlags f = WidgetOf(form.get())->windowFlags();
        EXPECT_EQ(bool(f & Qt::FramelessWindowHint), c.frameless) << c.style;
        EXPECT_EQ(bool(f & Qt::WindowCloseButtonHint), c.close) << c.style << " " << c.icons;
        EXPECT_EQ(bool(f & Qt::WindowMinimizeButtonHint), c.minimize) << c.style << " " << c.icons;
        EXPECT_EQ(bool(f & Qt::WindowMaximizeButtonHint), c.maximize) << c.style << " " << c.icons;
    }
}

TEST(FormWindow, isListedUnderTheFormsClassNameAndCaptionWhileItExists) {
    TestApplication app;
    // Other processes of the user list their windows too: a title of our own.
    const String title = "Listed " + std::to_string(QCoreApplication::applicationPid());
    TFormsOuterSize* form = nullptr;
    // The search goes by class name and exact title together, and 0 stands for no match.
    auto found = [](const String& t) { return FindWindowA("TFormsOuterSize", t.c_str()) != 0; };
    TFormsSizedBase::createHook = [&](TFormsSizedBase* f) {
        f->SetCaption(title);
        // Checked inside the creation handler, after the caption is set: a caption alone lists
        // nothing until there is a window.
        EXPECT_FALSE(found(title)) << "no window yet";
    };
    app->CreateForm(form);
    TFormsSizedBase::createHook = nullptr;
    EXPECT_TRUE(found(title)) << "the main form's window exists";
    form->SetBorderStyle(bsNone);
    EXPECT_FALSE(found(title)) << "the window went with the border style";
    // Called for its side effect: reading the client size creates the window again, and the window
    // is listed with the caption the form kept.
    form->ClientWidth();
    EXPECT_TRUE(found(title));
    form->SetCaption(title + " renamed");
    EXPECT_FALSE(found(title));
    EXPECT_TRUE(found(title + " renamed"));
}

TEST(FormWindow, minimisingTheApplicationMinimisesItsShownForms) {
    TestApplication app;
    TFormsModal* first = nullptr;
    TFormsModal* second = nullptr;
    TFormsModal* hidden = nullptr;
    app->CreateForm(first);
    app->CreateForm(second);
    // Created but never shown. Minimising the application must not bring it onto the screen.
    app->CreateForm(hidden);
    first->Show();
    second->Show();
    int minimizes = 0, restores = 0;
    app->OnMinimize = [&](TObject*) { ++minimizes; };
    app->OnRestore = [&](TObject*) { ++restores; };
    app->Minimize();
    // Two forms were minimised, but the event belongs to the application and comes once.
    EXPECT_EQ(minimizes, 1);
    EXPECT_TRUE(WidgetOf(first)->isMinimized());
    EXPECT_TRUE(WidgetOf(second)->isMinimized());
    EXPECT_FALSE(WidgetOf(hidden)->isVisible());
    app->Restore();
    EXPECT_EQ(restores, 1);
    EXPECT_FALSE(WidgetOf(first)->isMinimized());

    // A single form can also be minimised by its own state, apart from the application.
    first->SetWindowState(wsMinimized);
    EXPECT_TRUE(WidgetOf(first)->isMinimized());
    first->SetWindowState(wsNormal);
    EXPECT_FALSE(WidgetOf(first)->isMinimized());
}

TEST(FormWindow, theApplicationMinimisesAgainAfterTheWindowManagerRestoredIt) {
    TestApplication app;
    TFormsModal* form = nullptr;
    app->CreateForm(form);
    form->Show();
    int minimizes = 0;
    app->OnMinimize = [&](TObject*) { ++minimizes; };
    app->Minimize();
    app->Minimize();
    EXPECT_EQ(minimizes, 1) << "minimised already";
    // Restores the window without going through the application object, so the next Minimize
    // cannot rely on its earlier call alone and has to notice that the window is back.
    WidgetOf(form)->showNormal();  // as a click on the taskbar button does
    app->Minimize();
    EXPECT_EQ(minimizes, 2);
    EXPECT_TRUE(WidgetOf(form)->isMinimized());
}

// ---- closing and modal display ------------------------------------------------------------

TEST(FormClose, anOrdinaryFormRunsOnCloseAndHides) {
    TestApplication app;
    // Takes the place of the main form, because closing the main form would end the program
    // instead of just hiding a form.
    TFormsClientSize* mainForm = nullptr;
    app->CreateForm(mainForm);
    TFormsModal* form = nullptr;
    app->CreateForm(form);
    form->Show();
    form->Close();
    EXPECT_EQ(form->closeCalls, 1);
    EXPECT_FALSE(form->Visible());
    EXPECT_FALSE(app->Terminated());

    form->closeAction = caNone;
    form->Show();
    form->Close();
    EXPECT_TRUE(form->Visible()) << "caNone keeps the form open";
}

TEST(FormClose, caFreeFreesTheFormAfterTheCurrentEvent) {
    TestApplication app;
    TFormsClientSize* mainForm = nullptr;
    app->CreateForm(mainForm);
    TFormsModal* form = nullptr;
    app->CreateForm(form);
    form->closeAction = caFree;
    form->Show();
    // Freeing waits for the event loop because Close may have been called from one of the form's
    // own handlers, which still has to return into a living object.
    int before = app->ComponentCount();
    form->Close();
    EXPECT_EQ(app->ComponentCount(), before) << "not freed inside its own close";
    // The form is freed during these events, so its pointer must not be used after this line.
    ProcessEventsFor(20);
    EXPECT_EQ(app->ComponentCount(), before - 1);
}

TEST(FormClose, closingTheMainFormEndsTheProgram) {
    TestApplication app;
    TFormsModal* form = nullptr;
    app->CreateForm(form);
    bool shownDuringRun = false;
    // Run does not return until the program ends, so the closing is scheduled beforehand and
    // happens inside its loop. The visible state is read first, since Close changes it.
    QTimer::singleShot(20, [&] {
        shownDuringRun = form->Visible();
        form->Close();
    });
    app->Run();
    EXPECT_TRUE(shownDuringRun) << "Run shows the main form";
    EXPECT_TRUE(app->Terminated());
    EXPECT_EQ(form->closeCalls, 1);
}

TEST(FormClose, runReturnsAtOnceWithoutAMainForm) {
    TestApplication app;
    app->Run();
    // Returning for want of a main form is not the same as being terminated, so the flag stays
    // false.
    EXPECT_FALSE(app->Terminated());
}

TEST(ShowModal, aButtonsModalResultEndsItAndIsReturned) {
    TestApplication app;
    const struct {
        const char* press;
        int result;
    } cases[] = {{"OK", mrOk}, {"Cancel", mrCancel}};
    for (auto& c : cases) {
        // A new form for each case starts with its counters at 0, so the expected value of 1 holds
        // in both rounds.
        TFormsModal* form = nullptr;
        app->CreateForm(form);
        // Registered before ShowModal, which blocks until the display ends. This code runs while
        // the form is open.
        ModalAnswer answer([&](ModalWindow& w) {
            EXPECT_EQ(w.Caption(), "Modal test");
            EXPECT_EQ(w.Form(), form);
            w.Press("Nothing");  // no modal result: the window stays
            EXPECT_TRUE(w.IsOpen());
            w.Press(c.press);
        });
        EXPECT_EQ(form->ShowModal(), c.result);
        EXPECT_FALSE(form->Visible());
        EXPECT_EQ(form->nothingClicks, 1);
        EXPECT_EQ(form->closeCalls, 1) << "the close handler runs when the modal display ends";
    }
}

TEST(ShowModal, closeEndsItWithCancel) {
    TestApplication app;
    TFormsModal* form = nullptr;
    app->CreateForm(form);
    form->closeOnNothing = true;
    // The button has no modal result of its own; its handler calls Close, and that alone gives
    // mrCancel.
    ModalAnswer answer([](ModalWindow& w) { w.Press("Nothing"); });
    EXPECT_EQ(form->ShowModal(), mrCancel);

    // The same form is shown a second time, which works because its close action only hides it.
    // This time the window is closed directly, without a button.
    ModalAnswer closeButton([](ModalWindow& w) { w.Close(); });
    EXPECT_EQ(form->ShowModal(), mrCancel);
}

TEST(ShowModal, enterPressesTheDefaultButtonAndEscTheCancelButton) {
    TestApplication app;
    const struct {
        unsigned short key;
        int result;
    } cases[] = {{VK_RETURN, mrOk}, {VK_ESCAPE, mrCancel}};
    // With the focus on OK in both rounds, the second one shows that Esc picks the cancel button
    // and not the focused one.
    for (auto& c : cases) {
        TFormsModal* form = nullptr;
        app->CreateForm(form);
        form->btNothing->SetEnabled(false);  // the focus goes to OK, the next in tab order
        ModalAnswer answer([&](ModalWindow& w) { w.PressKey(c.key); });
        EXPECT_EQ(form->ShowModal(), c.result);
    }
}

TEST(ShowModal, theCloseHandlerCanRefuseAndOtherWindowsTakeNoInput) {
    TestApplication app;
    TFormsModal* other = nullptr;
    app->CreateForm(other);
    other->Show();
    TFormsModal* form = nullptr;
    app->CreateForm(form);
    // Refuses the first attempt to close. The timer below changes the action, since otherwise
    // ShowModal would never return.
    form->closeAction = caNone;
    bool openAfterRefusal = false;
    ModalAnswer answer([&](ModalWindow& w) {
        ClickMouse(other->btNothing, 5, 5);  // blocked by the modal window
        w.Press("OK");                       // refused by OnClose once the loop sees it
        // Pressing OK only sets the result; the modal loop has to run to see it and call OnClose.
        // The delay lets this answer return first, so the form is looked at after the refusal.
        QTimer::singleShot(50, [&] {
            openAfterRefusal = form->Visible();
            form->closeAction = caHide;
            // The refused result no longer counts, so OK is pressed a second time and goes through
            // under caHide.
            form->btOk->Click();
        });
    });
    EXPECT_EQ(form->ShowModal(), mrOk);
    EXPECT_TRUE(openAfterRefusal);
    EXPECT_EQ(other->nothingClicks, 0);
    // One call for the refusal and one for the close that was accepted.
    EXPECT_EQ(form->closeCalls, 2);
}

TEST(ShowModal, theWindowActiveBeforeItIsActiveAgainAfterIt) {
    TestApplication app;
    TFormsModal* other = nullptr;
    app->CreateForm(other);
    other->Show();
    // Activation arrives through the event loop, so it needs a moment before Active can be relied
    // on.
    ProcessEventsFor(20);
    ASSERT_TRUE(other->Active());
    TFormsModal* form = nullptr;
    app->CreateForm(form);
    // Starts as true so that the test fails if the answer is never run.
    bool otherActiveInModal = true;
    ModalAnswer answer([&](ModalWindow& w) {
        otherActiveInModal = other->Active();
        w.Press("OK");
    });
    EXPECT_EQ(form->ShowModal(), mrOk);
    ProcessEventsFor(20);
    EXPECT_FALSE(otherActiveInModal);
    EXPECT_TRUE(other->Active());
    EXPECT_FALSE(form->Active());
}

TEST(ShowModal, aVisibleFormCannotBeShownModally) {
    TestApplication app;
    TFormsModal* form = nullptr;
    app->CreateForm(form);
    form->Show();
    // The error comes before any modal loop starts, so no answer has to be prepared.
    EXPECT_THROW(form->ShowModal(), EInvalidOperation);
}

TEST(ShowModal, terminatingTheApplicationEndsItWithCancel) {
    TestApplication app;
    TFormsModal* form = nullptr;
    app->CreateForm(form);
    // Ends the modal loop from outside, with no button or close involved. It is scheduled first
    // because ShowModal blocks.
    QTimer::singleShot(20, [&] { app->Terminate(); });
    EXPECT_EQ(form->ShowModal(), mrCancel);
}

// ---- window messages ----------------------------------------------------------------------

TEST(FormMessages, activationReachesWndProcAsWmActivate) {
    TestApplication app;
    auto a = std::make_unique<TFormsSkinned>(nullptr);
    auto b = std::make_unique<TFormsSkinned>(nullptr);
    // The two windows lie side by side without overlapping, so b becomes active without covering
    // a.
    a->SetBounds(0, 0, 200, 100);
    b->SetBounds(300, 0, 200, 100);
    a->Show();
    ProcessEventsFor(30);
    // Calling back() on an empty vector is undefined, so the test stops here if no message came.
    // Only the last entry is compared, since activation may take more than one message.
    ASSERT_FALSE(a->activations.empty());
    EXPECT_EQ(a->activations.back(), WA_ACTIVE);
    EXPECT_TRUE(a->Active());
    b->Show();
    ProcessEventsFor(30);
    EXPECT_EQ(a->activations.back(), WA_INACTIVE);
    EXPECT_EQ(b->activations.back(), WA_ACTIVE);
}

TEST(FormMessages, aResizeZoneAnswerResizesTheWindowFromThatEdge) {
    TestApplication app;
    auto form = std::make_unique<TFormsSkinned>(nullptr);
    form->SetBounds(100, 100, 300, 200);
    form->Show();
    ProcessEventsFor(10);
    // Client x 2 is below the limit of 5, so the form answers HTLEFT and the press starts a resize
    // from the left edge.
    PressMouse(form.get(), mbLeft, 2, 50);
    EXPECT_EQ(form->mouseDowns, 0) << "a press in a resize zone is no client press";
    // From client x 2 to -18 is 20 pixels to the left: the left edge goes from 100 to 80 and the
    // width from 300 to 320. The 10 pixels downwards leave the height alone, because only the left
    // edge is held.
    MoveMouse(form.get(), -18, 60);
    // Client coordinates count from the moved edge: the pointer is still at screen x 82, which is
    // now 82 - 80 = 2.
    ReleaseMouse(form.get(), mbLeft, 2, 60);  // the edge followed the pointer
    EXPECT_EQ(form->Left(), 80);
    EXPECT_EQ(form->Width(), 320);
    EXPECT_EQ(form->Height(), 200);
    ASSERT_FALSE(form->offered.empty());
    EXPECT_EQ(form->offered.back(), Size(320, 200)) << "a user resize meets the size check";

    // At x 100 the form's own hit test steps aside and the base class answers, so the press
    // reaches OnMouseDown.
    ClickMouse(form.get(), 100, 50);
    EXPECT_EQ(form->mouseDowns, 1) << "the client area gets its presses";
}

TEST(FormMessages, theDefaultHitTestAnswerIsTheClientArea) {
    TestApplication app;
    TForm form(nullptr);
    // Perform hands the message straight to the form, with no mouse or shown window involved. The
    // point (3, 3) would be in the skinned form's resize zone, but a plain form has none.
    EXPECT_EQ(form.Perform(WM_NCHITTEST, 0, MAKELPARAM(3, 3)), HTCLIENT);
}

}  // namespace
