// A picture of the main window as it starts, for a look by eye: written to
// screenshots/mainwindow.png in the build folder.
#include <QCoreApplication>
#include <QDir>

#include "main_window_fixture.h"

TEST_F(MainWindowTest, WritesAScreenshotOfTheMainWindow) {
    TForm1& form = start();
    form.show();
    const QString folder = QStringLiteral(KV4720_SCREENSHOT_DIR);
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_TRUE(form.grab().toImage().save(folder + "/mainwindow.png"));
}

TEST_F(MainWindowTest, WritesAScreenshotOfThePlayerLayout) {
    TForm1& form = start();
    form.show();
    form.setPlayerLayout();
    QCoreApplication::processEvents();
    const QString folder = QStringLiteral(KV4720_SCREENSHOT_DIR);
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_TRUE(form.grab().toImage().save(folder + "/playerwindow.png"));
}
