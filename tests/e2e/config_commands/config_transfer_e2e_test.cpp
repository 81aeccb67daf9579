// Config > Upload and Download with the whole window and its link against r4720-sim: the
// configuration makes the round trip master -> PC -> master -> PC, the origin text follows,
// and the window is usable again after each transfer.
#include "config_transfer_fixture.h"

using kv::test::pumpUntil;

namespace {

TEST_F(ConfigTransferE2ETest, ConfigurationMakesTheRoundTripThroughTheMenu) {
    // Frame and escape bytes all over the image, so that stuffing is exercised in both ways.
    const ImageBytes planted = patternImage(11);
    plantConfig(planted);
    ASSERT_TRUE(sim_->control("set master 14 00"));
    TForm1& form = startWithData();
    ASSERT_TRUE(pumpUntil(
        [&] { return ConnectionState == csConnected && form.statusPanelText(2) == "Status UL"; }));

    // Upload: the master's configuration replaces the default.
    transfer(form.Edit1, reqConfigUpload, "Configuration from Master 0");
    EXPECT_EQ(ConfigImage.bytes, planted);
    EXPECT_EQ(ConfigOrigin.load(), coMaster);
    EXPECT_EQ(ConfigMasterAddress.load(), 0);

    // Edited, then downloaded to the master it came from: no longer modified.
    const ImageBytes edited = patternImage(12);
    ConfigImage.bytes = edited;
    markModified();
    EXPECT_EQ(form.statusPanelText(3), "Configuration from Master 0 - MODIFIED");
    transfer(form.Download1, reqConfigDownload, "Configuration from Master 0");
    EXPECT_EQ(ConfigModified.load(), 0);
    EXPECT_EQ(ConfigImage.bytes, edited);
    const auto blocks = blocksWritten();
    for (int b = 0; b < kConfigBlockCount; ++b) {
        SCOPED_TRACE(b);
        const auto* start = edited.data() + std::size_t(b) * kConfigBlockSize;
        EXPECT_EQ(blocks[std::size_t(b)],
                  std::vector<std::uint8_t>(start, start + kConfigBlockSize));
    }

    // The master, now at address 2 with the chime on, gives back what it was sent.
    ASSERT_TRUE(sim_->control("set master 14 82"));
    ASSERT_TRUE(pumpUntil([] { return masterFlagsAsRead() == 0x82; }));
    ConfigImage.bytes.fill(0);
    transfer(form.Edit1, reqConfigUpload, "Configuration from Master 2");
    EXPECT_EQ(ConfigImage.bytes, edited);
    EXPECT_EQ(ConfigMasterAddress.load(), 0x82);
}

}  // namespace
