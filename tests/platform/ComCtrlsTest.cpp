// Tool bars, tool buttons linked to menu items with their drop-downs, and cool bars.
#include "platform/controls/ComCtrls.h"

#include "platform/controls/Dialogs.h"
#include "platform/controls/Forms.h"
#include "platform/controls/Menus.h"
#include "platform/controls/StdCtrls.h"
#include "tests/support/ItemClickHost.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/Snapshot.h"
#include "tests/support/TestApplication.h"
#include "tests/support/UserInput.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Form the tests run against. Its pointers start null and are set while the form is created from
// its layout, so a test may use them only after CreateForm. The log of item clicks is inherited
// from the base class.
class TComCtrlsHost : public TItemClickHost {
    DECLARE_CLASS_INFO()
public:
    explicit TComCtrlsHost(TComponent* owner) : TItemClickHost(owner) {}

    TCoolBar* CoolBar = nullptr;
    TToolBar* ToolBar1 = nullptr;
    TToolButton* btFile = nullptr;
    TToolButton* btEdit = nullptr;
    TToolButton* btRun = nullptr;
    TToolButton* btHelp = nullptr;
    TMainMenu* MainMenu1 = nullptr;
    TMenuItem* File1 = nullptr;
    TMenuItem* Recent1 = nullptr;
    TMenuItem* Edit1 = nullptr;
    TMenuItem* Copy1 = nullptr;
    TMenuItem* Run1 = nullptr;
    TMenuItem* Help1 = nullptr;
};

// The static local is built on the first call and shared afterwards. Each field entry ties a
// component name in the layout to the pointer that receives it, so a new member needs its own
// entry here or its pointer stays null.
const TClassInfo& TComCtrlsHost::StaticClassInfo() {
    static const TClassInfo info = ClassBuilder<TComCtrlsHost, TItemClickHost>("TComCtrlsHost")
                                       .layout("test/ComCtrlsHost.dfm")
                                       .field("CoolBar", &TComCtrlsHost::CoolBar)
                                       .field("ToolBar1", &TComCtrlsHost::ToolBar1)
                                       .field("btFile", &TComCtrlsHost::btFile)
                                       .field("btEdit", &TComCtrlsHost::btEdit)
                                       .field("btRun", &TComCtrlsHost::btRun)
                                       .field("btHelp", &TComCtrlsHost::btHelp)
                                       .field("MainMenu1", &TComCtrlsHost::MainMenu1)
                                       .field("File1", &TComCtrlsHost::File1)
                                       .field("Recent1", &TComCtrlsHost::Recent1)
                                       .field("Edit1", &TComCtrlsHost::Edit1)
                                       .field("Copy1", &TComCtrlsHost::Copy1)
                                       .field("Run1", &TComCtrlsHost::Run1)
                                       .field("Help1", &TComCtrlsHost::Help1)
                                       .build();
    return info;
}

// Gives the innermost open menu, since Qt reports the popup opened last: with a sub-menu open it
// returns that one, not its parent. The result is null when no popup is open or the popup is not a
// QMenu.
QMenu* openMenu() { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }

// The entries of a menu as shown: captions, "-" for a line.
QStringList entriesOf(QMenu* menu) {
    QStringList out;
    // A missing menu yields an empty list, so a comparison with the expected entries fails with a
    // readable message instead of crashing.
    if (!menu) return out;
    for (QAction* a : menu->actions()) out << (a->isSeparator() ? QString("-") : a->text());
    return out;
}

// Finds an entry by its exact caption, the first match winning. A null menu or an unknown caption
// gives null, and a null passed on to setActiveAction just leaves no entry selected, so tests that
// depend on the entry check it first.
QAction* entry(QMenu* menu, const char* text) {
    if (menu)
        for (QAction* a : menu->actions())
            if (a->text() == QString::fromUtf8(text)) return a;
    return nullptr;
}

void pressKey(int key) {
    QWidget* popup = QApplication::activePopupWidget();
    // A fatal assertion leaves this helper only. The calling test runs on, so its own later checks
    // must cope with no key having been delivered.
    ASSERT_NE(popup, nullptr) << "no drop-down to press a key in";
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(popup, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    // The release goes to the popup found before the press. A menu closed by the press therefore
    // has to exist until this send is done; freeing it inside the key handler would leave the
    // pointer dangling.
    QCoreApplication::sendEvent(popup, &release);
    // Lets work queued by the key run before the caller looks at the log or at the open menu.
    QCoreApplication::processEvents();
}

// Googletest builds a new fixture for each test, so every test starts with its own application, a
// newly created form and an empty click log.
class ComCtrlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // CreateForm stores the new form in the member passed to it. The form has to be shown and
        // events processed before a test can rely on positions and popups.
        app_->CreateForm(form);
        form->Show();
        ProcessEventsFor(10);
    }
    // Closes popups one at a time, because a sub-menu and its parent are separate popups and
    // closing one may leave the next active. This happens while the form and the application still
    // exist, as closing a drop-down also resets the tool bar's dropped button.
    void TearDown() override {
        while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
        ProcessEventsFor(10);
    }
    // Presses and releases the left button on a tool button.
    void press(TToolButton* button) {
        // The point (3, 3) lies inside even the smallest button the tests accept, which is more
        // than 8 wide and 17 high.
        PressMouse(button, mbLeft, 3, 3);
        ReleaseMouse(button, mbLeft, 3, 3);
    }
    TestApplication app_;
    // Not deleted by the fixture; the pointer is valid from SetUp until app_ is destroyed.
    TComCtrlsHost* form = nullptr;
};

// ---- the tool bar -------------------------------------------------------------------------

TEST_F(ComCtrlsTest, theButtonsStandInTheBarsOrderFromItsLeftEdgeWithoutGaps) {
    TToolBar* bar = form->ToolBar1;
    // Fatal, because the loop below indexes both the bar and the expected order up to 3.
    ASSERT_EQ(bar->ButtonCount(), 4);
    std::vector<TToolButton*> order{form->btFile, form->btEdit, form->btRun, form->btHelp};
    // Running sum of the widths so far, which is where the next button must start: 0 for the
    // first, the first one's width for the second, and so on.
    int x = 0;
    for (int i = 0; i < 4; ++i) {
        TToolButton* b = bar->Buttons(i);
        EXPECT_EQ(b, order[i]);
        EXPECT_EQ(b->Left(), x) << i;
        EXPECT_EQ(b->Top(), 0);
        EXPECT_EQ(b->Height(), 17) << "no higher than the bar";
        EXPECT_GT(b->Width(), 8) << "as wide as its caption";
        x += b->Width();
    }

    // A longer caption makes a wider button and moves the ones after it.
    int runWidth = form->btRun->Width();
    // No events are processed between the change and the checks, so the bar must lay its buttons
    // out again within SetCaption itself. The same holds for SetVisible below.
    form->btRun->SetCaption("Run it all");
    EXPECT_GT(form->btRun->Width(), runWidth);
    EXPECT_EQ(form->btHelp->Left(), form->btRun->Left() + form->btRun->Width());

    // A hidden button takes no room.
    int runLeft = form->btRun->Left();
    // If Run stood at 60 and were 40 wide, Help would move from 100 to 60 while Run is hidden and
    // back to 100 when it is shown.
    form->btRun->SetVisible(false);
    EXPECT_EQ(form->btHelp->Left(), runLeft);
    form->btRun->SetVisible(true);
    EXPECT_EQ(form->btHelp->Left(), runLeft + form->btRun->Width());
}

// Uses no fixture because it builds its form in code. The application is declared before the form,
// so the form, with the bar and buttons it owns, is destroyed first.
TEST(ComCtrlsPushButtons, pushButtonsOnABarStandSideBySideUnderItsTopEdgeKeepingTheirSizes) {
    TestApplication app;
    auto form = std::make_unique<TForm>(nullptr);
    form->SetBounds(0, 0, 400, 100);
    auto* bar = new TToolBar(form.get());
    bar->SetParent(form.get());
    bar->SetAlign(alTop);
    std::vector<TButton*> buttons;
    for (int width : {60, 75, 60}) {
        auto* b = new TButton(form.get());
        // Each button asks for position (0, 0), so any other place seen later was given by the
        // bar. Only the width and height are meant to survive.
        b->SetBounds(0, 0, width, 22);
        b->SetParent(bar);
        buttons.push_back(b);
    }
    form->Show();
    bar->SetWidth(bar->Width() + 1);  // a resize places them
    // With widths 60, 75 and 60 the expected left edges are 0, 60 and 135.
    int x = 0;
    for (TButton* b : buttons) {
        EXPECT_EQ(b->Left(), x);
        EXPECT_EQ(b->Top(), 2) << "below the bar's top edge";
        EXPECT_EQ(b->Height(), 22);
        x += b->Width();
    }
    EXPECT_EQ(buttons[1]->Width(), 75);
    buttons[0]->SetVisible(false);
    // Push buttons are checked after another resize, not straight after SetVisible as the tool
    // buttons are; this test does not claim that hiding alone moves them.
    bar->SetWidth(bar->Width() + 1);
    EXPECT_EQ(buttons[1]->Left(), 0) << "a hidden one takes no room";
}

TEST_F(ComCtrlsTest, aButtonLeavingTheBarLeavesItsOrder) {
    std::vector<TComponent*> children;
    // The children must come in bar order, as the comparison below is by position and not just by
    // membership.
    form->ToolBar1->GetChildren([&](TComponent* c) { children.push_back(c); }, form);
    EXPECT_EQ(children, (std::vector<TComponent*>{form->btFile, form->btEdit, form->btRun, form->btHelp}));

    // Taken before the move, since this is the place Run must slide into once Edit is gone.
    int editLeft = form->btEdit->Left();
    form->btEdit->SetParent(form);
    ASSERT_EQ(form->ToolBar1->ButtonCount(), 3);
    EXPECT_EQ(form->ToolBar1->Buttons(1), form->btRun);
    EXPECT_EQ(form->btRun->Left(), editLeft);
    // Edit does not return to its old index 1. The order becomes File, Run, Help, Edit, which puts
    // it at index 3.
    form->btEdit->SetParent(form->ToolBar1);
    EXPECT_EQ(form->ToolBar1->Buttons(3), form->btEdit) << "a button put on the bar goes last";
}

// ---- linked buttons ---------------------------------------------------------------------

TEST_F(ComCtrlsTest, linkingCopiesTheItemsStateOnce) {
    EXPECT_EQ(form->btHelp->Caption(), "Help");
    EXPECT_EQ(form->btHelp->Hint(), "Help topics");
    EXPECT_EQ(form->btHelp->MenuItem(), form->Help1);

    auto* item = new TMenuItem(form);
    item->SetCaption("Tick");
    item->SetChecked(true);
    item->SetEnabled(false);
    item->SetHint("A hint");
    auto* button = new TToolButton(form);
    button->SetMenuItem(item);
    EXPECT_EQ(button->Caption(), "Tick");
    // The item's checked state becomes the button's Down state.
    EXPECT_TRUE(button->Down());
    EXPECT_FALSE(button->Enabled());
    EXPECT_EQ(button->Hint(), "A hint");
    EXPECT_TRUE(button->Visible());

    item->SetCaption("Changed");
    item->SetChecked(false);
    item->SetEnabled(true);
    item->SetVisible(false);
    EXPECT_EQ(button->Caption(), "Tick");
    EXPECT_TRUE(button->Down());
    EXPECT_FALSE(button->Enabled());
    EXPECT_TRUE(button->Visible());

    // Linking again copies again.
    button->SetMenuItem(item);
    EXPECT_EQ(button->Caption(), "Changed");
    EXPECT_FALSE(button->Visible());
}

TEST_F(ComCtrlsTest, aFreedItemDropsItsLinkAndItsButtonDoesNothing) {
    // The item goes before the button that points at it, so the button has to be told and clear
    // its link. The caption survives because it was copied at linking, not read through the item.
    delete form->Run1;  // owned by the form
    EXPECT_EQ(form->btRun->MenuItem(), nullptr);
    EXPECT_EQ(form->btRun->Caption(), "Run");
    press(form->btRun);
    EXPECT_TRUE(form->log.empty());
    EXPECT_EQ(openMenu(), nullptr);
}

TEST_F(ComCtrlsTest, pressingAButtonRunsItsItemAtOnceThenDropsItsSubItemsBelowIt) {
    // Only the press is sent here, which lets the log and the open menu be checked before a
    // release exists.
    PressMouse(form->btFile, mbLeft, 3, 3);
    EXPECT_EQ(form->log, (std::vector<String>{"File1"})) << "on the press, not the release";
    QMenu* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(entriesOf(menu), (QStringList{"Open", "-", "Recent", "Exit"}));
    QWidget* button = WidgetOf(form->btFile);
    // The menu's top left corner meets the button's bottom left corner, compared in screen
    // coordinates because the menu is a window of its own.
    EXPECT_EQ(menu->pos(), button->mapToGlobal(QPoint(0, button->height())));
    EXPECT_EQ(form->ToolBar1->DroppedButton(), form->btFile);

    ReleaseMouse(form->btFile, mbLeft, 3, 3);
    EXPECT_EQ(openMenu(), menu) << "the release leaves the drop-down open";
    // The press may take the mouse capture, but it must be given up by the release, or the open
    // menu would not receive the pointer.
    EXPECT_EQ(GetCaptureControl(), nullptr);
    // Closing the menu from outside, without the bar's help, must still clear the dropped button.
    menu->close();
    EXPECT_EQ(form->ToolBar1->DroppedButton(), nullptr);
}

TEST_F(ComCtrlsTest, anItemWithoutSubItemsRunsAndDropsNothing) {
    press(form->btRun);
    EXPECT_EQ(form->log, (std::vector<String>{"Run1"}));
    EXPECT_EQ(openMenu(), nullptr);
    EXPECT_EQ(form->ToolBar1->DroppedButton(), nullptr);
}

TEST_F(ComCtrlsTest, aDisabledItemStillDropsItsSubItemsButRunsNothing) {
    // The button was linked earlier and keeps its own enabled state, so it still reacts to the
    // press. Whether the item runs depends on the item's state at that moment.
    form->Edit1->SetEnabled(false);
    press(form->btEdit);
    EXPECT_TRUE(form->log.empty());
    EXPECT_EQ(entriesOf(openMenu()), (QStringList{"Copy", "Paste"}));
    // Copy is disabled in its own right, as the arrow key test finds it so with Edit1 enabled. The
    // drop-down therefore shows each entry's own state.
    QAction* copy = entry(openMenu(), "Copy");
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->isEnabled()) << "the disabled item's entry cannot be chosen";
}

TEST_F(ComCtrlsTest, choosingAnEntryRunsItsItem) {
    press(form->btFile);
    QMenu* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    menu->setActiveAction(entry(menu, "Exit"));
    pressKey(Qt::Key_Return);
    // File1 comes from the press that opened the menu, Exit1 from the chosen entry.
    EXPECT_EQ(form->log, (std::vector<String>{"File1", "Exit1"}));
    EXPECT_EQ(openMenu(), nullptr);
}

TEST_F(ComCtrlsTest, aChosenEntryRunsAfterItsMenuClosedSoItsHandlerMayOpenAModalWindow) {
    // The host has no field for Exit, so it is looked up by caption among File1's sub-items.
    TMenuItem* exit = nullptr;
    for (int i = 0; i < form->File1->Count(); ++i)
        if (form->File1->Items(i)->Caption() == "Exit") exit = form->File1->Items(i);
    ASSERT_NE(exit, nullptr);
    // Starts as true so that the test also fails if the handler never runs.
    bool popupOpenInHandler = true;
    exit->OnClick = [&](TObject*) {
        popupOpenInHandler = QApplication::activePopupWidget() != nullptr;
        // Must be in place before ShowMessage, which does not return until the window is answered.
        ModalAnswer answer([](ModalWindow& w) { w.Press("OK"); });
        ShowMessage("a modal window from a menu entry");
    };
    press(form->btFile);
    // QPointer turns null when the menu is destroyed, which is how the test sees the freeing
    // without touching a dead object.
    QPointer<QMenu> menu = openMenu();
    ASSERT_FALSE(menu.isNull());
    menu->setActiveAction(entry(menu, "Exit"));
    pressKey(Qt::Key_Return);
    // Gives the handler, the modal window in it and the later freeing of the menu time to finish.
    ProcessEventsFor(50);
    EXPECT_FALSE(popupOpenInHandler);
    EXPECT_TRUE(menu.isNull()) << "the closed menu is freed once, after the handler";
}

TEST_F(ComCtrlsTest, pressingTheDroppedButtonAgainClosesItsDropDown) {
    press(form->btFile);
    ASSERT_NE(openMenu(), nullptr);
    // The second press counts as closing: it neither reopens the menu nor runs File1 again, hence
    // the single log entry.
    press(form->btFile);
    EXPECT_EQ(openMenu(), nullptr);
    EXPECT_EQ(form->log, (std::vector<String>{"File1"}));
}

TEST_F(ComCtrlsTest, pressingAnotherButtonWhileDroppedActsOnThatButton) {
    press(form->btFile);
    // One press does both jobs here: it closes File's drop-down and runs Run1, with no extra click
    // needed to dismiss the menu first.
    press(form->btRun);
    EXPECT_EQ(openMenu(), nullptr);
    EXPECT_EQ(form->log, (std::vector<String>{"File1", "Run1"}));
}

TEST_F(ComCtrlsTest, pointingAtAnotherGroupedButtonPassesTheDropDown) {
    press(form->btFile);
    // Passing by pointer works because a drop-down is already open. Edit1 is logged too, so taking
    // over the drop-down runs the item just as a press would.
    MoveMouse(form->btEdit, 4, 4);
    EXPECT_EQ(entriesOf(openMenu()), (QStringList{"Copy", "Paste"}));
    EXPECT_EQ(form->ToolBar1->DroppedButton(), form->btEdit);
    EXPECT_EQ(form->log, (std::vector<String>{"File1", "Edit1"}));

    // Run has no drop-down, and an ungrouped button takes none over.
    MoveMouse(form->btRun, 4, 4);
    form->btHelp->SetGrouped(false);
    MoveMouse(form->btHelp, 4, 4);
    EXPECT_EQ(form->ToolBar1->DroppedButton(), form->btEdit);
    // Pointing at Run did not run its item either; without a drop-down to show, the hover has no
    // effect.
    EXPECT_EQ(form->log, (std::vector<String>{"File1", "Edit1"}));

    form->btHelp->SetGrouped(true);
    // The pointer already rests at (4, 4) on this button, so it goes to (5, 4) to make a real
    // move.
    MoveMouse(form->btHelp, 5, 4);
    EXPECT_EQ(entriesOf(openMenu()), (QStringList{"About"}));
}

// Walks the bar order File, Edit, Run, Help in both directions. Right from Help wraps to File and
// Left from File wraps to Help, while Run is skipped both ways.
TEST_F(ComCtrlsTest, arrowKeysPassTheDropDownAlongTheBarLikeAMenuBar) {
    press(form->btFile);
    const struct {
        int key;
        TToolButton* dropped;
    } steps[] = {
        {Qt::Key_Right, form->btEdit},  // no entry selected: nothing to open
        {Qt::Key_Right, form->btHelp},  // Run has no drop-down: passed over
        {Qt::Key_Right, form->btFile},  // round the bar
        {Qt::Key_Left, form->btHelp},
        {Qt::Key_Left, form->btEdit},
    };
    for (auto& s : steps) {
        // Each step starts from the drop-down the previous one left open, so the order of the
        // table matters.
        pressKey(s.key);
        EXPECT_EQ(form->ToolBar1->DroppedButton(), s.dropped) << s.dropped->Caption();
    }
    EXPECT_EQ(entriesOf(openMenu()), (QStringList{"Copy", "Paste"}));
    ASSERT_NE(openMenu()->activeAction(), nullptr) << "reached by key: the first entry is selected";
    EXPECT_EQ(openMenu()->activeAction()->text(), "Paste") << "Copy is disabled";
}

TEST_F(ComCtrlsTest, arrowKeysInASubMenuOpenAndCloseItBeforeTheyPass) {
    press(form->btFile);
    QMenu* top = openMenu();
    // A menu opened by the mouse has no entry selected, so the first Down lands on Open and the
    // second skips the separator to Recent.
    pressKey(Qt::Key_Down);  // Open
    pressKey(Qt::Key_Down);  // Recent, past the line
    ASSERT_EQ(top->activeAction(), entry(top, "Recent"));
    pressKey(Qt::Key_Right);
    QMenu* sub = openMenu();
    ASSERT_NE(sub, top) << "Right on an entry with sub-items opens them";
    EXPECT_EQ(entriesOf(sub), (QStringList{"One"}));
    EXPECT_EQ(form->log, (std::vector<String>{"File1", "Recent1"})) << "an opening sub-menu runs its item";

    // Left is consumed by the sub-menu. Had it passed to the bar, Help would be dropped now
    // instead of File.
    pressKey(Qt::Key_Left);
    EXPECT_EQ(openMenu(), top) << "Left in a sub-menu closes it";
    EXPECT_EQ(form->ToolBar1->DroppedButton(), form->btFile);

    // Recent is still selected in the parent menu, so Right opens the same sub-menu again.
    pressKey(Qt::Key_Right);
    ASSERT_EQ(entriesOf(openMenu()), (QStringList{"One"}));
    ASSERT_NE(openMenu()->activeAction(), nullptr);
    // Here the selected entry is One, which has nothing to open, so the key closes both menus and
    // moves on to Edit.
    pressKey(Qt::Key_Right);
    EXPECT_EQ(form->ToolBar1->DroppedButton(), form->btEdit) << "Right on an entry without sub-items passes on";
    EXPECT_EQ(entriesOf(openMenu()), (QStringList{"Copy", "Paste"}));
}

// ---- the cool bar ---------------------------------------------------------------------------

TEST_F(ComCtrlsTest, theBandHoldsItsControlAndTheHeightFollowsTheBand) {
    ASSERT_EQ(form->CoolBar->BandCount(), 1);
    TCoolBand* band = form->CoolBar->Bands(0);
    EXPECT_EQ(band->Control(), form->ToolBar1);
    EXPECT_EQ(band->MinHeight(), 17);
    EXPECT_EQ(band->Width(), 200);
    EXPECT_EQ(form->CoolBar->Height(), 17) << "AutoSize: the layout's 30 follows the band";
    EXPECT_EQ(form->CoolBar->Width(), 200) << "only the height follows";
    EXPECT_EQ(form->CoolBar->BandBorderStyle(), bsNone);
    EXPECT_EQ(form->CoolBar->EdgeBorders(), 0u);
    // The control keeps its own place in the cool bar.
    EXPECT_EQ(form->ToolBar1->Left(), 9);
    EXPECT_EQ(form->ToolBar1->Top(), 0);

    // With AutoSize on, a taller band pulls the cool bar from 17 to 24 at once. With it off, the
    // later 30 changes the band alone and the bar stays at 24.
    band->SetMinHeight(24);
    EXPECT_EQ(form->CoolBar->Height(), 24);
    form->CoolBar->SetAutoSize(false);
    band->SetMinHeight(30);
    EXPECT_EQ(form->CoolBar->Height(), 24);
}

TEST_F(ComCtrlsTest, assigningTheBitmapCopiesIt) {
    TBitmap picture(4, 4);
    picture.Canvas().Brush().Color = clRed;
    picture.Canvas().FillRect(Rect(0, 0, 4, 4));
    form->CoolBar->SetBitmap(picture);
    // Changes the source after assignment; were the bitmap shared, the cool bar's pixel would turn
    // blue as well.
    picture.SetPixel(0, 0, clBlue);
    EXPECT_EQ(form->CoolBar->Bitmap().Pixel(0, 0), clRed);
    EXPECT_EQ(form->CoolBar->Bitmap().Width(), 4);
}

// ---- painting -------------------------------------------------------------------------------

class ComCtrlsPaintTest : public ComCtrlsTest {
protected:
    void SetUp() override {
        // Must come first, since it creates the form whose cool bar gets the bitmap.
        ComCtrlsTest::SetUp();
        TBitmap art(16, 17);
        // A single flat colour makes the tiled result the same at every offset, so a pixel check
        // does not depend on where a tile starts.
        art.Canvas().Brush().Color = background;
        art.Canvas().FillRect(Rect(0, 0, 16, 17));
        form->CoolBar->SetBitmap(art);
        MoveMouse(form, 300, 150);  // away from the buttons
        ProcessEventsFor(10);
    }
    // Its green part, 0xA0, is above the 0x60 limit used when counting dark pixels, so bare
    // background never passes for caption text.
    static constexpr TColor background = 0x80A040;
};

TEST_F(ComCtrlsPaintTest, theTransparentBarShowsTheBitmapAndBlackCaptions) {
    QImage image = Snapshot(form->CoolBar);
    ASSERT_EQ(image.width(), 200);
    // Before the bar and behind the bar's empty right part: the tiled bitmap.
    EXPECT_EQ(PixelAt(image, 2, 8), background);
    EXPECT_EQ(PixelAt(image, 195, 8), background);
    // The buttons have no background of their own, no frame at rest, black text.
    TToolButton* b = form->btFile;
    // Button positions are relative to the tool bar, which itself starts 9 into the cool bar, so 9
    // is added to get snapshot coordinates.
    int x0 = 9 + b->Left(), x1 = x0 + b->Width();
    EXPECT_EQ(PixelAt(image, x0, 0), background);
    int black = 0;
    for (int y = 0; y < b->Height(); ++y)
        for (int x = x0; x < x1; ++x) {
            TColor c = PixelAt(image, x, y);
            // Accepts dark shades as well as pure black, because smoothed text has few fully black
            // pixels.
            if (GetRValue(c) < 0x60 && GetGValue(c) < 0x60 && GetBValue(c) < 0x60) ++black;
        }
    EXPECT_GT(black, 10) << "the caption is drawn in the font's colour";
}

TEST_F(ComCtrlsPaintTest, theBarIsCutOffAtTheCoolBarsEdge) {
    form->ToolBar1->SetTransparent(false);
    ProcessEventsFor(10);
    // Takes the whole form, as one of the points to check lies outside the cool bar.
    QImage image = Snapshot(form);
    TColor face = ColorToRGB(clBtnFace);
    // The cool bar is at (80, 25), 200 wide; the bar starts 9 in and is 332 wide.
    EXPECT_EQ(PixelAt(image, 80 + 195, 25 + 8), face);
    EXPECT_EQ(PixelAt(image, 80 + 205, 25 + 8), ColorToRGB(clWhite)) << "outside the cool bar: the form";
    EXPECT_EQ(PixelAt(image, 80 + 4, 25 + 8), background);
}

TEST_F(ComCtrlsPaintTest, aHoveredOrDroppedFlatButtonGetsAFrame) {
    TToolButton* b = form->btHelp;
    // The checks read the button's top left corner pixel, where a frame shows and the caption does
    // not: background at rest, highlight when raised, shadow when pressed in.
    int x = 9 + b->Left();
    EXPECT_EQ(PixelAt(Snapshot(form->CoolBar), x, 0), background);
    MoveMouse(b, 4, 4);
    ProcessEventsFor(10);
    TColor hovered = PixelAt(Snapshot(form->CoolBar), x, 0);
    EXPECT_EQ(hovered, ColorToRGB(clBtnHighlight)) << "raised: light at the top left";
    // No drop-down is open yet, so moving to File only takes the hover away from Help and opens
    // nothing.
    MoveMouse(form->btFile, 4, 4);
    ProcessEventsFor(10);
    EXPECT_EQ(PixelAt(Snapshot(form->CoolBar), x, 0), background);

    press(b);
    ProcessEventsFor(10);
    EXPECT_EQ(PixelAt(Snapshot(form->CoolBar), x, 0), ColorToRGB(clBtnShadow)) << "dropped: pressed in";
}

TEST_F(ComCtrlsPaintTest, aButtonWhoseEntryWasChosenLosesItsFrameWithThePointerElsewhere) {
    TToolButton* b = form->btFile;
    int x = 9 + b->Left();
    PressMouse(b, mbLeft, 3, 3);
    ReleaseMouse(b, mbLeft, 3, 3);
    QMenu* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    QAction* exit = entry(menu, "Exit");
    ASSERT_NE(exit, nullptr);
    // On X11 the button stays under the pointer for the toolkit while its
    // drop-down holds the pointer: no leave reaches it when the pointer goes
    // down to the entry, and the entry is chosen there.
    QEnterEvent enter(QPointF(3, 3), QPointF(3, 3), QPointF(WidgetOf(b)->mapToGlobal(QPoint(3, 3))));
    QApplication::sendEvent(WidgetOf(b), &enter);
    QPoint at = menu->mapToGlobal(menu->actionGeometry(exit).center());
    // The real cursor is put over the entry before it is chosen. The frame must then go by where
    // the pointer is, not by the enter event that was never undone.
    QCursor::setPos(at);
    menu->setActiveAction(exit);
    pressKey(Qt::Key_Return);
    ProcessEventsFor(20);
    EXPECT_EQ(openMenu(), nullptr);
    EXPECT_EQ(form->log, (std::vector<String>{"File1", "Exit1"}));
    EXPECT_EQ(PixelAt(Snapshot(form->CoolBar), x, 0), background) << "no frame once the drop-down is gone";
    // Back over the button, it is framed as any button under the pointer.
    MoveMouse(b, 4, 4);
    ProcessEventsFor(10);
    EXPECT_EQ(PixelAt(Snapshot(form->CoolBar), x, 0), ColorToRGB(clBtnHighlight));
}

}  // namespace
