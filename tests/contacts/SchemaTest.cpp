// The database schema and the build step that puts a fresh database beside
// the program (makedb).
#include "tests/support/ScratchDatabase.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Each test works in a scratch folder of its own, so a check on the folder's whole content sees
// nothing but what that test made.
class SchemaTest : public ::testing::Test {
protected:
    std::string fromSchema() { return MakeContactsDatabase(dir_ + "/Kelvaro.mdb"); }

    // The build's makedb beside this test program.
    std::string makedb() const {
        // On Linux this link leads to the running executable, so makedb is found whatever the
        // working directory is.
        return (fs::read_symlink("/proc/self/exe").parent_path() / "makedb").string();
    }

    int runMakedb(const std::string& target) const {
        // The single quotes let paths contain spaces; the paths themselves must not contain a
        // single quote. Error output is dropped, as the tests go by the exit status.
        std::string command = "'" + makedb() + "' '" + SchemaPath() + "' '" + target + "' 2>/dev/null";
        // This is the raw status from system(), not the plain exit code, so callers compare it
        // with 0 and nothing else.
        return std::system(command.c_str());
    }

    ScratchFolder folder_{"schema"};
    // Initialised from folder_, which therefore has to be declared first.
    const std::string dir_ = folder_.path();
};

TEST_F(SchemaTest, theThreeTablesHaveTheirExactColumnsInOrder) {
    std::string file = fromSchema();
    struct Table {
        const char* name;
        std::vector<std::string> columns;  // name|declared type|primary key
    } tables[] = {
        {"AllPerson",
         {"ID|INTEGER|1",   "姓名|VARCHAR(10)|0", "类别|TEXT|0",     "出生日期|TEXT|0", "属相|TEXT|0",
          "年龄|TEXT|0",    "性别|TEXT|0",        "血型|TEXT|0",     "身高|TEXT|0",     "体重|TEXT|0",
          "毕业时间|TEXT|0", "毕业院校|TEXT|0",    "专业|TEXT|0",     "学历|TEXT|0",     "移动电话|TEXT|0",
          "QQ|TEXT|0",      "E-Mail|TEXT|0",      "固定电话|TEXT|0", "籍贯|TEXT|0",     "目前住址|TEXT|0",
          "特长|TEXT|0",    "性格|TEXT|0",        "特征|TEXT|0",     "爱好|TEXT|0",     "行业|TEXT|0",
          "工作单位|TEXT|0", "工作地址|TEXT|0",    "职务|TEXT|0",     "办公电话|TEXT|0", "传真|TEXT|0",
          "网址|TEXT|0",    "结识时间|TEXT|0",    "结识地点|TEXT|0", "结识原因|TEXT|0", "关系|TEXT|0",
          "简历|TEXT|0",    "交往关系史|TEXT|0",  "备注|TEXT|0",     "评语|TEXT|0"}},
        {"MyMessage",
         {"ID|INTEGER|1", "节日|TEXT|0", "对象|TEXT|0", "作者、来源|TEXT|0", "地址|TEXT|0", "日期|TEXT|0", "内容|TEXT|0"}},
        {"Category", {"ID|INTEGER|1", "SmallCate|TEXT|0", "Mask|TEXT|0"}},
    };
    for (const Table& t : tables)
        EXPECT_EQ(QueryRows(file, std::string("SELECT name, type, pk FROM pragma_table_info('") + t.name + "')"), t.columns)
            << t.name;
    // sqlite_sequence is SQLite's own bookkeeping table for AUTOINCREMENT and is left out, so 3
    // counts the program's tables alone.
    EXPECT_EQ(QueryRows(file, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name <> 'sqlite_sequence'"),
              std::vector<std::string>{"3"});
}

TEST_F(SchemaTest, makedbCreatesAFreshDatabaseOnlyWhereThereIsNone) {
    if (!fs::exists(makedb())) GTEST_SKIP() << "makedb is not built beside the tests";
    const std::string target = dir_ + "/Kelvaro.mdb";
    ASSERT_EQ(runMakedb(target), 0);
    // Sorted by byte value, capitals come before small letters, which puts sqlite_sequence last.
    EXPECT_EQ(QueryRows(target, "SELECT group_concat(name) FROM (SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name)"),
              std::vector<std::string>{"AllPerson,Category,MyMessage,sqlite_sequence"});
    std::vector<std::string> left;
    for (auto& e : fs::directory_iterator(dir_)) left.push_back(e.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"Kelvaro.mdb"});  // no temporary file or journal stays

    // An existing database keeps its rows, and any other file stays as it is.
    RawDatabase(target).exec("INSERT INTO AllPerson(姓名) VALUES ('留下')");
    // Content and time are both taken after the insert. The time would also give away a run that
    // rewrote the file with identical bytes.
    const std::string before = ReadTextFile(target);
    const auto stamp = fs::last_write_time(target);
    ASSERT_EQ(runMakedb(target), 0);
    EXPECT_EQ(ReadTextFile(target), before);
    EXPECT_EQ(fs::last_write_time(target), stamp);

    const std::string other = dir_ + "/notes.mdb";
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // makedb runs.
    std::ofstream(other) << "not a database";
    // Success is expected although the file is no database: that something exists at the target is
    // enough to leave it alone.
    ASSERT_EQ(runMakedb(other), 0);
    EXPECT_EQ(ReadTextFile(other), "not a database");
}

TEST_F(SchemaTest, makedbFailsWithoutLeavingAnythingWhenTheFolderIsMissing) {
    if (!fs::exists(makedb())) GTEST_SKIP() << "makedb is not built beside the tests";
    EXPECT_NE(runMakedb(dir_ + "/no/such/folder/Kelvaro.mdb"), 0);
    // Not even the first missing level, "no", may have been created on the way to the failure.
    EXPECT_TRUE(fs::is_empty(dir_));
}

}  // namespace
