// Date-time values, the user's formats from the environment, and their text.
#include "platform/text/DateUtils.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <vector>

namespace {

// Sets the locale variables for one test and puts the old ones back.
class LocaleEnvironment {
public:
    // An absent value removes the variable, while an empty string sets it to empty; the tests need
    // both. The environment belongs to the whole process, so nested objects must end in reverse
    // order, as local variables do.
    LocaleEnvironment(std::optional<String> all, std::optional<String> time, std::optional<String> lang) {
        const std::pair<const char*, std::optional<String>> wanted[] = {
            {"LC_ALL", all}, {"LC_TIME", time}, {"LANG", lang}};
        for (const auto& [name, value] : wanted) {
            const char* old = std::getenv(name);
            // The old value is copied before setenv or unsetenv runs, since either may invalidate
            // the pointer from getenv.
            saved_.push_back({name, old ? std::optional<String>(old) : std::nullopt});
            if (value) setenv(name, value->c_str(), 1);
            else unsetenv(name);
        }
    }
    // Sets LC_ALL alone and removes the other two, so nothing from the machine's own settings
    // leaks into the test.
    explicit LocaleEnvironment(const String& all) : LocaleEnvironment(all, std::nullopt, std::nullopt) {}
    ~LocaleEnvironment() {
        for (const auto& [name, value] : saved_) {
            if (value) setenv(name, value->c_str(), 1);
            else unsetenv(name);
        }
    }

private:
    // The names point to string literals and stay valid. An empty optional marks a variable that
    // did not exist and has to be removed again.
    std::vector<std::pair<const char*, std::optional<String>>> saved_;
};

// Adding the time suits dates from day zero on. For 1899-12-29 06:00 it would give -0.75 instead
// of -1.25, because there the fraction has to be subtracted.
TDateTime at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
    return EncodeDate(y, mo, d) + EncodeTime(h, mi, s, ms);
}

TEST(DateTimeValue, countsDaysFromTheEndOf1899WithTheTimeOfDayAsFraction) {
    EXPECT_EQ(EncodeDate(1899, 12, 30), 0);
    EXPECT_EQ(EncodeDate(2008, 7, 22), 39651);
    EXPECT_EQ(EncodeDate(1899, 12, 29), -1);
    EXPECT_DOUBLE_EQ(EncodeTime(12, 0, 0, 0), 0.5);

    int y, mo, d, h, mi, s, ms;
    DecodeDate(39651.53602442129, y, mo, d);
    DecodeTime(39651.53602442129, h, mi, s, ms);
    // The fraction times 86400 is about 46312.5 seconds, which is 12:51:52 and half a second.
    // Milliseconds are left out of the comparison.
    EXPECT_EQ((std::vector<int>{y, mo, d, h, mi, s}), (std::vector<int>{2008, 7, 22, 12, 51, 52}));
    // Before day zero the whole part counts back, the fraction still runs forward.
    DecodeDate(-1.25, y, mo, d);
    DecodeTime(-1.25, h, mi, s, ms);
    // The whole part -1 is 29 December, and 0.25 is six in the morning of that day.
    EXPECT_EQ((std::vector<int>{y, mo, d, h, mi}), (std::vector<int>{1899, 12, 29, 6, 0}));
    // A fraction that rounds up to a whole day is the next day's midnight.
    DecodeDate(39651.9999999999, y, mo, d);
    // The value is about nine microseconds short of midnight. Both functions have to round alike,
    // or the result would be the 22nd at 00:00, a full day off.
    DecodeTime(39651.9999999999, h, mi, s, ms);
    EXPECT_EQ((std::vector<int>{mo, d, h, mi, s, ms}), (std::vector<int>{7, 23, 0, 0, 0, 0}));

    EXPECT_EQ(DateOf(39651.53602442129), 39651);
    EXPECT_NEAR(TimeOf(39651.53602442129), 0.53602442129, 1e-9);
    // The day comes from the first argument and the time from the second, so the .9 is dropped.
    // With a negative day the time is subtracted: -3 and 0.75 give -3.75.
    EXPECT_NEAR(ComposeDateTime(30000.9, 39651.25), 30000.25, 1e-9);
    EXPECT_NEAR(ComposeDateTime(-3.0, 0.75), -3.75, 1e-9);
}

TEST(DateTimeValue, dayAndTimeThatDoNotExistAreRefused) {
    // Years run from 1 to 9999. 2007 has no 29 February, while 2008 does.
    for (auto [y, m, d] : {std::tuple{2007, 2, 29}, {2008, 13, 1}, {2008, 4, 31}, {0, 1, 1}, {10000, 1, 1}})
        EXPECT_THROW(EncodeDate(y, m, d), EConvertError) << y << "-" << m << "-" << d;
    EXPECT_NO_THROW(EncodeDate(2008, 2, 29));
    // Each upper limit is itself refused: 24 hours, 60 minutes, 60 seconds and 1000 milliseconds.
    for (auto [h, mi, s, ms] : {std::tuple{24, 0, 0, 0}, {0, 60, 0, 0}, {0, 0, 60, 0}, {0, 0, 0, 1000}, {-1, 0, 0, 0}})
        EXPECT_THROW(EncodeTime(h, mi, s, ms), EConvertError);
}

TEST(DateTimeValue, nowIsTheLocalClock) {
    TDateTime before = Now();
    EXPECT_GT(before, EncodeDate(2024, 1, 1));
    EXPECT_LT(before, EncodeDate(2200, 1, 1));
    // Two calls may read the same clock tick, so equality is allowed.
    EXPECT_GE(Now(), before);
}

TEST(UserFormats, comeFromLcAllThenLcTimeThenLang) {
    struct Case {
        std::optional<String> all, time, lang;
        const char* shortDate;
        const char* longTime;
    };
    const Case cases[] = {
        {"de_DE.UTF-8", "en_US.UTF-8", "zh_CN.UTF-8", "dd.MM.yy", "HH:mm:ss"},
        {std::nullopt, "en_US.UTF-8", "de_DE.UTF-8", "M/d/yy", "h:mm:ss AP"},
        {"", "", "zh_CN.UTF-8", "yyyy/M/d", "HH:mm:ss"},
        {std::nullopt, std::nullopt, "de_DE@euro", "dd.MM.yy", "HH:mm:ss"},
        {"C", "de_DE.UTF-8", std::nullopt, "yyyy-MM-dd", "HH:mm:ss"},
        {std::nullopt, std::nullopt, std::nullopt, "yyyy-MM-dd", "HH:mm:ss"},
        {"POSIX", std::nullopt, std::nullopt, "yyyy-MM-dd", "HH:mm:ss"},
    };
    // An empty variable counts as unset: with LC_ALL and LC_TIME both "", LANG decides. "C" in
    // LC_ALL still wins over a German LC_TIME, and "C", "POSIX" or nothing at all give the ISO
    // date. A suffix such as "@euro" does not matter.
    for (const Case& c : cases) {
        // Ends with each pass of the loop, so no case sees the variables of the one before.
        LocaleEnvironment env(c.all, c.time, c.lang);
        SCOPED_TRACE(c.all.value_or("-") + " / " + c.time.value_or("-") + " / " + c.lang.value_or("-"));
        EXPECT_EQ(ShortDateFormat(), c.shortDate);
        EXPECT_EQ(LongTimeFormat(), c.longTime);
    }
}

TEST(UserFormats, theLongTimeFormatShowsNoTimeZone) {
    // These locales write the zone before, after or in brackets around the time.
    const std::pair<const char*, const char*> cases[] = {
        {"zh_CN", "HH:mm:ss"}, {"fa_IR", "H:mm:ss"}, {"ja_JP", "H時mm分ss秒"}, {"en_GB", "HH:mm:ss"}};
    for (const auto& [locale, format] : cases) {
        LocaleEnvironment env(locale);
        EXPECT_EQ(LongTimeFormat(), format) << locale;
    }
}

TEST(FormatDateTime, writesEveryFieldWithPlainDigits) {
    LocaleEnvironment env("en_US.UTF-8");
    // Month, day, minute and second have one digit each, so "M" and "MM" give different text. The
    // hour is past noon to tell "H" from "h".
    const TDateTime value = at(2008, 7, 2, 14, 3, 7, 45);
    const std::pair<const char*, const char*> cases[] = {
        {"yyyy-M-d", "2008-7-2"},
        {"yy/MM/dd", "08/07/02"},
        {"MMM MMMM", "Jul July"},
        {"ddd dddd", "Wed Wednesday"},
        {"H:mm:ss", "14:03:07"},
        {"HH:m:s", "14:3:7"},
        {"h:mm AP", "2:03 PM"},
        {"hh ap", "02 pm"},
        {"ss.zzz", "07.045"},
        {"'at' H 'o''clock'", "at 14 o'clock"},
        {"d'' M", "2' 7"},
    };
    // A doubled quote stands for one apostrophe, both inside quoted text and outside it.
    for (const auto& [format, text] : cases) EXPECT_EQ(FormatDateTime(format, value), text) << format;
    // On the twelve-hour clock both midnight and noon are written as 12, never 0.
    EXPECT_EQ(FormatDateTime("h AP", at(2008, 7, 2, 0, 30)), "12 AM");
    EXPECT_EQ(FormatDateTime("h AP", at(2008, 7, 2, 12, 30)), "12 PM");
    // Digits stay 0-9 in a locale with digits of its own.
    LocaleEnvironment arabic("ar_EG.UTF-8");
    // This environment lies over the English one. It is destroyed first, so the outer object still
    // restores the original values last.
    EXPECT_EQ(FormatDateTime("yyyy/M/d H:mm", value), "2008/7/2 14:03");
}

TEST(DateTimeToStr, showsTheTimeOnlyWhenTheDayHasAnHourMinuteOrSecond) {
    struct Case {
        const char* locale;
        TDateTime value;
        const char* text;
    };
    const Case cases[] = {
        {"zh_CN.UTF-8", at(2008, 7, 22, 14, 3, 27), "2008/7/22 14:03:27"},
        {"zh_CN.UTF-8", at(1990, 5, 3), "1990/5/3"},
        {"zh_CN.UTF-8", at(1990, 5, 3, 0, 0, 0, 999), "1990/5/3"},
        {"zh_CN.UTF-8", at(1990, 5, 3, 0, 0, 1, 999), "1990/5/3 00:00:01"},
        {"zh_CN.UTF-8", at(1990, 5, 3, 9, 0, 0), "1990/5/3 09:00:00"},
        {"en_US.UTF-8", at(2008, 7, 22, 14, 3, 27), "7/22/08 2:03:27 PM"},
        {"en_US.UTF-8", at(1990, 5, 3), "5/3/90"},
        {"de_DE.UTF-8", at(2008, 7, 22, 0, 1, 0), "22.07.08 00:01:00"},
    };
    // Milliseconds alone do not bring out the time: 0.999 s past midnight prints just the date.
    // They are cut off, not rounded, so 1.999 s prints 00:00:01.
    for (const Case& c : cases) {
        LocaleEnvironment env(c.locale);
        EXPECT_EQ(DateTimeToStr(c.value), c.text) << c.locale;
    }
}

}  // namespace
