// Checks and user actions the window tests share: a title shown whole, a window of fixed size,
// a click on a box's button, a picture of a window.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPushButton>
#include <QTest>
#include <QWidget>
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

// The title bar shows `caption` as wide as a bar with room for all of it does.
inline void expectWholeTitle(const FramedWindow& framed, const QString& caption) {
    const int whole = wholeTitleInkWidth(caption);
    int shown = 0;
    pumpUntil([&] { return (shown = titleInkWidth(framed)) >= whole; }, std::chrono::seconds(5));
    EXPECT_GT(whole, 0);
    EXPECT_GE(shown, whole) << "the title bar cuts \"" << caption.toStdString() << '"';
}

// The window manager offers neither resizing nor maximising.
inline void expectFixedSize(QWidget* window) {
    EXPECT_FALSE(windowManagerAllows(window, "RESIZE"));
    EXPECT_FALSE(windowManagerAllows(window, "MAXIMIZE_HORZ"));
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
