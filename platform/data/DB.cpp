// Datasets, fields and data sources: the snapshot, the current row, the
// edit buffer and the notifications of bound controls.
#include "platform/data/DB.h"

#include "platform/data/DataSetStore.h"

#include <QString>

#include <algorithm>
#include <cstring>

const char* const SDataSetClosed = "Cannot perform this operation on a closed dataset";
const char* const SDataSetEmpty = "Cannot perform this operation on an empty dataset";
const char* const SFieldNotFound = "Field '%s' not found";
const char* const SNotEditing = "Dataset not in edit or insert mode";
const char* const SFieldReadOnly = "Field '%s' cannot be modified";

// A component with a name is put in front of the message, as in "Query1: Dataset not in edit or
// insert mode"; an unnamed or null component leaves the message bare.
void DatabaseError(const String& message, const TComponent* component) {
    if (component && !component->Name().empty()) throw EDatabaseError(component->Name() + ": " + message);
    throw EDatabaseError(message);
}

// Replaces only the first "%s" and inserts the argument as plain text, so a "%" inside a field
// name is never read as a format. A pattern without "%s" comes back unchanged.
String FormatMessage(const char* pattern, const String& argument) {
    String text = pattern;
    size_t at = text.find("%s");
    if (at != String::npos) text.replace(at, 2, argument);
    return text;
}

namespace {

// Line ends of any kind as "\n".
String withPlainLineEnds(std::string_view text) {
    String out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            out += '\n';
            // The LF of a CR LF pair is skipped so the pair counts as one break: "a\r\nb\rc"
            // becomes "a\nb\nc".
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Whether a stored value shows as this text in a text input. The inputs
// decode UTF-8 with replacement characters, and a multi-line input gives its
// lines back joined by CR LF whatever they were joined by.
bool showsAs(CellView stored, const String* text) {
    // A null pointer is a request for Null, as TField::Clear makes it, and only a stored Null
    // equals that.
    if (!text) return stored.type == CellType::Null;
    // A Null shows as an empty input, so an empty text written back must not count as a change
    // from Null to an empty string.
    if (stored.type == CellType::Null) return text->empty();
    if (stored.bytes == *text) return true;
    // Only the stored side takes the round trip through QString: invalid bytes become replacement
    // characters here just as they did on the way into the input, and the text that came back
    // already carries them.
    const QByteArray shown =
        QString::fromUtf8(stored.bytes.data(), static_cast<qsizetype>(stored.bytes.size())).toUtf8();
    return withPlainLineEnds(std::string_view(shown.constData(), static_cast<size_t>(shown.size()))) ==
           withPlainLineEnds(*text);
}

}  // namespace

// ---- the snapshot store ----------------------------------------------------------

namespace {

constexpr std::size_t blockSize = 1 << 20;
// The low 29 bits of a cell's word hold an end offset, and the 3 bits above them hold the cell
// type. CellType values must therefore stay within 0 to 7.
constexpr std::uint32_t offsetMask = (1u << 29) - 1;

}  // namespace

// Hands out memory from the current block by moving a pointer forward. There is no way to give
// back a single row: space is released only by clear(), all at once.
char* RowArena::allocate(std::size_t size) {
    // Rounds up to a multiple of 8 so that the next allocation starts aligned: 13 becomes 16, and
    // 16 stays 16.
    size = (size + 7) & ~std::size_t(7);
    if (size > left_) {
        // Reached only when the request does not fit. From 256 KiB up it gets its own block; a
        // smaller one starts a new shared block and gives up the tail of the old one, which is
        // then always less than 256 KiB.
        if (size >= blockSize / 4) {
            // A large row gets a block of its own; the current block stays in use.
            blocks_.push_back(std::make_unique_for_overwrite<char[]>(size));
            return blocks_.back().get();
        }
        // Not zero-filled: every byte handed out is written before it is read.
        blocks_.push_back(std::make_unique_for_overwrite<char[]>(blockSize));
        next_ = blocks_.back().get();
        left_ = blockSize;
    }
    char* p = next_;
    next_ += size;
    left_ -= size;
    return p;
}

// Every row pointer handed out dangles after this, so whoever holds such pointers must drop them
// as well.
void RowArena::clear() {
    blocks_.clear();
    next_ = nullptr;
    left_ = 0;
}

// Packs one row into a single allocation: one 4-byte word per column, then the bytes of all cells
// back to back. Each word holds the cell's type and the offset at which its bytes end. For Text
// "ab", Null and Text "cde" the ends are 2, 2 and 5, and the row takes 12 + 5 = 17 bytes before
// rounding. The cells array must have columnCount() entries.
const char* TDataSetSnapshot::pack(const CellView* cells) {
    const int n = columnCount();
    std::size_t total = 0;
    for (int i = 0; i < n; ++i) total += cells[i].bytes.size();
    // Checked before anything is allocated, because a larger end offset would run into the type
    // bits of its word.
    if (total > offsetMask) throw EDatabaseError("A row of more than 512 MB cannot be held");
    char* row = arena.allocate(4 * static_cast<std::size_t>(n) + total);
    char* data = row + 4 * n;
    std::uint32_t end = 0;
    for (int i = 0; i < n; ++i) {
        const CellView& c = cells[i];
        // An empty view may hold a null data pointer, which memcpy must not be given even for zero
        // bytes.
        if (!c.bytes.empty()) std::memcpy(data + end, c.bytes.data(), c.bytes.size());
        end += static_cast<std::uint32_t>(c.bytes.size());
        std::uint32_t word = (static_cast<std::uint32_t>(c.type) << 29) | end;
        std::memcpy(row + 4 * i, &word, 4);
    }
    return row;
}

// Reverses pack(). A cell starts where the one before it ends, so column 2 of the row "ab", Null,
// "cde" reads from 2 to 5. The count must be the one the row was packed with, since it determines
// where the data begins. The view points into the arena and lasts only as long as the arena's
// blocks do.
CellView TDataSetSnapshot::cell(const char* row, int column, int count) {
    // A null row is the placeholder that Append() puts in the list until Post() packs the real
    // one.
    if (!row) return {};
    std::uint32_t word;
    std::memcpy(&word, row + 4 * column, 4);
    std::uint32_t start = 0;
    if (column > 0) {
        std::uint32_t before;
        std::memcpy(&before, row + 4 * (column - 1), 4);
        start = before & offsetMask;
    }
    const char* data = row + 4 * count;
    return {static_cast<CellType>(word >> 29), std::string_view(data + start, (word & offsetMask) - start)};
}

CellView TDataSetSnapshot::cell(int row, int column) const {
    return cell(rows[row], column, columnCount());
}

void TDataSetSnapshot::clear() {
    columns.clear();
    rows.clear();
    // clear() alone would keep the vector's capacity, which can be large after a big result.
    rows.shrink_to_fit();
    arena.clear();
    buffer.clear();
    written.clear();
}

// ---- field definitions ---------------------------------------------------------------

const TClassInfo& TFieldDefs::StaticClassInfo() {
    static const TClassInfo info = ClassBuilder<TFieldDefs, TPersistent>("TFieldDefs").build();
    return info;
}

const TFieldDef& TFieldDefs::Items(int index) const {
    if (index < 0 || index >= Count())
        throw EInvalidOperation("List index out of bounds (" + std::to_string(index) + ")");
    return items_[index];
}

void TFieldDefs::Add(const String& name, TFieldType type, int size) { items_.push_back({name, type, size}); }

// Ignores case; with duplicate names the first definition wins, and null means there is none.
const TFieldDef* TFieldDefs::Find(const String& name) const {
    for (const TFieldDef& d : items_)
        if (SameText(d.Name, name)) return &d;
    return nullptr;
}

// ---- fields ----------------------------------------------------------------------------

String TField::AsString() const { return dataSet_->fieldText(*this); }

// The value travels as a pointer so that an empty text and Null, which Clear() passes as a null
// pointer, stay distinct.
void TField::SetAsString(const String& value) { dataSet_->setFieldValue(*this, &value); }

bool TField::IsNull() const { return dataSet_->fieldIsNull(*this); }

void TField::Clear() { dataSet_->setFieldValue(*this, nullptr); }

// ---- data links and data sources ------------------------------------------------------------

TDataLink::~TDataLink() {
    // The source keeps raw pointers to its links, so a link must take itself out before it dies.
    // source_ is already null when the source was destroyed first.
    if (source_) {
        auto& links = source_->links_;
        links.erase(std::remove(links.begin(), links.end(), this), links.end());
    }
}

void TDataLink::SetDataSource(TDataSource* source) {
    if (source == source_) return;
    if (source_) {
        auto& links = source_->links_;
        links.erase(std::remove(links.begin(), links.end(), this), links.end());
    }
    source_ = source;
    if (source_) source_->links_.push_back(this);
    // Called after both lists are up to date, so the handler sees the new source, and called for a
    // null source too, so that a control can blank itself.
    ActiveChanged();
}

TDataSet* TDataLink::DataSet() const { return source_ ? source_->DataSet() : nullptr; }

bool TDataLink::Active() const {
    TDataSet* ds = DataSet();
    return ds && ds->Active();
}

const TClassInfo& TDataSource::StaticClassInfo() {
    static const TClassInfo info =
        ClassBuilder<TDataSource, TComponent>("TDataSource").ref("DataSet", &TDataSource::SetDataSet).build();
    return info;
}
// Runs during static initialisation. The order against other files does not matter for the class
// info, because it is a function-local static built on the first call.
static const bool dataSourceRegistered = RegisterClass(TDataSource::StaticClassInfo());

TDataSource::TDataSource(TComponent* AOwner) : TComponent(AOwner) {}

TDataSource::~TDataSource() {
    if (dataSet_) {
        auto& sources = dataSet_->sources_;
        sources.erase(std::remove(sources.begin(), sources.end(), this), sources.end());
    }
    // The links stay alive; they hear that they show nothing any more.
    std::vector<TDataLink*> links = std::move(links_);
    links_.clear();
    // All links are detached before the first one is told, so no handler can reach this dying
    // source through another of its links.
    for (TDataLink* link : links) link->source_ = nullptr;
    for (TDataLink* link : links) link->ActiveChanged();
}

void TDataSource::SetDataSet(TDataSet* dataSet) {
    if (dataSet == dataSet_) return;
    if (dataSet_) {
        auto& sources = dataSet_->sources_;
        sources.erase(std::remove(sources.begin(), sources.end(), this), sources.end());
    }
    dataSet_ = dataSet;
    if (dataSet_) dataSet_->sources_.push_back(this);
    // Changing the dataset is reported to the links as ActiveChanged, even when both datasets are
    // open, because everything they show has to be read again.
    notify(Event::ActiveChanged, nullptr, 0);
}

TDataSetState TDataSource::State() const { return dataSet_ ? dataSet_->State() : dsInactive; }

void TDataSource::notify(Event event, TField* field, int distance) {
    // A handler may attach or detach links; only links still attached hear it.
    std::vector<TDataLink*> links = links_;
    for (TDataLink* link : links) {
        // The pointer is only compared, not followed, so a link destroyed by an earlier handler is
        // skipped without being touched.
        if (std::find(links_.begin(), links_.end(), link) == links_.end()) continue;
        switch (event) {
        case Event::ActiveChanged: link->ActiveChanged(); break;
        case Event::DataSetChanged: link->DataSetChanged(); break;
        case Event::RecordChanged: link->RecordChanged(field); break;
        case Event::Scrolled: link->DataSetScrolled(distance); break;
        case Event::EditingChanged: link->EditingChanged(); break;
        }
    }
}

// ---- datasets ------------------------------------------------------------------------------

namespace {

// Reads the FieldDefs collection of a layout and replaces the definitions the dataset had. They
// last until the dataset is opened, when Open() rebuilds the list from the actual columns.
void readFieldDefs(TDataSet* self, const TLayoutValue& v, TReader& r) {
    static const std::pair<const char*, TFieldType> types[] = {
        {"ftUnknown", ftUnknown}, {"ftString", ftString},   {"ftWideString", ftWideString},
        {"ftInteger", ftInteger}, {"ftAutoInc", ftAutoInc}, {"ftFloat", ftFloat},
        {"ftMemo", ftMemo},       {"ftWideMemo", ftWideMemo}, {"ftBlob", ftBlob}};
    if (v.kind != TLayoutValue::Collection) r.Error("Invalid property value: collection expected");
    TFieldDefs* defs = self->FieldDefs();
    defs->Clear();
    for (const TLayoutItem& item : v.items) {
        TFieldDef def;
        for (const TLayoutProperty& p : item.properties) {
            if (SameText(p.name, "Name")) {
                def.Name = detail::LayoutString(p.value, r);
            } else if (SameText(p.name, "Size")) {
                def.Size = detail::LayoutInt(p.value, r);
            } else if (SameText(p.name, "DataType")) {
                String id = detail::LayoutIdent(p.value, r);
                bool found = false;
                for (auto& [name, type] : types)
                    if (SameText(name, id)) {
                        def.DataType = type;
                        found = true;
                    }
                if (!found) r.Error("Invalid property value '" + id + "'");
            } else {
                r.Error("Property " + p.name + " does not exist in TFieldDef");
            }
        }
        defs->Add(def.Name, def.DataType, def.Size);
    }
}

}  // namespace

const TClassInfo& TDataSet::StaticClassInfo() {
    static const TClassInfo info =
        ClassBuilder<TDataSet, TComponent>("TDataSet").custom("FieldDefs", readFieldDefs).build();
    return info;
}

TDataSet::TDataSet(TComponent* AOwner) : TComponent(AOwner), snapshot_(std::make_unique<TDataSetSnapshot>()) {}

TDataSet::~TDataSet() {
    // The list is taken over first, so handlers running below find no sources on this dataset.
    // Each source is then cut loose before it notifies, and its links see it as inactive.
    std::vector<TDataSource*> sources = std::move(sources_);
    sources_.clear();
    for (TDataSource* s : sources) {
        s->dataSet_ = nullptr;
        s->notify(TDataSource::Event::ActiveChanged, nullptr, 0);
    }
}

void TDataSet::SetActive(bool value) {
    if (value) Open();
    else Close();
}

// Loads a new snapshot, matches its columns to TField objects and stands on the first row. Opening
// an open dataset does nothing, so fresh data needs a Close() first.
void TDataSet::Open() {
    if (Active()) return;
    auto fresh = std::make_unique<TDataSetSnapshot>();
    // Fills a separate snapshot, so an exception here leaves the dataset closed with its fields
    // and state as they were.
    InternalOpen(*fresh);
    snapshot_ = std::move(fresh);

    // TField objects outlive Close() and are reused by name, so pointers to them stay valid across
    // a reopen. An index of -1 marks a field not yet matched to a column; one that stays at -1 is
    // refused by checkedField().
    for (auto& f : allFields_) f->index_ = -1;
    fields_.clear();
    fieldDefs_.Clear();
    for (int i = 0; i < snapshot_->columnCount(); ++i) {
        const ColumnInfo& c = snapshot_->columns[i];
        TField* field = nullptr;
        // Only unmatched fields qualify, so two columns both named "ID" get two separate TField
        // objects. FindField() then returns the first of them.
        for (auto& f : allFields_)
            if (f->index_ < 0 && SameText(f->name_, c.name)) {
                field = f.get();
                break;
            }
        if (!field) {
            allFields_.push_back(std::unique_ptr<TField>(new TField(this, c.name)));
            field = allFields_.back().get();
        }
        // The match ignores case, so the spelling is taken over from the column.
        field->name_ = c.name;
        field->type_ = c.type;
        field->size_ = c.size;
        field->readOnly_ = c.readOnly;
        field->index_ = i;
        fields_.push_back(field);
        fieldDefs_.Add(c.name, c.type, c.size);
    }

    state_ = dsBrowse;
    const bool empty = snapshot_->rows.empty();
    // current_ counts from 0, and -1 means there is no current row.
    current_ = empty ? -1 : 0;
    bof_ = true;
    eof_ = empty;
    modified_ = false;
    notify(TDataSource::Event::ActiveChanged);
}

// Discards a pending edit or new row without posting it, unlike the navigation methods, which go
// through checkBrowseMode().
void TDataSet::Close() {
    if (!Active()) return;
    state_ = dsInactive;
    snapshot_ = std::make_unique<TDataSetSnapshot>();
    // Fields held elsewhere now fail in checkedField() instead of reading a row that is gone.
    for (TField* f : fields_) f->index_ = -1;
    fields_.clear();
    current_ = -1;
    bof_ = eof_ = true;
    modified_ = false;
    InternalClose();
    notify(TDataSource::Event::ActiveChanged);
}

void TDataSet::checkActive() const {
    if (!Active()) Error(SDataSetClosed);
}

// Ends a pending edit before the row changes: a modified one is posted, an untouched one
// cancelled, which also removes a new row nobody filled in. If Post() raises, the caller stops
// before it has changed position or flags. The row count can change here, so callers read it
// afterwards.
void TDataSet::checkBrowseMode() {
    if (state_ != dsEdit && state_ != dsInsert) return;
    if (modified_) Post();
    else Cancel();
}

// Callers set bof_ and eof_ first, because the notification runs handlers that may ask for them.
// The distance is signed: from row 7 to row 4 it is -3. Staying on the same row notifies nobody.
void TDataSet::moveTo(int row) {
    if (row == current_) return;
    int distance = row - current_;
    current_ = row;
    notify(TDataSource::Event::Scrolled, nullptr, distance);
}

void TDataSet::First() {
    checkActive();
    checkBrowseMode();
    bof_ = true;
    eof_ = snapshot_->rows.empty();
    if (!eof_) moveTo(0);
}

void TDataSet::Last() {
    checkActive();
    checkBrowseMode();
    eof_ = true;
    bof_ = snapshot_->rows.empty();
    if (!bof_) moveTo(static_cast<int>(snapshot_->rows.size()) - 1);
}

void TDataSet::Next() {
    checkActive();
    checkBrowseMode();
    const int n = static_cast<int>(snapshot_->rows.size());
    if (n == 0) {
        bof_ = eof_ = true;
    } else if (current_ >= n - 1) {
        // Trying to go past the last row sets Eof but keeps the row. With 3 rows, the third Next()
        // is the one that sets it, so a loop until Eof visits each row once.
        eof_ = true;
    } else {
        bof_ = eof_ = false;
        moveTo(current_ + 1);
    }
}

void TDataSet::Prior() {
    checkActive();
    checkBrowseMode();
    const int n = static_cast<int>(snapshot_->rows.size());
    if (n == 0) {
        bof_ = eof_ = true;
    } else if (current_ <= 0) {
        bof_ = true;
    } else {
        bof_ = eof_ = false;
        moveTo(current_ - 1);
    }
}

// Moves as far as the rows allow and returns the signed distance actually covered. Bof or Eof is
// set only when the move was cut short; landing exactly on the first or last row leaves it clear.
int TDataSet::MoveBy(int distance) {
    checkActive();
    checkBrowseMode();
    const int n = static_cast<int>(snapshot_->rows.size());
    if (n == 0) {
        bof_ = eof_ = true;
        return 0;
    }
    if (distance == 0) return 0;
    // Widened so that a huge distance cannot overflow the sum before it is clamped.
    long long target = static_cast<long long>(current_) + distance;
    target = std::clamp<long long>(target, 0, n - 1);
    const int moved = static_cast<int>(target) - current_;
    if (distance > 0) {
        // With 10 rows and current_ at 7, a distance of 5 gives target 12, clamped to 9; moved is
        // 2, less than 5, so Eof is set.
        eof_ = moved < distance;
        bof_ = false;
    } else {
        // Both numbers are negative here: from row 2 by -5 the target is clamped to 0, moved is
        // -2, and -2 > -5 sets Bof.
        bof_ = moved > distance;
        eof_ = false;
    }
    moveTo(static_cast<int>(target));
    return moved;
}

void TDataSet::SetRecNo(int value) {
    checkActive();
    checkBrowseMode();
    const int n = static_cast<int>(snapshot_->rows.size());
    if (n == 0) return;
    bof_ = eof_ = false;
    // Record numbers count from 1 and are clamped: with 4 rows, 9 goes to the last row and 0 to
    // the first.
    moveTo(std::clamp(value - 1, 0, n - 1));
}

// Searches from the first row on, wherever the current row is, and stops at the first match.
// Without a match the position and the Bof and Eof flags stay as they are, though a pending edit
// has already been posted or cancelled. An unknown field name raises.
bool TDataSet::Locate(const String& fieldName, const String& value, TLocateOptions options) {
    checkActive();
    checkBrowseMode();
    const int column = FieldByName(fieldName)->index_;
    const bool noCase = options & loCaseInsensitive;
    const bool partial = options & loPartialKey;
    const int n = static_cast<int>(snapshot_->rows.size());
    for (int r = 0; r < n; ++r) {
        std::string_view text = snapshot_->cell(r, column).bytes;
        if (partial) {
            if (text.size() < value.size()) continue;
            // The prefix is cut by bytes, not characters, to the length of the searched value:
            // "Ber" finds "Berlin", and shorter cells were skipped above.
            text = text.substr(0, value.size());
        }
        bool match = noCase ? SameText(String(text), value) : text == value;
        if (match) {
            bof_ = eof_ = false;
            moveTo(r);
            return true;
        }
    }
    return false;
}

bool TDataSet::Bof() const { return !Active() || snapshot_->rows.empty() || bof_; }

bool TDataSet::Eof() const { return !Active() || snapshot_->rows.empty() || eof_; }

bool TDataSet::IsEmpty() const { return !Active() || snapshot_->rows.empty(); }

int TDataSet::RecordCount() const {
    checkActive();
    int n = static_cast<int>(snapshot_->rows.size());
    // The placeholder row of a pending insert is not a record yet: after Append() on 5 rows the
    // list holds 6 and this still returns 5. DisplayRowCount() does count it.
    return state_ == dsInsert ? n - 1 : n;
}

int TDataSet::RecNo() const { return Active() && current_ >= 0 ? current_ + 1 : 0; }

// Adds a null placeholder at the end of the rows and collects the new values in the edit buffer.
// Nothing reaches InternalPost() until Post().
void TDataSet::Append() {
    checkActive();
    checkBrowseMode();
    TDataSetSnapshot& s = *snapshot_;
    // Remembered for dropPendingRow(), so that Cancel() can return to this row; -1 when the
    // dataset was empty.
    appendedFrom_ = current_;
    s.rows.push_back(nullptr);
    s.buffer.assign(s.columns.size(), Cell{});
    s.written.assign(s.columns.size(), false);
    current_ = static_cast<int>(s.rows.size()) - 1;
    bof_ = eof_ = false;
    modified_ = false;
    state_ = dsInsert;
    notify(TDataSource::Event::EditingChanged);
    notify(TDataSource::Event::DataSetChanged);
}

void TDataSet::Edit() {
    checkActive();
    if (state_ == dsEdit || state_ == dsInsert) return;
    TDataSetSnapshot& s = *snapshot_;
    // With no row to edit, a new one is started, so the state afterwards may be dsInsert rather
    // than dsEdit.
    if (s.rows.empty()) {
        Append();
        return;
    }
    const int n = s.columnCount();
    // Edits work on a copy. The packed row stays untouched, which lets Cancel() simply drop the
    // buffer and lets setFieldValue() compare against the stored value.
    s.buffer.assign(n, Cell{});
    for (int i = 0; i < n; ++i) {
        CellView c = s.cell(current_, i);
        s.buffer[i].type = c.type;
        s.buffer[i].bytes.assign(c.bytes);
    }
    s.written.assign(n, false);
    modified_ = false;
    state_ = dsEdit;
    notify(TDataSource::Event::EditingChanged);
}

void TDataSet::Post() {
    if (state_ != dsEdit && state_ != dsInsert) Error(SNotEditing);
    TDataSetSnapshot& s = *snapshot_;
    // Goes first: if it raises, the buffer and the state survive, and the user can correct the
    // values or cancel.
    InternalPost(s, current_, state_ == dsInsert);
    // The views point into the buffer's cells, so the row must be packed before the buffer is
    // cleared. The row is packed from the buffer as InternalPost() leaves it. The bytes of the
    // replaced row stay in the arena until the snapshot goes.
    std::vector<CellView> views;
    views.reserve(s.buffer.size());
    for (const Cell& c : s.buffer) views.push_back(c.view());
    s.rows[current_] = s.pack(views.data());
    s.buffer.clear();
    s.written.clear();
    modified_ = false;
    state_ = dsBrowse;
    notify(TDataSource::Event::EditingChanged);
    notify(TDataSource::Event::DataSetChanged);
}

void TDataSet::dropPendingRow() {
    TDataSetSnapshot& s = *snapshot_;
    s.rows.pop_back();  // a pending new row is always the last one
    const int n = static_cast<int>(s.rows.size());
    // Returns to the row that was current before Append(). With 5 rows and row 2 current, Append()
    // moves to 5 and this goes back to 2. For a dataset that was empty, n - 1 gives -1, meaning no
    // row.
    current_ = appendedFrom_ >= 0 && appendedFrom_ < n ? appendedFrom_ : n - 1;
    bof_ = eof_ = n == 0;
}

void TDataSet::Cancel() {
    if (state_ != dsEdit && state_ != dsInsert) return;
    // Only an insert has changed the row list; for an edit, dropping the buffer is enough.
    if (state_ == dsInsert) dropPendingRow();
    snapshot_->buffer.clear();
    snapshot_->written.clear();
    modified_ = false;
    state_ = dsBrowse;
    notify(TDataSource::Event::EditingChanged);
    notify(TDataSource::Event::DataSetChanged);
}

void TDataSet::Delete() {
    checkActive();
    // A new row was never posted, so deleting it only cancels the insert and InternalDelete() is
    // not called.
    if (state_ == dsInsert) {
        Cancel();
        return;
    }
    TDataSetSnapshot& s = *snapshot_;
    if (s.rows.empty()) Error(SDataSetEmpty);
    // Runs before any local change, so if it raises, the row and a pending edit are still there.
    InternalDelete(s, current_);
    const bool wasEditing = state_ == dsEdit;
    state_ = dsBrowse;
    s.buffer.clear();
    s.written.clear();
    modified_ = false;
    s.rows.erase(s.rows.begin() + current_);
    const int n = static_cast<int>(s.rows.size());
    // The next row slides into the deleted one's place and becomes current. After deleting the
    // last row the one before it is current, and -1 when none is left.
    if (current_ >= n) current_ = n - 1;
    bof_ = eof_ = n == 0;
    if (wasEditing) notify(TDataSource::Event::EditingChanged);
    notify(TDataSource::Event::DataSetChanged);
}

TField* TDataSet::Fields(int index) const {
    if (index < 0 || index >= FieldCount())
        throw EInvalidOperation("List index out of bounds (" + std::to_string(index) + ")");
    return fields_[index];
}

TField* TDataSet::FindField(const String& name) const {
    for (TField* f : fields_)
        if (SameText(f->name_, name)) return f;
    return nullptr;
}

TField* TDataSet::FieldByName(const String& name) const {
    TField* f = FindField(name);
    if (!f) Error(FormatMessage(SFieldNotFound, name));
    return f;
}

int TDataSet::DisplayRowCount() const { return Active() ? static_cast<int>(snapshot_->rows.size()) : 0; }

// Serves drawing of any visible row without moving the current one. recNo counts from 1 and
// fieldIndex from 0, and anything out of range gives an empty text instead of an exception.
String TDataSet::DisplayText(int recNo, int fieldIndex) const {
    if (!Active() || recNo < 1 || recNo > DisplayRowCount() || fieldIndex < 0 || fieldIndex >= FieldCount())
        return String();
    const TDataSetSnapshot& s = *snapshot_;
    // The row being edited is shown from the buffer, so unposted input is visible; for a new row
    // the buffer is the only place with values.
    if ((state_ == dsEdit || state_ == dsInsert) && recNo - 1 == current_) return s.buffer[fieldIndex].bytes;
    return String(s.cell(recNo - 1, fieldIndex).bytes);
}

// Refuses a field while the dataset is closed, and one whose column was absent from the result at
// the last open.
const TField& TDataSet::checkedField(const TField& field) const {
    if (!Active() || field.index_ < 0) Error(FormatMessage(SFieldNotFound, field.name_));
    return field;
}

String TDataSet::fieldText(const TField& field) const {
    checkedField(field);
    if (current_ < 0) return String();
    const TDataSetSnapshot& s = *snapshot_;
    if (state_ == dsEdit || state_ == dsInsert) return s.buffer[field.index_].bytes;
    return String(s.cell(current_, field.index_).bytes);
}

bool TDataSet::fieldIsNull(const TField& field) const {
    checkedField(field);
    if (current_ < 0) return true;
    const TDataSetSnapshot& s = *snapshot_;
    if (state_ == dsEdit || state_ == dsInsert) return s.buffer[field.index_].type == CellType::Null;
    return s.cell(current_, field.index_).type == CellType::Null;
}

// Writes a value into the edit buffer and marks the column as written; a null pointer means Null.
// The dataset must already be in edit or insert mode, as nothing here starts one.
void TDataSet::setFieldValue(TField& field, const String* value) {
    checkedField(field);
    if (state_ != dsEdit && state_ != dsInsert) Error(SNotEditing);
    if (field.readOnly_) Error(FormatMessage(SFieldReadOnly, field.name_));
    TDataSetSnapshot& s = *snapshot_;
    Cell& c = s.buffer[field.index_];
    // The comparison with the stored value applies only to an edit. A new row has no stored
    // values, so whatever is set there counts as written, even an empty text.
    if (state_ == dsEdit) {
        const CellView stored = s.cell(current_, field.index_);
        if (showsAs(stored, value)) {
            // The text it already shows: the stored value stays, unwritten.
            if (!s.written[field.index_]) return;
            // Setting a changed field back to what it showed restores the exact stored bytes, not
            // the text passed in. If "a\nb" is stored and the input gives back "a\r\nb", the
            // stored line end is kept.
            c.type = stored.type;
            c.bytes.assign(stored.bytes);
            s.written[field.index_] = false;
            // Once no written column is left, the edit counts as unmodified and checkBrowseMode()
            // cancels it instead of posting.
            modified_ = std::find(s.written.begin(), s.written.end(), true) != s.written.end();
            notify(TDataSource::Event::RecordChanged, &field);
            return;
        }
    }
    if (value) {
        c.type = CellType::Text;
        // A longer text is shortened without an error; a size of 0 means no limit.
        c.bytes = field.size_ > 0 ? Utf8Left(*value, static_cast<std::size_t>(field.size_)) : *value;
    } else {
        c.type = CellType::Null;
        c.bytes.clear();
    }
    s.written[field.index_] = true;
    modified_ = true;
    notify(TDataSource::Event::RecordChanged, &field);
}

void TDataSet::notify(TDataSource::Event event, TField* field, int distance) {
    // Works on a copy because a handler may attach, detach or destroy sources. Each one is looked
    // up in the live list again before it is called.
    std::vector<TDataSource*> sources = sources_;
    for (TDataSource* s : sources)
        if (std::find(sources_.begin(), sources_.end(), s) != sources_.end()) s->notify(event, field, distance);
}
