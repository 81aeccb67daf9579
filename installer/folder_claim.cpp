#include "installer/folder_claim.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>

namespace {

// Where the kernel keeps a file's access ACL and a folder's default ACL.
constexpr char kAccessAcl[] = "system.posix_acl_access";
constexpr char kDefaultAcl[] = "system.posix_acl_default";

int lastError() {
    return errno != 0 ? errno : EIO;
}

// A file system without ACLs has none to keep or remove.
bool noAcl(int error) {
    return error == ENODATA || error == EOPNOTSUPP || error == ENOTSUP;
}

// The ACL `name` of `fd`: 0 with `acl` set (empty when there is none), else the errno.
int readAcl(int fd, const char* name, std::optional<std::string>& acl) {
    acl.reset();
    // A few tries: only a change between the two calls makes the second fail with ERANGE.
    for (int attempt = 0; attempt < 4; ++attempt) {
        const ssize_t size = ::fgetxattr(fd, name, nullptr, 0);
        if (size < 0)
            return noAcl(errno) ? 0 : lastError();
        std::string value(std::size_t(size), '\0');
        const ssize_t got = ::fgetxattr(fd, name, value.data(), value.size());
        if (got >= 0) {
            value.resize(std::size_t(got));
            acl = std::move(value);
            return 0;
        }
        if (errno != ERANGE)
            return noAcl(errno) ? 0 : lastError();
    }
    return EAGAIN;
}

int removeAcl(int fd, const char* name) {
    return ::fremovexattr(fd, name) == 0 || noAcl(errno) ? 0 : lastError();
}

}  // namespace

int FolderClaim::take(int source, int top, const std::string& topPath, std::string& failedPath) {
    if (const int error = takeOne(top, topPath, failedPath); error != 0)
        return error;
    return takeBelow(source, top, topPath, failedPath);
}

void FolderClaim::giveBack() {
    // Root changing an open folder fails only with its file system (read-only, I/O error):
    // nothing more can be done about it then. The ACLs after the owner, whose change leaves
    // them alone; the mode last, so that it is exactly as it was (an access ACL sets the mode's
    // group bits to its mask, which the mode then had).
    for (auto it = taken_.rbegin(); it != taken_.rend(); ++it) {
        const int fd = it->folder.get();
        [[maybe_unused]] const int owned = ::fchown(fd, it->owner, it->group);
        if (it->access)
            ::fsetxattr(fd, kAccessAcl, it->access->data(), it->access->size(), 0);
        if (it->defaults)
            ::fsetxattr(fd, kDefaultAcl, it->defaults->data(), it->defaults->size(), 0);
        [[maybe_unused]] const int moded = ::fchmod(fd, it->mode);
    }
    taken_.clear();
}

int FolderClaim::takeOne(int folder, const std::string& path, std::string& failedPath) {
    struct stat info {};
    const int copy = ::fcntl(folder, F_DUPFD_CLOEXEC, 0);
    if (copy < 0 || ::fstat(copy, &info) != 0) {
        const int error = lastError();
        if (copy >= 0)
            ::close(copy);
        failedPath = path;
        return error;
    }
    Taken taken{installfs::Fd(copy), info.st_uid, info.st_gid, info.st_mode & 07777, {}, {}};
    int error = readAcl(copy, kAccessAcl, taken.access);
    if (error == 0)
        error = readAcl(copy, kDefaultAcl, taken.defaults);
    if (error != 0) {
        failedPath = path;
        return error;
    }
    // Noted before the change, so that a change that fails half-way is given back too.
    taken_.push_back(std::move(taken));
    // Once root's, the folder's ACLs are root's to change: its owner can no longer add any.
    if (::fchown(folder, 0, 0) != 0 || (error = removeAcl(folder, kAccessAcl)) != 0 ||
        (error = removeAcl(folder, kDefaultAcl)) != 0 || ::fchmod(folder, kSystemFolderMode) != 0) {
        failedPath = path;
        return error != 0 ? error : lastError();
    }
    return 0;
}

int FolderClaim::takeBelow(int source, int target, const std::string& path,
                           std::string& failedPath) {
    std::vector<std::string> names;
    if (const int error = installfs::listFolder(source, names); error != 0) {
        failedPath = path;  // the copy would stop at the same step
        return error;
    }
    for (const std::string& name : names) {
        struct stat given {};
        if (::fstatat(source, name.c_str(), &given, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISDIR(given.st_mode))
            continue;
        // Its parent is root's already: what opens here stays what is checked and copied into.
        const installfs::Fd from(
            ::openat(source, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        const installfs::Fd into(
            ::openat(target, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!from.valid() || !into.valid())
            continue;  // no folder there: nothing to take over (the copy makes or reports it)
        const std::string below = path + "/" + name;
        if (const int error = takeOne(into.get(), below, failedPath); error != 0)
            return error;
        if (const int error = takeBelow(from.get(), into.get(), below, failedPath); error != 0)
            return error;
    }
    return 0;
}
