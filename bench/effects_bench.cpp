// SPDX-License-Identifier: GPL-2.0-or-later
// A mission frame's effect work with every table full: 40 particles and 32
// tracers in view, and one large explosion walking five columns on screen
// (its debris finds no room). A frame lasts three retraces (about 50 ms); this
// work should stay far below a millisecond.
#include <benchmark/benchmark.h>

#include <cstring>

#include "dseg_fields.h"
#include "level.h"
#include "video.h"
#include "weapons.h"

namespace {

void setup_full_tables()
{
    std::memset(g_dseg, 0, sizeof g_dseg);
    if (!g_MapBuf) Mem_AllocMapBuffers();
    if (!g_MapVal) Map_AllocValMp2();
    std::memset(g_MapGrid, 0, MAP_GRID_SIZE);
    g_MapGrid[1] = 200;
    df::map_width = 200;
    for (int c = 0; c < 200; ++c) g_MapVal[MAP_VAL_GROUND_FIRST + c] = 60;
    df::draw_page_base = PAGE_BASE_A;
    df::camera_x = 1000;
    df::camera_y = 400;
    df::rand_seed = 1;
    for (int k = 0; k < 26 * 8; ++k) df::particle_anim[k] = static_cast<int16_t>(k % 8 == 7 ? -1 : 100 + k % 8);
    // Still particles and tracers: they neither leave the view nor die.
    for (int i = 0; i < 40; ++i) Particle_Spawn((1010 + 7 * i) * 256, (420 + 4 * i) * 256, 0, 0, 0, 1 << 30, i % 26);
    for (int i = 0; i < 32; ++i) Bullet_Add((1010 + 9 * i) * 256, (410 + 3 * i) * 256, 0, 0);
    df::enemy_air_active = 5;
    for (int i = 0; i < 5; ++i) {
        df::air_x[i] = 1150 + 10 * i;
        df::air_y[i] = 500;
        df::air_type[i] = 1 << 30;
    }
}

void BM_EffectsFrameTablesFull(benchmark::State& state)
{
    setup_full_tables();
    for (auto _ : state) {
        df::sprite_queue_count = 0;
        df::bang_cooldown = 10;  // no sound device here; keep the bang out of the figure
        Particles_Update(df::camera_x, df::camera_y);
        Bullets_Update(df::camera_x, df::camera_y);
        Explosion_Damage(1160, 500, 0, 0, 4999, 4999);
        benchmark::DoNotOptimize(df::particle_count.get());
    }
    if (df::particle_count != 40 || df::bullet_count != 32) state.SkipWithError("the tables did not stay full");
}
BENCHMARK(BM_EffectsFrameTablesFull);

// Every projectile slot in use as well: 21 bombs, rockets and guided missiles
// in view, put back each frame so that none lands or leaves.
void BM_EveryWeaponSlotInUse(benchmark::State& state)
{
    setup_full_tables();
    for (auto _ : state) {
        for (int s = 0; s < 21; ++s) {
            df::proj_x[s] = 1020 + 12 * s;
            df::proj_y[s] = 430 + 2 * s;
            df::proj_vx[s] = 4;
            df::proj_vy[s] = 2;
            df::proj_kind[s] = s % 3;
            df::proj_burn[s] = 10;
            df::proj_blast_w[s] = 100;
            df::proj_blast_h[s] = 100;
        }
        df::projectile_count = 21;
        df::sprite_queue_count = 0;
        df::bang_cooldown = 10;
        Projectiles_Update();
        Particles_Update(df::camera_x, df::camera_y);
        Bullets_Update(df::camera_x, df::camera_y);
        benchmark::DoNotOptimize(df::projectile_count.get());
    }
}
BENCHMARK(BM_EveryWeaponSlotInUse);

}  // namespace
