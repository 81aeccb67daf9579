#include "data/datamodule.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "data/config_origin_display.h"
#include "data/dati.h"
#include "platform/core/regular_file.h"
#include "platform/core/write_all.h"

TDataModule1* DataModule1 = nullptr;

namespace {

void setMaskBits(TZoneMask mask, int first, int last) {
    for (int n = first; n <= last; ++n) {
        maskAssign(mask, n, true);
    }
}

}  // namespace

TDataModule1::TDataModule1() {
    loadDefaults();
}

TDataModule1::~TDataModule1() {
    if (DataModule1 == this)
        DataModule1 = nullptr;
}

void TDataModule1::loadDefaults() {
    // The default comes first, so the configuration text is set whatever the table file does.
    defaultConfig(0);
    LegalTable.fill(0);
    LegalTableId = 0;
    createLegalFileIfMissing();
    readLegalFile();
}

void TDataModule1::defaultConfig(int address) {
    KV_CHECK_BOUNDS(address >= 0 && address < kMasterCount);
    const int a = address;
    ConfigImage.bytes.fill(0);
    for (int u = 0; u < kUnitCount; ++u) {
        for (int k = 0; k < kMaskBits; ++k) {
            maskAssign(recordMask(ConfigImage.keyRecord(u, k), a), k, true);
        }
        maskSetAll(recordMask(ConfigImage.keyRecord(u, kPttLockKey), a));
        setMaskBits(recordMask(ConfigImage.keyRecord(u, kAllEspKey1), a), 12, 23);
        setMaskBits(recordMask(ConfigImage.keyRecord(u, kAllEspKey2), a), 24, 35);
    }
    const std::uint8_t voxPriority[kVoxCount] = {5, 2};
    for (int v = 0; v < kVoxCount; ++v) {
        auto vox = ConfigImage.voxRecord(v);
        maskSetAll(recordMask(vox, a));
        vox[VoxField::priority] = voxPriority[v];
    }
    for (int n = 1; n <= kMsgEventCount; ++n) {
        auto ev = ConfigImage.msgEvent(n);
        maskSetAll(recordMask(ev, a));
        ev[KeyField::msgNumber] = static_cast<std::uint8_t>(n);
    }
    ConfigOrigin = coDefault;
    ConfigModified = 0;
    DefaultMasterAddress = a;
    showConfigOrigin();
}

std::uint32_t TDataModule1::bcdToSeconds(std::span<const std::uint8_t, kBcdDateTimeSize> t) {
    const std::uint8_t secondByte = t[BcdField::second];
    const int second = bcdValueMasked(secondByte, 3);
    if (second > 59 || (secondByte & 0x0F) > 9) {
        return 0;
    }
    const int minute = bcdValueMasked(t[BcdField::minute], 3);
    const int hour = bcdValueMasked(t[BcdField::hour], 2);
    const int day = bcdValueMasked(t[BcdField::day], 2);
    const int month = bcdValueMasked(t[BcdField::month], 1);
    const int year = bcdValueMasked(t[BcdField::year], 4);

    std::uint64_t days = year == 0 ? 0 : 365ull * year + (year - 1) / 4 + 1;
    // A month byte above 12 (tens bit and a units nibble up to 15) counts the whole year and
    // never reads past the table.
    for (int m = 1; m < month && m <= 12; ++m) {
        days += MonthDays[m - 1];
    }
    days += day;
    if (month > 2 && year % 4 == 0) {
        days += 1;
    }
    const std::uint64_t total = days * 86400 + hour * 3600ull + minute * 60ull + second;
    return static_cast<std::uint32_t>(total);
}

TLegalTable TDataModule1::builtInLegalTable() {
    TLegalTable table;
    for (int i = 0; i < kLegalSwitchCount; ++i) {
        const TLegalDate& d = DefaultLegalDates[i];
        TBcdDateTime t{};
        t[BcdField::year] = d[0];
        t[BcdField::month] = d[1];
        t[BcdField::day] = d[2];
        t[BcdField::hour] = d[3];
        writeLe32(table.bytes, LegalOffset::switchTimes + 4 * static_cast<std::size_t>(i),
                  bcdToSeconds(t));
    }
    table.bytes[LegalOffset::idC] = kDefaultLegalIdC;
    table.bytes[LegalOffset::idB] = kDefaultLegalIdB;
    table.bytes[LegalOffset::idA] = kDefaultLegalIdA;
    return table;
}

void TDataModule1::defaultLegalTable() {
    DefaultLegal = builtInLegalTable();
}

void TDataModule1::createLegalFileIfMissing() {
    struct stat st {};
    if (::lstat(kLegalFileName, &st) == 0 || errno != ENOENT) {
        return;  // something of that name exists (or cannot be seen): never touch it
    }
    defaultLegalTable();
    // Exclusive create: a file that appeared meanwhile is left alone.
    const int fd = ::open(kLegalFileName, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        return;
    }
    const bool written = kv::writeAll(fd, DefaultLegal.bytes.data(), DefaultLegal.bytes.size());
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        // A short table would be read and sent as it is at every start: drop what we made so
        // the next start builds it again.
        ::unlink(kLegalFileName);
    }
}

void TDataModule1::readLegalFile() {
    // Opened for reading and writing, so a read-only file gives no table. Only a regular file is
    // read, never more than the buffer holds.
    const kv::FileBytes read =
        kv::readRegularFile(QString::fromLatin1(kLegalFileName), kLegalTableBufferSize,
                            kv::Overlong::ReadStart, {.readWrite = true});
    if (!read.result) {
        return;
    }
    std::array<std::uint8_t, kLegalTableBufferSize> buffer{};
    std::copy(read.bytes.begin(), read.bytes.end(), buffer.begin());
    LegalTable = buffer;
    LegalTableId = legalTableIdOf(LegalTable);
}
