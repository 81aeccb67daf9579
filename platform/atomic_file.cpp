/*
 * Replaces a file's whole content by writing a hidden temporary file beside the target, syncing it
 * and renaming it over the target, so the target holds either the old or the new bytes.
 * writeFileAtomic drives these steps with the helpers below, and any failure after the temporary
 * exists unlinks it before the errno comes back as a FileResult.
 */
#include "platform/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace kv {

FileResult FileResult::failure(int errnum) {
    return FileResult{false, errnum, QString::fromLocal8Bit(std::strerror(errnum))};
}

namespace {

// The process umask, read without changing it (umask() would race with other threads).
mode_t currentUmask() {
    if (FILE* f = std::fopen("/proc/self/status", "re")) {
        char line[256];
        while (std::fgets(line, sizeof line, f)) {
            if (std::strncmp(line, "Umask:", 6) == 0) {
                std::fclose(f);
                // The octal number after the tag is parsed, with leading whitespace skipped:
                // "Umask:\t0022" gives 022.
                return static_cast<mode_t>(std::strtoul(line + 6, nullptr, 8)) & 0777;
            }
        }
        std::fclose(f);
    }
    // Without the status file, 022 is assumed, so a new file gets 0666 & ~022 = 0644.
    return 022;
}

bool writeAll(int fd, const char* p, qsizetype n) {
    while (n > 0) {
        const ssize_t w = ::write(fd, p, static_cast<size_t>(n));
        // A write interrupted by a signal is retried; a short write advances p and n and loops
        // until every byte is out.
        if (w < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += w;
        n -= w;
    }
    return true;
}

// Makes the rename durable; a folder that cannot be synced does not make the write fail.
void syncFolder(const QByteArray& folder) {
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

FileResult writeFileAtomic(const QString& path, QByteArrayView data) {
    const QByteArray target = QFile::encodeName(path);
    if (target.isEmpty())
        return FileResult::failure(ENOENT);
    const qsizetype slash = target.lastIndexOf('/');
    // For example, "a/b.txt" gives folder "a" and base "b.txt", "/x" gives "/", and "x" gives ".".
    const QByteArray folder = slash < 0    ? QByteArray(".")
                              : slash == 0 ? QByteArray("/")
                                           : target.left(slash);
    const QByteArray base = slash < 0 ? target : target.mid(slash + 1);
    if (base.isEmpty())
        return FileResult::failure(EISDIR);

    // The temporary file lives in the target's own folder, so that the rename stays on one
    // filesystem; mkostemp replaces the six X's with a unique suffix.
    QByteArray temp = folder + "/." + base + ".XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        return FileResult::failure(errno);

    auto fail = [&](int errnum) {
        ::close(fd);
        ::unlink(temp.constData());
        return FileResult::failure(errnum);
    };

    struct stat old {};
    // An existing regular file lends its permission bits, set-ID and sticky included; any other
    // case gets 0666 less the umask.
    const mode_t mode = ::stat(target.constData(), &old) == 0 && S_ISREG(old.st_mode)
                            ? (old.st_mode & 07777)
                            : (0666 & ~currentUmask());
    if (::fchmod(fd, mode) != 0)
        return fail(errno);
    if (!writeAll(fd, data.data(), data.size()))
        return fail(errno);
    if (::fsync(fd) != 0)
        return fail(errno);
    if (::close(fd) != 0) {
        const int errnum = errno;
        ::unlink(temp.constData());
        return FileResult::failure(errnum);
    }
    if (::rename(temp.constData(), target.constData()) != 0) {
        const int errnum = errno;
        ::unlink(temp.constData());
        return FileResult::failure(errnum);
    }
    syncFolder(folder);
    return FileResult::success();
}

}  // namespace kv
