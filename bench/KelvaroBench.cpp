// The contacts window on a large database, against the contacts query's own
// opening.
//
//   kelvaro_bench [--db FILE] [--rows N] [--runs R]
//
// Without --db it makes (once) a database of N contacts (100 000) with every
// column filled, using gencontacts; each run works on a fresh copy of it. It
// times, as medians of R runs:
//  - open: the contacts query's statement opened on a fresh connection (the
//    data set's own cost: connect, prepare, fetch the whole result);
//  - creation: the window made by the form factory (layout, grid bound to
//    the open query, count, first row shown);
//  - click: a left press and release on a data cell of the grid's third row,
//    through the window system's input path, until that row is shown;
//  - add: "增加" after "新增" with name, category and sex filled: the post,
//    the reopening of the query and the grid's refresh.
// The goal for each is under 2x the open time.
#include "bench/BenchApplication.h"
#include "bench/SampleDatabase.h"
#include "contacts/DataMain.h"
#include "contacts/Kelvaro.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QWindow>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

Q_GUI_EXPORT void qt_handleMouseEvent(QWindow* window, const QPointF& local, const QPointF& global,
                                      Qt::MouseButtons state, Qt::MouseButton button, QEvent::Type type,
                                      Qt::KeyboardModifiers mods, int timestamp);

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

double milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }



String connectionStringFor(const std::string& file) {
    return "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + file + ";Persist Security Info=False";
}

// A left click at a point of a control, as the window system delivers it.
void clickAt(TControl* control, int x, int y) {
    static int timestamp = 1000;
    TPoint screen = control->ClientToScreen(TPoint{x, y});
    QPointF global(screen.x, screen.y);
    QWindow* window = QGuiApplication::topLevelAt(global.toPoint());
    if (!window) {
        std::fprintf(stderr, "no window under the grid\n");
        std::exit(1);
    }
    QPointF local = global - QPointF(window->geometry().topLeft());
    qt_handleMouseEvent(window, local, global, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress,
                        Qt::NoModifier, timestamp += 10);
    QCoreApplication::processEvents();
    qt_handleMouseEvent(window, local, global, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease,
                        Qt::NoModifier, timestamp += 10);
    QCoreApplication::processEvents();
    timestamp += 1000;
}

}  // namespace

int main(int argc, char** argv) {
    const bench::Options options = bench::parseOptions(argc, argv, 5);
    const std::string& source = options.database;
    const int runs = options.runs;
    const std::string work = (fs::temp_directory_path() / ("kelvaro-window-bench-" + std::to_string(getpid()) + ".mdb")).string();

    bench::startApplication(argc, argv);
    Application->CreateForm(adodm);

    std::vector<double> openTimes, createTimes, clickTimes, addTimes;
    int count = 0;
    for (int r = 0; r < runs; ++r) {
        fs::copy_file(source, work, fs::copy_options::overwrite_existing);
        {
            TADOConnection conn(nullptr);
            conn.SetConnectionString(connectionStringFor(work));
            TADOQuery q(nullptr);
            q.SetConnection(&conn);
            q.SQL()->Assign(*adodm->adoQuery->SQL());
            auto start = Clock::now();
            q.Open();
            openTimes.push_back(milliseconds(Clock::now() - start));
            count = q.RecordCount();
        }

        adodm->Conn->SetConnected(false);
        adodm->Conn->SetConnectionString(connectionStringFor(work));
        adodm->Conn->SetConnected(true);
        adodm->adoQuery->SetActive(true);

        auto start = Clock::now();
        Application->CreateForm(PruvoKVRForm);
        createTimes.push_back(milliseconds(Clock::now() - start));
        std::unique_ptr<TPruvoKVRForm> window(PruvoKVRForm);
        window->Show();
        QCoreApplication::processEvents();

        TRect cell = window->DBGrid1->CellRect(2, 3);
        start = Clock::now();
        clickAt(window->DBGrid1, (cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2);
        clickTimes.push_back(milliseconds(Clock::now() - start));
        const String third = adodm->adoQuery->FieldByName("ID")->AsString();
        if (window->Edit_ID->Text() != third || adodm->adoQuery->RecNo() != 3) {
            std::fprintf(stderr, "the click did not show the third row\n");
            return 1;
        }

        window->btNew->Click();
        window->Edit_name->SetText("测试员");
        window->Edit_Category->SetText("同事");
        window->Edit_Sex->SetText("男");
        start = Clock::now();
        window->btAdd->Click();
        QCoreApplication::processEvents();
        addTimes.push_back(milliseconds(Clock::now() - start));
        if (adodm->adoQuery->RecordCount() != count + 1 || window->btAdd->Enabled()) {
            std::fprintf(stderr, "the contact was not added\n");
            return 1;
        }
        window.reset();
        PruvoKVRForm = nullptr;
        adodm->Conn->SetConnected(false);
    }
    fs::remove(work);

    const double open = bench::median(openTimes);
    std::printf("contacts window on %d contacts, medians of %d runs\n", count, runs);
    std::printf("%-28s %10s %10s %6s\n", "", "ms", "x open", "goal");
    std::printf("%-28s %10.1f %10.2f\n", "open of the contacts query", open, 1.0);
    struct Figure {
        const char* what;
        double ms;
    } figures[] = {{"window creation", bench::median(createTimes)},
                   {"click on a row", bench::median(clickTimes)},
                   {"add: post and reopen", bench::median(addTimes)}};
    bool met = true;
    for (const Figure& f : figures) {
        bool ok = f.ms < 2 * open;
        met = met && ok;
        std::printf("%-28s %10.1f %10.2f %6s\n", f.what, f.ms, f.ms / open, ok ? "met" : "MISSED");
    }
    DoneApplication();
    return met ? 0 : 2;
}
