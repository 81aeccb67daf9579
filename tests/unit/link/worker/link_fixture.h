// The link under test: an emulated unit plugged into FT_Open in this process, the worker and a
// fake main window, driven by a Qt event loop that the test pumps.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "emulator.h"
#include "fake_host.h"
#include "link/thread_usb.h"
#include "support/event_pump.h"

using kv::test::pumpUntil;

using Request = kv::emu::Unit::Request;
using ConfigBytes = std::array<std::uint8_t, kConfigImageSize>;

// A configuration with every byte value, escapes included, and no two blocks alike.
inline ConfigBytes configPattern(int seed) {
    ConfigBytes b{};
    for (std::size_t i = 0; i < b.size(); ++i) {
        b[i] = static_cast<std::uint8_t>(i * 7 + i / kConfigBlockSize + seed * 31);
    }
    return b;
}

inline bool isRequest(const Request& r, int command, int index) {
    return r.command == command && r.index == index;
}

class LinkTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Creates the unit, plugs it in (or not) and constructs the worker as the main window does.
    // `prepare` runs on the unit before the worker exists (faults for the first requests).
    void start(kv::emu::UnitKind kind, bool pluggedIn = true,
               const std::function<void(kv::emu::Unit&)>& prepare = {});

    // Pumps until the status bar has been repainted showing `connection`.
    bool pumpUntilIcon(int connection) {
        return pumpUntil([&] {
            return host_.find([&](const HostCall& c) {
                return c.name == "repaintStatusBar" && c.connection == connection;
            }) >= 0;
        });
    }

    std::vector<Request> requests() const { return unit_->requests(); }
    std::vector<Request> requestsSince(std::size_t from) const;
    // Requests of `command` among those from `from` on.
    std::size_t countSince(std::size_t from, int command) const;
    bool pumpUntilRequests(std::size_t from, int command, std::size_t n) {
        return pumpUntil([&] { return countSince(from, command) >= n; });
    }

    std::unique_ptr<kv::emu::Unit> unit_;
    std::unique_ptr<kv::emu::InProcessDevice> device_;
    FakeHost host_;
};
