// The manager's own files in its installation folder: the settings file, the five name lists and
// the summer-time table, which it reads at start-up and rewrites while it runs. Installed by
// root, the folder and everything else in it are root's alone; these files are shared with the
// users of the R4720's USB device, so that each of them keeps the settings between runs.
#pragma once

#include <sys/types.h>

#include <QByteArray>
#include <QString>
#include <optional>
#include <string>
#include <vector>

#include "installer/folder_copy.h"

struct ManagerFile {
    std::string name;     // in the manager's working folder
    QByteArray defaults;  // what the manager writes there at its first start
};

// The seven files with their first-start contents.
std::vector<ManagerFile> managerFiles();

// The group that the USB rule gives the R4720's device to, "plugdev"; none when the system has
// no such group.
std::optional<gid_t> deviceGroup();

// The names of the files that an installation by root gives to the device group and so keeps in
// the installation folder besides the copy: the seven files, or none when the system has no such
// group (they are then not the installation's).
std::vector<std::string> sharedFileNames();

inline constexpr mode_t kSharedFileMode = 0664;

// The most that a kept file may hold: the manager reads no more than this of any of its files,
// and writes far less.
qint64 keptFileLimit();

// Gives the manager's files in `folder` (open, at `path`) to `group`: each is replaced by a new
// file, root's, of that group, mode 0664, with what the file there held, so that a process that
// held the old one open writes into nothing kept. A missing file is made with its first-start
// contents, and so is anything in a file's place but a regular file with a single name (a link,
// a FIFO, a second name of some other file): no other file is ever given away or read. A folder
// in a file's place fails, and so does a file larger than keptFileLimit (EFBIG, `oversized`):
// root copies no more of another user's bytes than the manager could have written. The manager,
// whose folder allows it no new file, then rewrites these files in place.
CopyResult shareManagerFiles(int folder, const QString& path, gid_t group);
