/*
 * Checks the byte-level repairs the editor applies to key, vox and output-event records, and the
 * labels offered in a unit's key combo box. Each case fills a fixed-size byte array, sets the
 * fields under test, calls one editor function and compares the bytes afterwards. Key and vox
 * cases come as {before, after} tables so that kept values and repaired values sit side by side.
 */
#include "editor/record_views.h"

#include <gtest/gtest.h>

namespace {

// A message number up to 127 and an output event up to 65 pass unchanged, as {127, 65} and {5, 64}
// show. The cases with both fields above those limits, {200, 70}, {128, 66} and {0xFF, 0xFF}, come
// back as 0 and 0.
TEST(RecordViewRules, KeyAndMessageEventRepairs) {
    const struct {
        std::uint8_t msg, out;
        std::uint8_t msgAfter, outAfter;
    } cases[] = {
        {200, 70, 0, 0}, {127, 65, 127, 65}, {128, 66, 0, 0}, {0xFF, 0xFF, 0, 0}, {5, 64, 5, 64},
    };
    for (const auto& c : cases) {
        std::array<std::uint8_t, kKeyRecordSize> record{};
        // The 0xEE fill marks every byte the repair must not touch. Bytes 0 and 29 are checked
        // below to hold it still.
        record.fill(0xEE);
        record[KeyField::msgNumber] = c.msg;
        record[KeyField::outEvent] = c.out;
        editor::repairKeyRecord(record);
        EXPECT_EQ(record[KeyField::msgNumber], c.msgAfter) << int(c.msg);
        EXPECT_EQ(record[KeyField::outEvent], c.outAfter) << int(c.out);
        EXPECT_EQ(record[0], 0xEE);  // the zones stay
        EXPECT_EQ(record[29], 0xEE);
    }
}

// A priority outside 1..7 becomes 1: 0 and 9 both become 1, and so does 8, while 7 and 1 stay. An
// output event of 66 becomes 0, while 3 and 65 stay.
TEST(RecordViewRules, VoxRepairs) {
    const struct {
        std::uint8_t priority, out;
        std::uint8_t priorityAfter, outAfter;
    } cases[] = {{0, 0, 1, 0}, {9, 66, 1, 0}, {8, 3, 1, 3}, {7, 65, 7, 65}, {1, 0, 1, 0}};
    for (const auto& c : cases) {
        std::array<std::uint8_t, kVoxRecordSize> record{};
        record[VoxField::priority] = c.priority;
        record[VoxField::outEvent] = c.out;
        editor::repairVoxRecord(record);
        EXPECT_EQ(record[VoxField::priority], c.priorityAfter) << int(c.priority);
        EXPECT_EQ(record[VoxField::outEvent], c.outAfter) << int(c.out);
    }
}

// With every byte at 0xAB, only indices 30 and 31 may turn to zero. Any other change fails at its
// own index.
TEST(RecordViewRules, OutEventsLoseBytes30And31Only) {
    std::array<std::uint8_t, kOutEventSize> record{};
    record.fill(0xAB);
    editor::clearOutEventReserved(record);
    for (std::size_t i = 0; i < record.size(); ++i) {
        EXPECT_EQ(record[i], i == 30 || i == 31 ? 0 : 0xAB) << i;
    }
}

// Units 0 and 5 label their first six entries "Key/input N", and units 6 and 15 label them "Key
// N". From index 35 on, both lists share the same entries: "Key 36" followed by the three special
// entries.
TEST(RecordViewRules, KeyListsOfIoCardUnitsAndOthers) {
    const QStringList unit5 = editor::keyComboItems(5);
    const QStringList unit6 = editor::keyComboItems(6);
    ASSERT_EQ(unit5.size(), kKeysPerUnit);
    ASSERT_EQ(unit6.size(), kKeysPerUnit);
    EXPECT_EQ(unit5[0], "Key/input 1");
    EXPECT_EQ(unit5[5], "Key/input 6");
    EXPECT_EQ(unit5[6], "Key 7");
    EXPECT_EQ(editor::keyComboItems(0)[0], "Key/input 1");
    EXPECT_EQ(unit6[0], "Key 1");
    EXPECT_EQ(unit6[5], "Key 6");
    EXPECT_EQ(editor::keyComboItems(15)[0], "Key 1");
    for (const QStringList& items : {unit5, unit6}) {
        EXPECT_EQ(items[35], "Key 36");
        EXPECT_EQ(items[36], "PTT/Lock");
        EXPECT_EQ(items[37], "ALL Esp. 2");
        EXPECT_EQ(items[38], "ALL Esp. 3");
    }
}

}  // namespace
