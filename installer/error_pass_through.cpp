#include "installer/error_pass_through.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <cerrno>
#include <ctime>
#include <string>

namespace {

// SIGPIPE held back on this thread while it writes, and taken if the write raised it: a reader
// that went away ends the write, not the installer.
class PipeSignalHeld {
  public:
    PipeSignalHeld() {
        sigemptyset(&pipe_);
        sigaddset(&pipe_, SIGPIPE);
        sigset_t pending;
        sigpending(&pending);
        // One pending already is not this write's to take.
        alreadyPending_ = sigismember(&pending, SIGPIPE) == 1;
        pthread_sigmask(SIG_BLOCK, &pipe_, &previous_);
    }
    ~PipeSignalHeld() {
        if (broken && !alreadyPending_) {
            const timespec none{};
            while (sigtimedwait(&pipe_, nullptr, &none) < 0 && errno == EINTR) {
            }
        }
        pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
    }
    PipeSignalHeld(const PipeSignalHeld&) = delete;
    PipeSignalHeld& operator=(const PipeSignalHeld&) = delete;

    bool broken = false;

  private:
    sigset_t pipe_{};
    sigset_t previous_{};
    bool alreadyPending_ = false;
};

}  // namespace

ErrorPassThrough::ErrorPassThrough(int target) {
    struct stat info {};
    if (::fstat(target, &info) != 0)
        return;  // closed: nothing to pass on to
    if (S_ISREG(info.st_mode)) {
        fd_ = target;
        return;
    }
    // A description of its own, through the process's view of the open file: a socket has none.
    const std::string self = "/proc/self/fd/" + std::to_string(target);
    fd_ = ::open(self.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd_ >= 0) {
        own_ = true;
    } else if (S_ISSOCK(info.st_mode)) {
        fd_ = target;
        socket_ = true;
    }
}

ErrorPassThrough::~ErrorPassThrough() {
    if (own_)
        ::close(fd_);
}

void ErrorPassThrough::pass(const char* data, std::size_t size) {
    if (fd_ < 0)
        return;
    PipeSignalHeld held;
    while (size > 0) {
        const ssize_t n = socket_ ? ::send(fd_, data, size, MSG_DONTWAIT | MSG_NOSIGNAL)
                                  : ::write(fd_, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            held.broken = n < 0 && errno == EPIPE;
            return;  // full, or gone: the rest is dropped
        }
        data += n;
        size -= std::size_t(n);
    }
}
