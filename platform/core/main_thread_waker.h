// Wakes the main thread from another thread. The other thread leaves what it wants done in its
// own mutex-guarded state and only pokes an eventfd that this object watches on the main thread:
// nothing travels through Qt's event queue across threads, so the hand-over stays visible to
// ThreadSanitizer (Qt itself is not built with it).
#pragma once

#include <QObject>
#include <functional>

class QSocketNotifier;

namespace kv {

class MainThreadWaker : public QObject {
    Q_OBJECT

  public:
    // Created on the main thread; `onWake` runs there after pokes. Pokes that come before a run
    // starts may share it; a poke that comes while it runs gives another run, so none is lost.
    // Without an eventfd no thread could ever hand work over: the program says why and ends.
    explicit MainThreadWaker(std::function<void()> onWake, QObject* parent = nullptr);
    ~MainThreadWaker() override;
    MainThreadWaker(const MainThreadWaker&) = delete;
    MainThreadWaker& operator=(const MainThreadWaker&) = delete;

    // Any thread.
    void poke();

  private:
    void serve();

    std::function<void()> onWake_;
    int eventFd_ = -1;
    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace kv
