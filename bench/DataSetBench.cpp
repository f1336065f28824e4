// Opening the contacts query on a large database, against the sqlite3 shell.
//
//   dataset_bench [--db FILE] [--rows N] [--runs R]
//
// Without --db it makes (once) a database of N contacts (100 000) with every
// column filled, using gencontacts. For each statement it times, in the same
// run and alternately, the sqlite3 command-line shell running the statement
// with its output going to /dev/null (a whole process: start, open, step,
// print) and TADOQuery::Open on a fresh connection (connect, prepare, fetch
// the whole result into the snapshot); the medians are compared.
//
// Memory of the snapshot, measured once on the full result:
//  - held: heap in use after the opening less heap in use before (mallinfo2:
//    uordblks + hblkhd, so large mapped blocks count too);
//  - peak: the process's peak resident size during the opening (VmHWM,
//    reset through /proc/self/clear_refs just before) less the resident size
//    before it;
// both against the raw text: the sum of the bytes of every value.
#include "bench/SampleDatabase.h"
#include "platform/data/ADODB.h"

#include <malloc.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

const char* const shell = "/usr/bin/sqlite3";

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }


// Runs a program with its output thrown away; the wall time of the whole process.

long statusKb(const char* key) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(key, 0) == 0) return std::strtol(line.c_str() + std::strlen(key), nullptr, 10);
    return -1;
}

std::size_t heapInUse() {
    struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

double rawTextBytes(const std::string& file) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    std::string sum;
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "SELECT name FROM pragma_table_info('AllPerson')", -1, &s, nullptr);
    while (sqlite3_step(s) == SQLITE_ROW) {
        std::string col = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        sum += (sum.empty() ? "" : " + ") + std::string("ifnull(length(CAST(\"") + col + "\" AS BLOB)), 0)";
    }
    sqlite3_finalize(s);
    double total = 0;
    sqlite3_prepare_v2(db, ("SELECT sum(" + sum + ") FROM AllPerson").c_str(), -1, &s, nullptr);
    if (sqlite3_step(s) == SQLITE_ROW) total = sqlite3_column_double(s, 0);
    sqlite3_finalize(s);
    sqlite3_close(db);
    return total;
}

struct Case {
    const char* what;
    String sql;        // for the dataset (with :v)
    String value;      // bound to :v, if any
    std::string shellSql;
};

}  // namespace

int main(int argc, char** argv) {
    const bench::Options options = bench::parseOptions(argc, argv, 7);
    const std::string& file = options.database;
    const int runs = options.runs;
    const String connectionString = "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + file + ";Persist Security Info=False";

    std::vector<Case> cases = {
        {"all contacts", "SELECT * from AllPerson", "", "SELECT * from AllPerson"},
        {"name contains 张", "SELECT * from AllPerson WHERE [姓名] LIKE :v", "%张%",
         "SELECT * from AllPerson WHERE [姓名] LIKE :v"},
    };

    std::printf("database %s: %.1f MB, raw text %.1f MB\n", file.c_str(), fs::file_size(file) / 1e6,
                rawTextBytes(file) / 1e6);
    std::printf("%-18s %8s %12s %12s %12s %8s\n", "statement", "rows", "shell (ms)", "open (ms)", "reopen (ms)",
                "open/shell");
    for (const Case& c : cases) {
        std::vector<std::string> shellArgs = {shell, "-batch"};
        if (!c.value.empty()) {
            shellArgs.push_back("-cmd");
            shellArgs.push_back(".parameter set :v '" + c.value + "'");
        }
        shellArgs.push_back(file);
        shellArgs.push_back(c.shellSql);

        std::vector<double> shellTimes, openTimes, reopenTimes;
        int count = 0;
        bench::runProgram(shellArgs, true);  // warm the page cache
        for (int r = 0; r < runs; ++r) {
            shellTimes.push_back(bench::runProgram(shellArgs, true));

            TADOConnection conn(nullptr);
            conn.SetConnectionString(connectionString);
            TADOQuery q(nullptr);
            q.SetConnection(&conn);
            q.SQL()->Add(c.sql);
            if (!c.value.empty()) q.Parameters()->ParamByName("v")->SetValue(c.value);
            auto start = Clock::now();
            q.Open();
            openTimes.push_back(seconds(Clock::now() - start));
            count = q.RecordCount();
            q.Close();
            start = Clock::now();
            q.Open();
            reopenTimes.push_back(seconds(Clock::now() - start));
        }
        const double s = bench::median(shellTimes), o = bench::median(openTimes), ro = bench::median(reopenTimes);
        std::printf("%-18s %8d %12.1f %12.1f %12.1f %8.2f\n", c.what, count, s * 1e3, o * 1e3, ro * 1e3, o / s);
    }

    // Memory held by the snapshot of the full result, and the peak while it is made.
    {
        TADOConnection conn(nullptr);
        conn.SetConnectionString(connectionString);
        conn.Open();
        TADOQuery q(nullptr);
        q.SetConnection(&conn);
        q.SQL()->Add("SELECT * from AllPerson");
        malloc_trim(0);
        const std::size_t heapBefore = heapInUse();
        std::ofstream("/proc/self/clear_refs") << "5";
        const long rssBefore = statusKb("VmRSS:");
        q.Open();
        const long peak = statusKb("VmHWM:");
        const std::size_t heapAfter = heapInUse();
        const double raw = rawTextBytes(file);
        const double held = static_cast<double>(heapAfter - heapBefore);
        const double peakBytes = (peak - rssBefore) * 1024.0;
        std::printf("snapshot of %d rows: held %.1f MB (%.2fx raw text), peak %.1f MB (%.2fx raw text), file %.1f MB\n",
                    q.RecordCount(), held / 1e6, held / raw, peakBytes / 1e6, peakBytes / raw, fs::file_size(file) / 1e6);
    }
    return 0;
}
