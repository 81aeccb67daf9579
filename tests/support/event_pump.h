// Serves the main thread's events (the link worker's main-thread calls among them) until a
// condition holds. Every wait in the tests is such a poll with a deadline, never a fixed sleep.
#pragma once

#include <QCoreApplication>
#include <QEventLoop>
#include <chrono>
#include <thread>

namespace kv::test {

// False when `limit` passes before `done` holds.
template <class Pred>
bool pumpUntil(Pred done, std::chrono::seconds limit = std::chrono::seconds(60)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

}  // namespace kv::test
