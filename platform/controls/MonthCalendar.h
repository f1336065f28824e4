// A month calendar: one month shown, one day selected.
#pragma once

#include "platform/controls/Controls.h"
#include "platform/text/DateUtils.h"

#include <memory>

// Its value is a date-time (layout: Date = 39651.5). The calendar starts on
// the current date and time. Setting Date selects that day and shows its
// month but keeps the calendar's own time of day. A day the user selects
// (by mouse or keyboard) becomes the value with no time of day, and OnClick
// runs.
class TMonthCalendar : public TWinControl {
    DECLARE_CLASS_INFO()
public:
    explicit TMonthCalendar(TComponent* AOwner);
    ~TMonthCalendar() override;

    TDateTime Date() const { return value_; }
    void SetDate(TDateTime value);

private:
    struct CalendarImpl;
    std::unique_ptr<CalendarImpl> calendar_;
    void showValue();
    TDateTime value_ = 0;
};
