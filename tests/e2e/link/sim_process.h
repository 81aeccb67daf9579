// r4720-sim as a child process serving a pseudo-terminal at a link path in a fresh temporary
// folder; the link reaches it through KV4720_DEVICE. Every wait is a poll with a deadline.
#pragma once

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

extern char** environ;

// Owns the simulator child, the read end of its stdout pipe and the temporary folder, and releases
// all three in the destructor; copying would release them twice.
class SimProcess {
  public:
    // Starts the simulator; ok() tells whether it said "ready".
    SimProcess(const std::string& program, bool player) {
        // mkdtemp rewrites the trailing XXXXXX in place, so the template must be a writable array.
        char folder[] = "/tmp/kv4720-link-XXXXXX";
        if (mkdtemp(folder) == nullptr) {
            return;
        }
        folder_ = folder;
        link_ = folder_ + "/tty";
        int out[2];
        if (pipe(out) != 0) {
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        // The child gets the pipe's write end as stdout and does not keep the read end open.
        posix_spawn_file_actions_addclose(&actions, out[0]);
        std::vector<std::string> args{program, "--link", link_};
        if (player) {
            args.push_back("--player");
        }
        // The argv pointers point into the strings in args, which must outlive posix_spawn.
        std::vector<char*> argv;
        for (std::string& a : args) {
            argv.push_back(a.data());
        }
        argv.push_back(nullptr);
        const int rc = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        // Closing the parent's write end lets a read return 0 once the child exits, so waitForLine
        // stops early instead of waiting out its limit.
        close(out[1]);
        stdout_ = out[0];
        if (rc != 0) {
            // With pid_ at -1 the destructor sends no signal; ok_ stays false.
            pid_ = -1;
            return;
        }
        ok_ = waitForLine("ready " + link_);
    }

    ~SimProcess() {
        // SIGTERM, then a blocking waitpid, so no zombie remains.
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            int status = 0;
            waitpid(pid_, &status, 0);
        }
        if (stdout_ >= 0) {
            close(stdout_);
        }
        if (!folder_.empty()) {
            // The link is removed first, because rmdir only removes an empty folder.
            unlink(link_.c_str());
            rmdir(folder_.c_str());
        }
    }

    SimProcess(const SimProcess&) = delete;
    SimProcess& operator=(const SimProcess&) = delete;

    bool ok() const { return ok_; }
    const std::string& link() const { return link_; }

    // SIGUSR1 and SIGUSR2 each succeed only when the simulator answers with the matching line for
    // this link.
    bool unplug() { return kill(pid_, SIGUSR1) == 0 && waitForLine("unplugged " + link_); }
    bool plug() { return kill(pid_, SIGUSR2) == 0 && waitForLine("ready " + link_); }

  private:
    // Reads until a whole line equals `line`. Earlier lines are discarded, and bytes after the
    // match stay in pending_ for the next call. One deadline covers every poll. A timeout, a poll
    // error, end of file or a read error gives false.
    bool waitForLine(const std::string& line,
                     std::chrono::milliseconds limit = std::chrono::seconds(10)) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        for (;;) {
            const std::size_t end = pending_.find('\n');
            if (end != std::string::npos) {
                const std::string got = pending_.substr(0, end);
                pending_.erase(0, end + 1);
                if (got == line) {
                    return true;
                }
                continue;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) {
                return false;
            }
            pollfd p{stdout_, POLLIN, 0};
            if (poll(&p, 1, static_cast<int>(left.count())) <= 0) {
                return false;
            }
            char buffer[256];
            const ssize_t n = read(stdout_, buffer, sizeof buffer);
            if (n <= 0) {
                return false;
            }
            pending_.append(buffer, static_cast<std::size_t>(n));
        }
    }

    pid_t pid_ = -1;
    int stdout_ = -1;
    bool ok_ = false;
    std::string folder_;
    std::string link_;
    std::string pending_;
};
