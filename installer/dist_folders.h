// The parts of the distributable folder that the installation reads and runs: the installer's
// own folder, "Telk" (the manager's files) and "Driver" (the driver package). They are checked
// and opened when the installer starts; from then on the manager's files are read and copied,
// and the driver package run, only through these descriptors, so nothing renamed or swapped in
// later counts.
#pragma once

#include <sys/types.h>

#include <QString>
#include <cerrno>

#include "installer/program_trust.h"

struct DistFolders {
    // Whom an installation as root trusts besides root: the owner of the installer's own file.
    uid_t owner = 0;
    bool asRoot = false;
    CheckedEntry manager;  // "Telk"
    CheckedEntry driver;   // "Driver"

    // The rule that what the installation reads, runs or writes into is held to.
    TrustRule rule() const { return {owner, !asRoot, false}; }
};

// The installation's folders, opened by the wizard.
extern DistFolders Dist;

// Opens the installer's folder `folder` and its "Telk" and "Driver" folders. As root each must
// pass checkPath with `owner` trusted besides root, "Telk" with everything in it; for anyone
// else they are only opened. A folder that fails keeps why (a missing one ENOENT).
DistFolders openDistFolders(const QString& folder, uid_t owner);

// Whether `entry` was refused for what it is, not merely missing.
inline bool refusedEntry(const CheckedEntry& entry) {
    return entry.error != 0 && entry.error != ENOENT;
}

// The box that the manager's folder `folder` failed as `entry` says, so nothing is installed
// from it.
QString managerFolderRefusedText(const QString& folder, const CheckedEntry& entry);
