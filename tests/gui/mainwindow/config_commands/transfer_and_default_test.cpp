// Config > Upload and Download hand a transfer to the link only while a device is open, with the
// window disabled, and a download that does not end is told; Config > Load Default builds the
// default of the item's master address.
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QSlider>
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "config_commands_fixture.h"
#include "emulator.h"
#include "link/usb_frame.h"
#include "link/usb_state.h"
#include "platform/gui/help_viewer.h"
#include "platform/gui/speed_button.h"
#include "platform/gui/static_text.h"
#include "support/event_pump.h"

TEST_F(ConfigCommandsTest, UploadAndDownloadRaiseTheirRequestOnlyWithADeviceOpen) {
    struct Command {
        const char* name;
        QAction* TForm1::*item;
        std::atomic<int>* request;
        std::atomic<int>* other;
    };
    const Command commands[] = {
        {"Upload", &TForm1::Edit1, &reqConfigUpload, &reqConfigDownload},
        {"Download", &TForm1::Download1, &reqConfigDownload, &reqConfigUpload},
    };
    struct Link {
        int state;
        bool served;
    };
    const Link links[] = {{csNotConnected, false}, {csSearching, true}, {csConnected, true}};
    TForm1& form = startWithData();
    ConfigImage.bytes = patternImage(1);
    const OriginState before = state();
    for (const Command& command : commands) {
        for (const Link& link : links) {
            SCOPED_TRACE(std::string(command.name) + " with connection state " +
                         std::to_string(link.state));
            ConnectionState = link.state;
            kv::ScriptedDialogs dialogs;
            (form.*command.item)->trigger();
            EXPECT_TRUE(dialogs.shown().empty());  // nothing is ever shown
            EXPECT_EQ(command.request->load(), link.served ? 1 : 0);
            EXPECT_EQ(command.other->load(), 0);
            EXPECT_EQ(form.formEnabled(), !link.served);  // what the link reads
            EXPECT_EQ(state(), before);
            EXPECT_EQ(ConfigImage.bytes, patternImage(1));
            // The link's part: it serves the request and enables the window again.
            *command.request = 0;
            form.enableForm();
        }
    }
}

TEST_F(ConfigCommandsTest, TransfersAreNotRaisedInThePlayerLayout) {
    // The Config menu is off there; a command that comes anyway must not leave the window
    // disabled, as a player never serves it.
    TForm1& form = startWithData();
    ConnectionState = csConnected;
    form.setPlayerLayout();
    EXPECT_FALSE(form.Config1->menuAction()->isEnabled());
    form.Edit1->trigger();
    form.Download1->trigger();
    EXPECT_EQ(reqConfigUpload.load(), 0);
    EXPECT_EQ(reqConfigDownload.load(), 0);
    EXPECT_TRUE(form.formEnabled());
}

TEST_F(ConfigCommandsTest, LoadDefaultBuildsTheDefaultOfTheItemsAddress) {
    TForm1& form = startWithData();
    for (int address = 0; address < kMasterCount; ++address) {
        SCOPED_TRACE(address);
        // Whatever came before: a modified configuration opened from a file.
        ConfigImage.bytes = patternImage(address + 1);
        ConfigOrigin = coFile;
        ConfigFileName = path("x.cfi");
        ConfigMasterAddress = 0x83;
        markModified();

        form.MasterItems[address]->trigger();

        // The image is the data module's default of that address, as a fresh build gives it.
        const ImageBytes built = ConfigImage.bytes;
        DataModule1->defaultConfig(address);
        EXPECT_EQ(built, ConfigImage.bytes);
        // Mask `address` of unit 0's key 0 is zone 0 alone; the other masks are empty.
        for (int mask = 0; mask < kMasterCount; ++mask)
            EXPECT_EQ(built[std::size_t(5 * mask)], mask == address ? 0x01 : 0x00) << mask;
        EXPECT_EQ(state(),
                  (OriginState{coDefault, 0, address, 0x83, path("x.cfi"),
                               "DEFAULT Configuration of Master " + QString::number(address)}));
    }
}

// An upload kept across a link failure runs again, with the window enabled, once a master is
// found. Opening a file or loading a default meanwhile is newer work: the upload no longer
// replaces it.
TEST_F(ConfigCommandsTest, ChangingTheConfigurationDropsAKeptUpload) {
    struct Command {
        const char* name;
        std::function<bool(TForm1&)> choose;
        const char* text;
    };
    writeFile("site.cfi", pattern(4, qsizetype(kConfigImageSize)));
    const Command commands[] = {
        {"Open", [&](TForm1& form) { return chooseFromMenu({form.Config1}, form.Open1); },
         "Configuration from File"},
        {"Load Default",
         [&](TForm1& form) {
             return chooseFromMenu({form.Config1, form.LoadDefault1}, form.MasterItems[2]);
         },
         "DEFAULT Configuration of Master 2"},
    };
    TForm1& form = startWithData();
    form.show();
    for (const Command& c : commands) {
        SCOPED_TRACE(c.name);
        reqConfigUpload = 1;  // as a failure leaves it
        kv::ScriptedDialogs dialogs;
        dialogs.answer(kv::DialogAnswer::ok(path("site.cfi")));
        ASSERT_TRUE(c.choose(form));
        EXPECT_EQ(reqConfigUpload.load(), 0);
        EXPECT_EQ(form.statusPanelText(3), c.text);
    }
}

TEST_F(ConfigCommandsTest, AKeptUploadUnderWayLeavesAFileOpenedMeanwhile) {
    kv::emu::Unit unit(kv::emu::UnitKind::Master);
    unit.setConfig(patternImage(3));
    kv::emu::InProcessDevice device(unit);
    writeFile("site.cfi", pattern(4, qsizetype(kConfigImageSize)));
    TForm1& form = startWithData();
    form.show();
    ASSERT_TRUE(kv::test::pumpUntil([&] { return form.statusPanelText(2) == "Status UL"; }));
    ASSERT_TRUE(chooseFromMenu({form.Config1}, form.Edit1));
    ASSERT_TRUE(kv::test::pumpUntil(
        [&] { return form.statusPanelText(2) == "Config UL" && form.ProgressBar1->value() >= 2; }));
    device.unplug();
    ASSERT_TRUE(kv::test::pumpUntil([&] { return form.statusPanelText(2) == "None"; }));
    ASSERT_TRUE(form.formEnabled());
    device.plug();
    ASSERT_TRUE(kv::test::pumpUntil(
        [&] { return form.statusPanelText(2) == "Config UL" && form.ProgressBar1->value() >= 2; }));

    kv::ScriptedDialogs dialogs;
    dialogs.answer(kv::DialogAnswer::ok(path("site.cfi")));
    ASSERT_TRUE(chooseFromMenu({form.Config1}, form.Open1));
    ASSERT_TRUE(kv::test::pumpUntil([&] { return form.statusPanelText(2) == "Status UL"; }));
    EXPECT_EQ(ConfigImage.bytes, patternImage(4));
    EXPECT_EQ(form.statusPanelText(3), "Configuration from File");
    EXPECT_EQ(ConfigOrigin.load(), coFile);
    EXPECT_TRUE(form.formEnabled());
}

// A transfer blocks the user's input to the window and its menus, as a disabled form of the
// class library does, and leaves it drawn as it was: the progress and the operation text stay
// readable, the panels keep their tints and texts.
TEST_F(ConfigCommandsTest, UploadBlocksTheWindowsInputWithoutGreyingIt) {
    kv::emu::Unit unit(kv::emu::UnitKind::Master);
    kv::emu::InProcessDevice device(unit);
    writeFile("help/kv4720_ita.chm", "help");
    std::vector<int> helpShown;
    kv::setHelpOpener([&](const QString&, int context) {
        helpShown.push_back(context);
        return true;
    });
    TForm1& form = startWithData();
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // Until the panels show both pages of the master's status (the first read is page 1; the
    // link sends its next request only once the refresh of the read before has run) and the
    // level value box has gone again.
    ASSERT_TRUE(kv::test::pumpUntil([&] {
        const auto requests = unit.requests();
        const auto pageZero = std::find_if(requests.begin(), requests.end(), [](const auto& r) {
            return r.command == CMD_READ_BLOCK && r.index == 0;
        });
        return pageZero != requests.end() && pageZero + 1 != requests.end() &&
               form.STMDate->text() != "-" && form.ValueImage->isHidden();
    }));
    // The panels and the menu bar; the status bar goes on showing the transfer.
    const auto look = [&] {
        return std::pair(form.Panel1->grab().toImage(), form.menuBar()->grab().toImage());
    };
    const auto before = look();

    ASSERT_TRUE(chooseFromMenu({form.Config1}, form.Edit1));
    ASSERT_TRUE(kv::test::pumpUntil(
        [&] { return form.statusPanelText(2) == "Config UL" && form.ProgressBar1->value() >= 1; }));
    const QString folder = QStringLiteral(KV4720_SCREENSHOT_DIR);
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_TRUE(form.grab().save(folder + "/upload.png"));
    EXPECT_TRUE(look() == before) << "the window is drawn as before the transfer";

    // Clicks, keys and the menus do nothing meanwhile.
    QTest::mouseClick(form.SPMoR, Qt::LeftButton);
    EXPECT_FALSE(form.SPMoR->down());
    EXPECT_EQ(EditFlags.editMusicOnRemote, 0);
    const int level = form.LevelBars[7]->value();
    QTest::keyClick(form.LevelBars[7], Qt::Key_PageUp);
    EXPECT_EQ(form.LevelBars[7]->value(), level);
    QTest::keyClick(&form, Qt::Key_F1);
    EXPECT_TRUE(helpShown.empty());
    EXPECT_FALSE(chooseFromMenu({form.Config1}, form.Download1));
    EXPECT_EQ(reqConfigDownload.load(), 0);

    // Once the upload has ended the window takes input again.
    ASSERT_TRUE(kv::test::pumpUntil([&] { return form.statusPanelText(2) == "Status UL"; }));
    EXPECT_TRUE(form.formEnabled());
    QTest::mouseClick(form.SPMoR, Qt::LeftButton);
    EXPECT_TRUE(form.SPMoR->down());
    kv::setHelpOpener({});
}

// A download cut short leaves the master with part of the new configuration. Once the window is
// enabled again a box says so; the link's recovery goes on while the box is open (it is not shown
// inside the worker's call), and the download is not resumed. A download that ends says nothing.
TEST_F(ConfigCommandsTest, ADownloadThatDoesNotEndIsToldInABox) {
    enum class Cut { None, Unplug, GarbledReply };
    struct Case {
        const char* name;
        Cut cut;
    };
    const Case cases[] = {
        {"Ends", Cut::None}, {"Unplugged", Cut::Unplug}, {"GarbledReply", Cut::GarbledReply}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kv::emu::Unit unit(kv::emu::UnitKind::Master);
        kv::emu::InProcessDevice device(unit);
        if (c.cut == Cut::GarbledReply)
            unit.injectFaultAt(kv::emu::Fault::Garbage, 1, CMD_WRITE_LARGE, 64);
        TForm1& form = startWithData();
        form.show();
        ConfigImage.bytes = patternImage(5);
        ASSERT_TRUE(kv::test::pumpUntil([&] { return form.statusPanelText(2) == "Status UL"; }));

        // What the link does while the box is open: it goes on to the end of its recovery.
        const auto recovered = [&] {
            return c.cut == Cut::Unplug
                       ? form.statusPanelText(2) == "None"
                       : ConnectionState == csConnected && form.statusPanelText(2) == "Status UL";
        };
        bool enabledWhenShown = false;
        bool recoveredWhileShown = false;
        kv::ScriptedDialogs dialogs;
        kv::DialogAnswer ok = kv::DialogAnswer::ok();
        ok.whileShown = [&] {
            enabledWhenShown = form.formEnabled();
            recoveredWhileShown = kv::test::pumpUntil(recovered, std::chrono::seconds(20));
        };
        dialogs.answer(ok);

        ASSERT_TRUE(chooseFromMenu({form.Config1}, form.Download1));
        ASSERT_TRUE(kv::test::pumpUntil([&] {
            return form.statusPanelText(2) == "Config DL" && form.ProgressBar1->value() >= 2;
        }));
        if (c.cut == Cut::Unplug)
            device.unplug();
        ASSERT_TRUE(kv::test::pumpUntil([&] {
            return reqConfigDownload == 0 && form.formEnabled() && recovered() &&
                   (c.cut == Cut::None || !dialogs.shown().empty());
        }));
        if (c.cut == Cut::None) {
            EXPECT_TRUE(dialogs.shown().empty());
            EXPECT_EQ(unit.config(), patternImage(5));
            endWindow();
            continue;
        }
        ASSERT_EQ(dialogs.shown().size(), 1u);
        const kv::DialogRecord& box = dialogs.shown()[0];
        EXPECT_EQ(box.kind, kv::DialogKind::MessageBox);
        EXPECT_EQ(box.owner, &form);
        EXPECT_EQ(box.caption, "Configuration Download");
        EXPECT_EQ(box.text,
                  "The download of the configuration did not end: the link to the master "
                  "failed.\n\nThe master's configuration is incomplete until the configuration "
                  "is downloaded again (Config > Download).");
        EXPECT_EQ(box.icon, kv::MsgIcon::Warning);
        EXPECT_TRUE(enabledWhenShown);
        EXPECT_TRUE(recoveredWhileShown) << "the link waited for the box";
        EXPECT_NE(unit.config(), patternImage(5));
        // Not resumed: the master is read on, and no block goes out again.
        const std::size_t from = unit.requests().size();
        if (c.cut == Cut::Unplug)
            device.plug();
        ASSERT_TRUE(kv::test::pumpUntil([&] {
            int reads = 0;
            const auto requests = unit.requests();
            for (std::size_t i = from; i < requests.size(); ++i)
                reads += requests[i].command == CMD_READ_BLOCK;
            return reads >= 3;
        }));
        std::size_t blocks = 0;
        const auto requests = unit.requests();
        for (std::size_t i = from; i < requests.size(); ++i)
            blocks += requests[i].command == CMD_WRITE_LARGE;
        EXPECT_EQ(blocks, 0u);
        EXPECT_EQ(dialogs.shown().size(), 1u);
        endWindow();
    }
}
