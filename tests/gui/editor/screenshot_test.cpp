// Pictures of the editor's pages for a look by eye: screenshots/editor_page<N>.png in the build
// folder, over the default configuration of master 0 with a few records set.
#include <QDir>

#include "data/datamodule.h"
#include "editor_fixture.h"

TEST_F(EditorTest, WritesScreenshotsOfThePages) {
    TDataModule1 data;  // the default configuration of master 0
    // A key with zones on two masters, a message and a reset; a few out events and inputs in
    // each state, so that every colour shows.
    auto key = ConfigImage.keyRecord(0, 0);
    key[0] = 0x3F;   // master 0, slave 0
    key[6] = 0x0F;   // master 1, zones 9..12
    key[7] = 0xF0;   // master 1, zones 21..24
    key[KeyField::msgNumber] = 12;
    key[KeyField::outEvent] = 64;
    auto out = ConfigImage.outEvent(1);
    out[0] = 0x05;   // outputs 1 and 3 activated...
    out[32] = 0x0F;  // ...outputs 2 and 4 deactivated
    ConfigImage.ioLogic(0) = 0x8B;
    ConfigImage.ioLogic(7) = 0x3A;
    ConfigImage.ioLogic(8) = 0x11;
    TForm2& form = open();
    const QString folder = QStringLiteral(KV4720_SCREENSHOT_DIR);
    ASSERT_TRUE(QDir().mkpath(folder));
    for (int p : {0, 1, 2, 3, 4, 5}) {
        pickPage(p);
        const QImage picture = form.grab().toImage();
        EXPECT_EQ(picture.size(), QSize(TForm2::kClientWidth, TForm2::kClientHeight));
        EXPECT_TRUE(picture.save(folder + QStringLiteral("/editor_page%1.png").arg(p)));
    }
}
