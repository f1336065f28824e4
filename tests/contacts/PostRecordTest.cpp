// Storing a record through the shared routine: what a failed write leaves
// behind and says, a row another program changed, the wait cursor.
#include "contacts/PostRecord.h"

#include "platform/controls/Forms.h"
#include "platform/data/ADODB.h"

#include "tests/support/ErrorText.h"
#include "tests/support/ScratchDatabase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A query whose every post is refused for the given cause, with the engine's text for it.
class RefusingQuery : public TADOQuery {
public:
    using TADOQuery::TADOQuery;
    // Both fields are set from outside before each post, so one open query can play through
    // several causes. The cause and the text are independent of each other.
    TWriteFailure failure = wfRefused;
    String message;

protected:
    // Throws in place of the base class's work and never calls it, so the file stays untouched and
    // the error reaches the caller as if the engine had refused the row.
    void InternalPost(TDataSetSnapshot&, int, bool) override { throw EWriteError(message, failure); }
};

// Notes the application's cursor whenever the dataset's rows change.
class CursorLink : public TDataLink {
public:
    // One entry for each notification, so a comparison with a one-element list checks the cursor
    // and also that there was exactly one notification.
    std::vector<TCursor> seen;

protected:
    void DataSetChanged() override { seen.push_back(Screen->Cursor()); }
};

// Gives each test its own folder, database file and connection. The tests change rows through the
// dataset and look at the file through RawDatabase, so they can tell what is merely shown from
// what is really stored.
class PostRecordTest : public ::testing::Test {
protected:
    void SetUp() override {
        file_ = MakeContactsDatabase(folder_.file("Kelvaro.mdb"));
        // The three rows get rising IDs, so every query ordered by ID starts on 甲, the row the
        // failure tests expect to return to.
        RawDatabase(file_).exec("INSERT INTO AllPerson (姓名) VALUES ('甲'), ('乙'), ('丙');");
        conn_ = new TADOConnection(&owner_);  // owned by owner_
        conn_->SetConnectionString("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + file_);
    }

    // The query class is a parameter so that a test can put RefusingQuery in the place of the
    // ordinary query with the same setup.
    template <class Query = TADOQuery>
    Query* openQuery() {
        auto* q = new Query(&owner_);  // owned by owner_
        // The name turns up in error texts, as in "adoQuery: Field '没有的列' not found", so the
        // expected boxes depend on it.
        q->SetName("adoQuery");
        q->SetConnection(conn_);
        q->SQL()->Add("SELECT * from AllPerson ORDER BY ID");
        q->Open();
        return q;
    }

    static void setName(TDataSet* q, const String& text) { q->FieldByName("姓名")->SetAsString(text); }
    static String name(TDataSet* q) { return q->FieldByName("姓名")->AsString(); }
    // Reads from the file, not from the dataset, so an edit that is still pending does not appear.
    // The inner SELECT puts the rows in ID order before they are joined, giving "甲,乙,丙" for the
    // starting rows.
    std::string names() { return RawDatabase(file_).text("SELECT group_concat(姓名) FROM (SELECT 姓名 FROM AllPerson ORDER BY ID)"); }

    // Members are destroyed in reverse order of declaration, so this one has to stay above owner_.
    ScratchFolder folder_{"postrecord"};  // removed after owner_ has closed the connection
    TComponent owner_{nullptr};
    TADOConnection* conn_ = nullptr;
    std::string file_;
};

// wfReadOnly and wfFileMoved come with the same engine text but expect different boxes, so the
// cause must be taken from the failure value and not from the wording. wfRefused has no phrase of
// its own: the engine's text stands alone, without brackets.
TEST_F(PostRecordTest, everyCauseOfARefusedWriteIsNamedInTheBox) {
    struct Case {
        TWriteFailure failure;
        const char* engine;
        const char* box;
    } cases[] = {
        {wfLocked, "database is locked", "记录没有保存: 数据库正被其他程序使用 (database is locked)\n输入的内容都还在, 可以再试一次!"},
        {wfReadOnly, "attempt to write a readonly database",
         "记录没有保存: 数据库文件不能写入 (attempt to write a readonly database)\n输入的内容都还在, 可以再试一次!"},
        {wfDiskFull, "database or disk is full", "记录没有保存: 磁盘已满 (database or disk is full)\n输入的内容都还在, 可以再试一次!"},
        {wfFileMoved, "attempt to write a readonly database",
         "记录没有保存: 数据库文件已被移走或删除 (attempt to write a readonly database)\n输入的内容都还在, 可以再试一次!"},
        {wfRefused, "NOT NULL constraint failed: AllPerson.姓名",
         "记录没有保存: NOT NULL constraint failed: AllPerson.姓名\n输入的内容都还在, 可以再试一次!"},
    };
    // The same query serves all ten failures, five causes by two modes. A pass that left the
    // dataset in an edit state would therefore disturb the next one as well.
    auto* q = openQuery<RefusingQuery>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.engine);
        q->failure = c.failure;
        q->message = c.engine;
        // An edit and an append are undone differently: the first has to bring back the old value,
        // the second has to drop the new row.
        for (bool adding : {false, true}) {
            if (adding) q->Append();
            else q->Edit();
            EXPECT_EQ(ErrorOf([&] { PostRecord(q, [&] { setName(q, "新"); }, nullptr); }), c.box);
            EXPECT_EQ(q->State(), dsBrowse);
            // Still 3 after an append, so the refused new row is gone from the dataset too.
            EXPECT_EQ(q->RecordCount(), 3);
            EXPECT_EQ(name(q), "甲");
        }
    }
    EXPECT_EQ(names(), "甲,乙,丙");
}

// The store routine throws before any post is tried, after it has already changed one field. The
// edit must be cancelled just as after a refused write.
TEST_F(PostRecordTest, aStoreThatFailsHalfwayLeavesNothingPending) {
    TADOQuery* q = openQuery();
    q->Edit();
    EXPECT_EQ(ErrorOf([&] {
                  PostRecord(q,
                             [&] {
                                 setName(q, "半途");
                                 q->FieldByName("没有的列")->SetAsString("x");
                             },
                             nullptr);
              }),
              "记录没有保存: adoQuery: Field '没有的列' not found\n输入的内容都还在, 可以再试一次!");
    EXPECT_EQ(q->State(), dsBrowse);
    EXPECT_EQ(name(q), "甲");
    // Moving off a row that is still being edited would post it. The two moves would bring "半途"
    // into the file if the edit had survived the error.
    q->Last();
    q->First();
    EXPECT_EQ(names(), "甲,乙,丙") << "no later move writes the half-stored row";
}

TEST_F(PostRecordTest, aRowAnotherProgramChangedIsShownAsStoredNow) {
    struct Case {
        const char* what;
        const char* otherProgram;
        const char* box;
        String shownName;  // the current row after the refresh
        int count;
    } cases[] = {
        {"changed", "UPDATE AllPerson SET 姓名 = '他改' WHERE 姓名 = '乙'",
         "记录没有保存: 另一个程序已经修改了这条记录!\n现在显示的是它保存在数据库中的内容, 请核对后重新修改!", "他改", 3},
        {"deleted", "DELETE FROM AllPerson WHERE 姓名 = '乙'", "记录没有保存: 另一个程序已经删除了这条记录!", "甲", 2},
    };
    TADOQuery* q = openQuery();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Closing and reopening gives each case the same three rows with fixed IDs, whatever the
        // case before it did to them.
        q->Close();
        RawDatabase(file_).exec("DELETE FROM AllPerson; INSERT INTO AllPerson (ID, 姓名) VALUES (1, '甲'), (2, '乙'), (3, '丙');");
        q->Open();
        q->Next();
        // Runs after the dataset has read 乙 and before the edit is posted, so the dataset holds a
        // value that the file no longer has.
        RawDatabase(file_).exec(c.otherProgram);
        q->Edit();
        std::vector<String> shown;
        // The last argument notes the current name at the moment it is called. A call before the
        // refresh would note the old or the typed name instead.
        EXPECT_EQ(ErrorOf([&] { PostRecord(q, [&] { setName(q, "我改"); }, [&] { shown.push_back(name(q)); }); }), c.box);
        EXPECT_EQ(shown, std::vector<String>{c.shownName}) << "shown once, after the refresh";
        EXPECT_EQ(q->State(), dsBrowse);
        // The changed row leaves 3 rows; the deleted one leaves 2, with 甲 as the current row.
        EXPECT_EQ(q->RecordCount(), c.count);
        q->First();
        q->Last();
        EXPECT_EQ(RawDatabase(file_).text("SELECT count(*) FROM AllPerson WHERE 姓名 = '我改'"), "0");
    }
}

TEST_F(PostRecordTest, thePointerShowsTheWaitCursorWhileTheWriteRuns) {
    TADOQuery* q = openQuery();
    TDataSource source(nullptr);
    source.SetDataSet(q);
    CursorLink link;
    link.SetDataSource(&source);
    q->Edit();
    PostRecord(q, [&] { setName(q, "新"); }, nullptr);
    // The list covers everything since the link was attached, so this also says that Edit and the
    // field change gave no notification of their own.
    EXPECT_EQ(link.seen, std::vector<TCursor>{crHourGlass}) << "while the row was written";
    EXPECT_EQ(Screen->Cursor(), crDefault);
    EXPECT_EQ(names(), "新,乙,丙");

    // The trigger makes the engine itself abort the update, so this failure goes the whole way
    // through the ordinary query, without RefusingQuery.
    RawDatabase(file_).exec("CREATE TRIGGER refuse BEFORE UPDATE ON AllPerson BEGIN SELECT RAISE(ABORT, '不收'); END;");
    q->Edit();
    // The exact wording does not matter here, just that an error came out; otherwise the cursor
    // check below would merely repeat the successful case.
    EXPECT_NE(ErrorOf([&] { PostRecord(q, [&] { setName(q, "再改"); }, nullptr); }), "<no error>");
    EXPECT_EQ(Screen->Cursor(), crDefault) << "the error box comes with the normal pointer";
}

}  // namespace
