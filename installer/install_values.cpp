/*
 * Holds the installer's program-wide values and derives the source and driver-package paths from
 * the installer's own path. It fills the description and version tag from the version block of the
 * manager's executable, read through the folder descriptor that Dist opened at the start.
 */
#include "installer/install_values.h"

#include <fcntl.h>

#include <QFileInfo>
#include <cerrno>

#include "installer/dist_folders.h"
#include "installer/install_fs.h"
#include "installer/install_places.h"
#include "platform/core/version_block.h"
#include "platform/gui/show_last_error.h"

QString SourceDir;
QString DriverPackage;
QString DestDir;
QString AppDescription;
QString AppVersionTag;

void resetInstallValues() {
    SourceDir.clear();
    DriverPackage.clear();
    DestDir.clear();
    AppDescription.clear();
    AppVersionTag.clear();
    Dist = DistFolders();
}

QString sourceDirFor(const QString& installerPath) {
    // The folder of the executable, whatever the installer's file is called.
    return QFileInfo(installerPath).absolutePath() + QStringLiteral("/Telk");
}

QString driverPackageFor(const QString& installerPath) {
    return QFileInfo(installerPath).absolutePath() + u'/' + QLatin1String(kDriverPackageFolder) +
           u'/' + QLatin1String(kDriverPackageName);
}

QString cutVersionTag(const QString& fileVersion) {
    QString tag = fileVersion;
    int dots = 0;
    for (qsizetype i = 0; i < tag.size(); ++i) {
        if (tag[i] != u'.')
            continue;
        // Dots before the second one become underscores, and the text is cut at the second. For
        // "2.15.3", index 1 becomes '_' and index 4 is the second dot, so "2_15" remains. A value
        // with no second dot keeps its full length.
        if (++dots == 2) {
            tag.truncate(i);
            break;
        }
        tag[i] = u'_';
    }
    return tag;
}

void readManagerVersion() {
    // Through the folder opened at the start, without waiting on what is no file.
    int error = Dist.manager.error;
    // O_NOFOLLOW refuses a link at the name, and O_NONBLOCK keeps a FIFO there from blocking the
    // open.
    const installfs::Fd program(
        error != 0 ? -1
                   : ::openat(Dist.manager.fd(), "kv4720",
                              O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    // A failed openat that left errno at 0 still reports an error, as EIO.
    if (error == 0 && !program.valid())
        error = errno != 0 ? errno : EIO;
    const std::optional<kv::VersionInfo> info =
        program.valid() ? kv::readVersionBlock(program.get(), &error) : std::nullopt;
    if (!info) {
        ShowLastError(error);
        return;
    }
    // A block without translation tables has no values to read, so this is reported as ENODATA.
    if (info->translations.empty()) {
        ShowLastError(ENODATA);
        return;
    }
    for (const kv::VersionTranslation& table : info->translations) {
        // A key missing from a table leaves the value of the table before.
        if (const std::optional<QString> description = info->value(table, "FileDescription"))
            AppDescription = *description;
        if (const std::optional<QString> version = info->value(table, "FileVersion"))
            AppVersionTag = cutVersionTag(*version);
    }
}
