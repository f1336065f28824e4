// The month calendar: its value at creation, the stored date that keeps the
// calendar's own time of day, and a day chosen by the user.
#include "platform/controls/MonthCalendar.h"

#include "platform/controls/Forms.h"
#include "tests/support/Snapshot.h"
#include "tests/support/TestApplication.h"
#include "tests/support/UserInput.h"

#include <QCalendarWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Loads a month calendar from layout text with a stored date and compares its value with what the
// Qt widget shows. SetUp reads the clock just before and just after loading, which brackets the
// unknown moment of creation for the time-of-day checks. The tests then change the date from the
// program and by keys, which treat the time of day differently.
class MonthCalendarTest : public ::testing::Test {
protected:
    void SetUp() override {
        form = std::make_unique<TForm>(nullptr);
        form->SetBorderStyle(bsNone);
        form->SetBounds(0, 0, 300, 200);
        before = Now();
        ApplyLayoutText(form.get(),
                        "object CalendarHost: TForm\n"
                        "  object Calendar: TMonthCalendar\n"
                        "    Left = 8\n    Top = 4\n    Width = 267\n    Height = 154\n"
                        "    Date = 39651.53602442129\n"
                        "  end\n"
                        "end\n",
                        "CalendarHost");
        after = Now();
        calendar = dynamic_cast<TMonthCalendar*>(form->FindComponent("Calendar"));
        ASSERT_NE(calendar, nullptr);
        widget = qobject_cast<QCalendarWidget*>(WidgetOf(calendar));
        ASSERT_NE(widget, nullptr);
        form->Show();
        WidgetOf(form.get())->activateWindow();
        ProcessEventsFor(10);
    }
    TestApplication app;
    std::unique_ptr<TForm> form;
    TMonthCalendar* calendar = nullptr;
    QCalendarWidget* widget = nullptr;
    TDateTime before = 0, after = 0;
};

TEST_F(MonthCalendarTest, aStoredDateKeepsTheTimeOfDayTheCalendarWasCreatedWith) {
    EXPECT_EQ(DateOf(calendar->Date()), 39651) << "22 July 2008";
    // The stored 12:51:52 is dropped: the time of day is that of the creation.
    double time = TimeOf(calendar->Date());
    // If midnight passes between the two readings, the later one has the smaller time of day and
    // the range makes no sense, so it is not checked. The margin of 1e-8 days, just under a
    // millisecond, absorbs rounding when the day is split off.
    if (DateOf(before) == DateOf(after)) {
        EXPECT_GE(time, TimeOf(before) - 1e-8);
        EXPECT_LE(time, TimeOf(after) + 1e-8);
    }
    EXPECT_EQ(widget->selectedDate(), QDate(2008, 7, 22));
    EXPECT_EQ(widget->yearShown(), 2008);
    EXPECT_EQ(widget->monthShown(), 7);

    // The 01:02:03 given here is dropped like the stored time; only the day changes.
    calendar->SetDate(EncodeDate(1990, 5, 3) + EncodeTime(1, 2, 3, 0));
    EXPECT_EQ(DateOf(calendar->Date()), EncodeDate(1990, 5, 3));
    EXPECT_DOUBLE_EQ(TimeOf(calendar->Date()), time);
    EXPECT_EQ(widget->selectedDate(), QDate(1990, 5, 3));
    EXPECT_EQ(widget->monthShown(), 5);

    TMonthCalendar fresh(nullptr);
    EXPECT_GE(fresh.Date(), before);
    EXPECT_LE(fresh.Date(), Now());
}

TEST_F(MonthCalendarTest, aDayTheUserSelectsBecomesTheValueWithNoTimeOfDay) {
    int clicks = 0;
    calendar->OnClick = [&](TObject*) { ++clicks; };
    calendar->SetFocus();
    // Right moves one day, from 22 to 23, and Down one week, from 23 to 30. Comparing with a bare
    // EncodeDate shows that the time of day is now zero.
    PressKey(VK_RIGHT);
    EXPECT_EQ(calendar->Date(), EncodeDate(2008, 7, 23));
    PressKey(VK_DOWN);
    EXPECT_EQ(calendar->Date(), EncodeDate(2008, 7, 30));
    EXPECT_EQ(clicks, 2);
    calendar->SetDate(EncodeDate(2000, 1, 1));
    EXPECT_EQ(clicks, 2) << "the program's setting is no selection by the user";
}

}  // namespace
