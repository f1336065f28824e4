// Menus: the item tree from a layout, clicks, the tree's rules and popup menus.
#include "platform/controls/Menus.h"

#include "platform/controls/Forms.h"
#include "tests/support/ItemClickHost.h"
#include "tests/support/OpenMenu.h"
#include "tests/support/Snapshot.h"
#include "tests/support/TestApplication.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

// Checks menus at two levels: the item tree with its states and rules, and popups that really
// open. A host form is built from a layout that fills its fields and connects its handlers by
// name, and a second fixture builds an owner-drawn popup in code. Popup returns only after the
// menu has closed, so a test first queues what is to happen in the open menu and then calls it.
// Handlers write to a log, whose order shows what ran and when.
class TMenusHost : public TItemClickHost {
    DECLARE_CLASS_INFO()
public:
    explicit TMenusHost(TComponent* owner) : TItemClickHost(owner) {}

    // Logs the click and whether a menu was still open when it ran.
    void ItemClick(TObject* sender) {
        TItemClickHost::ItemClick(sender);
        popupOpenAtClick = QApplication::activePopupWidget() != nullptr;
    }
    // Another sender logs "?", so the tests that expect "popup" also prove which object the event
    // came from.
    void PopupOpening(TObject* sender) { log.push_back(sender == PopupMenu1 ? "popup" : "?"); }

    // These pointers stay null until the form is created; the layout fills them through the field
    // names registered below.
    TMainMenu* MainMenu1 = nullptr;
    TMenuItem* File1 = nullptr;
    TMenuItem* Open1 = nullptr;
    TMenuItem* N1 = nullptr;
    TMenuItem* Exit1 = nullptr;
    TMenuItem* Edit1 = nullptr;
    TMenuItem* Copy1 = nullptr;
    TMenuItem* Paste1 = nullptr;
    TPopupMenu* PopupMenu1 = nullptr;
    TMenuItem* popShow1 = nullptr;
    // Since this starts as false, a test for false means something only together with a log that
    // shows a click.
    bool popupOpenAtClick = false;
};

// The registered strings tie the layout's names to members of the class, so a renamed member or
// component needs its string changed too. A component can do without a field: popExit1 has none
// and still appears in the log. The static local is built once, at the first call.
const TClassInfo& TMenusHost::StaticClassInfo() {
    static const TClassInfo info = ClassBuilder<TMenusHost, TItemClickHost>("TMenusHost")
                                       .layout("test/MenusHost.dfm")
                                       .method("ItemClick", &TMenusHost::ItemClick)
                                       .method("PopupOpening", &TMenusHost::PopupOpening)
                                       .field("MainMenu1", &TMenusHost::MainMenu1)
                                       .field("File1", &TMenusHost::File1)
                                       .field("Open1", &TMenusHost::Open1)
                                       .field("N1", &TMenusHost::N1)
                                       .field("Exit1", &TMenusHost::Exit1)
                                       .field("Edit1", &TMenusHost::Edit1)
                                       .field("Copy1", &TMenusHost::Copy1)
                                       .field("Paste1", &TMenusHost::Paste1)
                                       .field("PopupMenu1", &TMenusHost::PopupMenu1)
                                       .field("popShow1", &TMenusHost::popShow1)
                                       .build();
    return info;
}

class MenusTest : public ::testing::Test {
protected:
    void SetUp() override { app_->CreateForm(form); }
    TestApplication app_;
    TMenusHost* form = nullptr;
};

// Lists the direct sub-items only, in index order, so one comparison of vectors checks membership,
// order and count together.
std::vector<TMenuItem*> subItems(TMenuItem* item) {
    std::vector<TMenuItem*> out;
    for (int i = 0; i < item->Count(); ++i) out.push_back(item->Items(i));
    return out;
}

// ---- the tree ---------------------------------------------------------------------

TEST_F(MenusTest, itemsNestedInALayoutBecomeSubItemsInLayoutOrder) {
    // The menu's Items() is itself an item, the root. The top-level entries are its sub-items, so
    // their parent is the root and not null.
    TMenuItem* root = form->MainMenu1->Items();
    EXPECT_EQ(subItems(root), (std::vector<TMenuItem*>{form->File1, form->Edit1}));
    EXPECT_EQ(subItems(form->File1), (std::vector<TMenuItem*>{form->Open1, form->N1, form->Exit1}));
    EXPECT_EQ(subItems(form->Edit1), (std::vector<TMenuItem*>{form->Copy1, form->Paste1}));
    EXPECT_EQ(root->Parent(), nullptr);
    EXPECT_EQ(form->File1->Parent(), root);
    EXPECT_EQ(form->Exit1->Parent(), form->File1);
    EXPECT_EQ((*root)[1], form->Edit1);
    EXPECT_EQ(form->File1->IndexOf(form->Exit1), 2);
    // IndexOf looks only among direct sub-items. Copy1 sits under Edit1, so File1 answers -1
    // although both are in the same menu.
    EXPECT_EQ(form->File1->IndexOf(form->Copy1), -1);
    // The items belong to the form, like every component of its layout.
    EXPECT_EQ(form->Exit1->Owner(), form);
    EXPECT_EQ(form->FindComponent("Open1"), form->Open1);
}

TEST_F(MenusTest, theLayoutSetsEachItemsStateAndHandler) {
    EXPECT_EQ(form->File1->Caption(), "&File");
    EXPECT_TRUE(form->N1->IsLine());
    EXPECT_FALSE(form->Copy1->Enabled());
    EXPECT_EQ(form->Copy1->Hint(), "Copies|Copies the selection");
    EXPECT_TRUE(form->Paste1->Checked());
    EXPECT_FALSE(form->Paste1->Visible());
    EXPECT_TRUE(form->Exit1->Enabled());
    EXPECT_TRUE(form->Exit1->Visible());
    EXPECT_FALSE(form->Exit1->Checked());
    EXPECT_FALSE(form->PopupMenu1->AutoPopup());
    ASSERT_TRUE(form->Exit1->OnClick);
    EXPECT_FALSE(form->N1->OnClick);
    // The count includes hidden items: this menu has three, but an opened popup lists only two.
    EXPECT_EQ(subItems(form->PopupMenu1->Items()).size(), 3u);
}

TEST_F(MenusTest, aDisabledItemsClickRunsNothing) {
    // The same call is made before and after enabling, so the disabled state is shown to be what
    // held the handler back. Exit1 then goes the other way, from enabled to disabled.
    form->Copy1->Click();
    EXPECT_TRUE(form->log.empty());
    form->Copy1->SetEnabled(true);
    form->Copy1->Click();
    EXPECT_EQ(form->log, (std::vector<String>{"Copy1"}));
    form->Exit1->SetEnabled(false);
    form->Exit1->Click();
    EXPECT_EQ(form->log, (std::vector<String>{"Copy1"}));
}

TEST_F(MenusTest, anItemHasOnePlaceInTheTreeAndNeverContainsItself) {
    auto* loose = new TMenuItem(form);  // owned by the form
    auto* child = new TMenuItem(form);
    loose->Add(child);
    // The cases share one tree and their order matters. The second takes Copy1 out of Edit1, so
    // that adding it to itself cannot be refused merely for having a parent. The fourth needs
    // Copy1 loose as well, and with only Paste1 left in Edit1 its index 2 is past the end. `loose`
    // has no parent either, so the third case is refused only because it would close a loop.
    const struct {
        const char* what;
        std::function<void()> act;
    } cases[] = {
        {"an item that has a parent", [&] { form->Edit1->Add(form->Open1); }},
        {"the item itself", [&] { form->Edit1->Remove(form->Copy1), form->Copy1->Add(form->Copy1); }},
        {"an item's ancestor", [&] { child->Add(loose); }},
        {"an index past the end", [&] { form->Edit1->Insert(2, form->Copy1); }},
        {"an item read past the end", [&] { form->File1->Items(3); }},
        {"an item that is not a sub-item", [&] { form->Edit1->Remove(form->File1); }},
    };
    // Each call has to throw before it changes anything, because the tree is compared only once,
    // after all the cases have run.
    for (auto& c : cases) EXPECT_THROW(c.act(), EMenuError) << c.what;
    // Nothing moved but the item taken out on purpose.
    EXPECT_EQ(subItems(form->File1), (std::vector<TMenuItem*>{form->Open1, form->N1, form->Exit1}));
    EXPECT_EQ(subItems(form->Edit1), (std::vector<TMenuItem*>{form->Paste1}));
    EXPECT_EQ(subItems(form->Copy1), std::vector<TMenuItem*>{});
    EXPECT_EQ(subItems(loose), (std::vector<TMenuItem*>{child}));
    EXPECT_EQ(loose->Parent(), nullptr);
}

TEST_F(MenusTest, insertAndDeleteMoveItemsWithoutFreeingThem) {
    form->File1->Delete(0);
    EXPECT_EQ(form->Open1->Parent(), nullptr);
    // The token expires when the item is destroyed, so this shows that Delete only took the item
    // out of the tree. The same item can then go in elsewhere.
    EXPECT_FALSE(form->Open1->AliveToken().expired());
    // Index 1 puts Open1 between Copy1 and Paste1, and Paste1 moves from 1 to 2.
    form->Edit1->Insert(1, form->Open1);
    EXPECT_EQ(subItems(form->Edit1), (std::vector<TMenuItem*>{form->Copy1, form->Open1, form->Paste1}));
    EXPECT_EQ(form->Open1->Parent(), form->Edit1);
}

TEST(MenuTree, freeingAMenuFreesItsWholeTree) {
    auto menu = std::make_unique<TMainMenu>(nullptr);
    auto* top = new TMenuItem(nullptr);  // held by the menu from the next line on
    menu->Items()->Add(top);
    auto* sub = new TMenuItem(nullptr);
    top->Add(sub);
    // The tokens are taken while the items live. After the reset the raw pointers must not be
    // used, but a weak pointer can still be asked.
    std::weak_ptr<bool> topAlive = top->AliveToken(), subAlive = sub->AliveToken();
    menu.reset();
    EXPECT_TRUE(topAlive.expired());
    EXPECT_TRUE(subAlive.expired());
}

TEST(MenuTree, aFreedItemLeavesItsParent) {
    TMainMenu menu(nullptr);
    // The unique_ptr frees this item while the menu still holds it. The item has to leave its
    // parent as it goes, or the menu would keep a dangling pointer and free it a second time.
    // `second` then moves from index 1 to 0.
    auto first = std::make_unique<TMenuItem>(nullptr);
    auto* second = new TMenuItem(nullptr);  // held by the menu
    menu.Items()->Add(first.get());
    menu.Items()->Add(second);
    first.reset();
    ASSERT_EQ(menu.Items()->Count(), 1);
    EXPECT_EQ(menu.Items()->Items(0), second);
}

TEST_F(MenusTest, freeingAnItemOfALayoutFreesItsSubItemsAndTheirComponentEntries) {
    std::weak_ptr<bool> exitAlive = form->Exit1->AliveToken();
    int before = form->ComponentCount();
    delete form->File1;  // owned by the form: freeing it takes it out of the form's components
    EXPECT_TRUE(exitAlive.expired());
    // The four are File1 and its sub-items Open1, N1 and Exit1.
    EXPECT_EQ(form->ComponentCount(), before - 4);
    EXPECT_EQ(form->FindComponent("Exit1"), nullptr);
    EXPECT_EQ(subItems(form->MainMenu1->Items()), (std::vector<TMenuItem*>{form->Edit1}));
}

// ---- popup menus ----------------------------------------------------------------------

// Runs `act` on the popup menu once it is open, from inside its own event loop.
void whenPopupOpens(std::function<void(QMenu*)> act) {
    // A timer of zero fires at the next turn of an event loop, and the next loop to run is the
    // popup's own. This must therefore be called before Popup. The lambda keeps a copy of `act`,
    // which outlives this function's parameter.
    QTimer::singleShot(0, [act] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) {
            ADD_FAILURE() << "no popup menu is open";
            return;
        }
        act(menu);
    });
}

// sendEvent delivers directly and returns when the widget has handled the event, so focus plays no
// part. It does not take ownership, which is why the events can live on the stack.
void pressKeyOn(QWidget* w, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &release);
}

// Compares the whole text and returns the first match, or null if there is none.
QAction* actionCalled(QMenu* menu, const char* text) {
    for (QAction* a : menu->actions())
        if (a->text() == QString::fromUtf8(text)) return a;
    return nullptr;
}

TEST_F(MenusTest, popupShowsTheVisibleItemsAtThePointAndRunsTheChosenOneAfterClosing) {
    QPoint shownAt;
    QStringList entries;
    // Capturing locals by reference works because the callback runs while Popup is still on the
    // stack.
    whenPopupOpens([&](QMenu* menu) {
        shownAt = menu->pos();
        for (QAction* a : menu->actions()) entries << a->text();
        // Highlighting the entry first makes Return choose it, wherever it stands in the menu.
        menu->setActiveAction(actionCalled(menu, "Exit"));
        pressKeyOn(menu, Qt::Key_Return);
    });
    form->PopupMenu1->Popup(50, 60);
    EXPECT_EQ(shownAt, QPoint(50, 60));
    EXPECT_EQ(entries, (QStringList{"Show", "Exit"}));
    // The popup's own event comes before the item's click.
    EXPECT_EQ(form->log, (std::vector<String>{"popup", "popExit1"}));
    EXPECT_FALSE(form->popupOpenAtClick) << "the item runs once the menu has closed";
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

TEST_F(MenusTest, popupClosedWithoutAChoiceRunsNoItem) {
    whenPopupOpens([](QMenu* menu) { pressKeyOn(menu, Qt::Key_Escape); });
    form->PopupMenu1->Popup(10, 10);
    EXPECT_EQ(form->log, (std::vector<String>{"popup"}));
}

TEST_F(MenusTest, aPopupEntryShowsItsItemsStateWhenTheMenuOpens) {
    // The sub-menus of a popup come from the items as they are at the opening.
    auto* sub = new TMenuItem(form);
    sub->SetCaption("Copy");
    sub->SetEnabled(false);
    form->popShow1->Add(sub);
    form->popShow1->SetChecked(true);
    // All three start as false, so the test also fails if the callback never runs or finds no
    // entry. The answers are copied out because the Qt menu and its actions are looked at only
    // while the menu is open.
    bool subDisabled = false, showChecked = false, showHasMenu = false;
    whenPopupOpens([&](QMenu* menu) {
        QAction* show = actionCalled(menu, "Show");
        showHasMenu = show && show->menu();
        showChecked = show && show->isChecked();
        if (showHasMenu) {
            QAction* copy = actionCalled(show->menu(), "Copy");
            subDisabled = copy && !copy->isEnabled();
        }
        // Closing the menu ends its event loop and lets Popup return.
        menu->close();
    });
    form->PopupMenu1->Popup(10, 10);
    EXPECT_TRUE(showHasMenu);
    EXPECT_TRUE(showChecked);
    EXPECT_TRUE(subDisabled);
}

// ---- owner-drawn popup menus -----------------------------------------------------

class OwnerDrawnPopupTest : public ::testing::Test {
protected:
    void SetUp() override {
        menu = new TPopupMenu(app.get());
        menu->SetOwnerDraw(true);
        // The heights all differ, so a wrong order or a wrong height shows in the rectangles. If
        // the hidden item took up room, D would start at 75 and not at 35.
        const struct {
            const char* caption;
            int height;
            bool visible;
        } items[] = {{"A", 10, true}, {"B", 25, true}, {"Hidden", 40, false}, {"D", 7, true}};
        for (const auto& i : items) {
            auto* item = new TMenuItem(app.get());
            item->SetCaption(i.caption);
            item->SetVisible(i.visible);
            // The handlers run long after this loop, so each holds its own copies of the name and
            // the height.
            String name = i.caption;
            int height = i.height;
            item->OnMeasureItem = [this, name, height](TObject*, TCanvas* canvas, int& w, int& h) {
                EXPECT_NE(canvas, nullptr);
                // The height arrives filled in with the standard value and the handler replaces
                // it. The width is left as it came, except for B, whose 120 becomes the width of
                // the whole menu.
                EXPECT_GE(h, canvas->TextHeight(name) + 6) << "the standard height comes in";
                log.push_back("measure " + name);
                if (name == "B") w = 120;
                h = height;
            };
            item->OnAdvancedDrawItem = [this, name](TObject*, TCanvas* canvas, TRect r, TOwnerDrawState state) {
                log.push_back("draw " + name + " " + std::to_string(r.Left) + "," + std::to_string(r.Top) + "," +
                              std::to_string(r.Right) + "," + std::to_string(r.Bottom) +
                              ((state & odSelected) ? " selected" : ""));
                // One colour for each visible item lets a single pixel tell whose handler painted
                // it.
                canvas->Brush().Color = name == "A" ? clRed : name == "B" ? clLime : clBlue;
                canvas->FillRect(r);
            };
            item->OnClick = [this, name](TObject*) {
                log.push_back("click " + name);
                openAtClick = QApplication::activePopupWidget() != nullptr;
            };
            menu->Items()->Add(item);
        }
    }
    TestApplication app;
    TPopupMenu* menu = nullptr;
    std::vector<String> log;
    // Starts as true, so finding it false proves both that a click ran and that no popup was open
    // then.
    bool openAtClick = true;
};

TEST_F(OwnerDrawnPopupTest, everyItemIsMeasuredFirstThenLaidOutFromRowZeroWithItsHeight) {
    QImage surface;
    std::vector<String> whenOpen, afterHover;
    WhenMenuOpens([&](OpenMenu& open) {
        surface = open.Surface();
        // A copy of the log at this point marks where the opening ends; entries after that length
        // come from the mouse moves.
        whenOpen = log;
        // With rows at 0 to 10, 10 to 35 and 35 to 42, y = 20 lies in B and y = 38 in D. The first
        // move draws B selected; the second draws B plain again and then D selected.
        open.MoveTo(5, 20);
        open.MoveTo(5, 38);
        afterHover = std::vector<String>(log.begin() + whenOpen.size(), log.end());
        open.Click(5, 38);
    });
    menu->Popup(30, 40);
    EXPECT_EQ(whenOpen, (std::vector<String>{"measure A", "measure B", "measure D", "draw A 0,0,120,10",
                                             "draw B 0,10,120,35", "draw D 0,35,120,42"}));
    EXPECT_EQ(surface.width(), 120) << "as wide as the widest item";
    EXPECT_EQ(surface.height(), 42);
    // These points lie on the edges of the rows: the last column and line of A, the first line of
    // B and the last line of D. An error of one pixel in a rectangle would show here.
    EXPECT_EQ(PixelAt(surface, 119, 9), clRed);
    EXPECT_EQ(PixelAt(surface, 0, 10), clLime);
    EXPECT_EQ(PixelAt(surface, 60, 41), clBlue);
    // A change of highlight asks the items concerned again, one by one.
    EXPECT_EQ(afterHover, (std::vector<String>{"draw B 0,10,120,35 selected", "draw B 0,10,120,35",
                                               "draw D 0,35,120,42 selected"}));
    EXPECT_EQ(log.back(), "click D");
    EXPECT_FALSE(openAtClick) << "the chosen item runs once the menu has closed";
}

TEST_F(OwnerDrawnPopupTest, closingWithoutAChoiceRunsNothingAndKeysChoose) {
    WhenMenuOpens([](OpenMenu& open) { open.PressKey(Qt::Key_Escape); });
    menu->Popup(10, 10);
    EXPECT_EQ(std::count(log.begin(), log.end(), "click A"), 0);
    // Drops the entries of the first opening, so the last one can only come from the second.
    log.clear();
    WhenMenuOpens([](OpenMenu& open) {
        // The first Down highlights A, the second B.
        open.PressKey(Qt::Key_Down);
        open.PressKey(Qt::Key_Down);
        open.PressKey(Qt::Key_Return);
    });
    menu->Popup(10, 10);
    EXPECT_EQ(log.back(), "click B");
}

TEST_F(OwnerDrawnPopupTest, drawMenuItemDrawsTheStandardWayOnlyWithoutAHandler) {
    TBitmap target(100, 20);
    TMenuItem* item = menu->Items()->Items(0);
    DrawMenuItem(item, &target.Canvas(), Rect(0, 0, 100, 20), 0);
    EXPECT_EQ(target.Pixel(50, 1), clRed) << "the item's handler drew";
    // Without a handler the same call takes the standard way, and the state then decides the
    // background colour.
    item->OnAdvancedDrawItem = nullptr;
    DrawMenuItem(item, &target.Canvas(), Rect(0, 0, 100, 20), odSelected);
    EXPECT_EQ(target.Pixel(99, 1), ColorToRGB(clHighlight));
    // Draws only the left half over the highlighted picture. The right edge is exclusive: column
    // 49 gets the menu colour and column 50 keeps the highlight.
    DrawMenuItem(item, &target.Canvas(), Rect(0, 0, 50, 20), 0);
    EXPECT_EQ(target.Pixel(49, 1), ColorToRGB(clMenu));
    EXPECT_EQ(target.Pixel(50, 1), ColorToRGB(clHighlight)) << "nothing outside the rectangle";
}

}  // namespace
