/*
 * Tests the version block in three layers: parseVersionBlock on bytes built at compile time from
 * kDef, readElfSection finding the named section in ELF32 and ELF64 images, and readVersionBlock
 * combining both on files. Valid input comes from the KV_VERSION_CARRIER executable and from
 * kvtest::makeElf images; every other input is a mutation of those. Failures come back through an
 * int as errno values. Opening gives ENOENT or EISDIR, anything that is not a whole, well-formed
 * ELF file gives ENOEXEC, a missing usable block gives ENODATA, and a section above the size limit
 * gives EFBIG.
 */
#include "platform/core/version_block.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <functional>
#include <limits>

#include "elf_image.h"
#include "platform/core/elf_section.h"
#include "platform/core/le_bytes.h"
#include "platform/core/version_block_builder.h"

namespace {

namespace vb = kv::version_block;
using Bytes = std::vector<std::uint8_t>;

// Language and code-page pairs; both share the code page, so only the language tells the two
// translations apart.
constexpr vb::TranslationDef kItalian{0x0410, 0x04E4};
constexpr vb::TranslationDef kEnglish{0x0409, 0x04E4};
constexpr vb::TranslationDef kTwoTranslations[] = {kItalian, kEnglish};
// The same key under two translations must stay apart, and the second translation has no
// CompanyName, which the parse test expects to read back as absent.
constexpr vb::StringDef kStrings[] = {
    {kItalian, "FileVersion", "2.15.3"},
    {kEnglish, "FileVersion", "9.9"},
    {kItalian, "CompanyName", "Caff\xE8"},
};
// Field order as the parse test reads it back: file version, product version, translations,
// strings.
constexpr vb::BlockDef kDef{{2, 15, 3, 0}, {2, 15, 0, 7}, kTwoTranslations, kStrings};
// blockSize gives the array length and buildBlock fills the array, both evaluated at compile time.
constexpr auto kBlock = vb::buildBlock<vb::blockSize(kDef)>(kDef);
// Offsets inside kBlock: two translations after the header, then the first string's lengths.
constexpr std::size_t kFirstKeyLengthAt = vb::kHeaderSize + 2 * vb::kTranslationSize + 4;
// The key length is a two-byte field and the value length follows it directly.
constexpr std::size_t kFirstValueLengthAt = kFirstKeyLengthAt + 2;

Bytes blockBytes() {
    return Bytes(kBlock.begin(), kBlock.end());
}

// Writes the low width bytes of v in little-endian order; at() throws rather than writing past the
// vector.
void put(Bytes& b, std::size_t at, std::uint64_t v, std::size_t width) {
    for (std::size_t i = 0; i < width; ++i)
        b.at(at + i) = static_cast<std::uint8_t>(v >> (8 * i));
}

// Parses through an exact-size heap copy, so that reading past the end is an ASan error.
std::optional<kv::VersionInfo> parseExact(const Bytes& bytes) {
    const Bytes exact(bytes);
    return kv::parseVersionBlock(exact);
}

void writeFile(const QString& path, const Bytes& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size())),
              qint64(bytes.size()));
}

Bytes readFile(const QString& path) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray all = f.readAll();
    return Bytes(all.begin(), all.end());
}

// Values the carrier executable is built with; the last lookup differs only in language, so
// value() must match on the translation as well as the key.
void expectManagerValues(const kv::VersionInfo& info) {
    using A = std::array<std::uint16_t, 4>;
    EXPECT_EQ(info.fileVersion, (A{1, 0, 0, 0}));
    EXPECT_EQ(info.productVersion, (A{1, 0, 0, 0}));
    ASSERT_EQ(info.translations.size(), 1u);
    const kv::VersionTranslation t = info.translations.front();
    EXPECT_EQ(t.language, 0x0410);
    EXPECT_EQ(t.codePage, 0x04E4);
    EXPECT_EQ(info.value(t, "FileDescription"), "R4720 Manager");
    EXPECT_EQ(info.value(t, "ProductName"), "R4720 Manager");
    EXPECT_EQ(info.value(t, "FileVersion"), "1.0.0.0");
    EXPECT_EQ(info.value(t, "ProductVersion"), "1.0.0.0");
    EXPECT_EQ(info.value(t, "CompanyName"), "Telk");
    EXPECT_FALSE(info.value(t, "LegalCopyright").has_value());
    EXPECT_FALSE(info.value({0x0409, 0x04E4}, "FileVersion").has_value());
}

TEST(VersionBlock, ExecutableCarriesTheManagerValues) {
    // Preset to -1 so the later check proves readVersionBlock clears it to 0 on success.
    int error = -1;
    const auto info = kv::readVersionBlock(KV_VERSION_CARRIER, &error);
    ASSERT_TRUE(info.has_value()) << std::strerror(error);
    EXPECT_EQ(error, 0);
    expectManagerValues(*info);
}

TEST(VersionBlock, ParsesTranslationsAndTablesInOrder) {
    const auto info = parseExact(blockBytes());
    ASSERT_TRUE(info.has_value());
    using A = std::array<std::uint16_t, 4>;
    EXPECT_EQ(info->fileVersion, (A{2, 15, 3, 0}));
    EXPECT_EQ(info->productVersion, (A{2, 15, 0, 7}));
    ASSERT_EQ(info->translations.size(), 2u);
    EXPECT_EQ(info->translations[0], (kv::VersionTranslation{0x0410, 0x04E4}));
    EXPECT_EQ(info->translations[1], (kv::VersionTranslation{0x0409, 0x04E4}));
    EXPECT_EQ(info->value(info->translations[0], "FileVersion"), "2.15.3");
    EXPECT_EQ(info->value(info->translations[1], "FileVersion"), "9.9");
    EXPECT_EQ(info->value(info->translations[0], "CompanyName"), QString::fromUtf8("Caffè"));
    EXPECT_FALSE(info->value(info->translations[1], "CompanyName").has_value());

    Bytes padded = blockBytes();  // a section may hold padding after the block
    padded.resize(padded.size() + 13, 0);
    EXPECT_TRUE(parseExact(padded).has_value());
}

TEST(VersionBlock, MalformedBlocksAreRefused) {
    constexpr std::size_t n = kBlock.size();
    // Each case changes one field of a valid block. For "strings past the end" the count becomes 4
    // while only 3 strings exist. "bytes left over" drops it to 2, leaving the third string unread
    // inside the declared length. "extra byte counted" appends a zero byte and stretches the
    // length over it, so the length matches the buffer yet a byte follows the last string.
    const std::pair<const char*, std::function<void(Bytes&)>> cases[] = {
        {"magic", [](Bytes& b) { b[3] ^= 1; }},
        {"layout version", [](Bytes& b) { put(b, vb::kLayoutVersionAt, 2, 2); }},
        {"reserved", [](Bytes& b) { put(b, vb::kReservedAt, 1, 2); }},
        {"length below header",
         [](Bytes& b) { put(b, vb::kBlockLengthAt, vb::kHeaderSize - 1, 4); }},
        {"length past the end", [](Bytes& b) { put(b, vb::kBlockLengthAt, n + 1, 4); }},
        {"length huge", [](Bytes& b) { put(b, vb::kBlockLengthAt, 0xFFFFFFFF, 4); }},
        {"length cuts last value", [](Bytes& b) { put(b, vb::kBlockLengthAt, n - 1, 4); }},
        {"translations past the end", [](Bytes& b) { put(b, vb::kTranslationCountAt, 0xFFFF, 2); }},
        {"strings past the end", [](Bytes& b) { put(b, vb::kStringCountAt, 4, 2); }},
        {"bytes left over", [](Bytes& b) { put(b, vb::kStringCountAt, 2, 2); }},
        {"key past the end", [](Bytes& b) { put(b, kFirstKeyLengthAt, 0xFFFF, 2); }},
        {"value past the end", [](Bytes& b) { put(b, kFirstValueLengthAt, 0xFFFF, 2); }},
        {"extra byte counted",
         [](Bytes& b) {
             b.push_back(0);
             put(b, vb::kBlockLengthAt, n + 1, 4);
         }},
    };
    for (const auto& [name, mutate] : cases) {
        Bytes b = blockBytes();
        mutate(b);
        EXPECT_FALSE(parseExact(b).has_value()) << name;
    }
    // Every strict prefix, from the empty buffer up to one byte short, must be refused.
    for (std::size_t len = 0; len < n; ++len) {
        EXPECT_FALSE(parseExact(Bytes(kBlock.begin(), kBlock.begin() + len)).has_value()) << len;
    }
}

class VersionFile : public ::testing::Test {
  protected:
    QString path(const char* name) const { return dir_.filePath(name); }
    QTemporaryDir dir_;
};

TEST_F(VersionFile, FilesWithoutABlockAreNotFound) {
    writeFile(path("empty"), {});
    writeFile(path("text"), Bytes{'#', '!', '/', 'b', 'i', 'n', '/', 's', 'h', '\n'});
    // Only the four magic bytes, too short for any ELF header.
    writeFile(path("magic only"), Bytes{0x7F, 'E', 'L', 'F'});
    const Bytes plain = kvtest::makeElf(true, {{".text", {0xC3}}}).bytes;
    writeFile(path("elf without block"), plain);
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("fifo")).constData(), 0600), 0);

    // Opening failures keep the system errno, non-ELF content including the FIFO gives ENOEXEC,
    // and a valid ELF without the section gives ENODATA.
    const std::pair<const char*, int> cases[] = {
        {"missing", ENOENT},
        {"empty", ENOEXEC},
        {"text", ENOEXEC},
        {"magic only", ENOEXEC},
        {"elf without block", ENODATA},
        {"fifo", ENOEXEC},
    };
    for (const auto& [name, expected] : cases) {
        int error = 0;
        EXPECT_FALSE(kv::readVersionBlock(path(name), &error).has_value()) << name;
        EXPECT_EQ(error, expected) << name << ": " << std::strerror(error);
    }
    int error = 0;
    EXPECT_FALSE(kv::readVersionBlock(dir_.path(), &error).has_value());
    EXPECT_EQ(error, EISDIR);
}

TEST_F(VersionFile, TruncatedExecutableIsNeverRead) {
    const Bytes full = readFile(KV_VERSION_CARRIER);
    ASSERT_GT(full.size(), 64u);
    // The linker puts the section table at the end, so every shorter copy lacks part of it.
    const std::uint64_t shoff = kv::le::u64(full, 40);
    const std::uint64_t tableEnd =
        shoff + std::uint64_t(kv::le::u16(full, 58)) * kv::le::u16(full, 60);
    // Guards the premise above, on which every shorter length having to fail depends.
    ASSERT_EQ(tableEnd, full.size());

    // Tries every length below 128, which covers the header, then every 61st length, then the 70
    // lengths just below the table start and just below the full size.
    std::vector<std::size_t> lengths;
    for (std::size_t len = 0; len < 128; ++len)
        lengths.push_back(len);
    for (std::size_t len = 128; len < full.size(); len += 61)
        lengths.push_back(len);
    // The d < edge bound keeps edge - 1 - d from wrapping below zero.
    for (std::size_t edge : {std::size_t(shoff), full.size()})
        for (std::size_t d = 0; d < 70 && d < edge; ++d)
            lengths.push_back(edge - 1 - d);

    const QString copy = path("copy");
    for (std::size_t len : lengths) {
        writeFile(copy, Bytes(full.begin(), full.begin() + std::ptrdiff_t(len)));
        int error = 0;
        EXPECT_FALSE(kv::readVersionBlock(copy, &error).has_value()) << len;
        EXPECT_EQ(error, ENOEXEC) << len;
    }
    writeFile(copy, full);
    // The full copy must still read, so the failures above come from truncation and not from the
    // copying.
    EXPECT_TRUE(kv::readVersionBlock(copy).has_value());
}

TEST_F(VersionFile, HugeSparseFilesAreReadOnlyWhereNeeded) {
    constexpr off_t kHuge = off_t(2) << 30;  // 2 GiB, sparse
    // ftruncate extends the file without writing data, leaving a hole up to the new size.
    auto grow = [](const QString& p, off_t size) {
        const int fd = ::open(QFile::encodeName(p).constData(), O_WRONLY | O_CREAT, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, size), 0);
        ::close(fd);
    };

    grow(path("zeros"), kHuge);
    int error = 0;
    // A file of zeros lacks the ELF magic, so it is refused with ENOEXEC.
    EXPECT_FALSE(kv::readVersionBlock(path("zeros"), &error).has_value());
    EXPECT_EQ(error, ENOEXEC);

    // The manager's executable with 2 GiB of holes after it: the block is still found.
    writeFile(path("grown"), readFile(KV_VERSION_CARRIER));
    grow(path("grown"), kHuge);
    const auto info = kv::readVersionBlock(path("grown"));
    ASSERT_TRUE(info.has_value());
    expectManagerValues(*info);

    // A section table at the far end of the file, and a version section that claims most of
    // the file: refused by its size without being read.
    kvtest::ElfImage img = kvtest::makeElf(true, {{vb::kSectionName, blockBytes()}});
    // Moves the section table to the last bytes of the 2 GiB file: copy the table out, point shoff
    // at kHuge minus its size, drop it from the image, grow the file, then write the table back
    // there with pwrite.
    const Bytes table(img.bytes.begin() + std::ptrdiff_t(img.tableOffset), img.bytes.end());
    const off_t farTable = kHuge - off_t(table.size());
    img.setShoff(std::uint64_t(farTable));
    img.bytes.resize(img.tableOffset);
    writeFile(path("far"), img.bytes);
    grow(path("far"), kHuge);
    {
        const int fd = ::open(QFile::encodeName(path("far")).constData(), O_WRONLY);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::pwrite(fd, table.data(), table.size(), farTable), ssize_t(table.size()));
        ::close(fd);
    }
    EXPECT_TRUE(kv::readVersionBlock(path("far")).has_value());

    // claim.bytes holds only the table, with tableOffset 0 to match, and section 2's size raised
    // to end 4096 bytes below the table; it is then written over the table at farTable.
    kvtest::ElfImage claim = img;
    claim.bytes = table;
    claim.tableOffset = 0;
    claim.setSize(2, std::uint64_t(farTable) - 4096);  // within the file, far above any block
    {
        const int fd = ::open(QFile::encodeName(path("far")).constData(), O_WRONLY);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::pwrite(fd, claim.bytes.data(), claim.bytes.size(), farTable),
                  ssize_t(claim.bytes.size()));
        ::close(fd);
    }
    error = 0;
    // readElfSection refuses the section by its size against kMaxBlockSize with EFBIG, while
    // readVersionBlock reports the same file as ENODATA, having found no block.
    EXPECT_FALSE(kv::readElfSection(path("far"), vb::kSectionName, vb::kMaxBlockSize, &error));
    EXPECT_EQ(error, EFBIG);
    EXPECT_FALSE(kv::readVersionBlock(path("far"), &error).has_value());
    EXPECT_EQ(error, ENODATA);
}

// Headers whose offsets, sizes, counts and indexes point anywhere. Section 1 is the name
// table, 2 some code, 3 the version block.
TEST_F(VersionFile, HostileElfHeadersAreRefused) {
    using Img = kvtest::ElfImage;
    constexpr std::uint64_t kMax64 = std::numeric_limits<std::uint64_t>::max();
    // Sentinel value: the case passes with any nonzero error.
    constexpr int kAnyError = -1;
    struct Case {
        const char* name;
        std::function<void(Img&)> mutate;
        int error;
    };
    // Notes on less obvious cases: index 6 of e_ident is the ELF version, and type 8 is
    // SHT_NOBITS, a section with no file data. The name-table index 4 equals the section count,
    // null section included. Shrinking the name table by one byte removes its final byte, so the
    // last name loses its terminating zero.
    const Case cases[] = {
        {"intact", [](Img&) {}, 0},
        {"class 3", [](Img& i) { i.setClass(3); }, ENOEXEC},
        {"big endian", [](Img& i) { i.setData(2); }, ENOEXEC},
        {"ident version 0", [](Img& i) { i.bytes[6] = 0; }, ENOEXEC},
        // Read with the other width the fields are garbage; any refusal will do.
        {"class of the other width", [](Img& i) { i.setClass(i.is64 ? 1 : 2); }, kAnyError},
        {"table past the end", [](Img& i) { i.setShoff(i.bytes.size()); }, ENOEXEC},
        {"table offset wraps", [](Img& i) { i.setShoff(kMax64 - 8); }, ENOEXEC},
        {"table cut by one byte", [](Img& i) { i.setShoff(i.tableOffset + 1); }, ENOEXEC},
        {"no sections", [](Img& i) { i.setShnum(0); }, ENODATA},
        {"too many sections", [](Img& i) { i.setShnum(0xFFFF); }, ENOEXEC},
        {"entry size 0", [](Img& i) { i.setShentsize(0); }, ENOEXEC},
        {"entry size too small", [](Img& i) { i.setShentsize(std::uint16_t(i.entrySize() - 1)); },
         ENOEXEC},
        {"entry size too large", [](Img& i) { i.setShentsize(0xFFFF); }, ENOEXEC},
        {"name table index = count", [](Img& i) { i.setShstrndx(4); }, ENOEXEC},
        {"name table index max", [](Img& i) { i.setShstrndx(0xFFFF); }, ENOEXEC},
        {"name table past the end", [](Img& i) { i.setOffset(1, i.bytes.size() + 1); }, ENOEXEC},
        {"name table size wraps", [](Img& i) { i.setSize(1, kMax64); }, ENOEXEC},
        {"name table without data", [](Img& i) { i.setType(1, 8); }, ENOEXEC},
        {"name index out of range", [](Img& i) { i.setName(3, 0xFFFFFFFF); }, ENODATA},
        {"name index = table size", [](Img& i) { i.setName(3, std::uint32_t(i.size(1))); },
         ENODATA},
        {"name loses its end mark", [](Img& i) { i.setSize(1, i.size(1) - 1); }, ENODATA},
        {"section past the end", [](Img& i) { i.setOffset(3, i.bytes.size() + 1); }, ENOEXEC},
        {"section ends past the end", [](Img& i) { i.setSize(3, i.bytes.size()); }, ENOEXEC},
        {"section offset wraps",
         [](Img& i) {
             i.setOffset(3, (i.is64 ? kMax64 : 0xFFFFFFFF) - 8);
             i.setSize(3, 16);
         },
         ENOEXEC},
        {"section size max", [](Img& i) { i.setSize(3, i.is64 ? kMax64 : 0xFFFFFFFF); }, ENOEXEC},
        {"section without data", [](Img& i) { i.setType(3, 8); }, ENODATA},
    };
    // Every case runs against both ELF widths, with .text placed so that the version section is
    // index 3.
    for (bool is64 : {false, true}) {
        for (const Case& c : cases) {
            Img img =
                kvtest::makeElf(is64, {{".text", {0x90, 0xC3}}, {vb::kSectionName, blockBytes()}});
            c.mutate(img);
            writeFile(path("hostile"), img.bytes);
            const std::string what = std::string(c.name) + (is64 ? " (ELF64)" : " (ELF32)");
            int error = -1;
            const auto section =
                kv::readElfSection(path("hostile"), vb::kSectionName, vb::kMaxBlockSize, &error);
            if (c.error == kAnyError) {
                EXPECT_NE(error, 0) << what;
            } else {
                EXPECT_EQ(error, c.error) << what << ": " << std::strerror(error);
            }
            // Only the intact case may yield a section, and then exactly the built block bytes.
            EXPECT_EQ(section.has_value(), c.error == 0) << what;
            if (section) {
                EXPECT_EQ(*section, blockBytes()) << what;
            }
            // readVersionBlock must agree with readElfSection on every case.
            EXPECT_EQ(kv::readVersionBlock(path("hostile")).has_value(), c.error == 0) << what;
        }
    }
}

TEST_F(VersionFile, SectionWithABrokenOrOversizedBlockIsNotFound) {
    Bytes broken = blockBytes();
    broken[0] = 'X';
    // Each section exists under the right name but holds a bad magic, nothing, or one byte more
    // than kMaxBlockSize; all of them give ENODATA.
    const std::pair<const char*, Bytes> cases[] = {
        {"broken", broken},
        {"empty", {}},
        {"oversized", Bytes(vb::kMaxBlockSize + 1, 0)},
    };
    for (const auto& [name, section] : cases) {
        writeFile(path("exe"), kvtest::makeElf(true, {{vb::kSectionName, section}}).bytes);
        int error = 0;
        EXPECT_FALSE(kv::readVersionBlock(path("exe"), &error).has_value()) << name;
        EXPECT_EQ(error, ENODATA) << name;
    }
}

}  // namespace
