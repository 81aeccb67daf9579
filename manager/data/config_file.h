// The configuration file (".cfi"): the 32768 bytes of a configuration image, raw, with no header.
#pragma once

#include <QString>
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/core/atomic_file.h"
#include "platform/core/regular_file.h"

// The name a configuration is saved under: ".cfi" appended when the part after the last "/"
// has no "." at all; any other name is kept as it is.
QString configSaveName(const QString& name);

// What a read of a configuration file gave: the count of bytes read, or the failure.
struct ConfigFileRead {
    kv::FileResult result;
    std::size_t size = 0;
    kv::FileKind kind = kv::FileKind::Regular;  // what was there, when it was no file
};

// Reads up to buffer.size() bytes from the start of the file at `path`. A shorter file fills
// only the start of `buffer`; a longer one gives its first buffer.size() bytes, and no more of
// it is read. Only a regular file is read: a directory, FIFO or device is refused unopened.
ConfigFileRead readConfigFile(const QString& path, std::span<std::uint8_t> buffer);

// Config > Open: the file is read whole before anything changes; then its bytes replace the start
// of `image`. A shorter file replaces only as many bytes as it holds, a longer one gives its first
// image.size() bytes. A failed read leaves `image` as it was.
ConfigFileRead openConfigFile(const QString& path, std::span<std::uint8_t> image);
