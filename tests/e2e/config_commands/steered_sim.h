// r4720-sim as a child process with its control FIFO and its request trace: the test plants
// bytes in the emulated unit through the FIFO and reads what the unit was sent from the trace
// (the simulator's standard error). Every wait is a poll with a deadline.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

class SteeredSim {
  public:
    // Starts the simulator with its files in `folder`; ok() tells whether it said "ready".
    SteeredSim(const std::string& program, const std::string& folder)
        : link_(folder + "/tty"), control_(folder + "/control"), trace_(folder + "/trace") {
        int out[2];
        if (pipe2(out, O_CLOEXEC) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, trace_.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        std::vector<std::string> args{program, "--link", link_, "--control", control_, "--verbose"};
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        const int rc = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        stdout_ = out[0];
        if (rc != 0) {
            pid_ = -1;
            return;
        }
        ok_ = waitForLine("ready " + link_);
        if (ok_) {
            // The simulator holds the FIFO open for reading, so this does not wait.
            controlFd_ = open(control_.c_str(), O_WRONLY | O_CLOEXEC);
            ok_ = controlFd_ >= 0;
        }
    }

    ~SteeredSim() {
        if (controlFd_ >= 0)
            close(controlFd_);
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        if (stdout_ >= 0)
            close(stdout_);
    }

    SteeredSim(const SteeredSim&) = delete;
    SteeredSim& operator=(const SteeredSim&) = delete;

    bool ok() const { return ok_; }
    const std::string& link() const { return link_; }

    // One control line, such as "set config 0 c0b501".
    bool send(const std::string& line) {
        const std::string text = line + "\n";
        std::size_t done = 0;
        while (done < text.size()) {
            const ssize_t n = write(controlFd_, text.data() + done, text.size() - done);
            if (n <= 0)
                return false;
            done += std::size_t(n);
        }
        return true;
    }

    // The requests the unit received so far, one per "<-" line of the trace, as bytes.
    std::vector<std::vector<std::uint8_t>> requests() const {
        std::vector<std::vector<std::uint8_t>> out;
        std::ifstream in(trace_);
        for (std::string line; std::getline(in, line);) {
            if (line.rfind("<-", 0) != 0)
                continue;
            std::istringstream bytes(line.substr(2));
            std::vector<std::uint8_t> request;
            for (std::string hex; bytes >> hex;)
                request.push_back(static_cast<std::uint8_t>(std::stoul(hex, nullptr, 16)));
            out.push_back(std::move(request));
        }
        return out;
    }

  private:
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
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                return false;
            pollfd p{stdout_, POLLIN, 0};
            if (poll(&p, 1, static_cast<int>(left.count())) <= 0)
                return false;
            char buffer[256];
            const ssize_t n = read(stdout_, buffer, sizeof buffer);
            if (n <= 0)
                return false;
            pending_.append(buffer, static_cast<std::size_t>(n));
        }
    }

    std::string link_;
    std::string control_;
    std::string trace_;
    pid_t pid_ = -1;
    int stdout_ = -1;
    int controlFd_ = -1;
    bool ok_ = false;
    std::string pending_;
};
