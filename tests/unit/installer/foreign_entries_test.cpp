// What an installation folder holds besides what the distribution would replace: an installation
// by root goes only into a folder without such entries.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>

#include "installer/foreign_entries.h"

namespace {

// Each test lays a distribution down in "Telk" under the temporary folder and checks an
// installation folder two levels below "opt", which no case finds made before it runs.
class ForeignEntries : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(temp_.isValid());
        // The distribution: a program, a folder with a file, an empty folder, a link.
        ASSERT_TRUE(QDir().mkpath(source() + "/Language"));
        ASSERT_TRUE(QDir().mkpath(source() + "/help"));
        write(source() + "/kv4720", "manager");
        write(source() + "/Language/Lingue.txt", "italiano\r\n");
        // The target is relative, so the link resolves to the distribution's own list and not to
        // anything outside "Telk".
        ASSERT_TRUE(link("Language/Lingue.txt", source() + "/lingue"));
    }

    QString source() const { return temp_.filePath("Telk"); }
    QString folder() const { return temp_.filePath("opt/KV4720_1_0"); }

    // Parent folders are made first, so a case can put a file deep in a folder tree, as
    // "mine/b/c", with one call.
    static void write(const QString& path, const QByteArray& bytes) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
        file.write(bytes);
    }
    // The target is stored as given; a false result lets each caller assert, since the helper
    // cannot.
    static bool link(const QString& to, const QString& at) {
        return ::symlink(QFile::encodeName(to).constData(), QFile::encodeName(at).constData()) == 0;
    }

    QTemporaryDir temp_;
};

// Foreign names are relative to the installation folder, and a folder's name ends in "/", with its
// contents left unnamed.
TEST_F(ForeignEntries, NamesWhatTheDistributionWouldNeitherReplaceNorOwn) {
    // Names the manager writes for itself, counted as the installation's own when passed as the
    // third argument.
    const std::vector<std::string> manager{"KV4720.ini", "unit.txt"};
    // An earlier installation of the same distribution, the manager's files among it.
    auto earlier = [&] {
        write(folder() + "/kv4720", "old manager");
        write(folder() + "/Language/Lingue.txt", "old list");
        ASSERT_TRUE(QDir().mkpath(folder() + "/help"));
        ASSERT_TRUE(link("Language/Lingue.txt", folder() + "/lingue"));
        write(folder() + "/KV4720.ini", "help = english\r\n");
        write(folder() + "/unit.txt", "Unit 1\r\n");
    };
    struct Case {
        const char* name;
        std::function<void()> make;
        QStringList foreign;
    };
    const Case cases[] = {
        {"no folder", [] {}, {}},
        {"an empty folder", [&] { QDir().mkpath(folder()); }, {}},
        {"an earlier installation", earlier, {}},
        {"a file of the user's",
         [&] {
             earlier();
             write(folder() + "/notes.txt", "mine");
         },
         {"notes.txt"}},
        {"a file in a folder of the distribution",
         [&] {
             earlier();
             write(folder() + "/help/old.chm", "old help");
             write(folder() + "/Language/.hidden", "");
         },
         {"Language/.hidden", "help/old.chm"}},
        {"a folder of the user's: named, not what it holds",
         [&] {
             write(folder() + "/mine/a", "a");
             write(folder() + "/mine/b/c", "c");
         },
         {"mine/"}},
        {"a manager's file below the folder itself",
         [&] { write(folder() + "/help/KV4720.ini", ""); },
         {"help/KV4720.ini"}},
        {"a folder under a manager's file name",
         [&] { QDir().mkpath(folder() + "/KV4720.ini"); },
         {"KV4720.ini/"}},
        {"a folder where the distribution has a file or a link",
         [&] {
             // Neither is the entry the distribution puts there, so both are named as folders.
             QDir().mkpath(folder() + "/kv4720");
             QDir().mkpath(folder() + "/lingue");
         },
         {"kv4720/", "lingue/"}},
        {"a file where the distribution has a folder",
         [&] { write(folder() + "/help", "a file"); },
         {"help"}},
        // The copy replaces a link by the folder and the folder's link by a new one.
        {"links where the distribution has a folder and a file",
         [&] {
             // The folder must exist before links can be made in it.
             QDir().mkpath(folder());
             ASSERT_TRUE(link("/etc", folder() + "/help"));
             ASSERT_TRUE(link("/etc/passwd", folder() + "/kv4720"));
         },
         {}},
        {"a link to a folder with files of its own is not followed",
         [&] {
             write(temp_.filePath("elsewhere/notes.txt"), "mine");
             QDir().mkpath(temp_.filePath("opt"));
             ASSERT_TRUE(link(temp_.filePath("elsewhere"), folder()));
         },
         {}},
    };
    // Removing "opt" and then the folder's own name gives each case a fresh start, whatever the
    // case before left there, a link to "elsewhere" included.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(temp_.filePath("opt")).removeRecursively();
        QFile::remove(folder());
        c.make();
        // The list is compared in order, so each expected list is sorted byte-wise:
        // "Language/.hidden" comes before "help/old.chm".
        EXPECT_EQ(foreignEntries(source(), folder(), manager), c.foreign);
    }
    // Without the manager's files as the installation's own, they are foreign too.
    QDir(temp_.filePath("opt")).removeRecursively();
    // The earlier installation again, now checked with an empty list of manager files.
    earlier();
    EXPECT_EQ(foreignEntries(source(), folder(), {}), QStringList({"KV4720.ini", "unit.txt"}));
}

}  // namespace
