// Fixed-size views, little-endian integers and bit sets inside the byte images (configuration
// image, status images, summer-time table). Bit n of a set is bit (n mod 8) of byte (n div 8).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "data/bounds_check.h"

// The N bytes of an image from `at` as a view of that fixed size; the caller has placed it inside.
template <std::size_t N, std::size_t Size>
std::span<std::uint8_t, N> byteView(std::array<std::uint8_t, Size>& image, std::size_t at) {
    return std::span<std::uint8_t, N>(image.data() + at, N);
}
template <std::size_t N, std::size_t Size>
std::span<const std::uint8_t, N> byteView(const std::array<std::uint8_t, Size>& image,
                                          std::size_t at) {
    return std::span<const std::uint8_t, N>(image.data() + at, N);
}

inline std::uint16_t readLe16(std::span<const std::uint8_t> b, std::size_t at) {
    KV_CHECK_BOUNDS(at + 2 <= b.size());
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

inline std::uint32_t readLe32(std::span<const std::uint8_t> b, std::size_t at) {
    KV_CHECK_BOUNDS(at + 4 <= b.size());
    return static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8) |
           (static_cast<std::uint32_t>(b[at + 2]) << 16) |
           (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

inline void writeLe16(std::span<std::uint8_t> b, std::size_t at, std::uint16_t v) {
    KV_CHECK_BOUNDS(at + 2 <= b.size());
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

inline void writeLe32(std::span<std::uint8_t> b, std::size_t at, std::uint32_t v) {
    KV_CHECK_BOUNDS(at + 4 <= b.size());
    for (std::size_t i = 0; i < 4; ++i) {
        b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    }
}

inline bool bitTest(std::span<const std::uint8_t> set, int n) {
    KV_CHECK_BOUNDS(n >= 0 && static_cast<std::size_t>(n) < 8 * set.size());
    return (set[n / 8] >> (n % 8)) & 1;
}

inline void bitAssign(std::span<std::uint8_t> set, int n, bool on) {
    KV_CHECK_BOUNDS(n >= 0 && static_cast<std::size_t>(n) < 8 * set.size());
    const auto bit = static_cast<std::uint8_t>(1u << (n % 8));
    if (on) {
        set[n / 8] |= bit;
    } else {
        set[n / 8] &= static_cast<std::uint8_t>(~bit);
    }
}
