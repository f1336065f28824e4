// The data grid: a QTableView over a lazy model of the dataset's snapshot.
//
// The dataset is the one place that knows the current row. Every move the
// user makes in the grid (keys, wheel, scroll bar, a press on a row) is sent
// to the dataset, and the view takes its current row back from the dataset
// whenever the data link says it moved. The model reads a cell's text only
// when the view paints it, so the size of the result does not matter.
#include "platform/dbcontrols/DBGrids.h"

#include "platform/controls/Dialogs.h"
#include "platform/controls/QtControls.h"
#include "platform/graphics/QtGraphics.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QWheelEvent>

#include <algorithm>

namespace {

// Connects a Qt table widget and a dataset so that both stand on the same row. Dataset notices
// come in through the data link and refresh the model or the selection. User input goes the other
// way, through moveBy, moveTo, first and last, and each of these ends in syncCurrent, which reads
// the record number back. The flag syncing separates the two directions. The model borrows its
// column pointers from the collection, so a change there needs a rebuild. Destruction detaches the
// widget's parts first, because the widget can outlive the grid.
constexpr int IndicatorWidth = 11;
constexpr int DefaultColumnWidth = 64;

}  // namespace

// ---- the Qt side -----------------------------------------------------------------------

namespace {
class GridModel;
class GridView;
}  // namespace

struct TDBGrid::GridImpl {
    // These notices arrive while the dataset is still inside its own call. A move the grid asked
    // for therefore comes back here, and updates the view, before moveBy or moveTo has returned.
    class Link : public TDataLink {
    public:
        explicit Link(GridImpl& g) : g_(g) {}

    protected:
        void ActiveChanged() override { g_.rebuild(); }
        void DataSetChanged() override { g_.rowsChanged(); }
        void RecordChanged(TField*) override { g_.currentRecordChanged(); }
        void DataSetScrolled(int) override { g_.syncCurrent(); }
        void EditingChanged() override { g_.indicatorChanged(); }

    private:
        GridImpl& g_;
    };

    explicit GridImpl(TDBGrid* grid) : self(grid), link(*this) {}

    TDBGrid* self;
    Link link;
    GridView* view = nullptr;
    GridModel* model = nullptr;
    std::unique_ptr<QObject> context = std::make_unique<QObject>();  // ends the connections with the grid
    // True while the grid itself changes the view's current cell. GridView::currentChanged then
    // leaves the dataset alone; without the flag, showing the dataset's row would ask the dataset
    // to move again.
    bool syncing = false;
    // True while applySizes sets the section widths. Qt reports those through sectionResized too,
    // and columnResized must not store them as widths the user chose.
    bool applyingSizes = false;
    bool arranging = false;  // the grid itself puts the header's sections in order
    // Wheel movement that has not yet made up a whole row, in Qt's angle units, with the sign of
    // its direction.
    int wheelRest = 0;
    int rowHeight = 0;  // 0: from the font

    // Null for a closed dataset as well as for a missing one, so callers need one test before they
    // use rows or fields.
    TDataSet* dataSet() const { return link.Active() ? link.DataSet() : nullptr; }
    void rebuild();
    void rowsChanged();
    void currentRecordChanged();
    void syncCurrent();
    void indicatorChanged();
    void applyOptions();
    void applySizes();
    // The cells in the grid's Font on its Color, the titles in TitleFont.
    void applyFonts();
    void columnMoved();
    void columnResized(int logical, int size);
    // The first row shown whole (0-based), -1 when there is none.
    int topRow() const;
    // Rows shown whole, from topRow on.
    int visibleRows() const;
    // Moves of the dataset the grid asks for; errors go to the exception box.
    void moveBy(int distance);
    void moveTo(int recNo);
    void first();
    void last();
    void deleteCurrent();
    void cellReleased(const QModelIndex& index);
};

namespace {

class GridModel : public QAbstractTableModel {
public:
    // The position of a Col in cols_ is the header's logical section number. The column pointer is
    // borrowed from the grid's collection: when the collection drops a column, the model has to be
    // reloaded before anything reads cols_ again.
    struct Col {
        TColumn* column;
        int field;  // index in the dataset's Fields, -1 when the result lacks it
    };

    explicit GridModel(TDBGrid::GridImpl* grid, QObject* parent) : QAbstractTableModel(parent), grid_(grid) {}
    // The grid is going away: the model shows nothing from now on.
    void detach() {
        // The reset tells the view that rows and columns are gone, so a late paint finds an empty
        // model and asks nothing of the destroyed grid.
        beginResetModel();
        grid_ = nullptr;
        cols_.clear();
        rows_ = 0;
        endResetModel();
    }

    // Takes the shown columns and the rows from the grid again.
    void reload() {
        beginResetModel();
        cols_.clear();
        rows_ = 0;
        if (grid_) {
            // With a closed dataset ds is null, yet the visible columns are still listed, each
            // with field -1. A grid with columns of its own so keeps its titles and shows no rows.
            TDataSet* ds = grid_->dataSet();
            TDBGridColumns& columns = grid_->self->Columns();
            for (int i = 0; i < columns.Count(); ++i) {
                TColumn* c = columns.Items(i);
                if (!c->Visible()) continue;
                TField* f = ds ? ds->FindField(c->FieldName()) : nullptr;
                cols_.push_back({c, f ? f->Index() : -1});
            }
            rows_ = ds ? ds->DisplayRowCount() : 0;
        }
        endResetModel();
    }

    // The number of rows changed (or their values): rows added or removed at the end.
    void reloadRows() {
        int now = 0;
        if (grid_)
            if (TDataSet* ds = grid_->dataSet()) now = ds->DisplayRowCount();
        // Only the count is compared, not which rows changed. From 10 rows to 12, rows 10 and 11
        // are inserted; from 10 to 7, rows 7 to 9 are removed. A row deleted in the middle is thus
        // reported as the last one going, and the dataChanged below makes the rows above it read
        // their new text.
        if (now > rows_) {
            beginInsertRows(QModelIndex(), rows_, now - 1);
            rows_ = now;
            endInsertRows();
        } else if (now < rows_) {
            beginRemoveRows(QModelIndex(), now, rows_ - 1);
            rows_ = now;
            endRemoveRows();
        }
        if (rows_ > 0 && !cols_.empty())
            emit dataChanged(index(0, 0), index(rows_ - 1, static_cast<int>(cols_.size()) - 1));
    }

    // The row is 0-based. A caller may pass RecNo() - 1 unchecked: with no current row that gives
    // -1, which is ignored here.
    void rowChanged(int row) {
        if (row >= 0 && row < rows_ && !cols_.empty())
            emit dataChanged(index(row, 0), index(row, static_cast<int>(cols_.size()) - 1));
    }

    const std::vector<Col>& cols() const { return cols_; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override { return parent.isValid() ? 0 : rows_; }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : static_cast<int>(cols_.size());
    }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!grid_ || !index.isValid() || index.column() >= static_cast<int>(cols_.size())) return {};
        if (role == Qt::DisplayRole) {
            TDataSet* ds = grid_->dataSet();
            int field = cols_[index.column()].field;
            // A column whose field the result lacks stays in the grid with empty cells instead of
            // raising an error during painting.
            if (!ds || field < 0) return QString();
            return QString::fromUtf8(ds->DisplayText(index.row() + 1, field));
        }
        if (role == Qt::TextAlignmentRole) return QVariant(Qt::AlignLeft | Qt::AlignVCenter);
        return {};
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        // Only the titles get header data. The vertical header paints its marks itself and needs
        // no text from here.
        if (!grid_ || orientation != Qt::Horizontal || section < 0 || section >= static_cast<int>(cols_.size()))
            return {};
        if (role == Qt::DisplayRole) return QString::fromUtf8(cols_[section].column->ShownTitle());
        if (role == Qt::TextAlignmentRole) return QVariant(Qt::AlignLeft | Qt::AlignVCenter);
        return {};
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override {
        return index.isValid() ? (Qt::ItemIsEnabled | Qt::ItemIsSelectable) : Qt::NoItemFlags;
    }

private:
    TDBGrid::GridImpl* grid_;
    std::vector<Col> cols_;
    int rows_ = 0;
};

// The indicator column: a button-face strip with a small black triangle at
// the current row (an I-beam while it is being edited, a star for a new row).
class IndicatorHeader : public QHeaderView {
public:
    IndicatorHeader(TDBGrid::GridImpl* grid, QWidget* parent) : QHeaderView(Qt::Vertical, parent), grid_(grid) {}
    void detach() { grid_ = nullptr; }

protected:
    void paintSection(QPainter* p, const QRect& rect, int logicalIndex) const override {
        p->save();
        p->fillRect(rect, QtColorOf(clBtnFace));
        p->setPen(QtColorOf(clBtnHighlight));
        p->drawLine(rect.topLeft(), rect.topRight());
        p->drawLine(rect.topLeft(), rect.bottomLeft());
        p->setPen(QtColorOf(clBtnShadow));
        p->drawLine(rect.bottomLeft(), rect.bottomRight());
        p->drawLine(rect.topRight(), rect.bottomRight());
        TDataSet* ds = grid_ ? grid_->dataSet() : nullptr;
        // Sections count from 0 and records from 1. Without a current row RecNo is 0, which
        // matches no section, so no mark is drawn.
        if (ds && ds->RecNo() == logicalIndex + 1) {
            p->setRenderHint(QPainter::Antialiasing, false);
            QColor mark = QtColorOf(clWindowText);
            int cx = rect.left() + rect.width() / 2, cy = rect.top() + rect.height() / 2;
            if (ds->State() == dsEdit) {
                p->setPen(mark);
                p->drawLine(cx, cy - 4, cx, cy + 4);
                p->drawLine(cx - 2, cy - 4, cx + 2, cy - 4);
                p->drawLine(cx - 2, cy + 4, cx + 2, cy + 4);
            } else if (ds->State() == dsInsert) {
                p->setPen(mark);
                p->drawLine(cx - 3, cy, cx + 3, cy);
                p->drawLine(cx, cy - 3, cx, cy + 3);
                p->drawLine(cx - 2, cy - 2, cx + 2, cy + 2);
                p->drawLine(cx - 2, cy + 2, cx + 2, cy - 2);
            } else {
                // A right-pointing triangle, 4 pixels wide and 7 high.
                QPainterPath path;
                path.moveTo(cx - 2, cy - 4);
                path.lineTo(cx + 2, cy);
                path.lineTo(cx - 2, cy + 4);
                path.closeSubpath();
                p->fillPath(path, mark);
            }
        }
        p->restore();
    }

    QSize sectionSizeFromContents(int) const override { return QSize(IndicatorWidth, defaultSectionSize()); }

private:
    TDBGrid::GridImpl* grid_;
};

// Cells: the text, then the grid lines that the options ask for.
class GridDelegate : public QStyledItemDelegate {
public:
    GridDelegate(TDBGrid* grid, QObject* parent) : QStyledItemDelegate(parent), grid_(grid) {}
    void detach() { grid_ = nullptr; }

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem o = option;
        // No focus frame around one cell of a selected row.
        o.state &= ~QStyle::State_HasFocus;
        // The base class paints background, selection and text first; the lines come afterwards,
        // or the cell's background would cover them.
        QStyledItemDelegate::paint(p, o, index);
        if (!grid_) return;
        TDBGridOptions opts = grid_->Options();
        p->save();
        p->setPen(QtColorOf(clBtnFace));
        const QRect& r = option.rect;
        // Both lines lie on the last pixels inside the cell, at its right and bottom edge, so
        // neighbouring cells do not draw the same line twice.
        if (opts & dgColLines) p->drawLine(r.topRight(), r.bottomRight());
        if (opts & dgRowLines) p->drawLine(r.bottomLeft(), r.bottomRight());
        p->restore();
    }

private:
    TDBGrid* grid_;
};

// The widget half of the grid. After detach impl_ is null while Qt may still deliver events, so
// the handlers test it before they reach for the grid; moveColumn relies on keyPressEvent having
// done so.
class GridView : public ControlWidget<QTableView> {
public:
    GridView(TDBGrid* grid, TDBGrid::GridImpl* impl) : ControlWidget<QTableView>(grid), impl_(impl) {}
    void detach() {
        impl_ = nullptr;
        ControlWidgetLink::detach();
    }

    void keyboardSearch(const QString&) override {}  // letters do not jump to rows

protected:
    // The grid scrolls by whole rows: the row at the top is always shown
    // whole. (At the end of its range the table view would line the last row
    // up with the bottom edge instead, cutting the top row.)
    void scrollContentsBy(int dx, int dy) override {
        QTableView::scrollContentsBy(dx, dy);
        if (dy) alignTopRow();
    }
    void updateGeometries() override {
        // The base class works out the scroll range and the header's offset anew, for example
        // after a resize, which can leave the top row cut again. The alignment therefore has to
        // come after it.
        QTableView::updateGeometries();
        alignTopRow();
    }

    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override {
        QTableView::currentChanged(current, previous);
        // A move of the view's own (a press on a row or on its indicator, a
        // drag): the dataset follows.
        if (impl_ && !impl_->syncing && current.isValid() && current.row() != previous.row())
            impl_->moveTo(current.row() + 1);
    }

    void mousePressEvent(QMouseEvent* e) override {
        // A press can run event handlers of the program, and these may destroy the grid. The weak
        // pointer tells afterwards whether the grid still exists; without a control it starts out
        // expired, and the last step is skipped.
        std::weak_ptr<bool> alive = control_ ? control_->Internal().alive : std::weak_ptr<bool>();
        if (e->button() == Qt::LeftButton && indexAt(e->position().toPoint()).isValid()) {
            // The view makes the row under the pointer current; the dataset follows.
            ControlWidget<QTableView>::mousePressEvent(e);
        } else {
            // Other buttons, and presses beside the rows, move nothing.
            setFocus(Qt::MouseFocusReason);
            if (control_) control_->Internal().mousePress(e, false);
            e->accept();
        }
        // The dataset may have refused the move, for instance because posting the edited row
        // failed. The view then goes back to the row that is really current.
        if (!alive.expired() && impl_) impl_->syncCurrent();
    }

    void mouseReleaseEvent(QMouseEvent* e) override {
        QModelIndex index;
        // The cell is looked up before the base handler runs, since a handler called from there
        // may scroll the view and put another cell under the pointer.
        if (e->button() == Qt::LeftButton) index = indexAt(e->position().toPoint());
        std::weak_ptr<bool> alive = control_ ? control_->Internal().alive : std::weak_ptr<bool>();
        ControlWidget<QTableView>::mouseReleaseEvent(e);
        if (alive.expired() || !impl_) return;
        if (index.isValid()) impl_->cellReleased(index);
    }

    void wheelEvent(QWheelEvent* e) override {
        if (!impl_) return;
        int dy = e->angleDelta().y();
        // A purely horizontal turn moves no rows and is left to the table view, which scrolls
        // sideways.
        if (dy == 0) {
            QTableView::wheelEvent(e);
            return;
        }
        // One row per notch, as the dataset moves.
        impl_->wheelRest += dy;
        // Fine-grained wheels send less than 120 per event. Three events of 50 add up to 150,
        // which gives one step and leaves 30 for later. The division cuts towards zero, so a
        // backward turn keeps a negative rest. A positive angle means upwards, hence the minus
        // sign in moveBy.
        int steps = impl_->wheelRest / 120;
        impl_->wheelRest -= steps * 120;
        if (steps) impl_->moveBy(-steps);
        e->accept();
    }

    void keyPressEvent(QKeyEvent* e) override {
        // Without the grid the table view handles the key alone. Below, the row keys are sent to
        // the dataset and not to the base class, so the view cannot run ahead of a move that
        // fails.
        if (!impl_) return QTableView::keyPressEvent(e);
        bool ctrl = e->modifiers() & Qt::ControlModifier;
        bool rowSelect = impl_->self->Options() & dgRowSelect;
        switch (e->key()) {
        case Qt::Key_Up: impl_->moveBy(-1); break;
        case Qt::Key_Down: impl_->moveBy(1); break;
        // At least one row, so that the key still works when the grid is too low to show a single
        // whole row.
        case Qt::Key_PageUp: impl_->moveBy(-std::max(impl_->visibleRows(), 1)); break;
        case Qt::Key_PageDown: impl_->moveBy(std::max(impl_->visibleRows(), 1)); break;
        case Qt::Key_Home:
            // With whole rows selected there is no current cell to move sideways, so Home goes to
            // the first record even without Ctrl. Otherwise the distance of all columns, clamped
            // in moveColumn, ends at the leftmost one.
            if (ctrl || rowSelect) impl_->first();
            else moveColumn(-count());
            break;
        case Qt::Key_End:
            if (ctrl || rowSelect) impl_->last();
            else moveColumn(count());
            break;
        case Qt::Key_Left:
        case Qt::Key_Right: {
            int dir = e->key() == Qt::Key_Left ? -1 : 1;
            if (rowSelect) {
                // In row selection the arrow keys scroll the picture sideways and leave the record
                // as it is.
                QScrollBar* bar = horizontalScrollBar();
                bar->setValue(bar->value() + dir * bar->singleStep());
            } else {
                moveColumn(dir);
            }
            break;
        }
        case Qt::Key_Delete:
            if (ctrl) {
                impl_->deleteCurrent();
                break;
            }
            [[fallthrough]];
        // Returns before the accept below, so the base class decides whether the key was used or
        // goes on to the parent. Delete without Ctrl ends up here as well.
        default: QTableView::keyPressEvent(e); return;
        }
        e->accept();
    }

private:
    void alignTopRow() {
        QHeaderView* vh = verticalHeader();
        if (vh->count() == 0) return;
        int before = vh->offset();
        // The view scrolls per item, so the scroll bar's value is a row number, while the header's
        // offset is in pixels. With rows 18 pixels high, a value of 93 gives an offset of 1674,
        // the top edge of row 93. The clamp covers a value left over from a longer result.
        vh->setOffsetToSectionPosition(std::clamp(verticalScrollBar()->value(), 0, vh->count() - 1));
        if (vh->offset() != before) viewport()->update();
    }
    int count() const { return model() ? model()->columnCount() : 0; }
    // Moves the current column by dir shown columns (clamped), on the current row.
    void moveColumn(int dir) {
        QModelIndex cur = currentIndex();
        if (!cur.isValid()) return;
        QHeaderView* h = horizontalHeader();
        // The step is taken in the order shown, not in the model's order, which differs after the
        // user has dragged a column. With five columns and the third one current, Home gives 2 - 5
        // = -3, clamped to 0, and End gives 2 + 5 = 7, clamped to 4.
        int visual = std::clamp(h->visualIndex(cur.column()) + dir, 0, std::max(h->count() - 1, 0));
        QModelIndex next = model()->index(cur.row(), h->logicalIndex(visual));
        impl_->syncing = true;
        selectionModel()->setCurrentIndex(next, QItemSelectionModel::ClearAndSelect);
        impl_->syncing = false;
        // Unlike syncCurrent, this does scroll sideways, because the cell just reached has to be
        // visible.
        scrollTo(next);
    }

    TDBGrid::GridImpl* impl_;
};

}  // namespace

// ---- GridImpl ---------------------------------------------------------------------------

void TDBGrid::GridImpl::rebuild() {
    // The model is null until the grid's constructor has made it and again once its destructor has
    // let go of it; notices arriving at those times do nothing.
    if (!model) return;
    TDBGridColumns& columns = self->columns_;
    // The automatic list is made anew at each rebuild. Widths the user dragged on these columns
    // are lost then, and pointers to the old TColumn objects end. With a closed dataset the list
    // stays empty.
    if (!columns.customized_) {
        // Without columns of its own the grid shows every field.
        columns.items_.clear();
        if (TDataSet* ds = dataSet())
            for (int i = 0; i < ds->FieldCount(); ++i) {
                auto c = std::make_unique<TColumn>(self);
                // Set directly, because SetFieldName calls columnsChanged, which would enter
                // rebuild again while the list is being filled.
                c->fieldName_ = ds->Fields(i)->FieldName();
                columns.items_.push_back(std::move(c));
            }
    }
    syncing = true;
    model->reload();
    // The header keeps a user's moves over a reset; the model's columns
    // already stand in the order shown.
    QHeaderView* hh = view->horizontalHeader();
    if (hh->sectionsMoved()) {
        arranging = true;
        // After step v, the sections 0 to v stand in their own places. An order of 2, 0, 1 becomes
        // 0, 2, 1 in the first step and 0, 1, 2 in the second. The flag arranging keeps
        // columnMoved from carrying these moves into the collection.
        for (int v = 0; v < hh->count(); ++v) hh->moveSection(hh->visualIndex(v), v);
        arranging = false;
    }
    // Has to be cleared before syncCurrent, which sets and clears the same flag itself.
    syncing = false;
    applySizes();
    syncCurrent();
}

void TDBGrid::GridImpl::rowsChanged() {
    if (!model) return;
    syncing = true;
    // The model's row count must be right first: syncCurrent shows no selection for a record
    // number beyond it, such as that of a row just appended.
    model->reloadRows();
    syncing = false;
    syncCurrent();
}

void TDBGrid::GridImpl::currentRecordChanged() {
    if (!model) return;
    if (TDataSet* ds = dataSet()) model->rowChanged(ds->RecNo() - 1);
}

void TDBGrid::GridImpl::indicatorChanged() {
    if (view) view->verticalHeader()->viewport()->update();
}

void TDBGrid::GridImpl::syncCurrent() {
    if (!view || !model) return;
    TDataSet* ds = dataSet();
    int rec = ds ? ds->RecNo() : 0;
    // The flag is a plain switch and does not count nesting. A caller that set it itself would
    // find it cleared after this method.
    syncing = true;
    QItemSelectionModel* sel = view->selectionModel();
    if (rec > 0 && rec <= model->rowCount() && model->columnCount() > 0) {
        QModelIndex cur = view->currentIndex();
        // The current column survives a move to another row. Without a current cell the leftmost
        // column shown is taken, which need not be column 0 of the model.
        int column = cur.isValid() ? cur.column() : view->horizontalHeader()->logicalIndex(0);
        QModelIndex index = model->index(rec - 1, std::max(column, 0));
        QItemSelectionModel::SelectionFlags flags = QItemSelectionModel::ClearAndSelect;
        if (self->options_ & dgRowSelect) flags |= QItemSelectionModel::Rows;
        sel->setCurrentIndex(index, flags);
        // Into view without scrolling sideways: the column shown at the left edge.
        int left = view->horizontalHeader()->logicalIndexAt(0);
        view->scrollTo(model->index(rec - 1, left >= 0 ? left : index.column()), QAbstractItemView::EnsureVisible);
    } else {
        // No current record, or no columns to show it in: the selection and the view's current
        // cell are both dropped.
        sel->clear();
    }
    syncing = false;
    indicatorChanged();
}

void TDBGrid::GridImpl::applySizes() {
    if (!view) return;
    QFontMetrics fm(QtFontOf(self->Font()));
    // A height set by the program wins. Otherwise a font 13 pixels high gives rows of 16, and a
    // title font of the same height gives a title row of max(16, 17) = 17.
    int h = rowHeight > 0 ? rowHeight : fm.height() + 3;
    QHeaderView* vh = view->verticalHeader();
    vh->setMinimumSectionSize(1);
    vh->setDefaultSectionSize(h);
    QFontMetrics tm(QtFontOf(self->titleFont_));
    view->horizontalHeader()->setFixedHeight(std::max(h, tm.height() + 4));
    // Without this flag a column that never had a width would get the default stored as its own,
    // through the sectionResized signal.
    applyingSizes = true;
    const auto& cols = model->cols();
    for (size_t i = 0; i < cols.size(); ++i) view->horizontalHeader()->resizeSection(static_cast<int>(i), cols[i].column->Width());
    applyingSizes = false;
}

void TDBGrid::GridImpl::applyFonts() {
    if (!view) return;
    PushInputPalette(view, self);
    QHeaderView* hh = view->horizontalHeader();
    hh->setFont(QtFontOf(self->titleFont_));
    QPalette titles = hh->palette();
    // The disabled group keeps its colour, so titles of a disabled grid still look disabled.
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive})
        titles.setColor(g, QPalette::ButtonText, QtColorOf(self->titleFont_.Color()));
    hh->setPalette(titles);
    // Row and title heights come from the fonts and have to be worked out again.
    applySizes();
}

void TDBGrid::GridImpl::applyOptions() {
    if (!view) return;
    TDBGridOptions o = self->options_;
    QHeaderView* hh = view->horizontalHeader();
    hh->setVisible(o & dgTitles);
    view->verticalHeader()->setVisible(o & dgIndicator);
    // One option governs both changing the width of columns and dragging them to another place.
    bool resize = o & dgColumnResize;
    hh->setSectionResizeMode(resize ? QHeaderView::Interactive : QHeaderView::Fixed);
    hh->setSectionsMovable(resize);
    view->setSelectionBehavior((o & dgRowSelect) ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
    view->setTabKeyNavigation(o & dgTabs);
    view->viewport()->update();
    // The selection covers either the row or one cell, depending on dgRowSelect, and must be made
    // again when that option changes.
    syncCurrent();
}

void TDBGrid::GridImpl::columnMoved() {
    if (arranging) return;
    // The collection takes the order shown; hidden columns keep their places.
    QHeaderView* hh = view->horizontalHeader();
    // The model is not reloaded here. Its columns keep their old order and the header maps them to
    // the new places, until the next rebuild reads the collection in its new order and resets the
    // header.
    const auto& cols = model->cols();
    std::vector<TColumn*> shown;
    for (int v = 0; v < hh->count(); ++v) {
        int logical = hh->logicalIndex(v);
        if (logical >= 0 && logical < static_cast<int>(cols.size())) shown.push_back(cols[logical].column);
    }
    auto& items = self->columns_.items_;
    std::vector<std::unique_ptr<TColumn>*> places;
    std::vector<std::unique_ptr<TColumn>> taken;
    for (auto& item : items)
        if (item->Visible()) places.push_back(&item);
    // The model's columns no longer match the collection's visible ones, so the places cannot be
    // matched up and the order is left alone.
    if (places.size() != shown.size()) return;
    // Take all columns out before putting any back: assigning to a place that still owns a column
    // would delete that column. With items A, hidden B, C, D and the shown order C, A, D, the
    // result is C, B, A, D. The objects themselves do not move, so the model's pointers stay
    // valid.
    for (auto* place : places) taken.push_back(std::move(*place));
    for (size_t i = 0; i < shown.size(); ++i)
        for (auto& t : taken)
            if (t.get() == shown[i]) {
                *places[i] = std::move(t);
                break;
            }
}

void TDBGrid::GridImpl::columnResized(int logical, int size) {
    if (applyingSizes || !model) return;
    const auto& cols = model->cols();
    // Written directly, since SetWidth would call applySizes and set all sections again in the
    // middle of the user's drag.
    if (logical >= 0 && logical < static_cast<int>(cols.size())) cols[logical].column->width_ = size;
}

int TDBGrid::GridImpl::topRow() const {
    if (!view || !model) return -1;
    // Gives -1 when no row lies at the top. With rows of 18 pixels and row 5 starting at -6, row 5
    // is cut and the answer is 6. If the cut row is the last one, no row is shown whole and the
    // result is -1.
    int top = view->rowAt(0);
    // A row whose top edge is above the viewport is cut: the next one is the first shown whole.
    if (top >= 0 && view->rowViewportPosition(top) < 0) ++top;
    return top >= 0 && top < model->rowCount() ? top : -1;
}

int TDBGrid::GridImpl::visibleRows() const {
    int top = topRow();
    if (top < 0) return 0;
    int bottom = view->viewport()->height();
    int n = 0;
    // Stops at the first row that crosses the lower edge, so the cost depends on the viewport and
    // not on the result. At 100 pixels and rows of 18, the fifth ends at 90 and the sixth at 108,
    // which gives 5.
    for (int row = top; row < model->rowCount(); ++row, ++n)
        if (view->rowViewportPosition(row) + view->rowHeight(row) > bottom) break;
    return n;
}

void TDBGrid::GridImpl::moveBy(int distance) {
    if (TDataSet* ds = dataSet()) Guarded([&] { ds->MoveBy(distance); });
    // Needed even though the dataset's notice has already done it: a move that failed or went
    // nowhere may send no notice.
    syncCurrent();
}

void TDBGrid::GridImpl::moveTo(int recNo) {
    TDataSet* ds = dataSet();
    // Choosing the row that is already current asks nothing of the dataset, so an edit in progress
    // on it goes on.
    if (ds && ds->RecNo() != recNo) Guarded([&] { ds->SetRecNo(recNo); });
    // Whatever the dataset made of it (a failed post keeps the row) shows.
    syncCurrent();
}

void TDBGrid::GridImpl::first() {
    if (TDataSet* ds = dataSet()) Guarded([&] { ds->First(); });
    syncCurrent();
}

void TDBGrid::GridImpl::last() {
    if (TDataSet* ds = dataSet()) Guarded([&] { ds->Last(); });
    syncCurrent();
}

void TDBGrid::GridImpl::deleteCurrent() {
    TDataSet* ds = dataSet();
    if (self->readOnly_ || !ds || ds->IsEmpty()) return;
    // The confirmation box keeps handling events while it is open. By the time it closes the grid
    // may be gone, or its dataset closed or exchanged, so the grid is tested first and the dataset
    // is asked for again.
    std::weak_ptr<bool> alive = self->Internal().alive;
    Guarded([&] {
        if ((self->options_ & dgConfirmDelete) &&
            MessageDlg("Delete record?", mtConfirmation, mbOKCancel, 0) == mrCancel)
            return;
        if (alive.expired()) return;
        if (TDataSet* now = dataSet()) now->Delete();
    });
}

void TDBGrid::GridImpl::cellReleased(const QModelIndex& index) {
    TDataSet* ds = dataSet();
    if (!ds || index.column() >= static_cast<int>(model->cols().size())) return;
    TColumn* column = model->cols()[index.column()].column;
    std::weak_ptr<bool> alive = self->Internal().alive;
    bool current = true;
    // The press has normally made this row current already. The two differ when the button is
    // released over another row or the move was refused.
    if (ds->RecNo() != index.row() + 1) {
        // The row under the pointer becomes current first.
        Guarded([&] { ds->SetRecNo(index.row() + 1); });
        if (alive.expired()) return;
        syncCurrent();
        // If the dataset stays on its old row, there is no click event: its handler would read the
        // values of a different record than the one clicked.
        current = ds->RecNo() == index.row() + 1;
    }
    if (!current) return;
    TDBGrid* grid = self;
    Guarded([&] { grid->CellClick(column); });
}

// ---- TColumnTitle / TColumn ----------------------------------------------------------------

const TClassInfo& TColumnTitle::StaticClassInfo() {
    static const TClassInfo info =
        ClassBuilder<TColumnTitle, TPersistent>("TColumnTitle").prop("Caption", &TColumnTitle::SetCaption).build();
    return info;
}

void TColumnTitle::SetCaption(const String& value) {
    caption_ = value;
    if (column_->Grid()) column_->Grid()->columnsChanged();
}

const TClassInfo& TColumn::StaticClassInfo() {
    static const TClassInfo info = ClassBuilder<TColumn, TPersistent>("TColumn")
                                       .prop("FieldName", &TColumn::SetFieldName)
                                       .prop("Width", &TColumn::SetWidth)
                                       .prop("Visible", &TColumn::SetVisible)
                                       .prop("Expanded", &TColumn::SetExpanded)
                                       .object("Title", &TColumn::TitleObject)
                                       .build();
    return info;
}

TColumn::TColumn(TDBGrid* grid) : grid_(grid), title_(this) {}
TColumn::~TColumn() = default;

// The place in the whole collection, hidden columns counted, so it can differ from the model's
// column number.
int TColumn::Index() const {
    if (!grid_) return -1;
    const auto& items = grid_->columns_.items_;
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].get() == this) return static_cast<int>(i);
    return -1;
}

void TColumn::SetFieldName(const String& value) {
    fieldName_ = value;
    grid_->columnsChanged();
}

TField* TColumn::Field() const {
    TDataSet* ds = grid_ ? grid_->grid_->dataSet() : nullptr;
    // Looked up by name at each call, so nothing kept here can go stale when the dataset is
    // reopened with other columns.
    return ds ? ds->FindField(fieldName_) : nullptr;
}

// A negative stored width means that none was set. Zero is a real width, and SetWidth turns
// negative values into 0, so the default cannot be brought back through it.
int TColumn::Width() const { return width_ >= 0 ? width_ : DefaultColumnWidth; }

void TColumn::SetWidth(int value) {
    width_ = std::max(value, 0);
    if (grid_) grid_->grid_->applySizes();
}

void TColumn::SetVisible(bool value) {
    if (visible_ == value) return;
    visible_ = value;
    grid_->columnsChanged();
}

String TColumn::ShownTitle() const {
    // An empty caption does not give an empty title. A column "NAME" over a result column "Name"
    // shows "Name" while the dataset is open and "NAME" while it is closed.
    if (!title_.Caption().empty()) return title_.Caption();
    // The field's own spelling of its name, as the result gives it.
    if (TField* f = Field()) return f->FieldName();
    return fieldName_;
}

// ---- TDBGridColumns -------------------------------------------------------------------------

TColumn* TDBGridColumns::Items(int index) const {
    if (index < 0 || index >= Count())
        throw EInvalidOperation("List index out of bounds (" + std::to_string(index) + ")");
    return items_[index].get();
}

TColumn* TDBGridColumns::Add() {
    if (!customized_) items_.clear();  // the fields' columns give way
    // Must be set before columnsChanged, whose rebuild would otherwise throw the new column away
    // and list the fields again.
    customized_ = true;
    items_.push_back(std::make_unique<TColumn>(grid_));
    TColumn* c = items_.back().get();
    grid_->columnsChanged();
    return c;
}

void TDBGridColumns::Clear() {
    items_.clear();
    // Back to automatic columns: with an open dataset the rebuild fills the list again at once, so
    // the collection need not be empty afterwards.
    customized_ = false;
    grid_->columnsChanged();
}

// ---- TDBGrid --------------------------------------------------------------------------------

const TClassInfo& TDBGrid::StaticClassInfo() {
    static const TClassInfo info =
        ClassBuilder<TDBGrid, TWinControl>("TDBGrid")
            .ref("DataSource", &TDBGrid::SetDataSource)
            .set("Options", &TDBGrid::SetOptions,
                 {{"dgEditing", dgEditing},
                  {"dgAlwaysShowEditor", dgAlwaysShowEditor},
                  {"dgTitles", dgTitles},
                  {"dgIndicator", dgIndicator},
                  {"dgColumnResize", dgColumnResize},
                  {"dgColLines", dgColLines},
                  {"dgRowLines", dgRowLines},
                  {"dgTabs", dgTabs},
                  {"dgRowSelect", dgRowSelect},
                  {"dgAlwaysShowSelection", dgAlwaysShowSelection},
                  {"dgConfirmDelete", dgConfirmDelete},
                  {"dgCancelOnExit", dgCancelOnExit},
                  {"dgMultiSelect", dgMultiSelect}})
            .prop("ReadOnly", &TDBGrid::SetReadOnly)
            .object("TitleFont", &TDBGrid::TitleFontObject)
            .prop("DefaultRowHeight", &TDBGrid::SetDefaultRowHeight)
            // Columns written in a layout replace the automatic ones; an empty list keeps those.
            .collection<TColumn>(
                "Columns",
                [](TDBGrid* self) {
                    self->columns_.items_.clear();
                    self->columns_.customized_ = false;
                },
                [](TDBGrid* self) {
                    // Set before the column's own properties are read. SetFieldName rebuilds the
                    // grid, and with the flag still false that would destroy the column being
                    // read.
                    self->columns_.customized_ = true;
                    self->columns_.items_.push_back(std::make_unique<TColumn>(self));
                    return self->columns_.items_.back().get();
                },
                [](TDBGrid* self) { self->columnsChanged(); })
            .event("OnCellClick", &TDBGrid::OnCellClick)
            .build();
    return info;
}

namespace {
const bool dbGridRegistered = RegisterClass(TDBGrid::StaticClassInfo());
}

TDBGrid::TDBGrid(TComponent* AOwner)
    : TWinControl(AOwner), grid_(std::make_unique<GridImpl>(this)), columns_(this) {
    Impl& d = Internal();
    d.width = 320;
    d.height = 120;
    d.color = clWindow;
    GridImpl& g = *grid_;
    auto* view = new GridView(this, &g);
    g.view = view;
    g.model = new GridModel(&g, view);
    // Replaced before the settings further down, which would otherwise go to the header that is
    // given up here.
    view->setVerticalHeader(new IndicatorHeader(&g, view));
    // The view gets its selection model along with this model, and syncCurrent, first reached
    // through applyOptions below, needs both.
    view->setModel(g.model);
    view->setItemDelegate(new GridDelegate(this, view));
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    // The view's own grid would draw both directions at once; GridDelegate draws each according to
    // its option.
    view->setShowGrid(false);
    view->setWordWrap(false);
    view->setCornerButtonEnabled(false);
    view->setAlternatingRowColors(false);
    view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Makes the scroll bar count rows. alignTopRow and the handler for the scroll bar both take
    // its value as a row number.
    view->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    QHeaderView* vh = view->verticalHeader();
    vh->setFixedWidth(IndicatorWidth);
    vh->setSectionResizeMode(QHeaderView::Fixed);
    vh->setSectionsClickable(true);
    QHeaderView* hh = view->horizontalHeader();
    // A click on a title selects nothing and sorts nothing; a drag still moves the column.
    hh->setSectionsClickable(false);
    hh->setHighlightSections(false);
    hh->setStretchLastSection(false);
    hh->setMinimumSectionSize(1);
    hh->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QObject::connect(hh, &QHeaderView::sectionMoved, g.context.get(), [&g](int, int, int) { g.columnMoved(); });
    QObject::connect(hh, &QHeaderView::sectionResized, g.context.get(),
                     [&g](int logical, int, int size) { g.columnResized(logical, size); });
    // The scroll bar moves the current row; the view shows where it went.
    QScrollBar* bar = view->verticalScrollBar();
    // Qt sends this signal after it has moved the slider's position but before it takes that
    // position over as the value. What the handler leaves in the position therefore decides where
    // the view ends up. Without setting it back at the end, a one-row step would scroll the view
    // even when the new current row was already visible.
    QObject::connect(bar, &QAbstractSlider::actionTriggered, g.context.get(), [&g, bar](int action) {
        switch (action) {
        case QAbstractSlider::SliderSingleStepAdd: g.moveBy(1); break;
        case QAbstractSlider::SliderSingleStepSub: g.moveBy(-1); break;
        case QAbstractSlider::SliderPageStepAdd: g.moveBy(std::max(g.visibleRows(), 1)); break;
        case QAbstractSlider::SliderPageStepSub: g.moveBy(-std::max(g.visibleRows(), 1)); break;
        case QAbstractSlider::SliderToMinimum: g.first(); break;
        case QAbstractSlider::SliderToMaximum: g.last(); break;
        case QAbstractSlider::SliderMove: {
            // Dragging the thumb: the row at the top of the new place becomes current.
            int top = bar->sliderPosition();
            // Dragging to position 40 makes record 41 current. The position is then set again,
            // because following the current row may have scrolled the view elsewhere.
            g.moveTo(top + 1);
            bar->setSliderPosition(top);
            return;
        }
        default: return;
        }
        // Keep the place that following the current row gave the view.
        bar->setSliderPosition(bar->value());
    });
    titleFont_.OnChange = [this](TObject*) { grid_->applyFonts(); };
    d.attachWidget(view);
    SetTabStop(true);
    // The defaults of the options and fonts did not pass through their setters, so they are
    // brought to the view here.
    g.applyOptions();
    g.applyFonts();
}

TDBGrid::~TDBGrid() {
    GridImpl& g = *grid_;
    // The handler uses grid_, so it goes before anything else is taken down.
    titleFont_.OnChange = nullptr;
    // The view lives on for a moment (deleted later): it must not reach the grid.
    g.context.reset();
    if (g.view) {
        g.view->detach();
        if (auto* h = dynamic_cast<IndicatorHeader*>(g.view->verticalHeader())) h->detach();
        if (auto* del = dynamic_cast<GridDelegate*>(g.view->itemDelegate())) del->detach();
    }
    if (g.model) g.model->detach();
    g.view = nullptr;
    g.model = nullptr;
    // Released last, with view and model already null: should leaving the data source raise a
    // notice, the handlers find nothing to update.
    g.link.SetDataSource(nullptr);
}

TDataSource* TDBGrid::DataSource() const { return grid_->link.DataSource(); }

void TDBGrid::SetDataSource(TDataSource* value) { grid_->link.SetDataSource(value); }

void TDBGrid::SetOptions(unsigned value) {
    options_ = value;
    grid_->applyOptions();
}

int TDBGrid::DefaultRowHeight() const {
    // Gives the height in use, also when it comes from the font and was never set.
    return grid_->view ? grid_->view->verticalHeader()->defaultSectionSize() : grid_->rowHeight;
}

void TDBGrid::SetDefaultRowHeight(int value) {
    // At least 1, because 0 stands for a height taken from the font; a program cannot return to
    // that through this setter.
    grid_->rowHeight = std::max(value, 1);
    grid_->applySizes();
}

void TDBGrid::columnsChanged() { grid_->rebuild(); }

void TDBGrid::FontChanged() { grid_->applyFonts(); }
void TDBGrid::ColorChanged() { grid_->applyFonts(); }

void TDBGrid::CellClick(TColumn* Column) {
    if (OnCellClick) OnCellClick(Column);
}

TRect TDBGrid::CellRect(int ACol, int ARow) const {
    GridView* view = grid_->view;
    if (!view) return TRect{};
    // The title row and the indicator column count as cells when shown. With both on, column 1 and
    // row 1 are the first data cell; with both off, that cell is 0 and 0.
    int titleOffset = (options_ & dgTitles) ? 1 : 0;
    int indicatorOffset = (options_ & dgIndicator) ? 1 : 0;
    QRect vp = view->viewport()->geometry();
    int x = 0, w = 0, y = 0, h = 0;
    if (ACol < indicatorOffset) {
        if (ACol < 0) return TRect{};
        QRect g = view->verticalHeader()->geometry();
        x = g.x();
        w = g.width();
    } else {
        QHeaderView* hh = view->horizontalHeader();
        // Columns count from the first in the order shown, even when it is scrolled out to the
        // left, whereas rows count from the top row now visible.
        int visual = ACol - indicatorOffset;
        if (visual >= hh->count()) return TRect{};
        int logical = hh->logicalIndex(visual);
        if (hh->isSectionHidden(logical)) return TRect{};
        x = vp.x() + hh->sectionViewportPosition(logical);
        w = hh->sectionSize(logical);
        // A column entirely outside the viewport has no rectangle. QRect::right() is the last
        // pixel inside, so the edge itself lies one further.
        if (x + w <= vp.x() || x >= vp.right() + 1) return TRect{};
        x = std::max(x, vp.x());
        w = std::min(x + w, vp.right() + 1) - x;
    }
    if (ARow < titleOffset) {
        if (ARow < 0) return TRect{};
        QRect g = view->horizontalHeader()->geometry();
        y = g.y();
        h = g.height();
    } else {
        int top = grid_->topRow();
        if (top < 0) return TRect{};
        // With the titles shown and row 40 on top, ARow 3 means row 40 + 3 - 1 = 42.
        int row = top + (ARow - titleOffset);
        if (row >= grid_->model->rowCount()) return TRect{};
        y = vp.y() + view->rowViewportPosition(row);
        h = view->rowHeight(row);
        if (y >= vp.bottom() + 1) return TRect{};
        // A row cut by the lower edge gives only its visible part: 18 pixels high, starting at 110
        // above an edge at 120, it gets 10.
        h = std::min(y + h, vp.bottom() + 1) - y;
    }
    return Rect(x, y, x + w, y + h);
}

// Turns the 0-based row into a record number; the -1 for no whole row becomes 0, the same as RecNo
// without a current row.
int TDBGrid::TopRecNo() const { return grid_->topRow() + 1; }

int TDBGrid::VisibleRowCount() const { return grid_->visibleRows(); }
