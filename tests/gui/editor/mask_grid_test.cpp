// The mask grid, its row headers and the value cells with their dialogs, driven by clicks on the
// pages that show them.
#include "editor_fixture.h"
#include "platform/gui/dialog_seam.h"

namespace {

using kv::DialogAnswer;

// The colour of a set or active cell, compared as a raw value.
constexpr std::uint32_t kGreen = 0x40FF40;

}  // namespace

// Three clicks on cell (1, 8): bit 8 of mask 1 is bit 0 of the record's byte 6 (and, on an out
// event, of its affected byte 38). Nothing else of the image changes.
TEST_F(EditorTest, CellClicksWriteTheShownRecordOfEachPage) {
    // list points to the TForm2 member whose item is chosen. Each of the three clicks has an
    // expected colour and an expected byte 6; affected is byte 38, which only out events have.
    struct Case {
        const char* name;
        int page;
        QComboBox* TForm2::*list;
        int item;
        std::size_t record;
        std::array<std::uint32_t, 3> colors;
        std::array<std::uint8_t, 3> state;
        std::array<std::uint8_t, 3> affected;  // out events only
    };
    // On the zone pages a click toggles the bit, green then white. An out event steps green (state
    // 1, affected 1), red (0, 1), then white (0, 0). RESET has no affected byte and toggles green
    // and red.
    const Case cases[] = {
        {"key 3 of unit 2",
         TForm2::pgUnits,
         &TForm2::CBKey,
         2,
         keyRecordOffset(0, 2),
         {kGreen, kv::clWhite, kGreen},
         {1, 0, 1},
         {}},
        {"VOX2",
         TForm2::pgVox,
         &TForm2::CBVox,
         1,
         voxOffset(1),
         {kGreen, kv::clWhite, kGreen},
         {1, 0, 1},
         {}},
        {"message event 7",
         TForm2::pgMsgEvents,
         &TForm2::CBMsg1,
         6,
         msgEventOffset(7),
         {kGreen, kv::clWhite, kGreen},
         {1, 0, 1},
         {}},
        {"out event 4",
         TForm2::pgOutEvents,
         &TForm2::CBOut,
         3,
         outEventOffset(4),
         {kGreen, kv::clRed, kv::clWhite},
         {1, 0, 0},
         {1, 1, 0}},
        {"RESET",
         TForm2::pgOutEvents,
         &TForm2::CBOut,
         63,
         resetEventOffset(),
         {kGreen, kv::clRed, kGreen},
         {1, 0, 1},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The editor is opened fresh for each case and closed with EditorModified cleared, so the
        // close asks nothing.
        TForm2& form = open();
        pickPage(c.page);
        choose(form.*c.list, c.item);
        // The snapshot is taken after the record is chosen, so only this case's clicks are
        // compared.
        const auto before = editImage.bytes;
        for (std::size_t i = 0; i < 3; ++i) {
            click(cell(1, 8));
            EXPECT_EQ(cell(1, 8)->color(), c.colors[i]);
            auto expected = before;
            expected[c.record + 6] = c.state[i];
            // Item 63 of CBOut is RESET, which has no affected byte at offset 32.
            if (c.page == TForm2::pgOutEvents && c.item < 63) {
                expected[c.record + 32 + 6] = c.affected[i];
            }
            EXPECT_EQ(editImage.bytes, expected) << "after click " << i + 1;
        }
        EXPECT_EQ(form.EditorModified, 1);
        form.EditorModified = 0;
        form.close();
    }
}

// An output whose state bit is set while it is not affected shows white; a click activates it.
TEST_F(EditorTest, AnUnaffectedOutputShowsWhiteAndOneClickActivatesIt) {
    // The state bit of output 0 is set, but its affected bit in byte 32 is clear, so it shows
    // white with the legend. The click sets the affected bit and keeps the state bit.
    ConfigImage.outEvent(2)[0] = 0x01;
    TForm2& form = open();
    pickPage(TForm2::pgOutEvents);
    choose(form.CBOut, 1);
    EXPECT_EQ(cell(0, 0)->color(), kv::clWhite);
    EXPECT_TRUE(form.UnaffectedLegend->isVisible());
    click(cell(0, 0));
    EXPECT_EQ(cell(0, 0)->color(), kGreen);
    EXPECT_EQ(editImage.outEvent(2)[0], 0x01);
    EXPECT_EQ(editImage.outEvent(2)[32], 0x01);
    choose(form.CBOut, 63);  // on "RESET" every output is affected
    EXPECT_FALSE(form.UnaffectedLegend->isVisible());
}

TEST_F(EditorTest, RowHeadersSetOrClearAWholeRowOnTheZonePagesOnly) {
    // Mask row r takes bytes 5r to 5r+4 of a record. Its 36 cells are bits 0-35, and bits 36-39
    // show in no cell.
    const std::array<std::uint8_t, 5> full{0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    const std::array<std::uint8_t, 5> high{0x00, 0x00, 0x00, 0x00, 0xF0};  // only bits 36..39
    std::copy(full.begin(), full.end(), ConfigImage.keyRecord(0, 0).begin() + 5);
    std::copy(high.begin(), high.end(), ConfigImage.keyRecord(0, 0).begin() + 10);
    ConfigImage.outEvent(1)[0] = 0x01;
    TForm2& form = open();
    // Row 1 is full, so its header clears all five bytes. Row 2 holds only bits 36-39, so it
    // counts as empty; the header sets bits 0-35 and clears 36-39, giving 0xFF four times and then
    // 0x0F.
    click(form.MasterRowHeaders[1]);
    click(form.MasterRowHeaders[2]);
    const auto key = editImage.keyRecord(0, 0);
    EXPECT_EQ(std::vector<std::uint8_t>(key.begin() + 5, key.begin() + 15),
              std::vector<std::uint8_t>({0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F}));
    for (int c = 0; c < 36; ++c) {
        EXPECT_EQ(cell(1, c)->color(), kv::clWhite) << c;
        EXPECT_EQ(cell(2, c)->color(), kGreen) << c;
    }
    EXPECT_EQ(form.EditorModified, 1);

    // On the out events a header does nothing and marks nothing.
    form.EditorModified = 0;
    pickPage(TForm2::pgOutEvents);
    const auto before = editImage.bytes;
    // On the out-event page the header writes nothing and marks nothing, and row 0 keeps its
    // colours.
    click(form.MasterRowHeaders[0]);
    EXPECT_EQ(editImage.bytes, before);
    EXPECT_EQ(cell(0, 1)->color(), kv::clWhite);
    EXPECT_EQ(form.EditorModified, 0);
}

// The output-event cell of pages 0 to 2: its dialog, what each answer shows and where it goes.
TEST_F(EditorTest, OutputEventDialogStoresTheAnswerOfEachPage) {
    // Stored as 64. The cancelled dialog below offers "64", leaves "Master" in red and does not
    // mark the editor modified.
    ConfigImage.keyRecord(0, 0)[KeyField::outEvent] = 64;
    TForm2& form = open();
    {
        kv::ScriptedDialogs dialogs;
        dialogs.answer(DialogAnswer::cancel());
        click(form.OutEventCell);
        ASSERT_EQ(dialogs.shown().size(), 1u);
        EXPECT_EQ(dialogs.shown()[0].caption, "Change output event");
        EXPECT_EQ(dialogs.shown()[0].text,
                  "Output event 0...65 (0=None,64=RESET MASTER,65=RESET SYSTEM)");
        EXPECT_EQ(dialogs.shown()[0].defaultText, "64");
    }
    EXPECT_EQ(form.OutEventCell->text(), "Master");
    EXPECT_EQ(form.OutEventCell->color(), kv::clRed);
    EXPECT_EQ(editImage.keyRecord(0, 0)[KeyField::outEvent], 64);
    EXPECT_EQ(form.EditorModified, 0);

    const struct {
        int page;
        const char* answer;
        const char* shown;
        std::uint32_t color;
        std::size_t byte;
    } cases[] = {
        {TForm2::pgUnits, "65", "System", kv::clRed, keyRecordOffset(0, 0) + 31},
        {TForm2::pgUnits, "3", "3", kv::clWhite, keyRecordOffset(0, 0) + 31},
        {TForm2::pgVox, "63", "63", kv::clWhite, voxOffset(0) + 31},
        {TForm2::pgMsgEvents, "0", "None", kv::clWhite, msgEventOffset(1) + 31},
        {TForm2::pgMsgEvents, "", "None", kv::clWhite, msgEventOffset(1) + 31},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "page " << c.page << " answer " << c.answer);
        pickPage(c.page);
        // The 9 is written and the page left and picked again, so the cell is redrawn from the
        // working copy and offers "9". Every answer in the table differs from that text, and the
        // check below expects EditorModified to be 1 after each one.
        editImage.bytes[c.byte] = 9;  // shown again below
        pickPage(c.page == 0 ? 1 : 0);
        pickPage(c.page);
        form.EditorModified = 0;
        kv::ScriptedDialogs dialogs;
        // 66 is outside 0 to 65, so it is refused and the dialog is shown again; the second answer
        // is taken. The expected byte comes from QString::toInt, which gives 0 for the empty
        // answer, and the cell shows "None".
        dialogs.answer(DialogAnswer::ok("66")).answer(DialogAnswer::ok(c.answer));
        click(form.OutEventCell);
        EXPECT_EQ(dialogs.shown().size(), 2u);  // 66 is refused
        EXPECT_EQ(form.OutEventCell->text(), c.shown);
        EXPECT_EQ(form.OutEventCell->color(), c.color);
        EXPECT_EQ(editImage.bytes[c.byte], QString::fromLatin1(c.answer).toInt());
        EXPECT_EQ(form.EditorModified, 1);
    }
}

TEST_F(EditorTest, MessageAndPriorityDialogsRefuseBadAnswersAndStoreByte30) {
    ConfigImage.msgEvent(2)[KeyField::msgNumber] = 7;
    ConfigImage.voxRecord(1)[VoxField::priority] = 4;
    TForm2& form = open();
    pickPage(TForm2::pgMsgEvents);
    choose(form.CBMsg1, 1);
    {
        kv::ScriptedDialogs dialogs;
        // "128", "1a" and "-3" are each refused, and each time the dialog is shown again offering
        // the stored "7". "007" is taken as 7.
        dialogs.answer(DialogAnswer::ok("128"))
            .answer(DialogAnswer::ok("1a"))
            .answer(DialogAnswer::ok("-3"))
            .answer(DialogAnswer::ok("007"));
        click(form.ValueCell);
        ASSERT_EQ(dialogs.shown().size(), 4u);
        for (const kv::DialogRecord& shown : dialogs.shown()) {
            EXPECT_EQ(shown.caption, "Change message number");
            EXPECT_EQ(shown.text, "Message number 0...127 (0=none)");
            EXPECT_EQ(shown.defaultText, "7");
        }
    }
    EXPECT_EQ(form.ValueCell->text(), "7");
    EXPECT_EQ(editImage.msgEvent(2)[KeyField::msgNumber], 7);
    EXPECT_EQ(form.EditorModified, 1);  // "007" is not the text offered
    {
        kv::ScriptedDialogs dialogs;
        // An empty answer stores message number 0, which the cell shows as "None".
        dialogs.answer(DialogAnswer::ok(""));
        click(form.ValueCell);
    }
    EXPECT_EQ(form.ValueCell->text(), "None");
    EXPECT_EQ(editImage.msgEvent(2)[KeyField::msgNumber], 0);
    {
        kv::ScriptedDialogs dialogs;
        dialogs.answer(DialogAnswer::cancel());
        click(form.ValueCell);
        ASSERT_EQ(dialogs.shown().size(), 1u);
        EXPECT_EQ(dialogs.shown()[0].defaultText, "0");  // "None" is offered as 0
    }

    pickPage(TForm2::pgVox);
    choose(form.CBVox, 1);
    form.EditorModified = 0;
    {
        kv::ScriptedDialogs dialogs;
        // The priority dialog refuses both an empty answer and 8. Its third showing still offers
        // the stored "4", and 7 is then stored.
        dialogs.answer(DialogAnswer::ok(""))
            .answer(DialogAnswer::ok("8"))
            .answer(DialogAnswer::ok("7"));
        click(form.ValueCell);
        ASSERT_EQ(dialogs.shown().size(), 3u);
        EXPECT_EQ(dialogs.shown()[0].caption, "Change priority");
        EXPECT_EQ(dialogs.shown()[0].text, "Priority number 1...7");
        EXPECT_EQ(dialogs.shown()[2].defaultText, "4");
    }
    EXPECT_EQ(form.ValueCell->text(), "7");
    EXPECT_EQ(editImage.voxRecord(1)[VoxField::priority], 7);
    EXPECT_EQ(form.EditorModified, 1);
}
