/*
 * Tests editor::checkReportLines, which turns a TConfigImage into the text lines of one
 * CheckReport, naming units by the captions "Unit (1)", "Unit (2)" and so on. The first test uses
 * an image straight from make_unique; the others set a few bytes in key records, message events or
 * timer events. Each compares the exact list and order of lines, so the wording, the one-based
 * numbering and the rules for what counts as a zone, message, output event or list entry are all
 * fixed here.
 */
#include "editor/check_reports.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using editor::CheckReport;

editor::UnitCaptions captions() {
    editor::UnitCaptions units;
    // Index u gets the one-based caption "Unit (u+1)", matching how the report numbers units.
    for (int u = 0; u < kUnitNameCount; ++u) {
        units[std::size_t(u)] = QStringLiteral("Unit (%1)").arg(u + 1);
    }
    return units;
}

QStringList lines(CheckReport report, const TConfigImage& image) {
    return editor::checkReportLines(report, image, captions());
}

TEST(CheckReportLists, AllZeroImage) {
    const auto image = std::make_unique<TConfigImage>();
    EXPECT_TRUE(lines(CheckReport::KeysWithEvent, *image).isEmpty());
    EXPECT_TRUE(lines(CheckReport::MsgEventsWithOutput, *image).isEmpty());
    EXPECT_TRUE(lines(CheckReport::ProgrammedTimers, *image).isEmpty());

    const QStringList keys = lines(CheckReport::KeysWithoutZones, *image);
    // Keys are listed unit by unit, 39 per unit: indexes 0 to 35 are numbered keys, 36 to 38 the
    // three named ones, and 39 starts the second unit.
    ASSERT_EQ(keys.size(), kUnitCount * kKeysPerUnit);
    EXPECT_EQ(keys[0], "Unit (1) - Key/input 1");
    EXPECT_EQ(keys[6], "Unit (1) - Key 7");
    EXPECT_EQ(keys[36], "Unit (1) - PTT/Lock");
    EXPECT_EQ(keys[37], "Unit (1) - ALL Esp. 1");
    EXPECT_EQ(keys[38], "Unit (1) - ALL Esp. 2");
    EXPECT_EQ(keys[39], "Unit (2) - Key/input 1");
    // Keys 1 to 6 read "Key/input" on every unit, unit address 11 too.
    EXPECT_EQ(keys[10 * 39 + 5], "Unit (11) - Key/input 6");
    EXPECT_EQ(keys.last(), "Unit (16) - ALL Esp. 2");

    const QStringList events = lines(CheckReport::IncompleteMsgEvents, *image);
    ASSERT_EQ(events.size(), kMsgEventCount);
    EXPECT_EQ(events[0], "Message event 1 - NO message - NO zones");
    // Message events are numbered from 1, so the last of the kMsgEventCount lines is event 127.
    EXPECT_EQ(events.last(), "Message event 127 - NO message - NO zones");
}

TEST(CheckReportLists, KeyLines) {
    auto image = std::make_unique<TConfigImage>();
    image->bytes.fill(0);
    for (int u = 0; u < kUnitCount; ++u) {
        for (int k = 0; k < kKeysPerUnit; ++k) {
            // With every key given a zone, only the keys cleared below can appear in
            // KeysWithoutZones.
            image->keyRecord(u, k)[0] = 0x01;  // every key has a zone
        }
    }
    // keyRecord takes zero-based unit and key, so (0, 37) shows as "Unit (1) - ALL Esp. 1" and (3,
    // 36) as "Unit (4) - PTT/Lock".
    image->keyRecord(0, 37)[KeyField::msgNumber] = 5;
    image->keyRecord(0, 2)[KeyField::outEvent] = 65;
    image->keyRecord(3, 36)[KeyField::msgNumber] = 127;
    image->keyRecord(3, 36)[KeyField::outEvent] = 64;
    // Unit 9's key 10 has no zones but a message: listed by both reports.
    image->keyRecord(8, 9)[0] = 0;
    image->keyRecord(8, 9)[KeyField::msgNumber] = 12;
    // A zone bit among bits 36..39 alone still counts as a zone.
    image->keyRecord(15, 0)[0] = 0;
    // This key then has no zone among zones 1 to 36, yet Unit (16) stays off the KeysWithoutZones
    // list.
    image->keyRecord(15, 0)[29] = 0x80;

    // Lines follow unit then key order, and a key with both shows the message before the output
    // event.
    EXPECT_EQ(lines(CheckReport::KeysWithEvent, *image),
              QStringList({"Unit (1) - Key/input 3 - output event 65",
                           "Unit (1) - ALL Esp. 1 - message 5",
                           "Unit (4) - PTT/Lock - message 127 - output event 64",
                           "Unit (9) - Key 10 - message 12"}));
    EXPECT_EQ(lines(CheckReport::KeysWithoutZones, *image), QStringList({"Unit (9) - Key 10"}));
}

TEST(CheckReportLists, MessageEventLines) {
    auto image = std::make_unique<TConfigImage>();
    for (int n = 1; n <= kMsgEventCount; ++n) {
        // Every event starts complete, with zones in byte 3 and message 1, so only the events
        // changed below are reported.
        image->msgEvent(n)[3] = 0x10;
        image->msgEvent(n)[KeyField::msgNumber] = 1;
    }
    image->msgEvent(4)[3] = 0;                    // a message, no zones
    image->msgEvent(9)[KeyField::msgNumber] = 0;  // zones, no message
    image->msgEvent(20)[KeyField::outEvent] = 7;
    image->msgEvent(127)[KeyField::outEvent] = 65;
    // Event 20 keeps its zones and message, so it appears only in the output-event report.
    EXPECT_EQ(lines(CheckReport::IncompleteMsgEvents, *image),
              QStringList({"Message event 4 - NO zones", "Message event 9 - NO message"}));
    EXPECT_EQ(
        lines(CheckReport::MsgEventsWithOutput, *image),
        QStringList({"Message event 20 - output event 7", "Message event 127 - output event 65"}));
}

TEST(CheckReportLists, TimerLines) {
    auto image = std::make_unique<TConfigImage>();
    // Timer 1: output event, empty list (a later slot does not count), enabled.
    image->timerEvent(1)[TimerField::outEvent] = 3;
    // A value in the second list slot alone still reports the list as EMPTY; only the first slot
    // counts.
    image->timerEvent(1)[TimerField::msgList + 1] = 9;
    image->timerEvent(1)[TimerField::flags] = TimerFlags::enabled;
    // Timer 2: only later list slots and flags: not programmed.
    image->timerEvent(2)[TimerField::msgList + 15] = 9;
    // Flags and a late list slot alone leave timer 2 unlisted, even with every flag bit set.
    image->timerEvent(2)[TimerField::flags] = 0xFF;
    // Timer 127: a message list, no output event, disabled.
    image->timerEvent(127)[TimerField::msgList] = 1;
    image->timerEvent(127)[TimerField::flags] = 0x7F;
    // The double space after "NO output event" is part of the produced text and must match
    // exactly.
    EXPECT_EQ(lines(CheckReport::ProgrammedTimers, *image),
              QStringList({"Timer event 1 - output event 3 - message list EMPTY - timer enabled",
                           "Timer event 127 - NO output event  - message events in list - timer "
                           "DISABLED"}));
}

}  // namespace
