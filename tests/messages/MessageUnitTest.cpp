// The message board as a user meets it: opened from the main window's
// "短信息" item over a real database file, inputs typed, buttons clicked,
// boxes answered. The database is checked with SQLite directly.
#include "messages/MessageUnit.h"

#include "app/MainUnit.h"
#include "contacts/DataMain.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/ScratchDatabase.h"
#include "tests/support/Snapshot.h"
#include "tests/support/TestApplication.h"
#include "tests/support/UserInput.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QWidget>

#include <algorithm>
#include <filesystem>
#include <memory>

namespace fs = std::filesystem;

namespace {

// ---- the database file, read and written behind the program's back ------------------

// The six columns the inputs show, in the record routines' order.
const char* const kColumns[] = {"节日", "对象", "作者、来源", "地址", "日期", "内容"};

// A contacts file made from the schema, with a raw connection to it.
class Database {
public:
    // raw_ makes the file and opens it before db_ asks it for the handle. This works because
    // members initialise in the order they are declared below, so raw_ has to stay above db_.
    explicit Database(const std::string& file)
        : file_(file), raw_(MakeContactsDatabase(file)), db_(raw_.handle()) {}

    void exec(const std::string& sql) { raw_.exec(sql); }

    // Adds a message whose six columns are the tag followed by the column's name.
    long long insert(const std::string& tag) {
        // Failures here are reported with EXPECT, which lets the function still return a value;
        // the ASSERT macros need a void function.
        sqlite3_stmt* s = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db_,
                                     "INSERT INTO MyMessage (节日, 对象, \"作者、来源\", 地址, 日期, 内容) "
                                     "VALUES (?, ?, ?, ?, ?, ?)",
                                     -1, &s, nullptr),
                  SQLITE_OK);
        // SQLite numbers parameters from 1, hence i + 1. The bound text is a temporary that dies
        // at the end of the statement, so SQLITE_TRANSIENT is needed to make SQLite take its own
        // copy before the step below reads it.
        for (int i = 0; i < 6; ++i)
            sqlite3_bind_text(s, i + 1, (tag + kColumns[i]).c_str(), -1, SQLITE_TRANSIENT);
        EXPECT_EQ(sqlite3_step(s), SQLITE_DONE);
        sqlite3_finalize(s);
        return sqlite3_last_insert_rowid(db_);
    }

    // Every message in ID order: its six values joined by "|".
    std::vector<std::string> messages() {
        return QueryRows(file_, "SELECT 节日, 对象, \"作者、来源\", 地址, 日期, 内容 FROM MyMessage ORDER BY ID");
    }
    std::string lastId() { return raw_.text("SELECT max(ID) FROM MyMessage"); }

    // The tags of the stored messages, in ID order.
    std::vector<std::string> tags() {
        // SQLite's length() counts characters, not bytes, and the column name 节日 is two of them:
        // "甲节日" has length 3, so substr keeps 1 character, "甲". The result is a tag only for rows
        // whose festival ends in that name, as insert() writes them.
        return QueryRows(file_, "SELECT substr(节日, 1, length(节日) - 2) FROM MyMessage ORDER BY ID");
    }

private:
    std::string file_;
    RawDatabase raw_;
    // Borrowed from raw_, which owns the connection; nothing here closes it.
    sqlite3* db_;
};

// A rectangle as "left,top-right,bottom", for readable comparisons.
std::string placeOf(const TRect& r) {
    // For example, {33, 6, 113, 34} becomes "33,6-113,34". Comparing strings makes a failed
    // expectation print both rectangles in full.
    return std::to_string(r.Left) + "," + std::to_string(r.Top) + "-" + std::to_string(r.Right) + "," +
           std::to_string(r.Bottom);
}

// ---- user actions ---------------------------------------------------------------------------

std::unique_ptr<ModalAnswer> expectConfirmation(const String& answer) {
    // The answer is captured by value because the handler runs later, when the box opens. The
    // caller has to keep the returned object alive across the click that raises the box. An empty
    // answer closes the box without pressing a button.
    return std::make_unique<ModalAnswer>([answer](ModalWindow& w) {
        EXPECT_EQ(w.Caption(), "Confirm");
        EXPECT_EQ(w.Text(), "确实要删除记录吗?");
        EXPECT_EQ(w.Icon(), ModalIcon::Question);
        EXPECT_EQ(w.Buttons(), (std::vector<String>{"&Yes", "&No"}));
        EXPECT_EQ(w.DefaultButton(), "&Yes");
        if (answer.empty()) w.Close();
        else w.Press(answer);
    });
}

// ---- the fixture: the program's data module and main window over a test database -----------

class MessageBoardTest : public ::testing::Test {
protected:
    void SetUp() override {
        db_ = std::make_unique<Database>(folder_.file("Kelvaro.mdb"));

        // The data module comes before the main window, and the connection is redirected only
        // after both exist, so the test folder's database replaces whatever they were set up with.
        app_->CreateForm(adodm);
        {
            // Creating the main window can raise a box when no database file lies beside the
            // executable. The answerer is prepared only in that case, and the inner scope ends its
            // life as soon as the window exists.
            std::unique_ptr<ModalAnswer> noDatabase;
            if (!fs::exists(fs::path(Application->ExeName()).parent_path() / "Kelvaro.mdb"))
                noDatabase = std::make_unique<ModalAnswer>([](ModalWindow& w) { w.Press("OK"); });
            app_->CreateForm(MainForm);
        }
        MainForm->Show();
        TADOConnection* conn = adodm->Conn;
        // The connection is closed while its string changes, then reopened on the scratch file.
        // The message table is activated last, since it reads through that connection.
        conn->SetConnected(false);
        conn->SetConnectionString("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + folder_.file("Kelvaro.mdb") +
                                  ";Persist Security Info=False");
        conn->SetConnected(true);
        adodm->DoMessage->SetActive(true);
    }

    // The user's click on the main window's "短信息" item.
    TMessageForm* openBoard() {
        // Rows written behind the program's back show once the table reopens.
        adodm->DoMessage->SetActive(false);
        // Reopening also puts the cursor back on the first row, which is why tests can count on
        // the first message being shown. It has to happen before the click, because the board
        // fills its inputs when it is created.
        adodm->DoMessage->SetActive(true);
        MainForm->Message1->Click();
        EXPECT_NE(MessageForm, nullptr);
        // Each click can produce a new board, so the fixture's pointer is refreshed here and the
        // helpers below then act on the latest one.
        b_ = MessageForm;
        activateMainWindow();
        return b_;
    }

    // The board is docked inside the main window, so it is the main window that must be active for
    // keys and focus to reach the board's controls. Processing events lets the activation take
    // effect before the test goes on.
    void activateMainWindow() {
        WidgetOf(MainForm)->activateWindow();
        QCoreApplication::processEvents();
    }

    // The six inputs' texts, in the record routines' order.
    std::vector<String> inputs() {
        // Edit5, the date, comes after Edit4 and before the memo, matching kColumns. This order
        // lets the result be compared directly with shown().
        return {b_->Edit1->Text(), b_->Edit2->Text(), b_->Edit3->Text(),
                b_->Edit4->Text(), b_->Edit5->Text(), b_->Memo1->Text()};
    }
    // What the inputs show for a message inserted with this tag.
    static std::vector<String> shown(const std::string& tag) {
        // For the tag "甲" this gives "甲节日", "甲对象" and so on, the same values that
        // Database::insert() stores.
        std::vector<String> out;
        for (const char* c : kColumns) out.push_back(tag + c);
        return out;
    }
    // The tag of the message the dataset's current row holds.
    String currentTag() {
        // Cuts the column name off the end of the festival, so "甲节日" gives "甲". It needs a current
        // row written by insert().
        String festival = adodm->DoMessage->FieldByName("节日")->AsString();
        return festival.substr(0, festival.size() - String("节日").size());
    }

    // A click on a data cell of a row (1-based among the rows on the screen).
    void clickRow(int row) {
        // Row 0 holds the titles and column 0 the indicator, so data rows start at 1 and column 2
        // is the second data column.
        TRect r = b_->DBGrid1->CellRect(2, row);
        // An empty rectangle means the cell is not visible. The ASSERT leaves only this helper, so
        // the calling test carries on after the failure.
        ASSERT_GT(r.Right, r.Left) << "row " << row << " is not on the screen";
        ClickMouse(b_->DBGrid1, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    }

    // The answerer has to exist before the click, because the click does not return until the
    // confirmation box has been answered.
    void deleteConfirmed() {
        auto yes = expectConfirmation("&Yes");
        ClickCentre(b_->btDelete);
    }

    // Declared first, so it runs last: no global names a freed window.
    struct ResetGlobals {
        ~ResetGlobals() {
            MessageForm = nullptr;
            MainForm = nullptr;
            adodm = nullptr;
        }
    } resetGlobals_;
    TestApplication app_;
    ScratchFolder folder_{"kelvaro"};
    // Declared after folder_, so it is destroyed first and the raw connection is closed before the
    // scratch folder goes away.
    std::unique_ptr<Database> db_;
    // Not owned. It stays null until a board has been opened, which some tests use to open the
    // board only once.
    TMessageForm* b_ = nullptr;
};

// ---- the window and its layout ------------------------------------------------------------

TEST_F(MessageBoardTest, theToolBarHoldsTheSevenButtonsSideBySide) {
    openBoard();
    struct Button {
        // Pointers to members let the table name buttons without a form; b_->* picks the actual
        // button in the loop.
        TBitBtn* TMessageForm::*button;
        const char* caption;
        bool enabled;
    } buttons[] = {
        {&TMessageForm::btFirst, "第一条", true}, {&TMessageForm::btPrior, "上一条", true},
        {&TMessageForm::btNext, "下一条", true},  {&TMessageForm::btLast, "最后一条", true},
        {&TMessageForm::btNew, "新增加", true},   {&TMessageForm::btAdd, "增加", false},
        {&TMessageForm::btDelete, "删除", true},
    };
    EXPECT_EQ(b_->ToolBar1->Align(), alTop);
    EXPECT_EQ(b_->ToolBar1->Height(), 29);
    for (int i = 0; i < 7; ++i) {
        TBitBtn* b = b_->*buttons[i].button;
        SCOPED_TRACE(buttons[i].caption);
        EXPECT_EQ(b->Parent(), b_->ToolBar1);
        EXPECT_EQ(b->Caption(), buttons[i].caption);
        EXPECT_EQ(b->Enabled(), buttons[i].enabled);
        EXPECT_TRUE(b->Glyph().Empty());
        // The buttons are 60 pixels wide and 22 high, with no gaps: the third (i = 2) spans 120 to
        // 180, from 2 down to 24.
        EXPECT_EQ(placeOf(b->BoundsRect()), placeOf({60 * i, 2, 60 * i + 60, 24}));
    }
}

TEST_F(MessageBoardTest, theInputRowHasItsLabelsBorderlessInputsAndFonts) {
    openBoard();
    struct Input {
        TLabel* TMessageForm::*label;
        // The rows run from left to right as on the screen, which is why Label7 and Edit5, the
        // date, stand second.
        const char* caption;
        TPoint labelAt;
        TEdit* TMessageForm::*edit;
        TRect bounds;
        bool large;
    } row[] = {
        {&TMessageForm::Label1, "节日", {8, 14}, &TMessageForm::Edit1, {33, 6, 113, 34}, true},
        {&TMessageForm::Label7, "日期", {121, 14}, &TMessageForm::Edit5, {156, 6, 236, 34}, false},
        {&TMessageForm::Label2, "对象", {239, 14}, &TMessageForm::Edit2, {274, 6, 354, 34}, true},
        {&TMessageForm::Label3, "作者", {358, 14}, &TMessageForm::Edit3, {390, 6, 470, 34}, true},
        {&TMessageForm::Label4, "地址:", {491, 14}, &TMessageForm::Edit4, {522, 6, 602, 34}, true},
        {&TMessageForm::Label6, "总数:", {626, 16}, &TMessageForm::MessageCount, {669, 11, 709, 32}, false},
    };
    for (const Input& i : row) {
        TLabel* label = b_->*i.label;
        TEdit* edit = b_->*i.edit;
        SCOPED_TRACE(edit->Name());
        EXPECT_EQ(label->Parent(), b_->Panel4);
        EXPECT_EQ(label->Caption(), i.caption);
        EXPECT_EQ(label->Left(), i.labelAt.x);
        EXPECT_EQ(label->Top(), i.labelAt.y);
        EXPECT_EQ(edit->Parent(), b_->Panel4);
        EXPECT_EQ(placeOf(edit->BoundsRect()), placeOf(i.bounds));
        EXPECT_EQ(edit->BorderStyle(), bsNone);
        // A limit of 0 means the length of the typed text is not restricted.
        EXPECT_EQ(edit->MaxLength(), 0);
        EXPECT_EQ(edit->Font().Name(), "MS Sans Serif");
        // A negative height gives the size of the characters themselves in pixels, without the
        // extra line spacing. The date and the count use the smaller font.
        EXPECT_EQ(edit->Font().Height(), i.large ? -16 : -11);
    }
    EXPECT_EQ(b_->Label7->Width(), 32) << "the date's label has a fixed width";
    EXPECT_FALSE(b_->Label7->AutoSize());
    EXPECT_FALSE(b_->MessageCount->Enabled());
    EXPECT_EQ(b_->MessageCount->Color(), clNone);
    EXPECT_EQ(b_->Memo1->Font().Height(), -16);
    EXPECT_TRUE(b_->Memo1->WordWrap());
    EXPECT_EQ(b_->Memo1->Parent(), b_->Panel3);
    EXPECT_EQ(b_->Memo1->Align(), alClient);
}

TEST_F(MessageBoardTest, theGridShowsTheSevenColumnsReadOnly) {
    db_->insert("甲");
    openBoard();
    TDBGrid* grid = b_->DBGrid1;
    EXPECT_EQ(grid->DataSource(), adodm->dsMessage);
    EXPECT_TRUE(grid->ReadOnly());
    // dgEditing is not in the set, and dgRowSelect makes the highlight cover whole rows.
    // dgConfirmDelete is present, so a deletion by keyboard would ask first if the grid allowed
    // one.
    EXPECT_EQ(grid->Options(), dgTitles | dgIndicator | dgColumnResize | dgColLines | dgRowLines | dgTabs |
                                   dgRowSelect | dgConfirmDelete | dgCancelOnExit);
    EXPECT_EQ(grid->TitleFont().Height(), -11);
    struct Col {
        const char* field;
        int width;  // 0: none stored
    } columns[] = {{"ID", 26}, {"内容", 500}, {"日期", 0}, {"节日", 30}, {"对象", 0}, {"地址", 30}, {"作者、来源", 60}};
    ASSERT_EQ(grid->Columns().Count(), 7);
    for (int i = 0; i < 7; ++i) {
        TColumn* c = grid->Columns()[i];
        EXPECT_EQ(c->FieldName(), columns[i].field);
        // No separate titles are expected: each column shows its field name as its heading.
        EXPECT_EQ(c->ShownTitle(), columns[i].field);
        EXPECT_NE(c->Field(), nullptr) << columns[i].field << " is a column of the table";
        // A column without a stored width gets one at run time, so the test asks only that it is
        // visible.
        if (columns[i].width) EXPECT_EQ(c->Width(), columns[i].width) << columns[i].field;
        else EXPECT_GT(c->Width(), 0) << columns[i].field;
    }
    // Ctrl+Delete in the read-only grid deletes nothing and asks nothing.
    grid->SetFocus();
    // The grid has to hold the focus for the key to reach it. One message is stored, so an actual
    // deletion would show up in the count below.
    PressKey(VK_DELETE, ssCtrl);
    EXPECT_EQ(db_->messages().size(), 1u);
}

TEST_F(MessageBoardTest, docked_itFillsThePanelBelowTheGrabberAndKeepsToolBarAndGridHeights) {
    openBoard();
    EXPECT_EQ(b_->Caption(), "短信息集锦");
    EXPECT_EQ(b_->HostDockSite(), MainForm->PanelBkGnd);
    // The top 12 pixels belong to the dock's grabber, which leaves the board 483 pixels of height.
    EXPECT_EQ(placeOf(b_->BoundsRect()), placeOf({0, 12, 780, 495}));
    EXPECT_EQ(placeOf(b_->ToolBar1->BoundsRect()), placeOf({0, 0, 780, 29}));
    // The grid panel keeps 301 pixels at the bottom (483 - 182) and the tool bar 29 at the top, so
    // Panel1 gets the remaining 153. Inside it, after a border of 1 pixel on each side, the memo's
    // 103 leave 48 for the input row.
    EXPECT_EQ(placeOf(b_->Panel2->BoundsRect()), placeOf({0, 182, 780, 483}));
    EXPECT_EQ(placeOf(b_->Panel1->BoundsRect()), placeOf({0, 29, 780, 182}));
    EXPECT_EQ(placeOf(b_->Panel3->BoundsRect()), placeOf({1, 49, 779, 152})) << "the memo panel keeps 103 pixels";
    EXPECT_EQ(placeOf(b_->Panel4->BoundsRect()), placeOf({1, 1, 779, 49})) << "the input row takes the rest";
    EXPECT_EQ(placeOf(b_->DBGrid1->BoundsRect()), placeOf({1, 1, 779, 300}));
    EXPECT_FALSE(MainForm->Kelvaro1->Enabled());
    EXPECT_FALSE(MainForm->Message1->Enabled());

    // Floating, it has its design size: 742 x 474 inside its frame.
    b_->ManualFloat(TRect{40, 40, 40 + b_->UndockWidth(), 40 + b_->UndockHeight()});
    EXPECT_EQ(b_->ClientWidth(), 742);
    EXPECT_EQ(b_->ClientHeight(), 474);
    // The same sums with 474 pixels: the grid panel starts at 474 - 301 = 173, and Panel1 fills 29
    // to 173.
    EXPECT_EQ(placeOf(b_->Panel1->BoundsRect()), placeOf({0, 29, 742, 173}));
    EXPECT_EQ(placeOf(b_->Panel2->BoundsRect()), placeOf({0, 173, 742, 474}));
}

TEST_F(MessageBoardTest, belowThreeHundredThirtyPixelsTheGridCoversTheInputsButNotTheToolBar) {
    db_->insert("甲");
    openBoard();
    b_->ManualFloat(TRect{40, 40, 40 + b_->UndockWidth(), 40 + b_->UndockHeight()});
    // Taken before shrinking, as the reference for the panel's unchanged height. The limit of 330
    // is the tool bar's 29 pixels plus the grid panel's 301; at 300 the panel's top comes out at
    // 300 - 301 = -1.
    TRect panel1 = b_->Panel1->BoundsRect();
    b_->SetClientHeight(300);
    ASSERT_EQ(b_->ClientHeight(), 300);
    EXPECT_EQ(placeOf(b_->ToolBar1->BoundsRect()), placeOf({0, 0, 742, 29}));
    EXPECT_EQ(placeOf(b_->Panel2->BoundsRect()), placeOf({0, -1, 742, 300})) << "301 pixels up from the bottom edge";
    EXPECT_EQ(placeOf(b_->Panel1->BoundsRect()), placeOf(panel1)) << "the input panel keeps its height";

    // What shows: the tool bar's buttons on top, the grid where the inputs were.
    QImage board = Snapshot(b_);
    QImage first = Snapshot(b_->btFirst);
    // The button starts at y = 2 on the board, so its own point (30, 11), the centre, is (30, 13)
    // there. Equal pixels mean the button is drawn over the grid panel.
    EXPECT_EQ(PixelAt(board, 30, 2 + 11), PixelAt(first, 30, 11));
    QImage grid = Snapshot(b_->DBGrid1);
    // The centre of Edit1 is converted to screen coordinates and then to those of the board and of
    // the grid, so the same spot can be read in both pictures. A match shows that the grid, not
    // the input, is visible there.
    TPoint edit1 = b_->Edit1->ClientToScreen(TPoint{40, 14});
    TPoint onBoard = b_->ScreenToClient(edit1), onGrid = b_->DBGrid1->ScreenToClient(edit1);
    EXPECT_EQ(PixelAt(board, onBoard.x, onBoard.y), PixelAt(grid, onGrid.x, onGrid.y));
}

TEST_F(MessageBoardTest, tabGoesThroughTheInputsRightToLeftThenMemoGridAndButtons) {
    db_->insert("甲");
    openBoard();
    // Tab passes over disabled controls, and this button is disabled on a freshly opened board.
    b_->btAdd->SetEnabled(true);  // so that it takes its turn
    std::vector<TWinControl*> order{b_->Edit4,   b_->Edit3,  b_->Edit2,  b_->Edit5,  b_->Edit1,
                                    b_->Memo1,   b_->DBGrid1};
    // The first control receives the focus directly, so the loop starts at 1 and presses Tab once
    // for each following control.
    b_->Edit4->SetFocus();
    for (size_t i = 1; i < order.size(); ++i) {
        PressKey(VK_TAB);
        EXPECT_TRUE(order[i]->Focused()) << "Tab number " << i << " reaches " << order[i]->Name();
    }
    // The Tab order differs from the order on the tool bar: btNew stands before btAdd there but is
    // reached last here.
    std::vector<TWinControl*> buttons{b_->btFirst, b_->btPrior, b_->btNext, b_->btLast,
                                      b_->btAdd,   b_->btDelete, b_->btNew};
    b_->btFirst->SetFocus();
    for (size_t i = 1; i < buttons.size(); ++i) {
        PressKey(VK_TAB);
        EXPECT_TRUE(buttons[i]->Focused()) << "Tab number " << i << " reaches " << buttons[i]->Name();
    }
    // It is disabled, which keeps it out of the Tab order although it sits among the inputs.
    EXPECT_FALSE(b_->MessageCount->CanFocus());
}

// ---- showing messages ---------------------------------------------------------------------

TEST_F(MessageBoardTest, anEmptyTableShowsEmptyInputsAndZeroAndTheMovesChangeNothing) {
    openBoard();
    EXPECT_EQ(inputs(), std::vector<String>(6));
    EXPECT_EQ(b_->MessageCount->Text(), "0");
    for (TBitBtn* TMessageForm::*button :
         {&TMessageForm::btFirst, &TMessageForm::btPrior, &TMessageForm::btNext, &TMessageForm::btLast}) {
        // Text is typed anew before each click, so six empty inputs afterwards prove that the
        // button refilled them rather than left them alone.
        b_->Edit1->SetText("typed");
        ClickCentre(b_->*button);
        EXPECT_EQ(inputs(), std::vector<String>(6)) << (b_->*button)->Caption();
        EXPECT_EQ(b_->MessageCount->Text(), "0");
    }
}

TEST_F(MessageBoardTest, theMoveButtonsShowTheRowTheyReachAndStopAtBothEnds) {
    for (const char* tag : {"甲", "乙", "丙"}) db_->insert(tag);
    openBoard();
    EXPECT_EQ(inputs(), shown("甲")) << "the first message at creation";
    EXPECT_EQ(b_->MessageCount->Text(), "3");
    // The steps form one path, each starting where the last ended: Prior on the first row and Next
    // on the last stay put, and the others move. Reordering the steps changes the expected rows.
    struct Step {
        TBitBtn* TMessageForm::*button;
        const char* shown;
    } steps[] = {
        {&TMessageForm::btPrior, "甲"}, {&TMessageForm::btNext, "乙"}, {&TMessageForm::btLast, "丙"},
        {&TMessageForm::btNext, "丙"},  {&TMessageForm::btPrior, "乙"}, {&TMessageForm::btFirst, "甲"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE((b_->*s.button)->Caption() + " to " + s.shown);
        // Typed text makes a refill visible even when the row does not change, as in the first
        // step.
        TypeKeys(b_->Edit4, "x");
        ClickCentre(b_->*s.button);
        EXPECT_EQ(inputs(), shown(s.shown)) << "typed text is dropped";
        EXPECT_EQ(currentTag(), s.shown);
    }
}

TEST_F(MessageBoardTest, aClickOnACellShowsItsRowAndAKeyboardMoveShowsNothing) {
    for (const char* tag : {"甲", "乙", "丙"}) db_->insert(tag);
    openBoard();
    clickRow(2);
    EXPECT_EQ(inputs(), shown("乙"));
    b_->DBGrid1->SetFocus();
    // The key moves the dataset's cursor to the third row without refilling the inputs, so the
    // current row and the shown message now differ.
    PressKey(VK_DOWN);
    EXPECT_EQ(currentTag(), "丙");
    EXPECT_EQ(inputs(), shown("乙")) << "the inputs stay on the message shown before";
    // From the current row 丙, one step back is 乙. Starting from the shown message 乙 would have led
    // to 甲.
    ClickCentre(b_->btPrior);
    EXPECT_EQ(inputs(), shown("乙")) << "the move buttons start from the current row";
}

// ---- adding ----------------------------------------------------------------------------------

TEST_F(MessageBoardTest, newEmptiesAllButTheDateAndSwapsTheTwoButtons) {
    db_->insert("甲");
    db_->insert("乙");
    openBoard();
    ClickCentre(b_->btNew);
    // The kept date belongs to the message shown before, here the first one, and becomes the
    // default for the new message.
    EXPECT_EQ(inputs(), (std::vector<String>{"", "", "", "", "甲日期", ""}));
    EXPECT_TRUE(b_->btAdd->Enabled());
    EXPECT_FALSE(b_->btNew->Enabled());
    EXPECT_EQ(db_->messages().size(), 2u) << "no row is made yet";
    // The dataset is not in insert state after btNew; the row comes into being when btAdd is
    // clicked.
    EXPECT_EQ(adodm->DoMessage->State(), dsBrowse);

    // A move refills all six inputs and leaves the buttons as they are.
    ClickCentre(b_->btNext);
    EXPECT_EQ(inputs(), shown("乙"));
    EXPECT_TRUE(b_->btAdd->Enabled());
    EXPECT_FALSE(b_->btNew->Enabled());
}

TEST_F(MessageBoardTest, addStoresTheSixInputsExactlyAsTypedAndShowsTheNewCount) {
    db_->insert("甲");
    openBoard();
    ClickCentre(b_->btNew);
    TypeKeys(b_->Edit1, " Spring ");
    b_->Edit2->SetText("全体同学");
    TypeKeys(b_->Edit3, "me");
    b_->Edit4->SetText("长沙 岳麓区");
    // Each "\n" is typed as a line break, which the memo holds as CR LF; the stored text below
    // shows this.
    TypeKeys(b_->Memo1, "line one\nline two\n\nend ");
    ClickCentre(b_->btAdd);

    EXPECT_EQ(db_->messages(), (std::vector<std::string>{
                                   "甲节日|甲对象|甲作者、来源|甲地址|甲日期|甲内容",
                                   // No trimming; the date of the message shown last; CR LF between lines.
                                   " Spring |全体同学|me|长沙 岳麓区|甲日期|line one\r\nline two\r\n\r\nend ",
                               }));
    EXPECT_EQ(b_->MessageCount->Text(), "2") << "the count includes the new message";
    EXPECT_FALSE(b_->btAdd->Enabled());
    EXPECT_TRUE(b_->btNew->Enabled());
    EXPECT_EQ(adodm->DoMessage->FieldByName("ID")->AsString(), db_->lastId()) << "the last row is current";
    EXPECT_EQ(b_->Edit1->Text(), " Spring ") << "the inputs keep the typed texts";

    // Shown again, the memo has the same lines.
    ClickCentre(b_->btFirst);
    ClickCentre(b_->btLast);
    EXPECT_EQ(b_->Memo1->Lines().Count(), 4);
    EXPECT_EQ(b_->Memo1->Text(), "line one\r\nline two\r\n\r\nend ");
    EXPECT_EQ(b_->Edit1->Text(), " Spring ");
}

TEST_F(MessageBoardTest, addOnAnEmptyTableStoresTheFirstMessage) {
    openBoard();
    ClickCentre(b_->btNew);
    b_->Edit1->SetText("春节");
    b_->Edit5->SetText("2024-02-10");
    b_->Memo1->SetText("新年快乐");
    ClickCentre(b_->btAdd);
    // The three untouched inputs between festival and date are stored as empty values, which gives
    // four bars in a row.
    EXPECT_EQ(db_->messages(), (std::vector<std::string>{"春节||||2024-02-10|新年快乐"}));
    EXPECT_EQ(b_->MessageCount->Text(), "1");
}

TEST_F(MessageBoardTest, aRefusedPostLeavesNothingPendingAndKeepsTheInputsForARetry) {
    db_->insert("甲");
    // The trigger makes each INSERT fail with the given text, and that text is expected inside the
    // error box.
    db_->exec("CREATE TRIGGER refuse BEFORE INSERT ON MyMessage BEGIN SELECT RAISE(ABORT, '磁盘已满'); END;");
    openBoard();
    ClickCentre(b_->btNew);
    b_->Edit1->SetText("中秋");
    b_->Memo1->SetText("月圆\r\n人团圆");
    // Recorded before the click and with the date that btNew kept, so the comparison covers all
    // six inputs.
    std::vector<String> typed = inputs();
    {
        auto box = ExpectErrorBox("记录没有保存: 磁盘已满\n输入的内容都还在, 可以再试一次!");
        ClickCentre(b_->btAdd);
    }
    EXPECT_EQ(adodm->DoMessage->State(), dsBrowse) << "nothing is left pending";
    EXPECT_EQ(adodm->DoMessage->RecordCount(), 1);
    EXPECT_EQ(inputs(), typed);
    EXPECT_TRUE(b_->btAdd->Enabled());
    EXPECT_FALSE(b_->btNew->Enabled());
    EXPECT_EQ(db_->messages().size(), 1u);

    // A move now writes nothing; it shows the stored message.
    ClickCentre(b_->btLast);
    EXPECT_EQ(inputs(), shown("甲"));
    EXPECT_EQ(db_->messages().size(), 1u);

    // Once the database takes it, "增加" (still enabled) stores what the inputs hold, once.
    db_->exec("DROP TRIGGER refuse");
    // The move above replaced the inputs with the stored message, so two of them are typed again.
    // The other four still hold the values of 甲, which is why these appear in the stored row.
    b_->Edit1->SetText("中秋");
    b_->Memo1->SetText("月圆\r\n人团圆");
    ClickCentre(b_->btAdd);
    ASSERT_EQ(db_->messages().size(), 2u);
    EXPECT_EQ(db_->messages()[1], "中秋|甲对象|甲作者、来源|甲地址|甲日期|月圆\r\n人团圆");
    EXPECT_EQ(b_->MessageCount->Text(), "2");
}

// ---- deleting ----------------------------------------------------------------------------------

TEST_F(MessageBoardTest, aDeletionAnsweredNoOrClosedChangesNothing) {
    for (const char* tag : {"甲", "乙"}) db_->insert(tag);
    openBoard();
    clickRow(2);
    // An empty string makes expectConfirmation close the box. Both answers run on the same board,
    // which works because neither changes anything.
    for (const char* answer : {"&No", ""}) {
        SCOPED_TRACE(*answer ? answer : "box closed");
        {
            auto box = expectConfirmation(answer);
            ClickCentre(b_->btDelete);
        }
        EXPECT_EQ(db_->tags(), (std::vector<std::string>{"甲", "乙"}));
        EXPECT_EQ(currentTag(), "乙");
        EXPECT_EQ(inputs(), shown("乙"));
        EXPECT_EQ(b_->MessageCount->Text(), "2");
    }
}

TEST_F(MessageBoardTest, deletingOnAnEmptyTableShowsTheDatasetError) {
    openBoard();
    {
        // Both answerers are prepared before the one click, because the two boxes follow each
        // other inside it: the question first, then the error raised by the confirmed deletion.
        auto yes = expectConfirmation("&Yes");
        auto error = ExpectErrorBox("DoMessage: Cannot perform this operation on an empty dataset.");
        ClickCentre(b_->btDelete);
    }
    EXPECT_EQ(b_->MessageCount->Text(), "0");
}

// One deletion from a table of five messages and what is expected to remain.
struct DeleteCase {
    const char* what;
    int row;            // the row deleted, 1-based
    const char* shown;  // the message shown and current afterwards
    std::vector<std::string> left;
};

TEST_F(MessageBoardTest, afterADeletionTheShownMessageIsTheCurrentOne) {
    // The message after the deleted one takes its place; when the last is deleted, the one before
    // it does. Deleting row 3 shows 丁, the old fourth, and deleting row 5 also shows 丁.
    const DeleteCase cases[] = {
        {"the first of five", 1, "乙", {"乙", "丙", "丁", "戊"}},
        {"the third of five", 3, "丁", {"甲", "乙", "丁", "戊"}},
        {"the last of five", 5, "丁", {"甲", "乙", "丙", "丁"}},
    };
    for (const DeleteCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The rows are replaced through the raw connection, so the table is reopened below to read
        // them. Each case thus starts with five messages, whatever the previous one left.
        db_->exec("DELETE FROM MyMessage");
        for (const char* tag : {"甲", "乙", "丙", "丁", "戊"}) db_->insert(tag);
        adodm->DoMessage->SetActive(false);
        adodm->DoMessage->SetActive(true);
        // The board is opened for the first case and reused afterwards; clickRow then brings its
        // inputs in line with the new rows.
        if (!b_) openBoard();
        clickRow(c.row);
        deleteConfirmed();
        EXPECT_EQ(db_->tags(), c.left);
        EXPECT_EQ(inputs(), shown(c.shown));
        EXPECT_EQ(b_->MessageCount->Text(), "4");
        EXPECT_EQ(currentTag(), c.shown) << "the grid marks the message the inputs show";

        // A second deletion removes the message the user sees.
        deleteConfirmed();
        // The shown message is not selected again before this second deletion, so its absence here
        // proves that the row on display and the row deleted are the same. Two of five are gone,
        // leaving three.
        std::vector<std::string> twice = db_->tags();
        EXPECT_EQ(std::count(twice.begin(), twice.end(), std::string(c.shown)), 0);
        EXPECT_EQ(twice.size(), 3u);
    }
}

TEST_F(MessageBoardTest, ofTwoMessagesEitherDeletedLeavesTheOtherShown) {
    // With two messages, deleting row 1 moves on to 乙 and deleting row 2 falls back to 甲, so both
    // directions are covered.
    for (int row : {1, 2}) {
        SCOPED_TRACE(row);
        db_->exec("DELETE FROM MyMessage");
        db_->insert("甲");
        db_->insert("乙");
        adodm->DoMessage->SetActive(false);
        adodm->DoMessage->SetActive(true);
        if (!b_) openBoard();
        clickRow(row);
        deleteConfirmed();
        const char* other = row == 1 ? "乙" : "甲";
        EXPECT_EQ(inputs(), shown(other));
        EXPECT_EQ(currentTag(), other);
        EXPECT_EQ(b_->MessageCount->Text(), "1");
    }
}

// ---- the window's life ---------------------------------------------------------------------------

TEST_F(MessageBoardTest, closingEnablesBothItemsAndTheNextClickStartsAfresh) {
    db_->insert("甲");
    db_->insert("乙");
    // Kept separately because the second openBoard() replaces both b_ and MessageForm.
    TMessageForm* first = openBoard();
    // The board is left on the last message with its buttons swapped, so the second board can be
    // told apart from one that inherited this state.
    ClickCentre(first->btLast);
    ClickCentre(first->btNew);
    first->Close();
    EXPECT_TRUE(MainForm->Kelvaro1->Enabled());
    EXPECT_TRUE(MainForm->Message1->Enabled());
    EXPECT_FALSE(first->Visible()) << "closing hides the board";
    // The application still owns the closed form, so the pointer remains valid for the check at
    // the end of the test.
    EXPECT_EQ(first->Owner(), app_.get()) << "and keeps it";

    // Opening again creates another form and reopens the table, which returns to the first
    // message.
    TMessageForm* second = openBoard();
    ASSERT_NE(second, first);
    EXPECT_EQ(inputs(), shown("甲"));
    EXPECT_FALSE(second->btAdd->Enabled());
    EXPECT_TRUE(second->btNew->Enabled());
    EXPECT_EQ(second->HostDockSite(), MainForm->PanelBkGnd);
    EXPECT_FALSE(first->Visible());
}

TEST_F(MessageBoardTest, aClosedTableAtCreationShowsTheErrorAndKeepsTheDesignTexts) {
    // The item is clicked directly here, since openBoard() would reopen the table. For the same
    // reason b_ is set by hand afterwards.
    adodm->DoMessage->SetActive(false);
    {
        auto error = ExpectErrorBox("DoMessage: Cannot perform this operation on a closed dataset.");
        MainForm->Message1->Click();
    }
    b_ = MessageForm;
    ASSERT_NE(b_, nullptr);
    EXPECT_EQ(b_->HostDockSite(), MainForm->PanelBkGnd) << "the board is still docked";
    EXPECT_TRUE(b_->Showing());
    // The failed creation leaves the inputs with the texts from the form's design; the date's is
    // empty.
    EXPECT_EQ(inputs(), (std::vector<String>{"Edit1", "Edit2", "Edit3", "Edit4", "", "Memo1"}));
    EXPECT_EQ(b_->MessageCount->Text(), "MessageCount");
    EXPECT_FALSE(MainForm->Message1->Enabled());

    // The move buttons fail the same way.
    {
        auto error = ExpectErrorBox("DoMessage: Cannot perform this operation on a closed dataset.");
        ClickCentre(b_->btNext);
    }
    // The failed move stops before it changes the first input, which still has its design text.
    EXPECT_EQ(b_->Edit1->Text(), "Edit1");
}

}  // namespace
