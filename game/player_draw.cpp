// SPDX-License-Identifier: GPL-2.0-or-later
// Drawing the aircraft, its flames and the debris of a crash. Everything goes
// through the frame's sprite queue at screen positions.
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "dseg.h"
#include "dseg_fields.h"
#include "game_flow.h"
#include "level_mission.h"
#include "platform.h"
#include "player.h"
#include "video.h"

namespace {

constexpr int k_plane_pairs = 42;        // plane_sprite_table
constexpr int k_alternate_frame = 22;    // the engine's second picture follows the first 22
constexpr int k_heli_facings = 8;        // heli_body_table, heli_tilt_rule, the drift limits
constexpr int k_part_entries = 100;      // g_HeliHD: 100 entries of four words
constexpr int k_flame_sprite = 164;
constexpr int k_nozzle_sprite = 161;
constexpr int k_hook_sprite = 169;
constexpr int k_debris_sprite = 62;      // + the piece's frame
constexpr int k_debris_floor = 1000;     // pieces vanish when they reach it

// Word w of part-table entry e, as Plane_SetupSprites left it (swapped to
// little-endian words).
int part_word(int entry, int w)
{
    const uint8_t* p = g_HeliHD + entry * 16 + w * 4;
    return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}

int helicopter_entry(int sway, int facing, int gear)
{
    int entry = df::heli_body_table[facing];
    switch (df::heli_tilt_rule[facing]) {
    case 3:   // the body leans with the scroll
        entry += Sign(sway) + 1;
        break;
    case 5:   // the body leans with the drift, most at its limits
        if (sway < 0)
            entry += sway == -df::heli_drift_left_limit[facing] ? 0 : 1;
        else if (sway > 0)
            entry += 3 + (sway == df::heli_drift_right_limit[facing] ? 1 : 0);
        else
            entry += 2;
        break;
    default:
        break;
    }
    if (gear == 1 && df::fixed_gear == 0) entry += 18;
    return entry;
}

// Removes debris piece i: its five words change places with the last piece's.
void remove_piece(int i)
{
    const int last = df::projectile_count - 1;
    SwapInt(df::proj_x[i], df::proj_x[last]);
    SwapInt(df::proj_y[i], df::proj_y[last]);
    SwapInt(df::proj_vx[i], df::proj_vx[last]);
    SwapInt(df::proj_vy[i], df::proj_vy[last]);
    SwapInt(df::proj_blast_w[i], df::proj_blast_w[last]);
    df::projectile_count = last;
}

}  // namespace

void Player_Draw()
{
    const int x = df::player_screen_x;
    const int y = df::player_screen_y;
    const int g = df::gear_down - df::fixed_gear;
    if (df::aircraft_kind == 0) {
        // The second engine picture: an afterburner aircraft not yet at full
        // boost, or the propeller and exhaust toggles of the engine.
        const bool boosting =
            df::afterburner_boost != 0 && (static_cast<float>(df::player_speed) < 4.0f || df::throttle < 8);
        const bool alternate = boosting || df::prop_toggle == 1 || df::beat_toggle == 1;
        df::plane_frame_add = alternate ? k_alternate_frame : 0;
        const int half = df::player_dir_half;
        if (half < 0 || half >= k_plane_pairs) return;
        const int sprite = df::plane_sprite_table[2 * half + (g > 0 ? 1 : 0)];
        Sprite_Queue(x, y, sprite + df::plane_frame_add);
        return;
    }
    df::saved_dir_half = df::player_dir_half;
    // Hovering straight ahead with lift or sink held shows the climbing picture.
    if (df::helicopter == 1 && df::player_dir_half == 3 && df::player_vx == 0 && df::ground_state == 0 &&
        (df::ctl_up != 0 || df::ctl_down != 0))
        df::player_dir_half = 7;
    df::heli_sprite = Player_DrawHeli(x, y, df::helicopter, df::scroll_dx, df::player_dir_half, std::max(g, 0),
                                      df::frame_parity);
    df::player_dir_half = df::saved_dir_half;
}

int Player_DrawHeli(int x, int y, int helicopter, int sway, int facing, int gear, int parity)
{
    int entry;
    if (helicopter) {
        if (facing < 0 || facing >= k_heli_facings) return 0;
        entry = helicopter_entry(sway, facing, gear);
    } else {
        // An agile aircraft flying as an aeroplane: the undercarriage shows
        // only near level flight.
        entry = facing + 36;
        const bool level = facing < 3 || facing >= 30 || (facing >= 14 && facing <= 18);
        if (gear == 1 && level) entry += 32;
    }
    if (!g_HeliHD || entry < 0 || entry >= k_part_entries) return entry;
    const int first = part_word(entry, 0);
    const int second = part_word(entry, 1);
    const int dx = part_word(entry, 2);
    const int dy = part_word(entry, 3);
    // The body first, so it lies over the rotor or tail; a part drawn at an
    // offset flickers between two pictures from frame to frame.
    Sprite_Queue(x, y, first);
    if (dx != 0 || dy != 0)
        Sprite_Queue(x + dx, y + dy, second + parity);
    else
        Sprite_Queue(x, y, second);
    return entry;
}

void Player_AfterburnerFlame()
{
    const int half = df::player_dir_half & 31;
    const int d = df::dir_dx16_table[half];
    const int e = df::dir_dy16_table[half];
    const int boost = df::throttle - 6;
    for (int k = 0; k < 3; ++k) {
        // The flames trail further behind the nozzle with more throttle.
        df::effect_dx = static_cast<int>((k * d * boost * 0.8 + d * df::flame_length) / 15);
        df::effect_dy = static_cast<int>((k * e * boost * 0.8 + e * df::flame_length) / 15);
        const int fx = df::player_screen_x - df::effect_dx;
        const int fy = df::player_screen_y - df::effect_dy;
        if (df::twin_engines == 1) {
            const int side = e / 5;
            Sprite_Queue(fx + side, fy, k_flame_sprite + 2 * Rand(1));
            Sprite_Queue(fx - side, fy, k_flame_sprite + 2 * Rand(1));
        } else {
            Sprite_Queue(fx, fy, k_flame_sprite + 2 * Rand(1) - k / 2);
        }
    }
    df::flame_cycle = Wrap(df::flame_cycle + 1, 0, 2);
}

void Player_DrawReverseThrust()
{
    const int half = df::player_dir_half;
    if (half != 0 && half != 16) return;
    const int r = half == 16 ? 1 : 0;   // facing right: the nozzle and hook trail on the left
    const int side = r ? -1 : 1;
    if (df::reverse_state == 2 && df::hook_down == 0) {
        df::effect_dx = side * df::nozzle_offset;
        Sprite_Queue(df::player_screen_x + df::effect_dx, df::player_screen_y - 1 + Rand(2), k_nozzle_sprite + r);
    }
    if (df::hook_fitted > 0 && df::hook_down == 1 && df::helicopter == 0)
        Sprite_Queue(df::player_screen_x + side * df::hook_fitted, df::player_screen_y + df::hook_y, k_hook_sprite + r);
}

void Debris_Spawn()
{
    if (df::debris_spawned != 0) return;
    df::debris_spawned = 1;
    // Mended: the pieces fly from the aircraft's own world position, set
    // before the frame swaps in the parachuting pilot's view. Camera plus
    // screen position, which the DOS program read, is the pilot's then.
    const int world_x = df::player_world_x;
    const int world_y = df::player_world_y;
    const int vx = df::player_vx;
    df::projectile_count = Rand(6) + 4;
    for (int i = 0; i < df::projectile_count; ++i) {
        const int spread_right = Rand(8);
        df::proj_x[i] = world_x + spread_right - Rand(8);
        df::proj_y[i] = world_y;
        const int push = Rand(2);
        df::proj_vx[i] = vx + push - Rand(2);
        df::proj_vy[i] = -Rand(2 * std::abs(vx));
        df::proj_blast_w[i] = Rand(6);
    }
}

void Debris_Update()
{
    const int count = std::min<int>(df::projectile_count, df::proj_x.count);
    for (int i = count - 1; i >= 0; --i) {
        const int x = df::proj_x[i];
        const int y = df::proj_y[i];
        int frame = df::proj_blast_w[i];
        if (IsOnScreen(df::camera_x, df::camera_y, x, y))
            Sprite_Queue(x - df::camera_x, y - df::camera_y, frame + k_debris_sprite);
        frame = Wrap(frame + 1, 0, 3);
        df::proj_x[i] = y >= k_debris_floor ? 0 : x + df::proj_vx[i];
        df::proj_y[i] = y + df::proj_vy[i];
        df::proj_vy[i] = std::min(df::proj_vy[i] + 1, 11);
        df::proj_blast_w[i] = Clamp(frame, 0, 7);
        if (df::proj_x[i] == 0) remove_piece(i);
    }
}
