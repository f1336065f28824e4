// The lookup box over a non-editable QComboBox that mirrors the dataset's
// rows; a data link keeps the mirror up to date and the list's browsing in
// step with the dataset's current row.
#include "platform/dbcontrols/DBLookupComboBox.h"

#include "platform/controls/QtControls.h"
#include "platform/graphics/QtGraphics.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QElapsedTimer>

#include <vector>

namespace {

// A longer gap than this between typed characters starts a new search; a gap of exactly 2000 ms
// still continues the old one.
constexpr qint64 searchPauseMs = 2000;

class LookupWidget;

}  // namespace

// Index i in keys, in texts and in the box stands for the dataset's row i + 1. refill rebuilds the
// three together, so code that changes one must change the others.
struct TDBLookupComboBox::LookupImpl : TDataLink {
    explicit LookupImpl(TDBLookupComboBox* owner) : self(owner) {}

    TDBLookupComboBox* self;
    QComboBox* box = nullptr;
    // The rows of the dataset: key text and shown text.
    std::vector<String> keys;
    std::vector<String> texts;
    bool syncing = false;  // the program moves the list: no browsing, no choice
    QString search;
    QElapsedTimer lastKey;

    void ActiveChanged() override { refill(false); }
    void DataSetChanged() override { refill(false); }
    void RecordChanged(TField*) override { refill(false); }
    void DataSetScrolled(int) override { highlightCurrentRow(); }

    // The field a name stands for in the open dataset, -1 when there is none
    // or the dataset is closed; with check, a missing one raises the error.
    int fieldIndex(const String& name, bool check) const {
        TDataSet* ds = DataSet();
        if (!ds || !ds->Active() || name.empty()) return -1;
        TField* f = check ? ds->FieldByName(name) : ds->FindField(name);
        return f ? f->Index() : -1;
    }

    // Splits the list field names at semicolons and picks one by index, held to the last entry:
    // "ID; Name" gives "Name" for index 1 and also for index 5. With no list field the key field
    // is shown. The <= in the loop lets even an empty string yield one entry, so fields.size() - 1
    // cannot wrap around.
    String shownField() const {
        const String& names = self->listField_.empty() ? self->keyField_ : self->listField_;
        std::vector<String> fields;
        size_t start = 0;
        while (start <= names.size()) {
            size_t end = names.find(';', start);
            if (end == String::npos) end = names.size();
            fields.push_back(Trim(names.substr(start, end - start)));
            start = end + 1;
        }
        return fields[std::clamp<size_t>(static_cast<size_t>(std::max(self->listFieldIndex_, 0)), 0, fields.size() - 1)];
    }

    // The property setters pass check as true, so a wrong name raises an error on an open dataset;
    // data notifications pass false and get an empty list instead. Both fields are looked up
    // before anything is cleared, so an error leaves the old rows in place.
    void refill(bool check) {
        const int key = fieldIndex(self->keyField_, check);
        const int shown = fieldIndex(shownField(), check);
        keys.clear();
        texts.clear();
        if (key >= 0 && shown >= 0) {
            TDataSet* ds = DataSet();
            for (int r = 1; r <= ds->DisplayRowCount(); ++r) {
                keys.push_back(ds->DisplayText(r, key));
                texts.push_back(ds->DisplayText(r, shown));
            }
        }
        // Filling an empty QComboBox makes its first item current. showKey then puts the selection
        // back on the key's row, or on none.
        syncing = true;
        box->clear();
        for (const String& t : texts) box->addItem(QString::fromUtf8(t));
        syncing = false;
        showKey();
    }

    // Compares display text and returns the first match, so with duplicate keys the earliest row
    // wins. A null key matches no row, not even one whose key text is empty.
    int rowOfKey() const {
        if (self->keyIsNull_) return -1;
        for (size_t i = 0; i < keys.size(); ++i)
            if (keys[i] == self->keyValue_) return static_cast<int>(i);
        return -1;
    }

    // Index -1 leaves the box blank when the key has no row.
    void showKey() {
        syncing = true;
        box->setCurrentIndex(rowOfKey());
        syncing = false;
    }

    bool listVisible() const { return box->view()->isVisible(); }

    void highlightCurrentRow() {
        TDataSet* ds = DataSet();
        if (!listVisible() || !ds || !ds->Active()) return;
        // Keeps the highlight from coming back through browse and moving the dataset again. Record
        // 3 is row 2 of the list.
        syncing = true;
        box->view()->setCurrentIndex(box->model()->index(ds->RecNo() - 1, 0));
        syncing = false;
    }

    bool hasRows() const {
        TDataSet* ds = DataSet();
        return ds && ds->Active() && !texts.empty();
    }

    // Before the list drops down: the keyed row, or the first, becomes current.
    void aboutToDrop() {
        if (!hasRows()) return;
        const int row = rowOfKey();
        if (row < 0) DataSet()->First();
        else DataSet()->SetRecNo(row + 1);
    }

    // Highlighting a row moves the dataset but leaves the key value alone, so closing the list
    // without a choice keeps the old key.
    void browse(int row) {
        if (syncing || !listVisible() || !hasRows() || row < 0) return;
        DataSet()->SetRecNo(row + 1);
    }

    // The dataset moves and the key is stored before callClick, so a click handler sees both the
    // chosen record and the new key. showKey is needed because a typed search gets here without
    // having moved the box.
    void choose(int row) {
        if (syncing || !hasRows() || row < 0 || row >= static_cast<int>(keys.size())) return;
        DataSet()->SetRecNo(row + 1);
        self->keyValue_ = keys[row];
        self->keyIsNull_ = false;
        showKey();
        self->Internal().callClick();
    }

    // A typed character on the closed box; true when it was used.
    bool searchKey(QKeyEvent* e) {
        // Ctrl and Alt combinations are left to the combo box.
        if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
        // Both keys drop the search text, but Escape is still passed on to the combo box.
        if (e->key() == Qt::Key_Backspace || e->key() == Qt::Key_Escape) {
            search.clear();
            return e->key() == Qt::Key_Backspace;
        }
        const QString typed = e->text();
        // Arrow keys and Enter carry no printable text, so they go on to the combo box.
        if (typed.isEmpty() || !typed.front().isPrint()) return false;
        if (lastKey.isValid() && lastKey.elapsed() > searchPauseMs) search.clear();
        lastKey.start();
        // The longer text is kept only if a row starts with it. With rows "Anna" and "Bert",
        // typing b, x, e selects "Bert" at b, drops the x and goes on with "be". The x still
        // counts as used and restarts the pause.
        const QString wanted = search + typed;
        for (size_t i = 0; i < texts.size(); ++i)
            if (QString::fromUtf8(texts[i]).startsWith(wanted, Qt::CaseInsensitive)) {
                search = wanted;
                // Typing further into the row already selected does not choose it again, so no
                // extra click is reported.
                if (static_cast<int>(i) != rowOfKey()) Guarded([this, i] { choose(static_cast<int>(i)); });
                break;
            }
        return true;
    }
};

namespace {

class LookupWidget : public ControlWidget<QComboBox> {
public:
    LookupWidget(TControl* control, TDBLookupComboBox::LookupImpl* lookup)
        : ControlWidget<QComboBox>(control), lookup_(lookup) {}
    // The dataset moves first, while the list is hidden and highlightCurrentRow does nothing; the
    // highlight is therefore set explicitly once the list is open.
    void showPopup() override {
        if (!control()) return;
        Guarded([this] { lookup_->aboutToDrop(); });
        QComboBox::showPopup();
        lookup_->highlightCurrentRow();
    }

protected:
    // A character used by the search is kept from QComboBox, whose own keyboard search would
    // otherwise act on it too.
    void keyPressEvent(QKeyEvent* e) override {
        if (control() && lookup_->searchKey(e)) return;
        QComboBox::keyPressEvent(e);
    }

private:
    // Owned by the control, not by the widget, so both overrides test control() before touching
    // it.
    TDBLookupComboBox::LookupImpl* lookup_;
};

}  // namespace

const TClassInfo& TDBLookupComboBox::StaticClassInfo() {
    static const TClassInfo info = ClassBuilder<TDBLookupComboBox, TWinControl>("TDBLookupComboBox")
                                       .ref("ListSource", &TDBLookupComboBox::SetListSource)
                                       .prop("KeyField", &TDBLookupComboBox::SetKeyField)
                                       .prop("ListField", &TDBLookupComboBox::SetListField)
                                       .prop("ListFieldIndex", &TDBLookupComboBox::SetListFieldIndex)
                                       .prop("DropDownRows", &TDBLookupComboBox::SetDropDownRows)
                                       .build();
    return info;
}

namespace {
// Registers the class during static initialization. The function-local static in StaticClassInfo
// is built on first call, so it is ready whenever this runs.
const bool lookupRegistered = RegisterClass(TDBLookupComboBox::StaticClassInfo());
}

TDBLookupComboBox::TDBLookupComboBox(TComponent* AOwner)
    : TWinControl(AOwner), lookup_(std::make_unique<LookupImpl>(this)) {
    Impl& d = Internal();
    d.width = 145;
    d.height = 21;
    d.color = clWindow;
    // OnClick comes from a choice, not from every mouse click.
    d.style = csCaptureMouse | csSetCaption | csDoubleClicks;
    auto* w = new LookupWidget(this, lookup_.get());
    lookup_->box = w;
    w->setEditable(false);
    w->setMaxVisibleItems(dropDownRows_);
    QPalette pal = w->palette();
    for (QPalette::ColorRole role : {QPalette::Button, QPalette::Base}) pal.setColor(role, QtColorOf(clWindow));
    w->setPalette(pal);
    // highlighted follows the list's browsing, while activated reports a user's choice and is not
    // sent for setCurrentIndex.
    QObject::connect(w, &QComboBox::highlighted, w, [this, w](int row) {
        if (w->control()) Guarded([this, row] { lookup_->browse(row); });
    });
    QObject::connect(w, &QComboBox::activated, w, [this, w](int row) {
        if (w->control()) Guarded([this, row] { lookup_->choose(row); });
    });
    d.attachWidget(w);
    SetTabStop(true);
}

// Detaches in the destructor body, while the fields that refill reads through self still exist.
TDBLookupComboBox::~TDBLookupComboBox() { lookup_->SetDataSource(nullptr); }

TDataSource* TDBLookupComboBox::ListSource() const { return lookup_->DataSource(); }

// With a closed dataset the names are not checked and the list stays empty; ActiveChanged fills it
// later.
void TDBLookupComboBox::SetListSource(TDataSource* value) {
    lookup_->SetDataSource(value);
    lookup_->refill(true);
}

void TDBLookupComboBox::SetKeyField(const String& value) {
    keyField_ = value;
    lookup_->refill(true);
}

void TDBLookupComboBox::SetListField(const String& value) {
    listField_ = value;
    lookup_->refill(true);
}

// Negative values become 0. A value that is too large is stored as given and limited in
// shownField, so it may be set before ListField.
void TDBLookupComboBox::SetListFieldIndex(int value) {
    listFieldIndex_ = std::max(value, 0);
    lookup_->refill(true);
}

// Neither moves the dataset nor runs the click event. A key without a row stays stored and shows
// up once a refill brings a matching row.
void TDBLookupComboBox::SetKeyValue(const String& value) {
    keyValue_ = value;
    keyIsNull_ = false;
    lookup_->showKey();
}

void TDBLookupComboBox::ClearKeyValue() {
    keyValue_.clear();
    keyIsNull_ = true;
    lookup_->showKey();
}

// Reads the mirrored rows, not the box; empty when the key is null or has no row.
String TDBLookupComboBox::Text() const {
    const int row = lookup_->rowOfKey();
    return row < 0 ? String() : lookup_->texts[row];
}

void TDBLookupComboBox::SetDropDownRows(int value) {
    dropDownRows_ = std::max(value, 1);
    lookup_->box->setMaxVisibleItems(dropDownRows_);
}

bool TDBLookupComboBox::ListVisible() const { return lookup_->listVisible(); }

// showPopup is virtual, so this takes the same path through LookupWidget as opening by mouse,
// including the move to the keyed row.
void TDBLookupComboBox::DropDown() { lookup_->box->showPopup(); }

void TDBLookupComboBox::CloseUp() { lookup_->box->hidePopup(); }
