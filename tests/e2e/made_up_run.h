// The moments and frames of the small made-up runs that the judges' tests are given.
#pragma once

#include <chrono>
#include <cstddef>

#include "recovery_judge.h"

namespace kv::e2e::made_up {

using Clock = std::chrono::steady_clock;

// A moment of the made-up run, `ms` from its start, on both clocks.
inline Clock::time_point at(double ms) {
    return Clock::time_point(std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double, std::milli>(100000 + ms)));
}
inline double traceAt(double ms) {
    return kv::e2e::traceMs(at(ms));
}

// A frame of the emulator's trace, with `payload` bytes of no meaning.
inline TraceFrame frame(bool isRequest, int command, int index, double ms,
                        std::size_t payload = 0) {
    TraceFrame f;
    f.request = isRequest;
    f.command = command;
    f.index = index;
    f.payload.assign(payload, 0x11);
    f.atMs = traceAt(ms);
    return f;
}

}  // namespace kv::e2e::made_up
