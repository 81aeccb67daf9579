// Message > Open of the main window shows the compiler modally; its folder and list stay from one
// showing to the next.
#include <QAction>
#include <QMetaObject>
#include <QTimer>

#include "link/usb_state.h"
#include "mainwindow/form1.h"
#include "msg_folder_window_fixture.h"

// The menu item is the main window's: its state and the link's are put back around it as well.
class MessageOpenTest : public MsgFolderWindowTest {
  protected:
    void SetUp() override {
        resetLinkState();
        resetMainWindowState();
        MsgFolderWindowTest::SetUp();
    }
    void TearDown() override {
        MsgFolderWindowTest::TearDown();
        resetLinkState();
        resetMainWindowState();
    }
};

TEST_F(MessageOpenTest, MessageOpenShowsTheCompilerModallyWithItsState) {
    qputenv("KV4720_DEVICE", QFile::encodeName(path("no-device")));
    form_->hide();
    SDIAppForm = form_.get();
    TForm1 main;
    main.show();
    makeFolder(";Spots\r\n005|A|12\r\n", {{"005.WAV", 12}});

    // First showing: open the folder, then leave with Exit on the menu bar. A call queued for the
    // main thread, as the link's are, runs while the window is open.
    bool modal = false;
    bool queuedCallRan = false;
    QTimer::singleShot(0, form_.get(), [&] {
        modal = form_->isModal() && form_->isVisible();
        QMetaObject::invokeMethod(
            &main, [&] { queuedCallRan = true; }, Qt::QueuedConnection);
        openFolder(path("card"));
        QTimer::singleShot(0, form_.get(), [&] { click(form_->ExitAct); });
    });
    main.Open2->trigger();
    EXPECT_TRUE(modal);
    EXPECT_TRUE(queuedCallRan);
    EXPECT_FALSE(form_->isVisible());

    // Second showing: the same folder and list; the window's close box ends it too.
    GridRows shownAgain;
    QString title;
    QTimer::singleShot(0, form_.get(), [&] {
        shownAgain = grid();
        title = form_->Edit2->text();
        form_->close();
    });
    main.Open2->trigger();
    EXPECT_EQ(shownAgain, GridRows({{"005", "A"}}));
    EXPECT_EQ(title, "Spots");
    EXPECT_TRUE(form_->folderOpen());
}
