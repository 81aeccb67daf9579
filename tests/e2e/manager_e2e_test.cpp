// The manager program from the outside: kv4720 runs offscreen in a folder of its own against
// r4720-sim, whose request trace (--verbose, on its standard error) shows what the manager asked.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Polls `condition` until it holds or `limit` has passed.
bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit = 15s) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        if (condition())
            return true;
        std::this_thread::sleep_for(20ms);
    }
    return condition();
}

class Child {
  public:
    Child() = default;
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    ~Child() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }

    // Starts `argv` in `dir` with `env`, standard error into `errFile`, standard output into a
    // pipe when `pipeOut` is set.
    bool start(std::vector<std::string> args, const fs::path& dir, std::vector<std::string> env,
               const fs::path& errFile, bool pipeOut) {
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (auto& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        int out[2] = {-1, -1};
        if (pipeOut && pipe2(out, O_CLOEXEC) != 0)
            return false;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errFile.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (pipeOut)
            posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        const int rc = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (pipeOut) {
            close(out[1]);
            out_ = out[0];
        }
        return rc == 0;
    }

    // Reads standard output until a line starts with `prefix`.
    bool waitLine(const std::string& prefix) {
        std::string line;
        char c = 0;
        while (read(out_, &c, 1) == 1) {
            if (c != '\n') {
                line += c;
                continue;
            }
            if (line.rfind(prefix, 0) == 0)
                return true;
            line.clear();
        }
        return false;
    }

    void signal(int sig) const { kill(pid_, sig); }

    // Waits for the end; the wait status, or -1 when it did not end within `limit`.
    int waitExit(std::chrono::milliseconds limit) {
        int status = -1;
        const bool ended = waitFor(
            [&] {
                const pid_t r = waitpid(pid_, &status, WNOHANG);
                return r == pid_;
            },
            limit);
        if (!ended)
            return -1;
        pid_ = -1;
        return status;
    }

  private:
    pid_t pid_ = -1;
    int out_ = -1;
};

// One request of the simulator's trace: command and index bytes.
struct Request {
    int command;
    int index;
};

std::vector<Request> requestsIn(const fs::path& log) {
    std::vector<Request> requests;
    std::ifstream in(log);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string arrow, start, command, index;
        if (!(words >> arrow >> start >> command >> index) || arrow != "<-" || start != "C0")
            continue;
        requests.push_back({std::stoi(command, nullptr, 16), std::stoi(index, nullptr, 16)});
    }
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
        char pattern[] = "/tmp/kv4720-e2e-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        link_ = dir_ / "device";
        simLog_ = dir_ / "sim.log";
        fs::create_directory(dir_ / "work");
    }
    void TearDown() override {
        manager_.reset();
        sim_.reset();
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    void startSim(bool player) {
        sim_ = std::make_unique<Child>();
        std::vector<std::string> args = {R4720_SIM_PROGRAM, "--link", link_.string(), "--verbose"};
        if (player)
            args.push_back("--player");
        ASSERT_TRUE(sim_->start(args, dir_, inheritedEnvironment(), simLog_, true));
        ASSERT_TRUE(sim_->waitLine("ready"));
    }

    void startManager() {
        manager_ = std::make_unique<Child>();
        std::vector<std::string> env = inheritedEnvironment();
        env.push_back("QT_QPA_PLATFORM=offscreen");
        env.push_back("KV4720_DEVICE=" + link_.string());
        ASSERT_TRUE(
            manager_->start({KV4720_PROGRAM}, dir_ / "work", env, dir_ / "kv4720.log", false));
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

    // Waits until an identification at or after request `from` is followed by `reads` reads.
    bool waitForPolling(std::size_t from, std::size_t reads) {
        return waitFor([&] {
            const auto r = requests();
            const int at = lastIdentify(r, from);
            return at >= 0 && readsAfter(r, at).size() >= reads;
        });
    }

    fs::path dir_, link_, simLog_;
    std::unique_ptr<Child> sim_, manager_;
};

TEST_F(ManagerE2E, IdentifiesPollsAndFindsTheMasterAgainAfterReplug) {
    startSim(false);
    startManager();
    ASSERT_TRUE(waitForPolling(0, 9)) << "no identification and status reads seen";
    {
        const auto r = requests();
        const std::vector<int> pages = readsAfter(r, lastIdentify(r));
        // Page 1 first, then seven reads of page 0 for each read of page 1.
        const std::vector<int> expected = {1, 0, 0, 0, 0, 0, 0, 0, 1};
        EXPECT_EQ(std::vector<int>(pages.begin(), pages.begin() + 9), expected);
    }
    // The first start wrote the user files into the manager's working folder.
    for (const char* file : {"KV4720.ini", "unit.txt", "zone.txt", "uscite.txt", "input.txt",
                             "musica.txt", "LEGAL.BIN"})
        EXPECT_TRUE(fs::exists(dir_ / "work" / file)) << file;

    sim_->signal(SIGUSR1);  // unplugged
    ASSERT_TRUE(waitFor([&] { return !fs::exists(fs::symlink_status(link_)); }));
    // Give the manager time to notice: its next read fails (no assertion on this time).
    std::this_thread::sleep_for(1s);
    const std::size_t beforeReplug = requests().size();
    sim_->signal(SIGUSR2);  // plugged in again
    ASSERT_TRUE(waitForPolling(beforeReplug, 2)) << "no new identification after the replug";
    {
        const auto r = requests();
        const std::vector<int> pages = readsAfter(r, lastIdentify(r, beforeReplug));
        EXPECT_EQ(pages.front(), 1);
    }

    manager_->signal(SIGTERM);
    const int status = manager_->waitExit(10s);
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
    ASSERT_TRUE(waitForPolling(0, 3));
    if (c.player) {
        // A message player is read as one block: page 1 of a master is never asked for.
        const auto r = requests();
        for (int page : readsAfter(r, lastIdentify(r)))
            EXPECT_EQ(page, 0);
    }
    manager_->signal(c.signal);
    const int status = manager_->waitExit(10s);
    ASSERT_NE(status, -1) << "kv4720 did not end";
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // Its device is closed: nothing more arrives.
    const std::size_t atExit = requests().size();
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(requests().size(), atExit);
}

INSTANTIATE_TEST_SUITE_P(Signals, ManagerEnds,
                         testing::Values(EndCase{false, SIGINT}, EndCase{true, SIGTERM},
                                         EndCase{false, SIGTERM}));

}  // namespace
