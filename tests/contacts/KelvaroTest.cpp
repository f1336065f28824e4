// The contacts window as a user meets it: opened from the main window's
// "Kelvaro" item over a real database file, inputs typed, buttons clicked,
// boxes answered. The database is checked with SQLite directly.
#include "contacts/Kelvaro.h"

#include "app/MainUnit.h"
#include "contacts/DataMain.h"
#include "contacts/SelectDBLCBUnit.h"
#include "contacts/SelectDateUnit.h"
#include "contacts/SelectUnit.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/ScratchDatabase.h"
#include "tests/support/Snapshot.h"
#include "tests/support/TestApplication.h"
#include "tests/support/UserInput.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QWidget>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// ---- the database file, read and written behind the program's back ------------------

using Row = std::map<std::string, std::optional<std::string>>;

// A contacts file made from the schema, with a raw connection to it.
class Database {
public:
    explicit Database(const std::string& file) : raw_(MakeContactsDatabase(file)), db_(raw_.handle()) {}

    void exec(const std::string& sql) { raw_.exec(sql); }

    // Adds a contact with these columns (the others stay null); returns its ID.
    long long insert(const std::vector<std::pair<std::string, std::string>>& values) {
        // Both lists grow in step, so column n meets mark n: two pairs give "姓名", "类别" and ?, ?.
        // The column names stand in double quotes because a name such as E-Mail would otherwise be
        // read as a subtraction.
        std::string columns, marks;
        for (const auto& [column, value] : values) {
            columns += (columns.empty() ? "\"" : ", \"") + column + "\"";
            marks += marks.empty() ? "?" : ", ?";
        }
        // SQLite has no form with an empty column list, so a contact without any given column is
        // added with DEFAULT VALUES. This is how a test gets a row that holds little more than its
        // ID.
        std::string sql = values.empty() ? "INSERT INTO AllPerson DEFAULT VALUES"
                                         : "INSERT INTO AllPerson (" + columns + ") VALUES (" + marks + ")";
        sqlite3_stmt* s = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db_, sql.c_str(), -1, &s, nullptr), SQLITE_OK) << sql;
        // SQLite numbers parameters from 1, hence i + 1. Each value is bound as text up to its
        // terminating zero, and SQLITE_TRANSIENT makes SQLite take its own copy.
        for (size_t i = 0; i < values.size(); ++i)
            sqlite3_bind_text(s, static_cast<int>(i + 1), values[i].second.c_str(), -1, SQLITE_TRANSIENT);
        // An INSERT is finished in a single step. The checks here are EXPECT and not ASSERT,
        // because ASSERT returns without a value and cannot stand in a function that returns one;
        // the statement is therefore finalized after a failure too.
        EXPECT_EQ(sqlite3_step(s), SQLITE_DONE);
        sqlite3_finalize(s);
        // The tests use this rowid as the contact's ID, which holds as long as ID is the table's
        // integer primary key.
        return sqlite3_last_insert_rowid(db_);
    }

    // Every contact, in ID order, every column by name (ID as text).
    std::vector<Row> contacts() {
        std::vector<Row> rows;
        sqlite3_stmt* s = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db_, "SELECT * FROM AllPerson ORDER BY ID", -1, &s, nullptr), SQLITE_OK);
        while (sqlite3_step(s) == SQLITE_ROW) {
            Row row;
            for (int c = 0; c < sqlite3_column_count(s); ++c) {
                // SQLite returns a null pointer for a null column. It becomes nullopt, so a test
                // can tell null from an empty text. The pointer is valid only until the next step,
                // so the text is copied into the row at once.
                const unsigned char* text = sqlite3_column_text(s, c);
                row[sqlite3_column_name(s, c)] =
                    text ? std::optional<std::string>(reinterpret_cast<const char*>(text)) : std::nullopt;
            }
            rows.push_back(std::move(row));
        }
        sqlite3_finalize(s);
        return rows;
    }

    // A column's stored value exactly: its type and its bytes in hex.
    std::string cell(long long id, const std::string& column) {
        // For a text A this yields "text:41", and for null "null:", since hex of null is empty.
        // Comparing these strings also shows a change of type or of bytes that are not valid
        // UTF-8, which a comparison of plain texts could blur.
        std::string sql = "SELECT typeof(\"" + column + "\") || ':' || hex(\"" + column + "\") FROM AllPerson WHERE ID = " +
                          std::to_string(id);
        sqlite3_stmt* s = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db_, sql.c_str(), -1, &s, nullptr), SQLITE_OK) << sql;
        // Stays when no row has this ID. It cannot be confused with a real result, because those
        // contain the colon put in by the statement.
        std::string out = "<none>";
        if (sqlite3_step(s) == SQLITE_ROW) out = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        sqlite3_finalize(s);
        return out;
    }

    // Reads the table afresh on each call and searches it in memory, so the result is what is
    // stored now. An unknown ID is recorded as a failure and gives an empty row; the calling test
    // goes on.
    Row contact(long long id) {
        for (Row& row : contacts())
            if (row["ID"] == std::to_string(id)) return row;
        ADD_FAILURE() << "no contact " << id;
        return {};
    }

private:
    RawDatabase raw_;
    // Borrowed from raw_ and not closed here. It must stay declared below raw_, because members
    // are initialised in the order of their declaration and the handle is read from raw_.
    sqlite3* db_;
};

// ---- the 39 columns and the inputs that show them, as the window's user sees them -------

struct Column {
    const char* name;
    // The component's name, which input() hands to FindComponent(). A control renamed in the
    // window has to be renamed here as well.
    const char* input;
};

// The order has no meaning for the tests, which go by name; the grid's order is checked against a
// list of its own. ID is part of the table, so a loop that writes or empties inputs has to skip it
// by name.
const Column kColumns[] = {
    {"ID", "Edit_ID"},           {"姓名", "Edit_name"},        {"类别", "Edit_Category"},  {"出生日期", "Edit_Birth"},
    {"属相", "Edit_ShuXiang"},   {"年龄", "Edit_Age"},         {"性别", "Edit_Sex"},       {"血型", "Edit_XueXing"},
    {"身高", "Edit_Height"},     {"体重", "Edit_Weight"},      {"毕业时间", "Edit11"},     {"毕业院校", "Edit_School"},
    {"专业", "Edit13"},          {"学历", "Edit14"},           {"移动电话", "Edit_Mobile"}, {"QQ", "Edit_QQ"},
    {"E-Mail", "Edit_Email"},    {"固定电话", "Edit_Tel"},     {"籍贯", "Edit19"},         {"目前住址", "Edit_Addres"},
    {"特长", "Edit21"},          {"性格", "Edit22"},           {"特征", "Edit23"},         {"爱好", "Edit24"},
    {"行业", "Edit25"},          {"工作单位", "Edit_Company"}, {"工作地址", "Edit_ComAdd"}, {"职务", "Edit28"},
    {"办公电话", "Edit_Office"}, {"传真", "Edit_Fax"},         {"网址", "Edit_Http"},      {"结识时间", "Edit_SeeTime"},
    {"结识地点", "Edit_SeeAdd"}, {"结识原因", "Edit_SeeWhy"},  {"关系", "Edit35"},         {"简历", "Memo_List"},
    {"交往关系史", "Memo_History"}, {"备注", "Memo_Mask"},     {"评语", "Memo_1"},
};

// The inputs whose tooltip shows the text of the last contact shown.
const char* const kMirrored[] = {"Edit_name",    "Edit_School", "Edit_Mobile", "Edit_QQ",     "Edit_Email",   "Edit_Tel",
                                 "Edit19",       "Edit_Addres", "Edit21",      "Edit22",      "Edit23",       "Edit24",
                                 "Edit25",       "Edit_Company", "Edit_ComAdd", "Edit28",     "Edit_Office",  "Edit_Fax",
                                 "Edit_Http",    "Edit_SeeAdd", "Edit_SeeWhy", "Edit35"};

// The parameter is a std::string, so == compares characters. Two char pointers would be compared
// by address.
bool isMirrored(const std::string& input) {
    for (const char* m : kMirrored)
        if (input == m) return true;
    return false;
}

// Tries the three kinds of input in turn. A null pointer fails each cast and ends in the recorded
// failure with the name "none", so the result of a failed lookup can be passed in without being
// dereferenced.
String textOf(TComponent* input) {
    if (auto* e = dynamic_cast<TEdit*>(input)) return e->Text();
    if (auto* c = dynamic_cast<TComboBox*>(input)) return c->Text();
    if (auto* m = dynamic_cast<TMemo*>(input)) return m->Text();
    ADD_FAILURE() << "not an input: " << (input ? input->Name() : "none");
    return {};
}

// Each return hands on the void result of SetText() and so ends the function. The failure line is
// reached only when the component is none of the three kinds, or null.
void setTextOf(TComponent* input, const String& text) {
    if (auto* e = dynamic_cast<TEdit*>(input)) return e->SetText(text);
    if (auto* c = dynamic_cast<TComboBox*>(input)) return c->SetText(text);
    if (auto* m = dynamic_cast<TMemo*>(input)) return m->SetText(text);
    ADD_FAILURE() << "not an input: " << (input ? input->Name() : "none");
}

// A distinct value for every column; the memo columns get several lines.
std::string valueFor(const Column& column, const std::string& tag) {
    // With the tag 甲, the column QQ gets 甲QQ值 and the name gets 甲名字, well inside the ten
    // characters to which a changed name is cut. A memo text starts and ends with the tag, so a
    // lost last line is noticed. Its lines are parted by \r\n, the form in which the memos are
    // compared.
    std::string name = column.name;
    if (name == "姓名") return tag + "名字";
    if (name == "简历" || name == "交往关系史" || name == "备注" || name == "评语")
        return tag + name + "第一行\r\n第二行\r\n" + tag;
    return tag + name + "值";
}

// Leaves ID out so that the database assigns it, and gives the other 38 columns in the form
// insert() takes. Contacts with different tags differ in each of these columns, which lets a test
// see from a single input whose contact is shown.
std::vector<std::pair<std::string, std::string>> fullContact(const std::string& tag) {
    std::vector<std::pair<std::string, std::string>> values;
    for (const Column& c : kColumns)
        if (std::string(c.name) != "ID") values.emplace_back(c.name, valueFor(c, tag));
    return values;
}

// ---- user actions ---------------------------------------------------------------------------

// What a box should be and how the user answers it.
std::unique_ptr<ModalAnswer> expectConfirmation(const String& question, const String& answer) {
    // The check runs later, when the box is open, so question and answer are captured by copy. The
    // tests create the returned object before the click that opens the box, because that click
    // does not return until the box has been answered.
    return std::make_unique<ModalAnswer>([question, answer](ModalWindow& w) {
        EXPECT_EQ(w.Caption(), "Confirm");
        EXPECT_EQ(w.Text(), question);
        EXPECT_EQ(w.Icon(), ModalIcon::Question);
        EXPECT_EQ(w.Buttons(), (std::vector<String>{"&Yes", "&No"}));
        EXPECT_EQ(w.DefaultButton(), "&Yes");
        // An empty answer stands for closing the box without pressing a button; kRefusals uses it
        // to check that closing counts as a refusal.
        if (answer.empty()) w.Close();
        else w.Press(answer);
    });
}

std::unique_ptr<ModalAnswer> expectCheckMessage(const String& message) {
    // The box has the caption and icon of a question but a single button, so there is nothing to
    // decline. It serves the messages of the input check and the notice that a contact is no
    // longer in the list.
    return std::make_unique<ModalAnswer>([message](ModalWindow& w) {
        EXPECT_EQ(w.Caption(), "Confirm");
        EXPECT_EQ(w.Text(), message);
        EXPECT_EQ(w.Icon(), ModalIcon::Question);
        EXPECT_EQ(w.Buttons(), (std::vector<String>{"&Yes"}));
        w.Press("&Yes");
    });
}

// ---- the fixture: the program's data module and main window over a test database -----------

class ContactsWindowTest : public ::testing::Test {
protected:
    // The order matters: the database file has to exist before connectToTestDatabase() opens it,
    // and the data module has to be created before its connection and queries can be used.
    // CreateForm() fills the globals adodm and MainForm that the rest of the fixture works
    // through.
    void SetUp() override {
        db_ = std::make_unique<Database>(dir_ + "/Kelvaro.mdb");

        app_->CreateForm(adodm);
        {
            // The main window connects to the database beside the program;
            // without one there it shows the engine's error, as at a real start.
            std::unique_ptr<ModalAnswer> noDatabase;
            // The answer must be in place before CreateForm(), because the error box opens while
            // the main window is being created. With a file beside the program no box is expected,
            // and the pointer stays null.
            if (!fs::exists(fs::path(Application->ExeName()).parent_path() / "Kelvaro.mdb"))
                noDatabase = std::make_unique<ModalAnswer>([](ModalWindow& w) { w.Press("OK"); });
            app_->CreateForm(MainForm);
        }
        MainForm->Show();
        connectToTestDatabase();
    }

    // What the main window's start-up does, on this test's file.
    void connectToTestDatabase() {
        TADOConnection* conn = adodm->Conn;
        // The string is set already if the main window has connected to a file beside the program.
        // That connection is closed and cleared first, so that the tests work on the scratch file
        // and leave the other one alone.
        if (!conn->ConnectionString().empty()) {
            conn->SetConnected(false);
            conn->SetConnectionString("");
        }
        // The string keeps the Jet form, although the file it names is the SQLite database that
        // Database created and reads directly.
        conn->SetConnectionString("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + dir_ +
                                  "/Kelvaro.mdb;Persist Security Info=False");
        conn->SetConnected(true);
        // The queries are opened after the connection they read through. A contacts window created
        // while adoQuery is closed stops half-way with an error, which one of the tests below
        // provokes on purpose.
        adodm->adoQuery->SetActive(true);
        adodm->DoMessage->SetActive(true);
        adodm->Category->SetActive(true);
        adodm->PersonName->SetActive(true);
    }

    // Reopens the contacts query on a statement of its own, as a filter does.
    void filterContacts(const String& sql) {
        // Closed before its text is replaced and opened again afterwards. The contacts window is
        // not told: its panel keeps the contact shown before, and some tests use that to have a
        // shown contact that is not in the result.
        adodm->adoQuery->SetActive(false);
        adodm->adoQuery->SQL()->Clear();
        adodm->adoQuery->SQL()->Add(sql);
        adodm->adoQuery->SetActive(true);
    }

    // The user's click on the main window's "Kelvaro" item.
    TPruvoKVRForm* openWindow() {
        // Rows written behind the program's back show once the query reopens.
        adodm->adoQuery->SetActive(false);
        adodm->adoQuery->SetActive(true);
        MainForm->Kelvaro1->Click();
        EXPECT_NE(PruvoKVRForm, nullptr);
        // input(), clickRow() and fillRequired() act on w_. A test that opens a second window by
        // itself has to set w_ again, or these helpers would go on using the closed one.
        w_ = PruvoKVRForm;
        activateMainWindow();
        return w_;
    }

    // The main window as the active window, as after the user's click on its
    // menu (the offscreen window system activates nothing by itself).
    void activateMainWindow() {
        WidgetOf(MainForm)->activateWindow();
        // Lets the activation take effect before the test goes on. Without an active window the
        // checks of Focused() could not hold.
        QCoreApplication::processEvents();
    }

    // An unknown name is recorded as a failure and null is returned; textOf() and setTextOf() then
    // report it once more.
    TComponent* input(const char* name) {
        TComponent* c = w_->FindComponent(name);
        EXPECT_NE(c, nullptr) << name;
        return c;
    }

    // The ID of the query's current row, not of the contact in the panel. The two can differ, for
    // instance after a keyboard move in the grid, so the tests compare this with Edit_ID.
    String currentId() { return adodm->adoQuery->FieldByName("ID")->AsString(); }

    // A click on a data cell of a row (1-based among the rows on the screen).
    void clickRow(int row, int column = 2) {
        // CellRect() takes the column first, the reverse of this function's parameters. A row that
        // is not on the screen has no width. ASSERT_GT then leaves this helper without a click,
        // but it does not end the calling test.
        TRect r = w_->DBGrid1->CellRect(column, row);
        ASSERT_GT(r.Right, r.Left) << "row " << row << " is not on the screen";
        ClickMouse(w_->DBGrid1, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    }

    // The inputs a contact is entered with: name, category and sex.
    void fillRequired(const String& name, const String& category, const String& sex) {
        // These are the three inputs the check before storing asks for. The texts are set directly
        // and not typed, and an empty string leaves that input unfilled, as kCheckCases needs.
        w_->Edit_name->SetText(name);
        w_->Edit_Category->SetText(category);
        w_->Edit_Sex->SetText(sex);
    }

    // Declared first, so it runs last: no global names a freed window.
    struct ResetGlobals {
        ~ResetGlobals() {
            PruvoKVRForm = nullptr;
            MainForm = nullptr;
            adodm = nullptr;
            SelectForm = nullptr;
            SelectDateForm = nullptr;
            SelectDBLCBForm = nullptr;
            // Clears the search kept from an earlier test. Otherwise OK without an option would
            // run that search again, and the test that expects no change before a first search
            // would depend on the order of the tests.
            SearchSQL = {};
        }
    } resetGlobals_;
    TestApplication app_;
    ScratchFolder folder_{"kelvaro"};
    // Initialised from folder_, which must therefore stay declared above it. Members are destroyed
    // in reverse order, so db_ goes before the folder that holds its file.
    const std::string dir_ = folder_.path();
    std::unique_ptr<Database> db_;
    TPruvoKVRForm* w_ = nullptr;
};

// ---- the record panel -----------------------------------------------------------------------

TEST_F(ContactsWindowTest, everyInputShowsItsOwnColumnAndStoresIntoIt) {
    // Each column holds a text of its own, so an input bound to the wrong column fails under its
    // own name. The tag 旧 checks loading and the tag 新 checks storing; a value that was never
    // written would still carry the old tag.
    long long id = db_->insert(fullContact("旧"));
    openWindow();
    for (const Column& c : kColumns) {
        std::string expected = std::string(c.name) == "ID" ? std::to_string(id) : valueFor(c, "旧");
        EXPECT_EQ(textOf(input(c.input)), expected) << c.input << " shows " << c.name;
    }

    for (const Column& c : kColumns)
        if (std::string(c.name) != "ID") setTextOf(input(c.input), valueFor(c, "新"));
    {
        auto yes = expectConfirmation("确实要修改记录吗?", "&Yes");
        ClickCentre(w_->btEdit);
    }
    Row stored = db_->contact(id);
    for (const Column& c : kColumns) {
        std::string expected = std::string(c.name) == "ID" ? std::to_string(id) : valueFor(c, "新");
        EXPECT_EQ(stored[c.name], expected) << c.input << " is stored into " << c.name;
    }
    // One row is left: the button has changed the contact and not added a copy of it.
    EXPECT_EQ(db_->contacts().size(), 1u);
}

TEST_F(ContactsWindowTest, anEmptyResultEmptiesEveryInputAndShowsNoMirroredTooltip) {
    openWindow();
    for (const Column& c : kColumns) EXPECT_EQ(textOf(input(c.input)), "") << c.input;
    for (const char* m : kMirrored) EXPECT_EQ(static_cast<TControl*>(input(m))->Hint(), "") << m;
    // The tooltip of the age input is a fixed text and not a mirror of the contact, so it stays
    // when there is no contact to show.
    EXPECT_EQ(w_->Edit_Age->Hint(), "年龄");
    EXPECT_EQ(w_->Count->Text(), "0");
}

TEST_F(ContactsWindowTest, nullColumnsShowEmptyAndStayNullWhenOtherColumnsChange) {
    db_->insert(fullContact("甲"));
    // An empty list makes a row without any of the 38 values. It is inserted second, so the window
    // opens on 甲 and one click on btNext reaches it.
    long long empty = db_->insert({});
    openWindow();
    ClickCentre(w_->btNext);
    EXPECT_EQ(w_->Edit_ID->Text(), std::to_string(empty));
    for (const Column& c : kColumns)
        if (std::string(c.name) != "ID") {
            EXPECT_EQ(textOf(input(c.input)), "") << c.input;
        }

    // Without these three the input check would refuse the change, and nothing would be learned
    // about the other columns.
    fillRequired("乙", "同学", "女");
    {
        auto yes = expectConfirmation("确实要修改记录吗?", "&Yes");
        ClickCentre(w_->btEdit);
    }
    Row stored = db_->contact(empty);
    EXPECT_EQ(stored["姓名"], "乙");
    EXPECT_EQ(stored["类别"], "同学");
    EXPECT_EQ(stored["性别"], "女");
    for (const Column& c : kColumns) {
        std::string name = c.name;
        // Skips the ID and the three columns just filled. The other 35 must still be null: their
        // inputs show an empty text, and storing that text would turn null into "".
        if (name == "ID" || name == "姓名" || name == "类别" || name == "性别") continue;
        EXPECT_EQ(stored[name], std::nullopt) << name << " was not touched and stays null";
    }
}

TEST_F(ContactsWindowTest, tooltipsMirrorTwentyTwoInputsOfTheLastShownContact) {
    db_->insert(fullContact("甲"));
    openWindow();
    for (const Column& c : kColumns) {
        auto* control = static_cast<TControl*>(input(c.input));
        // Three cases: a mirrored input has its own text as tooltip, Edit_Age has its fixed text,
        // and the others have none. The comparison with the input's text works because nothing has
        // been typed since the contact was shown.
        std::string expected = isMirrored(c.input) ? textOf(control) : std::string(c.input) == "Edit_Age" ? "年龄" : "";
        EXPECT_EQ(control->Hint(), expected) << c.input;
        if (isMirrored(c.input)) {
            // Edit25 and Edit_Fax do get the mirrored text but have ShowHint off, so their
            // tooltips are filled and not displayed.
            bool shown = std::string(c.input) != "Edit25" && std::string(c.input) != "Edit_Fax";
            EXPECT_EQ(control->ShowHint(), shown) << c.input;
        }
    }
    EXPECT_TRUE(w_->Edit_Age->ShowHint());

    // Typing and "新增" leave the tooltips on the shown contact.
    TypeKeys(w_->Edit_Mobile, "123");
    // Empties the input, while the tooltip keeps 甲移动电话值, the stored value. Neither the typed 123
    // nor the emptying reaches it, because the tooltips are set when a contact is shown.
    ClickCentre(w_->btNew);
    EXPECT_EQ(w_->Edit_Mobile->Text(), "");
    EXPECT_EQ(w_->Edit_Mobile->Hint(), "甲移动电话值");
    EXPECT_EQ(w_->Edit_name->Hint(), "甲名字");
}

TEST_F(ContactsWindowTest, theYearInputRefusesTypedLettersButKeepsStoredText) {
    // The stored text holds letters and is longer than four characters, which typing would not
    // allow. It must come through showing and storing as it is. Category and sex are given because
    // the input check would otherwise stop the change.
    long long id = db_->insert({{"姓名", "甲"}, {"类别", "同学"}, {"性别", "男"}, {"毕业时间", "1998年夏ab"}});
    openWindow();
    EXPECT_EQ(w_->Edit11->Text(), "1998年夏ab");
    {
        auto yes = expectConfirmation("确实要修改记录吗?", "&Yes");
        ClickCentre(w_->btEdit);
    }
    EXPECT_EQ(db_->contact(id)["毕业时间"], "1998年夏ab");

    w_->Edit11->Clear();
    // Without the letters the keys are 2, 0, 0, 3, 9. The first four fill the input and the 9 no
    // longer fits, which leaves 2003. The input is emptied first because the stored text would
    // take up that room.
    TypeKeys(w_->Edit11, "a2b0x0c3d9");
    EXPECT_EQ(w_->Edit11->Text(), "2003") << "letters are refused and at most 4 digits are typed";
}

// btAdd is disabled while a stored contact is shown, and btNew is what enables it. Nothing is
// stored at that point, so the count stays at 1 and Edit_ID still names the contact shown before.
TEST_F(ContactsWindowTest, newEmptiesTheInputsButKeepsTheIdAndEnablesAdd) {
    long long id = db_->insert(fullContact("甲"));
    openWindow();
    EXPECT_FALSE(w_->btAdd->Enabled());
    ClickCentre(w_->btNew);
    EXPECT_TRUE(w_->btAdd->Enabled());
    EXPECT_EQ(w_->Edit_ID->Text(), std::to_string(id));
    for (const Column& c : kColumns)
        if (std::string(c.name) != "ID") {
            EXPECT_EQ(textOf(input(c.input)), "") << c.input;
        }
    EXPECT_EQ(w_->Count->Text(), "1");
}

TEST_F(ContactsWindowTest, theNotesPanelShowsOnMoreAndHidesOnReturn) {
    db_->insert(fullContact("甲"));
    openWindow();
    EXPECT_FALSE(w_->Panel_More->Visible());
    // Read before btMore is clicked: the memos belong to the contact shown and do not wait for the
    // panel to open.
    EXPECT_EQ(w_->Memo_List->Text(), "甲简历第一行\r\n第二行\r\n甲") << "memos are filled while hidden";
    ClickCentre(w_->btMore);
    EXPECT_TRUE(w_->Panel_More->Showing());
    // The panel now covers "更多备注"; pressed from the keyboard it leaves the panel shown.
    w_->btMore->SetFocus();
    PressKey(VK_SPACE);
    EXPECT_TRUE(w_->Panel_More->Showing());
    // It lies above the other controls of the record area, the button bar included.
    EXPECT_EQ(w_->Panel1->Controls(w_->Panel1->ControlCount() - 1), w_->Panel_More);
    ClickCentre(w_->btRe);
    EXPECT_FALSE(w_->Panel_More->Visible());
}

TEST_F(ContactsWindowTest, theWindowPickerButtonsAndTheNamesMenuCarryTheirTooltipsAndPictures) {
    openWindow();
    struct Picker {
        TSpeedButton* button;
        const char* hint;
    } pickers[] = {{w_->SpeedButton1, "请选择类别!"}, {w_->SpeedButton2, "请选择日期!"}, {w_->SpeedButton3, "请选择日期!"}};
    for (const Picker& p : pickers) {
        EXPECT_EQ(p.button->Hint(), p.hint) << p.button->Name();
        EXPECT_TRUE(p.button->ShowHint()) << p.button->Name();
        EXPECT_EQ(p.button->Glyph().Width(), 16) << p.button->Name();
        EXPECT_EQ(p.button->Width(), 23);
        EXPECT_EQ(p.button->Height(), 22);
    }
    // The date buttons share a picture; the category button has its own.
    EXPECT_EQ(w_->SpeedButton2->Glyph().Pixel(7, 4), w_->SpeedButton3->Glyph().Pixel(7, 4));
    // One pixel stands for the whole picture: at (7, 4) the two date buttons agree and the
    // category button differs. If a picture is redrawn, this point has to be chosen so that it
    // still tells them apart.
    EXPECT_NE(w_->SpeedButton1->Glyph().Pixel(7, 4), w_->SpeedButton2->Glyph().Pixel(7, 4));

    EXPECT_EQ(w_->Edit_name->PopupMenu(), w_->PopMenuPY);
    // ASSERT, because the next check reads item 0, which an empty menu would not have.
    ASSERT_EQ(w_->PopMenuPY->Items()->Count(), 1);
    EXPECT_EQ(w_->PopMenuPY->Items()->Items(0), w_->nPinYin);
    EXPECT_EQ(w_->nPinYin->Caption(), "不会汉字！用拼音吧！");
    EXPECT_TRUE(w_->nPinYin->HasBitmap());
    EXPECT_EQ(w_->Icon().Width(), 32) << "the window's own icon";
}

// ---- moving and the grid ------------------------------------------------------------------------

TEST_F(ContactsWindowTest, theMoveButtonsShowTheRowTheyMoveToAndDropTypedText) {
    std::map<std::string, std::string> tagOf;
    // Maps each new ID back to its tag, so the steps can name the contact they expect without
    // relying on the numbers the database gives out.
    for (const char* tag : {"甲", "乙", "丙"}) tagOf[std::to_string(db_->insert(fullContact(tag)))] = tag;
    openWindow();
    struct Step {
        // A pointer to member, so the table names a button without a window at hand; w_->*s.button
        // looks it up in the current one. The case tables further down use the same form.
        TButton* TPruvoKVRForm::*button;
        const char* shown;  // the tag of the contact shown after the click
    } steps[] = {
        {&TPruvoKVRForm::btForward, "甲"}, {&TPruvoKVRForm::btNext, "乙"},    {&TPruvoKVRForm::btLast, "丙"},
        {&TPruvoKVRForm::btNext, "丙"},    {&TPruvoKVRForm::btForward, "乙"}, {&TPruvoKVRForm::btFirst, "甲"},
    };
    // From 甲, btForward stays on the first row, btNext goes to 乙 and btLast to 丙. btNext stays on
    // the last row, btForward goes back to 乙 and btFirst to 甲. Steps one and four do not move, yet
    // they too must replace the typed 999 with the stored height.
    for (const Step& s : steps) {
        SCOPED_TRACE((w_->*s.button)->Caption() + " to " + s.shown);
        TypeKeys(w_->Edit_Height, "999");
        ClickCentre(w_->*s.button);
        EXPECT_EQ(tagOf[w_->Edit_ID->Text()], s.shown);
        EXPECT_EQ(currentId(), w_->Edit_ID->Text());
        EXPECT_EQ(w_->Edit_Height->Text(), std::string(s.shown) + "身高值") << "typed text is dropped";
    }
}

TEST_F(ContactsWindowTest, aClickOnACellShowsItsRowAndAKeyboardMoveShowsNothing) {
    db_->insert(fullContact("甲"));
    long long b = db_->insert(fullContact("乙"));
    long long c = db_->insert(fullContact("丙"));
    openWindow();
    clickRow(2);
    EXPECT_EQ(w_->Edit_ID->Text(), std::to_string(b));
    EXPECT_EQ(w_->Edit_name->Text(), "乙名字");

    TypeKeys(w_->Edit_Height, "999");
    clickRow(2);
    EXPECT_EQ(w_->Edit_Height->Text(), "乙身高值") << "a click on the shown row reloads it";

    w_->DBGrid1->SetFocus();
    // The key moves the query from the second row to the third, while the panel keeps the second
    // contact. From then on the grid and the panel name different contacts, and a change has to go
    // by the panel.
    PressKey(VK_DOWN);
    EXPECT_EQ(currentId(), std::to_string(c));
    EXPECT_EQ(w_->Edit_ID->Text(), std::to_string(b)) << "the panel stays on the contact shown before";
}

// ---- the input check ------------------------------------------------------------------------------

struct CheckCase {
    const char* what;
    const char* name;
    const char* category;
    const char* sex;
    const char* message;
    const char* focus;  // the input that gets the focus; null: it stays on the button
};

// The last case settles which message wins: with nothing filled in, the name is asked for first. A
// category that is not filled in is the one case that leaves the focus on the clicked button.
const CheckCase kCheckCases[] = {
    {"no name", "", "同学", "男", "请填写姓名", "Edit_name"},
    {"no category", "甲", "", "男", "请选择联系人类别", nullptr},
    {"no sex", "甲", "同学", "", "请选择联系人性别", "Edit_Sex"},
    {"nothing at all", "", "", "", "请填写姓名", "Edit_name"},
};

TEST_F(ContactsWindowTest, aFailedCheckShowsItsMessageMovesTheFocusAndStoresNothing) {
    long long id = db_->insert(fullContact("甲"));
    openWindow();
    Row before = db_->contact(id);
    // Each case runs on both buttons. For btEdit no answer to the confirmation is prepared, since
    // the check comes before the question and its message is the only box expected. btNew is
    // clicked anew each time to empty the inputs and to have btAdd enabled.
    for (TButton* TPruvoKVRForm::*button : {&TPruvoKVRForm::btAdd, &TPruvoKVRForm::btEdit}) {
        for (const CheckCase& c : kCheckCases) {
            SCOPED_TRACE(String(c.what) + " on " + (w_->*button)->Caption());
            ClickCentre(w_->btNew);
            fillRequired(c.name, c.category, c.sex);
            {
                auto box = expectCheckMessage(c.message);
                ClickCentre(w_->*button);
            }
            // The box has taken the activation. The main window has to be active again before
            // Focused() can tell which control holds the focus.
            activateMainWindow();
            // A null focus in the table means the clicked button itself. The cast gives both
            // branches the same pointer type.
            TWinControl* expected = c.focus ? static_cast<TWinControl*>(input(c.focus)) : w_->*button;
            EXPECT_TRUE(expected->Focused()) << "the focus is on " << expected->Name();
            EXPECT_TRUE(w_->btAdd->Enabled());
            ASSERT_EQ(db_->contacts().size(), 1u);
            EXPECT_EQ(db_->contact(id), before);
        }
    }
}

// ---- adding ---------------------------------------------------------------------------------------

TEST_F(ContactsWindowTest, addingWithNameCategoryAndSexStoresEmptyTextsElsewhere) {
    long long first = db_->insert(fullContact("甲"));
    openWindow();
    ClickCentre(w_->btNew);
    // Two blanks count as a name, so the check looks for any text at all and does not trim. They
    // are stored as typed. The sex X shows that the check does not compare with a list of values
    // either.
    TypeKeys(w_->Edit_name, "  ");
    w_->Edit_Category->SetText("同事");
    TypeKeys(w_->Edit_Sex, "X");
    ClickCentre(w_->btAdd);

    std::vector<Row> rows = db_->contacts();
    ASSERT_EQ(rows.size(), 2u);
    // The rows come in ID order, so the contact just added follows the first one.
    Row added = rows[1];
    EXPECT_EQ(added["姓名"], "  ") << "a name of blanks passes the check";
    EXPECT_EQ(added["类别"], "同事");
    EXPECT_EQ(added["性别"], "X");
    for (const Column& c : kColumns) {
        std::string name = c.name;
        if (name == "ID" || name == "姓名" || name == "类别" || name == "性别") continue;
        // Compared as an optional, so null would fail. A new contact stores "" for an input left
        // empty, whereas a change leaves an untouched null column null.
        EXPECT_EQ(added[name], std::optional<std::string>("")) << name;
    }
    EXPECT_EQ(w_->Count->Text(), "2");
    EXPECT_FALSE(w_->btAdd->Enabled());
    EXPECT_EQ(currentId(), *added["ID"]) << "the last row is current";
    EXPECT_EQ(w_->Edit_ID->Text(), *added["ID"]) << "the panel names the contact it shows";
    EXPECT_NE(w_->Edit_ID->Text(), std::to_string(first));
    EXPECT_EQ(w_->Edit_name->Text(), "  ") << "the panel keeps the typed values";
}

TEST_F(ContactsWindowTest, aChangeAfterAddingChangesTheAddedContact) {
    long long first = db_->insert(fullContact("甲"));
    openWindow();
    Row firstBefore = db_->contact(first);
    ClickCentre(w_->btNew);
    fillRequired("新人", "同事", "女");
    ClickCentre(w_->btAdd);
    // After adding, the panel carries the new contact's ID, and the change that follows goes to
    // that ID. If the panel still named the first contact, the new name would land there, which
    // the comparison with firstBefore would show.
    std::string added = w_->Edit_ID->Text();

    w_->Edit_name->SetText("新人改名");
    {
        auto yes = expectConfirmation("确实要修改记录吗?", "&Yes");
        ClickCentre(w_->btEdit);
    }
    ASSERT_EQ(db_->contacts().size(), 2u);
    EXPECT_EQ(db_->contact(std::stoll(added))["姓名"], "新人改名");
    EXPECT_EQ(db_->contact(first), firstBefore);
}

TEST_F(ContactsWindowTest, aFailedPostShowsTheEnginesErrorAndLosesNothing) {
    db_->insert(fullContact("甲"));
    // RAISE(ABORT) makes SQLite reject the insert and report the given text as the error, which
    // must then appear in the box. The trigger is created after 甲 has been inserted, or it would
    // refuse that row too.
    db_->exec("CREATE TRIGGER refuse BEFORE INSERT ON AllPerson BEGIN SELECT RAISE(ABORT, '不收新人'); END;");
    openWindow();
    std::string shown = w_->Edit_ID->Text();
    ClickCentre(w_->btNew);
    fillRequired("乙", "同学", "男");
    {
        auto box = ExpectErrorBox("记录没有保存: 不收新人\n输入的内容都还在, 可以再试一次!");
        ClickCentre(w_->btAdd);
    }
    EXPECT_TRUE(w_->btAdd->Enabled());
    EXPECT_EQ(w_->Edit_name->Text(), "乙");
    EXPECT_EQ(w_->Edit_ID->Text(), shown);
    EXPECT_EQ(db_->contacts().size(), 1u);
}

// ---- changing and deleting --------------------------------------------------------------------------

struct AnswerCase {
    const char* what;
    TButton* TPruvoKVRForm::*button;
    const char* question;
    const char* answer;  // empty: the box is closed
};

const AnswerCase kRefusals[] = {
    {"change answered No", &TPruvoKVRForm::btEdit, "确实要修改记录吗?", "&No"},
    {"change box closed", &TPruvoKVRForm::btEdit, "确实要修改记录吗?", ""},
    {"delete answered No", &TPruvoKVRForm::btDelet, "确实要删除记录吗?", "&No"},
    {"delete box closed", &TPruvoKVRForm::btDelet, "确实要删除记录吗?", ""},
};

// Each case types a new name first, so a refused change has something it could have written. The
// tables are compared whole, and RecNo 2 shows that the query has stayed on the row clicked at the
// start.
TEST_F(ContactsWindowTest, aChangeOrDeletionNotConfirmedChangesNothing) {
    db_->insert(fullContact("甲"));
    db_->insert(fullContact("乙"));
    openWindow();
    clickRow(2);
    std::vector<Row> before = db_->contacts();
    for (const AnswerCase& c : kRefusals) {
        SCOPED_TRACE(c.what);
        w_->Edit_name->SetText("改过");
        {
            auto box = expectConfirmation(c.question, c.answer);
            ClickCentre(w_->*c.button);
        }
        EXPECT_EQ(db_->contacts(), before);
        EXPECT_EQ(w_->Count->Text(), "2");
        EXPECT_EQ(adodm->adoQuery->RecNo(), 2);
    }
}

TEST_F(ContactsWindowTest, deletingOnAnEmptyResultShowsTheDatasetError) {
    openWindow();
    {
        // Both answers are prepared before the click, in the order in which the boxes open: the
        // question comes even when there is nothing to delete, and the dataset's error follows the
        // Yes.
        auto yes = expectConfirmation("确实要删除记录吗?", "&Yes");
        auto error = ExpectErrorBox("adoQuery: Cannot perform this operation on an empty dataset.");
        ClickCentre(w_->btDelet);
    }
    EXPECT_EQ(w_->Count->Text(), "0");
}

// With an empty result there is no row to change, and the button stores the inputs as a new
// contact. The panel then takes over the ID the database gave it, so a further change would reach
// the same row.
TEST_F(ContactsWindowTest, changingOnAnEmptyResultAddsTheContact) {
    openWindow();
    fillRequired("甲", "同学", "男");
    {
        auto yes = expectConfirmation("确实要修改记录吗?", "&Yes");
        ClickCentre(w_->btEdit);
    }
    std::vector<Row> rows = db_->contacts();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["姓名"], "甲");
    EXPECT_EQ(w_->Edit_ID->Text(), *rows[0]["ID"]);
    EXPECT_EQ(w_->Count->Text(), "1");
    EXPECT_EQ(currentId(), *rows[0]["ID"]);
}

// The change goes to the contact whose ID the panel shows, not to the row the grid marks. Writing
// to the marked row would put 甲改名 into the second contact, which bBefore guards against.
// Afterwards the query stands on the changed contact.
TEST_F(ContactsWindowTest, aKeyboardMoveInTheGridThenChangeWritesTheShownContact) {
    long long a = db_->insert(fullContact("甲"));
    long long b = db_->insert(fullContact("乙"));
    openWindow();
    Row bBefore = db_->contact(b);
    w_->DBGrid1->SetFocus();
    PressKey(VK_DOWN);
    ASSERT_EQ(currentId(), std::to_string(b)) << "the grid marks the second contact";
    ASSERT_EQ(w_->Edit_ID->Text(), std::to_string(a)) << "the panel shows the first";

    w_->Edit_name->SetText("甲改名");
    {
        auto yes = expectConfirmation("确实要修改记录吗?", "&Yes");
        ClickCentre(w_->btEdit);
    }
    EXPECT_EQ(db_->contact(a)["姓名"], "甲改名");
    EXPECT_EQ(db_->contact(b), bBefore);
    EXPECT_EQ(currentId(), std::to_string(a)) << "the changed contact is current";
}

TEST_F(ContactsWindowTest, aChangeOfAContactNoLongerInTheResultWritesNothing) {
    db_->insert(fullContact("甲"));
    long long b = db_->insert(fullContact("乙"));
    db_->insert(fullContact("丙"));
    openWindow();

    // Deleted: the panel keeps showing it.
    clickRow(2);
    {
        auto yes = expectConfirmation("确实要删除记录吗?", "&Yes");
        ClickCentre(w_->btDelet);
    }
    EXPECT_EQ(w_->Edit_ID->Text(), std::to_string(b));
    std::vector<Row> before = db_->contacts();
    // Two rows are left, and the panel still shows the deleted one. A change must neither bring
    // that contact back nor fall on the row that took its place. The question still comes first,
    // and the notice follows the Yes.
    ASSERT_EQ(before.size(), 2u);
    w_->Edit_name->SetText("复活");
    {
        auto yes = expectConfirmation("确实要修改记录吗?", "&Yes");
        auto gone = expectCheckMessage("该联系人已不在当前列表中!");
        ClickCentre(w_->btEdit);
    }
    EXPECT_EQ(db_->contacts(), before);

    // Outside the filter in force.
    ClickCentre(w_->btFirst);
    std::string shown = w_->Edit_ID->Text();
    // This time the contact is still stored but left out of the result. The outcome is the same
    // notice: what counts is the current list and not the table.
    filterContacts("SELECT * from AllPerson WHERE ID <> " + shown);
    w_->Edit_name->SetText("不在列表");
    {
        auto yes = expectConfirmation("确实要修改记录吗?", "&Yes");
        auto gone = expectCheckMessage("该联系人已不在当前列表中!");
        ClickCentre(w_->btEdit);
    }
    EXPECT_EQ(db_->contacts(), before);
}

TEST_F(ContactsWindowTest, afterAChangeTheChangedContactIsCurrentAndTheCountIsTheNewResults) {
    // Identifiers with gaps: a move by the identifier would land elsewhere.
    db_->exec("INSERT INTO AllPerson (ID, 姓名, 类别, 性别) VALUES (10, '张一', '同学', '男'), "
              "(20, '张二', '同学', '女'), (30, '张三', '同学', '男')");
    openWindow();
    clickRow(2);
    w_->Edit_Mobile->SetText("13800000000");
    {
        auto yes = expectConfirmation("确实要修改记录吗?", "&Yes");
        ClickCentre(w_->btEdit);
    }
    EXPECT_EQ(currentId(), "20");
    EXPECT_EQ(db_->contact(20)["移动电话"], "13800000000");

    // A change that takes the contact out of the filter: the first row, and the new count.
    filterContacts("SELECT * from AllPerson WHERE [姓名] LIKE '张%'");
    // The three names begin with 张, so row 3 is ID 30. Renamed to 李三 it no longer matches, and the
    // query that runs again gives 10 and 20. With the changed contact gone from the result, the
    // first row becomes current and the count is 2.
    clickRow(3);
    w_->Edit_name->SetText("李三");
    {
        auto yes = expectConfirmation("确实要修改记录吗?", "&Yes");
        ClickCentre(w_->btEdit);
    }
    EXPECT_EQ(db_->contact(30)["姓名"], "李三");
    EXPECT_EQ(currentId(), "10");
    EXPECT_EQ(w_->Count->Text(), "2");
}

TEST_F(ContactsWindowTest, afterADeletionTheRowThatTookItsPlaceIsCurrent) {
    db_->exec("INSERT INTO AllPerson (ID, 姓名) VALUES (10, '一'), (20, '二'), (30, '三')");
    openWindow();
    clickRow(2);
    {
        auto yes = expectConfirmation("确实要删除记录吗?", "&Yes");
        ClickCentre(w_->btDelet);
    }
    // Row 2 was ID 20. Once it is deleted the rows are 10 and 30, so row 2 is now ID 30.
    EXPECT_EQ(currentId(), "30");
    EXPECT_EQ(w_->Count->Text(), "2");
    EXPECT_EQ(w_->Edit_name->Text(), "二") << "the panel still shows the deleted contact";
    EXPECT_EQ(db_->contacts().size(), 2u);

    // The last row deleted: the new last row.
    {
        // A deletion takes the query's current row, here ID 30, although the panel still shows 二,
        // which is gone already. This differs from a change, which goes by the ID in the panel.
        auto yes = expectConfirmation("确实要删除记录吗?", "&Yes");
        ClickCentre(w_->btDelet);
    }
    EXPECT_EQ(currentId(), "10");
    EXPECT_EQ(w_->Count->Text(), "1");
}

// ---- the window's life ---------------------------------------------------------------------------

TEST_F(ContactsWindowTest, theMenuItemDocksTheWindowAndClosingEnablesItAgain) {
    db_->insert(fullContact("甲"));
    TPruvoKVRForm* first = openWindow();
    EXPECT_EQ(first->HostDockSite(), MainForm->PanelBkGnd);
    EXPECT_TRUE(first->Showing());
    EXPECT_FALSE(MainForm->Kelvaro1->Enabled());
    EXPECT_FALSE(MainForm->Message1->Enabled());

    first->Close();
    EXPECT_TRUE(MainForm->Kelvaro1->Enabled());
    EXPECT_TRUE(MainForm->Message1->Enabled());
    EXPECT_FALSE(first->Visible()) << "closing hides the window";
    // The global still points to the hidden window after closing. The next click on the menu item
    // creates another one and replaces the pointer, as the next test shows.
    EXPECT_EQ(PruvoKVRForm, first) << "and keeps it";
}

TEST_F(ContactsWindowTest, aNewWindowStartsAfreshOnTheFirstRowOfTheCurrentStatement) {
    db_->exec("INSERT INTO AllPerson (ID, 姓名) VALUES (10, '一'), (20, '二'), (30, '三')");
    TPruvoKVRForm* first = openWindow();
    ClickCentre(first->btMore);
    ClickCentre(first->btNew);
    ClickCentre(first->btLast);
    // The first window is left with its notes panel open, btAdd enabled and the last row shown,
    // none of which the second may take over. The filter stays in force across the closing, so the
    // new window must start on ID 20 and count 2 contacts.
    filterContacts("SELECT * from AllPerson WHERE ID >= 20");
    first->Close();

    // Clicked directly and not through openWindow(), which would close and reopen the query. The
    // new window therefore meets the query as the filter left it.
    MainForm->Kelvaro1->Click();
    TPruvoKVRForm* second = PruvoKVRForm;
    ASSERT_NE(second, first);
    w_ = second;
    activateMainWindow();
    EXPECT_EQ(second->Edit_ID->Text(), "20");
    EXPECT_EQ(second->Count->Text(), "2");
    EXPECT_FALSE(second->Panel_More->Visible());
    EXPECT_FALSE(second->btAdd->Enabled());
    EXPECT_EQ(second->HostDockSite(), MainForm->PanelBkGnd);
    EXPECT_FALSE(first->Visible()) << "the closed window stays hidden";
    // The old window still exists and keeps the contact it showed. Filling the second one has not
    // touched its inputs.
    EXPECT_EQ(first->Edit_ID->Text(), "30");
}

// With the query closed, creation stops at the first step that reads it. The checks tell what
// comes before that step from what comes after: the window is docked, but the count, the panel
// with its tooltips and the digits-only style of Edit11 have not been set.
TEST_F(ContactsWindowTest, aClosedQueryAtCreationShowsTheErrorAndSkipsTheRestOfCreation) {
    adodm->adoQuery->SetActive(false);
    {
        auto error = ExpectErrorBox("adoQuery: Cannot perform this operation on a closed dataset.");
        MainForm->Kelvaro1->Click();
    }
    w_ = PruvoKVRForm;
    ASSERT_NE(w_, nullptr);
    EXPECT_EQ(w_->HostDockSite(), MainForm->PanelBkGnd) << "the window is still docked";
    EXPECT_EQ(w_->Count->Text(), "");
    EXPECT_EQ(w_->Edit_Addres->Hint(), "目前住址!") << "the panel was not filled";
    EXPECT_EQ(GetWindowLongA(w_->Edit11->Handle(), GWL_STYLE) & ES_NUMBER, 0);
}

TEST_F(ContactsWindowTest, theGridShowsTheThirtyNineColumnsInOrder) {
    openWindow();
    // A list of its own and not kColumns, whose order is different. Here the order itself is under
    // test.
    const char* const order[] = {"ID",       "姓名",     "性别",     "类别",     "移动电话", "QQ",       "E-Mail",
                                 "固定电话", "籍贯",     "目前住址", "行业",     "工作单位", "工作地址", "职务",
                                 "办公电话", "传真",     "网址",     "结识时间", "结识地点", "结识原因", "关系",
                                 "交往关系史", "毕业时间", "毕业院校", "专业",   "学历",     "出生日期", "属相",
                                 "年龄",     "身高",     "血型",     "体重",     "爱好",     "性格",     "特长",
                                 "特征",     "评语",     "简历",     "备注"};
    TDBGrid* grid = w_->DBGrid1;
    EXPECT_EQ(grid->DataSource(), adodm->dsSelect);
    EXPECT_TRUE(grid->ReadOnly());
    // ASSERT, because the loop below reads 39 columns by index.
    ASSERT_EQ(grid->Columns().Count(), 39);
    for (int i = 0; i < 39; ++i) {
        EXPECT_EQ(grid->Columns()[i]->FieldName(), order[i]);
        EXPECT_EQ(grid->Columns()[i]->ShownTitle(), order[i]);
        EXPECT_NE(grid->Columns()[i]->Field(), nullptr) << order[i] << " is a column of the result";
    }
    EXPECT_EQ(grid->Columns()[0]->Width(), 26);
    EXPECT_EQ(grid->Options() & dgTabs, 0u) << "Tab leaves the grid";
}

// ---- writes that fail -------------------------------------------------------------------------------

// Another program's write transaction on the file, held until released.
class HeldLock {
public:
    explicit HeldLock(const std::string& file) {
        EXPECT_EQ(sqlite3_open(file.c_str(), &db_), SQLITE_OK);
        // BEGIN IMMEDIATE takes SQLite's write lock at once, without writing anything. Other
        // connections can still read, but a write of theirs finds the database locked.
        EXPECT_EQ(sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    // Closing the connection also rolls back a transaction that is still open, so the lock goes
    // even if release() was not called.
    ~HeldLock() { sqlite3_close(db_); }
    // Two copies would close the same connection twice.
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;
    void release() { EXPECT_EQ(sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK); }

private:
    sqlite3* db_ = nullptr;
};

// Connects the data module again in a mode, as a start on a file of that kind would.
void reconnect(TConnectMode mode) {
    // The mode is set while the connection is closed. Nothing here opens Conn itself; that is left
    // to the query being activated. Of the data module's queries only adoQuery is activated again,
    // the one the failing writes go through.
    adodm->Conn->Close();
    adodm->Conn->SetMode(mode);
    adodm->adoQuery->SetActive(true);
}

struct FailureCase {
    // Also becomes the last part of the test's name, for which GoogleTest allows no blanks or
    // punctuation.
    const char* name;
    const char* reason;  // what the box gives as the cause
    // Makes every write fail from now on; returns what takes the cause away.
    std::function<std::function<void()>(const std::string& file, Database& db)> cause;
};

// GoogleTest finds this overload by the argument's type and prints the name where it would
// otherwise dump the bytes of the struct.
void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }

const FailureCase kFailures[] = {
    {"locked", "数据库正被其他程序使用 (database is locked)",
     [](const std::string& file, Database&) -> std::function<void()> {
         // The returned function is what keeps the lock alive, so the test has to hold on to it
         // until the write has failed. It is a shared_ptr because std::function needs something it
         // can copy, and HeldLock cannot be copied.
         auto lock = std::make_shared<HeldLock>(file);
         // The lock is held for as long as the write waits, so the wait has to run out before the
         // error box can open. A short timeout keeps the test from standing still.
         adodm->Conn->SetBusyTimeout(100);
         return [lock] { lock->release(); };
     }},
    {"readOnly", "数据库文件不能写入 (attempt to write a readonly database)",
     [](const std::string&, Database&) -> std::function<void()> {
         // Reconnecting also reopens the query, which may leave it on another row than the one
         // clicked before. The change still finds its contact, because it goes by the ID in the
         // panel.
         reconnect(cmRead);
         return [] { reconnect(cmShareDenyNone); };
     }},
    {"fileMoved", "数据库文件已被移走或删除 (attempt to write a readonly database)",
     [](const std::string& file, Database&) -> std::function<void()> {
         // The connections that are already open keep working on the renamed file, so reading goes
         // on. SQLite notices that the file is no longer under its name and refuses to write with
         // the same message as for a read-only one. Renaming it back takes the cause away.
         fs::rename(file, file + ".moved");
         return [file] { fs::rename(file + ".moved", file); };
     }},
    {"refused", "写入被拒绝",
     [](const std::string&, Database& db) -> std::function<void()> {
         // One trigger for changes and one for new contacts, because the same cause serves both
         // tests. The text raised is the reason the box must show.
         db.exec("CREATE TRIGGER refuseChange BEFORE UPDATE ON AllPerson BEGIN SELECT RAISE(ABORT, '写入被拒绝'); END;"
                 "CREATE TRIGGER refuseNew BEFORE INSERT ON AllPerson BEGIN SELECT RAISE(ABORT, '写入被拒绝'); END;");
         // Holds a reference to the fixture's Database, so it may run only while the fixture
         // exists. The tests keep it in a local variable, which ends sooner.
         return [&db] { db.exec("DROP TRIGGER refuseChange; DROP TRIGGER refuseNew;"); };
     }},
};

class WriteFailureTest : public ContactsWindowTest, public ::testing::WithParamInterface<FailureCase> {
protected:
    // Call it after the test's contacts have been inserted, since the trigger for new rows would
    // refuse those as well. The returned function has to be kept and called before a write can
    // succeed again.
    std::function<void()> failWrites() { return GetParam().cause(dir_ + "/Kelvaro.mdb", *db_); }

    std::unique_ptr<ModalAnswer> expectNotStored() {
        // For the cause "refused" the box reads 记录没有保存: 写入被拒绝, followed on the next line by the
        // advice to try again. The first piece is made a std::string because two char pointers
        // cannot be added.
        return ExpectErrorBox(std::string("记录没有保存: ") + GetParam().reason + "\n输入的内容都还在, 可以再试一次!");
    }

    // "修改" answered Yes; fails: its write is refused.
    void change(bool fails) {
        auto yes = expectConfirmation("确实要修改记录吗?", "&Yes");
        // Null when the write should succeed: then no answer to an error box is prepared. Both
        // objects must outlive the click below, during which the boxes open and are answered.
        auto no = fails ? expectNotStored() : nullptr;
        ClickCentre(w_->btEdit);
    }

    // The names the grid shows, row by row.
    std::vector<String> gridNames() {
        TADOQuery* q = adodm->adoQuery;
        // Read from the rows the query displays and not from the file. A record still waiting to
        // be written would show here, although the table is unchanged.
        std::vector<String> names;
        for (int row = 1; row <= q->DisplayRowCount(); ++row)
            names.push_back(q->DisplayText(row, q->FieldByName("姓名")->Index()));
        return names;
    }
};

TEST_P(WriteFailureTest, aFailedChangeLeavesNothingPendingAndTheSameButtonTriesAgain) {
    db_->insert(fullContact("甲"));
    long long b = db_->insert(fullContact("乙"));
    openWindow();
    const std::vector<Row> before = db_->contacts();
    clickRow(2);
    w_->Edit_name->SetText("乙改名");
    std::function<void()> undo = failWrites();
    change(true);
    // dsBrowse means that neither an edit nor an insert is open. A dataset left in editing would
    // try to post the record at the next move, and the clicks further down would then write the
    // change after all.
    EXPECT_EQ(adodm->adoQuery->State(), dsBrowse);
    EXPECT_EQ(gridNames(), (std::vector<String>{"甲名字", "乙名字"})) << "the grid shows what is stored";
    EXPECT_EQ(w_->Edit_name->Text(), "乙改名") << "the typed text stays for a retry";
    EXPECT_FALSE(w_->btAdd->Enabled());
    undo();

    // With the cause gone, clicking on writes nothing and shows no box.
    clickRow(1);
    ClickCentre(w_->btNext);
    ClickCentre(w_->btLast);
    ClickCentre(w_->btFirst);
    EXPECT_EQ(db_->contacts(), before);

    // The same button tries again with what was typed.
    clickRow(2);
    // The click on the row has reloaded the stored name, so the new one has to be entered again.
    w_->Edit_name->SetText("乙改名");
    undo = failWrites();
    change(true);
    // Read while the cause is still in force: each of the causes blocks writing but not reading.
    EXPECT_EQ(db_->contacts(), before);
    undo();
    change(false);
    // The stored row of 乙 with nothing but the name replaced. Comparing whole rows shows that the
    // retry has changed no other column.
    Row expected = before[1];
    expected["姓名"] = "乙改名";
    EXPECT_EQ(db_->contact(b), expected);
    // at() and not [], because before is const and a map's [] may insert.
    EXPECT_EQ(db_->contact(std::stoll(*before[0].at("ID"))), before[0]);
}

TEST_P(WriteFailureTest, aFailedAddLeavesNothingPendingAndAddStaysEnabled) {
    db_->insert(fullContact("甲"));
    db_->insert(fullContact("乙"));
    openWindow();
    const std::vector<Row> before = db_->contacts();
    ClickCentre(w_->btNew);
    fillRequired("丙", "同学", "男");
    std::function<void()> undo = failWrites();
    {
        auto no = expectNotStored();
        ClickCentre(w_->btAdd);
    }
    EXPECT_EQ(adodm->adoQuery->State(), dsBrowse);
    // Still two rows: the record begun for the new contact has been withdrawn and leaves no blank
    // line in the grid.
    EXPECT_EQ(adodm->adoQuery->RecordCount(), 2);
    EXPECT_EQ(gridNames(), (std::vector<String>{"甲名字", "乙名字"}));
    EXPECT_TRUE(w_->btAdd->Enabled());
    EXPECT_EQ(w_->Count->Text(), "2");
    EXPECT_EQ(w_->Edit_name->Text(), "丙");
    undo();
    EXPECT_EQ(db_->contacts(), before);

    // The same button again, with no click on btNew and nothing entered anew. The inputs and the
    // enabled button have to be enough for the retry.
    ClickCentre(w_->btAdd);
    std::vector<Row> after = db_->contacts();
    ASSERT_EQ(after.size(), 3u);
    EXPECT_EQ(after[2]["姓名"], "丙");
    EXPECT_FALSE(w_->btAdd->Enabled());
    EXPECT_EQ(w_->Count->Text(), "3");
}

// Runs each test of the class once per cause. The last argument names the runs after the cause, as
// in aFailedAddLeavesNothingPendingAndAddStaysEnabled/locked, where they would otherwise be
// numbered.
INSTANTIATE_TEST_SUITE_P(Causes, WriteFailureTest, ::testing::ValuesIn(kFailures),
                         [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

TEST_F(ContactsWindowTest, aChangeOfAContactAnotherProgramChangedShowsTheContactAsStored) {
    long long a = db_->insert(fullContact("甲"));
    long long b = db_->insert(fullContact("乙"));
    openWindow();
    clickRow(2);
    w_->Edit_name->SetText("我改");
    // Written after the panel has read the contact and before the user stores it. The other
    // program changes the name, the very column the user has typed into, so one of the two texts
    // would be lost. Changes to different columns are both kept, as a later test shows.
    db_->exec("UPDATE AllPerson SET 姓名 = '他改', 移动电话 = '他的手机' WHERE ID = " + std::to_string(b));
    // Taken after the other program's change, so the comparison below would show a single
    // overwritten column.
    const std::vector<Row> stored = db_->contacts();
    {
        auto yes = expectConfirmation("确实要修改记录吗?", "&Yes");
        auto box = ExpectErrorBox(
            "记录没有保存: 另一个程序已经修改了这条记录!\n现在显示的是它保存在数据库中的内容, 请核对后重新修改!");
        ClickCentre(w_->btEdit);
    }
    EXPECT_EQ(db_->contacts(), stored) << "nothing of the other change is overwritten";
    EXPECT_EQ(adodm->adoQuery->State(), dsBrowse);
    EXPECT_EQ(currentId(), std::to_string(b));
    EXPECT_EQ(w_->Edit_ID->Text(), std::to_string(b));
    // The typed 我改 is replaced by what is stored. The user sees the other change before trying
    // again, unlike after a refused write, where the typed text stays.
    EXPECT_EQ(w_->Edit_name->Text(), "他改");
    EXPECT_EQ(w_->Edit_Mobile->Text(), "他的手机");
    clickRow(1);
    ClickCentre(w_->btLast);
    EXPECT_EQ(db_->contacts(), stored);

    // Changed again on what is stored now, it is written.
    clickRow(2);
    w_->Edit_name->SetText("再改");
    {
        auto yes = expectConfirmation("确实要修改记录吗?", "&Yes");
        ClickCentre(w_->btEdit);
    }
    EXPECT_EQ(db_->contact(b)["姓名"], "再改");
    EXPECT_EQ(db_->contact(b)["移动电话"], "他的手机");

    // Deleted by the other program: the first contact shows, the count drops.
    clickRow(2);
    w_->Edit_name->SetText("我又改");
    // This time the row is gone altogether. There is nothing left to reload, so the window goes to
    // the first contact, 甲, and the count falls to 1.
    db_->exec("DELETE FROM AllPerson WHERE ID = " + std::to_string(b));
    {
        auto yes = expectConfirmation("确实要修改记录吗?", "&Yes");
        auto box = ExpectErrorBox("记录没有保存: 另一个程序已经删除了这条记录!");
        ClickCentre(w_->btEdit);
    }
    ASSERT_EQ(db_->contacts().size(), 1u);
    EXPECT_EQ(w_->Edit_ID->Text(), std::to_string(a));
    EXPECT_EQ(w_->Edit_name->Text(), "甲名字");
    EXPECT_EQ(w_->Count->Text(), "1");
}

// ---- columns the user did not change ----------------------------------------------------------------

TEST_F(ContactsWindowTest, aChangeLeavesEveryUntouchedColumnByteForByte) {
    // Values other programs wrote: text that is not UTF-8, a blob, a name
    // longer than its column, and nulls everywhere else.
    db_->exec("INSERT INTO AllPerson (ID, 姓名, 类别, 性别, 目前住址, 备注, 体重) VALUES "
              "(1, CAST(X'C3' AS TEXT), '同学', '男', CAST(X'E4B8' AS TEXT), CAST(X'FF41' AS TEXT), X'0102FF');"
              "INSERT INTO AllPerson (ID, 姓名, 类别, 性别) VALUES "
              "(2, '一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十', "
              "'同学', '女');");
    openWindow();
    // The two IDs are also the row numbers in the grid, because the contacts are listed in ID
    // order and there are no gaps.
    for (long long id : {1, 2}) {
        SCOPED_TRACE(id);
        std::map<std::string, std::string> before;
        // cell() and not contact(): the values include a blob, nulls and bytes that are not valid
        // UTF-8, where type and bytes have to be compared. Only the mobile number is changed
        // afterwards, so the rest must come out identical, the over-long name of the second
        // contact included.
        for (const Column& c : kColumns) before[c.name] = db_->cell(id, c.name);
        clickRow(static_cast<int>(id));
        w_->Edit_Mobile->SetText("1380000000" + std::to_string(id));
        {
            auto yes = expectConfirmation("确实要修改记录吗?", "&Yes");
            ClickCentre(w_->btEdit);
        }
        EXPECT_EQ(db_->contact(id)["移动电话"], "1380000000" + std::to_string(id));
        for (const Column& c : kColumns)
            if (std::string(c.name) != "移动电话") {
                EXPECT_EQ(db_->cell(id, c.name), before[c.name]) << c.name;
            }
    }

    // A name the user does change is stored cut to its ten characters.
    clickRow(2);
    // Twelve characters are entered and the first ten are stored. The cut applies to a value the
    // user has changed; a few lines earlier the long stored name came through whole.
    w_->Edit_name->SetText("甲乙丙丁戊己庚辛壬癸子丑");
    {
        auto yes = expectConfirmation("确实要修改记录吗?", "&Yes");
        ClickCentre(w_->btEdit);
    }
    EXPECT_EQ(db_->contact(2)["姓名"], "甲乙丙丁戊己庚辛壬癸");
}

TEST_F(ContactsWindowTest, twoCopiesChangingDifferentColumnsOfOneContactKeepBothChanges) {
    db_->insert(fullContact("甲"));
    db_->insert(fullContact("乙"));
    long long third = db_->insert({{"姓名", "丙"}, {"类别", "同学"}, {"性别", "男"}});
    openWindow();
    clickRow(3);

    // The other copy of the program changes the mobile number meanwhile.
    TComponent other(nullptr);
    auto* conn = new TADOConnection(&other);  // owned by other
    conn->SetConnectionString("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + dir_ + "/Kelvaro.mdb");
    auto* query = new TADOQuery(&other);  // owned by other
    query->SetConnection(conn);
    // Written in lower case, which makes no difference: SQLite compares table names without regard
    // to case.
    query->SQL()->Add("SELECT * from allperson");
    query->Open();
    ASSERT_TRUE(query->Locate("ID", std::to_string(third)));
    query->Edit();
    query->FieldByName("移动电话")->SetAsString("13900000000");
    // This window read the contact before this post and still takes the mobile number to be null.
    // Its own change must therefore write the name alone; writing the whole row would put the old
    // null back over 13900000000.
    query->Post();

    // This copy, which read the nulls before, changes the name.
    w_->Edit_name->SetText("丙改名");
    {
        auto yes = expectConfirmation("确实要修改记录吗?", "&Yes");
        ClickCentre(w_->btEdit);
    }
    Row stored = db_->contact(third);
    EXPECT_EQ(stored["姓名"], "丙改名");
    EXPECT_EQ(stored["移动电话"], "13900000000");
    for (const Column& c : kColumns) {
        std::string name = c.name;
        // Leaves the ID, the three columns given at the start and the number from the other copy.
        // The other 34 were null and must still be.
        if (name == "ID" || name == "姓名" || name == "类别" || name == "性别" || name == "移动电话") continue;
        EXPECT_EQ(stored[name], std::nullopt) << name;
    }
}


// ---- the pickers --------------------------------------------------------------------------------

// The category picker as it comes up, and how the user answers it.
std::unique_ptr<ModalAnswer> expectCategoryPicker(std::function<void(TSelectDBLCBForm*, ModalWindow&)> answer) {
    return std::make_unique<ModalAnswer>([answer](ModalWindow& w) {
        auto* d = dynamic_cast<TSelectDBLCBForm*>(w.Form());
        // ASSERT leaves only this function. A box of another kind is then reported by its caption
        // and the picker's controls are not touched.
        ASSERT_NE(d, nullptr) << "not the category picker: " << w.Caption();
        EXPECT_EQ(w.Caption(), "请选择联系人类别");
        EXPECT_EQ(d->LabelCaption->Caption(), "请选择联系人类别") << "the title shows the new caption";
        EXPECT_TRUE(d->DBLookupComboBox1->KeyValueIsNull()) << "nothing is chosen at opening";
        answer(d, w);
    });
}

// Reads the names from the dataset behind the list, in its order, so the list need not be dropped
// down. Rows count from 1, and an empty table gives an empty vector.
std::vector<String> listedIn(TDBLookupComboBox* lookup) {
    std::vector<String> names;
    TDataSet* ds = lookup->ListSource()->DataSet();
    for (int r = 1; r <= ds->DisplayRowCount(); ++r) names.push_back(ds->DisplayText(r, ds->FieldByName("SmallCate")->Index()));
    return names;
}

class PickerTest : public ContactsWindowTest {
protected:
    void SetUp() override {
        // Set before the forms are created. The tests of the date buttons expect the Chinese form
        // of a date, 1990/5/3, with slashes and no leading zeros.
        setenv("LC_ALL", "zh_CN.UTF-8", 1);
        ContactsWindowTest::SetUp();
    }
    void addCategories() {
        // SetUp() has opened the categories query already, so it is closed and opened again to see
        // these rows. Friends and family begin with the same letter in different case, which the
        // test of typed letters relies on.
        db_->exec("INSERT INTO Category (SmallCate) VALUES ('同学'), ('Friends'), ('family'), ('同事');");
        adodm->Category->SetActive(false);
        adodm->Category->SetActive(true);
    }
    String currentCategory() { return adodm->Category->FieldByName("SmallCate")->AsString(); }
};

TEST_F(PickerTest, withNoCategoriesTheNoticeComesFirstThenTheEmptyDialogWhoseOkEmptiesTheCategory) {
    db_->insert({{"姓名", "甲"}, {"类别", "同学"}, {"性别", "男"}});
    openWindow();
    ASSERT_EQ(w_->Edit_Category->Text(), "同学");
    // Collects the boxes as they open, because their order is part of what is tested. OK with
    // nothing chosen then empties an input that held 同学.
    std::vector<String> seen;
    ModalAnswer notice([&](ModalWindow& w) {
        seen.push_back("notice");
        EXPECT_EQ(w.Caption(), Application->Title());
        EXPECT_EQ(w.Text(), "没有联系人类别");
        EXPECT_EQ(w.Buttons(), std::vector<String>{"OK"});
        w.Press("OK");
    });
    auto picker = expectCategoryPicker([&](TSelectDBLCBForm* d, ModalWindow& w) {
        seen.push_back("dialog");
        EXPECT_TRUE(listedIn(d->DBLookupComboBox1).empty());
        w.Press("确定");
    });
    ClickCentre(w_->SpeedButton1);
    EXPECT_EQ(seen, (std::vector<String>{"notice", "dialog"}));
    EXPECT_EQ(w_->Edit_Category->Text(), "");
}

TEST_F(PickerTest, theChosenCategoryFillsTheInputAndStaysTheCategoriesCurrentRow) {
    addCategories();
    openWindow();
    {
        auto picker = expectCategoryPicker([](TSelectDBLCBForm* d, ModalWindow& w) {
            EXPECT_EQ(listedIn(d->DBLookupComboBox1), (std::vector<String>{"同学", "Friends", "family", "同事"}));
            EXPECT_EQ(d->DBLookupComboBox1->ListSource(), adodm->dsCategory);
            EXPECT_EQ(d->DBLookupComboBox1->KeyField(), "SmallCate");
            d->DBLookupComboBox1->SetFocus();
            // F alone would fit Friends, which comes first in the list. With the a the search text
            // is Fa, which in any case of letters fits only family.
            PressKey('F', ssShift);
            PressKey('A');
            EXPECT_EQ(d->DBLookupComboBox1->Text(), "family") << "typed letters find a name in any case";
            w.Press("确定");
        });
        ClickCentre(w_->SpeedButton1);
    }
    EXPECT_EQ(w_->Edit_Category->Text(), "family");
    EXPECT_EQ(currentCategory(), "family") << "the category editor starts here";

    // The next opening starts with nothing chosen although the input holds a category.
    {
        auto picker = expectCategoryPicker([](TSelectDBLCBForm*, ModalWindow& w) { w.Press("确定"); });
        ClickCentre(w_->SpeedButton1);
    }
    EXPECT_EQ(w_->Edit_Category->Text(), "") << "OK without a choice empties the input";
}

TEST_F(PickerTest, cancellingABrowsedListLeavesTheInputAndTheQueryWhereTheBrowsingLeftIt) {
    addCategories();
    openWindow();
    w_->Edit_Category->SetText("同学");
    // Both ways of leaving without a choice: the cancel button and the picture that closes the
    // dialog.
    const std::function<void(TSelectDBLCBForm*, ModalWindow&)> ends[] = {
        [](TSelectDBLCBForm*, ModalWindow& w) { w.Press("取消"); },
        [](TSelectDBLCBForm* d, ModalWindow&) { ClickCentre(d->ImageClose); },
    };
    for (const auto& end : ends) {
        // Puts the query on the last row, 同事. Dropping down goes to the first row, 同学, and the
        // Down key to Friends. Had the list opened where the query stood, the key would have had
        // no further row to go to, so the result shows that it starts from the top.
        adodm->Category->Last();
        auto picker = expectCategoryPicker([&end](TSelectDBLCBForm* d, ModalWindow& w) {
            d->DBLookupComboBox1->DropDown();
            // Gives the list time to open before the keys are sent; the wait after Escape does the
            // same for its closing.
            ProcessEventsFor(10);
            PressKey(VK_DOWN);
            PressKey(VK_ESCAPE);
            ProcessEventsFor(10);
            end(d, w);
        });
        ClickCentre(w_->SpeedButton1);
        EXPECT_EQ(w_->Edit_Category->Text(), "同学");
        EXPECT_EQ(currentCategory(), "Friends") << "dropping down started on the first row, browsing moved one on";
    }
}

TEST_F(PickerTest, aClosedCategoriesQueryShowsTheErrorAndNoDialog) {
    openWindow();
    w_->Edit_Category->SetText("同学");
    // Only the error box is answered here. A picker opening after it would find no prepared
    // answer.
    adodm->Category->SetActive(false);
    {
        auto error = ExpectErrorBox("Category: Cannot perform this operation on a closed dataset.");
        ClickCentre(w_->SpeedButton1);
    }
    EXPECT_EQ(w_->Edit_Category->Text(), "同学");
}

TEST_F(PickerTest, theDateButtonsFillTheirOwnInputWithTheDateTimeText) {
    openWindow();
    const std::pair<TSpeedButton* TPruvoKVRForm::*, TEdit* TPruvoKVRForm::*> buttons[] = {
        {&TPruvoKVRForm::SpeedButton2, &TPruvoKVRForm::Edit_Birth},
        {&TPruvoKVRForm::SpeedButton3, &TPruvoKVRForm::Edit_SeeTime}};
    for (const auto& [button, input] : buttons) {
        // Both inputs are reset for each button, so the one that does not belong to the button can
        // be seen to stay as it was.
        w_->Edit_Birth->SetText("旧");
        w_->Edit_SeeTime->SetText("旧");
        {
            ModalAnswer picker([](ModalWindow& w) {
                EXPECT_EQ(w.Caption(), "请选择日期");
                dynamic_cast<TSelectDateForm*>(w.Form())->MonthCalendar1->SetDate(EncodeDate(1990, 5, 3));
                w.Press("确定(O)");
            });
            ClickCentre(w_->*button);
        }
        // The blank at the end matters: it shows that a time follows the date, and that the day is
        // 3 and not 30. The time itself is left unchecked.
        EXPECT_TRUE((w_->*input)->Text().starts_with("1990/5/3 ")) << (w_->*input)->Text();
        TEdit* other = input == &TPruvoKVRForm::Edit_Birth ? w_->Edit_SeeTime : w_->Edit_Birth;
        EXPECT_EQ(other->Text(), "旧");
    }
}

// ---- quick filters ----------------------------------------------------------------------------

class FilterTest : public ContactsWindowTest {
protected:
    // Names of the contacts the query now lists, in its order.
    std::vector<String> listed() {
        TADOQuery* q = adodm->adoQuery;
        std::vector<String> names;
        for (int r = 1; r <= q->DisplayRowCount(); ++r) names.push_back(q->DisplayText(r, q->FieldByName("姓名")->Index()));
        return names;
    }
    // The lines of a string list are joined with a line break after each, the last one too; Trim()
    // takes it off for the comparison.
    String statement() { return Trim(adodm->adoQuery->SQL()->Text()); }
    String boundValue() { return adodm->adoQuery->Parameters()->ParamByName("value")->Value(); }
    // In the order name, category, mobile, all. The expected lists in the tests follow it.
    std::vector<bool> ticks() {
        return {w_->cbName->Checked(), w_->cbCategory->Checked(), w_->cbMobile->Checked(), w_->cbAll->Checked()};
    }
    // Clicks near the left edge, halfway down, and not in the centre of the control.
    void clickBox(TCheckBox* box) { ClickMouse(box, 6, box->Height() / 2); }
};

TEST_F(FilterTest, eachBoxListsTheContactsWhoseColumnContainsItsTrimmedInput) {
    db_->insert({{"姓名", "张三"}, {"类别", "同学"}, {"移动电话", "13800001111"}});
    db_->insert({{"姓名", "李四"}, {"类别", "同事"}, {"移动电话", "13900002222"}});
    db_->insert({{"姓名", "张三丰"}, {"类别", "老同学"}, {"移动电话", "13800003333"}});
    openWindow();
    // The typed blanks and the tab are trimmed and the rest is put between percent signs: " 张三\t"
    // becomes %张三%, which finds 张三 and 张三丰. %同学% also finds 老同学. Of the three numbers only
    // 13900002222 contains 139.
    struct Case {
        TCheckBox* TPruvoKVRForm::*box;
        TEdit* TPruvoKVRForm::*input;
        const char* typed;
        const char* column;
        const char* value;
        std::vector<String> names;
        std::vector<bool> ticks;
    } cases[] = {
        {&TPruvoKVRForm::cbName, &TPruvoKVRForm::Edit_name, " 张三\t", "姓名", "%张三%", {"张三", "张三丰"},
         {true, false, false, false}},
        {&TPruvoKVRForm::cbCategory, &TPruvoKVRForm::Edit_Category, "同学  ", "类别", "%同学%", {"张三", "张三丰"},
         {false, true, false, false}},
        {&TPruvoKVRForm::cbMobile, &TPruvoKVRForm::Edit_Mobile, "  139", "移动电话", "%139%", {"李四"},
         {false, false, true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        (w_->*c.input)->SetText(c.typed);
        clickBox(w_->*c.box);
        EXPECT_EQ(statement(), String("SELECT * from AllPerson WHERE [") + c.column + "] LIKE :value");
        EXPECT_EQ(boundValue(), c.value);
        EXPECT_EQ(listed(), c.names);
        EXPECT_EQ(w_->Count->Text(), IntToStr(c.names.size()));
        EXPECT_EQ(ticks(), c.ticks) << "only the clicked box stays ticked";
    }
    EXPECT_EQ(w_->Edit_name->Text(), " 张三\t") << "the panel is not refreshed";

    clickBox(w_->cbAll);
    EXPECT_EQ(statement(), "SELECT * from AllPerson");
    // The statement for all contacts has no :value, so the parameter of the filter before it must
    // be gone as well.
    EXPECT_EQ(adodm->adoQuery->Parameters()->Count(), 0);
    EXPECT_EQ(listed().size(), 3u);
    EXPECT_EQ(ticks(), (std::vector<bool>{false, false, false, true}));
    clickBox(w_->cbAll);
    EXPECT_EQ(listed().size(), 3u) << "All lists every contact, ticked or not";
    EXPECT_EQ(ticks(), (std::vector<bool>{false, false, false, false}));
}

TEST_F(FilterTest, clickingATickedBoxUnticksItAndRunsItsFilterAgainWithTheCurrentText) {
    db_->insert({{"姓名", "张三"}});
    db_->insert({{"姓名", "李四"}});
    openWindow();
    w_->Edit_name->SetText("张");
    clickBox(w_->cbName);
    EXPECT_EQ(listed(), std::vector<String>{"张三"});
    w_->Edit_name->SetText("李");
    clickBox(w_->cbName);
    EXPECT_FALSE(w_->cbName->Checked());
    EXPECT_EQ(listed(), std::vector<String>{"李四"}) << "the list is filtered while no box is ticked";
    EXPECT_EQ(w_->Count->Text(), "1");
    // The space bar toggles the focused box the same way.
    w_->Edit_name->SetText("");
    w_->cbName->SetFocus();
    // The empty input gives %%, which fits each name that is not null, so both contacts are
    // listed.
    PressKey(VK_SPACE);
    EXPECT_TRUE(w_->cbName->Checked());
    EXPECT_EQ(listed().size(), 2u);
}

TEST_F(FilterTest, wildcardsAndQuotesInTheValueActAsLikeSeesThemAndNullsAreNeverListed) {
    // The names include an empty one and one of two blanks. Both are values and can be listed,
    // unlike the null name of the contact added next: LIKE on null gives null, which no WHERE
    // accepts.
    for (const char* name : {"O'Neil", "100%纯", "a_b", "axb", "", "  "}) db_->insert({{"姓名", name}});
    db_->insert({{"性别", "男"}});  // no name at all
    openWindow();
    // Percent and underscore keep their meaning in LIKE: _b becomes %_b%, where the underscore
    // stands for any character, and so finds a_b and axb. Three blanks are trimmed to nothing and
    // act like the empty text. A quote is an ordinary character, because the value is bound and is
    // not part of the statement.
    struct Case {
        const char* typed;
        std::vector<String> names;
    } cases[] = {
        {"O'N", {"O'Neil"}},
        {"_b", {"a_b", "axb"}},
        {"%", {"O'Neil", "100%纯", "a_b", "axb", "", "  "}},
        {"", {"O'Neil", "100%纯", "a_b", "axb", "", "  "}},
        {"   ", {"O'Neil", "100%纯", "a_b", "axb", "", "  "}},
        {"100%", {"100%纯"}},
        {"'; DROP TABLE AllPerson; --", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        w_->Edit_name->SetText(c.typed);
        // Each click turns the tick over, so it is on for the first case and off for the second.
        // The filter runs either way, and the cases need no reset between them.
        clickBox(w_->cbName);
        EXPECT_EQ(listed(), c.names);
        EXPECT_EQ(w_->Count->Text(), IntToStr(c.names.size()));
    }
    // Six named contacts and the one without a name: the text with DROP TABLE was compared as a
    // value and not executed.
    EXPECT_EQ(db_->contacts().size(), 7u);
}

TEST_F(FilterTest, aRecordOperationAfterAFilterRunsThatFilterAgain) {
    db_->insert({{"姓名", "张三"}, {"类别", "同学"}, {"性别", "男"}});
    db_->insert({{"姓名", "李四"}, {"类别", "同学"}, {"性别", "女"}});
    openWindow();
    w_->Edit_name->SetText("张");
    clickBox(w_->cbName);
    ASSERT_EQ(listed(), std::vector<String>{"张三"});
    // 王五 is stored but does not match %张%, while 张飞 does. The list thus grows from one to two, and
    // the table from two to four.
    for (const char* name : {"王五", "张飞"}) {
        ClickCentre(w_->btNew);
        fillRequired(name, "同事", "男");
        ClickCentre(w_->btAdd);
    }
    EXPECT_EQ(listed(), (std::vector<String>{"张三", "张飞"})) << "only the added contact that matches shows";
    EXPECT_EQ(w_->Count->Text(), "2");
    EXPECT_EQ(db_->contacts().size(), 4u);
    // The name input now holds 张飞, yet the query still runs with %张%. Storing a contact repeats
    // the filter with the value bound earlier and does not read the input again.
    EXPECT_EQ(boundValue(), "%张%");

    // A new contacts window starts on the same result, with its boxes unticked.
    w_->Close();
    openWindow();  // reopens the query: the filter runs again
    EXPECT_EQ(w_->Count->Text(), "2");
    EXPECT_EQ(ticks(), (std::vector<bool>{false, false, false, false}));
}

TEST_F(FilterTest, aQueryThatFailsToOpenShowsTheEnginesErrorAndKeepsTheCount) {
    db_->insert({{"姓名", "张三"}});
    openWindow();
    // The window is open and has counted its one contact. From here on any new run of the query
    // fails, because its table no longer has that name.
    db_->exec("ALTER TABLE AllPerson RENAME TO Gone;");
    {
        auto error = ExpectErrorBox(dir_ + "/Kelvaro.mdb: no such table: AllPerson.");
        clickBox(w_->cbName);
    }
    // The failed opening leaves the query closed. The step that updates the count is not reached,
    // so the old number stays, while the box had already changed its tick when it was clicked.
    EXPECT_FALSE(adodm->adoQuery->Active());
    EXPECT_EQ(w_->Count->Text(), "1");
    EXPECT_TRUE(w_->cbName->Checked());
    // The search stops at the same step: no message about an empty result, the ticks stay.
    {
        ModalAnswer search([](ModalWindow& w) {
            auto* d = dynamic_cast<TSelectForm*>(w.Form());
            ASSERT_NE(d, nullptr);
            ClickCentre(d->rbQQ);
            w.Press("确定(&O)");
        });
        // The search dialog is answered first, and the error follows its OK. No answer is prepared
        // for the message about an empty result, which must not appear here.
        auto error = ExpectErrorBox(dir_ + "/Kelvaro.mdb: no such table: AllPerson.");
        ClickCentre(w_->btSelect);
    }
    EXPECT_TRUE(w_->cbName->Checked());
}

// ---- the search ----------------------------------------------------------------------------------

class SearchTest : public FilterTest {
protected:
    // "查询": the dialog answered by act, then, when the list is empty, the message.
    void search(std::function<void(TSelectForm*, ModalWindow&)> act, bool expectEmptyMessage = false) {
        ModalAnswer dialog([act](ModalWindow& w) {
            auto* d = dynamic_cast<TSelectForm*>(w.Form());
            ASSERT_NE(d, nullptr) << "not the search dialog: " << w.Caption();
            act(d, w);
        });
        // Declared outside the if so that it lives until the click below has returned. It stays
        // null when the search is expected to find something.
        std::unique_ptr<ModalAnswer> message;
        if (expectEmptyMessage)
            message = std::make_unique<ModalAnswer>([](ModalWindow& w) {
                EXPECT_EQ(w.Caption(), Application->Title());
                EXPECT_EQ(w.Text(), "Sorry,您所查询的内容不存在!\n\n请重新选择查询条件!")
                    << "the first sentence, an empty line, the second";
                EXPECT_EQ(w.Buttons(), std::vector<String>{"OK"});
                w.Press("OK");
            });
        ClickCentre(w_->btSelect);
    }
    // Builds the usual answer: enter the value, choose an option, press OK. Option and value are
    // copied into it because it runs only after this function has returned.
    static std::function<void(TSelectForm*, ModalWindow&)> choose(TRadioButton* TSelectForm::*option, String value) {
        return [option, value](TSelectForm* d, ModalWindow& w) {
            d->Edit1->SetText(value);
            ClickCentre(d->*option);
            w.Press("确定(&O)");
        };
    }
};

TEST_F(SearchTest, eachOptionSearchesItsOwnColumn) {
    struct Case {
        TRadioButton* TSelectForm::*option;
        const char* column;
    } cases[] = {
        {&TSelectForm::rbBirth, "出生日期"}, {&TSelectForm::rbTel, "固定电话"},   {&TSelectForm::rbAddr, "目前住址"},
        {&TSelectForm::rbHome, "籍贯"},      {&TSelectForm::rbQQ, "QQ"},          {&TSelectForm::rbEmail, "E-Mail"},
        {&TSelectForm::rbHy, "行业"},        {&TSelectForm::rbSeeTime, "结识时间"}, {&TSelectForm::rbSeeAddr, "结识地点"},
        {&TSelectForm::rbCa, "工作地址"},
    };
    // Contact i holds the mark in column i only; every other column holds the mark's neighbour.
    for (const Case& c : cases) {
        // The contact bears the name of the column it is meant for. If an option searched the
        // wrong column, the list would give that column's name.
        std::vector<std::pair<std::string, std::string>> values = {{"姓名", c.column}};
        // The entries are told apart by address, which works because both loops take references
        // into the same table. A search for X can match one contact per column, since the others
        // hold 标记Y there.
        for (const Case& other : cases) values.emplace_back(other.column, &other == &c ? "标记X" : "标记Y");
        db_->insert(values);
    }
    openWindow();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        search(choose(c.option, "X"));
        EXPECT_EQ(statement(), String("SELECT * from AllPerson WHERE [") + c.column + "] LIKE :value");
        EXPECT_EQ(boundValue(), "%X%");
        EXPECT_EQ(listed(), std::vector<String>{c.column});
        EXPECT_EQ(w_->Count->Text(), "1");
    }
}

TEST_F(SearchTest, theValueIsNotTrimmedAndTheBoxesAreUnticked) {
    db_->insert({{"姓名", "甲"}, {"目前住址", "湖南 长沙"}});
    db_->insert({{"姓名", "乙"}, {"目前住址", "长沙市"}});
    openWindow();
    w_->Edit_name->SetText("甲");
    // Ticks a box first, so that there is a tick for the search to take away.
    clickBox(w_->cbName);
    // The blank stays in the pattern, % 长沙%, so 湖南 长沙 fits and 长沙市 does not. The quick filters
    // would have trimmed it and found both.
    search(choose(&TSelectForm::rbAddr, " 长沙"));
    EXPECT_EQ(listed(), std::vector<String>{"甲"}) << "the leading blank counts";
    EXPECT_EQ(ticks(), (std::vector<bool>{false, false, false, false}));
    search(choose(&TSelectForm::rbAddr, ""));
    EXPECT_EQ(listed().size(), 2u) << "an empty value lists every contact whose column holds a value";
}

TEST_F(SearchTest, okWithoutAnOptionRunsTheEarlierSearchOrChangesNothing) {
    db_->insert({{"姓名", "甲"}, {"籍贯", "湖南"}});
    db_->insert({{"姓名", "乙"}, {"籍贯", "湖北"}});
    openWindow();
    w_->Edit_name->SetText("乙");
    clickBox(w_->cbName);
    // Enters a value but chooses no option. The value 湖北 would find 乙, so it would be noticed if
    // the dialog's text were used after all.
    auto okOnly = [](TSelectForm* d, ModalWindow& w) {
        d->Edit1->SetText("湖北");
        w.Press("确定(&O)");
    };
    // No search has been made yet, as the fixture clears SearchSQL between tests. The name filter
    // stays in force with its value, and only the ticks are taken off.
    search(okOnly);
    EXPECT_EQ(listed(), std::vector<String>{"乙"}) << "before a first search nothing changes";
    EXPECT_EQ(boundValue(), "%乙%");
    EXPECT_EQ(ticks(), (std::vector<bool>{false, false, false, false}));

    search(choose(&TSelectForm::rbHome, "湖南"));
    EXPECT_EQ(listed(), std::vector<String>{"甲"});
    clickBox(w_->cbAll);
    // The list shows every contact at this point, so getting 甲 alone proves that the search has
    // run again. It uses the earlier 湖南 and not the 湖北 just entered.
    search(okOnly);
    EXPECT_EQ(listed(), std::vector<String>{"甲"}) << "the earlier search runs with its earlier value";
    EXPECT_EQ(boundValue(), "%湖南%");
}

TEST_F(SearchTest, anEmptyResultShowsTheMessageAlsoAfterCancel) {
    db_->insert({{"姓名", "甲"}, {"QQ", "123"}});
    openWindow();
    search(choose(&TSelectForm::rbQQ, "999"), true);
    EXPECT_EQ(w_->Count->Text(), "0");
    // Cancelling leaves the empty list as it is, and the message comes again: it depends on the
    // result being empty and not on how the dialog was left. Closing the dialog by its picture
    // does the same.
    search([](TSelectForm*, ModalWindow& w) { w.Press("取消(&C)"); }, true);
    search([](TSelectForm* d, ModalWindow&) { ClickCentre(d->ImageClose); }, true);
    search(choose(&TSelectForm::rbQQ, "12"));
    EXPECT_EQ(listed(), std::vector<String>{"甲"});
}

TEST_F(SearchTest, aDateFromThePickerSearchesTheBirthDateTextExactly) {
    // Needed here as well, because this class does not derive from PickerTest, which sets it for
    // the tests there.
    setenv("LC_ALL", "zh_CN.UTF-8", 1);
    db_->insert({{"姓名", "甲"}, {"出生日期", "1990/5/3"}});
    db_->insert({{"姓名", "乙"}, {"出生日期", "1990/5/30"}});
    db_->insert({{"姓名", "丙"}, {"出生日期", "1991/5/3"}});
    openWindow();
    search([](TSelectForm* d, ModalWindow& w) {
        // A box within a box: the date picker opens from the search dialog, so its answer is
        // prepared inside the answer to the dialog.
        ModalAnswer picker([](ModalWindow& p) {
            auto* calendar = dynamic_cast<TSelectDateForm*>(p.Form())->MonthCalendar1;
            // Starts one day early, so that the Right key moves to May 3. The day chosen this way
            // gives 1990/5/3 alone, whereas the date set directly in the picker test is followed
            // by a time, which would not match the stored texts.
            calendar->SetDate(EncodeDate(1990, 5, 2));
            calendar->SetFocus();
            p.PressKey(VK_RIGHT);  // a chosen day: no time of day
            p.Press("确定(O)");
        });
        ClickCentre(d->sbDate);
        EXPECT_EQ(d->Edit1->Text(), "1990/5/3");
        ClickCentre(d->rbBirth);
        w.Press("确定(&O)");
    });
    // %1990/5/3% also fits 1990/5/30, because the dates are compared as text. 1991/5/3 does not
    // contain it.
    EXPECT_EQ(listed(), (std::vector<String>{"甲", "乙"})) << "contains, as every search";
}

}  // namespace
