// The data grid over a query on a real SQLite file: what it shows, how it
// follows the dataset, and which user actions count as a click on a cell.
#include "platform/dbcontrols/DBGrids.h"

#include "platform/controls/Forms.h"
#include "platform/controls/StdCtrls.h"
#include "platform/data/ADODB.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/ScratchDatabase.h"
#include "tests/support/Snapshot.h"
#include "tests/support/TestApplication.h"
#include "tests/support/UserInput.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableView>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

namespace {

// Opens a query on a scratch database of 40 contacts, binds a grid to it and acts on both sides:
// mouse, keys, wheel, scroll bar and header on the grid, and moves, edits and reopenings on the
// dataset. Results are read from the query's RecNo, from the Qt table view behind the grid, and
// from a list of recorded cell clicks. The counting differs: RecNo starts at 1, view rows start at
// 0, and CellRect gives row 0 to the titles and column 0 to the indicator.
constexpr int Rows = 40;

// A contacts file made from the schema with Rows contacts "名1" .. "名40".
void makeDatabase(const std::string& file) {
    // All the inserts go into one transaction, which spares SQLite a separate commit for each row.
    // No ID is written; the tests rely on the rows being numbered from 1 in the order of
    // insertion.
    std::stringstream sql;
    sql << "BEGIN;\n";
    for (int i = 1; i <= Rows; ++i)
        sql << "INSERT INTO AllPerson (姓名, 性别, 移动电话) VALUES ('名" << i << "', '" << (i % 2 ? "男" : "女")
            << "', '1390000" << i << "');\n";
    sql << "COMMIT;\n";
    // The raw database object is a temporary that is gone at the end of this statement, before the
    // fixture makes its own connection.
    RawDatabase(MakeContactsDatabase(file)).exec(sql.str());
}

// Counts in the file itself, apart from the query under test, so it tells a real deletion from one
// that merely shows in the grid.
int countRows(const std::string& file) { return static_cast<int>(RawDatabase(file).number("SELECT COUNT(*) FROM AllPerson")); }

TPoint centerOf(const TRect& r) { return TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}; }

// A shown form holding the grid of the contacts window's kind: bound to a
// query of the file's contacts, read-only, with three columns of its own.
class DBGridTest : public ::testing::Test {
protected:
    // The order matters: the file must exist before the query opens, and the data source must have
    // its name before the layout text refers to it.
    void SetUp() override {
        file = folder.file("Kelvaro.mdb");
        makeDatabase(file);

        // The form has no owner and is held by the smart pointer. The components made below are
        // given the form as their owner and go away with it.
        form = std::make_unique<TForm>(nullptr);
        form->SetBorderStyle(bsNone);
        form->SetBounds(0, 0, 500, 320);
        conn = new TADOConnection(form.get());
        conn->SetName("Conn");
        conn->SetLoginPrompt(false);
        // The text names the Jet provider, while the file it points to is the SQLite database made
        // above.
        conn->SetConnectionString("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + file);
        query = new TADOQuery(form.get());
        query->SetName("Query");
        query->SetConnection(conn);
        // Sorting by ID makes record number and ID agree as long as nothing is deleted or
        // filtered, and the tests use that.
        query->SQL()->Add("SELECT * FROM AllPerson ORDER BY ID");
        source = new TDataSource(form.get());
        // The layout's "DataSource = Source" finds the component by this name.
        source->SetName("Source");
        source->SetDataSet(query);
        query->Open();
        // Builds the grid from text. The first column says 'id' where the table has ID, and the
        // third gives neither caption nor width, so lookup without regard to case and the defaults
        // are both covered.
        ApplyLayoutText(form.get(),
                        "object GridHost: TForm\n"
                        "  object Grid: TDBGrid\n"
                        "    Left = 0\n    Top = 0\n    Width = 480\n    Height = 250\n"
                        "    DataSource = Source\n"
                        "    Options = [dgTitles, dgIndicator, dgColumnResize, dgColLines, dgRowLines, dgRowSelect]\n"
                        "    ReadOnly = True\n"
                        "    TitleFont.Name = 'MS Sans Serif'\n"
                        "    Columns = <\n"
                        "      item\n        Expanded = False\n        FieldName = 'id'\n        Width = 26\n"
                        "        Visible = True\n      end\n"
                        "      item\n        FieldName = '姓名'\n        Title.Caption = 'Name'\n        Width = 60\n"
                        "      end\n"
                        "      item\n        FieldName = '性别'\n      end>\n"
                        "  end\n"
                        "end\n",
                        "GridHost");
        grid = dynamic_cast<TDBGrid*>(form->FindComponent("Grid"));
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the grid
        // and the view without checking for null.
        ASSERT_NE(grid, nullptr);
        // Stores the record number at the moment the handler runs. That is how a test can tell
        // that the row had already become current by then.
        grid->OnCellClick = [this](TColumn* column) {
            clicks.push_back({query->RecNo(), column});
        };
        view = qobject_cast<QTableView*>(WidgetOf(grid));
        ASSERT_NE(view, nullptr);
        form->Show();
        ProcessEventsFor(10);
    }
    // Destroys the form, and the connection with it, while the application object and the scratch
    // folder still exist.
    void TearDown() override { form.reset(); }

    // The middle of the data cell of record recNo (which must be on the screen) in column col.
    TPoint cellOf(int recNo, int col) {
        // Skips the indicator column and the title row. If record 10 is the top one, record 12 is
        // in grid row 1 + 12 - 10 = 3.
        TRect r = grid->CellRect(1 + col, 1 + recNo - grid->TopRecNo());
        // A record that is scrolled away has an empty rectangle. The check reports it but does not
        // stop, so the caller still gets a point.
        EXPECT_GT(r.Right - r.Left, 0) << "record " << recNo << " is not on the screen";
        return centerOf(r);
    }
    // Gives -1 when the view has no current row.
    int viewRow() const { return view->currentIndex().row(); }
    // Counts rows shown whole: with record 31 on top and 10 visible rows, records 31 to 40 are on
    // the screen and 41 is not.
    bool rowOnScreen(int recNo) { return recNo >= grid->TopRecNo() && recNo < grid->TopRecNo() + grid->VisibleRowCount(); }

    struct Click {
        int recNo;
        TColumn* column;
    };
    // Members are destroyed in reverse order, so the application and the folder, declared first,
    // outlast everything that uses them.
    TestApplication app;
    ScratchFolder folder{"dbgrids"};
    std::string file;
    std::unique_ptr<TForm> form;
    TADOConnection* conn = nullptr;
    TADOQuery* query = nullptr;
    TDataSource* source = nullptr;
    TDBGrid* grid = nullptr;
    QTableView* view = nullptr;
    std::vector<Click> clicks;
};

TEST_F(DBGridTest, showsTheCollectionsColumnsInItsOrderFoundWithoutRegardToCase) {
    QAbstractItemModel* m = view->model();
    ASSERT_EQ(m->columnCount(), 3);
    EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), "ID") << "the field's own name heads a column without caption";
    EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), "Name");
    EXPECT_EQ(m->headerData(2, Qt::Horizontal).toString(), "性别");
    EXPECT_EQ(m->rowCount(), Rows);
    EXPECT_EQ(m->index(0, 0).data().toString(), "1");
    EXPECT_EQ(m->index(0, 1).data().toString(), "名1");
    EXPECT_EQ(m->index(Rows - 1, 1).data().toString(), "名40");
    // Model row 1 is contact 2, and even numbers were given this value when the file was made.
    EXPECT_EQ(m->index(1, 2).data().toString(), "女");
    // The same 26 pixels are checked in the Qt header, in the column object and in the cell
    // rectangle, so that the three cannot drift apart.
    EXPECT_EQ(view->horizontalHeader()->sectionSize(0), 26);
    EXPECT_EQ(grid->Columns()[0]->Width(), 26);
    EXPECT_EQ(grid->Columns()[0]->Field(), query->FieldByName("ID"));
    EXPECT_EQ(grid->CellRect(1, 1).Right - grid->CellRect(1, 1).Left, 26);
    EXPECT_EQ(grid->CellRect(0, 1).Right - grid->CellRect(0, 1).Left, 11) << "the indicator column";
}

TEST_F(DBGridTest, withoutColumnsItShowsEveryFieldAndAColumnWhoseFieldIsMissingStaysEmpty) {
    // With an empty collection the grid falls back to one column per field, in the order of the
    // fields.
    grid->Columns().Clear();
    EXPECT_EQ(view->model()->columnCount(), query->FieldCount());
    EXPECT_EQ(view->model()->headerData(1, Qt::Horizontal).toString(), "姓名");
    TColumn* missing = grid->Columns().Add();
    missing->SetFieldName("NoSuchColumn");
    ASSERT_EQ(view->model()->columnCount(), 1) << "added columns replace the fields' columns";
    EXPECT_EQ(view->model()->index(0, 0).data().toString(), "");
    // An unknown field name is not an error: the field is null and the cells stay empty.
    EXPECT_EQ(missing->Field(), nullptr);
}

TEST_F(DBGridTest, aClickOnADataCellMakesItsRowCurrentAndThenFiresCellClickOnce) {
    // Later checks mean something only if the click really has to move the row, so the start is
    // pinned to record 1.
    ASSERT_EQ(query->RecNo(), 1);
    TPoint p = cellOf(4, 1);
    ClickMouse(grid, p.x, p.y);
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].recNo, 4) << "the row is current before the handler runs";
    EXPECT_EQ(clicks[0].column, grid->Columns()[1]);
    // Record 4 is row 3 in the view, which counts from 0.
    EXPECT_EQ(viewRow(), 3);
    p = cellOf(4, 2);
    ClickMouse(grid, p.x, p.y);
    EXPECT_EQ(clicks.size(), 2u) << "a click on the current row fires too";
    EXPECT_EQ(query->RecNo(), 4);
}

TEST_F(DBGridTest, clicksOnTheTitlesTheIndicatorAndBesideTheRowsFireNothing) {
    // Row 0 is the title row, and column 2 is the second data column because the indicator takes
    // column 0.
    TPoint title = centerOf(grid->CellRect(2, 0));
    ClickMouse(grid, title.x, title.y);
    EXPECT_EQ(query->RecNo(), 1);
    TRect indicator = grid->CellRect(0, 1 + 5 - grid->TopRecNo());
    TPoint ind = centerOf(indicator);
    ClickMouse(grid, ind.x, ind.y);
    EXPECT_EQ(query->RecNo(), 5) << "a click in the indicator column moves the current row";
    // To the right of the last column there is no cell.
    TRect last = grid->CellRect(3, 1);
    // A point 30 pixels past the last column but level with the first record. The current row must
    // stay at 5 rather than jump to 1.
    ClickMouse(grid, last.Right + 30, (last.Top + last.Bottom) / 2);
    EXPECT_EQ(query->RecNo(), 5);
    // The end of a column resize: pressed on a title separator, released over a data cell.
    TRect idTitle = grid->CellRect(1, 0);
    // The last pixel of the first title, close enough to its right edge for the header to take the
    // press as the start of a resize.
    int sep = idTitle.Right - 1;
    int mid = (idTitle.Top + idTitle.Bottom) / 2;
    PressMouse(grid, mbLeft, sep, mid);
    MoveMouse(grid, sep + 20, mid + 40);
    // Used for its height only: the release happens beside the separator, in the row of record 3.
    // The button comes up over a data cell, but the press began in the titles.
    TPoint cell = cellOf(3, 1);
    ReleaseMouse(grid, mbLeft, sep + 20, cell.y);
    EXPECT_GT(grid->Columns()[0]->Width(), 26) << "the drag resized the column";
    // Covers the whole test: title, indicator, empty space and resize together have recorded no
    // click.
    EXPECT_TRUE(clicks.empty());
}

TEST_F(DBGridTest, keysMoveTheDatasetsCurrentRowWithoutFiringCellClick) {
    grid->SetFocus();
    ProcessEventsFor(10);
    PressKey(VK_DOWN);
    EXPECT_EQ(query->RecNo(), 2);
    PressKey(VK_DOWN);
    PressKey(VK_UP);
    EXPECT_EQ(query->RecNo(), 2);
    // The page size is taken from the grid instead of being fixed, since it depends on the font.
    // The check after it makes sure a page is more than a couple of rows.
    int page = grid->VisibleRowCount();
    ASSERT_GT(page, 2);
    PressKey(VK_NEXT);
    // Page Down moves the current record by one full page, so from 2 it goes to 2 + page, and Page
    // Up leads exactly back to 2.
    EXPECT_EQ(query->RecNo(), 2 + page);
    PressKey(VK_PRIOR);
    EXPECT_EQ(query->RecNo(), 2);
    PressKey(VK_END);
    EXPECT_EQ(query->RecNo(), Rows);
    EXPECT_TRUE(rowOnScreen(Rows)) << "the grid scrolls the current row into view";
    PressKey(VK_DOWN);
    EXPECT_EQ(query->RecNo(), Rows) << "no row is added below the last";
    // Down on the last row must not append either, so the record count is checked along with the
    // position.
    EXPECT_EQ(query->RecordCount(), Rows);
    PressKey(VK_HOME);
    EXPECT_EQ(query->RecNo(), 1);
    EXPECT_EQ(grid->TopRecNo(), 1);
    EXPECT_TRUE(clicks.empty());
}

TEST_F(DBGridTest, theWheelAndTheScrollBarMoveTheCurrentRowWithoutFiringCellClick) {
    TPoint p = cellOf(2, 1);
    // Cell positions are given in the grid's coordinates, but the wheel event is sent to the
    // viewport inside it, so the point has to be converted.
    QPoint local = view->viewport()->mapFrom(view, QPoint(p.x, p.y));
    // One wheel notch is 120 units and a negative value turns towards the user. So -240 is two
    // notches down, from record 1 to 3.
    QWheelEvent down(local, view->viewport()->mapToGlobal(local), QPoint(), QPoint(0, -240), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view->viewport(), &down);
    EXPECT_EQ(query->RecNo(), 3) << "two notches, two rows";
    QWheelEvent up(local, view->viewport()->mapToGlobal(local), QPoint(), QPoint(0, 120), Qt::NoButton,
                   Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view->viewport(), &up);
    EXPECT_EQ(query->RecNo(), 2);

    // triggerAction acts as a user would on the bar. The bar moves the current record, not just
    // the part that is shown.
    QScrollBar* bar = view->verticalScrollBar();
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(query->RecNo(), 3);
    bar->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(query->RecNo(), Rows);
    EXPECT_TRUE(rowOnScreen(Rows));
    bar->triggerAction(QAbstractSlider::SliderPageStepSub);
    // One page back from the last record: with 12 visible rows, for example, 40 - 12 = 28.
    EXPECT_EQ(query->RecNo(), Rows - grid->VisibleRowCount());
    EXPECT_TRUE(rowOnScreen(query->RecNo()));
    bar->triggerAction(QAbstractSlider::SliderToMinimum);
    EXPECT_EQ(query->RecNo(), 1);
    EXPECT_TRUE(clicks.empty());
}

TEST_F(DBGridTest, followsEveryMoveOfTheDatasetAndEveryReopening) {
    query->Last();
    EXPECT_EQ(viewRow(), Rows - 1);
    EXPECT_TRUE(rowOnScreen(Rows));
    EXPECT_TRUE(view->selectionModel()->isRowSelected(Rows - 1, QModelIndex())) << "the whole row is selected";
    query->First();
    EXPECT_EQ(viewRow(), 0);
    EXPECT_EQ(grid->TopRecNo(), 1);
    query->Next();
    query->Next();
    EXPECT_EQ(viewRow(), 2);
    // From row 2, twenty further is row 22, which is record 23.
    query->MoveBy(20);
    EXPECT_EQ(viewRow(), 22);
    EXPECT_TRUE(rowOnScreen(23));

    query->Close();
    EXPECT_EQ(view->model()->rowCount(), 0);
    query->SQL()->Clear();
    // Leaves IDs 36 to 40, five rows, so a stale row count or an old current row would show at
    // once.
    query->SQL()->Add("SELECT * FROM AllPerson WHERE ID > 35 ORDER BY ID");
    query->Open();
    EXPECT_EQ(view->model()->rowCount(), 5);
    EXPECT_EQ(viewRow(), 0);
    EXPECT_EQ(view->model()->index(0, 1).data().toString(), "名36");
    EXPECT_EQ(view->horizontalHeader()->sectionSize(0), 26) << "the columns stay as they were";

    query->Edit();
    // The value is still unposted at the next check, so the grid has to read the edit buffer and
    // not the stored record.
    query->FieldByName("姓名")->SetAsString("改");
    EXPECT_EQ(view->model()->index(0, 1).data().toString(), "改") << "a written value shows at once";
    query->Post();
    // The new record is not in the file yet but already takes the sixth row, index 5, and is the
    // current one. Cancel takes it away again.
    query->Append();
    EXPECT_EQ(view->model()->rowCount(), 6) << "the pending new row shows";
    EXPECT_EQ(viewRow(), 5);
    query->Cancel();
    EXPECT_EQ(view->model()->rowCount(), 5);
    query->Delete();
    EXPECT_EQ(view->model()->rowCount(), 4);
    // Where the dataset stands after the deletion is left open; the view has to agree with it.
    EXPECT_EQ(viewRow(), query->RecNo() - 1);
}

// The grid's geometry over several fonts and row heights, each in a grid
// whose data area is not a whole number of rows high: after every kind of
// move the top row starts right below the titles, the rows counted visible
// are exactly the rows shown whole, and the current row is one of them.
TEST_F(DBGridTest, scrollsByWholeRowsAndKeepsTheCurrentRowAmongTheRowsShownWhole) {
    struct Case {
        int fontHeight;  // 0: the default font
        int rowHeight;   // 0: from the font
        int gridHeight;
    };
    // Two groups: fixed row heights with the default font, then row heights that follow from a
    // font. Zero means "leave the default" in the first two columns.
    const Case cases[] = {
        {0, 13, 250}, {0, 14, 199}, {0, 15, 131}, {0, 16, 250}, {0, 17, 120}, {0, 18, 301},
        {0, 19, 251}, {0, 20, 166}, {0, 21, 175}, {0, 22, 250}, {0, 23, 222}, {0, 24, 97},
        {-11, 0, 250}, {-13, 0, 187}, {-16, 0, 213}, {-20, 0, 160},
    };
    auto height = [](const TRect& r) { return r.Bottom - r.Top; };
    // The fixture's grid is hidden, not unbound, so it goes on following the same query beside the
    // grid under test.
    grid->SetVisible(false);
    for (const Case& c : cases) {
        SCOPED_TRACE("font height " + std::to_string(c.fontHeight) + ", row height " + std::to_string(c.rowHeight) +
                     ", grid height " + std::to_string(c.gridHeight));
        // Brings the query back to record 1, because the round before ended on the last one.
        query->Close();
        query->Open();
        auto* g = new TDBGrid(form.get());
        g->SetParent(form.get());
        g->SetBounds(0, 0, 480, c.gridHeight);
        g->SetOptions(grid->Options());
        g->SetReadOnly(true);
        if (c.fontHeight) g->Font().SetHeight(c.fontHeight);
        if (c.rowHeight) g->SetDefaultRowHeight(c.rowHeight);
        g->SetDataSource(source);
        auto* v = qobject_cast<QTableView*>(WidgetOf(g));
        ASSERT_NE(v, nullptr);
        g->SetFocus();
        ProcessEventsFor(10);
        // Read back from the grid, since a case with row height 0 lets the font decide.
        int rowHeight = g->DefaultRowHeight();
        if (c.rowHeight) {
            EXPECT_EQ(rowHeight, c.rowHeight);
        }
        // Guards the case itself: if the rows filled the area exactly, there would be no cut row
        // and the checks for it would have nothing to test.
        ASSERT_NE(v->viewport()->height() % rowHeight, 0) << "the case needs a row cut at the bottom";

        auto check = [&](const std::string& after) {
            SCOPED_TRACE("after " + after);
            int top = g->TopRecNo(), shown = g->VisibleRowCount(), rec = query->RecNo();
            ASSERT_GT(shown, 0);
            EXPECT_GE(rec, top) << "the current row is among the rows shown whole";
            EXPECT_LT(rec, top + shown) << "the current row is among the rows shown whole";
            EXPECT_EQ(g->CellRect(1, 1).Top, g->CellRect(1, 0).Bottom) << "the top row starts below the titles";
            for (int r = 1; r <= shown; ++r) EXPECT_EQ(height(g->CellRect(1, r)), rowHeight) << "row " << r;
            // A next record exists only under this condition. With record 31 on top and 10 rows
            // shown, 41 is past the end and nothing is cut; with record 1 on top, record 11 must
            // show in part.
            if (top + shown <= Rows) {
                int cut = height(g->CellRect(1, shown + 1));
                EXPECT_GT(cut, 0) << "the next row shows cut";
                EXPECT_LT(cut, rowHeight) << "the next row shows cut, so it is not counted";
            }
            // Row shown + 1 is the cut one at most, so the row after it must have an empty
            // rectangle.
            EXPECT_EQ(height(g->CellRect(1, shown + 2)), 0) << "nothing below the cut row";
        };
        // Positive counts turn the wheel down: 5 gives a delta of -600 and -3 gives 360, upwards.
        auto wheel = [&](int notches) {
            QPoint at = v->viewport()->rect().center();
            QWheelEvent e(at, v->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120 * notches), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(v->viewport(), &e);
        };
        QScrollBar* bar = v->verticalScrollBar();
        // The moves run in this order and each starts where the one before ended, so reordering
        // them changes what is tested. "opening" does nothing and checks the state right after
        // binding.
        const std::pair<const char*, std::function<void()>> moves[] = {
            {"opening", [] {}},
            {"Down", [] { PressKey(VK_DOWN); }},
            {"PgDn", [] { PressKey(VK_NEXT); }},
            {"PgDn again", [] { PressKey(VK_NEXT); }},
            {"End", [] { PressKey(VK_END); }},
            {"Up", [] { PressKey(VK_UP); }},
            {"PgUp", [] { PressKey(VK_PRIOR); }},
            {"Home", [] { PressKey(VK_HOME); }},
            {"Ctrl+End", [] { PressKey(VK_END, ssCtrl); }},
            {"the wheel up", [&] { wheel(-3); }},
            {"Ctrl+Home", [] { PressKey(VK_HOME, ssCtrl); }},
            {"the wheel down", [&] { wheel(5); }},
            {"a scroll bar step", [&] { bar->triggerAction(QAbstractSlider::SliderSingleStepAdd); }},
            {"a scroll bar page", [&] { bar->triggerAction(QAbstractSlider::SliderPageStepAdd); }},
            {"the scroll bar's end", [&] { bar->triggerAction(QAbstractSlider::SliderToMaximum); }},
            {"a scroll bar page back", [&] { bar->triggerAction(QAbstractSlider::SliderPageStepSub); }},
            {"the thumb dragged to the middle", [&] { bar->setSliderPosition(bar->maximum() / 2); }},
            {"the thumb dragged to the end", [&] { bar->setSliderPosition(bar->maximum()); }},
            {"the scroll bar's start", [&] { bar->triggerAction(QAbstractSlider::SliderToMinimum); }},
            {"the dataset's Last", [&] { query->Last(); }},
            {"the dataset's Prior", [&] { query->Prior(); }},
            {"the dataset's First", [&] { query->First(); }},
            {"the dataset's MoveBy", [&] { query->MoveBy(Rows / 2 + 1); }},
            {"the dataset's RecNo", [&] { query->SetRecNo(Rows - 1); }},
            {"reopening", [&] {
                 query->Close();
                 query->Open();
             }},
            {"Last after reopening", [&] { query->Last(); }},
        };
        for (const auto& [name, move] : moves) {
            move();
            check(name);
        }
        EXPECT_EQ(query->RecNo(), Rows);
        // The last visible record is top + visible - 1. It must be exactly 40, with neither a gap
        // below it nor a cut last row.
        EXPECT_EQ(g->TopRecNo() + g->VisibleRowCount() - 1, Rows) << "at the end the last row is shown whole";
        // Deleted here rather than left to the form, so that the next case does not run beside the
        // grids of the earlier ones.
        delete g;
    }
    EXPECT_TRUE(clicks.empty());
}

TEST_F(DBGridTest, theIndicatorMarksTheCurrentRowOnly) {
    // Takes a fresh picture on each call and counts the dark pixels in the indicator cell of a
    // record. The grid must have that record on the screen.
    auto darkPixels = [&](int recNo) {
        QImage image = Snapshot(grid);
        TRect r = grid->CellRect(0, 1 + recNo - grid->TopRecNo());
        int n = 0;
        // Leaves out a border of one pixel, so that grid lines and cell edges do not count as part
        // of the mark.
        for (int y = r.Top + 1; y < r.Bottom - 1; ++y)
            for (int x = r.Left + 1; x < r.Right - 1; ++x)
                if (qGray(image.pixel(x, y)) < 60) ++n;
        return n;
    };
    query->SetRecNo(3);
    EXPECT_GT(darkPixels(3), 4);
    EXPECT_EQ(darkPixels(2), 0);
    // Moving on by one must both draw the new mark and remove the old one, hence the check of
    // record 3 as well as 4.
    query->Next();
    EXPECT_EQ(darkPixels(3), 0);
    EXPECT_GT(darkPixels(4), 4);
}

TEST_F(DBGridTest, aUserMovingAColumnMovesItInTheCollectionAndReopeningKeepsTheOrder) {
    // Moves the first header section to the third place, as dragging a title does. The collection
    // must then read name, sex, id.
    view->horizontalHeader()->moveSection(0, 2);
    EXPECT_EQ(grid->Columns()[0]->FieldName(), "姓名");
    EXPECT_EQ(grid->Columns()[2]->FieldName(), "id");
    EXPECT_EQ(grid->Columns()[2]->Index(), 2);
    query->Close();
    query->Open();
    EXPECT_EQ(view->model()->headerData(2, Qt::Horizontal).toString(), "ID");
    // The header keeps its own mapping from shown position to section, so the width is looked up
    // through it. The 26 pixels must have travelled with the column.
    EXPECT_EQ(view->horizontalHeader()->sectionSize(view->horizontalHeader()->logicalIndex(2)), 26);
    TPoint p = cellOf(2, 2);
    // Column 2 on the screen now is the id column; the click must report the column by what is
    // shown there, not by its old place.
    ClickMouse(grid, p.x, p.y);
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].column->FieldName(), "id") << "the column shown where the click was";
}

TEST_F(DBGridTest, aReadOnlyGridNeverEditsOrDeletes) {
    TPoint p = cellOf(2, 1);
    DoubleClickMouse(grid, p.x, p.y);
    EXPECT_EQ(view->findChild<QLineEdit*>(), nullptr) << "no cell editor opened";
    PressKey('X');
    EXPECT_EQ(view->findChild<QLineEdit*>(), nullptr);
    // No editor is not enough: the dataset itself must not have been put into edit state either.
    EXPECT_EQ(query->State(), dsBrowse);
    grid->SetFocus();
    PressKey(VK_DELETE, ssCtrl);
    EXPECT_EQ(query->RecordCount(), Rows) << "no question, nothing deleted";
    // Checked in the file as well as in the dataset.
    EXPECT_EQ(countRows(file), Rows);
}

TEST_F(DBGridTest, ctrlDeleteInAnEditableGridDeletesAfterTheQuestion) {
    grid->SetReadOnly(false);
    // Adds the flag to the options already set, so row selection and the others from the layout
    // stay in force.
    grid->SetOptions(grid->Options() | dgConfirmDelete);
    query->SetRecNo(2);
    grid->SetFocus();
    {
        // Set up before the key press, because the question comes up while the key is being
        // handled. The block ends its life before the second round sets up its own answer.
        ModalAnswer cancel([](ModalWindow& w) {
            EXPECT_EQ(w.Text(), "Delete record?");
            EXPECT_EQ(w.Buttons(), (std::vector<String>{"OK", "Cancel"}));
            w.Press("Cancel");
        });
        PressKey(VK_DELETE, ssCtrl);
    }
    EXPECT_EQ(countRows(file), Rows);
    // The dialog had taken the focus, so it is given back to the grid before the key is pressed
    // again.
    grid->SetFocus();
    ProcessEventsFor(10);
    {
        ModalAnswer ok([](ModalWindow& w) { w.Press("OK"); });
        PressKey(VK_DELETE, ssCtrl);
    }
    EXPECT_EQ(countRows(file), Rows - 1);
    // Record 2 was deleted and the position stays: record number 2, view row 1, now shows the
    // contact with ID 3.
    EXPECT_EQ(query->FieldByName("ID")->AsString(), "3") << "the next row took the deleted row's place";
    EXPECT_EQ(viewRow(), 1);
    EXPECT_EQ(view->model()->rowCount(), Rows - 1);
}

TEST_F(DBGridTest, tabMovesTheFocusOutOfTheGrid) {
    auto* edit = new TEdit(form.get());
    edit->SetParent(form.get());
    // Placed below the grid, which ends at 250, so the two do not overlap.
    edit->SetBounds(10, 270, 100, 21);
    grid->SetFocus();
    ProcessEventsFor(10);
    ASSERT_TRUE(grid->Focused());
    // The layout's options do not include dgTabs, the one that makes Tab walk through the cells,
    // so the key goes on to the next control.
    PressKey(VK_TAB);
    EXPECT_TRUE(edit->Focused());
    EXPECT_EQ(query->RecNo(), 1);
}

TEST_F(DBGridTest, aGridWithoutDataShowsNothingAndClicksFireNothing) {
    query->Close();
    // This point lies inside the grid, among the rows that would be shown if the query were open.
    ClickMouse(grid, 100, 60);
    EXPECT_TRUE(clicks.empty());
    source->SetDataSet(nullptr);
    // The query is open, but the source no longer points to it, so the grid must stay empty.
    query->Open();
    EXPECT_EQ(view->model()->rowCount(), 0);
    // Attaching a dataset that is already open must fill the grid at once and pick up its current
    // row, without a reopening.
    source->SetDataSet(query);
    EXPECT_EQ(view->model()->rowCount(), Rows);
    EXPECT_EQ(viewRow(), 0);
}

}  // namespace
