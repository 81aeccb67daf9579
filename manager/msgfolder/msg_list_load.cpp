/*
 * Ties the index text to the folder's files. loadMsgList reads MSGLIST.TXT as a size-capped
 * regular file, scans the folder once, runs checkMsgList over the pieces and writes error.log from
 * the problems found. checkMsgList keeps a row only when its number maps to exactly one regular
 * file within the size limit, and fills the size table for it. saveMsgList writes the lines back
 * through the atomic writer.
 */
#include "msgfolder/msg_list_load.h"

#include "platform/core/text_file.h"

namespace msgfolder {

void checkMsgList(QStringView text, const MessageFolder& files, MsgFileSizes& sizes,
                  LoadResult& result) {
    int row = 0;
    // row counts the newline-ended pieces up to and including the current one, so the first piece
    // of a 250-character first line reports row 0 and its tail reports row 1.
    auto report = [&](int code) { result.problems.push_back({row, code}); };
    QString name, description, size;
    for (const ListPiece& piece : listPieces(text)) {
        if (piece.endsLine)
            ++row;
        if (piece.text.startsWith(QLatin1Char(';'))) {
            if (!result.titleSeen) {
                // Only the first ';' piece is the title, cut to 197 characters; later ones are
                // comments.
                result.list.title = piece.text.mid(1, kMaxTitleLength);
                result.titleSeen = true;
            }
            continue;
        }
        splitListLine(piece.text, name, description, size);
        const int number = messageNumber(name);
        if (number == 0) {
            report(kInvalidName);
            continue;
        }
        const std::vector<MessageFile>& found = files.files(number);
        if (found.empty()) {
            report(kFileNotFound);
            continue;
        }
        if (found.size() > 1) {
            report(kSeveralFiles);
            continue;
        }
        if (!found.front().regular) {
            report(kNotRegularFile);
            continue;
        }
        const qint64 length = found.front().size;
        if (length > kMaxMsgFileSize) {
            report(kFileTooLarge);
            continue;
        }
        // A missing or wrong size is only reported; the measured length goes into sizes and is
        // what a save writes.
        if (size.isEmpty())
            report(kMissingSize);
        else if (readListSize(size) != length)
            report(kSizeDiffers);
        sizes[number] = msgFileSizeEntry(length);
        if (description.isEmpty()) {
            description = QLatin1String(kUnknownDescription);
            report(kMissingDescription);
        }
        // The description is cut to 119 characters so a re-saved row is still read back as one
        // piece.
        result.list.rows.push_back({name, description.left(kMaxDescriptionLength)});
    }
}

LoadResult loadMsgList(const QString& folderPath, const QString& listPath, MsgFileSizes& sizes,
                       const kv::SystemTime& started) {
    LoadResult result;
    const kv::FileBytes index = kv::readRegularFile(listPath, kMaxMsgListSize, kv::Overlong::Refuse,
                                                    {.links = kv::LinkRule::Refuse});
    result.read = index.result;
    result.indexKind = index.kind;
    result.indexTooLarge = index.tooLarge;
    if (!index.result)
        return result;
    const QString text = kv::decodeText(index.bytes);
    // result.read is overwritten by the scan, so once the index was read it reports the folder's
    // listing.
    const std::optional<MessageFolder> files = MessageFolder::scan(folderPath, &result.read);
    if (!files) {
        result.folderUnread = true;
        return result;
    }
    checkMsgList(text, *files, sizes, result);
    result.log = writeErrorLog(folderPath, started, result.problems);
    return result;
}

kv::FileResult saveMsgList(const QString& listPath, const MsgList& list,
                           const MsgFileSizes& sizes) {
    return kv::writeTextLines(listPath, msgListLines(list, sizes), kv::AtLink::ReplaceLink);
}

}  // namespace msgfolder
