/*
 * Opens and reads names that come from outside the program so that only a regular file is ever
 * opened or read. kindOf sorts a stat mode into a FileKind, errorFor maps a refused kind to its
 * errno, and statAt picks lstat or stat by the link rule. RegularFile::open checks the name with
 * statAt before opening, checks the opened descriptor again with fstat, and from then on owns that
 * descriptor. readRegularFile builds on open, reading into a buffer that grows up to a byte limit.
 */
#include "platform/core/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <utility>

namespace kv {

namespace {

FileKind kindOf(mode_t mode) {
    if (S_ISREG(mode))
        return FileKind::Regular;
    if (S_ISDIR(mode))
        return FileKind::Directory;
    if (S_ISLNK(mode))
        return FileKind::SymbolicLink;
    if (S_ISFIFO(mode))
        return FileKind::Fifo;
    if (S_ISSOCK(mode))
        return FileKind::Socket;
    // Whatever is left, a character or a block special file, counts as a device.
    return FileKind::Device;
}

int errorFor(FileKind kind) {
    switch (kind) {
        case FileKind::Regular:
            return 0;
        case FileKind::Directory:
            return EISDIR;
        case FileKind::SymbolicLink:
            return ELOOP;
        // A FIFO, a device and a socket all share EINVAL.
        default:
            return EINVAL;
    }
}

int statAt(const QByteArray& path, LinkRule links, struct stat& st) {
    const int r =
        links == LinkRule::Refuse ? ::lstat(path.constData(), &st) : ::stat(path.constData(), &st);
    return r == 0 ? 0 : errno;
}

}  // namespace

QString fileKindText(FileKind kind) {
    switch (kind) {
        case FileKind::Regular:
            return QStringLiteral("a file");
        case FileKind::Directory:
            return QStringLiteral("a directory");
        case FileKind::SymbolicLink:
            return QStringLiteral("a symbolic link");
        case FileKind::Fifo:
            return QStringLiteral("a named pipe (FIFO)");
        case FileKind::Device:
            return QStringLiteral("a device");
        case FileKind::Socket:
            return QStringLiteral("a socket");
    }
    return QString();
}

QString notRegularText(const QString& path, FileKind kind) {
    return path + QStringLiteral(" is ") + fileKindText(kind) + QStringLiteral(", not a file.");
}

QString notRegularReason(FileKind kind) {
    return QStringLiteral("It is ") + fileKindText(kind) + QStringLiteral(", not a file.");
}

std::optional<FileKind> fileKindAt(const QString& path, LinkRule links, int* error) {
    struct stat st {};
    const int err = statAt(QFile::encodeName(path), links, st);
    if (error)
        *error = err == ENOENT || err == ENOTDIR ? 0 : err;
    if (err != 0)
        return std::nullopt;
    return kindOf(st.st_mode);
}

// The moved-from object keeps -1, so its destructor closes nothing and the descriptor has one
// owner.
RegularFile::RegularFile(RegularFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      size_(other.size_),
      result_(std::move(other.result_)),
      kind_(other.kind_) {}

RegularFile& RegularFile::operator=(RegularFile&& other) noexcept {
    // Without this check a self-move would close fd_ and then keep the closed number.
    if (this != &other) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
        size_ = other.size_;
        result_ = std::move(other.result_);
        kind_ = other.kind_;
    }
    return *this;
}

RegularFile::~RegularFile() {
    if (fd_ >= 0)
        ::close(fd_);
}

RegularFile RegularFile::open(const QString& path, OpenOptions options) {
    RegularFile file;
    // Records the kind and its errno; fd_ stays -1, so isOpen() is false for a refused name.
    auto refuse = [&file](FileKind kind) {
        file.kind_ = kind;
        file.result_ = FileResult::failure(errorFor(kind));
        return std::move(file);
    };
    const QByteArray name = QFile::encodeName(path);
    // An empty encoded name is reported as ENOENT without any system call.
    if (name.isEmpty()) {
        file.result_ = FileResult::failure(ENOENT);
        return file;
    }
    // Looked at first, so that a FIFO or a device is never opened: opening one may wait for a
    // writer, or set the device going.
    struct stat st {};
    if (const int err = statAt(name, options.links, st); err != 0) {
        file.result_ = FileResult::failure(err);
        return file;
    }
    if (!S_ISREG(st.st_mode))
        return refuse(kindOf(st.st_mode));
    // O_NONBLOCK keeps the open from waiting if the name became a FIFO after the stat; O_NOCTTY
    // keeps a terminal from becoming the controlling one; O_CLOEXEC keeps the descriptor out of
    // started programs.
    int flags = (options.readWrite ? O_RDWR : O_RDONLY) | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    if (options.links == LinkRule::Refuse)
        flags |= O_NOFOLLOW;
    const int fd = ::open(name.constData(), flags);
    if (fd < 0) {
        const int err = errno;
        // With O_NOFOLLOW a link swapped in after the lstat makes open fail with ELOOP, reported
        // as a refused link like one found by the stat.
        if (err == ELOOP && options.links == LinkRule::Refuse)
            return refuse(FileKind::SymbolicLink);
        file.result_ = FileResult::failure(err);
        return file;
    }
    // The name may have been replaced since it was looked at: what was opened counts.
    if (::fstat(fd, &st) != 0) {
        file.result_ = FileResult::failure(errno);
        ::close(fd);
        return file;
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return refuse(kindOf(st.st_mode));
    }
    file.fd_ = fd;
    file.size_ = static_cast<std::uint64_t>(st.st_size);
    return file;
}

FileBytes readRegularFile(const QString& path, qsizetype maxBytes, Overlong overlong,
                          OpenOptions options) {
    FileBytes out;
    RegularFile file = RegularFile::open(path, options);
    if (!file.isOpen()) {
        out.result = file.result();
        out.kind = file.kind();
        return out;
    }
    // One byte more than is taken tells a file that is too long from one that fits exactly.
    const qsizetype want = overlong == Overlong::Refuse ? maxBytes + 1 : maxBytes;
    // The size at the open is a good first guess; a file may still grow or shrink meanwhile.
    out.bytes.resize(static_cast<qsizetype>(
        std::min<std::uint64_t>(file.size(), static_cast<std::uint64_t>(want))));
    qsizetype got = 0;
    while (got < want) {
        if (got == out.bytes.size())
            out.bytes.resize(std::min<qsizetype>(want, std::max<qsizetype>(4096, got * 2)));
        const ssize_t n =
            ::read(file.fd(), out.bytes.data() + got, static_cast<size_t>(out.bytes.size() - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            out.result = FileResult::failure(errno);
            out.bytes.clear();
            return out;
        }
        if (n == 0)
            break;
        got += n;
    }
    out.bytes.truncate(got);
    // Only reachable with Refuse, since under ReadStart want equals maxBytes and got never passes
    // it.
    if (got > maxBytes) {
        out.tooLarge = true;
        out.result = FileResult::failure(EFBIG);
        out.bytes.clear();
    }
    return out;
}

}  // namespace kv
