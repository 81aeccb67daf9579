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

// The window once the window manager has framed it (mapped, managed, frame extents set) and
// Qt's geometry agrees with the server's; nothing when that does not happen within `limit`.
std::optional<FramedWindow> waitUntilFramed(QWidget* window,
                                            std::chrono::seconds limit = std::chrono::seconds(30));

// The title the window manager shows for the window (_NET_WM_VISIBLE_NAME).
QString shownTitle(QWidget* window);

// Whether the window manager offers the action (_NET_WM_ACTION_<action>, "RESIZE",
// "MAXIMIZE_HORZ", ...) for the window.
bool windowManagerAllows(QWidget* window, const char* action);

// The window types the window asks to be managed as (_NET_WM_WINDOW_TYPE), by their names
// ("_NET_WM_WINDOW_TYPE_UTILITY", ...), first choice first.
QStringList windowTypes(QWidget* window);

// The functions the window offers the window manager (_MOTIF_WM_HINTS: close 0x20, maximise
// 0x10, minimise 0x08, move 0x04, resize 0x02); nothing when it names none, which offers all.
std::optional<std::uint32_t> motifFunctions(QWidget* window);

// Whether the window is shown in its frame (mapped, WM_STATE Normal), not minimised.
bool shownNormal(QWidget* window);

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

// The shown top-level window captioned `title`, or the active modal window for an empty one.
QWidget* shownWindow(const QString& title);

}  // namespace kv::test
