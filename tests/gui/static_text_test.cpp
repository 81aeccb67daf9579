// Static texts: the colour value is the cell's state and is what gets painted, changes repaint
// only when something changed, and the mouse events arrive as the handlers expect.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <functional>
#include <string>
#include <vector>

#include "platform/gui/static_text.h"
#include "platform/gui/vcl_colors.h"
#include "platform/gui/win_color.h"

namespace {

using kv::StaticText;

// color() must return the value unchanged, and the centre pixel must show it. Red sits in the low
// byte: 0xFFA0A0 has red A0, green A0, blue FF, so it paints light blue.
TEST(StaticText, ColourValueIsKeptAndPainted) {
    struct Case {
        std::uint32_t value;
        QColor painted;  // invalid: resolved from the palette
    };
    const Case cases[] = {
        {0xC0FFC0, QColor(0xC0, 0xFF, 0xC0)},  // light green
        {0xFFA0A0, QColor(0xA0, 0xA0, 0xFF)},  // light blue
        {0xA0A0FF, QColor(0xFF, 0xA0, 0xA0)},  // light red
        {0x40FF40, QColor(0x40, 0xFF, 0x40)}, {kv::clWhite, QColor(0xFF, 0xFF, 0xFF)},
        {kv::clActiveBorder, QColor()},       {kv::clBtnFace, QColor()},
    };
    // The sunken border runs along the edges; pixel (15, 7) lies in the middle of the 30 by 15
    // cell, clear of it.
    StaticText cell;
    cell.resize(30, 15);
    cell.setBorderStyle(StaticText::Border::Sunken);
    for (const Case& c : cases) {
        cell.setColor(c.value);
        EXPECT_EQ(cell.color(), c.value);
        // System colour values such as clActiveBorder paint whatever the palette gives, so their
        // expected colour is resolved from the cell's own palette.
        const QColor expected =
            c.painted.isValid() ? c.painted : kv::resolveColor(c.value, cell.palette());
        // grab() renders the cell into a pixmap, so the cell is never shown in this test.
        const QImage image = cell.grab().toImage();
        EXPECT_EQ(image.pixelColor(15, 7).rgb(), expected.rgb()) << std::hex << c.value;
    }
}

// Counts paint events reaching the watched widget; returning false passes each event on, so the
// widget still paints.
class PaintCounter : public QObject {
  public:
    int paints = 0;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints;
        }
        return false;
    }
};

TEST(StaticText, RepaintsOnlyWhenAValueChanges) {
    StaticText cell(QStringLiteral("7"));
    cell.resize(30, 15);
    cell.setColor(0xC0FFC0);
    cell.show();
    // Waiting for exposure lets the first paints happen before the counter is installed, so they
    // are not counted.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&cell));
    PaintCounter counter;
    cell.installEventFilter(&counter);

    // same must set the value the cell already holds: text "7" and the colour set above, and what
    // the test takes as the cell's defaults for font colour, alignment and border. differ then
    // sets another value.
    struct Change {
        const char* name;
        std::function<void()> same;
        std::function<void()> differ;
    };
    const std::vector<Change> changes = {
        {"text", [&] { cell.setText(QStringLiteral("7")); },
         [&] { cell.setText(QStringLiteral("8")); }},
        {"colour", [&] { cell.setColor(0xC0FFC0); }, [&] { cell.setColor(0xFFA0A0); }},
        {"font colour", [&] { cell.setFontColor(kv::clWindowText); },
         [&] { cell.setFontColor(kv::clRed); }},
        {"alignment", [&] { cell.setAlignment(Qt::AlignLeft); },
         [&] { cell.setAlignment(Qt::AlignHCenter); }},
        {"border", [&] { cell.setBorderStyle(StaticText::Border::None); },
         [&] { cell.setBorderStyle(StaticText::Border::Sunken); }},
    };
    for (const Change& change : changes) {
        // Delivers any paint still pending from the previous entry's change before the count is
        // zeroed.
        QCoreApplication::processEvents();
        counter.paints = 0;
        change.same();
        // A repaint the setter asks for arrives only when events are processed, so the count is
        // read after this.
        QCoreApplication::processEvents();
        EXPECT_EQ(counter.paints, 0) << change.name << " set to the same value";
        change.differ();
        QCoreApplication::processEvents();
        // At least one, since a single change may lead to more than one paint event.
        EXPECT_GE(counter.paints, 1) << change.name << " changed";
    }
}

// Sends a synthetic mouse event straight to the widget, bypassing window-system input.
void send(QWidget* w, QEvent::Type type, Qt::MouseButton button, QPoint pos,
          Qt::KeyboardModifiers mods = Qt::NoModifier) {
    // A release holds no button; a press or double click holds the button it reports.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : button;
    // The global position is mapped from the widget position, so both describe the same point.
    QMouseEvent event(type, QPointF(pos), QPointF(w->mapToGlobal(pos)), button, held, mods);
    QApplication::sendEvent(w, &event);
}

TEST(StaticText, MouseEventsReachTheHandlers) {
    using T = QEvent::Type;
    constexpr T press = QEvent::MouseButtonPress;
    constexpr T release = QEvent::MouseButtonRelease;
    constexpr T dbl = QEvent::MouseButtonDblClick;
    struct Input {
        T type;
        Qt::MouseButton button;
        QPoint pos;
        Qt::KeyboardModifiers mods = Qt::NoModifier;
    };
    struct Case {
        const char* name;
        bool dblHandler;
        std::vector<Input> inputs;
        std::string events;
    };
    // in lies inside the 30 by 15 cell; out lies to its left and below it.
    const QPoint in(5, 6);
    const QPoint out(-10, 40);
    // For "double click": press gives down, release gives click, the double-click event gives dbl
    // then down, and the last release gives nothing. A right button never gives click.
    const std::vector<Case> cases = {
        {"left click",
         true,
         {{press, Qt::LeftButton, in}, {release, Qt::LeftButton, in}},
         "down(L,5,6) click "},
        {"right click with shift",
         true,
         {{press, Qt::RightButton, in, Qt::ShiftModifier},
          {release, Qt::RightButton, in, Qt::ShiftModifier}},
         "down(R,5,6,shift) "},
        {"released outside",
         true,
         {{press, Qt::LeftButton, in}, {release, Qt::LeftButton, out}},
         "down(L,5,6) "},
        {"double click",
         true,
         {{press, Qt::LeftButton, in},
          {release, Qt::LeftButton, in},
          {dbl, Qt::LeftButton, in},
          {release, Qt::LeftButton, in}},
         "down(L,5,6) click dbl down(L,5,6) "},
        {"double click on a click-only cell",
         false,
         {{press, Qt::LeftButton, in},
          {release, Qt::LeftButton, in},
          {dbl, Qt::LeftButton, in},
          {release, Qt::LeftButton, in}},
         "down(L,5,6) click down(L,5,6) click "},
        {"right double click",
         true,
         {{press, Qt::RightButton, in},
          {release, Qt::RightButton, in},
          {dbl, Qt::RightButton, in},
          {release, Qt::RightButton, in}},
         "down(R,5,6) down(R,5,6) "},
    };
    for (const Case& c : cases) {
        // A fresh cell per case keeps connections and any pending press from carrying into the
        // next case.
        StaticText cell;
        cell.resize(30, 15);
        std::string log;
        QObject::connect(&cell, &StaticText::clicked, [&](StaticText* s) {
            EXPECT_EQ(s, &cell);
            log += "click ";
        });
        // With doubleClicked left unconnected, the double-click event is expected to act as a
        // plain press, so its release clicks again.
        if (c.dblHandler) {
            QObject::connect(&cell, &StaticText::doubleClicked, [&](StaticText* s) {
                EXPECT_EQ(s, &cell);
                log += "dbl ";
            });
        }
        QObject::connect(&cell, &StaticText::mouseDown,
                         [&](StaticText* s, Qt::MouseButton b, Qt::KeyboardModifiers m, QPoint p) {
                             EXPECT_EQ(s, &cell);
                             log += "down(";
                             log += b == Qt::LeftButton ? "L" : b == Qt::RightButton ? "R" : "?";
                             log += "," + std::to_string(p.x()) + "," + std::to_string(p.y());
                             if (m & Qt::ShiftModifier) {
                                 log += ",shift";
                             }
                             log += ") ";
                         });
        for (const Input& input : c.inputs) {
            send(&cell, input.type, input.button, input.pos, input.mods);
        }
        EXPECT_EQ(log, c.events) << c.name;
    }
}

}  // namespace
