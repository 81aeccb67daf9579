// Checks and user actions the window tests share: the title the window manager shows, and shows
// whole, the actions it offers, a window of fixed size, a click on a box's button, a picture of
// a window. A check of what the window manager shows waits, up to kWindowManagerLimit, until it
// shows the value expected: it takes in a window's change some time after the window made it.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPushButton>
#include <QTest>
#include <QWidget>
#include <optional>
#include <ostream>

#include "support/event_pump.h"
#include "x11_probe.h"

// Readable failures.
inline void PrintTo(const QPoint& point, std::ostream* out) {
    *out << '(' << point.x() << ", " << point.y() << ')';
}
inline void PrintTo(const QSize& size, std::ostream* out) {
    *out << size.width() << " x " << size.height();
}
inline void PrintTo(const QRect& rect, std::ostream* out) {
    *out << rect.width() << " x " << rect.height() << " at (" << rect.x() << ", " << rect.y()
         << ')';
}

namespace kv::test {

// The window manager names the window `title`.
inline void expectShownTitle(QWidget* window, const QString& title) {
    std::optional<QString> shown;
    pumpUntil([&] { return (shown = shownTitleNow(window)) == title; }, kWindowManagerLimit);
    EXPECT_EQ(shown.value_or(QStringLiteral("<no title yet>")).toStdString(), title.toStdString())
        << "the title the window manager shows";
}

// The title bar shows `caption` as wide as a bar with room for all of it does.
inline void expectWholeTitle(const FramedWindow& framed, const QString& caption) {
    const int whole = wholeTitleInkWidth(caption);
    int shown = 0;
    pumpUntil([&] { return (shown = titleInkWidth(framed)) >= whole; }, kWindowManagerLimit);
    EXPECT_GT(whole, 0);
    EXPECT_GE(shown, whole) << "the title bar cuts \"" << caption.toStdString() << '"';
}

// The window manager offers the action (allowsNow) or, with `allowed` false, has listed the
// window's actions without it.
inline void expectAllowed(QWidget* window, const char* action, bool allowed) {
    std::optional<bool> offered;
    pumpUntil([&] { return (offered = allowsNow(window, action)) == allowed; },
              kWindowManagerLimit);
    ASSERT_TRUE(offered.has_value()) << "the window manager listed no actions for the window";
    EXPECT_EQ(*offered, allowed) << action;
}

// The window manager offers neither resizing nor maximising.
inline void expectFixedSize(QWidget* window) {
    expectAllowed(window, "RESIZE", false);
    expectAllowed(window, "MAXIMIZE_HORZ", false);
}

// The window asks to be managed as `type` first ("_NET_WM_WINDOW_TYPE_UTILITY", ...).
inline void expectWindowType(QWidget* window, const QString& type) {
    QStringList types;
    pumpUntil([&] { return (types = windowTypesNow(window)).value(0) == type; },
              kWindowManagerLimit);
    EXPECT_EQ(types.value(0).toStdString(), type.toStdString())
        << "the window's types: " << types.join(QLatin1Char(' ')).toStdString();
}

// Of the Motif functions in `asked` (motifFunctionsNow), the window offers exactly `offered`.
inline void expectMotifFunctions(QWidget* window, std::uint32_t asked, std::uint32_t offered) {
    std::uint32_t functions = 0;
    pumpUntil([&] { return ((functions = motifFunctionsNow(window)) & asked) == offered; },
              kWindowManagerLimit);
    EXPECT_EQ(functions & asked, offered)
        << "all Motif functions offered: 0x" << std::hex << functions;
}

// The frame lies in the middle of the desktop (to a pixel, for odd sizes).
inline void expectCentred(const FramedWindow& framed) {
    const QPoint frame = framed.outer().center();
    const QPoint desktop = QGuiApplication::primaryScreen()->availableGeometry().center();
    EXPECT_LE(std::abs(frame.x() - desktop.x()), 1) << "frame left " << framed.outer().x();
    EXPECT_LE(std::abs(frame.y() - desktop.y()), 1) << "frame top " << framed.outer().y();
}

inline QWidget* modalBox() {
    return QApplication::activeModalWidget();
}

// The user clicks the button captioned `caption` (access-key marks aside).
inline void clickButton(QWidget* box, const QString& caption) {
    for (QPushButton* button : box->findChildren<QPushButton*>())
        if (button->text().remove(QLatin1Char('&')) == caption) {
            QTest::mouseClick(button, Qt::LeftButton);
            return;
        }
    ADD_FAILURE() << "no button " << caption.toStdString();
    box->close();
}

// What the screen shows of the window in front, its frame included, once it is drawn, as
// build/screenshots/NAME.png.
inline void screenshot(QWidget* window, const FramedWindow& framed, const QString& name) {
    const QString folder = QStringLiteral(KV4720_SCREENSHOT_DIR);
    ASSERT_TRUE(QDir().mkpath(folder));
    activateAsTheUserDoes(window);
    ASSERT_TRUE(pumpUntil([&] { return window->isActiveWindow(); }));
    const QImage picture = drawnScreen(window, framed);
    EXPECT_TRUE(picture.save(folder + QLatin1Char('/') + name + QStringLiteral(".png")));
}

}  // namespace kv::test
