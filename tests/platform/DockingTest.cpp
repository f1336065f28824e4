// Docking: a dock-site panel with its grabber bar, docking and floating a form,
// closing a docked form, and docking a floating form again.
#include "platform/controls/Controls.h"

#include "platform/controls/ExtCtrls.h"
#include "platform/controls/Forms.h"
#include "platform/controls/StdCtrls.h"
#include "platform/shell/Windows.h"
#include "tests/support/Snapshot.h"
#include "tests/support/TestApplication.h"
#include "tests/support/UserInput.h"

#include <QPoint>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

// The main window's role: an 800 x 555 window with a 780 x 495 dock-site panel.
class TDockingHost : public TForm {
    DECLARE_CLASS_INFO()
public:
    explicit TDockingHost(TComponent* owner) : TForm(owner) {}
    // Assigned by name through the class info below when the form is created; null until then.
    TPanel* PanelBkGnd = nullptr;
};

const TClassInfo& TDockingHost::StaticClassInfo() {
    // Built once, on the first call, and shared by every instance. The field entry ties the
    // layout's component name to the member.
    static const TClassInfo info = ClassBuilder<TDockingHost, TForm>("TDockingHost")
                                       .layout("test/DockingHost.dfm")
                                       .field("PanelBkGnd", &TDockingHost::PanelBkGnd)
                                       .build();
    return info;
}

// A dockable form designed at 600 x 400 with a sizeable frame.
class TDockingClient : public TForm {
    DECLARE_CLASS_INFO()
public:
    explicit TDockingClient(TComponent* owner) : TForm(owner) {}
    // Counts the calls and leaves the close action untouched, so the form's default applies; the
    // tests see it hidden, not freed.
    void FormClose(TObject*, TCloseAction&) { ++closes; }
    int closes = 0;
};

const TClassInfo& TDockingClient::StaticClassInfo() {
    static const TClassInfo info = ClassBuilder<TDockingClient, TForm>("TDockingClient")
                                       .layout("test/DockingClient.dfm")
                                       .method("FormClose", &TDockingClient::FormClose)
                                       .build();
    return info;
}

// Lets a test compare a whole rectangle at once; the defaulted comparison covers all four numbers.
struct Bounds {
    int left, top, width, height;
    bool operator==(const Bounds&) const = default;
};

// GoogleTest uses this operator to print both rectangles when a comparison fails.
std::ostream& operator<<(std::ostream& os, const Bounds& b) {
    return os << "(" << b.left << ", " << b.top << ") " << b.width << " x " << b.height;
}

Bounds boundsOf(TControl* c) { return {c->Left(), c->Top(), c->Width(), c->Height()}; }

// The frame of a sizeable form: a 19-pixel caption and 4-pixel edges.
constexpr int Caption = 19, Edge = 4;

// Every test starts with the host shown and its dock panel empty. The panel is 495 pixels high and
// a grabber bar takes 12, so a form docked alone measures 780 x 483 at top 12. Most expected
// numbers below follow from this.
class DockingTest : public ::testing::Test {
protected:
    void SetUp() override {
        // CreateForm stores the new form in the variable passed to it, so the panel can be read
        // from the host right after.
        app_->CreateForm(host);
        host->Show();
        panel = host->PanelBkGnd;
        ProcessEventsFor(10);
    }

    // A new dockable form, made visible as the main window does before docking it.
    TDockingClient* shownClient() {
        TDockingClient* c = nullptr;
        app_->CreateForm(c);
        c->Show();
        return c;
    }
    TDockingClient* dockedClient() {
        TDockingClient* c = shownClient();
        // The form must be visible by now, since ManualDock refuses a hidden one. EXPECT is used
        // because ASSERT cannot return from a function that has a result.
        EXPECT_TRUE(c->ManualDock(panel, nullptr, alClient));
        return c;
    }
    // Searches by class name and title, which all clients share. It is true as soon as one of them
    // is a top-level window, so it tells something about a particular form only while no other
    // exists.
    bool listed() { return FindWindowA("TDockingClient", "Docked") != 0; }
    // Turns a point inside a control into screen coordinates, which drops and floating positions
    // use.
    QPoint screenOf(TControl* c, int x, int y) { return WidgetOf(c)->mapToGlobal(QPoint(x, y)); }

    TestApplication app_;
    TDockingHost* host = nullptr;
    TPanel* panel = nullptr;
};

// ---- docking --------------------------------------------------------------------------

TEST_F(DockingTest, aDockedFormFillsThePanelBelowTheGrabberAsAFramelessChild) {
    ASSERT_TRUE(panel->DockSite()) << "DockSite = True in the layout";
    TDockingClient* form = shownClient();
    EXPECT_EQ(form->DragKind(), dkDock);
    EXPECT_EQ(form->DragMode(), dmAutomatic);
    EXPECT_TRUE(form->Floating());
    EXPECT_TRUE(listed()) << "a top-level window is listed";

    EXPECT_TRUE(form->ManualDock(panel, nullptr, alClient));
    EXPECT_EQ(form->HostDockSite(), panel);
    EXPECT_EQ(form->Parent(), panel);
    EXPECT_FALSE(form->Floating());
    // The 495 pixels of the panel less the 12 of the bar leave 483.
    EXPECT_EQ(boundsOf(form), (Bounds{0, 12, 780, 483}));
    EXPECT_EQ(form->ClientWidth(), 780) << "no frame while docked";
    EXPECT_EQ(form->ClientHeight(), 483);
    QWidget* w = WidgetOf(form);
    // Docking turns the top-level window into an ordinary child widget, and it must stay visible
    // through the change.
    EXPECT_FALSE(w->isWindow());
    EXPECT_EQ(w->geometry(), QRect(0, 12, 780, 483));
    EXPECT_TRUE(w->isVisible());
    ASSERT_EQ(panel->DockClientCount(), 1);
    EXPECT_EQ(panel->DockClients(0), form);
    EXPECT_FALSE(listed()) << "a docked form has no window of its own to find";
    EXPECT_EQ(boundsOf(host), (Bounds{0, 0, 800, 555})) << "the host keeps its size";
}

TEST_F(DockingTest, dockingBringsTheHostToTheFrontAndTheDockedFormTakesKeys) {
    TDockingClient* form = shownClient();
    auto* edit = new TEdit(form);
    edit->SetParent(form);
    edit->SetBounds(10, 10, 100, 21);
    ProcessEventsFor(10);
    // The client has to be in front first; otherwise the host's activation below would not be the
    // work of docking.
    ASSERT_TRUE(form->Active());
    ASSERT_FALSE(host->Active());

    form->ManualDock(panel, nullptr, alClient);
    ProcessEventsFor(10);
    EXPECT_TRUE(host->Active());
    edit->SetFocus();
    PressKey('A');
    // The key is pressed without Shift and so types a small letter. It arrives through the host's
    // window, where the docked input now lives.
    EXPECT_EQ(edit->Text(), "a");
}

TEST_F(DockingTest, aFixedFrameFormFillsThePanelDockedAndGetsItsFrameBackFloating) {
    TDockingClient* form = nullptr;
    app_->CreateForm(form);
    form->SetBorderStyle(bsSingle);
    form->Show();
    form->ManualDock(panel, nullptr, alClient);
    // A fixed-frame window cannot be resized by the user, yet docking must stretch it beyond its
    // designed 600 x 400.
    EXPECT_EQ(WidgetOf(form)->geometry(), QRect(0, 12, 780, 483));

    form->ManualFloat(Rect(100, 600, 700, 1000));
    EXPECT_EQ(boundsOf(form), (Bounds{100, 600, 600, 400}));
    // The widget's size leaves out the frame: 594 x 375 for a form of 600 x 400.
    EXPECT_EQ(WidgetOf(form)->size(), QSize(600 - 6, 400 - 19 - 6)) << "a single frame: 3-pixel edges";
    EXPECT_EQ(WidgetOf(form)->maximumSize(), WidgetOf(form)->size()) << "not sizeable";
}

TEST_F(DockingTest, theGrabberBarIsDrawnWithTwoRaisedLinesAndACloseButtonAtItsRightEnd) {
    dockedClient();
    QImage image = Snapshot(panel);
    TColor light = ColorToRGB(clBtnHighlight), shadow = ColorToRGB(clBtnShadow), face = ColorToRGB(clBtnFace);
    // Three places along the bar, all left of the close button, show that the lines run through.
    // Each line is light above and dark below: rows 2 and 4, then 7 and 9.
    for (int x : {10, 400, 750}) {
        EXPECT_EQ(PixelAt(image, x, 2), light) << x;
        EXPECT_EQ(PixelAt(image, x, 3), face) << x;
        EXPECT_EQ(PixelAt(image, x, 4), shadow) << x;
        EXPECT_EQ(PixelAt(image, x, 7), light) << x;
        EXPECT_EQ(PixelAt(image, x, 9), shadow) << x;
    }
    // The close button's "x" crosses at its middle; the docked form starts below the bar.
    EXPECT_EQ(PixelAt(image, 773, 5), ColorToRGB(clBtnText));
    EXPECT_EQ(PixelAt(image, 770, 1), light) << "the button's raised top edge";
    // Row 12 is the first one below the bar and already shows the white form.
    EXPECT_EQ(PixelAt(image, 400, 12), ColorToRGB(clWhite));
}

TEST_F(DockingTest, theGrabbersCloseButtonClosesTheDockedFormWhichStaysAHiddenChild) {
    TDockingClient* form = dockedClient();
    // Pressed on the button but released away from it: nothing.
    PressMouse(panel, mbLeft, 773, 5);
    // The press alone must not close the form; the release has to be on the button as well.
    ReleaseMouse(panel, mbLeft, 600, 5);
    EXPECT_EQ(form->closes, 0);
    EXPECT_TRUE(form->Visible());

    ClickMouse(panel, 773, 5);
    EXPECT_EQ(form->closes, 1) << "OnClose runs";
    EXPECT_FALSE(form->Visible());
    // Closing only hides the form. It keeps its parent, its site and its place in the client list,
    // so that Show can bring it back into the panel.
    EXPECT_EQ(form->Parent(), panel);
    EXPECT_EQ(form->HostDockSite(), panel);
    EXPECT_EQ(panel->DockClientCount(), 1);
    EXPECT_EQ(PixelAt(Snapshot(panel), 400, 2), ColorToRGB(clBtnFace)) << "no bar for a hidden form";
}

TEST_F(DockingTest, manualDockIgnoresAnInvisibleControl) {
    // Created but never shown, in contrast to the helpers above.
    TDockingClient* form = nullptr;
    app_->CreateForm(form);
    EXPECT_FALSE(form->ManualDock(panel, nullptr, alClient));
    EXPECT_EQ(form->Parent(), nullptr);
    EXPECT_EQ(form->HostDockSite(), nullptr);
    EXPECT_EQ(panel->DockClientCount(), 0);
    // The refused call leaves even the designed position and size as they were.
    EXPECT_EQ(boundsOf(form), (Bounds{100, 600, 600, 400}));
}

TEST_F(DockingTest, aHiddenDockedFormTakesNoSpaceAndVisibleOnesShareThePanelTopToBottom) {
    TDockingClient* first = dockedClient();
    first->Close();
    TDockingClient* second = dockedClient();
    EXPECT_EQ(boundsOf(second), (Bounds{0, 12, 780, 483})) << "the new form takes the whole panel";
    // The hidden form still counts as a client although it gets no space.
    EXPECT_EQ(panel->DockClientCount(), 2);
    EXPECT_EQ(first->Parent(), panel);

    first->Show();
    // Two visible forms split 495 pixels into zones of 247 and 248. The first has its bar and 235
    // pixels, the second starts at 247, so its form lies at 259 and is 236 high: the odd pixel
    // goes to the last zone.
    EXPECT_EQ(boundsOf(first), (Bounds{0, 12, 780, 235}));
    EXPECT_EQ(boundsOf(second), (Bounds{0, 259, 780, 236}));
    QImage image = Snapshot(panel);
    EXPECT_EQ(PixelAt(image, 400, 247 + 2), ColorToRGB(clBtnHighlight)) << "the second form's bar";

    second->Hide();
    // Hiding the second form gives its zone back to the first at once.
    EXPECT_EQ(boundsOf(first), (Bounds{0, 12, 780, 483}));
}

TEST_F(DockingTest, aDropControlAndSidePlaceTheFormBeforeOrAfterThatClient) {
    TDockingClient* a = dockedClient();
    TDockingClient* b = shownClient();
    // alTop puts the new form before the given client, so the order becomes b, a.
    b->ManualDock(panel, a, alTop);
    ASSERT_EQ(panel->DockClientCount(), 2);
    EXPECT_EQ(panel->DockClients(0), b);
    EXPECT_EQ(panel->DockClients(1), a);
    EXPECT_EQ(b->Top(), 12) << "the first zone";
    EXPECT_EQ(a->Top(), 247 + 12);

    TDockingClient* c = shownClient();
    c->ManualDock(panel, b, alBottom);
    // alBottom puts the third form right after b, not at the end: b, c, a.
    EXPECT_EQ(panel->DockClients(1), c);
    // With three clients the valid indexes are 0 to 2.
    EXPECT_THROW(panel->DockClients(3), EInvalidOperation);
}

TEST_F(DockingTest, aDockedFormThatIsFreedLeavesItsSite) {
    TDockingClient* gone = dockedClient();
    // The form is freed without being closed or floated first, so the panel has to drop it from
    // its list by itself.
    delete gone;  // the component tree's own free
    EXPECT_EQ(panel->DockClientCount(), 0);
    TDockingClient* next = dockedClient();
    EXPECT_EQ(boundsOf(next), (Bounds{0, 12, 780, 483}));
    // A click on the bar would reach for the freed form if the panel still remembered it.
    ClickMouse(panel, 773, 5);
    EXPECT_EQ(next->closes, 1) << "the bar belongs to the new form";
}

// ---- floating -------------------------------------------------------------------------

TEST_F(DockingTest, aDoubleClickOnTheBarFloatsTheFormWhereItIsAtItsDesignSizeWithAFrame) {
    TDockingClient* form = dockedClient();
    // Taken while the form is docked, since the floating window is expected to appear exactly
    // where the bar was.
    QPoint barAt = screenOf(panel, 0, 0);
    // On the bar but well away from the close button.
    DoubleClickMouse(panel, 200, 5);
    EXPECT_TRUE(form->Floating());
    EXPECT_EQ(form->Parent(), nullptr);
    EXPECT_EQ(form->HostDockSite(), nullptr);
    EXPECT_EQ(panel->DockClientCount(), 0);
    // The width and height are those of the design, not the 780 x 483 it had while docked.
    EXPECT_EQ(boundsOf(form), (Bounds{barAt.x(), barAt.y(), 600, 400}));
    EXPECT_EQ(form->ClientWidth(), 600 - 2 * Edge);
    // 400 less the caption of 19 and two edges of 4 leaves 373. The widget below has the same size
    // because it does not include the frame.
    EXPECT_EQ(form->ClientHeight(), 400 - Caption - 2 * Edge);
    QWidget* w = WidgetOf(form);
    EXPECT_TRUE(w->isWindow());
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->size(), QSize(600 - 2 * Edge, 400 - Caption - 2 * Edge));
    EXPECT_TRUE(listed()) << "floating, it is a top-level window again";
    EXPECT_EQ(PixelAt(Snapshot(panel), 400, 2), ColorToRGB(clBtnFace)) << "the bar went with it";

    // Floating must leave the form fit to be docked again by the same call.
    EXPECT_TRUE(form->ManualDock(panel, nullptr, alClient));
    EXPECT_EQ(boundsOf(form), (Bounds{0, 12, 780, 483}));
    EXPECT_FALSE(listed());
}

TEST_F(DockingTest, floatingLaysTheFormsControlsOutInsideItsNewFrame) {
    TDockingClient* form = dockedClient();
    auto* filler = new TPanel(form);
    filler->SetAlign(alClient);
    filler->SetParent(form);
    EXPECT_EQ(boundsOf(filler), (Bounds{0, 0, 780, 483}));
    // Rect takes the right and bottom edges, hence the sums. The form is now smaller and framed,
    // so the aligned panel has to shrink to 592 x 373.
    form->ManualFloat(Rect(40, 40, 40 + 600, 40 + 400));
    EXPECT_EQ(boundsOf(filler), (Bounds{0, 0, 600 - 2 * Edge, 400 - Caption - 2 * Edge}));
}

TEST_F(DockingTest, aFloatedFormWhoseInputHadTheFocusCanBeFreedBeforeItsFormerHost) {
    TDockingClient* form = dockedClient();
    auto* edit = new TEdit(form);
    edit->SetParent(form);
    edit->SetFocus();
    // Makes sure the input really sits in the host's window, where Qt could remember it as that
    // window's focus widget.
    ASSERT_TRUE(WidgetOf(host)->isAncestorOf(WidgetOf(edit)));
    form->ManualFloat(Rect(40, 40, 40 + 600, 40 + 400));
    // If the host kept this pointer, it would refer to a deleted widget after the next line.
    EXPECT_NE(WidgetOf(host)->focusWidget(), WidgetOf(edit)) << "the host does not keep the focus for it";
    delete form;
    ProcessEventsFor(10);
    // The host's window goes after the form's controls: nothing may point into them.
    TDockingHost* h = host;
    // Cleared before the delete so that the fixture keeps no pointer to a freed host.
    host = nullptr;
    delete h;
    ProcessEventsFor(10);
}

TEST_F(DockingTest, aDragFromTheBarFloatsTheFormWhereReleasedOutsideThePanel) {
    TDockingClient* form = dockedClient();
    // A move below the drag threshold, and a drag that ends on the panel, leave it docked.
    PressMouse(panel, mbLeft, 20, 5);
    // Three pixels across and two down are too few to begin a drag.
    MoveMouse(panel, 23, 7);
    ReleaseMouse(panel, mbLeft, 23, 7);
    PressMouse(panel, mbLeft, 20, 5);
    MoveMouse(panel, 200, 200);
    // This drag does begin, but (300, 300) lies inside the 780 x 495 panel, so the form stays
    // docked.
    ReleaseMouse(panel, mbLeft, 300, 300);
    EXPECT_EQ(form->HostDockSite(), panel);
    EXPECT_EQ(boundsOf(form), (Bounds{0, 12, 780, 483}));

    PressMouse(panel, mbLeft, 20, 5);
    MoveMouse(panel, 200, 300);
    QPoint released = screenOf(panel, 300, 520);
    // Row 520 is below the panel's 495, so this release counts as outside and the form floats.
    ReleaseMouse(panel, mbLeft, 300, 520);
    ASSERT_TRUE(form->Floating());
    EXPECT_EQ(form->Width(), 600);
    EXPECT_EQ(form->Height(), 400);
    // The pointer lies on the floating window's title bar.
    EXPECT_GE(released.x() - form->Left(), 0);
    EXPECT_LT(released.x() - form->Left(), 600);
    EXPECT_GE(released.y() - form->Top(), 0);
    // The title area is the caption plus the top edge, 23 pixels. With the pointer inside it, the
    // user still holds the window by its title after the drop.
    EXPECT_LT(released.y() - form->Top(), Caption + Edge);
    EXPECT_TRUE(WidgetOf(form)->isWindow());
    EXPECT_TRUE(listed());
}

TEST_F(DockingTest, closingAFloatingFormByItsFrameIsAnOrdinaryClose) {
    TDockingClient* form = dockedClient();
    DoubleClickMouse(panel, 200, 5);
    ASSERT_TRUE(form->Floating());
    WidgetOf(form)->close();  // what the frame's close button does
    EXPECT_EQ(form->closes, 1);
    EXPECT_FALSE(form->Visible());
    // A hidden floating form remains floating; closing does not send it back to its former site.
    EXPECT_TRUE(form->Floating());
    EXPECT_TRUE(listed()) << "hidden, the window still exists";
}

// ---- docking again --------------------------------------------------------------------

TEST_F(DockingTest, aFloatingFormDroppedOntoThePanelDocksAgain) {
    const struct {
        const char* what;
        TDragKind kind;
        QPoint at;  // in panel coordinates
        bool docks;
    } cases[] = {
        {"over the panel", dkDock, {400, 200}, true},
        {"over the panel's grabber row", dkDock, {5, 1}, true},
        {"beside the panel", dkDock, {-5, 200}, false},
        {"a control that drags instead of docking", dkDrag, {400, 200}, false},
    };
    // Every case uses a new form, as a docked one could not be dropped again. The point five
    // pixels left of the panel tests the border, and the dkDrag case shows that the right place
    // alone is not enough.
    for (const auto& c : cases) {
        TDockingClient* form = shownClient();
        form->SetDragKind(c.kind);
        // The cases give panel coordinates, but the drop expects a point on the screen.
        QPoint p = screenOf(panel, c.at.x(), c.at.y());
        EXPECT_EQ(DropFloatingControl(form, TPoint{p.x(), p.y()}), c.docks) << c.what;
        EXPECT_EQ(form->HostDockSite(), c.docks ? panel : nullptr) << c.what;
        if (c.docks) {
            EXPECT_EQ(boundsOf(form), (Bounds{0, 12, 780, 483})) << c.what;
            // Hides the docked form so that it takes no space and the next case again gets the
            // whole panel.
            form->Close();
        }
    }
}

TEST_F(DockingTest, aWindowManagerMoveThatEndsOverThePanelDocksTheForm) {
    TDockingClient* form = dockedClient();
    DoubleClickMouse(panel, 200, 5);
    // Below the host, which is 555 pixels high, so the moves that follow never bring the window
    // itself over the panel.
    form->ManualFloat(Rect(100, 600, 700, 1000));  // away from the host
    ASSERT_TRUE(form->Floating());
    QWindow* window = WidgetOf(form)->windowHandle();
    // The native window is needed because the test moves it from outside, as a window manager
    // would.
    ASSERT_NE(window, nullptr);

    // Moved with no button held (the keyboard, or the program): no drop.
    MoveMouse(panel, 400, 200);
    window->setFramePosition(QPoint(120, 610));
    // Waits long enough for a drop to have happened, so that still floating means something.
    ProcessEventsFor(400);
    EXPECT_TRUE(form->Floating());

    // Dragged with the button held, released over the panel: docks once the moves stop.
    PressMouse(form, mbLeft, 50, 50);
    window->setFramePosition(QPoint(150, 620));
    ProcessEventsFor(150);  // the move must arrive while the button is held, also on a busy machine
    // The window stays at (150, 620), clear of the host. The pointer's place over the panel is
    // what makes it a drop.
    ReleaseMouse(panel, mbLeft, 400, 200);
    // The form docks only after the moves have stopped for a while, so the test has to wait well
    // beyond the release.
    ProcessEventsFor(1000);
    EXPECT_EQ(form->HostDockSite(), panel);
    EXPECT_EQ(boundsOf(form), (Bounds{0, 12, 780, 483}));
    EXPECT_FALSE(listed());
}

}  // namespace
