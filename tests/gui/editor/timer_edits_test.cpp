// The user's edits on the "Timer events" page, through its controls: the period dialog, the
// periodic switch, start and stop times with their refusals, the start date's calendar, the
// message lists, the weekday and recurrence buttons, the enable button, priority, output
// operation and output event.
#include <QComboBox>
#include <QPushButton>

#include "platform/gui/dialog_seam.h"
#include "timer_page_fixture.h"

namespace {

using kv::DialogAnswer;

// Returns a copy of the record with its flags byte replaced, so a planted timer can start enabled
// (0x81: bit 7 plus priority 1) or carry bits the page does not own.
TimerBytes withFlags(TimerBytes r, std::uint8_t flags) {
    r[TimerField::flags] = flags;
    return r;
}

// Returns a copy with the days byte replaced; bit n stands for day button n, so 0x01 is "Mon"
// alone, 0x7F all seven and 0x00 none.
TimerBytes withDays(TimerBytes r, std::uint8_t days) {
    r[TimerField::days] = days;
    return r;
}

// The text a picker shows for a time, built with that picker's own locale and display format, so
// the check holds whether the platform shows 12- or 24-hour times.
QString shownAs(const QTimeEdit* picker, QTime time) {
    return picker->locale().toString(time, picker->displayFormat());
}

// Everything from the first message slot to the end of the record, empty (0) slots included, so a
// comparison also catches a stray event left behind in a later slot.
std::vector<std::uint8_t> msgList(const TimerBytes& r) {
    return {r.begin() + TimerField::msgList, r.end()};
}

// A full-length message list with the given events in the first slots and 0 in the rest; it takes
// at most msgListCount events.
std::vector<std::uint8_t> listSlots(std::initializer_list<std::uint8_t> events) {
    std::vector<std::uint8_t> all(TimerField::msgListCount, 0);
    std::copy(events.begin(), events.end(), all.begin());
    return all;
}

}  // namespace

// The dialog is asked again after each refusal, so each case lists every answer in order and
// expects one dialog per answer. A value is refused above 43200, below 10, when it is not a
// number, or when start plus period would reach midnight: at 23:00:00, 3600 s ends at 24:00:00 and
// is refused, while 3599 ends at 23:59:59 and is taken. Cancel keeps 3600 and marks nothing.
TEST_F(TimerPageTest, ThePeriodDialogTakesWhatTheStartAllows) {
    const struct {
        const char* what;
        TimerBytes record;
        std::vector<DialogAnswer> answers;
        std::uint16_t stored;
        const char* shown;
        bool modified;
    } cases[] = {
        {"08:00:00, the largest",
         periodicTimer(8, 0, 0, 3600, 60),
         {DialogAnswer::ok("43201"), DialogAnswer::ok("9"), DialogAnswer::ok("1a"),
          DialogAnswer::ok("43200")},
         43200,
         "43200",
         true},
        {"08:00:00, the smallest",
         periodicTimer(8, 0, 0, 3600, 60),
         {DialogAnswer::ok("10")},
         10,
         "10",
         true},
        {"08:00:00, Cancel",
         periodicTimer(8, 0, 0, 3600, 60),
         {DialogAnswer::cancel()},
         3600,
         "3600",
         false},
        {"23:00:00",
         periodicTimer(23, 0, 0, 60, 60),
         {DialogAnswer::ok("3600"), DialogAnswer::ok("3599")},
         3599,
         "3599",
         true},
    };
    // Each case plants timer 1 afresh and opens a new editor, so no case sees another's edits.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        plant(1, c.record);
        TForm2& form = openTimer(1);
        // Every dialog, including the ones after a refusal, must offer the text the cell had
        // before the click, not the refused answer.
        const QString before = form.STint->text();
        {
            // The scripted answers apply only inside this block; leaving it ends the scripting
            // before the checks on the record.
            kv::ScriptedDialogs dialogs;
            for (const DialogAnswer& a : c.answers) {
                dialogs.answer(a);
            }
            click(form.STint);
            ASSERT_EQ(dialogs.shown().size(), c.answers.size());
            for (const kv::DialogRecord& box : dialogs.shown()) {
                EXPECT_EQ(box.caption, "Change interval time");
                EXPECT_EQ(box.text, "Seconds 10...43200");
                EXPECT_EQ(box.defaultText, before);
            }
        }
        EXPECT_EQ(timerPeriod(shown()), c.stored);
        EXPECT_EQ(form.STint->text(), c.shown);
        EXPECT_EQ(form.EditorModified, c.modified ? 1 : 0);
        // Cleared so that closing the form does not ask whether to keep the changes.
        form.EditorModified = 0;
        form.close();
    }
}

// An accepted 0 leaves the block on until the next display switches it off.
TEST_F(TimerPageTest, APeriodOfZeroSwitchesTheBlockOffAtTheNextDisplay) {
    // The period is 3600 s and the duration 600 s, so the switch starts down and the period cell
    // enabled.
    plant(1, periodicTimer(8, 0, 0, 3600, 600));
    TForm2& form = openTimer(1);
    {
        kv::ScriptedDialogs dialogs;
        // An empty answer is taken as 0, unlike the refused "1a" in the period dialog test.
        dialogs.answer(DialogAnswer::ok(""));
        click(form.STint);
    }
    EXPECT_EQ(form.STint->text(), "0");
    EXPECT_EQ(timerPeriod(shown()), 0);
    EXPECT_TRUE(form.SBrepeat->down());
    EXPECT_EQ(timerDuration(shown()), 600u);
    // Only a fresh display sees the zero period: it releases the switch, disables the cell and
    // clears the duration.
    redisplay();
    EXPECT_FALSE(form.SBrepeat->down());
    EXPECT_FALSE(form.STint->isEnabled());
    EXPECT_EQ(timerDuration(shown()), 0u);

    // Off, the period cannot be asked for.
    kv::ScriptedDialogs dialogs;
    click(form.STint);
    EXPECT_TRUE(dialogs.shown().empty());
}

// Switching on gives a period and a duration of 60 s, so the stop time becomes start plus 60 s:
// 08:00:00 gives 08:01:00. Switching off zeroes both again.
TEST_F(TimerPageTest, ThePeriodicSwitch) {
    plant(1, plainTimer(8, 0, 0));
    plant(2, plainTimer(23, 59, 30));
    TForm2& form = openTimer(1);
    click(form.SBrepeat);
    EXPECT_TRUE(form.SBrepeat->down());
    EXPECT_EQ(form.SBrepeat->text(), "Reset periodic event");
    EXPECT_EQ(timerPeriod(shown()), 60);
    EXPECT_EQ(timerDuration(shown()), 60u);
    EXPECT_EQ(form.STint->text(), "60");
    EXPECT_TRUE(form.STint->isEnabled());
    EXPECT_TRUE(form.DTPstop->isEnabled());
    EXPECT_EQ(form.DTPstop->time(), QTime(8, 1, 0));
    EXPECT_EQ(form.STtimeT->text(), "Start event time");
    EXPECT_EQ(form.EditorModified, 1);
    click(form.SBrepeat);
    EXPECT_FALSE(form.SBrepeat->down());
    EXPECT_EQ(form.SBrepeat->text(), "Set periodic event");
    EXPECT_EQ(timerPeriod(shown()), 0);
    EXPECT_EQ(timerDuration(shown()), 0u);
    EXPECT_EQ(form.STtimeT->text(), "Event time");

    // At 23:59:30 a period of 60 s is not valid: the block stays off.
    form.EditorModified = 0;
    // Index 1 is timer 2, planted at 23:59:30, where 60 s would pass midnight; the switch refuses
    // but still marks the editor modified.
    choose(form.CBTimer, 1);
    click(form.SBrepeat);
    EXPECT_FALSE(form.SBrepeat->down());
    EXPECT_EQ(form.SBrepeat->text(), "Set periodic event");
    EXPECT_EQ(timerPeriod(shown()), 0);
    EXPECT_EQ(timerDuration(shown()), 0u);
    EXPECT_EQ(form.EditorModified, 1);
}

// The stop time is start plus duration: 08:00:00 with 60 s shows 08:01:00.
TEST_F(TimerPageTest, StopTimeAfterTheStartOrRefused) {
    plant(1, periodicTimer(8, 0, 0, 3600, 60));
    TForm2& form = openTimer(1);
    ASSERT_EQ(form.DTPstop->time(), QTime(8, 1, 0));
    kv::ScriptedDialogs dialogs;
    // Seconds first, then minutes: 08:01:00 becomes 08:01:05 and then 08:00:05, so no time on the
    // way is at or before the start; the duration becomes 5 s.
    typeTime(form.DTPstop, QTime(8, 0, 5),
             {QDateTimeEdit::SecondSection, QDateTimeEdit::MinuteSection});
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_EQ(timerDuration(shown()), 5u);
    EXPECT_EQ(form.DTPstop->time(), QTime(8, 0, 5));
    EXPECT_EQ(form.EditorModified, 1);
    // Shorter than 10 s: the next display makes it 60 s.
    redisplay();
    EXPECT_EQ(timerDuration(shown()), 60u);
    EXPECT_EQ(form.DTPstop->time(), QTime(8, 1, 0));

    form.EditorModified = 0;
    const TimerBytes before = shown();
    // A refusal shows a message box; this OK answers it.
    dialogs.answer(DialogAnswer::ok());
    // Minutes to 00 turn 08:01:00 into 08:00:00, equal to the start, which is refused: the picker
    // goes back to 08:01:00 and the record and modified mark stay as they were.
    typeTime(form.DTPstop, QTime(8, 0, 0), {QDateTimeEdit::MinuteSection});
    ASSERT_EQ(dialogs.shown().size(), 1u);
    const kv::DialogRecord& box = dialogs.shown()[0];
    EXPECT_EQ(box.kind, kv::DialogKind::MessageBox);
    EXPECT_EQ(box.owner, &form);
    EXPECT_EQ(box.caption, "");
    EXPECT_EQ(box.text, "Invalid 'Stop time' (must be higher than 'Start event time')");
    EXPECT_EQ(box.buttons, kv::MsgButtons::Ok);
    EXPECT_EQ(form.DTPstop->time(), QTime(8, 1, 0));
    EXPECT_EQ(form.DTPstop->text(), shownAs(form.DTPstop, QTime(8, 1, 0)));
    EXPECT_EQ(shown(), before);
    EXPECT_EQ(form.EditorModified, 0);
}

// With a 60 s duration the stop is 08:01:00, so a start of 08:01:00 equals it and is refused.
TEST_F(TimerPageTest, StartTimeOfAPeriodicTimerBeforeItsStopOrRefused) {
    plant(1, periodicTimer(8, 0, 0, 3600, 60));
    TForm2& form = openTimer(1);
    kv::ScriptedDialogs dialogs;
    dialogs.answer(DialogAnswer::ok());
    const TimerBytes before = shown();
    typeTime(form.DTPtime, QTime(8, 1, 0), {QDateTimeEdit::MinuteSection});
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].owner, &form);
    EXPECT_EQ(dialogs.shown()[0].caption, "");
    EXPECT_EQ(dialogs.shown()[0].text,
              "Invalid 'Start event time' (must be lower than 'Stop time')");
    EXPECT_EQ(form.DTPtime->time(), QTime(8, 0, 0));
    EXPECT_EQ(form.DTPtime->text(), shownAs(form.DTPtime, QTime(8, 0, 0)));
    EXPECT_EQ(shown(), before);
    EXPECT_EQ(form.EditorModified, 0);

    // Earlier than the stop: stored, and the stop time stays where it was.
    typeTime(form.DTPtime, QTime(8, 0, 30), {QDateTimeEdit::SecondSection});
    // Still the one box from before: the accepted start raised no new refusal.
    EXPECT_EQ(dialogs.shown().size(), 1u);
    const TimerBytes after = shown();
    EXPECT_EQ(after[BcdField::second], 0x30);
    EXPECT_EQ(timerDuration(after), 30u);
    EXPECT_EQ(form.DTPstop->time(), QTime(8, 1, 0));
    EXPECT_EQ(form.EditorModified, 1);
}

// A one-time timer has no stop time, so any start is accepted. At 08:00:59, Up on the seconds
// wraps them to 00 without carrying into the minutes, which stay 00.
TEST_F(TimerPageTest, StartTimeOfAOneTimeTimerWithTheArrows) {
    plant(1, plainTimer(8, 0, 59));
    TForm2& form = openTimer(1);
    form.DTPtime->setFocus();
    QTest::keyClick(form.DTPtime, Qt::Key_End);  // the seconds
    QTest::keyClick(form.DTPtime, Qt::Key_Up);
    EXPECT_EQ(form.DTPtime->time(), QTime(8, 0, 0));  // a field wraps by itself
    EXPECT_EQ(shown()[BcdField::second], 0x00);
    EXPECT_EQ(shown()[BcdField::minute], 0x00);
    EXPECT_EQ(form.EditorModified, 1);
}

// The start date is stored when the calendar closes, with the time and the date's weekday; a
// date typed without the calendar waits for the next store.
TEST_F(TimerPageTest, TheStartDateIsStoredWhenTheCalendarCloses) {
    // The weekday byte disagrees with the date; closing the calendar with Return rewrites it from
    // the date (Thursday is 0x04).
    TimerBytes odd = plainTimer(8, 0, 0);
    odd[BcdField::weekday] = 0x01;  // not the date's weekday
    plant(1, odd);
    TForm2& form = openTimer(1);
    useCalendar({Qt::Key_Return});
    TimerBytes same = odd;
    same[BcdField::weekday] = 0x04;  // Thursday 24 December 2026
    EXPECT_EQ(shown(), same);
    EXPECT_EQ(form.EditorModified, 1);

    // Right moves the calendar to 25 December, a Friday, stored as day 0x25 and weekday 0x05.
    useCalendar({Qt::Key_Right, Qt::Key_Return});
    EXPECT_EQ(form.DTPday->date(), QDate(2026, 12, 25));
    EXPECT_EQ(shown()[BcdField::day], 0x25);
    EXPECT_EQ(shown()[BcdField::weekday], 0x05);

    // A German locale fixes the field order, so the three typed fields land where expected.
    form.DTPday->setLocale(QLocale(QStringLiteral("de_DE")));  // fields day, month, year
    typeInto(form.DTPday, QDateTimeEdit::DaySection, QStringLiteral("01"));
    typeInto(form.DTPday, QDateTimeEdit::MonthSection, QStringLiteral("01"));
    typeInto(form.DTPday, QDateTimeEdit::YearSection, QStringLiteral("2030"));
    ASSERT_EQ(form.DTPday->date(), QDate(2030, 1, 1));
    // Typing into the date picker alone stores nothing; the year byte still holds 0x26.
    EXPECT_EQ(shown()[BcdField::year], 0x26);  // not stored yet
    // Storing the time takes the typed date along: second, minute, hour, weekday (1 January 2030
    // is a Tuesday, 0x02), day, month, year.
    typeTime(form.DTPtime, QTime(9, 0, 0));
    const TimerBytes r = shown();
    EXPECT_EQ(std::vector<std::uint8_t>(r.begin(), r.begin() + 7),
              (std::vector<std::uint8_t>{0x00, 0x00, 0x09, 0x02, 0x01, 0x01, 0x30}));
}

// Esc in the calendar gives back the date the picker held when it opened; the close-up then
// stores the start the timer had (and marks the editor modified, as any close-up does).
TEST_F(TimerPageTest, EscInTheCalendarStoresTheStartItHad) {
    const TimerBytes planted = plainTimer(8, 0, 0);  // Thursday 24 December 2026
    plant(1, planted);
    TForm2& form = openTimer(1);
    ASSERT_EQ(form.EditorModified, 0);
    // The arrows move the calendar's date, but Esc gives back 24 December, so the stored record
    // equals the planted one while the close-up still marks the editor.
    useCalendar({Qt::Key_Right, Qt::Key_Right, Qt::Key_Down, Qt::Key_Escape});
    EXPECT_EQ(form.DTPday->date(), QDate(2026, 12, 24));
    EXPECT_EQ(shown(), planted);
    EXPECT_EQ(form.EditorModified, 1);

    // A date taken with Enter is the one a later Esc gives back.
    useCalendar({Qt::Key_Right, Qt::Key_Return});
    // After 25 December was taken with Return, Esc gives back 25 December, not the planted 24th.
    useCalendar({Qt::Key_Down, Qt::Key_Down, Qt::Key_Escape});
    EXPECT_EQ(form.DTPday->date(), QDate(2026, 12, 25));
    EXPECT_EQ(shown()[BcdField::day], 0x25);
    EXPECT_EQ(shown()[BcdField::month], 0x12);
    EXPECT_EQ(shown()[BcdField::weekday], 0x05);
}

// Timer 1 holds 14 events, so two of the sixteen slots are free. Rows 19..59 are "Message event
// 20".."60"; only the first two selected go in, and the source list keeps all five selected.
TEST_F(TimerPageTest, MovingMessageEventsIntoTheSelectionList) {
    plant(1, withMessages(plainTimer(), {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}));
    plant(2, withMessages(plainTimer(), {5}));
    TForm2& form = openTimer(1);
    ASSERT_EQ(form.ListBox2->count(), 14);
    selectItems(form.ListBox1, {19, 29, 39, 49, 59});
    click(form.Button2);
    // Room for two: the first two selected, in list order.
    EXPECT_EQ(form.ListBox2->count(), 16);
    EXPECT_EQ(form.ListBox2->item(14)->text(), "Message event 20");
    EXPECT_EQ(form.ListBox2->item(15)->text(), "Message event 30");
    EXPECT_EQ(msgList(shown()),
              (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 20, 30}));
    EXPECT_EQ(form.ListBox1->selectedItems().size(), 5);
    EXPECT_EQ(form.EditorModified, 1);
    EXPECT_EQ(shown()[TimerField::flags] & 0x80, 0);  // enabling is the user's to do

    // An event already in the list goes in again.
    choose(form.CBTimer, 1);
    form.ListBox1->scrollToItem(form.ListBox1->item(4));
    QTest::mouseClick(form.ListBox1->viewport(), Qt::LeftButton, {},
                      form.ListBox1->visualItemRect(form.ListBox1->item(4)).center());
    ASSERT_EQ(form.ListBox1->selectedItems().size(), 1);
    click(form.Button2);
    EXPECT_EQ(texts(form.ListBox2), QStringList({"Message event 5", "Message event 5"}));
    EXPECT_EQ(msgList(shown()), listSlots({5, 5}));
}

// With nothing selected, neither button changes the record, but the add button still marks the
// editor modified while the remove button does not.
TEST_F(TimerPageTest, MoveButtonsWithNothingSelected) {
    plant(1, withMessages(plainTimer(), {5}));
    TForm2& form = openTimer(1);
    const TimerBytes before = shown();
    click(form.Button1);
    EXPECT_EQ(form.EditorModified, 0);
    click(form.Button2);
    EXPECT_EQ(form.EditorModified, 1);
    EXPECT_EQ(shown(), before);
    EXPECT_EQ(form.ListBox2->count(), 1);
}

// Flags 0x81 is enabled with priority 1. Removing rows 0 and 2 moves event 7 to the first slot,
// and the timer stays on while any event is left.
TEST_F(TimerPageTest, RemovingMessagesTurnsATimerWithNothingLeftOff) {
    plant(1, withFlags(withMessages(plainTimer(), {5, 7, 9}), 0x81));
    TForm2& form = openTimer(1);
    ASSERT_EQ(form.SpeedButton9->text(), "On");
    selectItems(form.ListBox2, {0, 2});
    click(form.Button1);
    EXPECT_EQ(texts(form.ListBox2), QStringList({"Message event 7"}));
    EXPECT_EQ(msgList(shown()), listSlots({7}));
    EXPECT_EQ(form.SpeedButton9->text(), "On");
    EXPECT_EQ(form.EditorModified, 1);
    selectItems(form.ListBox2, {0});
    // Removing the last event switches the timer off at once, clearing bit 7 to give 0x01, with no
    // redisplay needed.
    click(form.Button1);
    EXPECT_EQ(form.ListBox2->count(), 0);
    EXPECT_EQ(msgList(shown()), listSlots({}));
    EXPECT_EQ(form.SpeedButton9->text(), "Off");
    EXPECT_FALSE(form.SpeedButton9->down());
    EXPECT_EQ(shown()[TimerField::flags], 0x01);
}

// A timer with no events and no output event cannot be enabled: the click is ignored and marks
// nothing.
TEST_F(TimerPageTest, TheEnableButtonNeedsSomethingToDo) {
    plant(1, plainTimer());
    plant(2, withMessages(plainTimer(), {3}));
    TForm2& form = openTimer(1);
    click(form.SpeedButton9);
    EXPECT_FALSE(form.SpeedButton9->down());
    EXPECT_EQ(form.SpeedButton9->text(), "Off");
    EXPECT_EQ(shown()[TimerField::flags], 0x01);
    EXPECT_EQ(form.EditorModified, 0);

    // Timer 2 has event 3, so enabling sets bit 7 (0x81) and a second click clears it again.
    choose(form.CBTimer, 1);
    click(form.SpeedButton9);
    EXPECT_TRUE(form.SpeedButton9->down());
    EXPECT_EQ(form.SpeedButton9->text(), "On");
    EXPECT_EQ(shown()[TimerField::flags], 0x81);
    EXPECT_EQ(form.EditorModified, 1);
    click(form.SpeedButton9);
    EXPECT_EQ(form.SpeedButton9->text(), "Off");
    EXPECT_EQ(shown()[TimerField::flags], 0x01);
}

// The output event goes to byte 14 of the timer; clearing it leaves the timer on until the next
// display, which turns a timer with nothing left to do off.
TEST_F(TimerPageTest, TheOutputEventCell) {
    // Enabled with output event 3 and no messages, so the output event alone keeps it on.
    TimerBytes r = withFlags(plainTimer(), 0x81);
    r[TimerField::outEvent] = 3;
    plant(1, r);
    TForm2& form = openTimer(1);
    ASSERT_EQ(form.SpeedButton9->text(), "On");
    {
        kv::ScriptedDialogs dialogs;
        // 64 shows as "Master" on red and goes only into the timer record; key record 0,0 keeps
        // output event 0 in both images.
        dialogs.answer(DialogAnswer::ok("64"));
        click(form.SToe);
        ASSERT_EQ(dialogs.shown().size(), 1u);
        EXPECT_EQ(dialogs.shown()[0].caption, "Change output event");
        EXPECT_EQ(dialogs.shown()[0].defaultText, "3");
    }
    EXPECT_EQ(shown()[TimerField::outEvent], 64);
    EXPECT_EQ(form.SToe->text(), "Master");
    EXPECT_EQ(form.SToe->color(), kv::clRed);
    EXPECT_EQ(ConfigImage.keyRecord(0, 0)[KeyField::outEvent], 0);
    EXPECT_EQ(editImage.keyRecord(0, 0)[KeyField::outEvent], 0);
    EXPECT_EQ(form.EditorModified, 1);
    {
        kv::ScriptedDialogs dialogs;
        dialogs.answer(DialogAnswer::ok("0"));
        click(form.SToe);
    }
    EXPECT_EQ(form.SToe->text(), "None");
    EXPECT_EQ(form.SToe->color(), kv::clWhite);
    // After clearing to 0 the flags keep bit 7 until the redisplay below, which finds nothing to
    // do and switches the timer off.
    EXPECT_EQ(shown()[TimerField::flags], 0x81);
    redisplay();
    EXPECT_EQ(form.SpeedButton9->text(), "Off");
    EXPECT_EQ(shown()[TimerField::flags], 0x01);
}

// Releasing "Mon" stores 0x00 at once, but "Weekly" stays checked until a redisplay reads the days
// as one time and hides the day panel.
TEST_F(TimerPageTest, WeekdayButtonsSetTheDaysUntilTheNextDisplay) {
    plant(1, withDays(plainTimer(), 0x01));
    TForm2& form = openTimer(1);
    ASSERT_TRUE(form.Panel2->isVisible());
    click(form.DayButtons[0]);  // releases "Mon", the only one down
    EXPECT_EQ(shown()[TimerField::days], 0x00);
    EXPECT_TRUE(form.RBweekly->isChecked());
    EXPECT_EQ(form.EditorModified, 1);
    redisplay();
    EXPECT_TRUE(form.RBoneTime->isChecked());
    EXPECT_FALSE(form.Panel2->isVisible());

    // Choosing weekly on a one-time timer stores 0x01, "Mon" alone; pressing the other six buttons
    // then makes 0x7F, which the next display reads as daily.
    clickRadio(form.RBweekly);
    EXPECT_EQ(shown()[TimerField::days], 0x01);
    for (int n = 1; n < 7; ++n) {
        click(form.DayButtons[std::size_t(n)]);
    }
    EXPECT_EQ(shown()[TimerField::days], 0x7F);
    redisplay();
    EXPECT_TRUE(form.RBdaily->isChecked());
    EXPECT_FALSE(form.Panel2->isVisible());
}

// Each case names the radio button as a pointer to its TForm2 member. Weekly from daily or one
// time stores "Mon" alone (0x01); one time stores 0x00 and daily 0x7F. Choosing the kind a timer
// already has keeps its days and marks nothing, and the day panel shows only for weekly.
TEST_F(TimerPageTest, RecurrenceButtons) {
    const struct {
        const char* what;
        std::uint8_t days;
        kv::RadioButton* TForm2::*button;
        std::uint8_t stored;
        bool modified;
        bool panel;
    } cases[] = {
        {"weekly on a daily timer", 0x7F, &TForm2::RBweekly, 0x01, true, true},
        {"weekly on a one-time timer", 0x00, &TForm2::RBweekly, 0x01, true, true},
        {"weekly on a weekly timer", 0x42, &TForm2::RBweekly, 0x42, false, true},
        {"one time on a weekly timer", 0x42, &TForm2::RBoneTime, 0x00, true, false},
        {"one time on a one-time timer", 0x00, &TForm2::RBoneTime, 0x00, false, false},
        {"daily on a weekly timer", 0x42, &TForm2::RBdaily, 0x7F, true, false},
        {"daily on a daily timer", 0x7F, &TForm2::RBdaily, 0x7F, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        plant(1, withDays(plainTimer(), c.days));
        TForm2& form = openTimer(1);
        clickRadio(form.*c.button);
        EXPECT_TRUE((form.*c.button)->isChecked());
        EXPECT_EQ(shown()[TimerField::days], c.stored);
        EXPECT_EQ(form.EditorModified, c.modified ? 1 : 0);
        EXPECT_EQ(form.Panel2->isVisible(), c.panel);
        if (c.stored == 0x01) {
            EXPECT_TRUE(form.DayButtons[0]->down());
            EXPECT_FALSE(form.DayButtons[1]->down());
        }
        form.EditorModified = 0;
        form.close();
    }
}

// The weekday buttons can make a weekly timer's days one-time or daily before the next display.
// "Weekly" is still checked then: a click or Space on it changes nothing, neither the days nor the
// buttons, and marks nothing.
TEST_F(TimerPageTest, TheCheckedWeeklyButtonDoesNothing) {
    // Timer 1 starts weekly with "Mon" alone; the day clicks turn its days into 0x7F or 0x00 while
    // "Weekly" stays checked.
    const struct {
        const char* what;
        std::vector<int> dayClicks;  // day buttons clicked first, 0 "Mon" .. 6 "Sun"
        std::uint8_t days;           // what those clicks store
        bool space;                  // Space on "Weekly" in place of a click
    } cases[] = {
        {"all seven down, then a click", {1, 2, 3, 4, 5, 6}, 0x7F, false},
        {"all seven down, then Space", {1, 2, 3, 4, 5, 6}, 0x7F, true},
        {"none down, then a click", {0}, 0x00, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        plant(1, withDays(plainTimer(), 0x01));
        TForm2& form = openTimer(1);
        ASSERT_TRUE(form.RBweekly->isChecked());
        for (const int n : c.dayClicks) {
            click(form.DayButtons[std::size_t(n)]);
        }
        ASSERT_EQ(shown()[TimerField::days], c.days);
        form.EditorModified = 0;  // so that a marking by the click on "Weekly" shows
        if (c.space) {
            // A key press reaches the button only in the active window and with focus on it.
            QApplication::setActiveWindow(form_.get());
            form.RBweekly->setFocus(Qt::TabFocusReason);
            QTest::keyClick(form.RBweekly, Qt::Key_Space);
        } else {
            clickRadio(form.RBweekly);
        }
        EXPECT_TRUE(form.RBweekly->isChecked());
        EXPECT_EQ(shown()[TimerField::days], c.days);
        EXPECT_EQ(form.EditorModified, 0);
        EXPECT_TRUE(form.Panel2->isVisible());
        // The buttons must still match the stored days, bit n for button n.
        for (int n = 0; n < 7; ++n) {
            EXPECT_EQ(form.DayButtons[std::size_t(n)]->down(), (c.days & (1 << n)) != 0) << n;
        }
        form.EditorModified = 0;  // no question on the way out
        form.close();
    }
}

// Flags 0x49 has bits 6 and 3 set and priority 1 in bits 0..2. Choosing index 4 stores priority 5
// in those bits, giving 0x4D with bits 3 and 6 kept.
TEST_F(TimerPageTest, PriorityAndOutputOperation) {
    plant(1, withFlags(plainTimer(), 0x49));  // bits 3 and 6 are not the page's
    TForm2& form = openTimer(1);
    choose(form.CBpty, 4);
    EXPECT_EQ(shown()[TimerField::flags], 0x4D);
    EXPECT_EQ(form.EditorModified, 1);

    // The two output operation buttons own bits 4 and 5: "SBsuT" sets 0x10 (0x5D), "SBgiuT" swaps
    // it for 0x20 (0x6D), and releasing it clears both, back to 0x4D.
    click(form.SBsuT);
    EXPECT_TRUE(form.SBsuT->down());
    EXPECT_EQ(shown()[TimerField::flags], 0x5D);
    click(form.SBgiuT);  // one edge at a time
    EXPECT_FALSE(form.SBsuT->down());
    EXPECT_TRUE(form.SBgiuT->down());
    EXPECT_EQ(shown()[TimerField::flags], 0x6D);
    click(form.SBgiuT);
    EXPECT_FALSE(form.SBgiuT->down());
    EXPECT_EQ(shown()[TimerField::flags], 0x4D);
}
