// The log of what the end-to-end tests forgave the machine: a note is one whole line of it, and
// a note that cannot be written fails the test that made it, so that the run's summary never
// reads fewer than there were.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "rerun_log.h"
#include "sim_process.h"

namespace {

struct LogCase {
    const char* name;
    std::function<std::string(const kv::e2e::TempFolder&)> log;  // where the note goes
    const char* failure;  // a part of the failure it makes; none when it is written
};

void PrintTo(const LogCase& c, std::ostream* out) {
    *out << c.name;
}

class RerunNote : public testing::TestWithParam<LogCase> {};

TEST_P(RerunNote, IsWrittenWholeOrFailsTheTest) {
    kv::e2e::TempFolder folder("kv4720-rerun-log");
    ASSERT_TRUE(folder.ok());
    const std::string log = GetParam().log(folder);
    testing::TestPartResultArray failures;
    {
        testing::ScopedFakeTestPartResultReporter reporter(
            testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
        kv::e2e::noteIn(log, "accepted", "Suite.test", "the unit took it late\nby 2 ms");
    }
    if (!GetParam().failure) {
        EXPECT_EQ(failures.size(), 0);
        std::ifstream in(log);
        const std::string text{std::istreambuf_iterator<char>(in), {}};
        // Behind the time: kind, test and why, on one line (the summary counts lines).
        EXPECT_NE(text.find(" accepted Suite.test: the unit took it late by 2 ms\n"),
                  std::string::npos)
            << text;
        EXPECT_EQ(text.back(), '\n');
        EXPECT_EQ(text.find('\n'), text.size() - 1) << text;
        return;
    }
    ASSERT_EQ(failures.size(), 1);
    const testing::TestPartResult& failure = failures.GetTestPartResult(0);
    EXPECT_TRUE(failure.nonfatally_failed());
    const std::string says = failure.message();
    EXPECT_NE(says.find("could not be written to " + log), std::string::npos) << says;
    EXPECT_NE(says.find(GetParam().failure), std::string::npos) << says;
    EXPECT_NE(says.find("Suite.test"), std::string::npos) << says;
}

const LogCase kLogCases[] = {
    {"AFileOfItsOwn", [](const kv::e2e::TempFolder& f) { return f.file("reruns.log"); }, nullptr},
    {"InAFolderThatIsNotThere",
     [](const kv::e2e::TempFolder& f) { return f.file("gone/reruns.log"); }, "open"},
    {"AFolderInItsPlace",
     [](const kv::e2e::TempFolder& f) {
         const std::string path = f.file("reruns.log");
         ::mkdir(path.c_str(), 0755);
         return path;
     },
     "open"},
    // A device that takes no byte, as a full disk.
    {"ADiskThatIsFull", [](const kv::e2e::TempFolder&) { return std::string("/dev/full"); },
     "write"},
};

INSTANTIATE_TEST_SUITE_P(Cases, RerunNote, testing::ValuesIn(kLogCases),
                         [](const testing::TestParamInfo<LogCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
