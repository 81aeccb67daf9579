// Pictures of the "Timer events" page for a look by eye: screenshots/editor_timer_*.png in the
// build folder, a weekly periodic timer with messages and an output event, and a one-time timer.
#include <QDir>

#include "timer_page_fixture.h"

TEST_F(TimerPageTest, WritesScreenshotsOfTheTimerPage) {
    TimerBytes weekly = withMessages(periodicTimer(8, 30, 0, 900, 5400), {3, 12, 127});
    weekly[TimerField::days] = 0x15;  // Monday, Wednesday, Friday
    weekly[TimerField::outEvent] = 64;
    weekly[TimerField::flags] = 0x93;  // on, rising edge, priority 3
    plant(1, weekly);
    TimerBytes once = plainTimer(23, 59, 59);
    once[TimerField::outEvent] = 12;
    once[TimerField::flags] = 0xA7;  // on, falling edge, priority 7
    plant(2, once);

    TForm2& form = openTimer(1);
    const QString folder = QStringLiteral(KV4720_SCREENSHOT_DIR);
    ASSERT_TRUE(QDir().mkpath(folder));
    selectItems(form.ListBox1, {2, 4});
    const struct {
        int timer;
        const char* file;
    } pictures[] = {{1, "editor_timer_weekly.png"}, {2, "editor_timer_once.png"}};
    for (const auto& p : pictures) {
        choose(form.CBTimer, p.timer - 1);
        EXPECT_EQ(form.EditorModified, 0);
        const QImage picture = form.grab().toImage();
        EXPECT_EQ(picture.size(), QSize(TForm2::kClientWidth, TForm2::kClientHeight));
        EXPECT_TRUE(picture.save(folder + QLatin1Char('/') + QLatin1String(p.file)));
    }
}

// The page after a weekly timer's seven day buttons were pressed and "Weekly", still checked, was
// clicked: the seven stay down and the days stay 0x7F.
TEST_F(TimerPageTest, WritesAScreenshotAfterAClickOnTheCheckedWeeklyButton) {
    TimerBytes weekly = plainTimer(8, 30, 0);
    weekly[TimerField::days] = 0x01;
    plant(1, weekly);
    TForm2& form = openTimer(1);
    for (int n = 1; n < 7; ++n) {
        click(form.DayButtons[std::size_t(n)]);
    }
    clickRadio(form.RBweekly);
    ASSERT_EQ(shown()[TimerField::days], 0x7F);
    // The day buttons' change shows in the status bar at the editor's next tick.
    ASSERT_TRUE(kv::test::pumpUntil(
        [&] { return form.statusText() == QStringLiteral("Configuration modified"); },
        std::chrono::seconds(10)));
    const QString folder = QStringLiteral(KV4720_SCREENSHOT_DIR);
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_TRUE(
        form.grab().toImage().save(folder + QStringLiteral("/editor_timer_weekly_clicked.png")));
}
