/*
 * Tests loadSettings, saveSettings and applyHelpLanguage over KV4720.ini and the language list
 * Language/Lingue.txt. The ini holds the keys Lingua, mapfile and help as "key = value" lines in
 * cp1252 with CR LF. Reading takes white-space separated tokens, so pairs may share a line, and a
 * key must be followed by a separate '=' token. Lingua reads as "0" when there is no language
 * list. The help language picks the help file and the menu check marks, with only the exact text
 * "italiano" choosing the Italian help.
 */
#include <gtest/gtest.h>

#include <QFileInfo>
#include <cerrno>

#include "user_files_fixture.h"

namespace {

constexpr char kIni[] = "KV4720.ini";
constexpr char kLingue[] = "Language/Lingue.txt";

using SettingsTest = UserFilesTest;

// With no ini, loading writes it with the start values, writing the empty Lingua and mapfile as
// "(null)", and then applies the help language.
TEST_F(SettingsTest, FirstStartWritesTheStartValuesAndChoosesItalianHelp) {
    loadSettings();

    EXPECT_EQ(readFile(kIni), "Lingua = (null)\r\nmapfile = (null)\r\nhelp = italiano\r\n");
    EXPECT_EQ(view_.helpFile, "./help/kv4720_ita.chm");
    EXPECT_TRUE(view_.italianoChecked);
    EXPECT_FALSE(view_.englishChecked);
    EXPECT_EQ(folderEntries(), QStringList{kIni});  // no temporary file left behind
}

// à is written as the single cp1252 byte 0xE0. resetDataState below clears the values so the load
// has to bring them back.
TEST_F(SettingsTest, SavedValuesReadBackAndTheBytesOnDiskAreExact) {
    writeFile(kLingue, "italiano english\r\n");
    Language = QStringLiteral("english");
    MapFileValue = QStringLiteral("citt\u00e0.map");
    HelpLanguage = QStringLiteral("deutsch");
    ASSERT_TRUE(saveSettings());
    EXPECT_EQ(readFile(kIni), "Lingua = english\r\nmapfile = citt\xe0.map\r\nhelp = deutsch\r\n");

    resetDataState();  // the next start reads them back
    loadSettings();
    EXPECT_EQ(Language, "english");
    EXPECT_EQ(MapFileValue, QStringLiteral("citt\u00e0.map"));
    EXPECT_EQ(HelpLanguage, "deutsch");
    EXPECT_EQ(view_.helpFile, "./help/kv4720_eng.chm");
}

// language, mapFile and help are the expected values. An empty string means the key left its start
// value, except that Lingua becomes "0" when lingue is null.
struct ReadCase {
    const char* what;
    const char* lingue;  // nullptr: no language list
    QByteArray ini;
    const char* language;
    const char* mapFile;
    const char* help;
};

// gtest prints the case's description with this instead of its raw bytes.
void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.what;
}

class SettingsReadTest : public UserFilesTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(SettingsReadTest, ReadsTheKeyValuePairs) {
    const ReadCase& c = GetParam();
    SCOPED_TRACE(c.what);
    if (c.lingue)
        writeFile(kLingue, c.lingue);
    writeFile(kIni, c.ini);
    loadSettings();
    EXPECT_EQ(Language, QString::fromUtf8(c.language));
    EXPECT_EQ(MapFileValue, QString::fromUtf8(c.mapFile));
    EXPECT_EQ(HelpLanguage, QString::fromUtf8(c.help));
    EXPECT_EQ(readFile(kIni), c.ini) << "reading never rewrites the file";
}

// A value keeps 51 of its 60 characters, and the rest of that token is skipped before the next key
// is read.
const QByteArray k60(60, 'v');
const QByteArray k51(51, 'v');

INSTANTIATE_TEST_SUITE_P(
    Files, SettingsReadTest,
    ::testing::Values(
        ReadCase{"english", "it en", "Lingua = en\r\nmapfile = m\r\nhelp = english\r\n", "en", "m",
                 "english"},
        ReadCase{"no help key keeps italiano", "it", "Lingua = it\r\nmapfile = m\r\n", "it", "m",
                 "italiano"},
        ReadCase{"no language list: Lingua is 0", nullptr, "Lingua = fr\r\nhelp = English\r\n", "0",
                 "", "English"},
        ReadCase{"(null) is a value like any other", "it en", "Lingua = (null)\r\n", "(null)", "",
                 "italiano"},
        ReadCase{"any order, unknown keys skipped, the last repeat wins", "it",
                 "help = a\r\nfoo = bar\r\nmapfile = x\r\nhelp = b\r\nLingua = de\r\n", "de", "x",
                 "b"},
        ReadCase{"keys compare case included", "it", "HELP = english\r\nMapFile = x\r\n", "", "",
                 "italiano"},
        ReadCase{"LF alone, tabs, no blank after '=', no line end at the end", "it",
                 "mapfile\t=x\nhelp =english", "", "x", "english"},
        ReadCase{"a key needs white space before '='", "it", "help=english\r\nmapfile = m\r\n", "",
                 "m", "italiano"},
        ReadCase{"a key without '=' takes no value of another entry", "it",
                 "mapfile = m\r\nhelp\r\nLingua = de\r\n", "de", "m", "italiano"},
        ReadCase{"a key at the end without value changes nothing", "it",
                 "mapfile = m\r\nhelp =", "", "m", "italiano"},
        ReadCase{"tokens, not lines: pairs may share a line", "it", "mapfile = m help = english",
                 "", "m", "english"},
        ReadCase{"a long value is cut at 51 and the next entry still read", "it",
                 "mapfile = " + k60 + "\r\nhelp = english\r\n", "", k51.constData(), "english"},
        ReadCase{"a long key is cut too, so it matches no key", "it",
                 "help" + k60 + " = x\r\nmapfile = m\r\n", "", "m", "italiano"},
        ReadCase{"cp1252 bytes", "it", "mapfile = \x80\xe8\r\n", "", "\u20ac\u00e8", "italiano"},
        ReadCase{"empty file", "it", "", "", "", "italiano"}),
    [](const ::testing::TestParamInfo<ReadCase>& info) {
        // The descriptions hold blanks and punctuation, which gtest does not allow in test names,
        // so cases are named by index.
        return "case" + std::to_string(info.index);
    });

// Keys other than the three are dropped on save. mapfile was absent, so it stays empty and is
// written as "(null)". Lingua was forced to "0" because no language list exists.
TEST_F(SettingsTest, NextSaveWritesExactlyTheThreeKeysWithTheValuesRead) {
    writeFile(kIni, "extra = 1\r\nhelp = deutsch\r\nLingua = fr\r\nother = 2\r\n");
    loadSettings();  // no language list: Lingua becomes 0
    ASSERT_TRUE(saveSettings());
    EXPECT_EQ(readFile(kIni), "Lingua = 0\r\nmapfile = (null)\r\nhelp = deutsch\r\n");
}

// Only lowercase "italiano" exactly gives the Italian file. "Italiano", "italiano2" and the empty
// string all give English, and the two check marks are always opposite.
TEST_F(SettingsTest, HelpLanguageChoosesTheHelpFileAndTheCheckMarks) {
    struct Case {
        const char* language;
        const char* file;
        bool italiano;
    };
    const Case cases[] = {{"italiano", "./help/kv4720_ita.chm", true},
                          {"english", "./help/kv4720_eng.chm", false},
                          {"Italiano", "./help/kv4720_eng.chm", false},
                          {"italiano2", "./help/kv4720_eng.chm", false},
                          {"", "./help/kv4720_eng.chm", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        HelpLanguage = QString::fromUtf8(c.language);
        applyHelpLanguage();
        EXPECT_EQ(view_.helpFile, c.file);
        EXPECT_EQ(currentHelpFile(), c.file);
        EXPECT_EQ(view_.italianoChecked, c.italiano);
        EXPECT_EQ(view_.englishChecked, !c.italiano);
    }
}

// Each menu choice is saved, then applied. Lingua and mapfile keep the "(null)" the first start
// wrote.
TEST_F(SettingsTest, MenuChoiceSavesAndApplies) {
    loadSettings();
    for (const char* choice : {"english", "italiano"}) {
        HelpLanguage = QString::fromLatin1(choice);
        ASSERT_TRUE(saveSettings());
        applyHelpLanguage();
        EXPECT_EQ(readFile(kIni),
                  QByteArray("Lingua = (null)\r\nmapfile = (null)\r\nhelp = ") + choice + "\r\n");
        EXPECT_EQ(view_.italianoChecked, QByteArray(choice) == "italiano");
    }
}

// A directory as the ini makes the read fail, but the help language already set is still applied.
// Saving fails with EISDIR and leaves no other file.
TEST_F(SettingsTest, SettingsFileThatCannotBeReadIsKeptAndTheValuesStay) {
    QDir().mkdir(kIni);  // there, but not a readable file
    HelpLanguage = QStringLiteral("english");
    loadSettings();
    EXPECT_EQ(HelpLanguage, "english");
    EXPECT_EQ(view_.helpFile, "./help/kv4720_eng.chm");
    EXPECT_TRUE(QFileInfo(kIni).isDir());
    const kv::FileResult saved = saveSettings();
    EXPECT_FALSE(saved);
    EXPECT_EQ(saved.error, EISDIR);
    EXPECT_EQ(saved.message, "Is a directory");
    EXPECT_TRUE(QFileInfo(kIni).isDir());
    EXPECT_EQ(folderEntries(), QStringList{kIni});
}

// Without a view, loading still writes the ini, and nothing reaches the recording view.
TEST_F(SettingsTest, WithoutAViewApplyingChangesNothingElse) {
    setHelpLanguageView(nullptr);
    loadSettings();
    EXPECT_EQ(readFile(kIni), "Lingua = (null)\r\nmapfile = (null)\r\nhelp = italiano\r\n");
    EXPECT_TRUE(view_.calls.isEmpty());
}

// The list is split on any white space and keeps at most kLanguageListCapacity names of 51
// characters each. loadLanguageList returns the count kept, and entries past that count keep their
// earlier value.
TEST_F(SettingsTest, LanguageListKeepsAtMostTenNamesOfAtMost51Characters) {
    struct Case {
        const char* what;
        QByteArray file;  // empty: no file
        int count;
        QStringList first;  // expected entries from 0; the rest keep "old"
    };
    const QString long51(51, u'n');
    const Case cases[] = {
        {"missing", {}, 0, {}},
        {"empty", "\r\n", 0, {}},
        {"any white space separates", "a b\r\nc\td\n\n e", 5, {"a", "b", "c", "d", "e"}},
        {"twelve names keep ten",
         "n1 n2 n3 n4 n5 n6 n7 n8 n9 n10 n11 n12\r\n",
         10,
         {"n1", "n2", "n3", "n4", "n5", "n6", "n7", "n8", "n9", "n10"}},
        {"a long name is cut, its rest is no name", QByteArray(70, 'n') + " x", 2, {long51, "x"}},
        {"cp1252",
         "fran\xe7"
         "ais",
         1,
         {QStringLiteral("fran\u00e7ais")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The file is removed each time so the "missing" case sees no file left by an earlier
        // case.
        QFile::remove(kLingue);
        if (!c.file.isEmpty())
            writeFile(kLingue, c.file);
        LanguageList.fill(QStringLiteral("old"));
        EXPECT_EQ(loadLanguageList(), c.count);
        for (int i = 0; i < kLanguageListCapacity; ++i) {
            EXPECT_EQ(LanguageList[i], i < c.first.size() ? c.first[i] : QStringLiteral("old"))
                << "entry " << i;
        }
    }
}

}  // namespace
