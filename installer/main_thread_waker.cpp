/*
 * Turns pokes from any thread into calls of onWake on the main thread, through an eventfd that a
 * QSocketNotifier watches.
 */
#include "installer/main_thread_waker.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cstdint>

MainThreadWaker::MainThreadWaker(std::function<void()> onWake, QObject* parent)
    : QObject(parent), onWake_(std::move(onWake)) {
    eventFd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (eventFd_ >= 0) {
        notifier_ = new QSocketNotifier(eventFd_, QSocketNotifier::Read, this);
        connect(notifier_, &QSocketNotifier::activated, this, [this] {
            std::uint64_t count = 0;
            // Reading the counter resets it to zero, so several earlier pokes give one call of
            // onWake, and the notifier stays quiet until the next poke.
            [[maybe_unused]] const ssize_t n = read(eventFd_, &count, sizeof count);
            onWake_();
        });
    }
}

MainThreadWaker::~MainThreadWaker() {
    delete notifier_;
    if (eventFd_ >= 0)
        close(eventFd_);
}

void MainThreadWaker::poke() {
    const std::uint64_t one = 1;
    // A full counter still leaves the descriptor readable: the poke is never lost.
    [[maybe_unused]] const ssize_t n = write(eventFd_, &one, sizeof one);
}
