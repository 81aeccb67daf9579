// What the installation tests share: the files under a folder, an ordinary user's doings, and a
// disk that fills up part-way.
#pragma once

#include <fcntl.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <csignal>
#include <cstring>
#include <functional>

namespace kv::test {

constexpr uid_t kNobody = 65534;  // an ordinary account ("nobody"), not in the device group

inline QByteArray encode(const QString& path) {
    return QFile::encodeName(path);
}

// Owner, group and the mode's `bits` as lstat gives them, or "missing".
inline QString ownerOf(const QString& path, mode_t bits = ~mode_t{0}) {
    struct stat st {};
    if (::lstat(encode(path).constData(), &st) != 0)
        return QStringLiteral("missing");
    return QStringLiteral("%1:%2 %3").arg(st.st_uid).arg(st.st_gid).arg(st.st_mode & bits, 0, 8);
}

inline QStringList filesUnder(const QString& folder) {
    QStringList names;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        names << it.next().mid(folder.size() + 1);
    names.sort();
    return names;
}

// Runs `make` in a child process that is the ordinary user "nobody"; true when it returned true.
// The child only makes system calls: this process has threads.
inline bool asNobody(const std::function<bool()>& make) {
    const pid_t child = ::fork();
    if (child == 0) {
        const bool made = ::setgroups(0, nullptr) == 0 && ::setgid(kNobody) == 0 &&
                          ::setuid(kNobody) == 0 && make();
        ::_exit(made ? 0 : 1);
    }
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

// A new file holding `text`, made with system calls only.
inline bool writeNew(const char* path, const char* text) {
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const ssize_t length = ssize_t(std::strlen(text));
    const bool written = ::write(fd, text, std::size_t(length)) == length;
    return ::close(fd) == 0 && written;
}

// The file size limit stands in for a disk that fills up part-way through the copy.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &previous_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = previous_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }

  private:
    rlimit previous_{};
    void (*previousHandler_)(int) = nullptr;
};

// Gives the distributable folder `dist` a help file larger than every other file of it, and
// returns a file size limit that lies between (a program's size depends on how it was built: a
// sanitizer's runtime may be linked into it): the copy then fails part-way, at the help file.
inline rlim_t limitBelowALargeHelpFile(const QString& dist) {
    qint64 largest = 0;
    for (const QString& name : filesUnder(dist))
        largest = std::max(largest, QFileInfo(dist + "/" + name).size());
    const qint64 cap = largest + 64 * 1024;
    QFile help(dist + "/Telk/help/kv4720_eng.chm");
    if (!help.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        help.write(QByteArray(2 * cap, 'h')) != 2 * cap)
        return RLIM_INFINITY;
    return static_cast<rlim_t>(cap);
}

}  // namespace kv::test
