/*
 * Tests the loading and saving of the five name lists (units, zones, outputs, inputs, music)
 * through the UserFilesTest fixture. The fixture's readFile, writeFile and folderEntries give the
 * raw files, and view_ records what the loaders show. allLists binds each file to its name array,
 * loader, writer and the view field for entry i, so most tests run one table of cases over all
 * five lists. onScreen and defaultFile compute the expected caption and the default file contents
 * byte for byte.
 */
#include <gtest/gtest.h>

#include <QFileInfo>
#include <cerrno>
#include <functional>
#include <span>

#include "user_files_fixture.h"

namespace {

using NameListsTest = UserFilesTest;

// One name list as the tests see it: its file, its entries, its loader and writer, and what the
// view was given for entry i (for units the caption).
struct List {
    const char* file;
    // A span over the global name array, so writing through it changes the very entries the loader
    // fills and the writer stores.
    std::span<QString> names;
    void (*load)();
    kv::FileResult (*save)();
    // For music, QStringList::value(i) gives an empty string where the view holds fewer items,
    // instead of failing as at(i) would.
    std::function<QString(const RecordingView&, int)> shown;
};

std::vector<List> allLists() {
    return {
        {"unit.txt", UnitNames, loadUnitNames, saveUnitNames,
         [](const RecordingView& v, int i) { return v.unitCaptions.at(i); }},
        {"zone.txt", ZoneNames, loadZoneNames, saveZoneNames,
         [](const RecordingView& v, int i) { return v.zoneHints.at(i); }},
        {"uscite.txt", OutputNames, loadOutputNames, saveOutputNames,
         [](const RecordingView& v, int i) { return v.outputHints.at(i); }},
        {"input.txt", InputNames, loadInputNames, saveInputNames,
         [](const RecordingView& v, int i) { return v.inputHints.at(i); }},
        {"musica.txt", MusicNames, loadMusicNames, saveMusicNames,
         [](const RecordingView& v, int i) { return v.musicItems.value(i); }},
    };
}

// What the view shows for entry i holding name.
QString onScreen(const List& list, int i, const QString& name) {
    // Only unit captions carry the address, counted from 1: entry 0 named "Desk" shows "Desk (1)".
    if (QByteArray(list.file) != "unit.txt")
        return name;
    return name + QStringLiteral(" (") + QString::number(i + 1) + u')';
}

// Builds the expected default file: 16 "Unit" lines for units, the five sources for music, and 36
// numbered lines otherwise, each ended by CR LF.
QByteArray defaultFile(const char* file) {
    QByteArray out;
    const QByteArray name(file);
    const char* const music[] = {"TAPE", "CD", "TUNER", "AUX", "Remote input"};
    const int count = name == "unit.txt" ? 16 : name == "musica.txt" ? 5 : 36;
    for (int n = 1; n <= count; ++n) {
        if (name == "unit.txt")
            out += "Unit";
        if (name == "zone.txt")
            out += "Zone " + QByteArray::number(n);
        if (name == "uscite.txt")
            out += "Out " + QByteArray::number(n);
        if (name == "input.txt")
            out += "In " + QByteArray::number(n);
        if (name == "musica.txt")
            out += music[n - 1];
        out += "\r\n";
    }
    return out;
}

// Loading a list whose file is missing writes the default file and shows its names. The folder
// then holds exactly the five lists, in name order.
TEST_F(NameListsTest, MissingListsAreWrittenFromTheDefaultsAndShown) {
    for (const List& list : allLists()) {
        SCOPED_TRACE(list.file);
        list.load();
        EXPECT_EQ(readFile(list.file), defaultFile(list.file));
        for (int i = 0; i < int(list.names.size()); ++i) {
            EXPECT_EQ(list.shown(view_, i), onScreen(list, i, list.names[i])) << "entry " << i;
        }
    }
    EXPECT_EQ(view_.unitCaptions[0], "Unit (1)");
    EXPECT_EQ(view_.unitCaptions[15], "Unit (16)");
    EXPECT_EQ(view_.zoneHints[7], "Zone 8");
    EXPECT_EQ(view_.outputHints[35], "Out 36");
    EXPECT_EQ(view_.inputHints[0], "In 1");
    EXPECT_EQ(view_.musicItems, (QStringList{"TAPE", "CD", "TUNER", "AUX", "Remote input"}));
    EXPECT_EQ(folderEntries(),
              (QStringList{"input.txt", "musica.txt", "unit.txt", "uscite.txt", "zone.txt"}));
}

struct ReadCase {
    const char* what;
    QByteArray file;
    QStringList expected;  // entries from 0; every later entry keeps "old"
};

// é is the single byte 0xE9 in cp1252. The line of 48 such bytes plus "TAIL" therefore keeps 48 é,
// drops "TAIL" up to the line end, and "next" becomes entry 1.
TEST_F(NameListsTest, ReadsOneNamePerLine) {
    const QString cut48 = QString(48, u'\u00e9');  // one byte each in the file, two in UTF-8
    const ReadCase cases[] = {
        {"fewer lines leave the rest as they were", "A\r\nB\r\n", {"A", "B"}},
        {"a last line without line end keeps all its characters", "A\r\nBar", {"A", "Bar"}},
        {"LF alone", "A\nB\n", {"A", "B"}},
        {"empty lines are empty names", "\r\nB\r\n\r\n", {"", "B", ""}},
        {"blanks are kept", "  two  words \r\n", {"  two  words "}},
        {"a long line is cut at 48 characters, its rest skipped",
         QByteArray(48, '\xe9') + "TAIL\r\nnext\r\n",
         {cut48, "next"}},
        {"cp1252", "Caf\xe9 \x80\r\n", {QStringLiteral("Caf\u00e9 \u20ac")}},
        {"more lines than entries", QByteArray("x\r\n").repeated(40), QStringList(36, "x")},
        {"an empty file changes nothing", "", {}},
    };
    // Every case runs on every list. The 40-line case fills all entries of each list, up to 36,
    // and the extra lines are ignored.
    for (const List& list : allLists()) {
        for (const ReadCase& c : cases) {
            SCOPED_TRACE(std::string(list.file) + ": " + c.what);
            writeFile(list.file, c.file);
            // Planting "old" shows which entries a load leaves alone when the file has fewer
            // lines.
            for (QString& name : list.names)
                name = QStringLiteral("old");
            // A fresh view makes the shown values come from this load alone.
            view_ = RecordingView();
            list.load();
            for (int i = 0; i < int(list.names.size()); ++i) {
                const QString want = i < c.expected.size() ? c.expected[i] : QStringLiteral("old");
                EXPECT_EQ(list.names[i], want) << "entry " << i;
                EXPECT_EQ(list.shown(view_, i), onScreen(list, i, want))
                    << "entry " << i << " on screen";
            }
            EXPECT_EQ(readFile(list.file), c.file) << "a list that is there is not rewritten";
        }
    }
}

TEST_F(NameListsTest, UnitCaptionCarriesTheAddress) {
    writeFile("unit.txt", "Desk 1\r\nHall\r\nBar\r\n");
    loadUnitNames();
    EXPECT_EQ(view_.unitCaptions[0], "Desk 1 (1)");
    EXPECT_EQ(view_.unitCaptions[2], "Bar (3)");
    EXPECT_EQ(view_.unitCaptions[3], "Unit (4)");
    EXPECT_EQ(unitCaption(15), "Unit (16)");
}

// The name is the caption up to its last blank, with the blanks before that trimmed. So "Foo
// (12)" gives "Foo", "A (b) (2)" keeps "A (b)", a caption with no blank gives "", and "x " gives
// "x".
TEST_F(NameListsTest, UnitNameIsTheCaptionBeforeItsLastBlank) {
    const std::pair<QString, QString> cases[] = {
        {"Desk 1 (3)", "Desk 1"}, {"Foo   (12)", "Foo"}, {" (5)", ""}, {"    (5)", ""},
        {"A (b) (2)", "A (b)"},   {"NoBlank", ""},       {"", ""},     {"x ", "x"},
    };
    for (const auto& [caption, name] : cases) {
        EXPECT_EQ(unitNameFromCaption(caption), name) << caption.toStdString();
    }
}

// The unit file always has 16 lines: the five names set here, then 11 start values "Unit". An
// omega becomes '?', and blank-only names become empty lines.
TEST_F(NameListsTest, WritersPutOneLinePerEntryInCp1252WithCrLf) {
    UnitNames[0] = QStringLiteral("Desk 1  ");  // blanks before the address are not stored
    UnitNames[1] = QString();
    UnitNames[2] = QStringLiteral("   ");
    UnitNames[3] = QStringLiteral("Caf\u00e9 \u20ac \u03a9");  // omega has no cp1252 byte
    UnitNames[4] = QStringLiteral("Foo");
    ASSERT_TRUE(saveUnitNames());
    EXPECT_EQ(readFile("unit.txt"),
              "Desk 1\r\n\r\n\r\nCaf\xe9 \x80 ?\r\nFoo\r\n" + QByteArray("Unit\r\n").repeated(11));

    ZoneNames[0] = QString();
    ZoneNames[1] = QStringLiteral(" padded ");
    ZoneNames[2] = QStringLiteral("two\nlines");  // a break would shift every later entry
    ASSERT_TRUE(saveZoneNames());
    // Unlike unit names, zone names keep their leading and trailing blanks.
    QByteArray zones = "\r\n padded \r\ntwo\r\n";
    for (int n = 4; n <= 36; ++n)
        zones += "Zone " + QByteArray::number(n) + "\r\n";
    EXPECT_EQ(readFile("zone.txt"), zones);
    // Only the lists that were saved exist; writing one list creates no other file.
    EXPECT_EQ(folderEntries(), (QStringList{"unit.txt", "zone.txt"}));
}

// Every fourth name of seven is empty, and entry 5 is kNameFileCapacity à characters, the longest
// name a load keeps.
TEST_F(NameListsTest, NamesSurviveASaveAndALoad) {
    for (const List& list : allLists()) {
        SCOPED_TRACE(list.file);
        std::vector<QString> written;
        for (int i = 0; i < int(list.names.size()); ++i) {
            // Every cp1252 character once over the lists, empty names and 48 characters included.
            QString name =
                i % 7 == 3 ? QString() : QStringLiteral("N\u00e8 %1 \u20ac\u00ff").arg(i);
            if (i == 5)
                name = QString(kNameFileCapacity, u'\u00e0');
            list.names[i] = name;
            written.push_back(name);
        }
        ASSERT_TRUE(list.save());
        for (QString& name : list.names)
            name = QStringLiteral("other");
        list.load();
        for (int i = 0; i < int(list.names.size()); ++i) {
            EXPECT_EQ(list.names[i], written[i]) << "entry " << i;
        }
    }
}

TEST_F(NameListsTest, RenameRewritesOnlyThatLine) {
    writeFile("unit.txt", "a\r\nb\r\nc\r\nd\r\ne\r\nf\r\n");
    loadUnitNames();
    UnitNames[4] = QStringLiteral("Foo");
    ASSERT_TRUE(saveUnitNames());
    EXPECT_EQ(readFile("unit.txt"),
              "a\r\nb\r\nc\r\nd\r\nFoo\r\nf\r\n" + QByteArray("Unit\r\n").repeated(10));
}

TEST_F(NameListsTest, MusicNamesFillLabelsAndListInOrder) {
    writeFile("musica.txt", "Radio\r\nCD\r\nTUNER\r\nAUX\r\nMic in\r\n");
    loadMusicNames();
    EXPECT_EQ(view_.musicItems, (QStringList{"Radio", "CD", "TUNER", "AUX", "Mic in"}));

    MusicNames[1] = QStringLiteral("Disc");  // a rename: write, then read back
    ASSERT_TRUE(saveMusicNames());
    loadMusicNames();
    EXPECT_EQ(view_.musicItems, (QStringList{"Radio", "Disc", "TUNER", "AUX", "Mic in"}));
    EXPECT_EQ(readFile("musica.txt"), "Radio\r\nDisc\r\nTUNER\r\nAUX\r\nMic in\r\n");
}

// A directory under the list's name makes reading fail, so the names stay. Saving then fails with
// EISDIR and its system text, and the directory is left in place.
TEST_F(NameListsTest, ListThatCannotBeReadKeepsNamesAndIsNotReplaced) {
    for (const List& list : allLists()) {
        SCOPED_TRACE(list.file);
        QDir().mkdir(list.file);
        list.names[0] = QStringLiteral("kept");
        list.load();
        EXPECT_EQ(list.names[0], "kept");
        // The failure says why, for the box that tells the user.
        const kv::FileResult saved = list.save();
        EXPECT_FALSE(saved);
        EXPECT_EQ(saved.error, EISDIR);
        EXPECT_EQ(saved.message, "Is a directory");
        EXPECT_TRUE(QFileInfo(list.file).isDir());
    }
}

}  // namespace
