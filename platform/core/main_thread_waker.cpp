#include "platform/core/main_thread_waker.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <QtGlobal>
#include <cerrno>
#include <cstdint>
#include <cstring>

namespace kv {

MainThreadWaker::MainThreadWaker(std::function<void()> onWake, QObject* parent)
    : QObject(parent), onWake_(std::move(onWake)) {
    eventFd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (eventFd_ < 0) {
        // A worker would wait for ever for the main thread: better to end now and say why.
        qFatal("Cannot create the event descriptor that wakes the main thread: %s",
               std::strerror(errno));
    }
    notifier_ = new QSocketNotifier(eventFd_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] { serve(); });
}

MainThreadWaker::~MainThreadWaker() {
    delete notifier_;
    close(eventFd_);
}

void MainThreadWaker::poke() {
    const std::uint64_t one = 1;
    // A full counter still leaves the descriptor readable: the poke is never lost.
    [[maybe_unused]] const ssize_t n = write(eventFd_, &one, sizeof one);
}

void MainThreadWaker::serve() {
    // The counter is emptied before the run, so a poke made during the run wakes again.
    std::uint64_t count = 0;
    [[maybe_unused]] const ssize_t n = read(eventFd_, &count, sizeof count);
    onWake_();
}

}  // namespace kv
