/*
 * Simulates one master or player unit that answers wire requests. respond parses a request, logs
 * it and picks a fault: an armed one matching the command and index first, otherwise the next
 * queued one. It then serves the request through State, which reads and writes the master status,
 * configuration, player status and legal table images, and finally spoils the reply as the fault
 * says. Every public method takes the unit's mutex, so calls from different threads are
 * serialised. advanceClock moves the stored clock and ends simulated playback.
 */
#include <algorithm>
#include <deque>
#include <optional>
#include <random>

#include "bcd_clock.h"
#include "emulator.h"
#include "installation.h"
#include "wire.h"

namespace kv::emu {
namespace {

// The log keeps the latest requests only, so that a long-running simulator stays small.
constexpr std::size_t kMaxLogged = 20000;
// How long a message plays before the player reports it finished.
constexpr int kPlaySeconds = 8;
constexpr std::uint8_t kWrongEchoBit = 0x10;

std::tm localNow() {
    const std::time_t t = std::time(nullptr);
    std::tm now{};
    // localtime_r fills a caller-owned tm instead of a shared static buffer.
    localtime_r(&t, &now);
    return now;
}

// A request as far as it could be read.
struct Parsed {
    bool hasStart = false;
    std::uint8_t command = 0;
    int index = -1;
    std::vector<std::uint8_t> payload;
    bool wellFormed = false;
};

// Fills fields only as far as the frame goes: the start byte, then the command, the stuffed index
// and the command's payload. wellFormed is set only if every input byte was used, so a trailing
// extra byte or a broken escape leaves it false.
Parsed parse(std::span<const std::uint8_t> in) {
    Parsed p;
    if (in.empty() || in[wire::kStartAt] != wire::kStart)
        return p;
    p.hasStart = true;
    if (in.size() <= wire::kCommandAt)
        return p;
    p.command = in[wire::kCommandAt];
    std::size_t pos = wire::kIndexAt;
    const auto index = wire::takeStuffed(in, pos);
    if (!index)
        return p;
    p.index = *index;
    const std::size_t length = wire::requestPayloadLength(p.command);
    while (p.payload.size() < length) {
        const auto b = wire::takeStuffed(in, pos);
        if (!b)
            return p;
        p.payload.push_back(*b);
    }
    p.wellFormed = pos == in.size();
    return p;
}

std::vector<std::uint8_t> header(std::uint8_t code, int index) {
    // A negative index, meaning parse never reached it, is sent as 0.
    return {wire::kStart, code, static_cast<std::uint8_t>(index < 0 ? 0 : index)};
}

}  // namespace

// Holds all unit state behind the Unit mutex. The fixed seed makes the garbage replies repeat from
// run to run.
struct Unit::State {
    std::array<std::uint8_t, kMasterStatusSize> masterImage{};
    std::array<std::uint8_t, kConfigSize> config{};
    std::array<std::uint8_t, kPageSize> playerImage{};
    std::array<std::uint8_t, kBlockSize> legal{};
    std::deque<Fault> faults;
    // count drops on each matching request and the entry is removed at zero; index -1 matches any
    // index.
    struct ArmedFault {
        Fault fault;
        int count;
        std::uint8_t command;
        int index;
    };
    std::deque<ArmedFault> armed;
    std::deque<Request> log;
    std::minstd_rand random{4720};
    int playSecondsLeft = 0;

    std::vector<std::uint8_t> serve(UnitKind kind, const Parsed& p);
    std::vector<std::uint8_t> serveMaster(const Parsed& p);
    std::vector<std::uint8_t> servePlayer(const Parsed& p);
    void playerWrite(std::span<const std::uint8_t> block);
    std::vector<std::uint8_t> garbage();
};

std::vector<std::uint8_t> Unit::State::serve(UnitKind kind, const Parsed& p) {
    if (!p.hasStart)
        return {};  // not a frame: nothing to answer
    // A framed request that is short, badly escaped or too long is refused, echoing whatever index
    // was read.
    if (!p.wellFormed)
        return header(wire::kRefused, p.index);
    return kind == UnitKind::Master ? serveMaster(p) : servePlayer(p);
}

std::vector<std::uint8_t> Unit::State::serveMaster(const Parsed& p) {
    // Byte offset of the indexed page or block, index times its length, so index 1 starts one
    // length in; p.index is never negative here because a well-formed frame always has its index.
    const auto at = [&](std::size_t length) { return std::size_t(p.index) * length; };
    switch (p.command) {
        case wire::kIdentify:
            if (p.index == 0)
                return header(wire::kIsMaster, 0);
            break;
        case wire::kReadPage:
            // Only page indices 0 and 1 are served; any other index falls through to a refusal.
            if (p.index <= 1) {
                auto reply = header(p.command, p.index);
                wire::appendStuffed(reply,
                                    std::span(masterImage).subspan(at(kPageSize), kPageSize));
                return reply;
            }
            break;
        case wire::kWritePage:
            if (p.index <= 1) {
                std::copy(p.payload.begin(), p.payload.end(), masterImage.begin() + at(kPageSize));
                return header(p.command, p.index);
            }
            break;
        case wire::kReadBlock:
            // Block indices below kConfigBlocks address the configuration image; others are
            // refused.
            if (std::size_t(p.index) < kConfigBlocks) {
                auto reply = header(p.command, p.index);
                wire::appendStuffed(reply, std::span(config).subspan(at(kBlockSize), kBlockSize));
                return reply;
            }
            break;
        case wire::kWriteBlock:
            if (std::size_t(p.index) < kConfigBlocks) {
                std::copy(p.payload.begin(), p.payload.end(), config.begin() + at(kBlockSize));
                return header(p.command, p.index);
            }
            break;
        default:
            break;
    }
    return header(wire::kRefused, p.index);
}

std::vector<std::uint8_t> Unit::State::servePlayer(const Parsed& p) {
    // A player answers only index 0, and refuses any other index before looking at the command.
    if (p.index != 0)
        return header(wire::kRefused, p.index);
    switch (p.command) {
        case wire::kIdentify:
            return header(wire::kIsPlayer, 0);
        case wire::kReadPage: {
            auto reply = header(p.command, 0);
            wire::appendStuffed(reply, playerImage);
            return reply;
        }
        case wire::kWritePage:
            playerWrite(p.payload);
            return header(p.command, 0);
        case wire::kWriteBlock:
            // The written block becomes the legal table, and three of its bytes are mirrored into
            // the player status at kLegalTableId, so a later page read shows them.
            std::copy(p.payload.begin(), p.payload.end(), legal.begin());
            playerImage[player::kLegalTableId + 0] = legal[kTableIdA];
            playerImage[player::kLegalTableId + 1] = legal[kTableIdB];
            playerImage[player::kLegalTableId + 2] = legal[kTableIdC];
            return header(p.command, 0);
        default:
            return header(wire::kRefused, 0);  // a player holds no configuration blocks
    }
}

// The player takes from a written block only what the manager commands: its own state (clock,
// card, map, release, table ID) stays its own, and it clears the command bits it served.
void Unit::State::playerWrite(std::span<const std::uint8_t> block) {
    using namespace player;
    const std::uint8_t commands = block[kCommands];
    // The manager's request fields, from the set-clock bytes through the message number, are
    // copied as given; the command bits then decide what changes in the player's own state.
    std::copy(block.begin() + kSetClock, block.begin() + kPlayMessage + 1,
              playerImage.begin() + kSetClock);
    if (commands & kSetClockCommand) {
        std::copy_n(block.begin() + kSetClock, kBcdClockSize, playerImage.begin() + kClock);
        playerImage[kClockExtra] = block[kSetClockExtra];
    }
    if (commands & kLegalFlagCommand)
        playerImage[kLegalFlag] =
            static_cast<std::uint8_t>((playerImage[kLegalFlag] & ~1u) | (block[kLegalFlag] & 1u));
    if (commands & kStopCommand) {
        playerImage[kSdState] &= static_cast<std::uint8_t>(~kSdPlaying);
        playSecondsLeft = 0;
    }
    if (commands & (kPlayHeadphoneCommand | kPlayChannelsCommand)) {
        const int message = block[kPlayMessage];
        const bool card =
            (playerImage[kSdState] & (kSdInserted | kSdHasFolder)) == (kSdInserted | kSdHasFolder);
        // Messages 1..128 map to one bit each; message 10 is bit 1 of map byte 1.
        const bool onCard =
            message >= 1 && message <= 128 &&
            (playerImage[kMessageMap + (message - 1) / 8] >> ((message - 1) % 8)) & 1;
        // Playback starts only when the card is inserted, has its folder and holds the message;
        // otherwise the play command is cleared without effect.
        if (card && onCard) {
            playerImage[kSdState] |= kSdPlaying;
            playSecondsLeft = kPlaySeconds;
        }
    }
    // Served command bits are cleared and any other bits stay as written.
    playerImage[kCommands] = static_cast<std::uint8_t>(commands & ~kServedCommands);
}

std::vector<std::uint8_t> Unit::State::garbage() {
    // Produces 2 to 6 random bytes; a leading start byte is replaced by a fixed value.
    std::uniform_int_distribution<int> length(2, 6), byte(0, 255);
    std::vector<std::uint8_t> out(std::size_t(length(random)));
    for (auto& b : out)
        b = static_cast<std::uint8_t>(byte(random));
    if (out[0] == wire::kStart)
        out[0] = 0x3C;
    return out;
}

// The images start from liveMasterStatus, liveConfig and livePlayerStatus, the two status images
// built for the current local time.
Unit::Unit(UnitKind kind) : state_(std::make_unique<State>()), kind_(kind) {
    const std::tm now = localNow();
    state_->masterImage = liveMasterStatus(now);
    state_->config = liveConfig();
    state_->playerImage = livePlayerStatus(now);
}

Unit::~Unit() = default;

UnitKind Unit::kind() const {
    return kind_;
}

std::vector<std::uint8_t> Unit::handle(std::span<const std::uint8_t> request) {
    // Returns only the now part of the reply.
    return respond(request).now;
}

Unit::Reply Unit::respond(std::span<const std::uint8_t> request) {
    std::lock_guard lock(mutex_);
    State& s = *state_;
    const Parsed p = parse(request);
    // Every request is logged, even an unparsed one, with whatever fields parse read; once
    // kMaxLogged is reached the oldest entry is dropped.
    if (s.log.size() >= kMaxLogged)
        s.log.pop_front();
    s.log.push_back({p.command, p.index, p.payload});

    std::optional<Fault> fault;
    // The first armed fault matching the command and index takes priority; the queue is used only
    // when none matches.
    const auto armed = std::find_if(s.armed.begin(), s.armed.end(), [&](const auto& a) {
        return a.command == p.command && (a.index < 0 || a.index == p.index);
    });
    if (armed != s.armed.end()) {
        fault = armed->fault;
        if (--armed->count == 0)
            s.armed.erase(armed);
    } else if (!s.faults.empty()) {
        fault = s.faults.front();
        s.faults.pop_front();
    }
    // A refused or unheard request is not served; the other faults spoil a reply on its way
    // back, after the unit has done what was asked.
    if (fault == Fault::Refuse)
        return {header(wire::kRefused, p.index), {}};
    if (fault == Fault::Silence)
        return {};
    if (fault == Fault::Unplug)
        return {{}, {}, true};
    std::vector<std::uint8_t> reply = s.serve(kind_, p);
    if (fault == Fault::Echo)
        return {header(p.command, p.index), std::move(reply)};
    if (!fault)
        return {std::move(reply), {}};
    switch (*fault) {
        case Fault::Garbage:
            // The request was served, but its reply is replaced by random bytes.
            return {s.garbage(), {}};
        case Fault::CutShort:
            // Keeps half the reply and at least one byte: 10 bytes become 5, and an empty reply
            // becomes one zero byte.
            reply.resize(std::max<std::size_t>(1, reply.size() / 2));
            break;
        case Fault::Oversized: {
            // Pads with zeros past twice the reply payload plus four, and always at least 2 bytes
            // longer than the reply; a 64-byte read reply grows to at least 133 bytes.
            const std::size_t limit = 2 * wire::replyPayloadLength(p.command) + 4;
            reply.resize(std::max(reply.size() + 2, limit + 1), 0x00);
            break;
        }
        case Fault::WrongEcho:
            // Both faults touch only bytes the reply has.
            if (reply.size() > wire::kCommandAt)
                reply[wire::kCommandAt] = static_cast<std::uint8_t>(p.command | kWrongEchoBit);
            break;
        case Fault::WrongIndex:
            if (reply.size() > wire::kIndexAt)
                reply[wire::kIndexAt] =
                    static_cast<std::uint8_t>((reply[wire::kIndexAt] + 1) & 0x7F);
            break;
        default:
            break;
    }
    return {std::move(reply), {}};
}

void Unit::injectFault(Fault fault, int count) {
    std::lock_guard lock(mutex_);
    // Queues count copies, so the fault hits the next count requests that no armed fault claims.
    for (int i = 0; i < count; ++i)
        state_->faults.push_back(fault);
}

void Unit::injectFaultAt(Fault fault, int count, std::uint8_t command, int index) {
    std::lock_guard lock(mutex_);
    // A count of zero or less arms nothing.
    if (count > 0)
        state_->armed.push_back({fault, count, command, index});
}

void Unit::clearFaults() {
    std::lock_guard lock(mutex_);
    state_->faults.clear();
    state_->armed.clear();
}

// The getters return copies taken under the lock.
std::array<std::uint8_t, kMasterStatusSize> Unit::masterStatus() const {
    std::lock_guard lock(mutex_);
    return state_->masterImage;
}
void Unit::setMasterStatus(const std::array<std::uint8_t, kMasterStatusSize>& status) {
    std::lock_guard lock(mutex_);
    state_->masterImage = status;
}
std::array<std::uint8_t, kConfigSize> Unit::config() const {
    std::lock_guard lock(mutex_);
    return state_->config;
}
void Unit::setConfig(const std::array<std::uint8_t, kConfigSize>& config) {
    std::lock_guard lock(mutex_);
    state_->config = config;
}
std::array<std::uint8_t, kPageSize> Unit::playerStatus() const {
    std::lock_guard lock(mutex_);
    return state_->playerImage;
}
void Unit::setPlayerStatus(const std::array<std::uint8_t, kPageSize>& status) {
    std::lock_guard lock(mutex_);
    state_->playerImage = status;
}
std::array<std::uint8_t, kBlockSize> Unit::legalTable() const {
    std::lock_guard lock(mutex_);
    return state_->legal;
}
std::vector<Unit::Request> Unit::requests() const {
    std::lock_guard lock(mutex_);
    return {state_->log.begin(), state_->log.end()};
}
void Unit::clearRequests() {
    std::lock_guard lock(mutex_);
    state_->log.clear();
}

void Unit::advanceClock(int seconds) {
    std::lock_guard lock(mutex_);
    State& s = *state_;
    // A master only moves its clock. A player also counts down playback and clears the playing bit
    // at zero: with 8 seconds left, a 5-second step leaves 3, and another ends play.
    if (kind_ == UnitKind::Master) {
        advanceBcdClock(std::span(s.masterImage).subspan<master::kClock, kBcdClockSize>(), seconds);
        return;
    }
    advanceBcdClock(std::span(s.playerImage).subspan<player::kClock, kBcdClockSize>(), seconds);
    if (s.playSecondsLeft > 0) {
        s.playSecondsLeft = std::max(0, s.playSecondsLeft - seconds);
        if (s.playSecondsLeft == 0)
            s.playerImage[player::kSdState] &= static_cast<std::uint8_t>(~player::kSdPlaying);
    }
}

}  // namespace kv::emu
