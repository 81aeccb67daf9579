// The folders of an ordinary user's earlier installation, which root's installation takes over:
// no ACL of that user's stays on them or on what is made in them, every failure after the
// take-over gives them back as they were, ACLs included, and the manager's own files go into
// the folder that the copy went into.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <functional>
#include <new>
#include <optional>
#include <ostream>
#include <string>

#include "installation_helpers.h"
#include "installer/folder_copy.h"
#include "installer/manager_files.h"
#include "installer_fixture.h"

namespace {

using kv::DialogAnswer;
using kv::ScriptedDialogs;
using kv::test::asNobody;
using kv::test::encode;
using kv::test::FileSizeLimit;
using kv::test::filesUnder;
using kv::test::kNobody;
using kv::test::ownerOf;
using kv::test::pumpUntil;

// An ACL of `path` as the kernel keeps it (in hex), or "none".
std::string aclOf(const QString& path, const char* name) {
    char value[4096];
    const ssize_t size = ::lgetxattr(encode(path).constData(), name, value, sizeof value);
    return size < 0 ? "none" : QByteArray(value, size).toHex().toStdString();
}

// Owner, group, mode and both ACLs, or "missing".
QString stateOf(const QString& path) {
    struct stat st {};
    if (::lstat(encode(path).constData(), &st) != 0)
        return QStringLiteral("missing");
    return QStringLiteral("%1:%2 %3 access %4 default %5")
        .arg(st.st_uid)
        .arg(st.st_gid)
        .arg(st.st_mode, 0, 8)
        .arg(QString::fromStdString(aclOf(path, "system.posix_acl_access")),
             QString::fromStdString(aclOf(path, "system.posix_acl_default")));
}

// `setfacl ARGS` run as nobody; true when it succeeded.
bool setfaclAsNobody(const QStringList& args) {
    QList<QByteArray> bytes{"setfacl"};
    for (const QString& arg : args)
        bytes << encode(arg);
    std::vector<char*> argv;
    for (QByteArray& arg : bytes)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgroups(0, nullptr) == 0 && ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0)
            ::execvp("setfacl", argv.data());
        ::_exit(127);
    }
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

// 0 when nobody may open `path` with `flags`, else the errno.
int openAsNobody(const QString& path, int flags) {
    const QByteArray name = encode(path);
    int error = 0;
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return -1;
    asNobody([&] {
        const int fd = ::open(name.constData(), flags | O_CLOEXEC, 0666);
        const int result = fd >= 0 ? 0 : errno;
        return ::write(pipeEnds[1], &result, sizeof result) == ssize_t(sizeof result);
    });
    ::close(pipeEnds[1]);
    if (::read(pipeEnds[0], &error, sizeof error) != ssize_t(sizeof error))
        error = -1;
    ::close(pipeEnds[0]);
    return error;
}

class TakenFolders : public InstallerTest {
  protected:
    void SetUp() override {
        InstallerTest::SetUp();
        if (::geteuid() != 0)
            GTEST_SKIP() << "an installation as root";
        // Ordinary users reach the installation below the test's folder.
        ASSERT_EQ(::chmod(encode(folder_.path()).constData(), 0755), 0);
        ASSERT_EQ(::chmod(encode(root()).constData(), 0755), 0);
    }
    void TearDown() override {
        watchCopiedEntries({});
        InstallerTest::TearDown();
    }

    // nobody's earlier installation: the folder and Language/ give nobody rwx through access
    // and default ACLs, and nobody's unit.txt carries an ACL of its own.
    void earlierInstallationWithAcls() {
        ASSERT_TRUE(QDir().mkpath(installed() + "/Language"));
        writeFile(installed() + "/kv4720", "old manager");
        writeFile(installed() + "/unit.txt", "Hall\r\nStage\r\n");
        for (const QString& path : {installed(), installed() + "/Language", installed() + "/kv4720",
                                    installed() + "/unit.txt"})
            ASSERT_EQ(::chown(encode(path).constData(), kNobody, kNobody), 0);
        for (const QString& folder : folders())
            ASSERT_TRUE(setfaclAsNobody({"-m", "u:nobody:rwx,d:u:nobody:rwx", folder}));
        ASSERT_TRUE(setfaclAsNobody({"-m", "u:nobody:rw", installed() + "/unit.txt"}));
    }

    QStringList folders() const { return {installed(), installed() + "/Language"}; }

    QStringList foldersState() const {
        QStringList states;
        for (const QString& folder : folders())
            states << stateOf(folder);
        return states;
    }
};

TEST_F(TakenFolders, NoAclOfAnotherUserStays) {
    earlierInstallationWithAcls();
    ASSERT_NE(aclOf(installed(), "system.posix_acl_default"), "none") << "the plant holds";
    ScriptedDialogs dialogs;
    TForm1& form = start();
    walkToSummary(false, true, true);
    ASSERT_TRUE(installAndWait());
    ASSERT_EQ(form.STfinish->text(), "Installation completed !!!");
    EXPECT_TRUE(dialogs.shown().empty());

    EXPECT_EQ(readFile(installed() + "/unit.txt"), "Hall\r\nStage\r\n");
    QStringList entries = filesUnder(installed());
    entries.prepend(QString());
    for (const QString& entry : entries) {
        const QString path = installed() + (entry.isEmpty() ? QString() : u'/' + entry);
        EXPECT_EQ(aclOf(path, "system.posix_acl_access"), "none") << path.toStdString();
        EXPECT_EQ(aclOf(path, "system.posix_acl_default"), "none") << path.toStdString();
    }
    // nobody is not in the device group: the shared files are not his to write, and the
    // folders take nothing of his.
    const struct {
        const char* name;
        int flags;
    } attempts[] = {{"/unit.txt", O_WRONLY | O_APPEND},
                    {"/LEGAL.BIN", O_WRONLY},
                    {"/mine", O_WRONLY | O_CREAT | O_EXCL},
                    {"/Language/mine", O_WRONLY | O_CREAT | O_EXCL}};
    for (const auto& [name, flags] : attempts)
        EXPECT_EQ(openAsNobody(installed() + name, flags), EACCES) << name;
}

// A failure after the folders were taken over, and what its first box says.
struct LateFailure {
    const char* name;
    // Sets the failure up; the file size limit to copy under, RLIM_INFINITY for none.
    std::function<rlim_t(const QString& dist, const QString& installed)> arrange;
    std::function<QString(const QString& dist, const QString& installed)> text;
    int error;
};

void PrintTo(const LateFailure& row, std::ostream* out) {
    *out << row.name;
}

class FailureAfterTheClaim : public TakenFolders,
                             public testing::WithParamInterface<LateFailure> {};

// The folders go back to nobody as they were, ACLs included; the wizard shows its two boxes and
// ends, before any launcher is made.
TEST_P(FailureAfterTheClaim, GivesTheFoldersBackAndEnds) {
    earlierInstallationWithAcls();
    const rlim_t cap = GetParam().arrange(dist_, installed());
    const QStringList before = foldersState();
    ScriptedDialogs dialogs;
    TForm1& form = start();
    walkToSummary(false, true, true);
    {
        std::optional<FileSizeLimit> limit;
        if (cap != RLIM_INFINITY)
            limit.emplace(cap);
        click(form.BtnGoFw);
        ASSERT_TRUE(pumpUntil([&] { return !form.isVisible(); })) << "the wizard is stuck";
    }
    EXPECT_EQ(foldersState(), before);
    EXPECT_FALSE(QFileInfo::exists(launcher()));
    ASSERT_EQ(dialogs.shown().size(), 2u);
    EXPECT_EQ(dialogs.shown()[0].caption, "Error copying files");
    EXPECT_EQ(dialogs.shown()[0].text, GetParam().text(dist_, installed()));
    EXPECT_EQ(dialogs.shown()[1].text, QString::number(GetParam().error));
}

INSTANTIATE_TEST_SUITE_P(
    Failures, FailureAfterTheClaim,
    testing::Values(
        LateFailure{"DiskFillsDuringTheCopy",
                    [](const QString& dist, const QString&) {
                        return kv::test::limitBelowALargeHelpFile(dist);
                    },
                    [](const QString& dist, const QString&) {
                        return "Cannot copy \"" + dist + "/Telk/help/kv4720_eng.chm\": " +
                               QString::fromLocal8Bit(std::strerror(EFBIG));
                    },
                    EFBIG},
        // A sparse file of 1 TiB, which no memory could hold.
        LateFailure{"HugeKeptFile",
                    [](const QString&, const QString& installed) -> rlim_t {
                        const QByteArray path = encode(installed + "/zone.txt");
                        const bool made = asNobody([&] {
                            const int fd = ::open(path.constData(),
                                                  O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
                            return fd >= 0 && ::ftruncate(fd, off_t(1) << 40) == 0 &&
                                   ::close(fd) == 0;
                        });
                        EXPECT_TRUE(made);
                        return RLIM_INFINITY;
                    },
                    [](const QString&, const QString& installed) {
                        return "Cannot install into \"" + installed + "\": \"" + installed +
                               "/zone.txt\" holds more than 65536 bytes, more than the KV4720 "
                               "Manager ever writes there, and an installation as root does not "
                               "copy it.\n\nPlease move it away and install again.";
                    },
                    EFBIG},
        LateFailure{"ExceptionDuringTheCopy",
                    [](const QString&, const QString&) {
                        watchCopiedEntries([](const std::string& source) {
                            if (source.ends_with("/Lingue.txt"))
                                throw std::bad_alloc();
                        });
                        return RLIM_INFINITY;
                    },
                    [](const QString&, const QString& installed) {
                        return "Cannot copy \"" + installed +
                               "\": " + QString::fromLocal8Bit(std::strerror(ENOMEM));
                    },
                    ENOMEM}),
    [](const testing::TestParamInfo<LateFailure>& info) { return std::string(info.param.name); });

// The installation folder is moved away while the copy goes into it, and an empty one put in its
// place: the manager's files go where the copy went, never into the new one.
TEST_F(TakenFolders, TheSharedFilesGoIntoTheFolderCopiedInto) {
    const QString moved = root() + "/moved";
    bool swapped = false;
    watchCopiedEntries([&](const std::string&) {
        if (swapped)
            return;
        swapped = ::rename(encode(installed()).constData(), encode(moved).constData()) == 0 &&
                  ::mkdir(encode(installed()).constData(), 0755) == 0;
    });
    ScriptedDialogs dialogs;
    start();
    walkToSummary(false, true, false);
    ASSERT_TRUE(installAndWait());
    ASSERT_TRUE(swapped);

    EXPECT_EQ(filesUnder(installed()), QStringList());
    QStringList expected{"Language", "Language/Lingue.txt", "help", "kv4720"};
    for (const ManagerFile& file : managerFiles())
        expected << QString::fromStdString(file.name);
    expected.sort();
    EXPECT_EQ(filesUnder(moved), expected);
}

}  // namespace
