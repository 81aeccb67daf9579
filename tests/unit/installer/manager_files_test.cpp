// The manager's own files in a folder installed by root: laid down with what the manager writes
// at its first start, given to the device group without giving away any other file, and then
// kept by an ordinary user of that group from one run of the manager to the next, while the
// program, its language list and its help files stay out of that user's reach.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <cstdio>
#include <functional>
#include <map>
#include <ostream>
#include <string>

#include "data/datamodule.h"
#include "data/dati.h"
#include "data/name_lists.h"
#include "data/settings.h"
#include "installer/folder_copy.h"
#include "installer/manager_files.h"

namespace {

constexpr uid_t kUser = 65534;  // an ordinary account ("nobody")
constexpr gid_t kUserGroup = 65534;
constexpr gid_t kDeviceGroup = 4242;  // stands in for plugdev
constexpr std::uint32_t kBuiltInTableId = 0x080A0E00;

QByteArray encode(const QString& path) {
    return QFile::encodeName(path);
}

QByteArray readBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(bytes);
}

QStringList entries(const QString& folder) {
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

QStringList managerFileNames() {
    QStringList names;
    for (const ManagerFile& file : managerFiles())
        names << QString::fromStdString(file.name);
    names.sort();
    return names;
}

// The manager's files shared in `folder`, opened as the copy opens it.
CopyResult share(const QString& folder) {
    const int fd = ::open(encode(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return {errno, folder};
    const CopyResult result = shareManagerFiles(fd, folder, kDeviceGroup);
    ::close(fd);
    return result;
}

// Runs `body` in a child that has become the ordinary user, in `folder`, with `groups` as its
// supplementary groups; its exit code (255: it could not become that user).
int runAsUser(const QString& folder, std::vector<gid_t> groups, const std::function<int()>& body) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::setgroups(groups.size(), groups.data()) != 0 || ::setgid(kUserGroup) != 0 ||
            ::setuid(kUser) != 0 || ::chdir(encode(folder).constData()) != 0)
            ::_exit(255);
        ::_exit(body());
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

class ManagerFiles : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(temp_.isValid());
        // Ordinary users must reach the installation below it.
        ASSERT_EQ(::chmod(encode(temp_.path()).constData(), 0755), 0);
        previousDir_ = QDir::currentPath();
    }
    void TearDown() override {
        QDir::setCurrent(previousDir_);
        resetDataState();
    }

    QTemporaryDir temp_;
    QString previousDir_;
};

// The installer lays down what the manager itself would write: the same seven files, byte for
// byte, so that the manager finds its files as after a first start of its own.
TEST_F(ManagerFiles, FirstStartContentsAreWhatTheManagerWrites) {
    const QString folder = temp_.filePath("first-start");
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QDir::setCurrent(folder));
    resetDataState();
    ASSERT_TRUE(saveSettings());
    ASSERT_TRUE(saveUnitNames() && saveZoneNames() && saveOutputNames() && saveInputNames() &&
                saveMusicNames());
    { TDataModule1 firstStart; }

    EXPECT_EQ(entries(folder), managerFileNames());
    for (const ManagerFile& file : managerFiles()) {
        SCOPED_TRACE(file.name);
        EXPECT_EQ(readBytes(folder + "/" + QString::fromStdString(file.name)), file.defaults);
    }
}

// What may stand where a shared file goes, planted before the installation.
struct Planted {
    const char* name;
    std::function<void(const QString& file, const QString& victim)> plant;
    const char* contents;  // what the settings file then holds; nullptr: the first-start text
};

void PrintTo(const Planted& planted, std::ostream* out) {
    *out << planted.name;
}

class SharedFilePlace : public ManagerFiles, public testing::WithParamInterface<Planted> {};

// Whatever was planted, each file ends up root's, of the group, 0664, a regular file with one
// name; a file that was there keeps its contents, and nothing else is given away or changed.
TEST_P(SharedFilePlace, OnlyARegularFileOfItsOwnIsShared) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "an installation as root";
    const QString folder = temp_.filePath("KV4720_1_0");
    const QString victim = temp_.filePath("victim");
    ASSERT_TRUE(QDir().mkpath(folder));
    writeBytes(victim, "root:secret");
    ASSERT_EQ(::chmod(encode(victim).constData(), 0600), 0);
    GetParam().plant(folder + "/KV4720.ini", victim);

    const CopyResult result = share(folder);
    ASSERT_EQ(result.error, 0) << result.path.toStdString();
    EXPECT_EQ(entries(folder), managerFileNames()) << "no part file may stay behind";
    for (const ManagerFile& file : managerFiles()) {
        SCOPED_TRACE(file.name);
        struct stat st {};
        ASSERT_EQ(
            ::lstat(encode(folder + "/" + QString::fromStdString(file.name)).constData(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        EXPECT_EQ(st.st_nlink, 1u);
        EXPECT_EQ(st.st_uid, 0u);
        EXPECT_EQ(st.st_gid, kDeviceGroup);
        EXPECT_EQ(st.st_mode & 07777, kSharedFileMode);
    }
    const QByteArray settings = readBytes(folder + "/KV4720.ini");
    if (GetParam().contents != nullptr)
        EXPECT_EQ(settings, GetParam().contents);
    else
        EXPECT_EQ(settings, managerFiles()[0].defaults);

    struct stat victimState {};
    ASSERT_EQ(::stat(encode(victim).constData(), &victimState), 0);
    EXPECT_EQ(readBytes(victim), "root:secret");
    EXPECT_EQ(victimState.st_mode & 07777, 0600u);
    EXPECT_EQ(victimState.st_gid, 0u);
}

void makeLink(const QString& file, const QString& to) {
    ASSERT_EQ(::symlink(encode(to).constData(), encode(file).constData()), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Installation, SharedFilePlace,
    testing::Values(
        Planted{"Missing", [](const QString&, const QString&) {}, nullptr},
        Planted{"OldSettingsAreKept",
                [](const QString& file, const QString&) {
                    writeBytes(file, "help = english\r\n");
                    ASSERT_EQ(::chown(encode(file).constData(), kUser, kUserGroup), 0);
                    ASSERT_EQ(::chmod(encode(file).constData(), 0600), 0);
                },
                "help = english\r\n"},
        Planted{"LinkOut",
                [](const QString& file, const QString& victim) { makeLink(file, victim); },
                nullptr},
        Planted{
            "DanglingLink",
            [](const QString& file, const QString& victim) { makeLink(file, victim + ".none"); },
            nullptr},
        Planted{"SecondNameOfAnotherFile",
                [](const QString& file, const QString& victim) {
                    ASSERT_EQ(::link(encode(victim).constData(), encode(file).constData()), 0);
                },
                nullptr},
        Planted{"Fifo",
                [](const QString& file, const QString&) {
                    ASSERT_EQ(::mkfifo(encode(file).constData(), 0666), 0);
                },
                nullptr}),
    [](const testing::TestParamInfo<Planted>& info) { return std::string(info.param.name); });

// A process of the earlier installation's user that holds a name list open for writing: once the
// file is the device group's, what it writes lands in nothing that the installation keeps.
TEST_F(ManagerFiles, AKeptFileIsANewFileWithTheOldContents) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "an installation as root";
    const QString folder = temp_.filePath("KV4720_1_0");
    const QString zones = folder + "/zone.txt";
    ASSERT_TRUE(QDir().mkpath(folder));
    writeBytes(zones, "Hall\r\nStage\r\n");
    ASSERT_EQ(::chown(encode(zones).constData(), kUser, kUserGroup), 0);
    struct stat before {};
    ASSERT_EQ(::stat(encode(zones).constData(), &before), 0);
    const int held = ::open(encode(zones).constData(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);

    ASSERT_EQ(share(folder).error, 0);
    ASSERT_EQ(::pwrite(held, "Mine", 4, 0), 4);
    struct stat heldState {};
    ASSERT_EQ(::fstat(held, &heldState), 0);
    ::close(held);

    struct stat after {};
    ASSERT_EQ(::stat(encode(zones).constData(), &after), 0);
    EXPECT_NE(after.st_ino, before.st_ino);
    EXPECT_EQ(readBytes(zones), "Hall\r\nStage\r\n");
    EXPECT_EQ(after.st_uid, 0u);
    EXPECT_EQ(after.st_gid, kDeviceGroup);
    EXPECT_EQ(after.st_mode & 07777, kSharedFileMode);
    // The old file is left as its user had it, and no longer in the folder.
    EXPECT_EQ(heldState.st_uid, kUser);
    EXPECT_EQ(heldState.st_nlink, 0u);
    EXPECT_EQ(entries(folder), managerFileNames());
}

// A kept file up to the most the manager reads of it keeps its bytes; one larger is refused by
// name, and nothing of it is copied.
TEST_F(ManagerFiles, AKeptFileLargerThanTheManagerReadsIsRefused) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "an installation as root";
    const struct {
        qint64 size;
        bool kept;
    } cases[] = {{keptFileLimit(), true}, {keptFileLimit() + 1, false}};
    for (const auto& [size, kept] : cases) {
        SCOPED_TRACE(size);
        const QString folder = temp_.filePath(QStringLiteral("KV4720_%1").arg(size));
        ASSERT_TRUE(QDir().mkpath(folder));
        QByteArray names(size, 'n');
        names.replace(0, 6, "Hall\r\n");
        writeBytes(folder + "/unit.txt", names);
        const CopyResult result = share(folder);
        if (kept) {
            EXPECT_EQ(result.error, 0) << result.path.toStdString();
            EXPECT_TRUE(readBytes(folder + "/unit.txt") == names);
        } else {
            EXPECT_EQ(result.error, EFBIG);
            EXPECT_TRUE(result.oversized);
            EXPECT_EQ(result.path.toStdString(), (folder + "/unit.txt").toStdString());
            EXPECT_TRUE(readBytes(folder + "/unit.txt") == names) << "the file is left as it was";
        }
    }
}

// The kept file is far larger than the memory the child may take (a sparse file of 1 TiB): it
// is refused without being read.
TEST_F(ManagerFiles, AHugeKeptFileIsRefusedInBoundedMemory) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "an installation as root";
    const QString folder = temp_.filePath("KV4720_1_0");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QByteArray unit = encode(folder + "/unit.txt");
    const int fd = ::open(unit.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    constexpr off_t kHuge = off_t(1) << 40;
    ASSERT_EQ(::pwrite(fd, "Hall\r\n", 6, 0), 6);
    ASSERT_EQ(::ftruncate(fd, kHuge), 0);
    ::close(fd);

    const pid_t child = ::fork();
    if (child == 0) {
        // What the child has mapped already, and 256 MiB more at most.
        long pages = 0;
        FILE* statm = std::fopen("/proc/self/statm", "r");
        if (statm == nullptr || std::fscanf(statm, "%ld", &pages) != 1)
            ::_exit(2);
        std::fclose(statm);
        const rlim_t cap = rlim_t(pages) * rlim_t(::sysconf(_SC_PAGESIZE)) + (rlim_t(256) << 20);
        const rlimit limit{cap, cap};
        if (::setrlimit(RLIMIT_AS, &limit) != 0)
            ::_exit(2);
        try {
            const CopyResult result = share(folder);
            ::_exit(result.error == EFBIG && result.oversized && result.path == folder + "/unit.txt"
                        ? 0
                        : 1);
        } catch (...) {
            ::_exit(3);  // out of memory
        }
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "wait status " << status;
    struct stat st {};
    ASSERT_EQ(::stat(unit.constData(), &st), 0);
    EXPECT_EQ(st.st_size, kHuge);
}

TEST_F(ManagerFiles, FolderInAFilesPlaceFails) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "an installation as root";
    const QString folder = temp_.filePath("KV4720_1_0");
    ASSERT_TRUE(QDir().mkpath(folder + "/unit.txt"));
    const CopyResult result = share(folder);
    EXPECT_EQ(result.error, EISDIR);
    EXPECT_EQ(result.path, folder + "/unit.txt");
}

// Installed by root and shared with the group: a user of the group keeps the help language, a
// name and the summer-time table from one run to the next, through the manager's own writers.
class InstalledByRoot : public ManagerFiles {
  protected:
    void SetUp() override {
        ManagerFiles::SetUp();
        if (::geteuid() != 0)
            GTEST_SKIP() << "an installation as root";
        const QString source = temp_.filePath("dist/Telk");
        ASSERT_TRUE(QDir().mkpath(source + "/Language"));
        ASSERT_TRUE(QDir().mkpath(source + "/help"));
        writeBytes(source + "/kv4720", "#!/bin/sh\n");
        ASSERT_EQ(::chmod(encode(source + "/kv4720").constData(), 0755), 0);
        writeBytes(source + "/Language/Lingue.txt", "italiano\r\nenglish\r\n");
        writeBytes(source + "/help/kv4720_eng.chm", "help");
        installed_ = temp_.filePath("opt/KV4720_1_0");
        ASSERT_EQ(copyFolderInto(source, installed_, CopyOwner::System).error, 0);
        ASSERT_EQ(share(installed_).error, 0);
        ASSERT_EQ(::chmod(encode(temp_.filePath("opt")).constData(), 0755), 0);
    }

    QString installed_;
};

TEST_F(InstalledByRoot, UserOfTheGroupKeepsTheSettingsBetweenRuns) {
    enum { kSettingsNotSaved = 1, kNamesNotSaved = 2, kWrongTable = 4 };
    const int firstRun = runAsUser(installed_, {kDeviceGroup}, [] {
        resetDataState();
        loadSettings();
        loadUnitNames();
        HelpLanguage = QStringLiteral("english");
        UnitNames[4] = QStringLiteral("Foo");
        int failed = 0;
        failed |= saveSettings() ? 0 : kSettingsNotSaved;
        failed |= saveUnitNames() ? 0 : kNamesNotSaved;
        TDataModule1 dataModule;
        failed |= LegalTableId == kBuiltInTableId ? 0 : kWrongTable;
        return failed;
    });
    ASSERT_NE(firstRun, 255) << "could not become an ordinary user";
    EXPECT_EQ(firstRun, 0);

    enum { kHelpLost = 1, kNameLost = 2 };
    const int secondRun = runAsUser(installed_, {kDeviceGroup}, [] {
        resetDataState();
        loadSettings();
        loadUnitNames();
        loadZoneNames();
        TDataModule1 dataModule;
        int failed = 0;
        failed |= HelpLanguage == u"english" ? 0 : kHelpLost;
        failed |= UnitNames[4] == u"Foo" && ZoneNames[0] == u"Zone 1" ? 0 : kNameLost;
        failed |= LegalTableId == kBuiltInTableId ? 0 : kWrongTable;
        return failed;
    });
    EXPECT_EQ(secondRun, 0);

    // Rewritten in place: still the group's, and nothing new in the folder.
    struct stat st {};
    ASSERT_EQ(::stat(encode(installed_ + "/KV4720.ini").constData(), &st), 0);
    EXPECT_EQ(st.st_gid, kDeviceGroup);
    EXPECT_EQ(st.st_mode & 07777, kSharedFileMode);
    QStringList expected = managerFileNames();
    expected << "Language"
             << "help"
             << "kv4720";
    expected.sort();
    EXPECT_EQ(entries(installed_), expected);
}

// What an ordinary user may try on the installed program; each must be refused.
struct Attempt {
    const char* name;
    bool inGroup;
    std::function<int()> act;  // 0 when it succeeded, else the errno
};

void PrintTo(const Attempt& attempt, std::ostream* out) {
    *out << attempt.name;
}

int result(int returned) {
    return returned >= 0 ? 0 : errno;
}

int openFile(const char* path, int flags) {
    const int fd = ::open(path, flags | O_CLOEXEC, 0644);
    if (fd < 0)
        return errno;
    ::close(fd);
    return 0;
}

class RefusedChange : public InstalledByRoot, public testing::WithParamInterface<Attempt> {};

TEST_P(RefusedChange, OrdinaryUserCannotDoIt) {
    const QByteArray program = readBytes(installed_ + "/kv4720");
    std::vector<gid_t> groups;
    if (GetParam().inGroup)
        groups.push_back(kDeviceGroup);
    const int error = runAsUser(installed_, groups, GetParam().act);
    ASSERT_NE(error, 255) << "could not become an ordinary user";
    EXPECT_TRUE(error == EACCES || error == EPERM) << "errno " << error;
    EXPECT_EQ(readBytes(installed_ + "/kv4720"), program);
    EXPECT_EQ(readBytes(installed_ + "/Language/Lingue.txt"), "italiano\r\nenglish\r\n");
}

INSTANTIATE_TEST_SUITE_P(
    Installation, RefusedChange,
    testing::Values(
        Attempt{"WriteTheProgram", true, [] { return openFile("kv4720", O_WRONLY); }},
        Attempt{"MoveTheProgramAway", true,
                [] { return result(::rename("kv4720", "kv4720.old")); }},
        Attempt{"RemoveTheProgram", true, [] { return result(::unlink("kv4720")); }},
        Attempt{"ChangeTheProgramsMode", true, [] { return result(::chmod("kv4720", 0777)); }},
        Attempt{"PutAFileBesideIt", true,
                [] { return openFile("kv4720.new", O_WRONLY | O_CREAT | O_EXCL); }},
        Attempt{"PutALinkInTheFolder", true,
                [] { return result(::symlink("/etc/passwd", "unit.txt.new")); }},
        Attempt{"RemoveASettingsFile", true, [] { return result(::unlink("KV4720.ini")); }},
        Attempt{"WriteTheLanguageList", true,
                [] { return openFile("Language/Lingue.txt", O_WRONLY); }},
        Attempt{"AddAHelpFile", true,
                [] { return openFile("help/kv4720_ita.chm", O_WRONLY | O_CREAT); }},
        // The settings are the device users': others may read them, not change them.
        Attempt{"WriteTheSettingsOutsideTheGroup", false,
                [] { return openFile("KV4720.ini", O_WRONLY); }},
        // The manager's own writers say why, for the box that tells the user.
        Attempt{"SaveTheSettingsOutsideTheGroup", false, [] { return saveSettings().error; }},
        Attempt{"SaveANameListOutsideTheGroup", false, [] { return saveZoneNames().error; }}),
    [](const testing::TestParamInfo<Attempt>& info) { return std::string(info.param.name); });

}  // namespace
