#include "installer/folder_copy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/write_all.h"

namespace fs = std::filesystem;

namespace {

fs::path toPath(const QString& path) {
    return fs::path(QFile::encodeName(path).toStdString());
}

QString fromPath(const fs::path& path) {
    return QFile::decodeName(QByteArray::fromStdString(path.string()));
}

CopyResult failure(const std::error_code& error, const fs::path& path) {
    return {error.value() != 0 ? error.value() : EIO, fromPath(path)};
}

std::error_code lastError() {
    return {errno != 0 ? errno : EIO, std::generic_category()};
}

// Copies the bytes and the permissions of `from` into the new file `to`; the system's error of
// the failed step (a full disk gives ENOSPC, not a general I/O error).
std::error_code copyBytes(const fs::path& from, const fs::path& to) {
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return lastError();
    std::error_code error;
    struct stat info {};
    int out = -1;
    if (::fstat(in, &info) != 0 ||
        (out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600)) < 0) {
        error = lastError();
    } else {
        std::vector<char> buffer(64 * 1024);
        for (;;) {
            const ssize_t n = ::read(in, buffer.data(), buffer.size());
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 || (n > 0 && !kv::writeAll(out, buffer.data(), std::size_t(n)))) {
                error = lastError();
                break;
            }
            if (n == 0)
                break;
        }
        if (!error && ::fchmod(out, info.st_mode & 07777) != 0)
            error = lastError();
        if (::close(out) != 0 && !error)
            error = lastError();
    }
    ::close(in);
    return error;
}

// `target` replaced by a copy of `source`, through a file beside it.
std::error_code replaceFile(const fs::path& source, const fs::path& target) {
    fs::path part = target;
    part += ".part";
    std::error_code error = copyBytes(source, part);
    if (!error)
        fs::rename(part, target, error);
    if (error) {
        std::error_code ignored;
        fs::remove(part, ignored);
    }
    return error;
}

std::error_code replaceSymlink(const fs::path& source, const fs::path& target) {
    std::error_code error;
    const fs::path pointsTo = fs::read_symlink(source, error);
    if (error)
        return error;
    fs::remove(target, error);
    if (!error)
        fs::create_symlink(pointsTo, target, error);
    return error;
}

}  // namespace

CopyResult copyFolderInto(const QString& from, const QString& to) {
    const fs::path source = toPath(from);
    const fs::path target = toPath(to);
    std::error_code error;
    if (!fs::is_directory(source, error))
        return failure(error ? error : std::make_error_code(std::errc::not_a_directory), source);
    fs::create_directories(target, error);
    if (error)
        return failure(error, target);

    fs::recursive_directory_iterator walk(source, error);
    if (error)
        return failure(error, source);
    for (const fs::recursive_directory_iterator end; walk != end; walk.increment(error)) {
        if (error)
            return failure(error, source);
        const fs::path& from = walk->path();
        const fs::path into = target / from.lexically_relative(source);
        const fs::file_status status = walk->symlink_status(error);
        if (error)
            return failure(error, from);
        if (fs::is_symlink(status)) {
            error = replaceSymlink(from, into);
        } else if (fs::is_directory(status)) {
            fs::create_directory(into, error);
        } else {
            error = replaceFile(from, into);
        }
        if (error)
            return failure(error, fs::is_directory(status) ? into : from);
    }
    if (error)
        return failure(error, source);
    return {};
}
