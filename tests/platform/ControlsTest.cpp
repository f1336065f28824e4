// Controls: the mouse and its capture, keys, alignment, what controls take
// from their parent, and drawing through a control's canvas.
#include "platform/controls/Controls.h"

#include "platform/controls/ExtCtrls.h"
#include "platform/controls/Forms.h"
#include "platform/controls/StdCtrls.h"
#include "tests/support/Snapshot.h"
#include "tests/support/TestApplication.h"
#include "tests/support/UserInput.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Drives controls on a real form with synthetic mouse and key input and compares what happens with
// exact expectations. The form's handlers append one text line per event to a shared log, so a
// test checks order, receiver and coordinates in one comparison. The fixture creates and shows the
// form before a test body runs. Pointer tests first move the mouse into place and then clear the
// log, because that move can be logged too. Later tests build panels and a self-painting control
// at run time and check their bounds, or pixels taken from snapshots.
class TControlsHost : public TForm {
    DECLARE_CLASS_INFO()
public:
    explicit TControlsHost(TComponent* owner) : TForm(owner) {}

    // Compares pointers, not names, so it works for the two images and the panel; another sender,
    // ImageIcon included, is logged as "?".
    String nameOf(TObject* sender) {
        return sender == ImageA ? "A" : sender == ImageB ? "B" : sender == Panel1 ? "panel" : "?";
    }
    // Two values are tested and the rest falls through, so a value that is neither mbLeft nor
    // mbRight reads "middle".
    static const char* buttonName(TMouseButton b) { return b == mbLeft ? "left" : b == mbRight ? "right" : "middle"; }
    static String at(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }

    // Adds the word "double" when the shift state holds ssDouble. The double-click test expects a
    // plain "B down left 3,4" for both presses, so it would fail if that flag reached this
    // handler.
    void ImageMouseDown(TObject* s, TMouseButton b, TShiftState shift, int x, int y) {
        log.push_back(nameOf(s) + " down " + buttonName(b) + ((shift & ssDouble) ? " double " : " ") + at(x, y));
    }
    void ImageMouseMove(TObject* s, TShiftState, int x, int y) { log.push_back(nameOf(s) + " move " + at(x, y)); }
    void ImageMouseUp(TObject* s, TMouseButton b, TShiftState, int x, int y) {
        log.push_back(nameOf(s) + " up " + buttonName(b) + " " + at(x, y));
        if (releaseCaptureOnUp) ReleaseCapture();
    }
    void ImageClick(TObject* s) { log.push_back(nameOf(s) + " click"); }
    void ImageDblClick(TObject* s) { log.push_back(nameOf(s) + " dblclick"); }
    void FormMouseDown(TObject*, TMouseButton b, TShiftState, int x, int y) {
        log.push_back(String("form down ") + buttonName(b) + " " + at(x, y));
    }
    // A left press has already captured the pointer for the panel, so the capture is given up
    // first; only then can the move command take over the mouse. SC_MOVE with HTCAPTION is the
    // Windows way of saying "dragged by its title bar". Nothing is logged here.
    void PanelMouseDown(TObject*, TMouseButton, TShiftState, int, int) {
        ReleaseCapture();
        Panel1->Perform(WM_SYSCOMMAND, SC_MOVE | HTCAPTION, 0);
    }
    void GoClick(TObject*) { log.push_back("go"); }
    // The key comes by reference, and setting it to 0 swallows it. It is logged before that, so Z
    // still appears as "form key 90" although the focused button gets nothing.
    void FormKeyDown(TObject*, unsigned short& key, TShiftState shift) {
        log.push_back("form key " + std::to_string(key) + ((shift & ssAlt) ? " alt" : ""));
        if (key == 'Z') key = 0;
    }
    // Leaves the shift state out, so Alt+K reads "button key 75" here but "form key 75 alt" in the
    // form's line.
    void ButtonKeyDown(TObject*, unsigned short& key, TShiftState) { log.push_back("button key " + std::to_string(key)); }
    void TimerTick(TObject*) { ++ticks; }

    // These pointers start null and are set by way of the field table in StaticClassInfo, not by
    // the constructor. The form owns the controls, so nothing here deletes them.
    TImage* ImageA = nullptr;
    TImage* ImageB = nullptr;
    TImage* ImageIcon = nullptr;
    TPanel* Panel1 = nullptr;
    TLabel* Label1 = nullptr;
    TButton* btInPanel = nullptr;
    TButton* btFirst = nullptr;
    TTimer* Timer1 = nullptr;
    // One entry per handled event, in the order of the calls. Tests compare the whole vector, so
    // an extra event fails them just as a missing one does.
    std::vector<String> log;
    bool releaseCaptureOnUp = false;
    int ticks = 0;
};

// Ties the names used by the layout to members of the class. A handler or control that a test
// relies on has to be registered here as well as declared above. The table is a function-local
// static: it is built at the first call, and the returned reference stays valid afterwards.
const TClassInfo& TControlsHost::StaticClassInfo() {
    static const TClassInfo info = ClassBuilder<TControlsHost, TForm>("TControlsHost")
                                       .layout("test/ControlsHost.dfm")
                                       .method("ImageMouseDown", &TControlsHost::ImageMouseDown)
                                       .method("ImageMouseMove", &TControlsHost::ImageMouseMove)
                                       .method("ImageMouseUp", &TControlsHost::ImageMouseUp)
                                       .method("ImageClick", &TControlsHost::ImageClick)
                                       .method("ImageDblClick", &TControlsHost::ImageDblClick)
                                       .method("FormMouseDown", &TControlsHost::FormMouseDown)
                                       .method("PanelMouseDown", &TControlsHost::PanelMouseDown)
                                       .method("GoClick", &TControlsHost::GoClick)
                                       .method("FormKeyDown", &TControlsHost::FormKeyDown)
                                       .method("ButtonKeyDown", &TControlsHost::ButtonKeyDown)
                                       .method("TimerTick", &TControlsHost::TimerTick)
                                       .field("ImageA", &TControlsHost::ImageA)
                                       .field("ImageB", &TControlsHost::ImageB)
                                       .field("ImageIcon", &TControlsHost::ImageIcon)
                                       .field("Panel1", &TControlsHost::Panel1)
                                       .field("Label1", &TControlsHost::Label1)
                                       .field("btInPanel", &TControlsHost::btInPanel)
                                       .field("btFirst", &TControlsHost::btFirst)
                                       .field("Timer1", &TControlsHost::Timer1)
                                       .build();
    return info;
}

class ControlsTest : public ::testing::Test {
protected:
    // CreateForm fills in the pointer it is given. The short event loop afterwards lets showing
    // and focusing finish, so a test starts from a settled form.
    void SetUp() override {
        app_->CreateForm(form);
        form->Show();
        ProcessEventsFor(10);
    }
    TestApplication app_;
    TControlsHost* form = nullptr;
};

// ---- the layout ---------------------------------------------------------------------

TEST_F(ControlsTest, theLayoutBuildsTheControlTreeWithItsSettings) {
    // Parent and owner are different relations: the label sits inside the panel, yet it belongs to
    // the form, which is what the third check shows.
    EXPECT_EQ(form->Label1->Parent(), form->Panel1);
    EXPECT_EQ(form->Panel1->Parent(), form);
    EXPECT_EQ(form->Label1->Owner(), form);
    EXPECT_EQ(form->Panel1->Color(), 0xCFCFCF);
    EXPECT_EQ(form->Panel1->BevelOuter(), bvNone);
    EXPECT_EQ(form->btInPanel->Caption(), "&Go");
    // Tab order is counted separately within each parent. The button in the panel and the first
    // button on the form can therefore both be 0, while the panel, a sibling of btFirst, is 1.
    EXPECT_EQ(form->btInPanel->TabOrder(), 0);
    EXPECT_EQ(form->btFirst->TabOrder(), 0);
    EXPECT_EQ(form->Panel1->TabOrder(), 1);
    EXPECT_TRUE(form->ImageIcon->Stretch());
    // Stretch affects how the picture is drawn, so the picture still reports its own width of 32.
    EXPECT_EQ(form->ImageIcon->Picture().Width(), 32);
    EXPECT_EQ(form->Timer1->Interval(), 20u);
    // The timer stays off, so no tick arrives while the other tests run.
    EXPECT_FALSE(form->Timer1->Enabled());
    EXPECT_TRUE(form->btFirst->Focused()) << "the first control in tab order has the focus";
}

// ---- the mouse ------------------------------------------------------------------------

TEST_F(ControlsTest, onlyTheLeftButtonCapturesThePointer) {
    // The same press, move and release are played for each button, so differences between the rows
    // come from the button alone. B lies 90 pixels to the right of A, which turns B's x of 10 into
    // A's 100.
    const struct {
        TMouseButton button;
        std::vector<String> log;
    } cases[] = {
        // B's (10, 10) is A's (100, 10): the captured A gets the move and the release.
        {mbLeft, {"A down left 5,5", "A move 100,10", "A up left 100,10"}},
        {mbRight, {"A down right 5,5", "B move 10,10", "B up right 10,10"}},
        {mbMiddle, {"A down middle 5,5", "B move 10,10", "B up middle 10,10"}},
    };
    for (auto& c : cases) {
        // Puts the pointer at the place of the press first, since the round before ended over B.
        // Without this and the clear that follows, an extra "A move" could stand at the head of
        // the log.
        MoveMouse(form->ImageA, 5, 5);
        form->log.clear();
        PressMouse(form->ImageA, c.button, 5, 5);
        MoveMouse(form->ImageB, 10, 10);
        // The release is aimed at B in all three rounds; who receives it depends on the capture,
        // not on the control named here.
        ReleaseMouse(form->ImageB, c.button, 10, 10);
        EXPECT_EQ(form->log, c.log) << TControlsHost::buttonName(c.button);
        // Holds for the left button too: its capture ends with the release and must not leak into
        // the next round.
        EXPECT_EQ(GetCaptureControl(), nullptr);
    }
}

TEST_F(ControlsTest, aClickNeedsALeftPressAndReleaseInsideTheControl) {
    MoveMouse(form->ImageA, 5, 5);
    form->log.clear();
    ClickMouse(form->ImageA, 5, 5);
    // The click comes between the press and the release event, so a click handler runs before the
    // mouse-up handler.
    EXPECT_EQ(form->log, (std::vector<String>{"A down left 5,5", "A click", "A up left 5,5"}));

    form->log.clear();
    // A keeps receiving events through its capture and sees x = 70, beyond its own width. It gets
    // the release but no click, because the button came up outside.
    PressMouse(form->ImageA, mbLeft, 5, 5);
    ReleaseMouse(form->ImageA, mbLeft, 70, 5);  // outside A: the pointer moved there first
    EXPECT_EQ(form->log, (std::vector<String>{"A down left 5,5", "A move 70,5", "A up left 70,5"}));

    MoveMouse(form->ImageA, 5, 5);
    form->log.clear();
    // Both ends of this gesture are inside A, so the missing click is due to the right button
    // alone.
    PressMouse(form->ImageA, mbRight, 5, 5);
    ReleaseMouse(form->ImageA, mbRight, 5, 5);
    EXPECT_EQ(form->log, (std::vector<String>{"A down right 5,5", "A up right 5,5"}));
}

TEST_F(ControlsTest, aDoubleClickComesAfterTheSecondPressAndMakesNoSecondClick) {
    MoveMouse(form->ImageB, 3, 4);
    form->log.clear();
    DoubleClickMouse(form->ImageB, 3, 4);
    // Two full press and release pairs make six entries. In the second pair "dblclick" stands
    // exactly where "click" stood in the first.
    EXPECT_EQ(form->log, (std::vector<String>{"B down left 3,4", "B click", "B up left 3,4", "B down left 3,4",
                                              "B dblclick", "B up left 3,4"}));
}

TEST_F(ControlsTest, movesWithoutAButtonGoToTheControlUnderThePointer) {
    MoveMouse(form->ImageA, 1, 2);
    MoveMouse(form->ImageB, 3, 4);
    // The log is not cleared beforehand, so this also requires that creating and showing the form
    // logged nothing.
    EXPECT_EQ(form->log, (std::vector<String>{"A move 1,2", "B move 3,4"}));
}

TEST_F(ControlsTest, releasingTheCaptureSendsTheRestToTheControlUnderThePointer) {
    MoveMouse(form->ImageA, 5, 5);
    form->log.clear();
    PressMouse(form->ImageA, mbLeft, 5, 5);
    // Gives the capture up while the button is still down. A then gets neither the move nor the
    // release, and B gets an "up" without a "down" of its own, which must not count as a click.
    ReleaseCapture();
    MoveMouse(form->ImageB, 10, 10);
    ReleaseMouse(form->ImageB, mbLeft, 10, 10);
    EXPECT_EQ(form->log, (std::vector<String>{"A down left 5,5", "B move 10,10", "B up left 10,10"}));
}

TEST_F(ControlsTest, disabledAndHiddenControlsLeaveThePressToWhatIsBelow) {
    // A stands at (10, 10) on the form, so a press at its (5, 5) arrives at the form as (15, 15).
    // The releases leave no entry because the form has a handler for presses only.
    form->ImageA->SetEnabled(false);
    PressMouse(form->ImageA, mbLeft, 5, 5);
    ReleaseMouse(form->ImageA, mbLeft, 5, 5);
    // Enabled again before it is hidden, so that the second press falls through because of
    // visibility alone. The point (12, 12) would be A's (2, 2).
    form->ImageA->SetEnabled(true);
    form->ImageA->SetVisible(false);
    PressMouse(form, mbLeft, 12, 12);
    ReleaseMouse(form, mbLeft, 12, 12);
    EXPECT_EQ(form->log, (std::vector<String>{"form down left 15,15", "form down left 12,12"}));
}

TEST_F(ControlsTest, aMoveCommandLetsTheControlFollowThePointerWithinItsParent) {
    PressMouse(form->Panel1, mbLeft, 150, 20);  // its handler sends SC_MOVE
    // The panel starts at (10, 100), so it was gripped at (160, 120) on the form. Moving to (175,
    // 140) is a shift of 15 and 20, which takes the panel to (25, 120).
    MoveMouse(form, 10 + 150 + 15, 100 + 20 + 20);
    EXPECT_EQ(form->Panel1->Left(), 25);
    EXPECT_EQ(form->Panel1->Top(), 120);
    MoveMouseOnScreen(5000, 5000);  // the pointer stops at the parent's edge
    ReleaseMouse(form, mbLeft, 399, 299);
    // It is the pointer that is held inside the parent, at (399, 299), not the panel. The grip
    // stays at the panel's (150, 20), so its corner ends at 399 - 150 = 249 and 299 - 20 = 279.
    EXPECT_EQ(form->Panel1->Left(), 10 + 399 - 160);
    EXPECT_EQ(form->Panel1->Top(), 100 + 299 - 120);
    MoveMouse(form->ImageB, 2, 2);
    form->log.clear();
    ClickMouse(form->ImageB, 2, 2);
    // Three entries are the press, the click and the release. A move still in progress would keep
    // the mouse away from B.
    EXPECT_EQ(form->log.size(), 3u) << "the move has ended";
}

// ---- keys ---------------------------------------------------------------------------------

TEST_F(ControlsTest, keyPreviewShowsKeysToTheFormBeforeTheFocusedControl) {
    // At the start the focus is on btFirst, so it has to be moved to the button whose key handler
    // is being watched.
    form->btInPanel->SetFocus();
    PressKey('K', ssAlt);
    PressKey('Z');  // zeroed by the form: the button does not see it
    PressKey(VK_SPACE);
    // K is 75, Z is 90 and the space bar is 32. For K and space the form's line comes before the
    // button's, and space then also clicks the button, giving "go" at the end.
    EXPECT_EQ(form->log, (std::vector<String>{"form key 75 alt", "button key 75", "form key 90", "form key 32",
                                              "button key 32", "go"}));
}

// ---- alignment and what comes from the parent --------------------------------------------

TEST_F(ControlsTest, alignedControlsShareTheParentsClientArea) {
    // The form owns the host and the panels put into it, so the test does not delete them. Without
    // a bevel the client area is the full 200 by 100.
    auto* host = new TPanel(form);
    host->SetParent(form);
    host->SetBevelOuter(bvNone);
    host->SetBounds(0, 0, 200, 100);
    // The alignment is set before the parent, so a panel takes its place as it enters the host.
    // Just one of the two sizes survives for the edge panels: top and bottom keep h, left and
    // right keep w.
    auto make = [&](TAlign a, int w, int h) {
        auto* p = new TPanel(form);
        p->SetBounds(0, 0, w, h);
        p->SetAlign(a);
        p->SetParent(host);
        return p;
    };
    TPanel* top = make(alTop, 10, 20);
    TPanel* bottom = make(alBottom, 10, 10);
    TPanel* left = make(alLeft, 30, 10);
    TPanel* right = make(alRight, 40, 10);
    TPanel* client = make(alClient, 1, 1);
    // Turns the rectangle into a vector that the test library can compare and print in one go.
    auto rect = [](TControl* c) {
        TRect r = c->BoundsRect();
        return std::vector<int>{r.Left, r.Top, r.Right, r.Bottom};
    };
    // Top and bottom take the full width first. Left and right then share the height between them,
    // 20 to 90, and the client panel gets what is left: 30 to 160 across.
    EXPECT_EQ(rect(top), (std::vector<int>{0, 0, 200, 20}));
    EXPECT_EQ(rect(bottom), (std::vector<int>{0, 90, 200, 100}));
    EXPECT_EQ(rect(left), (std::vector<int>{0, 20, 30, 90}));
    EXPECT_EQ(rect(right), (std::vector<int>{160, 20, 200, 90}));
    EXPECT_EQ(rect(client), (std::vector<int>{30, 20, 160, 90}));
    host->SetBounds(0, 0, 300, 200);
    // The edge panels keep their sizes and the client panel absorbs the growth: 300 - 40 = 260 and
    // 200 - 10 = 190.
    EXPECT_EQ(rect(client), (std::vector<int>{30, 20, 260, 190}));
    top->SetVisible(false);
    // A hidden panel gives its strip back at once, so the client area now begins at 0 instead of
    // 20.
    EXPECT_EQ(rect(client), (std::vector<int>{30, 0, 260, 190}));
    host->SetBevelOuter(bvRaised);
    // A raised bevel takes one pixel on each side. The bottom panel therefore ends at 199, starts
    // 10 higher at 189, and runs from 1 to 299. No resize was needed to trigger this.
    EXPECT_EQ(rect(bottom), (std::vector<int>{1, 189, 299, 199}));
}

TEST_F(ControlsTest, whereTheAreaIsOverfullTheClientControlKeepsItsOwnHeight) {
    auto* host = new TPanel(form);
    host->SetParent(form);
    host->SetBevelOuter(bvNone);
    host->SetBounds(0, 0, 200, 100);
    auto make = [&](TAlign a, int h) {
        auto* p = new TPanel(form);
        p->SetBounds(0, 0, 10, h);
        p->SetAlign(a);
        p->SetParent(host);
        return p;
    };
    TPanel* top = make(alTop, 30);
    TPanel* client = make(alClient, 1);
    TPanel* bottom = make(alBottom, 60);
    // The client panel was made before the bottom one, yet it ends with 100 - 30 - 60 = 10.
    // Alignment is worked out again when the later panel arrives.
    EXPECT_EQ(client->Height(), 10);
    // Now 30 and 60 no longer fit into 50. The space for the client panel would be 50 - 60 - 30 =
    // -40, and a negative height is not applied.
    host->SetBounds(0, 0, 150, 50);
    EXPECT_EQ(bottom->Top(), -10) << "the bottom control still ends at the bottom edge";
    EXPECT_EQ(top->Top(), 0);
    EXPECT_EQ(client->Top(), 30);
    EXPECT_EQ(client->Height(), 10) << "it keeps the height it had";
    EXPECT_EQ(client->Width(), 150) << "and follows the width that is there";
    // The border case: 90 - 30 - 60 is exactly 0, which is a valid height and is applied, unlike
    // the negative one above.
    host->SetHeight(90);
    EXPECT_EQ(client->Height(), 0) << "an area used up exactly leaves nothing";
}

// Two panels whose stored tab order differs from the order they were made in.
class TControlsTabOrder : public TForm {
    DECLARE_CLASS_INFO()
public:
    explicit TControlsTabOrder(TComponent* owner) : TForm(owner) {}
    TPanel* PanelA = nullptr;
    TPanel* PanelB = nullptr;
    TEdit* Edit1 = nullptr;
    TEdit* Edit2 = nullptr;
    TEdit* Edit3 = nullptr;
    TEdit* EditB = nullptr;
};

// Registers fields only; this form has no event handlers.
const TClassInfo& TControlsTabOrder::StaticClassInfo() {
    using F = TControlsTabOrder;
    static const TClassInfo info = ClassBuilder<F, TForm>("TControlsTabOrder")
                                       .layout("test/ControlsTabOrder.dfm")
                                       .field("PanelA", &F::PanelA)
                                       .field("PanelB", &F::PanelB)
                                       .field("Edit1", &F::Edit1)
                                       .field("Edit2", &F::Edit2)
                                       .field("Edit3", &F::Edit3)
                                       .field("EditB", &F::EditB)
                                       .build();
    return info;
}

TEST(ControlsTabOrderTest, theStoredTabOrderHoldsAcrossPanelsWhateverTheOrderOfMaking) {
    TestApplication app;
    TControlsTabOrder* form = nullptr;
    app->CreateForm(form);
    form->Show();
    ProcessEventsFor(10);
    EXPECT_EQ(form->Edit3->TabOrder(), 0);
    EXPECT_EQ(form->Edit2->TabOrder(), 1);
    EXPECT_EQ(form->Edit1->TabOrder(), 2);
    EXPECT_EQ(form->PanelA->TabOrder(), 0);
    // The expected path of the focus. It starts and ends with Edit3, so the last step checks that
    // Tab wraps round from EditB to the beginning.
    std::vector<TEdit*> order{form->Edit3, form->Edit2, form->Edit1, form->EditB, form->Edit3};
    // Key presses need an active window, so the form is activated before the focus is set.
    WidgetOf(form)->activateWindow();
    form->Edit3->SetFocus();
    // Starts at 1 because element 0 already has the focus. After i presses of Tab, element i must
    // have it.
    for (size_t i = 1; i < order.size(); ++i) {
        PressKey(VK_TAB);
        EXPECT_TRUE(order[i]->Focused()) << "Tab number " << i << " reaches " << order[i]->Name();
    }
    // A tab order set later moves the control within its panel.
    form->Edit1->SetTabOrder(0);
    // Edit1 was last among the three and led on to EditB. At position 0 it pushes Edit3 to 1, so
    // Tab now goes there.
    form->Edit1->SetFocus();
    PressKey(VK_TAB);
    EXPECT_TRUE(form->Edit3->Focused());
}

TEST_F(ControlsTest, colourFontAndHintComeFromTheParentUntilSetOwn) {
    TLabel* label = form->Label1;
    EXPECT_TRUE(label->ParentColor());
    EXPECT_EQ(label->Color(), 0xCFCFCF);
    form->Panel1->SetColor(clBlue);
    EXPECT_EQ(label->Color(), clBlue);
    // Setting a colour of its own cuts the link to the parent, so the panel's next change to green
    // must not reach the label.
    label->SetColor(clRed);
    form->Panel1->SetColor(clGreen);
    EXPECT_EQ(label->Color(), clRed);

    TButton* button = form->btInPanel;
    EXPECT_EQ(button->Font().Name(), "Tahoma");
    form->Font().SetName("宋体");
    EXPECT_EQ(button->Font().Name(), "宋体");
    // Changing the height alone detaches the font as a whole, including its name. That is why the
    // button keeps the name it had inherited when the form's font is changed back.
    button->Font().SetHeight(-20);
    EXPECT_FALSE(button->ParentFont());
    form->Font().SetName("Tahoma");
    EXPECT_EQ(button->Font().Name(), "宋体");

    EXPECT_TRUE(button->ShowHint()) << "the form's ShowHint through the panel";
    EXPECT_EQ(WidgetOf(button)->toolTip().toStdString(), "Go on");
    form->SetShowHint(false);
    // Only the display is switched off; the hint text itself is kept, as its return below shows.
    EXPECT_TRUE(WidgetOf(button)->toolTip().isEmpty());
    // The form's setting is still false here, so the tool tip comes back through the button's own
    // value.
    button->SetShowHint(true);
    EXPECT_FALSE(button->ParentShowHint());
    EXPECT_EQ(WidgetOf(button)->toolTip().toStdString(), "Go on");
}

// ---- painting -------------------------------------------------------------------------------

class TControlsCanvasUser : public TGraphicControl {
public:
    explicit TControlsCanvasUser(TComponent* owner) : TGraphicControl(owner) {}
    // A line does not include its end point, so drawing from x to x + 1 colours the single pixel
    // at x. It is called from outside Paint on purpose.
    void DrawDot(int x, int y) {
        Canvas().Pen().Color = clYellow;
        Canvas().MoveTo(x, y);
        Canvas().LineTo(x + 1, y);
    }
    int paints = 0;

protected:
    // Fills the whole control, which wipes out earlier dots. A dot that is still visible therefore
    // proves that no repaint has happened since it was drawn.
    void Paint() override {
        ++paints;
        Canvas().Brush().Color = Color();
        Canvas().FillRect(Rect(0, 0, Width(), Height()));
    }
};

TEST_F(ControlsTest, drawingOutsidePaintStaysUntilTheControlIsInvalidated) {
    auto* c = new TControlsCanvasUser(form);
    // The control's corner is at (200, 20), so the dot at its (5, 5) is read from the form's
    // snapshot at (205, 25).
    c->SetBounds(200, 20, 30, 20);
    c->SetColor(clBlack);
    c->SetParent(form);
    QImage shown = Snapshot(form);
    EXPECT_EQ(PixelAt(shown, 205, 25), clBlack);
    c->DrawDot(5, 5);
    shown = Snapshot(form);
    EXPECT_EQ(PixelAt(shown, 205, 25), clYellow);
    EXPECT_EQ(PixelAt(shown, 206, 26), clBlack);
    // Remembers the count just before the invalidation, since the number of paints up to here is
    // not the point. One Invalidate must lead to exactly one more.
    int paints = c->paints;
    c->Invalidate();
    shown = Snapshot(form);
    EXPECT_EQ(c->paints, paints + 1);
    EXPECT_EQ(PixelAt(shown, 205, 25), clBlack);
}

TEST_F(ControlsTest, drawingOutsidePaintLandsOnTheParentOverGraphicSiblingsUntilTheyPaintAgain) {
    auto* panel = new TPanel(form);
    panel->SetBevelOuter(bvNone);
    panel->SetColor(clWhite);
    panel->SetBounds(0, 0, 120, 60);
    panel->SetParent(form);
    auto* field = new TControlsCanvasUser(form);
    field->SetColor(clBlack);
    // In panel coordinates the field covers 10 to 70 across and 10 to 40 down. The label below
    // covers 30 to 50 and 15 to 25, entirely inside it.
    field->SetBounds(10, 10, 60, 30);
    field->SetParent(panel);
    auto* label = new TLabel(form);  // created later: lies above the field
    // Switched off so that the label keeps the 20 by 10 it is given instead of fitting itself to
    // its text.
    label->SetAutoSize(false);
    label->SetColor(clLime);
    label->SetBounds(30, 15, 20, 10);
    label->SetParent(panel);
    // The dots run along panel row 20 from x = 10 to 79. Those from 70 on lie outside the field
    // and must be clipped.
    for (int x = 0; x < 70; ++x) field->DrawDot(x, 10);  // beyond the field's right edge too
    QImage shown = Snapshot(panel);
    EXPECT_EQ(PixelAt(shown, 15, 20), clYellow);
    EXPECT_EQ(PixelAt(shown, 40, 20), clYellow) << "over the label in the field's rectangle";
    // One row below the streak the label is intact, so the drawing covered just the pixels it
    // touched.
    EXPECT_EQ(PixelAt(shown, 40, 21), clLime);
    EXPECT_EQ(PixelAt(shown, 69, 20), clYellow);
    EXPECT_EQ(PixelAt(shown, 70, 20), clWhite) << "clipped to the field's rectangle";
    // Repaints the label's own area, so the streak vanishes from 30 to 49 and must survive on both
    // sides of it.
    label->Invalidate();
    shown = Snapshot(panel);
    EXPECT_EQ(PixelAt(shown, 40, 20), clLime) << "the label painted itself again";
    EXPECT_EQ(PixelAt(shown, 15, 20), clYellow) << "the rest of the streak stays";
    field->SetVisible(false);
    field->SetVisible(true);
    shown = Snapshot(panel);
    EXPECT_EQ(PixelAt(shown, 15, 20), clBlack) << "hidden and shown: painted anew";
}

}  // namespace
