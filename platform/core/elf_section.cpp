/*
 * Reads one named section of a little-endian ELF32 or ELF64 file with pread alone, so nothing is
 * mapped and the descriptor's offset never moves. ElfFile pairs the descriptor with the file size
 * known at open time; every range is tested with contains() before read() fetches it. findSection
 * walks a fixed order: the identification bytes, the class-specific header, the section-header
 * table, the section-name table, then each entry until a name matches. Both readElfSection
 * overloads funnel into findSection and turn its errno-style code into the optional `*error`.
 */
#include "platform/core/elf_section.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <span>

#include "platform/core/le_bytes.h"
#include "platform/core/regular_file.h"

namespace kv {

namespace {

// ELF identification and header fields used here.
constexpr std::size_t kIdentSize = 16;
constexpr std::size_t kIdentClass = 4;
constexpr std::size_t kIdentData = 5;
constexpr std::size_t kIdentVersion = 6;
constexpr std::uint8_t kClass32 = 1;
constexpr std::uint8_t kClass64 = 2;
constexpr std::uint8_t kDataLittleEndian = 1;
// The ELF section type for a section that takes no bytes in the file, so it has no contents to
// read.
constexpr std::uint32_t kSectionNoBits = 8;
// Names of all sections together; real files hold a few kilobytes.
constexpr std::uint64_t kMaxNameTableSize = 1u << 20;

// Offsets of the header and section-header fields for one ELF class.
struct Layout {
    std::size_t headerSize;
    std::size_t shoff;  // e_shoff
    std::size_t shoffWidth;
    std::size_t shentsize;  // e_shentsize
    std::size_t shnum;      // e_shnum
    std::size_t shstrndx;   // e_shstrndx
    std::size_t entrySize;  // size of one section header
    std::size_t shName;
    std::size_t shType;
    std::size_t shOffset;
    std::size_t shSize;
    std::size_t wordWidth;  // width of sh_offset and sh_size
};

// Field offsets from the ELF header layouts: in ELF64 the header is 64 bytes, e_shoff sits at 40
// and is 8 bytes wide, and one section header is 64 bytes; in ELF32 these are 52, 32, 4 and 40.
constexpr Layout kElf32{52, 32, 4, 46, 48, 50, 40, 0, 4, 16, 20, 4};
constexpr Layout kElf64{64, 40, 8, 58, 60, 62, 64, 0, 4, 24, 32, 8};

struct Section {
    std::uint32_t name;
    std::uint32_t type;
    std::uint64_t offset;
    std::uint64_t size;
};

class ElfFile {
  public:
    explicit ElfFile(int fd, std::uint64_t size) : fd_(fd), size_(size) {}

    // True when [offset, offset + length) lies inside the file.
    bool contains(std::uint64_t offset, std::uint64_t length) const {
        // Written as a subtraction so that offset + length cannot wrap: with size_ 100, offset 90
        // and length 20, the test is 20 <= 10 and fails.
        return offset <= size_ && length <= size_ - offset;
    }

    // Reads exactly `length` bytes at `offset`, which the caller has checked with contains().
    bool read(std::uint64_t offset, std::size_t length, std::vector<std::uint8_t>& out,
              int& error) const {
        // Sizes `out` first so pread can fill it in place; an early failure leaves zeros behind.
        out.assign(length, 0);
        std::size_t done = 0;
        while (done < length) {
            const ssize_t n =
                ::pread(fd_, out.data() + done, length - done, static_cast<off_t>(offset + done));
            if (n < 0 && errno == EINTR)
                continue;
            // A read of 0 bytes means end of file before `length` bytes came, reported as EIO.
            if (n <= 0) {
                error = n < 0 ? errno : EIO;  // the file shrank under us
                return false;
            }
            done += static_cast<std::size_t>(n);
        }
        return true;
    }

  private:
    int fd_;
    std::uint64_t size_;
};

// Picks the width by class: 8 bytes for ELF64 offsets and sizes, 4 for ELF32.
std::uint64_t word(std::span<const std::uint8_t> bytes, std::size_t at, std::size_t width) {
    return width == 8 ? le::u64(bytes, at) : le::u32(bytes, at);
}

Section sectionAt(std::span<const std::uint8_t> entry, const Layout& l) {
    return Section{le::u32(entry, l.shName), le::u32(entry, l.shType),
                   word(entry, l.shOffset, l.wordWidth), word(entry, l.shSize, l.wordWidth)};
}

std::optional<std::vector<std::uint8_t>> findSection(const ElfFile& file, std::string_view name,
                                                     std::size_t maxSize, int& error) {
    std::vector<std::uint8_t> ident;
    // Preset so that each early return on a bad or short file reports ENOEXEC; read() replaces it
    // only when the I/O itself fails.
    error = ENOEXEC;
    if (!file.contains(0, kIdentSize))
        return std::nullopt;
    if (!file.read(0, kIdentSize, ident, error))
        return std::nullopt;
    if (std::memcmp(ident.data(),
                    "\x7F"
                    "ELF",
                    4) != 0 ||
        ident[kIdentData] != kDataLittleEndian || ident[kIdentVersion] != 1 ||
        (ident[kIdentClass] != kClass32 && ident[kIdentClass] != kClass64))
        return std::nullopt;
    // Only 1 or 2 get past the test above, so the class alone selects the field offsets.
    const Layout& l = ident[kIdentClass] == kClass64 ? kElf64 : kElf32;

    std::vector<std::uint8_t> header;
    if (!file.contains(0, l.headerSize))
        return std::nullopt;
    if (!file.read(0, l.headerSize, header, error))
        return std::nullopt;
    error = ENOEXEC;
    const std::uint64_t tableOffset = word(header, l.shoff, l.shoffWidth);
    const std::size_t entrySize = le::u16(header, l.shentsize);
    const std::size_t count = le::u16(header, l.shnum);
    const std::size_t namesIndex = le::u16(header, l.shstrndx);
    if (count == 0) {
        error = ENODATA;  // no section table (or one too large for the header's count)
        return std::nullopt;
    }
    if (entrySize != l.entrySize || namesIndex >= count)
        return std::nullopt;
    const std::uint64_t tableSize = static_cast<std::uint64_t>(entrySize) * count;  // <= 4 MiB
    if (!file.contains(tableOffset, tableSize))
        return std::nullopt;
    std::vector<std::uint8_t> table;
    if (!file.read(tableOffset, static_cast<std::size_t>(tableSize), table, error))
        return std::nullopt;
    const std::span<const std::uint8_t> all(table);
    // Every index passed here is below count, and the table holds exactly count entries of
    // entrySize bytes, so the subspan stays inside it.
    auto entry = [&](std::size_t i) { return sectionAt(all.subspan(i * entrySize, entrySize), l); };

    error = ENOEXEC;
    const Section names = entry(namesIndex);
    // The name table must have file bytes, be at most 1 MiB and lie inside the file before it is
    // read.
    if (names.type == kSectionNoBits || names.size > kMaxNameTableSize ||
        !file.contains(names.offset, names.size))
        return std::nullopt;
    std::vector<std::uint8_t> nameTable;
    if (!file.read(names.offset, static_cast<std::size_t>(names.size), nameTable, error))
        return std::nullopt;

    // Entries are scanned in order and the first one whose name matches decides the result; later
    // entries with the same name are never looked at.
    for (std::size_t i = 0; i < count; ++i) {
        const Section s = entry(i);
        // A name offset past the table's end cannot name anything, so the entry is skipped.
        if (s.name >= nameTable.size())
            continue;
        const auto* start = nameTable.data() + s.name;
        const auto* end =
            static_cast<const std::uint8_t*>(std::memchr(start, 0, nameTable.size() - s.name));
        if (end == nullptr)
            continue;  // a name without its end mark inside the table is no name
        if (std::string_view(reinterpret_cast<const char*>(start),
                             static_cast<std::size_t>(end - start)) != name)
            continue;
        // A matching section without file bytes ends the search with ENODATA instead of going on
        // to later entries.
        if (s.type == kSectionNoBits) {
            error = ENODATA;
            return std::nullopt;
        }
        if (!file.contains(s.offset, s.size)) {
            error = ENOEXEC;
            return std::nullopt;
        }
        // Tested after the bounds check, so EFBIG is only reported for a section that does lie
        // inside the file.
        if (s.size > maxSize) {
            error = EFBIG;
            return std::nullopt;
        }
        std::vector<std::uint8_t> bytes;
        if (!file.read(s.offset, static_cast<std::size_t>(s.size), bytes, error))
            return std::nullopt;
        // Cleared so a success never leaves an error code from earlier steps.
        error = 0;
        return bytes;
    }
    // No entry carried the requested name.
    error = ENODATA;
    return std::nullopt;
}

}  // namespace

// A file that opens goes through findSection; a regular file or directory that fails to open keeps
// the open's own errno; every other kind counts as no executable.
std::optional<std::vector<std::uint8_t>> readElfSection(const QString& path, std::string_view name,
                                                        std::size_t maxSize, int* error) {
    int err = 0;
    std::optional<std::vector<std::uint8_t>> bytes;
    const RegularFile file = RegularFile::open(path);
    if (file.isOpen())
        bytes = findSection(ElfFile(file.fd(), file.size()), name, maxSize, err);
    else if (file.kind() == FileKind::Regular || file.kind() == FileKind::Directory)
        err = file.result().error;
    else
        err = ENOEXEC;  // a device or pipe is no executable
    if (error)
        *error = bytes ? 0 : err;
    return bytes;
}

// Uses fstat for the size and kind, and pread throughout, so the descriptor's current offset is
// never changed.
std::optional<std::vector<std::uint8_t>> readElfSection(int fd, std::string_view name,
                                                        std::size_t maxSize, int* error) {
    int err = 0;
    std::optional<std::vector<std::uint8_t>> bytes;
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        err = errno != 0 ? errno : EBADF;
    else if (!S_ISREG(st.st_mode))
        err = S_ISDIR(st.st_mode) ? EISDIR : ENOEXEC;
    else
        bytes = findSection(ElfFile(fd, std::uint64_t(st.st_size)), name, maxSize, err);
    if (error)
        *error = bytes ? 0 : err;
    return bytes;
}

}  // namespace kv
