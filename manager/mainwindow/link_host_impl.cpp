// TForm1 as the link's host: the panel refreshes, the layout switches, the window's help and the
// word that a download did not end.
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QMetaObject>

#include "mainwindow/form1.h"
#include "mainwindow/status_bar.h"
#include "mainwindow/window_geometry.h"
#include "platform/gui/help_viewer.h"
#include "platform/gui/message_box.h"
#include "platform/gui/vcl_panel.h"

void TForm1::showHelp(int context) {
    kv::showHelpContext(helpFile_, context);
}

QString downloadInterruptedText() {
    return QStringLiteral(
        "The download of the configuration did not end: the link to the master failed.\n\n"
        "The master's configuration is incomplete until the configuration is downloaded "
        "again (Config > Download).");
}

// Run inside the worker's Synchronize: the box is only posted, so that the worker goes on with
// its recovery while the box is open (its event loop serves the worker's later calls).
void TForm1::downloadInterrupted() {
    QMetaObject::invokeMethod(this, &TForm1::showDownloadInterrupted, Qt::QueuedConnection);
}

void TForm1::showDownloadInterrupted() {
    // A window that is closing says nothing more.
    if (terminating_ || !isVisible())
        return;
    kv::messageBox(this, downloadInterruptedText(), QStringLiteral("Configuration Download"),
                   kv::MsgButtons::Ok, kv::MsgIcon::Warning);
}
