// The status bar: connection picture and master controls by connection state, operation text,
// transfer progress and the configuration text; and what the link reads of the window.
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QSlider>
#include <QWindow>
#include <csignal>

#include "data/datamodule.h"
#include "link/thread_usb.h"
#include "main_window_fixture.h"
#include "mainwindow/status_bar.h"
#include "mainwindow/termination_signals.h"
#include "platform/gui/speed_button.h"
#include "platform/gui/static_text.h"
#include "support/event_pump.h"

namespace {

bool sameImage(const QImage& a, const QImage& b) {
    return a.convertToFormat(QImage::Format_RGB32) == b.convertToFormat(QImage::Format_RGB32);
}

}  // namespace

TEST_F(MainWindowTest, ConnectionStateChoosesThePictureAndTheMasterControls) {
    struct Case {
        int state;
        int picture;
        bool controlsEnabled;
    };
    const Case cases[] = {{csConnected, 1, true},
                          {csSearching, 0, false},
                          {csNotConnected, 2, false},
                          {csConnected, 1, true}};
    TForm1& form = start();
    const QRect corner(0, 0, 100, 30);  // the 100 x 32 picture, clipped to the bar
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        ConnectionState = c.state;
        form.repaintStatusBar();
        const QImage bar = form.StatusBar1->grab().toImage();
        EXPECT_TRUE(sameImage(bar.copy(corner), form.ILconn[c.picture].toImage().copy(corner)));
        for (QWidget* control : std::initializer_list<QWidget*>{
                 form.SPTime, form.SPLegalTime, form.STAddr, form.SPChime, form.STMDate,
                 form.STMTime, form.LabelMTime, form.LabelMDate, form.LabelChime, form.LabelAddr})
            EXPECT_EQ(control->isEnabled(), c.controlsEnabled)
                << control->objectName().toStdString();
        // The rest of the panel stays usable without a unit.
        EXPECT_TRUE(form.SPMoR->isEnabled());
        EXPECT_TRUE(form.LevelBars[0]->isEnabled());
    }
}

TEST_F(MainWindowTest, StartWithoutDeviceShowsNoneAndTheDefaultConfiguration) {
    TForm1& form = start();
    // The worker's constructor found no device.
    EXPECT_EQ(ConnectionState.load(), csNotConnected);
    EXPECT_EQ(form.statusPanelText(2), "None");
    EXPECT_EQ(form.ProgressBar1->value(), 0);
    EXPECT_EQ(form.ProgressBar1->maximum(), 16);
    EXPECT_FALSE(form.STAddr->isEnabled());
    // The data module, created after the window, shows the first configuration text.
    DataModule1 = new TDataModule1();
    EXPECT_EQ(form.statusPanelText(3), "DEFAULT Configuration of Master 0");
    delete DataModule1;
}

TEST_F(MainWindowTest, OperationTextAndProgressGoToPanelsTwoAndOne) {
    TForm1& form = start();
    form.showOperation("Config UL", 9);
    EXPECT_EQ(form.statusPanelText(2), "Config UL");
    EXPECT_EQ(form.ProgressBar1->value(), 9);
    EXPECT_EQ(form.ProgressBar1->parentWidget(), form.StatusBar1);
    EXPECT_TRUE(form.StatusBar1->panelRect(1).contains(form.ProgressBar1->geometry()));
}

TEST_F(MainWindowTest, ConfigurationTextFollowsOriginAddressAndModifiedMark) {
    struct Case {
        int origin;
        int defaultAddress;
        int masterAddress;
        int modified;
        bool playerLayout;
        const char* text;
    };
    const Case cases[] = {
        {coDefault, 0, 0, 0, false, "DEFAULT Configuration of Master 0"},
        {coDefault, 5, 0, 1, false, "DEFAULT Configuration of Master 5 - MODIFIED"},
        {coMaster, 0, 0x83, 0, false, "Configuration from Master 3"},  // chime bit left out
        {coMaster, 0, 0x05, 1, false, "Configuration from Master 5 - MODIFIED"},
        {coMaster, 0, 0x0B, 0, false, "Configuration from Master 3"},  // the address is bits 0-2
        {coFile, 2, 0x83, 0, false, "Configuration from File"},
        {coFile, 0, 0, 1, false, "Configuration from File - MODIFIED"},
        {coMaster, 0, 3, 1, true, " - MODIFIED"},
        {coDefault, 0, 0, 0, true, ""},
    };
    TForm1& form = start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ConfigOrigin = c.origin;
        DefaultMasterAddress = c.defaultAddress;
        ConfigMasterAddress = c.masterAddress;
        ConfigModified = c.modified;
        if (c.playerLayout)
            form.setPlayerLayout();
        else if (form.playerPanelVisible())
            form.setMasterLayout();
        form.showConfigOrigin();
        EXPECT_EQ(form.statusPanelText(3), c.text);
    }
}

TEST_F(MainWindowTest, LinkReadsEnabledStateAndPlayerPanelFromTheWindow) {
    TForm1& form = start();
    EXPECT_TRUE(form.formEnabled());
    form.setFormEnabled(false);
    EXPECT_FALSE(form.formEnabled());
    form.enableForm();
    EXPECT_TRUE(form.formEnabled());

    EXPECT_FALSE(form.playerPanelVisible());
    form.setPlayerLayout();
    EXPECT_TRUE(form.playerPanelVisible());
    form.setMasterLayout();
    EXPECT_FALSE(form.playerPanelVisible());
}

TEST_F(MainWindowTest, ClosingTheWindowAsksTheWorkerToEnd) {
    TForm1& form = start();
    ASSERT_NE(ThreadUsb, nullptr);
    EXPECT_FALSE(ThreadUsb->Terminated());
    form.show();
    EXPECT_TRUE(form.close());
    EXPECT_TRUE(ThreadUsb->Terminated());
    // The window's end joins the worker.
    form_.reset();
    EXPECT_EQ(ThreadUsb, nullptr);
}

// Closing mid-transfer would leave the master half old, half new: the user's close (the title
// bar's button, Alt+F4: a close request of the platform window) is ignored while a transfer
// blocks the window. A termination signal ends the program when the transfer asked for has not
// begun: it is then left unserved.
TEST_F(MainWindowTest, UserCloseIsIgnoredDuringATransferButATerminationSignalEndsIt) {
    TForm1& form = start();
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    ConnectionState = csSearching;  // a device is open: the upload is accepted
    ASSERT_TRUE(chooseFromMenu({form.Config1}, form.Edit1));
    ASSERT_FALSE(form.formEnabled());

    form.windowHandle()->close();
    QCoreApplication::processEvents();
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(ThreadUsb->Terminated());

    closeOnTerminationSignals();  // as the program installs it
    ASSERT_EQ(::raise(SIGTERM), 0);
    EXPECT_TRUE(kv::test::pumpUntil([&] { return !form.isVisible(); }));
    EXPECT_TRUE(ThreadUsb->Terminated());
}
