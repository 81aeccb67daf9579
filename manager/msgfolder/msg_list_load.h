// Loading the index against the folder's message files, and saving it.
#pragma once

#include <QString>
#include <QStringView>
#include <vector>

#include "msgfolder/error_log.h"
#include "msgfolder/message_files.h"
#include "msgfolder/msg_list.h"
#include "platform/core/atomic_file.h"
#include "platform/core/regular_file.h"

namespace msgfolder {

// The largest index that is read. 127 rows and a title take about 42 KB; a larger file is no
// index of ours and is not read at all.
inline constexpr qsizetype kMaxMsgListSize = 1024 * 1024;

// What a load found.
struct LoadResult {
    kv::FileResult read;        // the index or the folder could not be read: nothing else is filled
    bool folderUnread = false;  // it was the folder's listing that failed, not the index
    // Why the index was refused unread: what stood at its name when that was no regular file
    // (links are not followed), or that it was larger than kMaxMsgListSize.
    kv::FileKind indexKind = kv::FileKind::Regular;
    bool indexTooLarge = false;
    MsgList list;
    bool titleSeen = false;  // the index had a title line (else the title stays as it was)
    std::vector<MsgProblem> problems;
    kv::FileResult log;  // writing error.log

    // Whether any row had a problem (the boxes that offer the report and a corrected save).
    bool problemsFound() const { return !problems.empty(); }
};

// Reads the index text (CRs dropped) row by row against the folder's message files: rows with a
// bad number or without exactly one regular file, or whose file is longer than kMaxMsgFileSize,
// are discarded, missing or wrong sizes are taken
// from the file, a missing description becomes "Unknown description". Rows keep the index's order;
// sizes[number] gets the length of every row's file. Row numbers count the pieces that end with
// a newline, up to and including the one examined.
void checkMsgList(QStringView text, const MessageFolder& files, MsgFileSizes& sizes,
                  LoadResult& result);

// Loads `listPath` against the message files of `folderPath` and writes its error.log there,
// dated `started`. An index that is no regular file, or too large, is refused: nothing is read
// or written.
LoadResult loadMsgList(const QString& folderPath, const QString& listPath, MsgFileSizes& sizes,
                       const kv::SystemTime& started = kv::localTimeNow());

// Writes the index anew, atomically: a failed save leaves the old file as it was. Whatever stands
// at its name (a link among them) is replaced; nothing is written through a link.
kv::FileResult saveMsgList(const QString& listPath, const MsgList& list, const MsgFileSizes& sizes);

}  // namespace msgfolder
