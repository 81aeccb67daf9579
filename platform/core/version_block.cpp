/*
 * Decodes the version block of an executable and reads it out of an ELF section. parseVersionBlock
 * checks the fixed header, limits the rest to the declared length, then walks the translations and
 * strings with a Cursor that refuses any take passing the end, and rejects a body with bytes left
 * over. versionBlockOf turns a section read into the result and an errno, mapping an unparsable
 * block or an oversized section to ENODATA; both readVersionBlock overloads go through it.
 */
#include "platform/core/version_block.h"

#include <cerrno>
#include <cstring>

#include "platform/core/elf_section.h"
#include "platform/core/le_bytes.h"
#include "platform/core/text_file.h"
#include "platform/core/version_block_format.h"

namespace kv {

namespace vb = version_block;

namespace {

// Walks the block front to back; every take checks the bytes that remain.
class Cursor {
  public:
    explicit Cursor(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    bool take(std::size_t n, std::span<const std::uint8_t>& out) {
        // at_ never exceeds the size, so the subtraction cannot wrap, and comparing n with the
        // remainder instead of at_ + n cannot overflow for a large n.
        if (n > bytes_.size() - at_)
            return false;
        out = bytes_.subspan(at_, n);
        at_ += n;
        return true;
    }
    bool take16(std::uint16_t& v) {
        std::span<const std::uint8_t> b;
        if (!take(2, b))
            return false;
        v = le::u16(b, 0);
        return true;
    }
    bool atEnd() const { return at_ == bytes_.size(); }

  private:
    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
};

std::array<std::uint16_t, 4> versionAt(std::span<const std::uint8_t> b, std::size_t at) {
    return {le::u16(b, at), le::u16(b, at + 2), le::u16(b, at + 4), le::u16(b, at + 6)};
}

}  // namespace

std::optional<QString> VersionInfo::value(VersionTranslation table, std::string_view key) const {
    for (const VersionString& s : strings) {
        if (s.table == table && s.key == key)
            return s.value;
    }
    return std::nullopt;
}

std::optional<VersionInfo> parseVersionBlock(std::span<const std::uint8_t> block) {
    // The size is checked before any of the header's fields is read.
    if (block.size() < vb::kHeaderSize ||
        std::memcmp(block.data() + vb::kMagicAt, vb::kMagic, sizeof vb::kMagic) != 0 ||
        le::u16(block, vb::kLayoutVersionAt) != vb::kLayoutVersion ||
        le::u16(block, vb::kReservedAt) != 0)
        return std::nullopt;
    const std::uint32_t length = le::u32(block, vb::kBlockLengthAt);
    // The declared length must cover the header and fit in the buffer; bytes past it are ignored,
    // as only body is parsed.
    if (length < vb::kHeaderSize || length > block.size())
        return std::nullopt;
    const std::span<const std::uint8_t> body = block.first(length);

    VersionInfo info;
    info.fileVersion = versionAt(body, vb::kFileVersionAt);
    info.productVersion = versionAt(body, vb::kProductVersionAt);
    const std::uint16_t translations = le::u16(body, vb::kTranslationCountAt);
    const std::uint16_t strings = le::u16(body, vb::kStringCountAt);

    // The counts come from the header, so a count larger than the bytes allow fails at the first
    // take that runs out.
    Cursor cur(body.subspan(vb::kHeaderSize));
    for (std::uint16_t i = 0; i < translations; ++i) {
        VersionTranslation t;
        if (!cur.take16(t.language) || !cur.take16(t.codePage))
            return std::nullopt;
        info.translations.push_back(t);
    }
    for (std::uint16_t i = 0; i < strings; ++i) {
        VersionString s;
        std::uint16_t keyLength = 0;
        std::uint16_t valueLength = 0;
        std::span<const std::uint8_t> key;
        std::span<const std::uint8_t> value;
        if (!cur.take16(s.table.language) || !cur.take16(s.table.codePage) ||
            !cur.take16(keyLength) || !cur.take16(valueLength) || !cur.take(keyLength, key) ||
            !cur.take(valueLength, value))
            return std::nullopt;
        // The key is kept as raw bytes, undecoded, and compared as such by value().
        s.key.assign(key.begin(), key.end());
        s.value = fromCp1252(QByteArrayView(value.data(), static_cast<qsizetype>(value.size())));
        info.strings.push_back(std::move(s));
    }
    // Leftover bytes after the last string make the whole block malformed.
    if (!cur.atEnd())
        return std::nullopt;
    return info;
}

namespace {

std::optional<VersionInfo> versionBlockOf(std::optional<std::vector<std::uint8_t>> bytes, int err,
                                          int* error) {
    std::optional<VersionInfo> info;
    // A section that was read but does not parse reports ENODATA, not the read's error.
    if (bytes) {
        info = parseVersionBlock(*bytes);
        if (!info)
            err = ENODATA;
    } else if (err == EFBIG) {
        err = ENODATA;  // a section that large holds no block of ours
    }
    // On success *error is 0 whatever err held.
    if (error)
        *error = info ? 0 : err;
    return info;
}

}  // namespace

std::optional<VersionInfo> readVersionBlock(const QString& path, int* error) {
    int err = 0;
    auto bytes = readElfSection(path, vb::kSectionName, vb::kMaxBlockSize, &err);
    return versionBlockOf(std::move(bytes), err, error);
}

std::optional<VersionInfo> readVersionBlock(int fd, int* error) {
    int err = 0;
    auto bytes = readElfSection(fd, vb::kSectionName, vb::kMaxBlockSize, &err);
    return versionBlockOf(std::move(bytes), err, error);
}

}  // namespace kv
