// Builds small little-endian ELF32/ELF64 files in memory for the section reader's tests, and
// lets a test overwrite any header field afterwards.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace kvtest {

// Keeps the file bytes and where the section table starts; each setter writes at the fixed ELF
// header or section header offset for the layout chosen by is64, so is64 must match the bytes
// before any setter is called.
struct ElfImage {
    bool is64 = true;
    std::vector<std::uint8_t> bytes;
    std::size_t tableOffset = 0;  // first section header; 0 is the null section, 1 the names

    // Writes the low width bytes of value, least significant first; bytes.at throws
    // std::out_of_range if the field runs past the end, so a setter never grows the file. For
    // example put(60, 3, 2) writes 03 then 00 at 60 and 61.
    void put(std::size_t at, std::uint64_t value, std::size_t width) {
        for (std::size_t i = 0; i < width; ++i)
            bytes.at(at + i) = static_cast<std::uint8_t>(value >> (8 * i));
    }
    std::size_t wordWidth() const { return is64 ? 8 : 4; }
    // A section header is 64 bytes in ELF64 and 40 in ELF32.
    std::size_t entrySize() const { return is64 ? 64 : 40; }
    std::size_t entry(std::size_t i) const { return tableOffset + i * entrySize(); }

    // ELF header fields.
    void setClass(std::uint8_t c) { bytes.at(4) = c; }
    void setData(std::uint8_t d) { bytes.at(5) = d; }
    // e_shoff sits at 40 as 8 bytes in ELF64 and at 32 as 4 bytes in ELF32.
    void setShoff(std::uint64_t v) { put(is64 ? 40 : 32, v, wordWidth()); }
    void setShentsize(std::uint16_t v) { put(is64 ? 58 : 46, v, 2); }
    void setShnum(std::uint16_t v) { put(is64 ? 60 : 48, v, 2); }
    void setShstrndx(std::uint16_t v) { put(is64 ? 62 : 50, v, 2); }
    // Section header fields of section i.
    void setName(std::size_t i, std::uint32_t v) { put(entry(i), v, 4); }
    void setType(std::size_t i, std::uint32_t v) { put(entry(i) + 4, v, 4); }
    void setOffset(std::size_t i, std::uint64_t v) {
        put(entry(i) + (is64 ? 24 : 16), v, wordWidth());
    }
    void setSize(std::size_t i, std::uint64_t v) { put(entry(i) + sizeAt(), v, wordWidth()); }
    // Reads sh_size back from its most significant byte down, the inverse of setSize, so it
    // reflects any later override of a size.
    std::uint64_t size(std::size_t i) const {
        std::uint64_t v = 0;
        for (std::size_t b = wordWidth(); b-- > 0;)
            v = (v << 8) | bytes.at(entry(i) + sizeAt() + b);
        return v;
    }
    // Offset of sh_size within a section header.
    std::size_t sizeAt() const { return is64 ? 32 : 20; }
};

// Sections: the null section, ".shstrtab" (index 1), then `sections` in order (index 2, ...).
// Data follows the header, the section table ends the file.
inline ElfImage makeElf(
    bool is64, const std::vector<std::pair<std::string, std::vector<std::uint8_t>>>& sections) {
    ElfImage img;
    img.is64 = is64;
    const std::size_t headerSize = is64 ? 64 : 52;
    // The header starts zeroed, so every e_ident byte after the seven set below, and every header
    // field not set here, is 0.
    img.bytes.assign(headerSize, 0);
    // Magic, then class 2 for 64-bit or 1 for 32-bit, data 1 for little-endian, and version 1.
    const std::uint8_t ident[] = {0x7F, 'E', 'L', 'F', std::uint8_t(is64 ? 2 : 1), 1, 1};
    for (std::size_t i = 0; i < sizeof ident; ++i)
        img.bytes[i] = ident[i];
    img.put(16, 2, 2);              // ET_EXEC
    img.put(18, is64 ? 62 : 3, 2);  // x86-64 / i386
    img.put(20, 1, 4);              // EV_CURRENT
    // e_ehsize, at 52 in ELF64 and 40 in ELF32.
    img.put(is64 ? 52 : 40, headerSize, 2);

    // The string table opens with a NUL so offset 0 is the empty name used by the null section.
    std::vector<std::uint8_t> names{0};
    // Returns where the name starts: ".shstrtab" lands at 1 and the next name at 11 (1 plus 9
    // characters plus NUL). A name given twice is stored twice.
    auto addName = [&](const std::string& n) {
        const auto at = static_cast<std::uint32_t>(names.size());
        names.insert(names.end(), n.begin(), n.end());
        names.push_back(0);
        return at;
    };
    struct Placed {
        std::uint32_t name, type;
        std::uint64_t offset, size;
    };
    // Entry 0 is the null section, all zero.
    std::vector<Placed> placed{{0, 0, 0, 0}};
    const std::uint32_t namesName = addName(".shstrtab");
    std::vector<std::uint32_t> nameAt;
    for (const auto& s : sections)
        nameAt.push_back(addName(s.first));

    // The string table lies right after the header, at 64 or 52; the sections follow back to back
    // with no alignment padding.
    placed.push_back({namesName, 3, img.bytes.size(), names.size()});  // SHT_STRTAB
    img.bytes.insert(img.bytes.end(), names.begin(), names.end());
    for (std::size_t i = 0; i < sections.size(); ++i) {
        placed.push_back({nameAt[i], 1, img.bytes.size(), sections[i].second.size()});  // PROGBITS
        img.bytes.insert(img.bytes.end(), sections[i].second.begin(), sections[i].second.end());
    }
    img.tableOffset = img.bytes.size();
    // Zero fill leaves every section header field not set below at 0.
    img.bytes.resize(img.bytes.size() + placed.size() * img.entrySize(), 0);
    for (std::size_t i = 0; i < placed.size(); ++i) {
        img.setName(i, placed[i].name);
        img.setType(i, placed[i].type);
        img.setOffset(i, placed[i].offset);
        img.setSize(i, placed[i].size);
    }
    img.setShoff(img.tableOffset);
    img.setShentsize(static_cast<std::uint16_t>(img.entrySize()));
    // The count is the given sections plus two; the casts truncate above 65535.
    img.setShnum(static_cast<std::uint16_t>(placed.size()));
    img.setShstrndx(1);
    return img;
}

}  // namespace kvtest
