// The driver package of the distributable folder: as root it installs the udev rule for FTDI
// devices and has udev reload its rules; otherwise it says what to run and fails, with a code
// that tells a rule not written from a rule written but not reloaded.
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "installer/driver/driver_package_codes.h"
#include "sim_process.h"

namespace {

using kv::e2e::ChildProcess;
using kv::e2e::SpawnOptions;
using kv::e2e::TempFolder;

const std::string kProgram = UDEV_RULE_PROGRAM;
const std::string kRuleLine =
    "SUBSYSTEM==\"usb\", ATTRS{idVendor}==\"0403\", MODE=\"0660\", GROUP=\"plugdev\"";

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const std::string& path, const std::string& text, mode_t mode = 0644) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    chmod(path.c_str(), mode);
}

class UdevRule : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(temp_.ok());
        rules_ = temp_.file("rules.d");
        bin_ = temp_.file("bin");
        ASSERT_EQ(mkdir(rules_.c_str(), 0755), 0);
        ASSERT_EQ(mkdir(bin_.c_str(), 0755), 0);
    }

    // A udevadm that records its arguments and ends with `code`, or with `triggerCode` when
    // asked to trigger.
    void fakeUdevadm(int code, int triggerCode = -1) {
        if (triggerCode < 0)
            triggerCode = code;
        writeFile(bin_ + "/udevadm",
                  "#!/bin/sh\necho \"$*\" >> '" + temp_.file("udevadm.log") +
                      "'\n[ \"$1\" = trigger ] && exit " + std::to_string(triggerCode) + "\nexit " +
                      std::to_string(code) + "\n",
                  0755);
    }

    struct Run {
        int code = -1;
        std::string errors;
    };
    Run run() {
        const std::string errors = temp_.file("stderr");
        ChildProcess child;
        SpawnOptions options;
        options.args = {kProgram};
        options.environment =
            std::vector<std::string>{"KV4720_UDEV_RULES_DIR=" + rules_, "PATH=" + bin_, "LANG=C"};
        options.stderrFile = errors;
        Run result;
        if (!child.start(options))
            return result;
        const std::optional<int> status = child.waitExit(std::chrono::seconds(30));
        if (status && WIFEXITED(*status))
            result.code = WEXITSTATUS(*status);
        result.errors = readFile(errors);
        return result;
    }

    std::string rule() const { return rules_ + "/60-kv4720.rules"; }
    std::string udevadmCalls() const { return readFile(temp_.file("udevadm.log")); }

    TempFolder temp_{"kv4720-udev"};
    std::string rules_;
    std::string bin_;
};

TEST_F(UdevRule, AsRootInstallsTheRuleAndReloadsUdev) {
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root";
    fakeUdevadm(0);
    const Run result = run();
    EXPECT_EQ(result.code, kDriverRuleInstalled) << result.errors;
    const std::string text = readFile(rule());
    EXPECT_NE(text.find("\n" + kRuleLine + "\n"), std::string::npos) << text;
    struct stat info {};
    ASSERT_EQ(stat(rule().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0644u);
    EXPECT_EQ(udevadmCalls(), "control --reload-rules\ntrigger --subsystem-match=usb\n");
}

// The rule is in place but not in effect: a code of its own, so that the wizard does not send
// the user to run the package again, which would fail the same way.
TEST_F(UdevRule, UdevThatDoesNotReloadSaysWhatToRunAndEndsWithItsOwnCode) {
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root";
    struct Case {
        const char* name;
        int reloadCode;  // -1: no udevadm on PATH
        int triggerCode;
        const char* calls;
    };
    const Case cases[] = {
        {"ReloadFails", 1, 0, "control --reload-rules\n"},
        {"TriggerFails", 0, 1, "control --reload-rules\ntrigger --subsystem-match=usb\n"},
        {"NoUdevadm", -1, -1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        unlink(rule().c_str());
        unlink(temp_.file("udevadm.log").c_str());
        unlink((bin_ + "/udevadm").c_str());
        if (c.reloadCode >= 0)
            fakeUdevadm(c.reloadCode, c.triggerCode);
        const Run result = run();
        EXPECT_EQ(result.code, kDriverRuleNotReloaded) << result.errors;
        EXPECT_NE(result.code, kDriverRuleNotInstalled);
        EXPECT_NE(result.errors.find("udevadm control --reload-rules && udevadm trigger"),
                  std::string::npos)
            << result.errors;
        EXPECT_NE(result.errors.find("unplug and replug the unit"), std::string::npos)
            << result.errors;
        EXPECT_NE(readFile(rule()).find(kRuleLine), std::string::npos);
        EXPECT_EQ(udevadmCalls(), c.calls);
    }
}

TEST_F(UdevRule, MissingRulesFolderFails) {
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root";
    fakeUdevadm(0);
    ASSERT_EQ(rmdir(rules_.c_str()), 0);
    const Run result = run();
    EXPECT_EQ(result.code, kDriverRuleNotInstalled);
    EXPECT_NE(result.errors.find("cannot write " + rule() + ": No such file or directory"),
              std::string::npos)
        << result.errors;
    EXPECT_EQ(udevadmCalls(), "");
}

// As root the program runs as the unprivileged user "nobody", who may not reach the build tree
// (a checkout in a private folder): it runs from a copy in a folder everyone may enter.
TEST_F(UdevRule, WithoutRootSaysToRunItWithSudoAndFails) {
    fakeUdevadm(0);
    const std::string errors = temp_.file("stderr");
    const std::string program = temp_.file("driver/kv4720-udev-rule");
    ASSERT_EQ(chmod(temp_.path().c_str(), 0755), 0);
    ASSERT_EQ(mkdir(temp_.file("driver").c_str(), 0755), 0);
    std::error_code copyError;
    ASSERT_TRUE(std::filesystem::copy_file(kProgram, program, copyError)) << copyError.message();
    ASSERT_EQ(chmod(program.c_str(), 0755), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        if (!freopen(errors.c_str(), "w", stderr))
            _exit(91);
        // As the unprivileged user "nobody" when the test runs as root.
        if (geteuid() == 0 &&
            (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
            _exit(90);
        setenv("KV4720_UDEV_RULES_DIR", rules_.c_str(), 1);
        setenv("PATH", bin_.c_str(), 1);
        execl(program.c_str(), "kv4720-udev-rule", static_cast<char*>(nullptr));
        _exit(92);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_NE(WEXITSTATUS(status), 90) << "could not become the user nobody";
    ASSERT_NE(WEXITSTATUS(status), 92) << "could not start " << program;
    EXPECT_EQ(WEXITSTATUS(status), kDriverRuleNotInstalled);
    const std::string text = readFile(errors);
    EXPECT_NE(text.find("needs root"), std::string::npos) << text;
    EXPECT_NE(text.find("sudo \"" + program + "\""), std::string::npos) << text;
    EXPECT_EQ(access(rule().c_str(), F_OK), -1);
    EXPECT_EQ(udevadmCalls(), "");
}

}  // namespace
