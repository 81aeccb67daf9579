// The waits the link has asked for (its sleeps and the arming of its detection timer), as the
// link told them, in order. A test installs one before the link starts and reads what the link
// asked for instead of timing the machine.
#pragma once

#include <mutex>
#include <ostream>
#include <vector>

#include "link/link_waits.h"

namespace kv::test {

using link_waits::Wait;
using link_waits::WaitKind;

// What a test expects of one wait: its kind, the state it is asked in and its length.
struct AskedWait {
    WaitKind kind;
    int step;
    int ms;
    bool operator==(const AskedWait&) const = default;
};

inline AskedWait asked(const Wait& w) {
    return {w.kind, w.step, w.ms};
}
inline AskedWait sleepIn(int step, int ms) {
    return {WaitKind::Sleep, step, ms};
}
inline AskedWait detection(int ms) {
    return {WaitKind::Detection, -1, ms};
}

inline std::ostream& operator<<(std::ostream& out, const AskedWait& w) {
    if (w.kind == WaitKind::Detection)
        return out << "{detection timer " << w.ms << " ms}";
    return out << "{sleep " << w.ms << " ms in state " << w.step << "}";
}

class LinkWaitRecord : public link_waits::WaitWatcher {
  public:
    LinkWaitRecord() { link_waits::setWatcher(this); }
    ~LinkWaitRecord() override { link_waits::setWatcher(nullptr); }
    LinkWaitRecord(const LinkWaitRecord&) = delete;
    LinkWaitRecord& operator=(const LinkWaitRecord&) = delete;

    void asked(const Wait& wait) override {
        std::lock_guard lock(mutex_);
        Wait w = wait;
        if (w.kind == WaitKind::Detection)
            w.step = -1;  // the timer is not part of the machine's states
        waits_.push_back(w);
    }
    std::vector<Wait> waits() const {
        std::lock_guard lock(mutex_);
        return waits_;
    }
    std::size_t size() const {
        std::lock_guard lock(mutex_);
        return waits_.size();
    }

  private:
    mutable std::mutex mutex_;
    std::vector<Wait> waits_;
};

}  // namespace kv::test
