// Cost of one request build and one reply decode for the payload sizes in use (64 and 256),
// with every byte stuffed (all 0xC0) and with none stuffed.
#include <benchmark/benchmark.h>

#include <vector>

#include "link/usb_frame.h"

namespace {

std::vector<std::uint8_t> payloadOf(std::size_t length, bool worstCase) {
    return std::vector<std::uint8_t>(length, worstCase ? FRAME_START : 0x5A);
}

void BM_BuildRequest(benchmark::State& state) {
    const auto payload = payloadOf(static_cast<std::size_t>(state.range(0)), state.range(1) != 0);
    UsbFrame frame;
    for (auto _ : state) {
        benchmark::DoNotOptimize(buildUsbRequest(frame, CMD_WRITE_LARGE, 0x75, payload));
        benchmark::ClobberMemory();
    }
    state.counters["frame_bytes"] = static_cast<double>(frame.length);
}

void BM_DecodeReply(benchmark::State& state) {
    const auto length = static_cast<std::size_t>(state.range(0));
    const auto payload = payloadOf(length, state.range(1) != 0);
    UsbFrame frame;
    buildUsbRequest(frame, CMD_READ_LARGE, 0x75, payload);
    const std::span<const std::uint8_t> reply(frame.bytes.data(), frame.length);
    std::vector<std::uint8_t> destination(length);
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            decodeUsbReply(reply, CMD_READ_LARGE, 0x75, length, std::span(destination)));
        benchmark::ClobberMemory();
    }
    state.counters["frame_bytes"] = static_cast<double>(frame.length);
}

// Args: payload length, 1 for all bytes stuffed.
BENCHMARK(BM_BuildRequest)->ArgNames({"len", "stuffed"})->ArgsProduct({{64, 256}, {0, 1}});
BENCHMARK(BM_DecodeReply)->ArgNames({"len", "stuffed"})->ArgsProduct({{64, 256}, {0, 1}});

}  // namespace
