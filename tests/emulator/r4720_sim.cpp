// r4720-sim --link PATH [--player] [--control FIFO] [--verbose]
// Serves an emulated R4720 master (or, with --player, a VRAX4720 message player) on a
// pseudo-terminal whose slave side PATH points to. SIGUSR1 unplugs the unit (the pty goes, and
// so does PATH), SIGUSR2 plugs it in again; SIGTERM and SIGINT end it, and so does the end of
// the process that started it (a test that crashed leaves no simulator behind).
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/signalfd.h>
#include <sys/stat.h>
#include <sys/timerfd.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <sys/ioctl.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "emulator.h"
#include "request_splitter.h"
#include "sim_control.h"

namespace {

using kv::emu::Unit;

// Beyond this the client is not reading: the rest is dropped, as a chip's full buffer would.
constexpr std::size_t kMaxOutput = 64 * 1024;
// The part of a reply held behind an echo goes out once the client has read the echo. Bytes
// written to the pty reach the client's queue a moment later, and a quick client may read them
// before the queue is seen holding them: unseen that long, they count as read.
constexpr auto kHeldUnseenLimit = std::chrono::milliseconds(20);
constexpr int kHeldPollMs = 1;
// A traced reply is timed when it has reached the client's queue, where the link looks for it at
// the end of its wait: the kernel moves what the unit writes there in a work of its own, which a
// busy machine runs late. Beyond the link's longest wait a later time shows nothing more.
constexpr int kDeliveryLimitMs = 1100;

struct Options {
    std::string link;
    std::string control;
    bool player = false;
    bool verbose = false;
};

void usage() {
    std::fprintf(stderr, "usage: r4720-sim --link PATH [--player] [--control FIFO] [--verbose]\n");
}

bool parseOptions(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--link" && i + 1 < argc)
            o.link = argv[++i];
        else if (a == "--control" && i + 1 < argc)
            o.control = argv[++i];
        else if (a == "--player")
            o.player = true;
        else if (a == "--verbose")
            o.verbose = true;
        else
            return false;
    }
    return !o.link.empty();
}

void fail(const char* what) {
    std::fprintf(stderr, "r4720-sim: %s: %s\n", what, std::strerror(errno));
    std::exit(1);
}

double monotonicMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// A request or reply of the trace, after a line with the time it was taken or sent: "@ " and
// the milliseconds of the system's monotonic clock (comparable with the client's).
void dump(const char* arrow, const std::vector<std::uint8_t>& bytes, double atMs) {
    // One write per entry: standard error is unbuffered.
    std::string text(64 + 3 * bytes.size(), '\0');
    int n = std::snprintf(text.data(), text.size(), "@ %.3f\n%s", atMs, arrow);
    for (std::uint8_t b : bytes)
        n += std::snprintf(text.data() + n, text.size() - std::size_t(n), " %02X", b);
    text.resize(std::size_t(n));
    text += '\n';
    std::fwrite(text.data(), 1, text.size(), stderr);
}

// Points `link` at `target`, replacing an earlier link in one step.
bool pointLink(const std::string& link, const std::string& target) {
    const std::string temporary = link + ".new" + std::to_string(getpid());
    unlink(temporary.c_str());
    if (symlink(target.c_str(), temporary.c_str()) != 0)
        return false;
    if (rename(temporary.c_str(), link.c_str()) != 0) {
        unlink(temporary.c_str());
        return false;
    }
    return true;
}

// The unit's end of the line while it is plugged in.
class Pty {
  public:
    bool open(const std::string& link) {
        master_ = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0)
            return false;
        const char* name = ptsname(master_);
        if (!name)
            return false;
        termios t{};
        if (tcgetattr(master_, &t) != 0)
            return false;
        cfmakeraw(&t);
        if (tcsetattr(master_, TCSANOW, &t) != 0)
            return false;
        // Held open so that the master side sees no hang-up while no client has the line open.
        slave_ = ::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (slave_ < 0)
            return false;
        return pointLink(link, name);
    }
    void close(const std::string& link) {
        unlink(link.c_str());
        if (master_ >= 0)
            ::close(master_);
        if (slave_ >= 0)
            ::close(slave_);
        master_ = slave_ = -1;
        output_.clear();
        held_.clear();
        splitter_ = {};
    }
    bool isOpen() const { return master_ >= 0; }
    int fd() const { return master_; }
    bool wantsWrite() const { return !output_.empty(); }
    // How long the main loop may sleep: briefly while a held part waits for the client's read.
    int pollTimeoutMs() const { return held_.empty() ? -1 : kHeldPollMs; }

    // False when a request pulled the unit out (an injected unplug): the caller unplugs it.
    bool serve(Unit& unit, bool verbose) {
        std::uint8_t buffer[4096];
        for (;;) {
            const ssize_t n = read(master_, buffer, sizeof buffer);
            if (n <= 0)
                break;  // EAGAIN, or EIO while no client holds the line
            for (const auto& request : splitter_.feed({buffer, std::size_t(n)})) {
                const double arrived = monotonicMs();
                Unit::Reply reply = unit.respond(request);
                if (reply.unplug) {
                    if (verbose)
                        dump("<-", request, arrived);
                    flush();
                    return false;
                }
                if (!held_.empty()) {
                    // Behind a held part every later reply waits too, in its order.
                    held_.insert(held_.end(), reply.now.begin(), reply.now.end());
                    held_.insert(held_.end(), reply.afterRead.begin(), reply.afterRead.end());
                } else {
                    queue(reply.now);
                    if (!reply.afterRead.empty()) {
                        held_ = std::move(reply.afterRead);
                        heldSince_ = std::chrono::steady_clock::now();
                        heldSeen_ = false;
                    }
                }
                // The reply goes out before the trace is written: the client reads it after a
                // fixed wait.
                flush();
                if (verbose) {
                    const double sent = reply.now.empty() ? monotonicMs() : deliveredAt();
                    dump("<-", request, arrived);
                    dump("->", reply.now, sent);
                }
            }
        }
        flush();
        return true;
    }
    // Sends the held part once what went before it has left the client's queue.
    void releaseHeld(bool verbose) {
        if (held_.empty() || !output_.empty())
            return;
        int waiting = 0;
        if (ioctl(slave_, FIONREAD, &waiting) != 0)
            return;
        if (waiting > 0) {
            heldSeen_ = true;
            return;
        }
        if (!heldSeen_ && std::chrono::steady_clock::now() - heldSince_ < kHeldUnseenLimit)
            return;
        queue(held_);
        flush();
        if (verbose)
            dump("->", held_, monotonicMs());
        held_.clear();
    }
    // When what was written has reached the client's queue (its side of the line has bytes to
    // read), or the client has written again: then it has read the reply, or given up on it.
    double deliveredAt() const {
        pollfd fds[2] = {{slave_, POLLIN, 0}, {master_, POLLIN, 0}};
        poll(fds, 2, kDeliveryLimitMs);
        return monotonicMs();
    }
    void flush() {
        while (!output_.empty()) {
            const ssize_t n = write(master_, output_.data(), output_.size());
            if (n <= 0)
                return;
            output_.erase(output_.begin(), output_.begin() + n);
        }
    }

  private:
    void queue(const std::vector<std::uint8_t>& bytes) {
        if (output_.size() + bytes.size() <= kMaxOutput)
            output_.insert(output_.end(), bytes.begin(), bytes.end());
    }

    int master_ = -1;
    int slave_ = -1;
    std::vector<std::uint8_t> output_;
    std::vector<std::uint8_t> held_;
    std::chrono::steady_clock::time_point heldSince_;
    bool heldSeen_ = false;
    kv::emu::RequestSplitter splitter_;
};

void say(const char* word, const std::string& link) {
    std::printf("%s %s\n", word, link.c_str());
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parseOptions(argc, argv, options)) {
        usage();
        return 2;
    }
    // A unit answers in its own time, not in that of a busy PC: the emulator asks to run ahead
    // of ordinary processes, so that its replies are there when the link's fixed waits end. Only
    // a privileged user may; anyone else's emulator runs as it is.
    setpriority(PRIO_PROCESS, 0, -10);
    struct stat st {};
    if (lstat(options.link.c_str(), &st) == 0 && !S_ISLNK(st.st_mode)) {
        std::fprintf(stderr, "r4720-sim: %s exists and is not a symbolic link\n",
                     options.link.c_str());
        return 1;
    }

    sigset_t signals;
    sigemptyset(&signals);
    for (int s : {SIGTERM, SIGINT, SIGUSR1, SIGUSR2})
        sigaddset(&signals, s);
    if (sigprocmask(SIG_BLOCK, &signals, nullptr) != 0)
        fail("sigprocmask");
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    const int signalFd = signalfd(-1, &signals, SFD_CLOEXEC | SFD_NONBLOCK);
    if (signalFd < 0)
        fail("signalfd");

    const int timerFd = timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC | TFD_NONBLOCK);
    const itimerspec second{{1, 0}, {1, 0}};
    if (timerFd < 0 || timerfd_settime(timerFd, 0, &second, nullptr) != 0)
        fail("timerfd");

    int controlFd = -1;
    bool madeFifo = false;
    std::string controlLine;
    if (!options.control.empty()) {
        madeFifo = mkfifo(options.control.c_str(), 0600) == 0;
        if (!madeFifo && errno != EEXIST)
            fail("mkfifo");
        // Opened for writing too, so that the FIFO never reads as ended between two writers.
        controlFd = open(options.control.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        if (controlFd < 0)
            fail("open control FIFO");
    }

    Unit unit(options.player ? kv::emu::UnitKind::Player : kv::emu::UnitKind::Master);
    Pty pty;
    const auto plugIn = [&] {
        if (pty.isOpen())
            return;
        if (!pty.open(options.link))
            fail("pseudo-terminal");
        say("ready", options.link);
    };
    const auto unplug = [&] {
        if (!pty.isOpen())
            return;
        pty.close(options.link);
        say("unplugged", options.link);
    };
    plugIn();

    for (bool running = true; running;) {
        std::vector<pollfd> fds{{signalFd, POLLIN, 0}, {timerFd, POLLIN, 0}};
        if (controlFd >= 0)
            fds.push_back({controlFd, POLLIN, 0});
        const std::size_t ptyAt = fds.size();
        if (pty.isOpen())
            fds.push_back({pty.fd(), short(POLLIN | (pty.wantsWrite() ? POLLOUT : 0)), 0});
        if (poll(fds.data(), fds.size(), pty.isOpen() ? pty.pollTimeoutMs() : -1) < 0) {
            if (errno == EINTR)
                continue;
            fail("poll");
        }
        if (fds[0].revents & POLLIN) {
            signalfd_siginfo info{};
            while (read(signalFd, &info, sizeof info) == ssize_t(sizeof info)) {
                if (info.ssi_signo == SIGUSR1)
                    unplug();
                else if (info.ssi_signo == SIGUSR2)
                    plugIn();
                else
                    running = false;
            }
        }
        if (fds[1].revents & POLLIN) {
            std::uint64_t ticks = 0;
            if (read(timerFd, &ticks, sizeof ticks) == ssize_t(sizeof ticks))
                unit.advanceClock(int(ticks));
        }
        if (controlFd >= 0 && (fds[2].revents & POLLIN)) {
            char buffer[512];
            const ssize_t n = read(controlFd, buffer, sizeof buffer);
            if (n > 0)
                controlLine.append(buffer, std::size_t(n));
            for (std::size_t end; (end = controlLine.find('\n')) != std::string::npos;) {
                std::string error;
                switch (kv::emu::applyControl(unit, controlLine.substr(0, end), error)) {
                    case kv::emu::ControlAction::Unplug:
                        unplug();
                        break;
                    case kv::emu::ControlAction::Plug:
                        plugIn();
                        break;
                    case kv::emu::ControlAction::Error:
                        std::fprintf(stderr, "r4720-sim: %s\n", error.c_str());
                        break;
                    case kv::emu::ControlAction::Done:
                        break;
                }
                controlLine.erase(0, end + 1);
            }
        }
        // The pty may have been closed by a signal or a control line above.
        if (running && pty.isOpen() && ptyAt < fds.size() && fds[ptyAt].fd == pty.fd()) {
            if ((fds[ptyAt].revents & POLLIN) && !pty.serve(unit, options.verbose))
                unplug();
            if (pty.isOpen() && (fds[ptyAt].revents & POLLOUT))
                pty.flush();
        }
        if (running && pty.isOpen())
            pty.releaseHeld(options.verbose);
    }
    pty.close(options.link);
    if (madeFifo)
        unlink(options.control.c_str());
    return 0;
}
