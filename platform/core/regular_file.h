// Reading files that come from outside the program (the working folder, an SD card, a file the
// user picked). Such a name may stand for a link, a FIFO, a device or a directory, or for a file
// far larger than any the program writes: only a regular file is read, nothing ever blocks on
// opening it, and no more than a given number of bytes is read.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

#include "platform/core/atomic_file.h"

namespace kv {

// What stands at a name.
enum class FileKind { Regular, Directory, SymbolicLink, Fifo, Device, Socket };

// "a directory", "a symbolic link", "a named pipe (FIFO)", "a device", "a socket".
QString fileKindText(FileKind kind);

// "<path> is a directory, not a file." for a name that is not a regular file.
QString notRegularText(const QString& path, FileKind kind);

// "It is a directory, not a file.": the same said below the name, in a box that names it.
QString notRegularReason(FileKind kind);

// Whether a link at the last name of the path is followed. Inside the message folder nothing
// is followed: the card's file system has no links, so one there was planted.
enum class LinkRule { Follow, Refuse };

struct OpenOptions {
    LinkRule links = LinkRule::Follow;
    bool readWrite = false;  // opened for reading and writing, else for reading only
};

// What stands at `path` (links not followed when `links` is Refuse); nothing when no name is
// there (ENOENT, ENOTDIR) and `*error` holds the errno when it cannot be told.
std::optional<FileKind> fileKindAt(const QString& path, LinkRule links, int* error = nullptr);

// An open regular file, closed when it goes.
class RegularFile {
  public:
    RegularFile() = default;
    RegularFile(RegularFile&& other) noexcept;
    RegularFile& operator=(RegularFile&& other) noexcept;
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;
    ~RegularFile();

    // Opens `path`. Anything but a regular file is refused before it is opened (a FIFO or a
    // device is never opened at all) and again after (the name may change in between): `kind`
    // then tells what was there and `result` holds EISDIR for a directory, ELOOP for a link
    // that is not followed, EINVAL for a FIFO, a device or a socket.
    static RegularFile open(const QString& path, OpenOptions options = {});

    bool isOpen() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    std::uint64_t size() const { return size_; }  // at the time of the open
    const FileResult& result() const { return result_; }
    FileKind kind() const { return kind_; }

  private:
    int fd_ = -1;
    std::uint64_t size_ = 0;
    FileResult result_;
    FileKind kind_ = FileKind::Regular;
};

// What is done with a file longer than the bytes a reader takes.
enum class Overlong {
    ReadStart,  // its first bytes are read, the rest is left unread
    Refuse,     // it is not read at all (`tooLarge`, with EFBIG)
};

struct FileBytes {
    FileResult result;
    FileKind kind = FileKind::Regular;  // what stood there when it was refused as no file
    bool tooLarge = false;
    QByteArray bytes;
};

// Reads at most `maxBytes` from the start of the regular file at `path`.
FileBytes readRegularFile(const QString& path, qsizetype maxBytes, Overlong overlong,
                          OpenOptions options = {});

}  // namespace kv
