// libFuzzer target for the summer-time table file LEGAL.BIN as the data module reads it at start.
// The input is the file; an empty input stands for no file at all. Checks: the table holds the
// file's first 300 bytes and zeros after a shorter file; its ID comes from bytes 253 to 255
// (zero where the file is shorter); an existing file is never changed; a missing one is created
// with the built-in table, which is then what was read; the configuration is the default of
// master 0 whatever the file holds.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <vector>

#include "data/datamodule.h"
#include "data/dati.h"
#include "fuzz_support.h"

using fuzz::check;

namespace {

std::uint8_t byteAt(const std::vector<std::uint8_t>& file, std::size_t at) {
    return at < file.size() ? file[at] : 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzz::InPrivateFolder inFolder;
    // The default configuration as a first start builds it, to compare with.
    static const TConfigImage defaults = [] {
        std::error_code ignored;
        std::filesystem::remove(kLegalFileName, ignored);
        TDataModule1 module;
        return ConfigImage;
    }();

    std::error_code ignored;
    std::filesystem::remove(kLegalFileName, ignored);
    if (size > 0)
        fuzz::writeFile(kLegalFileName, data, size);
    LegalTable.fill(0xA5);
    LegalTableId = 0xA5A5A5A5u;
    ConfigImage.bytes.fill(0x5A);

    TDataModule1 module;

    const std::vector<std::uint8_t> file = fuzz::readFile(kLegalFileName);
    if (size > 0) {
        check(file == std::vector<std::uint8_t>(data, data + size));
    } else {
        check(file.size() == kLegalTableSize);
        check(std::equal(file.begin(), file.end(), module.DefaultLegal.bytes.begin()));
    }
    for (std::size_t i = 0; i < LegalTable.size(); ++i)
        check(LegalTable[i] == byteAt(file, i));
    check(LegalTableId ==
          (std::uint32_t(byteAt(file, 255)) << 24 | std::uint32_t(byteAt(file, 254)) << 16 |
           std::uint32_t(byteAt(file, 253)) << 8));
    check(ConfigImage.bytes == defaults.bytes);
    return 0;
}
