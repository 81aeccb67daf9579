// Config > Upload and Download hand a transfer to the link only while a device is open, with the
// window disabled; Config > Load Default builds the default of the item's master address.
#include <QMenu>

#include "config_commands_fixture.h"
#include "link/usb_state.h"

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
            EXPECT_EQ(form.isEnabled(), !link.served);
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
