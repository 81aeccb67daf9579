/*
 * Checks how value cells show message numbers and output events, and how an input box answer
 * becomes a value. Answers count only as plain ASCII digits within a minimum and maximum.
 * askCellValue shows the same box, with the same offered text, until an answer passes or Cancel
 * returns the offer. Each box shown is recorded by kv::ScriptedDialogs so its caption, text and
 * default can be compared.
 */
#include "editor/value_cells.h"

#include <gtest/gtest.h>

#include "platform/gui/dialog_seam.h"

namespace {

// Zero shows as "None", and 64 and 65 show as "Master" and "System" with the reset marking. Every
// other number shows as its digits.
TEST(ValueCellRules, TextsOfTheValues) {
    EXPECT_EQ(editor::msgNumberText(0), "None");
    EXPECT_EQ(editor::msgNumberText(127), "127");
    const struct {
        int value;
        const char* text;
        bool red;
    } outEvents[] = {{0, "None", false},
                     {1, "1", false},
                     {63, "63", false},
                     {64, "Master", true},
                     {65, "System", true}};
    for (const auto& c : outEvents) {
        EXPECT_EQ(editor::outEventText(c.value), c.text);
        EXPECT_EQ(editor::outEventShowsReset(c.value), c.red) << c.value;
        // A cell's text is offered back as the value it stands for.
        EXPECT_EQ(editor::offeredValue(editor::outEventText(c.value)), QString::number(c.value));
    }
}

// Leading zeros are accepted, even 25 digits of them before 65, while a value that overflows is
// refused. Signs, blanks, decimal points and non-ASCII digits are refused. Empty counts as 0, so
// it passes only when 0 is in range.
TEST(ValueCellRules, AnswersAreDigitsInRange) {
    const struct {
        const char* answer;
        int min, max;
        std::optional<int> value;
    } cases[] = {
        {"7", 0, 127, 7},
        {"007", 0, 127, 7},
        {"127", 0, 127, 127},
        {"", 0, 127, 0},  // empty counts as 0
        {"128", 0, 127, std::nullopt},
        {"1a", 0, 127, std::nullopt},
        {"-1", 0, 127, std::nullopt},
        {"+5", 0, 127, std::nullopt},
        {" 5", 0, 127, std::nullopt},
        {"5.0", 0, 127, std::nullopt},
        {"\u0665", 0, 127, std::nullopt},  // an Arabic-Indic five is not an ASCII digit
        {"99999999999999999999999", 0, 65, std::nullopt},
        {"0000000000000000000000065", 0, 65, 65},
        {"", 1, 7, std::nullopt},  // the priority refuses the empty answer
        {"0", 1, 7, std::nullopt},
        {"8", 1, 7, std::nullopt},
        {"1", 1, 7, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(editor::parseCellAnswer(QString::fromUtf8(c.answer), c.min, c.max), c.value)
            << '"' << c.answer << "\" in " << c.min << ".." << c.max;
    }
}

// The box comes back with the same offer until the answer is valid; Cancel gives the offer back.
TEST(ValueCellRules, TheDialogAsksAgainUntilTheAnswerIsValid) {
    using kv::DialogAnswer;
    {
        // Answers queue in the order given; "128" is out of range and "x" is not digits, so the
        // box comes back twice before "007".
        kv::ScriptedDialogs dialogs;
        dialogs.answer(DialogAnswer::ok("128"))
            .answer(DialogAnswer::ok("x"))
            .answer(DialogAnswer::ok("007"));
        const editor::CellAnswer answer = editor::askCellValue(editor::kMsgNumberDialog, "7");
        EXPECT_EQ(answer.value, 7);
        EXPECT_TRUE(answer.changed);  // "007" is not the text offered
        ASSERT_EQ(dialogs.shown().size(), 3u);
        for (const kv::DialogRecord& shown : dialogs.shown()) {
            EXPECT_EQ(shown.kind, kv::DialogKind::InputBox);
            EXPECT_EQ(shown.caption, "Change message number");
            EXPECT_EQ(shown.text, "Message number 0...127 (0=none)");
            EXPECT_EQ(shown.defaultText, "7");
        }
    }
    {
        kv::ScriptedDialogs dialogs;
        dialogs.answer(DialogAnswer::cancel());
        // Cancel on the first box returns the offered 64 with changed false.
        const editor::CellAnswer answer = editor::askCellValue(editor::kOutEventDialog, "64");
        EXPECT_EQ(answer.value, 64);
        EXPECT_FALSE(answer.changed);
        ASSERT_EQ(dialogs.shown().size(), 1u);
        EXPECT_EQ(dialogs.shown()[0].caption, "Change output event");
        EXPECT_EQ(dialogs.shown()[0].text,
                  "Output event 0...65 (0=None,64=RESET MASTER,65=RESET SYSTEM)");
    }
    {
        kv::ScriptedDialogs dialogs;
        // The empty answer reads as 0, which is below the priority's minimum of 1, so a second box
        // asks again.
        dialogs.answer(DialogAnswer::ok("")).answer(DialogAnswer::ok("3"));
        const editor::CellAnswer answer = editor::askCellValue(editor::kPriorityDialog, "5");
        EXPECT_EQ(answer.value, 3);
        EXPECT_EQ(dialogs.shown().size(), 2u);
        EXPECT_EQ(dialogs.shown()[0].caption, "Change priority");
        EXPECT_EQ(dialogs.shown()[0].text, "Priority number 1...7");
    }
}

}  // namespace
