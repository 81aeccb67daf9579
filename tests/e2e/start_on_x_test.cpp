// The two programs started from outside, on an X server of the test's own: with some of their
// standard descriptors closed (a shell's "2>&-"), and the installer as root with the environment
// of "sudo -E", that is with another user's home.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "poll_for.h"
#include "sim_process.h"
#include "x_display.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using kv::e2e::ChildProcess;
using kv::e2e::SpawnOptions;
using kv::e2e::TempFolder;
using kv::e2e::XDisplay;

constexpr uid_t kUser = 65534;  // an ordinary account ("nobody")

// What descriptor `fd` of process `pid` stands for ("/dev/null", "socket:[1234]", ...).
std::string descriptorOf(pid_t pid, int fd) {
    std::error_code error;
    const std::string link =
        "/proc/" + (pid > 0 ? std::to_string(pid) : "self") + "/fd/" + std::to_string(fd);
    const fs::path target = fs::read_symlink(link, error);
    return error ? "closed" : target.string();
}

// Ours without the variables named, with `extra` added.
std::vector<std::string> environmentWithout(const std::vector<std::string>& names,
                                            const std::vector<std::string>& extra) {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        bool dropped = false;
        for (const std::string& name : names)
            dropped = dropped || entry.rfind(name + "=", 0) == 0;
        if (!dropped)
            env.push_back(entry);
    }
    env.insert(env.end(), extra.begin(), extra.end());
    return env;
}

class ProgramOnX : public testing::Test {
  protected:
    void SetUp() override {
        if (std::string(XVFB_PROGRAM).empty() || std::string(XDOTOOL_PROGRAM).empty())
            GTEST_SKIP() << "needs Xvfb and xdotool";
        ASSERT_TRUE(folder_.ok());
        x_ = std::make_unique<XDisplay>(XVFB_PROGRAM, XDOTOOL_PROGRAM);
        ASSERT_TRUE(x_->started()) << "no X server";
    }

    void TearDown() override {
        program_.reset();
        x_.reset();
    }

    // `program` in the test's folder on this X server, with `closed` closed and the environment
    // less `dropped`, plus `extra`.
    void start(const std::string& program, const std::vector<int>& closed,
               const std::vector<std::string>& dropped = {},
               const std::vector<std::string>& extra = {}) {
        std::vector<std::string> names = dropped;
        names.insert(names.end(), {"QT_QPA_PLATFORM", "DISPLAY", "KV4720_DEVICE"});
        std::vector<std::string> added = extra;
        added.insert(added.end(), {"QT_QPA_PLATFORM=xcb", "DISPLAY=" + x_->display(),
                                   "KV4720_DEVICE=" + folder_.file("no-device")});
        program_ = std::make_unique<ChildProcess>();
        SpawnOptions spawn;
        spawn.args = {program};
        spawn.directory = folder_.path();
        spawn.environment = environmentWithout(names, added);
        spawn.closed = closed;
        ASSERT_TRUE(program_->start(spawn));
    }

    void click(const std::string& window, int x, int y) const {
        ASSERT_TRUE(x_->xdotool(
            {"mousemove", "--window", window, std::to_string(x), std::to_string(y), "click", "1"}));
    }
    void key(const std::string& window, const std::string& name) const {
        ASSERT_TRUE(x_->focus(window));
        ASSERT_TRUE(x_->xdotool({"key", name}));
    }

    TempFolder folder_{"kv4720-start"};
    std::unique_ptr<XDisplay> x_;
    std::unique_ptr<ChildProcess> program_;
};

struct ClosedCase {
    const char* name;
    const char* program;
    const char* window;  // its main window's title
    std::vector<int> closed;
};

void PrintTo(const ClosedCase& c, std::ostream* out) {
    *out << c.name;
}

class StartedWithClosedDescriptors : public ProgramOnX,
                                     public testing::WithParamInterface<ClosedCase> {};

// Each closed one is /dev/null once the window shows, so that what the program writes to its
// standard error never lands in the X connection or a file it opened; the others are left as
// they were given.
TEST_P(StartedWithClosedDescriptors, HaveDevNullInTheirPlace) {
    const ClosedCase& c = GetParam();
    start(c.program, c.closed);
    ASSERT_TRUE(x_->waitForWindow(c.window, 60s)) << "no window";
    for (int fd = 0; fd <= 2; ++fd) {
        const bool closed = std::find(c.closed.begin(), c.closed.end(), fd) != c.closed.end();
        EXPECT_EQ(descriptorOf(program_->pid(), fd), closed ? "/dev/null" : descriptorOf(0, fd))
            << "descriptor " << fd;
    }
}

const std::string kInstaller = std::string(KV4720_DIST_DIR) + "/install";

INSTANTIATE_TEST_SUITE_P(
    Programs, StartedWithClosedDescriptors,
    testing::Values(ClosedCase{"InstallerError", kInstaller.c_str(), "^KV4720 installer$", {2}},
                    ClosedCase{"InstallerAll", kInstaller.c_str(), "^KV4720 installer$", {0, 1, 2}},
                    ClosedCase{"ManagerError", KV4720_PROGRAM, "^R4720 Manager$", {2}},
                    ClosedCase{"ManagerOutput", KV4720_PROGRAM, "^R4720 Manager$", {1}},
                    ClosedCase{"ManagerAll", KV4720_PROGRAM, "^R4720 Manager$", {0, 1, 2}}),
    [](const testing::TestParamInfo<ClosedCase>& info) { return std::string(info.param.name); });

// "sudo -E" leaves HOME at the user's home: the installer, as root, keeps the file dialog's
// settings (and whatever else the libraries keep for their user) out of it, so nothing of root's
// lands there. The folder browser is opened and closed twice: the second opens once the first
// has gone, with what it keeps written.
TEST_F(ProgramOnX, InstallerAsRootWritesNothingIntoTheUsersHome) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "the installer as root";
    const std::string home = folder_.file("home");
    fs::create_directories(home);
    ASSERT_EQ(::chown(home.c_str(), kUser, kUser), 0);
    ASSERT_EQ(::chmod(folder_.path().c_str(), 0755), 0);
    start(kInstaller, {},
          {"HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"},
          {"HOME=" + home});
    const std::optional<std::string> wizard = x_->waitForWindow("^KV4720 installer$", 60s);
    ASSERT_TRUE(wizard) << "no wizard";
    // Welcome page: "INSTALL"; agreement: "Accept", then "Continue >>"; USB drivers: "Continue
    // >>"; the folder page's "..." opens the browser.
    key(*wizard, "Return");
    click(*wizard, 130, 227);
    key(*wizard, "Return");
    key(*wizard, "Return");
    for (int round = 0; round < 2; ++round) {
        click(*wizard, 372, 196);
        const std::optional<std::string> browser =
            x_->waitForWindow("^Program installation folder$", 60s);
        ASSERT_TRUE(browser) << "no folder browser, round " << round;
        key(*browser, "Escape");
        ASSERT_TRUE(kv::e2e::pollFor(
            [&] {
                const std::optional<std::string> shown = x_->xdotool(
                    {"search", "--onlyvisible", "--name", "^Program installation folder$"});
                return !shown || shown->empty();
            },
            60s))
            << "the folder browser stayed";
    }
    std::vector<std::string> written;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(home))
        written.push_back(entry.path().string());
    EXPECT_EQ(written, std::vector<std::string>{});
}

}  // namespace
