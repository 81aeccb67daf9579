// The live images of the connected unit: a master's two 64-byte status pages and the player's
// 64-byte status and command block. Both are wire formats.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

constexpr std::size_t kStatusPageSize = 64;

struct TMasterStatus {
    std::array<std::uint8_t, 2 * kStatusPageSize> bytes{};
};

struct TPlayerStatus {
    std::array<std::uint8_t, kStatusPageSize> bytes{};
};
