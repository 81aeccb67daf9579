// Every reader of a file from outside (the settings file, the language list, the five name
// lists, LEGAL.BIN, a configuration file, the manager's version block) met with a FIFO, a device,
// a directory, or a file far larger than it uses.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QFileInfo>
#include <algorithm>
#include <array>
#include <cerrno>
#include <functional>
#include <optional>
#include <span>

#include "data/config_file.h"
#include "data/config_image.h"
#include "data/datamodule.h"
#include "platform/core/version_block.h"
#include "support/special_files.h"
#include "user_files_fixture.h"

// Texts in failure messages as text.
static void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

using kv::FileKind;

// One reader: the file it reads, what it holds before (stale values that a refused read must
// leave), how it is run, and whether its values after the run are those of a read that failed.
struct Reader {
    const char* file;
    std::function<void()> before;
    std::function<void()> run;
    std::function<bool()> failedRead;
};

// Config > Open and the version block tell what they met; the others keep their values.
std::optional<kv::FileKind> g_configKind;
int g_versionError = 0;
std::array<std::uint8_t, kConfigImageSize> g_image{};

std::vector<Reader> readers() {
    auto namesKept = [](std::span<QString> names) {
        return [names] {
            for (const QString& name : names) {
                if (name != u"kept")
                    return false;
            }
            return true;
        };
    };
    auto keepNames = [](std::span<QString> names) {
        return [names] { std::fill(names.begin(), names.end(), QStringLiteral("kept")); };
    };
    return {
        {"KV4720.ini", [] { HelpLanguage = QStringLiteral("english"); }, loadSettings,
         [] { return HelpLanguage == u"english"; }},
        {"Language/Lingue.txt", [] { LanguageList.fill(QStringLiteral("old")); },
         [] { EXPECT_EQ(loadLanguageList(), 0); }, [] { return LanguageList[0] == u"old"; }},
        {"unit.txt", keepNames(UnitNames), loadUnitNames, namesKept(UnitNames)},
        {"zone.txt", keepNames(ZoneNames), loadZoneNames, namesKept(ZoneNames)},
        {"uscite.txt", keepNames(OutputNames), loadOutputNames, namesKept(OutputNames)},
        {"input.txt", keepNames(InputNames), loadInputNames, namesKept(InputNames)},
        {"musica.txt", keepNames(MusicNames), loadMusicNames, namesKept(MusicNames)},
        {"LEGAL.BIN",
         [] {
             LegalTable.fill(0xEE);
             LegalTableId = 0xDEADBEEF;
         },
         [] { TDataModule1 module; },
         [] {
             return LegalTableId == 0 && std::all_of(LegalTable.begin(), LegalTable.end(),
                                                     [](std::uint8_t b) { return b == 0; });
         }},
        {"site.cfi", [] { g_image.fill(0x5A); },
         [] {
             const ConfigFileRead read =
                 openConfigFile(QDir::current().filePath("site.cfi"), g_image);
             g_configKind = read.result ? std::nullopt : std::optional(read.kind);
         },
         [] {
             return g_configKind.has_value() &&
                    std::all_of(g_image.begin(), g_image.end(),
                                [](std::uint8_t b) { return b == 0x5A; });
         }},
        {"kv4720", [] { g_versionError = 0; },
         [] { EXPECT_FALSE(kv::readVersionBlock("kv4720", &g_versionError).has_value()); },
         [] { return g_versionError != 0; }},
    };
}

mode_t typeAt(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & S_IFMT) : 0;
}

class SpecialFilesTest : public UserFilesTest {};

// A FIFO, a device or a directory under a reader's name takes the path of a file that cannot be
// opened: without blocking, the reader's values stay, and the name is left as it was (nothing
// is written in its place).
TEST_F(SpecialFilesTest, EveryReaderTakesASpecialFileAsOneThatCannotBeOpened) {
    struct Entry {
        const char* what;
        std::function<bool(const QString&)> make;
        FileKind kind;  // what Config > Open says it met
        int versionError;
    };
    const Entry entries[] = {
        {"FIFO", kv::test::makeFifo, FileKind::Fifo, ENOEXEC},
        {"link to a device",
         [](const QString& p) {
             const QString device = kv::test::makeTestDevice(QDir::currentPath());
             return !device.isEmpty() && kv::test::makeLink(p, device);
         },
         FileKind::Device, ENOEXEC},
        {"link to a FIFO beside it",
         [](const QString& p) {
             return kv::test::makeFifo("fifo") && kv::test::makeLink(p, "fifo");
         },
         FileKind::Fifo, ENOEXEC},
        {"directory", [](const QString& p) { return QDir().mkpath(p); }, FileKind::Directory,
         EISDIR},
    };
    for (const Reader& reader : readers()) {
        for (const Entry& entry : entries) {
            SCOPED_TRACE(std::string(reader.file) + " as " + entry.what);
            const QString name = QString::fromLatin1(reader.file);
            QDir().mkpath(QFileInfo(name).path());
            ASSERT_TRUE(entry.make(name));
            const mode_t type = typeAt(name);
            reader.before();
            g_configKind.reset();
            {
                kv::test::FifoGuard guard({"fifo", name});
                reader.run();
                EXPECT_FALSE(guard.stop()) << "the reader blocked on a FIFO";
            }
            EXPECT_TRUE(reader.failedRead());
            EXPECT_EQ(typeAt(name), type) << "the name was replaced";
            if (name == u"site.cfi") {
                EXPECT_EQ(g_configKind, entry.kind);
            }
            if (name == u"kv4720") {
                EXPECT_EQ(g_versionError, entry.versionError);
            }
            QDir(name).removeRecursively();
            QFile::remove(name);
            QFile::remove("fifo");
            QFile::remove("zero-device");
        }
    }
}

// A file far larger than any the program writes is read only as far as the reader uses it:
// what lies behind is never seen.
TEST_F(SpecialFilesTest, LargeFilesAreReadOnlyAsFarAsTheReaderUsesThem) {
    const qint64 pad = 4 * kSettingsReadLimit;
    auto blanks = [](qint64 n) { return QByteArray(n, ' '); };
    struct Case {
        const char* file;
        QByteArray bytes;
        std::function<void()> run;
        std::function<void()> check;
    };
    const Case cases[] = {
        {"KV4720.ini", "help = english\r\n" + blanks(pad) + "\r\nhelp = deutsch\r\n", loadSettings,
         [] { EXPECT_EQ(HelpLanguage, "english"); }},
        {"Language/Lingue.txt", "uno" + blanks(pad) + " due\r\n",
         [] { EXPECT_EQ(loadLanguageList(), 1); }, [] { EXPECT_EQ(LanguageList[0], "uno"); }},
        {"unit.txt", "Bar\r\n" + QByteArray(pad, 'x') + "\r\nLate\r\n", loadUnitNames,
         [] {
             EXPECT_EQ(UnitNames[0], "Bar");
             EXPECT_EQ(UnitNames[1], QString(kNameFileCapacity, 'x'));
             EXPECT_EQ(UnitNames[2], "Unit") << "the line behind the limit is not read";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        resetDataState();
        writeFile(c.file, c.bytes);
        c.run();
        c.check();
        EXPECT_EQ(readFile(c.file), c.bytes) << "the file is left as it was";
    }

    // The fixed-layout files: their first bytes, from a file of gigabytes.
    const QByteArray head(40000, 'h');
    ASSERT_TRUE(kv::test::makeSparseFile("LEGAL.BIN", qint64(16) << 30, head, "tail"));
    ASSERT_TRUE(kv::test::makeSparseFile("site.cfi", qint64(16) << 30, head, "tail"));
    TDataModule1 module;
    EXPECT_EQ(LegalTable[kLegalTableBufferSize - 1], 'h');
    g_image.fill(0);
    const ConfigFileRead read = openConfigFile(QDir::current().filePath("site.cfi"), g_image);
    EXPECT_TRUE(read.result.ok);
    EXPECT_EQ(read.size, kConfigImageSize);
    EXPECT_EQ(g_image.back(), 'h');
}

}  // namespace
