// The configuration image of one master: 32768 bytes, the same bytes as a ".cfi" file and as the
// 128 transfer blocks of 256 bytes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

constexpr std::size_t kConfigImageSize = 32768;
constexpr std::size_t kConfigBlockSize = 256;
constexpr int kConfigBlockCount = 128;

struct TConfigImage {
    std::array<std::uint8_t, kConfigImageSize> bytes{};
    // Record accessors follow (offsets of every record kind).
};
