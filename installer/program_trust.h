// Whether root may use a file or folder that lies in the file system: the check sudo makes of
// what it runs. An installation as root trusts root and the owner of the installer's own file
// (who could make root run anything through the installer anyway), nobody else.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <QString>
#include <string>
#include <vector>

#include "installer/install_fs.h"

// What the entry at the end of a path is to be.
enum class EntryKind { Folder, File };

// A file or folder reached from "/" along its path as it is named: each folder on the way was
// checked before anything in it was believed, and a link was followed only out of a folder that
// had passed, its target then walked the same way. What was checked is held open, so nothing
// renamed or swapped afterwards takes its place.
class CheckedEntry {
  public:
    CheckedEntry() = default;
    CheckedEntry(CheckedEntry&&) noexcept = default;
    CheckedEntry& operator=(CheckedEntry&&) noexcept = default;

    // Whether the whole path passed: the entry is open (an O_PATH descriptor).
    bool trusted() const { return error == 0 && !chain_.empty(); }
    int fd() const { return trusted() ? chain_.back().get() : -1; }
    // Where the entry lies, every link resolved.
    std::string path() const;
    // The same entry, open once more (for another thread to keep).
    CheckedEntry duplicate() const;

    // When it did not pass: the errno (EPERM for an entry that is not trusted, ENOENT for a
    // missing one), the entry that failed and why ("belongs to the user nobody (65534)").
    int error = 0;
    std::string refused;
    QString reason;
    // The path stopped at a missing entry that the walk was allowed to miss: the folders down to
    // it passed, and `fd` is the last of them.
    bool missing = false;

  private:
    friend class TrustWalk;
    // "/" and each folder below it down to the entry, then the entry; and their names.
    std::vector<installfs::Fd> chain_;
    std::vector<std::string> names_;
};

// Whom root trusts and what it may miss.
struct TrustRule {
    uid_t owner = 0;  // the one user besides root
    // An ordinary user installs for themselves: the walk then refuses no one's entry.
    bool anyone = false;
    // A path whose last folders are missing passes as far as it goes (a folder root will make).
    bool mayMiss = false;
};

// Walks `path` (a relative one from the current folder) from "/" with `rule`: every folder
// must belong to root or `rule.owner` and no one else may write it, except that a folder of
// root's with the sticky bit (as /tmp) may be open to all, since nobody but root may then rename
// or remove what root put there. The entry at its end must be of `kind`, and pass the same way.
CheckedEntry checkPath(const std::string& path, EntryKind kind, const TrustRule& rule);

// The same, walking `name` (a name or a relative path) from the checked folder `folder`.
CheckedEntry checkBelow(const CheckedEntry& folder, const std::string& name, EntryKind kind,
                        const TrustRule& rule);

// Why root may not trust an entry of `kind` with `info` (a descriptor's), as checkPath judges
// each; empty when it may.
QString distrust(const struct stat& info, EntryKind kind, uid_t owner);

// Whether another user than `user` (or root) may write a file or folder of owner `owner` with
// mode `mode`: its owner is someone else, or its group or others have the write bit, unless it is
// a folder of root's with the sticky bit.
bool othersMayWrite(uid_t owner, mode_t mode, uid_t user);

// The owner of the running program's own file, or root when it cannot be told.
uid_t runningProgramOwner();
