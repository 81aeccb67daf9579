// The user at Qt's own dialogs, from a timer that runs while the dialogs' own event loops run:
// DialogUser takes steps one after another, each once its dialog has come up; onNextModal acts on
// the next modal window. Neither waits for good: past its deadline the user says what was on top
// (a failure) and closes every dialog still open, so that a case fails instead of hanging.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <chrono>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "support/top_window.h"

namespace kv::test {

// Closes a window as Esc would: a dialog is rejected.
inline void closeAsWithEsc(QWidget* window) {
    if (auto* dialog = qobject_cast<QDialog*>(window))
        dialog->reject();
    else
        window->close();
}

// Closes the popup or the modal window on top; false when neither is left.
inline bool closeTopDialog() {
    QWidget* top = QApplication::activePopupWidget();
    if (top == nullptr)
        top = QApplication::activeModalWidget();
    if (top == nullptr)
        return false;
    closeAsWithEsc(top);
    return true;
}

// The popup and the modal windows shown now, the one on top first.
inline std::vector<QPointer<QWidget>> dialogsShown() {
    std::vector<QPointer<QWidget>> shown;
    QWidget* modal = QApplication::activeModalWidget();
    if (QWidget* popup = QApplication::activePopupWidget())
        shown.emplace_back(popup);
    if (modal != nullptr)
        shown.emplace_back(modal);
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window != modal && window->isVisible() && window->isModal())
            shown.emplace_back(window);
    return shown;
}

// Closes the first of `windows` still shown; false when none is.
inline bool closeFirstShown(const std::vector<QPointer<QWidget>>& windows) {
    for (const QPointer<QWidget>& window : windows) {
        if (!window.isNull() && window->isVisible()) {
            closeAsWithEsc(window);
            return true;
        }
    }
    return false;
}

// Acts on the next modal window: every 10 ms `act` is offered the modal window on top until it
// takes it (true: it closed the window, or pressed what closes it); then the user waits for the
// window to close. `act` runs from the event loop, not inside the timer, which Qt does not run
// again while its own handler waits: a press that brings up a further box leaves the user
// watching. Past `bound` (the window never taken, or taken and still open) the user gives up:
// the windows up then are closed, one a tick, the one on top first.
inline void onNextModal(std::function<bool(QWidget*)> act,
                        std::chrono::milliseconds bound = std::chrono::seconds(20)) {
    struct State {
        std::function<bool(QWidget*)> act;
        QDeadlineTimer deadline;
        QPointer<QWidget> taken;
        bool tookIt = false;
        bool acting = false;  // an act queued or running
        bool gaveUp = false;
        std::vector<QPointer<QWidget>> left;  // the windows up when the user gave up
        bool finished = false;
        int offers = 0;
        QPointer<QTimer> timer;

        void finish() {
            finished = true;
            if (!timer.isNull()) {
                timer->stop();
                timer->deleteLater();
            }
        }
    };
    auto state = std::make_shared<State>();
    state->act = std::move(act);
    state->deadline = QDeadlineTimer(bound);
    // The application's, so that one that no event loop ran to its end goes with it.
    auto* timer = new QTimer(qApp);
    state->timer = timer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [state, bound] {
        if (state->gaveUp) {
            // Only those: a case that goes on may have brought up windows of its own by now.
            if (!closeFirstShown(state->left))
                state->finish();
            return;
        }
        if (state->tookIt && (state->taken.isNull() || !state->taken->isVisible())) {
            state->finish();
            return;
        }
        if (state->deadline.hasExpired()) {
            const char* why = state->tookIt   ? "it acted on the window, which stayed open"
                              : state->acting ? "its act has not returned (it waits in a further "
                                                "window)"
                              : state->offers == 0 ? "no modal window came up"
                                                   : "it never took the window on top";
            ADD_FAILURE() << "the user at the next modal window gave up after " << bound.count()
                          << " ms and " << state->offers << " offers: " << why
                          << "; on top: " << describeTopWindow();
            state->gaveUp = true;
            state->left = dialogsShown();
            closeFirstShown(state->left);
            return;
        }
        QWidget* modal = QApplication::activeModalWidget();
        if (state->tookIt || state->acting || modal == nullptr)
            return;
        state->acting = true;
        ++state->offers;
        QMetaObject::invokeMethod(
            qApp,
            [state, window = QPointer<QWidget>(modal)] {
                const bool took =
                    !state->finished && !state->gaveUp && !window.isNull() && state->act(window);
                state->acting = false;
                if (took) {
                    state->tookIt = true;
                    state->taken = window;
                    if (window.isNull() || !window->isVisible())
                        state->finish();  // no loop may run again to see it closed
                }
            },
            Qt::QueuedConnection);
    });
    timer->start();
}

// Steps taken one after another, each once its dialog has come up. A step that opens a further
// dialog (a key that brings a box up) does so through later(), outside the timer, which Qt does
// not run again while its own handler waits in that dialog.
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
            if (!saidWhy_) {
                saidWhy_ = true;
                ADD_FAILURE() << "the user gave up at step " << next_ + 1 << " of " << steps_.size()
                              << "; on top: " << describeTopWindow();
            }
            closeTopDialog();
        } else if (steps_[next_]()) {
            ++next_;
        }
    }

    std::vector<Step> steps_;
    std::size_t next_ = 0;
    bool saidWhy_ = false;
    QDeadlineTimer deadline_;
    QTimer timer_;
};

}  // namespace kv::test
