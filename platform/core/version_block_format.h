// Layout of the version block that an executable carries in its own ELF section. All numbers
// are little-endian; texts are Windows-1252 bytes without an end mark.
//
//   0  magic "KV4720VB"
//   8  u16 layout version (1)
//  10  u16 number of translations T
//  12  u16 number of strings S
//  14  u16 reserved, 0
//  16  u32 length of the whole block in bytes
//  20  u16[4] fixed file version (most significant part first)
//  28  u16[4] fixed product version
//  36  T translations: u16 language, u16 code page
//      S strings: u16 language, u16 code page, u16 key length K, u16 value length V,
//                 K key bytes, V value bytes
//
// The block ends exactly after its last string; the section may hold padding after it.
#pragma once

#include <cstddef>
#include <cstdint>

#define KV4720_VERSION_SECTION ".kv4720_version"

namespace kv::version_block {

inline constexpr char kSectionName[] = KV4720_VERSION_SECTION;
inline constexpr char kMagic[8] = {'K', 'V', '4', '7', '2', '0', 'V', 'B'};
inline constexpr std::uint16_t kLayoutVersion = 1;

inline constexpr std::size_t kMagicAt = 0;
inline constexpr std::size_t kLayoutVersionAt = 8;
inline constexpr std::size_t kTranslationCountAt = 10;
inline constexpr std::size_t kStringCountAt = 12;
inline constexpr std::size_t kReservedAt = 14;
inline constexpr std::size_t kBlockLengthAt = 16;
inline constexpr std::size_t kFileVersionAt = 20;
inline constexpr std::size_t kProductVersionAt = 28;
inline constexpr std::size_t kHeaderSize = 36;

inline constexpr std::size_t kTranslationSize = 4;
inline constexpr std::size_t kStringHeaderSize = 8;  // language, code page, K, V

// No block is larger than this; a longer section is refused unread.
inline constexpr std::size_t kMaxBlockSize = 64 * 1024;

}  // namespace kv::version_block
