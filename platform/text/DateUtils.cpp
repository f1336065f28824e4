// Date-time values over Qt's calendar arithmetic; formats from the locale
// that the environment names, written by our own formatter so that digits
// are always 0-9 whatever the locale's own digits.
#include "platform/text/DateUtils.h"

#include <QDateTime>
#include <QLocale>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// Turns date-time numbers into calendar parts and text and back. Every reading of a value goes
// through split, which yields a day count and milliseconds, and join puts the two together again,
// so both must keep the same sign convention for days before day zero. Text comes from a format
// string that tokenize cuts into fields and literals; FormatDateTime fills these in, while
// LongTimeFormat edits the token list and writes it back with untokenize. The locale is read from
// the environment anew at each call.
constexpr long long msPerDay = 86400000;

// Day zero of TDateTime as a Julian day.
qint64 epochJulianDay() { return QDate(1899, 12, 30).toJulianDay(); }

// A value as its calendar day (days from day zero) and milliseconds into that day.
struct DayAndTime {
    long long day;
    long long ms;
};

// The whole part is cut toward zero and the fraction taken without its sign, so -1.25 is day -1 at
// 06:00 and -0.25 is day 0 at 06:00, the same as 0.25.
DayAndTime split(TDateTime value) {
    double whole = std::trunc(value);
    long long day = static_cast<long long>(whole);
    // Rounding rather than cutting absorbs the error of binary fractions, but it can reach a full
    // 86400000, which the next step carries into the day.
    long long ms = std::llround(std::fabs(value - whole) * msPerDay);
    if (ms >= msPerDay) {
        ms -= msPerDay;
        ++day;  // 24:00 is the start of the next calendar day
    }
    return {day, ms};
}

// The inverse of split: on negative days the time is moved away from zero, so day -1 with 21600000
// ms gives -1.25, not -0.75.
TDateTime join(long long day, long long ms) {
    double time = static_cast<double>(ms) / msPerDay;
    return day >= 0 ? day + time : day - time;
}

QDate qDateOf(TDateTime value) { return QDate::fromJulianDay(epochJulianDay() + split(value).day); }

// The locale the environment names for dates; C for "C", "POSIX" or none.
QLocale userLocale(bool& isC) {
    String name;
    // The first variable that is set and not empty decides; an empty one counts as unset.
    for (const char* variable : {"LC_ALL", "LC_TIME", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value) {
            name = value;
            break;
        }
    }
    // Drops the encoding and the modifier: "de_DE.UTF-8" becomes "de_DE". Without either mark
    // find_first_of gives npos and the name stays whole.
    name = name.substr(0, name.find_first_of(".@"));
    isC = name.empty() || name == "C" || name == "POSIX";
    if (isC) return QLocale::c();
    QLocale locale(QString::fromUtf8(name));
    // A name that Qt resolves to its C locale counts as C too, so the callers then use their fixed
    // formats.
    isC = locale.language() == QLocale::C;
    return locale;
}

QLocale userLocale() {
    bool isC = false;
    return userLocale(isC);
}

// ---- formats ------------------------------------------------------------------------

struct Token {
    QChar field;  // the letter of a field, or null for literal text
    int count = 0;
    QString text;  // literal text
};

// Splits a format into runs of one field letter and literal text: "d. MMM" gives one d, the text
// ". " and three M. Neighbouring literals are merged into one token, which
// withoutZoneAndMilliseconds relies on when it looks at just one token on either side.
std::vector<Token> tokenize(const QString& format) {
    std::vector<Token> tokens;
    auto literal = [&tokens](const QString& text) {
        if (!tokens.empty() && tokens.back().field.isNull()) tokens.back().text += text;
        else tokens.push_back({QChar(), 0, text});
    };
    for (qsizetype i = 0; i < format.size();) {
        QChar c = format[i];
        if (c == '\'') {
            qsizetype end = i + 1;
            QString text;
            // Reads up to the closing quote, a doubled quote inside counting as one; without a
            // closing quote the rest of the format is literal.
            while (end < format.size()) {
                if (format[end] == '\'') {
                    if (end + 1 < format.size() && format[end + 1] == '\'') {
                        text += '\'';
                        end += 2;
                        continue;
                    }
                    break;
                }
                text += format[end++];
            }
            // '' outside a quoted text is one quote.
            literal(end == i + 1 ? QString("'") : text);
            i = end + 1;
            continue;
        }
        if (QString("yMdHhmszt").contains(c)) {
            qsizetype end = i;
            while (end < format.size() && format[end] == c) ++end;
            tokens.push_back({c, static_cast<int>(end - i), {}});
            i = end;
            continue;
        }
        if (c == 'A' || c == 'a') {
            // Takes the P of AP or ap in either case along with the A; a lone A is an AM/PM field
            // as well.
            bool pair = i + 1 < format.size() && format[i + 1].toLower() == 'p';
            tokens.push_back({c, 1, {}});
            i += pair ? 2 : 1;
            continue;
        }
        literal(QString(c));
        ++i;
    }
    return tokens;
}

// The way back from tokenize: literals holding an ASCII letter or a quote are quoted again, since
// such letters could otherwise be read as fields.
QString untokenize(const std::vector<Token>& tokens) {
    QString out;
    for (const Token& t : tokens) {
        if (!t.field.isNull()) {
            out += (t.field == 'A' || t.field == 'a') ? QString(t.field) + (t.field == 'A' ? "P" : "p")
                                                      : QString(t.count, t.field);
            continue;
        }
        bool plain = true;
        for (QChar c : t.text)
            if ((c.unicode() < 128 && c.isLetter()) || c == '\'') plain = false;
        out += plain ? t.text : "'" + QString(t.text).replace("'", "''") + "'";
    }
    return out;
}

// A time format without its time zone and milliseconds, and without the
// brackets, blanks and separators that only went with them.
QString withoutZoneAndMilliseconds(const QString& format) {
    // Worked on as tokens so that a t or z inside quoted text is left alone. "HH:mm:ss (t)" loses
    // the t, the " (" before it and the ")" after it, leaving "HH:mm:ss".
    std::vector<Token> tokens = tokenize(format);
    std::vector<Token> kept;
    for (size_t i = 0; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        if (t.field == 't' || t.field == 'z') {
            auto strip = [](QString text, bool atEnd, const QString& chars) {
                while (!text.isEmpty() && chars.contains(atEnd ? text.back() : text.front())) {
                    if (atEnd) text.chop(1);
                    else text.remove(0, 1);
                }
                return text;
            };
            QString before = t.field == 't' ? " ([" : ".,";
            if (!kept.empty() && kept.back().field.isNull()) kept.back().text = strip(kept.back().text, true, before);
            if (t.field == 't' && i + 1 < tokens.size() && tokens[i + 1].field.isNull())
                tokens[i + 1].text = strip(tokens[i + 1].text, false, " )]");
            continue;
        }
        kept.push_back(t);
    }
    while (!kept.empty() && kept.back().field.isNull() && kept.back().text.trimmed().isEmpty()) kept.pop_back();
    while (!kept.empty() && kept.front().field.isNull() && kept.front().text.trimmed().isEmpty())
        kept.erase(kept.begin());
    return untokenize(kept);
}

QString padded(long long value, int width) { return QString::number(value).rightJustified(width, '0'); }

}  // namespace

TDateTime Now() {
    // One reading of the clock serves both parts, so a midnight between two readings cannot pair
    // the old day with the new time.
    QDateTime now = QDateTime::currentDateTime();
    return join(now.date().toJulianDay() - epochJulianDay(), now.time().msecsSinceStartOfDay());
}

TDateTime EncodeDate(int Year, int Month, int Day) {
    QDate date(Year, Month, Day);
    // QDate also accepts years outside 1 to 9999, hence the separate range test. 30 December 1899
    // gives 0 and 1 January 1900 gives 2.
    if (Year < 1 || Year > 9999 || !date.isValid()) throw EConvertError("Invalid argument to date encode");
    return static_cast<double>(date.toJulianDay() - epochJulianDay());
}

TDateTime EncodeTime(int Hour, int Min, int Sec, int MSec) {
    if (Hour < 0 || Hour > 23 || Min < 0 || Min > 59 || Sec < 0 || Sec > 59 || MSec < 0 || MSec > 999)
        throw EConvertError("Invalid argument to time encode");
    return join(0, ((Hour * 60LL + Min) * 60 + Sec) * 1000 + MSec);
}

void DecodeDate(TDateTime Value, int& Year, int& Month, int& Day) { qDateOf(Value).getDate(&Year, &Month, &Day); }

void DecodeTime(TDateTime Value, int& Hour, int& Min, int& Sec, int& MSec) {
    long long ms = split(Value).ms;
    Hour = static_cast<int>(ms / 3600000);
    Min = static_cast<int>(ms / 60000 % 60);
    Sec = static_cast<int>(ms / 1000 % 60);
    MSec = static_cast<int>(ms % 1000);
}

TDateTime DateOf(TDateTime Value) { return static_cast<double>(split(Value).day); }

TDateTime TimeOf(TDateTime Value) { return join(0, split(Value).ms); }

// Adding the two would go wrong before day zero: -1 and 0.25 make -1.25 here, while their sum is
// -0.75, another day and hour.
TDateTime ComposeDateTime(TDateTime Date, TDateTime Time) {
    return join(split(Date).day, split(Time).ms);
}

String ShortDateFormat() {
    bool isC = false;
    QLocale locale = userLocale(isC);
    if (isC) return "yyyy-MM-dd";
    return locale.dateFormat(QLocale::ShortFormat).toUtf8().toStdString();
}

String LongTimeFormat() {
    bool isC = false;
    QLocale locale = userLocale(isC);
    if (isC) return "HH:mm:ss";
    return withoutZoneAndMilliseconds(locale.timeFormat(QLocale::LongFormat)).toUtf8().toStdString();
}

String FormatDateTime(const String& Format, TDateTime Value) {
    const QLocale locale = userLocale();
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, ms = 0;
    DecodeDate(Value, year, month, day);
    DecodeTime(Value, hour, minute, second, ms);
    const QDate date = qDateOf(Value);
    QString out;
    for (const Token& t : tokenize(QString::fromUtf8(Format))) {
        const int n = t.count;
        switch (t.field.unicode()) {
        case 0: out += t.text; break;
        case 'y': out += n == 2 ? padded(year % 100, 2) : n >= 4 ? padded(year, 4) : QString::number(year); break;
        case 'M':
            out += n >= 4   ? locale.monthName(month, QLocale::LongFormat)
                   : n == 3 ? locale.monthName(month, QLocale::ShortFormat)
                            : padded(month, n);
            break;
        case 'd':
            out += n >= 4   ? locale.dayName(date.dayOfWeek(), QLocale::LongFormat)
                   : n == 3 ? locale.dayName(date.dayOfWeek(), QLocale::ShortFormat)
                            : padded(day, n);
            break;
        case 'H': out += padded(hour, std::min(n, 2)); break;
        // Hours 0 and 12 both show as 12, and 13 shows as 1.
        case 'h': out += padded(hour % 12 == 0 ? 12 : hour % 12, std::min(n, 2)); break;
        case 'm': out += padded(minute, std::min(n, 2)); break;
        case 's': out += padded(second, std::min(n, 2)); break;
        case 'z': out += padded(ms, 3); break;
        case 't': break;
        case 'A': out += hour < 12 ? locale.amText() : locale.pmText(); break;
        case 'a': out += (hour < 12 ? locale.amText() : locale.pmText()).toLower(); break;
        }
    }
    return out.toUtf8().toStdString();
}

String DateTimeToStr(TDateTime Value) {
    String text = FormatDateTime(ShortDateFormat(), Value);
    int hour = 0, minute = 0, second = 0, ms = 0;
    DecodeTime(Value, hour, minute, second, ms);
    // The parts come from the rounded value, so a time less than half a millisecond before
    // midnight shows the next date alone.
    if (hour != 0 || minute != 0 || second != 0) text += " " + FormatDateTime(LongTimeFormat(), Value);
    return text;
}
