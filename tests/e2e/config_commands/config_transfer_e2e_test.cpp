// Config > Upload and Download with the whole window and its link against r4720-sim: the
// configuration makes the round trip master -> PC -> master -> PC, the origin text follows,
// and the window is usable again after each transfer.
#include <QApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

#include <QTest>
#include <QTimer>

#include "config_commands_fixture.h"
#include "editor/config.h"
#include "link/usb_frame.h"
#include "link/usb_state.h"
#include "platform/static_text.h"
#include "sim_process.h"
#include "sim_trace.h"
#include "support/event_pump.h"

using kv::test::pumpUntil;

namespace {

std::string hexOf(const std::uint8_t* bytes, std::size_t size) {
    std::string out;
    char two[3];
    for (std::size_t i = 0; i < size; ++i) {
        std::snprintf(two, sizeof two, "%02x", bytes[i]);
        out += two;
    }
    return out;
}

std::uint8_t masterFlagsAsRead() {
    std::lock_guard lock(StatusImageMutex);
    return MasterStatus.bytes[MasterOffset::masterFlags];
}

class ConfigTransferE2ETest : public ConfigCommandsTest {
  protected:
    void SetUp() override {
        ConfigCommandsTest::SetUp();
        // The test plants bytes in the emulated unit through the control FIFO and reads what the
        // unit was sent from the trace.
        const std::string folder = folder_.path().toStdString();
        kv::e2e::SimOptions options(folder + "/tty");
        options.trace(folder + "/trace").control(folder + "/control");
        sim_ = std::make_unique<kv::e2e::SimProcess>(R4720_SIM_PROGRAM, options);
        ASSERT_TRUE(sim_->ready());
        qputenv("KV4720_DEVICE", QByteArray::fromStdString(sim_->link()));
    }

    void TearDown() override {
        ConfigCommandsTest::TearDown();  // the window's end joins the link first
        sim_.reset();
    }

    // Plants `image` in the emulated master, 1 KiB per control line.
    void plantConfig(const ImageBytes& image) {
        constexpr std::size_t kChunk = 1024;
        for (std::size_t at = 0; at < image.size(); at += kChunk)
            ASSERT_TRUE(sim_->control("set config " + std::to_string(at) + " " +
                                      hexOf(image.data() + at, kChunk)));
    }

    // Runs a transfer command from the menu and waits until the link has served it: the window
    // enabled again and the configuration text shown anew (the link's last call).
    void transfer(QAction* item, std::atomic<int>& request, const QString& text) {
        item->trigger();
        EXPECT_FALSE(form_->formEnabled());
        EXPECT_EQ(request.load(), 1);
        EXPECT_TRUE(pumpUntil([&] {
            return request == 0 && form_->formEnabled() && form_->statusPanelText(3) == text;
        }));
        EXPECT_EQ(request.load(), 0);
        EXPECT_EQ(form_->statusPanelText(3), text);
        EXPECT_EQ(ConnectionState.load(), csConnected);  // no failure on the way
    }

    // The last 256 bytes the unit was sent for each configuration block, from its trace.
    std::vector<std::vector<std::uint8_t>> blocksWritten() const {
        std::vector<std::vector<std::uint8_t>> blocks(kConfigBlockCount);
        for (const auto& request : kv::e2e::requestsIn(sim_->trace())) {
            if (request.size() <= kReplyPayloadOffset || request[0] != FRAME_START ||
                request[kFrameCommandOffset] != CMD_WRITE_LARGE)
                continue;
            const std::uint8_t index = request[kFrameIndexOffset];  // 0..127: never stuffed
            if (index >= kConfigBlockCount)
                continue;
            std::vector<std::uint8_t> payload(kConfigBlockSize + 1);
            const std::size_t n =
                unstuffUsbPayload(std::span(request).subspan(kReplyPayloadOffset), payload);
            payload.resize(std::min(n, payload.size()));
            blocks[index] = payload;
        }
        return blocks;
    }

    std::unique_ptr<kv::e2e::SimProcess> sim_;
};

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

// Config > Edit while a master is connected: the link goes on behind the modal editor, through an
// unplug and a replug; a zone of key 1 of unit 1 toggled and kept with Yes reaches the master
// with the next download as that one bit.
TEST_F(ConfigTransferE2ETest, AnEditedZoneReachesTheMasterAsItsOneBit) {
    ASSERT_TRUE(sim_->control("set master 14 00"));
    TForm1& form = startWithData();  // the default configuration of master 0
    form.show();
    const auto editor = std::make_unique<TForm2>(form.helpGlyph, &form);
    Form2 = editor.get();
    ASSERT_TRUE(pumpUntil(
        [&] { return ConnectionState == csConnected && form.statusPanelText(2) == "Status UL"; }));
    const ImageBytes before = ConfigImage.bytes;

    bool linkServed = false;
    kv::ScriptedDialogs dialogs;
    dialogs.answer(kv::DialogAnswer::press(kv::MsgResult::Yes));
    QTimer::singleShot(0, editor.get(), [&] {
        // Zone 6 of slave 0 on master 2: bit 5 of mask 2, byte 10 of the key.
        kv::StaticText* cell = editor->MaskCells[2][5];
        QTest::mouseClick(cell, Qt::LeftButton, {}, cell->rect().center());
        linkServed = sim_->unplug() &&
                     pumpUntil([] { return ConnectionState == csNotConnected; }) && sim_->plug() &&
                     sim_->control("set master 14 00") && pumpUntil([&] {
                         return ConnectionState == csConnected && masterFlagsAsRead() == 0 &&
                                form.statusPanelText(2) == "Status UL";
                     });
        editor->close();
    });
    form.Edit2->trigger();
    Form2 = nullptr;
    EXPECT_TRUE(linkServed);
    EXPECT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(form.statusPanelText(3), "DEFAULT Configuration of Master 0 - MODIFIED");

    // A default configuration keeps its origin and its mark after a download.
    transfer(form.Download1, reqConfigDownload, "DEFAULT Configuration of Master 0 - MODIFIED");
    ImageBytes expected = before;
    expected[10] ^= 0x20;
    const auto blocks = blocksWritten();
    for (int b = 0; b < kConfigBlockCount; ++b) {
        SCOPED_TRACE(b);
        const auto* start = expected.data() + std::size_t(b) * kConfigBlockSize;
        EXPECT_EQ(blocks[std::size_t(b)],
                  std::vector<std::uint8_t>(start, start + kConfigBlockSize));
    }
}

}  // namespace
