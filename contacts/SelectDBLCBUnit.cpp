/*
 * Describes the category picker to the class registry, so that reading its stored layout creates
 * the dialog's components and fills the four pointers by name.
 */
#include "contacts/SelectDBLCBUnit.h"

TSelectDBLCBForm* SelectDBLCBForm = nullptr;

const TClassInfo& TSelectDBLCBForm::StaticClassInfo() {
    using F = TSelectDBLCBForm;
    // A layout component without a field entry here is still created, but no pointer of the form
    // is set to it.
    static const TClassInfo info = ClassBuilder<F, TNorvexForm>("TSelectDBLCBForm")
                                       .layout("SelectDBLCBUnit.dfm")
                                       .field("Label1", &F::Label1)
                                       .field("DBLookupComboBox1", &F::DBLookupComboBox1)
                                       .field("BitBtn1", &F::BitBtn1)
                                       .field("BitBtn2", &F::BitBtn2)
                                       .build();
    return info;
}
static const bool registered = RegisterClass(TSelectDBLCBForm::StaticClassInfo());
