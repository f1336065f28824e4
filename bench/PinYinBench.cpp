// The pinyin-initial name picker on a large database.
//
//   pinyin_bench [--db FILE] [--rows N] [--runs R]
//
// Without --db it uses (and makes once, with gencontacts) a database of N
// contacts (100 000). The name dataset is opened once, as at start-up. It
// times, as medians of R runs:
//  - opening: the picker made by the form factory (layout, every name loaded
//    and sorted) and shown until the window system has drawn it;
//  - one letter: "z" typed into the pattern through the window system's input
//    path, until the matches are listed and drawn.
// Beside each stands its floor: for opening, walking the name dataset and
// copying every name (what any list of the names costs); for the letter,
// converting every name to GBK (what any test of its bytes costs). Goals:
// opening within 300 ms, a letter within 30 ms.
#include "bench/BenchApplication.h"
#include "bench/SampleDatabase.h"
#include "contacts/DataMain.h"
#include "contacts/SelectByPinYin.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QWindow>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

Q_GUI_EXPORT void qt_handleKeyEvent(QWindow* window, QEvent::Type t, int k, Qt::KeyboardModifiers mods,
                                    const QString& text, bool autorep, ushort count);

namespace {

using Clock = std::chrono::steady_clock;

double milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// A key typed into the focused window, as the window system delivers it.
void typeKey(int key, const QString& text) {
    QWindow* window = QGuiApplication::focusWindow();
    if (!window) {
        std::fprintf(stderr, "no window has the focus\n");
        std::exit(1);
    }
    qt_handleKeyEvent(window, QEvent::KeyPress, key, Qt::NoModifier, text, false, 1);
    qt_handleKeyEvent(window, QEvent::KeyRelease, key, Qt::NoModifier, text, false, 1);
    QCoreApplication::processEvents();
}

}  // namespace

int main(int argc, char** argv) {
    const bench::Options options = bench::parseOptions(argc, argv, 5);
    bench::startApplication(argc, argv);
    Application->CreateForm(adodm);
    adodm->Conn->SetConnectionString("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + options.database +
                                     ";Persist Security Info=False");
    adodm->Conn->SetConnected(true);
    adodm->PersonName->SetActive(true);
    const int count = adodm->PersonName->RecordCount();

    std::vector<double> walkTimes, openTimes, convertTimes, letterTimes;
    std::size_t matches = 0;
    for (int r = 0; r < options.runs; ++r) {
        auto start = Clock::now();
        std::vector<String> names;
        TField* name = adodm->PersonName->FieldByName("姓名");
        for (int i = 0; i < count; ++i) {
            names.push_back(name->AsString());
            adodm->PersonName->Next();
        }
        adodm->PersonName->First();
        walkTimes.push_back(milliseconds(Clock::now() - start));

        start = Clock::now();
        std::size_t bytes = 0;
        for (const String& n : names) bytes += ToGBK(n).size();
        convertTimes.push_back(milliseconds(Clock::now() - start));
        if (bytes == 0) return 1;

        start = Clock::now();
        Application->CreateForm(SelectPY);
        std::unique_ptr<TSelectPY> picker(SelectPY);
        picker->Show();
        QCoreApplication::processEvents();
        openTimes.push_back(milliseconds(Clock::now() - start));
        if (picker->ListBox1->Items().Count() != count) {
            std::fprintf(stderr, "the picker lists %d names of %d\n", picker->ListBox1->Items().Count(), count);
            return 1;
        }

        picker->Edit1->SetFocus();
        QCoreApplication::processEvents();
        start = Clock::now();
        typeKey(Qt::Key_Z, "z");
        letterTimes.push_back(milliseconds(Clock::now() - start));
        matches = static_cast<std::size_t>(picker->ListBox2->Items().Count());
        if (picker->Edit1->Text() != "z" || matches == 0) {
            std::fprintf(stderr, "the letter listed no names\n");
            return 1;
        }
        picker.reset();
        SelectPY = nullptr;
        QCoreApplication::processEvents();
    }

    std::printf("pinyin picker on %d names (%zu match \"z\"), medians of %d runs\n", count, matches, options.runs);
    std::printf("%-34s %10s %10s %10s %6s\n", "", "ms", "floor ms", "x floor", "goal");
    struct Figure {
        const char* what;
        double ms, floor, goal;
    } figures[] = {{"opening: load, sort, draw", bench::median(openTimes), bench::median(walkTimes), 300},
                   {"one letter: filter, list, draw", bench::median(letterTimes), bench::median(convertTimes), 30}};
    bool met = true;
    for (const Figure& f : figures) {
        bool ok = f.ms < f.goal;
        met = met && ok;
        std::printf("%-34s %10.1f %10.1f %10.2f %6s\n", f.what, f.ms, f.floor, f.ms / f.floor, ok ? "met" : "MISSED");
    }
    DoneApplication();
    return met ? 0 : 2;
}
