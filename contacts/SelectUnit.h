// TSelectForm: the search dialog. The user types a value (or picks a date)
// and chooses one of ten columns; OK hands the choice to the contacts window
// through SearchSQL.
#pragma once

#include "app/NeoForm.h"
#include "platform/controls/Buttons.h"
#include "platform/controls/GroupBox.h"
#include "platform/controls/RadioButton.h"

class TSelectForm : public TNorvexForm {
    DECLARE_CLASS_INFO()
public:
    explicit TSelectForm(TComponent* AOwner) : TNorvexForm(AOwner) {}

    TPanel* Panel1 = nullptr;
    TPanel* Panel2 = nullptr;
    TLabel* Label1 = nullptr;
    TEdit* Edit1 = nullptr;
    TSpeedButton* sbDate = nullptr;
    TGroupBox* GroupBox1 = nullptr;
    TRadioButton* rbBirth = nullptr;
    TRadioButton* rbTel = nullptr;
    TRadioButton* rbAddr = nullptr;
    TRadioButton* rbHome = nullptr;
    TRadioButton* rbQQ = nullptr;
    TRadioButton* rbEmail = nullptr;
    TRadioButton* rbHy = nullptr;
    TRadioButton* rbSeeTime = nullptr;
    TRadioButton* rbSeeAddr = nullptr;
    TRadioButton* rbCa = nullptr;
    TBitBtn* btOk = nullptr;
    TBitBtn* btCancel = nullptr;

    void btOkClick(TObject* Sender);
    void sbDateClick(TObject* Sender);
};

extern TSelectForm* SelectForm;

// A chosen search: the contacts whose Column contains Value. Column is always
// one of the search options' fixed column names.
struct TSearchChoice {
    String Column;
    String Value;
    bool Empty() const { return Column.empty(); }
};

// The last search chosen in this run; empty until the first OK with an option.
extern TSearchChoice SearchSQL;
