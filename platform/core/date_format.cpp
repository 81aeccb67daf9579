/*
 * Expands Windows-style date and time pictures into text. formatDate and formatTime first reject
 * impossible values. expand then walks the picture, copies quoted literals, and hands each run of
 * equal letters to dateField or timeField, where nullopt means the letter is copied as it stands.
 * fitted applies the optional buffer limit, and the overloads without a locale use the system one.
 */
#include "platform/core/date_format.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace kv {

namespace {

constexpr int kFirstYear = 1601;
constexpr int kLastYear = 30827;

bool validDate(const SystemTime& t) {
    return t.year >= kFirstYear && t.year <= kLastYear && QDate::isValid(t.year, t.month, t.day);
}

bool validTime(const SystemTime& t) {
    return t.hour >= 0 && t.hour <= 23 && t.minute >= 0 && t.minute <= 59 && t.second >= 0 &&
           t.second <= 59 && t.milliseconds >= 0 && t.milliseconds <= 999;
}

QString number(int value, int width) {
    return QString::number(value).rightJustified(width, QLatin1Char('0'));
}

// One field of `letter` repeated `count` times, or nothing when the letter is no field here.
using FieldFn = std::optional<QString> (*)(QChar letter, int count, const SystemTime& t,
                                           const QLocale& locale);

std::optional<QString> dateField(QChar letter, int count, const SystemTime& t,
                                 const QLocale& locale) {
    // A run of one letter gives the bare number and a run of two gives it zero-padded; three gives
    // the locale's short weekday or month name, and four or more the long one.
    switch (letter.unicode()) {
        case 'd':
            if (count == 1)
                return QString::number(t.day);
            if (count == 2)
                return number(t.day, 2);
            return locale.dayName(QDate(t.year, t.month, t.day).dayOfWeek(),
                                  count == 3 ? QLocale::ShortFormat : QLocale::LongFormat);
        case 'M':
            if (count == 1)
                return QString::number(t.month);
            if (count == 2)
                return number(t.month, 2);
            return locale.monthName(t.month,
                                    count == 3 ? QLocale::ShortFormat : QLocale::LongFormat);
        case 'y':
            if (count == 1)
                return QString::number(t.year % 100);
            if (count == 2)
                return number(t.year % 100, 2);
            return QString::number(t.year);
        default:
            return std::nullopt;
    }
}

std::optional<QString> timeField(QChar letter, int count, const SystemTime& t,
                                 const QLocale& locale) {
    // Runs longer than two still pad to two digits, so "HHH" gives the same as "HH", and a single
    // letter is unpadded.
    const int width = count >= 2 ? 2 : 1;
    switch (letter.unicode()) {
        case 'h': {
            // Hours 0 and 12 both show as 12, so 0:30 gives 12 and 13:05 gives 1.
            const int h12 = t.hour % 12 == 0 ? 12 : t.hour % 12;
            return number(h12, width);
        }
        case 'H':
            return number(t.hour, width);
        case 'm':
            return number(t.minute, width);
        case 's':
            return number(t.second, width);
        case 't': {
            const QString marker = t.hour < 12 ? locale.amText() : locale.pmText();
            // A single t gives the first character of the locale's AM or PM text; tt or longer
            // gives the whole text.
            return count == 1 ? marker.left(1) : marker;
        }
        default:
            return std::nullopt;
    }
}

QString expand(QStringView picture, const SystemTime& t, const QLocale& locale, FieldFn field) {
    QString out;
    qsizetype i = 0;
    while (i < picture.size()) {
        const QChar c = picture[i];
        if (c == QLatin1Char('\'')) {
            // Quoted literal; two quotes in a row stand for one quote.
            ++i;
            while (i < picture.size()) {
                if (picture[i] == QLatin1Char('\'')) {
                    // In 'it''s' the doubled quote yields one quote and the literal goes on; a
                    // lone quote ends it, and a literal never closed runs to the end of the
                    // picture.
                    if (i + 1 < picture.size() && picture[i + 1] == QLatin1Char('\'')) {
                        out.append(QLatin1Char('\''));
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                out.append(picture[i++]);
            }
            continue;
        }
        // The run takes in every repeat of the letter, so "dddd" reaches the field function once
        // with count 4.
        qsizetype run = 1;
        while (i + run < picture.size() && picture[i + run] == c)
            ++run;
        if (std::optional<QString> text = field(c, static_cast<int>(run), t, locale)) {
            out.append(*text);
            i += run;
        } else {
            out.append(c);
            ++i;
        }
    }
    return out;
}

std::optional<QString> fitted(QString text, std::size_t capacity) {
    // The text plus its end mark must fit: with capacity 11 the 10-character "01/02/2024" fits,
    // but an 11-character text does not; a capacity of 0 means no limit.
    if (capacity > 0 && static_cast<std::size_t>(text.size()) + 1 > capacity)
        return std::nullopt;
    return text;
}

}  // namespace

SystemTime localTimeNow() {
    const QDateTime now = QDateTime::currentDateTime();
    const QDate d = now.date();
    const QTime tm = now.time();
    // Qt numbers Monday 1 through Sunday 7, and % 7 turns Sunday into the 0 that SystemTime uses.
    return SystemTime{d.year(),    d.month(),   d.day(),   tm.hour(),
                      tm.minute(), tm.second(), tm.msec(), d.dayOfWeek() % 7};
}

std::optional<QString> formatDate(const SystemTime& t, QStringView picture, const QLocale& locale,
                                  std::size_t capacity) {
    if (!validDate(t))
        return std::nullopt;
    return fitted(expand(picture, t, locale, dateField), capacity);
}

std::optional<QString> formatTime(const SystemTime& t, QStringView picture, const QLocale& locale,
                                  std::size_t capacity) {
    if (!validTime(t))
        return std::nullopt;
    return fitted(expand(picture, t, locale, timeField), capacity);
}

std::optional<QString> formatDate(const SystemTime& t, QStringView picture, std::size_t capacity) {
    return formatDate(t, picture, QLocale::system(), capacity);
}

std::optional<QString> formatTime(const SystemTime& t, QStringView picture, std::size_t capacity) {
    return formatTime(t, picture, QLocale::system(), capacity);
}

}  // namespace kv
