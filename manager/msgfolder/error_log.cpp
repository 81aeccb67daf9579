/*
 * Builds the text of the message-list load report and writes it into the message folder.
 * errorLogHeader stamps the load's start, and errorLogLine turns one problem code into a line.
 * errorLogLines joins the header, the problem lines in the order given and the closing line.
 * writeErrorLog hands that list to kv::writeTextLines and returns its result.
 */
#include "msgfolder/error_log.h"

#include "platform/core/text_file.h"

namespace msgfolder {

QString errorLogHeader(const kv::SystemTime& started) {
    // A part that fails to format becomes empty rather than dropping the header.
    return QStringLiteral("loading message list at ") +
           kv::formatTime(started, kv::kClockTimePicture).value_or(QString()) +
           QStringLiteral(" of ") +
           kv::formatDate(started, kv::kClockDatePicture).value_or(QString());
}

QString errorLogLine(int row, int code) {
    // Set by the problem cases only; the closing line and unknown codes return early without it.
    const char* text = nullptr;
    switch (code) {
        case kInvalidName:
            text = ": invalid file name in the list, discarded from list";
            break;
        case kFileNotFound:
            text = ": file not found in message folder, discarded from list";
            break;
        case kMissingSize:
            text = ": missing file dimension, recovered from file";
            break;
        case kSizeDiffers:
            text =
                ": file dimension in list different from file in message folder, updated from "
                "file";
            break;
        case kMissingDescription:
            text = ": missing file description, loaded 'unknown description'";
            break;
        case kEndOfLog:
            // The row is ignored, so callers may pass any row for the closing line.
            return QStringLiteral("End of log");
        case kSeveralFiles:
            text =
                ": more than one file for this message in message folder (names differ only in "
                "letter case), discarded from list";
            break;
        case kNotRegularFile:
            text =
                ": file in message folder is a link or a special file, not a regular file, "
                "discarded from list";
            break;
        case kFileTooLarge:
            text =
                ": file in message folder is larger than 4294967295 bytes, more than the list can "
                "hold, discarded from list";
            break;
        // An unknown code has no line, and errorLogLines leaves it out of the report.
        default:
            return QString();
    }
    // For example, row 12 with kFileNotFound gives "Row 12: file not found in message folder,
    // discarded from list".
    return QStringLiteral("Row ") + QString::number(row) + QLatin1String(text);
}

QStringList errorLogLines(const kv::SystemTime& started, const std::vector<MsgProblem>& problems) {
    QStringList lines;
    // The two extra places are for the header and the closing line.
    lines.reserve(static_cast<qsizetype>(problems.size()) + 2);
    lines.append(errorLogHeader(started));
    for (const MsgProblem& p : problems) {
        const QString line = errorLogLine(p.row, p.code);
        if (!line.isEmpty())
            lines.append(line);
    }
    // Always added, so even a load with no problems writes a two-line report.
    lines.append(errorLogLine(0, kEndOfLog));
    return lines;
}

kv::FileResult writeErrorLog(const QString& folderPath, const kv::SystemTime& started,
                             const std::vector<MsgProblem>& problems) {
    // The name is joined with '/' whatever the platform, and nothing is written when
    // writeTextLines fails; its result is passed back as is.
    return kv::writeTextLines(folderPath + QLatin1Char('/') + QLatin1String(kErrorLogName),
                              errorLogLines(started, problems), kv::AtLink::ReplaceLink);
}

}  // namespace msgfolder
