// The version values of an executable (fixed version, translations, key/value strings), read
// from the version section of the file on disk; the file is never run.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

struct VersionTranslation {
    std::uint16_t language = 0;
    std::uint16_t codePage = 0;
    bool operator==(const VersionTranslation&) const = default;
};

struct VersionString {
    VersionTranslation table;
    std::string key;
    QString value;  // decoded from Windows-1252
};

struct VersionInfo {
    std::array<std::uint16_t, 4> fileVersion{};  // e.g. {1, 0, 0, 0}
    std::array<std::uint16_t, 4> productVersion{};
    std::vector<VersionTranslation> translations;  // in the order of the block; may be empty
    std::vector<VersionString> strings;

    // The value of `key` in the string table of `table`; empty when the table has no such key.
    std::optional<QString> value(VersionTranslation table, std::string_view key) const;
};

// Decodes a version block; empty when it is malformed (wrong magic or layout version, lengths
// that pass its end, bytes left over after its last string).
std::optional<VersionInfo> parseVersionBlock(std::span<const std::uint8_t> block);

// Reads the version block of the executable at `path`. Empty when the file cannot be read,
// carries no version section or its block is malformed; `*error` then holds an errno value
// (for example ENOENT for a missing file, ENODATA for a file without a version block) whose
// strerror text can be shown.
std::optional<VersionInfo> readVersionBlock(const QString& path, int* error = nullptr);

// The same from the executable open for reading at `fd`.
std::optional<VersionInfo> readVersionBlock(int fd, int* error = nullptr);

}  // namespace kv
