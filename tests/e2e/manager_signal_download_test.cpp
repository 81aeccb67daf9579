// A termination signal in the middle of Config > Download: kv4720 runs on an X server of the
// test's own against r4720-sim, and the download is chosen from the menu as a user chooses it.
// A first signal lets the download end: the master gets all 128 blocks before the program ends,
// with exit status 0. A second signal ends the program at once, the download cut; so does the
// unit unplugged after the first. The emulated master's trace and the process's end decide,
// never the time this machine took.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "manager_on_x.h"
#include "poll_for.h"

namespace {

using namespace std::chrono_literals;

using kv::e2e::pollFor;
using kv::e2e::TraceFrame;

constexpr int kReadPage = 1;
constexpr int kWriteBlock = 4;  // a 256-byte configuration block
constexpr int kIdentify = 5;
constexpr int kBlockCount = 128;
// A page the manager never asks for: the test's own request on the line.
constexpr int kMarkPage = 5;
// The block asked for about 1.5 s into the download (a block every 62 ms or so).
constexpr std::size_t kSignalAtBlock = 24;
// Blocks sent after a first signal before the next one goes: the first has been taken, and the
// download goes on.
constexpr std::size_t kBlocksBetweenSignals = 4;
// Runs in all, when the machine made the link fail a step of the download (see machineLate).
constexpr int kRuns = 4;

// The link's wait for the reply to a request of `command`, and its pause after a reply.
double replyWaitMs(int command) {
    switch (command) {
        case kIdentify:
            return 500;
        case kWriteBlock:
            return 60;
        default:
            return 100;
    }
}
double pauseAfterMs(int command) {
    return command == kWriteBlock ? 5 : 2;
}

struct Download {
    std::vector<int> blocks;  // the block requests from the menu command on, in order
    // A new identification from the menu command on: the link recovered from a failed step.
    std::optional<std::size_t> identification;
    std::optional<std::size_t> mark;  // the test's own request, once the manager has ended
};

Download downloadIn(const std::vector<TraceFrame>& frames, std::size_t from) {
    Download download;
    for (std::size_t i = from; i < frames.size(); ++i) {
        if (!frames[i].request)
            continue;
        if (frames[i].command == kReadPage && frames[i].index == kMarkPage) {
            download.mark = i;
            break;
        }
        if (frames[i].command == kIdentify) {
            download.identification = i;
            break;
        }
        if (frames[i].command == kWriteBlock)
            download.blocks.push_back(frames[i].index);
    }
    return download;
}

std::vector<int> everyBlock() {
    std::vector<int> blocks;
    for (int b = 0; b < kBlockCount; ++b)
        blocks.push_back(b);
    return blocks;
}

// Says how the machine, not the program, made the link fail the step whose request is the last
// the unit took before frame `at` (the identification that follows a recovery, or the test's own
// request once the manager has ended: a recovery that ends the transfer a signal waits for ends
// the program before it identifies the unit again), when the trace shows it; none otherwise (a
// fault of the program). The link waits a fixed time for each reply from the moment it has sent
// the request, which is before the unit takes it, and sends the next request a pause after it
// has taken the reply. So the machine was late when the reply reached the link's queue more than
// that wait after the unit took the request, or when the unit took the request later after the
// one before than the wait for that one, the pause and the request's own wait: an on-time link
// had given up on it by then.
std::optional<std::string> machineLate(const std::vector<TraceFrame>& frames, std::size_t at) {
    std::optional<std::size_t> request;
    std::optional<std::size_t> before;
    for (std::size_t i = 0; i < at; ++i)
        if (frames[i].request) {
            before = request;
            request = i;
        }
    if (!request || *request + 1 >= at || frames[*request + 1].request)
        return std::nullopt;
    const TraceFrame& sent = frames[*request];
    const TraceFrame& reply = frames[*request + 1];
    char text[200];
    const double answered = reply.atMs - sent.atMs;
    if (answered > replyWaitMs(sent.command)) {
        std::snprintf(text, sizeof text,
                      "the reply to request %d:%d came %.1f ms after it, past the link's %.0f ms "
                      "wait",
                      sent.command, sent.index, answered, replyWaitMs(sent.command));
        return text;
    }
    if (!before)
        return std::nullopt;
    const TraceFrame& previous = frames[*before];
    const double taken = sent.atMs - previous.atMs;
    const double givenUp =
        replyWaitMs(previous.command) + pauseAfterMs(previous.command) + replyWaitMs(sent.command);
    if (taken > givenUp) {
        std::snprintf(text, sizeof text,
                      "the unit took request %d:%d %.1f ms after request %d:%d, when the link had "
                      "given up on it %.0f ms after that one",
                      sent.command, sent.index, taken, previous.command, previous.index, givenUp);
        return text;
    }
    return std::nullopt;
}

struct SignalCase {
    const char* name;
    std::vector<int> signals;  // sent in order, each after the download has gone on
    // Then the unit is unplugged, once the download has gone on: the link's recovery ends the
    // download, and the program with it.
    bool unplug = false;
};

void PrintTo(const SignalCase& c, std::ostream* out) {
    *out << c.name;
}

class ManagerOnASignalDuringADownload : public kv::e2e::ManagerOnX,
                                        public testing::WithParamInterface<SignalCase> {
  protected:
    // One run with a fresh master and manager. `late` says how the machine made the link fail a
    // step of the download, when it did: the run is then to be made again. Else the run has
    // been judged.
    //
    // A failed step is a recovery: once a signal waits for the download, the recovery ends it
    // and the program; else the link identifies the master anew and the download is dropped.
    void run(const SignalCase& c, int number, std::optional<std::string>& late) {
        startSim("run" + std::to_string(number));
        ASSERT_FALSE(HasFatalFailure());
        startManager();
        ASSERT_FALSE(HasFatalFailure());
        const std::optional<std::string> main = x_->waitForWindow("^R4720 Manager$", 60s);
        ASSERT_TRUE(main) << "no main window";
        ASSERT_TRUE(pollFor([&] { return polling(3); }, 60s)) << "the master was not polled";
        ASSERT_TRUE(x_->focus(*main));
        const std::size_t chosen = frames().size();
        for (const char* key : {"alt+c", "d"})
            ASSERT_TRUE(x_->xdotool({"key", "--clearmodifiers", key})) << key;

        std::optional<int> status;
        const auto ended = [&] {
            if (!status)
                status = manager_->waitExit(0ms);
            return status.has_value();
        };
        Download download;
        std::size_t until = kSignalAtBlock + 1;
        const std::size_t events = c.signals.size() + (c.unplug ? 1 : 0);
        for (std::size_t s = 0; s < events; ++s) {
            // Until the download has gone far enough, a recovery, or the program's end.
            ASSERT_TRUE(pollFor(
                [&] {
                    download = downloadIn(frames(), chosen);
                    return download.blocks.size() >= until || download.identification || ended();
                },
                60s))
                << "the download did not go on: " << download.blocks.size() << " blocks";
            if (download.identification) {
                late = machineLate(frames(), *download.identification);
                ASSERT_TRUE(late) << "the link identified the master anew after "
                                  << download.blocks.size() << " blocks of the download";
                return;
            }
            if (status) {
                ASSERT_GT(s, 0u) << "kv4720 ended before the signal";
                ASSERT_TRUE(traceHoldsAllThatWasSent());
                download = downloadIn(frames(), chosen);
                late = cutByTheMachine(download);
                ASSERT_TRUE(late) << "kv4720 ended before event " << s + 1 << ", after "
                                  << download.blocks.size() << " blocks";
                return;
            }
            if (s < c.signals.size())
                ASSERT_TRUE(manager_->signal(c.signals[s]));
            else
                ASSERT_TRUE(sim_->unplug());
            until = download.blocks.size() + kBlocksBetweenSignals;
        }
        const std::size_t blocksAtLastSignal = download.blocks.size();
        ASSERT_TRUE(pollFor(ended, 60s)) << "kv4720 did not end";
        ASSERT_TRUE(WIFEXITED(*status)) << "ended by signal " << WTERMSIG(*status);
        EXPECT_EQ(WEXITSTATUS(*status), 0);
        if (c.unplug)
            return;  // the line has gone, with what the unit had not taken

        ASSERT_TRUE(traceHoldsAllThatWasSent());
        download = downloadIn(frames(), chosen);
        if (c.signals.size() == 1) {
            if (download.blocks != everyBlock() && !HasFailure()) {
                late = cutByTheMachine(download);
                if (late)
                    return;
            }
            // The master has the new configuration whole.
            EXPECT_EQ(download.blocks, everyBlock());
        } else {
            // The download went on after the first signal; the second cut it.
            EXPECT_LT(download.blocks.size(), std::size_t(kBlockCount))
                << "sent when the last signal went: " << blocksAtLastSignal;
        }
    }

    // How the machine made the link fail the step that cut `download` (a trace read once the
    // manager has ended), when it did.
    std::optional<std::string> cutByTheMachine(const Download& download) const {
        if (download.identification)
            return machineLate(frames(), *download.identification);
        if (download.mark)
            return machineLate(frames(), *download.mark);
        return std::nullopt;
    }

    // Once the manager has ended: a request of the test's own goes on the line, and the trace is
    // followed until it shows. The master takes the requests in the order they came, so by then
    // it has traced all that the manager sent.
    bool traceHoldsAllThatWasSent() {
        const int line = ::open(device().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (line < 0)
            return false;
        const std::uint8_t mark[] = {0xC0, kReadPage, kMarkPage};
        const bool sent = ::write(line, mark, sizeof mark) == ssize_t(sizeof mark);
        ::close(line);
        return sent && pollFor(
                           [&] {
                               for (const TraceFrame& frame : frames())
                                   if (frame.request && frame.command == kReadPage &&
                                       frame.index == kMarkPage)
                                       return true;
                               return false;
                           },
                           30s);
    }
};

TEST_P(ManagerOnASignalDuringADownload, EndsOnceTheDownloadHasEndedOrIsCut) {
    for (int number = 1; number <= kRuns; ++number) {
        std::optional<std::string> late;
        run(GetParam(), number, late);
        if (HasFailure() || !late)
            return;
        std::cout << "run " << number << ": the machine was late (" << *late << ")\n";
    }
    ADD_FAILURE() << "the machine was late in each of " << kRuns << " runs";
}

INSTANTIATE_TEST_SUITE_P(Signals, ManagerOnASignalDuringADownload,
                         testing::Values(SignalCase{"Sigint", {SIGINT}},
                                         SignalCase{"Sigterm", {SIGTERM}},
                                         SignalCase{"SecondSigint", {SIGINT, SIGINT}},
                                         SignalCase{"SigtermThenSigint", {SIGTERM, SIGINT}},
                                         SignalCase{"SigtermThenUnplug", {SIGTERM}, true}),
                         [](const testing::TestParamInfo<SignalCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
