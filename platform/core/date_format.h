// Date and time texts in the user's locale, with Windows date and time pictures: runs of d, M,
// y (date) and h, H, m, s, t (time) are fields, text in single quotes is copied as it stands
// ('' is one quote), any other character is copied too.
#pragma once

#include <QLocale>
#include <QString>
#include <QStringView>
#include <cstddef>
#include <optional>

namespace kv {

// A calendar date and a time of day, field by field, as the PC clock gives them.
struct SystemTime {
    int year = 0;
    int month = 0;  // 1..12
    int day = 0;    // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int milliseconds = 0;
    int dayOfWeek = 0;  // 0 Sunday .. 6 Saturday; filled by localTimeNow, ignored when formatting
};

// Pictures of the units' clocks, the load report's header and the reports.
inline constexpr QStringView kClockDatePicture = u"ddd', 'dd'/'MM'/'yyyy";
inline constexpr QStringView kClockTimePicture = u"HH':'mm'.'ss";
inline constexpr QStringView kReportDatePicture = u"dd'/'MM'/'yyyy";

// The PC's local date and time now.
SystemTime localTimeNow();

// A date that does not exist (month 0 or 13, 31 April, 29 February of a common year, a year
// outside 1601..30827) does not format, nor does a time that does not exist (hour 24,
// minute 60, ...). The weekday is worked out from the date. With `capacity` > 0 the text must
// fit a buffer of that many characters with its end mark, else nothing is returned.
std::optional<QString> formatDate(const SystemTime& t, QStringView picture,
                                  std::size_t capacity = 0);
std::optional<QString> formatTime(const SystemTime& t, QStringView picture,
                                  std::size_t capacity = 0);

// The same with a given locale in place of the user's one.
std::optional<QString> formatDate(const SystemTime& t, QStringView picture, const QLocale& locale,
                                  std::size_t capacity = 0);
std::optional<QString> formatTime(const SystemTime& t, QStringView picture, const QLocale& locale,
                                  std::size_t capacity = 0);

}  // namespace kv
