/*
 * Names and reads configuration files. configSaveName adds ".cfi" when the file's name has no dot.
 * readConfigFile reads at most the buffer's size and retries interrupted reads. openConfigFile
 * reads into a scratch buffer and copies to the image only on success.
 */
#include "mainwindow/config_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <vector>

namespace {

constexpr char kConfigExtension[] = ".cfi";

}  // namespace

QString configSaveName(const QString& name) {
    // On this system only "/" separates folders: a ":" or "\" is part of the file's name.
    const qsizetype folderEnd = name.lastIndexOf(QLatin1Char('/'));
    // With no "/", folderEnd is -1 and the search starts at 0. "a.b/site" gives "a.b/site.cfi":
    // the dot lies in the folder.
    if (name.indexOf(QLatin1Char('.'), folderEnd + 1) >= 0)
        return name;
    return name + QLatin1String(kConfigExtension);
}

ConfigFileRead readConfigFile(const QString& path, std::span<std::uint8_t> buffer) {
    ConfigFileRead out;
    const QByteArray encoded = QFile::encodeName(path);
    const int fd = ::open(encoded.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        out.result = kv::FileResult::failure(errno);
        return out;
    }
    // A file longer than the buffer gives only its first buffer.size() bytes; the rest is left
    // unread.
    while (out.size < buffer.size()) {
        const ssize_t n = ::read(fd, buffer.data() + out.size, buffer.size() - out.size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            // A folder opens but does not read (EISDIR): reported like any other read error.
            out.result = kv::FileResult::failure(errno);
            out.size = 0;
            break;
        }
        if (n == 0)
            break;
        out.size += static_cast<std::size_t>(n);
    }
    ::close(fd);
    return out;
}

ConfigFileRead openConfigFile(const QString& path, std::span<std::uint8_t> image) {
    std::vector<std::uint8_t> buffer(image.size());
    const ConfigFileRead read = readConfigFile(path, buffer);
    if (read.result)
        std::copy_n(buffer.begin(), read.size, image.begin());
    return read;
}
