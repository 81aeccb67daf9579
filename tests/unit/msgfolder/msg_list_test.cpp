// The index's text form and the list rules, without files.
#include <gtest/gtest.h>

#include "msgfolder/msg_list.h"

using namespace msgfolder;

// listPieces cuts text into pieces of at most 199 characters; a newline ends a piece without being
// counted, and text after the last newline forms a piece with endsLine false, while empty text
// yields none. Trace: 250 x's and a newline give 199 x's without newline, then 51 with it.
TEST(MsgListText, PiecesEndAtANewlineOrAfter199Characters) {
    struct Case {
        const char* name;
        QString text;
        std::vector<std::pair<int, bool>> pieces;  // length and whether a newline ended it
    };
    const Case cases[] = {
        {"empty file", "", {}},
        {"lines", "ab\n\nc\n", {{2, true}, {0, true}, {1, true}}},
        {"last line without newline", "ab\ncd", {{2, true}, {2, false}}},
        {"250 characters", QString(250, 'x') + "\n", {{199, false}, {51, true}}},
        // 198 characters and the newline fill one piece; 199 leave the newline alone.
        {"198 and newline", QString(198, 'x') + "\n", {{198, true}}},
        {"199 and newline", QString(199, 'x') + "\n", {{199, false}, {0, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<ListPiece> pieces = listPieces(c.text);
        ASSERT_EQ(pieces.size(), c.pieces.size());
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            EXPECT_EQ(pieces[i].text.size(), c.pieces[i].first) << i;
            EXPECT_EQ(pieces[i].endsLine, c.pieces[i].second) << i;
        }
    }
}

// splitListLine cuts at the first two bars only: everything after the second bar, further bars
// included, is the size text, and a missing field comes back empty.
TEST(MsgListText, SplitListLineCutsAtTheFirstTwoBars) {
    struct Case {
        const char* piece;
        const char* name;
        const char* description;
        const char* size;
    };
    const Case cases[] = {
        {"005|Promo|1234", "005", "Promo", "1234"},
        {"005", "005", "", ""},
        {"005|Promo", "005", "Promo", ""},
        {"005|Promo|", "005", "Promo", ""},
        {"005||12", "005", "", "12"},
        {"|a|b", "", "a", "b"},
        {"005| two words |1|2|3", "005", " two words ", "1|2|3"},
        {"", "", "", ""},
    };
    // Starting as 'stale' and reused across cases, the outputs show that every call overwrites all
    // three, even for empty text.
    QString name = "stale", description = "stale", size = "stale";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.piece);
        splitListLine(QString::fromLatin1(c.piece), name, description, size);
        EXPECT_EQ(name, c.name);
        EXPECT_EQ(description, c.description);
        EXPECT_EQ(size, c.size);
    }
}

// readListSize skips leading blanks and tabs, takes an optional sign and reads digits up to the
// first non-digit, so '1 2' reads 1; with no digits it gives 0, and on overflow it stops at
// qint64's maximum.
TEST(MsgListText, SizeTextReadsAsACNumber) {
    const std::pair<const char*, qint64> cases[] = {
        {"1234", 1234}, {"12x", 12},
        {"  12", 12},   {"\t12", 12},
        {"abc", 0},     {"", 0},
        {"-5", -5},     {"+7", 7},
        {"1 2", 1},     {"99999999999999999999999", std::numeric_limits<qint64>::max()},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(readListSize(QString::fromLatin1(text)), value) << text;
}

// messageNumber returns 0 for anything but exactly three ASCII digits from 001 to 127, which also
// rejects any name that could leave the folder; messageKey pads back to three digits.
TEST(MsgListText, OnlyThreeDigitsFrom001To127AreMessageNumbers) {
    const std::pair<const char*, int> cases[] = {
        {"001", 1}, {"127", 127}, {"042", 42},
        {"000", 0}, {"128", 0},   {"999", 0},
        {"7", 0},   {"0007", 0},  {"-12", 0},
        {"+12", 0}, {" 12", 0},   {"12 ", 0},
        {"../", 0}, {"..", 0},    {"/etc/passwd", 0},
        {"a/b", 0}, {"", 0},      {"\xd9\xa1\xd9\xa2\xd9\xa3", 0},  // Arabic-Indic digits
    };
    for (const auto& [name, number] : cases)
        EXPECT_EQ(messageNumber(QString::fromUtf8(name)), number) << name;
    EXPECT_EQ(messageKey(7), "007");
    EXPECT_EQ(messageKey(127), "127");
}

TEST(MsgListText, TextsTheIndexCannotHoldBecomeQuestionMarks) {
    // A "|" would split a row, a newline would start one; a character without a Windows-1252
    // byte would be written as "?" anyway.
    EXPECT_EQ(descriptionText(u"Promo | new"), "Promo ? new");
    // Carriage return and Ctrl-Z are replaced as well, since Ctrl-Z ends the file when it is read.
    EXPECT_EQ(descriptionText(u"a\nb\rc\x1A"), "a?b?c?");
    // é, € and ó have Windows-1252 bytes and stay; Ł and ź do not, so each becomes '?'.
    EXPECT_EQ(descriptionText(u"Caf\u00e9 \u20ac5 \u0141\u00f3d\u017a"),
              QStringView(u"Caf\u00e9 \u20ac5 ?\u00f3d?").toString());
    // An emoji, two UTF-16 units, becomes a single '?'.
    EXPECT_EQ(descriptionText(QString::fromUtf8("\xF0\x9F\x94\x8A.wav")), "?.wav");
    // titleText keeps the bar, since the title line is never split into fields.
    EXPECT_EQ(titleText(u"A | B"), "A | B");
    EXPECT_EQ(descriptionText(QString(200, 'd')).size(), kMaxDescriptionLength);
    EXPECT_EQ(titleText(QString(300, 't')).size(), kMaxTitleLength);
}

TEST(MsgListText, LinesOfTheIndex) {
    // The row with an empty key is left out, and the repeated 002 is written with its first row's
    // description and size.
    MsgList list{"Spot", {{"002", "Intro"}, {"010", "Close"}, {"", "no key"}, {"002", "Again"}}};
    MsgFileSizes sizes{};
    sizes[2] = 1234;
    sizes[10] = 3000000000u;  // past the signed 32-bit range: still its own length
    EXPECT_EQ(msgListLines(list, sizes),
              QStringList({";Spot", "002|Intro|1234", "010|Close|3000000000", "002|Intro|1234"}));
    // An empty list still writes the title line ';'.
    EXPECT_EQ(msgListLines(MsgList{}, sizes), QStringList({";"}));
}

// insertSorted returns the index it inserted at: before the first row whose number is greater,
// else at the end. It never sorts, so with 009, 002, 004 the new 003 goes first because 009 is
// already greater.
TEST(MsgListText, InsertSortedPutsARowBeforeTheFirstGreaterNumber) {
    struct Case {
        const char* name;
        std::vector<const char*> keys;
        const char* added;
        int at;
    };
    const Case cases[] = {
        {"empty list", {}, "005", 0},
        {"smaller", {"005"}, "003", 0},
        {"greater", {"005"}, "009", 1},
        {"between", {"001", "005", "009"}, "007", 2},
        {"unsorted list: before the first greater", {"009", "002", "004"}, "003", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MsgList list;
        for (const char* k : c.keys)
            list.rows.push_back({k, "d"});
        EXPECT_EQ(insertSorted(list, c.added, "new"), c.at);
        ASSERT_EQ(list.rows.size(), c.keys.size() + 1);
        EXPECT_EQ(list.rows[c.at].key, c.added);
        EXPECT_EQ(list.rows[c.at].description, "new");
    }
}

// parseIntegerText accepts a whole int with optional leading blanks, sign and leading zeros;
// trailing characters, decimals, hex and values outside int's range give nullopt.
TEST(MsgListText, TypedNumbersAreIntegersOrNothing) {
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"7", 7},
        {"0", 0},
        {"128", 128},
        {"-3", -3},
        {"+7", 7},
        {"  7", 7},
        {"007", 7},
        {"2147483647", 2147483647},
        {"-2147483648", std::numeric_limits<int>::min()},
        {"2147483648", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"abc", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"7 ", std::nullopt},
        {"1.5", std::nullopt},
        {"0x10", std::nullopt},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(parseIntegerText(QString::fromLatin1(text)), value) << text;
}
