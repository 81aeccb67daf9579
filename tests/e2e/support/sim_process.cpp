/*
 * Spawns and ends the tests' child processes with posix_spawn: ChildProcess builds argv,
 * environment and file actions, can pipe the child's standard output back, and reads it line by
 * line, keeping any partial line for the next call. Every wait polls against a steady-clock
 * deadline, so none blocks past its limit. SimProcess turns SimOptions into the simulator's
 * command line, confirms unplug and plug through the lines the simulator prints, and writes
 * control lines to its FIFO through a descriptor opened on first use and closed when it stops.
 */
#include "sim_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <thread>
#include <utility>

extern char** environ;

namespace kv::e2e {

namespace {

using Clock = std::chrono::steady_clock;

// Clamped to 0 once the deadline has passed, since poll() with a negative timeout would wait
// without end.
int msLeft(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<Millis>(deadline - Clock::now());
    return left.count() > 0 ? int(left.count()) : 0;
}

// A null-terminated argv or envp array over `strings`; the pointers hold only while `strings` is
// neither changed nor destroyed, so callers keep their copies alive until posix_spawn returns.
std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> out;
    for (std::string& s : strings)
        out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

}  // namespace

TempFolder::TempFolder(const std::string& prefix) {
    std::string pattern = "/tmp/" + prefix + "-XXXXXX";
    // mkdtemp fills in the XXXXXX in place; on failure path_ stays empty and ok() reports false.
    if (mkdtemp(pattern.data()) != nullptr)
        path_ = pattern;
}

TempFolder::~TempFolder() {
    if (path_.empty())
        return;
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

bool ChildProcess::start(const SpawnOptions& options) {
    // A second start while a child runs, or one with no program, is refused.
    if (running() || options.args.empty())
        return false;
    std::vector<std::string> args = options.args;
    std::vector<char*> argv = pointers(args);
    std::vector<std::string> env = options.environment.value_or(std::vector<std::string>{});
    std::vector<char*> envp = pointers(env);

    int out[2] = {-1, -1};
    // The pipe is close-on-exec; the child keeps the write end only through the dup2 onto standard
    // output, since dup2 clears that flag on the new descriptor.
    if (options.pipeStdout && pipe2(out, O_CLOEXEC) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!options.directory.empty())
        posix_spawn_file_actions_addchdir_np(&actions, options.directory.c_str());
    if (!options.stderrFile.empty())
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, options.stderrFile.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (options.pipeStdout)
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    // File actions run in order, so this open of descriptor 1 replaces any pipe dup2 before it,
    // and the copy onto 2 replaces any stderrFile.
    if (!options.outputFile.empty()) {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, options.outputFile.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    }
    for (const int fd : options.closed)
        posix_spawn_file_actions_addclose(&actions, fd);
    // The child takes the signals the tests send it as a program started from a shell does,
    // whatever this test's runner ignores (nohup ignores SIGHUP).
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (const int sig : {SIGHUP, SIGINT, SIGTERM, SIGPIPE, SIGUSR1, SIGUSR2})
        sigaddset(&defaults, sig);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    // argv[0] is used as a path as given; posix_spawn does not search PATH.
    const int rc = posix_spawn(&pid_, argv[0], &actions, &attributes, argv.data(),
                               options.environment ? envp.data() : environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    // The parent closes its write end so that read() sees end of file once the child's copy is
    // gone.
    if (options.pipeStdout) {
        close(out[1]);
        stdout_ = out[0];
    }
    if (rc != 0) {
        // pid_ is reset so that running() reports nothing after a failed spawn.
        pid_ = -1;
        return false;
    }
    return true;
}

bool ChildProcess::signal(int sig) const {
    return pid_ > 0 && kill(pid_, sig) == 0;
}

std::string ChildProcess::nextLine(Millis limit) {
    const auto deadline = Clock::now() + limit;
    for (;;) {
        // A complete line already buffered comes first: pending_ "a\nb" returns "a" and keeps "b".
        if (const std::size_t end = pending_.find('\n'); end != std::string::npos) {
            std::string line = pending_.substr(0, end);
            pending_.erase(0, end + 1);
            return line;
        }
        if (stdout_ < 0)
            return "";
        pollfd p{stdout_, POLLIN, 0};
        const int ready = poll(&p, 1, msLeft(deadline));
        // A poll interrupted by a signal retries with the time still left.
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return "";
        char buffer[256];
        const ssize_t n = read(stdout_, buffer, sizeof buffer);
        // End of file or a read error ends the output just as a timeout does: "".
        if (n <= 0)
            return "";
        pending_.append(buffer, std::size_t(n));
    }
}

bool ChildProcess::waitForLine(const std::string& line, Millis limit) {
    const auto deadline = Clock::now() + limit;
    for (;;) {
        // Each read gets only what is left of the overall deadline; an empty printed line cannot
        // be told from a timeout, so it also ends the wait.
        const std::string got = nextLine(Millis(msLeft(deadline)));
        if (got == line)
            return true;
        if (got.empty())
            return false;
    }
}

std::optional<int> ChildProcess::waitExit(Millis limit) {
    if (pid_ <= 0)
        return std::nullopt;
    const auto deadline = Clock::now() + limit;
    for (;;) {
        int status = 0;
        // WNOHANG checks without blocking; the 5 ms sleep bounds how late an exit is seen.
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            return status;
        }
        if (Clock::now() >= deadline)
            return std::nullopt;
        std::this_thread::sleep_for(Millis(5));
    }
}

bool ChildProcess::stop(Millis limit) {
    bool ended = true;
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        // A child still there after `limit` is killed and reaped with a blocking waitpid, which
        // SIGKILL keeps short.
        if (!waitExit(limit)) {
            ended = false;
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
    }
    // The output pipe is closed even when no process ran, so a later nextLine() returns "" at
    // once.
    if (stdout_ >= 0) {
        close(stdout_);
        stdout_ = -1;
    }
    return ended;
}

SimProcess::SimProcess(const std::string& program, SimOptions options)
    : options_(std::move(options)) {
    SpawnOptions spawn;
    // Arguments go in a fixed order: the link, --player, --verbose, --control, then the extra
    // arguments last.
    spawn.args = {program, "--link", options_.link_};
    if (options_.player_)
        spawn.args.push_back("--player");
    if (!options_.trace_.empty()) {
        spawn.args.push_back("--verbose");
        // The trace goes to the simulator's standard error, so that file is the trace.
        spawn.stderrFile = options_.trace_;
    }
    if (!options_.control_.empty())
        spawn.args.insert(spawn.args.end(), {"--control", options_.control_});
    spawn.args.insert(spawn.args.end(), options_.extra_.begin(), options_.extra_.end());
    // Always piped: ready() and unplug() wait for lines the simulator prints.
    spawn.pipeStdout = true;
    // A failed start is not reported here; started() tells it.
    child_.start(spawn);
}

SimProcess::~SimProcess() {
    stop();
}

bool SimProcess::unplug() {
    // The signal alone does not prove the unplug; the "unplugged LINK" line does.
    return signal(SIGUSR1) && child_.waitForLine("unplugged " + link());
}

bool SimProcess::plug() {
    // Plugging back in is confirmed when the simulator prints "ready LINK" again.
    return signal(SIGUSR2) && ready();
}

bool SimProcess::control(const std::string& line, Millis limit) {
    if (controlFd_ < 0) {
        // The simulator holds its FIFO open for reading, so this opens at once.
        controlFd_ = open(options_.control_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        // With no reader, a non-blocking open for writing fails (ENXIO) and this returns false;
        // the next call tries to open again.
        if (controlFd_ < 0)
            return false;
    }
    const auto deadline = Clock::now() + limit;
    const std::string text = line + "\n";
    // Writes may be partial; `done` counts the bytes taken so far and the loop goes on from there.
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t n = write(controlFd_, text.data() + done, text.size() - done);
        if (n > 0) {
            done += std::size_t(n);
            continue;
        }
        // EAGAIN (FIFO full) and EINTR fall through to wait for room; any other error gives up.
        if (n < 0 && errno != EAGAIN && errno != EINTR)
            return false;
        // The FIFO is full until the simulator reads on.
        pollfd p{controlFd_, POLLOUT, 0};
        // Gives up once the deadline has passed before room came.
        if (msLeft(deadline) == 0 || poll(&p, 1, msLeft(deadline)) < 0)
            return false;
    }
    return true;
}

bool SimProcess::stop(Millis limit) {
    // The FIFO's write end is closed before the child is stopped.
    if (controlFd_ >= 0) {
        close(controlFd_);
        controlFd_ = -1;
    }
    return child_.stop(limit);
}

}  // namespace kv::e2e
