// Reads one named section of an ELF file from the disk, without running or mapping the file.
// Every offset, size and count in the file is checked against the file before it is used.
#pragma once

#include <QString>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace kv {

// The bytes of section `name` of the little-endian ELF32 or ELF64 file at `path`. Empty when the
// file cannot be read (`*error` = its errno), is no such ELF file or is malformed (ENOEXEC), has
// no section of that name or one without file contents (ENODATA), or when the section is
// longer than `maxSize` bytes (EFBIG).
std::optional<std::vector<std::uint8_t>> readElfSection(const QString& path, std::string_view name,
                                                        std::size_t maxSize, int* error = nullptr);

// The same from the file open for reading at `fd` (read where it lies: the descriptor's offset
// stays as it was). Anything but a regular file is no such ELF file (EISDIR for a directory).
std::optional<std::vector<std::uint8_t>> readElfSection(int fd, std::string_view name,
                                                        std::size_t maxSize, int* error = nullptr);

}  // namespace kv
