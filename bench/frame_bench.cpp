// SPDX-License-Identifier: GPL-2.0-or-later
// One mission frame's own work on the synthetic game: everything a frame does
// except waiting for the retrace (the page flip is left out through the
// frame's call gate). The aircraft flies a scripted pattern: full throttle
// along the runway, a climb, turns and a dive, so the map drawing, the
// sprites, the panel, the sound and the speed model all take their share.
// The goal is a median under 300 us and a worst frame under 1 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "dseg_fields.h"
#include "frame.h"
#include "mission_game.h"
#include "temp_dir.h"

namespace {

bool skip_the_flip(const char* routine) { return std::string(routine) != "Video_FlipPage"; }

// The controls a pilot would hold at frame k of the pattern.
void controls_for(int k)
{
    df::ctl_throttle_up = k < 200 ? -1 : 0;
    df::ctl_up = (k >= 200 && k < 260) || (k >= 600 && k < 640) ? -1 : 0;
    df::ctl_down = k >= 400 && k < 430 ? -1 : 0;
    df::ctl_fire = k % 50 < 10 ? -1 : 0;
}

void BM_MissionFrame(benchmark::State& state)
{
    TempDir game;
    write_mission_game(game);
    if (!start_mission_in_process(game)) {
        state.SkipWithError("host did not start");
        return;
    }
    Frame_SetCallHook(skip_the_flip);
    std::vector<double> us;
    int k = 0;
    for (auto _ : state) {
        controls_for(k % 800);
        df::plane_chosen = 1;     // keep flying whatever happens
        df::crashed = 0;
        df::eject_state = 0;
        df::crash_settle_counter = 0;
        df::fuel = 3000;
        const auto t0 = std::chrono::steady_clock::now();
        Mission_Frame();
        const auto t1 = std::chrono::steady_clock::now();
        us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        ++k;
    }
    Frame_SetCallHook(nullptr);
    stop_mission_in_process();
    if (!us.empty()) {
        std::sort(us.begin(), us.end());
        state.counters["median_us"] = us[us.size() / 2];
        state.counters["worst_us"] = us.back();
    }
}
BENCHMARK(BM_MissionFrame)->Iterations(3000)->Unit(benchmark::kMicrosecond);

}  // namespace
