// Labels, push buttons, text inputs, drop-down lists, memos, check boxes and
// list boxes.
//
// Where the related parts live: the access-key rule of captions
// (ShownCaption) and the inputs' palette in Controls.cpp (QtControls.h); an
// edit's style bits (ES_*) in platform/shell/Windows.h, its handle in
// platform/shell/WindowHandles; bitmap and speed buttons in Buttons.h; the
// list box's view and its Chinese sort order in ListBox.cpp.
#pragma once

#include "platform/controls/Controls.h"
#include "platform/shell/Windows.h"

#include <memory>

// A caption drawn on its parent. With AutoSize (the default) it takes the
// size of its text; Transparent leaves the parent's background showing. A
// single '&' marks the access key and is not drawn ("&&" draws one '&').
class TLabel : public TGraphicControl {
    DECLARE_CLASS_INFO()
public:
    explicit TLabel(TComponent* AOwner);
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool value);
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool value);
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment value);
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool value);

protected:
    void AdjustSize() override;
    void TextChanged() override;
    void FontChanged() override;

private:
    bool autoSize_ = true;
    bool transparent_ = false;
    bool wordWrap_ = false;
    TAlignment alignment_ = taLeftJustify;
};

// A push button. Clicking it in a modal form with a ModalResult other than
// mrNone ends the modal display with that result. Enter presses the Default
// button (or the focused button), Esc the Cancel button.
class TButton : public TWinControl {
    DECLARE_CLASS_INFO()
public:
    explicit TButton(TComponent* AOwner);
    TModalResult ModalResult() const { return modalResult_; }
    void SetModalResult(TModalResult value) { modalResult_ = value; }
    bool Default() const { return default_; }
    void SetDefault(bool value);
    bool Cancel() const { return cancel_; }
    void SetCancel(bool value) { cancel_ = value; }
    // Presses the button: sets the form's modal result, then runs OnClick.
    void Click() override;

protected:
    void TextChanged() override;

private:
    TModalResult modalResult_ = mrNone;
    bool default_ = false;
    bool cancel_ = false;
};

// ---- inputs -----------------------------------------------------------------------

// A one-line text input. The user's typing, pasting and deleting change Text
// and run OnChange; so does SetText with a different text.
class TEdit : public TWinControl {
    DECLARE_CLASS_INFO()
public:
    explicit TEdit(TComponent* AOwner);
    ~TEdit() override;

    String Text() const;
    // Shows the text exactly as given: MaxLength and ES_NUMBER limit typing only.
    void SetText(const String& value);
    void Clear() { SetText(String()); }
    // The most characters the user can type (0: no limit).
    int MaxLength() const { return maxLength_; }
    void SetMaxLength(int value);
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool value);
    // bsSingle (the default): a sunken frame around the text; bsNone: none,
    // the text uses the whole input.
    TBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TBorderStyle value);
    void SelectAll();

    // The input's window handle for GetWindowLongA / SetWindowLongA with
    // GWL_STYLE (the ES_* and WS_* bits of Windows.h); valid while the input
    // exists. ES_NUMBER restricts typing to the digits 0 to 9; text that the
    // program sets is shown unchanged. ES_READONLY follows ReadOnly. The
    // other bits are kept as they are set.
    HWND Handle() const { return handle_; }
    long Style() const { return style_; }
    void SetStyle(long value);

    TNotifyEvent OnChange;

protected:
    // Runs OnChange.
    virtual void Change();
    void FontChanged() override;
    void ColorChanged() override;

private:
    struct EditImpl;
    std::unique_ptr<EditImpl> edit_;
    int maxLength_ = 0;
    bool readOnly_ = false;
    TBorderStyle borderStyle_ = bsSingle;
    long style_ = WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL;
    HWND handle_ = 0;
};

enum TComboBoxStyle { csDropDown, csSimple, csDropDownList };

// A drop-down list. csDropDown: the user may type any text or pick an item;
// csDropDownList: only the items can be picked. Items in layouts:
// Items.Strings = ( 'a' 'b' ). Text need not be one of the items.
class TComboBox : public TWinControl {
    DECLARE_CLASS_INFO()
public:
    explicit TComboBox(TComponent* AOwner);
    ~TComboBox() override;

    String Text() const;
    // With csDropDown any text; with csDropDownList the matching item (by
    // exact text) is picked, or none.
    void SetText(const String& value);
    TStrings& Items();
    TStrings* ItemsObject() { return &Items(); }
    // The picked item, -1 when the text is not the picked item's.
    int ItemIndex() const;
    void SetItemIndex(int value);
    // Rows shown when the list drops down.
    int DropDownCount() const { return dropDownCount_; }
    void SetDropDownCount(int value);
    TComboBoxStyle Style() const { return style_; }
    void SetStyle(TComboBoxStyle value);
    // Kept for layouts; the list's rows take the font's height.
    int ItemHeight() const { return itemHeight_; }
    void SetItemHeight(int value) { itemHeight_ = value; }

    // The user changed the text: by typing or by picking an item.
    TNotifyEvent OnChange;
    // OnClick (of TControl) runs when the user picks an item.

protected:
    virtual void Change();
    void FontChanged() override;
    void ColorChanged() override;

private:
    struct ComboImpl;
    std::unique_ptr<ComboImpl> combo_;
    int dropDownCount_ = 8;
    int itemHeight_ = 13;
    TComboBoxStyle style_ = csDropDown;
};

enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

// A multi-line text input: Enter starts a new line. Lines holds its lines
// (layouts: Lines.Strings = ( ... )); Text is its whole content with every
// line end as CR LF and no line end added after the last line.
class TMemo : public TWinControl {
    DECLARE_CLASS_INFO()
public:
    explicit TMemo(TComponent* AOwner);
    ~TMemo() override;

    String Text() const;
    // Line ends may be CR LF, LF or CR; a final line end leaves an empty last line.
    void SetText(const String& value);
    void Clear() { SetText(String()); }
    // Kept in step with the content both ways.
    TStrings& Lines();
    TStrings* LinesObject() { return &Lines(); }
    // Long lines wrap at the input's width (the default); off: they scroll.
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool value);
    TScrollStyle ScrollBars() const { return scrollBars_; }
    void SetScrollBars(TScrollStyle value);
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool value);

    // The content changed, by the user or by the program.
    TNotifyEvent OnChange;

protected:
    virtual void Change();
    void FontChanged() override;
    void ColorChanged() override;

private:
    struct MemoImpl;
    std::unique_ptr<MemoImpl> memo_;
    bool wordWrap_ = true;
    TScrollStyle scrollBars_ = ssNone;
    bool readOnly_ = false;
};

// A check box with its caption at the right. OnClick runs when the user
// toggles it and when the program sets Checked to a different value, unless
// ClicksDisabled is on: then setting Checked changes only the tick.
class TCheckBox : public TWinControl {
    DECLARE_CLASS_INFO()
public:
    explicit TCheckBox(TComponent* AOwner);
    bool Checked() const { return checked_; }
    void SetChecked(bool value);
    bool ClicksDisabled() const { return clicksDisabled_; }
    void SetClicksDisabled(bool value) { clicksDisabled_ = value; }

protected:
    void TextChanged() override;

private:
    void toggledByUser(bool value);
    bool checked_ = false;
    bool clicksDisabled_ = false;
};

// ---- list boxes -------------------------------------------------------------------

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
