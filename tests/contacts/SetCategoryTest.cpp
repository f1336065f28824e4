// The category editor as the user meets it: opened from the main window's
// "联系人类别设置" over a real database file, edits typed, buttons clicked,
// boxes answered inside the dialog. The database is checked with SQLite.
#include "contacts/SetCategory.h"

#include "tests/contacts/ContactBook.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/Snapshot.h"
#include "tests/support/UserInput.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

namespace {

// Stored rows, columns joined by "|".
using Rows = std::vector<std::string>;

// Two things are watched side by side: what the edits show and which row the shared dataset stands
// on. They can differ, since a keyboard move in the grid shifts the row and leaves the edits
// alone, and many tests turn on which of the two a button follows.
class CategoryEditorTest : public ContactBookTest {
protected:
    // Reads the table with SQL instead of through the dataset, so an edit still pending there does
    // not count as stored. A NULL remark reads like an empty one: "5||亲戚" has an empty name,
    // "5|亲戚|" would have an empty remark.
    Rows stored() { return rows("SELECT ID, SmallCate, ifnull(Mask, '') FROM Category ORDER BY ID"); }

    // Three categories with IDs 1, 2, 3, and the categories query opened on them.
    void threeCategories() {
        exec("INSERT INTO Category (ID, SmallCate, Mask) VALUES (1, '同学', '大学'), (2, '同事', '公司'), (3, '朋友', '老友');");
        // Opened after the insert, so that the query holds the three rows. It stands on the first
        // one, "1|同学", until a test moves it.
        adodm->Category->SetActive(true);
    }

    // The user's choice of "联系人类别设置"; what the user does in the editor
    // runs inside it, and the editor is closed through its frame afterwards.
    void useEditor(const std::function<void(TSetCategoryForm* e)>& actions) {
        TSetCategoryForm* seen = nullptr;
        {
            // The menu click below returns only when the editor has closed, so everything the user
            // does is run from this answer. A failed ASSERT_NE leaves the lambda before actions,
            // which therefore gets no null editor.
            ModalAnswer answer([&](ModalWindow& w) {
                seen = dynamic_cast<TSetCategoryForm*>(w.Form());
                ASSERT_NE(seen, nullptr);
                WidgetOf(seen)->activateWindow();
                QCoreApplication::processEvents();
                actions(seen);
                // The actions may have closed the editor themselves; otherwise it is closed here,
                // or the menu click would not return.
                if (w.IsOpen()) ClickMouse(seen->ImageClose, 5, 5);
            });
            MainForm->CateGory1->Click();
        }
        EXPECT_EQ(seen, SetCategoryForm);
    }

    // Types into an edit as the keyboard would: what it showed is replaced.
    static void typeInto(TEdit* edit, const String& text) {
        edit->SetFocus();
        edit->SetText(text);
    }

    // A click on a data cell of the grid's row (1-based among the rows shown).
    static void clickRow(TSetCategoryForm* e, int row) {
        // Grid column 0 is the indicator and column 1 the ID, so column 2 is the category name.
        // Row 0 is the title row, which is why data rows count from 1.
        TRect r = e->DBGrid1->CellRect(2, row);
        ASSERT_GT(r.Right, r.Left) << "row " << row << " is on the screen";
        ClickMouse(e->DBGrid1, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    }

    static String shown(TSetCategoryForm* e) { return e->Category->Text() + "|" + e->Mask->Text(); }
    // The row of the shared dataset, whatever the edits show: after a keyboard move from 3 to 2
    // this gives "2|同事" while shown still gives "朋友|老友".
    static String current() {
        TADOQuery* q = adodm->Category;
        return q->FieldByName("ID")->AsString() + "|" + q->FieldByName("SmallCate")->AsString();
    }

    // The box of "修改" or "删除", answered; an empty answer closes it. Then,
    // when given, the window that follows.
    using Answer = std::function<void(ModalWindow&)>;
    // The click blocks until each window it leads to is answered, so both answers are set up
    // before it: box for the question, next for the window that may follow. Without then no second
    // answer is made, and none is expected to be needed.
    static void answerConfirmation(const String& question, const String& answer, TButton* button, const Answer& then) {
        ModalAnswer box([&](ModalWindow& w) {
            EXPECT_EQ(w.Caption(), "Confirm");
            EXPECT_EQ(w.Text(), question);
            EXPECT_EQ(w.Icon(), ModalIcon::Question);
            EXPECT_EQ(w.Buttons(), (std::vector<String>{"&Yes", "&No"}));
            if (answer.empty()) w.Close();
            else w.Press(answer);
        });
        std::unique_ptr<ModalAnswer> next;
        if (then) next = std::make_unique<ModalAnswer>(then);
        ClickCentre(button);
    }
    static void change(TSetCategoryForm* e, const String& answer = "&Yes", const Answer& then = {}) {
        answerConfirmation("确实要修改记录吗?", answer, e->btEdit, then);
    }
    static void remove(TSetCategoryForm* e, const String& answer = "&Yes", const Answer& then = {}) {
        answerConfirmation("确实要删除记录吗?", answer, e->btDelet, then);
    }
    // The editor as the active window again after a box (the offscreen window
    // system activates nothing by itself).
    static void activate(TSetCategoryForm* e) {
        WidgetOf(e)->activateWindow();
        QCoreApplication::processEvents();
    }

    // A member's destructor runs even when an assertion has ended the test early, and before the
    // base fixture is destroyed, so the global does not carry a pointer to this test's editor into
    // the next one.
    struct ResetEditor {
        ~ResetEditor() { SetCategoryForm = nullptr; }
    } resetEditor_;
};

// ---- opening and the layout --------------------------------------------------------------

TEST_F(CategoryEditorTest, opensOnTheSharedCurrentRowWithItsLayout) {
    threeCategories();
    // Moving to row 2 first makes the check below meaningful: an editor that went to the first row
    // by itself would show "同学|大学" instead of "同事|公司".
    adodm->Category->Next();  // where the category picker left it
    useEditor([&](TSetCategoryForm* e) {
        EXPECT_EQ(e->LabelCaption->Caption(), "联系人类别设置");
        EXPECT_EQ(shown(e), "同事|公司");
        EXPECT_FALSE(e->btAdd->Enabled());
        EXPECT_TRUE(e->Category->Focused());
        EXPECT_EQ(e->Width(), 540);
        EXPECT_EQ(e->Height(), 325);
        EXPECT_EQ(e->PanelBkGnd->Width(), 520);
        EXPECT_EQ(e->PanelBkGnd->Height(), 265);
        // Positions are relative to each control's parent. The two panels share the width of
        // PanelBkGnd: Panel2 takes 0 to 260 and Panel1 260 to 520.
        struct Place {
            TControl* control;
            int left, top, width, height;
        } places[] = {
            {e->Panel2, 0, 0, 260, 265},    {e->Panel1, 260, 0, 260, 265},   {e->Label1, 22, 31, 60, 13},
            {e->Category, 112, 32, 121, 20}, {e->Label2, 24, 64, 60, 13},     {e->Mask, 112, 56, 121, 20},
            {e->btFirst, 4, 132, 60, 22},   {e->btForward, 63, 132, 60, 22}, {e->btNext, 122, 132, 60, 22},
            {e->btLast, 182, 132, 60, 22},  {e->btNew, 3, 176, 60, 22},      {e->btAdd, 61, 176, 60, 22},
            {e->btEdit, 121, 176, 60, 22},  {e->btDelet, 181, 176, 60, 22},
        };
        for (const Place& p : places) {
            SCOPED_TRACE(p.control->Name());
            EXPECT_EQ(p.control->Left(), p.left);
            EXPECT_EQ(p.control->Top(), p.top);
            EXPECT_EQ(p.control->Width(), p.width);
            EXPECT_EQ(p.control->Height(), p.height);
        }
        TDBGrid* grid = e->DBGrid1;
        EXPECT_EQ(grid->Parent(), e->Panel2);
        EXPECT_EQ(grid->Align(), alClient);
        EXPECT_EQ(grid->DataSource(), adodm->dsCategory);
        EXPECT_FALSE(grid->ReadOnly());
        // dgEditing is absent, so cells are not edited in place although the grid is not
        // read-only. dgConfirmDelete is what makes Ctrl+Delete ask first, which later tests rely
        // on.
        EXPECT_EQ(grid->Options(), dgTitles | dgIndicator | dgColumnResize | dgColLines | dgRowLines | dgTabs |
                                       dgRowSelect | dgConfirmDelete | dgCancelOnExit);
        ASSERT_EQ(grid->Columns().Count(), 3);
        const char* titles[] = {"ID", "类别", "备注"};
        const int widths[] = {20, 100, 100};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(grid->Columns()[i]->ShownTitle(), titles[i]);
            EXPECT_EQ(grid->Columns()[i]->Width(), widths[i]);
        }
        EXPECT_EQ(grid->TitleFont().Name(), "宋体");
        // A negative height measures the characters without their internal leading; 12 pixels are
        // 9 points at 96 dpi.
        EXPECT_EQ(grid->TitleFont().Height(), -12);

        // Tab: the name, the eight buttons in their order, the remark, the grid.
        std::vector<TWinControl*> order = {e->Category, e->btFirst, e->btForward, e->btNext, e->btLast, e->btNew,
                                           e->btEdit,   e->btDelet, e->Mask,      e->DBGrid1};
        std::vector<String> seen, expected;
        for (TWinControl* c : order) expected.push_back(c->Name());
        // The focus is noted before each Tab, so the name input, focused since the editor opened,
        // comes first. If the focus landed on a control outside the list, nothing would be noted
        // and the two lists would differ in length.
        for (size_t i = 0; i < order.size(); ++i) {
            for (TWinControl* c : order)
                if (c->Focused()) seen.push_back(c->Name());
            PressKey(VK_TAB);
        }
        EXPECT_EQ(seen, expected) << "the disabled 增加 is passed over";
    });
}

TEST_F(CategoryEditorTest, anEmptyListShowsEmptyEditsThatMovesKeepEmpty) {
    adodm->Category->SetActive(true);
    useEditor([&](TSetCategoryForm* e) {
        EXPECT_EQ(shown(e), "|");
        EXPECT_EQ(e->DBGrid1->CellRect(1, 1).Right, 0) << "no row in the grid";
        for (TButton* b : {e->btFirst, e->btForward, e->btNext, e->btLast}) {
            // Text is typed before every move, so empty edits afterwards prove that even a move
            // with nowhere to go refills them.
            typeInto(e->Category, "键入");
            ClickCentre(b);
            EXPECT_EQ(shown(e), "|") << b->Caption();
        }
        // "删除" on the empty list fails with the dataset's own error.
        remove(e, "&Yes", [](ModalWindow& w) {
            EXPECT_EQ(w.Text(), "Category: Cannot perform this operation on an empty dataset.");
            EXPECT_EQ(w.Icon(), ModalIcon::Error);
            w.Press("OK");
        });
        // "修改" on the empty list stores the edits as a new category.
        typeInto(e->Category, "家人");
        typeInto(e->Mask, "亲戚");
        change(e);
    });
    // The change became an insert, and the first row of the empty table got ID 1.
    EXPECT_EQ(stored(), (Rows{"1|家人|亲戚"}));
}

TEST_F(CategoryEditorTest, aClosedCategoriesQueryShowsTheMissingFieldAndKeepsTheDesignTexts) {
    // This answer is made before the one in useEditor because the error box comes up ahead of the
    // editor. After it the edits still hold their design texts, which here equal their names.
    ModalAnswer error([](ModalWindow& w) {
        EXPECT_EQ(w.Text(), "Category: Field 'SmallCate' not found.");
        w.Press("OK");
    });
    useEditor([&](TSetCategoryForm* e) { EXPECT_EQ(shown(e), "Category|Mask"); });
}

// ---- moving and the grid --------------------------------------------------------------------

TEST_F(CategoryEditorTest, theMoveButtonsShowTheRowTheyReachAndDropTypedText) {
    threeCategories();
    useEditor([&](TSetCategoryForm* e) {
        // The steps start on row 1 and run into both ends: btForward stays on 1, btNext goes to 2,
        // btLast to 3, btNext stays on 3, btForward goes back to 2 and btFirst to 1.
        struct Step {
            TButton* TSetCategoryForm::*button;
            const char* shown;
        } steps[] = {
            {&TSetCategoryForm::btForward, "同学|大学"}, {&TSetCategoryForm::btNext, "同事|公司"},
            {&TSetCategoryForm::btLast, "朋友|老友"},    {&TSetCategoryForm::btNext, "朋友|老友"},
            {&TSetCategoryForm::btForward, "同事|公司"}, {&TSetCategoryForm::btFirst, "同学|大学"},
        };
        for (const Step& s : steps) {
            SCOPED_TRACE((e->*s.button)->Caption());
            typeInto(e->Mask, "键入");
            ClickCentre(e->*s.button);
            EXPECT_EQ(shown(e), s.shown);
        }
    });
}

TEST_F(CategoryEditorTest, aClickOnARowShowsItAndAKeyboardMoveShowsNothing) {
    threeCategories();
    useEditor([&](TSetCategoryForm* e) {
        typeInto(e->Category, "键入");
        clickRow(e, 3);
        EXPECT_EQ(shown(e), "朋友|老友");
        EXPECT_EQ(current(), "3|朋友");
        // The click above moved the dataset and the edits together. Up now moves only the dataset,
        // from 3 to 2.
        e->DBGrid1->SetFocus();
        PressKey(VK_UP);
        EXPECT_EQ(current(), "2|同事");
        EXPECT_EQ(shown(e), "朋友|老友");
    });
    EXPECT_EQ(current(), "2|同事") << "the position reached stays when the editor closes";
}

// ---- adding -----------------------------------------------------------------------------------

TEST_F(CategoryEditorTest, newThenAddStoresTheTrimmedNameWithTheRemarkShownBefore) {
    threeCategories();
    useEditor([&](TSetCategoryForm* e) {
        // On row 2 the remark is 公司. As btNew leaves it in place, the new category takes it over
        // unless the user types another.
        ClickCentre(e->btNext);
        ClickCentre(e->btNew);
        EXPECT_EQ(shown(e), "|公司") << "新增 empties only the name";
        EXPECT_TRUE(e->btAdd->Enabled());
        typeInto(e->Category, "  家人 ");
        ClickCentre(e->btAdd);
        EXPECT_FALSE(e->btAdd->Enabled());
        EXPECT_EQ(shown(e), "  家人 |公司") << "the edits keep the text as typed";
        // The stored name is trimmed, "  家人 " becoming 家人, while the edit keeps its spaces. The ID
        // follows the highest one in use, 3.
        EXPECT_EQ(current(), "4|家人") << "the added category is current";

        // A change right after adding changes the added category.
        typeInto(e->Mask, "亲戚");
        change(e);
        EXPECT_EQ(current(), "4|家人");

        // An empty name is stored too, without a message.
        ClickCentre(e->btNew);
        ClickCentre(e->btAdd);
    });
    // The fifth row took its remark from the change just before it: btNew emptied the name and
    // left 亲戚 standing.
    EXPECT_EQ(stored(), (Rows{"1|同学|大学", "2|同事|公司", "3|朋友|老友", "4|家人|亲戚", "5||亲戚"}));
}

TEST_F(CategoryEditorTest, aMoveWhileAddIsEnabledRefillsTheEditsAndAddStoresThem) {
    threeCategories();
    useEditor([&](TSetCategoryForm* e) {
        ClickCentre(e->btNew);
        // The move puts 朋友 and 老友 into the edits but does not end the adding. Add then stores a
        // second category with the same texts as ID 3, so duplicate names are accepted.
        ClickCentre(e->btLast);
        EXPECT_TRUE(e->btAdd->Enabled());
        ClickCentre(e->btAdd);
    });
    EXPECT_EQ(stored().back(), "4|朋友|老友");
}

// ---- changing -----------------------------------------------------------------------------------

TEST_F(CategoryEditorTest, aChangeWritesTheShownCategoryAndStaysOnIt) {
    threeCategories();
    useEditor([&](TSetCategoryForm* e) {
        ClickCentre(e->btLast);
        typeInto(e->Category, " 老朋友 ");
        change(e);
        // The dataset is on the changed row again after the write, with the trimmed name, so the
        // second change below needs no move to find it.
        EXPECT_EQ(current(), "3|老朋友");
        EXPECT_EQ(shown(e), " 老朋友 |老友");
        // A second change without a move writes the same category again.
        typeInto(e->Mask, "十年");
        change(e);
    });
    EXPECT_EQ(stored(), (Rows{"1|同学|大学", "2|同事|公司", "3|老朋友|十年"}));
}

TEST_F(CategoryEditorTest, aChangeAfterAKeyboardMoveStillWritesTheShownCategory) {
    threeCategories();
    useEditor([&](TSetCategoryForm* e) {
        // The edits show ID 1 while the two Down keys take the dataset to ID 3. The change must go
        // to the category shown, not the current row, or 朋友 would be overwritten.
        typeInto(e->Category, "校友");
        e->DBGrid1->SetFocus();
        PressKey(VK_DOWN);
        PressKey(VK_DOWN);
        change(e);
    });
    EXPECT_EQ(stored(), (Rows{"1|校友|大学", "2|同事|公司", "3|朋友|老友"}));
}

TEST_F(CategoryEditorTest, aChangeOfACategoryDeletedMeanwhileWritesNothing) {
    threeCategories();
    useEditor([&](TSetCategoryForm* e) {
        ClickCentre(e->btNext);
        // Ctrl+Delete in the grid deletes the shown category behind the edits' back.
        e->DBGrid1->SetFocus();
        {
            // The braces end this answer before change sets up its own for the next boxes.
            ModalAnswer ok([](ModalWindow& w) { w.Press("OK"); });
            PressKey(VK_DELETE, ssCtrl);
        }
        // The deletion moved the dataset to ID 3 while the edits still stand for ID 2. A change
        // that went by the current row would rename 朋友.
        EXPECT_EQ(current(), "3|朋友");
        typeInto(e->Category, "新名字");
        change(e, "&Yes", [](ModalWindow& w) {
            EXPECT_EQ(w.Caption(), "Confirm");
            EXPECT_EQ(w.Text(), "该类别已不存在!");
            EXPECT_EQ(w.Icon(), ModalIcon::Question);
            EXPECT_EQ(w.Buttons(), (std::vector<String>{"&Yes"}));
            w.Press("&Yes");
        });
        // Back in browse state, so no half-made edit remains that a later move would post.
        EXPECT_EQ(adodm->Category->State(), dsBrowse);
    });
    EXPECT_EQ(stored(), (Rows{"1|同学|大学", "3|朋友|老友"}));
}

TEST_F(CategoryEditorTest, renamingACategoryLeavesTheContactsCategoryText) {
    threeCategories();
    // Contacts hold the category as text and not as an ID, so a renamed category no longer matches
    // the contacts filed under its old name.
    exec("INSERT INTO AllPerson (姓名, 类别) VALUES ('张三', '同学'), ('李四', '同事');");
    useEditor([&](TSetCategoryForm* e) {
        typeInto(e->Category, "大学同学");
        change(e);
    });
    EXPECT_EQ(stored()[0], "1|大学同学|大学");
    EXPECT_EQ(rows("SELECT 姓名, 类别 FROM AllPerson ORDER BY ID"), (Rows{"张三|同学", "李四|同事"}));
}

// ---- deleting -------------------------------------------------------------------------------------

TEST_F(CategoryEditorTest, aDeletionReopensOnTheFirstRowAndShowsIt) {
    threeCategories();
    useEditor([&](TSetCategoryForm* e) {
        ClickCentre(e->btLast);
        // Unlike Ctrl+Delete in the grid, this button reopens the query, so the dataset lands on
        // the first row and not beside the deleted one.
        remove(e);
        EXPECT_EQ(current(), "1|同学");
        EXPECT_EQ(shown(e), "同学|大学") << "the edits show the row now current";
        // So a following change writes the row it shows.
        typeInto(e->Mask, "中学");
        change(e);
    });
    EXPECT_EQ(stored(), (Rows{"1|同学|中学", "2|同事|公司"}));
}

TEST_F(CategoryEditorTest, aChangeOrDeletionNotConfirmedChangesNothing) {
    threeCategories();
    useEditor([&](TSetCategoryForm* e) {
        // The typed name differs from the stored one, so a change that went through in spite of
        // the answer would show in the stored rows.
        typeInto(e->Category, "不存");
        // The empty answer closes the box through its frame, which must count as No.
        for (const char* answer : {"&No", ""}) {
            change(e, answer);
            remove(e, answer);
        }
        EXPECT_EQ(current(), "1|同学");
    });
    EXPECT_EQ(stored(), (Rows{"1|同学|大学", "2|同事|公司", "3|朋友|老友"}));
}

TEST_F(CategoryEditorTest, ctrlDeleteAsksAndOkDeletesWithoutReopening) {
    threeCategories();
    useEditor([&](TSetCategoryForm* e) {
        ClickCentre(e->btNext);
        typeInto(e->Category, "键入");
        e->DBGrid1->SetFocus();
        {
            ModalAnswer cancel([](ModalWindow& w) {
                EXPECT_EQ(w.Caption(), "Confirm");
                EXPECT_EQ(w.Text(), "Delete record?");
                EXPECT_EQ(w.Buttons(), (std::vector<String>{"OK", "Cancel"}));
                w.Press("Cancel");
            });
            PressKey(VK_DELETE, ssCtrl);
        }
        EXPECT_EQ(adodm->Category->RecordCount(), 3);
        // The box took the activation with it, and the second Ctrl+Delete needs the editor active
        // to reach the grid.
        activate(e);
        {
            ModalAnswer ok([](ModalWindow& w) { w.Press("OK"); });
            PressKey(VK_DELETE, ssCtrl);
        }
        EXPECT_EQ(adodm->Category->RecordCount(), 2);
        EXPECT_EQ(current(), "3|朋友") << "the row that followed the deleted one";
        // The grid deletes on the dataset directly, past the editor's own buttons, so the typed
        // name and the remark of the deleted row stay in the edits.
        EXPECT_EQ(shown(e), "键入|公司") << "the edits keep their text";
    });
    EXPECT_EQ(stored(), (Rows{"1|同学|大学", "3|朋友|老友"}));
}

// ---- a write the database refuses ---------------------------------------------------------------------

TEST_F(CategoryEditorTest, aRefusedAddLeavesNothingPendingAndKeepsAddEnabled) {
    threeCategories();
    // The trigger makes SQLite abort every insert, which gives a refusal by the database itself.
    // Its text, "refused", is looked for in the error box.
    exec("CREATE TRIGGER refuse BEFORE INSERT ON Category BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    useEditor([&](TSetCategoryForm* e) {
        ClickCentre(e->btNew);
        typeInto(e->Category, "家人");
        {
            ModalAnswer error([](ModalWindow& w) {
                EXPECT_EQ(w.Icon(), ModalIcon::Error);
                EXPECT_NE(w.Text().find("refused"), String::npos) << w.Text();
                w.Press("OK");
            });
            ClickCentre(e->btAdd);
        }
        EXPECT_TRUE(e->btAdd->Enabled()) << "the same button tries again";
        EXPECT_EQ(shown(e), "家人|大学");
        // The failed row has been withdrawn from the dataset as well: it is browsing again and
        // counts 3 rows, not 4. A pending row would be posted by the move below.
        EXPECT_EQ(adodm->Category->State(), dsBrowse) << "nothing pending";
        EXPECT_EQ(adodm->Category->RecordCount(), 3);
        // Moving afterwards writes nothing later.
        ClickCentre(e->btLast);
    });
    exec("DROP TRIGGER refuse;");
    EXPECT_EQ(stored(), (Rows{"1|同学|大学", "2|同事|公司", "3|朋友|老友"}));
}

TEST_F(CategoryEditorTest, aRefusedChangeLeavesNothingPendingAndKeepsTheEdits) {
    threeCategories();
    // Here only updates are aborted. The edits keep 改名 so that the user can try again, while the
    // dataset drops the change.
    exec("CREATE TRIGGER refuse BEFORE UPDATE ON Category BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    useEditor([&](TSetCategoryForm* e) {
        typeInto(e->Category, "改名");
        change(e, "&Yes", [](ModalWindow& w) {
            EXPECT_EQ(w.Icon(), ModalIcon::Error);
            EXPECT_NE(w.Text().find("refused"), String::npos) << w.Text();
            w.Press("OK");
        });
        EXPECT_EQ(shown(e), "改名|大学");
        EXPECT_EQ(adodm->Category->State(), dsBrowse);
        ClickCentre(e->btNext);
    });
    EXPECT_EQ(stored(), (Rows{"1|同学|大学", "2|同事|公司", "3|朋友|老友"}));
}

TEST_F(CategoryEditorTest, aChangeOfACategoryAnotherProgramChangedShowsItAsStored) {
    threeCategories();
    useEditor([&](TSetCategoryForm* e) {
        ClickCentre(e->btNext);
        // Written past the dataset, which still holds 同事 for ID 2. That difference from the stored
        // row is how the change is found to be in conflict.
        exec("UPDATE Category SET SmallCate = '老同事' WHERE ID = 2;");
        typeInto(e->Category, "新同事");
        change(e, "&Yes", [](ModalWindow& w) {
            EXPECT_EQ(w.Text(), "记录没有保存: 另一个程序已经修改了这条记录!\n现在显示的是它保存在数据库中的内容, 请核对后重新修改!");
            w.Press("OK");
        });
        // The typed 新同事 is replaced by what is stored, so the user sees the other program's text
        // before overwriting it.
        EXPECT_EQ(shown(e), "老同事|公司");
        EXPECT_EQ(current(), "2|老同事");
        // The user's next change goes to that category, over what is stored now.
        typeInto(e->Category, "新同事");
        // The dataset now holds 老同事, the same as the table, so this change meets no conflict and
        // goes through.
        change(e);
    });
    EXPECT_EQ(stored(), (Rows{"1|同学|大学", "2|新同事|公司", "3|朋友|老友"}));
}

}  // namespace
