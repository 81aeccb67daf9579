// The manager ends on SIGTERM and SIGINT whatever modal window is open: kv4720 runs on an X
// server of the test's own against r4720-sim, xdotool opens the window through the menus as a
// user does, and the signal must end the program promptly with exit status 0.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "manager_on_x.h"
#include "poll_for.h"

namespace {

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

class ManagerEndsWithAModalWindow : public kv::e2e::ManagerOnX,
                                    public testing::WithParamInterface<ModalCase> {
  protected:
    void SetUp() override {
        ManagerOnX::SetUp();
        if (!IsSkipped() && !HasFatalFailure())
            startSim();
    }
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
