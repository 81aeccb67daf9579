#include "link_fixture.h"

#include "data/dati.h"
#include "link/usb_io.h"
#include "link/usb_state.h"

namespace {

void resetLinkGlobals() {
    for (std::atomic<int>* v :
         {&ConnectionState, &UsbPage, &UsbPageCounter, &UsbBlock, &UsbRetries, &UsbProgress,
          &FirstStatusAfterConnect, &reqMasterWrite, &reqMasterClockWrite, &reqConfigDownload,
          &reqConfigUpload, &reqPlayerWrite, &reqLegalTableSend, &ConfigOrigin, &ConfigModified,
          &ConfigMasterAddress}) {
        *v = 0;
    }
    UsbStep = LinkState::WritePage;
    UsbOperation = LinkOperation::None;
    MasterStatus = {};
    PlayerStatus = {};
    ConfigImage = {};
    LegalTable = {};
}

}  // namespace

void LinkTest::SetUp() {
    resetLinkGlobals();
}

void LinkTest::TearDown() {
    EXPECT_TRUE(shutdownLink());
    for (const HostCall& c : host_.calls) {
        EXPECT_TRUE(c.onMainThread) << c.name << " ran off the main thread";
    }
}

void LinkTest::start(kv::emu::UnitKind kind, bool pluggedIn,
                     const std::function<void(kv::emu::Unit&)>& prepare) {
    unit_ = std::make_unique<kv::emu::Unit>(kind);
    if (prepare) {
        prepare(*unit_);
    }
    device_ = std::make_unique<kv::emu::InProcessDevice>(*unit_, pluggedIn);
    host_.requestCount = [this] { return unit_->requests().size(); };
    ThreadUsb = new TThreadUsb(true, host_);
}

std::vector<Request> LinkTest::requestsSince(std::size_t from) const {
    std::vector<Request> all = requests();
    if (from >= all.size()) {
        return {};
    }
    return {all.begin() + static_cast<std::ptrdiff_t>(from), all.end()};
}

std::size_t LinkTest::countSince(std::size_t from, int command) const {
    std::size_t n = 0;
    for (const Request& r : requestsSince(from)) {
        n += r.command == command;
    }
    return n;
}
