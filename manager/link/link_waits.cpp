/*
 * Holds the watcher in an atomic and passes each wait to it when one is set.
 */
#include "link/link_waits.h"

#include <atomic>

namespace link_waits {
namespace {
std::atomic<WaitWatcher*> watcher{nullptr};
}

void setWatcher(WaitWatcher* w) {
    watcher = w;
}

void tell(const Wait& wait) {
    if (WaitWatcher* w = watcher.load())
        w->asked(wait);
}

}  // namespace link_waits
