// The running clock of a unit: 7 packed-BCD bytes (second, minute, hour, weekday, day, month,
// year - 2000). The weekday byte keeps its bits 3-7 (the master's summer-time flag is bit 7).
#pragma once

#include <cstdint>
#include <ctime>
#include <span>

namespace kv::emu {

constexpr std::size_t kBcdClockSize = 7;

// Writes the broken-down time `t` into `clock`, weekday 1 Monday to 7 Sunday.
void writeBcdClock(std::span<std::uint8_t, kBcdClockSize> clock, const std::tm& t);

// Moves the clock on by `seconds`, carrying into minutes, hours, days (and the weekday), months
// and years. A clock that holds no valid date stays as it is, as a stopped clock would.
void advanceBcdClock(std::span<std::uint8_t, kBcdClockSize> clock, int seconds);

}  // namespace kv::emu
