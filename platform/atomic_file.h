// Whole-file writes that do not destroy the previous file: the bytes go to a temporary file in the
// same folder, are flushed to the disk and then renamed over the target in one step.
#pragma once

#include <QByteArrayView>
#include <QString>

namespace kv {

// Outcome of a file write. On failure `error` holds the errno of the step that failed and
// `message` its system text (strerror), ready to be shown to the user.
struct FileResult {
    bool ok = true;
    int error = 0;
    QString message;

    explicit operator bool() const { return ok; }
    static FileResult success() { return {}; }
    static FileResult failure(int errnum);
};

// Replaces `path` with `data`. The new file gets the permissions of the file it replaces, and its
// owner and group as far as this process may give them, or the usual ones for a new file (0666
// less the umask). On any failure the old file is left as
// it was and no temporary file remains. A symbolic link is followed: the file it points to is
// replaced and the link stays. Where the folder allows no new file but the file itself may be
// written, it is written in place (then a failure half-way may leave it damaged).
FileResult writeFileAtomic(const QString& path, QByteArrayView data);

}  // namespace kv
