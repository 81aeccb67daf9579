// The waits the link asks for, told to a watcher before they begin: every sleep of the worker
// and every arming of the detection timer. Tests check the link's timing here, by what it asked
// for, rather than by how long this machine took; the program sets no watcher.
#pragma once

#include <chrono>

#include "link/usb_step.h"

namespace link_waits {

enum class WaitKind {
    Sleep,      // the worker sleeps until `from` + `ms`
    Detection,  // the detection timer is armed: its first tick comes `ms` after `from` or later
};

struct Wait {
    WaitKind kind;
    LinkState step;  // UsbStep when the wait was asked for
    int ms;
    std::chrono::steady_clock::time_point from;  // the moment the wait counts from
};

class WaitWatcher {
  public:
    virtual ~WaitWatcher() = default;
    // Called on the thread that waits (the worker) or arms the timer; must not block.
    virtual void asked(const Wait& wait) = 0;
};

// Set before the link starts and cleared after it has ended; null for none.
void setWatcher(WaitWatcher* watcher);
void tell(const Wait& wait);

}  // namespace link_waits
