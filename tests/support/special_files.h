// Names that are not regular files, as a hostile folder holds them: links, FIFOs, large sparse
// files; and a guard that frees a reader caught opening a FIFO, so that such a fault fails its
// test at a deadline instead of hanging it.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>

namespace kv::test {

inline bool makeFifo(const QString& path) {
    return ::mkfifo(QFile::encodeName(path).constData(), 0644) == 0;
}

inline bool makeLink(const QString& path, const QString& target) {
    return ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(path).constData()) ==
           0;
}

inline bool isLink(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

inline bool isFifo(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISFIFO(st.st_mode);
}

inline bool isRegular(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

// A device like /dev/zero for links to point at. Tests run as root and the code under test may
// be faulty (a fault is planted on purpose to see a test fail): a write through a link to the
// system's /dev/zero would replace it for the whole machine. So a node of the test's own is made
// in `folder` where the system allows it; else, without root, /dev/zero, which an unprivileged
// test cannot harm. Empty when neither is safe.
inline QString makeTestDevice(const QString& folder) {
    const QString node = folder + QStringLiteral("/zero-device");
    if (::mknod(QFile::encodeName(node).constData(), S_IFCHR | 0666, ::makedev(1, 5)) == 0)
        return node;
    return ::geteuid() != 0 ? QStringLiteral("/dev/zero") : QString();
}

// A file of `size` bytes that starts with `head` and ends with `tail`, sparse in between, so
// that a large one takes no room on the disk.
inline bool makeSparseFile(const QString& path, qint64 size, const QByteArray& head,
                           const QByteArray& tail = {}) {
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    bool ok = ::write(fd, head.constData(), size_t(head.size())) == head.size() &&
              ::ftruncate(fd, off_t(size)) == 0;
    if (ok && !tail.isEmpty())
        ok = ::pwrite(fd, tail.constData(), size_t(tail.size()), off_t(size - tail.size())) ==
             tail.size();
    return ::close(fd) == 0 && ok;
}

// While it lives, watches the given FIFOs: when the deadline passes before it is stopped, it
// opens each for writing and for reading and closes it again, which frees a reader or a writer
// blocked in opening it (a reader then sees an empty file). blocked() tells whether it had to.
class FifoGuard {
  public:
    explicit FifoGuard(QStringList fifos,
                       std::chrono::milliseconds deadline = std::chrono::seconds(10))
        : fifos_(std::move(fifos)), thread_([this, deadline] { watch(deadline); }) {}
    ~FifoGuard() { stop(); }
    FifoGuard(const FifoGuard&) = delete;
    FifoGuard& operator=(const FifoGuard&) = delete;

    // Ends the watch; true when a reader or a writer had to be freed.
    bool stop() {
        {
            std::lock_guard lock(mutex_);
            stopped_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable())
            thread_.join();
        return blocked_;
    }
    bool blocked() const { return blocked_; }

  private:
    void watch(std::chrono::milliseconds deadline) {
        std::unique_lock lock(mutex_);
        if (wake_.wait_for(lock, deadline, [this] { return stopped_; }))
            return;
        // Past the deadline: free whoever waits, until stopped.
        while (!stopped_) {
            for (const QString& fifo : fifos_) {
                const QByteArray name = QFile::encodeName(fifo);
                const int w = ::open(name.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (w >= 0) {  // a reader was waiting in its open
                    blocked_ = true;
                    ::close(w);
                }
                const int r = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
                if (r >= 0) {
                    char byte = 0;
                    if (::read(r, &byte, 1) != 0)  // data, or a writer without data yet
                        blocked_ = true;
                    ::close(r);
                }
            }
            wake_.wait_for(lock, std::chrono::milliseconds(20), [this] { return stopped_; });
        }
    }

    QStringList fifos_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopped_ = false;
    std::atomic<bool> blocked_{false};
    std::thread thread_;
};

}  // namespace kv::test
