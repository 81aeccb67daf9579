// The message folder on disk: choosing and creating it, the paths in it, and its message files
// NNN.WAV. The player's card file system ignores letter case and Linux's does not, so message
// files are looked up by number whatever the case of their names (005.WAV, 005.wav, 005.Wav).
#pragma once

#include <QString>
#include <array>
#include <optional>
#include <vector>

#include "msgfolder/msg_list.h"
#include "platform/core/atomic_file.h"
#include "platform/core/regular_file.h"

namespace msgfolder {

inline constexpr char kMsgFolderName[] = "MSGTELK";
inline constexpr char kMsgListName[] = "MSGLIST.TXT";

// The longest path the compiler keeps, in characters. The folder's own path is refused when the
// index's path in it would be longer, so every path made from it fits.
inline constexpr int kMaxPathLength = 1999;

// The message folder for a folder the user chose: the folder itself when it is named exactly
// "MSGTELK" (letter case counts), else its MSGTELK folder; never with a trailing "/" (the root
// gives "/MSGTELK").
QString msgFolderFor(const QString& chosen);

// The outcome of a folder choice: the folder settled, or the errno that stopped it (the folder
// path is then the one that failed).
struct FolderChoice {
    bool settled = false;
    QString path;
    int error = 0;
    bool tooLong = false;  // refused for its length; else the error is creating the folder's
};

// Settles the message folder for `chosen`: creates MSGTELK when no directory of that name is
// there. A MSGTELK inside the chosen folder that is a link is no directory there (EEXIST). A
// path longer than kMaxPathLength allows is refused with ENAMETOOLONG, touching nothing.
FolderChoice settleMsgFolder(const QString& chosen);

// `folder` + "/" + name.
QString folderFile(const QString& folder, const char* name);

// The file name of message n as the compiler writes it: "005.WAV".
QString messageFileName(int number);

// One entry of the folder that stands for a message. Only a regular file can be one; a link, a
// FIFO or a device under such a name is listed so that the loader can say what it is.
struct MessageFile {
    QString name;
    qint64 size = 0;  // 0 for an entry that is not a regular file
    bool regular = true;
};

// The message files of a folder by number, read in one pass over the folder; links are not
// followed. Directories and names that are not a message number 001..127 + ".wav" (any case)
// are not message files.
class MessageFolder {
  public:
    // Reads `folderPath`; nothing when it cannot be listed (`result` then tells why).
    static std::optional<MessageFolder> scan(const QString& folderPath,
                                             kv::FileResult* result = nullptr);

    const std::vector<MessageFile>& files(int number) const;

  private:
    std::array<std::vector<MessageFile>, kLastMessage + 1> files_;
};

// A WAV file copied into the message folder under a temporary name, flushed to the disk, waiting
// to become a message.
struct StagedMessage {
    kv::FileResult result;
    kv::FileKind sourceKind = kv::FileKind::Regular;  // what the source was, when it was no file
    bool sourceFailed = false;  // the failure was reading the source, not writing the folder
    bool tooLarge = false;      // the source is longer than kMaxMsgFileSize (EFBIG)
    QString tempPath;
    qint64 size = 0;
};
// A source longer than kMaxMsgFileSize is refused before anything is written, or as soon as it
// has grown past it while being copied.
StagedMessage stageMessageCopy(const QString& source, const QString& folder);

// Makes a staged copy message n: renamed to NNN.WAV over an older file of that name, and the
// names that differ from it only in letter case removed, so one file stands for the message.
kv::FileResult placeStagedMessage(const StagedMessage& staged, const QString& folder, int number);

// Removes a staged copy that is not wanted.
void discardStagedMessage(const StagedMessage& staged);

// Whether message n has an entry in the folder: ENOENT when none.
kv::FileResult checkMessageFile(const QString& folder, int number);

// Deletes every entry that stands for message n (a link itself, never what it points to);
// ENOENT when there is none.
kv::FileResult deleteMessageFiles(const QString& folder, int number);

}  // namespace msgfolder
