// The date picker as its callers use it: created by the form factory, shown
// modally and answered from inside its loop.
#include "contacts/SelectDateUnit.h"

#include "platform/controls/Buttons.h"
#include "tests/support/LayoutExpect.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/TestApplication.h"
#include "tests/support/UserInput.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

// Opens the picker for an edit on a visible host form and checks what ends up in that edit. The
// dialog runs inside pick, so each test hands over its actions as a function and looks at the
// result afterwards.
class SelectDateTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The date texts follow this locale: year first, as in 2008/7/22. It is set again for
        // every test because one of them switches to another.
        setenv("LC_ALL", "zh_CN.UTF-8", 1);
        host = std::make_unique<TForm>(nullptr);
        // Owned by the host form, so the plain pointer needs no delete and must not be used once
        // host is reset.
        target = new TEdit(host.get());
        target->SetParent(host.get());
        host->Show();
    }
    void TearDown() override {
        // Done here and not left to the destructors, so the forms are gone before the global
        // pointer is cleared and while app is still alive.
        host.reset();
        SelectDateForm = nullptr;
    }

    // The picker opened for the target and answered; the times around the opening.
    void pick(std::function<void(TSelectDateForm*, ModalWindow&)> answer) {
        // Must be set up before SelectDateInto, which returns only after the dialog has been
        // answered.
        ModalAnswer modal([answer](ModalWindow& w) {
            auto* dialog = dynamic_cast<TSelectDateForm*>(w.Form());
            ASSERT_NE(dialog, nullptr);
            answer(dialog, w);
        });
        // The two readings enclose the opening, so a time written into the edit can be checked
        // against a range instead of an exact value.
        before = Now();
        SelectDateInto(target);
        after = Now();
    }

    // Declared before host so that it is destroyed after it.
    TestApplication app;
    std::unique_ptr<TForm> host;
    TEdit* target = nullptr;
    TDateTime before = 0, after = 0;
};

TEST_F(SelectDateTest, theDialogHasItsStoredLayoutAndNoDefaultOrCancelButton) {
    pick([](TSelectDateForm* d, ModalWindow& w) {
        EXPECT_EQ(w.Caption(), "请选择日期");
        EXPECT_EQ(d->LabelCaption->Caption(), "请选择日期");
        EXPECT_EQ(d->Width(), 310);
        EXPECT_EQ(d->Height(), 253);
        EXPECT_EQ(d->PanelBkGnd->Width(), 290);
        EXPECT_EQ(d->PanelBkGnd->Height(), 193);
        EXPECT_TRUE(d->ImageClose->Visible());
        EXPECT_FALSE(d->ImageMin->Visible());
        EXPECT_FALSE(d->ImageMax->Visible());
        EXPECT_FALSE(d->ImageIcon->Visible());
        ExpectPlaced(d, {{"MonthCalendar1", 8, 4, 267, 154, nullptr, 0},
                         {"BitBtn1", 47, 168, 75, 25, "确定(O)", 1},
                         {"BitBtn2", 167, 168, 75, 25, "取消(C)", 2}});
        EXPECT_EQ(d->BitBtn1->ModalResult(), mrOk);
        EXPECT_EQ(d->BitBtn2->ModalResult(), mrCancel);
        for (TBitBtn* b : {d->BitBtn1, d->BitBtn2}) {
            EXPECT_FALSE(b->Default());
            EXPECT_FALSE(b->Cancel());
        }
        EXPECT_TRUE(d->MonthCalendar1->Focused()) << "the first control in tab order";
        // Enter and Esc on the calendar press no button; O is no access key.
        w.PressKey(VK_RETURN);
        w.PressKey(VK_ESCAPE);
        // The captions have a bare O and C in brackets without an ampersand, so Alt+O must do
        // nothing.
        PressKey('O', ssAlt);
        ProcessEventsFor(300);  // longer than a button's shown press
        EXPECT_TRUE(w.IsOpen());
        w.Press("取消(C)");
    });
    EXPECT_EQ(target->Text(), "");
}

TEST_F(SelectDateTest, okAtOnceWritesTheTwentySecondOfJuly2008WithTheTimeOfTheOpening) {
    target->SetText("1990/5/3");
    pick([](TSelectDateForm*, ModalWindow& w) { w.Press("确定(O)"); });
    const String text = target->Text();
    // Ten characters are the nine of the date and the space before the time. The old text 1990/5/3
    // is there to show that the dialog does not start from it.
    ASSERT_EQ(text.substr(0, 10), "2008/7/22 ") << text << ": the input's date is not read";
    // Skipped when midnight passed during the opening, as the range would then run backwards, and
    // in the first second of a day, when the time is zero and the text may lack it. Multiplying by
    // 86400 turns the fraction of a day into seconds.
    if (DateOf(before) == DateOf(after) && TimeOf(before) * 86400 >= 1) {
        // Comparing as text works because HH:mm:ss has a fixed width: "09:59:58" sorts before
        // "10:00:01".
        EXPECT_GE(text.substr(10), FormatDateTime("HH:mm:ss", before));
        EXPECT_LE(text.substr(10), FormatDateTime("HH:mm:ss", after));
    }
}

TEST_F(SelectDateTest, theTextFollowsTheUsersFormats) {
    // Replaces the locale from SetUp before the picker is opened, since the text is written during
    // pick.
    setenv("LC_ALL", "en_US.UTF-8", 1);
    pick([](TSelectDateForm* d, ModalWindow& w) {
        // A date set by code still leaves a time of day in the text, as the AM or PM below shows;
        // a day chosen with the keys does not.
        d->MonthCalendar1->SetDate(EncodeDate(1990, 5, 3));
        w.Press("确定(O)");
    });
    const String text = target->Text();
    EXPECT_EQ(text.substr(0, 7), "5/3/90 ") << text;
    EXPECT_TRUE(text.ends_with(" AM") || text.ends_with(" PM")) << text;
}

TEST_F(SelectDateTest, aDayChosenInTheCalendarCarriesNoTimeOfDay) {
    pick([](TSelectDateForm* d, ModalWindow& w) {
        d->MonthCalendar1->SetFocus();
        // Right goes from the 22nd to the 23rd and Down one week further, to the 30th.
        w.PressKey(VK_RIGHT);
        w.PressKey(VK_DOWN);
        w.Press("确定(O)");
    });
    // The whole text is compared, so a time after the date would fail.
    EXPECT_EQ(target->Text(), "2008/7/30");
}

TEST_F(SelectDateTest, cancelTheSkinnedCloseAndTheWindowsCloseLeaveTheInputAsItWas) {
    const std::function<void(TSelectDateForm*, ModalWindow&)> ends[] = {
        [](TSelectDateForm*, ModalWindow& w) { w.Press("取消(C)"); },
        [](TSelectDateForm* d, ModalWindow&) { ClickCentre(d->ImageClose); },
        [](TSelectDateForm*, ModalWindow& w) { w.Close(); },
    };
    for (const auto& end : ends) {
        // Not a date at all, so any date written by mistake would be noticed.
        target->SetText("旧的日期");
        pick([&end](TSelectDateForm* d, ModalWindow& w) {
            // The calendar is moved before each way out, so a close that counted as OK would write
            // 1999/9/9.
            d->MonthCalendar1->SetDate(EncodeDate(1999, 9, 9));
            end(d, w);
        });
        EXPECT_EQ(target->Text(), "旧的日期");
    }
}

TEST_F(SelectDateTest, everyOpeningStartsAfreshOn22July2008) {
    for (int opening = 0; opening < 2; ++opening) {
        pick([](TSelectDateForm* d, ModalWindow& w) {
            // The time part is that of the opening and differs from run to run, so just the day is
            // compared.
            EXPECT_EQ(DateOf(d->MonthCalendar1->Date()), EncodeDate(2008, 7, 22));
            // Leaves another date behind; if the dialog kept its state, the second round would
            // start on 1 January 2001.
            d->MonthCalendar1->SetDate(EncodeDate(2001, 1, 1));
            w.Press("取消(C)");
        });
    }
}

}  // namespace
