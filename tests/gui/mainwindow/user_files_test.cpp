// The settings file and the five name lists at start-up: written from the defaults in an empty
// folder, shown from the files when they exist; and what the user is told when a change of theirs
// cannot be written.
#include <QComboBox>
#include <QFileInfo>
#include <functional>

#include "main_window_fixture.h"
#include "mainwindow/dbl_click_label.h"
#include "mainwindow/drop_down_combo.h"
#include "platform/gui/dialog_seam.h"
#include "platform/gui/static_text.h"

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

// Where the manager's files cannot be written (an installation made by root, run by a user
// outside plugdev), nothing the user changes is kept. The first change of a run that is not kept
// is told in one box naming the file and the system's reason; the later ones are not.
TEST_F(MainWindowTest, AChangeThatCannotBeKeptIsToldOnceARun) {
    const char* const files[] = {"KV4720.ini", "unit.txt",  "zone.txt",
                                 "uscite.txt", "input.txt", "musica.txt"};
    // A folder in each file's place: no one, root included, can write the file there.
    for (const char* file : files)
        ASSERT_TRUE(QDir(folder_.path()).mkdir(QString::fromLatin1(file)));

    struct Change {
        const char* name;
        const char* file;  // the first file it writes
        std::function<void(TForm1&)> make;
    };
    // Each through its control; a rename answers its input box with a new name.
    const auto rename = [](QWidget* target) {
        QTest::mouseDClick(target, Qt::LeftButton, {}, target->rect().center());
    };
    const std::vector<Change> changes = {
        {"unit rename", "unit.txt", [&](TForm1& f) { rename(f.UnitNameLabels[4]); }},
        {"zone rename", "zone.txt", [&](TForm1& f) { rename(f.ZoneCells[2]); }},
        {"output rename", "zone.txt", [&](TForm1& f) { rename(f.OutCells[3]); }},
        {"music rename", "musica.txt", [&](TForm1& f) { rename(f.MusicSourceLabels[1]); }},
        {"help language", "KV4720.ini",
         [&](TForm1& f) {
             QAction* other = f.italiano1->isChecked() ? f.english1 : f.italiano1;
             ASSERT_TRUE(chooseFromMenu({f.Help1, f.HelpLanguage1}, other));
         }},
    };
    for (const Change& first : changes) {
        SCOPED_TRACE("first: " + std::string(first.name));
        TForm1& form = start();  // a new run
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        ConnectionState = csConnected;  // the master's controls take input
        form.repaintStatusBar();

        std::vector<kv::DialogRecord> boxes;
        const auto make = [&](const Change& change) {
            kv::ScriptedDialogs dialogs;
            dialogs.answer(kv::DialogAnswer::ok("New name")).answer(kv::DialogAnswer::ok());
            change.make(form);
            for (const kv::DialogRecord& shown : dialogs.shown())
                if (shown.kind == kv::DialogKind::MessageBox)
                    boxes.push_back(shown);
        };
        make(first);
        ASSERT_EQ(boxes.size(), 1u) << "the first change was not told";
        // The later changes of the run, every other one.
        for (const Change& change : changes)
            if (&change != &first)
                make(change);

        ASSERT_EQ(boxes.size(), 1u);
        const kv::DialogRecord& box = boxes[0];
        const QString path = QFileInfo(folder_.filePath(first.file)).canonicalFilePath();
        EXPECT_EQ(box.kind, kv::DialogKind::MessageBox);
        EXPECT_EQ(box.owner, &form);
        EXPECT_EQ(box.caption, "Error writing file");
        EXPECT_EQ(box.icon, kv::MsgIcon::Warning);
        EXPECT_EQ(box.text, "Cannot write \"" + path +
                                "\": Is a directory.\n\nNames and the help language changed "
                                "in this run are not kept. On an installation made by root, "
                                "members of the group plugdev can keep them.");
    }
}
