// The settings file and the five name lists at start-up: written from the defaults in an empty
// folder, shown from the files when they exist.
#include <QComboBox>

#include "main_window_fixture.h"
#include "mainwindow/dbl_click_label.h"
#include "mainwindow/drop_down_combo.h"
#include "platform/static_text.h"

namespace {

QByteArray crlfLines(const QStringList& lines) {
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += line.toLatin1() + "\r\n";
    return bytes;
}

QStringList numbered(const QString& prefix, int count) {
    QStringList names;
    for (int n = 1; n <= count; ++n)
        names << prefix + QString::number(n);
    return names;
}

}  // namespace

TEST_F(MainWindowTest, FirstStartWritesSettingsAndNameListsFromTheDefaults) {
    TForm1& form = start();
    EXPECT_EQ(readFile("KV4720.ini"), "Lingua = (null)\r\nmapfile = (null)\r\nhelp = italiano\r\n");
    const std::pair<const char*, QStringList> lists[] = {
        {"unit.txt", QStringList(16, "Unit")},
        {"zone.txt", numbered("Zone ", 36)},
        {"uscite.txt", numbered("Out ", 36)},
        {"input.txt", numbered("In ", 36)},
        {"musica.txt", {"TAPE", "CD", "TUNER", "AUX", "Remote input"}},
    };
    for (const auto& [file, names] : lists) {
        SCOPED_TRACE(file);
        EXPECT_EQ(readFile(file), crlfLines(names));
    }
    EXPECT_EQ(form.UnitNameLabels[15]->text(), "Unit (16)");
    EXPECT_EQ(form.ZoneCells[35]->toolTip(), "Zone 36");
    EXPECT_EQ(form.HelpFile(), "./help/kv4720_ita.chm");
    EXPECT_TRUE(form.italiano1->isChecked());
    EXPECT_FALSE(form.english1->isChecked());
}

TEST_F(MainWindowTest, StartWithExistingFilesShowsTheirNamesAndHelpLanguage) {
    QStringList units(16, "Unit");
    units[2] = "Bar";
    units[15] = "Desk 1";
    QStringList zones = numbered("Zone ", 36);
    zones[7] = "Hall";
    QStringList outputs = numbered("Out ", 36);
    outputs[0] = "Siren";
    QStringList inputs = numbered("In ", 36);
    inputs[35] = "Door";
    writeFile("unit.txt", crlfLines(units));
    writeFile("zone.txt", crlfLines(zones));
    writeFile("uscite.txt", crlfLines(outputs));
    writeFile("input.txt", crlfLines(inputs));
    writeFile("musica.txt", crlfLines({"Radio", "CD", "TUNER", "AUX", "Mic"}));
    writeFile("KV4720.ini", "Lingua = (null)\r\nmapfile = (null)\r\nhelp = english\r\n");

    TForm1& form = start();
    EXPECT_EQ(form.UnitNameLabels[2]->text(), "Bar (3)");
    EXPECT_EQ(form.UnitNameLabels[15]->text(), "Desk 1 (16)");
    EXPECT_EQ(form.UnitNameLabels[0]->text(), "Unit (1)");
    EXPECT_EQ(form.ZoneCells[7]->toolTip(), "Hall");
    EXPECT_EQ(form.OutCells[0]->toolTip(), "Siren");
    EXPECT_EQ(form.InCells[35]->toolTip(), "Door");
    EXPECT_EQ(form.MusicSourceLabels[0]->text(), "Radio");
    EXPECT_EQ(form.MusicSourceLabels[4]->text(), "Mic");
    ASSERT_EQ(form.CbMusicAtt->count(), 5);
    EXPECT_EQ(form.CbMusicAtt->itemText(0), "Radio");
    EXPECT_EQ(form.CbMusicAtt->itemText(4), "Mic");
    EXPECT_EQ(form.HelpFile(), "./help/kv4720_eng.chm");
    EXPECT_TRUE(form.english1->isChecked());
    EXPECT_FALSE(form.italiano1->isChecked());
    // Existing files are read, not rewritten.
    EXPECT_EQ(readFile("zone.txt"), crlfLines(zones));
    EXPECT_EQ(readFile("KV4720.ini"), "Lingua = (null)\r\nmapfile = (null)\r\nhelp = english\r\n");
}
