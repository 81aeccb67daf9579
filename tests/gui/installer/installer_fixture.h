// The wizard built over a temporary distributable folder: DIST/install (the installer's path),
// DIST/Telk with the manager's files, DIST/Driver with a fake driver package; the installation
// root and the launcher folder redirected into the temporary folder, the current folder DIST.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <functional>
#include <memory>
#include <ostream>

#include "data/dati.h"
#include "installer/esegui.h"
#include "installer/inst.h"
#include "installer/install_values.h"
#include "installer/program_trust.h"
#include "installer/radio_group.h"
#include "platform/gui/dialog_seam.h"
#include "platform/gui/static_text.h"
#include "platform/gui/vcl_panel.h"
#include "support/event_pump.h"

// Readable failures.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList& list, std::ostream* out) {
    *out << '{';
    for (const QString& text : list)
        *out << " \"" << text.toStdString() << '"';
    *out << " }";
}

class InstallerTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        dist_ = folder_.filePath("dist");
        ASSERT_TRUE(QDir().mkpath(dist_ + "/Telk/Language"));
        ASSERT_TRUE(QDir().mkpath(dist_ + "/Telk/help"));
        ASSERT_TRUE(QDir().mkpath(dist_ + "/Driver"));
        ASSERT_TRUE(QDir().mkpath(root()));
        ASSERT_TRUE(QFile::copy(QStringLiteral(KV_VERSION_CARRIER), dist_ + "/Telk/kv4720"));
        writeFile(dist_ + "/Telk/Language/Lingue.txt", "italiano\r\nenglish\r\n");
        ASSERT_TRUE(
            QFile::copy(QStringLiteral(FAKE_DRIVER_PACKAGE), dist_ + "/Driver/kv4720-udev-rule"));
        previousDir_ = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(dist_));
        qputenv("KV4720_INSTALL_ROOT", QFile::encodeName(root()));
        qputenv("KV4720_LAUNCHER_DIR", QFile::encodeName(launchers()));
        qputenv("FAKE_DRIVER_LOG", QFile::encodeName(driverLog()));
        qputenv("FAKE_DRIVER_RELEASE", QFile::encodeName(folder_.filePath("release")));
        qputenv("FAKE_DRIVER_MODE", "plain");
        resetSharedState();
    }

    void TearDown() override {
        form_.reset();
        release();
        qunsetenv("KV4720_UDEV_RULES_DIR");  // set for the real driver package
        QDir::setCurrent(previousDir_);
        resetSharedState();
    }

    // The installation lays down the manager's first-start files from the manager's own values.
    static void resetSharedState() {
        resetDataState();
        resetInstallValues();
    }

    QString root() const { return folder_.filePath("opt"); }
    QString launchers() const { return folder_.filePath("applications"); }
    QString driverLog() const { return folder_.filePath("driver.log"); }
    QString installed() const { return root() + "/KV4720_1_0"; }
    QString launcher() const { return launchers() + "/R4720 Manager.desktop"; }

    static void writeFile(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    static QByteArray readFile(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Lets the fake driver package and its child end.
    void release() { writeFile(folder_.filePath("release"), ""); }

    // A value the fake driver package recorded ("argv0", "argc", "cwd", "pid"), or "".
    QString driverRecord(const QString& key) const {
        for (const QByteArray& line : readFile(driverLog()).split('\n'))
            if (line.startsWith(key.toUtf8() + '='))
                return QString::fromUtf8(line.mid(key.size() + 1));
        return {};
    }
    // The pid of the fake package's child, or 0 before it has started.
    pid_t driverChild() const { return pid_t(readFile(driverLog() + ".child").trimmed().toInt()); }

    // Whether process `pid` runs (a process that ended but is not reaped does not).
    static bool runs(pid_t pid) {
        if (pid <= 0)
            return false;
        const QByteArray stat = readFile(QStringLiteral("/proc/%1/stat").arg(pid));
        const qsizetype close = stat.lastIndexOf(')');
        return close > 0 && close + 2 < stat.size() && stat[close + 2] != 'Z';
    }

    // The wizard of the installer at `installerPath` (DIST/install when empty), whose file belongs
    // to `owner`.
    TForm1& start(const QString& installerPath = {}, uid_t owner = runningProgramOwner()) {
        // The installer has one window: the old one goes, with its thread, before the next.
        form_.reset();
        form_ = std::make_unique<TForm1>(
            nullptr, installerPath.isEmpty() ? dist_ + "/install" : installerPath, owner);
        form_->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
        return *form_;
    }

    // User input through the controls.
    static void click(QAbstractButton* button) {
        ASSERT_TRUE(button->isVisible()) << button->objectName().toStdString();
        // Check boxes and radio buttons take clicks on their box and caption.
        const QPoint at = qobject_cast<QPushButton*>(button) != nullptr
                              ? button->rect().center()
                              : QPoint(8, button->height() / 2);
        QTest::mouseClick(button, Qt::LeftButton, {}, at);
    }
    void accept() { click(form_->RadioGroup1->item(0)); }
    void dontAccept() { click(form_->RadioGroup1->item(1)); }

    // From the welcome page to the folder page, the agreement accepted and the driver package
    // left as it is.
    void walkToFolderPage() {
        click(form_->Binst);
        accept();
        click(form_->BtnLicFw);
        click(form_->BtnUsbFw);
    }

    // From the welcome page to the summary, with the check boxes as given.
    void walkToSummary(bool usb = true, bool install = true, bool icon = true) {
        TForm1& f = *form_;
        click(f.Binst);
        accept();
        click(f.BtnLicFw);
        if (f.CheckUsbDrivers->isChecked() != usb)
            click(f.CheckUsbDrivers);
        click(f.BtnUsbFw);
        if (f.CheckPathIcon->isChecked() != icon)
            click(f.CheckPathIcon);
        if (f.CheckPathInst->isChecked() != install)
            click(f.CheckPathInst);
        click(f.BtnPathFw);
    }

    // Presses "Install" on the summary and waits until the finish button is enabled or the
    // wizard has been closed.
    bool installAndWait() {
        click(form_->BtnGoFw);
        return kv::test::pumpUntil(
            [&] { return form_->Bfinish->isEnabled() || !form_->isVisible(); });
    }

    // Runs the program's event loop with `action` as its first event; true when the program then
    // ends by itself (its last window closed), false when it still runs after a minute.
    static bool programEndsAfter(std::function<void()> action) {
        QTimer::singleShot(0, qApp, std::move(action));
        QTimer deadline;
        deadline.setSingleShot(true);
        QObject::connect(&deadline, &QTimer::timeout, qApp, [] { QCoreApplication::exit(1); });
        deadline.start(std::chrono::minutes(1));
        return QApplication::exec() == 0;
    }

    QStringList summaryLines() const { return form_->MemoGo->toPlainText().split(u'\n'); }

    QTemporaryDir folder_;
    QString dist_;
    QString previousDir_;
    std::unique_ptr<TForm1> form_;
};
