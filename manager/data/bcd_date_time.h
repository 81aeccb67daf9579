// TBcdDateTime: 7 packed-BCD bytes (tens digit high nibble, units low nibble): second, minute,
// hour, weekday (1 Monday .. 7 Sunday), day, month, year - 2000. Timer starts, the two unit
// clocks and the summer-time switch dates share this layout.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

class QDate;
class QTime;

constexpr std::size_t kBcdDateTimeSize = 7;
using TBcdDateTime = std::array<std::uint8_t, kBcdDateTimeSize>;

namespace BcdField {
inline constexpr std::size_t second = 0;
inline constexpr std::size_t minute = 1;
inline constexpr std::size_t hour = 2;
inline constexpr std::size_t weekday = 3;
inline constexpr std::size_t day = 4;
inline constexpr std::size_t month = 5;
inline constexpr std::size_t year = 6;
}  // namespace BcdField

// High nibble x 10 + low nibble, no digit refused (0x1A reads as 20): the editor's reading.
constexpr int bcdValue(std::uint8_t b) {
    return (b >> 4) * 10 + (b & 0x0F);
}

// The same with the tens digit limited to its low tensBits bits: the units' clocks and the
// seconds count read the tens this way (second, minute 3 bits; hour, day 2; month 1; year 4).
constexpr int bcdValueMasked(std::uint8_t b, int tensBits) {
    return ((b >> 4) & ((1 << tensBits) - 1)) * 10 + (b & 0x0F);
}

// Value modulo 100 as two BCD digits.
constexpr std::uint8_t bcdByte(int v) {
    const int m = ((v % 100) + 100) % 100;
    return static_cast<std::uint8_t>(((m / 10) << 4) | (m % 10));
}

// A decoded clock: year 2000..2099 (from the year byte), weekday 1 Monday .. 7 Sunday.
struct ClockValue {
    int year = 2000;
    int month = 1;
    int day = 1;
    int weekday = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    bool operator==(const ClockValue&) const = default;
};

// Read rule of the units' clocks: masked tens widths; weekday from bits 0-2 of its byte, so the
// master's summer-time flag in bit 7 does not disturb it.
ClockValue readClock(std::span<const std::uint8_t, kBcdDateTimeSize> clock);

// Write rule: each value modulo 100 as two BCD digits; the weekday (1..7, a Sunday given as 0
// is written as 7) into bits 0-3 of its byte, bits 4-7 kept.
void writeClock(std::span<std::uint8_t, kBcdDateTimeSize> clock, const ClockValue& value);

// The PC's local date and time as a clock value (Qt numbers Monday 1 .. Sunday 7, as the units do).
ClockValue clockFromDateTime(const QDate& date, const QTime& time);
