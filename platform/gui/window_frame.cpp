#include "platform/gui/window_frame.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QString>
#include <QWidget>

#include "platform/gui/moved_inside.h"
#include "platform/gui/x11_window.h"

namespace kv {

namespace {

// Title bars show close, maximise and minimise buttons and often the window's icon.
constexpr int kTitleButtons = 4;

}  // namespace

QMargins frameExtents(QWidget* window) {
    if (const std::optional<QMargins> extents = x11::frameExtents(window))
        return *extents;
    // Elsewhere the frame Qt knows, none before the window is shown (and none offscreen).
    const QRect frame = window->frameGeometry();
    const QRect client = window->geometry();
    return QMargins(client.left() - frame.left(), client.top() - frame.top(),
                    frame.right() - client.right(), frame.bottom() - client.bottom());
}

void moveFrame(QWidget* window, QPoint topLeft) {
    const QMargins frame = frameExtents(window);
    // The client area's own position: it means the same before and after the window is framed.
    window->setGeometry(QRect(topLeft + QPoint(frame.left(), frame.top()), window->size()));
}

void centreFrame(QWidget* window) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return;
    const QMargins frame = frameExtents(window);
    QRect outer(QPoint(0, 0), window->size().grownBy(frame));
    outer.moveCenter(screen->availableGeometry().center());
    window->setGeometry(QRect(outer.topLeft() + QPoint(frame.left(), frame.top()), window->size()));
}

void centreFrameOver(QWidget* window, QWidget* owner) {
    QWidget* ownerWindow = owner != nullptr ? owner->window() : nullptr;
    if (ownerWindow == nullptr || !ownerWindow->isVisible() || ownerWindow->isMinimized()) {
        centreFrame(window);
        return;
    }
    const QRect ownerFrame = ownerWindow->geometry().marginsAdded(frameExtents(ownerWindow));
    const QMargins frame = frameExtents(window);
    QRect outer(QPoint(0, 0), window->size().grownBy(frame));
    outer.moveCenter(ownerFrame.center());
    // An owner near the desktop's edge leaves the dialog whole on the desktop, its title bar
    // first.
    if (const QScreen* screen = ownerWindow->screen())
        outer = movedInside(outer, screen->availableGeometry());
    window->setGeometry(QRect(outer.topLeft() + QPoint(frame.left(), frame.top()), window->size()));
}

void keepFrameOnDesktop(QWidget* window) {
    const QScreen* screen = window->screen();
    if (!window->isVisible() || screen == nullptr)
        return;
    const QMargins frame = frameExtents(window);
    const QRect outer = window->geometry().marginsAdded(frame);
    const QRect inside = movedInside(outer, screen->availableGeometry());
    if (inside != outer)
        window->setGeometry(window->geometry().translated(inside.topLeft() - outer.topLeft()));
}

void setOuterWidth(QWidget* window, int width) {
    const QMargins frame = frameExtents(window);
    window->resize(width - frame.left() - frame.right(), window->height());
}

QSize clientSizeWithin(QWidget* window, QSize outer) {
    return outer.shrunkBy(frameExtents(window));
}

int captionWidth(const QString& caption) {
    // Title bars set their caption in bold.
    QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    font.setBold(true);
    const QFontMetrics metrics(font);
    const int button = metrics.height() + 8;
    return metrics.horizontalAdvance(caption) + kTitleButtons * button + 2 * metrics.height();
}

void setCaption(QWidget* window, const QString& caption) {
    window->setWindowTitle(caption);
    if (caption.isEmpty())
        x11::clearWindowName(window);
}

}  // namespace kv
