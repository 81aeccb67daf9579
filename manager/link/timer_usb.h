// The detection timer: on the main thread, every 500 ms while enabled, it tries to open the
// device and, when that succeeds, hands the device to the worker and resumes it.
#pragma once

#include <QTimer>

class TThreadUsb;

class TTimerUsb : public QTimer {
  public:
    explicit TTimerUsb(TThreadUsb& worker);
    void TimerUsbTimer();

  private:
    TThreadUsb& worker_;
};
