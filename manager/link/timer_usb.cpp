#include "link/timer_usb.h"

#include "data/dati.h"
#include "link/thread_usb.h"
#include "link/usb_io.h"
#include "link/usb_state.h"

TTimerUsb::TTimerUsb(TThreadUsb& worker) : worker_(worker) {
    // A coarse timer may tick up to 5 % early: the device is looked for every 500 ms, not 475.
    setTimerType(Qt::PreciseTimer);
    connect(this, &QTimer::timeout, this, &TTimerUsb::TimerUsbTimer);
}

void TTimerUsb::TimerUsbTimer() {
    // After Terminate the device is the ending worker's to close; opening one here would leak it.
    if (worker_.Terminated()) {
        stop();
        return;
    }
    if (openUsb() == 0) {
        return;
    }
    stop();
    ConnectionState = csSearching;
    worker_.syncConnection();
    UsbStep = 8;
    UsbOperation = 5;
    worker_.syncOperation();
    worker_.Resume();
}
