// A serial tty as the FTDI device. The descriptor stays non-blocking and waits go through poll,
// so a read of what is queued never waits and the time-outs bound every other wait.
//
// Observed on a pseudo-terminal whose other side has closed: FIONREAD and tcflush fail with EIO
// and read returns 0; so purge doubles as the presence test, as on the real driver.
#include "platform/core/device/ftd2xx_tty.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "platform/core/device/ftd2xx_codes.h"

namespace kv {
namespace {

using Clock = std::chrono::steady_clock;

// Milliseconds left until `deadline`, never negative.
int msLeft(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

class TtyDevice final : public DeviceBackend {
  public:
    explicit TtyDevice(int fd) : fd_(fd) {}
    ~TtyDevice() override { ::close(fd_); }
    TtyDevice(const TtyDevice&) = delete;
    TtyDevice& operator=(const TtyDevice&) = delete;

    std::uint32_t reset() override {
        // No chip to reset: empty both queues while the line is healthy.
        return ::tcflush(fd_, TCIOFLUSH) == 0 ? FT_OK : FT_IO_ERROR;
    }

    std::uint32_t setTimeouts(std::uint32_t readMs, std::uint32_t writeMs) override {
        readTimeoutMs_ = readMs;
        writeTimeoutMs_ = writeMs;
        return FT_OK;
    }

    std::uint32_t purge(std::uint32_t mask) override {
        const bool rx = (mask & FT_PURGE_RX) != 0;
        const bool tx = (mask & FT_PURGE_TX) != 0;
        if (!rx && !tx) {
            int queued = 0;
            return ::ioctl(fd_, FIONREAD, &queued) == 0 ? FT_OK : FT_IO_ERROR;
        }
        const int which = rx && tx ? TCIOFLUSH : (rx ? TCIFLUSH : TCOFLUSH);
        return ::tcflush(fd_, which) == 0 ? FT_OK : FT_IO_ERROR;
    }

    std::uint32_t setLatencyTimer(std::uint8_t /*ms*/) override {
        // The kernel's FTDI driver keeps its own latency setting; nothing to set on a tty.
        return FT_OK;
    }

    std::uint32_t write(const std::uint8_t* data, std::uint32_t length,
                        std::uint32_t* written) override {
        const auto deadline = Clock::now() + std::chrono::milliseconds(writeTimeoutMs_);
        std::uint32_t done = 0;
        while (done < length) {
            ssize_t n = ::write(fd_, data + done, length - done);
            if (n > 0) {
                done += static_cast<std::uint32_t>(n);
                continue;
            }
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
                *written = done;
                return FT_IO_ERROR;
            }
            const int wait = waitFor(POLLOUT, deadline);
            if (wait < 0) {
                *written = done;
                return FT_IO_ERROR;
            }
            if (wait == 0) {
                break;  // time-out: report what went out
            }
        }
        *written = done;
        return FT_OK;
    }

    std::uint32_t queueStatus(std::uint32_t* rxQueue) override {
        int queued = 0;
        if (::ioctl(fd_, FIONREAD, &queued) != 0 || queued < 0) {
            return FT_IO_ERROR;
        }
        *rxQueue = static_cast<std::uint32_t>(queued);
        return FT_OK;
    }

    std::uint32_t read(std::uint8_t* buffer, std::uint32_t length, std::uint32_t* got) override {
        const auto deadline = Clock::now() + std::chrono::milliseconds(readTimeoutMs_);
        std::uint32_t done = 0;
        while (done < length) {
            ssize_t n = ::read(fd_, buffer + done, length - done);
            if (n > 0) {
                done += static_cast<std::uint32_t>(n);
                continue;
            }
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) {
                // Hang-up: what came before it is good data, the line itself has gone.
                *got = done;
                return done > 0 ? FT_OK : FT_IO_ERROR;
            }
            const int wait = waitFor(POLLIN, deadline);
            if (wait == 0) {
                break;  // time-out: report what arrived
            }
            if (wait < 0) {
                *got = done;
                return done > 0 ? FT_OK : FT_IO_ERROR;
            }
        }
        *got = done;
        return FT_OK;
    }

  private:
    // 1 ready, 0 time-out, -1 error or hang-up with nothing to read.
    int waitFor(short events, Clock::time_point deadline) {
        for (;;) {
            pollfd p{fd_, events, 0};
            int r = ::poll(&p, 1, msLeft(deadline));
            if (r < 0 && errno == EINTR) {
                continue;
            }
            if (r < 0) {
                return -1;
            }
            if (r == 0) {
                return 0;
            }
            if ((p.revents & events) != 0) {
                return 1;
            }
            return -1;  // POLLHUP, POLLERR or POLLNVAL alone
        }
    }

    int fd_;
    std::uint32_t readTimeoutMs_ = 0;
    std::uint32_t writeTimeoutMs_ = 0;
};

}  // namespace

std::unique_ptr<DeviceBackend> openTtyDevice(const char* path) {
    int fd = ::open(path, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return nullptr;
    }
    termios mode{};
    if (::tcgetattr(fd, &mode) != 0) {
        ::close(fd);  // not a terminal
        return nullptr;
    }
    const speed_t in = ::cfgetispeed(&mode);
    const speed_t out = ::cfgetospeed(&mode);
    ::cfmakeraw(&mode);
    ::cfsetispeed(&mode, in);
    ::cfsetospeed(&mode, out);
    mode.c_cflag |= CLOCAL | CREAD;
    if (::tcsetattr(fd, TCSANOW, &mode) != 0) {
        ::close(fd);
        return nullptr;
    }
    return std::make_unique<TtyDevice>(fd);
}

}  // namespace kv
