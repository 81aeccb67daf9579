// The main-thread end of TThreadUsb::Synchronize and of the timer's arming from the worker. The
// worker leaves its request in its own mutex-guarded state and only pokes an eventfd that this
// object watches on the main thread: nothing travels through Qt's event queue across threads, so
// the hand-over stays visible to ThreadSanitizer (Qt itself is not built with it).
#pragma once

#include <QObject>

class QSocketNotifier;
class TThreadUsb;

class MainThreadRelay : public QObject {
    Q_OBJECT
  public:
    // Created on the main thread.
    explicit MainThreadRelay(TThreadUsb& worker);
    ~MainThreadRelay() override;

    // Any thread: have drain() run on the main thread soon.
    void poke();

  private:
    void drain();

    TThreadUsb& worker_;
    int eventFd_ = -1;
    QSocketNotifier* notifier_ = nullptr;
};
