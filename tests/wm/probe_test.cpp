// The checks of what the window manager shows wait for it to catch up: with openbox paused
// while a window changes, a check still sees the window manager's answer, never its silence.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/types.h>

#include <QTimer>
#include <QWidget>
#include <atomic>
#include <chrono>
#include <thread>

#include "window_checks.h"

namespace {

using namespace std::chrono_literals;

// openbox stopped (SIGSTOP) until the event loop next runs, as a busy machine holds it up: a
// check that reads the window manager's properties once reads them before it has answered.
// Should the window manager be stopped while it holds the server, the test's next request
// waits for it; a thread then lets it run again.
class WindowManagerPaused {
  public:
    WindowManagerPaused() : pid_(qEnvironmentVariableIntValue("KV4720_WM_PID")) {
        if (pid_ <= 0)
            return;
        ::kill(pid_, SIGSTOP);
        timer_.setSingleShot(true);
        QObject::connect(&timer_, &QTimer::timeout, [this] { resume(); });
        timer_.start(100ms);
        fallback_ = std::thread([this] {
            for (int i = 0; i < 200 && !resumed_; ++i)
                std::this_thread::sleep_for(10ms);
            resume();
        });
    }
    ~WindowManagerPaused() {
        resume();
        if (fallback_.joinable())
            fallback_.join();
    }
    bool paused() const { return pid_ > 0; }

  private:
    void resume() {
        if (pid_ > 0 && !resumed_.exchange(true))
            ::kill(pid_, SIGCONT);
    }

    const pid_t pid_;
    std::atomic<bool> resumed_{false};
    QTimer timer_;
    std::thread fallback_;
};

TEST(WindowManagerChecks, TheTitleCheckWaitsForTheWindowManagersTitle) {
    QWidget window;
    window.setWindowTitle(QStringLiteral("R4720 Manager"));
    window.resize(300, 100);
    window.show();
    ASSERT_TRUE(kv::test::waitUntilFramed(&window));
    kv::test::expectShownTitle(&window, QStringLiteral("R4720 Manager"));

    const WindowManagerPaused paused;
    if (!paused.paused())
        GTEST_SKIP() << "no window manager of with_openbox.sh";
    window.setWindowTitle(QStringLiteral("VRAX4720 Manager"));
    kv::test::expectShownTitle(&window, QStringLiteral("VRAX4720 Manager"));
}

// A fixed-size window shown while the window manager cannot answer: the check that it may not
// be resized passes only once the window manager has listed what it may do.
TEST(WindowManagerChecks, AnActionNotAllowedIsJudgedOnTheWindowManagersList) {
    QWidget window;
    window.setWindowTitle(QStringLiteral("Edit box"));
    window.setFixedSize(300, 100);
    const WindowManagerPaused paused;
    if (!paused.paused())
        GTEST_SKIP() << "no window manager of with_openbox.sh";
    window.show();
    kv::test::expectAllowed(&window, "RESIZE", false);
    EXPECT_TRUE(kv::test::allowsNow(&window, "RESIZE").has_value())
        << "judged before the window manager listed the window's actions";
}

}  // namespace
