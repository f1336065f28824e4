// The main window: its creation, menu, docking protocol and splash item.
#include "app/MainUnit.h"

#include "app/Welcome.h"
#include "contacts/DataMain.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/TestApplication.h"

#include <gtest/gtest.h>

namespace {

// A window of the docked kind: like the contacts window and the message
// board, its close handler runs the hook the docking routine handed it.
class TDockedProbe : public TForm {
    DECLARE_CLASS_INFO()
public:
    explicit TDockedProbe(TComponent* owner) : TForm(owner) {}
    TNotifyEvent OnDockedClose;
    void FormClose(TObject*, TCloseAction&) {
        if (OnDockedClose) OnDockedClose(this);
    }
};

const TClassInfo& TDockedProbe::StaticClassInfo() {
    static const TClassInfo info = ClassBuilder<TDockedProbe, TForm>("TDockedProbe")
                                       .layout("test/DockedProbe.dfm")
                                       .method("FormClose", &TDockedProbe::FormClose)
                                       .build();
    return info;
}

TDockedProbe* DockedProbe = nullptr;

// The build puts a fresh Kelvaro.mdb beside the test programs, as beside
// the program itself; the main window connects to it and only reads.
class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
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
    EXPECT_FALSE(MainForm->ImageTop->OnDblClick);
    EXPECT_FALSE(MainForm->ImageMax->OnClick);
    EXPECT_TRUE(MainForm->PanelBkGnd->DockSite());
}

TEST_F(MainWindowTest, creationHidesTheApplicationWindowAndOpensTheDatasets) {
    EXPECT_TRUE(GetWindowLongA(app->Handle(), GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
    EXPECT_FALSE(ShowWindow(app->Handle(), SW_HIDE)) << "it was hidden already";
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

TEST_F(MainWindowTest, theDockingProtocolDisablesBothItemsUntilTheWindowCloses) {
    MainForm->Show();
    MainForm->DockIntoPanel(DockedProbe);
    TDockedProbe* first = DockedProbe;
    EXPECT_EQ(first->HostDockSite(), MainForm->PanelBkGnd);
    EXPECT_EQ(first->Width(), 780);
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

    first->Close();
    EXPECT_FALSE(first->Visible()) << "a closed docked window is only hidden";
    EXPECT_TRUE(MainForm->Kelvaro1->Enabled());
    EXPECT_TRUE(MainForm->Message1->Enabled());

    MainForm->DockIntoPanel(DockedProbe);
    EXPECT_NE(DockedProbe, first) << "the next click makes a new window";
    EXPECT_EQ(first->Owner(), app.get()) << "the closed one stays in memory";
    EXPECT_EQ(DockedProbe->Width(), 780);
    EXPECT_EQ(DockedProbe->Height(), 483);
}

TEST_F(MainWindowTest, welcomeShowsTheSplashModallyWithItsButton) {
    MainForm->Show();
    TStart* shown = nullptr;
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
    EXPECT_NE(shown, nullptr);
    EXPECT_EQ(app->ComponentCount(), before) << "the splash is freed again";
}

}  // namespace
