// Starting a program and waiting for it: whether it started, and how it ended.
#include "platform/core/process.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>

namespace {

TEST(RunAndWait, TellsWhetherTheProgramStartedAndHowItEnded) {
    struct Case {
        const char* what;
        QString program;
        QStringList arguments;
        int startError;
        int exitStatus;
    };
    const Case cases[] = {
        {"success", "sh", {"-c", "exit 0"}, 0, 0},
        {"a failure status (an opener without a viewer)", "sh", {"-c", "exit 3"}, 0, 3},
        {"ended by a signal", "sh", {"-c", "kill -TERM $$"}, 0, 128 + 15},
        {"not on PATH", "kv4720-no-such-program", {}, ENOENT, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const kv::ProgramRun run = kv::runAndWait(c.program, c.arguments);
        EXPECT_EQ(run.startError, c.startError);
        EXPECT_EQ(run.exitStatus, c.exitStatus);
        EXPECT_EQ(run.succeeded(), c.startError == 0 && c.exitStatus == 0);
    }
}

// The manager ignores SIGPIPE; a program it starts has the default all the same, so that, as
// from a shell, a write to a reader that has gone ends it.
TEST(RunAndWait, TheProgramGetsTheDefaultSigpipeWhateverTheCallerIgnores) {
    const auto previous = std::signal(SIGPIPE, SIG_IGN);
    const kv::ProgramRun run = kv::runAndWait("sh", {"-c", "kill -PIPE $$; exit 0"});
    std::signal(SIGPIPE, previous);
    EXPECT_EQ(run.startError, 0);
    EXPECT_EQ(run.exitStatus, 128 + SIGPIPE);
}

}  // namespace
