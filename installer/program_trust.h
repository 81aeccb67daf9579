// Whether root may run a program that lies in the file system: the check sudo and sshd make of
// what they run. Nothing that another user may change is run as root.
#pragma once

#include <sys/types.h>

#include <QString>
#include <string>

struct ProgramTrust {
    // The program's path with every link resolved: what is run. Empty when it is not to run.
    std::string program;
    // The file or folder that was refused, and why ("belongs to the user nobody (65534)").
    std::string refused;
    QString reason;
    // The errno when the path did not lead to a file (ENOENT: there is no program).
    int error = 0;

    bool trusted() const { return !program.empty(); }
};

// Whether `path` may be run by root: once its links are resolved, the file is a regular file of
// root's that no one else may write, and so is each folder from "/" down to it, except that a
// folder of root's with the sticky bit (as /tmp) may be open to all, since nobody but root may
// then rename or remove what root put there. Folders are checked from the top down, so what was
// found safe cannot change after the look.
ProgramTrust checkRootMayRun(const std::string& path);

// Whether another user than `user` (or root) may write a file or folder of owner `owner` with
// mode `mode`: its owner is someone else, or its group or others have the write bit, unless it is
// a folder of root's with the sticky bit.
bool othersMayWrite(uid_t owner, mode_t mode, uid_t user);
