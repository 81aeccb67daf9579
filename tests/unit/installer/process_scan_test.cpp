// Finding a running "DPInst..." process in the process folder: a planted folder for the cases of
// names and states, and the system's /proc with a real process.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "installer/process_scan.h"

namespace {

struct Listing {
    const char* name;
    std::vector<std::pair<const char*, const char*>> processes;  // folder, contents of its stat
    bool found;
};

class PlantedProcesses : public testing::TestWithParam<Listing> {};

TEST_P(PlantedProcesses, MatchTheNamePrefixOfLiveProcesses) {
    QTemporaryDir proc;
    ASSERT_TRUE(proc.isValid());
    for (const auto& [folder, stat] : GetParam().processes) {
        ASSERT_TRUE(QDir(proc.path()).mkpath(folder));
        QFile file(proc.filePath(QString(folder) + "/stat"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(stat);
    }
    EXPECT_EQ(processNamedRuns("DPInst", proc.path().toStdString()), GetParam().found);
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
        Listing{
            "Malformed", {{"812", "812 DPInst S"}, {"813", "813 (DPInst"}, {"814", ""}}, false}),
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
    EXPECT_EQ(processNamedRuns("DPInst", proc.path().toStdString()), true);
    EXPECT_EQ(processNamedRuns("Other", proc.path().toStdString()), false);
}

TEST(ProcessScan, UnreadableFolderGivesNoAnswer) {
    EXPECT_EQ(processNamedRuns("DPInst", "/nonexistent/proc"), std::nullopt);
}

// A child of this test that carries `name` until it is killed.
pid_t startNamed(const char* name) {
    int ready[2];
    if (pipe(ready) != 0)
        return -1;
    const pid_t pid = fork();
    if (pid == 0) {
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
    EXPECT_EQ(processNamedRuns(name), true);
    ASSERT_EQ(kill(child, SIGKILL), 0);
    // Ended but not yet reaped: no longer running.
    siginfo_t info{};
    ASSERT_EQ(waitid(P_PID, id_t(child), &info, WEXITED | WNOWAIT), 0);
    EXPECT_EQ(processNamedRuns(name), false);
    waitpid(child, nullptr, 0);
    EXPECT_EQ(processNamedRuns(name), false);
}

}  // namespace
