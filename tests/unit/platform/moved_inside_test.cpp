/*
 * Checks kv::movedInside, which shifts a rectangle into an area by the least distance and keeps
 * its size, over a table of named cases run as one parameterized test. When the rectangle is
 * larger than the area in a dimension, the cases expect it aligned with the area's near edge
 * there, and only when it fits is full containment checked.
 */
#include "platform/gui/moved_inside.h"

#include <gtest/gtest.h>

#include <ostream>

// Lets gtest print a failing QRect as its size and position instead of raw bytes.
inline void PrintTo(const QRect& rect, std::ostream* out) {
    *out << rect.width() << " x " << rect.height() << " at (" << rect.x() << ", " << rect.y()
         << ')';
}

namespace {

struct Case {
    const char* name;
    QRect outer;
    QRect area;
    QPoint movedTo;
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

const QRect kDesktop(0, 0, 1280, 1024);
// A desktop whose panels take a strip at the top and one at the left.
const QRect kBesidePanels(60, 30, 1220, 994);
// On kDesktop the far position is 1280 - 850 = 430 across and 1024 - 655 = 369 down; beside the
// panels it is 60 + 1220 - 850 = 430 and 30 + 994 - 655 = 369, so both areas share it.
const QSize kMaster(850, 655);

const Case kCases[] = {
    {"Inside", QRect(QPoint(300, 200), kMaster), kDesktop, {300, 200}},
    {"TouchingTheFarEdges", QRect(QPoint(430, 369), kMaster), kDesktop, {430, 369}},
    {"TouchingTheNearEdges", QRect(QPoint(0, 0), kMaster), kDesktop, {0, 0}},
    {"OnePixelPastTheRight", QRect(QPoint(431, 100), kMaster), kDesktop, {430, 100}},
    {"OnePixelPastTheBottom", QRect(QPoint(100, 370), kMaster), kDesktop, {100, 369}},
    {"PastTheRightAndTheBottom", QRect(QPoint(700, 600), kMaster), kDesktop, {430, 369}},
    {"PastTheLeftAndTheTop", QRect(QPoint(-40, -7), kMaster), kDesktop, {0, 0}},
    {"UnderThePanels", QRect(QPoint(20, 10), kMaster), kBesidePanels, {60, 30}},
    {"PastTheFarEdgesBesidePanels", QRect(QPoint(700, 600), kMaster), kBesidePanels, {430, 369}},
    {"WiderAndTallerThanTheArea", QRect(100, 100, 1400, 1100), kDesktop, {0, 0}},
    {"WiderThanTheAreaOnly", QRect(100, 100, 1400, 300), kBesidePanels, {60, 100}},
};

class MovedInside : public testing::TestWithParam<Case> {};

TEST_P(MovedInside, MovesByTheLeastAmountAndKeepsTheSize) {
    const Case& c = GetParam();
    const QRect moved = kv::movedInside(c.outer, c.area);
    EXPECT_EQ(moved, QRect(c.movedTo, c.outer.size()));
    // A rectangle larger than the area cannot be contained, so only the position is checked then.
    if (c.outer.width() <= c.area.width() && c.outer.height() <= c.area.height()) {
        EXPECT_TRUE(c.area.contains(moved));
    }
}

INSTANTIATE_TEST_SUITE_P(Frames, MovedInside, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) {
                             // The case name becomes the test name, so each must be unique and a
                             // valid identifier.
                             return std::string(info.param.name);
                         });

}  // namespace
