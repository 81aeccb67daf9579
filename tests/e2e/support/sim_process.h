// Child processes of the end-to-end tests, r4720-sim above all: spawned with posix_spawn, their
// printed lines read with a deadline, ended with SIGTERM and, when that does not end them in
// time, SIGKILL. Every wait is a poll with a deadline.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kv::e2e {

using Millis = std::chrono::milliseconds;

// How long a child may take to print an expected line.
inline constexpr Millis kLineLimit{10000};
// How long a child may take to end on SIGTERM before it is killed.
inline constexpr Millis kStopLimit{5000};

// A fresh folder /tmp/PREFIX-XXXXXX, removed with all it holds.
class TempFolder {
  public:
    explicit TempFolder(const std::string& prefix = "kv4720-e2e");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    bool ok() const { return !path_.empty(); }
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};

struct SpawnOptions {
    std::vector<std::string> args;                        // args[0]: the program's path
    std::string directory;                                // working folder; empty: ours
    std::optional<std::vector<std::string>> environment;  // "NAME=value" entries; none: ours
    std::string stderrFile;                               // standard error, truncated; empty: ours
    bool pipeStdout = false;                              // read with nextLine()
    // Standard output and error together into this file, truncated (not with the two above).
    std::string outputFile = {};
    // Descriptors closed in the child, as a shell's "2>&-" closes them.
    std::vector<int> closed = {};
};

class ChildProcess {
  public:
    ChildProcess() = default;
    ~ChildProcess() { stop(); }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool start(const SpawnOptions& options);
    bool running() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }
    bool signal(int sig) const;

    // The next line printed on standard output, or "" when none comes within `limit` (or the
    // output has ended).
    std::string nextLine(Millis limit = kLineLimit);
    // Skips printed lines until `line` comes; false when it does not within `limit`.
    bool waitForLine(const std::string& line, Millis limit = kLineLimit);

    // The wait status once the child has ended, or none when it has not within `limit`.
    std::optional<int> waitExit(Millis limit);
    // SIGTERM, then SIGKILL when the child has not ended within `limit`; false when it had to
    // be killed. True at once when nothing runs.
    bool stop(Millis limit = kStopLimit);

  private:
    pid_t pid_ = -1;
    int stdout_ = -1;
    std::string pending_;
};

// How r4720-sim is started: SimOptions(link).player().trace(file).control(fifo).
class SimOptions {
  public:
    // `link`: the path that is to point to the served pseudo-terminal.
    explicit SimOptions(std::string link) : link_(std::move(link)) {}
    // --player: a message player in place of a master.
    SimOptions& player(bool on = true) {
        player_ = on;
        return *this;
    }
    // --verbose, with its standard error into `file`.
    SimOptions& trace(std::string file) {
        trace_ = std::move(file);
        return *this;
    }
    // --control FIFO.
    SimOptions& control(std::string fifo) {
        control_ = std::move(fifo);
        return *this;
    }
    // Further arguments, as given.
    SimOptions& extra(std::vector<std::string> args) {
        extra_ = std::move(args);
        return *this;
    }

  private:
    friend class SimProcess;
    std::string link_;
    bool player_ = false;
    std::string trace_;
    std::string control_;
    std::vector<std::string> extra_;
};

// r4720-sim as a child. It prints "ready LINK" once the unit is plugged in and "unplugged
// LINK" once it is out; SIGUSR1 unplugs it, SIGUSR2 plugs it in again.
class SimProcess {
  public:
    // Spawns the simulator and waits for nothing: ready() waits for its first line.
    SimProcess(const std::string& program, SimOptions options);
    ~SimProcess();
    SimProcess(const SimProcess&) = delete;
    SimProcess& operator=(const SimProcess&) = delete;

    bool started() const { return child_.running(); }
    pid_t pid() const { return child_.pid(); }
    const std::string& link() const { return options_.link_; }
    const std::string& trace() const { return options_.trace_; }

    bool ready(Millis limit = kLineLimit) { return child_.waitForLine("ready " + link(), limit); }
    bool unplug();
    bool plug();
    // Writes one line, such as "set config 0 c0b501", to the control FIFO.
    bool control(const std::string& line, Millis limit = kLineLimit);

    std::string nextLine(Millis limit = kLineLimit) { return child_.nextLine(limit); }
    bool signal(int sig) const { return child_.signal(sig); }
    std::optional<int> waitExit(Millis limit = kStopLimit) { return child_.waitExit(limit); }
    bool stop(Millis limit = kStopLimit);

  private:
    SimOptions options_;
    ChildProcess child_;
    int controlFd_ = -1;
};

}  // namespace kv::e2e
