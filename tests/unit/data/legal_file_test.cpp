#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "data/config_origin_display.h"
#include "data/datamodule.h"
#include "data/dati.h"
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

// Each test starts where the table is not yet read: stale values show whether a failed read
// leaves the table zero.
class LegalFile : public ::testing::Test {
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

TEST_F(LegalFile, ReadOnlyFileGivesAnEmptyTable) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "root opens a read-only file for writing all the same";
    }
    writeFile("LEGAL.BIN", pattern(256));
    ASSERT_EQ(chmod("LEGAL.BIN", 0444), 0);

    TDataModule1 dm;

    EXPECT_EQ(legalTable(), Bytes(kLegalTableBufferSize, 0));
    EXPECT_EQ(LegalTableId, 0u);
    EXPECT_EQ(readFile("LEGAL.BIN"), pattern(256));
}

}  // namespace
