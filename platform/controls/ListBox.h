// A list of texts, one a row, of which the user selects one.
//
// Layout:
//     object ListBox1: TListBox
//       ItemHeight = 12
//       Items.Strings = ( 'a' 'b' )
//       Sorted = True
//       OnClick = ListBox1Click
//     end
//
// Items holds the rows in the order shown; any change of it (Add, Clear,
// SetText, which splits at CR, LF or CR LF) shows at once and leaves no row
// selected. With Sorted the list keeps its items in ascending order as a
// Chinese reader sorts a list of names: by the pinyin of the characters
// (the Chinese collation, whatever the process's own locale), rows that
// collate alike staying in the order they came in.
//
// OnClick runs when the user selects a row: a left press on a row (also on
// the row already selected) or a move of the selection by the keyboard. It
// does not run when the program sets ItemIndex, so a row is always selected
// while OnClick runs.
#pragma once

#include "platform/controls/Controls.h"

#include <memory>

class TListBox : public TWinControl {
    DECLARE_CLASS_INFO()
public:
    explicit TListBox(TComponent* AOwner);
    ~TListBox() override;

    TStrings& Items();
    TStrings* ItemsObject() { return &Items(); }
    // The selected row, -1 when none is.
    int ItemIndex() const;
    // Selects a row (scrolled into view); outside 0 .. Count - 1 none.
    void SetItemIndex(int value);
    bool Sorted() const { return sorted_; }
    void SetSorted(bool value);
    // Height of a row in pixels.
    int ItemHeight() const { return itemHeight_; }
    void SetItemHeight(int value);
    // The row at a point of the control, -1 when there is none.
    int ItemAtPos(const TPoint& pos) const;
    // The rectangle of a row in the control's coordinates; empty when it is
    // not on the screen.
    TRect ItemRect(int index) const;

    // Platform use.
    struct ListImpl;

protected:
    void FontChanged() override;
    void ColorChanged() override;

private:
    void itemsChanged();
    std::unique_ptr<ListImpl> list_;
    bool sorted_ = false;
    int itemHeight_ = 13;
};
