// The copy of the manager's folder: everything it holds lands in the installation folder, old
// files are replaced, and a failure gives the system's error of the step that failed.
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <csignal>
#include <functional>
#include <map>
#include <ostream>

#include "installer/folder_copy.h"
#include "installer/install_fs.h"

// Readable failures.
void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

using installfs::Fd;

class FolderCopy : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(temp_.isValid());
        source_ = temp_.filePath("Telk");
        ASSERT_TRUE(QDir().mkpath(source_ + "/Language"));
        ASSERT_TRUE(QDir().mkpath(source_ + "/help/empty"));
        write(source_ + "/kv4720", "manager");
        QFile::setPermissions(source_ + "/kv4720",
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                  QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                  QFileDevice::ExeOther);
        write(source_ + "/Language/Lingue.txt", "italiano\r\nenglish\r\n");
        ASSERT_EQ(
            symlink("Language/Lingue.txt", QFile::encodeName(source_ + "/lingue").constData()), 0);
    }

    static void write(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    static QByteArray read(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static QStringList entries(const QString& folder) {
        QStringList names;
        QDirIterator it(folder,
                        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            names << it.next().mid(folder.size() + 1);
        names.sort();
        return names;
    }

    // Every entry below `folder` with what it is: a link's target, the mode, owner and bytes of the
    // rest.
    static std::map<QString, QString> snapshot(const QString& folder) {
        std::map<QString, QString> state;
        for (const QString& name : entries(folder)) {
            const QByteArray path = QFile::encodeName(folder + "/" + name);
            struct stat st {};
            if (::lstat(path.constData(), &st) != 0) {
                state[name] = "gone";
            } else if (S_ISLNK(st.st_mode)) {
                state[name] = "link " + QFileInfo(folder + "/" + name).symLinkTarget();
            } else {
                state[name] = QString::number(st.st_mode, 8) + " " + QString::number(st.st_uid) +
                              ":" + QString::number(st.st_gid) + " " + read(folder + "/" + name);
            }
        }
        return state;
    }
    static bool isLink(const QString& path) {
        struct stat st {};
        return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISLNK(st.st_mode);
    }

    QTemporaryDir temp_;
    QString source_;
};

TEST_F(FolderCopy, CopiesEverythingIntoANewFolderAndReplacesOldFiles) {
    const QString target = temp_.filePath("opt/PA programs/KV4720_1_0");
    ASSERT_TRUE(QDir().mkpath(target + "/Language"));
    write(target + "/kv4720", "old manager, longer than the new one");
    write(target + "/KV4720.ini", "help = english\r\n");

    const CopyResult result = copyFolderInto(source_, target);
    EXPECT_EQ(result.error, 0) << result.path.toStdString();
    EXPECT_EQ(entries(target), QStringList({"KV4720.ini", "Language", "Language/Lingue.txt", "help",
                                            "help/empty", "kv4720", "lingue"}));
    EXPECT_EQ(read(target + "/kv4720"), "manager");
    EXPECT_EQ(QFile::permissions(target + "/kv4720"), QFile::permissions(source_ + "/kv4720"));
    EXPECT_EQ(read(target + "/Language/Lingue.txt"), "italiano\r\nenglish\r\n");
    EXPECT_EQ(QFileInfo(target + "/lingue").symLinkTarget(), target + "/Language/Lingue.txt");
    EXPECT_EQ(read(target + "/KV4720.ini"), "help = english\r\n");
}

TEST_F(FolderCopy, ReplacesAProgramThatStillRuns) {
    const QString target = temp_.filePath("KV4720_1_0");
    ASSERT_EQ(copyFolderInto(source_, target).error, 0);
    // An open file stands for the running manager: the copy must not write into it.
    QFile running(target + "/kv4720");
    ASSERT_TRUE(running.open(QIODevice::ReadOnly));
    write(source_ + "/kv4720", "new manager");
    ASSERT_EQ(copyFolderInto(source_, target).error, 0);
    EXPECT_EQ(running.readAll(), "manager");
    EXPECT_EQ(read(target + "/kv4720"), "new manager");
}

TEST_F(FolderCopy, MissingSourceFails) {
    const CopyResult result = copyFolderInto(temp_.filePath("none"), temp_.filePath("KV4720_1_0"));
    EXPECT_EQ(result.error, ENOENT);
    EXPECT_EQ(result.path, temp_.filePath("none"));
    EXPECT_FALSE(QFileInfo::exists(temp_.filePath("KV4720_1_0")));
}

TEST_F(FolderCopy, TargetBelowAFileFails) {
    write(temp_.filePath("opt"), "a file");
    const CopyResult result = copyFolderInto(source_, temp_.filePath("opt/KV4720_1_0"));
    EXPECT_EQ(result.error, ENOTDIR);
    EXPECT_EQ(result.path, temp_.filePath("opt/KV4720_1_0"));
}

TEST_F(FolderCopy, FullDiskPartWayGivesItsErrorAndLeavesNoPartFile) {
    write(source_ + "/help/kv4720_eng.chm", QByteArray(512 * 1024, 'h'));
    const QString target = temp_.filePath("KV4720_1_0");
    rlimit previous{};
    getrlimit(RLIMIT_FSIZE, &previous);
    const auto handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = previous;
    limit.rlim_cur = 256 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    const CopyResult result = copyFolderInto(source_, target);
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, handler);

    EXPECT_EQ(result.error, EFBIG);
    EXPECT_EQ(result.path, source_ + "/help/kv4720_eng.chm");
    for (const QString& name : entries(target))
        EXPECT_FALSE(name.contains(".kv4720-copy.")) << name.toStdString();
    EXPECT_FALSE(QFileInfo::exists(target + "/help/kv4720_eng.chm"));
}

// Links planted in the installation folder, pointing out of it: the copy replaces each link by
// what the source holds there and changes nothing outside.
struct PlantedLink {
    const char* name;
    const char* link;  // inside the installation folder
    const char* to;    // where it points, inside the folder "outside"
};

void PrintTo(const PlantedLink& link, std::ostream* out) {
    *out << link.link << " -> " << link.to;
}

class PlantedLinks : public FolderCopy, public testing::WithParamInterface<PlantedLink> {};

TEST_P(PlantedLinks, NothingOutsideChanges) {
    const QString outside = temp_.filePath("outside");
    ASSERT_TRUE(QDir().mkpath(outside + "/etc"));
    write(outside + "/victim", "the victim's own bytes");
    write(outside + "/etc/passwd", "root:x:0:0");
    const QString target = temp_.filePath("opt/KV4720_1_0");
    const QString name = QString::fromUtf8(GetParam().link);
    const QString link = name.isEmpty() ? target : target + "/" + name;
    ASSERT_TRUE(QDir().mkpath(QFileInfo(link).path()));
    ASSERT_EQ(symlink(QFile::encodeName(outside + "/" + GetParam().to).constData(),
                      QFile::encodeName(link).constData()),
              0);
    const auto before = snapshot(outside);

    const CopyResult result = copyFolderInto(source_, target);
    ASSERT_EQ(result.error, 0) << result.path.toStdString();
    EXPECT_EQ(snapshot(outside), before);
    // The installed tree is the source's: real folders and files where the links were. A link
    // under a name the source does not hold is not the copy's and stays as it was.
    QStringList expected{"Language", "Language/Lingue.txt", "help", "help/empty", "kv4720",
                         "lingue"};
    if (!name.isEmpty() && !expected.contains(name)) {
        expected << name;
        expected.sort();
        EXPECT_EQ(QFileInfo(link).symLinkTarget(), outside + "/" + GetParam().to);
    }
    EXPECT_EQ(entries(target), expected);
    EXPECT_FALSE(isLink(target)) << "the installation folder";
    for (const char* name : {"Language", "Language/Lingue.txt", "help", "help/empty", "kv4720"})
        EXPECT_FALSE(isLink(target + "/" + name)) << name;
    EXPECT_EQ(read(target + "/kv4720"), "manager");
    EXPECT_EQ(read(target + "/Language/Lingue.txt"), "italiano\r\nenglish\r\n");
}

INSTANTIATE_TEST_SUITE_P(
    Destination, PlantedLinks,
    testing::Values(PlantedLink{"PartFileOfAFile", "Language/Lingue.txt.part", "victim"},
                    PlantedLink{"PartFileOfTheProgram", "kv4720.part", "victim"},
                    PlantedLink{"FileItself", "Language/Lingue.txt", "victim"},
                    PlantedLink{"Folder", "Language", "etc"},
                    PlantedLink{"FolderToNothing", "help", "none"},
                    PlantedLink{"InstallationFolder", "", "etc"}),
    [](const testing::TestParamInfo<PlantedLink>& info) { return std::string(info.param.name); });

// Installed by root for every user: whatever the source's and the old installation's owners
// and modes, each folder and file of the copy is root's and writable by root alone.
TEST_F(FolderCopy, SystemCopyIsRootsAndWritableByRootAlone) {
    if (geteuid() != 0)
        GTEST_SKIP() << "only root gives files to root";
    const QString target = temp_.filePath("KV4720_1_0");
    ASSERT_TRUE(QDir().mkpath(target + "/help"));
    ASSERT_TRUE(QDir().mkpath(target + "/Language"));
    write(target + "/Language/Lingue.txt", "old list");
    write(target + "/kv4720", "old manager");
    write(target + "/KV4720.ini", "help = english\r\n");
    for (const QString& path :
         {target, target + "/help", target + "/Language", target + "/Language/Lingue.txt",
          target + "/kv4720", target + "/KV4720.ini"})
        ASSERT_EQ(::chown(QFile::encodeName(path).constData(), 65534, 65534), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0777), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(source_ + "/kv4720").constData(), 06777), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(source_ + "/Language/Lingue.txt").constData(), 0666), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(source_ + "/Language").constData(), 0777), 0);

    // The manager's file is the installation's too: it gives that file its owner itself.
    const CopyResult result = copyFolderInto(source_, target, CopyOwner::System, {"KV4720.ini"});
    ASSERT_EQ(result.error, 0) << result.path.toStdString();
    const std::map<QString, mode_t> modes = {
        {"", 0755},     {"Language", 0755},   {"Language/Lingue.txt", 0644},
        {"help", 0755}, {"help/empty", 0755}, {"kv4720", 0755},
    };
    for (const auto& [name, mode] : modes) {
        struct stat st {};
        ASSERT_EQ(::lstat(QFile::encodeName(target + "/" + name).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, mode) << name.toStdString();
        EXPECT_EQ(st.st_uid, 0u) << name.toStdString();
        EXPECT_EQ(st.st_gid, 0u) << name.toStdString();
    }
    struct stat link {};
    ASSERT_EQ(::lstat(QFile::encodeName(target + "/lingue").constData(), &link), 0);
    EXPECT_EQ(link.st_uid, 0u);
    EXPECT_EQ(read(target + "/Language/Lingue.txt"), "italiano\r\nenglish\r\n");
    EXPECT_EQ(read(target + "/KV4720.ini"), "help = english\r\n");
}

// An entry that the source does not hold, in the folder when root's copy comes (put there after
// the wizard looked, say), is neither removed nor taken over: nothing is copied, and every
// folder keeps its owner, mode and contents.
TEST_F(FolderCopy, SystemCopyRefusesAFolderWithAnEntryItDoesNotHoldAndLeavesItAsItWas) {
    if (geteuid() != 0)
        GTEST_SKIP() << "only root gives files to root";
    const QString target = temp_.filePath("KV4720_1_0");
    struct Case {
        const char* name;
        const char* entry;  // a file of the user's, with the folders above it
        const char* stops;  // where the copy stops, or nullptr
    };
    const Case cases[] = {
        {"in the folder itself", "notes.txt", "notes.txt"},
        {"in a folder of the copy", "help/old.chm", "help/old.chm"},
        {"in a folder below one of the copy", "help/empty/old.chm", "help/empty/old.chm"},
        {"a manager's file below the folder itself", "Language/KV4720.ini", "Language/KV4720.ini"},
        {"a folder where the source has its program", "kv4720/notes.txt", "kv4720"},
        {"a file where the source has a folder", "help", "help"},
        {"a manager's file in the folder itself", "KV4720.ini", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(target).removeRecursively();
        const QString entry = target + "/" + c.entry;
        ASSERT_TRUE(QDir().mkpath(QFileInfo(entry).path()));
        write(entry, "the user's own");
        // The user's folders, each with a mode of its own.
        mode_t mode = 02775;
        for (QString path = entry; path.size() >= target.size(); path = QFileInfo(path).path()) {
            const QByteArray name = QFile::encodeName(path);
            ASSERT_EQ(::chown(name.constData(), 65534, 65534), 0);
            if (path != entry) {
                ASSERT_EQ(::chmod(name.constData(), mode--), 0);
            }
        }
        struct stat folderBefore {};
        ASSERT_EQ(::lstat(QFile::encodeName(target).constData(), &folderBefore), 0);
        const auto before = snapshot(target);

        const CopyResult result =
            copyFolderInto(source_, target, CopyOwner::System, {"KV4720.ini"});
        EXPECT_EQ(read(entry), "the user's own");
        if (c.stops == nullptr) {
            EXPECT_EQ(result.error, 0) << result.path.toStdString();
            EXPECT_FALSE(result.foreign);
            continue;
        }
        EXPECT_EQ(result.error, EEXIST);
        EXPECT_TRUE(result.foreign);
        EXPECT_EQ(result.path, target + "/" + c.stops);
        EXPECT_EQ(snapshot(target), before);
        struct stat folder {};
        ASSERT_EQ(::lstat(QFile::encodeName(target).constData(), &folder), 0);
        EXPECT_EQ(folder.st_uid, folderBefore.st_uid);
        EXPECT_EQ(folder.st_gid, folderBefore.st_gid);
        EXPECT_EQ(folder.st_mode, folderBefore.st_mode);
    }
}

// A folder is made root's before the copy looks at what it holds: what its owner puts there
// after the look cannot be put there at all. Its listing shows as an access to it.
TEST_F(FolderCopy, SystemCopyLooksIntoAFolderOnlyOnceItIsRoots) {
    if (geteuid() != 0)
        GTEST_SKIP() << "only root gives files to root";
    const QString target = temp_.filePath("KV4720_1_0");
    ASSERT_TRUE(QDir().mkpath(target + "/help/empty"));
    const QStringList folders{target, target + "/help", target + "/help/empty"};
    for (const QString& folder : folders) {
        ASSERT_EQ(::chown(QFile::encodeName(folder).constData(), 65534, 65534), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0777), 0);
    }
    const Fd events(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
    ASSERT_TRUE(events.valid());
    std::map<int, QString> watched;
    for (const QString& folder : folders) {
        const int watch = ::inotify_add_watch(events.get(), QFile::encodeName(folder).constData(),
                                              IN_ATTRIB | IN_ACCESS | IN_ONLYDIR);
        ASSERT_GE(watch, 0);
        watched[watch] = folder;
    }

    ASSERT_EQ(copyFolderInto(source_, target, CopyOwner::System).error, 0);
    std::map<QString, QString> order;  // 'a' for each change of its owner or mode, 'l' listings
    alignas(inotify_event) char buffer[64 * 1024];
    for (ssize_t n; (n = ::read(events.get(), buffer, sizeof buffer)) > 0;) {
        for (ssize_t at = 0; at < n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            if (watched.count(event->wd) != 0)
                order[watched[event->wd]] += (event->mask & IN_ATTRIB) != 0 ? 'a' : 'l';
            at += ssize_t(sizeof(inotify_event) + event->len);
        }
    }
    for (const QString& folder : folders) {
        SCOPED_TRACE(folder.toStdString());
        const QString& seen = order[folder];
        ASSERT_TRUE(seen.contains(u'l'));
        EXPECT_TRUE(seen.startsWith(u'a')) << seen.toStdString();
    }
}

// A FIFO among the source's files is refused at once, not waited on.
TEST_F(FolderCopy, SpecialFileInTheSourceFailsWithoutBlocking) {
    const QString fifo = source_ + "/help/pipe";
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    const CopyResult result = copyFolderInto(source_, temp_.filePath("KV4720_1_0"));
    EXPECT_EQ(result.error, EINVAL);
    EXPECT_EQ(result.path, fifo);
}

}  // namespace
