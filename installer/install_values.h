// The installer's program-wide values: where the manager's files are, where they go, and the two
// version values read from the manager's executable.
#pragma once

#include <QString>

// The folder that holds the manager's files: the installer's folder followed by "/Telk".
extern QString SourceDir;
// The driver package: "Driver/kv4720-udev-rule" in the installer's folder.
extern QString DriverPackage;
// The chosen installation root; the installation appends the installation folder's name to it.
extern QString DestDir;
// FileDescription of the manager's executable: the launcher's name. Empty when unread.
extern QString AppDescription;
// FileVersion of the manager's executable cut to its first two parts ("1.0.0.0" gives "1_0").
extern QString AppVersionTag;

// Puts the five back to what the program starts with, all empty, and closes the folders of Dist.
void resetInstallValues();

// The folder beside the installer's executable that holds the manager's files.
QString sourceDirFor(const QString& installerPath);

// The driver package beside the installer's executable.
QString driverPackageFor(const QString& installerPath);

// A FileVersion value cut to a folder-name tag: each "." becomes "_", and the text ends just
// before the second one. "1.0.0.0" gives "1_0", "2.15.3" gives "2_15", "3.1" gives "3_1".
QString cutVersionTag(const QString& fileVersion);

// Reads FileDescription and FileVersion of "kv4720" in the manager's folder as the installer
// opened it (Dist.manager) into AppDescription and AppVersionTag, the last translation's values
// winning. When the folder, the file or its version block cannot be read, ShowLastError shows
// why and both values stay as they are.
void readManagerVersion();
