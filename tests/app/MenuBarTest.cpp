// TMenuBar: its creation, the buttons made from a main menu, and what they do.
#include "app/MenuBar.h"

#include "platform/controls/Forms.h"
#include "tests/support/ItemClickHost.h"
#include "tests/support/TestApplication.h"
#include "tests/support/UserInput.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

namespace {

// Checks how a tool bar turns a main menu's top-level items into buttons, on a form loaded from a
// layout that already assigns MainMenu1 to the bar. The fixture shows that form before a test body
// runs, so form->MenuBar starts with five buttons. Tests then call SetMenu or send mouse input,
// and read back button order, ownership, captions and the form's click log. Two tests build a bar
// of their own instead and give it a parent and a first button before the menu. Teardown closes
// open popups while the application object still exists.
class TMenuBarHost : public TItemClickHost {
    DECLARE_CLASS_INFO()
public:
    explicit TMenuBarHost(TComponent* owner) : TItemClickHost(owner) {}

    // These pointers are filled from the layout through the field bindings below; a member left
    // out of that list would stay null and the tests would dereference it.
    TMenuBar* MenuBar = nullptr;
    TMainMenu* MainMenu1 = nullptr;
    TMenuItem* File1 = nullptr;
    TMenuItem* Kelvaro1 = nullptr;
    TMainMenu* OtherMenu = nullptr;
};

const TClassInfo& TMenuBarHost::StaticClassInfo() {
    static const TClassInfo info = ClassBuilder<TMenuBarHost, TItemClickHost>("TMenuBarHost")
                                       .layout("test/MenuBarHost.dfm")
                                       .field("MenuBar", &TMenuBarHost::MenuBar)
                                       .field("MainMenu1", &TMenuBarHost::MainMenu1)
                                       .field("File1", &TMenuBarHost::File1)
                                       .field("Kelvaro1", &TMenuBarHost::Kelvaro1)
                                       .field("OtherMenu", &TMenuBarHost::OtherMenu)
                                       .build();
    return info;
}

// A bar whose button set-up fails when the bar takes its `failAt`-th button (from 1).
class TFailingMenuBar : public TMenuBar {
public:
    explicit TFailingMenuBar(TComponent* owner) : TMenuBar(owner) {}
    // Zero means no failure: the count is raised before the comparison, so the first button
    // already compares 1 with this value.
    int failAt = 0;

protected:
    void InsertButton(TToolButton* Button) override {
        // Throws before the base class sees the button, so the bar's button list stays as it was.
        if (++inserted_ == failAt) throw std::runtime_error("no room for another button");
        TMenuBar::InsertButton(Button);
    }

private:
    // Counts attempts, the failing one included, and also buttons a test puts on the bar itself.
    int inserted_ = 0;
};

// Returns a copy of the list, which outlives the buttons. After SetMenu has freed them the
// pointers may be compared but not dereferenced.
std::vector<TToolButton*> buttonsOf(TToolBar* bar) {
    std::vector<TToolButton*> out;
    for (int i = 0; i < bar->ButtonCount(); ++i) out.push_back(bar->Buttons(i));
    return out;
}

std::vector<String> captionsOf(TToolBar* bar) {
    std::vector<String> out;
    for (TToolButton* b : buttonsOf(bar)) out.push_back(b->Caption());
    return out;
}

// Whether a widget still stands for the control (a freed control's widget no longer does).
bool hasWidget(TControl* control) {
    // The control's address is compared as a number and not dereferenced, so a pointer to a freed
    // control may be passed. Ask before creating further controls, since a new one could reuse the
    // address.
    for (QWidget* w : QApplication::allWidgets()) {
        QVariant v = w->property("kelvaroControl");
        // A widget without the property yields an invalid variant, whose value would read as 0 and
        // match a null control.
        if (v.isValid() && v.value<quintptr>() == reinterpret_cast<quintptr>(control)) return true;
    }
    return false;
}

const std::vector<String> mainCaptions{"File", "Kelvaro", "短信息", "设置选项", "Help"};

class MenuBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        app_->CreateForm(form);
        form->Show();
        ProcessEventsFor(10);
    }
    void TearDown() override {
        while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
        // Lets the closed popups finish their pending events before the application object is
        // destroyed.
        ProcessEventsFor(10);
    }
    TestApplication app_;
    TMenuBarHost* form = nullptr;
};

TEST_F(MenuBarTest, aNewBarIsFlatWithCaptionsNoEdgesAndTakesNoControls) {
    auto* bar = new TMenuBar(form);  // owned by the form
    EXPECT_TRUE(bar->Flat());
    EXPECT_TRUE(bar->ShowCaptions());
    EXPECT_EQ(bar->EdgeBorders(), 0u);
    // Tests for equality, so an extra flag fails too; csAcceptsControls is absent, which is what
    // keeps controls from being dropped on the bar.
    EXPECT_EQ(bar->ControlStyle(), csCaptureMouse | csClickEvents | csSetCaption | csDoubleClicks | csMenuEvents);
    EXPECT_EQ(bar->Menu(), nullptr);
    EXPECT_EQ(bar->ButtonCount(), 0);
}

TEST_F(MenuBarTest, theLayoutsMenuReferenceGivesOneButtonPerTopLevelItemInMenuOrder) {
    TMenuBar* bar = form->MenuBar;
    EXPECT_EQ(bar->Menu(), form->MainMenu1);
    ASSERT_EQ(bar->ButtonCount(), 5);
    EXPECT_EQ(captionsOf(bar), mainCaptions);
    TMenuItem* items = form->MainMenu1->Items();
    // Carries the right edge of the previous button. With widths of 40 and 60 the expected lefts
    // are 0, 40 and 100, so a gap or an overlap fails.
    int right = 0;
    for (int i = 0; i < 5; ++i) {
        TToolButton* b = bar->Buttons(i);
        EXPECT_EQ(b->MenuItem(), items->Items(i)) << i;
        EXPECT_EQ(b->Owner(), bar) << i;
        EXPECT_TRUE(b->AutoSize()) << i;
        EXPECT_TRUE(b->Grouped()) << i;
        EXPECT_EQ(b->Left(), right) << "left to right, from the bar's left end";
        right = b->Left() + b->Width();
    }
    EXPECT_LE(right, bar->Width());
}

TEST_F(MenuBarTest, assigningTheSameMenuAgainChangesNothing) {
    std::vector<TToolButton*> before = buttonsOf(form->MenuBar);
    int components = form->MenuBar->ComponentCount();
    form->MenuBar->SetMenu(form->MainMenu1);
    // Compares pointers, because rebuilt buttons would show the same captions.
    EXPECT_EQ(buttonsOf(form->MenuBar), before);
    EXPECT_EQ(form->MenuBar->ComponentCount(), components);
}

TEST_F(MenuBarTest, assigningNoneFreesEveryButton) {
    // Taken before the change, as the emptied bar can no longer list them.
    std::vector<TToolButton*> before = buttonsOf(form->MenuBar);
    form->MenuBar->SetMenu(nullptr);
    EXPECT_EQ(form->MenuBar->Menu(), nullptr);
    EXPECT_EQ(form->MenuBar->ButtonCount(), 0);
    EXPECT_EQ(form->MenuBar->ComponentCount(), 0) << "the bar owned them";
    for (TToolButton* b : before) EXPECT_FALSE(hasWidget(b)) << "a freed control gives its widget up";
}

TEST_F(MenuBarTest, anotherMenuReplacesTheButtons) {
    form->MenuBar->SetMenu(form->OtherMenu);
    // The bar owns its buttons, so a count of 2 shows that the five old ones were freed and not
    // just hidden.
    EXPECT_EQ(form->MenuBar->ComponentCount(), 2) << "only the new buttons";
    EXPECT_EQ(captionsOf(form->MenuBar), (std::vector<String>{"Tools", "Window"}));
    form->MenuBar->SetMenu(form->MainMenu1);
    EXPECT_EQ(captionsOf(form->MenuBar), mainCaptions);
}

TEST_F(MenuBarTest, aSavedLayoutWouldHoldNoneOfItsButtons) {
    int reported = 0;
    form->MenuBar->GetChildren([&](TComponent*) { ++reported; }, form);
    // Here the root is the bar itself, which owns the buttons, so a filter that merely compared
    // owner with root would report all five.
    form->MenuBar->GetChildren([&](TComponent*) { ++reported; }, form->MenuBar);
    EXPECT_EQ(reported, 0);
    EXPECT_EQ(form->MenuBar->ButtonCount(), 5);
}

TEST_F(MenuBarTest, buttonsAlreadyOnTheBarAreKeptAndTheFinalPassLinksThemInMenuOrder) {
    auto* bar = new TMenuBar(form);
    bar->SetParent(form);
    auto* own = new TToolButton(bar);
    own->SetCaption("Own");
    own->SetParent(bar);
    bar->SetMenu(form->OtherMenu);
    // One button was there: one more is made, and the first one is linked to the first item.
    ASSERT_EQ(bar->ButtonCount(), 2);
    EXPECT_EQ(bar->Buttons(0), own);
    // The caption "Own" is overwritten by "Tools" when the existing button is linked to item 0.
    EXPECT_EQ(captionsOf(bar), (std::vector<String>{"Tools", "Window"}));
    EXPECT_EQ(own->MenuItem(), form->OtherMenu->Items()->Items(0));
}

TEST_F(MenuBarTest, aFailingButtonSetUpFreesThatButtonAndPassesTheFailureOn) {
    auto* bar = new TFailingMenuBar(form);
    bar->SetParent(form);
    auto* own = new TToolButton(bar);
    own->SetCaption("Own");
    own->SetParent(bar);  // the bar's first button
    // Creation starts at the item whose index equals the present button count. The own button is
    // insertion 1, the one for item 1 is insertion 2, and the one for item 2 is insertion 3, which
    // throws.
    bar->failAt = 3;      // the second button made for the menu
    EXPECT_THROW(bar->SetMenu(form->MainMenu1), std::runtime_error);
    EXPECT_EQ(bar->Menu(), form->MainMenu1) << "the new menu stays assigned";
    ASSERT_EQ(bar->ButtonCount(), 2) << "the buttons made before the failure stay";
    // The failing button had the bar as its owner from construction, so a leak would show here as
    // 3 although the button list holds 2.
    EXPECT_EQ(bar->ComponentCount(), 2) << "the failing button is freed";
    EXPECT_EQ(bar->Buttons(1)->MenuItem(), form->MainMenu1->Items()->Items(1));
    EXPECT_EQ(own->Caption(), "Own") << "the final linking pass did not run";
    EXPECT_EQ(own->MenuItem(), nullptr);
}

TEST_F(MenuBarTest, pressingAButtonRunsItsItemAndDropsItsSubItems) {
    TToolButton* file = form->MenuBar->Buttons(0);
    PressMouse(file, mbLeft, 3, 3);
    ReleaseMouse(file, mbLeft, 3, 3);
    EXPECT_EQ(form->log, (std::vector<String>{"File1"}));
    // The popup is still open once the release has returned; TearDown closes it.
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions()[0]->text(), "Exit");
}

TEST_F(MenuBarTest, anItemDisabledAfterTheAssignmentLeavesItsButtonLookingEnabledAndDoingNothing) {
    form->Kelvaro1->SetEnabled(false);
    TToolButton* button = form->MenuBar->Buttons(1);
    // The button keeps the enabled state it took when it was linked, while a click goes by the
    // item's present state.
    EXPECT_TRUE(button->Enabled());
    PressMouse(button, mbLeft, 3, 3);
    ReleaseMouse(button, mbLeft, 3, 3);
    EXPECT_TRUE(form->log.empty());
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);

    // The same button works once the item is enabled again, so the silence above came from the
    // item and not from a missed click.
    form->Kelvaro1->SetEnabled(true);
    PressMouse(button, mbLeft, 3, 3);
    ReleaseMouse(button, mbLeft, 3, 3);
    EXPECT_EQ(form->log, (std::vector<String>{"Kelvaro1"}));
}

}  // namespace
