// Finding a running "DPInst..." process of the installer's user in the process folder: a planted
// folder for the cases of names, states and owners, and the system's /proc with real processes.
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <optional>

#include "installer/process_scan.h"

namespace {

// The user the scan is asked about, and the status file of a process of theirs.
constexpr uid_t kUser = 1000;
constexpr char kOwnStatus[] = "Name:\tx\nUmask:\t0022\nUid:\t1000\t1000\t1000\t1000\nGid:\t1000\n";

struct Planted {
    const char* folder;
    const char* stat;
    const char* status = kOwnStatus;  // none when null
};

struct Listing {
    const char* name;
    std::vector<Planted> processes;
    bool found;
};

class PlantedProcesses : public testing::TestWithParam<Listing> {};

TEST_P(PlantedProcesses, MatchTheNamePrefixOfLiveProcesses) {
    QTemporaryDir proc;
    ASSERT_TRUE(proc.isValid());
    for (const Planted& process : GetParam().processes) {
        ASSERT_TRUE(QDir(proc.path()).mkpath(process.folder));
        QFile stat(proc.filePath(QString(process.folder) + "/stat"));
        ASSERT_TRUE(stat.open(QIODevice::WriteOnly));
        stat.write(process.stat);
        if (process.status != nullptr) {
            QFile status(proc.filePath(QString(process.folder) + "/status"));
            ASSERT_TRUE(status.open(QIODevice::WriteOnly));
            status.write(process.status);
        }
    }
    EXPECT_EQ(processNamedRuns("DPInst", kUser, proc.path().toStdString()), GetParam().found);
}

INSTANTIATE_TEST_SUITE_P(
    Names, PlantedProcesses,
    testing::Values(
        Listing{"None", {{"1", "1 (init) S 0 1 1"}}, false},
        Listing{"Prefix", {{"1", "1 (init) S 0"}, {"812", "812 (DPInst64) S 1 812"}}, true},
        Listing{"Exact", {{"812", "812 (DPInst) R 1 812"}}, true},
        Listing{"OtherCase", {{"812", "812 (dpinst64) S 1"}, {"813", "813 (DPINST) S 1"}}, false},
        Listing{"TooShort", {{"812", "812 (DPIns) S 1"}}, false},
        Listing{"NotAtTheStart", {{"812", "812 (runDPInst) S 1"}}, false},
        Listing{
            "EndedNotReaped", {{"812", "812 (DPInst64) Z 1"}, {"813", "813 (DPInst) X 1"}}, false},
        Listing{"ParenthesisInName", {{"812", "812 (DPInst) x) S 1"}}, true},
        Listing{"NameInsideAnotherName", {{"812", "812 (a) (DPInst) S 1"}}, false},
        Listing{
            "NotAProcessFolder", {{"self", "9 (DPInst) S 1"}, {"12a", "12 (DPInst) S 1"}}, false},
        Listing{"Malformed", {{"812", "812 DPInst S"}, {"813", "813 (DPInst"}, {"814", ""}}, false},
        // Only the user's own: anyone may name a program so and leave it running.
        Listing{"AnotherUsers",
                {{"812", "812 (DPInstHold) S 1",
                  "Name:\tDPInstHold\nUid:\t65534\t65534\t65534\t65534\n"}},
                false},
        // Started by another user from a file that is set-user-id to this one: still theirs.
        Listing{
            "AnotherUsersSetUserId",
            {{"812", "812 (DPInstHold) S 1", "Name:\tDPInstHold\nUid:\t65534\t1000\t1000\t1000\n"}},
            false},
        Listing{"OwnSetUserId",
                {{"812", "812 (DPInst64) S 1", "Name:\tDPInst64\nUid:\t1000\t0\t0\t0\n"}},
                true},
        // A process whose status is gone has ended; one that names no user is not counted.
        Listing{"NoStatus", {{"812", "812 (DPInst64) S 1", nullptr}}, false},
        Listing{"StatusWithoutUser",
                {{"812", "812 (DPInst64) S 1", "Name:\tDPInst64\nGid:\t1000\n"},
                 {"813", "813 (DPInst64) S 1", "Name:\tDPInst64\nUid:\tx\t1000\n"}},
                false},
        Listing{"AnotherUsersBesideOwn",
                {{"812", "812 (DPInstHold) S 1", "Name:\tDPInstHold\nUid:\t0\t0\t0\t0\n"},
                 {"813", "813 (DPInst64) S 1"}},
                true}),
    [](const testing::TestParamInfo<Listing>& info) { return std::string(info.param.name); });

// A process that ends between the opening of its stat file and the read gives a read error
// (ESRCH); a folder in the stat file's place gives one too (EISDIR). The scan skips it and goes on.
TEST(ProcessScan, AStatFileThatFailsToReadIsSkipped) {
    QTemporaryDir proc;
    ASSERT_TRUE(proc.isValid());
    ASSERT_TRUE(QDir(proc.path()).mkpath("811/stat"));
    ASSERT_TRUE(QDir(proc.path()).mkpath("812"));
    QFile file(proc.filePath("812/stat"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("812 (DPInst64) S 1 812");
    file.close();
    QFile status(proc.filePath("812/status"));
    ASSERT_TRUE(status.open(QIODevice::WriteOnly));
    status.write(kOwnStatus);
    status.close();
    EXPECT_EQ(processNamedRuns("DPInst", kUser, proc.path().toStdString()), true);
    EXPECT_EQ(processNamedRuns("Other", kUser, proc.path().toStdString()), false);
}

TEST(ProcessScan, UnreadableFolderGivesNoAnswer) {
    EXPECT_EQ(processNamedRuns("DPInst", kUser, "/nonexistent/proc"), std::nullopt);
}

// A child of this test that carries `name` until it is killed, as the user `user` when given.
pid_t startNamed(const char* name, std::optional<uid_t> user = std::nullopt) {
    int ready[2];
    if (pipe(ready) != 0)
        return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        if (user && (setgroups(0, nullptr) != 0 || setgid(*user) != 0 || setuid(*user) != 0))
            _exit(1);
        prctl(PR_SET_NAME, name, 0, 0, 0);
        const char byte = 1;
        if (write(ready[1], &byte, 1) != 1)
            _exit(1);
        for (;;)
            pause();
    }
    close(ready[1]);
    char byte = 0;
    const bool named = pid > 0 && read(ready[0], &byte, 1) == 1;
    close(ready[0]);
    return named ? pid : -1;
}

TEST(ProcessScan, FindsARealProcessUntilItEnds) {
    // A name no other program on the machine carries.
    const std::string name = "DPInst" + std::to_string(getpid() % 100000);
    const pid_t child = startNamed(name.c_str());
    ASSERT_GT(child, 0);
    EXPECT_EQ(processNamedRuns(name, getuid()), true);
    ASSERT_EQ(kill(child, SIGKILL), 0);
    // Ended but not yet reaped: no longer running.
    siginfo_t info{};
    ASSERT_EQ(waitid(P_PID, id_t(child), &info, WEXITED | WNOWAIT), 0);
    EXPECT_EQ(processNamedRuns(name, getuid()), false);
    waitpid(child, nullptr, 0);
    EXPECT_EQ(processNamedRuns(name, getuid()), false);
}

// Root's installation does not wait for a program that another user named so.
TEST(ProcessScan, AnotherUsersRealProcessIsNotRoots) {
    if (geteuid() != 0)
        GTEST_SKIP() << "starts a process of another user";
    const std::string name = "DPInstHold" + std::to_string(getpid() % 10000);
    const pid_t child = startNamed(name.c_str(), 65534);
    ASSERT_GT(child, 0);
    EXPECT_EQ(processNamedRuns(name, 0), false);
    EXPECT_EQ(processNamedRuns(name, 65534), true);
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
}

}  // namespace
