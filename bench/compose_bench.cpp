// SPDX-License-Identifier: GPL-2.0-or-later
// The frame composer against a plain copy of one frame, and the processor
// time that waiting for retraces costs.
//
//   build/bench/compose_bench --benchmark_filter=Compose   # compose, the copy, and their ratio
//   SDL_VIDEODRIVER=dummy build/bench/compose_bench --benchmark_filter=Retrace --benchmark_min_time=10
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "host.h"
#include "video.h"

namespace {

constexpr size_t k_pixels = HOST_FRAME_W * HOST_FRAME_H;

// A busy screen: every byte of memory differs from its neighbours, a scrolled
// and panned start with a split line, so nothing takes a short cut.
void busy_card()
{
    for (uint32_t i = 0; i < VRAM_SIZE; ++i) vram[i] = static_cast<uint8_t>(i * 7 + (i >> 9));
    for (int i = 0; i < 768; ++i) dac[i] = static_cast<uint8_t>(i % 64);
    crtc = {30912 + 1536 + 3, 2, 200};
}

void BM_Compose(benchmark::State& state)
{
    busy_card();
    if (!compose_use_path(static_cast<ComposePath>(state.range(0)))) {
        state.SkipWithError("this processor lacks the path");
        return;
    }
    std::vector<uint32_t> frame(k_pixels);
    for (auto _ : state) {
        compose(frame.data(), 0);
        benchmark::DoNotOptimize(frame.data());
        benchmark::ClobberMemory();
    }
}

void BM_CopyFrame(benchmark::State& state)
{
    std::vector<uint32_t> src(k_pixels, 0x123456);
    std::vector<uint32_t> dst(k_pixels);
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), k_pixels * 4);
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
}

// Both in the same loop with the same clock; the counter "ratio" is the figure
// that matters (compose should stay within four copies of a frame).
void BM_ComposeVsCopy(benchmark::State& state)
{
    busy_card();
    if (!compose_use_path(static_cast<ComposePath>(state.range(0)))) {
        state.SkipWithError("this processor lacks the path");
        return;
    }
    std::vector<uint32_t> frame(k_pixels);
    std::vector<uint32_t> src(k_pixels, 0x123456);
    using clock = std::chrono::steady_clock;
    double compose_s = 0, copy_s = 0;
    int64_t n = 0;
    for (auto _ : state) {
        auto t0 = clock::now();
        compose(frame.data(), 0);
        benchmark::ClobberMemory();
        auto t1 = clock::now();
        std::memcpy(frame.data(), src.data(), k_pixels * 4);
        benchmark::ClobberMemory();
        auto t2 = clock::now();
        compose_s += std::chrono::duration<double>(t1 - t0).count();
        copy_s += std::chrono::duration<double>(t2 - t1).count();
        ++n;
    }
    if (n) {
        state.counters["compose_ns"] = compose_s / double(n) * 1e9;
        state.counters["memcpy_ns"] = copy_s / double(n) * 1e9;
        state.counters["ratio"] = compose_s / copy_s;
    }
}

double cpu_seconds()
{
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    return double(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) + double(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e6;
}

// A program that only waits for retraces: the share of one core it uses,
// window, texture upload and present included.
void BM_RetraceWait(benchmark::State& state)
{
    if (!host_init(".", 1, false, true)) {
        state.SkipWithError("host_init failed");
        return;
    }
    Video_Init();
    busy_card();
    const double cpu0 = cpu_seconds();
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) host_wait_vretrace();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.counters["cpu_share"] = (cpu_seconds() - cpu0) / wall;
    host_set_frame_source(nullptr);
    host_shutdown();
}

}  // namespace

// The argument is the compose path: 0 portable, 1 colour pairs, 2 AVX-512 VBMI.
BENCHMARK(BM_Compose)->Arg(2)->Arg(1)->Arg(0);
BENCHMARK(BM_CopyFrame);
BENCHMARK(BM_ComposeVsCopy)->Arg(2)->Arg(1)->Arg(0);
BENCHMARK(BM_RetraceWait)->UseRealTime()->Unit(benchmark::kMillisecond);
