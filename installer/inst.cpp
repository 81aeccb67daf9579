// The wizard's construction and its page handlers.
#include "installer/inst.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>

#include "installer/desktop_entry.h"
#include "installer/esegui.h"
#include "installer/install_places.h"
#include "installer/install_values.h"
#include "installer/radio_group.h"
#include "platform/file_dialogs.h"
#include "platform/message_box.h"
#include "platform/static_text.h"
#include "platform/vcl_panel.h"
#include "platform/window_frame.h"

TForm1* Form1 = nullptr;

namespace {

constexpr int kAccept = 0;
constexpr int kDontAccept = 1;

}  // namespace

TForm1::TForm1(QWidget* Owner, const QString& installerPath) : QWidget(Owner) {
    Form1 = this;
    buildPages();
    connectHandlers();
    showPage(Pinst);

    resetInstallValues();
    SourceDir = sourceDirFor(installerPath);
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

void TForm1::showPage(kv::VclPanel* page) {
    if (current_ != nullptr && current_ != page)
        current_->hide();
    current_ = page;
    page->show();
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
