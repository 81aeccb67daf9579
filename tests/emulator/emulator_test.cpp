// The emulated units answer as real ones: frames and stuffing, refusals of wrong requests,
// injected faults, the player's command bits, the running clock and the pty's request splitter.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "emulator.h"
#include "request_splitter.h"
#include "sim_control.h"

namespace kv::emu {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The test's own stuffing, written from the frame rules and not shared with the emulator.
void stuff(Bytes& out, std::uint8_t b) {
    // The escape byte is itself escaped, so B5 00 and B5 01 each decode to exactly one byte.
    if (b == 0xC0)
        out.insert(out.end(), {0xB5, 0x00});
    else if (b == 0xB5)
        out.insert(out.end(), {0xB5, 0x01});
    else
        out.push_back(b);
}

// The start byte and the command go out raw, and only the index and payload are stuffed, so an
// index of 0xC0 travels as B5 00.
Bytes frame(std::uint8_t command, std::uint8_t index, const Bytes& payload = {}) {
    Bytes out{0xC0, command};
    stuff(out, index);
    for (std::uint8_t b : payload)
        stuff(out, b);
    return out;
}

// Payload of a reply (from byte 3), unstuffed; fails the test on a stray start byte.
Bytes replyPayload(const Bytes& reply) {
    // The header C0, command and index is taken as unstuffed and is skipped. Any B5 that has a
    // follower becomes C0 when the follower is 00 and B5 otherwise, and a B5 in the last position
    // is kept as it is.
    Bytes out;
    for (std::size_t i = 3; i < reply.size(); ++i) {
        EXPECT_NE(reply[i], 0xC0) << "raw start byte at " << i;
        if (reply[i] == 0xB5 && i + 1 < reply.size()) {
            out.push_back(reply[++i] == 0x00 ? 0xC0 : 0xB5);
        } else {
            out.push_back(reply[i]);
        }
    }
    return out;
}

// A payload that holds every byte value, so each escape shows up.
Bytes everyByte(std::size_t length, std::uint8_t seed) {
    // 7 shares no factor with 256, so i * 7 walks all 256 byte values; forcing the first, second
    // and last bytes then puts escapes at both edges even in a 64-byte payload.
    Bytes out(length);
    for (std::size_t i = 0; i < length; ++i)
        out[i] = static_cast<std::uint8_t>(seed + i * 7);
    out[0] = 0xC0;
    out[1] = 0xB5;
    out[length - 1] = 0xC0;
    return out;
}

template <std::size_t N>
Bytes slice(const std::array<std::uint8_t, N>& image, std::size_t at, std::size_t length) {
    // Copies image[at] up to image[at + length - 1] into Bytes, so image slices compare directly
    // with unstuffed payloads.
    return {image.begin() + std::ptrdiff_t(at), image.begin() + std::ptrdiff_t(at + length)};
}

TEST(Unit, IdentifiesItsKind) {
    // Command 5 at index 0 identifies the unit: the master answers with code FD and the player
    // with FE.
    EXPECT_EQ(Unit(UnitKind::Master).handle(frame(5, 0)), (Bytes{0xC0, 0xFD, 0x00}));
    EXPECT_EQ(Unit(UnitKind::Player).handle(frame(5, 0)), (Bytes{0xC0, 0xFE, 0x00}));
}

// Reads carry the image stuffed: status pages with start and escape bytes come back whole.
TEST(Unit, ReadsStuffEveryImage) {
    Unit master(UnitKind::Master);
    std::array<std::uint8_t, kMasterStatusSize> status{};
    // 0xB0 + i % 24 runs from B0 to C7, so B5 and C0 recur inside both pages.
    for (std::size_t i = 0; i < status.size(); ++i)
        status[i] = static_cast<std::uint8_t>(0xB0 + i % 0x18);
    // Forcing the specials onto bytes 0, 63, 64 and 127 tests stuffing at the first and last byte
    // of each page.
    status[0] = 0xC0;
    status[63] = 0xB5;
    status[64] = 0xB5;
    status[127] = 0xC0;
    master.setMasterStatus(status);
    std::array<std::uint8_t, kConfigSize> config{};
    // 13 is odd, so i * 13 covers every byte value once in each 256-byte block, which starts at a
    // multiple of 256.
    for (std::size_t i = 0; i < config.size(); ++i)
        config[i] = static_cast<std::uint8_t>(i * 13);
    master.setConfig(config);

    struct Case {
        std::uint8_t command, index;
        Bytes expected;
    };
    // Both status pages, and the first, an inner and the last of the 128 configuration blocks.
    const Case cases[] = {
        {1, 0, slice(status, 0, 64)},
        {1, 1, slice(status, 64, 64)},
        {3, 0, slice(config, 0, 256)},
        {3, 117, slice(config, 117 * 256, 256)},
        {3, 127, slice(config, 127 * 256, 256)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "command " << int(c.command) << " index " << int(c.index));
        const Bytes reply = master.handle(frame(c.command, c.index));
        ASSERT_GE(reply.size(), 3u);
        EXPECT_EQ(Bytes(reply.begin(), reply.begin() + 3), (Bytes{0xC0, c.command, c.index}));
        EXPECT_EQ(replyPayload(reply), c.expected);
        // Stuffing at most doubles the payload; together with the 3 header bytes, 2L + 4 is the
        // bound that the Oversized fault exceeds.
        EXPECT_LE(reply.size(), 2 * c.expected.size() + 4);
    }

    Unit player(UnitKind::Player);
    std::array<std::uint8_t, kPageSize> block{};
    block[5] = 0xC0;
    block[6] = 0xB5;
    player.setPlayerStatus(block);
    // A player has a single 64-byte block, which it serves as page 0 of command 1.
    EXPECT_EQ(replyPayload(player.handle(frame(1, 0))), slice(block, 0, 64));
}

TEST(Unit, WritesAreStoredAndAcknowledged) {
    Unit master(UnitKind::Master);
    const Bytes page = everyByte(64, 3), block = everyByte(256, 9);

    // A write is acknowledged with its bare header, without a payload.
    EXPECT_EQ(master.handle(frame(2, 1, page)), (Bytes{0xC0, 0x02, 0x01}));
    EXPECT_EQ(slice(master.masterStatus(), 64, 64), page);
    EXPECT_EQ(replyPayload(master.handle(frame(1, 1))), page);

    EXPECT_EQ(master.handle(frame(4, 0x75, block)), (Bytes{0xC0, 0x04, 0x75}));
    EXPECT_EQ(slice(master.config(), 0x75 * 256, 256), block);
    EXPECT_EQ(replyPayload(master.handle(frame(3, 0x75))), block);

    // The log holds all four requests in arrival order: the page write, its read, the block write
    // and its read.
    const auto log = master.requests();
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[0].command, 2);
    EXPECT_EQ(log[0].index, 1);
    EXPECT_EQ(log[0].payload, page);  // logged unstuffed
    EXPECT_EQ(log[2].payload, block);
    master.clearRequests();
    EXPECT_TRUE(master.requests().empty());
}

// Requests a unit cannot serve are refused with the index echoed, and change nothing.
TEST(Unit, RefusesWhatItCannotServe) {
    const Bytes page(64, 0x11), block(256, 0x22);
    // Byte 10 lies inside the stuffed payload, and a payload of 0x11 bytes has no escapes to shift
    // it.
    Bytes rawStartInPayload = frame(2, 0, page);
    rawStartInPayload[10] = 0xC0;
    Bytes badEscape = frame(2, 0, page);
    // 07 after B5 is neither of the two escape codes.
    badEscape[10] = 0xB5;
    badEscape[11] = 0x07;
    Bytes extraByte = frame(1, 0);
    extraByte.push_back(0x00);
    // A page write needs exactly 64 payload bytes.
    const Bytes shortPayload = frame(2, 0, Bytes(63, 0x11));

    struct Case {
        const char* what;
        UnitKind kind;
        Bytes request;
        Bytes reply;
    };
    // The refusal echoes the index as sent: 3 for command 0, 0x80 for block 128 (blocks run 0 to
    // 127), and 0xC0 raw in byte 2 even though the request stuffed it. A frame with no index is
    // refused with index 0, while bytes without a start byte and an empty write get no reply at
    // all. A player has no configuration blocks, only page 0, and takes command 4 only at index 0,
    // its summer-time table.
    const Case cases[] = {
        {"unknown command", UnitKind::Master, frame(6, 0), {0xC0, 0xFF, 0x00}},
        {"command 0", UnitKind::Master, frame(0, 3), {0xC0, 0xFF, 0x03}},
        {"page 2", UnitKind::Master, frame(1, 2), {0xC0, 0xFF, 0x02}},
        {"write page 2", UnitKind::Master, frame(2, 2, page), {0xC0, 0xFF, 0x02}},
        {"block 128", UnitKind::Master, frame(3, 128), {0xC0, 0xFF, 0x80}},
        {"write block 0xC0", UnitKind::Master, frame(4, 0xC0, block), {0xC0, 0xFF, 0xC0}},
        {"identify index 1", UnitKind::Master, frame(5, 1), {0xC0, 0xFF, 0x01}},
        {"short payload", UnitKind::Master, shortPayload, {0xC0, 0xFF, 0x00}},
        {"raw start in payload", UnitKind::Master, rawStartInPayload, {0xC0, 0xFF, 0x00}},
        {"bad escape", UnitKind::Master, badEscape, {0xC0, 0xFF, 0x00}},
        {"byte after a read", UnitKind::Master, extraByte, {0xC0, 0xFF, 0x00}},
        {"start and command only", UnitKind::Master, {0xC0, 0x01}, {0xC0, 0xFF, 0x00}},
        {"no start byte", UnitKind::Master, {0x01, 0x00}, {}},
        {"empty", UnitKind::Master, {}, {}},
        {"player block read", UnitKind::Player, frame(3, 0), {0xC0, 0xFF, 0x00}},
        {"player page 1", UnitKind::Player, frame(1, 1), {0xC0, 0xFF, 0x01}},
        {"player table index 1", UnitKind::Player, frame(4, 1, block), {0xC0, 0xFF, 0x01}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case uses a fresh unit, and all four images are compared before and after the
        // request, so a refused request must leave every one of them untouched.
        Unit unit(c.kind);
        const auto status = unit.masterStatus();
        const auto config = unit.config();
        const auto player = unit.playerStatus();
        EXPECT_EQ(unit.handle(c.request), c.reply);
        EXPECT_EQ(unit.masterStatus(), status);
        EXPECT_EQ(unit.config(), config);
        EXPECT_EQ(unit.playerStatus(), player);
        // The summer-time table must still be all zeros, because no table was taken.
        EXPECT_EQ(unit.legalTable(), (std::array<std::uint8_t, kBlockSize>{}));
    }
}

// Each fault spoils one reply the way the link must notice; writes spoiled on the way back
// have still been served, refused and unheard ones have not.
TEST(Unit, FaultsSpoilOneReplyEach) {
    const Bytes page = everyByte(64, 1);
    struct Case {
        Fault fault;
        bool served;
    };
    // served tells whether the page write still lands in the master's status despite the fault.
    const Case cases[] = {
        {Fault::Refuse, false},   {Fault::Garbage, true},   {Fault::CutShort, true},
        {Fault::Oversized, true}, {Fault::WrongEcho, true}, {Fault::WrongIndex, true},
        {Fault::Silence, false},  {Fault::Unplug, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.fault));
        Unit unit(UnitKind::Master);
        // The clean reply to a read of page 1, kept to measure each spoiled reply against.
        const Bytes good = unit.handle(frame(1, 1));
        unit.injectFault(c.fault);
        const Bytes bad = unit.handle(frame(1, 1));
        switch (c.fault) {
            case Fault::Refuse:
                EXPECT_EQ(bad, (Bytes{0xC0, 0xFF, 0x01}));
                break;
            case Fault::Garbage:
                ASSERT_FALSE(bad.empty());
                EXPECT_NE(bad[0], 0xC0);
                break;
            case Fault::CutShort:
                ASSERT_FALSE(bad.empty());
                EXPECT_LT(bad.size(), good.size());
                // CutShort yields a proper prefix of the good reply.
                EXPECT_TRUE(std::equal(bad.begin(), bad.end(), good.begin()));
                break;
            case Fault::Oversized:
                // 2 * 64 + 4 = 132 is the most a stuffed 64-byte reply can take, so the extra
                // bytes must push past it, and the good reply must stay as the prefix.
                EXPECT_GT(bad.size(), 2u * 64 + 4);
                EXPECT_TRUE(std::equal(good.begin(), good.end(), bad.begin()));
                break;
            case Fault::WrongEcho:
                ASSERT_EQ(bad.size(), good.size());
                EXPECT_NE(bad[1], 0x01);
                // FD, FE and FF are the reply codes for master, player and refusal, so a wrong
                // echo must stay below them.
                EXPECT_TRUE(bad[1] < 0xFD) << "must not read as a reply code";
                break;
            case Fault::WrongIndex:
                ASSERT_EQ(bad.size(), good.size());
                EXPECT_NE(bad[2], 0x01);
                EXPECT_EQ(bad[1], 0x01);
                break;
            case Fault::Silence:
            case Fault::Unplug:
                EXPECT_TRUE(bad.empty());
                break;
            case Fault::Echo:  // delays the reply rather than spoiling it: a test of its own
                break;
        }
        // The same request right after the fault gets the clean reply again.
        EXPECT_EQ(unit.handle(frame(1, 1)), good) << "a fault lasts one reply";

        // The same fault on a page write, and whether the page was taken.
        unit.injectFault(c.fault);
        const Bytes ack = unit.handle(frame(2, 0, page));
        // No fault may produce the proper acknowledgement, and page 0 must hold the payload
        // exactly when the case says served.
        EXPECT_NE(ack, (Bytes{0xC0, 0x02, 0x00}));
        EXPECT_EQ(slice(unit.masterStatus(), 0, 64) == page, c.served);
        if (c.fault == Fault::Oversized) {
            EXPECT_GT(ack.size(), 4u);
        }
    }
}

TEST(Unit, FaultsAreTakenInOrderOnePerRequest) {
    Unit unit(UnitKind::Player);
    // The queue holds Refuse, Refuse, Silence and WrongIndex, used up by the next four requests in
    // order; the fifth is clean.
    unit.injectFault(Fault::Refuse, 2);
    unit.injectFault(Fault::Silence);
    unit.injectFault(Fault::WrongIndex);
    EXPECT_EQ(unit.handle(frame(5, 0)), (Bytes{0xC0, 0xFF, 0x00}));
    EXPECT_EQ(unit.handle(frame(5, 0)), (Bytes{0xC0, 0xFF, 0x00}));
    EXPECT_EQ(unit.handle(frame(5, 0)), Bytes{});
    // WrongIndex on an identify changes the index from 0 to 1 and keeps the code FE.
    EXPECT_EQ(unit.handle(frame(5, 0)), (Bytes{0xC0, 0xFE, 0x01}));
    EXPECT_EQ(unit.handle(frame(5, 0)), (Bytes{0xC0, 0xFE, 0x00}));
    unit.injectFault(Fault::Silence, 5);
    // clearFaults drops the five pending silences before any of them is used.
    unit.clearFaults();
    EXPECT_EQ(unit.handle(frame(5, 0)), (Bytes{0xC0, 0xFE, 0x00}));
}

// A placed fault waits for its command and index and lets other requests pass; an unplug
// answers nothing and tells the carrier of the line to pull the unit out.
TEST(Unit, PlacedFaultsWaitForTheirRequest) {
    Unit unit(UnitKind::Master);
    // The clean reply for block 64, used as the expected reply once both placed refusals are
    // spent.
    const Bytes block64 = unit.handle(frame(3, 64));
    unit.injectFaultAt(Fault::Refuse, 2, 3, 64);
    unit.injectFaultAt(Fault::Unplug, 1, 4);
    unit.injectFault(Fault::Silence);
    // Block 63 does not match the placed fault for block 64, so the unplaced Silence takes it.
    EXPECT_EQ(unit.handle(frame(3, 63)), Bytes{}) << "the plain fault goes to the next request";
    // Reads of page 0 match neither placed fault, so they pass clean with 3 + 64 bytes.
    EXPECT_EQ(unit.handle(frame(1, 0)).size(), 3u + 64);
    // 0x40 is index 64, echoed in the refusal.
    EXPECT_EQ(unit.handle(frame(3, 64)), (Bytes{0xC0, 0xFF, 0x40}));
    EXPECT_EQ(unit.handle(frame(1, 0)).size(), 3u + 64);
    EXPECT_EQ(unit.handle(frame(3, 64)), (Bytes{0xC0, 0xFF, 0x40}));
    EXPECT_EQ(unit.handle(frame(3, 64)), block64);

    const auto before = unit.config();
    // respond is used because only Reply carries the unplug flag; the placed fault on command 4
    // matches any index.
    const Unit::Reply pulled = unit.respond(frame(4, 9, everyByte(256, 3)));
    EXPECT_TRUE(pulled.unplug);
    EXPECT_TRUE(pulled.now.empty());
    EXPECT_EQ(unit.config(), before) << "an unplugged unit takes nothing";
    // The placed unplug had a count of 1, so the same write is no longer pulled.
    EXPECT_FALSE(unit.respond(frame(4, 9, everyByte(256, 3))).unplug);

    unit.injectFaultAt(Fault::Silence, 1, 1, 1);
    // clearFaults drops placed faults as well: the read of page 1 below gets its full reply.
    unit.clearFaults();
    EXPECT_EQ(unit.handle(frame(1, 1)).size(), 3u + 64);
}

// An echoed request gets its plain echo first and its real reply once the echo has been read.
TEST(Unit, EchoComesFirstAndTheReplyFollows) {
    for (const UnitKind kind : {UnitKind::Master, UnitKind::Player}) {
        SCOPED_TRACE(kind == UnitKind::Master ? "master" : "player");
        Unit unit(kind);
        const Bytes good = unit.handle(frame(1, 0));
        const std::uint8_t code = kind == UnitKind::Master ? 0xFD : 0xFE;
        // Two echoes: the first two requests each give their header echo now and the real reply in
        // afterRead.
        unit.injectFault(Fault::Echo, 2);
        const Unit::Reply identify = unit.respond(frame(5, 0));
        EXPECT_EQ(identify.now, (Bytes{0xC0, 0x05, 0x00}));
        EXPECT_EQ(identify.afterRead, (Bytes{0xC0, code, 0x00}));
        const Unit::Reply read = unit.respond(frame(1, 0));
        EXPECT_EQ(read.now, (Bytes{0xC0, 0x01, 0x00}));
        EXPECT_EQ(read.afterRead, good);
        // The third request is clean: its reply comes at once, and afterRead stays empty.
        const Unit::Reply plain = unit.respond(frame(5, 0));
        EXPECT_EQ(plain.now, (Bytes{0xC0, code, 0x00}));
        EXPECT_TRUE(plain.afterRead.empty());
    }
}

// A master that looks like a live installation, so that the manager has something to show.
TEST(Unit, StartsAsALiveInstallation) {
    Unit master(UnitKind::Master);
    const auto s = master.masterStatus();
    // The offsets follow the test's own labels: the master address in the low bits of 0x0E, and
    // the 16 unit bytes from 0x1B, where bits 7 and 5 mark a card or a desk.
    EXPECT_EQ(s[0x0E] & 0x07, 0) << "master address 0";
    const bool anyDesk = std::any_of(s.begin() + 0x1B, s.begin() + 0x2B,
                                     [](std::uint8_t u) { return (u & 0xA0) == 0x20; });
    const bool anyCard = std::any_of(s.begin() + 0x1B, s.begin() + 0x21,
                                     [](std::uint8_t u) { return (u & 0xA0) == 0xA0; });
    EXPECT_TRUE(anyDesk);
    EXPECT_TRUE(anyCard);
    EXPECT_TRUE(s[0x0F] & 0x80) << "slave 0 present";
    // The first 14 bytes are levels and must not exceed 20.
    for (std::size_t t = 0; t < 14; ++t)
        EXPECT_LE(s[t], 20) << "level " << t;
    // The master's clock starts at 0x64, so 0x67 is its weekday byte.
    EXPECT_NE(s[0x67] & 0x07, 0) << "weekday 1 to 7";
    EXPECT_TRUE(s[0x6B] != 0 || s[0x6C] != 0) << "firmware release";

    Unit player(UnitKind::Player);
    const auto p = player.playerStatus();
    // Bits 0 and 1 of 0x23 together mean a card with the message folder; 0x13 to 0x22 is the
    // message map.
    EXPECT_EQ(p[0x23] & 0x03, 0x03) << "card with the message folder";
    EXPECT_TRUE(
        std::any_of(p.begin() + 0x13, p.begin() + 0x23, [](std::uint8_t b) { return b != 0; }));
    EXPECT_NE(p[0x26], 0) << "table ID";
}

// The player serves the command bits of a written block and clears them in its own block; the
// state it keeps itself is never taken from the manager's copy.
TEST(Unit, PlayerServesCommandBits) {
    constexpr std::uint8_t kSetClock = 0x01, kHeadphone = 0x02, kStop = 0x04, kLegal = 0x08,
                           kChannels = 0x10;
    // Seven BCD clock bytes in the clock's order: second, minute, hour, weekday, day, month, year.
    const Bytes newClock{0x15, 0x30, 0x12, 0x03, 0x24, 0x07, 0x24};
    struct Case {
        const char* what;
        std::uint8_t commands, message, legalFlag;
        bool playingBefore, playingAfter;
        std::uint8_t legalAfter;
        bool clockTaken;
    };
    const Case cases[] = {
        {"clock", kSetClock, 0, 0, false, false, 0, true},
        {"headphone", kHeadphone, 5, 0, false, true, 0, false},
        {"channels", kChannels, 1, 0, false, true, 0, false},
        {"message not on the card", kHeadphone, 4, 0, false, false, 0, false},
        {"message 0", kChannels, 0, 0, false, false, 0, false},
        {"stop", kStop, 0, 0, true, false, 0, false},
        {"summer time on", kLegal, 0, 1, false, false, 1, false},
        {"flag without its bit", 0, 0, 1, false, false, 0, false},
        {"clock and summer time", kSetClock | kLegal, 0, 0x01, false, false, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Unit unit(UnitKind::Player);
        auto mine = unit.playerStatus();
        std::fill(mine.begin() + 0x13, mine.begin() + 0x23, 0);
        // A message n is bit n - 1 of the map, so 0x11 holds messages 1 and 5; message 4 is
        // absent, and message 0 never plays.
        mine[0x13] = 0x11;  // messages 1 and 5
        // Bits 0 and 1 are the card state; bit 2 is set when a message is playing.
        mine[0x23] = static_cast<std::uint8_t>(0x03 | (c.playingBefore ? 0x04 : 0));
        // Markers that must survive unless a clock is taken: set-clock copies 0x09 to 0x10 onto
        // 0x00 to 0x07, so 0x07 becomes 0x17.
        mine[0x07] = 0x42;
        // Bit 7 of 0x12 belongs to the player, and only bit 0 may come from the manager, and only
        // under kLegal.
        mine[0x12] = 0x80;
        unit.setPlayerStatus(mine);

        std::array<std::uint8_t, kPageSize> sent = mine;
        sent[0x08] = c.commands;
        std::copy(newClock.begin(), newClock.end(), sent.begin() + 0x09);
        sent[0x10] = 0x17;
        sent[0x11] = c.message;
        sent[0x12] = c.legalFlag;
        // Everything from the message map to the table ID is overwritten with 0x5A, so any byte
        // the player took from it would show.
        std::fill(sent.begin() + 0x13, sent.begin() + 0x29, 0x5A);  // stale copy: never taken
        ASSERT_EQ(unit.handle(frame(2, 0, Bytes(sent.begin(), sent.end()))),
                  (Bytes{0xC0, 0x02, 0x00}));

        const auto after = unit.playerStatus();
        EXPECT_EQ(after[0x08], 0) << "served bits cleared";
        EXPECT_EQ((after[0x23] & 0x04) != 0, c.playingAfter);
        EXPECT_EQ(after[0x12], 0x80 | c.legalAfter);
        EXPECT_EQ(slice(after, 0, 7) == newClock, c.clockTaken);
        EXPECT_EQ(after[0x07], c.clockTaken ? 0x17 : 0x42);
        EXPECT_EQ(slice(after, 0x13, 16), slice(mine, 0x13, 16)) << "message map";
        EXPECT_EQ(after[0x23] & ~0x04, mine[0x23] & ~0x04) << "card state";
        EXPECT_EQ(slice(after, 0x24, 64 - 0x24), slice(mine, 0x24, 64 - 0x24))
            << "release, table ID";
        // A read afterwards returns exactly the stored block, with the served bits already
        // cleared.
        EXPECT_EQ(replyPayload(unit.handle(frame(1, 0))), slice(after, 0, 64));
    }
}

TEST(Unit, PlaybackEndsByItself) {
    Unit unit(UnitKind::Player);
    auto block = unit.playerStatus();
    // Message 1 is put on the card, so that the headphone bit with message 1 starts playing.
    block[0x13] |= 0x01;
    unit.setPlayerStatus(block);
    block[0x08] = 0x02;
    block[0x11] = 1;
    unit.handle(frame(2, 0, Bytes(block.begin(), block.end())));
    ASSERT_TRUE(unit.playerStatus()[0x23] & 0x04);
    // 60 seconds is well past the few seconds a message plays for.
    unit.advanceClock(60);
    EXPECT_FALSE(unit.playerStatus()[0x23] & 0x04);
}

TEST(Unit, PlayerTakesTheSummerTimeTable) {
    Unit unit(UnitKind::Player);
    Bytes table = everyByte(256, 5);
    table[253] = 0x01;  // c
    table[254] = 0x0B;  // b
    table[255] = 0x09;  // a: ID 9.11.1
    EXPECT_EQ(unit.handle(frame(4, 0, table)), (Bytes{0xC0, 0x04, 0x00}));
    const auto held = unit.legalTable();
    EXPECT_EQ(Bytes(held.begin(), held.end()), table);
    // The table's last three bytes a, b and c are stored reversed at 0x26 as the table ID.
    EXPECT_EQ(slice(unit.playerStatus(), 0x26, 3), (Bytes{0x09, 0x0B, 0x01}));
}

// The clock runs in BCD with its weekday; the master keeps its summer-time flag in bit 7.
TEST(Unit, ClockRuns) {
    struct Case {
        const char* what;
        Bytes before;
        int seconds;
        Bytes after;
    };
    const Case cases[] = {
        {"second",
         {0x08, 0x30, 0x12, 0x03, 0x15, 0x05, 0x24},
         1,
         {0x09, 0x30, 0x12, 0x03, 0x15, 0x05, 0x24}},
        {"minute carry",
         {0x59, 0x59, 0x09, 0x03, 0x15, 0x05, 0x24},
         1,
         {0x00, 0x00, 0x10, 0x03, 0x15, 0x05, 0x24}},
        {"Sunday midnight",
         {0x59, 0x59, 0x23, 0x07, 0x19, 0x05, 0x24},
         1,
         {0x00, 0x00, 0x00, 0x01, 0x20, 0x05, 0x24}},
        {"leap day",
         {0x59, 0x59, 0x23, 0x03, 0x28, 0x02, 0x24},
         1,
         {0x00, 0x00, 0x00, 0x04, 0x29, 0x02, 0x24}},
        {"no leap day",
         {0x59, 0x59, 0x23, 0x02, 0x28, 0x02, 0x23},
         1,
         {0x00, 0x00, 0x00, 0x03, 0x01, 0x03, 0x23}},
        {"new year",
         {0x58, 0x59, 0x23, 0x02, 0x31, 0x12, 0x24},
         3,
         {0x01, 0x00, 0x00, 0x03, 0x01, 0x01, 0x25}},
        {"summer flag kept",
         {0x59, 0x59, 0x23, 0x87, 0x30, 0x06, 0x24},
         1,
         {0x00, 0x00, 0x00, 0x81, 0x01, 0x07, 0x24}},
        {"stopped clock", {0, 0, 0, 0, 0, 0, 0}, 5, {0, 0, 0, 0, 0, 0, 0}},
        {"bad digits",
         {0x0A, 0x00, 0x00, 0x01, 0x01, 0x01, 0x24},
         5,
         {0x0A, 0x00, 0x00, 0x01, 0x01, 0x01, 0x24}},
        {"end of 2099",
         {0x59, 0x59, 0x23, 0x04, 0x31, 0x12, 0x99},
         1,
         {0x59, 0x59, 0x23, 0x04, 0x31, 0x12, 0x99}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Unit master(UnitKind::Master);
        auto s = master.masterStatus();
        std::copy(c.before.begin(), c.before.end(), s.begin() + 0x64);
        master.setMasterStatus(s);
        master.advanceClock(c.seconds);
        const auto moved = master.masterStatus();
        EXPECT_EQ(slice(moved, 0x64, 7), c.after);
        // Only the bytes before the clock are compared, and they must be unchanged.
        EXPECT_TRUE(std::equal(s.begin(), s.begin() + 0x64, moved.begin()))
            << "only the clock moves";

        Unit player(UnitKind::Player);
        auto p = player.playerStatus();
        std::copy(c.before.begin(), c.before.end(), p.begin());
        player.setPlayerStatus(p);
        player.advanceClock(c.seconds);
        EXPECT_EQ(slice(player.playerStatus(), 0, 7), c.after);
    }
}

// The pty delivers a byte stream: requests are cut by their command's length.
TEST(RequestSplitter, CutsTheStreamIntoRequests) {
    const Bytes page = everyByte(64, 2), block = everyByte(256, 4);
    // A stuffed index of 0xC0 and command 9, which the unit does not know, still each come out as
    // a request of their own.
    const std::vector<Bytes> requests{frame(5, 0),    frame(1, 1),          frame(2, 0, page),
                                      frame(3, 0x75), frame(4, 127, block), frame(1, 0xC0),
                                      frame(9, 0)};
    // Noise before the first start byte, an escape among it, must be dropped without yielding a
    // request.
    Bytes stream{0x00, 0x13, 0xB5};  // line noise before the first start byte
    for (const Bytes& r : requests)
        stream.insert(stream.end(), r.begin(), r.end());

    // Chunks of 1, 2 and 7 bytes and the whole stream at once must give the same requests, with
    // nothing left pending.
    for (std::size_t chunk : {std::size_t(1), std::size_t(2), std::size_t(7), stream.size()}) {
        SCOPED_TRACE(chunk);
        RequestSplitter splitter;
        std::vector<Bytes> got;
        for (std::size_t at = 0; at < stream.size(); at += chunk) {
            const std::size_t n = std::min(chunk, stream.size() - at);
            for (auto& r : splitter.feed({stream.data() + at, n}))
                got.push_back(r);
        }
        EXPECT_EQ(got, requests);
        EXPECT_EQ(splitter.pending(), 0u);
    }
}

TEST(RequestSplitter, DropsAFrameCutByANewStart) {
    const Bytes page = everyByte(64, 2);
    Bytes cut = frame(2, 0, page);
    // Twenty bytes is well short of a stuffed 64-byte write, so the next start byte arrives in the
    // middle of it.
    cut.resize(20);
    struct Case {
        const char* what;
        Bytes stream;
    };
    const Case cases[] = {
        {"write cut short", cut},
        {"lone start bytes", {0xC0, 0xC0}},
        {"escape before a start", {0xC0, 0x02, 0x00, 0x11, 0xB5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RequestSplitter splitter;
        Bytes stream = c.stream;
        const Bytes next = frame(1, 0);
        // Every case is followed by a clean read of page 0, and only that read may come out.
        stream.insert(stream.end(), next.begin(), next.end());
        EXPECT_EQ(splitter.feed(stream), std::vector<Bytes>{next});
    }
}

TEST(SimControl, SteersTheUnit) {
    Unit unit(UnitKind::Master);
    std::string error;
    // Control lines queue faults as injectFault does, the number being the count, and set writes
    // hex bytes into an image at a decimal or 0x offset; 32767 is the last configuration byte.
    EXPECT_EQ(applyControl(unit, "fault refuse 2", error), ControlAction::Done);
    EXPECT_EQ(applyControl(unit, "fault silence", error), ControlAction::Done);
    EXPECT_EQ(applyControl(unit, "fault echo", error), ControlAction::Done);
    EXPECT_EQ(applyControl(unit, "set master 0x64 c0b501", error), ControlAction::Done);
    EXPECT_EQ(applyControl(unit, "set config 32767 ab", error), ControlAction::Done);
    // The three queued faults are used in order: two refusals, then silence, then the echo.
    EXPECT_EQ(unit.handle(frame(5, 0)), (Bytes{0xC0, 0xFF, 0x00}));
    EXPECT_EQ(unit.handle(frame(5, 0)), (Bytes{0xC0, 0xFF, 0x00}));
    EXPECT_EQ(unit.handle(frame(5, 0)), Bytes{});
    const Unit::Reply echoed = unit.respond(frame(5, 0));
    EXPECT_EQ(echoed.now, (Bytes{0xC0, 0x05, 0x00}));
    EXPECT_EQ(echoed.afterRead, (Bytes{0xC0, 0xFD, 0x00}));
    EXPECT_EQ(slice(unit.masterStatus(), 0x64, 3), (Bytes{0xC0, 0xB5, 0x01}));
    EXPECT_EQ(unit.config()[32767], 0xAB);

    // Placed faults, and the images saved whole to a file.
    EXPECT_EQ(applyControl(unit, "fault wrong-index at 3:5", error), ControlAction::Done);
    EXPECT_EQ(applyControl(unit, "fault unplug 1 at 2", error), ControlAction::Done);
    EXPECT_EQ(unit.handle(frame(3, 5))[2], 0x06);
    EXPECT_TRUE(unit.respond(frame(2, 1, everyByte(64, 2))).unplug);
    const std::string saved = ::testing::TempDir() + "sim-control-config";
    EXPECT_EQ(applyControl(unit, "save config " + saved, error), ControlAction::Done);
    std::FILE* file = std::fopen(saved.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    // One byte more than the image, so a file longer than kConfigSize would show as a mismatch.
    Bytes bytes(kConfigSize + 1);
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
    std::fclose(file);
    std::remove(saved.c_str());
    EXPECT_EQ(bytes, slice(unit.config(), 0, kConfigSize));

    // plug and unplug are handed back as actions for the caller to carry out on the line, not done
    // on the unit.
    EXPECT_EQ(applyControl(unit, "unplug", error), ControlAction::Unplug);
    EXPECT_EQ(applyControl(unit, "plug", error), ControlAction::Plug);
    // Among them are a count of 0, an index of 256 past a byte, a set running past the end of the
    // 128-byte master image, an odd number of hex digits, a negative offset, unknown images or
    // verbs, and missing or unwritable paths.
    for (const char* bad :
         {"fault nonsense", "fault refuse 0", "fault refuse x", "fault refuse at",
          "fault refuse 2 at x:1", "fault refuse at 3:64 more", "fault refuse at 256",
          "save disk /tmp/x", "save config", "save master /nonexistent-folder/x",
          "set master 127 0102", "set master 0 abc", "set player -1 00", "set disk 0 00", "jump"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(applyControl(unit, bad, error), ControlAction::Error);
    }
    // None of the bad lines left a fault behind, so identify is answered cleanly.
    EXPECT_EQ(unit.handle(frame(5, 0)), (Bytes{0xC0, 0xFD, 0x00})) << "bad lines inject nothing";
}

}  // namespace
}  // namespace kv::emu
