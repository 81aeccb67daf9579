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

// What a write does with a symbolic link at the name it writes.
enum class AtLink {
    // The file it points to is replaced and the link stays: a name the user chose may be a link
    // on purpose.
    WriteTarget,
    // The link itself is replaced by the new file; what it pointed to is not touched. For folders
    // from outside, where a link was planted.
    ReplaceLink,
};

// Replaces `path` with `data`. The new file gets the permissions of the file it replaces, and its
// owner and group as far as this process may give them, or the usual ones for a new file (0666
// less the umask). On any failure the old file is left as it was and no temporary file remains.
// Where the folder allows no new file but the file itself may be written, it is written in place
// (then a failure half-way may leave it damaged); only a regular file is written so, and never a
// link with ReplaceLink.
FileResult writeFileAtomic(const QString& path, QByteArrayView data,
                           AtLink atLink = AtLink::WriteTarget);

}  // namespace kv
