#include "installer/folder_claim.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

int lastError() {
    return errno != 0 ? errno : EIO;
}

}  // namespace

int FolderClaim::take(int source, int top, const std::string& topPath, std::string& failedPath) {
    if (const int error = takeOne(top, topPath, failedPath); error != 0)
        return error;
    return takeBelow(source, top, topPath, failedPath);
}

void FolderClaim::giveBack() {
    // Root changing an open folder fails only with its file system (read-only, I/O error):
    // nothing more can be done about it then. The mode last, so that it is exactly as it was.
    for (auto it = taken_.rbegin(); it != taken_.rend(); ++it) {
        [[maybe_unused]] const int owned = ::fchown(it->folder.get(), it->owner, it->group);
        [[maybe_unused]] const int moded = ::fchmod(it->folder.get(), it->mode);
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
    // Noted before the change, so that a change that fails half-way is given back too.
    taken_.push_back({installfs::Fd(copy), info.st_uid, info.st_gid, info.st_mode & 07777});
    if (::fchown(folder, 0, 0) != 0 || ::fchmod(folder, kSystemFolderMode) != 0) {
        failedPath = path;
        return lastError();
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
