// The wizard's construction and its page handlers.
#include "installer/inst.h"

#include <unistd.h>

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <utility>

#include "installer/desktop_entry.h"
#include "installer/dist_folders.h"
#include "installer/esegui.h"
#include "installer/foreign_entries.h"
#include "installer/install_places.h"
#include "installer/install_values.h"
#include "installer/manager_files.h"
#include "installer/radio_group.h"
#include "platform/gui/file_dialogs.h"
#include "platform/gui/message_box.h"
#include "platform/gui/static_text.h"
#include "platform/gui/vcl_panel.h"
#include "platform/gui/window_frame.h"

TForm1* Form1 = nullptr;

namespace {

constexpr int kAccept = 0;
constexpr int kDontAccept = 1;

// The most entries a box names; it counts the rest.
constexpr int kNamedEntries = 10;

// Why an installation as root does not go into `folder`: the entries there that are not the
// installation's.
QString foreignEntriesText(const QString& folder, const QStringList& entries) {
    // Joined, not formatted: the names may hold "%1".
    QString text = QStringLiteral("The installation folder \"") + folder +
                   QStringLiteral("\" holds entries that are not part of the KV4720 Manager:\n");
    for (qsizetype i = 0; i < entries.size() && i < kNamedEntries; ++i)
        text += QStringLiteral("\n    ") + entries[i];
    if (entries.size() > kNamedEntries)
        text += QStringLiteral("\n    and %1 more").arg(entries.size() - kNamedEntries);
    return text + QStringLiteral(
                      "\n\nAn installation as root neither removes them nor takes them "
                      "over, so their owners could still change them inside the "
                      "installation.\n\nPlease choose another folder, or empty this "
                      "one.");
}

// Why an installation as root does not go into `folder`: a folder above it, as `above` names
// it, that another user may change.
QString unsafeDestinationText(const QString& folder, const CheckedEntry& above) {
    // Joined, not formatted: the names may hold "%1".
    return QStringLiteral("The installation folder \"") + folder + QStringLiteral("\" lies in \"") +
           QFile::decodeName(QByteArray::fromStdString(above.refused)) +
           QStringLiteral("\", which ") + above.reason +
           QStringLiteral(
               ". Whoever may change that folder could put a program of their own in the "
               "installation's place, which every user would then start.\n\nPlease choose "
               "another folder.");
}

}  // namespace

TForm1::TForm1(QWidget* Owner, const QString& installerPath, uid_t installerOwner)
    : QWidget(Owner) {
    Form1 = this;
    buildPages();
    connectHandlers();
    showPage(Pinst);

    resetInstallValues();
    SourceDir = sourceDirFor(installerPath);
    DriverPackage = driverPackageFor(installerPath);
    Dist = openDistFolders(QFileInfo(installerPath).absolutePath(), installerOwner);
    if (refusedEntry(Dist.manager) && Dist.asRoot)
        kv::messageBox(this, managerFolderRefusedText(SourceDir, Dist.manager),
                       QStringLiteral("KV4720 installer"), kv::MsgButtons::Ok,
                       kv::MsgIcon::Warning);
    else
        readManagerVersion();

    ThreadLancio = new TThreadLancio(true);
}

TForm1::~TForm1() {
    delete ThreadLancio;
    ThreadLancio = nullptr;
    if (Form1 == this)
        Form1 = nullptr;
}

void TForm1::showEvent(QShowEvent* event) {
    if (!event->spontaneous())
        kv::centreFrame(this);
    QWidget::showEvent(event);
}

void TForm1::changeEvent(QEvent* event) {
    // A tool window is not minimised: on a desktop without a task bar nothing would bring it
    // back. A window manager that offers it all the same (openbox offers it to every window that
    // is neither a menu nor a tool bar, whatever the hints) sees the window restored at once.
    if (event->type() == QEvent::WindowStateChange && isMinimized())
        QMetaObject::invokeMethod(
            this, [this] { setWindowState(windowState() & ~Qt::WindowMinimized); },
            Qt::QueuedConnection);
    QWidget::changeEvent(event);
}

void TForm1::keyPressEvent(QKeyEvent* event) {
    // What no control of the page took: Enter presses the page's main button.
    const bool enter = (event->key() == Qt::Key_Return && event->modifiers() == Qt::NoModifier) ||
                       (event->key() == Qt::Key_Enter &&
                        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier);
    QPushButton* button = defaultButton();
    if (enter && button != nullptr && button->isEnabled()) {
        button->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

QPushButton* TForm1::defaultButton() const {
    // Qt keeps a button's default mark only in dialogs: outside one a button loses it with the
    // focus.
    const std::pair<const kv::VclPanel*, QPushButton*> mainButtons[] = {
        {Pinst, Binst},     {PlicAgr, BtnLicFw}, {Pusb, BtnUsbFw},
        {Ppath, BtnPathFw}, {Pgo, BtnGoFw},      {Pfinish, Bfinish}};
    for (const auto& [page, button] : mainButtons)
        if (page == current_)
            return button;
    return nullptr;
}

void TForm1::showPage(kv::VclPanel* page) {
    if (current_ != nullptr && current_ != page)
        current_->hide();
    current_ = page;
    page->show();
    // The page's main button takes the focus, so that Space presses it too; the last page's
    // takes it once it is enabled.
    if (QPushButton* button = defaultButton(); button != nullptr && button->isEnabled())
        button->setFocus(Qt::OtherFocusReason);
}

void TForm1::enableFolderControls() {
    const bool install = CheckPathInst->isChecked();
    CheckPathIcon->setEnabled(install);
    EditPath->setEnabled(install);
    BPath->setEnabled(install);
}

void TForm1::BinstClick() {
    RadioGroup1->setItemIndex(kDontAccept);
    showPage(PlicAgr);
}

void TForm1::RadioGroup1Click() {
    BtnLicFw->setText(RadioGroup1->ItemIndex() == kAccept ? QStringLiteral("Continue >>")
                                                          : QStringLiteral("Exit"));
}

void TForm1::BtnLicBkClick() {
    showPage(Pinst);
}

void TForm1::BtnLicFwClick() {
    if (BtnLicFw->text() == u"Exit") {
        close();
        return;
    }
    showPage(Pusb);
}

void TForm1::BtnUsbBkClick() {
    showPage(PlicAgr);
}

void TForm1::BtnUsbFwClick() {
    enableFolderControls();
    if (DestDir.isEmpty()) {
        DestDir = programFilesFolder();
        if (DestDir.isEmpty())
            DestDir = QStringLiteral("/");
    }
    EditPath->setText(DestDir);
    showPage(Ppath);
}

void TForm1::CheckPathInstClick() {
    enableFolderControls();
}

void TForm1::BPathClick() {
    const QString chosen =
        kv::browseForFolder(this, QStringLiteral("Program installation folder"), EditPath->text());
    if (chosen.isEmpty()) {
        DestDir = EditPath->text();  // cancelled: the previous choice stays
        return;
    }
    DestDir = chosen;
    EditPath->setText(DestDir);
}

void TForm1::BtnPathBkClick() {
    showPage(Pusb);
}

void TForm1::BtnPathFwClick() {
    // The launcher has to start the manager in its folder: a folder that launchers do not all
    // read alike would give a desktop icon that starts nothing.
    if (CheckPathInst->isChecked() && CheckPathIcon->isChecked()) {
        const QString folder = DestDir + QStringLiteral("/KV4720_") + AppVersionTag;
        if (const std::optional<QChar> c = launcherUnsafeCharacter(folder)) {
            const QString character =
                *c == u'%' ? QStringLiteral("\"%\"")
                           : QStringLiteral("U+%1").arg(c->unicode(), 4, 16, QChar(u'0')).toUpper();
            // Joined, not formatted: the folder may hold "%1".
            kv::messageBox(this,
                           QStringLiteral("The installation folder \"") + folder +
                               QStringLiteral("\" holds the character ") + character +
                               QStringLiteral(", which desktop launchers do not all read the "
                                              "same way: the desktop icon could not start the "
                                              "manager from there.\n\nPlease choose another "
                                              "folder, or install without the desktop icon."),
                           QStringLiteral("KV4720 installer"), kv::MsgButtons::Ok,
                           kv::MsgIcon::Warning);
            return;
        }
    }
    // Installed by root, nothing in the folder may stay another user's, and no one else may
    // swap the folder for another later.
    if (CheckPathInst->isChecked() && ::geteuid() == 0) {
        const QString folder = DestDir + QStringLiteral("/KV4720_") + AppVersionTag;
        const CheckedEntry above = checkPath(QFile::encodeName(DestDir).toStdString(),
                                             EntryKind::Folder, {Dist.owner, false, true});
        if (above.error == EPERM) {
            kv::messageBox(this, unsafeDestinationText(folder, above),
                           QStringLiteral("KV4720 installer"), kv::MsgButtons::Ok,
                           kv::MsgIcon::Warning);
            return;
        }
        const QStringList foreign = foreignEntries(Dist.manager.fd(), folder, sharedFileNames());
        if (!foreign.isEmpty()) {
            kv::messageBox(this, foreignEntriesText(folder, foreign),
                           QStringLiteral("KV4720 installer"), kv::MsgButtons::Ok,
                           kv::MsgIcon::Warning);
            return;
        }
    }
    QStringList lines{QStringLiteral("Current selections are:"), QString()};
    lines << (CheckUsbDrivers->isChecked() ? QStringLiteral("USB drivers pre-installation: YES")
                                           : QStringLiteral("USB drivers pre-installation: NO"));
    if (CheckPathInst->isChecked()) {
        lines << QStringLiteral("Software installation: YES")
              << QStringLiteral("Installation folder: ") + DestDir + QStringLiteral("/KV4720_") +
                     AppVersionTag
              << (CheckPathIcon->isChecked() ? QStringLiteral("Shortcut on desktop: YES")
                                             : QStringLiteral("Shortcut on desktop: NO"));
    } else {
        lines << QStringLiteral("Software installation: NO");
    }
    lines << QString() << QStringLiteral("Press INSTALL to confirm installation with selections")
          << QStringLiteral("Press << Back to change selections");
    MemoGo->setPlainText(lines.join(u'\n'));
    showPage(Pgo);
}

void TForm1::BtnGoBkClick() {
    showPage(Ppath);
}

void TForm1::BtnGoFwClick() {
    // No way back from here: the installation thread drives the last page.
    showPage(Pfinish);
    if (CheckUsbDrivers->isChecked())
        STfinish->setText(QStringLiteral("Driver Preinstallation"));
    else
        ThreadLancio->Terminate();
    ThreadLancio->Resume();
}

void TForm1::BfinishClick() {
    close();
}
