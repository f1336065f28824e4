// The data module built from its stored layout, connected and opened the way
// the main window does it at start-up.
#include "contacts/DataMain.h"

#include "tests/support/ErrorText.h"
#include "tests/support/ScratchDatabase.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace {

// Builds the data module on its own, without the main window, and checks its wiring, its opening
// on a database file and its error texts. SetUp publishes the module through the global adodm,
// which the helper and the tests read; TearDown clears it again. A test usually puts a database
// file into the scratch folder, calls connectDatabase and then inspects the datasets. That helper
// connects first and opens the four datasets afterwards, so the first step to fail decides the
// error a test sees. The last test loads a small component by layout text to reach the module's
// data sources by name.
class DataModuleTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Created without an owner, so the unique_ptr is the one that frees it.
        module_.reset(CreateComponent<Tadodm>(nullptr));
        adodm = module_.get();
    }
    void TearDown() override {
        // Cleared before the module is freed, so the global does not point at a destroyed object
        // while the components go down.
        adodm = nullptr;
        module_.reset();
    }

    // What the main window's ConnectDatabase does, with this test's folder as
    // the executable's folder.
    void connectDatabase() {
        // The layout stores a connection string, so even the first call passes through here. The
        // connection is closed before its string is replaced.
        if (!adodm->Conn->ConnectionString().empty()) {
            adodm->Conn->SetConnected(false);
            adodm->Conn->SetConnectionString("");
        }
        adodm->Conn->SetConnectionString(String("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + dir_ + "/" +
                                         "Kelvaro.mdb;" + "Persist Security Info=False");
        adodm->Conn->SetConnected(true);
        // The contacts query opens first, so a database without tables is reported by the name
        // "allperson" and the later datasets are not reached.
        adodm->adoQuery->SetActive(true);
        adodm->DoMessage->SetActive(true);
        adodm->Category->SetActive(true);
        adodm->PersonName->SetActive(true);
    }

    // The order matters: dir_ is initialised from folder_, and members are destroyed in reverse,
    // so the folder outlasts the module.
    ScratchFolder folder_{"datamain"};
    const std::string dir_ = folder_.path();
    std::unique_ptr<Tadodm> module_;
};

TEST_F(DataModuleTest, theLayoutCreatesTheComponentsInTheModulesOrder) {
    struct Expected {
        const char* name;
        const char* className;
    } expected[] = {
        {"Conn", "TADOConnection"}, {"adoQuery", "TADOQuery"},   {"dsSelect", "TDataSource"},
        {"DoMessage", "TADOTable"}, {"dsMessage", "TDataSource"}, {"PersonName", "TADODataSet"},
        {"dsCategory", "TDataSource"}, {"Category", "TADOQuery"},
    };
    EXPECT_EQ(adodm->Name(), "adodm");
    // Stops the test on a wrong count, since the loop below indexes eight components.
    ASSERT_EQ(adodm->ComponentCount(), 8);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(adodm->Components(i)->Name(), expected[i].name);
        EXPECT_EQ(adodm->Components(i)->ClassName(), expected[i].className);
    }
    // The loop checked the component list; these lines check that the module's own pointers were
    // bound to the components of the same names.
    EXPECT_EQ(adodm->Conn, adodm->FindComponent("Conn"));
    EXPECT_EQ(adodm->adoQuery, adodm->FindComponent("adoQuery"));
    EXPECT_EQ(adodm->dsSelect, adodm->FindComponent("dsSelect"));
    EXPECT_EQ(adodm->DoMessage, adodm->FindComponent("DoMessage"));
    EXPECT_EQ(adodm->dsMessage, adodm->FindComponent("dsMessage"));
    EXPECT_EQ(adodm->PersonName, adodm->FindComponent("PersonName"));
    EXPECT_EQ(adodm->dsCategory, adodm->FindComponent("dsCategory"));
    EXPECT_EQ(adodm->Category, adodm->FindComponent("Category"));
}

TEST_F(DataModuleTest, theComponentsCarryTheirStoredSettingsAndNothingConnects) {
    TADOConnection* conn = adodm->Conn;
    EXPECT_FALSE(conn->LoginPrompt());
    EXPECT_EQ(conn->Mode(), cmShareDenyNone);
    EXPECT_EQ(conn->Provider(), "Microsoft.Jet.OLEDB.4.0");
    String provider;
    ASSERT_TRUE(FindConnectionStringValue(conn->ConnectionString(), "Provider", provider));
    EXPECT_EQ(provider, "Microsoft.Jet.OLEDB.4.0");
    EXPECT_FALSE(conn->Connected());

    EXPECT_EQ(adodm->adoQuery->Connection(), conn);
    EXPECT_EQ(adodm->adoQuery->CursorType(), ctStatic);
    // SQL is a list of lines and its text ends every line with a line break, hence the trailing CR
    // LF; CommandText below is a plain string without one.
    EXPECT_EQ(adodm->adoQuery->SQL()->Text(), "SELECT * from allperson\r\n");
    EXPECT_EQ(adodm->DoMessage->Connection(), conn);
    EXPECT_EQ(adodm->DoMessage->CursorType(), ctStatic);
    EXPECT_EQ(adodm->DoMessage->TableName(), "MyMessage");
    EXPECT_EQ(adodm->PersonName->Connection(), conn);
    EXPECT_EQ(adodm->PersonName->CursorType(), ctStatic);
    EXPECT_EQ(adodm->PersonName->CommandText(), "select * from AllPerson");
    // The layout stores a definition for just one column; opening the dataset replaces it with the
    // full set.
    ASSERT_EQ(adodm->PersonName->FieldDefs()->Count(), 1);
    EXPECT_EQ(adodm->PersonName->FieldDefs()->Items(0).Name, "姓名");
    EXPECT_EQ(adodm->PersonName->FieldDefs()->Items(0).DataType, ftWideString);
    EXPECT_EQ(adodm->PersonName->FieldDefs()->Items(0).Size, 10);
    EXPECT_EQ(adodm->Category->Connection(), conn);
    EXPECT_EQ(adodm->Category->CursorType(), ctKeyset);
    EXPECT_EQ(adodm->Category->SQL()->Text(), "select * from Category\r\n");
    // The casts give the list one element type, as the datasets are of three different classes.
    for (TCustomADODataSet* ds : {static_cast<TCustomADODataSet*>(adodm->adoQuery), static_cast<TCustomADODataSet*>(adodm->DoMessage),
                                  static_cast<TCustomADODataSet*>(adodm->PersonName), static_cast<TCustomADODataSet*>(adodm->Category)}) {
        EXPECT_FALSE(ds->Active()) << ds->Name();
        EXPECT_EQ(ds->CursorLocation(), clUseClient) << ds->Name();
        EXPECT_EQ(ds->LockType(), ltOptimistic) << ds->Name();
    }

    EXPECT_EQ(adodm->dsSelect->DataSet(), adodm->adoQuery);
    EXPECT_EQ(adodm->dsMessage->DataSet(), adodm->DoMessage);
    EXPECT_EQ(adodm->dsCategory->DataSet(), adodm->Category);
}

TEST_F(DataModuleTest, connectingAtStartUpOpensTheFourDatasetsOnTheFileBesideTheProgram) {
    MakeContactsDatabase(dir_ + "/Kelvaro.mdb");
    connectDatabase();
    EXPECT_EQ(adodm->Conn->FileName(), dir_ + "/Kelvaro.mdb");
    struct Expected {
        TDataSet* dataSet;
        // The contacts query and PersonName read the same table, although they spell its name
        // differently, so both expect 39 fields.
        int fields;
    } expected[] = {{adodm->adoQuery, 39}, {adodm->DoMessage, 7}, {adodm->Category, 3}, {adodm->PersonName, 39}};
    for (const Expected& e : expected) {
        EXPECT_TRUE(e.dataSet->Active()) << e.dataSet->Name();
        EXPECT_EQ(e.dataSet->FieldCount(), e.fields) << e.dataSet->Name();
        EXPECT_EQ(e.dataSet->RecordCount(), 0) << e.dataSet->Name();
    }
    // The stored definition of 姓名 gives way to the database's own columns.
    EXPECT_EQ(adodm->PersonName->FieldDefs()->Count(), 39);
    EXPECT_EQ(adodm->PersonName->FieldByName("姓名")->Size(), 10);
}

TEST_F(DataModuleTest, withTheFileMissingEveryDatasetStaysClosedUntilTheFileIsThere) {
    const String missing = dir_ + "/Kelvaro.mdb: unable to open database file";
    // The failure comes from connecting, before a dataset is opened.
    EXPECT_EQ(ErrorOf([&] { connectDatabase(); }), missing);
    for (TDataSet* ds : {static_cast<TDataSet*>(adodm->adoQuery), static_cast<TDataSet*>(adodm->DoMessage),
                         static_cast<TDataSet*>(adodm->Category), static_cast<TDataSet*>(adodm->PersonName)}) {
        EXPECT_FALSE(ds->Active());
        EXPECT_EQ(ErrorOf([&] { ds->RecordCount(); }), ds->Name() + ": Cannot perform this operation on a closed dataset");
        // Opening a dataset tries to connect again by itself, so it reports the missing file and
        // not merely a closed connection.
        EXPECT_EQ(ErrorOf([&] { ds->Open(); }), missing);
    }
    MakeContactsDatabase(dir_ + "/Kelvaro.mdb");
    // No explicit connect is needed: the connection string survived the failed attempts, and
    // activating one dataset brings the connection up.
    adodm->Category->SetActive(true);
    EXPECT_TRUE(adodm->Conn->Connected());
    // The table is empty, and reading a field with no current record gives an empty string and no
    // error.
    EXPECT_EQ(adodm->Category->FieldByName("SmallCate")->AsString(), "");
}

TEST_F(DataModuleTest, aStartUpErrorNamesTheDatabaseFileWithTheEnginesText) {
    const std::string file = dir_ + "/Kelvaro.mdb";
    auto writeText = [&] { std::ofstream(file) << "these are not the pages of a database, just a few words of text"; };
    // A valid database that lacks the program's tables, so connecting succeeds and the first query
    // fails.
    auto withoutTables = [&] { RawDatabase(file).exec("CREATE TABLE Other (x)"); };
    // The contacts table's first page overwritten: the schema reads, the table does not.
    auto damaged = [&] {
        MakeContactsDatabase(file);
        // The schema table tells at which page the contacts table begins.
        const long long root = RawDatabase(file).number("SELECT rootpage FROM sqlite_master WHERE name = 'AllPerson'");
        const long long pageSize = RawDatabase(file).number("PRAGMA page_size");
        // Opened for reading as well as writing, because writing alone would empty the file first.
        std::fstream out(file, std::ios::in | std::ios::out | std::ios::binary);
        // Pages are numbered from 1, so page 3 with a page size of 4096 starts at byte 8192. One
        // page is overwritten and the schema on page 1 stays readable.
        out.seekp(static_cast<std::streamoff>((root - 1) * pageSize));
        out << std::string(static_cast<size_t>(pageSize), '\x5A');
    };
    const struct {
        const char* what;
        std::function<void()> prepare;
        const char* engineText;
    } cases[] = {
        {"missing", [] {}, "unable to open database file"},
        {"not a database", writeText, "file is not a database"},
        {"damaged", damaged, "database disk image is malformed"},
        {"without the tables", withoutTables, "no such table: allperson"},
    };
    for (auto& c : cases) {
        // Every case starts without a file; removing one that does not exist is no error.
        std::filesystem::remove(file);
        c.prepare();
        const String message = ErrorOf([&] { connectDatabase(); });
        EXPECT_EQ(message, file + ": " + c.engineText) << c.what;
        // In some cases the connection did open before the error, so it is closed before the next
        // round removes the file.
        adodm->Conn->SetConnected(false);
    }
}

TEST_F(DataModuleTest, anAddedContactShowsInTheContactsQueryOnlyAfterItReopens) {
    MakeContactsDatabase(dir_ + "/Kelvaro.mdb");
    connectDatabase();
    TADOQuery* q = adodm->adoQuery;
    q->Append();
    q->FieldByName("姓名")->SetAsString("张三");
    q->Post();
    // PersonName was opened before the row was posted and keeps the rows it read then, although
    // both datasets share one connection.
    EXPECT_EQ(adodm->PersonName->RecordCount(), 0);  // a snapshot of start-up
    // Closing and opening runs the SELECT again, which also brings in the ID that the database
    // gave to the new row.
    q->SetActive(false);
    q->SetActive(true);
    EXPECT_EQ(q->RecordCount(), 1);
    EXPECT_EQ(q->FieldByName("ID")->AsString(), "1");
}

// A component of another layout that names the module's data sources.
class TBoundHolder : public TComponent {
    DECLARE_CLASS_INFO()
public:
    explicit TBoundHolder(TComponent* owner) : TComponent(owner) {}
    // Has the signature the class info needs: the layout reader hands over the resolved component
    // through this setter.
    void SetDataSource(TDataSource* source) { DataSource = source; }
    TDataSource* DataSource = nullptr;
};

const TClassInfo& TBoundHolder::StaticClassInfo() {
    // Registered as a reference, so the layout text may name a component that lives outside the
    // holder.
    static const TClassInfo info =
        ClassBuilder<TBoundHolder, TComponent>("TBoundHolder").ref("DataSource", &TBoundHolder::SetDataSource).build();
    return info;
}

TEST_F(DataModuleTest, otherLayoutsReachTheDataSourcesByTheModulesName) {
    struct Case {
        const char* reference;
        TDataSource* expected;
    } cases[] = {
        {"adodm.dsSelect", adodm->dsSelect},
        {"adodm.dsMessage", adodm->dsMessage},
        {"adodm.dsCategory", adodm->dsCategory},
    };
    for (const Case& c : cases) {
        // A new holder for each case, so a reference that fails to resolve leaves null and not the
        // previous result.
        TBoundHolder holder(nullptr);
        // The part before the dot is the module's Name and the part after it a component in the
        // module; "adodm.dsSelect" must be resolved by the time this call returns.
        ApplyLayoutText(&holder, String("object Holder: TBoundHolder\n  DataSource = ") + c.reference + "\nend\n", "holder");
        EXPECT_EQ(holder.DataSource, c.expected) << c.reference;
    }
}

}  // namespace
