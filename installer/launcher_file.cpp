/*
 * Makes the folders above the launcher folder, then opens that folder relative to its parent
 * without following a link. It checks who may write the folder, then writes a part file and
 * renames it over the launcher's name.
 */
#include "installer/launcher_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>
#include <filesystem>
#include <system_error>

#include "installer/install_fs.h"
#include "installer/program_trust.h"
#include "platform/core/write_all.h"

namespace {

using installfs::Fd;

constexpr mode_t kLauncherFolderMode = 0755;
constexpr mode_t kLauncherMode = 0644;

int lastError() {
    return errno != 0 ? errno : EIO;
}

}  // namespace

int writeLauncherFile(const QString& path, const QByteArray& text) {
    namespace fs = std::filesystem;
    const fs::path file(QFile::encodeName(path).toStdString());
    const fs::path folder = file.parent_path();
    const std::string name = file.filename().string();
    const std::string folderName = folder.filename().string();
    if (name.empty() || folderName.empty())
        return EINVAL;
    // The folders above are followed as they are, as the installation folder's are.
    fs::path above = folder.parent_path();
    // A bare relative path such as "apps/x.desktop" has nothing above its folder, so the current
    // folder is used.
    if (above.empty())
        above = ".";
    std::error_code made;
    fs::create_directories(above, made);
    if (made)
        return made.value();
    const Fd parent(::open(above.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!parent.valid())
        return lastError();
    // An existing entry of that name is left to the openat below, which refuses a link or a
    // non-folder.
    if (::mkdirat(parent.get(), folderName.c_str(), kLauncherFolderMode) != 0 && errno != EEXIST)
        return lastError();
    const Fd into(::openat(parent.get(), folderName.c_str(),
                           O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!into.valid())
        return errno == ENOTDIR || errno == ELOOP ? errno : lastError();
    struct stat info {};
    if (::fstat(into.get(), &info) != 0)
        return lastError();
    if (othersMayWrite(info.st_uid, info.st_mode, ::geteuid()))
        return EPERM;
    int error = 0;
    std::string part;
    Fd out = installfs::createPartFile(into.get(), part, error);
    if (!out.valid())
        return error;
    // fchmod on the descriptor sets 0644 whatever the umask is. fsync puts the text on the disk
    // before the rename makes it visible.
    if (!kv::writeAll(out.get(), text.constData(), std::size_t(text.size())) ||
        ::fchmod(out.get(), kLauncherMode) != 0 || ::fsync(out.get()) != 0)
        error = lastError();
    // A failed write still goes through commitPart, so the part file is removed.
    return installfs::commitPart(into.get(), std::move(out), part, name, error);
}
