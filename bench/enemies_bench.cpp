// SPDX-License-Identifier: GPL-2.0-or-later
// One mission frame with the enemy's tables full: ten shells, four missiles,
// four ground units, ten pilots under their canopies and five enemy aircraft,
// all round the player, on the synthetic game (the page flip left out through
// the frame's call gate). The tables are filled again before every frame,
// outside the timing. The goal is under 500 us of work per frame.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "dseg_fields.h"
#include "frame.h"
#include "mission_scene.h"

namespace {

void fill_enemy_tables()
{
    const int px = df::camera_x + df::player_screen_x;
    const int py = df::camera_y + df::player_screen_y;
    df::shell_count = 10;
    for (int n = 0; n < 10; ++n) {
        df::shell_x[n] = px - 150 + 8 * n;
        df::shell_y[n] = py - 90;
        df::shell_vx[n] = 4;
        df::shell_vy[n] = -6;
        df::shell_life[n] = 15;
        df::shell_calibre[n] = 1;
    }
    df::enemy_missile_count = 4;
    for (int n = 0; n < 4; ++n) {
        df::enemy_missile_x[n] = px + 150 + 20 * n;
        df::enemy_missile_y[n] = py - 120;
        df::enemy_missile_target[n] = n;
        df::enemy_missile_life[n] = 18;
    }
    df::ground_unit_count = 4;
    for (int f = 0; f < 4; ++f) {
        df::gunit_x[f] = std::max(px - 100 + 40 * f, 640);
        df::gunit_y[f] = py - 60;
        df::gunit_state[f] = 3;
        df::gunit_vy[f] = 0;
        df::gunit_frame[f] = 4;
        df::gunit_armour[f] = 100;
        df::gunit_damage[f] = f == 3 ? 1 : 0;  // one trails smoke
    }
    df::enemy_pilot_count = 10;
    for (int n = 0; n < 10; ++n) {
        df::enemy_pilot_x[n] = px - 140 + 30 * n;
        df::enemy_pilot_y[n] = py - 80;
        df::enemy_pilot_state[n] = 1 + n % 8;
        df::enemy_pilot_vy[n] = 4;
    }
    df::enemy_air_active = 5;
    for (int i = 0; i < 5; ++i) {
        df::air_x[i] = px + 60 * i - 120;
        df::air_y[i] = py - 50;
        df::air_damage[i] = 0;
        df::air_type[i] = 3;
    }
}

void BM_FrameWithEnemiesFull(benchmark::State& state)
{
    FlyingMission mission;
    if (!mission.started()) {
        state.SkipWithError("host did not start");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        // The aircraft flies on whatever the enemy does to it.
        df::plane_chosen = 1;
        df::crashed = df::eject_state = df::crash_settle_counter = 0;
        df::fuel = 3000;
        df::armour = 1000;
        fill_enemy_tables();
        state.ResumeTiming();
        Mission_Frame();
    }
}
// The median of the repetitions is the figure to read.
BENCHMARK(BM_FrameWithEnemiesFull)->Iterations(1000)->Repetitions(5)->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
