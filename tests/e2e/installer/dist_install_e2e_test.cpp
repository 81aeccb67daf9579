// The distributable folder as a user meets it: the wizard started over build/dist (its
// installer's folder, and its current folder, so its real driver package runs) installs into a
// temporary root whose folder name holds blanks, quotes, a "%", a "$" and non-ASCII letters.
// The launcher must validate, and the manager it starts must work: it is started the way the
// launcher says, against r4720-sim, and polls the emulated master.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "installer/inst.h"
#include "installer/radio_group.h"
#include "platform/dialog_seam.h"
#include "platform/static_text.h"
#include "sim_process.h"
#include "sim_trace.h"
#include "support/desktop_entry_reader.h"
#include "support/event_pump.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void click(QAbstractButton* button) {
    const QPoint at = qobject_cast<QPushButton*>(button) != nullptr
                          ? button->rect().center()
                          : QPoint(8, button->height() / 2);
    QTest::mouseClick(button, Qt::LeftButton, {}, at);
}

class DistInstall : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(temp_.ok());
        ASSERT_TRUE(fs::is_regular_file(dist_ / "install")) << "build the dist target";
        // What the user picks in the folder browser.
        chosen_ = temp_.path() + "/opt/Impianti «Città» 100% \"PA\" $HOME";
        fs::create_directories(chosen_);
        fs::create_directories(temp_.file("rules.d"));
        fs::create_directories(temp_.file("bin"));
        // The system's udev is not ours to reload: a udevadm that records what it was asked.
        {
            std::ofstream udevadm(temp_.file("bin/udevadm"));
            udevadm << "#!/bin/sh\necho \"$*\" >> '" << temp_.file("udevadm.log") << "'\n";
        }
        chmod(temp_.file("bin/udevadm").c_str(), 0755);
        previousDir_ = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(dist_.string())));
        qputenv("KV4720_INSTALL_ROOT", QByteArray::fromStdString(temp_.file("opt")));
        qputenv("KV4720_LAUNCHER_DIR", QByteArray::fromStdString(temp_.file("applications")));
        qputenv("KV4720_UDEV_RULES_DIR", QByteArray::fromStdString(temp_.file("rules.d")));
        qputenv("PATH", QByteArray::fromStdString(temp_.file("bin") + ":") + qgetenv("PATH"));
    }
    void TearDown() override {
        manager_.reset();
        sim_.reset();
        QDir::setCurrent(previousDir_);
    }

    // Every page with the defaults, the folder chosen in the browser; true once installed.
    bool install() {
        kv::ScriptedDialogs dialogs;
        dialogs.answer(kv::DialogAnswer::ok(QString::fromStdString(chosen_)));
        TForm1 form(nullptr, QString::fromStdString((dist_ / "install").string()));
        form.show();
        click(form.Binst);
        click(form.RadioGroup1->item(0));
        click(form.BtnLicFw);
        click(form.BtnUsbFw);
        click(form.BPath);
        click(form.BtnPathFw);
        click(form.BtnGoFw);
        const bool done = kv::test::pumpUntil([&] { return form.Bfinish->isEnabled(); });
        EXPECT_EQ(form.STfinish->text(), "Installation completed !!!");
        // Only the folder browser: no error box.
        EXPECT_EQ(dialogs.shown().size(), 1u);
        return done;
    }

    std::vector<std::string> environmentFor(const std::string& link) const {
        std::vector<std::string> env;
        for (char** e = environ; *e != nullptr; ++e) {
            const std::string entry = *e;
            if (entry.rfind("QT_QPA_PLATFORM=", 0) != 0 && entry.rfind("KV4720_DEVICE=", 0) != 0)
                env.push_back(entry);
        }
        env.push_back("QT_QPA_PLATFORM=offscreen");
        env.push_back("KV4720_DEVICE=" + link);
        return env;
    }

    kv::e2e::TempFolder temp_{"kv4720-dist"};
    const fs::path dist_ = KV4720_DIST_DIR;
    std::string chosen_;
    QString previousDir_;
    std::unique_ptr<kv::e2e::SimProcess> sim_;
    std::unique_ptr<kv::e2e::ChildProcess> manager_;
};

TEST_F(DistInstall, InstallsAWorkingManagerWithAValidLauncher) {
    ASSERT_TRUE(install());
    const std::string installed = chosen_ + "/KV4720_1_0";
    for (const char* name : {"kv4720", "Language/Lingue.txt", "help"})
        EXPECT_TRUE(fs::exists(installed + "/" + name)) << name;
    EXPECT_EQ(readFile(installed + "/kv4720"), readFile((dist_ / "Telk/kv4720").string()));

    // The real driver package ran: as root it installed the rule and asked udev to reload.
    if (geteuid() == 0) {
        EXPECT_NE(readFile(temp_.file("rules.d/60-kv4720.rules"))
                      .find("ATTRS{idVendor}==\"0403\", MODE=\"0660\", GROUP=\"plugdev\""),
                  std::string::npos);
        EXPECT_EQ(readFile(temp_.file("udevadm.log")),
                  "control --reload-rules\ntrigger --subsystem-match=usb\n");
    }

    const std::string launcher = temp_.file("applications/R4720 Manager.desktop");
    QProcess validate;
    validate.setProcessChannelMode(QProcess::MergedChannels);
    validate.start("desktop-file-validate", {QString::fromStdString(launcher)});
    ASSERT_TRUE(validate.waitForFinished(30000));
    EXPECT_EQ(validate.exitCode(), 0) << validate.readAll().toStdString();

    const auto keys = kv::test::readDesktopEntry(readFile(launcher));
    ASSERT_TRUE(keys.count("Exec") && keys.count("Path"));
    EXPECT_EQ(keys.at("Name"), "R4720 Manager");
    EXPECT_EQ(keys.at("Path"), installed);
    const auto args = kv::test::execArguments(keys.at("Exec"));
    ASSERT_TRUE(args.has_value());
    ASSERT_EQ(args->size(), 1u);

    // Started as the desktop starts it: the Exec arguments, in the Path folder.
    const std::string link = temp_.file("tty");
    sim_ = std::make_unique<kv::e2e::SimProcess>(
        R4720_SIM_PROGRAM, kv::e2e::SimOptions(link).trace(temp_.file("sim.log")));
    ASSERT_TRUE(sim_->ready());
    manager_ = std::make_unique<kv::e2e::ChildProcess>();
    ASSERT_TRUE(manager_->start({.args = *args,
                                 .directory = keys.at("Path"),
                                 .environment = environmentFor(link),
                                 .stderrFile = temp_.file("kv4720.log"),
                                 .pipeStdout = false}));
    constexpr int kIdentify = 5;
    constexpr int kRead = 1;
    ASSERT_TRUE(kv::test::pumpUntil([&] {
        int reads = 0;
        bool identified = false;
        for (const kv::e2e::TraceFrame& frame : kv::e2e::framesIn(temp_.file("sim.log"))) {
            identified = identified || (frame.request && frame.command == kIdentify);
            reads += identified && frame.request && frame.command == kRead ? 1 : 0;
        }
        return reads >= 3;
    })) << "the installed manager did not poll the master";
    // Its working folder is the installation folder.
    EXPECT_TRUE(fs::exists(installed + "/KV4720.ini"));
    EXPECT_TRUE(fs::exists(installed + "/LEGAL.BIN"));

    manager_->signal(SIGTERM);
    const int status = manager_->waitExit(10s).value_or(-1);
    ASSERT_NE(status, -1) << "kv4720 did not end";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace
