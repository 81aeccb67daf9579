#include "installer/folder_copy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>
#include <string>
#include <utility>
#include <vector>

#include "installer/folder_claim.h"
#include "installer/foreign_entries.h"
#include "installer/install_fs.h"
#include "installer/termination_signals.h"
#include "platform/core/write_all.h"

namespace {

using installfs::Fd;

std::function<void(const std::string&)> entryWatcher;

constexpr mode_t kSystemProgramMode = 0755;
constexpr mode_t kSystemFileMode = 0644;

QString fromPath(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path));
}

CopyResult failure(int error, const std::string& path) {
    return {error != 0 ? error : EIO, fromPath(path)};
}

int lastError() {
    return errno != 0 ? errno : EIO;
}

class Copier {
  public:
    explicit Copier(CopyOwner owner) : owner_(owner) {}

    // A folder is private to root until settleFolder gives it its mode; the caller's new folders
    // get the usual mode (less the umask).
    mode_t newFolderMode() const { return owner_ == CopyOwner::System ? 0700 : 0777; }

    // A folder of the copy given to root for a system installation (those there before are
    // root's already, see FolderClaim); the caller's folders stay as they are (new ones with
    // the usual mode).
    int settleFolder(int to) const {
        if (owner_ == CopyOwner::System &&
            (::fchown(to, 0, 0) != 0 || ::fchmod(to, kSystemFolderMode) != 0))
            return lastError();
        return 0;
    }

    CopyResult copyFolder(int from, const std::string& fromPath, int to,
                          const std::string& toPath) const {
        std::vector<std::string> names;
        if (const int error = installfs::listFolder(from, names); error != 0)
            return failure(error, fromPath);
        for (const std::string& name : names) {
            const std::string source = fromPath + "/" + name;
            // A signal lets the entry under way end, and no other starts.
            if (terminationSignals() > 0)
                return failure(EINTR, source);
            if (entryWatcher)
                entryWatcher(source);
            struct stat info {};
            if (::fstatat(from, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
                return failure(lastError(), source);
            if (S_ISDIR(info.st_mode)) {
                if (CopyResult result = copySubfolder(from, to, name, fromPath, toPath);
                    result.error != 0)
                    return result;
            } else if (S_ISLNK(info.st_mode)) {
                if (const int error = copyLink(from, to, name, info); error != 0)
                    return failure(error, source);
            } else if (!S_ISREG(info.st_mode)) {
                return failure(EINVAL, source);  // a FIFO or a device is no file of the manager's
            } else if (const int error = copyFile(from, to, name); error != 0) {
                return failure(error, source);
            }
        }
        return {};
    }

  private:
    CopyResult copySubfolder(int from, int to, const std::string& name, const std::string& fromPath,
                             const std::string& toPath) const {
        const std::string source = fromPath + "/" + name;
        const std::string target = toPath + "/" + name;
        int error = 0;
        const Fd in(::openat(from, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!in.valid())
            return failure(lastError(), source);
        const Fd out = installfs::openSubfolder(to, name, {true, newFolderMode()}, error);
        if (!out.valid())
            return failure(error, target);
        if ((error = settleFolder(out.get())) != 0)
            return failure(error, target);
        return copyFolder(in.get(), source, out.get(), target);
    }

    int copyFile(int from, int to, const std::string& name) const {
        // Without blocking: what replaced the file meanwhile is refused below, not waited on.
        const Fd in(::openat(from, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        if (!in.valid())
            return lastError();
        struct stat info {};
        if (::fstat(in.get(), &info) != 0)
            return lastError();
        if (!S_ISREG(info.st_mode))
            return EINVAL;
        int error = 0;
        std::string part;
        Fd out = installfs::createPartFile(to, part, error);
        if (!out.valid())
            return error;
        error = copyBytes(in.get(), out.get());
        if (error == 0)
            error = settleFile(out.get(), info.st_mode);
        return installfs::commitPart(to, std::move(out), part, name, error);
    }

    int copyLink(int from, int to, const std::string& name, const struct stat& info) const {
        std::string pointsTo(std::size_t(info.st_size) + 1, '\0');
        const ssize_t n = ::readlinkat(from, name.c_str(), pointsTo.data(), pointsTo.size());
        if (n < 0)
            return lastError();
        if (std::size_t(n) >= pointsTo.size())
            return ENAMETOOLONG;  // the link changed while it was read
        pointsTo.resize(std::size_t(n));
        std::string part;
        int error = installfs::createPartLink(to, pointsTo, part);
        if (error != 0)
            return error;
        if (owner_ == CopyOwner::System &&
            ::fchownat(to, part.c_str(), 0, 0, AT_SYMLINK_NOFOLLOW) != 0)
            error = lastError();
        return installfs::commitPart(to, Fd(), part, name, error);
    }

    // The system's error of the failed step (a full disk gives ENOSPC, not a general I/O error).
    static int copyBytes(int in, int out) {
        std::vector<char> buffer(64 * 1024);
        for (;;) {
            if (terminationSignals() > 1)
                return EINTR;  // the user means it: the file is not made
            const ssize_t n = ::read(in, buffer.data(), buffer.size());
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 || (n > 0 && !kv::writeAll(out, buffer.data(), std::size_t(n))))
                return lastError();
            if (n == 0)
                return 0;
        }
    }

    int settleFile(int out, mode_t sourceMode) const {
        if (owner_ == CopyOwner::Caller)
            return ::fchmod(out, sourceMode & 07777) == 0 ? 0 : lastError();
        const mode_t mode = (sourceMode & 0111) != 0 ? kSystemProgramMode : kSystemFileMode;
        if (::fchown(out, 0, 0) != 0 || ::fchmod(out, mode) != 0)
            return lastError();
        return 0;
    }

    CopyOwner owner_;
};

// A system copy goes only into folders that hold nothing it does not bring. They are looked at
// once they are root's, so nothing can be put there after the look.
CopyResult claimForSystem(FolderClaim& claim, int from, int to, const std::string& toPath,
                          const std::vector<std::string>& alsoHeld) {
    std::string failedPath;
    if (const int error = claim.take(from, to, toPath, failedPath); error != 0)
        return failure(error, failedPath);
    const QStringList foreign = foreignEntriesIn(from, to, alsoHeld);
    if (foreign.isEmpty())
        return {};
    QString first = foreign.front();
    if (first.endsWith(u'/'))
        first.chop(1);  // a folder's
    const QString folder = fromPath(toPath);
    return {EEXIST, first == u'.' ? folder : folder + u'/' + first, true};
}

}  // namespace

void watchCopiedEntries(std::function<void(const std::string& source)> watcher) {
    entryWatcher = std::move(watcher);
}

CopyResult copyFolderInto(const QString& from, const QString& to, CopyOwner owner,
                          const std::vector<std::string>& alsoHeld, FolderClaim* claim, Fd* into) {
    const Fd in(::open(QFile::encodeName(from).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!in.valid())
        return failure(lastError(), QFile::encodeName(from).toStdString());
    return copyFolderInto(in.get(), from, to, owner, alsoHeld, claim, into);
}

CopyResult copyFolderInto(int from, const QString& fromPath, const QString& to, CopyOwner owner,
                          const std::vector<std::string>& alsoHeld, FolderClaim* claim, Fd* into) {
    const std::string source = QFile::encodeName(fromPath).toStdString();
    const std::string target = QFile::encodeName(to).toStdString();
    const Fd in(::openat(from, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!in.valid())
        return failure(lastError(), source);

    const Copier copier(owner);
    int error = 0;
    Fd out = installfs::openFolderPath(target, {true, copier.newFolderMode()}, error);
    if (!out.valid())
        return failure(error, target);
    CopyResult result;
    // Without a claim of the caller's, the copy's own gives back on its failures when it goes.
    FolderClaim ownClaim;
    if (owner != CopyOwner::System) {
        result = copier.copyFolder(in.get(), source, out.get(), target);
    } else {
        FolderClaim& taken = claim != nullptr ? *claim : ownClaim;
        result = claimForSystem(taken, in.get(), out.get(), target, alsoHeld);
        if (result.error == 0)
            result = copier.copyFolder(in.get(), source, out.get(), target);
    }
    if (result.error == 0) {
        ownClaim.keep();
        if (into != nullptr)
            *into = std::move(out);
    }
    return result;
}
