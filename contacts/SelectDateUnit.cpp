/*
 * Registers the date dialog's layout and fields, and wraps one picking in a single call that
 * creates, shows and frees the dialog.
 */
#include "contacts/SelectDateUnit.h"

#include "platform/text/DateUtils.h"

#include <memory>

TSelectDateForm* SelectDateForm = nullptr;

const TClassInfo& TSelectDateForm::StaticClassInfo() {
    using F = TSelectDateForm;
    static const TClassInfo info = ClassBuilder<F, TNorvexForm>("TSelectDateForm")
                                       .layout("SelectDateUnit.dfm")
                                       .field("MonthCalendar1", &F::MonthCalendar1)
                                       .field("BitBtn1", &F::BitBtn1)
                                       .field("BitBtn2", &F::BitBtn2)
                                       .build();
    return info;
}
static const bool registered = RegisterClass(TSelectDateForm::StaticClassInfo());

void SelectDateInto(TEdit* Target) {
    Application->CreateForm(SelectDateForm);
    // Deletes the dialog on every way out, an exception included; the component destructor also
    // takes it off its owner's list, so the owner does not delete it again.
    std::unique_ptr<TSelectDateForm> dialog(SelectDateForm);
    if (dialog->ShowModal() == mrOk) Target->SetText(DateTimeToStr(dialog->MonthCalendar1->Date()));
}
