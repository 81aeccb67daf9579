// The summer-time table of the message player (file LEGAL.BIN, 256 bytes): 40 switch times,
// start and end of summer time for each year 2008..2027, each an unsigned 32-bit little-endian
// count of seconds from 31 December 1999 00:00; zeros; the table ID a.b.c in bytes 255, 254, 253.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

constexpr std::size_t kLegalTableSize = 256;
constexpr int kLegalSwitchCount = 40;
constexpr int kLegalFirstYear = 2008;

namespace LegalOffset {
inline constexpr std::size_t switchTimes = 0;  // 40 x 4 bytes
inline constexpr std::size_t idC = 253;
inline constexpr std::size_t idB = 254;
inline constexpr std::size_t idA = 255;
}  // namespace LegalOffset

struct TLegalTable {
    std::array<std::uint8_t, kLegalTableSize> bytes{};
};

// The built-in table's ID 8.10.14.
inline constexpr std::uint8_t kDefaultLegalIdA = 8;
inline constexpr std::uint8_t kDefaultLegalIdB = 10;
inline constexpr std::uint8_t kDefaultLegalIdC = 14;

// a*2^24 + b*2^16 + c*2^8 from bytes 253..255 of a table (at least 256 bytes).
inline std::uint32_t legalTableIdOf(std::span<const std::uint8_t> table) {
    return (static_cast<std::uint32_t>(table[LegalOffset::idA]) << 24) |
           (static_cast<std::uint32_t>(table[LegalOffset::idB]) << 16) |
           (static_cast<std::uint32_t>(table[LegalOffset::idC]) << 8);
}

// TLegalDate: 4 packed-BCD bytes: year - 2000, month, day, hour.
using TLegalDate = std::array<std::uint8_t, 4>;

// The built-in switch dates in table order: per year the last Sunday of March at 02 and the
// last Sunday of October at 03.
inline constexpr std::array<TLegalDate, kLegalSwitchCount> DefaultLegalDates = {{
    {{0x08, 0x03, 0x30, 0x02}}, {{0x08, 0x10, 0x26, 0x03}},  // 2008
    {{0x09, 0x03, 0x29, 0x02}}, {{0x09, 0x10, 0x25, 0x03}},  // 2009
    {{0x10, 0x03, 0x28, 0x02}}, {{0x10, 0x10, 0x31, 0x03}},  // 2010
    {{0x11, 0x03, 0x27, 0x02}}, {{0x11, 0x10, 0x30, 0x03}},  // 2011
    {{0x12, 0x03, 0x25, 0x02}}, {{0x12, 0x10, 0x28, 0x03}},  // 2012
    {{0x13, 0x03, 0x31, 0x02}}, {{0x13, 0x10, 0x27, 0x03}},  // 2013
    {{0x14, 0x03, 0x30, 0x02}}, {{0x14, 0x10, 0x26, 0x03}},  // 2014
    {{0x15, 0x03, 0x29, 0x02}}, {{0x15, 0x10, 0x25, 0x03}},  // 2015
    {{0x16, 0x03, 0x27, 0x02}}, {{0x16, 0x10, 0x30, 0x03}},  // 2016
    {{0x17, 0x03, 0x26, 0x02}}, {{0x17, 0x10, 0x29, 0x03}},  // 2017
    {{0x18, 0x03, 0x25, 0x02}}, {{0x18, 0x10, 0x28, 0x03}},  // 2018
    {{0x19, 0x03, 0x31, 0x02}}, {{0x19, 0x10, 0x27, 0x03}},  // 2019
    {{0x20, 0x03, 0x29, 0x02}}, {{0x20, 0x10, 0x25, 0x03}},  // 2020
    {{0x21, 0x03, 0x28, 0x02}}, {{0x21, 0x10, 0x31, 0x03}},  // 2021
    {{0x22, 0x03, 0x27, 0x02}}, {{0x22, 0x10, 0x30, 0x03}},  // 2022
    {{0x23, 0x03, 0x26, 0x02}}, {{0x23, 0x10, 0x29, 0x03}},  // 2023
    {{0x24, 0x03, 0x31, 0x02}}, {{0x24, 0x10, 0x27, 0x03}},  // 2024
    {{0x25, 0x03, 0x30, 0x02}}, {{0x25, 0x10, 0x26, 0x03}},  // 2025
    {{0x26, 0x03, 0x29, 0x02}}, {{0x26, 0x10, 0x25, 0x03}},  // 2026
    {{0x27, 0x03, 0x28, 0x02}}, {{0x27, 0x10, 0x31, 0x03}},  // 2027
}};

inline constexpr std::array<std::uint8_t, 12> MonthDays = {31, 28, 31, 30, 31, 30,
                                                           31, 31, 30, 31, 30, 31};
