/*
 * Converts between the 7-byte packed-BCD clock layout and ClockValue, and builds a ClockValue from
 * Qt's date and time. readClock and writeClock are not exact inverses: reading masks the tens
 * digits and adds 2000 to the year, while writing stores each value modulo 100.
 */
#include "data/bcd_date_time.h"

#include <QDate>
#include <QTime>

ClockValue readClock(std::span<const std::uint8_t, kBcdDateTimeSize> clock) {
    ClockValue v;
    // Masked tens, for example minute byte 0xC5 gives tens (0xC & 7) = 4, so 45; hour 0x23 gives
    // (2 & 3) = 2, so 23.
    v.second = bcdValueMasked(clock[BcdField::second], 3);
    v.minute = bcdValueMasked(clock[BcdField::minute], 3);
    v.hour = bcdValueMasked(clock[BcdField::hour], 2);
    // Only bits 0-2 count, so a weekday byte of 0x87 reads as 7, and a low nibble of 0 reads as
    // weekday 0.
    v.weekday = clock[BcdField::weekday] & 0x07;
    v.day = bcdValueMasked(clock[BcdField::day], 2);
    v.month = bcdValueMasked(clock[BcdField::month], 1);
    v.year = 2000 + bcdValueMasked(clock[BcdField::year], 4);
    return v;
}

void writeClock(std::span<std::uint8_t, kBcdDateTimeSize> clock, const ClockValue& value) {
    clock[BcdField::second] = bcdByte(value.second);
    clock[BcdField::minute] = bcdByte(value.minute);
    clock[BcdField::hour] = bcdByte(value.hour);
    // The high nibble already in the byte is kept, so the result depends on what the clock held
    // before.
    const int weekday = value.weekday == 0 ? 7 : value.weekday;
    clock[BcdField::weekday] =
        static_cast<std::uint8_t>((clock[BcdField::weekday] & 0xF0) | (weekday & 0x0F));
    clock[BcdField::day] = bcdByte(value.day);
    clock[BcdField::month] = bcdByte(value.month);
    // Year 2024 becomes bcdByte(2024), that is 24, stored as 0x24.
    clock[BcdField::year] = bcdByte(value.year);
}

ClockValue clockFromDateTime(const QDate& date, const QTime& time) {
    ClockValue v;
    v.year = date.year();
    v.month = date.month();
    v.day = date.day();
    v.weekday = date.dayOfWeek();
    v.hour = time.hour();
    v.minute = time.minute();
    v.second = time.second();
    return v;
}
