// The skinned window base: sizes, caption buttons, hit test, clamp,
// activation art and the title drag, on small derived layouts.
#include "app/NeoForm.h"

#include "tests/support/TestApplication.h"
#include "tests/support/UserInput.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// One derived window class per test layout (tests/forms/test/<Name>.dfm).
template <int N>
class TSkinWindow : public TNorvexForm {
public:
    explicit TSkinWindow(TComponent* owner) : TNorvexForm(owner) {}
    static const TClassInfo& StaticClassInfo();
    // Reports the derived class at run time, so the form is built from its own layout and not from
    // the base class's.
    const TClassInfo& ClassType() const override { return StaticClassInfo(); }
};

// The index is the template argument N, so the order is tied to the aliases and to the createSkin
// numbers below. A new layout goes at the end, and N must stay below the number of names.
const char* const kSkinNames[] = {"SkinMain",        "SkinAbout",       "SkinSelect",      "SkinSelectPY",
                                  "SkinSelectDate",  "SkinSelectDBLCB", "SkinSetCategory", "SkinCreateSpeed",
                                  "SkinSizeable",    "SkinNone"};

template <int N>
const TClassInfo& TSkinWindow<N>::StaticClassInfo() {
    // For N = 1 this gives "TSkinAbout" and the layout "test/SkinAbout.dfm". Both strings are
    // static and precede info, so the characters handed over by c_str() live at least as long as
    // the class info, whether or not the builder copies them.
    static const String className = String("T") + kSkinNames[N];
    static const String layout = String("test/") + kSkinNames[N] + ".dfm";
    static const TClassInfo info =
        ClassBuilder<TSkinWindow<N>, TNorvexForm>(className.c_str()).layout(layout.c_str()).build();
    return info;
}

using TSkinMain = TSkinWindow<0>;
using TSkinSizeable = TSkinWindow<8>;
using TSkinNone = TSkinWindow<9>;

template <int N>
TNorvexForm* createSkin(TApplication* app) {
    // The pointer's type tells CreateForm which class to build. Returning the base type gives
    // every N the same signature, so the functions fit in one table.
    TSkinWindow<N>* form = nullptr;
    app->CreateForm(form);
    return form;
}

struct SizeCase {
    const char* name;
    // A function and not a form, because the table is built before any application exists.
    TNorvexForm* (*create)(TApplication*);
    int width, height, panelWidth, panelHeight;
    int closeLeft, maxLeft, minLeft;  // -1: hidden
    bool icon;
};

// The numbers follow from the outer size: the panel is 20 narrower and 60 lower, and the close
// button sits 22 from the right edge. Further buttons go 17 to the left each, and a hidden one
// leaves no gap. At width 400 that is 378, 361 and 344; the main window has no maximise button, so
// minimise takes the second place, 778 - 17 = 761.
const SizeCase kSizeCases[] = {
    {"main window", createSkin<0>, 800, 555, 780, 495, 778, -1, 761, true},
    {"About box", createSkin<1>, 320, 260, 300, 200, 298, -1, -1, true},
    {"search dialog", createSkin<2>, 450, 380, 430, 320, 428, -1, -1, true},
    {"pinyin picker", createSkin<3>, 390, 343, 370, 283, 368, -1, -1, true},
    {"date picker", createSkin<4>, 310, 253, 290, 193, 288, -1, -1, false},
    {"category picker", createSkin<5>, 320, 223, 300, 163, 298, -1, -1, true},
    {"category editor", createSkin<6>, 540, 325, 520, 265, 518, -1, -1, true},
    {"shortcut creator", createSkin<7>, 320, 273, 300, 213, 298, -1, -1, false},
    {"sizeable window", createSkin<8>, 400, 300, 380, 240, 378, 361, 344, true},
    {"borderless window", createSkin<9>, 400, 300, 380, 240, -1, -1, -1, false},
};

class NorvexFormTest : public ::testing::Test {
protected:
    // A new application for each test, so the first form a test creates becomes the main form.
    TestApplication app;
};

TEST_F(NorvexFormTest, derivedWindowsGetTheirWorkedSizesAndCaptionButtons) {
    for (const SizeCase& c : kSizeCases) {
        SCOPED_TRACE(c.name);
        TNorvexForm* form = c.create(app.get());
        EXPECT_EQ(form->Width(), c.width);
        EXPECT_EQ(form->Height(), c.height);
        EXPECT_EQ(form->BorderStyle(), bsNone);
        // With no system border the client area is the whole window, whatever border style the
        // layout was designed with.
        EXPECT_EQ(form->ClientWidth(), c.width);
        EXPECT_EQ(form->ClientHeight(), c.height);
        EXPECT_EQ(form->PanelBkGnd->Left(), 10);
        EXPECT_EQ(form->PanelBkGnd->Top(), 50);
        EXPECT_EQ(form->PanelBkGnd->Width(), c.panelWidth);
        EXPECT_EQ(form->PanelBkGnd->Height(), c.panelHeight);
        EXPECT_EQ(form->PanelBkGnd->Color(), 0xCFCFCF);
        // Pairs a button with its expected left, so that -1 also stands for "hidden and disabled"
        // in the checks below.
        struct {
            TImage* image;
            int left;
        } buttons[] = {{form->ImageClose, c.closeLeft}, {form->ImageMax, c.maxLeft}, {form->ImageMin, c.minLeft}};
        for (auto& b : buttons) {
            SCOPED_TRACE(b.image->Name());
            EXPECT_EQ(b.image->Visible(), b.left >= 0);
            EXPECT_EQ(b.image->Enabled(), b.left >= 0);
            // The position of a hidden button is left unchecked.
            if (b.left >= 0) {
                EXPECT_EQ(b.image->Left(), b.left);
                EXPECT_EQ(b.image->Top(), 6);
            }
        }
        EXPECT_EQ(form->ImageIcon->Visible(), c.icon);
        EXPECT_EQ(form->ImageIcon->Left(), 8);
        EXPECT_EQ(form->ImageIcon->Top(), 4);
        EXPECT_EQ(form->LabelCaption->Caption(), form->Caption());
        // The frame follows the client size.
        EXPECT_EQ(form->ImageTop->Width(), c.width);
        // These pieces are placed from the right and bottom edges. For the 800 by 555 window that
        // means 543 here, 790 for the right side and 703 for the right top corner.
        EXPECT_EQ(form->ImageBottom->Top(), c.height - 12);
        EXPECT_EQ(form->ImageRight->Left(), c.width - 10);
        EXPECT_EQ(form->ImageRightTop->Left(), c.width - 97);
        EXPECT_EQ(form->ImageRightBottom->Left(), c.width - 10);
        // The menu bar ends where the right top corner piece begins.
        EXPECT_EQ(form->MenuBar->Width(), c.width - 97 - form->MenuBar->Left());
    }
}

TEST_F(NorvexFormTest, onlyAWindowWithAMenuShowsTheMenuBar) {
    TNorvexForm* main = createSkin<0>(app.get());
    TNorvexForm* about = createSkin<1>(app.get());
    EXPECT_TRUE(main->CoolBar->Visible());
    // The form's own menu is taken away so that the items appear just once, as the five buttons
    // checked next.
    EXPECT_EQ(main->Menu(), nullptr) << "the menu moves into the skin's menu bar";
    EXPECT_EQ(main->MenuBar->ButtonCount(), 5);
    EXPECT_FALSE(about->CoolBar->Visible());
    EXPECT_EQ(about->MenuBar->ButtonCount(), 0);
}

TEST_F(NorvexFormTest, laterCaptionChangesDoNotReachTheTitle) {
    TNorvexForm* about = createSkin<1>(app.get());
    // The title label got its text while the form was being created, and a new caption does not
    // update it.
    about->SetCaption("Other");
    EXPECT_EQ(about->LabelCaption->Caption(), "SkinAbout");
}

TEST_F(NorvexFormTest, clampKeepsTheWindowBetween300x200And800x600) {
    TNorvexForm* form = createSkin<1>(app.get());
    struct {
        int w, h, expectW, expectH;
    } cases[] = {{1000, 100, 800, 200}, {250, 700, 300, 600}, {800, 600, 800, 600},
                 {300, 200, 300, 200}, {555, 444, 555, 444}, {301, 599, 301, 599}};
    for (auto& c : cases) {
        int w = c.w, h = c.h;
        // Starts as false, so the check below proves that the handler itself allows the resize.
        // Width and height are passed by reference and corrected in place.
        bool resize = false;
        form->FormCanResize(form, w, h, resize);
        EXPECT_EQ(w, c.expectW);
        EXPECT_EQ(h, c.expectH);
        EXPECT_TRUE(resize);
    }
    // The same limits reached through the event: 1200 is cut to 800 and 50 is raised to 200.
    form->SetBounds(form->Left(), form->Top(), 1200, 50);
    EXPECT_EQ(form->Width(), 800);
    EXPECT_EQ(form->Height(), 200);
}

TEST_F(NorvexFormTest, windowsThatUnbindTheClampCanGrowBeyondIt) {
    TNorvexForm* editor = createSkin<6>(app.get());
    // Both values lie outside the clamp, one above the largest width and one below the least
    // height, so a limit still bound on either side would show.
    editor->SetBounds(editor->Left(), editor->Top(), 900, 150);
    EXPECT_EQ(editor->Width(), 900);
    EXPECT_EQ(editor->Height(), 150);
}

int hitTest(TNorvexForm* form, int x, int y) {
    // The hit-test message carries screen coordinates, packed as two 16-bit halves, so client
    // points are converted first. That keeps the expected values independent of where the window
    // stands.
    TPoint screen = form->ClientToScreen(TPoint{x, y});
    return static_cast<int>(form->Perform(WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y)));
}

TEST_F(NorvexFormTest, sizeableWindowAnswersTheHitTestWithItsResizeZones) {
    TNorvexForm* form = createSkin<8>(app.get());
    form->Show();
    ASSERT_TRUE(form->GetcanResize());
    struct {
        // At 400 by 300, points on both sides of a zone's edge are tried. The top zone covers y
        // from 0 to 4, the bottom zone starts at 296 and the right zone at x = 396. Where two
        // zones meet the corner wins: (396, 2) is top right and not right.
        int x, y, answer;
    } cases[] = {{0, 0, HTTOPLEFT},     {4, 150, HTLEFT},       {395, 150, HTCLIENT}, {396, 150, HTRIGHT},
                 {396, 2, HTTOPRIGHT},  {2, 299, HTBOTTOMLEFT}, {200, 296, HTBOTTOM}, {200, 295, HTCLIENT},
                 {399, 299, HTBOTTOMRIGHT}, {200, 4, HTTOP},    {200, 5, HTCLIENT}};
    for (auto& c : cases) EXPECT_EQ(hitTest(form, c.x, c.y), c.answer) << c.x << "," << c.y;
    // A maximised window gives up its zones, so the same points all count as client area.
    form->SetWindowState(wsMaximized);
    for (auto& c : cases) EXPECT_EQ(hitTest(form, c.x, c.y), HTCLIENT) << "maximised " << c.x << "," << c.y;
}

TEST_F(NorvexFormTest, windowsNotDesignedSizeableHaveNoResizeZones) {
    TNorvexForm* about = createSkin<1>(app.get());
    about->Show();
    EXPECT_FALSE(about->GetcanResize());
    EXPECT_EQ(hitTest(about, 0, 0), HTCLIENT);
    // The last pixel of the 320 by 260 window, where a sizeable one would answer bottom right.
    EXPECT_EQ(hitTest(about, 319, 259), HTCLIENT);
}

// Samples one fixed point to tell which of the two title pictures is shown; the point must lie
// where they differ.
TColor topPixel(TImage* image) { return image->Picture().Bitmap().Pixel(40, 10); }

TEST_F(NorvexFormTest, activationSwapsTheTitleArtByTheLowWordOnly) {
    TNorvexForm* form = createSkin<1>(app.get());
    const TColor active = form->ImageActiveTop->Picture().Bitmap().Pixel(40, 10);
    const TColor inactive = form->ImageDeactiveTop->Picture().Bitmap().Pixel(40, 10);
    // If both pictures had the same colour at this point, the checks below could not tell them
    // apart, so the test stops here.
    ASSERT_NE(active, inactive);
    form->Perform(WM_ACTIVATE, WA_ACTIVE, 0);
    EXPECT_EQ(topPixel(form->ImageTop), active);
    EXPECT_EQ(form->ImageLeftTop->Width(), 85);
    form->Perform(WM_ACTIVATE, WA_INACTIVE, 0);
    EXPECT_EQ(topPixel(form->ImageTop), inactive);
    EXPECT_EQ(form->ImageLeftTop->Width(), 81) << "the inactive left piece is narrower";
    // Sent while the inactive art is shown, so a handler that took every nonzero value as active
    // would fail.
    form->Perform(WM_ACTIVATE, 3, 0);
    EXPECT_EQ(topPixel(form->ImageTop), inactive) << "low word 3 changes nothing";
    // The value is 0x10002. A handler comparing the whole number with WA_CLICKACTIVE would miss
    // it; the low word alone is 2.
    form->Perform(WM_ACTIVATE, 0x10000 | WA_CLICKACTIVE, 0);
    EXPECT_EQ(topPixel(form->ImageTop), active) << "the high word plays no part";
    EXPECT_EQ(form->CoolBar->Bitmap().Width(), 800);
}

class TitleDragTest : public NorvexFormTest {
protected:
    void SetUp() override {
        form = createSkin<1>(app.get());
        form->Show();
        form->Perform(WM_ACTIVATE, WA_ACTIVE, 0);
        // Puts the window at a known origin, so that drag results can be given as absolute
        // positions.
        form->SetBounds(100, 100, form->Width(), form->Height());
    }
    TNorvexForm* form = nullptr;
};

TEST_F(TitleDragTest, leftButtonDragMovesTheWindowAlsoOffTheTitle) {
    PressMouse(form->ImageTop, mbLeft, 150, 20);
    // The window moves by the distance from the press point: 180 - 150 = 30 and 35 - 20 = 15,
    // added to the origin of 100.
    MoveMouse(form->ImageTop, 180, 35);
    EXPECT_EQ(form->Left(), 130);
    EXPECT_EQ(form->Top(), 115);
    // Captured: the pointer far below the title still drags. Places are
    // relative to the title, which moves with the window.
    MoveMouse(form->ImageTop, 150, 220);
    // The horizontal distance is 150 - 150 = 0, so left stays at 130, while the vertical one is
    // 220 - 20 = 200 and top goes from 115 to 315.
    EXPECT_EQ(form->Left(), 130);
    EXPECT_EQ(form->Top(), 315);
    // The pointer is back at (150, 20) of the moved title.
    ReleaseMouse(form->ImageTop, mbLeft, 150, 20);
    MoveMouse(form->ImageTop, 160, 20);
    EXPECT_EQ(form->Left(), 130) << "the release ended the drag";
    EXPECT_EQ(form->Top(), 315);
    EXPECT_EQ(form->Width(), 320);
    EXPECT_EQ(form->Height(), 260);
}

TEST_F(TitleDragTest, rightButtonDragReleasedOffTheTitleGoesOnUntilAReleaseOverIt) {
    PressMouse(form->ImageTop, mbRight, 150, 20);
    MoveMouse(form->ImageTop, 160, 25);
    EXPECT_EQ(form->Left(), 110);
    // Released over the panel: the title never hears of it.
    ReleaseMouse(form->PanelBkGnd, mbRight, 100, 100);
    // Read after the release over the panel, so the comparison below measures just the next move.
    int left = form->Left();
    MoveMouse(form->ImageTop, 170, 25);
    EXPECT_NE(form->Left(), left) << "moves over the title go on dragging with no button held";
    // A complete click on the title ends the leftover drag, because its release reaches the title
    // picture.
    PressMouse(form->ImageTop, mbLeft, 170, 25);
    ReleaseMouse(form->ImageTop, mbLeft, 170, 25);
    left = form->Left();
    MoveMouse(form->ImageTop, 200, 25);
    EXPECT_EQ(form->Left(), left);
}

TEST_F(TitleDragTest, pressesOnTheLabelIconOrCornerPiecesStartNoDrag) {
    TControl* covers[] = {form->LabelCaption, form->ImageIcon, form->ImageLeftTop, form->ImageRightTop};
    for (TControl* c : covers) {
        SCOPED_TRACE(c->Name());
        PressMouse(c, mbLeft, 2, 2);
        // A drag begun at (2, 2) would shift the window by 28 and 10, so the unchanged position
        // proves that these controls do not pass the press on to the title.
        MoveMouse(c, 30, 12);
        ReleaseMouse(c, mbLeft, 30, 12);
        EXPECT_EQ(form->Left(), 100);
        EXPECT_EQ(form->Top(), 100);
    }
}

TEST_F(NorvexFormTest, minimiseOnTheMainFormMinimisesTheWholeApplication) {
    TNorvexForm* main = createSkin<1>(app.get());
    main->Show();
    bool minimized = false;
    app->OnMinimize = [&](TObject*) { minimized = true; };
    // The handler is called directly, as this layout hides its minimise button. The form is the
    // first one created and therefore the main form.
    main->ImageMinClick(main);
    EXPECT_TRUE(minimized);
}

TEST_F(NorvexFormTest, captionButtonsCloseMinimiseAndToggleTheState) {
    // Takes the role of main form, so that the sizeable window minimises itself and not the
    // application.
    createSkin<1>(app.get());  // the main form
    TNorvexForm* sizeable = createSkin<8>(app.get());
    sizeable->Show();
    // The double click tests for maximised: that state goes back to normal, and any other state
    // tried here, minimised included, becomes maximised.
    sizeable->ImageTopDblClick(sizeable);
    EXPECT_EQ(sizeable->WindowState(), wsMaximized);
    EXPECT_TRUE(sizeable->ImageNormal->Visible());
    EXPECT_FALSE(sizeable->ImageMax->Visible());
    sizeable->ImageTopDblClick(sizeable);
    EXPECT_EQ(sizeable->WindowState(), wsNormal);
    sizeable->ImageMinClick(sizeable);
    EXPECT_EQ(sizeable->WindowState(), wsMinimized) << "a window that is not the main form minimises itself";
    sizeable->ImageTopDblClick(sizeable);
    EXPECT_EQ(sizeable->WindowState(), wsMaximized) << "minimised becomes maximised";
    sizeable->ImageCloseClick(sizeable);
    // Closing hides the window without freeing it at once, so the pointer can still be read.
    EXPECT_FALSE(sizeable->Visible());
}

TEST_F(NorvexFormTest, theTitleDoubleClickDoesNothingWhereItIsUnbound) {
    TNorvexForm* about = createSkin<1>(app.get());
    // The handler is empty on the visible title, so there is nothing for a double click to call.
    EXPECT_FALSE(about->ImageTop->OnDblClick);
    EXPECT_TRUE(about->ImageActiveTop->OnDblClick) << "the hidden art keeps its bindings";
}

TEST_F(NorvexFormTest, aBorderlessDesignShowsNoButtonsAndStillDrags) {
    TNorvexForm* form = createSkin<9>(app.get());
    form->Show();
    form->SetBounds(50, 50, form->Width(), form->Height());
    EXPECT_FALSE(form->ImageIcon->Enabled());
    PressMouse(form->ImageTop, mbLeft, 150, 20);
    MoveMouse(form->ImageTop, 160, 30);
    ReleaseMouse(form->ImageTop, mbLeft, 150, 20);
    // The drag works without a system border: 160 - 150 and 30 - 20 each add 10 to the origin of
    // 50.
    EXPECT_EQ(form->Left(), 60);
    EXPECT_EQ(form->Top(), 60);
}

}  // namespace
