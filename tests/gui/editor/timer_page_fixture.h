// The editor on its "Timer events" page over timer records planted in ConfigImage, with the
// user's ways of reaching the page's controls: picking a timer, typing into a time picker,
// opening and closing the date picker's calendar, selecting message events.
#pragma once

#include <QApplication>
#include <QCalendarWidget>
#include <QListWidget>
#include <initializer_list>

#include "editor/timer_date_time.h"
#include "editor_fixture.h"
#include "platform/gui/date_time_picker.h"
#include "platform/gui/radio_button.h"
#include "platform/gui/speed_button.h"
#include "platform/gui/vcl_panel.h"
#include "support/event_pump.h"

using TimerBytes = std::array<std::uint8_t, kTimerRecordSize>;

// A timer that showing leaves as it is: start Thursday 24 December 2026 at the given time,
// priority 1, one time, not periodic, nothing to do, off.
inline TimerBytes plainTimer(int hour = 8, int minute = 0, int second = 0) {
    TimerBytes r{};
    const std::uint8_t start[] = {
        bcdByte(second), bcdByte(minute), bcdByte(hour), 0x04, 0x24, 0x12, 0x26};
    std::copy(std::begin(start), std::end(start), r.begin());
    r[TimerField::flags] = 0x01;
    return r;
}

inline TimerBytes periodicTimer(int hour, int minute, int second, std::uint16_t period,
                                std::uint32_t duration) {
    TimerBytes r = plainTimer(hour, minute, second);
    setTimerPeriod(r, period);
    setTimerDuration(r, duration);
    return r;
}

inline TimerBytes withMessages(TimerBytes r, std::initializer_list<std::uint8_t> events) {
    std::copy(events.begin(), events.end(), r.begin() + TimerField::msgList);
    return r;
}

class TimerPageTest : public EditorTest {
  protected:
    // Every timer starts as one that showing leaves alone; a test plants what it looks at.
    void SetUp() override {
        EditorTest::SetUp();
        for (int n = 1; n <= kTimerEventCount; ++n) {
            plant(n, plainTimer());
        }
    }

    // Plants timer event n (1..127) in the configuration the editor opens.
    static void plant(int n, const TimerBytes& record) {
        const auto timer = ConfigImage.timerEvent(n);
        std::copy(record.begin(), record.end(), timer.begin());
    }

    // Opens the editor and shows timer event n on the "Timer events" page.
    TForm2& openTimer(int n = 1) {
        TForm2& form = open();
        pickPage(TForm2::pgTimer);
        choose(form.CBTimer, n - 1);
        return form;
    }

    // The shown timer in the working copy.
    TimerBytes shown() const {
        const auto timer = editImage.timerEvent(form_->CurTimer + 1);
        TimerBytes r;
        std::copy(timer.begin(), timer.end(), r.begin());
        return r;
    }

    // Shows the timer afresh, as leaving the page and coming back does.
    void redisplay() {
        pickPage(TForm2::pgUnits);
        pickPage(TForm2::pgTimer);
    }

    // The user tabs into a date or time picker, on to one of its fields, and types that field's
    // digits (or letters), which replace it.
    void typeInto(QDateTimeEdit* picker, QDateTimeEdit::Section field, const QString& keys) {
        QApplication::setActiveWindow(form_.get());
        form_->CBTimer->setFocus();
        picker->setFocus(Qt::TabFocusReason);  // selects the first field
        int index = 0;
        while (index < picker->sectionCount() && picker->sectionAt(index) != field) {
            ++index;
        }
        ASSERT_LT(index, picker->sectionCount());
        for (int i = 0; i < index; ++i) {
            QTest::keyClick(picker, Qt::Key_Tab);
        }
        ASSERT_EQ(picker->currentSection(), field);
        QTest::keyClicks(picker, keys);
    }

    // Types a time of day into a picker, field by field in the given order (so that the times
    // on the way are the ones the test wants), each as two digits of the picker's hour style.
    void typeTime(QTimeEdit* picker, QTime time,
                  std::initializer_list<QDateTimeEdit::Section> order = {
                      QDateTimeEdit::HourSection, QDateTimeEdit::MinuteSection,
                      QDateTimeEdit::SecondSection}) {
        const bool twelve =
            picker->displayFormat().contains(QLatin1String("AP"), Qt::CaseInsensitive);
        for (const QDateTimeEdit::Section field : order) {
            int value = time.second();
            if (field == QDateTimeEdit::HourSection) {
                value = twelve ? (time.hour() + 11) % 12 + 1 : time.hour();
            } else if (field == QDateTimeEdit::MinuteSection) {
                value = time.minute();
            }
            typeInto(picker, field, QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')));
        }
    }

    // The user opens the date picker's calendar with its arrow, presses the given keys in it and
    // the close-up has been handled.
    void useCalendar(std::initializer_list<Qt::Key> keys) {
        kv::DatePicker* picker = form_->DTPday;
        QWidget* popup = picker->calendarWidget()->window();
        QTest::mouseClick(picker, Qt::LeftButton, {},
                          QPoint(picker->width() - 6, picker->height() / 2));
        ASSERT_TRUE(popup->isVisible());
        int closeUps = 0;
        const auto counter =
            QObject::connect(picker, &kv::DatePicker::closeUp, [&closeUps] { ++closeUps; });
        for (const Qt::Key key : keys) {
            QTest::keyClick(QApplication::focusWidget(), key);
        }
        EXPECT_FALSE(popup->isVisible());
        EXPECT_TRUE(kv::test::pumpUntil([&] { return closeUps > 0; }, std::chrono::seconds(10)));
        QObject::disconnect(counter);
    }

    // A radio button takes clicks on its mark and caption only.
    static void clickRadio(QRadioButton* button) {
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
    }

    // Selects the message event list's items (0-based) as a Ctrl-click on each does.
    static void selectItems(QListWidget* list, std::initializer_list<int> rows) {
        for (const int row : rows) {
            list->scrollToItem(list->item(row));  // as the user scrolls to it
            const QRect place = list->visualItemRect(list->item(row));
            QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier,
                              place.center());
        }
    }

    static QStringList texts(const QListWidget* list) {
        QStringList items;
        for (int i = 0; i < list->count(); ++i) {
            items.append(list->item(i)->text());
        }
        return items;
    }
};
