// The desktop launcher's text: its keys, and an Exec line that starts the program whatever its
// folder's name holds, checked by desktop-file-validate and by reading the line back.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <chrono>
#include <optional>
#include <ostream>

#include "installer/desktop_entry.h"
#include "support/desktop_entry_reader.h"
#include "support/event_pump.h"

namespace {

TEST(DesktopEntry, HoldsTheLauncherKeys) {
    // The four values are the launcher's name, comment, program path and working folder. Exec puts
    // the program in double quotes, while Path keeps the folder bare.
    const QString text = desktopEntryText(
        {"R4720 Manager", "TelkLink", "/opt/KV4720_1_0/kv4720", "/opt/KV4720_1_0"});
    EXPECT_EQ(text.toStdString(),
              "[Desktop Entry]\n"
              "Type=Application\n"
              "Name=R4720 Manager\n"
              "Comment=TelkLink\n"
              "Exec=\"/opt/KV4720_1_0/kv4720\"\n"
              "Path=/opt/KV4720_1_0\n");
}

// name becomes the test's suffix; execLine holds the escaping the Exec line must show.
struct FolderName {
    const char* name;
    const char* folder;
    const char* execLine;  // as written in the file
};

class LauncherFolder : public testing::TestWithParam<FolderName> {};

// The text is read back with the test reader, and Exec is split into arguments by the desktop
// entry quoting rules. A single argument equal to the program path proves the folder's characters
// survive. The raw line is also compared, then desktop-file-validate must pass the saved file.
TEST_P(LauncherFolder, ExecAndPathStartTheInstalledProgram) {
    const QString folder = QString::fromUtf8(GetParam().folder);
    const QString program = folder + "/kv4720";
    const QString text = desktopEntryText({"R4720 Manager", "TelkLink", program, folder});

    const std::map<std::string, std::string> keys = kv::test::readDesktopEntry(text.toStdString());
    ASSERT_TRUE(keys.count("Exec"));
    const auto args = kv::test::execArguments(keys.at("Exec"));
    ASSERT_TRUE(args.has_value()) << keys.at("Exec");
    EXPECT_EQ(*args, std::vector<std::string>{program.toStdString()});
    EXPECT_EQ(keys.at("Path"), folder.toStdString());
    EXPECT_EQ(keys.at("Name"), "R4720 Manager");
    for (const QString& line : text.split('\n')) {
        if (line.startsWith("Exec=")) {
            EXPECT_EQ(line.toStdString(), std::string("Exec=") + GetParam().execLine);
        }
    }

    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QString file = temp.filePath("R4720 Manager.desktop");
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(text.toUtf8());
    out.close();
    QProcess validate;
    validate.setProcessChannelMode(QProcess::MergedChannels);
    validate.start("desktop-file-validate", {file});
    // Thirty seconds is the wait for desktop-file-validate to exit, and a timeout fails the test.
    ASSERT_TRUE(validate.waitForFinished(30000));
    const QByteArray report = validate.readAll();
    EXPECT_EQ(validate.exitCode(), 0) << report.toStdString();
    EXPECT_FALSE(report.contains("error")) << report.toStdString();
}

// In the written line, ", ` and $ carry two backslashes, and a backslash carries four. The quoting
// rule's backslash is itself escaped as a string value. A percent sign is doubled so that %f is
// not a field code. Apostrophes, semicolons, & and | and non-ASCII letters are written as they
// are.
INSTANTIATE_TEST_SUITE_P(
    Names, LauncherFolder,
    testing::Values(
        FolderName{"Plain", "/opt/KV4720_1_0", R"("/opt/KV4720_1_0/kv4720")"},
        FolderName{"Blanks", "/srv/PA programs/KV4720_1_0",
                   R"("/srv/PA programs/KV4720_1_0/kv4720")"},
        FolderName{"Quote", "/srv/the \"PA\"/KV4720_1_0",
                   R"("/srv/the \\"PA\\"/KV4720_1_0/kv4720")"},
        FolderName{"Apostrophe", "/srv/Mario's/KV4720_1_0", R"("/srv/Mario's/KV4720_1_0/kv4720")"},
        FolderName{"Percent", "/srv/100%/KV4720_1_0", R"("/srv/100%%/KV4720_1_0/kv4720")"},
        FolderName{"FieldCode", "/srv/%f %u/KV4720_1_0", R"("/srv/%%f %%u/KV4720_1_0/kv4720")"},
        FolderName{"NonAscii", "/srv/Impianti Città/KV4720_1_0",
                   "\"/srv/Impianti Città/KV4720_1_0/kv4720\""},
        FolderName{"ShellCharacters", "/srv/$HOME `id` a;b&c|d/KV4720_1_0",
                   R"("/srv/\\$HOME \\`id\\` a;b&c|d/KV4720_1_0/kv4720")"},
        FolderName{"Backslash", "/srv/a\\b/KV4720_1_0", R"("/srv/a\\\\b/KV4720_1_0/kv4720")"},
        FolderName{"RootFolder", "//KV4720_1_0", R"("//KV4720_1_0/kv4720")"}),
    [](const testing::TestParamInfo<FolderName>& info) { return std::string(info.param.name); });

// The characters the installer refuses in a launcher's folder are exactly those that make
// launchers disagree: for each folder, the launcher is checked by desktop-file-validate and
// started by GLib's launcher (gio launch), which must start the program in that folder.
struct LauncherCharacter {
    // unsafe is the character launcherUnsafeCharacter must report, or nullopt when the folder is
    // accepted.
    const char* name;
    const char* folder;
    std::optional<char16_t> unsafe;
};

// googletest prints the parameter's name instead of its bytes, which hold control characters.
void PrintTo(const LauncherCharacter& c, std::ostream* out) {
    *out << c.name;
}

class LauncherCharacters : public testing::TestWithParam<LauncherCharacter> {};

// launcherUnsafeCharacter is checked first. Then a real folder with that name gets a script that
// records its working directory. The launcher is validated and started through gio. Valid and
// started in its folder must hold exactly when no character was reported.
TEST_P(LauncherCharacters, RefusedExactlyWhereLaunchersDisagree) {
    const std::optional<QChar> unsafe =
        launcherUnsafeCharacter(QString::fromUtf8(GetParam().folder));
    ASSERT_EQ(unsafe.has_value(), GetParam().unsafe.has_value());
    if (unsafe) {
        EXPECT_EQ(unsafe->unicode(), *GetParam().unsafe);
    }

    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    // The folder name is joined under the temporary directory, so its quotes and control
    // characters become part of a real path.
    const QString folder = temp.filePath(QString::fromUtf8(GetParam().folder));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString started = temp.filePath("started");
    QFile program(folder + "/kv4720");
    ASSERT_TRUE(program.open(QIODevice::WriteOnly));
    // Written under another name and renamed: the file appears with its whole contents.
    const QByteArray startedFile = QFile::encodeName(started);
    program.write("#!/bin/sh\npwd > '" + startedFile + ".part' && mv '" + startedFile + ".part' '" +
                  startedFile + "'\n");
    program.close();
    // Without the owner execute bit, gio could not start the script.
    program.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                           QFileDevice::ExeOwner);
    const QString launcher = temp.filePath("R4720 Manager.desktop");
    QFile out(launcher);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(desktopEntryText({"R4720 Manager", "TelkLink", folder + "/kv4720", folder}).toUtf8());
    out.close();

    QProcess validate;
    validate.setProcessChannelMode(QProcess::MergedChannels);
    validate.start("desktop-file-validate", {launcher});
    ASSERT_TRUE(validate.waitForFinished(30000));
    // Validity is only recorded here, because the final expectation combines it with the launch
    // result.
    const bool valid = validate.exitCode() == 0;

    QProcess gio;
    gio.setProcessChannelMode(QProcess::MergedChannels);
    gio.start("gio", {"launch", launcher});
    ASSERT_TRUE(gio.waitForFinished(30000)) << "gio (libglib2.0-bin) is needed";
    const QByteArray said = gio.readAll();
    // The launch counts only if gio exits with 0 and the script's file appears within 20 seconds.
    const bool launched =
        gio.exitCode() == 0 &&
        kv::test::pumpUntil([&] { return QFileInfo::exists(started); }, std::chrono::seconds(20));
    QFile where(started);
    // pwd prints the working directory and a newline, so a match means Path was applied to the
    // started program.
    const bool inFolder = launched && where.open(QIODevice::ReadOnly) &&
                          where.readAll() == QFile::encodeName(folder) + "\n";
    // Both directions are checked: an accepted folder must validate and start in place, and a
    // refused one must fail at least one of the two.
    EXPECT_EQ(valid && inFolder, !unsafe.has_value())
        << "valid " << valid << ", started in its folder " << inFolder << ": "
        << said.toStdString();
}

// Tab, newline and carriage return are accepted, while %, 0x01 and DEL are refused. "a\x01" and
// "b" are split because a hex escape would otherwise swallow the b as one more digit.
INSTANTIATE_TEST_SUITE_P(
    Folders, LauncherCharacters,
    testing::Values(LauncherCharacter{"ShellAndQuoteCharacters",
                                      "a \"PA\" $HOME `id` it's \\ ;&|<>*?#~", std::nullopt},
                    LauncherCharacter{"NonAscii", "Impianti «Città»", std::nullopt},
                    LauncherCharacter{"EscapedControls", "a\tb\nc\rd", std::nullopt},
                    LauncherCharacter{"Percent", "Impianti 100%", u'%'},
                    LauncherCharacter{"FieldCode", "a %f", u'%'},
                    LauncherCharacter{"OtherControl",
                                      "a\x01"
                                      "b",
                                      u'\x01'},
                    LauncherCharacter{"Delete", "a\x7f", u'\x7f'}),
    [](const testing::TestParamInfo<LauncherCharacter>& info) {
        return std::string(info.param.name);
    });

// Slashes become underscores, so a name with "../" still yields one file inside the launcher
// folder; dots are kept.
TEST(DesktopEntry, LauncherFileStaysInItsFolder) {
    EXPECT_EQ(launcherFileName("R4720 Manager"), "R4720 Manager.desktop");
    EXPECT_EQ(launcherFileName("../../etc/R4720"), ".._.._etc_R4720.desktop");
}

}  // namespace
