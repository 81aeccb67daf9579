// The distributable folder as a user meets it: the wizard started over build/dist (its
// installer's folder, so its real driver package runs) from another current folder installs into
// a temporary root. A folder name with "%" is refused for the desktop icon; the folder then chosen
// holds blanks, quotes, a "$", a backquote, an apostrophe and non-ASCII letters. The launcher
// must validate, and GLib's launcher (gio launch) must start the manager from it: as an
// ordinary user of the device group when the test runs as root, against r4720-sim, polling the
// emulated master without changing anything in its installation folder.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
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
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>

#include "installer/inst.h"
#include "installer/manager_files.h"
#include "installer/radio_group.h"
#include "platform/gui/dialog_seam.h"
#include "platform/gui/static_text.h"
#include "sim_process.h"
#include "sim_trace.h"
#include "support/desktop_entry_reader.h"
#include "support/event_pump.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Empty when the file cannot be read: a process's stat file fails to read (ESRCH) once the
// process has ended, which the stream insertion takes as an error instead of throwing.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    if (in)
        text << in.rdbuf();
    return text.str();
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
        // Ordinary users must reach the installation, the emulator's link and a home of theirs.
        ::chmod(temp_.path().c_str(), 0755);
        // What the user picks in the folder browser: first a folder that launchers do not all
        // read alike, then another.
        refused_ = temp_.path() + "/opt/Impianti 100% PA";
        chosen_ = temp_.path() + "/opt/Impianti «Città» \"PA\" $HOME `id` it's";
        fs::create_directories(refused_);
        fs::create_directories(chosen_);
        fs::create_directories(temp_.file("home"));
        if (geteuid() == 0)
            ::chown(temp_.file("home").c_str(), kUser, kUserGroup);
        fs::create_directories(temp_.file("rules.d"));
        fs::create_directories(temp_.file("bin"));
        // The system's udev is not ours to reload: a udevadm that records what it was asked.
        {
            std::ofstream udevadm(temp_.file("bin/udevadm"));
            udevadm << "#!/bin/sh\necho \"$*\" >> '" << temp_.file("udevadm.log") << "'\n";
        }
        chmod(temp_.file("bin/udevadm").c_str(), 0755);
        previousDir_ = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(temp_.path())));
        qputenv("KV4720_INSTALL_ROOT", QByteArray::fromStdString(temp_.file("opt")));
        qputenv("KV4720_LAUNCHER_DIR", QByteArray::fromStdString(temp_.file("applications")));
        qputenv("KV4720_UDEV_RULES_DIR", QByteArray::fromStdString(temp_.file("rules.d")));
        qputenv("PATH", QByteArray::fromStdString(temp_.file("bin") + ":") + qgetenv("PATH"));
    }
    void TearDown() override {
        stopManager();
        sim_.reset();
        ::prctl(PR_SET_CHILD_SUBREAPER, 0);
        QDir::setCurrent(previousDir_);
    }

    // An earlier installation into the chosen folder by the ordinary user, who has put files of
    // their own there too.
    void earlierInstallationByTheUser(const std::string& folder) {
        fs::create_directories(folder + "/Language");
        fs::create_directories(folder + "/help/mine");
        std::ofstream(folder + "/kv4720") << "old manager";
        std::ofstream(folder + "/Language/Lingue.txt") << "old list";
        for (const ManagerFile& file : managerFiles()) {
            if (file.name == "KV4720.ini")
                std::ofstream(folder + "/" + file.name, std::ios::binary)
                    << file.defaults.toStdString();
        }
        std::ofstream(folder + "/notes.txt") << "the user's own";
        std::ofstream(folder + "/help/mine/a.chm") << "the user's own";
        ::chmod(folder.c_str(), 0777);
        ::chown(folder.c_str(), kUser, kUserGroup);
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
            ::lchown(entry.path().c_str(), kUser, kUserGroup);
    }

    // Every page with the defaults; in the folder browser first the refused folder, then the
    // chosen one. As root, the chosen folder holds an earlier installation by the ordinary user
    // with files of theirs: the wizard names those, the user removes them, and the folder is
    // taken. True once installed.
    bool install() {
        const bool root = geteuid() == 0;
        const std::string installed = chosen_ + "/KV4720_1_0";
        if (root)
            earlierInstallationByTheUser(installed);
        kv::ScriptedDialogs dialogs;
        dialogs.answer(kv::DialogAnswer::ok(QString::fromStdString(refused_)))
            .answer(kv::DialogAnswer::ok())
            .answer(kv::DialogAnswer::ok(QString::fromStdString(chosen_)));
        if (root) {
            kv::DialogAnswer removed = kv::DialogAnswer::ok();
            removed.whileShown = [&] {
                fs::remove(installed + "/notes.txt");
                fs::remove_all(installed + "/help/mine");
            };
            dialogs.answer(removed);
        }
        TForm1 form(nullptr, QString::fromStdString((dist_ / "install").string()));
        form.show();
        click(form.Binst);
        click(form.RadioGroup1->item(0));
        click(form.BtnLicFw);
        click(form.BtnUsbFw);
        click(form.BPath);
        click(form.BtnPathFw);
        // The wizard says why and stays on the folder page.
        EXPECT_EQ(form.currentPage(), form.Ppath);
        click(form.BPath);
        click(form.BtnPathFw);
        if (root) {
            EXPECT_EQ(form.currentPage(), form.Ppath);
            click(form.BtnPathFw);
        }
        EXPECT_EQ(form.currentPage(), form.Pgo);
        click(form.BtnGoFw);
        const bool done = kv::test::pumpUntil([&] { return form.Bfinish->isEnabled(); });
        EXPECT_EQ(form.STfinish->text(), "Installation completed !!!");
        // The two folder browsers, the box about the refused folder and, as root, the one that
        // names the user's files; no other box.
        EXPECT_EQ(dialogs.shown().size(), 3u + root);
        if (dialogs.shown().size() == 3u + root) {
            EXPECT_EQ(dialogs.shown()[1].kind, kv::DialogKind::MessageBox);
            EXPECT_NE(dialogs.shown()[1].text.indexOf("holds the character \"%\""), -1)
                << dialogs.shown()[1].text.toStdString();
        }
        if (root && dialogs.shown().size() == 4u) {
            EXPECT_NE(dialogs.shown()[3].text.indexOf(
                          "not part of the KV4720 Manager:\n\n    help/mine/\n    notes.txt\n\n"),
                      -1)
                << dialogs.shown()[3].text.toStdString();
        }
        return done;
    }

    // `gio launch LAUNCHER` in a child that is the ordinary user (in the device group) when the
    // test runs as root; the wait status of gio.
    std::optional<int> gioLaunch(const std::string& launcher, const std::vector<std::string>& env) {
        std::vector<std::string> args{"gio", "launch", launcher};
        std::vector<char*> argv;
        for (std::string& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        std::vector<std::string> environment = env;
        std::vector<char*> envp;
        for (std::string& entry : environment)
            envp.push_back(entry.data());
        envp.push_back(nullptr);
        std::vector<gid_t> groups;
        if (const std::optional<gid_t> group = deviceGroup())
            groups.push_back(*group);
        const std::string output = temp_.file("kv4720.log");
        const pid_t pid = ::fork();
        if (pid == 0) {
            // gio and the manager it starts write into a file, never into the test's output.
            const int log = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
            if (log < 0 || ::dup2(log, 1) < 0 || ::dup2(log, 2) < 0)
                ::_exit(125);
            if (geteuid() == 0 && (::setgroups(groups.size(), groups.data()) != 0 ||
                                   ::setgid(kUserGroup) != 0 || ::setuid(kUser) != 0))
                ::_exit(126);
            ::execvpe("gio", argv.data(), envp.data());
            ::_exit(127);
        }
        int status = 0;
        if (pid < 0 || !kv::test::pumpUntil([&] { return ::waitpid(pid, &status, WNOHANG) == pid; },
                                            std::chrono::seconds(30)))
            return std::nullopt;
        return status;
    }

    // The manager that gio started: gio has ended, so as the subreaper this test has become its
    // parent. 0 while there is none.
    static pid_t launchedManager() {
        std::error_code error;
        for (const fs::directory_entry& entry : fs::directory_iterator("/proc", error)) {
            const std::string name = entry.path().filename().string();
            if (name.find_first_not_of("0123456789") != std::string::npos)
                continue;
            const std::string stat = readFile(entry.path() / "stat");
            const std::size_t close = stat.rfind(')');
            if (close == std::string::npos || stat.find("(kv4720)") == std::string::npos)
                continue;
            std::istringstream rest(stat.substr(close + 2));
            char state = 0;
            pid_t parent = 0;
            rest >> state >> parent;
            if (parent == ::getpid())
                return pid_t(std::stoi(name));
        }
        return 0;
    }

    void stopManager() {
        if (launched_ <= 0)
            launched_ = launchedManager();  // started, but the test ended before it was found
        if (launched_ <= 0)
            return;
        ::kill(launched_, SIGTERM);
        int status = 0;
        if (!kv::test::pumpUntil(
                [&] { return ::waitpid(launched_, &status, WNOHANG) == launched_; },
                std::chrono::seconds(10))) {
            ::kill(launched_, SIGKILL);
            ::waitpid(launched_, &status, 0);
            ADD_FAILURE() << "kv4720 did not end on SIGTERM";
        } else {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
        }
        launched_ = 0;
    }

    // Every entry of the installation folder with its owner, mode and bytes.
    static std::map<std::string, std::string> snapshot(const std::string& folder) {
        std::map<std::string, std::string> state;
        std::error_code error;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder, error)) {
            struct stat st {};
            ::lstat(entry.path().c_str(), &st);
            state[entry.path().string()] = std::to_string(st.st_uid) + ":" +
                                           std::to_string(st.st_gid) + " " +
                                           std::to_string(st.st_mode) + " " +
                                           (S_ISREG(st.st_mode) ? readFile(entry.path()) : "");
        }
        return state;
    }

    static constexpr uid_t kUser = 65534;  // an ordinary account ("nobody")
    static constexpr gid_t kUserGroup = 65534;

    std::vector<std::string> environmentFor(const std::string& link) const {
        std::vector<std::string> env;
        for (char** e = environ; *e != nullptr; ++e) {
            const std::string entry = *e;
            if (entry.rfind("QT_QPA_PLATFORM=", 0) != 0 && entry.rfind("KV4720_DEVICE=", 0) != 0)
                env.push_back(entry);
        }
        env.push_back("QT_QPA_PLATFORM=offscreen");
        env.push_back("KV4720_DEVICE=" + link);
        if (geteuid() == 0) {
            std::erase_if(env, [](const std::string& e) {
                return e.rfind("HOME=", 0) == 0 || e.rfind("XDG_RUNTIME_DIR=", 0) == 0;
            });
            env.push_back("HOME=" + temp_.file("home"));
        }
        return env;
    }

    kv::e2e::TempFolder temp_{"kv4720-dist"};
    const fs::path dist_ = KV4720_DIST_DIR;
    std::string refused_;
    std::string chosen_;
    QString previousDir_;
    std::unique_ptr<kv::e2e::SimProcess> sim_;
    pid_t launched_ = 0;
};

TEST_F(DistInstall, InstallsAWorkingManagerWithAValidLauncher) {
    ASSERT_TRUE(install());
    const std::string installed = chosen_ + "/KV4720_1_0";
    for (const char* name : {"kv4720", "Language/Lingue.txt", "help"})
        EXPECT_TRUE(fs::exists(installed + "/" + name)) << name;
    EXPECT_FALSE(fs::exists(refused_ + "/KV4720_1_0"));
    EXPECT_EQ(readFile(installed + "/kv4720"), readFile((dist_ / "Telk/kv4720").string()));
    // Installed by root over the user's earlier installation: nothing in the folder is
    // writable by anyone but root, except the manager's own files, which the device group
    // shares.
    if (geteuid() == 0) {
        const std::optional<gid_t> group = deviceGroup();
        std::vector<std::string> shared;
        for (const ManagerFile& file : managerFiles())
            shared.push_back(installed + "/" + file.name);
        std::vector<std::string> all{installed};
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(installed))
            all.push_back(entry.path().string());
        for (const std::string& path : all) {
            struct stat st {};
            ASSERT_EQ(::lstat(path.c_str(), &st), 0) << path;
            EXPECT_EQ(st.st_uid, 0u) << path;
            if (S_ISLNK(st.st_mode))
                continue;
            if (group && std::find(shared.begin(), shared.end(), path) != shared.end()) {
                EXPECT_EQ(st.st_gid, *group) << path;
                EXPECT_EQ(st.st_mode & 07777, 0664u) << path;
            } else {
                EXPECT_EQ(st.st_gid, 0u) << path;
                EXPECT_EQ(st.st_mode & 022, 0u) << path;
            }
        }
    }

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
    EXPECT_EQ(*args, std::vector<std::string>{installed + "/kv4720"});

    // Started the way the desktop starts it: by GLib's launcher, from the launcher file.
    const std::string link = temp_.file("tty");
    sim_ = std::make_unique<kv::e2e::SimProcess>(
        R4720_SIM_PROGRAM, kv::e2e::SimOptions(link).trace(temp_.file("sim.log")));
    ASSERT_TRUE(sim_->ready());
    if (geteuid() == 0) {
        ASSERT_EQ(::chmod(fs::canonical(link).c_str(), 0666), 0) << "the user opens the line";
    }
    const auto before = snapshot(installed);
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    const std::optional<int> gio = gioLaunch(launcher, environmentFor(link));
    ASSERT_TRUE(gio.has_value()) << "gio launch did not end";
    ASSERT_TRUE(WIFEXITED(*gio) && WEXITSTATUS(*gio) == 0)
        << "gio launch refused the launcher, status " << *gio;
    ASSERT_TRUE(kv::test::pumpUntil([&] { return (launched_ = launchedManager()) > 0; },
                                    std::chrono::seconds(20)))
        << "gio started no kv4720";
    if (geteuid() == 0) {
        struct stat proc {};
        ASSERT_EQ(::stat(("/proc/" + std::to_string(launched_)).c_str(), &proc), 0);
        EXPECT_EQ(proc.st_uid, kUser) << "the manager runs as the ordinary user";
    }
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
    // Its working folder is the installation folder, where its own files are.
    for (const ManagerFile& file : managerFiles())
        EXPECT_TRUE(fs::exists(installed + "/" + file.name)) << file.name;
    stopManager();
    // Installed by root, the files were laid down by the installer: the user's run found them
    // and changed nothing in the folder.
    if (geteuid() == 0) {
        EXPECT_EQ(snapshot(installed), before);
    }
}

}  // namespace
