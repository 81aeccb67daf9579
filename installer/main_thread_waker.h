// Wakes the main thread from the installation thread. The thread leaves what it wants done in
// its own mutex-guarded state and only pokes an eventfd that this object watches on the main
// thread: nothing travels through Qt's event queue across threads, so the hand-over stays
// visible to ThreadSanitizer (Qt itself is not built with it).
#pragma once

#include <QObject>
#include <functional>

class QSocketNotifier;

class MainThreadWaker : public QObject {
    Q_OBJECT

  public:
    // Created on the main thread; `onWake` runs there after pokes (several may give one run).
    explicit MainThreadWaker(std::function<void()> onWake, QObject* parent = nullptr);
    ~MainThreadWaker() override;

    // Any thread.
    void poke();

  private:
    std::function<void()> onWake_;
    int eventFd_ = -1;
    QSocketNotifier* notifier_ = nullptr;
};
