// Endings in the middle of Config > Download: kv4720 runs on an X server of the test's own
// against r4720-sim, whose configuration is all 0xAA at first, and the download is chosen from
// the menu as a user chooses it.
//  - A first termination signal (SIGINT, SIGTERM, SIGHUP) lets the download end: the master
//    holds all 128 new blocks when the program ends, with status 0.
//  - SIGPIPE is ignored: the download ends and the program goes on.
//  - The display lost (the X server killed) lets the download end too; the program then ends
//    with status 1, as Qt ends it.
//  - A second signal ends the program at once, the download cut, with status 128 + its number;
//    the unit unplugged after the first ends it too.
// The emulated master's trace, the link's own record of its waits, writes and purges (which the
// manager writes when the test asks for it) and the process's end decide, never the time this
// machine took. A step of the download that the link gave up is judged by the recovery judge: a
// run that the machine spoilt is run again, and one the judge lays on the link fails.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cut_judge.h"
#include "manager_on_x.h"
#include "poll_for.h"
#include "program_link_record.h"
#include "recovery_judge.h"
#include "rerun_log.h"

namespace {

using namespace std::chrono_literals;

using kv::e2e::Blame;
using kv::e2e::Judgement;
using kv::e2e::LinkRecords;
using kv::e2e::pollFor;
using kv::e2e::TraceFrame;

constexpr int kReadPage = 1;
constexpr int kWriteBlock = 4;  // a 256-byte configuration block
constexpr int kIdentify = 5;
constexpr int kBlockCount = 128;
constexpr std::size_t kBlockSize = 256;
constexpr std::uint8_t kOld = 0xAA;  // every byte of the master's configuration before
// A page the manager never asks for: the test's own request on the line.
constexpr int kMarkPage = 5;
// The block asked for about 1.5 s into the download (a block every 62 ms or so).
constexpr std::size_t kEventAtBlock = 24;
// Blocks sent after one ending before the next comes: the first has been taken, and the
// download goes on.
constexpr std::size_t kBlocksBetweenEvents = 4;
// Runs in all, when the machine made the link give up a step of the download.
constexpr int kRuns = 4;

// What comes in the middle of the download: a signal's number, or one of these.
constexpr int kUnplug = -1;       // the unit unplugged
constexpr int kLoseDisplay = -2;  // the X server killed

struct Download {
    std::vector<int> blocks;  // the block requests from the menu command on, in order
    // A new identification from the menu command on: the link recovered from a failed step.
    std::optional<std::size_t> identification;
    std::optional<std::size_t> mark;   // the test's own request, once the manager has ended
    std::size_t statusReadsAfter = 0;  // after the last block: the download has ended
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
        if (frames[i].command == kWriteBlock) {
            download.blocks.push_back(frames[i].index);
            download.statusReadsAfter = 0;
        } else if (frames[i].command == kReadPage && !download.blocks.empty()) {
            ++download.statusReadsAfter;
        }
    }
    return download;
}

std::vector<int> everyBlock() {
    std::vector<int> blocks;
    for (int b = 0; b < kBlockCount; ++b)
        blocks.push_back(b);
    return blocks;
}

struct EndingCase {
    const char* name;
    std::vector<int> events;  // in order, each after the download has gone on
    int exitStatus;           // the manager's
    bool whole;               // the master gets every block
    bool goesOn = false;      // the manager does not end: the test ends it after the download
};

void PrintTo(const EndingCase& c, std::ostream* out) {
    *out << c.name;
}

class ManagerEndingDuringADownload : public kv::e2e::ManagerOnX,
                                     public testing::WithParamInterface<EndingCase> {
  protected:
    // One run with a fresh master and manager. `late` says how the machine made the link give
    // up a step of the download, when it did: the run is then to be made again. Else the run has
    // been judged.
    //
    // A step given up is a recovery: once an ending waits for the download, the recovery ends
    // it and the program; else the link identifies the master anew and the download is dropped.
    void run(const EndingCase& c, int number, std::optional<std::string>& late) {
        startSim("run" + std::to_string(number));
        ASSERT_FALSE(HasFatalFailure());
        if (displayKilled_) {
            x_ = std::make_unique<kv::e2e::XDisplay>(XVFB_PROGRAM, XDOTOOL_PROGRAM);
            ASSERT_TRUE(x_->started()) << "no X server";
            displayKilled_ = false;
        }
        fillTheMasterWithOldBlocks();
        ASSERT_FALSE(HasFatalFailure());
        startManager({std::string(kv::e2e::kLinkRecordVariable) + "=" + record()});
        ASSERT_FALSE(HasFatalFailure());
        const std::optional<std::string> main = x_->waitForWindow("^R4720 Manager$", 60s);
        ASSERT_TRUE(main) << "no main window";
        ASSERT_TRUE(pollFor([&] { return polling(3); }, 60s)) << "the master was not polled";
        ASSERT_TRUE(x_->focus(*main));
        chosen_ = frames().size();
        for (const char* key : {"alt+c", "d"})
            ASSERT_TRUE(x_->xdotool({"key", "--clearmodifiers", key})) << key;

        std::optional<int> status;
        const auto ended = [&] {
            if (!status)
                status = manager_->waitExit(0ms);
            return status.has_value();
        };
        Download download;
        std::size_t until = kEventAtBlock + 1;
        for (std::size_t e = 0; e < c.events.size(); ++e) {
            // Until the download has gone far enough, a recovery, or the program's end.
            ASSERT_TRUE(pollFor(
                [&] {
                    download = downloadIn(frames(), chosen_);
                    return download.blocks.size() >= until || download.identification || ended();
                },
                60s))
                << "the download did not go on: " << download.blocks.size() << " blocks";
            if (download.identification)
                return judgeRecovery(late);
            if (status) {
                ASSERT_GT(e, 0u) << "kv4720 ended before the first event";
                return judgeRecovery(late);
            }
            if (c.events[e] == kUnplug)
                ASSERT_TRUE(sim_->unplug());
            else if (c.events[e] == kLoseDisplay)
                ASSERT_TRUE(displayKilled_ = x_->kill());
            else
                ASSERT_TRUE(manager_->signal(c.events[e]));
            until = download.blocks.size() + kBlocksBetweenEvents;
        }
        const std::size_t blocksAtLastEvent = download.blocks.size();
        if (c.goesOn) {
            // The download ends, and the link goes back to the master's status.
            ASSERT_TRUE(pollFor(
                [&] {
                    download = downloadIn(frames(), chosen_);
                    return download.statusReadsAfter >= 2 || download.identification || ended();
                },
                60s))
                << "the download did not end: " << download.blocks.size() << " blocks";
            ASSERT_FALSE(status) << "kv4720 ended after " << download.blocks.size() << " blocks";
            if (download.identification)
                return judgeRecovery(late);
            ASSERT_TRUE(manager_->signal(SIGTERM));
        }
        ASSERT_TRUE(pollFor(ended, 60s)) << "kv4720 did not end";
        ASSERT_TRUE(WIFEXITED(*status)) << "ended by signal " << WTERMSIG(*status);
        EXPECT_EQ(WEXITSTATUS(*status), c.exitStatus);
        if (c.events.back() == kUnplug)
            return;  // the line has gone, with what the unit had not taken

        ASSERT_TRUE(traceHoldsAllThatWasSent());
        download = downloadIn(frames(), chosen_);
        if (!c.whole) {
            // The download went on after the first ending; the second cut it.
            EXPECT_LT(download.blocks.size(), std::size_t(kBlockCount))
                << "sent when the last ending came: " << blocksAtLastEvent;
            return;
        }
        if (download.blocks != everyBlock())
            return judgeRecovery(late);
        expectTheLinkRecordHoldsWhatTheUnitTook(download);
        expectTheMasterHoldsTheDownloadWhole(download);
    }

    // The run's link gave up a step of the download: judged by the trace and the link's own
    // record, once the manager has ended so that the record is whole. `late` says how the
    // machine made the link give up the step; one the judge lays on the link fails the test.
    void judgeRecovery(std::optional<std::string>& late) {
        manager_->stop();
        Download download = downloadIn(frames(), chosen_);
        if (!download.identification) {
            ASSERT_TRUE(traceHoldsAllThatWasSent());
            download = downloadIn(frames(), chosen_);
        }
        const std::vector<TraceFrame> all = frames();
        const std::optional<LinkRecords> link = kv::e2e::readProgramLinkRecord(record());
        ASSERT_TRUE(link) << "kv4720 left no readable record of its link";
        const double origin = all.front().atMs;
        const Judgement judged =
            download.identification
                ? kv::e2e::judgeIdentification(all, *download.identification, *link, origin)
                : kv::e2e::judgeCutByRecovery(all, download.mark.value_or(all.size() - 1), *link,
                                              origin);
        if (judged.blame == Blame::Machine) {
            late = judged.why;
            return;
        }
        ADD_FAILURE() << "the link gave up a step after " << download.blocks.size()
                      << " blocks of the download, and the trace does not lay it on the "
                         "machine: "
                      << judged.why;
    }

    // The link's record, which the judge relies on, holds each request the unit took from the
    // program, in order, each written before the unit took it.
    void expectTheLinkRecordHoldsWhatTheUnitTook(const Download& download) {
        const std::optional<LinkRecords> link = kv::e2e::readProgramLinkRecord(record());
        ASSERT_TRUE(link) << "kv4720 left no readable record of its link";
        const std::vector<TraceFrame> all = frames();
        std::size_t written = 0;
        for (std::size_t i = 0; i < *download.mark; ++i) {
            if (!all[i].request)
                continue;
            ASSERT_LT(written, link->writes.size()) << "the unit took request " << all[i].command
                                                    << ':' << all[i].index << " never recorded";
            const std::optional<TraceFrame> sent = kv::e2e::writtenFrame(link->writes[written++]);
            ASSERT_TRUE(sent);
            ASSERT_TRUE(sent->command == all[i].command && sent->index == all[i].index &&
                        sent->payload == all[i].payload)
                << "request " << all[i].command << ':' << all[i].index << " recorded as "
                << sent->command << ':' << sent->index;
            EXPECT_LE(sent->atMs, all[i].atMs + 0.001);
        }
        EXPECT_EQ(written, link->writes.size()) << "recorded writes the unit never took";
    }

    // Each block of the master's configuration is the one the download sent last for it: none
    // is left as it was.
    void expectTheMasterHoldsTheDownloadWhole(const Download& download) {
        const std::string saved = (dir_ / "master.cfi").string();
        ASSERT_TRUE(sim_->control("save config " + saved));
        ASSERT_TRUE(pollFor(
            [&] {
                std::error_code error;
                return std::filesystem::file_size(saved, error) == kBlockCount * kBlockSize;
            },
            30s));
        std::ifstream in(saved, std::ios::binary);
        const std::vector<std::uint8_t> image{std::istreambuf_iterator<char>(in), {}};
        ASSERT_EQ(image.size(), kBlockCount * kBlockSize);
        std::vector<std::vector<std::uint8_t>> sent(kBlockCount);
        const std::vector<TraceFrame> all = frames();
        for (std::size_t i = chosen_; i < *download.mark; ++i)
            if (all[i].request && all[i].command == kWriteBlock && all[i].index < kBlockCount)
                sent[std::size_t(all[i].index)] = all[i].payload;
        for (std::size_t b = 0; b < std::size_t(kBlockCount); ++b) {
            const std::vector<std::uint8_t> held(
                image.begin() + std::ptrdiff_t(b * kBlockSize),
                image.begin() + std::ptrdiff_t((b + 1) * kBlockSize));
            EXPECT_EQ(held, sent[b]) << "block " << b;
            EXPECT_NE(held, std::vector<std::uint8_t>(kBlockSize, kOld)) << "block " << b;
        }
    }

    void fillTheMasterWithOldBlocks() {
        constexpr std::size_t kChunk = 1024;
        const std::string hex(2 * kChunk, 'a');  // kOld, byte after byte
        for (std::size_t at = 0; at < kBlockCount * kBlockSize; at += kChunk)
            ASSERT_TRUE(sim_->control("set config " + std::to_string(at) + " " + hex));
    }

    // Once the manager has ended: a request of the test's own goes on the line, and the trace is
    // followed until it shows. The master takes the requests in the order they came, so by then
    // it has traced all that the manager sent.
    bool traceHoldsAllThatWasSent() {
        const auto marked = [&] {
            for (const TraceFrame& frame : frames())
                if (frame.request && frame.command == kReadPage && frame.index == kMarkPage)
                    return true;
            return false;
        };
        if (marked())
            return true;
        const int line = ::open(device().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (line < 0)
            return false;
        const std::uint8_t mark[] = {0xC0, kReadPage, kMarkPage};
        const bool sent = ::write(line, mark, sizeof mark) == ssize_t(sizeof mark);
        ::close(line);
        return sent && pollFor(marked, 30s);
    }

    std::string record() const { return (dir_ / "link.record").string(); }

    std::size_t chosen_ = 0;  // the trace's length when Download was chosen
    bool displayKilled_ = false;
};

TEST_P(ManagerEndingDuringADownload, EndsOnceTheDownloadHasEndedOrIsCut) {
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    const std::string name = std::string(test->test_suite_name()) + "." + test->name();
    for (int number = 1; number <= kRuns; ++number) {
        std::optional<std::string> late;
        run(GetParam(), number, late);
        if (HasFailure() || !late)
            return;
        std::cout << "run " << number << ": the machine was late (" << *late << ")\n";
        kv::e2e::noteRowRunAgain(name, number, *late);
    }
    ADD_FAILURE() << "the machine was late in each of " << kRuns << " runs";
}

INSTANTIATE_TEST_SUITE_P(
    Endings, ManagerEndingDuringADownload,
    testing::Values(EndingCase{"Sigint", {SIGINT}, 0, true},
                    EndingCase{"Sigterm", {SIGTERM}, 0, true},
                    EndingCase{"Sighup", {SIGHUP}, 0, true},
                    EndingCase{"SigpipeIsIgnored", {SIGPIPE}, 0, true, true},
                    EndingCase{"DisplayLost", {kLoseDisplay}, 1, true},
                    EndingCase{"SecondSigint", {SIGINT, SIGINT}, 128 + SIGINT, false},
                    EndingCase{"SigtermThenSigint", {SIGTERM, SIGINT}, 128 + SIGINT, false},
                    EndingCase{"SigtermThenUnplug", {SIGTERM, kUnplug}, 0, false}),
    [](const testing::TestParamInfo<EndingCase>& info) { return std::string(info.param.name); });

}  // namespace
