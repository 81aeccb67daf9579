// A termination signal during the installation, with the installer's handlers installed as the
// program installs them: the step under way ends, the folders taken over are given back and the
// installer ends without a question; a second signal ends it at once.
#include <sys/stat.h>
#include <unistd.h>

#include <QFileInfo>
#include <chrono>
#include <csignal>
#include <cstring>
#include <ostream>

#include "installation_helpers.h"
#include "installer/folder_copy.h"
#include "installer/termination_signals.h"
#include "installer_fixture.h"

namespace {

using kv::DialogAnswer;
using kv::ScriptedDialogs;
using kv::test::encode;
using kv::test::filesUnder;
using kv::test::kNobody;
using kv::test::ownerOf;
using kv::test::pumpUntil;

class TerminationSignal : public InstallerTest {
  protected:
    void SetUp() override {
        InstallerTest::SetUp();
        if (::geteuid() != 0)
            GTEST_SKIP() << "an installation as root";
        endOnTerminationSignals();
    }
    void TearDown() override {
        watchCopiedEntries({});
        restoreTerminationSignals();
        InstallerTest::TearDown();
    }

    // An earlier installation of nobody's, its folders open to him.
    void earlierInstallation() {
        ASSERT_TRUE(QDir().mkpath(installed() + "/Language"));
        ASSERT_TRUE(QDir().mkpath(installed() + "/help"));
        writeFile(installed() + "/kv4720", "old manager");
        for (const QString& name : {QString(), QStringLiteral("/Language"), QStringLiteral("/help"),
                                    QStringLiteral("/kv4720")})
            ASSERT_EQ(::chown(encode(installed() + name).constData(), kNobody, kNobody), 0);
        for (const char* name : {"", "/Language", "/help"})
            ASSERT_EQ(::chmod(encode(installed() + name).constData(), 0777), 0);
        before_ = foldersState();
    }

    QStringList foldersState() const {
        QStringList states;
        for (const char* name : {"", "/Language", "/help"})
            states << ownerOf(installed() + name);
        return states;
    }

    // `count` signals come as the copy of `entry` starts. The entries that the copy started,
    // in order.
    QStringList installWithSignalsAt(const QString& entry, int signal, int count) {
        QStringList started;
        watchCopiedEntries([&, signal, count](const std::string& source) {
            started << QString::fromStdString(source);
            if (started.last() == entry)
                for (int i = 0; i < count; ++i)
                    ::raise(signal);
        });
        TForm1& form = start();
        walkToSummary(false, true, true);
        click(form.BtnGoFw);
        EXPECT_TRUE(pumpUntil([&] { return !form.isVisible(); })) << "the installer goes on";
        return started;
    }

    // What an interrupted installation leaves: the folders as they were, no manager's file of
    // the installation's, no launcher.
    void expectNothingInstalled() {
        EXPECT_EQ(foldersState(), before_);
        EXPECT_FALSE(QFileInfo::exists(installed() + "/unit.txt"));
        EXPECT_FALSE(QFileInfo::exists(launcher()));
    }

    QStringList before_;
};

class EndingSignal : public TerminationSignal, public testing::WithParamInterface<int> {};

TEST_P(EndingSignal, DuringTheCopyTheFileUnderWayEndsAndTheFoldersGoBack) {
    earlierInstallation();
    ScriptedDialogs dialogs;
    const QStringList started = installWithSignalsAt(dist_ + "/Telk/kv4720", GetParam(), 1);
    ASSERT_FALSE(started.isEmpty());
    EXPECT_EQ(started.last(), dist_ + "/Telk/kv4720") << "an entry was started after the signal";
    EXPECT_EQ(readFile(installed() + "/kv4720"), readFile(dist_ + "/Telk/kv4720"));
    expectNothingInstalled();
    EXPECT_TRUE(dialogs.shown().empty());
}

INSTANTIATE_TEST_SUITE_P(Signals, EndingSignal, testing::Values(SIGINT, SIGTERM, SIGHUP),
                         [](const testing::TestParamInfo<int>& info) {
                             return std::string(sigabbrev_np(info.param));
                         });

TEST_F(TerminationSignal, ASecondSignalDuringTheCopyEndsAtOnce) {
    earlierInstallation();
    ScriptedDialogs dialogs;
    const QStringList started = installWithSignalsAt(dist_ + "/Telk/kv4720", SIGINT, 2);
    ASSERT_FALSE(started.isEmpty());
    EXPECT_EQ(started.last(), dist_ + "/Telk/kv4720");
    EXPECT_EQ(readFile(installed() + "/kv4720"), "old manager") << "the copy went on";
    EXPECT_TRUE(filesUnder(installed()).filter(".kv4720-copy.").isEmpty());
    expectNothingInstalled();
    EXPECT_TRUE(dialogs.shown().empty());
}

// The signal comes as the copy's last entry starts: the copy ends whole, and neither the
// manager's files nor the launcher are made.
TEST_F(TerminationSignal, AtTheCopysLastEntryTheCopyEndsAndNothingMore) {
    earlierInstallation();
    // The copy's order, from a copy of the same folder.
    QStringList order;
    watchCopiedEntries([&](const std::string& source) { order << QString::fromStdString(source); });
    ASSERT_EQ(copyFolderInto(dist_ + "/Telk", folder_.filePath("scratch")).error, 0);
    ASSERT_FALSE(order.isEmpty());
    ScriptedDialogs dialogs;
    EXPECT_EQ(installWithSignalsAt(order.last(), SIGTERM, 1), order);
    EXPECT_EQ(readFile(installed() + "/kv4720"), readFile(dist_ + "/Telk/kv4720"));
    expectNothingInstalled();
    EXPECT_TRUE(dialogs.shown().empty());
}

// The driver package runs until it is released, and then fails.
class SignalInTheDriverStep : public TerminationSignal {
  protected:
    TForm1& startDriverStep() {
        qputenv("FAKE_DRIVER_MODE", "hangfail");
        TForm1& form = start();
        walkToSummary(true, true, true);
        click(form.BtnGoFw);
        EXPECT_TRUE(pumpUntil([&] { return !driverRecord("pid").isEmpty(); }));
        return form;
    }

    // Sends `signal` to the main thread, whose handler has woken the event loop when raise
    // returns, and serves the event loop.
    static void sendAndServe(int signal) {
        ASSERT_EQ(::raise(signal), 0);
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
};

// The package's failure is not told either: the installer ends without a question.
TEST_F(SignalInTheDriverStep, TheStepEndsAndNothingIsInstalled) {
    earlierInstallation();
    ScriptedDialogs dialogs;
    TForm1& form = startDriverStep();
    sendAndServe(SIGTERM);
    EXPECT_TRUE(form.isVisible()) << "the driver step was cut";
    release();
    ASSERT_TRUE(pumpUntil([&] { return !form.isVisible(); }));
    EXPECT_EQ(form.STfinish->text(), "Driver Preinstallation") << "the copy was started";
    EXPECT_EQ(readFile(installed() + "/kv4720"), "old manager");
    expectNothingInstalled();
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(SignalInTheDriverStep, ASecondSignalEndsAtOnce) {
    ScriptedDialogs dialogs;
    TForm1& form = startDriverStep();
    sendAndServe(SIGTERM);
    sendAndServe(SIGINT);
    EXPECT_TRUE(pumpUntil([&] { return !form.isVisible(); }, std::chrono::seconds(30)));
    EXPECT_TRUE(runs(pid_t(driverRecord("pid").toInt()))) << "the package has ended";
    EXPECT_FALSE(QFileInfo::exists(installed()));
}

// The driver package failed and its warning is shown when the signal comes: once the box has
// gone, nothing is installed.
TEST_F(TerminationSignal, ASignalWhileABoxIsShownInstallsNothing) {
    earlierInstallation();
    qputenv("FAKE_DRIVER_MODE", "fail");
    ScriptedDialogs dialogs;
    DialogAnswer warned = DialogAnswer::ok();
    warned.whileShown = [] { ::raise(SIGTERM); };
    dialogs.answer(warned);
    TForm1& form = start();
    walkToSummary(true, true, true);
    click(form.BtnGoFw);
    ASSERT_TRUE(pumpUntil([&] { return !form.isVisible(); }));
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].caption, "Warning");
    EXPECT_EQ(form.STfinish->text(), "Driver Preinstallation") << "the copy was started";
    EXPECT_EQ(readFile(installed() + "/kv4720"), "old manager");
    expectNothingInstalled();
}

}  // namespace
