/*
 * Resolves a path the way the kernel would, but one name at a time from an open "/", so that each
 * folder and the final entry are judged by distrust from the stat of what was actually opened.
 * checkPath makes the path absolute and hands it to TrustWalk, which pushes each passed entry's
 * O_PATH descriptor and name into the CheckedEntry and splices a link's target names in front of
 * those still to walk. checkBelow continues such a walk from a duplicate of a checked folder. The
 * first refusal fills the entry's error, refused and reason and ends the walk.
 */
#include "installer/program_trust.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <deque>

namespace {

using installfs::Fd;

// As many links as the kernel follows in one path.
constexpr int kMostLinks = 40;

// Uses the reentrant lookup into a local buffer; when it fails or finds nothing, the message
// carries the number alone.
QString userName(uid_t uid) {
    passwd entry{};
    passwd* found = nullptr;
    std::vector<char> buffer(16 * 1024);
    if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr)
        return QStringLiteral("the user %1 (%2)")
            .arg(QString::fromLocal8Bit(found->pw_name))
            .arg(uid);
    return QStringLiteral("the user %1").arg(uid);
}

// As userName, for a group.
QString groupName(gid_t gid) {
    group entry{};
    group* found = nullptr;
    std::vector<char> buffer(16 * 1024);
    if (::getgrgid_r(gid, &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr)
        return QStringLiteral("the group %1 (%2)")
            .arg(QString::fromLocal8Bit(found->gr_name))
            .arg(gid);
    return QStringLiteral("the group %1").arg(gid);
}

// In a sticky folder only root, the folder's owner or an entry's owner may rename or remove that
// entry, so write bits for others do not let them displace root's entries.
bool stickyRootFolder(uid_t owner, mode_t mode) {
    return owner == 0 && S_ISDIR(mode) && (mode & S_ISVTX) != 0;
}

QString errorText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// The names of `path`, "" and the slashes left out.
std::deque<std::string> partsOf(const std::string& path) {
    std::deque<std::string> parts;
    std::size_t start = 0;
    // Runs until start passes the end so the last name, with no slash after it, is taken: "/a//b/"
    // gives "a" and "b", "" gives nothing.
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        if (end > start)
            parts.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

}  // namespace

// One walk down a path, from where `at` stands.
class TrustWalk {
  public:
    // The walk writes into `at`, which must outlive it; `kind` is wanted only of the last name,
    // every earlier one must be a folder.
    TrustWalk(CheckedEntry& at, EntryKind kind, const TrustRule& rule)
        : at_(at), kind_(kind), rule_(rule) {}

    // `at` at "/", checked like every folder below it.
    bool startAtRoot() {
        // This descriptor stays first in chain_, and toRoot always keeps it.
        Fd root(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
        struct stat info {};
        if (!root.valid() || ::fstat(root.get(), &info) != 0)
            return fail(errno, "/", QStringLiteral("cannot be looked at: ") + errorText(errno));
        at_.chain_.push_back(std::move(root));
        return check(info, EntryKind::Folder, "/");
    }

    void walk(const std::string& path) {
        std::deque<std::string> pending = partsOf(path);
        // A leading slash restarts from "/", also for a name given to checkBelow.
        if (!path.empty() && path.front() == '/')
            toRoot();
        bool onFile = false;
        // Counts every link followed in this walk, those met inside targets too.
        int links = 0;
        while (!pending.empty()) {
            const std::string name = std::move(pending.front());
            pending.pop_front();
            if (name == "." || name == "..") {
                // ".." leads back to the folder that was checked before this one: where the
                // kernel's walk would go too, as every link on the way was followed here.
                if (name == ".." && at_.chain_.size() > 1) {
                    at_.chain_.pop_back();
                    at_.names_.pop_back();
                }
                continue;
            }
            // For "a/b" with kind File, "a" is checked as a folder and "b" as a file; spliced link
            // parts move which name is last.
            const EntryKind kind = pending.empty() ? kind_ : EntryKind::Folder;
            const std::string where = pathTo(name);
            struct stat info {};
            if (::fstatat(at_.fd(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
                const int error = errno;
                // Only a walk that wants a folder may stop short: the entry stays trusted, its fd
                // the last folder that passed.
                if (error == ENOENT && rule_.mayMiss && kind_ == EntryKind::Folder) {
                    at_.missing = true;
                    return;
                }
                fail(error, where, QStringLiteral("cannot be looked at: ") + errorText(error));
                return;
            }
            if (S_ISLNK(info.st_mode)) {
                // The folder that holds the link has passed: its target is walked the same way.
                std::string target;
                if (++links > kMostLinks) {
                    fail(ELOOP, where, QStringLiteral("leads through too many links"));
                    return;
                }
                if (const int error = readLink(name, target); error != 0) {
                    fail(error, where, QStringLiteral("cannot be read: ") + errorText(error));
                    return;
                }
                std::deque<std::string> parts = partsOf(target);
                pending.insert(pending.begin(), parts.begin(), parts.end());
                // readLink refuses an empty target, so front exists; an absolute target drops the
                // walk back to "/".
                if (target.front() == '/')
                    toRoot();
                continue;
            }
            // O_NOFOLLOW with O_PATH opens a link that replaced the name as the link itself, which
            // check then refuses; O_DIRECTORY makes a non-folder fail with ENOTDIR.
            const int flags =
                O_PATH | O_NOFOLLOW | O_CLOEXEC | (kind == EntryKind::Folder ? O_DIRECTORY : 0);
            Fd entry(::openat(at_.fd(), name.c_str(), flags));
            if (!entry.valid() || ::fstat(entry.get(), &info) != 0) {
                const int error = errno;
                fail(error, where,
                     error == ENOTDIR ? QStringLiteral("is not a folder")
                                      : QStringLiteral("cannot be opened: ") + errorText(error));
                return;
            }
            // What was opened counts: the name may have been replaced since it was looked at.
            if (!check(info, kind, where))
                return;
            at_.chain_.push_back(std::move(entry));
            at_.names_.push_back(name);
            // After "x/.." the walk ends on a folder with onFile false, so a File walk fails
            // below.
            onFile = kind == EntryKind::File;
        }
        if (kind_ == EntryKind::File && !onFile)
            fail(EINVAL, at_.path(), QStringLiteral("is not a regular file"));
    }

  private:
    void toRoot() {
        at_.chain_.resize(1);
        at_.names_.clear();
    }

    // At "/" the name "etc" gives "/etc"; at "/etc" the name "x" gives "/etc/x".
    std::string pathTo(const std::string& name) const {
        const std::string here = at_.path();
        return here == "/" ? here + name : here + '/' + name;
    }

    int readLink(const std::string& name, std::string& target) const {
        std::string buffer(PATH_MAX, '\0');
        const ssize_t n = ::readlinkat(at_.fd(), name.c_str(), buffer.data(), buffer.size());
        if (n < 0)
            return errno != 0 ? errno : EIO;
        // A target that fills the buffer may be cut, so it is refused.
        if (n == 0 || std::size_t(n) >= buffer.size())
            return n == 0 ? ENOENT : ENAMETOOLONG;
        target.assign(buffer.data(), std::size_t(n));
        return 0;
    }

    // A wrong kind is refused even when rule_.anyone passes every owner; the error is EPERM for
    // distrust, ENOTDIR or EINVAL for a wrong kind.
    bool check(const struct stat& info, EntryKind kind, const std::string& where) {
        const bool wrongKind =
            S_ISLNK(info.st_mode) ||
            (kind == EntryKind::Folder ? !S_ISDIR(info.st_mode) : !S_ISREG(info.st_mode));
        if (!wrongKind && rule_.anyone)
            return true;
        const QString why = distrust(info, kind, rule_.owner);
        if (why.isEmpty())
            return true;
        return fail(!wrongKind ? EPERM : kind == EntryKind::Folder ? ENOTDIR : EINVAL, where, why);
    }

    bool fail(int error, const std::string& where, const QString& why) {
        // Zero becomes EIO so that trusted() is false after any failure.
        at_.error = error != 0 ? error : EIO;
        at_.refused = where;
        at_.reason = why;
        return false;
    }

    CheckedEntry& at_;
    EntryKind kind_;
    TrustRule rule_;
};

std::string CheckedEntry::path() const {
    std::string path;
    for (const std::string& name : names_)
        path += '/' + name;
    // Names popped by ".." are gone and links were resolved, so this is the entry's real path.
    return path.empty() ? std::string("/") : path;
}

CheckedEntry CheckedEntry::duplicate() const {
    CheckedEntry copy;
    copy.error = error;
    copy.refused = refused;
    copy.reason = reason;
    copy.missing = missing;
    copy.names_ = names_;
    for (const Fd& fd : chain_) {
        // A failed duplicate is recorded once, with the original's path; the rest are still tried,
        // and the error keeps the copy untrusted.
        copy.chain_.emplace_back(::fcntl(fd.get(), F_DUPFD_CLOEXEC, 0));
        if (!copy.chain_.back().valid() && copy.error == 0) {
            copy.error = errno != 0 ? errno : EMFILE;
            copy.refused = path();
            copy.reason = QStringLiteral("cannot be opened: ") + errorText(copy.error);
        }
    }
    return copy;
}

CheckedEntry checkPath(const std::string& path, EntryKind kind, const TrustRule& rule) {
    CheckedEntry at;
    std::string whole = path;
    // A relative path is made absolute from the current folder, since the walk starts at "/".
    if (!whole.empty() && whole.front() != '/') {
        std::string here(PATH_MAX, '\0');
        if (::getcwd(here.data(), here.size()) == nullptr) {
            at.error = errno != 0 ? errno : EIO;
            at.refused = ".";
            at.reason = QStringLiteral("cannot be looked at: ") + errorText(at.error);
            return at;
        }
        whole = std::string(here.c_str()) + '/' + whole;
    }
    TrustWalk walk(at, kind, rule);
    if (walk.startAtRoot())
        walk.walk(whole.empty() ? std::string(".") : whole);
    return at;
}

CheckedEntry checkBelow(const CheckedEntry& folder, const std::string& name, EntryKind kind,
                        const TrustRule& rule) {
    // The caller's folder keeps its own descriptors; this walk extends the copy.
    CheckedEntry at = folder.duplicate();
    if (!at.trusted())
        return at;
    // Cleared so only this walk can set it.
    at.missing = false;
    TrustWalk(at, kind, rule).walk(name);
    return at;
}

// Checks run in order: link, kind, owner, then write bits; a root folder with mode 1777 passes, a
// root file with mode 0664 is refused as group-writable.
QString distrust(const struct stat& info, EntryKind kind, uid_t owner) {
    if (S_ISLNK(info.st_mode))
        return QStringLiteral("was replaced by a link while it was looked at");
    if (kind == EntryKind::Folder ? !S_ISDIR(info.st_mode) : !S_ISREG(info.st_mode))
        return kind == EntryKind::Folder ? QStringLiteral("is not a folder")
                                         : QStringLiteral("is not a regular file");
    const QString belongs = QStringLiteral("belongs to ") + userName(info.st_uid);
    if (info.st_uid != 0 && info.st_uid != owner)
        return belongs;
    if (stickyRootFolder(info.st_uid, info.st_mode))
        return {};
    if ((info.st_mode & S_IWOTH) != 0)
        return belongs + QStringLiteral(" and may be written by every user");
    if ((info.st_mode & S_IWGRP) != 0)
        return belongs + QStringLiteral(" and may be written by ") + groupName(info.st_gid);
    return {};
}

bool othersMayWrite(uid_t owner, mode_t mode, uid_t user) {
    // For user 1000, its file with mode 0644 gives false, with 0664 true; a file of any other user
    // but root gives true.
    if (owner != user && owner != 0)
        return true;
    return (mode & (S_IWGRP | S_IWOTH)) != 0 && !stickyRootFolder(owner, mode);
}

uid_t runningProgramOwner() {
    struct stat info {};
    // stat follows the link to the executable's file; on failure root is returned, which adds
    // nobody to a TrustRule.
    return ::stat("/proc/self/exe", &info) == 0 ? info.st_uid : 0;
}
