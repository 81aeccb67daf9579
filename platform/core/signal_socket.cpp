#include "platform/core/signal_socket.h"

#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>

namespace kv::signal_socket {

namespace {

int ends[2] = {-1, -1};
std::atomic<int> count{0};
std::atomic<int> latest{0};
static_assert(std::atomic<int>::is_always_lock_free, "changed in a signal handler");

void onSignal(int number) {
    const int saved = errno;
    latest.store(number, std::memory_order_relaxed);
    count.fetch_add(1, std::memory_order_relaxed);
    const unsigned char byte = static_cast<unsigned char>(number);
    // The end is non-blocking: a full socket fails the write at once (EAGAIN).
    [[maybe_unused]] const ssize_t written = ::write(ends[1], &byte, 1);
    errno = saved;
}

bool makeSocket() {
    if (ends[0] >= 0)
        return true;
    // Neither end blocks: a handler stuck on a full socket would hang the thread it interrupted,
    // and the reader only takes what is there.
    int made[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, made) != 0)
        return false;
    ends[0] = made[0];
    ends[1] = made[1];
    return true;
}

}  // namespace

bool install(std::initializer_list<int> numbers) {
    if (!makeSocket())
        return false;
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int number : numbers) {
        struct sigaction before {};
        if (::sigaction(number, nullptr, &before) == 0 && before.sa_handler == SIG_IGN)
            continue;
        ::sigaction(number, &action, nullptr);
    }
    return true;
}

int taken() {
    return count.load(std::memory_order_relaxed);
}

int last() {
    return latest.load(std::memory_order_relaxed);
}

int readEnd() {
    return ends[0];
}

int next() {
    unsigned char byte = 0;
    if (ends[0] < 0 || ::read(ends[0], &byte, 1) != 1)
        return 0;
    return byte;
}

}  // namespace kv::signal_socket
