/*
 * Tests loadUserFiles in the fixture's temporary folder in two cases: an empty folder (first
 * start) and a folder of prewritten user files (later start). In each case it checks which files
 * the folder ends with, the order and count of the recording view's calls, and the values those
 * calls carried.
 */
#include <gtest/gtest.h>

#include "data/user_files.h"
#include "user_files_fixture.h"

namespace {

using LoadUserFilesTest = UserFilesTest;

// The first line the view got for each kind, in the order they came.
QStringList kindsInOrder(const QStringList& calls) {
    QStringList kinds;
    for (const QString& call : calls) {
        const QString kind = call.section(u' ', 0, 0);
        // Only a change of kind adds an entry, e.g. "unit 0 …", "unit 1 …", "zone 0 …" give unit,
        // zone; a kind that came back later would appear twice, so the comparison also proves each
        // kind's calls are grouped.
        if (kinds.isEmpty() || kinds.last() != kind)
            kinds << kind;
    }
    return kinds;
}

TEST_F(LoadUserFilesTest, FirstStartWritesEveryFileAndShowsTheDefaults) {
    loadUserFiles();
    EXPECT_EQ(folderEntries(), (QStringList{"KV4720.ini", "input.txt", "musica.txt", "unit.txt",
                                            "uscite.txt", "zone.txt"}));
    EXPECT_EQ(kindsInOrder(view_.calls),
              (QStringList{"help", "checks", "unit", "zone", "out", "in", "music"}));
    // 2 help/checks calls, 16 unit captions, 36 each for zones, outputs and inputs, and one call
    // for all music names.
    EXPECT_EQ(view_.calls.count(), 2 + 16 + 36 * 3 + 1);
    EXPECT_EQ(view_.helpFile, "./help/kv4720_ita.chm");
    EXPECT_EQ(view_.unitCaptions[9], "Unit (10)");
}

TEST_F(LoadUserFilesTest, LaterStartShowsTheFilesAndWritesNothing) {
    writeFile("Language/Lingue.txt", "italiano english");
    writeFile("KV4720.ini", "Lingua = english\r\nmapfile = (null)\r\nhelp = english\r\n");
    writeFile("unit.txt", "Hall\r\n");
    writeFile("zone.txt", "Bar\r\n");
    writeFile("uscite.txt", "Light\r\n");
    writeFile("input.txt", "Alarm\r\n");
    writeFile("musica.txt", "Radio\r\n");
    const QStringList before = folderEntries();

    loadUserFiles();
    EXPECT_EQ(Language, "english");
    EXPECT_EQ(MapFileValue, "(null)");
    EXPECT_EQ(view_.helpFile, "./help/kv4720_eng.chm");
    EXPECT_TRUE(view_.englishChecked);
    EXPECT_EQ(view_.unitCaptions[0], "Hall (1)");
    // Unit index 1 is not in the file and keeps its default; captions add the one-based number, so
    // "Hall" shows as "Hall (1)".
    EXPECT_EQ(view_.unitCaptions[1], "Unit (2)");
    EXPECT_EQ(view_.zoneHints[0], "Bar");
    EXPECT_EQ(view_.outputHints[0], "Light");
    EXPECT_EQ(view_.inputHints[0], "Alarm");
    // Only the first music name comes from the file; the other four keep their defaults.
    EXPECT_EQ(view_.musicItems, (QStringList{"Radio", "CD", "TUNER", "AUX", "Remote input"}));
    // The folder is unchanged and unit.txt still holds its one line, so filling in defaults writes
    // nothing back.
    EXPECT_EQ(folderEntries(), before);
    EXPECT_EQ(readFile("unit.txt"), "Hall\r\n");
}

}  // namespace
