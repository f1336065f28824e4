/*
 * Registers the search dialog and turns its state into a search. OK walks a table that pairs radio
 * buttons with column names and stores the first checked one, together with the typed text, in the
 * global SearchSQL. The date button fills the same input through the date picker. Since the result
 * lives outside the form, it outlasts the dialog.
 */
#include "contacts/SelectUnit.h"

#include "contacts/SelectDateUnit.h"

TSelectForm* SelectForm = nullptr;
TSearchChoice SearchSQL;

const TClassInfo& TSelectForm::StaticClassInfo() {
    using F = TSelectForm;
    // Handlers have to be listed as well as fields: a layout event that names an unlisted method
    // makes reading the layout fail.
    static const TClassInfo info = ClassBuilder<F, TNorvexForm>("TSelectForm")
                                       .layout("SelectUnit.dfm")
                                       .field("Panel1", &F::Panel1)
                                       .field("Panel2", &F::Panel2)
                                       .field("Label1", &F::Label1)
                                       .field("Edit1", &F::Edit1)
                                       .field("sbDate", &F::sbDate)
                                       .field("GroupBox1", &F::GroupBox1)
                                       .field("rbBirth", &F::rbBirth)
                                       .field("rbTel", &F::rbTel)
                                       .field("rbAddr", &F::rbAddr)
                                       .field("rbHome", &F::rbHome)
                                       .field("rbQQ", &F::rbQQ)
                                       .field("rbEmail", &F::rbEmail)
                                       .field("rbHy", &F::rbHy)
                                       .field("rbSeeTime", &F::rbSeeTime)
                                       .field("rbSeeAddr", &F::rbSeeAddr)
                                       .field("rbCa", &F::rbCa)
                                       .field("btOk", &F::btOk)
                                       .field("btCancel", &F::btCancel)
                                       .method("btOkClick", &F::btOkClick)
                                       .method("sbDateClick", &F::sbDateClick)
                                       .build();
    return info;
}
static const bool registered = RegisterClass(TSelectForm::StaticClassInfo());

namespace {

// The search options in the order OK tests them, with the column each searches.
const struct SearchOption {
    // A pointer to member rather than to a button, because the table exists before any form does;
    // btOkClick applies it to the form that was clicked.
    TRadioButton* TSelectForm::*button;
    const char* column;
} searchOptions[] = {
    {&TSelectForm::rbBirth, "出生日期"}, {&TSelectForm::rbTel, "固定电话"},   {&TSelectForm::rbAddr, "目前住址"},
    {&TSelectForm::rbHome, "籍贯"},      {&TSelectForm::rbQQ, "QQ"},          {&TSelectForm::rbEmail, "E-Mail"},
    {&TSelectForm::rbHy, "行业"},        {&TSelectForm::rbSeeTime, "结识时间"}, {&TSelectForm::rbSeeAddr, "结识地点"},
    {&TSelectForm::rbCa, "工作地址"},
};

}  // namespace

void TSelectForm::btOkClick(TObject*) {
    // With no option checked the loop ends without storing, so the previous search stays in
    // SearchSQL.
    for (const SearchOption& option : searchOptions)
        if ((this->*option.button)->Checked()) {
            SearchSQL = {option.column, Edit1->Text()};
            return;
        }
}

void TSelectForm::sbDateClick(TObject*) { SelectDateInto(Edit1); }
