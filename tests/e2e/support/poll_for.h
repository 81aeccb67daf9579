// A poll with a deadline for the end-to-end tests that serve no event loop of their own (they
// watch other processes): every wait is one of these, never a fixed sleep.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

namespace kv::e2e {

// Checks `condition` every 20 ms until it holds; false when `limit` passes first.
inline bool pollFor(const std::function<bool()>& condition,
                    std::chrono::milliseconds limit = std::chrono::seconds(15)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return condition();
}

}  // namespace kv::e2e
