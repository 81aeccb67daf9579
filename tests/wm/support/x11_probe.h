// What the X server and the window manager (openbox, with_openbox.sh) show of a window, read
// from the server itself: where its client area and its frame are, the title the window manager
// shows and how much of it fits, what it lets the user do with the window. Each wait is a poll
// with a deadline.
#pragma once

#include <QImage>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

class QWidget;

namespace kv::test {

// A window as the window manager has framed it, in screen pixels.
struct FramedWindow {
    QRect client;      // the client area
    QMargins extents;  // the frame's left, top, right and bottom parts
    QRect outer() const { return client.marginsAdded(extents); }
};

// How long the window manager may take to answer a window's change on a loaded machine. A
// check that holds returns at once; only a failing one waits this long.
inline constexpr std::chrono::seconds kWindowManagerLimit(30);

// The window once the window manager has framed it (mapped, managed, frame extents set) and
// Qt's geometry agrees with the server's; nothing when that does not happen within `limit`.
std::optional<FramedWindow> waitUntilFramed(QWidget* window,
                                            std::chrono::seconds limit = kWindowManagerLimit);

// The window once it is framed and `settled` holds of its frame (a move or a resize it asked
// for has been made: Qt and the server may agree on a step between); when `limit` passes first,
// the window as last framed, or nothing.
std::optional<FramedWindow> waitUntilFramedAs(
    QWidget* window, const std::function<bool(const FramedWindow&)>& settled,
    std::chrono::seconds limit = kWindowManagerLimit);

// What the window manager shows of a window, as it stands at this moment. It answers a
// window's change later, on a busy machine much later: a check waits for the value it expects
// (window_checks.h) and reads these only inside such a wait.

// The title the window manager shows (_NET_WM_VISIBLE_NAME); nothing before it has named the
// window.
std::optional<QString> shownTitleNow(QWidget* window);

// Whether the window manager offers the action (_NET_WM_ACTION_<action>, "RESIZE",
// "MAXIMIZE_HORZ", ...) for the window; nothing before it has listed the window's actions.
std::optional<bool> allowsNow(QWidget* window, const char* action);

// The window types the window asks to be managed as (_NET_WM_WINDOW_TYPE), by their names
// ("_NET_WM_WINDOW_TYPE_UTILITY", ...), first choice first.
QStringList windowTypesNow(QWidget* window);

// The functions the window offers the window manager (_MOTIF_WM_HINTS: close 0x20, maximise
// 0x10, minimise 0x08, move 0x04, resize 0x02); all of them when it names none.
std::uint32_t motifFunctionsNow(QWidget* window);

// Whether the window is shown in its frame (mapped, WM_STATE Normal), not minimised.
bool shownNormalNow(QWidget* window);

// How wide the title's letters are drawn in the window's title bar (the tests' theme draws
// nothing else dark there): 0 for an empty title.
int titleInkWidth(const FramedWindow& window);

// How wide `caption` is drawn in a title bar wide enough for all of it.
int wholeTitleInkWidth(const QString& caption);

// Asks the window manager to raise and activate the window, as a click on it does.
void activateAsTheUserDoes(QWidget* window);

// What the screen shows of the framed window, frame included, once its client area shows what
// the window draws now (its last change painted).
QImage drawnScreen(QWidget* window, const FramedWindow& framed);

// Asks the window manager to move the window's frame to `frameTopLeft`, as a drag of its title
// bar does.
void moveAsTheUserDoes(QWidget* window, QPoint frameTopLeft);

// Asks the window manager to minimise the window, as a task bar or a key binding does
// (WM_CHANGE_STATE Iconic).
void minimiseAsTheUserDoes(QWidget* window);

// Asks the window manager to close the window, as its close button does (_NET_CLOSE_WINDOW).
void closeAsTheUserDoes(QWidget* window);

// Runs `open`, which may stay in the loop of a modal window it shows. Meanwhile, once `find`
// gives a window that the window manager has framed, runs `inside` with it: for a modal window
// `inside` must close it. False when no such window came (a modal one is then closed).
bool whileShown(const std::function<void()>& open, const std::function<QWidget*()>& find,
                const std::function<void(QWidget*, const FramedWindow&)>& inside);

// A task bar along the bottom of the screen, `height` pixels high, as a desktop's panel keeps
// one (a dock window that reserves a strut): while it lives, the desktop's available area ends
// above it, once the window manager and Qt have taken it in.
class TaskBar {
  public:
    explicit TaskBar(int height);
    ~TaskBar();
    TaskBar(const TaskBar&) = delete;
    TaskBar& operator=(const TaskBar&) = delete;

  private:
    std::uint32_t window_ = 0;
};

// The shown top-level window captioned `title`, or the active modal window for an empty one.
QWidget* shownWindow(const QString& title);

}  // namespace kv::test
