/*
 * Converts between the seven BCD bytes of a timer start and calendar values: QDate and QTime for
 * the pickers, and kv::SystemTime for the PC clock. Each field is decoded through bcdValue and
 * encoded through bcdByte. Only two year digits are stored, so reading adds 2000 and writing keeps
 * the year modulo 100. Range checks and second-of-day arithmetic for the stop time sit beside the
 * conversions.
 */
#include "editor/timer_date_time.h"

#include <algorithm>

namespace editor {

namespace {

constexpr int kFirstYear = 2000;

// Decodes one byte of the start by its BcdField offset.
int field(ConstTimerStart start, std::size_t at) {
    return bcdValue(start[at]);
}

}  // namespace

bool timerStartValid(ConstTimerStart start) {
    const int day = field(start, BcdField::day);
    const int month = field(start, BcdField::month);
    const int weekday = field(start, BcdField::weekday);
    // Each field is checked on its own, so day 0x31 with month 0x02 passes here and is only caught
    // by timerStartDateExists.
    return field(start, BcdField::second) <= 59 && field(start, BcdField::minute) <= 59 &&
           field(start, BcdField::hour) <= 23 && field(start, BcdField::year) <= 99 && day >= 1 &&
           day <= 31 && month >= 1 && month <= 12 && weekday >= 1 && weekday <= 7;
}

bool timerStartDateExists(ConstTimerStart start) {
    // Relies on the invalid QDate that timerStartShown builds for a day its month lacks.
    return timerStartShown(start).date.isValid();
}

void writeTimerStartFromClock(TimerStart start, const kv::SystemTime& now) {
    start[BcdField::second] = bcdByte(now.second);
    start[BcdField::minute] = bcdByte(now.minute);
    start[BcdField::hour] = bcdByte(now.hour);
    // For example, year 2024 gives 24, stored as 0x24.
    start[BcdField::year] = bcdByte(now.year % 100);
    start[BcdField::day] = bcdByte(now.day);
    start[BcdField::month] = bcdByte(now.month);
    start[BcdField::weekday] = bcdByte(now.dayOfWeek == 0 ? 7 : now.dayOfWeek);
}

TimerStartShown timerStartShown(ConstTimerStart start) {
    // QDate takes no day that its month lacks: such a start gives an invalid date.
    return {QDate(kFirstYear + field(start, BcdField::year), field(start, BcdField::month),
                  field(start, BcdField::day)),
            QTime(field(start, BcdField::hour), field(start, BcdField::minute),
                  field(start, BcdField::second))};
}

void writeTimerStartFromPickers(TimerStart start, QDate date, QTime time) {
    if (!date.isValid() || !time.isValid()) {
        return;
    }
    start[BcdField::day] = bcdByte(date.day());
    start[BcdField::month] = bcdByte(date.month());
    start[BcdField::year] = bcdByte(date.year() % 100);
    // The high nibble is kept and the low nibble replaced. dayOfWeek is 1..7, a single digit, so
    // it needs no BCD encoding.
    start[BcdField::weekday] =
        static_cast<std::uint8_t>((start[BcdField::weekday] & 0xF0) | date.dayOfWeek());
    start[BcdField::hour] = bcdByte(time.hour());
    start[BcdField::minute] = bcdByte(time.minute());
    start[BcdField::second] = bcdByte(time.second());
}

int secondsOfDay(QTime time) {
    if (!time.isValid()) {
        return 0;
    }
    // For example, 13:05:09 gives 46800 + 300 + 9 = 47109.
    return time.hour() * 3600 + time.minute() * 60 + time.second();
}

QTime timeOfDay(long long seconds) {
    // Clamping happens before the cast to int, so no long long overflows it. For example, 90000
    // clamps to 86399, giving 23 h, (1439 % 60) = 59 min and 59 s.
    const int t = static_cast<int>(std::clamp<long long>(seconds, 0, kLastSecondOfDay));
    return QTime(t / 3600, (t / 60) % 60, t % 60);
}

}  // namespace editor
