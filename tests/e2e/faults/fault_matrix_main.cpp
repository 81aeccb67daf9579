// The fault matrix's program. Each row needs a link of its own, and the link is one per process,
// so a row runs in a child of this program (KV4720_FAULT_ROW names it). The tests CTest sees are
// one per place: each starts the rows of its place at once and waits for them, as the rows spend
// their time in the link's fixed sleeps.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "fault_matrix.h"
#include "platform/gui/fonts.h"
#include "rerun_log.h"
#include "sim_process.h"

extern char** environ;

namespace {

constexpr char kRowVariable[] = "KV4720_FAULT_ROW";
// The longest row (a download that fails at block 127 and is done again) takes about 20 s; a
// place ends within CTest's 300 s even when its rows are run again.
constexpr kv::e2e::Millis kPlaceLimit{240000};

std::string ownProgram() {
    std::vector<char> path(4096);
    const ssize_t n = readlink("/proc/self/exe", path.data(), path.size() - 1);
    return n > 0 ? std::string(path.data(), std::size_t(n)) : std::string();
}

std::string readWhole(const std::string& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A row's exit code when the machine made its link fail a step that got no fault: the trace
// shows the reply to that step after the end of the link's wait for it.
constexpr int kDisturbed = 3;
// A disturbance comes in bursts, when the machine is busiest; a row runs again until one run
// shows its fault.
constexpr int kAttempts = 5;
// What a row's child says when it is to be run again.
constexpr char kDisturbedLine[] = "disturbed: ";

// Why the row's run was disturbed, from its output.
std::string disturbance(const std::string& output) {
    const std::size_t at = output.find(kDisturbedLine);
    if (at == std::string::npos)
        return "(no reason given)";
    const std::size_t from = at + sizeof kDisturbedLine - 1;
    return output.substr(from, output.find('\n', from) - from);
}

// Rows of a place that run at once. A sanitized build is a few times slower: more rows at once
// would leave the link's fixed waits too short for a reply. GCC names its sanitizers with macros,
// clang 14 only through __has_feature.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define KV4720_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define KV4720_SANITIZED 1
#endif
#endif
#ifdef KV4720_SANITIZED
constexpr int kAtOnce = 3;
#else
constexpr int kAtOnce = 9;
#endif

class PlaceRows : public testing::Test {
  public:
    explicit PlaceRows(const faults::Place& place) : place_(place) {}

    void TestBody() override {
        kv::e2e::TempFolder logs("kv4720-faults");
        ASSERT_TRUE(logs.ok());
        const std::string program = ownProgram();
        ASSERT_FALSE(program.empty());
        std::vector<std::string> environment;
        for (char** e = environ; *e; ++e)
            environment.emplace_back(*e);

        struct Running {
            std::string row;
            std::string log;
            int attempts = 0;
            kv::e2e::ChildProcess child;
            bool started = false;
            bool done = false;
        };
        const auto start = [&](Running& r) {
            ++r.attempts;
            r.started = true;
            kv::e2e::SpawnOptions spawn;
            spawn.args = {program};
            spawn.environment = environment;
            std::string row = kRowVariable;
            row += '=';
            row += r.row;
            spawn.environment->push_back(std::move(row));
            spawn.outputFile = r.log + "." + std::to_string(r.attempts);
            return r.child.start(spawn);
        };
        std::vector<std::unique_ptr<Running>> rows;
        for (const faults::Fault& fault : faults::kFaults) {
            auto r = std::make_unique<Running>();
            r->row = faults::rowName({&place_, &fault});
            r->log = logs.file(fault.name);
            rows.push_back(std::move(r));
        }
        const auto deadline = std::chrono::steady_clock::now() + kPlaceLimit;
        for (std::size_t left = rows.size(); left > 0;) {
            int running = 0;
            for (auto& r : rows)
                running += r->started && !r->done;
            for (auto& r : rows) {
                if (!r->started && running < kAtOnce) {
                    ASSERT_TRUE(start(*r)) << r->row;
                    ++running;
                }
                if (!r->started || r->done)
                    continue;
                const std::optional<int> status = r->child.waitExit(kv::e2e::Millis(0));
                const bool late = std::chrono::steady_clock::now() > deadline;
                if (!status && !late)
                    continue;
                const std::string log = r->log + "." + std::to_string(r->attempts);
                const int code = status && WIFEXITED(*status) ? WEXITSTATUS(*status) : -1;
                if (code == kDisturbed && r->attempts < kAttempts) {
                    const std::string why = disturbance(readWhole(log));
                    std::printf("%s: run again after attempt %d: %s\n", r->row.c_str(), r->attempts,
                                why.c_str());
                    kv::e2e::noteRowRunAgain(r->row, r->attempts, why);
                    if (start(*r))
                        continue;
                }
                r->done = true;
                --left;
                const std::string output = readWhole(log);
                if (!status)
                    r->child.stop();
                EXPECT_EQ(code, 0) << r->row
                                   << (!status              ? " did not end in time"
                                       : code == kDisturbed ? " was disturbed every time"
                                                            : " failed")
                                   << "; its output:\n"
                                   << output;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

  private:
    const faults::Place& place_;
};

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    kv::registerClassLibraryFonts();
    testing::InitGoogleTest(&argc, argv);

    if (const char* name = std::getenv(kRowVariable)) {
        const std::optional<faults::Row> row = faults::rowNamed(name);
        if (!row) {
            std::fprintf(stderr, "no row %s\n", name);
            return 2;
        }
        faults::registerRow(*row);
        GTEST_FLAG_SET(filter, "FaultRow.*");
        // A recorded failure fails the row, disturbed or not.
        const int result = RUN_ALL_TESTS();
        return result == 0 && !faults::rowDisturbance().empty() ? kDisturbed : result;
    } else {
        for (const faults::Place& place : faults::kPlaces)
            testing::RegisterTest("FaultMatrix", place.name, nullptr, nullptr, __FILE__, __LINE__,
                                  [&place]() -> testing::Test* { return new PlaceRows(place); });
    }
    return RUN_ALL_TESTS();
}
