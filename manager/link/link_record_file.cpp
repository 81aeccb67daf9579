#include "link/link_record_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "link/link_waits.h"
#include "platform/core/device/device_watch.h"

namespace link_record {

namespace {

long long nanoseconds(std::chrono::steady_clock::time_point at) {
    return static_cast<long long>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(at.time_since_epoch()).count());
}

// Each line goes in one write to a file opened for appending, so that lines of the worker and of
// the main thread (the detection timer) never mix. A failed write loses that line only.
class Recorder final : public kv::DeviceWatcher, public link_waits::WaitWatcher {
  public:
    explicit Recorder(int fd) : fd_(fd) {
        kv::setDeviceWatcher(this);
        link_waits::setWatcher(this);
    }
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    void wrote(std::span<const std::uint8_t> bytes,
               std::chrono::steady_clock::time_point began) override {
        std::string line = "write " + std::to_string(nanoseconds(began)) + ' ';
        static constexpr char kDigits[] = "0123456789abcdef";
        for (const std::uint8_t b : bytes) {
            line += kDigits[b >> 4];
            line += kDigits[b & 0x0F];
        }
        put(std::move(line));
    }
    void purged(std::chrono::steady_clock::time_point began) override {
        put("purge " + std::to_string(nanoseconds(began)));
    }
    void asked(const link_waits::Wait& wait) override {
        const char* kind = wait.kind == link_waits::WaitKind::Sleep ? "sleep" : "detection";
        put(std::string("wait ") + kind + ' ' + std::to_string(static_cast<int>(wait.step)) + ' ' +
            std::to_string(wait.ms) + ' ' + std::to_string(nanoseconds(wait.from)));
    }

  private:
    void put(std::string line) const {
        line += '\n';
        [[maybe_unused]] const ssize_t n = ::write(fd_, line.data(), line.size());
    }

    int fd_;
};

}  // namespace

bool start(const std::string& path) {
    // One record a program. It lives to the program's end: the link may report to it until the
    // worker has been joined, and a worker left running at the end may report to it then.
    static Recorder* recorder = nullptr;
    if (recorder != nullptr) {
        errno = EBUSY;
        return false;
    }
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    recorder = new Recorder(fd);
    return true;
}

void startIfAsked() {
    const char* path = std::getenv("KV4720_LINK_RECORD");
    if (path == nullptr || *path == '\0')
        return;
    if (!start(path))
        std::fprintf(stderr, "kv4720: no link record in %s: %s\n", path, std::strerror(errno));
}

}  // namespace link_record
