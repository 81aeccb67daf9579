// TSDIAppForm: the commands on the folder and the list. Every change of the list is saved at once;
// a copy, delete or save that fails says what could not be done with which file, with the
// system's text, and leaves the folder and the list as they were.
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <cerrno>

#include "msgfolder/message_files.h"
#include "msgfolder/msg_list_load.h"
#include "msgfolder/sdimain.h"
#include "platform/core/process.h"
#include "platform/gui/file_dialogs.h"
#include "platform/gui/message_box.h"
#include "platform/gui/show_last_error.h"

using namespace msgfolder;

namespace {

const QString kLoadErrorCaption = QStringLiteral("Error loading message folder.");

// What failed, named in the "Errore" box above the file or folder it failed with.
const QString kCreateFolder = QStringLiteral("Could not create the folder");
const QString kOpenFolder = QStringLiteral("Could not open the folder");
const QString kListFolder = QStringLiteral("Could not list the folder");
const QString kReadList = QStringLiteral("Could not read the message list");
const QString kSaveList = QStringLiteral("Could not save the message list");
const QString kWriteLog = QStringLiteral("Could not write the error log");
const QString kShowLog = QStringLiteral("Could not start xdg-open to show the error log");
const QString kReadFile = QStringLiteral("Could not read the file");
const QString kWriteFile = QStringLiteral("Could not write the file");
const QString kDeleteFile = QStringLiteral("Could not delete the file");

bool okCancel(QWidget* owner, const QString& text, const QString& caption, kv::MsgIcon icon) {
    return kv::messageBox(owner, text, caption, kv::MsgButtons::OkCancel, icon) ==
           kv::MsgResult::Ok;
}

}  // namespace

void TSDIAppForm::MsgFolderExecute(QObject*) {
    const QString chosen = kv::browseForFolder(this, QStringLiteral("Message list folder"));
    if (chosen.isEmpty())
        return;
    const FolderChoice choice = settleMsgFolder(chosen);
    // A path too long to keep is not kept.
    if (choice.error != ENAMETOOLONG)
        msgFolderPath = choice.path;
    if (!choice.settled) {
        ShowLastError(choice.error, choice.tooLong ? kOpenFolder : kCreateFolder, choice.path);
        return;
    }
    StatusPanel1->setText(QStringLiteral("Message folder: ") + msgFolderPath);
    setFolderOpen(true);
    msgListPath = folderFile(msgFolderPath, kMsgListName);

    // Links are not followed: a link, FIFO, device or directory under the index's name is no
    // index, and nothing is written in its place.
    int lookError = 0;
    const std::optional<kv::FileKind> index =
        kv::fileKindAt(msgListPath, kv::LinkRule::Refuse, &lookError);
    if (index && *index != kv::FileKind::Regular) {
        refuseIndex(kv::notRegularText(msgListPath, *index));
        CloseFolderExecute(this);
        return;
    }
    if (!index && lookError == 0) {
        QString title = QString::fromLatin1(kUnknownDescription);
        editText(title, 0);
        setTitle(title);
        if (!saveMsgList()) {
            CloseFolderExecute(this);
            return;
        }
    }
    const int problems = loadMsgList();
    if (problems < 0) {
        // An index that cannot be read is never overwritten by a later save.
        CloseFolderExecute(this);
        return;
    }
    if (problems > 0) {
        if (errorLogWritten_ && okCancel(this, QStringLiteral("Errors found: open the error log?"),
                                         kLoadErrorCaption, kv::MsgIcon::Warning))
            openErrorLog();
        if (okCancel(this, QStringLiteral("Save the list with the corrections?"), kLoadErrorCaption,
                     kv::MsgIcon::Warning))
            saveMsgList();
    }
    Lista->show();
}

int TSDIAppForm::loadMsgList() {
    const LoadResult loaded = msgfolder::loadMsgList(msgFolderPath, msgListPath, msgFileSize);
    if (!loaded.read) {
        if (loaded.indexTooLarge)
            refuseIndex(msgListPath + QStringLiteral(" is larger than 1 MiB, too large for a "
                                                     "message list."));
        else if (loaded.indexKind != kv::FileKind::Regular)
            refuseIndex(kv::notRegularText(msgListPath, loaded.indexKind));
        else if (loaded.folderUnread)
            ShowLastError(loaded.read.error, kListFolder, msgFolderPath);
        else
            ShowLastError(loaded.read.error, kReadList, msgListPath);
        return -1;
    }
    if (loaded.titleSeen)
        setTitle(loaded.list.title);
    list_.rows.insert(list_.rows.end(), loaded.list.rows.begin(), loaded.list.rows.end());
    showList();
    selectRow(0);
    errorLogWritten_ = loaded.log.ok;
    if (!loaded.log)
        ShowLastError(loaded.log.error, kWriteLog, folderFile(msgFolderPath, kErrorLogName));
    return loaded.problemsFound() ? 1 : 0;
}

bool TSDIAppForm::saveMsgList() {
    const kv::FileResult saved = msgfolder::saveMsgList(msgListPath, list_, msgFileSize);
    if (!saved)
        ShowLastError(saved.error, kSaveList, msgListPath);
    return saved.ok;
}

void TSDIAppForm::refuseIndex(const QString& why) {
    kv::messageBox(this,
                   why + QStringLiteral("\nIt is not read as the message list: the folder is "
                                        "closed and nothing is written."),
                   kLoadErrorCaption, kv::MsgButtons::Ok, kv::MsgIcon::Warning);
}

// The desktop's opener shows the log; the compiler waits until it has ended. An opener that
// finds no viewer ends with a failure status and shows nothing itself: the user is told where
// the log is.
void TSDIAppForm::openErrorLog() {
    const QString log = folderFile(msgFolderPath, kErrorLogName);
    const kv::ProgramRun run = kv::runAndWait(QStringLiteral("xdg-open"), {log});
    if (!run.started()) {
        ShowLastError(run.startError, kShowLog, log);
    } else if (run.exitStatus != 0) {
        kv::messageBox(this,
                       QStringLiteral("The error log could not be shown: xdg-open ended with "
                                      "status %1.\nThe log is the file\n")
                               .arg(run.exitStatus) +
                           log,
                       kLoadErrorCaption, kv::MsgButtons::Ok, kv::MsgIcon::Warning);
    }
}

void TSDIAppForm::CloseFolderExecute(QObject*) {
    setFolderOpen(false);
    setTitle(QString());
    list_.rows.clear();
    showList();
    Lista->hide();
    StatusPanel1->setText(QStringLiteral("Message folder: not selected"));
}

void TSDIAppForm::AddMsgExecute(QObject*) {
    kv::FileDialogOptions options;
    options.title = QStringLiteral("Open wave files");
    options.filter = QStringLiteral("wave files (*.wav)|*.wav");
    const QString source = kv::openFileDialog(this, options);
    if (source.isEmpty())
        return;
    if (source.size() > kMaxPathLength) {
        ShowLastError(ENAMETOOLONG, kReadFile, source);
        return;
    }
    const QString description =
        descriptionText(source.mid(source.lastIndexOf(QLatin1Char('/')) + 1));
    QString number;
    do {
        if (!askMsgNumber(number, QStringLiteral("Add message to list")))
            return;
    } while (findKey(list_, number) >= 0);

    const MsgList before = list_;
    const int n = messageNumber(number);
    const QString target = msgFolderPath + QLatin1Char('/') + messageFileName(n);
    const std::uint32_t sizeBefore = msgFileSize[n];
    insertSorted(number, description);
    Lista->setCursor(Qt::WaitCursor);
    // The copy lands under a temporary name and becomes NNN.WAV only once the index that lists
    // it is saved: a failure on the way leaves neither a half-copied file nor a row without one.
    const StagedMessage staged = stageMessageCopy(source, msgFolderPath);
    kv::FileResult result = staged.result;
    // The step that failed, and its file, for the box.
    QString action = staged.sourceFailed ? kReadFile : kWriteFile;
    QString failedPath = staged.sourceFailed ? source : target;
    if (result) {
        msgFileSize[n] = msgFileSizeEntry(staged.size);
        result = msgfolder::saveMsgList(msgListPath, list_, msgFileSize);
        if (!result) {
            action = kSaveList;
            failedPath = msgListPath;
        } else {
            result = placeStagedMessage(staged, msgFolderPath, n);
            if (!result)
                msgfolder::saveMsgList(msgListPath, before, msgFileSize);
        }
        if (!result)
            discardStagedMessage(staged);
    }
    Lista->unsetCursor();
    if (!result) {
        list_ = before;
        msgFileSize[n] = sizeBefore;
        showList();
        if (staged.sourceKind != kv::FileKind::Regular)
            ShowErrorText(kReadFile, source, kv::notRegularReason(staged.sourceKind));
        else if (staged.tooLarge)
            ShowErrorText(QStringLiteral("Could not add the file"), source,
                          QStringLiteral("It is larger than 4294967295 bytes, more than the "
                                         "message list can hold."));
        else
            ShowLastError(result.error, action, failedPath);
    }
}

void TSDIAppForm::DeleteMsgExecute(QObject*) {
    const int row = currentRow();
    const QString key = listEmpty() ? QString() : list_.rows[row].key;
    if (!okCancel(this, QStringLiteral("ARE YOU SURE ?"),
                  QStringLiteral("Remove file from Message List"), kv::MsgIcon::Warning))
        return;
    // Only a message number names a file to delete; the index is saved first, so that a failure
    // leaves both the file and its row.
    const int n = messageNumber(key);
    // The file as the user knows it: NNN.WAV (".WAV" alone for a list without rows).
    const QString file = msgFolderPath + QLatin1Char('/') + key + QStringLiteral(".WAV");
    kv::FileResult result = checkMessageFile(msgFolderPath, n);
    if (!result) {
        ShowLastError(result.error, kDeleteFile, file);
        return;
    }
    MsgList after = list_;
    after.rows.erase(after.rows.begin() + row);
    MsgFileSizes sizesAfter = msgFileSize;
    sizesAfter[n] = 0;
    result = msgfolder::saveMsgList(msgListPath, after, sizesAfter);
    if (!result) {
        ShowLastError(result.error, kSaveList, msgListPath);
        return;
    }
    result = deleteMessageFiles(msgFolderPath, n);
    if (!result) {
        msgfolder::saveMsgList(msgListPath, list_, msgFileSize);
        ShowLastError(result.error, kDeleteFile, file);
        return;
    }
    list_ = std::move(after);
    msgFileSize = sizesAfter;
    showList();
    selectRow(std::min(row, static_cast<int>(list_.rows.size()) - 1));
}

void TSDIAppForm::ChgTitleExecute(QObject*) {
    QString title = Edit2->text();
    if (!editText(title, 0))
        return;
    const QString before = list_.title;
    setTitle(title);
    if (!saveMsgList())
        setTitle(before);
}

bool TSDIAppForm::refuseEmptyList() {
    if (!listEmpty())
        return false;
    kv::messageBox(this, QStringLiteral("LIST IS EMPTY"), QStringLiteral("Find file"),
                   kv::MsgButtons::OkCancel, kv::MsgIcon::None);
    return true;
}

void TSDIAppForm::FileFndExecute(QObject*) {
    if (refuseEmptyList())
        return;
    QString number;
    int row = -1;
    do {
        if (!askMsgNumber(number, QStringLiteral("Find message in list")))
            return;
        row = findKey(list_, number);
    } while (row < 0);
    selectRow(row);
}

void TSDIAppForm::ChgFileExecute(QObject*) {
    if (refuseEmptyList())
        return;
    const int row = currentRow();
    // The description of the current row's number: the first row with that key.
    const int first = findKey(list_, list_.rows[row].key);
    QString description = list_.rows[first].description;
    if (!editText(description, 1))
        return;
    const QString before = list_.rows[first].description;
    list_.rows[first].description = description;
    if (!saveMsgList())
        list_.rows[first].description = before;
    showList();
    selectRow(row);
}
