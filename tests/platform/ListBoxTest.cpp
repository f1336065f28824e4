// List boxes: items, the Chinese sort order, the selection and the click that
// mouse and keyboard selections run.
#include "platform/controls/StdCtrls.h"

#include "platform/controls/Forms.h"
#include "platform/controls/StdCtrls.h"
#include "tests/support/Snapshot.h"
#include "tests/support/TestApplication.h"
#include "tests/support/UserInput.h"

#include <QCoreApplication>
#include <QLocale>

#include <gtest/gtest.h>

#include <clocale>
#include <memory>
#include <vector>

namespace {

// Drives a real list box on a shown, borderless form, both through its own methods and through
// simulated mouse and key input. SetUp builds the form, the list and a click handler before each
// test, and shows the form so that the rows have places on the screen. The handler adds the
// selected text to `clicks`, so a test can tell from that log which selections ran a click and
// what was selected at that moment.
class ListBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        form = std::make_unique<TForm>(nullptr);
        form->SetBorderStyle(bsNone);
        form->SetBounds(0, 0, 300, 250);
        list = new TListBox(form.get());
        list->SetParent(form.get());
        list->SetBounds(10, 10, 150, 120);
        list->SetItemHeight(12);
        // The handler reads the selection while the click runs, so an entry "b" proves that
        // ItemIndex had moved before OnClick was called. The check for a negative index keeps it
        // from reading an item when no row is selected.
        list->OnClick = [this](TObject*) { clicks.push_back(list->ItemIndex() < 0 ? "<none>" : list->Items()[list->ItemIndex()]); };
        form->Show();
        ProcessEventsFor(10);
    }

    std::vector<String> items() const { return list->Items().Lines(); }

    void clickRow(int row) {
        TRect r = list->ItemRect(row);
        ASSERT_GT(r.Height(), 0) << "row " << row << " is on the screen";
        ClickMouse(list, r.Left + 5, (r.Top + r.Bottom) / 2);
    }

    // Declared first, so the application is there before the form is built and is destroyed after
    // it.
    TestApplication app;
    std::unique_ptr<TForm> form;
    TListBox* list = nullptr;
    std::vector<String> clicks;  // the selected item at every click
};

// A "\r\n" pair is one break, so "a\rb\nc\r\nd" gives four items, not five. A break at the end
// adds no empty item, while one at the start or a second in a row does.
TEST_F(ListBoxTest, itemsSetFromOneTextSplitAtEveryLineBreak) {
    struct Case {
        const char* text;
        std::vector<String> items;
    } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\rb\nc\r\nd", {"a", "b", "c", "d"}},
        {"a\r", {"a"}},
        {"a\r\rb", {"a", "", "b"}},
        {"\rb", {"", "b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        list->Items().SetText(c.text);
        EXPECT_EQ(items(), c.items);
        EXPECT_EQ(list->ItemIndex(), -1);
    }
}

// In code point order 张 would come first and 陈 last. Both locales are set to C, so neither can
// supply the expected order.
TEST_F(ListBoxTest, sortedOrdersNamesByPinyinWhateverTheProcessLocale) {
    std::setlocale(LC_ALL, "C");
    QLocale::setDefault(QLocale::c());
    for (const char* name : {"张三", "阿姨", "李四", "王五", "白云", "陈红", "欧阳明"}) list->Items().Add(name);
    EXPECT_EQ(items().front(), "张三") << "not sorted before Sorted is set";
    list->SetSorted(true);
    EXPECT_EQ(items(), (std::vector<String>{"阿姨", "白云", "陈红", "李四", "欧阳明", "王五", "张三"}));

    // Later items go to their place too.
    list->Items().Add("孟");
    EXPECT_EQ(items(), (std::vector<String>{"阿姨", "白云", "陈红", "李四", "孟", "欧阳明", "王五", "张三"}));
    QLocale::setDefault(QLocale::system());
}

TEST_F(ListBoxTest, sortedKeepsEqualNamesAndTheirCountAndShowsTheSortedRows) {
    list->Items().SetText("赵\r钱\r赵\r孙\r\r钱");
    list->SetSorted(true);
    EXPECT_EQ(items(), (std::vector<String>{"", "钱", "钱", "孙", "赵", "赵"}));
    // Different texts that collate alike (a control character weighs
    // nothing) stay in the order they came in.
    auto* ties = new TListBox(form.get());
    // The three forms of 甲 keep their order of arrival: with the control character, without, with.
    // A byte comparison as tie-break would put the plain one first.
    ties->Items().SetText("乙\r甲\x01\r丙\r甲\r甲\x01");
    ties->SetSorted(true);
    EXPECT_EQ(ties->Items().Lines(), (std::vector<String>{"丙", "甲\x01", "甲", "甲\x01", "乙"}));
    ties->Items().SetText("甲\r甲\x01");
    EXPECT_EQ(ties->Items().Lines(), (std::vector<String>{"甲", "甲\x01"}));
    // What the user sees follows the items.
    list->SetItemIndex(3);
    EXPECT_EQ(list->ItemIndex(), 3);
    EXPECT_GT(list->ItemRect(3).Height(), 0);
    EXPECT_EQ(list->ItemRect(1).Height(), 12) << "rows are ItemHeight high";
    EXPECT_EQ(list->ItemRect(2).Top - list->ItemRect(1).Top, 12);
}

TEST_F(ListBoxTest, aPressOnARowSelectsItAndClicksAlsoOnTheSelectedRow) {
    list->Items().SetText("a\rb\rc");
    clickRow(1);
    EXPECT_EQ(list->ItemIndex(), 1);
    clickRow(1);
    clickRow(2);
    EXPECT_EQ(clicks, (std::vector<String>{"b", "b", "c"}));
    // Beside the rows nothing is selected and nothing clicks.
    ClickMouse(list, 20, 110);
    EXPECT_EQ(list->ItemIndex(), 2);
    EXPECT_EQ(clicks.size(), 3u);
}

TEST_F(ListBoxTest, arrowKeysMoveTheSelectionAndClickAtEveryMove) {
    list->Items().SetText("a\rb\rc");
    list->SetFocus();
    PressKey(VK_DOWN);
    EXPECT_EQ(list->ItemIndex(), 0) << "the first arrow selects the first row";
    PressKey(VK_DOWN);
    PressKey(VK_DOWN);
    PressKey(VK_DOWN);  // on the last row: no move, no click
    PressKey(VK_UP);
    EXPECT_EQ(clicks, (std::vector<String>{"a", "b", "c", "b"}));
    EXPECT_EQ(list->ItemIndex(), 1);
}

TEST_F(ListBoxTest, theProgramsSelectionAndItemChangesRunNoClick) {
    list->Items().SetText("a\rb\rc");
    list->SetItemIndex(2);
    EXPECT_EQ(list->ItemIndex(), 2);
    // With three items, 7 is out of range: it clears the selection and is not cut down to the last
    // row.
    list->SetItemIndex(7);
    EXPECT_EQ(list->ItemIndex(), -1);
    list->SetItemIndex(1);
    list->Items().Add("d");
    EXPECT_EQ(list->ItemIndex(), -1) << "a change of the items leaves no row selected";
    EXPECT_TRUE(clicks.empty());
}

TEST_F(ListBoxTest, manyItemsAddedOneByOneAllShow) {
    for (int i = 0; i < 5000; ++i) list->Items().Add("名" + std::to_string(i));
    QCoreApplication::processEvents();
    EXPECT_EQ(list->Items().Count(), 5000);
    list->SetItemIndex(4999);
    EXPECT_GT(list->ItemRect(4999).Height(), 0) << "the selected row is scrolled into view";
    EXPECT_EQ(list->ItemAtPos(TPoint{20, list->ItemRect(4999).Top + 2}), 4999);
}

TEST_F(ListBoxTest, aHandlerMayFreeTheListFromItsClick) {
    list->Items().SetText("a\rb");
    list->OnClick = [this](TObject*) {
        delete list;
        list = nullptr;
    };
    TRect r = list->ItemRect(0);
    // The click already runs at the press, so the list is gone before the release. The release
    // therefore goes to the form, with the list's offset of 10 added to both coordinates.
    PressMouse(list, mbLeft, r.Left + 5, r.Top + 3);
    EXPECT_EQ(list, nullptr);
    ReleaseMouse(form.get(), mbLeft, 10 + r.Left + 5, 10 + r.Top + 3);
    ProcessEventsFor(10);
}

}  // namespace
