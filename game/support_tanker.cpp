// SPDX-License-Identifier: GPL-2.0-or-later
// The tanker and air-to-air refuelling.
//
// The tanker is the transport's airframe flying a slow pass from right to
// left over the map. An aircraft with a refuelling probe that comes up
// level behind it, facing left, holds it in formation: the tanker edges
// toward the probe, the hose reels out, and while the probe sits in the
// drogue the fuel rises by 100 a frame up to what the tanks hold. Past the
// left end of the base it climbs away and comes back from the top of the
// map's right end.
#include "support.h"

#include <algorithm>

#include "dseg_fields.h"
#include "level_mission.h"
#include "platform.h"
#include "video.h"
#include "weapons.h"

namespace {

// Sprites shared with the transport.
constexpr int k_body_sprite = 305;     // + tanker_active
constexpr int k_wreck_front = 308;
constexpr int k_wreck_back = 309;
constexpr int k_hose_sprite = 310;
constexpr int k_drogue_sprite = 311;
constexpr int k_gear_front = 409;
constexpr int k_gear_back = 410;
constexpr int k_engine_sprite = 411;   // + frame_parity + 2 x tanker_active
constexpr int k_pointer_sprite = 486;  // edge-of-screen marker while it is out of view

constexpr int k_hose_segments = 5;
constexpr int k_hose_max = 16;
constexpr int k_fuel_per_frame = 100;
constexpr int k_fuel_per_extra_tank = 1000;


void draw_hose(int x, int y)
{
    const int hose = df::hose_length;
    // The DOS loop counted in the shared scratch word.
    for (df::loop_index = 0; df::loop_index < k_hose_segments; df::loop_index += 1)
        Sprite_Queue(x + df::loop_index * hose, y + 7, k_hose_sprite);
    Sprite_Queue(x + k_hose_segments * hose, y + 7, k_drogue_sprite);
}

void draw_tanker()
{
    const int body = k_body_sprite + df::tanker_active;
    const int x = df::tanker_x;
    const int y = df::tanker_y;
    const int cx = df::camera_x;
    const int cy = df::camera_y;
    if (!IsOnScreen(cx, cy, x - Sprite_GetX(body), y)) {
        Sprite_Queue(Clamp(x - cx, 8, 308), Clamp(y - cy, 8, 168), k_pointer_sprite);
        return;
    }
    // Kept: nothing sets tanker_down; no enemy fire tests the tanker.
    if (df::tanker_down != 0) {
        df::tanker_wreck_drift = wreck(x, y, k_wreck_front, k_wreck_back, df::tanker_wreck_drift);
        return;
    }
    const int phase = df::tanker_phase;
    if (df::tanker_gear > 0 && phase == 0) {
        // Kept: the wheels hang below the body's top-left corner (where the
        // transport's are, on the same airframe, for a hot spot of 45, 17).
        const int left = x - Sprite_GetX(body) - cx;
        const int gear_y = y - Sprite_GetY(body) + df::tanker_gear + 31 - cy;
        Sprite_Queue(left + 9, gear_y, k_gear_front);
        Sprite_Queue(left + 32, gear_y, k_gear_back);
    }
    Sprite_Queue(x - cx, y - cy, body);
    Sprite_Queue(wrap32(int64_t{x} + df::game_data_pairs_d[phase] - cx), wrap32(int64_t{y} + df::game_data_pairs_c[phase] - cy),
                 k_engine_sprite + df::frame_parity + 2 * df::tanker_active);
    if (df::hose_length > 0) draw_hose(x - cx, y - cy);
}

// It flies left at 8 pixels a frame and sinks from high cover toward
// y -500; shot down it slows to 4 and falls 16 a frame.
void move_tanker()
{
    const int down = df::tanker_down;
    df::tanker_x += 4 * down - 8;
    df::tanker_y += 16 * down;
    if (df::tanker_y < -500 && df::tanker_x > 1200) df::tanker_y += 2;
}

// The probe meets the drogue 96 pixels behind the tanker's position and 7
// below it; the tanker closes on that point by up to 4 pixels a frame (16
// when it has to fall back).
void formation()
{
    const int px = df::player_screen_x + df::camera_x;
    const int py = df::player_screen_y + df::camera_y;
    const int dx = df::tanker_x - px;
    const int dy = df::tanker_y - py;
    const bool in_position = dx > -320 && dx < 320 && dy > -160 && dy < 160 && df::tanker_down == 0 &&
                             df::tanker_phase == 0 && df::tanker_y < 0 && df::player_dir_half == 0 &&
                             df::probe_x != 0;
    if (!in_position) {
        if (df::hose_length > 0) df::hose_length -= 1;
        return;
    }
    const int probe_x = px + df::probe_x;
    const int probe_y = py + df::probe_y;
    df::tanker_x += Clamp(probe_x - df::tanker_x - 96, -16, 4);
    const int e = probe_y - df::tanker_y - 7;
    df::tanker_y += Sign(e) * std::min<int>(e < 0 ? -e : e, 4);

    const int hose = df::hose_length;
    df::hose_length = std::min<int>(hose + 1, k_hose_max);
    const int tx = df::tanker_x;
    const int ty = df::tanker_y;
    const bool in_drogue = probe_x > tx + 92 && probe_x <= tx + 99 && probe_y > ty + 3 && probe_y <= ty + 10;
    if (hose > 14 && in_drogue) {
        df::fuel = std::min<int>(df::fuel + k_fuel_per_frame,
                           k_fuel_per_extra_tank * df::extra_tanks + df::fuel_capacity);
    }
}

void retract_gear()
{
    if (df::frame_parity == 0 && df::tanker_gear > 0) df::tanker_gear -= 1;
}

// Low down (after take-off from the base) the tanker tucks its wheels in
// after 16 frames and starts to climb away after 64.
void timers()
{
    if (df::tanker_y < -499) return;
    df::tanker_timer += 1;
    if (df::tanker_timer > 64) {
        df::tanker_phase = std::min<int>(df::tanker_phase + 1, 2);
        retract_gear();
    } else if (df::tanker_timer > 16) {
        retract_gear();
    }
}

void leaving()
{
    const bool past_base = df::tanker_x < df::base_left_x - 800;
    if (past_base) df::tanker_phase = std::min<int>(df::tanker_phase + 1, 2);
    if (past_base && df::tanker_y < -2048) {
        // Out of sight above the map: another pass from the right end.
        df::tanker_y = -2048;
        df::tanker_phase = 0;
        df::tanker_x = 16 * (df::map_width - 20);
        df::tanker_climb = 0;
        return;
    }
    const int phase = df::tanker_phase;
    if (phase == 0) {
        df::tanker_climb = 0;
        return;
    }
    df::hose_length = 0;
    df::tanker_y += df::tanker_climb;
    const int fastest = -6 * phase;
    df::tanker_climb = df::tanker_climb - 1 < fastest ? fastest : df::tanker_climb - 1;
    if (df::tanker_y < 0 && df::tanker_x > 3000) df::tanker_phase = phase - 1;
}

}  // namespace

int wreck(int x, int y, int sprite_a, int sprite_b, int drift)
{
    const int cx = df::camera_x;
    const int cy = df::camera_y;
    Sprite_Queue(x - cx - 32, y - cy, sprite_a);
    Particle_Spawn((x - 32) * 256, y * 256, 0, 0, 0, 32, Rand(1));
    const int bx = x + drift;
    const int by = y - drift / 16;
    Sprite_Queue(bx - cx, by - cy, sprite_b);
    Particle_Spawn(bx * 256, by * 256, 0, 0, 0, 32, Rand(1));
    return drift + 1;
}

void Tanker_Update()
{
    draw_tanker();
    move_tanker();
    formation();
    timers();
    leaving();
}
