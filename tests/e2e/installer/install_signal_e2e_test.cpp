// The installer program of the distributable folder takes the termination signals itself: one
// that comes while the wizard waits on its first page ends it as its close does.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "sim_process.h"

// Starts the distributable folder's install program offscreen, with HOME in a temporary folder,
// and waits up to 30 seconds until /proc shows it has a handler for the parameter's signal. It
// then sends that signal and expects a normal exit with status 128 plus the signal number. Waiting
// for the handler keeps the signal from arriving before the handler is installed; the default
// action would kill the process, and WIFEXITED would fail. SIGINT, SIGTERM and SIGHUP each make
// one case.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// Whether process `pid` has a handler of its own for `signal` (its SigCgt mask).
bool catches(pid_t pid, int signal) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("SigCgt:", 0) != 0)
            continue;
        // The mask is hexadecimal after the seven characters of "SigCgt:"; stoull skips the tab
        // before it.
        const unsigned long long mask = std::stoull(line.substr(7), nullptr, 16);
        // Signal n is bit n-1: SIGTERM (15) is bit 14, or 0x4000.
        return (mask >> (signal - 1)) & 1;
    }
    // Also false when the process is gone and the file cannot be read.
    return false;
}

class InstallerSignal : public testing::TestWithParam<int> {};

TEST_P(InstallerSignal, EndsTheWizardOnItsFirstPage) {
    const fs::path install = fs::path(KV4720_DIST_DIR) / "install";
    ASSERT_TRUE(fs::is_regular_file(install)) << "build the dist target";
    kv::e2e::TempFolder temp("kv4720-install-signal");
    ASSERT_TRUE(temp.ok());
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        // Inherited QT_QPA_PLATFORM and HOME are dropped, so the two pushed below are the only
        // ones.
        if (text.rfind("QT_QPA_PLATFORM=", 0) != 0 && text.rfind("HOME=", 0) != 0)
            environment.push_back(text);
    }
    environment.push_back("QT_QPA_PLATFORM=offscreen");
    environment.push_back("HOME=" + temp.path());
    kv::e2e::SpawnOptions options;
    options.args = {install.string()};
    options.directory = temp.path();
    options.environment = environment;
    options.outputFile = temp.file("install.log");
    kv::e2e::ChildProcess installer;
    ASSERT_TRUE(installer.start(options));

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!catches(installer.pid(), GetParam()) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Checked once more after the loop, so a timeout fails here rather than sending a signal
    // nobody catches.
    ASSERT_TRUE(catches(installer.pid(), GetParam()))
        << "the installer takes no " << sigabbrev_np(GetParam());
    ASSERT_TRUE(installer.signal(GetParam()));
    const std::optional<int> status = installer.waitExit(std::chrono::seconds(30));
    ASSERT_TRUE(status.has_value()) << "the installer goes on";
    // For example, SIGTERM (15) gives 143, SIGINT (2) gives 130 and SIGHUP (1) gives 129.
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 128 + GetParam())
        << "wait status " << *status;
}

// Cases are named by sigabbrev_np, for example "TERM".
INSTANTIATE_TEST_SUITE_P(Signals, InstallerSignal, testing::Values(SIGINT, SIGTERM, SIGHUP),
                         [](const testing::TestParamInfo<int>& info) {
                             return std::string(sigabbrev_np(info.param));
                         });

}  // namespace
