/*
 * Lets the user pick a contact name by typing the pinyin initials of its characters. FormCreate
 * fills ListBox1 with the names from adodm->PersonName, and each change of Edit1 filters them into
 * ListBox2. The filter compares GBK byte pairs with a table of code ranges. A click in either list
 * writes PickedName, which the caller reads after the dialog closes with OK.
 */
#include "contacts/SelectByPinYin.h"

#include "contacts/DataMain.h"

TSelectPY* SelectPY = nullptr;
// A global, not a member, so the choice outlives the dialog object.
String PickedName;

const TClassInfo& TSelectPY::StaticClassInfo() {
    using F = TSelectPY;
    static const TClassInfo info = ClassBuilder<F, TNorvexForm>("TSelectPY")
                                       .layout("SelectByPinYin.dfm")
                                       .field("Panel1", &F::Panel1)
                                       .field("Panel3", &F::Panel3)
                                       .field("ListBox1", &F::ListBox1)
                                       .field("Panel4", &F::Panel4)
                                       .field("Label1", &F::Label1)
                                       .field("Edit1", &F::Edit1)
                                       .field("Label2", &F::Label2)
                                       .field("Label3", &F::Label3)
                                       .field("ListBox2", &F::ListBox2)
                                       .field("Panel2", &F::Panel2)
                                       .field("BitBtn1", &F::BitBtn1)
                                       .field("BitBtn2", &F::BitBtn2)
                                       .method("FormCreate", &F::FormCreate)
                                       .method("Edit1Change", &F::Edit1Change)
                                       .method("ListBox1Click", &F::ListBox1Click)
                                       .method("ListBox2Click", &F::ListBox2Click)
                                       .build();
    return info;
}
static const bool registered = RegisterClass(TSelectPY::StaticClassInfo());

namespace {

// The level-1 zone of GB2312 is ordered by pinyin: each initial owns one
// range of codes, in ascending order, without gap or overlap.
struct InitialRange {
    char letter;
    // Both ends are inclusive, and a code is the first byte times 256 plus the second.
    unsigned first, last;
};

// I, U and V have no range because no pinyin syllable begins with them, so typing one of them
// matches no character.
const InitialRange initialRanges[] = {
    {'A', 0xB0A1, 0xB0C4}, {'B', 0xB0C5, 0xB2C0}, {'C', 0xB2C1, 0xB4ED}, {'D', 0xB4EE, 0xB6E9},
    {'E', 0xB6EA, 0xB7A1}, {'F', 0xB7A2, 0xB8C0}, {'G', 0xB8C1, 0xB9FD}, {'H', 0xB9FE, 0xBBF6},
    {'J', 0xBBF7, 0xBFA5}, {'K', 0xBFA6, 0xC0AB}, {'L', 0xC0AC, 0xC2E7}, {'M', 0xC2E8, 0xC4C2},
    {'N', 0xC4C3, 0xC5B5}, {'O', 0xC5B6, 0xC5BD}, {'P', 0xC5BE, 0xC6D9}, {'Q', 0xC6DA, 0xC8BA},
    {'R', 0xC8BB, 0xC8F5}, {'S', 0xC8F6, 0xCBF9}, {'T', 0xCBFA, 0xCDD9}, {'W', 0xCDDA, 0xCEF3},
    {'X', 0xCEF4, 0xD1B8}, {'Y', 0xD1B9, 0xD4D0}, {'Z', 0xD4D1, 0xD7F9},
};

// Byte i of a text, unsigned; 0 past its end.
unsigned byteAt(const std::string& text, std::size_t i) {
    // The cast matters where char is signed: byte 0xB0 would otherwise come out negative and spoil
    // the code.
    return i < text.size() ? static_cast<unsigned char>(text[i]) : 0u;
}

char initialOfCode(unsigned code) {
    // The code 0xCDF5 (王) lies between 0xCDDA and 0xCEF3 and gives 'W'. A code outside the table
    // gives 0.
    for (const InitialRange& r : initialRanges)
        if (code >= r.first && code <= r.last) return r.letter;
    return 0;
}

// Only ASCII letters change, whatever the locale; other bytes pass through as they are.
char foldToUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

char PinYinInitial(const std::string& Character) {
    // A single-byte text such as "A" gives 0x4100, which lies below every range and so has no
    // initial.
    return initialOfCode(byteAt(Character, 0) * 256 + byteAt(Character, 1));
}

// Pattern position j is checked against bytes 2j and 2j+1 of the name, so positions line up for
// names made of two-byte characters. "wx" passes 王小明, as 王 gives W and 小 (0xD0A1) gives X; the
// pattern need only cover the beginning. A letter beyond the end of the name meets a zero pair and
// fails.
String FilterByInitials(const TStrings& List, const String& Pattern) {
    const std::string pattern = ToGBK(Pattern);
    String result;
    const int count = List.Count();
    for (int i = 0; i < count; ++i) {
        const String& name = List[i];
        bool passes = true;
        if (!pattern.empty()) {
            const std::string bytes = ToGBK(name);
            for (std::size_t j = 0; j < pattern.size() && passes; ++j) {
                // A '?' accepts anything at its position, even past the end of the name.
                if (pattern[j] == '?') continue;
                const char wanted = foldToUpper(pattern[j]);
                const char pair[2] = {static_cast<char>(byteAt(bytes, 2 * j)), static_cast<char>(byteAt(bytes, 2 * j + 1))};
                // A code without initial gives 0, which no typed character equals.
                passes = wanted != 0 && wanted == PinYinInitial(std::string(pair, 2));
            }
        }
        if (!passes) continue;
        // The separator goes between names only, so the list gets no empty last line.
        if (result.empty()) {
            result = name;
        } else {
            result += '\r';
            result += name;
        }
    }
    return result;
}

void TSelectPY::FormCreate(TObject* Sender) {
    TNorvexForm::FormCreate(Sender);
    ListBox1->Items().Clear();
    TADODataSet* names = adodm->PersonName;
    const int count = names->RecordCount();
    // The field stays the same object while the dataset moves.
    TField* name = count > 0 ? names->FieldByName("姓名") : nullptr;
    // Reads from the current row on without calling First. It therefore relies on the dataset
    // standing on its first row, which the First at the end restores for the next dialog.
    for (int i = 0; i < count; ++i) {
        ListBox1->Items().Add(name->AsString());
        names->Next();
    }
    // Edit1Change reads the items in this order, so the filtered names come out sorted too.
    ListBox1->SetSorted(true);
    names->First();
}

void TSelectPY::Edit1Change(TObject*) {
    // Replaces the whole list at each keystroke. An empty pattern lets every name through.
    ListBox2->Items().SetText(FilterByInitials(ListBox1->Items(), Edit1->Text()));
}

void TSelectPY::ListBox1Click(TObject*) {
    const String picked = ListBox1->Items()[ListBox1->ItemIndex()];
    // The filtered names give way to the one picked, so both lists agree on the choice.
    ListBox2->Items().Clear();
    ListBox2->Items().Add(picked);
    PickedName = picked;
}

void TSelectPY::ListBox2Click(TObject*) {
    const String picked = ListBox2->Items()[ListBox2->ItemIndex()];
    Label3->SetCaption(picked);
    PickedName = picked;
}
