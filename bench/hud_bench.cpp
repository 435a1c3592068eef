// SPDX-License-Identifier: GPL-2.0-or-later
// The panel's share of a mission frame: the radar update with every contact
// on the map, the lamps and every counter redrawn (the worst frame), and the
// target arrow. The goal is well under 100 us a frame.
#include <benchmark/benchmark.h>

#include <cstring>

#include "dseg_fields.h"
#include "hud.h"
#include "numbered_sprites.h"
#include "video.h"

namespace {

void set_up_mission()
{
    std::memset(g_dseg, 0, sizeof g_dseg);
    for (int y = 0; y < 66; ++y)
        for (int x = 0; x < 320; ++x) vram[size_t(y) * VGA_LINE_PIXELS + size_t(x)] = uint8_t(1 + (x + y) % 29);
    Video_CopyRect(0, 220, 5, 282, 30, 0, HUD_RADAR_COPY_X, HUD_COPY_Y);
    Video_CopyRect(0, 149, 20, 159, 55, 0, HUD_ALTIMETER_COPY_X, HUD_COPY_Y);
    for (int i = 0; i < 50; ++i) df::digit_font[i] = uint8_t(i % 8);
    const int values[7] = {1, 5, 10, 20, 50, 100, 200};
    for (int i = 0; i < 7; ++i) df::kill_icon_values[i] = values[i];
    df::map_width = 400;
    df::map_width_px = 6400;
    df::camera_y = 600;
    df::player_screen_y = 120;
    df::pulse_grey = 40;
    df::pulse_grey_step = 1;
    df::pulse_red = 50;
    df::pulse_red_step = -1;
    df::enemy_air_active = 5;
    for (int i = 0; i < 5; ++i) {
        df::air_x[i] = 700 + 1100 * i;
        df::air_y[i] = 200 + 150 * i;
    }
    df::ground_unit_count = 4;
    for (int i = 0; i < 4; ++i) {
        df::gunit_x[i] = 1500 + 1000 * i;
        df::gunit_y[i] = 960;
    }
    df::raid_active = 1;
    df::raid_x = 3000;
    df::transport_active = 1;
    df::transport_x = 1200;
    df::tanker_active = 1;
    df::tanker_x = 5000;
    df::waypoint_x[0] = 4000;
    df::waypoint_y[0] = 300;
}

void BM_PanelFrame(benchmark::State& state)
{
    NumberedSpriteBank bank(200);
    set_up_mission();
    int frame = 0;
    for (auto _ : state) {
        // Everything changes: the counters, the speed bar and the lamps redraw.
        ++frame;
        df::camera_x = (frame * 16) % 6400;
        df::player_speed = float(frame % 48) / 8.0f;
        df::fuel = 9000 - (frame % 100) * 60;
        df::player_scores[0] = frame * 25;
        df::kill_count = 200 + frame % 300;
        df::lamps_dirty = 1;
        Hud_UpdateRadar();
        Sprite_ClearQueue();
        Hud_DrawTargetArrow(df::camera_x, df::camera_y, df::camera_x + 900, 992);
        benchmark::DoNotOptimize(vram[5 * VGA_LINE_PIXELS + 230]);
    }
}
BENCHMARK(BM_PanelFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
