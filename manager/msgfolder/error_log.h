// The load report error.log: a header with the time and date of the load, one line per problem
// found in the index, in reading order, and "End of log".
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "platform/core/atomic_file.h"
#include "platform/core/date_format.h"

namespace msgfolder {

inline constexpr char kErrorLogName[] = "error.log";

// The problems the loader finds in a row of the index, and the report's closing line.
enum ProblemCode {
    kInvalidName = 0,         // not a message number 001..127: discarded
    kFileNotFound = 1,        // no such message file in the folder: discarded
    kMissingSize = 2,         // size taken from the file
    kSizeDiffers = 3,         // size taken from the file
    kMissingDescription = 4,  // "Unknown description"
    kEndOfLog = 5,
    // The card's file system does not tell 005.WAV from 005.wav; two such files at once leave
    // the message undecided: discarded, and the files are left alone.
    kSeveralFiles = 6,
    // A link, a FIFO or a device under the message's name: no message file (the card holds
    // none of these, so it was planted): discarded, and the entry is left alone.
    kNotRegularFile = 7,
    // A file longer than the list's 32-bit size can say (kMaxMsgFileSize): no size written for
    // it would ever match it again. Discarded, and the file is left alone.
    kFileTooLarge = 8,
};

struct MsgProblem {
    int row = 0;
    int code = kEndOfLog;
    bool operator==(const MsgProblem&) const = default;
};

// "loading message list at 14:05.09 of Mon, 07/12/2026", in the user's locale.
QString errorLogHeader(const kv::SystemTime& started);

// The report's line for a code: "Row " + row + the code's text, or "End of log"; empty for a code
// that has no line.
QString errorLogLine(int row, int code);

// The whole report: header, the problems' lines, "End of log".
QStringList errorLogLines(const kv::SystemTime& started, const std::vector<MsgProblem>& problems);

// Writes the report anew into `folderPath`/error.log. Whatever stands at that name (a link among
// them) is replaced; nothing is written through a link.
kv::FileResult writeErrorLog(const QString& folderPath, const kv::SystemTime& started,
                             const std::vector<MsgProblem>& problems);

}  // namespace msgfolder
