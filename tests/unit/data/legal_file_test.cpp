#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "data/config_origin_display.h"
#include "data/datamodule.h"
#include "data/dati.h"
#include "data_state_fixture.h"
#include "temp_cwd.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes readFile(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void writeFile(const std::string& name, const Bytes& bytes) {
    std::ofstream out(name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

Bytes pattern(std::size_t size) {
    Bytes b(size);
    for (std::size_t i = 0; i < size; ++i) {
        b[i] = static_cast<std::uint8_t>(i * 7 + 3);
    }
    return b;
}

Bytes legalTable() {
    return Bytes(LegalTable.begin(), LegalTable.end());
}

constexpr uid_t kNobody = 65534;  // user and group "nobody"

using Clock = std::chrono::steady_clock;

int msLeft(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// What `fd` gives until its writer closes it; nothing when `limit` passes first.
std::optional<Bytes> readUntilClosed(int fd, std::chrono::milliseconds limit) {
    const Clock::time_point deadline = Clock::now() + limit;
    Bytes out;
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        const int ready = poll(&p, 1, msLeft(deadline));
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0) {
            return std::nullopt;
        }
        std::uint8_t buffer[512];
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n == 0) {
            return out;
        }
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return std::nullopt;
        }
        out.insert(out.end(), buffer, buffer + n);
    }
}

// The child's wait status; nothing, and the child killed, when `limit` passes first.
std::optional<int> waitForChild(pid_t child, std::chrono::milliseconds limit) {
    const Clock::time_point deadline = Clock::now() + limit;
    for (;;) {
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child) {
            return status;
        }
        if (Clock::now() >= deadline) {
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// Each test starts from the program's start values, the table not yet read: stale values planted
// in it show whether a failed read leaves the table zero.
class LegalFile : public DataStateTest {
  protected:
    void SetUp() override {
        ASSERT_TRUE(cwd.ok());
        LegalTable.fill(0xEE);
        LegalTableId = 0xDEADBEEF;
    }
    TempCwd cwd;
};

TEST_F(LegalFile, FirstStartWritesTheBuiltInTable) {
    TDataModule1 dm;

    const Bytes file = readFile("LEGAL.BIN");
    ASSERT_EQ(file.size(), 256u);
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 4), (Bytes{0x20, 0x02, 0x83, 0x0F}));
    EXPECT_EQ(Bytes(file.begin() + 4, file.begin() + 8), (Bytes{0x30, 0xEB, 0x97, 0x10}));
    EXPECT_EQ(Bytes(file.begin() + 156, file.begin() + 160), (Bytes{0x30, 0x9B, 0x5A, 0x34}));
    EXPECT_EQ(Bytes(file.begin() + 160, file.begin() + 252), Bytes(92, 0));
    EXPECT_EQ(Bytes(file.begin() + 252, file.end()), (Bytes{0x00, 0x0E, 0x0A, 0x08}));
    // Every switch time grows: the table runs in year order, start before end.
    for (std::size_t i = 4; i < 160; i += 4) {
        EXPECT_GT(readLe32(file, i), readLe32(file, i - 4)) << "entry " << i / 4;
    }

    Bytes wantTable = file;
    wantTable.resize(kLegalTableBufferSize, 0);
    EXPECT_EQ(legalTable(), wantTable);
    EXPECT_EQ(LegalTableId, 0x080A0E00u);
    EXPECT_EQ(Bytes(dm.DefaultLegal.bytes.begin(), dm.DefaultLegal.bytes.end()), file);

    // The constructor built the default of master 0 as well.
    EXPECT_EQ(ConfigImage.bytes[0], 0x01);
    EXPECT_EQ(ConfigImage.voxRecord(0)[VoxField::priority], 5);
    EXPECT_EQ(DefaultMasterAddress, 0);
}

// Whatever an existing file holds is read, up to 300 bytes, and the file is never rewritten.
TEST_F(LegalFile, ExistingFileIsReadAsItIs) {
    Bytes replaced = pattern(256);
    replaced[253] = 0x01;
    replaced[254] = 0x0B;
    replaced[255] = 0x09;
    Bytes longFile = pattern(400);

    struct Row {
        std::string name;
        Bytes file;
        std::size_t readBytes;
        std::uint32_t id;
    };
    const std::vector<Row> rows = {
        {"replaced table, ID 9.11.1", replaced, 256, 0x090B0100},
        {"short file", pattern(10), 10, 0},
        {"empty file", {}, 0, 0},
        {"long file", longFile, 300,
         (std::uint32_t(longFile[255]) << 24) | (std::uint32_t(longFile[254]) << 16) |
             (std::uint32_t(longFile[253]) << 8)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        writeFile("LEGAL.BIN", row.file);
        LegalTable.fill(0xEE);

        TDataModule1 dm;

        Bytes want(row.file.begin(), row.file.begin() + row.readBytes);
        want.resize(kLegalTableBufferSize, 0);
        EXPECT_EQ(legalTable(), want);
        EXPECT_EQ(LegalTableId, row.id);
        EXPECT_EQ(readFile("LEGAL.BIN"), row.file);
        EXPECT_EQ(dm.DefaultLegal.bytes, (std::array<std::uint8_t, kLegalTableSize>{}));
    }
}

struct CountingDisplay : ConfigOriginDisplay {
    int calls = 0;
    void showConfigOrigin() override { ++calls; }
};

// A name that cannot be opened for reading and writing leaves the table zero, creates nothing,
// and still leaves the default configuration shown.
TEST_F(LegalFile, UnopenableNameGivesAnEmptyTable) {
    struct Row {
        std::string name;
        void (*make)();
    };
    const std::vector<Row> rows = {
        {"directory", [] { std::filesystem::create_directory("LEGAL.BIN"); }},
        {"dangling link", [] { std::filesystem::create_symlink("elsewhere.bin", "LEGAL.BIN"); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::filesystem::remove_all("LEGAL.BIN");
        row.make();
        LegalTable.fill(0xEE);
        LegalTableId = 0xDEADBEEF;
        ConfigImage.bytes.fill(0x55);
        CountingDisplay display;
        setConfigOriginDisplay(&display);

        TDataModule1 dm;
        setConfigOriginDisplay(nullptr);

        EXPECT_EQ(legalTable(), Bytes(kLegalTableBufferSize, 0));
        EXPECT_EQ(LegalTableId, 0u);
        EXPECT_FALSE(std::filesystem::exists("elsewhere.bin"));
        EXPECT_EQ(ConfigImage.bytes[0], 0x01);
        EXPECT_EQ(display.calls, 1);
    }
    EXPECT_TRUE(std::filesystem::is_directory(std::filesystem::symlink_status("LEGAL.BIN")) ||
                std::filesystem::is_symlink(std::filesystem::symlink_status("LEGAL.BIN")));
}

// Root opens a read-only file for writing all the same, so the read runs in a child process that
// drops to an unprivileged user first when the tests run as root. The child sends back what it
// read of the table.
TEST_F(LegalFile, ReadOnlyFileGivesAnEmptyTable) {
    writeFile("LEGAL.BIN", pattern(256));
    ASSERT_EQ(chmod("LEGAL.BIN", 0444), 0);
    const bool root = geteuid() == 0;
    if (root) {
        ASSERT_EQ(chmod(cwd.dir().c_str(), 0755), 0);  // the child must reach the file
    }
    int channel[2];
    ASSERT_EQ(pipe2(channel, O_CLOEXEC), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(channel[0]);
        if (root && (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0)) {
            _exit(2);
        }
        TDataModule1 dm;
        const std::uint32_t id = LegalTableId;
        const bool sent = write(channel[1], LegalTable.data(), LegalTable.size()) ==
                              static_cast<ssize_t>(LegalTable.size()) &&
                          write(channel[1], &id, sizeof id) == static_cast<ssize_t>(sizeof id);
        _exit(sent ? 0 : 3);
    }
    close(channel[1]);
    const std::optional<Bytes> got = readUntilClosed(channel[0], std::chrono::seconds(20));
    close(channel[0]);
    const std::optional<int> status = waitForChild(child, std::chrono::seconds(20));
    ASSERT_TRUE(status.has_value()) << "the child did not end";
    ASSERT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "child status " << *status;
    ASSERT_TRUE(got.has_value());
    ASSERT_EQ(got->size(), kLegalTableBufferSize + 4);
    EXPECT_EQ(Bytes(got->begin(), got->begin() + kLegalTableBufferSize),
              Bytes(kLegalTableBufferSize, 0));
    EXPECT_EQ(Bytes(got->end() - 4, got->end()), Bytes(4, 0)) << "LegalTableId";
    EXPECT_EQ(readFile("LEGAL.BIN"), pattern(256));
}

}  // namespace
