#include "platform/core/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/core/write_all.h"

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
                return static_cast<mode_t>(std::strtoul(line + 6, nullptr, 8)) & 0777;
            }
        }
        std::fclose(f);
    }
    return 022;
}

// Follows `target` while it names a symbolic link, so that the file it points to is replaced and
// the link stays. A target that is not a link, or not there, is written as named.
bool followLinks(QByteArray& target, int& errnum) {
    constexpr int kMaxLinks = 40;  // as the kernel allows in one path
    for (int hops = 0;; ++hops) {
        struct stat st {};
        if (::lstat(target.constData(), &st) != 0 || !S_ISLNK(st.st_mode))
            return true;
        if (hops == kMaxLinks) {
            errnum = ELOOP;
            return false;
        }
        QByteArray to(PATH_MAX, '\0');
        const ssize_t n = ::readlink(target.constData(), to.data(), size_t(to.size()));
        if (n < 0 || n == to.size()) {
            errnum = n < 0 ? errno : ENAMETOOLONG;
            return false;
        }
        to.truncate(n);
        // A relative link is relative to the folder that holds it.
        if (!to.startsWith('/'))
            to.prepend(target.left(target.lastIndexOf('/') + 1));
        target = to;
    }
}

// The fallback where the folder allows no new file: the existing file is written in place. Not
// atomic, so only then; the old bytes are cut off only once the new ones are written.
FileResult writeInPlace(const QByteArray& target, QByteArrayView data, int folderError,
                        AtLink atLink) {
    // Never waits on a FIFO for a reader; with ReplaceLink, never writes through a link.
    int flags = O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    if (atLink == AtLink::ReplaceLink)
        flags |= O_NOFOLLOW;
    const int fd = ::open(target.constData(), flags);
    if (fd < 0)
        return FileResult::failure(folderError);
    struct stat st {};
    int errnum = 0;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        errnum = folderError;
    else if (!writeAll(fd, data.data(), std::size_t(data.size())) ||
             ::ftruncate(fd, off_t(data.size())) != 0 || ::fsync(fd) != 0)
        errnum = errno;
    if (::close(fd) != 0 && errnum == 0)
        errnum = errno;
    return errnum == 0 ? FileResult::success() : FileResult::failure(errnum);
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

FileResult writeFileAtomic(const QString& path, QByteArrayView data, AtLink atLink) {
    QByteArray target = QFile::encodeName(path);
    if (target.isEmpty())
        return FileResult::failure(ENOENT);
    if (int errnum = 0; atLink == AtLink::WriteTarget && !followLinks(target, errnum))
        return FileResult::failure(errnum);
    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray folder = slash < 0    ? QByteArray(".")
                              : slash == 0 ? QByteArray("/")
                                           : target.left(slash);
    const QByteArray base = slash < 0 ? target : target.mid(slash + 1);
    if (base.isEmpty())
        return FileResult::failure(EISDIR);

    // A short name, so that a target name of the longest length still leaves room for it.
    QByteArray temp = folder + "/.kv4720.XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        const int errnum = errno;
        if (errnum == EACCES || errnum == EPERM)
            return writeInPlace(target, data, errnum, atLink);
        return FileResult::failure(errnum);
    }

    auto fail = [&](int errnum) {
        ::close(fd);
        ::unlink(temp.constData());
        return FileResult::failure(errnum);
    };

    // Links are resolved above or replaced: only a regular file at the name itself lends its
    // permissions.
    struct stat old {};
    const bool replaces = ::lstat(target.constData(), &old) == 0 && S_ISREG(old.st_mode);
    // The old file's owner and group too, where this process may give them (root may; a user
    // may give a group of their own): a file shared with a group stays shared whoever writes it.
    // Before the mode, as a change of owner clears the set-ID bits.
    if (replaces && (old.st_uid != ::geteuid() || old.st_gid != ::getegid()) &&
        ::fchown(fd, old.st_uid, old.st_gid) != 0 && ::fchown(fd, uid_t(-1), old.st_gid) != 0) {
        // Neither may be given: the new file is this process's, as any new file would be.
    }
    const mode_t mode = replaces ? (old.st_mode & 07777) : (0666 & ~currentUmask());
    if (::fchmod(fd, mode) != 0)
        return fail(errno);
    if (!writeAll(fd, data.data(), std::size_t(data.size())))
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
