/*
 * Resolves the installation root and the launcher folder, each from its environment variable when
 * that is set, else from a fixed default.
 */
#include "installer/install_places.h"

#include <QFileInfo>

namespace {

QString placeOf(const char* variable, const char* fallback) {
    const QString redirected = qEnvironmentVariable(variable);
    // A variable set to an empty value counts as unset.
    return redirected.isEmpty() ? QString::fromLatin1(fallback) : redirected;
}

}  // namespace

QString programFilesFolder() {
    const QString folder = placeOf(kInstallRootVariable, "/opt");
    return QFileInfo(folder).isDir() ? folder : QString();
}

QString launcherFolder() {
    return placeOf(kLauncherDirVariable, "/usr/local/share/applications");
}
