// libFuzzer target for the version block reader. Each input is read twice: as a version block
// itself, and as an executable file whose version section holds one. Checks: a block accepted
// is rebuilt, field by field, into exactly the bytes its length covers (nothing is taken from
// outside them and nothing inside them is skipped); a block read from a file is such a block
// found among the file's bytes; a readable file that gives no block says why (no executable of
// ours, or no block in it).
#include <QString>
#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "fuzz_support.h"
#include "platform/core/text_file.h"
#include "platform/core/version_block.h"
#include "platform/core/version_block_format.h"

using fuzz::check;
namespace vb = kv::version_block;

namespace {

void put16(std::vector<std::uint8_t>& out, std::size_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

// The block that holds exactly these values.
std::vector<std::uint8_t> rebuild(const kv::VersionInfo& info) {
    std::vector<std::uint8_t> out(std::begin(vb::kMagic), std::end(vb::kMagic));
    put16(out, vb::kLayoutVersion);
    put16(out, info.translations.size());
    put16(out, info.strings.size());
    put16(out, 0);
    put16(out, 0);  // the length, set below
    put16(out, 0);
    for (std::uint16_t v : info.fileVersion)
        put16(out, v);
    for (std::uint16_t v : info.productVersion)
        put16(out, v);
    for (const kv::VersionTranslation& t : info.translations) {
        put16(out, t.language);
        put16(out, t.codePage);
    }
    for (const kv::VersionString& s : info.strings) {
        const QByteArray value = kv::toCp1252(s.value);
        put16(out, s.table.language);
        put16(out, s.table.codePage);
        put16(out, s.key.size());
        put16(out, std::size_t(value.size()));
        out.insert(out.end(), s.key.begin(), s.key.end());
        out.insert(out.end(), value.begin(), value.end());
    }
    const std::size_t length = out.size();
    for (std::size_t i = 0; i < 4; ++i)
        out[vb::kBlockLengthAt + i] = static_cast<std::uint8_t>(length >> (8 * i));
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> input(data, size);
    if (const std::optional<kv::VersionInfo> info = kv::parseVersionBlock(input)) {
        const std::vector<std::uint8_t> block = rebuild(*info);
        check(block.size() <= size && std::equal(block.begin(), block.end(), data));
    }

    const std::filesystem::path path = fuzz::privateFolder() / "program";
    fuzz::writeFile(path, data, size);
    int error = -1;
    const std::optional<kv::VersionInfo> info =
        kv::readVersionBlock(QString::fromStdString(path.string()), &error);
    if (info) {
        check(error == 0);
        const std::vector<std::uint8_t> block = rebuild(*info);
        check(std::search(input.begin(), input.end(), block.begin(), block.end()) != input.end());
    } else {
        check(error == ENOEXEC || error == ENODATA);
    }
    return 0;
}
