#include "platform/gui/help_viewer.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

#include "platform/gui/message_box.h"

namespace kv {

namespace {

HelpOpener& installedOpener() {
    static HelpOpener opener;
    return opener;
}

// The desktop's viewer opens the file as a whole: it has no way to be told a context, so the
// topic is left to the reader.
bool openWithDesktop(const QString& path, int) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

}  // namespace

void setHelpOpener(HelpOpener opener) {
    installedOpener() = std::move(opener);
}

QString helpMissingText(const QString& path) {
    return QStringLiteral("The help file %1 was not found.").arg(path);
}

bool showHelpContext(const QString& helpFile, int context) {
    const QFileInfo file(helpFile);
    const QString path = file.absoluteFilePath();
    if (helpFile.isEmpty() || !file.isFile()) {
        messageBox(nullptr, helpMissingText(helpFile.isEmpty() ? QStringLiteral("(none)") : path),
                   QString::fromLatin1(kHelpMissingCaption), MsgButtons::Ok, MsgIcon::Warning);
        return false;
    }
    const HelpOpener& opener = installedOpener();
    return opener ? opener(path, context) : openWithDesktop(path, context);
}

}  // namespace kv
