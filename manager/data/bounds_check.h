// Index checks of the image accessors. They stay on in release builds: an index out of range is
// a programming fault, and stopping is better than writing into a neighbouring record.
#pragma once

[[noreturn]] void kvBoundsFailure(const char* condition, const char* file, int line);

#define KV_CHECK_BOUNDS(cond) \
    ((cond) ? static_cast<void>(0) : kvBoundsFailure(#cond, __FILE__, __LINE__))
