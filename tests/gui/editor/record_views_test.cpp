// The record views repair out-of-range values as they show a record, silently: the working copy
// holds the repair, the editor is not marked modified and the configuration is not touched.
#include <QSignalSpy>
#include <QTimer>

#include "editor_fixture.h"

TEST_F(EditorTest, KeyRecordRepairsShowNoneAndStayUnmarked) {
    ConfigImage.keyRecord(2, 4)[KeyField::msgNumber] = 200;
    ConfigImage.keyRecord(2, 4)[KeyField::outEvent] = 70;
    const auto before = ConfigImage.bytes;
    TForm2& form = open();
    choose(form.CBUnit, 2);
    choose(form.CBKey, 4);
    EXPECT_EQ(form.ValueCell->text(), "None");
    EXPECT_EQ(form.OutEventCell->text(), "None");
    EXPECT_EQ(editImage.keyRecord(2, 4)[KeyField::msgNumber], 0);
    EXPECT_EQ(editImage.keyRecord(2, 4)[KeyField::outEvent], 0);
    EXPECT_EQ(form.EditorModified, 0);
    QSignalSpy tick(form.Timer1, &QTimer::timeout);
    ASSERT_TRUE(tick.wait(5000));
    EXPECT_EQ(form.statusText(), "Original configuration");
    EXPECT_EQ(ConfigImage.bytes, before);
}

TEST_F(EditorTest, VoxPriorityOutOfRangeShowsAndHoldsOne) {
    ConfigImage.voxRecord(0)[VoxField::priority] = 0;
    ConfigImage.voxRecord(1)[VoxField::priority] = 9;
    TForm2& form = open();
    pickPage(TForm2::pgVox);
    for (int v : {0, 1}) {
        choose(form.CBVox, v);
        EXPECT_EQ(form.ValueCell->text(), "1") << v;
        EXPECT_EQ(editImage.voxRecord(v)[VoxField::priority], 1) << v;
    }
    EXPECT_EQ(form.EditorModified, 0);
}

TEST_F(EditorTest, ResetOutputEventsShowOnARedCellAndOthersOnAWhiteOne) {
    const struct {
        int event;
        std::uint8_t value;
        const char* text;
        std::uint32_t color;
    } cases[] = {{1, 64, "Master", kv::clRed},
                 {2, 65, "System", kv::clRed},
                 {3, 3, "3", kv::clWhite},
                 {4, 65, "System", kv::clRed},
                 {5, 0, "None", kv::clWhite}};
    for (const auto& c : cases) {
        ConfigImage.msgEvent(c.event)[KeyField::outEvent] = c.value;
    }
    TForm2& form = open();
    pickPage(TForm2::pgMsgEvents);
    for (const auto& c : cases) {
        choose(form.CBMsg1, c.event - 1);
        EXPECT_EQ(form.OutEventCell->text(), c.text) << c.event;
        EXPECT_EQ(form.OutEventCell->color(), c.color) << c.event;
    }
}

// Showing an out event, or "RESET", zeroes bytes 30 and 31 of that record and nothing else.
TEST_F(EditorTest, OutEventsLoseOnlyTheirBytes30And31WhenShown) {
    ConfigImage.bytes.fill(0x5A);
    const auto before = ConfigImage.bytes;
    TForm2& form = open();
    editImage.bytes = before;  // the pages shown on opening repaired their records
    pickPage(TForm2::pgOutEvents);
    choose(form.CBOut, 4);
    choose(form.CBOut, 63);
    auto expected = before;
    for (const std::size_t record : {outEventOffset(1), outEventOffset(5), resetEventOffset()}) {
        expected[record + 30] = 0;
        expected[record + 31] = 0;
    }
    EXPECT_EQ(editImage.bytes, expected);  // bytes 62 and 63 of the out events kept
    EXPECT_TRUE(form.ValueCell->text().isEmpty());
    EXPECT_TRUE(form.OutEventCell->text().isEmpty());
    EXPECT_EQ(form.EditorModified, 0);
}
