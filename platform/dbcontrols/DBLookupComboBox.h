// A drop-down list over the rows of a data source's dataset.
//
// Layout:
//     object DBLookupComboBox1: TDBLookupComboBox
//       ListSource = adodm.dsCategory
//       KeyField = 'SmallCate'
//     end
//
// The box holds a key value, null until the user chooses a row. Its text is
// the list-field text of the row whose key field equals the key value, or
// the empty text while no row does (always so while the key is null). The
// list shows the list field of every row of the dataset, in the dataset's
// order, DropDownRows (7) rows at a time.
//
// ListField names the list fields, separated by ';'; when it is empty the key
// field is the only one. ListFieldIndex picks the one whose text the box and
// its list show (0, the first).
//
// The list works on the dataset itself: dropping it down makes the keyed row
// current, or the first row while the key is null; browsing the dropped-down
// list moves the current row; choosing a row (a click in the list, Enter in
// the list, the arrow keys or the wheel on the closed box) makes it current
// and takes its key value, then runs OnClick. Closing the list without a
// choice leaves the current row where the browsing left it. Typed characters
// choose the first row whose list text begins with them, without regard to
// case; characters typed within 2 seconds of each other add up, Backspace and
// Esc start afresh.
#pragma once

#include "platform/controls/Controls.h"
#include "platform/data/DB.h"

#include <memory>

class TDBLookupComboBox : public TWinControl {
    DECLARE_CLASS_INFO()
public:
    explicit TDBLookupComboBox(TComponent* AOwner);
    ~TDBLookupComboBox() override;

    TDataSource* ListSource() const;
    // Field names are checked against an open dataset at once: a missing one
    // raises the dataset's "Field '%s' not found".
    void SetListSource(TDataSource* value);
    const String& KeyField() const { return keyField_; }
    void SetKeyField(const String& value);
    const String& ListField() const { return listField_; }
    void SetListField(const String& value);
    int ListFieldIndex() const { return listFieldIndex_; }
    void SetListFieldIndex(int value);

    bool KeyValueIsNull() const { return keyIsNull_; }
    // The empty text while null.
    const String& KeyValue() const { return keyValue_; }
    void SetKeyValue(const String& value);
    void ClearKeyValue();
    String Text() const;

    int DropDownRows() const { return dropDownRows_; }
    void SetDropDownRows(int value);
    bool ListVisible() const;
    void DropDown();
    void CloseUp();

    struct LookupImpl;

private:
    friend struct LookupImpl;
    std::unique_ptr<LookupImpl> lookup_;
    String keyField_;
    String listField_;
    int listFieldIndex_ = 0;
    String keyValue_;
    bool keyIsNull_ = true;
    int dropDownRows_ = 7;
};
