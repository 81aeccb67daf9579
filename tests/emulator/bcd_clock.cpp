/*
 * Keeps a unit's seven-byte packed-BCD clock. writeBcdClock fills it from a std::tm.
 * advanceBcdClock decodes the digits into a std::chrono date and time of day, adds the seconds and
 * writes every field back. Both calls change only the low three bits of the weekday byte, so flags
 * in its upper bits survive. The weekday is stepped by the midnights crossed and is not derived
 * from the date.
 */
#include "bcd_clock.h"

#include <chrono>

namespace kv::emu {
namespace {

constexpr std::size_t kSecond = 0, kMinute = 1, kHour = 2, kWeekday = 3, kDay = 4, kMonth = 5,
                      kYear = 6;
constexpr std::uint8_t kWeekdayBits = 0x07;

int fromBcd(std::uint8_t b, std::uint8_t tensMask) {
    // tensMask drops the bits above the field's tens digit: 0x59 with mask 0x07 gives 9 + 10 * 5 =
    // 59, and a flag in bit 7 is ignored.
    return (b & 0x0F) + 10 * ((b >> 4) & tensMask);
}
std::uint8_t toBcd(int v) {
    return static_cast<std::uint8_t>(((v / 10 % 10) << 4) | (v % 10));
}
bool validDigits(std::uint8_t b) {
    return (b & 0x0F) <= 9;
}

void setWeekday(std::span<std::uint8_t, kBcdClockSize> clock, int weekday) {
    clock[kWeekday] = static_cast<std::uint8_t>((clock[kWeekday] & ~kWeekdayBits) | weekday);
}

}  // namespace

void writeBcdClock(std::span<std::uint8_t, kBcdClockSize> clock, const std::tm& t) {
    clock[kSecond] = toBcd(t.tm_sec % 60);
    clock[kMinute] = toBcd(t.tm_min);
    clock[kHour] = toBcd(t.tm_hour);
    setWeekday(clock, t.tm_wday == 0 ? 7 : t.tm_wday);
    clock[kDay] = toBcd(t.tm_mday);
    clock[kMonth] = toBcd(t.tm_mon + 1);
    // tm_year counts from 1900, so 124 gives 124 + 1900 - 2000 + 100 = 124, and % 100 gives 24;
    // the + 100 keeps years before 2000 from going negative.
    clock[kYear] = toBcd((t.tm_year + 1900 - 2000 + 100) % 100);
}

void advanceBcdClock(std::span<std::uint8_t, kBcdClockSize> clock, int seconds) {
    using namespace std::chrono;
    for (std::size_t i : {kSecond, kMinute, kHour, kDay, kMonth, kYear})
        if (!validDigits(clock[i]))
            return;
    const int sec = fromBcd(clock[kSecond], 0x07), min = fromBcd(clock[kMinute], 0x07),
              hour = fromBcd(clock[kHour], 0x03), day = fromBcd(clock[kDay], 0x03),
              month = fromBcd(clock[kMonth], 0x01), year = 2000 + fromBcd(clock[kYear], 0x0F);
    const year_month_day date{std::chrono::year{year}, std::chrono::month{unsigned(month)},
                              std::chrono::day{unsigned(day)}};
    // ok() rejects a day or month of 0, as in an all-zero stopped clock, and any day past the end
    // of its month.
    if (!date.ok() || sec > 59 || min > 59 || hour > 23)
        return;

    const sys_days startDay{date};
    const sys_seconds moved = startDay + hours{hour} + minutes{min} + std::chrono::seconds{sec} +
                              std::chrono::seconds{seconds};
    const sys_days newDay = floor<days>(moved);
    const year_month_day newDate{newDay};
    const hh_mm_ss<std::chrono::seconds> tod{moved - newDay};
    const int newYear = int(newDate.year()) - 2000;
    if (newYear < 0 || newYear > 99)
        return;  // the unit's clock holds years 2000 to 2099 only

    clock[kSecond] = toBcd(int(tod.seconds().count()));
    clock[kMinute] = toBcd(int(tod.minutes().count()));
    clock[kHour] = toBcd(int(tod.hours().count()));
    clock[kDay] = toBcd(int(unsigned(newDate.day())));
    clock[kMonth] = toBcd(int(unsigned(newDate.month())));
    clock[kYear] = toBcd(newYear);
    // The weekday is a counter of its own: it moves on with each midnight from what it holds.
    const int weekday = clock[kWeekday] & kWeekdayBits;
    if (weekday >= 1 && weekday <= 7) {
        const long long dayStep = (newDay - startDay).count();
        // dayStep is negative when the clock moves back, and the double % keeps the result in 1 to
        // 7: Sunday (7) plus one day gives (6 + 1) % 7 + 1 = 1.
        setWeekday(clock, int(((weekday - 1 + dayStep) % 7 + 7) % 7) + 1);
    }
}

}  // namespace kv::emu
