// Config > Edit while a master is connected: the link goes on behind the modal editor, through an
// unplug and a replug; a zone of key 1 of unit 1 toggled and kept with Yes reaches the master
// with the next download as that one bit.
#include <QTest>
#include <QTimer>

#include "config_transfer_fixture.h"
#include "editor/config.h"
#include "platform/gui/static_text.h"

using kv::test::pumpUntil;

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
        recoveries_->plan();  // the unit is found again once it is back
        linkServed = sim_->unplug() &&
                     pumpUntil([] { return ConnectionState == csNotConnected; }) && sim_->plug() &&
                     sim_->control("set master 14 00") && pumpUntil([&] {
                         return ConnectionState == csConnected && masterFlagsAsRead() == 0 &&
                                form.statusPanelText(2) == "Status UL";
                     });
        editor->close();
    });
    form.Edit2->trigger();
    EXPECT_TRUE(linkServed);
    EXPECT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(form.statusPanelText(3), "DEFAULT Configuration of Master 0 - MODIFIED");

    // On a heavily loaded machine (sanitizers) the emulator can answer a block late; the link
    // recovers and drops the download, and the user downloads again.
    ASSERT_TRUE(pumpUntil(
        [&] { return ConnectionState == csConnected && form.statusPanelText(2) == "Status UL"; }));
    downloadUntilServed(form.Download1);
    // A default configuration keeps its origin and its mark after a download.
    EXPECT_EQ(form.statusPanelText(3), "DEFAULT Configuration of Master 0 - MODIFIED");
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
