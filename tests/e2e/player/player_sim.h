// r4720-sim --player as a child process, with its request trace (--verbose, standard error) in a
// file and its control FIFO open for writing; the window's link reaches it through
// KV4720_DEVICE. Every wait is a poll with a deadline.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

// Declared so that posix_spawn can hand the test's own environment to the sim.
extern char** environ;

// Owns one sim child process: the constructor spawns it and waits for its ready line, and the
// destructor closes the FIFO, sends SIGTERM, reaps the child and closes the pipe. Copying is
// deleted so that only one object holds the pid and the descriptors.
class PlayerSim {
  public:
    PlayerSim(const std::string& program, const std::filesystem::path& folder)
        : link_(folder / "tty"), control_(folder / "control"), trace_(folder / "trace.txt") {
        // The child's standard output goes into this pipe, and the parent reads the ready and
        // unplugged lines from out[0].
        int out[2];
        if (pipe(out) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        // Opened in the child and truncated, so the trace holds only this run's frames.
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, trace_.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        std::vector<std::string> args{program,     "--link",    link_.string(),   "--player",
                                      "--verbose", "--control", control_.string()};
        // The argv pointers point into the strings in args, so args has to outlive the posix_spawn
        // call.
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        const int rc = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        // The parent closes its write end so that a read returns 0 once the child's output is
        // closed, and waitForLine then fails at once instead of waiting out its deadline.
        close(out[1]);
        stdout_ = out[0];
        // With pid_ at -1 the destructor sends no signal, and ok_ stays false.
        if (rc != 0) {
            pid_ = -1;
            return;
        }
        // The line must match exactly, including the link path, so a ready line for another path
        // does not count.
        ok_ = waitForLine("ready " + link_.string());
        if (ok_) {
            // The sim holds the FIFO open itself, so a non-blocking writer opens at once.
            controlFd_ = open(control_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            ok_ = controlFd_ >= 0;
        }
    }

    ~PlayerSim() {
        if (controlFd_ >= 0)
            close(controlFd_);
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            int status = 0;
            waitpid(pid_, &status, 0);
        }
        if (stdout_ >= 0)
            close(stdout_);
    }

    PlayerSim(const PlayerSim&) = delete;
    PlayerSim& operator=(const PlayerSim&) = delete;

    bool ok() const { return ok_; }
    std::string link() const { return link_.string(); }

    // Each command is one newline-terminated line, and a short write counts as failure.
    bool control(const std::string& line) {
        const std::string text = line + "\n";
        return write(controlFd_, text.data(), text.size()) == ssize_t(text.size());
    }
    // SIGUSR1 unplugs and SIGUSR2 plugs back in, and each counts as done only when the sim prints
    // the matching line within the default 10 s.
    bool unplug() { return kill(pid_, SIGUSR1) == 0 && waitForLine("unplugged " + link()); }
    bool plug() { return kill(pid_, SIGUSR2) == 0 && waitForLine("ready " + link()); }

    // The unstuffed payloads of the block writes (command 2) the sim received, in order.
    std::vector<std::vector<std::uint8_t>> blockWrites() const {
        std::vector<std::vector<std::uint8_t>> writes;
        std::ifstream in(trace_);
        // In each trace line the first word is the direction, and the rest are hex bytes.
        for (std::string line; std::getline(in, line);) {
            std::istringstream words(line);
            std::string arrow;
            words >> arrow;
            std::vector<std::uint8_t> frame;
            for (std::string hex; words >> hex;)
                frame.push_back(static_cast<std::uint8_t>(std::stoul(hex, nullptr, 16)));
            // Only frames the sim received ("<-") that start with C0 and carry command 2 are kept,
            // with the payload taken from byte 3 on; for example, "<- C0 02 00 41 B5 00" yields
            // the payload 41 C0.
            if (arrow != "<-" || frame.size() < 3 || frame[0] != 0xC0 || frame[1] != 2)
                continue;
            // A frame with a bad escape is dropped whole rather than kept truncated.
            if (auto payload = unstuff(frame, 3))
                writes.push_back(*payload);
        }
        return writes;
    }

  private:
    // B5 00 stands for C0 and B5 01 for B5 in a payload.
    static std::optional<std::vector<std::uint8_t>> unstuff(const std::vector<std::uint8_t>& in,
                                                            std::size_t from) {
        std::vector<std::uint8_t> out;
        for (std::size_t i = from; i < in.size(); ++i) {
            if (in[i] != 0xB5) {
                out.push_back(in[i]);
                continue;
            }
            // A trailing B5, or B5 followed by anything above 01, makes the payload invalid; for
            // example, 41 B5 02 returns nullopt.
            if (++i >= in.size() || in[i] > 1)
                return std::nullopt;
            out.push_back(in[i] == 0 ? 0xC0 : 0xB5);
        }
        return out;
    }

    // Lines that come before the wanted one are discarded, and anything after it stays in pending_
    // for the next call.
    bool waitForLine(const std::string& line,
                     std::chrono::milliseconds limit = std::chrono::seconds(10)) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        for (;;) {
            const std::size_t end = pending_.find('\n');
            if (end != std::string::npos) {
                const std::string got = pending_.substr(0, end);
                pending_.erase(0, end + 1);
                if (got == line)
                    return true;
                continue;
            }
            // The time left is recomputed on each pass, so the whole wait is bounded by limit
            // rather than each read.
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                return false;
            pollfd p{stdout_, POLLIN, 0};
            // A poll timeout or error fails the wait, and so does a read of 0 at end of file or a
            // read error.
            if (poll(&p, 1, static_cast<int>(left.count())) <= 0)
                return false;
            char buffer[256];
            const ssize_t n = read(stdout_, buffer, sizeof buffer);
            if (n <= 0)
                return false;
            pending_.append(buffer, static_cast<std::size_t>(n));
        }
    }

    std::filesystem::path link_, control_, trace_;
    pid_t pid_ = -1;
    int stdout_ = -1;
    int controlFd_ = -1;
    bool ok_ = false;
    // Bytes read but not yet split into lines, kept across calls.
    std::string pending_;
};
