/*
 * Each test starts and ends with reset data and link state, and teardown shuts the link down
 * before checking that every recorded host call ran on the main thread. `start` builds the
 * emulated unit, its in-process device and the worker bound to the fake host.
 */
#include "link_fixture.h"

#include "data/dati.h"
#include "link/usb_state.h"

void LinkTest::SetUp() {
    resetDataState();
    resetLinkState();
}

void LinkTest::TearDown() {
    EXPECT_TRUE(shutdownLink());
    for (const HostCall& c : host_.calls) {
        EXPECT_TRUE(c.onMainThread) << c.name << " ran off the main thread";
    }
    resetDataState();
    resetLinkState();
}

void LinkTest::start(kv::emu::UnitKind kind, bool pluggedIn,
                     const std::function<void(kv::emu::Unit&)>& prepare) {
    unit_ = std::make_unique<kv::emu::Unit>(kind);
    if (prepare) {
        prepare(*unit_);
    }
    device_ = std::make_unique<kv::emu::InProcessDevice>(*unit_, pluggedIn);
    // The lambda reads `unit_` at each call, so a test that replaces the unit gets counts from the
    // new one.
    host_.requestCount = [this] { return unit_->requests().size(); };
    ThreadUsb = new TThreadUsb(true, host_);
}

std::vector<Request> LinkTest::requestsSince(std::size_t from) const {
    std::vector<Request> all = requests();
    // A start past the end, such as 5 with 3 requests, gives an empty list instead of an invalid
    // iterator range.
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
