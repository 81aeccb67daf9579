// The "Timer events" page: its components, what showing a timer puts on it and repairs in the
// record, records of any bytes, and the pickers under other date and time formats.
#include <QComboBox>
#include <QDateTime>
#include <QPushButton>
#include <random>

#include "editor/timer_rules.h"
#include "platform/gui/dialog_seam.h"
#include "timer_page_fixture.h"

namespace {

// Returns the caption a user sees on a control: a StaticText's text first, then any
// QAbstractButton's text. Other controls, such as combo boxes, pickers and list boxes, give an
// empty QString, so the table marks them with nullptr and skips the check instead of comparing
// with "".
QString captionOf(const QWidget* control) {
    if (const auto* text = qobject_cast<const kv::StaticText*>(control)) {
        return text->text();
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(control)) {
        return button->text();
    }
    return QString();
}

// Takes the first kBcdDateTimeSize bytes of a record as its start and lets editor::timerStartShown
// decode them. It then joins the decoded date and time into one QDateTime, so a stored start can
// be compared with the clock and with the pickers in a single check.
QDateTime startOf(const TimerBytes& r) {
    const auto start = std::span<const std::uint8_t, kBcdDateTimeSize>(r.data(), kBcdDateTimeSize);
    const editor::TimerStartShown shown = editor::timerStartShown(start);
    return QDateTime(shown.date, shown.time);
}

// Builds the time from kv::localTimeNow's fields to whole seconds with no milliseconds, like a
// start decoded from a record, so the before/after bounds compare exactly.
QDateTime localNow() {
    const kv::SystemTime t = kv::localTimeNow();
    return QDateTime(QDate(t.year, t.month, t.day), QTime(t.hour, t.minute, t.second));
}

}  // namespace

TEST_F(TimerPageTest, ComponentsAtTheirPlacesWithTheirCaptions) {
    TForm2& form = *form_;
    const struct {
        const char* name;
        QRect place;
        const char* caption;  // nullptr: a control without one
    } components[] = {
        {"CBTimer", {10, 10, 120, 21}, nullptr},
        {"StaticText45", {140, 10, 70, 21}, "Priority"},
        {"CBpty", {210, 10, 40, 21}, nullptr},
        {"StaticText52", {260, 10, 70, 21}, "Enabled"},
        {"SpeedButton9", {330, 10, 47, 21}, "Off"},
        {"RBoneTime", {16, 40, 113, 17}, "One Time"},
        {"RBdaily", {16, 63, 113, 17}, "Daily"},
        {"RBweekly", {16, 86, 113, 17}, "Weekly"},
        {"Panel2", {25, 109, 45, 105}, nullptr},
        {"StaticText54", {170, 55, 195, 21}, "Event date/time"},
        {"STdateT", {170, 80, 90, 21}, "Event date"},
        {"DTPday", {265, 80, 100, 21}, nullptr},
        {"STtimeT", {170, 105, 90, 21}, "Event time"},
        {"DTPtime", {265, 105, 100, 21}, nullptr},
        {"SBrepeat", {170, 135, 195, 21}, "Set repetitive event"},
        {"STperiod", {170, 160, 90, 21}, "Period (sec.)"},
        {"STint", {265, 160, 100, 21}, "0"},
        {"STripStop", {170, 185, 90, 21}, "Stop time"},
        {"DTPstop", {265, 185, 100, 21}, nullptr},
        {"Bevel2", {160, 50, 215, 80}, nullptr},
        {"Bevel3", {160, 130, 215, 80}, nullptr},
        {"StaticText41", {480, 10, 120, 21}, "Message event list"},
        {"ListBox1", {480, 35, 120, 190}, nullptr},
        {"StaticText42", {640, 10, 120, 21}, "Selection list"},
        {"ListBox2", {640, 35, 120, 190}, nullptr},
        {"Button1", {605, 110, 30, 20}, "<<"},
        {"Button2", {605, 130, 30, 20}, ">>"},
        {"StaticText53", {10, 230, 100, 15}, "Timer output event"},
        {"SBsuT", {10, 246, 18, 23}, ""},
        {"SToe", {28, 246, 64, 23}, "None"},
        {"SBgiuT", {92, 246, 18, 23}, ""},
        {"BbTimer", {795, 245, 22, 22}, nullptr},
    };
    // Each listed control must be a direct child of the timer sheet at exactly this geometry. A
    // caption is compared only where one is given, and "" still checks a button that shows no
    // text.
    for (const auto& c : components) {
        SCOPED_TRACE(c.name);
        const auto* control = form.TStimer->findChild<QWidget*>(c.name);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->parentWidget(), form.TStimer);
        EXPECT_EQ(control->geometry(), c.place);
        if (c.caption != nullptr) {
            EXPECT_EQ(captionOf(control), c.caption);
        }
    }
    // DayButtons runs Monday to Sunday, named SpeedButton1 to SpeedButton7 and stacked 15 pixels
    // apart in Panel2. For example, n = 3 is "Thu", object SpeedButton4, at y 45.
    const char* const days[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    for (int n = 0; n < 7; ++n) {
        const kv::SpeedButton* day = form.DayButtons[std::size_t(n)];
        EXPECT_EQ(day->parentWidget(), form.Panel2);
        EXPECT_EQ(day->objectName(), QStringLiteral("SpeedButton%1").arg(n + 1));
        EXPECT_EQ(day->geometry(), QRect(0, 15 * n, 45, 15));
        EXPECT_EQ(day->text(), days[n]);
        EXPECT_TRUE(day->allowAllUp());
    }
    // ListBox1 offers message events 1 to 127 at indexes 0 to 126. Both lists allow extended
    // (shift/ctrl) selection, and the priority box has exactly the seven fixed values 1 to 7.
    ASSERT_EQ(form.ListBox1->count(), 127);
    EXPECT_EQ(form.ListBox1->item(0)->text(), "Message event 1");
    EXPECT_EQ(form.ListBox1->item(126)->text(), "Message event 127");
    EXPECT_EQ(form.ListBox1->selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_EQ(form.ListBox2->selectionMode(), QAbstractItemView::ExtendedSelection);
    ASSERT_EQ(form.CBpty->count(), 7);
    EXPECT_EQ(form.CBpty->itemText(0), "1");
    EXPECT_EQ(form.CBpty->itemText(6), "7");
    EXPECT_FALSE(form.CBpty->isEditable());
    EXPECT_TRUE(form.DTPday->calendarPopup());
    EXPECT_EQ(form.DTPtime->buttonSymbols(), QAbstractSpinBox::UpDownArrows);
    EXPECT_EQ(form.DTPstop->buttonSymbols(), QAbstractSpinBox::UpDownArrows);
    EXPECT_EQ(form.SToe->cursor().shape(), Qt::PointingHandCursor);
}

TEST_F(TimerPageTest, TheListShowsRecordsZeroTo126) {
    // Records are planted by 1-based number, while CBTimer and CurTimer count from 0. The distinct
    // output events 5 and 7 tell which record the page is showing.
    plant(1, [] {
        TimerBytes r = plainTimer();
        r[TimerField::outEvent] = 5;
        return r;
    }());
    plant(127, [] {
        TimerBytes r = plainTimer();
        r[TimerField::outEvent] = 7;
        return r;
    }());
    TForm2& form = openTimer(1);
    EXPECT_EQ(form.CurTimer, 0);
    EXPECT_EQ(form.SToe->text(), "5");
    // Index 126 is record 127, captioned "Timer event 127". Both records are already valid, so
    // switching between them repairs nothing and EditorModified stays 0.
    choose(form.CBTimer, 126);
    EXPECT_EQ(form.CurTimer, 126);
    EXPECT_EQ(form.CBTimer->currentText(), "Timer event 127");
    EXPECT_EQ(form.SToe->text(), "7");
    EXPECT_EQ(form.EditorModified, 0);
}

// A start that is not valid, or on a day its month lacks, becomes the PC's local time, which marks
// the editor modified, so that closing asks the question.
TEST_F(TimerPageTest, AnInvalidStartBecomesThePcsLocalTime) {
    // Overwrites the leading bytes of a valid plain timer, so each case differs from it only in
    // its start. Going by the case names, the bytes run second, minute, hour, weekday, day, month,
    // year; "31 April", for example, puts day 0x31 and month 0x04.
    const auto start = [](std::initializer_list<std::uint8_t> bytes) {
        TimerBytes r = plainTimer();
        std::copy(bytes.begin(), bytes.end(), r.begin());
        return r;
    };
    const struct {
        const char* what;
        TimerBytes record;
    } cases[] = {
        {"all zero", TimerBytes{}},
        {"second 0x60", start({0x60, 0x30, 0x08, 0x04, 0x24, 0x12, 0x26})},
        {"31 April", start({0x00, 0x30, 0x08, 0x04, 0x31, 0x04, 0x26})},
        {"29 February 2027", start({0x00, 0x30, 0x08, 0x04, 0x29, 0x02, 0x27})},
        {"all 0xFF",
         [] {
             TimerBytes r;
             r.fill(0xFF);
             return r;
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        plant(1, c.record);
        // The repaired start is taken from the clock during openTimer, so it must fall between the
        // time read before opening and the time read after.
        QDateTime before = localNow();
        TForm2& form = openTimer(1);
        const QDateTime after = localNow();
        // shown() gives the record as it is stored once the page has shown it, repairs included.
        const TimerBytes r = shown();
        const QDateTime stored = startOf(r);
        ASSERT_TRUE(stored.isValid());
        EXPECT_GE(stored, before);
        EXPECT_LE(stored, after);
        // The weekday byte is recomputed from the new date and uses Qt's numbering, which runs 1
        // for Monday to 7 for Sunday.
        EXPECT_EQ(r[BcdField::weekday], stored.date().dayOfWeek());  // Sunday stored as 7
        EXPECT_EQ(form.DTPday->date(), stored.date());
        EXPECT_EQ(form.DTPtime->time(), stored.time());
        // Replacing the start counts as an edit. That is why closing asks the question, answered
        // No here, and why exactly one box must appear.
        EXPECT_EQ(form.EditorModified, 1);
        kv::ScriptedDialogs dialogs;
        dialogs.answer(kv::DialogAnswer::press(kv::MsgResult::No));
        form.close();
        EXPECT_EQ(dialogs.shown().size(), 1u);
    }
}

// Every timer of a built default configuration is all zero.
TEST_F(TimerPageTest, AnAllZeroTimerShowsAsAnEmptyOneTimeTimer) {
    // Priority bits 0 show as "1" and are stored back as flags 0x01. The stop picker of a one-time
    // timer follows the start time.
    plant(1, TimerBytes{});
    TForm2& form = openTimer(1);
    EXPECT_EQ(form.CBpty->currentText(), "1");
    EXPECT_EQ(shown()[TimerField::flags], 0x01);
    EXPECT_TRUE(form.RBoneTime->isChecked());
    EXPECT_FALSE(form.Panel2->isVisible());
    EXPECT_FALSE(form.SBrepeat->down());
    EXPECT_EQ(form.SBrepeat->text(), "Set periodic event");
    EXPECT_FALSE(form.STint->isEnabled());
    EXPECT_EQ(form.STint->text(), "0");
    EXPECT_FALSE(form.DTPstop->isEnabled());
    EXPECT_EQ(form.DTPstop->time(), form.DTPtime->time());
    EXPECT_EQ(form.STdateT->text(), "Event date");
    EXPECT_EQ(form.STtimeT->text(), "Event time");
    EXPECT_EQ(form.SToe->text(), "None");
    EXPECT_EQ(form.SToe->color(), kv::clWhite);
    EXPECT_FALSE(form.SBsuT->down());
    EXPECT_FALSE(form.SBgiuT->down());
    EXPECT_EQ(form.ListBox2->count(), 0);
    EXPECT_FALSE(form.SpeedButton9->down());
    EXPECT_EQ(form.SpeedButton9->text(), "Off");
    // The status text changes at a later tick of the editor, not during openTimer, so the test
    // pumps events until it reads "Configuration modified".
    EXPECT_TRUE(kv::test::pumpUntil([&] { return form.statusText() == "Configuration modified"; }));
}

namespace {

// What the page shows of a timer.
struct PageState {
    // The defaults match an untouched one-time timer, except priority and outEvent, which each
    // test sets on its base.
    QString priority;
    QString outEvent;
    std::uint32_t outColor = kv::clWhite;
    bool rising = false;
    bool falling = false;
    bool periodic = false;
    QString period = "0";
    QTime stop;  // checked for periodic timers only
    const char* recurrence = "RBoneTime";
    // Bit n stands for DayButtons[n], so bit 0 is Monday and bit 6 is Sunday.
    std::uint8_t daysDown = 0;  // the weekday buttons down, for a weekly timer
    QStringList messages;
    bool on = false;
};

// Reads every control back into a PageState so that a case can be compared field by field. Weekly
// wins over daily and daily over one-time, so a page with no radio checked reads as RBoneTime.
PageState pageState(const TForm2& form) {
    PageState s;
    s.priority = form.CBpty->currentText();
    s.outEvent = form.SToe->text();
    s.outColor = form.SToe->color();
    s.rising = form.SBsuT->down();
    s.falling = form.SBgiuT->down();
    s.periodic = form.SBrepeat->down();
    s.period = form.STint->text();
    s.stop = form.DTPstop->time();
    s.recurrence = form.RBweekly->isChecked()  ? "RBweekly"
                   : form.RBdaily->isChecked() ? "RBdaily"
                                               : "RBoneTime";
    for (int n = 0; n < 7; ++n) {
        if (form.DayButtons[std::size_t(n)]->down()) {
            // For example, "Tue" and "Sun" down give bits 1 and 6, which is 0x42.
            s.daysDown = static_cast<std::uint8_t>(s.daysDown | (1u << n));
        }
    }
    for (int i = 0; i < form.ListBox2->count(); ++i) {
        s.messages.append(form.ListBox2->item(i)->text());
    }
    s.on = form.SpeedButton9->down();
    return s;
}

}  // namespace

TEST_F(TimerPageTest, WhatShowingATimerShowsAndRepairs) {
    // Takes the record by value and returns a copy with one byte replaced, so plain and periodic
    // stay untouched for later cases.
    const auto patched = [](TimerBytes r, std::size_t at, std::uint8_t value) {
        r[at] = value;
        return r;
    };
    // Plain is a one-time timer at 08:00:00. Periodic repeats every 3600 s from 08:00:00 for 1800
    // s, which puts its stop at 08:30:00.
    const TimerBytes plain = plainTimer(8, 0, 0);
    const TimerBytes periodic = periodicTimer(8, 0, 0, 3600, 1800);
    struct Case {
        const char* what;
        TimerBytes record;
        TimerBytes stored;
        bool modified;
        PageState page;
    };
    PageState base;
    base.priority = "1";
    base.outEvent = "None";
    // Copies base and applies one change, so each case lists only how its page differs from the
    // plain timer's.
    const auto page = [&base](auto change) {
        PageState s = base;
        change(s);
        return s;
    };
    // Each case gives the record planted at timer 2, the bytes expected once it is shown, whether
    // the showing marks the editor modified, and the page expected. In this table only a bad
    // priority, an out-of-range output event and a bad message number mark the editor modified.
    // Other repairs, such as the dropped falling edge of 0x31 becoming 0x11, or a period of 5
    // turning the record into the plain timer, are stored quietly.
    const Case cases[] = {
        {"unchanged", plain, plain, false, base},
        {"priority 0", patched(plain, TimerField::flags, 0x00), plain, true, base},
        {"priority 7", patched(plain, TimerField::flags, 0x07),
         patched(plain, TimerField::flags, 0x07), false,
         page([](PageState& s) { s.priority = "7"; })},
        {"output event 66", patched(plain, TimerField::outEvent, 66), plain, true, base},
        {"reset master", patched(plain, TimerField::outEvent, 64),
         patched(plain, TimerField::outEvent, 64), false, page([](PageState& s) {
             // Output events 64 and 65 show as "Master" and "System" in red. 66, one past them, is
             // cleared to None and marks a change.
             s.outEvent = "Master";
             s.outColor = kv::clRed;
         })},
        {"reset system", patched(plain, TimerField::outEvent, 65),
         patched(plain, TimerField::outEvent, 65), false, page([](PageState& s) {
             s.outEvent = "System";
             s.outColor = kv::clRed;
         })},
        {"both edges", patched(plain, TimerField::flags, 0x31),
         patched(plain, TimerField::flags, 0x11), false,
         page([](PageState& s) { s.rising = true; })},
        {"falling edge", patched(plain, TimerField::flags, 0x21),
         patched(plain, TimerField::flags, 0x21), false,
         page([](PageState& s) { s.falling = true; })},
        {"period 5", periodicTimer(8, 0, 0, 5, 100), plain, false, base},
        {"periodic", periodic, periodic, false, page([](PageState& s) {
             // A stop picker at 08:30:00 comes from 08:00:00 plus a duration of 1800 s. The
             // period, 3600, is shown as its seconds.
             s.periodic = true;
             s.period = "3600";
             s.stop = QTime(8, 30, 0);
         })},
        {"duration 0", periodicTimer(8, 0, 0, 3600, 0), periodicTimer(8, 0, 0, 3600, 60), false,
         page([](PageState& s) {
             // A zero duration is stored as 60, so the stop picker reads 08:00:00 + 60 s =
             // 08:01:00.
             s.periodic = true;
             s.period = "3600";
             s.stop = QTime(8, 1, 0);
         })},
        {"days 0x81", patched(plain, TimerField::days, 0x81),
         patched(plain, TimerField::days, 0x01), false, page([](PageState& s) {
             // The top bit of the day byte is dropped. 0x81 keeps only bit 0, Monday, and shows as
             // weekly, while 0xFF becomes 0x7F, every day, and shows as daily instead.
             s.recurrence = "RBweekly";
             s.daysDown = 0x01;
         })},
        {"days 0x42", patched(plain, TimerField::days, 0x42),
         patched(plain, TimerField::days, 0x42), false, page([](PageState& s) {
             // 0x42 is bits 1 and 6, so only the Tuesday and Sunday buttons stay down.
             s.recurrence = "RBweekly";
             s.daysDown = 0x42;
         })},
        {"daily", patched(plain, TimerField::days, 0xFF), patched(plain, TimerField::days, 0x7F),
         false, page([](PageState& s) { s.recurrence = "RBdaily"; })},
        {"messages 5, 200, 7", withMessages(plain, {5, 200, 7}), withMessages(plain, {5, 7}), true,
         page([](PageState& s) {
             // Message number 200 is removed from the record and marks a change, while a 0 stays
             // stored and shows as no row in ListBox2.
             s.messages = QStringList{"Message event 5", "Message event 7"};
         })},
        {"messages 5, 0, 7", withMessages(plain, {5, 0, 7}), withMessages(plain, {5, 0, 7}), false,
         page([](PageState& s) {
             s.messages = QStringList{"Message event 5", "Message event 7"};
         })},
        {"enabled with nothing to do", patched(plain, TimerField::flags, 0x81), plain, false, base},
        {"enabled with an output event",
         patched(patched(plain, TimerField::flags, 0x81), TimerField::outEvent, 3),
         patched(patched(plain, TimerField::flags, 0x81), TimerField::outEvent, 3), false,
         page([](PageState& s) {
             // Flags 0x81 keep their enabled bit only when there is an output event or a message.
             // With neither, they settle to 0x01 without marking a change.
             s.outEvent = "3";
             s.on = true;
         })},
        {"enabled with a message", withMessages(patched(plain, TimerField::flags, 0x81), {127}),
         withMessages(patched(plain, TimerField::flags, 0x81), {127}), false,
         page([](PageState& s) {
             s.messages = QStringList{"Message event 127"};
             s.on = true;
         })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case reuses timer 2, so each opening must fully replace what the previous case
        // showed.
        plant(2, c.record);
        TForm2& form = openTimer(2);
        EXPECT_EQ(shown(), c.stored);
        EXPECT_EQ(form.EditorModified, c.modified ? 1 : 0);
        const PageState s = pageState(form);
        EXPECT_EQ(s.priority, c.page.priority);
        EXPECT_EQ(s.outEvent, c.page.outEvent);
        EXPECT_EQ(s.outColor, c.page.outColor);
        EXPECT_EQ(s.rising, c.page.rising);
        EXPECT_EQ(s.falling, c.page.falling);
        EXPECT_EQ(s.periodic, c.page.periodic);
        EXPECT_EQ(s.period, c.page.period);
        EXPECT_STREQ(s.recurrence, c.page.recurrence);
        // Panel2, holding the day buttons, is shown only for a weekly timer, so the days are
        // compared only then.
        EXPECT_EQ(form.Panel2->isVisible(), std::string(c.page.recurrence) == "RBweekly");
        if (std::string(c.page.recurrence) == "RBweekly") {
            EXPECT_EQ(s.daysDown, c.page.daysDown);
        }
        EXPECT_EQ(s.messages, c.page.messages);
        EXPECT_EQ(s.on, c.page.on);
        EXPECT_EQ(form.SpeedButton9->text(), c.page.on ? "On" : "Off");
        EXPECT_EQ(form.STint->isEnabled(), c.page.periodic);
        EXPECT_EQ(form.DTPstop->isEnabled(), c.page.periodic);
        EXPECT_EQ(form.SBrepeat->text(),
                  c.page.periodic ? "Reset periodic event" : "Set periodic event");
        EXPECT_EQ(form.STdateT->text(), c.page.periodic ? "Start event date" : "Event date");
        EXPECT_EQ(form.STtimeT->text(), c.page.periodic ? "Start event time" : "Event time");
        // For a one-time timer the stop picker just mirrors the start time.
        EXPECT_EQ(form.DTPstop->time(), c.page.periodic ? c.page.stop : form.DTPtime->time());
        // Clearing the flag lets close() ask nothing, so no dialog needs scripting and the next
        // case starts unmodified.
        form.EditorModified = 0;
        form.close();
    }
}

// Records of any bytes, as a file opened from disk may hold: each shows, leaves a start that
// exists and that the pickers show, and a second showing changes nothing.
// The editor's period and duration tests judge the shown timer against the start time that the
// start-time picker shows, here put there apart from the record's own start (08:00:00).
TEST_F(TimerPageTest, CheckPeriodTakesTheStartFromTheTimePicker) {
    const struct {
        QTime picker;
        std::uint16_t period;
        std::uint32_t duration;
        bool periodValid;
        bool durationValid;
    } cases[] = {
        {QTime(12, 0, 0), 43200, 43199, true, true},
        {QTime(13, 0, 0), 39599, 39599, true, true},
        {QTime(13, 0, 0), 39600, 39600, false, false},
        {QTime(13, 0, 1), 39599, 39599, false, false},
        {QTime(8, 0, 0), 10, 10, true, true},
        {QTime(8, 0, 0), 9, 9, false, false},
    };
    // The timer opens periodic at 08:00:00. Each case then writes period and duration straight
    // into the editor's copy of the record (CurTimer + 1, since records count from 1) and moves
    // only the picker, so checkPeriod can only get the changed start from the picker.
    plant(1, periodicTimer(8, 0, 0, 60, 60));
    TForm2& form = openTimer(1);
    // At 13:00:00 the largest accepted value is 39599, ending at 23:59:59. One more second, in the
    // value or in the picker, fails both tests. At 08:00:00, 10 is accepted and 9 is not.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picker.toString().toStdString() + " " + std::to_string(c.period));
        const auto record = editImage.timerEvent(form.CurTimer + 1);
        setTimerPeriod(record, c.period);
        setTimerDuration(record, c.duration);
        form.DTPtime->setValue(c.picker);
        EXPECT_EQ(form.checkPeriod(editor::PeriodTest::Period), c.periodValid);
        EXPECT_EQ(form.checkPeriod(editor::PeriodTest::Duration), c.durationValid);
    }
}

TEST_F(TimerPageTest, RecordsOfAnyBytesShowAndSettle) {
    // A fixed seed makes the same "random" records on every run, so a failure can be reproduced.
    std::mt19937 random(12);
    std::uniform_int_distribution<int> byte(0, 255);
    // Record 1 is all 0x00, record 2 all 0xFF, and every other record is random bytes.
    for (int n = 1; n <= kTimerEventCount; ++n) {
        TimerBytes r;
        if (n == 1) {
            r.fill(0x00);
        } else if (n == 2) {
            r.fill(0xFF);
        } else {
            for (std::uint8_t& b : r) {
                b = static_cast<std::uint8_t>(byte(random));
            }
            // Every fourth record gets a real start time copied over its first 7 bytes. It also
            // gets a period that is a multiple of 170, from 0 up to 255 × 170 = 43350.
            if (n % 4 == 0) {  // a valid start, so that the other fields are judged against it
                const TimerBytes start =
                    plainTimer(byte(random) % 24, byte(random) % 60, byte(random) % 60);
                std::copy(start.begin(), start.begin() + 7, r.begin());
                setTimerPeriod(r, static_cast<std::uint16_t>(byte(random) * 170));
            }
        }
        plant(n, r);
    }
    TForm2& form = openTimer(1);
    for (int n = 1; n <= kTimerEventCount; ++n) {
        SCOPED_TRACE(n);
        // Choosing each timer in turn shows it, and showing it stores any repairs.
        choose(form.CBTimer, n - 1);
        const TimerBytes settled = shown();
        const auto start =
            std::span<const std::uint8_t, kBcdDateTimeSize>(settled.data(), kBcdDateTimeSize);
        // Whatever the bytes were, the stored start must be a valid time on a date that exists.
        ASSERT_TRUE(editor::timerStartValid(start));
        ASSERT_TRUE(editor::timerStartDateExists(start));
        EXPECT_EQ(QDateTime(form.DTPday->date(), form.DTPtime->time()), startOf(settled));
        // For a periodic timer, the stop picker minus the start picker, in seconds of the day,
        // must equal the stored duration.
        if (form.SBrepeat->down()) {
            EXPECT_EQ(editor::secondsOfDay(form.DTPstop->time()) -
                          editor::secondsOfDay(form.DTPtime->time()),
                      int(timerDuration(settled)));
        }
        // Saves and clears the change flag so a second showing can be judged alone: it must
        // neither alter the bytes nor mark a change. The saved flag is restored afterwards.
        const int modified = form.EditorModified;
        form.EditorModified = 0;
        redisplay();
        EXPECT_EQ(shown(), settled);
        EXPECT_EQ(form.EditorModified, 0);
        form.EditorModified = modified;
    }
}

// The pickers show the user's formats; what they store does not depend on them.
TEST_F(TimerPageTest, OtherDateAndTimeFormatsStoreTheSameBytes) {
    // A one-time timer starting at 14:05:09.
    const TimerBytes planted = plainTimer(14, 5, 9);
    const struct {
        const char* locale;
        const char* date;
        const char* time;
    } cases[] = {
        {"en_US", "12/24/2026", "2:05:09 PM"},
        {"de_DE", "24.12.2026", "14:05:09"},
        {"fi_FI", "24.12.2026", "14.05.09"},
        {"C", "24 Dec 2026", "14:05:09"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        plant(1, planted);
        TForm2& form = open();
        // The locale is set on the three pickers before the timer page is picked, so the page is
        // first shown in that locale's formats. en_US uses a 12-hour clock and shows "2:05:09 PM".
        for (QWidget* picker :
             {static_cast<QWidget*>(form.DTPday), static_cast<QWidget*>(form.DTPtime),
              static_cast<QWidget*>(form.DTPstop)}) {
            picker->setLocale(QLocale(c.locale));
        }
        pickPage(TForm2::pgTimer);
        EXPECT_EQ(form.DTPday->text(), c.date);
        EXPECT_EQ(form.DTPtime->text(), c.time);
        // The time the picker holds is the same in every locale.
        EXPECT_EQ(editor::secondsOfDay(form.DTPtime->time()), 14 * 3600 + 5 * 60 + 9);
        // Confirming the calendar with Return leaves the bytes as planted but still counts as an
        // edit.
        useCalendar({Qt::Key_Return});
        EXPECT_EQ(shown(), planted);
        EXPECT_EQ(form.EditorModified, 1);
        // Typing 21:30:00 stores the digits as hour 0x21, minute 0x30 and second 0x00, in every
        // locale.
        typeTime(form.DTPtime, QTime(21, 30, 0));
        TimerBytes expected = planted;
        expected[BcdField::hour] = 0x21;
        expected[BcdField::minute] = 0x30;
        expected[BcdField::second] = 0x00;
        EXPECT_EQ(shown(), expected);
        // Cleared so that close() asks no question.
        form.EditorModified = 0;
        form.close();
    }
}
