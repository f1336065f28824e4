// Date-time values and their text in the user's regional formats.
//
// A TDateTime counts days from 30 December 1899; its fraction is the time of
// day (0.5 is noon). Before that day the whole part counts back and the
// fraction still moves forward within the day.
//
// Formats use these letters: yyyy, yy (year); M, MM (month number), MMM,
// MMMM (its short and long name); d, dd (day), ddd, dddd (weekday name);
// H, HH (hour 0-23), h, hh (hour 1-12 with AP); m, mm (minute); s, ss
// (second); AP or ap (the locale's AM/PM text). Text in single quotes is
// shown as it stands ('' is one quote); any other character shows itself.
#pragma once

#include "platform/text/SysUtils.h"

using TDateTime = double;

// The current local date and time, to the millisecond.
TDateTime Now();
// Raises EConvertError for a date or time that does not exist.
TDateTime EncodeDate(int Year, int Month, int Day);
TDateTime EncodeTime(int Hour, int Min, int Sec, int MSec);
void DecodeDate(TDateTime Value, int& Year, int& Month, int& Day);
void DecodeTime(TDateTime Value, int& Hour, int& Min, int& Sec, int& MSec);
// The day alone, and the time of day alone (a fraction of a day).
TDateTime DateOf(TDateTime Value);
TDateTime TimeOf(TDateTime Value);
// The day of Date with the time of day of Time.
TDateTime ComposeDateTime(TDateTime Date, TDateTime Time);

// The user's short date and long time formats, read at each call from the
// locale that the environment names for dates (LC_ALL, else LC_TIME, else
// LANG; "C", "POSIX" or nothing: yyyy-MM-dd and HH:mm:ss). The long time
// format never shows milliseconds or a time zone.
String ShortDateFormat();
String LongTimeFormat();

// The value in the format, with the names of the user's locale.
String FormatDateTime(const String& Format, TDateTime Value);
// The date in the short date format, then, when the time of day has an
// hour, minute or second other than zero, a blank and the time in the long
// time format. Milliseconds are never shown and count for nothing.
String DateTimeToStr(TDateTime Value);
