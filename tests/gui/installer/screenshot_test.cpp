// Pictures of the six pages for a look by eye, written to screenshots/installer_*.png in the
// build folder.
#include <QDir>

#include "installer_fixture.h"

namespace {

void save(QWidget& window, const char* name) {
    const QString folder = QStringLiteral(KV4720_SCREENSHOT_DIR);
    ASSERT_TRUE(QDir().mkpath(folder));
    QCoreApplication::processEvents();
    const QImage picture = window.grab().toImage();
    EXPECT_EQ(picture.size(), QSize(400, 300));
    EXPECT_TRUE(picture.save(folder + "/installer_" + name + ".png"));
}

TEST_F(InstallerTest, WritesAScreenshotOfEachPage) {
    TForm1& form = start();
    save(form, "1_welcome");
    click(form.Binst);
    accept();
    save(form, "2_agreement");
    click(form.BtnLicFw);
    save(form, "3_usb_drivers");
    click(form.BtnUsbFw);
    save(form, "4_folder");
    click(form.BtnPathFw);
    save(form, "5_summary");
    ASSERT_TRUE(installAndWait());
    save(form, "6_finish");
}

}  // namespace
