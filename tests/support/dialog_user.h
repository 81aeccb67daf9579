// The user at Qt's own dialogs: steps taken one after another, each once its dialog has come up,
// from a timer that runs while the dialogs' own event loops run. A step that opens a further
// dialog (a key that brings a box up) does so through later(), outside the timer, which Qt does
// not run again while its own handler waits in that dialog. Past the deadline every dialog still
// open is closed, so that a case fails instead of hanging.
#pragma once

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QMenu>
#include <QTimer>
#include <chrono>
#include <functional>
#include <utility>
#include <vector>

namespace kv::test {

class DialogUser {
  public:
    // True once taken; false while its dialog is not up yet.
    using Step = std::function<bool()>;

    explicit DialogUser(std::vector<Step> steps,
                        std::chrono::milliseconds deadline = std::chrono::seconds(20))
        : steps_(std::move(steps)), deadline_(deadline) {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
        timer_.start();
    }

    bool done() const { return next_ == steps_.size(); }

    // Runs `action` from the event loop, after the step that asks for it has returned.
    static void later(std::function<void()> action) {
        QMetaObject::invokeMethod(qApp, std::move(action), Qt::QueuedConnection);
    }

  private:
    void tick() {
        if (done()) {
            timer_.stop();
        } else if (deadline_.hasExpired()) {
            if (QWidget* popup = QApplication::activePopupWidget())
                popup->close();
            else if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                dialog->reject();
        } else if (steps_[next_]()) {
            ++next_;
        }
    }

    std::vector<Step> steps_;
    std::size_t next_ = 0;
    QDeadlineTimer deadline_;
    QTimer timer_;
};

}  // namespace kv::test
