// TForm1: what the user is told when the settings or a name list could not be written after a
// change of theirs. The writers only report; the window says it once a run, as every later
// change fails for the same reason and a box at each would only repeat it.
#include <QDir>

#include "mainwindow/form1.h"
#include "platform/gui/message_box.h"

QString userFileNotWrittenText(const QString& path, const QString& reason) {
    return QStringLiteral(
               "Cannot write \"%1\": %2.\n\n"
               "Names and the help language changed in this run are not kept. On an "
               "installation made by root, members of the group plugdev can keep "
               "them.")
        .arg(path, reason);
}

void TForm1::userFileWritten(const char* fileName, const kv::FileResult& result) {
    if (result || userFileFailureShown_)
        return;
    userFileFailureShown_ = true;
    const QString path = QDir::current().absoluteFilePath(QString::fromLatin1(fileName));
    kv::messageBox(this, userFileNotWrittenText(path, result.message),
                   QStringLiteral("Error writing file"), kv::MsgButtons::Ok, kv::MsgIcon::Warning);
}
