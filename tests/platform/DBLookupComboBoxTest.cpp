// The lookup box over a categories query: its key, its text, and how
// dropping down, browsing, choosing and typing move the query's current row.
#include "platform/dbcontrols/DBLookupComboBox.h"

#include "platform/controls/Forms.h"
#include "platform/data/ADODB.h"
#include "tests/support/Snapshot.h"
#include "tests/support/TestApplication.h"
#include "tests/support/UserInput.h"

#include <QAbstractItemView>
#include <QComboBox>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Finds the checkout that holds contacts/schema.sql. KELVARO_SOURCE_DIR wins when set; otherwise
// three parent_path() steps strip the file name, "platform" and "tests" from this source's own
// path. If the compiler was given a relative path, that fallback is relative too and depends on
// the working directory.
std::string sourceDir() {
    if (const char* dir = std::getenv("KELVARO_SOURCE_DIR")) return dir;
    return fs::path(__FILE__).parent_path().parent_path().parent_path().string();
}

// The categories in the query's order: two begin with "al" in different case.
const std::vector<String> kCategories = {"Beta", "alpha", "Alpine", "同学", "邻居", "gamma", "delta", "epsilon", "zeta"};

// Each test gets its own temporary database, an open query over it and a shown form with the
// lookup box. The raw pointers are components created with the form as owner, so the fixture never
// deletes them. The application object is declared first and therefore outlives the form.
class LookupTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X's, so the pattern must be a modifiable string.
        std::string pattern = (fs::temp_directory_path() / "lookup-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        std::ifstream in(sourceDir() + "/contacts/schema.sql", std::ios::binary);
        std::stringstream sql;
        sql << in.rdbuf();
        // The names go into the SQL text as they stand, so an entry added to kCategories must not
        // contain an apostrophe. Mask gets a prefix to keep the two columns distinguishable.
        for (const String& c : kCategories)
            sql << "INSERT INTO Category (SmallCate, Mask) VALUES ('" << c << "', '说明" << c << "');\n";
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((dir + "/Kelvaro.mdb").c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, sql.str().c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        // The file is an SQLite database despite its extension. It is filled and closed here
        // before the query opens it through a connection of its own.
        sqlite3_close(db);

        form = std::make_unique<TForm>(nullptr);
        form->SetBorderStyle(bsNone);
        form->SetBounds(0, 0, 300, 200);
        auto* conn = new TADOConnection(form.get());
        conn->SetConnectionString("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + dir + "/Kelvaro.mdb");
        query = new TADOQuery(form.get());
        // The dataset's name is part of the error text that the missing-field test expects.
        query->SetName("Category");
        query->SetConnection(conn);
        query->SQL()->Add("select * from Category");
        source = new TDataSource(form.get());
        // The layout text below refers to the source by this name, so it must be set before the
        // layout is applied.
        source->SetName("dsCategory");
        source->SetDataSet(query);
        query->Open();
        ApplyLayoutText(form.get(),
                        "object LookupHost: TForm\n"
                        "  object Lookup: TDBLookupComboBox\n"
                        "    Left = 10\n    Top = 10\n    Width = 145\n    Height = 20\n"
                        "    ListSource = dsCategory\n"
                        "    KeyField = 'SmallCate'\n"
                        "  end\n"
                        "end\n",
                        "LookupHost");
        lookup = dynamic_cast<TDBLookupComboBox*>(form->FindComponent("Lookup"));
        ASSERT_NE(lookup, nullptr);
        // Records the text as it stands during the click, so a test can check both how often
        // OnClick ran and that the new choice was already in place.
        lookup->OnClick = [this](TObject*) { clicks.push_back(lookup->Text()); };
        box = qobject_cast<QComboBox*>(WidgetOf(lookup));
        ASSERT_NE(box, nullptr);
        form->Show();
        WidgetOf(form.get())->activateWindow();
        ProcessEventsFor(10);
    }
    void TearDown() override {
        // The form goes first, taking the query and connection with it, and only then is the
        // database file removed.
        form.reset();
        fs::remove_all(dir);
    }

    String current() { return query->FieldByName("SmallCate")->AsString(); }
    // Reads the items from the Qt widget rather than the query, so it shows what the user would
    // see in the list.
    std::vector<String> listed() {
        std::vector<String> items;
        for (int i = 0; i < box->count(); ++i) items.push_back(box->itemText(i).toStdString());
        return items;
    }
    // A failed ASSERT returns only from this helper; the calling test carries on.
    void dropDown() {
        lookup->DropDown();
        ProcessEventsFor(10);
        ASSERT_TRUE(lookup->ListVisible());
    }

    TestApplication app;
    std::string dir;
    std::unique_ptr<TForm> form;
    TADOQuery* query = nullptr;
    TDataSource* source = nullptr;
    TDBLookupComboBox* lookup = nullptr;
    QComboBox* box = nullptr;
    std::vector<String> clicks;
};

TEST_F(LookupTest, listsEveryRowInTheQuerysOrderAndShowsNothingUntilAChoice) {
    EXPECT_EQ(listed(), kCategories);
    EXPECT_TRUE(lookup->KeyValueIsNull());
    EXPECT_EQ(lookup->Text(), "");
    EXPECT_EQ(box->currentText(), "");
    // The layout sets no row count, so seven is the default: fewer than the nine categories, and
    // handed on to the Qt box.
    EXPECT_EQ(lookup->DropDownRows(), 7);
    EXPECT_EQ(box->maxVisibleItems(), 7);

    lookup->SetKeyValue("同学");
    EXPECT_EQ(lookup->Text(), "同学");
    EXPECT_EQ(box->currentText(), "同学");
    // An unknown key is still stored. Only ClearKeyValue makes the key null again.
    lookup->SetKeyValue("不存在");
    EXPECT_FALSE(lookup->KeyValueIsNull());
    EXPECT_EQ(lookup->Text(), "") << "a key that no row holds shows the empty text";
    lookup->ClearKeyValue();
    EXPECT_TRUE(lookup->KeyValueIsNull());
}

TEST_F(LookupTest, droppingDownBrowsingAndChoosingMoveTheQuerysCurrentRow) {
    // Starts on the last row so that the move to the first one can be noticed.
    query->Last();
    dropDown();
    EXPECT_EQ(current(), "Beta") << "without a key the first row becomes current";
    PressKey(VK_DOWN);
    PressKey(VK_DOWN);
    // Two steps down from "Beta" pass "alpha" and reach "Alpine".
    EXPECT_EQ(current(), "Alpine") << "browsing moves the current row";
    EXPECT_TRUE(clicks.empty()) << "browsing chooses nothing";
    EXPECT_TRUE(lookup->KeyValueIsNull());
    PressKey(VK_RETURN);
    ProcessEventsFor(10);
    EXPECT_FALSE(lookup->ListVisible());
    EXPECT_EQ(lookup->KeyValue(), "Alpine");
    EXPECT_EQ(lookup->Text(), "Alpine");
    EXPECT_EQ(current(), "Alpine");
    EXPECT_EQ(clicks, std::vector<String>{"Alpine"});

    // Dropped down again it starts on the chosen row; Esc keeps the browsing's row.
    query->First();
    dropDown();
    EXPECT_EQ(current(), "Alpine");
    PressKey(VK_DOWN);
    PressKey(VK_ESCAPE);
    ProcessEventsFor(10);
    EXPECT_FALSE(lookup->ListVisible());
    // One step below "Alpine". Esc undoes neither this move of the query nor the earlier choice,
    // so row and key now differ.
    EXPECT_EQ(current(), "同学");
    EXPECT_EQ(lookup->Text(), "Alpine") << "closing without a choice keeps the key";
    EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(LookupTest, typingChoosesTheFirstRowThatBeginsWithTheTypedTextInAnyCase) {
    lookup->SetFocus();
    struct Step {
        unsigned short key;
        TShiftState shift;
        const char* chosen;
    } steps[] = {
        {'A', ssShift, "alpha"},  // "A" finds "alpha" before "Alpine"
        {'L', 0, "alpha"},
        {'P', 0, "alpha"},
        {'I', ssShift, "Alpine"},  // "alpI"
        {'X', 0, "Alpine"},        // "alpix" begins no name: the choice stays
        {VK_BACK, 0, "Alpine"},    // starts afresh
        {'G', 0, "gamma"},
    };
    for (const Step& s : steps) {
        PressKey(s.key, s.shift);
        EXPECT_EQ(lookup->Text(), s.chosen) << "after key " << s.key;
        EXPECT_EQ(current(), s.chosen);
    }
    EXPECT_EQ(clicks, (std::vector<String>{"alpha", "Alpine", "gamma"})) << "a new choice clicks once";
}

// With no key yet, the first Down takes the first row, not the second. Unlike browsing in the open
// list, each arrow here changes the key at once.
TEST_F(LookupTest, arrowKeysOnTheClosedBoxChooseTheNextRow) {
    lookup->SetFocus();
    PressKey(VK_DOWN);
    EXPECT_EQ(lookup->Text(), "Beta");
    PressKey(VK_DOWN);
    EXPECT_EQ(lookup->Text(), "alpha");
    EXPECT_EQ(current(), "alpha");
    PressKey(VK_UP);
    EXPECT_EQ(lookup->Text(), "Beta");
}

TEST_F(LookupTest, listFieldIndexPicksAmongTheListFieldsAndMissingFieldsAreReported) {
    // The semicolon separates field names, and ListFieldIndex counts them from zero, starting at
    // 0: first Mask, then SmallCate.
    lookup->SetListField("Mask;SmallCate");
    EXPECT_EQ(listed().front(), "说明Beta");
    lookup->SetListFieldIndex(1);
    EXPECT_EQ(listed().front(), "Beta");
    lookup->SetKeyValue("gamma");
    EXPECT_EQ(lookup->Text(), "gamma");
    lookup->SetListFieldIndex(0);
    EXPECT_EQ(lookup->Text(), "说明gamma") << "the text is the shown field of the keyed row";

    // The exception is caught by hand because its message is checked as well as its type.
    try {
        lookup->SetKeyField("Nope");
        FAIL() << "no error for a missing key field";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), "Category: Field 'Nope' not found");
    }
}

TEST_F(LookupTest, theListFollowsTheQuery) {
    lookup->SetKeyValue("zeta");
    query->Append();
    query->FieldByName("SmallCate")->SetAsString("eta");
    query->Post();
    EXPECT_EQ(listed().back(), "eta");
    EXPECT_EQ(lookup->Text(), "zeta");

    query->Close();
    // Closing empties the list and the text but not the key, which is why "zeta" comes back after
    // reopening without being set again.
    EXPECT_TRUE(listed().empty());
    EXPECT_EQ(lookup->Text(), "");
    lookup->DropDown();  // nothing to make current on a closed query, and no error
    ProcessEventsFor(10);
    lookup->CloseUp();
    query->Open();
    // The posted row was stored in the database, so the reopened query returns ten rows.
    EXPECT_EQ(listed().size(), kCategories.size() + 1);
    EXPECT_EQ(lookup->Text(), "zeta");
}

}  // namespace
