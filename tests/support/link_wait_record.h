// The waits the link has asked for (its sleeps and the arming of its detection timer), as the
// link told them, in order. A test installs one before the link starts and reads what the link
// asked for instead of timing the machine.
#pragma once

#include <mutex>
#include <optional>
#include <ostream>
#include <vector>

#include "link/link_waits.h"

// A state of the link's machine in a failed expectation or a test's message: by its number, as
// the link's files name them. Beside the type, where GoogleTest looks for it.
inline std::ostream& operator<<(std::ostream& out, LinkState state) {
    return out << static_cast<int>(state);
}

namespace kv::test {

using link_waits::Wait;
using link_waits::WaitKind;

// What a test expects of one wait: its kind, the state it is asked in (none for the detection
// timer, which is not part of the machine's states) and its length.
struct AskedWait {
    WaitKind kind;
    std::optional<LinkState> step;
    int ms;
    bool operator==(const AskedWait&) const = default;
};

inline AskedWait asked(const Wait& w) {
    if (w.kind == WaitKind::Detection)
        return {w.kind, std::nullopt, w.ms};
    return {w.kind, w.step, w.ms};
}
inline AskedWait sleepIn(LinkState step, int ms) {
    return {WaitKind::Sleep, step, ms};
}
inline AskedWait detection(int ms) {
    return {WaitKind::Detection, std::nullopt, ms};
}
// A sleep before a reply is taken: the wait the link asks for after each request it sends.
inline bool isReplyWait(const Wait& w) {
    return w.kind == WaitKind::Sleep && !isSendState(w.step);
}

inline std::ostream& operator<<(std::ostream& out, const AskedWait& w) {
    if (!w.step)
        return out << "{detection timer " << w.ms << " ms}";
    return out << "{sleep " << w.ms << " ms in state " << *w.step << "}";
}

class LinkWaitRecord : public link_waits::WaitWatcher {
  public:
    LinkWaitRecord() { link_waits::setWatcher(this); }
    ~LinkWaitRecord() override { link_waits::setWatcher(nullptr); }
    LinkWaitRecord(const LinkWaitRecord&) = delete;
    LinkWaitRecord& operator=(const LinkWaitRecord&) = delete;

    void asked(const Wait& wait) override {
        std::lock_guard lock(mutex_);
        waits_.push_back(wait);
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
