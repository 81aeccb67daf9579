// Configuration transfers with a master: 128 blocks in order, progress block / 8, the state
// at the end, and unplugging in the middle of a transfer.
#include <gtest/gtest.h>

#include "data/dati.h"
#include "link/usb_frame.h"
#include "link/usb_state.h"
#include "link_fixture.h"

using kv::emu::UnitKind;

namespace {

constexpr std::size_t kMasterFlags = MasterOffset::masterFlags;

void setMasterFlags(kv::emu::Unit& unit, std::uint8_t flags) {
    auto status = unit.masterStatus();
    status[kMasterFlags] = flags;
    unit.setMasterStatus(status);
}

// "Config UL"/"Config DL" shows progress 0 at the start and block / 8 after each block but the
// last; then the window is enabled, the origin text shown and "Status UL" with progress 0.
void expectProgressAndEnd(const FakeHost& host, const char* text) {
    std::vector<int> seen;
    int last = -1;
    for (std::size_t i = 0; i < host.calls.size(); ++i) {
        if (host.calls[i].name == "showOperation" && host.calls[i].text == text) {
            seen.push_back(host.calls[i].progress);
            last = static_cast<int>(i);
        }
    }
    std::vector<int> expected{0};
    for (int block = 1; block < kConfigBlockCount; ++block) {
        expected.push_back(block / 8);
    }
    EXPECT_EQ(seen, expected);
    ASSERT_GE(last, 0);
    ASSERT_GT(host.calls.size(), static_cast<std::size_t>(last + 3));
    EXPECT_EQ(host.calls[last + 1].name, "enableForm");
    EXPECT_EQ(host.calls[last + 2].name, "showConfigOrigin");
    EXPECT_EQ(host.calls[last + 3].text, "Status UL");
    EXPECT_EQ(host.calls[last + 3].progress, 0);
}

// The commands from `from` on that move configuration blocks, with their indices.
std::vector<int> blockIndices(const std::vector<Request>& log, int command) {
    std::vector<int> out;
    for (const Request& r : log) {
        if (r.command == command) {
            out.push_back(r.index);
        }
    }
    return out;
}

std::vector<int> allBlocks() {
    std::vector<int> v;
    for (int b = 0; b < kConfigBlockCount; ++b) {
        v.push_back(b);
    }
    return v;
}

}  // namespace

class ConfigTransferTest : public LinkTest {
  protected:
    // Raises a transfer in the second refresh, as the menu command does: window disabled first.
    void requestInRefresh(std::atomic<int>& flag) {
        host_.onMasterRefresh = [&](int n) {
            if (n == 2) {
                host_.enabled = false;
                flag = 1;
                mark_ = unit_->requests().size();
            }
        };
    }
    // Until the transfer has ended and the status loop has read again.
    bool pumpUntilDone(std::atomic<int>& flag) {
        return pumpUntil(
            [&] { return mark_ != 0 && flag == 0 && countSince(mark_, CMD_READ_BLOCK) >= 1; });
    }
    std::size_t mark_ = 0;
};

TEST_F(ConfigTransferTest, UploadReplacesTheImageOnlyWhenTheLastBlockHasArrived) {
    const ConfigBytes before = configPattern(2);
    ConfigImage.bytes = before;
    ConfigOrigin = coFile;
    ConfigModified = 1;
    start(UnitKind::Master);
    unit_->setConfig(configPattern(1));
    setMasterFlags(*unit_, 0x83);  // address 3, chime on
    bool changedEarly = false;
    host_.onCall = [&](const HostCall& c) {
        if (c.text == "Config UL" && ConfigImage.bytes != before) {
            changedEarly = true;
        }
    };
    requestInRefresh(reqConfigUpload);
    ASSERT_TRUE(pumpUntilDone(reqConfigUpload));

    const std::vector<Request> after = requestsSince(mark_);
    EXPECT_EQ(blockIndices(after, CMD_READ_LARGE), allBlocks());
    for (int b = 0; b < kConfigBlockCount; ++b) {
        EXPECT_EQ(after[b].command, CMD_READ_LARGE) << "request " << b;
    }
    EXPECT_FALSE(changedEarly);
    EXPECT_EQ(ConfigImage.bytes, configPattern(1));
    EXPECT_EQ(ConfigOrigin, coMaster);
    EXPECT_EQ(ConfigMasterAddress, 0x83);
    EXPECT_EQ(ConfigModified, 0);
    expectProgressAndEnd(host_, "Config UL");
    const int origin = host_.findName("showConfigOrigin");
    EXPECT_EQ(host_.calls[origin].configOrigin, coMaster);
}

struct DownloadCase {
    const char* name;
    int origin;
    int configFlags;  // ConfigMasterAddress: the master flags byte of the configuration
    std::uint8_t masterFlags;
    int modifiedAfter;
};

void PrintTo(const DownloadCase& c, std::ostream* os) {
    *os << c.name;
}

class DownloadTest : public ConfigTransferTest,
                     public ::testing::WithParamInterface<DownloadCase> {};

TEST_P(DownloadTest, DownloadMovesAllBlocksAndClearsModifiedForTheSameMaster) {
    const DownloadCase& p = GetParam();
    ConfigImage.bytes = configPattern(5);
    ConfigOrigin = p.origin;
    ConfigMasterAddress = p.configFlags;
    ConfigModified = 1;
    start(UnitKind::Master);
    setMasterFlags(*unit_, p.masterFlags);
    requestInRefresh(reqConfigDownload);
    ASSERT_TRUE(pumpUntilDone(reqConfigDownload));

    const std::vector<Request> after = requestsSince(mark_);
    EXPECT_EQ(blockIndices(after, CMD_WRITE_LARGE), allBlocks());
    for (int b = 0; b < kConfigBlockCount; ++b) {
        ASSERT_EQ(after[b].command, CMD_WRITE_LARGE) << "request " << b;
        EXPECT_TRUE(std::equal(after[b].payload.begin(), after[b].payload.end(),
                               ConfigImage.bytes.begin() + b * kConfigBlockSize))
            << "block " << b;
    }
    EXPECT_EQ(unit_->config(), ConfigImage.bytes);
    EXPECT_EQ(ConfigModified, p.modifiedAfter);
    EXPECT_EQ(ConfigOrigin, p.origin);
    expectProgressAndEnd(host_, "Config DL");
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, DownloadTest,
    ::testing::Values(DownloadCase{"SameMasterChimeSwitchedOn", coMaster, 0x03, 0x83, 0},
                      DownloadCase{"SameMasterChimeSwitchedOff", coMaster, 0x83, 0x03, 0},
                      DownloadCase{"SameMasterSameChime", coMaster, 0x05, 0x05, 0},
                      DownloadCase{"AnotherMaster", coMaster, 0x03, 0x84, 1},
                      DownloadCase{"FromFile", coFile, 0x03, 0x03, 1}),
    [](const ::testing::TestParamInfo<DownloadCase>& info) {
        return std::string(info.param.name);
    });

TEST_F(ConfigTransferTest, UnplugDuringUploadKeepsTheImageAndUploadsAgainFromBlockZero) {
    const ConfigBytes before = configPattern(2);
    ConfigImage.bytes = before;
    start(UnitKind::Master);
    unit_->setConfig(configPattern(1));
    requestInRefresh(reqConfigUpload);
    ASSERT_TRUE(pumpUntil([&] { return mark_ != 0 && countSince(mark_, CMD_READ_LARGE) > 20; }));
    device_->unplug();
    ASSERT_TRUE(pumpUntilIcon(csNotConnected));
    EXPECT_TRUE(host_.enabled);
    // Enabled at once: before the icon changes.
    const int enable = host_.findName("enableForm");
    const int icon = host_.find([](const HostCall& c) {
        return c.name == "repaintStatusBar" && c.connection == csNotConnected;
    });
    ASSERT_GE(enable, 0);
    EXPECT_LT(enable, icon);
    EXPECT_EQ(ConfigImage.bytes, before);
    EXPECT_EQ(reqConfigUpload, 1);

    // The master's configuration changes while it is away: the new upload must bring all of it.
    unit_->setConfig(configPattern(3));
    const std::size_t back = requests().size();
    device_->plug();
    ASSERT_TRUE(pumpUntil([&] {
        return reqConfigUpload == 0 &&
               countSince(back + 2 + kConfigBlockCount, CMD_READ_BLOCK) >= 1;
    }));
    const std::vector<Request> after = requestsSince(back);
    ASSERT_GE(after.size(), 2u + kConfigBlockCount);
    EXPECT_TRUE(isRequest(after[0], CMD_IDENTIFY, 0));
    EXPECT_TRUE(isRequest(after[1], CMD_READ_BLOCK, 1));
    EXPECT_EQ(blockIndices(after, CMD_READ_LARGE), allBlocks());
    EXPECT_EQ(ConfigImage.bytes, configPattern(3));
    EXPECT_EQ(ConfigOrigin, coMaster);
}

TEST_F(ConfigTransferTest, UnplugDuringDownloadIsNotRestarted) {
    ConfigImage.bytes = configPattern(4);
    start(UnitKind::Master);
    requestInRefresh(reqConfigDownload);
    ASSERT_TRUE(pumpUntil([&] { return mark_ != 0 && countSince(mark_, CMD_WRITE_LARGE) > 20; }));
    device_->unplug();
    ASSERT_TRUE(pumpUntilIcon(csNotConnected));
    EXPECT_TRUE(host_.enabled);
    EXPECT_EQ(reqConfigDownload, 0);
    // The window is told, once the worker has enabled it and before the icon changes.
    const int told = host_.findName("downloadInterrupted");
    ASSERT_GE(told, 0);
    EXPECT_EQ(host_.count("downloadInterrupted"), 1);
    EXPECT_LT(host_.findName("enableForm"), told);
    EXPECT_LT(told, host_.find([](const HostCall& c) {
        return c.name == "repaintStatusBar" && c.connection == csNotConnected;
    }));

    const std::size_t back = requests().size();
    const int refreshes = host_.masterRefreshes;
    device_->plug();
    ASSERT_TRUE(pumpUntil([&] { return host_.masterRefreshes >= refreshes + 10; }));
    EXPECT_EQ(countSince(back, CMD_WRITE_LARGE), 0u);
}

// A step that fails during a download leaves part of the new configuration in the master: the
// window is told once, after it is enabled again and before the unit is looked for anew. A
// failure of any other work tells it nothing.
struct FailedWorkCase {
    const char* name;
    std::atomic<int>* request;  // the transfer asked for; none: the status loop fails
    kv::emu::Fault fault;
    int count;
    std::uint8_t command;
    int index;
    bool told;
};

void PrintTo(const FailedWorkCase& c, std::ostream* os) {
    *os << c.name;
}

class FailedWorkTest : public ConfigTransferTest,
                       public ::testing::WithParamInterface<FailedWorkCase> {};

TEST_P(FailedWorkTest, OnlyACutDownloadIsToldToTheWindow) {
    const FailedWorkCase& p = GetParam();
    ConfigImage.bytes = configPattern(6);
    start(UnitKind::Master);
    unit_->injectFaultAt(p.fault, p.count, p.command, p.index);
    if (p.request != nullptr) {
        requestInRefresh(*p.request);
    }
    // The first repaint of the status bar showing `connection` from call `from` on (-1: none).
    const auto icon = [&](int connection, int from) {
        const auto shows = [&](const HostCall& c) {
            return c.name == "repaintStatusBar" && c.connection == connection;
        };
        return from < 0 ? -1 : host_.find(shows, std::size_t(from));
    };
    // Identified, failed (searching anew), identified again.
    ASSERT_TRUE(
        pumpUntil([&] { return icon(csConnected, icon(csSearching, icon(csConnected, 0))) >= 0; }));
    const int searching = icon(csSearching, icon(csConnected, 0));
    EXPECT_TRUE(host_.enabled);
    EXPECT_EQ(reqConfigDownload, 0);
    EXPECT_EQ(host_.count("downloadInterrupted"), p.told ? 1 : 0);
    if (p.told) {
        const int told = host_.findName("downloadInterrupted");
        EXPECT_LT(host_.findName("enableForm"), told);
        EXPECT_LT(told, searching);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Failures, FailedWorkTest,
    ::testing::Values(FailedWorkCase{"DownloadGarbledAtBlock64", &reqConfigDownload,
                                     kv::emu::Fault::Garbage, 1, CMD_WRITE_LARGE, 64, true},
                      FailedWorkCase{"DownloadRefusedThriceAtBlock0", &reqConfigDownload,
                                     kv::emu::Fault::Refuse, 3, CMD_WRITE_LARGE, 0, true},
                      FailedWorkCase{"DownloadSilentAtTheLastBlock", &reqConfigDownload,
                                     kv::emu::Fault::Silence, 1, CMD_WRITE_LARGE, 127, true},
                      FailedWorkCase{"UploadGarbledAtBlock64", &reqConfigUpload,
                                     kv::emu::Fault::Garbage, 1, CMD_READ_LARGE, 64, false},
                      FailedWorkCase{"StatusReadGarbled", nullptr, kv::emu::Fault::Garbage, 1,
                                     CMD_READ_BLOCK, -1, false}),
    [](const ::testing::TestParamInfo<FailedWorkCase>& info) {
        return std::string(info.param.name);
    });

TEST_F(ConfigTransferTest, DownloadAskedDuringAKeptUploadRunsWithTheWindowBlocked) {
    ConfigImage.bytes = configPattern(2);
    start(UnitKind::Master);
    unit_->setConfig(configPattern(1));
    requestInRefresh(reqConfigUpload);
    ASSERT_TRUE(pumpUntil([&] { return mark_ != 0 && countSince(mark_, CMD_READ_LARGE) > 20; }));
    device_->unplug();
    ASSERT_TRUE(pumpUntilIcon(csNotConnected));
    ASSERT_TRUE(host_.enabled);
    ASSERT_EQ(reqConfigUpload, 1);

    // The upload runs again with the window enabled; half-way the user chooses Download, which
    // blocks the window. Later the image on the PC changes while the download runs.
    bool asked = false;
    bool enabledDuringDownload = false;
    host_.onCall = [&](const HostCall& c) {
        if (c.text == "Config UL" && c.progress == 8 && !asked) {
            host_.enabled = false;
            reqConfigDownload = 1;
            asked = true;
        }
        if (c.text == "Config DL") {
            enabledDuringDownload = enabledDuringDownload || host_.enabled;
            if (c.progress == 8) {
                ConfigImage.bytes = configPattern(7);
            }
        }
    };
    device_->plug();
    // Until the status loop reads again after the download's last block.
    const auto lastBlock = [&] {
        return host_.find(
            [](const HostCall& c) { return c.text == "Config DL" && c.progress == 15; });
    };
    ASSERT_TRUE(pumpUntil([&] {
        return lastBlock() >= 0 &&
               host_.find([](const HostCall& c) { return c.text == "Status UL"; },
                          std::size_t(lastBlock())) >= 0;
    }));
    EXPECT_EQ(reqConfigUpload, 0);
    EXPECT_EQ(reqConfigDownload, 0);
    EXPECT_FALSE(enabledDuringDownload);
    EXPECT_TRUE(host_.enabled);  // enabled once the download has ended
    // The master got the image as it was when the download began: the one just uploaded.
    EXPECT_EQ(unit_->config(), configPattern(1));
}

// A transfer asked for before the master was identified (an upload kept across a failure, or a
// download chosen while the unit was being identified) waits for a read of page 0, which holds
// the master's address: the address of the first read is that of another master, or zeros.
struct EarlyTransferCase {
    const char* name;
    std::atomic<int>* request;
    bool windowBlocked;  // a request the user has just made; a kept one leaves it enabled
};

void PrintTo(const EarlyTransferCase& c, std::ostream* os) {
    *os << c.name;
}

class EarlyTransferTest : public ConfigTransferTest,
                          public ::testing::WithParamInterface<EarlyTransferCase> {};

TEST_P(EarlyTransferTest, TransferAfterIdentificationWaitsForPageZero) {
    const EarlyTransferCase& p = GetParam();
    ConfigImage.bytes = configPattern(5);
    ConfigOrigin = coMaster;
    ConfigMasterAddress = 0x03;  // the download goes back to the master it came from
    ConfigModified = 1;
    host_.enabled = !p.windowBlocked;
    *p.request = 1;
    start(UnitKind::Master, true, [](kv::emu::Unit& unit) {
        unit.setConfig(configPattern(1));
        setMasterFlags(unit, 0x83);  // address 3, chime on
    });
    const int command = p.request == &reqConfigUpload ? CMD_READ_LARGE : CMD_WRITE_LARGE;
    // Until the transfer has ended: its last call shows the configuration text.
    ASSERT_TRUE(pumpUntil([&] { return host_.findName("showConfigOrigin") >= 0; }));
    EXPECT_EQ(*p.request, 0);
    EXPECT_EQ(countSince(0, command), std::size_t(kConfigBlockCount));
    const std::vector<Request> log = requests();
    std::size_t firstBlock = 0;
    while (log[firstBlock].command != command) {
        ++firstBlock;
    }
    bool pageZeroRead = false;
    for (std::size_t i = 0; i < firstBlock; ++i) {
        pageZeroRead = pageZeroRead || isRequest(log[i], CMD_READ_BLOCK, 0);
    }
    EXPECT_TRUE(pageZeroRead);
    EXPECT_EQ(ConfigMasterAddress & 0x07, 3);
    EXPECT_EQ(ConfigModified, 0);
    EXPECT_TRUE(host_.enabled);
}

INSTANTIATE_TEST_SUITE_P(UploadAndDownload, EarlyTransferTest,
                         ::testing::Values(EarlyTransferCase{"Upload", &reqConfigUpload, false},
                                           EarlyTransferCase{"Download", &reqConfigDownload, true}),
                         [](const ::testing::TestParamInfo<EarlyTransferCase>& info) {
                             return std::string(info.param.name);
                         });
