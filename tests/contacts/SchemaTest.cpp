// The database schema and the build step that puts a fresh database beside
// the program (makedb).
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string sourceDir() {
    if (const char* dir = std::getenv("KELVARO_SOURCE_DIR")) return dir;
    return fs::path(__FILE__).parent_path().parent_path().parent_path().string();
}

std::string schemaPath() { return sourceDir() + "/contacts/schema.sql"; }

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs a statement and gives its rows, columns joined by "|".
std::vector<std::string> rows(const std::string& file, const std::string& sql) {
    sqlite3* db = nullptr;
    std::vector<std::string> out;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return {"<cannot open>"};
    }
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) != SQLITE_OK) {
        out.push_back(std::string("<") + sqlite3_errmsg(db) + ">");
    } else {
        while (sqlite3_step(s) == SQLITE_ROW) {
            std::string row;
            for (int i = 0; i < sqlite3_column_count(s); ++i) {
                const unsigned char* t = sqlite3_column_text(s, i);
                row += (i ? "|" : "") + std::string(t ? reinterpret_cast<const char*>(t) : "");
            }
            out.push_back(row);
        }
    }
    sqlite3_finalize(s);
    sqlite3_close(db);
    return out;
}

class SchemaTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "schema-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string fromSchema() {
        std::string file = dir_ + "/Kelvaro.mdb";
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, readFile(schemaPath()).c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        return file;
    }

    // The build's makedb beside this test program.
    std::string makedb() const {
        return (fs::read_symlink("/proc/self/exe").parent_path() / "makedb").string();
    }

    int runMakedb(const std::string& target) const {
        std::string command = "'" + makedb() + "' '" + schemaPath() + "' '" + target + "' 2>/dev/null";
        return std::system(command.c_str());
    }

    std::string dir_;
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
        EXPECT_EQ(rows(file, std::string("SELECT name, type, pk FROM pragma_table_info('") + t.name + "')"), t.columns)
            << t.name;
    EXPECT_EQ(rows(file, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name <> 'sqlite_sequence'"),
              std::vector<std::string>{"3"});
}

TEST_F(SchemaTest, makedbCreatesAFreshDatabaseOnlyWhereThereIsNone) {
    if (!fs::exists(makedb())) GTEST_SKIP() << "makedb is not built beside the tests";
    const std::string target = dir_ + "/Kelvaro.mdb";
    ASSERT_EQ(runMakedb(target), 0);
    EXPECT_EQ(rows(target, "SELECT group_concat(name) FROM (SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name)"),
              std::vector<std::string>{"AllPerson,Category,MyMessage,sqlite_sequence"});
    std::vector<std::string> left;
    for (auto& e : fs::directory_iterator(dir_)) left.push_back(e.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"Kelvaro.mdb"});  // no temporary file or journal stays

    // An existing database keeps its rows, and any other file stays as it is.
    sqlite3* db = nullptr;
    sqlite3_open(target.c_str(), &db);
    sqlite3_exec(db, "INSERT INTO AllPerson(姓名) VALUES ('留下')", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    const std::string before = readFile(target);
    const auto stamp = fs::last_write_time(target);
    ASSERT_EQ(runMakedb(target), 0);
    EXPECT_EQ(readFile(target), before);
    EXPECT_EQ(fs::last_write_time(target), stamp);

    const std::string other = dir_ + "/notes.mdb";
    std::ofstream(other) << "not a database";
    ASSERT_EQ(runMakedb(other), 0);
    EXPECT_EQ(readFile(other), "not a database");
}

TEST_F(SchemaTest, makedbFailsWithoutLeavingAnythingWhenTheFolderIsMissing) {
    if (!fs::exists(makedb())) GTEST_SKIP() << "makedb is not built beside the tests";
    EXPECT_NE(runMakedb(dir_ + "/no/such/folder/Kelvaro.mdb"), 0);
    EXPECT_TRUE(fs::is_empty(dir_));
}

}  // namespace
