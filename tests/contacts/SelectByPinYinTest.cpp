// The pinyin-initial name picker: its two routines on GBK bytes, and the
// dialog as the user meets it from the contacts window's name input, over a
// real database file.
#include "contacts/SelectByPinYin.h"

#include "contacts/Kelvaro.h"
#include "tests/contacts/ContactBook.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/UserInput.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Takes int because values above 7F do not fit a signed char in a braced list; each is cut down to
// one byte here.
std::string bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) s += static_cast<char>(v);
    return s;
}

// ---- PinYinInitial -------------------------------------------------------------------------

TEST(PinYinInitial, everyBoundOfTheTableAndTheCodesBesideIt) {
    // For each letter the first and the last code of its range are listed, so a bound that is off
    // by one fails: B0C4 is still A, B0C5 already B. I, U and V have no range, hence H ends at
    // BBF6 and J starts right at BBF7, and T at CDD9 is followed by W at CDDA.
    struct Case {
        unsigned code;
        char initial;  // 0: none
    } cases[] = {
        {0xB0A0, 0},   {0xB0A1, 'A'}, {0xB0C4, 'A'}, {0xB0C5, 'B'}, {0xB2C0, 'B'}, {0xB2C1, 'C'}, {0xB4ED, 'C'},
        {0xB4EE, 'D'}, {0xB6E9, 'D'}, {0xB6EA, 'E'}, {0xB7A1, 'E'}, {0xB7A2, 'F'}, {0xB8C0, 'F'}, {0xB8C1, 'G'},
        {0xB9FD, 'G'}, {0xB9FE, 'H'}, {0xBBF6, 'H'}, {0xBBF7, 'J'}, {0xBFA5, 'J'}, {0xBFA6, 'K'}, {0xC0AB, 'K'},
        {0xC0AC, 'L'}, {0xC2E7, 'L'}, {0xC2E8, 'M'}, {0xC4C2, 'M'}, {0xC4C3, 'N'}, {0xC5B5, 'N'}, {0xC5B6, 'O'},
        {0xC5BD, 'O'}, {0xC5BE, 'P'}, {0xC6D9, 'P'}, {0xC6DA, 'Q'}, {0xC8BA, 'Q'}, {0xC8BB, 'R'}, {0xC8F5, 'R'},
        {0xC8F6, 'S'}, {0xCBF9, 'S'}, {0xCBFA, 'T'}, {0xCDD9, 'T'}, {0xCDDA, 'W'}, {0xCEF3, 'W'}, {0xCEF4, 'X'},
        {0xD1B8, 'X'}, {0xD1B9, 'Y'}, {0xD4D0, 'Y'}, {0xD4D1, 'Z'}, {0xD7F9, 'Z'}, {0xD7FA, 0},
        {0xD8A1, 0},    // 亍, a level-2 character
        {0xA3AC, 0},    // the full-width comma, a symbol
        {0x4142, 0},    // two single-byte characters
        {0xC040, 'K'},  // a GBK extension code inside K's range: the number decides
        {0x0000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // The high byte goes first, as in GBK text: B0A1 becomes the bytes B0 and A1.
        EXPECT_EQ(PinYinInitial(bytes({static_cast<int>(c.code >> 8), static_cast<int>(c.code & 0xFF)})), c.initial);
    }
}

// ---- FilterByInitials -------------------------------------------------------------------------

void fill(TStrings& list, std::initializer_list<const char*> names) {
    for (const char* n : names) list.Add(n);
}

// Each pattern letter is held against the byte pair at the same place, and pairs beyond the
// pattern do not count. "zs" takes 张三 (D5C5 is Z, C8FD is S) but not 周, which has no second pair.
// "?p" takes "A张三", since any first pair will do and C5C8 lies in P's range.
TEST(FilterByInitials, matchesTheInitialsOfTheFirstCharactersOnGbkBytes) {
    // GBK: 张 D5C5 (Z), 三 C8FD (S), 赵 D5D4 (Z), 四 CBC4 (S), 周 D6DC (Z),
    // 王 CDF5 (W), 李 C0EE (L), 明 C3F7 (M), 亍 D8A1 (none). "A张三" pairs as
    // 41D5 (none), C5C8 (P), FD00 (none).
    TStrings names;
    // 张三 is in the list twice on purpose: both must come out, each in its own place.
    fill(names, {"张三", "李明", "赵四", "周", "Tom", "A张三", "亍", "王五", "张三"});
    struct Case {
        const char* pattern;
        const char* result;
    } cases[] = {
        {"", "张三\r李明\r赵四\r周\rTom\rA张三\r亍\r王五\r张三"},
        {"ZS", "张三\r赵四\r张三"},
        {"zs", "张三\r赵四\r张三"},
        {"Zs", "张三\r赵四\r张三"},
        {"zS", "张三\r赵四\r张三"},
        {"z", "张三\r赵四\r周\r张三"},
        {"z?", "张三\r赵四\r周\r张三"},  // "?" also past the end of 周
        {"z??", "张三\r赵四\r周\r张三"},
        {"?", "张三\r李明\r赵四\r周\rTom\rA张三\r亍\r王五\r张三"},
        {"???", "张三\r李明\r赵四\r周\rTom\rA张三\r亍\r王五\r张三"},
        {"zsx", ""},  // past the end only "?" matches
        {"?m", "李明"},
        {"?p", "A张三"},  // the single-byte A shifts the pairs
        {"a", ""},
        {"t", ""},  // ASCII names have no initials
        {"i", ""},
        {"u", ""},
        {"v", ""},
        {"1", ""},
        {"z1", ""},
        {"?v", ""},
        {"张", ""},  // a typed Chinese character is no letter of the table
        {"ww", "王五"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(FilterByInitials(names, c.pattern), c.result);
    }
}

// The expected texts follow from a line break being put before a name only when the result already
// holds something. With 张三, "", 周 the result grows from "张三" to "张三\r" to "张三\r\r周". With the
// empty name first it is still empty when 张三 comes, so no break is written.
TEST(FilterByInitials, anEmptyNameBecomesAnItemOnlyBetweenMatches) {
    struct Case {
        std::vector<const char*> names;
        const char* pattern;
        const char* result;
        // Kept apart from the text because a final line break opens no further item: "张三\r周\r"
        // shows two items, not three.
        std::vector<String> shown;  // the items of the matches list
    } cases[] = {
        {{"", "张三", "周"}, "?", "张三\r周", {"张三", "周"}},              // first: nothing to add it to
        {{"张三", "", "周"}, "?", "张三\r\r周", {"张三", "", "周"}},        // between: an empty item
        {{"张三", "周", ""}, "?", "张三\r周\r", {"张三", "周"}},            // last: a final line break
        {{"张三", "", "周"}, "z", "张三\r周", {"张三", "周"}},              // an empty name has no initial
        {{"", ""}, "", "", {}},
        {{}, "z", "", {}},
    };
    for (const Case& c : cases) {
        TStrings list;
        for (const char* n : c.names) list.Add(n);
        SCOPED_TRACE(list.Text() + " / " + c.pattern);
        EXPECT_EQ(FilterByInitials(list, c.pattern), c.result);
        TStrings shown;
        // Goes through SetText, so the check covers how a list splits the text into items and not
        // just the text itself.
        shown.SetText(FilterByInitials(list, c.pattern));
        EXPECT_EQ(shown.Lines(), c.shown);
    }
}

// ---- the dialog ------------------------------------------------------------------------------

class PinYinPickerTest : public ContactBookTest {
protected:
    // The names of the contacts, in the order they are stored.
    const std::vector<const char*> stored = {"张三", "李明", "赵四", "阿姨", "王五", "张三", "欧阳明", "Tom", "周"};
    // The same, as the full list shows them.
    const std::vector<String> sorted = {"阿姨", "李明", "欧阳明", "王五", "张三", "张三", "赵四", "周", "Tom"};

    void SetUp() override {
        // The base fixture comes first, since the inserts and the data module used below rely on
        // what it sets up.
        ContactBookTest::SetUp();
        for (const char* name : stored) exec(std::string("INSERT INTO AllPerson (姓名) VALUES ('") + name + "');");
        // PickedName is global and outlives a test, so without this a pick from an earlier test
        // would show up in the ones that expect it empty.
        PickedName.clear();  // as at the program's start
        adodm->adoQuery->SetActive(true);
        // Opened after the inserts, so the dataset holds exactly the nine names. Rows added later
        // stay unseen until it is opened again.
        adodm->PersonName->SetActive(true);
        MainForm->Kelvaro1->Click();
        contacts = PruvoKVRForm;
        // The tests use contacts without checking it, so a missing window has to stop them here.
        ASSERT_NE(contacts, nullptr);
    }

    // Chooses "不会汉字！用拼音吧！" on the name input's menu; the user's
    // actions in the picker run inside it.
    void usePicker(std::function<void(TSelectPY* picker, ModalWindow& w)> actions) {
        // Declared outside the block so that it can still be compared once the answer object is
        // gone.
        TSelectPY* seen = nullptr;
        {
            // Has to be in place before the click below, because that click does not return until
            // the picker has been closed.
            ModalAnswer answer([&](ModalWindow& w) {
                seen = dynamic_cast<TSelectPY*>(w.Form());
                // A failed ASSERT leaves just this lambda, not the test, but it does keep actions
                // from running on a null picker.
                ASSERT_NE(seen, nullptr);
                actions(seen, w);
            });
            contacts->nPinYin->Click();
        }
        // Compares the address alone: the picker that was answered is the one the global pointer
        // names.
        EXPECT_EQ(seen, SelectPY);
    }

    static std::vector<String> itemsOf(TListBox* list) { return list->Items().Lines(); }

    static void clickItem(TListBox* list, int index) {
        // Without scrolling, the row could lie outside the visible part of the list, where a mouse
        // click would not reach it. The selection made here is not the pick itself; the tests rely
        // on the click that follows.
        list->SetItemIndex(index);  // scrolled into view
        TRect r = list->ItemRect(index);
        // An empty rectangle would put the click on some other row or on none, and the failure
        // would show up far from its cause.
        ASSERT_GT(r.Height(), 0);
        ClickMouse(list, r.Left + 10, (r.Top + r.Bottom) / 2);
    }

    static void type(TSelectPY* picker, const std::string& keys) {
        // The keys go to whichever control has the focus, and when the dialog opens that is
        // ListBox1.
        picker->Edit1->SetFocus();
        for (char ch : keys) {
            // A letter's key code is that of its capital, so "z" is sent as key Z without Shift
            // and "Z" as the same key with it. That way the edit receives the case that the test
            // wrote.
            if (ch >= 'a' && ch <= 'z') PressKey(static_cast<unsigned short>(ch - 'a' + 'A'));
            else if (ch >= 'A' && ch <= 'Z') PressKey(static_cast<unsigned short>(ch), ssShift);
            else if (ch == '\b') PressKey(VK_BACK);
            else PressKey(static_cast<unsigned short>(ch));
        }
    }

    // Puts both global form pointers back to null after each test, even one that stopped at a
    // failed assertion, so the next does not start with addresses from this one. As a member of
    // the derived class it is destroyed before the base fixture's own members.
    struct ResetWindows {
        ~ResetWindows() {
            SelectPY = nullptr;
            PruvoKVRForm = nullptr;
        }
    } resetWindows_;
    TPruvoKVRForm* contacts = nullptr;
};

TEST_F(PinYinPickerTest, opensWithEveryNameSortedAndNothingPicked) {
    usePicker([&](TSelectPY* p, ModalWindow& w) {
        EXPECT_EQ(w.Caption(), "输入拼音选择联系人!");
        EXPECT_EQ(p->LabelCaption->Caption(), "输入拼音选择联系人!");
        // All nine stored names are there, the double 张三 included. The Chinese names are in pinyin
        // order and the Latin one comes after them.
        EXPECT_EQ(itemsOf(p->ListBox1), sorted);
        EXPECT_TRUE(p->ListBox1->Sorted());
        EXPECT_EQ(p->ListBox1->ItemIndex(), -1);
        EXPECT_TRUE(itemsOf(p->ListBox2).empty());
        EXPECT_EQ(p->Edit1->Text(), "");
        // The caption from the layout stays until a name is picked among the matches, so the later
        // tests use it as the sign that no such pick was made.
        EXPECT_EQ(p->Label3->Caption(), "Label3");
        EXPECT_TRUE(p->ListBox1->Focused()) << "the first control in tab order";
        EXPECT_EQ(adodm->PersonName->RecNo(), 1) << "the name dataset is back on its first row";
        w.Press("取消(&C)");
    });
}

// Positions count from each control's parent. The numbers fit together: the heights 242 and 41 of
// Panel1 and Panel2 fill the 283 of PanelBkGnd, and Panel3 and Panel4 at 185 each make up its
// width of 370.
TEST_F(PinYinPickerTest, theLayoutHoldsItsPlacesSizesAndTabOrder) {
    usePicker([&](TSelectPY* p, ModalWindow& w) {
        EXPECT_EQ(p->Width(), 390);
        EXPECT_EQ(p->Height(), 343);
        EXPECT_EQ(p->PanelBkGnd->Width(), 370);
        EXPECT_EQ(p->PanelBkGnd->Height(), 283);
        struct Place {
            TControl* control;
            int left, top, width, height;
        } places[] = {
            {p->Panel1, 0, 0, 370, 242},  {p->Panel2, 0, 242, 370, 41},   {p->Label1, 32, 16, 80, 12},
            {p->Edit1, 32, 35, 121, 20},  {p->Label2, 36, 67, 80, 12},    {p->ListBox2, 32, 84, 121, 120},
            {p->BitBtn1, 95, 8, 75, 25},  {p->BitBtn2, 224, 8, 75, 25},
        };
        for (const Place& pl : places) {
            SCOPED_TRACE(pl.control->Name());
            EXPECT_EQ(pl.control->Left(), pl.left);
            EXPECT_EQ(pl.control->Top(), pl.top);
            EXPECT_EQ(pl.control->Width(), pl.width);
            EXPECT_EQ(pl.control->Height(), pl.height);
        }
        EXPECT_EQ(p->Panel3->Width(), 185);
        EXPECT_EQ(p->Panel4->Width(), 185);
        EXPECT_EQ(p->Panel3->Align(), alLeft);
        EXPECT_EQ(p->Panel4->Align(), alRight);
        // Both fill the height inside Panel1's bevel.
        EXPECT_EQ(p->Panel3->Height(), p->Panel1->Height() - 2 * p->Panel3->Top());
        EXPECT_EQ(p->Panel4->Height(), p->Panel3->Height());
        EXPECT_EQ(p->ListBox1->Parent(), p->Panel3);
        EXPECT_EQ(p->ListBox1->Align(), alClient);
        EXPECT_EQ(p->ListBox1->ItemHeight(), 12);
        EXPECT_EQ(p->ListBox2->ItemHeight(), 12);
        EXPECT_EQ(p->Label3->Left(), 88);
        EXPECT_EQ(p->Label3->Top(), 64);
        // The label takes its width from its caption, which is why it has a position here but no
        // fixed size.
        EXPECT_TRUE(p->Label3->AutoSize());
        EXPECT_EQ(p->BitBtn1->Caption(), "确定(&O)");
        EXPECT_EQ(p->BitBtn1->ModalResult(), mrOk);
        EXPECT_EQ(p->BitBtn2->ModalResult(), mrCancel);
        // Neither button answers Enter or Esc, which a later test depends on when it presses both
        // keys and expects the dialog to stay open.
        EXPECT_FALSE(p->BitBtn1->Default());
        EXPECT_FALSE(p->BitBtn2->Cancel());

        // Tab goes ListBox1, ListBox2, Edit1, BitBtn1, BitBtn2.
        std::vector<String> order;
        // The focus is noted before each Tab, so the first entry is the control focused at
        // opening. If the focus went to a control outside the five, that round would add nothing
        // and the list would come out short.
        for (int i = 0; i < 5; ++i) {
            for (TWinControl* c : std::vector<TWinControl*>{p->ListBox1, p->ListBox2, p->Edit1, p->BitBtn1, p->BitBtn2})
                if (c->Focused()) order.push_back(c->Name());
            PressKey(VK_TAB);
        }
        EXPECT_EQ(order, (std::vector<String>{"ListBox1", "ListBox2", "Edit1", "BitBtn1", "BitBtn2"}));
        w.Press("取消(&C)");
    });
}

TEST_F(PinYinPickerTest, typingListsTheMatchesAndClearingBringsEveryNameBack) {
    usePicker([&](TSelectPY* p, ModalWindow& w) {
        type(p, "z");
        // The matches come in the order of the full list, with both 张三 together, and not in stored
        // order, where 赵四 stands between them.
        EXPECT_EQ(itemsOf(p->ListBox2), (std::vector<String>{"张三", "张三", "赵四", "周"}));
        type(p, "S");
        EXPECT_EQ(p->Edit1->Text(), "zS");
        // 周 drops out because it has no second character for the S to match.
        EXPECT_EQ(itemsOf(p->ListBox2), (std::vector<String>{"张三", "张三", "赵四"}));
        type(p, "x");
        // A third letter needs a third character, and the names left over from "zS" have two each.
        EXPECT_TRUE(itemsOf(p->ListBox2).empty());
        // Three backspaces for three letters: the edit is empty again and the filter runs with an
        // empty pattern.
        type(p, "\b\b\b");
        EXPECT_EQ(itemsOf(p->ListBox2), sorted) << "an empty pattern lists every name";
        EXPECT_EQ(p->Label3->Caption(), "Label3");
        // Typing narrows the list but picks nothing, not even when a single name would be left.
        EXPECT_EQ(PickedName, "");
        w.Press("取消(&C)");
    });
}

TEST_F(PinYinPickerTest, aPickInTheMatchesShowsInLabel3AndOkWritesItIntoTheNameInput) {
    // A text that differs from the pick, so the check at the end shows that it was replaced and
    // not added to.
    contacts->Edit_name->SetText("原来的");
    usePicker([&](TSelectPY* p, ModalWindow& w) {
        type(p, "oy");
        // Two letters are enough for the three-character name, as the pattern covers just its
        // beginning.
        ASSERT_EQ(itemsOf(p->ListBox2), (std::vector<String>{"欧阳明"}));
        clickItem(p->ListBox2, 0);
        EXPECT_EQ(p->Label3->Caption(), "欧阳明");
        EXPECT_EQ(PickedName, "欧阳明");
        EXPECT_GT(p->Label3->Width(), 0) << "sized to the name";
        w.Press("确定(&O)");
    });
    // Looked at after the dialog has closed, when the name input must have its new text.
    EXPECT_EQ(contacts->Edit_name->Text(), "欧阳明");
}

TEST_F(PinYinPickerTest, aPickInTheFullListReplacesTheMatchesButNotLabel3) {
    usePicker([&](TSelectPY* p, ModalWindow& w) {
        // "ls" fits no name, and taking back the s leaves "l", which fits 李明 alone. The matches
        // must therefore be rebuilt on deleting too, or the click below would find no row.
        type(p, "ls");
        type(p, "\b");
        clickItem(p->ListBox2, 0);  // 李明
        clickItem(p->ListBox1, 3);  // 王五
        // The picked name takes the place of the typed matches, although it does not fit the "l"
        // that still stands in the edit.
        EXPECT_EQ(itemsOf(p->ListBox2), (std::vector<String>{"王五"}));
        EXPECT_EQ(p->ListBox2->ItemIndex(), -1) << "nothing selected among the matches";
        // Label3 follows picks in ListBox2 alone, so it can show another name than the one OK will
        // write.
        EXPECT_EQ(p->Label3->Caption(), "李明");
        EXPECT_EQ(p->Edit1->Text(), "l");
        EXPECT_EQ(PickedName, "王五");
        w.Press("确定(&O)");
    });
    // The latest pick counts, whichever list it was made in; the caption of Label3 has no say.
    EXPECT_EQ(contacts->Edit_name->Text(), "王五");
}

TEST_F(PinYinPickerTest, theArrowKeysInTheFullListPickEachNameInTurn) {
    usePicker([&](TSelectPY* p, ModalWindow& w) {
        // The full list has the focus when the dialog opens.
        PressKey(VK_DOWN);
        // Nothing is selected at opening, so the first Down goes from index -1 to index 0.
        EXPECT_EQ(PickedName, "阿姨");
        EXPECT_EQ(itemsOf(p->ListBox2), (std::vector<String>{"阿姨"}));
        PressKey(VK_DOWN);
        PressKey(VK_DOWN);
        // Two more steps lead to index 2. Each move picks at once, without Enter or a click, and
        // replaces the single name in ListBox2.
        EXPECT_EQ(PickedName, "欧阳明");
        EXPECT_EQ(itemsOf(p->ListBox2), (std::vector<String>{"欧阳明"}));
        PressKey(VK_UP);
        EXPECT_EQ(PickedName, "李明");
        w.Press("确定(&O)");
    });
    // OK writes the name reached last by the arrows, at index 1, and not the furthest one.
    EXPECT_EQ(contacts->Edit_name->Text(), "李明");
}

TEST_F(PinYinPickerTest, cancelAndTheSkinnedCloseChangeNothingAndThePickIsKeptForLater) {
    contacts->Edit_name->SetText("原来的");
    usePicker([&](TSelectPY* p, ModalWindow& w) {
        // Index 6 in the sorted list, after the two 张三 at 4 and 5.
        clickItem(p->ListBox1, 6);  // 赵四
        w.Press("取消(&C)");
    });
    EXPECT_EQ(contacts->Edit_name->Text(), "原来的");
    usePicker([&](TSelectPY* p, ModalWindow&) {
        EXPECT_EQ(p->Label3->Caption(), "Label3") << "every opening starts afresh";
        clickItem(p->ListBox1, 1);  // 李明
        // Clicks the image that serves as the close button of the skinned frame, a different way
        // out than the Cancel button.
        ClickMouse(p->ImageClose, 5, 5);
    });
    EXPECT_EQ(contacts->Edit_name->Text(), "原来的");
    // The click on the name sets PickedName at once, so closing without OK does not take it back;
    // it just keeps the name out of the input.
    EXPECT_EQ(PickedName, "李明");

    // OK without a pick writes the last name picked in an earlier opening.
    usePicker([&](TSelectPY*, ModalWindow& w) { w.Press("确定(&O)"); });
    // Nothing was clicked in this third opening, so the name can have come only from the pick kept
    // in PickedName.
    EXPECT_EQ(contacts->Edit_name->Text(), "李明");
}

// SetUp has cleared PickedName, so OK has an empty name to write and the old text is lost.
TEST_F(PinYinPickerTest, okWithoutAnyPickSinceTheStartEmptiesTheNameInput) {
    contacts->Edit_name->SetText("原来的");
    usePicker([&](TSelectPY*, ModalWindow& w) {
        PressKey(VK_RETURN);  // Enter presses no button
        PressKey(VK_ESCAPE);  // nor Esc
        // If a key had closed the dialog, the button press below would have no window to act on,
        // so the test stops here instead.
        ASSERT_TRUE(w.IsOpen());
        w.Press("确定(&O)");
    });
    EXPECT_EQ(contacts->Edit_name->Text(), "");
}

TEST_F(PinYinPickerTest, namesAreThoseOfTheStartAndAClosedNameDatasetShowsItsError) {
    // Added after SetUp opened the name dataset, which is not read again when the picker opens.
    exec("INSERT INTO AllPerson (姓名) VALUES ('新人');");
    usePicker([&](TSelectPY* p, ModalWindow& w) {
        EXPECT_EQ(itemsOf(p->ListBox1), sorted) << "a contact added since the start is missing";
        w.Press("取消(&C)");
    });

    adodm->PersonName->SetActive(false);
    // Set up before usePicker, as the error box appears during the click made in there. Two modal
    // windows are thus answered in this part: the error box here and the picker by the actions
    // below.
    ModalAnswer error([](ModalWindow& w) {
        EXPECT_EQ(w.Text(), "PersonName: Cannot perform this operation on a closed dataset.");
        EXPECT_EQ(w.Icon(), ModalIcon::Error);
        w.Press("OK");
    });
    usePicker([&](TSelectPY* p, ModalWindow& w) {
        EXPECT_TRUE(itemsOf(p->ListBox1).empty()) << "the dialog opens all the same";
        // Filtering a list without names must simply give no matches, not a second error box.
        type(p, "z");
        EXPECT_TRUE(itemsOf(p->ListBox2).empty());
        w.Press("确定(&O)");
    });
}

}  // namespace
