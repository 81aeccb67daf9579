// Little-endian integers read from byte spans. A read that would pass the end of the span gives
// 0 and reads nothing; callers check their lengths first, this only keeps a slip harmless.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace kv::le {

inline std::uint64_t uint(std::span<const std::uint8_t> b, std::size_t at, std::size_t width) {
    if (at > b.size() || width > b.size() - at)
        return 0;
    std::uint64_t v = 0;
    for (std::size_t i = width; i-- > 0;)
        v = (v << 8) | b[at + i];
    return v;
}

inline std::uint16_t u16(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint16_t>(uint(b, at, 2));
}
inline std::uint32_t u32(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint32_t>(uint(b, at, 4));
}
inline std::uint64_t u64(std::span<const std::uint8_t> b, std::size_t at) {
    return uint(b, at, 8);
}

}  // namespace kv::le
