// The record of its link that the program writes when a test asks for one, read back as the
// test's own records of a link: every wait, write and purge as the link told it, and a file
// that is always made new.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "link/link_record_file.h"
#include "link/link_waits.h"
#include "platform/core/device/device_watch.h"
#include "program_link_record.h"
#include "sim_process.h"

namespace {

using namespace std::chrono_literals;
using link_waits::WaitKind;

std::string contents(const std::string& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Refused before any record starts in this program: each case runs in a process of its own.
TEST(ProgramLinkRecord, IsMadeNewNeverOverAFileOrThroughALink) {
    kv::e2e::TempFolder folder("kv4720-record");
    ASSERT_TRUE(folder.ok());
    const std::string kept = folder.file("kept");
    std::ofstream(kept) << "the user's";
    const std::string linked = folder.file("linked");
    ASSERT_EQ(::symlink(kept.c_str(), linked.c_str()), 0);
    const std::string dangling = folder.file("dangling");
    ASSERT_EQ(::symlink(folder.file("made-through-the-link").c_str(), dangling.c_str()), 0);

    for (const std::string& path : {kept, linked, dangling}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(link_record::start(path));
    }
    EXPECT_EQ(contents(kept), "the user's");
    EXPECT_FALSE(std::filesystem::exists(folder.file("made-through-the-link")));
}

TEST(ProgramLinkRecord, ReadsBackEveryWaitWriteAndPurgeAsTheLinkToldThem) {
    kv::e2e::TempFolder folder("kv4720-record");
    ASSERT_TRUE(folder.ok());
    const std::string path = folder.file("link.record");
    ASSERT_TRUE(link_record::start(path));
    EXPECT_FALSE(link_record::start(folder.file("second"))) << "one record a program";

    const auto t0 = std::chrono::steady_clock::now();
    const std::vector<std::uint8_t> block{0xC0, 4, 7, 0xDB, 0xDC, 0x00, 0xFF};
    link_waits::tell({WaitKind::Sleep, LinkState::WriteConfigBlockReply, 60, t0});
    kv::tellDeviceWrite(block, t0 + 1ms);
    kv::tellDevicePurge(t0 + 2ms);
    // The detection timer is armed on the main thread, the rest told by the worker.
    std::thread([&] {
        link_waits::tell({WaitKind::Detection, LinkState::Identify, 500, t0 + 3ms});
    }).join();
    // A line that is still being written is not read.
    std::ofstream(path, std::ios::app) << "write 12";

    const auto read = kv::e2e::readProgramLinkRecord(path);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->waits.size(), 2u);
    EXPECT_EQ(read->waits[0].kind, WaitKind::Sleep);
    EXPECT_EQ(read->waits[0].step, LinkState::WriteConfigBlockReply);
    EXPECT_EQ(read->waits[0].ms, 60);
    EXPECT_EQ(read->waits[0].from, t0);
    EXPECT_EQ(read->waits[1].kind, WaitKind::Detection);
    EXPECT_EQ(read->waits[1].step, LinkState::Identify);
    EXPECT_EQ(read->waits[1].ms, 500);
    EXPECT_EQ(read->waits[1].from, t0 + 3ms);
    ASSERT_EQ(read->writes.size(), 1u);
    EXPECT_EQ(read->writes[0].bytes, block);
    EXPECT_EQ(read->writes[0].began, t0 + 1ms);
    ASSERT_EQ(read->purges.size(), 1u);
    EXPECT_EQ(read->purges[0], t0 + 2ms);

    // A line that is none of the record's makes the record unreadable, not shorter.
    std::ofstream(path, std::ios::app) << "34\nwait nap 3 100 0\n";
    EXPECT_FALSE(kv::e2e::readProgramLinkRecord(path));
}

}  // namespace
