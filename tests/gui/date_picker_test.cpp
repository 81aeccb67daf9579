// The date picker's drop-down calendar: the close-up comes once for every way of closing it, and
// Esc gives back the date the picker held when the calendar opened, whatever the arrow keys
// reached on the way.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QTest>
#include <QWidget>
#include <chrono>
#include <ostream>
#include <vector>

#include "platform/gui/date_time_picker.h"
#include "support/event_pump.h"

QT_BEGIN_NAMESPACE
inline void PrintTo(QDate date, std::ostream* out) {
    *out << date.toString(Qt::ISODate).toStdString();
}
QT_END_NAMESPACE

namespace {

using kv::DatePicker;

class DatePickerCalendar : public testing::Test {
  protected:
    void SetUp() override {
        window_.resize(200, 60);
        picker_ = new DatePicker(&window_);
        picker_->setGeometry(10, 10, 120, 21);
        picker_->setValue(QDate(2026, 12, 25));
        QObject::connect(picker_, &DatePicker::closeUp,
                         [this] { closeUps_.push_back(picker_->date()); });
        window_.show();
        QApplication::setActiveWindow(&window_);
    }

    // Opens the calendar with the picker's arrow, presses `keys` in it and waits for the
    // close-up.
    void useCalendar(std::initializer_list<Qt::Key> keys) {
        QWidget* popup = picker_->calendarWidget()->window();
        const std::size_t before = closeUps_.size();
        QTest::mouseClick(picker_, Qt::LeftButton, {},
                          QPoint(picker_->width() - 6, picker_->height() / 2));
        ASSERT_TRUE(popup->isVisible());
        for (const Qt::Key key : keys) {
            QTest::keyClick(QApplication::focusWidget(), key);
        }
        ASSERT_FALSE(popup->isVisible());
        ASSERT_TRUE(kv::test::pumpUntil([&] { return closeUps_.size() > before; },
                                        std::chrono::seconds(10)));
    }

    QWidget window_;
    DatePicker* picker_ = nullptr;
    std::vector<QDate> closeUps_;
};

TEST_F(DatePickerCalendar, EscGivesBackTheDateHeldWhenTheCalendarOpened) {
    const struct {
        const char* what;
        std::initializer_list<Qt::Key> keys;
        QDate after;
    } cases[] = {
        {"arrows, then Esc",
         {Qt::Key_Right, Qt::Key_Right, Qt::Key_Down, Qt::Key_Escape},
         QDate(2026, 12, 25)},
        {"Esc at once", {Qt::Key_Escape}, QDate(2026, 12, 25)},
        {"arrows, then Enter", {Qt::Key_Right, Qt::Key_Down, Qt::Key_Return}, QDate(2027, 1, 2)},
        // The date of this opening, not of the first one.
        {"arrows again, then Esc", {Qt::Key_Left, Qt::Key_Up, Qt::Key_Escape}, QDate(2027, 1, 2)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::size_t before = closeUps_.size();
        useCalendar(c.keys);
        EXPECT_EQ(picker_->date(), c.after);
        ASSERT_EQ(closeUps_.size(), before + 1);
        EXPECT_EQ(closeUps_.back(), c.after);  // what the close-up handler reads
    }
}

}  // namespace
