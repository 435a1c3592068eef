// SPDX-License-Identifier: GPL-2.0-or-later
// One mission frame on the synthetic game with every support actor busy at
// once: the glider's tow plane, the transport over its drop zone, the B52 on
// its bombing run, the ground force, the raid bomber near the player firing
// at it, two flares, the passenger under the winch and the tanker. Whoever
// finishes a run is sent round again before the next frame, so every frame
// carries the whole load. The page flip's retrace wait is left out.
// The goal is a median under 500 us.
#include <benchmark/benchmark.h>

#include <vector>

#include "dseg_fields.h"
#include "frame_timing.h"

namespace {

int player_x() { return df::player_screen_x + df::camera_x; }
int player_y() { return df::player_screen_y + df::camera_y; }

// The aircraft is held in one place at y 170, and everything is placed
// around it in the same view so that it is drawn too: the aircraft stay
// above y 256, where the B52 and the raid bomber would crash, and the ground
// force and the passenger walk on no ground (their work is the same).
void keep_everyone_busy(int camera_x)
{
    df::camera_x = camera_x;
    df::camera_y = 60;
    df::player_screen_x = 160;
    df::player_screen_y = 110;
    const int px = player_x();
    const int py = player_y();
    if (df::tow_x == 0 || df::tow_state == -17) {
        df::tow_x = px - 96;
        df::tow_y = py;
        df::tow_state = -4;
        df::tow_rope = 96;
        df::tow_frame = 1;
    }
    // The transport and the B52 are called to the player's position and
    // come in from 100 pixels before it.
    const auto call_again = [px](auto active, auto call_x, auto x, auto y, int height) {
        if (active != 0 && x >= px - 100) return false;
        active = 1;
        call_x = px;
        x = px + 100;
        y = height;
        return true;
    };
    if (call_again(df::transport_active, df::transport_call_x, df::transport_x, df::transport_y, py - 40)) {
        df::transport_phase = 0;
        df::transport_gear = 4;
    }
    if (call_again(df::b52_active, df::b52_call_x, df::b52_x, df::b52_y, py - 60)) df::b52_smoke = 2;
    if (df::ground_force_active == 0) {
        df::ground_force_active = 1;
        df::ground_force_x = px + 40;
        df::ground_force_y = 230;
        df::ground_force_dir = -1;
        df::ground_force_step = 0;
    }
    if (df::raid_active == 0 || df::raid_x > px + 300) {
        df::raid_active = 1;
        df::raid_down = 0;
        df::raid_x = px - 300;
        df::raid_y = py - 20;
        df::raid_missiles = 8;
    }
    df::enemy_missile_count = 0;
    df::flares_left = 10;
    if (df::walker_col == 0) {
        df::walker_x = px + 4;
        df::walker_y = py + 30;
        df::walker_col = (px + 4) / 16;
        df::walker_kind = 172;
        df::passenger_aboard = 0;
        df::winch_fitted = 1;
    }
    df::projectile_count = 0;
}

void BM_SupportFrame(benchmark::State& state)
{
    TempDir game;
    if (!start_timed_mission(game)) {
        state.SkipWithError("host did not start");
        return;
    }
    df::helicopter = 1;
    const int start_x = df::camera_x;
    std::vector<double> us;
    double sprites = 0;
    for (auto _ : state) {
        keep_attempt_going();
        keep_everyone_busy(start_x);
        us.push_back(timed_mission_frame());
        sprites += df::sprite_queue_count;
    }
    stop_timed_mission();
    if (us.empty()) return;
    const FrameTimes t = frame_times(us);
    state.counters["median_us"] = t.median_us;
    state.counters["worst_us"] = t.worst_us;
    state.counters["sprites_per_frame"] = sprites / double(us.size());
}
BENCHMARK(BM_SupportFrame)->Iterations(3000)->Unit(benchmark::kMicrosecond);

}  // namespace
