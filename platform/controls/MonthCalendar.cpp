// The month calendar over QCalendarWidget.
#include "platform/controls/MonthCalendar.h"

#include "platform/controls/QtControls.h"

#include <QCalendarWidget>
#include <QSignalBlocker>

struct TMonthCalendar::CalendarImpl {
    QCalendarWidget* widget = nullptr;
};

const TClassInfo& TMonthCalendar::StaticClassInfo() {
    static const TClassInfo info =
        ClassBuilder<TMonthCalendar, TWinControl>("TMonthCalendar").prop("Date", &TMonthCalendar::SetDate).build();
    return info;
}

namespace {
const bool monthCalendarRegistered = RegisterClass(TMonthCalendar::StaticClassInfo());

// Drops the time of day: 39651.0 and 39651.5 give the same QDate.
QDate qDateOf(TDateTime value) {
    int y = 0, m = 0, d = 0;
    DecodeDate(value, y, m, d);
    return QDate(y, m, d);
}
}  // namespace

TMonthCalendar::TMonthCalendar(TComponent* AOwner)
    : TWinControl(AOwner), calendar_(std::make_unique<CalendarImpl>()), value_(Now()) {
    Impl& d = Internal();
    d.width = 191;
    d.height = 154;
    d.color = clWindow;
    auto* w = new ControlWidget<QCalendarWidget>(this);
    calendar_->widget = w;
    w->setGridVisible(false);
    w->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    QObject::connect(w, &QCalendarWidget::selectionChanged, w, [this, w] {
        if (!w->control()) return;
        QDate day = w->selectedDate();
        // The value is stored before the click runs, so an OnClick handler reads the new day from
        // Date().
        value_ = EncodeDate(day.year(), day.month(), day.day());
        Guarded([this] { Internal().callClick(); });
    });
    d.attachWidget(w);
    SetTabStop(true);
    showValue();
}

TMonthCalendar::~TMonthCalendar() = default;

void TMonthCalendar::SetDate(TDateTime value) {
    // Takes the day from the argument and the time from the old value: with 39651.5 stored,
    // setting 39660.25 gives 39660.5.
    value_ = ComposeDateTime(value, value_);
    showValue();
}

void TMonthCalendar::showValue() {
    QCalendarWidget* w = calendar_->widget;
    // Without the blocker, selecting the day below would emit selectionChanged, whose handler
    // would strip the time of day from value_ and run OnClick for a change made by the program.
    QSignalBlocker block(w);
    QDate day = qDateOf(value_);
    // The widget's range must hold the day, or it would pick another one.
    if (day < w->minimumDate()) w->setMinimumDate(day);
    // The range only widens, and only as far as the day needs: an earlier day lowers the minimum,
    // a later one raises the maximum.
    if (day > w->maximumDate()) w->setMaximumDate(day);
    w->setSelectedDate(day);
    w->setCurrentPage(day.year(), day.month());
}
