// The Linux places of the installation. Each may be redirected by an environment variable, so
// that tests never write outside their temporary folder:
//   KV4720_INSTALL_ROOT  the folder offered as installation root (else /opt)
//   KV4720_LAUNCHER_DIR  the folder of the desktop launcher (else /usr/local/share/applications)
#pragma once

#include <QString>

inline constexpr char kInstallRootVariable[] = "KV4720_INSTALL_ROOT";
inline constexpr char kLauncherDirVariable[] = "KV4720_LAUNCHER_DIR";

// The system's folder for add-on programs; empty when it is not an existing folder.
QString programFilesFolder();

// The folder whose launchers every user's desktop shows.
QString launcherFolder();

// The driver package, in the folder "Driver" beside the installer (never the current folder,
// which anyone may have chosen), started with its own name as argument 0.
inline constexpr char kDriverPackageFolder[] = "Driver";
inline constexpr char kDriverPackageName[] = "kv4720-udev-rule";
