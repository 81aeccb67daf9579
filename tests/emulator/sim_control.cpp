#include "sim_control.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <optional>
#include <sstream>
#include <vector>

namespace kv::emu {
namespace {

std::optional<Fault> faultNamed(const std::string& name) {
    static constexpr std::array<std::pair<std::string_view, Fault>, 8> kNames{{
        {"refuse", Fault::Refuse},
        {"garbage", Fault::Garbage},
        {"cut-short", Fault::CutShort},
        {"oversized", Fault::Oversized},
        {"wrong-echo", Fault::WrongEcho},
        {"wrong-index", Fault::WrongIndex},
        {"silence", Fault::Silence},
        {"echo", Fault::Echo},
    }};
    for (const auto& [n, f] : kNames)
        if (n == name)
            return f;
    return std::nullopt;
}

std::optional<long> number(const std::string& text) {
    int base = 10;
    std::string_view digits = text;
    if (digits.starts_with("0x") || digits.starts_with("0X")) {
        base = 16;
        digits.remove_prefix(2);
    }
    long value = 0;
    const auto [end, ec] =
        std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
    if (ec != std::errc{} || end != digits.data() + digits.size() || digits.empty())
        return std::nullopt;
    return value;
}

std::optional<std::vector<std::uint8_t>> hexBytes(const std::string& text) {
    if (text.empty() || text.size() % 2 != 0)
        return std::nullopt;
    std::vector<std::uint8_t> out;
    for (std::size_t i = 0; i < text.size(); i += 2) {
        unsigned value = 0;
        const auto [end, ec] = std::from_chars(text.data() + i, text.data() + i + 2, value, 16);
        if (ec != std::errc{} || end != text.data() + i + 2)
            return std::nullopt;
        out.push_back(static_cast<std::uint8_t>(value));
    }
    return out;
}

template <std::size_t N, class Get, class Set>
bool patch(long offset, const std::vector<std::uint8_t>& bytes, Get get, Set set) {
    if (offset < 0 || std::size_t(offset) + bytes.size() > N)
        return false;
    auto image = get();
    std::copy(bytes.begin(), bytes.end(), image.begin() + offset);
    set(image);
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
        std::string name, count;
        in >> name >> count;
        const auto fault = faultNamed(name);
        const auto times = count.empty() ? std::optional<long>(1) : number(count);
        if (!fault || !times || *times < 1 || *times > 100000) {
            error = "fault: unknown fault or bad count";
            return ControlAction::Error;
        }
        unit.injectFault(*fault, int(*times));
        return ControlAction::Done;
    }
    if (verb == "set") {
        std::string image, offsetText, hex;
        in >> image >> offsetText >> hex;
        const auto offset = number(offsetText);
        const auto bytes = hexBytes(hex);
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
