// Datasets, fields, field definitions and data sources.
//
// A dataset holds a snapshot: opening it fetches its whole result, and the
// rows stay as they were read until it is opened again. One row is current;
// Edit and Append put a row into an edit buffer that Post writes through the
// concrete dataset (TCustomADODataSet over SQLite) and then into the snapshot.
// Every value is exchanged as text.
//
// The class library's own errors are EDatabaseError with the component's
// name, a colon and a blank before the message.
#pragma once

#include "platform/classes/Classes.h"

#include <memory>
#include <vector>

class TDataSet;
class TDataSource;
struct TDataSetSnapshot;

enum TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert };

// ftWideString with Size 0 is text without a declared length.
enum TFieldType { ftUnknown, ftString, ftWideString, ftInteger, ftAutoInc, ftFloat, ftMemo, ftWideMemo, ftBlob };

using TLocateOptions = unsigned;
constexpr TLocateOptions loCaseInsensitive = 1, loPartialKey = 2;

// The class library's message texts.
extern const char* const SDataSetClosed;  // "Cannot perform this operation on a closed dataset"
extern const char* const SDataSetEmpty;   // "Cannot perform this operation on an empty dataset"
extern const char* const SFieldNotFound;  // "Field '%s' not found"
extern const char* const SNotEditing;     // "Dataset not in edit or insert mode"
extern const char* const SFieldReadOnly;  // "Field '%s' cannot be modified"

// Why the database refused to store or delete a row.
enum TWriteFailure {
    wfRefused,    // the database refused the values (a constraint, a trigger, a broken file)
    wfLocked,     // another program held the database longer than the connection waits
    wfReadOnly,   // the file, or the folder it needs for its journal, cannot be written
    wfDiskFull,   // no room left for the file or its journal
    wfFileMoved,  // the file was moved or deleted since it was opened
    wfRowChanged  // another program changed or deleted the row since it was read
};

// A write that the database refused. The message is the engine's own text, or
// "Row cannot be located for updating ..." for wfRowChanged.
class EWriteError : public EDatabaseError {
public:
    EWriteError(String message, TWriteFailure failure) : EDatabaseError(std::move(message)), failure_(failure) {}
    TWriteFailure Failure() const { return failure_; }

private:
    TWriteFailure failure_;
};

// Raises EDatabaseError; the message is prefixed with "<name>: " when the
// component has a name.
[[noreturn]] void DatabaseError(const String& message, const TComponent* component = nullptr);
// The message with its one %s replaced.
String FormatMessage(const char* pattern, const String& argument);

// ---- field definitions --------------------------------------------------------

struct TFieldDef {
    String Name;
    TFieldType DataType = ftUnknown;
    int Size = 0;
};

// The column definitions of a dataset: stored in a layout, and replaced by
// the result's own columns at every opening.
class TFieldDefs : public TPersistent {
    DECLARE_CLASS_INFO()
public:
    int Count() const { return static_cast<int>(items_.size()); }
    const TFieldDef& Items(int index) const;
    void Add(const String& name, TFieldType type, int size);
    void Clear() { items_.clear(); }
    // Case-insensitive; null when there is none.
    const TFieldDef* Find(const String& name) const;

private:
    std::vector<TFieldDef> items_;
};

// ---- fields ---------------------------------------------------------------------

// One column of a dataset's current result. A field belongs to its dataset
// and lives as long as it does; after a close (or an opening whose result
// lacks the column) it is detached, and using it raises "Field '%s' not found".
class TField {
public:
    TField(const TField&) = delete;
    TField& operator=(const TField&) = delete;

    const String& FieldName() const { return name_; }
    TFieldType DataType() const { return type_; }
    // Characters; 0 means no declared limit.
    int Size() const { return size_; }
    // Position in the dataset's Fields, -1 while detached.
    int Index() const { return index_; }
    bool ReadOnly() const { return readOnly_; }
    TDataSet* DataSet() const { return dataSet_; }

    // The current row's value; a null value, and every value of an empty
    // result, is the empty text.
    String AsString() const;
    // Sets the value of the row in edit or insert state, cut to Size characters.
    // While a stored row is edited, the text that its stored value shows as in
    // a text input (a null as the empty text, bytes that are not UTF-8 as the
    // input's replacement characters, any kind of line end as a line break)
    // leaves the field as stored, byte for byte, and not written: a window
    // that writes back every input it shows rewrites only what the user changed.
    void SetAsString(const String& value);
    bool IsNull() const;
    // Sets the value to null (a stored null stays unwritten).
    void Clear();

private:
    friend class TDataSet;
    TField(TDataSet* dataSet, const String& name) : dataSet_(dataSet), name_(name) {}

    TDataSet* dataSet_;
    String name_;
    TFieldType type_ = ftUnknown;
    int size_ = 0;
    int index_ = -1;
    bool readOnly_ = false;
};

// ---- data links -------------------------------------------------------------------

// What a bound control (grid, lookup list) hears from its data source. A link
// attaches to a data source with SetDataSource and leaves it when destroyed.
class TDataLink {
public:
    TDataLink() = default;
    TDataLink(const TDataLink&) = delete;
    TDataLink& operator=(const TDataLink&) = delete;
    virtual ~TDataLink();

    TDataSource* DataSource() const { return source_; }
    void SetDataSource(TDataSource* source);
    // The data source's dataset, or null.
    TDataSet* DataSet() const;
    // The dataset exists and is open.
    bool Active() const;

protected:
    friend class TDataSource;
    // The dataset was opened or closed, or the link now sees another dataset.
    virtual void ActiveChanged() {}
    // Rows were added, removed or replaced (Append, Post, Delete, Cancel).
    virtual void DataSetChanged() {}
    // A value of the current row was written; field is the written one.
    virtual void RecordChanged(TField* field) { (void)field; }
    // The current row moved by distance rows.
    virtual void DataSetScrolled(int distance) { (void)distance; }
    // The dataset entered or left edit or insert state.
    virtual void EditingChanged() {}

private:
    TDataSource* source_ = nullptr;
};

// ---- data source ------------------------------------------------------------------

class TDataSource : public TComponent {
    DECLARE_CLASS_INFO()
public:
    explicit TDataSource(TComponent* AOwner);
    ~TDataSource() override;

    TDataSet* DataSet() const { return dataSet_; }
    void SetDataSet(TDataSet* dataSet);
    TDataSetState State() const;

private:
    friend class TDataSet;
    friend class TDataLink;
    enum class Event { ActiveChanged, DataSetChanged, RecordChanged, Scrolled, EditingChanged };
    void notify(Event event, TField* field, int distance);

    TDataSet* dataSet_ = nullptr;
    std::vector<TDataLink*> links_;
};

// ---- datasets -------------------------------------------------------------------------

class TDataSet : public TComponent {
    DECLARE_CLASS_INFO()
public:
    explicit TDataSet(TComponent* AOwner);
    ~TDataSet() override;

    // Open fetches the whole result and makes its first row current; on an
    // open dataset it does nothing. A failed opening leaves it closed.
    bool Active() const { return state_ != dsInactive; }
    void SetActive(bool value);
    void Open();
    // Discards the result and any row in edit or insert state.
    void Close();
    TDataSetState State() const { return state_; }

    // Moves. A row in edit or insert state is posted first when any of its
    // columns was written, and dropped otherwise. No move goes past either end.
    void First();
    void Last();
    void Next();
    void Prior();
    // Moves n rows (back when n < 0), stopping at the first or last row;
    // returns the number of rows actually moved (negative backwards).
    int MoveBy(int distance);
    // Makes the first row whose field holds value current; false (and no
    // move) when no row does.
    bool Locate(const String& fieldName, const String& value, TLocateOptions options = 0);

    // True after a move tried to go before the first row (or onto it with
    // First), and on an empty or closed dataset.
    bool Bof() const;
    // True after a move tried to go past the last row (or onto it with Last),
    // and on an empty or closed dataset.
    bool Eof() const;
    // No stored rows (and no pending new one).
    bool IsEmpty() const;
    // The rows of the result: posted appended rows counted, deleted rows not,
    // a pending new row not until it is posted.
    int RecordCount() const;
    // 1-based number of the current row; 0 when there is none or the dataset is closed.
    int RecNo() const;
    // Makes row value (1-based) current, clamped to the rows there are.
    void SetRecNo(int value);

    // Adds an empty row after the last one, current and in insert state.
    void Append();
    // Puts the current row into edit state; on an empty result it appends.
    // A row already in edit or insert state stays as it is.
    void Edit();
    // Writes the row in edit or insert state; it stays current. On failure the
    // dataset keeps the row and its state; a write the database refused
    // raises EWriteError.
    void Post();
    // Drops the row in edit or insert state: the stored values show again, and
    // a dropped new row gives the current row back to the one it was appended from.
    void Cancel();
    // Deletes the current row from the database and the result; the next row
    // becomes current, or the new last row. A pending new row is dropped instead.
    void Delete();
    // A column of the row in edit or insert state was written.
    bool Modified() const { return modified_; }

    int FieldCount() const { return static_cast<int>(fields_.size()); }
    TField* Fields(int index) const;
    // Case-insensitive; null when the result has no such column or the dataset is closed.
    TField* FindField(const String& name) const;
    // Like FindField, but raises "Field '%s' not found".
    TField* FieldByName(const String& name) const;
    TFieldDefs* FieldDefs() { return &fieldDefs_; }

    // For bound controls: the rows to show (a pending new row included) and
    // the text of one value of any of them (recNo 1-based).
    int DisplayRowCount() const;
    String DisplayText(int recNo, int fieldIndex) const;

protected:
    // Runs the command and fills the snapshot's columns and rows.
    virtual void InternalOpen(TDataSetSnapshot& snapshot) = 0;
    // Writes the edit buffer: a new row when inserting, else a change of stored
    // row `row`. May set values of the buffer (a new row's key).
    virtual void InternalPost(TDataSetSnapshot& snapshot, int row, bool inserting) = 0;
    // Deletes stored row `row` from the database.
    virtual void InternalDelete(TDataSetSnapshot& snapshot, int row) = 0;
    virtual void InternalClose() {}
    [[noreturn]] void Error(const String& message) const { DatabaseError(message, this); }

private:
    friend class TField;
    friend class TDataSource;

    void checkActive() const;
    // Posts a written pending row, drops an unwritten one.
    void checkBrowseMode();
    void moveTo(int row);
    void dropPendingRow();
    void notify(TDataSource::Event event, TField* field = nullptr, int distance = 0);
    const TField& checkedField(const TField& field) const;
    String fieldText(const TField& field) const;
    bool fieldIsNull(const TField& field) const;
    void setFieldValue(TField& field, const String* value);

    TDataSetState state_ = dsInactive;
    std::unique_ptr<TDataSetSnapshot> snapshot_;
    int current_ = -1;
    // The current row when Append started the pending new row.
    int appendedFrom_ = -1;
    bool bof_ = true;
    bool eof_ = true;
    bool modified_ = false;
    // Every field this dataset ever had (fields are reused by name), and the
    // current result's fields in column order.
    std::vector<std::unique_ptr<TField>> allFields_;
    std::vector<TField*> fields_;
    TFieldDefs fieldDefs_;
    std::vector<TDataSource*> sources_;
};
