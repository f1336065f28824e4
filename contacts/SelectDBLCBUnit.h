// TSelectDBLCBForm: the category picker, a skinned dialog with a lookup list
// that its caller binds to the categories.
#pragma once

#include "app/NeoForm.h"
#include "platform/controls/Buttons.h"
#include "platform/dbcontrols/DBLookupComboBox.h"

class TSelectDBLCBForm : public TNorvexForm {
    DECLARE_CLASS_INFO()
public:
    explicit TSelectDBLCBForm(TComponent* AOwner) : TNorvexForm(AOwner) {}

    TLabel* Label1 = nullptr;
    TDBLookupComboBox* DBLookupComboBox1 = nullptr;
    TBitBtn* BitBtn1 = nullptr;
    TBitBtn* BitBtn2 = nullptr;
};

extern TSelectDBLCBForm* SelectDBLCBForm;
