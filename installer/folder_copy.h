// The copy of the manager's folder into the installation folder.
#pragma once

#include <QString>

struct CopyResult {
    int error = 0;  // 0, or the errno of the step that failed
    QString path;   // the file or folder that step was about
};

// Copies everything `from` holds into `to`, creating `to` and its parents when missing; files
// already there are replaced without a question. Each file is written beside its target and
// renamed over it, so a program that still runs from the old file keeps running. Stops at the
// first failure and leaves what was copied until then.
CopyResult copyFolderInto(const QString& from, const QString& to);
