// The ADO datasets over real SQLite files: connection strings, opening,
// moving, editing, posting, deleting, the class library's messages,
// parameters, notifications, and two connections sharing one file.
#include "platform/controls/StdCtrls.h"
#include "platform/data/ADODB.h"
#include "platform/data/DB.h"

#include "tests/support/ScratchDatabase.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <barrier>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace fs = std::filesystem;

namespace {

// Turns the outcome of an action into text that a test can compare. The handlers are tried in
// order, so an EDatabaseError gives its bare message, while a plain Exception gets a prefix and
// fails a comparison that expects a database error. Exceptions of unrelated types pass through. An
// action that returns normally gives "<no error>", which the tests compare like a message.
std::string errorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const EDatabaseError& e) {
        return e.Message();
    } catch (const Exception& e) {
        return "non-database error: " + e.Message();
    }
    return "<no error>";
}

// Ends right after "Data Source=", so whatever is appended becomes the value. Nothing quotes it
// here: a path holding a semicolon has to bring its own quotes.
const String jet = "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=";

// Shared ground for the tests that need a file. Components are created under owner_ and files
// under folder_, so a test holds bare pointers and deletes none of them. Replacing owner_ in the
// middle of a test destroys the components made so far, and pointers to them must not be used
// afterwards.
class DataFileTest : public ::testing::Test {
protected:
    // Destroys the datasets and connections while folder_ still exists, since the fixture's
    // members outlive TearDown.
    void TearDown() override { owner_.reset(); }

    std::string path(const std::string& name) const { return folder_.file(name); }

    // Takes a name relative to the scratch folder and gives back the path that the connection
    // helpers expect. Loops that build the same file again remove it first.
    std::string makeDatabase(const std::string& name = "Kelvaro.mdb") { return MakeContactsDatabase(path(name)); }

    // Writes through its own raw connection, so to an open dataset the rows come from outside. The
    // names are pasted into an SQL literal, which means a caller must double a quote: "O''Neil" is
    // stored as O'Neil. 类别 becomes "c-" plus the name, giving tests a second value by which to
    // find a row after its name has changed.
    void addPeople(const std::string& file, const std::vector<std::string>& names) {
        RawDatabase db(file);
        for (const std::string& n : names) db.exec("INSERT INTO AllPerson(姓名, 类别) VALUES ('" + n + "', 'c-" + n + "')");
    }

    // Prepares a connection but leaves it closed, so that a test can check what opens it. The path
    // goes in unquoted, hence it must not contain a semicolon or begin with a quote.
    TADOConnection* connection(const std::string& file, const String& name = "Conn") {
        auto* c = new TADOConnection(owner_.get());  // owned by owner_
        c->SetName(name);
        c->SetConnectionString(jet + file + ";Persist Security Info=False");
        return c;
    }

    // Leaves the query closed. The name matters because it is the prefix of the dataset's own
    // messages: the default yields "adoQuery: ...", and an empty name yields the message alone.
    TADOQuery* query(TADOConnection* c, const String& sql, const String& name = "adoQuery") {
        auto* q = new TADOQuery(owner_.get());  // owned by owner_
        q->SetName(name);
        q->SetConnection(c);
        q->SQL()->Add(sql);
        return q;
    }

    // The rows go in before Open because an open result does not pick up later ones. To call this
    // twice in one test, destroy the first components and remove the file in between, as the loops
    // below do.
    TADOQuery* openPeople(const std::vector<std::string>& names) {
        std::string file = makeDatabase();
        addPeople(file, names);
        TADOQuery* q = query(connection(file), "SELECT * from AllPerson");
        q->Open();
        return q;
    }

    // Declared before owner_, so it is destroyed after it even if TearDown did not run.
    ScratchFolder folder_{"adodb"};
    // A root without an owner of its own. Assigning a new one frees the whole set of components,
    // closing the file before a test removes it.
    std::unique_ptr<TComponent> owner_ = std::make_unique<TComponent>(nullptr);
};

// Reads the row that is current at the moment of the call, including values not yet posted. On an
// empty result it gives an empty text.
String name(TDataSet* ds) { return ds->FieldByName("姓名")->AsString(); }

// ---- connection strings -----------------------------------------------------------

TEST(ConnectionString, isReadLikeAnOleDbInitialisationString) {
    using Pairs = std::vector<std::pair<String, String>>;
    // Expected pairs keep the order and the spelling of the text. Blanks around keys and unquoted
    // values are dropped, empty parts between semicolons are skipped, and a doubled quote inside a
    // quoted value stands for one. In "a==b=c" the doubled equals sign belongs to the key, so the
    // key is "a=b" and the value "c".
    struct Case {
        const char* text;
        Pairs pairs;
    } cases[] = {
        {"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/opt/k/Kelvaro.mdb;Persist Security Info=False",
         {{"Provider", "Microsoft.Jet.OLEDB.4.0"}, {"Data Source", "/opt/k/Kelvaro.mdb"}, {"Persist Security Info", "False"}}},
        {"  data source =  /a b/c.mdb  ; ", {{"data source", "/a b/c.mdb"}}},
        {"Data Source=\"/x;y/Kelvaro.mdb\";Mode=Share Deny None", {{"Data Source", "/x;y/Kelvaro.mdb"}, {"Mode", "Share Deny None"}}},
        {"Data Source='it''s.mdb'", {{"Data Source", "it's.mdb"}}},
        {"Data Source=\"say \"\"hi\"\"\"", {{"Data Source", "say \"hi\""}}},
        {"a==b=c", {{"a=b", "c"}}},
        {";;Provider=p;;", {{"Provider", "p"}}},
        {"Password=", {{"Password", ""}}},
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseConnectionString(c.text), c.pairs) << c.text;
}

TEST(ConnectionString, quotedValuesReadBackUnchanged) {
    // Chosen for what would break an unquoted value: a semicolon would end it, a leading blank
    // would be trimmed, and the path with both kinds of quote needs one kind doubled whichever
    // encloses it.
    const char* folders[] = {"/home/u/Kelvaro.mdb", "/home/a;b/Kelvaro.mdb", "/tmp/it's \"here\"/Kelvaro.mdb",
                             " /lead/Kelvaro.mdb", "/opt/中文 目录/Kelvaro.mdb"};
    for (const char* folder : folders) {
        // Another pair follows the quoted value, so a closing quote in the wrong place would
        // swallow it or leave text behind, and the lookup would not give the folder back.
        String text = "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + QuoteConnectionValue(folder) +
                      ";Persist Security Info=False";
        String value;
        ASSERT_TRUE(FindConnectionStringValue(text, "Data Source", value)) << text;
        EXPECT_EQ(value, folder) << text;
    }
    EXPECT_EQ(QuoteConnectionValue("/home/u/Kelvaro.mdb"), "/home/u/Kelvaro.mdb") << "plain values stay as they are";
}

TEST(ConnectionString, malformedTextIsAnError) {
    // In order: a key without an equals sign, the same after a good pair, a quote that never
    // closes, text after the closing quote, and an empty key. All give one message, so callers
    // cannot tell the causes apart by text.
    for (const char* text : {"Provider", "Provider=x;Data Source", "Data Source=\"open", "Data Source=\"a\" junk", "=v"})
        EXPECT_EQ(errorOf([&] { ParseConnectionString(text); }),
                  "The connection string is not a list of key=value pairs separated by \";\"")
            << text;
}

TEST(ConnectionString, keysMatchWithoutRegardToCaseAndTheLastOneWins) {
    // One variable serves both lookups. The return value, not the text left in it, tells whether
    // the key was found.
    String v;
    EXPECT_TRUE(FindConnectionStringValue("DATA SOURCE=a;data source=b", "Data Source", v));
    EXPECT_EQ(v, "b");
    EXPECT_FALSE(FindConnectionStringValue("Provider=x", "Data Source", v));
}

// ---- connecting ---------------------------------------------------------------------

TEST_F(DataFileTest, connectingOpensTheNamedFileWhateverTheCaseOfTheKeys) {
    // The folder has to exist first because SQLite creates files but not directories. Its
    // semicolon makes the quotes in the cases necessary: unquoted, the path would end at "a".
    fs::create_directories(path("a;b"));
    std::string file = makeDatabase("a;b/Kelvaro.mdb");
    struct Case {
        String text;
    } cases[] = {
        {jet + "\"" + file + "\";Persist Security Info=False"},
        {"PROVIDER=microsoft.jet.oledb.4.0;DATA SOURCE='" + file + "'"},
        {" Data Source = \"" + file + "\" ; Provider = Microsoft.Jet.OLEDB.4.0 "},
    };
    // A fresh connection for each text, since the string cannot be replaced while a connection is
    // open. FileName must equal the plain path, without the quotes or blanks around it.
    for (const Case& c : cases) {
        TADOConnection conn(nullptr);
        conn.SetConnectionString(c.text);
        conn.Open();
        EXPECT_TRUE(conn.Connected()) << c.text;
        EXPECT_EQ(conn.FileName(), file);
    }
}

TEST_F(DataFileTest, theProviderPropertyServesWhenTheStringNamesNone) {
    std::string file = makeDatabase();
    TADOConnection conn(nullptr);
    // With no provider in the string and none set as a property, the lookup fails on an empty
    // name. The same object then opens once the property is filled in, so the failed attempt
    // leaves nothing that blocks a retry.
    conn.SetConnectionString("Data Source=" + file);
    EXPECT_EQ(errorOf([&] { conn.Open(); }),
              "Provider '' cannot be found; the only provider is Microsoft.Jet.OLEDB.4.0");
    conn.SetProvider("Microsoft.Jet.OLEDB.4.0");
    conn.Open();
    EXPECT_TRUE(conn.Connected());
}

TEST_F(DataFileTest, connectingFailsClearlyAndCreatesNothing) {
    std::string file = makeDatabase();
    std::string text = path("notes.txt");
    std::ofstream(text) << "these are not the pages of a database, just a few words of text";
    // Kept to compare with the file after the failed attempts: opening something that is not a
    // database must not alter a byte of it.
    const std::string before = ReadTextFile(text);
    // The messages come from two places. Failures of the engine begin with the full path of the
    // file, while a wrong provider or a missing data source is reported without one. An empty
    // "Data Source=" counts as missing.
    struct Case {
        String connectionString;
        String message;
    } cases[] = {
        {jet + path("missing.mdb"), path("missing.mdb") + ": unable to open database file"},
        {jet + text, text + ": file is not a database"},
        {jet + folder_.path(), folder_.path() + ": unable to open database file"},
        // A file named relative to the working folder is named by its full path.
        {jet + "no-such-folder/../no-such-folder/Kelvaro.mdb",
         (fs::current_path() / "no-such-folder/Kelvaro.mdb").string() + ": unable to open database file"},
        {"Provider=SQLOLEDB;Data Source=" + file, "Provider 'SQLOLEDB' cannot be found; the only provider is Microsoft.Jet.OLEDB.4.0"},
        {"Provider=Microsoft.Jet.OLEDB.4.0;Persist Security Info=False", "The connection string names no Data Source"},
        {"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=", "The connection string names no Data Source"},
    };
    for (const Case& c : cases) {
        TADOConnection conn(nullptr);
        conn.SetConnectionString(c.connectionString);
        EXPECT_EQ(errorOf([&] { conn.Open(); }), c.message) << c.connectionString;
        EXPECT_FALSE(conn.Connected());
    }
    // SQLite creates a missing file by default, so this holds only while the connection opens
    // files without asking for creation. Otherwise a mistyped path would leave an empty database
    // behind.
    EXPECT_FALSE(fs::exists(path("missing.mdb")));
    EXPECT_EQ(ReadTextFile(text), before);
}

TEST_F(DataFileTest, theConnectionStringCannotChangeWhileConnected) {
    TADOConnection* conn = connection(makeDatabase());
    conn->Open();
    // The refusal comes from the setter itself, before the new text is used, so the open
    // connection keeps its file. Once disconnected, even an empty string is accepted; a missing
    // data source is reported at opening.
    EXPECT_EQ(errorOf([&] { conn->SetConnectionString(jet + "other.mdb"); }),
              "Operation is not allowed when the object is open.");
    conn->SetConnected(false);
    conn->SetConnectionString("");
    EXPECT_EQ(conn->ConnectionString(), "");
}

TEST_F(DataFileTest, closingTheConnectionClosesItsDatasets) {
    TADOQuery* q = openPeople({"甲"});
    // The dataset is not told directly. It has to learn of the closing from its connection, or it
    // would go on claiming rows from a file no longer open.
    q->Connection()->Close();
    EXPECT_FALSE(q->Active());
    EXPECT_EQ(q->State(), dsInactive);
}

TEST_F(DataFileTest, theFileKeepsARollbackJournalAndNoJournalIsLeftAfterAWrite) {
    std::string file = makeDatabase();
    // WAL mode is recorded in the file and outlasts the connection that set it. The temporary ends
    // with this statement, which matters because SQLite cannot leave WAL mode while another
    // connection has the file open.
    RawDatabase(file).exec("PRAGMA journal_mode=WAL");
    {
        TADOConnection* conn = connection(file);
        auto* t = new TADOTable(owner_.get());  // owned by owner_
        t->SetConnection(conn);
        t->SetTableName("Category");
        t->Open();
        t->Append();
        t->FieldByName("SmallCate")->SetAsString("朋友");
        t->Post();
        // Checked while the connection is still open. In "delete" mode the journal exists only
        // during a write, so after Post neither side file may remain and the single file holds the
        // whole data.
        EXPECT_FALSE(fs::exists(file + "-journal"));
        EXPECT_FALSE(fs::exists(file + "-wal"));
        conn->Close();
    }
    RawDatabase db(file);
    // Read through a new connection after the first one closed, so the answer comes from the file:
    // opening it had to turn WAL mode back into a rollback journal for good.
    EXPECT_EQ(db.text("PRAGMA journal_mode"), "delete");
    EXPECT_EQ(db.text("PRAGMA integrity_check"), "ok");
    EXPECT_EQ(db.text("SELECT SmallCate FROM Category"), "朋友");
}

// ---- opening and closing -------------------------------------------------------------------

TEST_F(DataFileTest, openingConnectsFirstAndMakesTheFirstRowCurrent) {
    std::string file = makeDatabase();
    addPeople(file, {"甲", "乙", "丙"});
    TADOConnection* conn = connection(file);
    TADOQuery* q = query(conn, "SELECT * from allperson");
    // An assertion rather than an expectation, because the next step proves nothing if the
    // connection is already open: activating the query must be what opens it.
    ASSERT_FALSE(conn->Connected());
    q->SetActive(true);
    EXPECT_TRUE(conn->Connected());
    EXPECT_EQ(q->State(), dsBrowse);
    EXPECT_EQ(q->RecordCount(), 3);
    EXPECT_EQ(q->RecNo(), 1);
    EXPECT_EQ(name(q), "甲");
}

TEST_F(DataFileTest, theResultIsASnapshotAndOpeningAnOpenDatasetKeepsTheCurrentRow) {
    std::string file = makeDatabase();
    addPeople(file, {"甲", "乙", "丙"});
    TADOQuery* q = query(connection(file), "SELECT * from AllPerson");
    q->Open();
    q->Last();
    // From here the file and the open result differ: four rows against three, and the third is
    // named 改 in the file but still 丙 in the result.
    addPeople(file, {"丁"});
    RawDatabase(file).exec("UPDATE AllPerson SET 姓名 = '改' WHERE 姓名 = '丙'");
    // Open on an open dataset does nothing: no new read and no return to the first row. Closing
    // first is what makes the next Open run the statement again, which then gives four rows with
    // row 1 current.
    q->Open();
    EXPECT_EQ(q->RecNo(), 3);
    EXPECT_EQ(name(q), "丙");
    EXPECT_EQ(q->RecordCount(), 3);
    q->Close();
    q->Open();
    EXPECT_EQ(q->RecordCount(), 4);
    EXPECT_EQ(q->RecNo(), 1);
    q->Last();
    EXPECT_EQ(name(q), "丁");
}

TEST_F(DataFileTest, closingDiscardsAPendingRow) {
    TADOQuery* q = openPeople({"甲"});
    q->Append();
    q->FieldByName("姓名")->SetAsString("未存");
    // Close cancels the pending row, unlike a move, which posts it. Code that wants to keep the
    // input must call Post first. The count in the file is checked too, so the row was not stored
    // unseen.
    q->Close();
    q->Open();
    EXPECT_EQ(q->RecordCount(), 1);
    EXPECT_EQ(RawDatabase(q->Connection()->FileName()).number("SELECT count(*) FROM AllPerson"), 1);
}

TEST_F(DataFileTest, aFailedOpeningCarriesTheEnginesTextAndLeavesTheDatasetClosed) {
    std::string file = makeDatabase();
    addPeople(file, {"甲"});
    TADOConnection* conn = connection(file);
    // Engine errors carry the path of the file, a statement without a result carries the dataset's
    // name, and blank text is refused with a fixed message. The DELETE case must be turned down
    // before it takes effect, which the row count after the loop confirms.
    struct Case {
        const char* sql;
        String message;
    } cases[] = {
        {"SELECT * from Nowhere", file + ": no such table: Nowhere"},
        {"SELECT 不存在 from AllPerson", file + ": no such column: 不存在"},
        {"SELEKT * from AllPerson", file + ": near \"SELEKT\": syntax error"},
        {"DELETE FROM AllPerson", "adoQuery: CommandText does not return a result set"},
        {"  ", "Command text was not set for the command object."},
    };
    // One query goes through all the cases, so a failed opening must not leave columns or an error
    // behind that would show up in the next one.
    TADOQuery* q = query(conn, "");
    for (const Case& c : cases) {
        q->SQL()->SetText(c.sql);
        EXPECT_EQ(errorOf([&] { q->Open(); }), c.message) << c.sql;
        EXPECT_FALSE(q->Active());
        EXPECT_EQ(q->FieldCount(), 0);
    }
    EXPECT_EQ(RawDatabase(file).number("SELECT count(*) FROM AllPerson"), 1);
}

TEST_F(DataFileTest, aMissingFileFailsAndTheSameDatasetOpensOnceTheFileIsThere) {
    // Only the path is formed here; the file comes later. Neither the dataset nor its connection
    // may stay half open after the first attempt, or the second Open would not look for the file
    // again.
    std::string file = path("Kelvaro.mdb");
    TADOQuery* q = query(connection(file), "SELECT * from AllPerson");
    EXPECT_EQ(errorOf([&] { q->Open(); }), file + ": unable to open database file");
    EXPECT_FALSE(q->Active());
    EXPECT_FALSE(q->Connection()->Connected());
    EXPECT_EQ(errorOf([&] { q->First(); }), "adoQuery: Cannot perform this operation on a closed dataset");
    makeDatabase();
    addPeople(file, {"甲"});
    q->Open();
    EXPECT_TRUE(q->Connection()->Connected());
    EXPECT_EQ(name(q), "甲");
}

// ---- moving ------------------------------------------------------------------------------------

TEST_F(DataFileTest, movesStopAtEitherEndAndSetBofAndEof) {
    // Bof and Eof record how the row was reached, not just its number. Open and First set Bof,
    // Last sets Eof, and a move sets one when it tries to pass an end. From row 1, MoveBy(4) lands
    // on row 5 with Eof false, while MoveBy(10) also stops there, answers 4 and sets Eof. Setting
    // RecNo to 99 stops at row 5 without setting it.
    struct Case {
        const char* what;
        std::function<void(TDataSet*)> steps;
        int recNo;
        bool bof, eof;
        int moved;  // MoveBy's answer of the last step, when it is one
    } cases[] = {
        {"open", [](TDataSet*) {}, 1, true, false, 0},
        {"Next", [](TDataSet* d) { d->Next(); }, 2, false, false, 0},
        {"Last", [](TDataSet* d) { d->Last(); }, 5, false, true, 0},
        {"Next on the last row", [](TDataSet* d) { d->Last(); d->Next(); }, 5, false, true, 0},
        {"Prior on the first row", [](TDataSet* d) { d->Next(); d->Prior(); d->Prior(); }, 1, true, false, 0},
        {"First after Last", [](TDataSet* d) { d->Last(); d->First(); }, 1, true, false, 0},
        {"Prior from the last", [](TDataSet* d) { d->Last(); d->Prior(); }, 4, false, false, 0},
        {"MoveBy 2", [](TDataSet* d) { EXPECT_EQ(d->MoveBy(2), 2); }, 3, false, false, 2},
        {"MoveBy past the end", [](TDataSet* d) { EXPECT_EQ(d->MoveBy(10), 4); }, 5, false, true, 4},
        {"MoveBy to the end exactly", [](TDataSet* d) { EXPECT_EQ(d->MoveBy(4), 4); }, 5, false, false, 4},
        {"MoveBy back past the start", [](TDataSet* d) { d->Last(); EXPECT_EQ(d->MoveBy(-10), -4); }, 1, true, false, -4},
        {"MoveBy -1", [](TDataSet* d) { d->MoveBy(3); EXPECT_EQ(d->MoveBy(-1), -1); }, 3, false, false, -1},
        {"MoveBy 0", [](TDataSet* d) { d->Next(); EXPECT_EQ(d->MoveBy(0), 0); }, 2, false, false, 0},
        {"RecNo", [](TDataSet* d) { d->SetRecNo(4); }, 4, false, false, 0},
        {"RecNo past the end", [](TDataSet* d) { d->SetRecNo(99); }, 5, false, false, 0},
    };
    TADOQuery* q = openPeople({"A", "B", "C", "D", "E"});
    for (const Case& c : cases) {
        // Reopening puts row 1 back as current with Bof set, so the steps of one case do not
        // affect the next.
        q->Close();
        q->Open();
        c.steps(q);
        EXPECT_EQ(q->RecNo(), c.recNo) << c.what;
        // The names are the letters A to E in order, so a row number predicts its name: row 4
        // gives 'A' + 3, which is "D". A right number over a wrong row would be caught here.
        EXPECT_EQ(name(q), String(1, static_cast<char>('A' + c.recNo - 1))) << c.what;
        EXPECT_EQ(q->Bof(), c.bof) << c.what;
        EXPECT_EQ(q->Eof(), c.eof) << c.what;
    }
}

TEST_F(DataFileTest, aLoopUntilEofVisitsEveryRowOnce) {
    TADOQuery* q = openPeople({"A", "B", "C"});
    String seen;
    // Relies on Eof staying false on the last row until a Next fails to move. Were it set on
    // arrival at "C", the loop would end with "AB".
    for (q->First(); !q->Eof(); q->Next()) seen += name(q);
    EXPECT_EQ(seen, "ABC");
}

TEST_F(DataFileTest, onAnEmptyResultNothingMovesAndNothingFails) {
    TADOQuery* q = openPeople({});
    // The moves run one after another on the same dataset, so none may leave a trace. With no
    // rows, RecNo is 0 and both Bof and Eof are true, which is why a loop until Eof does not enter
    // its body.
    for (auto move : std::vector<std::function<void()>>{[&] { q->First(); }, [&] { q->Last(); }, [&] { q->Next(); },
                                                         [&] { q->Prior(); }, [&] { q->MoveBy(3); }, [&] { q->MoveBy(-3); },
                                                         [&] { q->SetRecNo(2); }}) {
        EXPECT_EQ(errorOf(move), "<no error>");
        EXPECT_EQ(q->RecNo(), 0);
        EXPECT_TRUE(q->Bof());
        EXPECT_TRUE(q->Eof());
    }
}

TEST_F(DataFileTest, locateFindsARowByIdAndLeavesTheRowWhenNothingMatches) {
    TADOQuery* q = openPeople({"A", "B", "C", "Bob"});
    // Asks the file for the id instead of assuming the numbering.
    const String idOfC = RawDatabase(q->Connection()->FileName()).text("SELECT ID FROM AllPerson WHERE 姓名 = 'C'");
    EXPECT_TRUE(q->Locate("id", idOfC));
    EXPECT_EQ(name(q), "C");
    // A search without a match answers false and leaves "C" current, so a caller need not remember
    // the row beforehand.
    EXPECT_FALSE(q->Locate("ID", "999"));
    EXPECT_EQ(name(q), "C");
    // By default the whole value must match in its exact case: "b" equals neither "B" nor "Bob".
    // Ignoring case it finds row 2 although row 3 is current, so the search is not limited to the
    // rows after the current one. With loPartialKey, "Bo" matches the start of "Bob".
    EXPECT_FALSE(q->Locate("姓名", "b"));
    EXPECT_TRUE(q->Locate("姓名", "b", loCaseInsensitive));
    EXPECT_EQ(q->RecNo(), 2);
    EXPECT_TRUE(q->Locate("姓名", "Bo", loPartialKey));
    EXPECT_EQ(name(q), "Bob");
    EXPECT_EQ(errorOf([&] { q->Locate("Nope", "1"); }), "adoQuery: Field 'Nope' not found");
}

// ---- the class library's messages ------------------------------------------------------------------

TEST_F(DataFileTest, aClosedDatasetRefusesEveryOperationWithItsNameInTheMessage) {
    TADOQuery* q = query(connection(makeDatabase()), "SELECT * from AllPerson");
    const String closed = "adoQuery: Cannot perform this operation on a closed dataset";
    // Two cases differ from the common message. A closed dataset has no fields, so FieldByName
    // fails before anything is read, and Post looks at the state first, so it reports the missing
    // edit mode.
    struct Case {
        const char* what;
        std::function<void()> action;
        String message;
    } cases[] = {
        {"First", [&] { q->First(); }, closed},
        {"Last", [&] { q->Last(); }, closed},
        {"Next", [&] { q->Next(); }, closed},
        {"Prior", [&] { q->Prior(); }, closed},
        {"MoveBy", [&] { q->MoveBy(1); }, closed},
        {"RecordCount", [&] { q->RecordCount(); }, closed},
        {"Edit", [&] { q->Edit(); }, closed},
        {"Append", [&] { q->Append(); }, closed},
        {"Delete", [&] { q->Delete(); }, closed},
        {"Locate", [&] { q->Locate("ID", "1"); }, closed},
        {"read a column", [&] { q->FieldByName("姓名")->AsString(); }, "adoQuery: Field '姓名' not found"},
        {"Post", [&] { q->Post(); }, "adoQuery: Dataset not in edit or insert mode"},
    };
    for (const Case& c : cases) EXPECT_EQ(errorOf(c.action), c.message) << c.what;
    EXPECT_EQ(q->FieldCount(), 0);
    EXPECT_EQ(q->FindField("ID"), nullptr);
}

TEST_F(DataFileTest, anOpenDatasetReportsMisuseWithTheClassLibrarysMessages) {
    TADOQuery* q = openPeople({"甲"});
    // The cases run in order on one dataset. The last one enters edit mode before its write is
    // refused, and it stays there.
    struct Case {
        const char* what;
        std::function<void()> action;
        const char* message;
    } cases[] = {
        {"unknown column", [&] { q->FieldByName("Nope"); }, "adoQuery: Field 'Nope' not found"},
        {"write in browse state", [&] { q->FieldByName("姓名")->SetAsString("x"); },
         "adoQuery: Dataset not in edit or insert mode"},
        {"Post in browse state", [&] { q->Post(); }, "adoQuery: Dataset not in edit or insert mode"},
        {"write the database's key", [&] { q->Edit(); q->FieldByName("ID")->SetAsString("7"); },
         "adoQuery: Field 'ID' cannot be modified"},
    };
    for (const Case& c : cases) EXPECT_EQ(errorOf(c.action), c.message) << c.what;
    // Ends the edit mode left by the last case. The first Delete then removes the only row, so
    // that the second meets an empty result.
    q->Cancel();
    q->Delete();
    EXPECT_EQ(errorOf([&] { q->Delete(); }), "adoQuery: Cannot perform this operation on an empty dataset");
}

TEST_F(DataFileTest, aDatasetWithoutANameGivesTheBareMessage) {
    TADOQuery* q = query(connection(makeDatabase()), "SELECT * from AllPerson", "");
    EXPECT_EQ(errorOf([&] { q->Next(); }), "Cannot perform this operation on a closed dataset");
}

TEST_F(DataFileTest, aFieldKeptAcrossAClosingIsDetachedUntilTheColumnIsBackAgain) {
    TADOQuery* q = openPeople({"甲"});
    // The field object outlives the closing, so holders of the pointer may keep it. While detached
    // its index is -1 and reading raises an error; reopening attaches the same object to the
    // column again instead of making a new one.
    TField* f = q->FieldByName("姓名");
    q->Close();
    EXPECT_EQ(f->Index(), -1);
    EXPECT_EQ(errorOf([&] { f->AsString(); }), "adoQuery: Field '姓名' not found");
    q->Open();
    EXPECT_EQ(q->FieldByName("姓名"), f);
    EXPECT_EQ(f->AsString(), "甲");
}

// ---- columns -----------------------------------------------------------------------------------------

TEST_F(DataFileTest, anEmptyResultCountsZeroAndEveryColumnReadsEmpty) {
    TADOQuery* q = openPeople({});
    EXPECT_EQ(q->RecordCount(), 0);
    EXPECT_EQ(q->RecNo(), 0);
    // An assertion, since the loop below would pass without checking anything if there were no
    // columns.
    ASSERT_EQ(q->FieldCount(), 39);
    for (int i = 0; i < q->FieldCount(); ++i) {
        EXPECT_EQ(q->Fields(i)->AsString(), "") << q->Fields(i)->FieldName();
        EXPECT_TRUE(q->Fields(i)->IsNull());
    }
    EXPECT_EQ(errorOf([&] { q->Delete(); }), "adoQuery: Cannot perform this operation on an empty dataset");
}

TEST_F(DataFileTest, editOnAnEmptyResultStartsANewRowThatPostAdds) {
    TADOQuery* q = openPeople({});
    // With no row to change, Edit acts as an insertion. Callers can therefore use Edit for a first
    // record too, but must not assume dsEdit afterwards.
    q->Edit();
    EXPECT_EQ(q->State(), dsInsert);
    q->FieldByName("姓名")->SetAsString("新人");
    q->Post();
    EXPECT_EQ(q->RecordCount(), 1);
    RawDatabase db(q->Connection()->FileName());
    EXPECT_EQ(db.text("SELECT 姓名 FROM AllPerson"), "新人");
    EXPECT_EQ(q->FieldByName("ID")->AsString(), db.text("SELECT ID FROM AllPerson"));
}

TEST_F(DataFileTest, aTextIsCutToTheColumnsSizeInCharacters) {
    TADOQuery* q = openPeople({});
    // The size counts characters, not bytes. The first name has eleven characters, 33 bytes in
    // UTF-8, and keeps ten; "a一b二c三d四e五f" also has eleven and loses just the "f". Counting bytes
    // would split a character.
    struct Case {
        String written, stored;
    } cases[] = {
        {"一二三四五六七八九十百", "一二三四五六七八九十"},
        {"abcdefghijkl", "abcdefghij"},
        {"张三", "张三"},
        {"a一b二c三d四e五f", "a一b二c三d四e五"},
    };
    TField* f = q->FieldByName("姓名");
    EXPECT_EQ(f->Size(), 10);
    // A size of 0 means that the column declares none, not that it holds nothing.
    EXPECT_EQ(q->FieldByName("类别")->Size(), 0);
    RawDatabase db(q->Connection()->FileName());
    for (const Case& c : cases) {
        q->Append();
        f->SetAsString(c.written);
        // The cut happens at assignment, so the user sees the shortened text before it is posted.
        EXPECT_EQ(f->AsString(), c.stored);
        q->FieldByName("备注")->SetAsString(c.written);
        q->Post();
        EXPECT_EQ(db.text("SELECT 姓名 FROM AllPerson WHERE ID = " + q->FieldByName("ID")->AsString()), c.stored);
        EXPECT_EQ(q->FieldByName("备注")->AsString(), c.written);  // no size declared: nothing is cut
    }
}

// ---- values the user did not change --------------------------------------------------------------------

// A column's stored value exactly: its type and its bytes.
std::string storedCell(RawDatabase& db, const std::string& column, const std::string& id) {
    // Type and hex together separate values that read as the same text: a null gives "null:" and
    // an empty text "text:". Hex also shows bytes that are not valid UTF-8. The column name is put
    // in double quotes because some names, such as E-Mail, are not plain identifiers.
    return db.text("SELECT typeof(\"" + column + "\") || ':' || hex(\"" + column + "\") FROM AllPerson WHERE ID = " + id);
}

TEST_F(DataFileTest, assigningTheTextAValueShowsLeavesTheValueAsStored) {
    // Values another program wrote, each as an input of a record panel shows
    // it and gives it back: a single-line edit, or a memo for multi-line text.
    struct Case {
        const char* what;
        const char* column;
        const char* literal;  // SQL
        bool memo;
    } cases[] = {
        {"null", "类别", "NULL", false},
        {"longer than the column's size", "姓名", "'一二三四五六七八九十一二三四五六七八九十一二三四五'", false},
        {"not UTF-8, cut off", "目前住址", "CAST(X'E4B8' AS TEXT)", false},
        {"not UTF-8, a lone lead byte", "性别", "CAST(X'C3' AS TEXT)", false},
        {"not UTF-8, in a memo", "备注", "CAST(X'FF41' AS TEXT)", true},
        {"a blob", "体重", "X'00FF0141'", false},
        {"a whole number", "身高", "170", false},
        {"lines joined by LF alone", "简历", "'第一行' || char(10) || '第二行'", true},
        {"empty text", "QQ", "''", false},
    };
    std::string file = makeDatabase();
    RawDatabase db(file);
    // Starts both lists with a column that is in none of the cases. It gives the test something to
    // change for real, and as the lists are never empty the loop can put a comma before each
    // entry.
    std::string columns = "移动电话", values = "'130'";
    for (const Case& c : cases) {
        columns += std::string(", \"") + c.column + "\"";
        values += std::string(", ") + c.literal;
    }
    db.exec("INSERT INTO AllPerson (" + columns + ") VALUES (" + values + ")");
    const std::string id = db.text("SELECT ID FROM AllPerson");
    std::map<std::string, std::string> before;
    // Taken before the dataset reads the row. Text from the dataset would not do for comparison,
    // since it may show broken or typed values differently from how they are stored.
    for (const Case& c : cases) before[c.column] = storedCell(db, c.column, id);

    TADOQuery* q = query(connection(file), "SELECT * from AllPerson");
    q->Open();
    TComponent inputs(nullptr);
    auto* edit = new TEdit(&inputs);  // owned by inputs
    auto* memo = new TMemo(&inputs);  // owned by inputs
    q->Edit();
    for (const Case& c : cases) {
        TField* f = q->FieldByName(c.column);
        // Passing the text through a real control matters, because a control may alter what it is
        // given. The field must still recognise the result as the text it showed.
        if (c.memo) {
            memo->SetText(f->AsString());
            f->SetAsString(memo->Text());
        } else {
            edit->SetText(f->AsString());
            f->SetAsString(edit->Text());
        }
        // Checked inside the loop, so the first column that takes the returned text for a change
        // is named.
        EXPECT_FALSE(q->Modified()) << c.what;
    }
    q->FieldByName("类别")->Clear();
    EXPECT_FALSE(q->Modified()) << "clearing a null";
    // The one true change. Without it Post would have nothing to write, and the untouched columns
    // would prove little.
    q->FieldByName("移动电话")->SetAsString("139");
    EXPECT_TRUE(q->Modified());
    // Another program changes the untouched columns meanwhile: they are no part
    // of this change, so neither is overwritten nor refuses it.
    db.exec("UPDATE AllPerson SET 类别 = '他改', 身高 = '180'");
    // The expected values for these two columns become those of the other program. If Post wrote
    // the whole row, it would put the old values back; if it compared the whole row, it would
    // refuse.
    before["类别"] = storedCell(db, "类别", id);
    before["身高"] = storedCell(db, "身高", id);
    q->Post();
    for (const Case& c : cases) EXPECT_EQ(storedCell(db, c.column, id), before[c.column]) << c.what;
    EXPECT_EQ(db.text("SELECT 移动电话 FROM AllPerson"), "139");
}

TEST_F(DataFileTest, aChangedValueIsWrittenAndTheShownTextAgainTakesTheChangeBack) {
    std::string file = makeDatabase();
    RawDatabase db(file);
    // Twelve characters in a column of size ten: a value that was stored without the cut the field
    // applies.
    db.exec("INSERT INTO AllPerson (姓名) VALUES ('一二三四五六七八九十一二')");
    const std::string id = db.text("SELECT ID FROM AllPerson");
    TADOQuery* q = query(connection(file), "SELECT * from AllPerson");
    q->Open();

    q->Edit();
    TField* category = q->FieldByName("类别");
    category->SetAsString("同学");
    EXPECT_TRUE(q->Modified());
    // The stored null shows as an empty text, so assigning an empty text restores the null and
    // clears Modified. Without this rule a user who typed and erased something would turn the null
    // into an empty text.
    category->SetAsString("");
    EXPECT_FALSE(q->Modified());
    EXPECT_TRUE(category->IsNull());
    // Differs from the stored name, so it counts as a change and is cut to its first ten
    // characters. The long stored name was left alone only as long as nobody changed it.
    q->FieldByName("姓名")->SetAsString("甲乙丙丁戊己庚辛壬癸子丑");
    q->Post();
    EXPECT_EQ(storedCell(db, "类别", id), "null:");
    EXPECT_EQ(db.text("SELECT 姓名 FROM AllPerson"), "甲乙丙丁戊己庚辛壬癸") << "a new name is cut to the size";

    // A new row has nothing stored: an empty text is written as one.
    q->Append();
    q->FieldByName("姓名")->SetAsString("新");
    q->FieldByName("类别")->SetAsString("");
    q->Post();
    EXPECT_EQ(storedCell(db, "类别", q->FieldByName("ID")->AsString()), "text:");
}

TEST_F(DataFileTest, columnNamesMatchWithoutRegardToCase) {
    TADOQuery* q = openPeople({"甲"});
    TField* f = q->FieldByName("E-Mail");
    // Compares pointers, not texts: all spellings must lead to the same field object, or a value
    // set through one would not be seen through another.
    EXPECT_EQ(q->FieldByName("e-mail"), f);
    EXPECT_EQ(q->FieldByName("E-mail"), f);
    EXPECT_EQ(q->FieldByName("qq"), q->FieldByName("QQ"));
    q->Edit();
    q->FieldByName("e-mail")->SetAsString("a@b.cn");
    q->Post();
    EXPECT_EQ(q->FieldByName("E-mail")->AsString(), "a@b.cn");
    EXPECT_EQ(RawDatabase(q->Connection()->FileName()).text("SELECT \"E-Mail\" FROM AllPerson"), "a@b.cn");
}

TEST_F(DataFileTest, fieldsDescribeTheColumnsOfTheResult) {
    TADOQuery* q = openPeople({"甲"});
    EXPECT_EQ(q->Fields(0)->FieldName(), "ID");
    EXPECT_EQ(q->Fields(0)->DataType(), ftAutoInc);
    EXPECT_TRUE(q->Fields(0)->ReadOnly());
    EXPECT_EQ(q->Fields(1)->FieldName(), "姓名");
    EXPECT_EQ(q->Fields(1)->DataType(), ftWideString);
    EXPECT_EQ(q->Fields(38)->FieldName(), "评语");
    // Columns are numbered from 0, so 38 is the last of 39. The prefix shows that a bad index
    // raises an exception that is not an EDatabaseError, so handlers for database errors do not
    // catch it.
    EXPECT_EQ(errorOf([&] { q->Fields(39); }), "non-database error: List index out of bounds (39)");
    EXPECT_EQ(q->FieldDefs()->Count(), 39);
    EXPECT_EQ(q->FieldDefs()->Find("姓名")->Size, 10);
}

TEST_F(DataFileTest, storedFieldDefinitionsAreReplacedByTheResultsAtOpening) {
    std::string file = makeDatabase();
    auto* ds = new TADODataSet(owner_.get());  // owned by owner_
    ds->SetName("PersonName");
    ds->SetConnection(connection(file));
    ds->SetCommandText("select * from AllPerson");
    // One definition matches a column of the result and one does not. After Open the count is 39
    // rather than 41, so the result's list replaces the stored one instead of being added to it.
    ds->FieldDefs()->Add("姓名", ftWideString, 10);
    ds->FieldDefs()->Add("Stale", ftInteger, 0);
    ds->Open();
    EXPECT_EQ(ds->FieldDefs()->Count(), 39);
    EXPECT_EQ(ds->FieldDefs()->Find("Stale"), nullptr);
    EXPECT_EQ(ds->FieldDefs()->Find("姓名")->Size, 10);
}

// ---- appending, editing, posting ------------------------------------------------------------------------

TEST_F(DataFileTest, appendAddsARowAfterTheLastThatPostStoresWithTheDatabasesId) {
    TADOQuery* q = openPeople({"甲", "乙"});
    RawDatabase db(q->Connection()->FileName());
    q->Append();
    EXPECT_EQ(q->State(), dsInsert);
    // The new row has a number but is not counted: RecNo is 3 while RecordCount is still 2. Code
    // that compares the two has to allow for this until Post.
    EXPECT_EQ(q->RecNo(), 3);
    EXPECT_EQ(q->RecordCount(), 2);  // not yet posted
    EXPECT_EQ(q->FieldByName("ID")->AsString(), "");
    q->FieldByName("姓名")->SetAsString("丙");
    q->FieldByName("类别")->SetAsString("");
    q->Post();
    EXPECT_EQ(q->State(), dsBrowse);
    EXPECT_EQ(q->RecordCount(), 3);
    EXPECT_EQ(q->RecNo(), 3);
    // The database assigns the id while storing, so the dataset must read it back into the row.
    // Without it, a later edit or deletion could not find the new record.
    EXPECT_EQ(q->FieldByName("ID")->AsString(), db.text("SELECT max(ID) FROM AllPerson"));
    const String id = q->FieldByName("ID")->AsString();
    EXPECT_EQ(db.text("SELECT 姓名 FROM AllPerson WHERE ID = " + id), "丙");
    EXPECT_EQ(db.text("SELECT 类别 FROM AllPerson WHERE ID = " + id), "");        // written empty
    EXPECT_EQ(db.text("SELECT 性别 FROM AllPerson WHERE ID = " + id), "<null>");  // never written
}

TEST_F(DataFileTest, anIdIsNeverReusedAfterTheLastRowIsDeleted) {
    TADOQuery* q = openPeople({"甲", "乙"});
    q->Last();
    // SQLite by default gives a new row the largest existing id plus one, so after the last row is
    // deleted its number would come round again. A strictly greater id shows that the table
    // remembers the highest one used.
    const int deleted = std::stoi(q->FieldByName("ID")->AsString());
    q->Delete();
    q->Append();
    q->FieldByName("姓名")->SetAsString("丙");
    q->Post();
    EXPECT_GT(std::stoi(q->FieldByName("ID")->AsString()), deleted);
}

TEST_F(DataFileTest, editAndPostChangeTheStoredRowAndKeepItCurrent) {
    TADOQuery* q = openPeople({"甲", "乙", "丙"});
    RawDatabase db(q->Connection()->FileName());
    q->Next();
    q->Edit();
    EXPECT_EQ(q->State(), dsEdit);
    q->FieldByName("姓名")->SetAsString("乙二");
    EXPECT_EQ(db.text("SELECT count(*) FROM AllPerson WHERE 姓名 = '乙二'"), "0");  // nothing before Post
    q->Post();
    EXPECT_EQ(q->RecNo(), 2);
    EXPECT_EQ(q->RecordCount(), 3);
    EXPECT_EQ(name(q), "乙二");
    // Finds the row by 类别, which was not edited, because the name has changed. It shows at the
    // same time that the edit left that column as it was.
    EXPECT_EQ(db.text("SELECT 姓名 || '/' || 类别 FROM AllPerson WHERE 类别 = 'c-乙'"), "乙二/c-乙");
    EXPECT_EQ(db.text("SELECT group_concat(姓名) FROM AllPerson"), "甲,乙二,丙");
}

TEST_F(DataFileTest, deleteMakesTheFollowingRowCurrentOrTheNewLastRow) {
    // After a deletion the same row number now holds the next row; only when the last row goes
    // does the number drop. Deleting row 2 of A, B, C leaves RecNo 2 on "C", and deleting row 3
    // leaves RecNo 2 on "B".
    struct Case {
        const char* what;
        int deleteAt;  // RecNo of the deleted row
        int recNoAfter;
        String currentAfter;
    } cases[] = {
        {"first row", 1, 1, "B"},
        {"middle row", 2, 2, "C"},
        {"last row", 3, 2, "B"},
    };
    for (const Case& c : cases) {
        TADOQuery* q = openPeople({"A", "B", "C"});
        q->SetRecNo(c.deleteAt);
        q->Delete();
        EXPECT_EQ(q->RecordCount(), 2) << c.what;
        EXPECT_EQ(q->RecNo(), c.recNoAfter) << c.what;
        EXPECT_EQ(name(q), c.currentAfter) << c.what;
        EXPECT_EQ(RawDatabase(q->Connection()->FileName()).number("SELECT count(*) FROM AllPerson"), 2) << c.what;
        // Closes the connection before the file is removed, and the removal lets the next case
        // build the same file from scratch. After this line q points to a destroyed object.
        owner_ = std::make_unique<TComponent>(nullptr);
        fs::remove(path("Kelvaro.mdb"));
    }
}

TEST_F(DataFileTest, deletingTheOnlyRowLeavesAnEmptyResult) {
    TADOQuery* q = openPeople({"A"});
    q->Delete();
    EXPECT_EQ(q->RecordCount(), 0);
    EXPECT_EQ(q->RecNo(), 0);
    EXPECT_TRUE(q->Eof());
    EXPECT_EQ(name(q), "");
}

// ---- a row left pending after a failed Post --------------------------------------------------------------

// The file refuses a contact named 'bad' or without a name, so that a Post fails.
void refuseBadNames(const std::string& file) {
    // RAISE(ABORT) undoes the statement and hands its text over as the error message. The insert
    // trigger also refuses a null name, so even a new row with nothing written fails to post. The
    // update trigger looks only for 'bad', and deletions are not hindered.
    RawDatabase(file).exec(
        "CREATE TRIGGER refuseInsert BEFORE INSERT ON AllPerson WHEN NEW.姓名 IS NULL OR NEW.姓名 = 'bad' "
        "BEGIN SELECT RAISE(ABORT, 'refused by the file'); END;"
        "CREATE TRIGGER refuseUpdate BEFORE UPDATE ON AllPerson WHEN NEW.姓名 = 'bad' "
        "BEGIN SELECT RAISE(ABORT, 'refused by the file'); END;");
}

TEST_F(DataFileTest, aFailedPostKeepsTheRowPendingWithTheEnginesMessage) {
    TADOQuery* q = openPeople({"甲"});
    refuseBadNames(q->Connection()->FileName());
    q->Append();
    q->FieldByName("姓名")->SetAsString("bad");
    q->FieldByName("类别")->SetAsString("友");
    EXPECT_EQ(errorOf([&] { q->Post(); }), "refused by the file");
    EXPECT_EQ(q->State(), dsInsert);
    EXPECT_EQ(q->FieldByName("类别")->AsString(), "友");
    // Only the refused name is corrected. That 类别 still reaches the file as "友" proves the failed
    // Post kept the other input.
    q->FieldByName("姓名")->SetAsString("好");
    q->Post();
    EXPECT_EQ(RawDatabase(q->Connection()->FileName()).text("SELECT 类别 FROM AllPerson WHERE 姓名 = '好'"), "友");
}

TEST_F(DataFileTest, aRefusedWriteTellsWhyAndCancelShowsTheStoredRowAgain) {
    struct Case {
        const char* what;
        // Makes the next write fail; returns what takes the cause away.
        std::function<std::function<void()>(TADOQuery*, const std::string& file)> cause;
        TWriteFailure failure;
        String message;
    } cases[] = {
        {"another program holds the lock",
         [](TADOQuery* q, const std::string& file) -> std::function<void()> {
             // Shared ownership keeps the second connection alive inside the returned function,
             // which must be copyable. If the connection ended with this block, its lock would go
             // before Post ran.
             auto other = std::make_shared<RawDatabase>(file);
             // Takes the write lock at once while readers may continue, so opening and reading
             // work and only the write meets the lock.
             other->exec("BEGIN IMMEDIATE");
             // Post waits for a lock before giving up. A short timeout keeps the case quick and
             // makes the failure certain, as the lock is not released until the undo step.
             q->Connection()->SetBusyTimeout(50);
             return [other] { other->exec("ROLLBACK"); };
         },
         wfLocked, "database is locked"},
        {"the file is opened read-only",
         [](TADOQuery* q, const std::string&) -> std::function<void()> {
             TADOConnection* c = q->Connection();
             // Closing comes before the change of mode, and it closes the dataset as well. Opening
             // q then brings back both, now with the file read-only.
             c->Close();
             c->SetMode(cmRead);
             q->Open();
             return [q, c] {
                 c->Close();
                 c->SetMode(cmShareDenyNone);
                 q->Open();
             };
         },
         wfReadOnly, "attempt to write a readonly database"},
        {"the file was moved away",
         [](TADOQuery*, const std::string& file) -> std::function<void()> {
             // The connection still has the file open under its new name. SQLite reports this with
             // the same text as a read-only file, so the failure kind, not the message, is what
             // separates the two cases.
             fs::rename(file, file + ".moved");
             return [file] { fs::rename(file + ".moved", file); };
         },
         wfFileMoved, "attempt to write a readonly database"},
        {"a trigger refuses the row",
         [](TADOQuery*, const std::string& file) -> std::function<void()> {
             RawDatabase(file).exec("CREATE TRIGGER refuse BEFORE UPDATE ON AllPerson BEGIN SELECT RAISE(ABORT, '不收'); END;");
             return [file] { RawDatabase(file).exec("DROP TRIGGER refuse"); };
         },
         wfRefused, "不收"},
        {"another program changed the row",
         [](TADOQuery* q, const std::string& file) -> std::function<void()> {
             RawDatabase(file).exec("UPDATE AllPerson SET 姓名 = '他改'");
             // Here the cause is the old value in the snapshot, not something in the file. Reading
             // the row again is therefore what lets the second attempt succeed.
             return [q] {
                 q->Close();
                 q->Open();
             };
         },
         wfRowChanged, SRowNotLocated},
    };
    for (const Case& c : cases) {
        TADOQuery* q = openPeople({"原名"});
        const std::string file = q->Connection()->FileName();
        std::function<void()> undo = c.cause(q, file);
        q->Edit();
        q->FieldByName("姓名")->SetAsString("我改");
        // Uses its own try block instead of errorOf because the kind of failure is checked as well
        // as the message. Reaching the line after Post means the write was wrongly accepted.
        try {
            q->Post();
            ADD_FAILURE() << c.what << ": stored";
        } catch (const EWriteError& e) {
            EXPECT_EQ(e.Failure(), c.failure) << c.what;
            EXPECT_EQ(e.Message(), c.message) << c.what;
        }
        EXPECT_EQ(q->State(), dsEdit) << c.what;
        q->Cancel();
        EXPECT_EQ(q->State(), dsBrowse) << c.what;
        // Cancel restores the row from the snapshot without asking the file. In the last case the
        // file already says 他改, and the dataset still shows 原名.
        EXPECT_EQ(name(q), "原名") << c.what << ": the row as it was read";

        // Runs after Cancel, since some undo steps close the dataset and the pending edit would be
        // lost with it. The same edit must then succeed, so a refusal leaves no lasting state.
        undo();
        q->Edit();
        q->FieldByName("姓名")->SetAsString("我改");
        EXPECT_EQ(errorOf([&] { q->Post(); }), "<no error>") << c.what << ": once the cause is gone";
        EXPECT_EQ(RawDatabase(file).text("SELECT 姓名 FROM AllPerson"), "我改") << c.what;
        owner_ = std::make_unique<TComponent>(nullptr);
        fs::remove(file);
    }
}

TEST_F(DataFileTest, aDeletionOfARowAnotherProgramDeletedIsARowConflict) {
    TADOQuery* q = openPeople({"甲"});
    // The dataset still shows the row, so its Delete finds nothing to remove in the file. That
    // counts as a conflict and not as a success, even though the row is gone either way.
    RawDatabase(q->Connection()->FileName()).exec("DELETE FROM AllPerson");
    try {
        q->Delete();
        ADD_FAILURE() << "deleted";
    } catch (const EWriteError& e) {
        EXPECT_EQ(e.Failure(), wfRowChanged);
    }
}

TEST_F(DataFileTest, cancellingANewRowGivesTheCurrentRowBack) {
    TADOQuery* q = openPeople({"A", "B", "C"});
    q->Next();
    q->Append();
    q->FieldByName("姓名")->SetAsString("新");
    // The row that was current before Append has to be remembered: the result returns to row 2,
    // not to the end where the new row stood.
    q->Cancel();
    EXPECT_EQ(q->RecNo(), 2);
    EXPECT_EQ(name(q), "B");
    EXPECT_EQ(q->RecordCount(), 3);
}

TEST_F(DataFileTest, whatLaterOperationsDoWithAPendingRow) {
    // NewWritten is an appended row with the name 'bad', NewUnwritten an appended row without any
    // value, and Change an edit of the last row to 'bad'. The difference between the first two
    // matters because a move posts a written row but drops an unwritten one.
    enum Pending { NewWritten, NewUnwritten, Change };
    struct Case {
        const char* what;
        Pending pending;
        std::function<void(TDataSet*)> then;
        TDataSetState state;
        int storedRows;
        String stored;  // names in the file afterwards
        int recordCount;
    } cases[] = {
        {"a move posts a written new row", NewWritten, [](TDataSet* d) { d->FieldByName("姓名")->SetAsString("新"); d->First(); },
         dsBrowse, 3, "A,B,新", 3},
        {"a move drops an unwritten new row", NewUnwritten, [](TDataSet* d) { d->Prior(); }, dsBrowse, 2, "A,B", 2},
        {"Append posts a written new row first", NewWritten,
         [](TDataSet* d) { d->FieldByName("姓名")->SetAsString("新"); d->Append(); }, dsInsert, 3, "A,B,新", 3},
        {"a move that cannot post fails and keeps the row", NewWritten, [](TDataSet* d) { EXPECT_NE(errorOf([&] { d->Next(); }), "<no error>"); },
         dsInsert, 2, "A,B", 2},
        {"Edit leaves a new row pending", NewWritten, [](TDataSet* d) { d->Edit(); }, dsInsert, 2, "A,B", 2},
        {"Delete drops a new row and deletes no stored one", NewWritten, [](TDataSet* d) { d->Delete(); }, dsBrowse, 2, "A,B", 2},
        {"Close drops a new row", NewWritten, [](TDataSet* d) { d->Close(); d->Open(); }, dsBrowse, 2, "A,B", 2},
        {"Delete deletes a row whose change was pending", Change, [](TDataSet* d) { d->Delete(); }, dsBrowse, 1, "A", 1},
        {"a move posts a change that can now be written", Change,
         [](TDataSet* d) { d->FieldByName("姓名")->SetAsString("B2"); d->First(); }, dsBrowse, 2, "A,B2", 2},
        {"Cancel drops a change", Change, [](TDataSet* d) { d->Cancel(); }, dsBrowse, 2, "A,B", 2},
    };
    for (const Case& c : cases) {
        TADOQuery* q = openPeople({"A", "B"});
        const std::string file = q->Connection()->FileName();
        // Installed after the rows A and B are in the file. It makes the explicit Post below fail
        // for all three kinds of pending row, so the follow-up steps start from a row left over by
        // a failure.
        refuseBadNames(file);
        if (c.pending == Change) {
            q->Last();
            q->Edit();
            q->FieldByName("姓名")->SetAsString("bad");
        } else {
            q->Append();
            if (c.pending == NewWritten) q->FieldByName("姓名")->SetAsString("bad");
        }
        EXPECT_EQ(errorOf([&] { q->Post(); }), "refused by the file") << c.what;
        c.then(q);
        EXPECT_EQ(q->State(), c.state) << c.what;
        RawDatabase db(file);
        EXPECT_EQ(db.number("SELECT count(*) FROM AllPerson"), c.storedRows) << c.what;
        // The inner query sorts before the names are joined; group_concat by itself promises no
        // order.
        EXPECT_EQ(db.text("SELECT group_concat(姓名) FROM (SELECT 姓名 FROM AllPerson ORDER BY ID)"), c.stored) << c.what;
        EXPECT_EQ(q->RecordCount(), c.recordCount) << c.what;
        owner_ = std::make_unique<TComponent>(nullptr);
        fs::remove(file);
    }
}

// ---- parameters and statements -------------------------------------------------------------------------------

TEST_F(DataFileTest, aValueIsBoundAndNeverBecomesPartOfTheStatement) {
    std::string file = makeDatabase();
    // The stored names contain characters with a meaning in SQL or in patterns: a quote, a percent
    // sign, an underscore and a bracket. "axb" is there to show the underscore acting as a
    // wildcard.
    addPeople(file, {"O''Neil", "100%", "a_b", "x]y", "plain", "axb"});
    TADOQuery* q = query(connection(file), "SELECT * from AllPerson WHERE [姓名] LIKE :v ORDER BY ID");
    // The parameter exists as soon as the statement is set, before anything is opened, so values
    // can be given to a closed query.
    ASSERT_EQ(q->Parameters()->Count(), 1);
    struct Case {
        String value;
        String names;
    } cases[] = {
        {"%'%", "O'Neil"},
        {"%]%", "x]y"},
        {"%a_b%", "a_b,axb"},  // "_" matches any one character
        {"%0%%", "100%"},
        {"%", "O'Neil,100%,a_b,x]y,plain,axb"},
        {"x' OR '1'='1", ""},
        {"%'; DROP TABLE AllPerson; --%", ""},
    };
    for (const Case& c : cases) {
        q->Close();
        // Finds the parameter v although asked for "V". The query is closed first because a new
        // value takes effect when the statement runs at the next Open.
        q->Parameters()->ParamByName("V")->SetValue(c.value);
        q->Open();
        String names;
        // Joins the names in row order, with a comma before all but the first. A value such as "x'
        // OR '1'='1" matches no name: it is compared as plain text and not read as a condition.
        for (q->First(); !q->Eof(); q->Next()) names += (names.empty() ? "" : ",") + name(q);
        EXPECT_EQ(names, c.names) << c.value;
    }
    EXPECT_EQ(RawDatabase(file).number("SELECT count(*) FROM AllPerson"), 6);
}

TEST_F(DataFileTest, markersInsideQuotesBracketsAndCommentsAreNoParameters) {
    TADOQuery* q = query(connection(makeDatabase()), "");
    // The second case hides markers in four kinds of quoting and both kinds of comment, leaving :f
    // and :F, which count as one parameter under its first spelling. In the last case a doubled
    // colon followed by a blank starts no name.
    struct Case {
        const char* sql;
        std::vector<String> names;
    } cases[] = {
        {"select * from AllPerson where [姓名] like :v", {"v"}},
        {"select ':a', \":b\", [:c], `:d` from t -- :e\n where x = :f /* :g */ and y = :F", {"f"}},
        {"select * from t where a = :名字 and b = :n2", {"名字", "n2"}},
        {"select '12::30' :: x", {}},
    };
    for (const Case& c : cases) {
        // Clear and Add replace the whole statement, so the parameter list must be rebuilt from
        // the new text and keep no name from the case before.
        q->SQL()->Clear();
        q->SQL()->Add(c.sql);
        std::vector<String> names;
        for (int i = 0; i < q->Parameters()->Count(); ++i) names.push_back(q->Parameters()->Items(i)->Name());
        EXPECT_EQ(names, c.names) << c.sql;
    }
    EXPECT_EQ(errorOf([&] { q->Parameters()->ParamByName("zz"); }), "Parameter 'zz' not found");
}

TEST_F(DataFileTest, anUnsetParameterIsNullAndMatchesNothing) {
    TADOQuery* q = openPeople({"A"});
    q->Close();
    q->SQL()->SetText("SELECT * from AllPerson WHERE 姓名 LIKE :v");
    // No error is raised for the missing value. It is bound as null, and in SQL a comparison with
    // null is not true, so no row qualifies.
    q->Open();
    EXPECT_EQ(q->RecordCount(), 0);
}

TEST_F(DataFileTest, replacingTheStatementClosesTheQueryAndEveryReopeningRunsItWithItsValue) {
    TADOQuery* q = openPeople({"张三", "李四", "张五"});
    // Changing the statement closes the query, so the rows shown never belong to a text that is no
    // longer there.
    q->SQL()->Clear();
    EXPECT_FALSE(q->Active());
    q->SQL()->Add("SELECT * from AllPerson WHERE [姓名] LIKE :v");
    q->Parameters()->ParamByName("v")->SetValue("%张%");
    q->SetActive(true);
    EXPECT_EQ(q->RecordCount(), 2);
    // Two rows arrive, one of which matches. The next opening gives 张三, 张五 and 张六 without the
    // value being set again, so the parameter keeps its value across closings.
    addPeople(q->Connection()->FileName(), {"张六", "王七"});
    q->SetActive(false);
    q->SetActive(true);
    EXPECT_EQ(q->RecordCount(), 3);
    q->Last();
    EXPECT_EQ(name(q), "张六");
    q->SetActive(false);
    q->SetActive(true);
    EXPECT_EQ(q->RecNo(), 1);
    EXPECT_EQ(q->RecordCount(), 3);
}

TEST_F(DataFileTest, aTableDatasetReadsTheWholeTableAndWritesIt) {
    std::string file = makeDatabase();
    RawDatabase(file).exec("INSERT INTO MyMessage(节日, \"作者、来源\") VALUES ('春节', '佚名')");
    auto* t = new TADOTable(owner_.get());  // owned by owner_
    t->SetName("DoMessage");
    t->SetConnection(connection(file));
    // Tried before the name is set. The failure must not keep the same object from opening once it
    // has one.
    EXPECT_EQ(errorOf([&] { t->Open(); }), "DoMessage: Missing TableName property");
    t->SetTableName("MyMessage");
    t->Open();
    EXPECT_EQ(t->FieldCount(), 7);
    EXPECT_EQ(t->FieldByName("作者、来源")->AsString(), "佚名");
    t->Append();
    t->FieldByName("作者、来源")->SetAsString("李白");
    t->FieldByName("内容")->SetAsString("床前明月光\r\n疑是地上霜");
    t->Post();
    // Moves back from the appended row so that Delete takes the original one, leaving the row
    // written here for the check. Its text holds a CR LF pair that must reach the file unchanged.
    t->First();
    t->Delete();
    EXPECT_EQ(t->RecordCount(), 1);
    RawDatabase db(file);
    EXPECT_EQ(db.text("SELECT \"作者、来源\" || '|' || 内容 FROM MyMessage"), "李白|床前明月光\r\n疑是地上霜");
}

TEST_F(DataFileTest, aResultFromTwoTablesCannotBeWrittenAndSaysSo) {
    TADOQuery* q = openPeople({"A"});
    q->Close();
    q->SQL()->SetText("SELECT p.姓名, c.SmallCate FROM AllPerson p LEFT JOIN Category c ON c.SmallCate = p.类别");
    q->Open();
    // Editing is allowed on a joined result; the refusal comes at Post, when there is no single
    // table to write to. The row then stays in edit mode, and it takes a Cancel or a Close to
    // leave it.
    q->Edit();
    q->FieldByName("姓名")->SetAsString("B");
    EXPECT_EQ(errorOf([&] { q->Post(); }), "Insufficient base table information for updating or refreshing.");
    EXPECT_EQ(q->State(), dsEdit);
}

// ---- notifications --------------------------------------------------------------------------------------------

class RecordingLink : public TDataLink {
public:
    // Holds the notifications in order of arrival, so tests can check the sequence as well as the
    // kinds. Tests clear it before a step to leave out what came earlier.
    std::vector<String> events;

protected:
    void ActiveChanged() override { events.push_back(Active() ? "active" : "inactive"); }
    void DataSetChanged() override { events.push_back("changed"); }
    // The field may be null, and the record then shows "-" in place of a name.
    void RecordChanged(TField* f) override { events.push_back("record " + (f ? f->FieldName() : String("-"))); }
    void DataSetScrolled(int distance) override { events.push_back("scrolled " + std::to_string(distance)); }
    void EditingChanged() override { events.push_back("editing"); }
};

TEST_F(DataFileTest, aDataSourcePassesTheDatasetsEventsToItsLinks) {
    std::string file = makeDatabase();
    addPeople(file, {"A", "B", "C"});
    TADOQuery* q = query(connection(file), "SELECT * from AllPerson");
    auto* ds = new TDataSource(owner_.get());  // owned by owner_
    RecordingLink link;
    link.SetDataSource(ds);
    ds->SetDataSet(q);
    EXPECT_EQ(link.DataSet(), q);
    // Drops whatever attaching the source and the dataset reported, so the first case sees only
    // the opening.
    link.events.clear();
    // The cases form one sequence, and the distances depend on it: Next goes from row 1 to 2, Last
    // adds 1 to reach row 3, and MoveBy(-2) returns to row 1. A Next that cannot move reports
    // nothing. Entering edit mode gives "editing" alone, while leaving it by Post or Cancel adds
    // "changed".
    struct Case {
        const char* what;
        std::function<void()> action;
        std::vector<String> events;
    } cases[] = {
        {"open", [&] { q->Open(); }, {"active"}},
        {"Next", [&] { q->Next(); }, {"scrolled 1"}},
        {"Last", [&] { q->Last(); }, {"scrolled 1"}},
        {"Next on the last row", [&] { q->Next(); }, {}},
        {"MoveBy back", [&] { q->MoveBy(-2); }, {"scrolled -2"}},
        {"Edit", [&] { q->Edit(); }, {"editing"}},
        {"write", [&] { q->FieldByName("姓名")->SetAsString("Z"); }, {"record 姓名"}},
        {"Post", [&] { q->Post(); }, {"editing", "changed"}},
        {"Append", [&] { q->Append(); }, {"editing", "changed"}},
        {"Cancel", [&] { q->Cancel(); }, {"editing", "changed"}},
        {"Delete", [&] { q->Delete(); }, {"changed"}},
        {"close", [&] { q->Close(); }, {"inactive"}},
    };
    for (const Case& c : cases) {
        link.events.clear();
        c.action();
        EXPECT_EQ(link.events, c.events) << c.what;
    }
}

TEST_F(DataFileTest, linksAndSourcesLetGoOfWhatIsDestroyed) {
    std::string file = makeDatabase();
    // Created without an owner so that the test can destroy it at a chosen moment. Its connection
    // belongs to owner_ and outlives it.
    auto q = std::make_unique<TADOQuery>(nullptr);
    q->SetConnection(connection(file));
    q->SQL()->Add("SELECT * from AllPerson");
    q->Open();
    auto ds = std::make_unique<TDataSource>(nullptr);
    ds->SetDataSet(q.get());
    RecordingLink link;
    link.SetDataSource(ds.get());
    EXPECT_TRUE(link.Active());
    link.events.clear();
    // Destroys the open dataset while the source still points to it. The source must drop its
    // pointer and the link must hear "inactive" once.
    q.reset();
    EXPECT_EQ(ds->DataSet(), nullptr);
    EXPECT_EQ(link.events, std::vector<String>{"inactive"});
    EXPECT_FALSE(link.Active());
    link.events.clear();
    // The link is told again although it was inactive already, because it now loses the source
    // itself. Its pointer must be null afterwards, as its own destructor runs later.
    ds.reset();
    EXPECT_EQ(link.DataSource(), nullptr);
    EXPECT_EQ(link.events, std::vector<String>{"inactive"});
    auto other = std::make_unique<TDataSource>(nullptr);
    {
        // This link ends with the block while its source lives on, so its destructor has to take
        // it off the source's list.
        RecordingLink shortLived;
        shortLived.SetDataSource(other.get());
    }
    auto later = std::make_unique<TADOQuery>(nullptr);
    other->SetDataSet(later.get());  // would reach the gone link if it were still listed
    EXPECT_EQ(other->DataSet(), later.get());
}

// ---- two connections on one file ---------------------------------------------------------------------------------

TEST_F(DataFileTest, aRowChangedByAnotherConnectionIsNotOverwritten) {
    // Shared by several cases. It throws from Post, so a refused case is left in edit mode with
    // the new name still in the row.
    auto editName = [](TDataSet* d) {
        d->Edit();
        d->FieldByName("姓名")->SetAsString("我改");
        d->Post();
    };
    struct Case {
        const char* what;
        const char* otherChange;  // made through a second connection after this one read the row
        std::function<void(TDataSet*)> mine;
        String message;
        TDataSetState stateAfter;
        String storedAfter;  // 姓名 | 备注 of the row afterwards
    } cases[] = {
        {"same column changed", "UPDATE AllPerson SET 姓名 = '他改'", editName, SRowNotLocated, dsEdit, "他改|"},
        {"another column changed", "UPDATE AllPerson SET 备注 = '他的备注'", editName, "<no error>", dsBrowse,
         "我改|他的备注"},
        {"another column changed, written here with the value read",  // as a record panel stores every input
         "UPDATE AllPerson SET 备注 = '他的备注'",
         [](TDataSet* d) {
             // Assigning the value just read is not a change, so the note of the other connection
             // survives although this code also assigned the column. Just the name is written.
             d->Edit();
             d->FieldByName("备注")->SetAsString(d->FieldByName("备注")->AsString());
             d->FieldByName("姓名")->SetAsString("我改");
             d->Post();
         },
         "<no error>", dsBrowse, "我改|他的备注"},
        {"row deleted, then edited here", "DELETE FROM AllPerson", editName, SRowNotLocated, dsEdit, "<none>"},
        {"row deleted, then deleted here", "DELETE FROM AllPerson", [](TDataSet* d) { d->Delete(); }, SRowNotLocated,
         dsBrowse, "<none>"},
        {"row changed, then deleted here", "UPDATE AllPerson SET 备注 = '他的备注'", [](TDataSet* d) { d->Delete(); },
         "<no error>", dsBrowse, "<none>"},
        {"nothing changed meanwhile", "SELECT 1", editName, "<no error>", dsBrowse, "我改|"},
    };
    // A conflict depends on what is written here: the same column changed elsewhere refuses the
    // write, another column does not, and a deletion is refused only if the row is already gone.
    for (const Case& c : cases) {
        std::string file = makeDatabase();
        addPeople(file, {"原名"});
        // Gives the note an empty text instead of a null, so that the expected "我改|" starts from a
        // known stored value.
        RawDatabase(file).exec("UPDATE AllPerson SET 备注 = ''");
        TADOQuery* mine = query(connection(file, "ConnA"), "SELECT * from AllPerson");
        mine->Open();
        // Comes after the dataset has read its snapshot. Done earlier, the change would be part of
        // what was read and there would be no conflict.
        RawDatabase(file).exec(c.otherChange);
        EXPECT_EQ(errorOf([&] { c.mine(mine); }), c.message) << c.what;
        EXPECT_EQ(mine->State(), c.stateAfter) << c.what;
        if (c.message != "<no error>") {
            EXPECT_EQ(mine->RecordCount(), 1) << c.what;  // the row stays in the snapshot
        }
        EXPECT_EQ(RawDatabase(file).text("SELECT 姓名 || '|' || ifnull(备注, '') FROM AllPerson"), c.storedAfter) << c.what;
        owner_ = std::make_unique<TComponent>(nullptr);
        fs::remove(file);
    }
}

TEST_F(DataFileTest, aChangeThroughASecondConnectionIsRefusedToTheFirst) {
    std::string file = makeDatabase();
    addPeople(file, {"原名"});
    TADOQuery* first = query(connection(file, "ConnA"), "SELECT * from AllPerson");
    TADOQuery* second = query(connection(file, "ConnB"), "SELECT * from AllPerson", "second");
    // Both datasets read the row before either changes it, so the second one's Post makes the
    // first one's snapshot outdated.
    first->Open();
    second->Open();
    second->Edit();
    second->FieldByName("姓名")->SetAsString("第二改");
    second->Post();
    first->Edit();
    first->FieldByName("姓名")->SetAsString("第一改");
    EXPECT_EQ(errorOf([&] { first->Post(); }), SRowNotLocated);
    EXPECT_EQ(first->State(), dsEdit);
    EXPECT_EQ(RawDatabase(file).text("SELECT 姓名 FROM AllPerson"), "第二改");
    // Cancel alone would bring back the old snapshot and the next Post would fail again. Closing
    // and opening reads the name the second connection stored, and the edit is then accepted.
    first->Cancel();
    first->Close();
    first->Open();
    first->Edit();
    first->FieldByName("姓名")->SetAsString("第一改");
    first->Post();
    EXPECT_EQ(RawDatabase(file).text("SELECT 姓名 FROM AllPerson"), "第一改");
}

TEST_F(DataFileTest, aRefusedEditStaysPendingWithItsValues) {
    std::string file = makeDatabase();
    addPeople(file, {"原名"});
    TADOQuery* mine = query(connection(file), "SELECT * from AllPerson");
    mine->Open();
    RawDatabase(file).exec("UPDATE AllPerson SET 姓名 = '他改'");
    mine->Edit();
    mine->FieldByName("姓名")->SetAsString("我改");
    EXPECT_EQ(errorOf([&] { mine->Post(); }), SRowNotLocated);
    EXPECT_EQ(mine->State(), dsEdit);
    // Shows the text typed here, neither the old name nor that of the other program, so the user
    // can still copy or compare the refused input.
    EXPECT_EQ(name(mine), "我改");
}

TEST_F(DataFileTest, aWriteWaitsForAnotherWritersLockInsteadOfFailing) {
    std::string file = makeDatabase();
    TADOQuery* q = query(connection(file), "SELECT * from AllPerson");
    q->Open();
    RawDatabase other(file);
    // The lock is held before the thread starts, so Post is certain to meet it unless the machine
    // stalls for longer than the delay. The row inserted here gets the lower id, which fixes the
    // order expected at the end.
    other.exec("BEGIN IMMEDIATE; INSERT INTO AllPerson(姓名) VALUES ('先到')");
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        other.exec("COMMIT");
    });
    q->Append();
    q->FieldByName("姓名")->SetAsString("后到");
    // Keeps the outcome as text so that the thread is joined before it is checked. Leaving the
    // test with an unjoined std::thread would end the whole program.
    const String error = errorOf([&] { q->Post(); });
    release.join();
    EXPECT_EQ(error, "<no error>");
    EXPECT_EQ(RawDatabase(file).text("SELECT group_concat(姓名) FROM (SELECT 姓名 FROM AllPerson ORDER BY ID)"), "先到,后到");
}

TEST_F(DataFileTest, anOpeningWaitsWhileAnotherProgramCommits) {
    std::string file = makeDatabase();
    TADOQuery* q = query(connection(file), "SELECT * from AllPerson");
    // Connects beforehand, so the wait under test falls on reading the rows and not on opening the
    // file.
    q->Connection()->Open();
    RawDatabase other(file);
    // With a rollback journal an exclusive transaction shuts out readers too, which BEGIN
    // IMMEDIATE does not. The single row counted at the end shows that the read happened after the
    // commit.
    other.exec("BEGIN EXCLUSIVE; INSERT INTO AllPerson(姓名) VALUES ('写入中')");
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        other.exec("COMMIT");
    });
    const String error = errorOf([&] { q->Open(); });
    release.join();
    EXPECT_EQ(error, "<no error>");
    EXPECT_EQ(q->RecordCount(), 1);
}

TEST_F(DataFileTest, writesFromTwoConnectionsAtOnceAllArrive) {
    std::string file = makeDatabase();
    constexpr int perWriter = 150;
    std::mutex mutex;
    std::vector<String> errors;
    // The two writers start each write together, so every write meets the
    // other's; neither can keep the file to itself for longer than one write
    // of the other's lasts, however busy the machine is.
    std::barrier together(2);
    // Runs in two threads, and each builds its own owner, connection and table; they share the
    // file, the barrier and the error list. Errors are collected as text because an exception
    // leaving a thread would end the program.
    auto writer = [&](const String& tag) {
        TComponent owner(nullptr);
        auto* conn = new TADOConnection(&owner);  // owned by owner
        conn->SetConnectionString(jet + file);
        auto* t = new TADOTable(&owner);  // owned by owner
        t->SetConnection(conn);
        t->SetTableName("AllPerson");
        try {
            t->Open();
            for (int i = 0; i < perWriter; ++i) {
                // Holds both threads until the other arrives, once per round, so their Appends
                // start side by side.
                together.arrive_and_wait();
                t->Append();
                t->FieldByName("姓名")->SetAsString(tag + std::to_string(i));
                t->Post();
                // True for 0, 10, up to 140, which is 15 times in 150 rounds. Editing straight
                // after Post also checks that the new row carries its id, without which the update
                // could not find it.
                if (i % 10 == 0) {
                    t->Edit();
                    t->FieldByName("备注")->SetAsString("改过");
                    t->Post();
                }
            }
        } catch (const Exception& e) {
            // Both threads may fail at the same time, and the list itself has no protection.
            std::lock_guard<std::mutex> lock(mutex);
            errors.push_back(e.Message());
        }
        // Reached after a normal end and after an error alike. It lowers the number of threads the
        // barrier expects; otherwise, if one writer failed early, the other would wait for it
        // without end.
        together.arrive_and_drop();  // the other writer goes on alone
    };
    std::thread a(writer, "a"), b(writer, "b");
    a.join();
    b.join();
    // The message after the check is evaluated only when the check fails, so front() is not called
    // on an empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
    RawDatabase db(file);
    // Twice 150 gives 300 rows. The distinct ids show that no number was handed out twice, and the
    // 30 edited notes that the updates arrived as well as the inserts.
    EXPECT_EQ(db.number("SELECT count(*) FROM AllPerson"), 2 * perWriter);
    EXPECT_EQ(db.number("SELECT count(DISTINCT ID) FROM AllPerson"), 2 * perWriter);
    EXPECT_EQ(db.number("SELECT count(*) FROM AllPerson WHERE 备注 = '改过'"), 2 * (perWriter / 10));
}

}  // namespace
