#include "installer/dist_folders.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>
#include <string>
#include <vector>

#include "installer/install_fs.h"
#include "installer/install_places.h"

DistFolders Dist;

namespace {

using installfs::Fd;

// Notes in `entry` the first entry inside the folder `folder` (at `path`) that root may not
// trust, with why. Links are copied as links, so what they lead to is not looked at; files other
// than regular ones the copy refuses itself.
bool allTrustedInside(int folder, const std::string& path, uid_t owner, CheckedEntry& entry) {
    std::vector<std::string> names;
    if (const int error = installfs::listFolder(folder, names); error != 0) {
        entry.error = error;
        entry.refused = path;
        entry.reason = QStringLiteral("cannot be read");
        return false;
    }
    for (const std::string& name : names) {
        const std::string inner = path + '/' + name;
        struct stat info {};
        if (::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
            continue;  // gone meanwhile: the copy says so
        if (!S_ISDIR(info.st_mode) && !S_ISREG(info.st_mode))
            continue;
        const Fd inside(
            S_ISDIR(info.st_mode)
                ? ::openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)
                : -1);
        if (S_ISDIR(info.st_mode) && (!inside.valid() || ::fstat(inside.get(), &info) != 0))
            continue;  // replaced meanwhile: the copy says so
        const EntryKind kind = S_ISDIR(info.st_mode) ? EntryKind::Folder : EntryKind::File;
        if (const QString why = distrust(info, kind, owner); !why.isEmpty()) {
            entry.error = EPERM;
            entry.refused = inner;
            entry.reason = why;
            return false;
        }
        if (inside.valid() && !allTrustedInside(inside.get(), inner, owner, entry))
            return false;
    }
    return true;
}

}  // namespace

DistFolders openDistFolders(const QString& folder, uid_t owner) {
    DistFolders dist;
    dist.owner = owner;
    dist.asRoot = ::geteuid() == 0;
    const TrustRule rule = dist.rule();
    const CheckedEntry own =
        checkPath(QFile::encodeName(folder).toStdString(), EntryKind::Folder, rule);
    dist.manager = checkBelow(own, "Telk", EntryKind::Folder, rule);
    dist.driver = checkBelow(own, kDriverPackageFolder, EntryKind::Folder, rule);
    // Whoever may change a file of the manager's could change what every user runs.
    if (dist.asRoot && dist.manager.trusted())
        allTrustedInside(dist.manager.fd(), dist.manager.path(), owner, dist.manager);
    return dist;
}

QString managerFolderRefusedText(const QString& folder, const CheckedEntry& entry) {
    // Joined, not formatted: the paths may hold "%1".
    return QStringLiteral("The KV4720 Manager cannot be installed from \"") + folder +
           QStringLiteral("\", as \"") +
           QFile::decodeName(QByteArray::fromStdString(entry.refused)) + QStringLiteral("\" ") +
           entry.reason +
           QStringLiteral(
               ". An installation as root copies nothing that another user could have "
               "changed.\n\nTo install the manager, put the installer's folder where only root "
               "or the installer's owner may change it and run the installer from there again.");
}
