// SPDX-License-Identifier: GPL-2.0-or-later
// Cost of the effect mix: one second of output with all four voices playing,
// rendered in the audio callback's 1,024-byte pieces. core_fraction is the
// CPU time per second of output, that is the share of one core that mixing
// takes at that rate (printed with an SI prefix: 100us is 0.01 %).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "sound.h"
#include "sound_files.h"

namespace {

void BM_MixOneSecondFourVoices(benchmark::State& state)
{
    const int rate_hz = static_cast<int>(state.range(0));
    const std::vector<uint8_t> bank = effect_bank_bytes();
    // Engine voice, tractor voice and two ordinary effects, all looping so
    // that every output sample mixes four voices.
    const int effects[4] = {28, 1, 33, 34};
    const int32_t steps[4] = {2, 1, 1, 2};
    for (int ch = 0; ch < 4; ++ch)
        g_MixChan[ch] = MixChannel{bank.data() + Sfx_Offset(effects[ch]), g_SfxLens[effects[ch]] - 1,
                                   0, 1, static_cast<uint8_t>(4 + ch), steps[ch]};
    uint8_t out[1024];
    for (auto _ : state) {
        for (int left = rate_hz; left > 0; left -= 1024) {
            Mixer_Render(out, left < 1024 ? left : 1024);
            benchmark::DoNotOptimize(out);
        }
        benchmark::ClobberMemory();
    }
    state.counters["core_fraction"] =
        benchmark::Counter(static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    for (MixChannel& c : g_MixChan) c = MixChannel{nullptr, 0, 0, 0, 6, 0};
}

BENCHMARK(BM_MixOneSecondFourVoices)->Arg(19920)->Arg(3906)->Unit(benchmark::kMicrosecond);

}  // namespace
