// TSelectDateForm: the date picker, a skinned dialog with a month calendar.
// Every opening starts on 22 July 2008 with the time of day of the opening.
#pragma once

#include "app/NeoForm.h"
#include "platform/controls/Buttons.h"
#include "platform/controls/MonthCalendar.h"

class TSelectDateForm : public TNorvexForm {
    DECLARE_CLASS_INFO()
public:
    explicit TSelectDateForm(TComponent* AOwner) : TNorvexForm(AOwner) {}

    TMonthCalendar* MonthCalendar1 = nullptr;
    TBitBtn* BitBtn1 = nullptr;
    TBitBtn* BitBtn2 = nullptr;
};

extern TSelectDateForm* SelectDateForm;

// The date picker's protocol: a new dialog, shown modally; on OK the target
// input's text becomes the date-time text of the calendar's value, any other
// end leaves it as it was; then the dialog is freed.
void SelectDateInto(TEdit* Target);
