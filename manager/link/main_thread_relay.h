// The main-thread end of TThreadUsb::Synchronize. The worker leaves the call in its own
// mutex-guarded slot and posts a bare "drain" to this object, so no data travels through Qt's
// event queue: the hand-over stays visible to ThreadSanitizer.
#pragma once

#include <QObject>

class TThreadUsb;

class MainThreadRelay : public QObject {
    Q_OBJECT
  public:
    explicit MainThreadRelay(TThreadUsb& worker) : worker_(worker) {}

  public slots:
    void drain();

  private:
    TThreadUsb& worker_;
};
