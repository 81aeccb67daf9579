// Builds a version block at compile time, so that an executable can carry it as constant data
// in its own section. See version_resource_kv4720.cpp for the manager's values.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/core/version_block_format.h"

namespace kv::version_block {

struct TranslationDef {
    std::uint16_t language;
    std::uint16_t codePage;
};

// Key and value are Windows-1252 bytes (write other than ASCII as "\xE8" escapes).
struct StringDef {
    TranslationDef table;
    std::string_view key;
    std::string_view value;
};

struct BlockDef {
    std::array<std::uint16_t, 4> fileVersion;
    std::array<std::uint16_t, 4> productVersion;
    std::span<const TranslationDef> translations;
    std::span<const StringDef> strings;
};

constexpr std::size_t blockSize(const BlockDef& def) {
    std::size_t n = kHeaderSize + def.translations.size() * kTranslationSize;
    for (const StringDef& s : def.strings)
        n += kStringHeaderSize + s.key.size() + s.value.size();
    return n;
}

template <std::size_t N>
constexpr std::array<std::uint8_t, N> buildBlock(const BlockDef& def) {
    static_assert(N <= kMaxBlockSize);
    std::array<std::uint8_t, N> out{};
    std::size_t at = 0;
    auto put16 = [&](std::size_t v) {
        out[at++] = static_cast<std::uint8_t>(v & 0xFF);
        out[at++] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
    };
    auto putText = [&](std::string_view s) {
        for (char c : s)
            out[at++] = static_cast<std::uint8_t>(c);
    };
    for (char c : kMagic)
        out[at++] = static_cast<std::uint8_t>(c);
    put16(kLayoutVersion);
    put16(def.translations.size());
    put16(def.strings.size());
    put16(0);
    put16(N & 0xFFFF);
    put16(N >> 16);
    for (std::uint16_t v : def.fileVersion)
        put16(v);
    for (std::uint16_t v : def.productVersion)
        put16(v);
    for (const TranslationDef& t : def.translations) {
        put16(t.language);
        put16(t.codePage);
    }
    for (const StringDef& s : def.strings) {
        put16(s.table.language);
        put16(s.table.codePage);
        put16(s.key.size());
        put16(s.value.size());
        putText(s.key);
        putText(s.value);
    }
    if (at != N)
        throw "version block: size does not match its definition";  // stops the compilation
    return out;
}

}  // namespace kv::version_block

// Places the block defined by the constexpr BlockDef `def` in this executable's version section.
// `used` and `retain` keep it although no code refers to it.
#define KV4720_VERSION_BLOCK(variable, def)                                                    \
    [[gnu::used, gnu::retain, gnu::section(KV4720_VERSION_SECTION)]] constexpr auto variable = \
        ::kv::version_block::buildBlock<::kv::version_block::blockSize(def)>(def)
