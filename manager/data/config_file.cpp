/*
 * Builds configuration file names and reads files through kv::readRegularFile into byte buffers.
 * openConfigFile reads into a scratch vector first, so the image changes only after a successful
 * read.
 */
#include "data/config_file.h"

#include <algorithm>
#include <vector>

namespace {

constexpr char kConfigExtension[] = ".cfi";

}  // namespace

QString configSaveName(const QString& name) {
    // On this system only "/" separates folders: a ":" or "\" is part of the file's name.
    const qsizetype folderEnd = name.lastIndexOf(QLatin1Char('/'));
    // "dir.x/conf" finds no dot after the last slash and becomes "dir.x/conf.cfi"; with no slash,
    // folderEnd is -1 and the search starts at 0.
    if (name.indexOf(QLatin1Char('.'), folderEnd + 1) >= 0)
        return name;
    return name + QLatin1String(kConfigExtension);
}

ConfigFileRead readConfigFile(const QString& path, std::span<std::uint8_t> buffer) {
    ConfigFileRead out;
    const kv::FileBytes read =
        kv::readRegularFile(path, qsizetype(buffer.size()), kv::Overlong::ReadStart);
    out.result = read.result;
    out.kind = read.kind;
    if (read.result) {
        out.size = std::size_t(read.bytes.size());
        // The byte limit passed above keeps this copy inside buffer.
        std::copy(read.bytes.begin(), read.bytes.end(), buffer.begin());
    }
    return out;
}

ConfigFileRead openConfigFile(const QString& path, std::span<std::uint8_t> image) {
    std::vector<std::uint8_t> buffer(image.size());
    const ConfigFileRead read = readConfigFile(path, buffer);
    if (read.result)
        std::copy_n(buffer.begin(), read.size, image.begin());
    return read;
}
