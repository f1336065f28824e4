// The main window: its creation, menu, docking protocol and splash item.
#include "app/MainUnit.h"

#include "about/About.h"
#include "app/Welcome.h"
#include "contacts/DataMain.h"
#include "platform/shell/QtShell.h"
#include "shortcuts/CreateSpeedCut.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/OpenMenu.h"
#include "tests/support/Snapshot.h"
#include "tests/support/TestApplication.h"
#include "tests/support/UserInput.h"

#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// A window of the docked kind: like the contacts window and the message
// board, its close handler runs the hook the docking routine handed it.
class TDockedProbe : public TForm {
    DECLARE_CLASS_INFO()
public:
    explicit TDockedProbe(TComponent* owner) : TForm(owner) {}
    TNotifyEvent OnDockedClose;
    // The close action is left as it came in, so a closed window is hidden and not freed. The hook
    // is what enables the main window's two items again; the check is there because a form that
    // was never docked has none.
    void FormClose(TObject*, TCloseAction&) {
        if (OnDockedClose) OnDockedClose(this);
    }
};

const TClassInfo& TDockedProbe::StaticClassInfo() {
    // Built once, at the first call, and shared from then on. The handler is registered by name so
    // that the layout can bind its event to it.
    static const TClassInfo info = ClassBuilder<TDockedProbe, TForm>("TDockedProbe")
                                       .layout("test/DockedProbe.dfm")
                                       .method("FormClose", &TDockedProbe::FormClose)
                                       .build();
    return info;
}

// DockIntoPanel takes this pointer by reference and stores the window it creates there, so a test
// that needs the earlier window has to copy the pointer before docking a second one.
TDockedProbe* DockedProbe = nullptr;

// The build puts a fresh Kelvaro.mdb beside the test programs, as beside
// the program itself; the main window connects to it and only reads.
class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The order matters: creating the main window already connects to the database and opens
        // the datasets, and these belong to the data module, which therefore has to exist first.
        app->CreateForm(adodm);
        app->CreateForm(MainForm);
    }
    TestApplication app;
};

TEST_F(MainWindowTest, becomesTheMainFormWithItsSkinnedSizes) {
    EXPECT_EQ(app->MainForm(), MainForm);
    EXPECT_EQ(MainForm->Width(), 800);
    EXPECT_EQ(MainForm->Height(), 555);
    EXPECT_EQ(MainForm->PanelBkGnd->Width(), 780);
    EXPECT_EQ(MainForm->PanelBkGnd->Height(), 495);
    EXPECT_EQ(MainForm->ImageClose->Left(), 778);
    EXPECT_EQ(MainForm->ImageMin->Left(), 761);
    EXPECT_FALSE(MainForm->ImageMax->Visible());
    EXPECT_EQ(MainForm->LabelCaption->Caption(), "Kelvaro");
    EXPECT_EQ(MainForm->ImageRight->Top(), 40);
    EXPECT_EQ(MainForm->ImageBottom->Left(), 16);
    // With no handler for a double-click on the top and none on the hidden ImageMax, neither of
    // them can maximise the window.
    EXPECT_FALSE(MainForm->ImageTop->OnDblClick);
    EXPECT_FALSE(MainForm->ImageMax->OnClick);
    EXPECT_TRUE(MainForm->PanelBkGnd->DockSite());
}

TEST_F(MainWindowTest, creationHidesTheApplicationWindowAndOpensTheDatasets) {
    EXPECT_TRUE(GetWindowLongA(app->Handle(), GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
    // ShowWindow returns whether the window was visible before the call, not whether the call
    // succeeded.
    EXPECT_FALSE(ShowWindow(app->Handle(), SW_HIDE)) << "it was hidden already";
    // ExtractFilePath keeps the closing separator, so the file name follows it directly. The
    // database is looked for beside the program, not in the current directory.
    EXPECT_EQ(adodm->Conn->ConnectionString(), "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" +
                                                   ExtractFilePath(app->ExeName()) +
                                                   "Kelvaro.mdb;Persist Security Info=False");
    EXPECT_TRUE(adodm->Conn->Connected());
    EXPECT_TRUE(adodm->adoQuery->Active());
    EXPECT_TRUE(adodm->DoMessage->Active());
    EXPECT_TRUE(adodm->Category->Active());
    EXPECT_TRUE(adodm->PersonName->Active());
}

TEST_F(MainWindowTest, theMenuBarShowsTheMainMenuInOrder) {
    ASSERT_EQ(MainForm->MenuBar->ButtonCount(), 5);
    const char* captions[] = {"File", "Kelvaro", "短信息", "设置选项", "Help"};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(MainForm->MenuBar->Buttons(i)->Caption(), captions[i]);
    EXPECT_EQ(MainForm->Set1->Count(), 2);
    EXPECT_EQ(MainForm->CateGory1->Caption(), "联系人类别设置");
    EXPECT_EQ(MainForm->SpeedBar1->Caption(), "创建快捷方式");
    EXPECT_EQ(MainForm->Help1->Count(), 2);
    EXPECT_TRUE(MainForm->Exit1->OnClick) << "Exit closes the main window";
}

TEST_F(MainWindowTest, exitClosesTheMainWindowAndEndsTheProgram) {
    MainForm->Show();
    MainForm->Exit1->Click();
    EXPECT_TRUE(app->Terminated());
}

// One window is docked, floated, docked again and closed; both items stay disabled all that time
// and come back only with the close. A second docking then shows that the first window is not used
// again.
TEST_F(MainWindowTest, theDockingProtocolDisablesBothItemsUntilTheWindowCloses) {
    MainForm->Show();
    MainForm->DockIntoPanel(DockedProbe);
    TDockedProbe* first = DockedProbe;
    EXPECT_EQ(first->HostDockSite(), MainForm->PanelBkGnd);
    EXPECT_EQ(first->Width(), 780);
    // The panel is 495 high and the grabber bar takes the top 12, which leaves 483.
    EXPECT_EQ(first->Height(), 483);
    EXPECT_EQ(first->Top(), 12) << "below the grabber bar";
    EXPECT_FALSE(MainForm->Kelvaro1->Enabled());
    EXPECT_FALSE(MainForm->Message1->Enabled());
    EXPECT_EQ(MainForm->Width(), 800) << "the main window keeps its size";

    // Floating keeps both items disabled; it comes back at its design size.
    first->ManualFloat(TRect{50, 50, 50 + 796, 50 + 554});
    EXPECT_TRUE(first->Floating());
    EXPECT_FALSE(MainForm->Kelvaro1->Enabled());
    first->ManualDock(MainForm->PanelBkGnd, nullptr, alClient);

    // Close runs FormClose, which calls the hook handed over by DockIntoPanel, and that enables
    // both items.
    first->Close();
    EXPECT_FALSE(first->Visible()) << "a closed docked window is only hidden";
    EXPECT_TRUE(MainForm->Kelvaro1->Enabled());
    EXPECT_TRUE(MainForm->Message1->Enabled());

    MainForm->DockIntoPanel(DockedProbe);
    EXPECT_NE(DockedProbe, first) << "the next click makes a new window";
    // The first window is only hidden and still has its owner, so the old pointer may be used
    // after DockedProbe has moved on.
    EXPECT_EQ(first->Owner(), app.get()) << "the closed one stays in memory";
    EXPECT_EQ(DockedProbe->Width(), 780);
    EXPECT_EQ(DockedProbe->Height(), 483);
}

TEST_F(MainWindowTest, welcomeShowsTheSplashModallyWithItsButton) {
    MainForm->Show();
    TStart* shown = nullptr;
    // Set up before the click, which does not return until the splash has closed. The form exists
    // only while it is shown, so the checks on its position, button and picture have to be made in
    // here.
    ModalAnswer answer([&](ModalWindow& w) {
        shown = dynamic_cast<TStart*>(w.Form());
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->Left(), 365);
        EXPECT_EQ(shown->Top(), 213);
        EXPECT_TRUE(shown->BtnClose->Visible());
        EXPECT_EQ(shown->Image1->Picture().Width(), 667);
        w.Press("OK!");
    });
    int before = app->ComponentCount();
    MainForm->Welcome1->Click();
    // The form is freed by now, so the pointer is only compared with null, which shows that the
    // answer ran and found a TStart.
    EXPECT_NE(shown, nullptr);
    EXPECT_EQ(app->ComponentCount(), before) << "the splash is freed again";
}

// ---- the tray icon and its menu --------------------------------------------------

// The main window with a notification area on the desktop (or without one).
class TrayTest : public MainWindowTest {
protected:
    void SetUp() override {
        // Has to come before the main window is created, because the icon is added once its layout
        // has loaded. 1 stands for an area that is present, 0 in a later test for one that is
        // absent.
        SetNotificationAreaOverride(1);
        MainWindowTest::SetUp();
        MainForm->Show();
    }
    // The setting is not part of the fixture and would outlive it, so -1 takes it back for the
    // tests that follow.
    void TearDown() override { SetNotificationAreaOverride(-1); }

    void leftClickOnIcon() {
        MainForm->CoolTrayIcon1->HandleIconMessage(WM_LBUTTONDOWN);
        MainForm->CoolTrayIcon1->HandleIconMessage(WM_LBUTTONUP);
    }
};

TEST_F(TrayTest, theTrayIconAndMenuAsTheLayoutSetsThemUp) {
    TCoolTrayIcon* icon = MainForm->CoolTrayIcon1;
    EXPECT_TRUE(icon->InNotificationArea()) << "added once the layout has loaded";
    EXPECT_EQ(icon->PopupMenu(), MainForm->BarPopupMenu1);
    EXPECT_FALSE(icon->ShowHint()) << "no tooltip";
    EXPECT_EQ(icon->Icon().Width(), 32);
    EXPECT_TRUE(icon->IconVisible());
    EXPECT_FALSE(icon->LeftPopup());
    EXPECT_FALSE(icon->OnDblClick);

    TBarPopupMenu* menu = MainForm->BarPopupMenu1;
    EXPECT_TRUE(menu->OwnerDraw());
    EXPECT_TRUE(menu->AutoPopup());
    EXPECT_EQ(menu->VerticalText(), "Kelvaro");
    EXPECT_EQ(menu->VerticalFont()->Height(), -19);
    EXPECT_EQ(menu->VerticalFont()->Color(), clWhite);
    EXPECT_EQ(menu->VerticalFont()->Style(), unsigned(fsBold | fsItalic));
    EXPECT_EQ(menu->BarWidth(), 31);
    EXPECT_FALSE(menu->HasBitmap());
    const struct {
        TMenuItem* item;
        const char* caption;
        int width, height;
    } items[] = {{MainForm->Help2, "Help", 17, 17},
                 {MainForm->About2, "About", 20, 20},
                 {MainForm->popShow1, "Show", 18, 17},
                 {MainForm->popSet2, "Set", 20, 20},
                 {MainForm->popExit2, "Exit", 20, 20}};
    ASSERT_EQ(menu->Items()->Count(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(menu->Items()->Items(i), items[i].item);
        EXPECT_EQ(items[i].item->Caption(), items[i].caption);
        EXPECT_EQ(items[i].item->Bitmap().Width(), items[i].width);
        EXPECT_EQ(items[i].item->Bitmap().Height(), items[i].height);
    }
    EXPECT_FALSE(MainForm->Help2->OnClick);
    EXPECT_FALSE(MainForm->popSet2->OnClick);
}

TEST_F(TrayTest, aLeftClickTogglesTheMainWindowAtTheRelease) {
    MainForm->CoolTrayIcon1->HandleIconMessage(WM_LBUTTONDOWN);
    EXPECT_TRUE(MainForm->Visible()) << "nothing happens at the press";
    MainForm->CoolTrayIcon1->HandleIconMessage(WM_LBUTTONUP);
    EXPECT_FALSE(MainForm->Visible());
    leftClickOnIcon();
    EXPECT_TRUE(MainForm->Visible());
    // A release without a press on the icon is no click.
    MainForm->CoolTrayIcon1->HandleIconMessage(WM_LBUTTONUP);
    EXPECT_TRUE(MainForm->Visible());
    // Neither the middle nor the right release does anything.
    MainForm->CoolTrayIcon1->HandleIconMessage(WM_MBUTTONDOWN);
    MainForm->CoolTrayIcon1->HandleIconMessage(WM_MBUTTONUP);
    // The right press is left out here, since that message opens the menu and would wait for it to
    // close.
    MainForm->CoolTrayIcon1->HandleIconMessage(WM_RBUTTONUP);
    MainForm->CoolTrayIcon1->HandleIconMessage(WM_MOUSEMOVE);
    EXPECT_TRUE(MainForm->Visible());
}

TEST_F(TrayTest, aDoubleClickTogglesTheMainWindowOnce) {
    TCoolTrayIcon* icon = MainForm->CoolTrayIcon1;
    // Windows sends the double-click message in place of the second press, so two releases arrive.
    // Only the first toggles: the window goes from visible to hidden and stays so. If the second
    // counted too, it would be visible again.
    for (unsigned message : {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}) icon->HandleIconMessage(message);
    EXPECT_FALSE(MainForm->Visible());
    // Some window systems report the second press as well.
    for (unsigned message : {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_LBUTTONUP})
        icon->HandleIconMessage(message);
    EXPECT_TRUE(MainForm->Visible());
}

TEST_F(TrayTest, showTogglesAVisibleAndAHiddenMainWindow) {
    MainForm->popShow1->Click();
    EXPECT_FALSE(MainForm->Visible());
    MainForm->popShow1->Click();
    EXPECT_TRUE(MainForm->Visible());
}

TEST_F(TrayTest, minimiseHidesIntoTheTrayAndTheWindowComesBackAsItWas) {
    MainForm->DockIntoPanel(DockedProbe);
    TRect before = MainForm->BoundsRect();
    // Counted after the docking, so the probe is included and the last check notices a form made
    // or freed on the way.
    int appForms = app->ComponentCount();
    ClickMouse(MainForm->ImageMin, 8, 8);
    EXPECT_FALSE(MainForm->Visible());
    // Asks the Qt widget itself, as the form's own Visible does not prove that the window has left
    // the screen.
    EXPECT_FALSE(WidgetOf(MainForm)->isVisible());
    EXPECT_FALSE(WidgetOf(DockedProbe)->isVisible()) << "the docked window goes with it";
    EXPECT_EQ(MainForm->WindowState(), wsNormal) << "hidden, not minimised";
    EXPECT_TRUE(GetWindowLongA(app->Handle(), GWL_EXSTYLE) & WS_EX_TOOLWINDOW) << "no taskbar button";
    EXPECT_TRUE(MainForm->CoolTrayIcon1->InNotificationArea()) << "the icon stays";

    leftClickOnIcon();
    EXPECT_TRUE(MainForm->Visible());
    EXPECT_EQ(MainForm->BoundsRect().Left, before.Left);
    EXPECT_EQ(MainForm->BoundsRect().Top, before.Top);
    EXPECT_EQ(MainForm->Width(), before.Width());
    EXPECT_EQ(MainForm->Height(), before.Height());
    EXPECT_TRUE(WidgetOf(DockedProbe)->isVisible());
    EXPECT_EQ(DockedProbe->HostDockSite(), MainForm->PanelBkGnd);
    EXPECT_EQ(DockedProbe->Width(), 780);
    EXPECT_EQ(DockedProbe->Height(), 483);
    EXPECT_EQ(app->ComponentCount(), appForms);
}

TEST_F(TrayTest, withoutANotificationAreaMinimiseKeepsTheWindowWithinReach) {
    // Switched off after the set-up, so the icon has to drop out while the program is running.
    SetNotificationAreaOverride(0);
    EXPECT_FALSE(MainForm->CoolTrayIcon1->InNotificationArea());
    ClickMouse(MainForm->ImageMin, 8, 8);
    EXPECT_TRUE(MainForm->Visible()) << "never hidden where no icon could bring it back";
    EXPECT_TRUE(WidgetOf(MainForm)->isMinimized());
    EXPECT_FALSE(GetWindowLongA(app->Handle(), GWL_EXSTYLE) & WS_EX_TOOLWINDOW)
        << "the program has a taskbar button again";
}

TEST_F(TrayTest, theRightButtonOpensTheDrawnMenuAndShowHidesTheWindow) {
    QImage drawn;
    // Set up before the right press, which is not done with until the menu closes.
    WhenMenuOpens([&](OpenMenu& menu) {
        drawn = menu.Surface();
        // "Show" is the third item: below the first two.
        int showRow = MainForm->Help2->Bitmap().Height() + 4 + MainForm->About2->Bitmap().Height() + 4 + 3;
        menu.Click(60, showRow);
    });
    MainForm->CoolTrayIcon1->HandleIconMessage(WM_RBUTTONDOWN);
    ASSERT_FALSE(drawn.isNull());
    EXPECT_EQ(PixelAt(drawn, 0, 0), clBlue) << "the gradient starts blue at the top";
    // The last row is one short of the full height, so blue need not reach 0: on a bar of 100 rows
    // it would be 255 - 255 * 99 / 100 = 255 - 252 = 3. No item is captioned #, so the bar is as
    // high as the surface.
    EXPECT_EQ(GetBValue(PixelAt(drawn, 0, drawn.height() - 1)), 255 - 255 * (drawn.height() - 1) / drawn.height());
    EXPECT_FALSE(MainForm->Visible());
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);

    // The menu opens while the window is hidden too; Help only closes it.
    bool opened = false;
    WhenMenuOpens([&](OpenMenu& menu) {
        // Needed because the window is hidden both before and after, which by itself would not
        // show that the menu opened.
        opened = true;
        EXPECT_FALSE(MainForm->Visible());
        // Row 3 lies in the first item, which has no handler.
        menu.Click(60, 3);
    });
    MainForm->CoolTrayIcon1->HandleIconMessage(WM_RBUTTONDOWN);
    EXPECT_TRUE(opened);
    EXPECT_FALSE(MainForm->Visible());
}

TEST_F(TrayTest, exitInTheTrayMenuEndsTheProgram) {
    MainForm->popExit2->Click();
    EXPECT_TRUE(app->Terminated());
}

TEST_F(MainWindowTest, theShortcutItemShowsTheShortcutCreatorModallyAndFreesIt) {
    app->Initialize();
    MainForm->Show();
    TCreateSpeedForm* shown = nullptr;
    ModalAnswer answer([&](ModalWindow& w) {
        shown = dynamic_cast<TCreateSpeedForm*>(w.Form());
        ASSERT_NE(shown, nullptr);
        // The form on show is the one the global pointer holds, not a second instance.
        EXPECT_EQ(shown, CreateSpeedForm);
        w.Press("OK");
    });
    int before = app->ComponentCount();
    MainForm->SpeedBar1->Click();
    EXPECT_NE(shown, nullptr);
    EXPECT_EQ(app->ComponentCount(), before) << "the dialog is freed again";
}

TEST_F(MainWindowTest, aboutShowsANewAboutBoxModallyAndFreesIt) {
    MainForm->Show();
    // The second round shows that the first left nothing behind that stands in the way. The
    // pointers of the two rounds are not compared, as a new box may get the address of the freed
    // one.
    for (int round = 0; round < 2; ++round) {
        TAboutBox* shown = nullptr;
        ModalAnswer answer([&](ModalWindow& w) {
            shown = dynamic_cast<TAboutBox*>(w.Form());
            ASSERT_NE(shown, nullptr);
            EXPECT_FALSE(shown->Panel2->Visible());
            w.Press("OK");
        });
        int before = app->ComponentCount();
        MainForm->About1->Click();
        EXPECT_NE(shown, nullptr);
        EXPECT_EQ(app->ComponentCount(), before) << "the box is freed again";
    }
}

TEST_F(TrayTest, theTrayMenusAboutOpensASecondBoxAboveAnOpenOne) {
    TAboutBox* first = nullptr;
    TAboutBox* second = nullptr;
    int before = app->ComponentCount();
    // The two answers serve the windows in the order in which they open. About1 opens the first
    // box; this answer then clicks About2, which returns only after the inner answer has closed
    // the second box. Only then is the first box checked and closed.
    ModalAnswer outer([&](ModalWindow& w) {
        first = dynamic_cast<TAboutBox*>(w.Form());
        MainForm->About2->Click();
        EXPECT_TRUE(w.IsOpen()) << "the first box is still there";
        w.Press("OK");
    });
    ModalAnswer inner([&](ModalWindow& w) {
        second = dynamic_cast<TAboutBox*>(w.Form());
        w.Press("OK");
    });
    MainForm->About1->Click();
    EXPECT_NE(first, nullptr);
    EXPECT_NE(second, nullptr);
    // Both boxes were open at the same time, so their addresses must differ, even though both are
    // freed by now.
    EXPECT_NE(first, second);
    EXPECT_EQ(app->ComponentCount(), before) << "both are freed, nothing else";
}

}  // namespace
