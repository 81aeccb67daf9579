/*
 * Parses one text control line and applies it to a Unit. The fault verb queues faults or ties them
 * to a command and index, and clear-faults drops them. The save verb writes an image to a file,
 * set patches bytes inside an image, and unplug and plug are only reported back. Helpers turn
 * names into Fault values and text into numbers or byte vectors, and write files atomically. A
 * malformed line yields Error with a message and leaves the unit unchanged.
 */
#include "sim_control.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <sstream>
#include <vector>

namespace kv::emu {
namespace {

std::optional<Fault> faultNamed(const std::string& name) {
    // Names must match exactly; an unknown name gives nullopt, which the fault verb reports as an
    // error.
    static constexpr std::array<std::pair<std::string_view, Fault>, 9> kNames{{
        {"refuse", Fault::Refuse},
        {"garbage", Fault::Garbage},
        {"cut-short", Fault::CutShort},
        {"oversized", Fault::Oversized},
        {"wrong-echo", Fault::WrongEcho},
        {"wrong-index", Fault::WrongIndex},
        {"silence", Fault::Silence},
        {"echo", Fault::Echo},
        {"unplug", Fault::Unplug},
    }};
    for (const auto& [n, f] : kNames)
        if (n == name)
            return f;
    return std::nullopt;
}

std::optional<long> number(const std::string& text) {
    int base = 10;
    std::string_view digits = text;
    // Only a 0x or 0X prefix switches to base 16, so "0x1f" and "31" both give 31; a leading minus
    // is accepted by from_chars for long.
    if (digits.starts_with("0x") || digits.starts_with("0X")) {
        base = 16;
        digits.remove_prefix(2);
    }
    long value = 0;
    const auto [end, ec] =
        std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
    // The whole text must be consumed, so "12a" fails, and an empty digit string such as a bare
    // "0x" is rejected.
    if (ec != std::errc{} || end != digits.data() + digits.size() || digits.empty())
        return std::nullopt;
    return value;
}

std::optional<std::vector<std::uint8_t>> hexBytes(const std::string& text) {
    // Each pair of hex digits becomes one byte, so "c0b501" gives three bytes; odd or empty text
    // is rejected.
    if (text.empty() || text.size() % 2 != 0)
        return std::nullopt;
    std::vector<std::uint8_t> out;
    for (std::size_t i = 0; i < text.size(); i += 2) {
        unsigned value = 0;
        // Both characters must be hex digits; a pair such as "g1" stops early and fails.
        const auto [end, ec] = std::from_chars(text.data() + i, text.data() + i + 2, value, 16);
        if (ec != std::errc{} || end != text.data() + i + 2)
            return std::nullopt;
        out.push_back(static_cast<std::uint8_t>(value));
    }
    return out;
}

template <std::size_t N, class Get, class Set>
bool patch(long offset, const std::vector<std::uint8_t>& bytes, Get get, Set set) {
    // The bounds check comes before any change: for a 64-byte image, offset 62 takes at most 2
    // bytes. The image is then read, patched and written back whole.
    if (offset < 0 || std::size_t(offset) + bytes.size() > N)
        return false;
    auto image = get();
    std::copy(bytes.begin(), bytes.end(), image.begin() + offset);
    set(image);
    return true;
}

// Written beside `path` and renamed over it, so a reader never sees a part of it.
bool saveWhole(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    const std::string temporary = path + ".part";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose runs even after a short write. Any failure removes the temporary so no .part file
    // remains, and rename runs only after both the write and the close succeeded.
    if (std::fclose(file) != 0 || !written || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace

ControlAction applyControl(Unit& unit, std::string_view line, std::string& error) {
    std::istringstream in{std::string(line)};
    std::string verb;
    in >> verb;
    if (verb.empty())
        return ControlAction::Done;
    if (verb == "unplug")
        return ControlAction::Unplug;
    if (verb == "plug")
        return ControlAction::Plug;
    if (verb == "clear-faults") {
        unit.clearFaults();
        return ControlAction::Done;
    }
    if (verb == "fault") {
        std::string name, word;
        in >> name >> word;
        // The count defaults to 1. A second word other than "at" is taken as the count, and the
        // next word is read in its place.
        std::optional<long> times = 1;
        if (!word.empty() && word != "at") {
            times = number(word);
            word.clear();
            in >> word;
        }
        // "at COMMAND[:INDEX]": the fault waits for that request.
        bool placed = word.empty();
        long command = -1;
        long index = -1;
        if (word == "at") {
            std::string where, rest;
            in >> where >> rest;
            const std::size_t colon = where.find(':');
            const auto c = number(where.substr(0, colon));
            const auto i = colon == std::string::npos ? std::optional<long>(-1)
                                                      : number(where.substr(colon + 1));
            // With no "at" part, placed stays true; any other word in that place leaves it false.
            // The command must be 0..255 and the index -1..255, where -1 (no colon) matches any
            // index, and nothing may follow.
            placed = c && i && rest.empty() && *c >= 0 && *c <= 255 && *i >= -1 && *i <= 255;
            command = c.value_or(-1);
            index = i.value_or(-1);
        }
        const auto fault = faultNamed(name);
        // The count is limited to 1..100000 before the int casts below.
        if (!fault || !times || *times < 1 || *times > 100000 || !placed) {
            error = "fault: unknown fault, bad count or bad place";
            return ControlAction::Error;
        }
        // A placed fault goes to the unit's armed list; otherwise it joins the queue for the next
        // requests.
        if (command >= 0)
            unit.injectFaultAt(*fault, int(*times), std::uint8_t(command), int(index));
        else
            unit.injectFault(*fault, int(*times));
        return ControlAction::Done;
    }
    if (verb == "save") {
        std::string image, path, rest;
        in >> image >> path >> rest;
        std::vector<std::uint8_t> bytes;
        if (image == "master") {
            const auto s = unit.masterStatus();
            bytes.assign(s.begin(), s.end());
        } else if (image == "player") {
            const auto s = unit.playerStatus();
            bytes.assign(s.begin(), s.end());
        } else if (image == "config") {
            const auto s = unit.config();
            bytes.assign(s.begin(), s.end());
        }
        // An unknown image name leaves bytes empty, so it is reported here together with a missing
        // path, extra words or a failed write.
        if (bytes.empty() || path.empty() || !rest.empty() || !saveWhole(path, bytes)) {
            error = "save: bad image or path, or the file could not be written";
            return ControlAction::Error;
        }
        return ControlAction::Done;
    }
    if (verb == "set") {
        std::string image, offsetText, hex;
        in >> image >> offsetText >> hex;
        const auto offset = number(offsetText);
        const auto bytes = hexBytes(hex);
        // ok stays false for an unknown image, so that case shares the error below.
        bool ok = false;
        if (offset && bytes) {
            if (image == "master")
                ok = patch<kMasterStatusSize>(
                    *offset, *bytes, [&] { return unit.masterStatus(); },
                    [&](const auto& s) { unit.setMasterStatus(s); });
            else if (image == "player")
                ok = patch<kPageSize>(
                    *offset, *bytes, [&] { return unit.playerStatus(); },
                    [&](const auto& s) { unit.setPlayerStatus(s); });
            else if (image == "config")
                ok = patch<kConfigSize>(
                    *offset, *bytes, [&] { return unit.config(); },
                    [&](const auto& s) { unit.setConfig(s); });
        }
        if (!ok) {
            error = "set: bad image, offset or bytes";
            return ControlAction::Error;
        }
        return ControlAction::Done;
    }
    error = "unknown command: " + verb;
    return ControlAction::Error;
}

}  // namespace kv::emu
