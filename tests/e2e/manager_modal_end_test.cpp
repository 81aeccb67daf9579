// The manager ends on SIGTERM and SIGINT whatever modal window is open: kv4720 runs on an X
// server of the test's own against r4720-sim, xdotool opens the window through the menus as a
// user does, and the signal must end the program promptly with exit status 0.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "poll_for.h"
#include "sim_process.h"
#include "sim_trace.h"
#include "x_display.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using kv::e2e::pollFor;

// Keys typed into the window that has the focus, one xdotool key each, and the title of the
// window that they open.
struct Step {
    std::vector<std::string> keys;
    const char* opens;
};

struct ModalCase {
    const char* name;
    std::vector<Step> steps;  // from the main window to the modal window that is then open
    int signal;
};

void PrintTo(const ModalCase& c, std::ostream* out) {
    *out << c.name;
}

class ManagerEndsWithAModalWindow : public testing::TestWithParam<ModalCase> {
  protected:
    void SetUp() override {
        if (std::string(XVFB_PROGRAM).empty() || std::string(XDOTOOL_PROGRAM).empty())
            GTEST_SKIP() << "needs Xvfb and xdotool";
        ASSERT_TRUE(folder_.ok());
        dir_ = folder_.path();
        fs::create_directory(dir_ / "work");
        x_ = std::make_unique<kv::e2e::XDisplay>(XVFB_PROGRAM, XDOTOOL_PROGRAM);
        ASSERT_TRUE(x_->started()) << "no X server";
        sim_ = std::make_unique<kv::e2e::SimProcess>(
            R4720_SIM_PROGRAM,
            kv::e2e::SimOptions((dir_ / "device").string()).trace((dir_ / "sim.log").string()));
        ASSERT_TRUE(sim_->ready());
    }

    void TearDown() override {
        manager_.reset();
        sim_.reset();
        x_.reset();
        if (HasFailure()) {
            // What the program said (a sanitizer's report among it) is for the reader.
            std::ifstream log(dir_ / "kv4720.log");
            std::cout << "kv4720's output:\n" << log.rdbuf() << std::endl;
        }
    }

    void startManager() {
        std::vector<std::string> env;
        for (char** e = environ; *e != nullptr; ++e) {
            const std::string entry = *e;
            if (entry.rfind("QT_QPA_PLATFORM=", 0) != 0 && entry.rfind("DISPLAY=", 0) != 0 &&
                entry.rfind("KV4720_DEVICE=", 0) != 0)
                env.push_back(entry);
        }
        env.push_back("QT_QPA_PLATFORM=xcb");
        env.push_back("DISPLAY=" + x_->display());
        env.push_back("KV4720_DEVICE=" + (dir_ / "device").string());
        manager_ = std::make_unique<kv::e2e::ChildProcess>();
        ASSERT_TRUE(manager_->start({.args = {KV4720_PROGRAM},
                                     .directory = dir_ / "work",
                                     .environment = env,
                                     .stderrFile = dir_ / "kv4720.log"}));
    }

    // Status reads after the identification: the link runs while the window is open.
    bool polling(std::size_t reads) const {
        std::size_t seen = 0;
        bool identified = false;
        for (const kv::e2e::TraceFrame& frame : kv::e2e::framesIn((dir_ / "sim.log").string())) {
            if (!frame.request)
                continue;
            identified = identified || frame.command == 5;
            seen += identified && frame.command == 1 ? 1 : 0;
        }
        return seen >= reads;
    }

    kv::e2e::TempFolder folder_{"kv4720-modal"};
    fs::path dir_;
    std::unique_ptr<kv::e2e::XDisplay> x_;
    std::unique_ptr<kv::e2e::SimProcess> sim_;
    std::unique_ptr<kv::e2e::ChildProcess> manager_;
};

TEST_P(ManagerEndsWithAModalWindow, PromptlyAndCleanly) {
    const ModalCase& c = GetParam();
    startManager();
    const std::optional<std::string> main = x_->waitForWindow("^R4720 Manager$", 60s);
    ASSERT_TRUE(main) << "no main window";
    ASSERT_TRUE(pollFor([&] { return polling(3); }, 60s)) << "the master was not polled";
    std::string window = *main;
    for (const Step& step : c.steps) {
        // Keys go to the window that has the input focus.
        ASSERT_TRUE(x_->focus(window));
        for (const std::string& key : step.keys)
            ASSERT_TRUE(x_->xdotool({"key", "--clearmodifiers", key})) << key;
        const std::optional<std::string> opened = x_->waitForWindow(step.opens, 60s);
        ASSERT_TRUE(opened) << step.opens << " is not open";
        window = *opened;
    }
    ASSERT_TRUE(manager_->running());

    ASSERT_TRUE(manager_->signal(c.signal));
    const int status = manager_->waitExit(30s).value_or(-1);
    ASSERT_NE(status, -1) << "kv4720 did not end";
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, ManagerEndsWithAModalWindow,
    testing::Values(
        ModalCase{"Editor", {{{"alt+c", "e"}, "^Edit configuration$"}}, SIGTERM},
        ModalCase{"EditorsCloseQuestion",
                  {{{"alt+c", "e"}, "^Edit configuration$"},
                   // The timer page repairs the default's timers, so Esc asks.
                   {{"ctrl+Tab", "ctrl+Tab", "ctrl+Tab", "ctrl+Tab", "Escape"},
                    "^Configuration is modified, save changes \\?$"}},
                  SIGTERM},
        ModalCase{
            "MessageFolderCompiler", {{{"alt+m", "o"}, "^R4720 message folder compiler$"}}, SIGINT},
        ModalCase{"MessageBox", {{{"alt+r", "c", "u"}, "^Configuration Report$"}}, SIGTERM},
        ModalCase{"SaveDialog", {{{"alt+c", "s"}, "^Save current configuration to file$"}}, SIGINT},
        ModalCase{"AboutBox", {{{"alt+h", "i"}, "^About$"}}, SIGTERM}),
    [](const testing::TestParamInfo<ModalCase>& info) { return std::string(info.param.name); });

}  // namespace
