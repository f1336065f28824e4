// TSelectPY: the pinyin-initial name picker. The user types the pinyin
// initials of the first characters of a name; the dialog lists the contacts'
// names that have them, and the name picked in either list is handed to the
// contacts window through PickedName.
#pragma once

#include "app/NeoForm.h"
#include "platform/controls/Buttons.h"

class TSelectPY : public TNorvexForm {
    DECLARE_CLASS_INFO()
public:
    explicit TSelectPY(TComponent* AOwner) : TNorvexForm(AOwner) {}

    TPanel* Panel1 = nullptr;
    TPanel* Panel3 = nullptr;
    TListBox* ListBox1 = nullptr;
    TPanel* Panel4 = nullptr;
    TLabel* Label1 = nullptr;
    TEdit* Edit1 = nullptr;
    TLabel* Label2 = nullptr;
    TLabel* Label3 = nullptr;
    TListBox* ListBox2 = nullptr;
    TPanel* Panel2 = nullptr;
    TBitBtn* BitBtn1 = nullptr;
    TBitBtn* BitBtn2 = nullptr;

    void FormCreate(TObject* Sender);
    void Edit1Change(TObject* Sender);
    void ListBox1Click(TObject* Sender);
    void ListBox2Click(TObject* Sender);
};

// The most recently created picker.
extern TSelectPY* SelectPY;
// The name last picked in either list; empty until the first pick, kept
// across openings of the picker for the whole run.
extern String PickedName;

// The pinyin initial ('A' to 'Z', no 'I', 'U' or 'V') of one GBK double-byte
// character given as its two bytes, or 0 when its code lies outside the
// level-1 zone B0A1..D7F9 of GB2312.
char PinYinInitial(const std::string& Character);

// The names of List, in their order, that match Pattern, joined by a single
// CR. Both are read as GBK bytes: pattern byte j is "?" (any character) or
// a letter that must be the initial of the name's j-th byte pair (bytes past
// the name's end count as 0); a to z match as A to Z.
String FilterByInitials(const TStrings& List, const String& Pattern);
