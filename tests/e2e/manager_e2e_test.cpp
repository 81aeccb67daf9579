// The manager program from the outside: kv4720 runs offscreen in a folder of its own against
// r4720-sim, whose request trace (--verbose, on its standard error) shows what the manager asked.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "poll_for.h"
#include "sim_process.h"
#include "sim_trace.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using kv::e2e::pollFor;

// True while process `pid` holds a descriptor open on the device node `node`, also once the node
// has gone.
bool holdsOpen(pid_t pid, const fs::path& node) {
    std::error_code error;
    for (const fs::directory_entry& fd :
         fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error)) {
        const std::string target = fs::read_symlink(fd.path(), error).string();
        if (target == node.string() || target == node.string() + " (deleted)")
            return true;
    }
    return false;
}

// One request of the simulator's trace: command and index bytes.
struct Request {
    int command;
    int index;
};

std::vector<Request> requestsIn(const fs::path& log) {
    std::vector<Request> requests;
    for (const kv::e2e::TraceFrame& frame : kv::e2e::framesIn(log.string()))
        if (frame.request)
            requests.push_back({frame.command, frame.index});
    return requests;
}

constexpr int kIdentify = 5;
constexpr int kRead = 1;

// Position of the last identify request at or after `from`, or -1.
int lastIdentify(const std::vector<Request>& requests, std::size_t from = 0) {
    int at = -1;
    for (std::size_t i = from; i < requests.size(); ++i)
        if (requests[i].command == kIdentify)
            at = int(i);
    return at;
}

// The read indexes that follow the request at `at`.
std::vector<int> readsAfter(const std::vector<Request>& requests, int at) {
    std::vector<int> pages;
    for (std::size_t i = std::size_t(at) + 1; i < requests.size(); ++i)
        if (requests[i].command == kRead)
            pages.push_back(requests[i].index);
    return pages;
}

class ManagerE2E : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.ok());
        dir_ = folder_.path();
        link_ = dir_ / "device";
        simLog_ = dir_ / "sim.log";
        fs::create_directory(dir_ / "work");
    }
    void TearDown() override {
        manager_.reset();
        sim_.reset();
    }

    void startSim(bool player) {
        sim_ = std::make_unique<kv::e2e::SimProcess>(
            R4720_SIM_PROGRAM, kv::e2e::SimOptions(link_.string()).player(player).trace(simLog_));
        ASSERT_TRUE(sim_->ready());
    }

    void startManager() {
        manager_ = std::make_unique<kv::e2e::ChildProcess>();
        std::vector<std::string> env = inheritedEnvironment();
        env.push_back("QT_QPA_PLATFORM=offscreen");
        env.push_back("KV4720_DEVICE=" + link_.string());
        ASSERT_TRUE(manager_->start({.args = {KV4720_PROGRAM},
                                     .directory = dir_ / "work",
                                     .environment = env,
                                     .stderrFile = dir_ / "kv4720.log",
                                     .pipeStdout = false}));
    }

    static std::vector<std::string> inheritedEnvironment() {
        std::vector<std::string> env;
        for (char** e = environ; *e != nullptr; ++e) {
            const std::string entry = *e;
            if (entry.rfind("QT_QPA_PLATFORM=", 0) == 0 || entry.rfind("KV4720_DEVICE=", 0) == 0)
                continue;
            env.push_back(entry);
        }
        return env;
    }

    std::vector<Request> requests() const { return requestsIn(simLog_); }

    // Waits until an identification at or after request `from` is followed by `reads` reads;
    // gives the read indexes after it, as the trace then stood. The program starts slowly on a
    // busy machine, and a reply late for the link's fixed wait makes it identify the unit
    // again: the pages are taken from one snapshot, after the last identification in it.
    std::optional<std::vector<int>> waitForPolling(std::size_t from, std::size_t reads) {
        std::vector<int> pages;
        if (!pollFor(
                [&] {
                    const auto r = requests();
                    const int at = lastIdentify(r, from);
                    pages = at >= 0 ? readsAfter(r, at) : std::vector<int>{};
                    return pages.size() >= reads;
                },
                60s))
            return std::nullopt;
        return pages;
    }

    kv::e2e::TempFolder folder_{"kv4720-e2e"};
    fs::path dir_, link_, simLog_;
    std::unique_ptr<kv::e2e::SimProcess> sim_;
    std::unique_ptr<kv::e2e::ChildProcess> manager_;
};

TEST_F(ManagerE2E, IdentifiesPollsAndFindsTheMasterAgainAfterReplug) {
    startSim(false);
    startManager();
    {
        const std::optional<std::vector<int>> pages = waitForPolling(0, 9);
        ASSERT_TRUE(pages) << "no identification and status reads seen";
        // Page 1 first, then seven reads of page 0 for each read of page 1.
        const std::vector<int> expected = {1, 0, 0, 0, 0, 0, 0, 0, 1};
        EXPECT_EQ(std::vector<int>(pages->begin(), pages->begin() + 9), expected);
    }
    // The first start wrote the user files into the manager's working folder.
    for (const char* file : {"KV4720.ini", "unit.txt", "zone.txt", "uscite.txt", "input.txt",
                             "musica.txt", "LEGAL.BIN"})
        EXPECT_TRUE(fs::exists(dir_ / "work" / file)) << file;

    const fs::path line = fs::read_symlink(link_);
    ASSERT_TRUE(holdsOpen(manager_->pid(), line));
    ASSERT_TRUE(sim_->unplug());
    ASSERT_TRUE(pollFor([&] { return !fs::exists(fs::symlink_status(link_)); }));
    // The manager notices at its next step and closes the line that went away.
    ASSERT_TRUE(pollFor([&] { return !holdsOpen(manager_->pid(), line); }));
    const std::size_t beforeReplug = requests().size();
    ASSERT_TRUE(sim_->plug());
    {
        const std::optional<std::vector<int>> pages = waitForPolling(beforeReplug, 2);
        ASSERT_TRUE(pages) << "no new identification after the replug";
        EXPECT_EQ(pages->front(), 1);
    }

    manager_->signal(SIGTERM);
    const int status = manager_->waitExit(30s).value_or(-1);
    ASSERT_NE(status, -1) << "kv4720 did not end";
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

struct EndCase {
    bool player;
    int signal;
};

class ManagerEnds : public ManagerE2E, public testing::WithParamInterface<EndCase> {};

TEST_P(ManagerEnds, CleanlyOnATerminationSignalWhileConnected) {
    const EndCase c = GetParam();
    startSim(c.player);
    startManager();
    const std::optional<std::vector<int>> pages = waitForPolling(0, 3);
    ASSERT_TRUE(pages) << "no identification and status reads seen";
    if (c.player) {
        // A message player is read as one block: page 1 of a master is never asked for.
        for (int page : *pages)
            EXPECT_EQ(page, 0);
    }
    manager_->signal(c.signal);
    const int status = manager_->waitExit(30s).value_or(-1);
    ASSERT_NE(status, -1) << "kv4720 did not end";
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

INSTANTIATE_TEST_SUITE_P(Signals, ManagerEnds,
                         testing::Values(EndCase{false, SIGINT}, EndCase{true, SIGTERM},
                                         EndCase{false, SIGTERM}));

}  // namespace
