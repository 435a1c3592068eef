// SPDX-License-Identifier: GPL-2.0-or-later
// LZW unpacking speed on a title-screen-like picture (64,000 bytes) and on
// map-like data (85,000 bytes), next to memcpy of the same output size.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "lzw.h"
#include "lzw_pack.h"

namespace {

// Each benchmark makes its input before the timed loop and hands it to one of two shared bodies.
// One packs the bytes first and times only the unpacking, while the other times a memcpy of a
// given size. Both report speed in bytes of output, not of packed input, so the figures can be set
// side by side.
void unpack(benchmark::State& state, const std::vector<uint8_t>& data)
{
    const std::vector<uint8_t> packed = lzw_pack(data);
    // LZW_Unpack is passed no output size, so the buffer must already have room for all the
    // unpacked bytes.
    std::vector<uint8_t> out(data.size());
    for (auto _ : state) {
        benchmark::DoNotOptimize(LZW_Unpack(packed.data(), static_cast<uint32_t>(packed.size()), out.data()));
        benchmark::ClobberMemory();
    }
    // Compared once, after the timing; as every pass overwrites the same buffer, this checks the
    // last one.
    if (out != data) state.SkipWithError("unpacked bytes differ");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(data.size()));
    state.counters["packed_bytes"] = static_cast<double>(packed.size());
}

void copy(benchmark::State& state, size_t size)
{
    std::vector<uint8_t> src = map_like(size, 1), dst(size);
    for (auto _ : state) {
        benchmark::DoNotOptimize(dst.data());
        std::memcpy(dst.data(), src.data(), size);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(size));
}

void BM_UnpackPicture64000(benchmark::State& state) { unpack(state, picture_like(200, 1)); }
void BM_UnpackMap85000(benchmark::State& state) { unpack(state, map_like(85000, 2)); }
void BM_UnpackRandom64000(benchmark::State& state) { unpack(state, random_bytes(64000, 3)); }
void BM_Memcpy64000(benchmark::State& state) { copy(state, 64000); }
void BM_Memcpy85000(benchmark::State& state) { copy(state, 85000); }

}  // namespace

BENCHMARK(BM_UnpackPicture64000);
BENCHMARK(BM_Memcpy64000);
BENCHMARK(BM_UnpackMap85000);
BENCHMARK(BM_Memcpy85000);
BENCHMARK(BM_UnpackRandom64000);
