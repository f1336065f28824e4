// A quick filter and a search in the contacts window on a large database,
// against a bare SQLite loop over the same statement.
//
//   filter_bench [--db FILE] [--rows N] [--runs R]
//
// Without --db it makes (once) a database of N contacts (100 000) with every
// column filled, using gencontacts. The contacts window is created on it, and
// in the same run, alternately, it times as medians of R runs:
//  - quick filter: a click on the "姓名" box with a surname in the name input
//    (the handler closes the contacts query, binds the value, reopens it,
//    the grid refreshes and the count box is written);
//  - search: "查询" with the 目前住址 option and a city, the dialog created,
//    answered from inside its loop and freed, the statement run, the boxes
//    unticked;
//  - floor for each: on a connection of its own that stays open (as the data
//    module's does), prepare the same statement, bind the same value, step
//    every row and copy the text of every column once.
// The goal for each is within 1.2x its floor.
#include "bench/BenchApplication.h"
#include "bench/SampleDatabase.h"
#include "contacts/DataMain.h"
#include "contacts/Kelvaro.h"
#include "contacts/SelectUnit.h"

#include <QCoreApplication>
#include <QTimer>

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

using Clock = std::chrono::steady_clock;

namespace {

double milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The floor: the statement stepped through the SQLite C API, every value's text copied once.
double bareLoop(sqlite3* db, const std::string& sql, const std::string& value, int& rows) {
    auto start = Clock::now();
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "floor: %s\n", sqlite3_errmsg(db));
        std::exit(1);
    }
    sqlite3_bind_text(s, 1, value.c_str(), -1, SQLITE_TRANSIENT);
    std::vector<std::string> cells;
    const int columns = sqlite3_column_count(s);
    rows = 0;
    while (sqlite3_step(s) == SQLITE_ROW) {
        for (int c = 0; c < columns; ++c) {
            const unsigned char* text = sqlite3_column_text(s, c);
            cells.emplace_back(text ? reinterpret_cast<const char*>(text) : "",
                               static_cast<size_t>(sqlite3_column_bytes(s, c)));
        }
        ++rows;
    }
    sqlite3_finalize(s);
    return milliseconds(Clock::now() - start);
}

}  // namespace

int main(int argc, char** argv) {
    const bench::Options options = bench::parseOptions(argc, argv, 7);
    const std::string& file = options.database;

    bench::startApplication(argc, argv);
    Application->CreateForm(adodm);
    adodm->Conn->SetConnectionString("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + file +
                                     ";Persist Security Info=False");
    adodm->Conn->SetConnected(true);
    adodm->adoQuery->SetActive(true);
    Application->CreateForm(PruvoKVRForm);
    std::unique_ptr<TPruvoKVRForm> window(PruvoKVRForm);
    window->Show();
    QCoreApplication::processEvents();

    sqlite3* floorDb = nullptr;
    if (sqlite3_open_v2(file.c_str(), &floorDb, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "floor: cannot open %s\n", file.c_str());
        return 1;
    }
    const String surname = "张", city = "长沙";
    struct Figure {
        const char* what;
        std::vector<double> ours, floor;
        int rows = 0, floorRows = 0;
    } filter{"quick filter (name)", {}, {}}, search{"search (address)", {}, {}};

    for (int r = 0; r < options.runs; ++r) {
        filter.floor.push_back(bareLoop(floorDb, "SELECT * from AllPerson WHERE [姓名] LIKE ?", "%" + surname + "%",
                                        filter.floorRows));
        window->Edit_name->SetText(surname);
        auto start = Clock::now();
        window->cbName->SetChecked(!window->cbName->Checked());  // the click's toggle runs the handler
        QCoreApplication::processEvents();
        filter.ours.push_back(milliseconds(Clock::now() - start));
        filter.rows = adodm->adoQuery->RecordCount();

        search.floor.push_back(bareLoop(floorDb, "SELECT * from AllPerson WHERE [目前住址] LIKE ?", "%" + city + "%",
                                        search.floorRows));
        // The dialog is answered from inside its own loop, as the user would.
        QTimer::singleShot(0, [city] {
            SelectForm->Edit1->SetText(city);
            SelectForm->rbAddr->SetChecked(true);
            SelectForm->btOk->Click();
        });
        start = Clock::now();
        window->btSelect->Click();
        QCoreApplication::processEvents();
        search.ours.push_back(milliseconds(Clock::now() - start));
        search.rows = adodm->adoQuery->RecordCount();
    }

    std::printf("on %s (%ld contacts), medians of %d runs\n", file.c_str(), options.rows, options.runs);
    std::printf("%-24s %8s %12s %12s %8s %6s\n", "", "rows", "ours (ms)", "floor (ms)", "ratio", "goal");
    bool met = true;
    for (const Figure* f : {&filter, &search}) {
        if (f->rows != f->floorRows) {
            std::fprintf(stderr, "%s: %d rows listed, the floor found %d\n", f->what, f->rows, f->floorRows);
            return 1;
        }
        const double ours = bench::median(f->ours), floor = bench::median(f->floor), ratio = ours / floor;
        met = met && ratio <= 1.2;
        std::printf("%-24s %8d %12.1f %12.1f %8.2f %6s\n", f->what, f->rows, ours, floor, ratio,
                    ratio <= 1.2 ? "met" : "MISSED");
    }
    sqlite3_close(floorDb);
    window.reset();
    PruvoKVRForm = nullptr;
    DoneApplication();
    return met ? 0 : 2;
}
