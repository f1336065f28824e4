// A grid over a data source: it shows the rows of the source's dataset and
// marks and follows the dataset's current row.
//
// Layout:
//     object DBGrid1: TDBGrid
//       DataSource = adodm.dsSelect
//       Options = [dgTitles, dgIndicator, dgColumnResize, dgColLines, dgRowLines, dgRowSelect]
//       ReadOnly = True
//       TitleFont.Name = 'MS Sans Serif'
//       OnCellClick = DBGrid1CellClick
//       Columns = <
//         item
//           FieldName = 'ID'
//           Title.Caption = 'ID'
//           Width = 26
//         end ... >
//     end
//
// With Columns the grid shows those columns in the collection's order, each
// bound to the dataset's field of its FieldName (found without regard to
// case; a column whose field the result lacks stays empty) and headed by its
// Title.Caption, or by its field's name when it has no caption. Without
// Columns it shows every field of the dataset, in the dataset's order.
//
// The dataset's current row is the grid's current row: every move of the
// dataset shows in the grid (marked in the indicator column, selected as a
// whole with dgRowSelect, scrolled into view), and the grid's own moves
// (arrow keys, PgUp/PgDn, Home/End, Ctrl+Home/End, mouse wheel, scroll bar,
// a click in a row) move the dataset. Only a click on a data cell (a left
// release over a data cell, not over the title row or the indicator column,
// not at the end of a column resize) runs OnCellClick, after the row it is
// in has become current.
//
// The grid never edits cells. When it is not ReadOnly, Ctrl+Delete deletes
// the dataset's current row: with dgConfirmDelete only after the question
// "Delete record?" has been answered OK (OK / Cancel). Without dgTabs the Tab
// key moves the focus on to the next control.
#pragma once

#include "platform/controls/Controls.h"
#include "platform/data/DB.h"

#include <functional>
#include <memory>
#include <vector>

class TDBGrid;
class TColumn;

using TDBGridOptions = unsigned;
constexpr TDBGridOptions dgEditing = 0x1, dgAlwaysShowEditor = 0x2, dgTitles = 0x4, dgIndicator = 0x8,
                         dgColumnResize = 0x10, dgColLines = 0x20, dgRowLines = 0x40, dgTabs = 0x80,
                         dgRowSelect = 0x100, dgAlwaysShowSelection = 0x200, dgConfirmDelete = 0x400,
                         dgCancelOnExit = 0x800, dgMultiSelect = 0x1000;

using TDBGridClickEvent = std::function<void(TColumn* Column)>;

// The heading of a column.
class TColumnTitle : public TPersistent {
    DECLARE_CLASS_INFO()
public:
    explicit TColumnTitle(TColumn* column) : column_(column) {}
    // Empty: the column's field name heads it.
    const String& Caption() const { return caption_; }
    void SetCaption(const String& value);

private:
    TColumn* column_;
    String caption_;
};

// One column of a grid.
class TColumn : public TPersistent {
    DECLARE_CLASS_INFO()
public:
    explicit TColumn(TDBGrid* grid);
    ~TColumn() override;
    TDBGrid* Grid() const { return grid_; }
    // Position in the grid's Columns (the order shown).
    int Index() const;

    const String& FieldName() const { return fieldName_; }
    void SetFieldName(const String& value);
    // The field of the grid's dataset with the column's name, or null.
    TField* Field() const;
    // Pixels; a user's resize changes it.
    int Width() const;
    void SetWidth(int value);
    bool Visible() const { return visible_; }
    void SetVisible(bool value);
    // Kept for layouts; a column has no sub-columns.
    bool Expanded() const { return expanded_; }
    void SetExpanded(bool value) { expanded_ = value; }
    TColumnTitle& Title() { return title_; }
    TColumnTitle* TitleObject() { return &title_; }
    // The heading shown: the title's caption, else the name of the field as
    // the dataset spells it, else FieldName.
    String ShownTitle() const;

private:
    friend class TDBGridColumns;
    friend class TDBGrid;
    TDBGrid* grid_;
    String fieldName_;
    int width_ = -1;  // -1: the grid's default width
    bool visible_ = true;
    bool expanded_ = false;
    TColumnTitle title_;
};

// The grid's columns, in the order shown. The user moving a column moves it here.
class TDBGridColumns {
public:
    explicit TDBGridColumns(TDBGrid* grid) : grid_(grid) {}
    TDBGridColumns(const TDBGridColumns&) = delete;
    TDBGridColumns& operator=(const TDBGridColumns&) = delete;
    int Count() const { return static_cast<int>(items_.size()); }
    // Raises EInvalidOperation outside 0 .. Count - 1.
    TColumn* Items(int index) const;
    TColumn* operator[](int index) const { return Items(index); }
    // Adds a column at the end; the grid then shows its columns, not all fields.
    TColumn* Add();
    // Removes every column; the grid shows all fields again.
    void Clear();
    // The columns were given (layout or Add), not taken from the fields.
    bool Customized() const { return customized_; }

private:
    friend class TDBGrid;
    friend class TColumn;
    TDBGrid* grid_;
    std::vector<std::unique_ptr<TColumn>> items_;
    bool customized_ = false;
};

class TDBGrid : public TWinControl {
    DECLARE_CLASS_INFO()
public:
    explicit TDBGrid(TComponent* AOwner);
    ~TDBGrid() override;

    // Held by reference.
    TDataSource* DataSource() const;
    void SetDataSource(TDataSource* value);
    TDBGridOptions Options() const { return options_; }
    void SetOptions(unsigned value);
    // No deleting from the grid (the grid never edits cells either way).
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool value) { readOnly_ = value; }
    TFont& TitleFont() { return titleFont_; }
    TFont* TitleFontObject() { return &titleFont_; }
    TDBGridColumns& Columns() { return columns_; }
    // Height of a data row in pixels.
    int DefaultRowHeight() const;
    void SetDefaultRowHeight(int value);

    // The rectangle of a cell in the grid's own coordinates, as far as it is
    // on the screen. ACol: 0 is the indicator column when dgIndicator is set,
    // then the columns in the order shown. ARow: 0 is the title row when
    // dgTitles is set, then the data rows on the screen from the top (the
    // first of them shows record TopRecNo). Empty when the cell is not shown.
    TRect CellRect(int ACol, int ARow) const;
    // The grid scrolls by whole rows. TopRecNo: the dataset's row shown
    // whole at the top (1-based), 0 when there is none. VisibleRowCount: the
    // data rows shown whole, from TopRecNo on; the current row is always
    // among them, and a page key moves by that many rows.
    int TopRecNo() const;
    int VisibleRowCount() const;

    TDBGridClickEvent OnCellClick;

    // Platform use.
    struct GridImpl;

protected:
    // Runs OnCellClick.
    virtual void CellClick(TColumn* Column);
    void FontChanged() override;
    void ColorChanged() override;

private:
    friend class TColumn;
    friend class TColumnTitle;
    friend class TDBGridColumns;
    void columnsChanged();
    std::unique_ptr<GridImpl> grid_;
    TDBGridOptions options_ = dgEditing | dgTitles | dgIndicator | dgColumnResize | dgColLines | dgRowLines |
                              dgTabs | dgConfirmDelete | dgCancelOnExit;
    bool readOnly_ = false;
    TFont titleFont_;
    TDBGridColumns columns_;
};
