// An R4720 master or a VRAX4720 player as the manager sees it over USB: the protocol engine
// (Unit) and a fake FTDI device in this process (InProcessDevice). A test tool: it shares no code
// with the manager's link, so that it catches the link's faults instead of repeating them.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "platform/core/device/device_backend.h"

namespace kv::emu {

enum class UnitKind { Master, Player };

// Faults for the next replies, consumed one per request in the order injected. Refuse, Silence
// and Unplug leave the request unserved; Echo delays the reply behind an echo of the request; the
// others spoil the reply after the unit has served it (a write is stored even though its
// acknowledgement arrives spoiled).
enum class Fault {
    Refuse,      // reply C0 FF <idx>
    Garbage,     // a few random bytes not starting with C0
    CutShort,    // only the first part of the reply
    Oversized,   // the reply plus extra bytes (more than 2L+4 in all)
    WrongEcho,   // byte 1 not the command
    WrongIndex,  // byte 2 not the index
    Silence,     // no reply at all
    Echo,        // first the plain echo C0 <cmd> <idx>; the reply follows once it has been read
    Unplug       // no reply: the unit is pulled out as the request arrives
};

constexpr std::size_t kPageSize = 64;           // a master status page, the player block
constexpr std::size_t kMasterStatusSize = 128;  // two pages
constexpr std::size_t kBlockSize = 256;         // a configuration block, the summer-time table
constexpr std::size_t kConfigBlocks = 128;
constexpr std::size_t kConfigSize = kBlockSize * kConfigBlocks;

// The protocol engine. Thread-safe: every call takes one mutex.
class Unit {
  public:
    explicit Unit(UnitKind kind);
    ~Unit();
    Unit(const Unit&) = delete;
    Unit& operator=(const Unit&) = delete;
    UnitKind kind() const;

    // One request as one driver write carries it -> the reply bytes (empty: no reply). Bytes
    // without a start byte get no reply; a request the unit cannot serve (unknown command, index
    // out of range, payload of the wrong length, bad stuffing, trailing bytes, a configuration
    // block asked of a player) is refused with C0 FF and its index, and changes nothing.
    // A player takes from a written block only the command bits and their arguments: it serves
    // bits 0 (set clock), 1 and 4 (play, when the message is on the card), 2 (stop) and 3 (take
    // legalFlag bit 0), then clears them in its own block.
    std::vector<std::uint8_t> handle(std::span<const std::uint8_t> request);
    // The same as the unit sends it: `now` at once, `afterRead` once the client has taken `now`
    // (only an echoed request has that second part; handle gives `now` alone).
    struct Reply {
        std::vector<std::uint8_t> now;
        std::vector<std::uint8_t> afterRead;
        bool unplug = false;  // Fault::Unplug: whoever carries the line pulls the unit out
    };
    Reply respond(std::span<const std::uint8_t> request);
    void injectFault(Fault fault, int count = 1);
    // A fault that waits for its request: the next `count` requests with this command (and this
    // index; -1 any) get it, whatever other requests come between. It goes before the faults of
    // injectFault for the requests it matches.
    void injectFaultAt(Fault fault, int count, std::uint8_t command, int index = -1);
    void clearFaults();

    // State, copied under the lock.
    std::array<std::uint8_t, kMasterStatusSize> masterStatus() const;
    void setMasterStatus(const std::array<std::uint8_t, kMasterStatusSize>& status);
    std::array<std::uint8_t, kConfigSize> config() const;
    void setConfig(const std::array<std::uint8_t, kConfigSize>& config);
    std::array<std::uint8_t, kPageSize> playerStatus() const;
    void setPlayerStatus(const std::array<std::uint8_t, kPageSize>& status);
    // The last summer-time table the player received (zeros before the first one).
    std::array<std::uint8_t, kBlockSize> legalTable() const;

    // Unstuffed log of the requests that arrived (malformed ones too, with what could be read;
    // index -1 when none could). It keeps the latest 20000.
    struct Request {
        std::uint8_t command;
        int index;
        std::vector<std::uint8_t> payload;
    };
    std::vector<Request> requests() const;
    void clearRequests();

    // The running clock: r4720-sim calls it once a second. A message being played ends after a
    // few seconds of it.
    void advanceClock(int seconds);

  private:
    struct State;
    mutable std::mutex mutex_;
    std::unique_ptr<State> state_;
    UnitKind kind_;
};

// Plugs a Unit into FT_Open of this process (kv::setDeviceOpener); the destructor restores the
// default choice of device.
class InProcessDevice {
  public:
    explicit InProcessDevice(Unit& unit, bool pluggedIn = true);
    ~InProcessDevice();
    InProcessDevice(const InProcessDevice&) = delete;
    InProcessDevice& operator=(const InProcessDevice&) = delete;

    void plug();    // FT_Open succeeds again
    void unplug();  // FT_Open fails; open handles fail purge, status, read and write
    // A reply shows in the receive queue this long after its request was written (default 0).
    void setReplyDelay(std::chrono::milliseconds delay);
    // The handle FT_Open gets (nullptr while unplugged), for tests that drive it directly.
    std::unique_ptr<DeviceBackend> open();

    struct Shared;  // state shared with the open handles

  private:
    std::shared_ptr<Shared> shared_;
};

}  // namespace kv::emu
