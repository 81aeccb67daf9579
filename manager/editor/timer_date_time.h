// A timer event's start (TBcdDateTime, bytes 0-6 of the record) against the timer page's pickers
// and the PC clock, apart from the widgets. The pickers are read and written as QDate and QTime,
// their calendar fields, never as text, so the user's date and time formats (a 12-hour clock,
// other separators, other digits) never change a byte.
#pragma once

#include <QDate>
#include <QTime>
#include <cstdint>
#include <span>

#include "data/bcd_date_time.h"
#include "platform/core/date_format.h"

namespace editor {

using TimerStart = std::span<std::uint8_t, kBcdDateTimeSize>;
using ConstTimerStart = std::span<const std::uint8_t, kBcdDateTimeSize>;

inline constexpr int kSecondsPerDay = 86400;
inline constexpr int kLastSecondOfDay = kSecondsPerDay - 1;  // 23:59:59

// Each byte read as 10 x high nibble + low nibble: second and minute <= 59, hour <= 23,
// year <= 99, day 1..31, month 1..12, weekday 1..7. The day is not held against the length of
// its month, nor the weekday against the date.
bool timerStartValid(ConstTimerStart start);

// Whether the start's day exists in its month and year (31 April, 30 February and 29 February
// of a common year do not). Only meaningful for a start that passed timerStartValid.
bool timerStartDateExists(ConstTimerStart start);

// The PC clock into the start: each field as BCD, the year modulo 100, Sunday (0) as weekday 7.
void writeTimerStartFromClock(TimerStart start, const kv::SystemTime& now);

// What the pickers show for a start: the date 2000 + year, month, day (invalid when that day
// does not exist) and the time of day hour:minute:second. The weekday byte is not used.
struct TimerStartShown {
    QDate date;
    QTime time;
};
TimerStartShown timerStartShown(ConstTimerStart start);

// The pickers' date and time into the start: day, month, year modulo 100 and the date's weekday
// (1 Monday .. 7 Sunday, into the low nibble of its byte; the high nibble stays), hour, minute
// and second. An invalid date or time writes nothing.
void writeTimerStartFromPickers(TimerStart start, QDate date, QTime time);

// The time of day in whole seconds, 0..86399 (milliseconds dropped); 0 for an invalid time.
int secondsOfDay(QTime time);

// The time of day of a count of seconds, kept within 00:00:00..23:59:59.
QTime timeOfDay(long long seconds);

}  // namespace editor
