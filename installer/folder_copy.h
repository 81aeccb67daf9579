// The copy of the manager's folder into the installation folder.
#pragma once

#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "installer/install_fs.h"

class FolderClaim;

struct CopyResult {
    int error = 0;           // 0, or the errno of the step that failed
    QString path;            // the file or folder that step was about
    bool foreign = false;    // a system copy found `path`, which it does not hold (EEXIST)
    bool oversized = false;  // a kept file, larger than any the manager writes (EFBIG)
};

// Whose the copied files are.
enum class CopyOwner {
    // Whoever copies: files keep the modes of their sources, new folders get the usual mode.
    Caller,
    // An installation by root for every user: each folder and file of the copy, those that were
    // there before included, is root's and writable by root alone (folders and programs 0755,
    // other files 0644). An entry that the source does not hold is neither removed nor taken
    // over: before anything is copied, the folders there are made root's, so that nothing more
    // can be put into them, and looked at; with such an entry (see foreignEntries) each gets
    // its owner and mode back, nothing is copied, and the copy names the first (`foreign`).
    System,
};

// Copies everything `from` holds into `to`, creating `to` and its parents when missing; files
// already there are replaced without a question. Each file is written under a fresh name beside
// its target and renamed over it, so a program that still runs from the old file keeps running.
// Nothing inside `to` is followed: a link where a file goes is replaced by the file, a link
// where a folder goes by the folder, so no write lands outside `to`. Symbolic links in `from`
// are copied as links. Stops at the first failure and leaves what was copied until then.
// `alsoHeld`: names in `to` itself that a system copy finds there without taking them for
// foreign (the manager's own files, which the installation gives their owner itself).
// A system copy that fails gives the folders it took over their owners and modes back; with
// `claim`, they are held in it instead, for the caller to give back on any failure of the
// installation, the copy's included.
// A termination signal (termination_signals.h) stops the copy before its next entry, a second
// one in the middle of a file too (EINTR).
// `into`: receives the copy's descriptor of `to` when the copy succeeded, so that what follows
// goes into the folder copied into, whatever has become of its path.
CopyResult copyFolderInto(const QString& from, const QString& to,
                          CopyOwner owner = CopyOwner::Caller,
                          const std::vector<std::string>& alsoHeld = {},
                          FolderClaim* claim = nullptr, installfs::Fd* into = nullptr);

// The same from the folder open at `from` (an O_PATH descriptor will do), `fromPath` naming it
// in what the copy reports: what is copied is what that descriptor holds, whatever stands at
// its path by then.
CopyResult copyFolderInto(int from, const QString& fromPath, const QString& to, CopyOwner owner,
                          const std::vector<std::string>& alsoHeld = {},
                          FolderClaim* claim = nullptr, installfs::Fd* into = nullptr);

// Tests: `watcher` is called before the copy makes each entry, with the entry's path in the
// source (an empty function for none, as in the program).
void watchCopiedEntries(std::function<void(const std::string& source)> watcher);
