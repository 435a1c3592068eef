// SPDX-License-Identifier: GPL-2.0-or-later
// The aircraft's speed, fuel and stall model, once per frame after the
// motion step has moved the aircraft with the previous frame's speed.
//
// Speeds are single-precision floats from 0.0 to 6.0 as in the DOS program;
// only the thrust terms are formed in double precision and rounded to single
// after each term, as its floating-point code did. Integer divisions
// truncate toward zero.
#include <algorithm>
#include <cstdlib>

#include "dseg_fields.h"
#include "frame.h"
#include "frame_call.h"
#include "level.h"
#include "platform.h"
#include "player.h"
#include "sound.h"
#include "video.h"

namespace {


float clamp_speed(float v) { return std::clamp(v, 0.0f, 6.0f); }

void burn_fuel(int amount) { df::fuel = std::max<int32_t>(df::fuel - amount, 0); }

void keep_reverse_armed()
{
    if (df::reverse_state > 0) df::reverse_state = 1;
}

// What the debriefing tells of a wreck: where and how it came down.
void wreck_latch()
{
    if (df::crashed != 1 || df::wreck_tile != 0) return;
    df::wreck_tile = df::ground_tile;
    const int col = Clamp((player_x() + df::scroll_x) / 16, 0, df::map_width - 1);
    df::wreck_surface = Map_GetTileAttr(col, 63, 0);
    df::wreck_facing = df::player_dir_half / 4;
}

// The runway's resting attitude: the nose sits up by ground_attitude, on
// whichever side the aircraft faces: half-directions 5..29 rest facing right
// (32 - 2a), the others facing left (2a).
// Mended: the DOS program rested every heading but 5..29 and 0..3 at
// -2 x ground_attitude, a negative direction that indexes the direction
// tables below their start; half-directions 4, 30 and 31 rest facing left, as
// 0..3 do.
void resting_attitude()
{
    const int half = df::player_dir_half;
    const int a = df::ground_attitude;
    df::player_dir = (half >= 5 && half <= 29) ? 32 - 2 * a : 2 * a;
    df::player_dir_half = df::player_dir >> 1;
    df::ground_attitude_set = 1;
    df::stall_counter = 0;
}

// On the ground: a nose pointing into the ground is set back onto the
// wheels, and a slow aircraft on a runway sits in its resting attitude.
// Returns false for a helicopter that is to go on with its own branch at once.
void ground_attitude()
{
    if (df::ground_state < 1) {
        df::ground_attitude_set = 0;
        return;
    }
    const bool runway = df::ground_state == 1;
    const int half = df::player_dir_half;
    const bool nose_in_ground = (half == 17 || half == 18 || half >= 30) && !df::helicopter;
    if (nose_in_ground) {
        if (df::player_speed >= 4.0f) {
            df::ground_attitude_set = 0;
            return;
        }
        df::player_dir = (half == 17 || half == 18) ? 32 - 2 * df::ground_attitude : 2 * df::ground_attitude;
        df::player_dir_half = df::player_dir >> 1;
        const int h = Byte_Get(g_MapVal, int(MAP_VAL_GROUND) + player_x() / 16) * 16;
        df::player_screen_y = runway ? h - df::gear_height - df::camera_y : h - df::camera_y;
        if (!runway) {
            if (df::player_speed == 0.0f) keep_reverse_armed();
            df::ground_attitude_set = 0;
            return;
        }
    }
    if (df::player_speed == 0.0f) {
        keep_reverse_armed();
        if (!runway) return;
    } else {
        df::ground_attitude_set = 0;
        if (!runway || df::player_speed >= 2.0f) return;
    }
    if (df::helicopter) return;
    resting_attitude();
}

void helicopter_speed()
{
    df::stall_top_y = 0;
    df::stall_counter = 0;
    burn_fuel(std::max(8, df::throttle + 100 * df::fuel_leak));
    df::player_speed = static_cast<float>(Clamp(static_cast<int>(std::abs(df::heli_drift) * 6 * 0.0625), 0, 6));
    if (!df::ctl_left && !df::ctl_right && df::frame_parity == 1) df::heli_drift = df::heli_drift - Sign(df::heli_drift);
}

void powered_speed()
{
    burn_fuel(df::throttle + 100 * df::fuel_leak);
    const int a = df::ground_attitude + (df::ground_tile_below > 252 ? 1 : 0);
    const int g = df::ground_state;
    const int e = std::max(0, df::throttle - 2 * df::engine_fire - (7 - 3 * a) * g);
    const float drag = static_cast<float>(df::wheel_brake) + df::airframe_drag + (df::reverse_state == 2 ? 5.0f : 0.0f);
    const float thrust_term =
        static_cast<float>((e * double(df::thrust)) / (g + 1.0) * ((df::camera_y + 2048) / 2700.0));
    const float rolling_term = static_cast<float>(g * 0.001 * df::handling);
    const float drag_term = static_cast<float>(double(drag) * 0.0005);
    float change = thrust_term - rolling_term - drag_term;
    const int half = df::player_dir_half;
    if (g == 0) change += static_cast<float>(df::dir_vy_table[half]) * 0.15f;
    change -= 0.002f - 0.002f * static_cast<float>(df::gear_down);
    df::player_speed = df::player_speed + change;

    float cap = df::speed_cap_table[Clamp(df::throttle, 0, 9)];
    if (df::dir_vy_table[half] > 0) cap += 6.0f;  // nose below the horizon
    cap = std::min(cap, 6.0f);
    const float v = std::min(df::player_speed + static_cast<float>(df::glider_lift), cap);
    if (v < 0.0f) {
        df::player_speed = 0.0f;
        if (df::boost_frames > 0) {
            df::player_speed = 3.0f;
            --df::boost_frames;
        }
    } else {
        df::player_speed = v;
        if (df::boost_frames > 0) {
            // The catapult's boost never leaves more than 6.0.
            df::player_speed = (v + 3.0f > 6.0f) ? 3.0f : v + 3.0f;
            --df::boost_frames;
        }
    }
}

void dead_engine()
{
    if (df::fuel != 0 && !df::engine_dead && !df::throttle_jammed) return;
    const int moved = df::warning_red + 4 * Sign(df::warning_red_step);
    if (moved <= 32) df::warning_red_step = 1;
    if (moved > 62) df::warning_red_step = -1;
    df::warning_red = Clamp(moved, 32, 63);
    Pal_SetColor(32, df::warning_red, 0, 0);
    df::heli_lift = std::max<int32_t>(df::heli_lift - 3, 4);
    df::throttle = 0;
    if (df::frame_cycle50 == 0 && !df::glider) {
        FRAME_CALL(Sfx_Play, 9, 10000, 63, player_x());
    }
    if (df::helicopter) df::player_speed = clamp_speed(df::player_speed - 1.0f);
}

bool stall_test()
{
    const float stall = 6.0f * df::stall_speed;
    if (df::player_speed < stall) return true;
    const int vx = df::player_vx, demand = df::vx_demand;
    return Sign(vx) + Sign(demand) == 0 && std::abs(demand - vx) > 15;
}

void airborne_bookkeeping()
{
    df::plane_flown[df::selected_plane] = 1;
    df::has_flown = 1;
    df::catapult_count = 0;
    df::reverse_state = Sign(df::reverse_state);
    if (stall_test() && !df::helicopter) {
        df::stall_top_y = std::min<int32_t>(df::stall_top_y, player_y());
        ++df::stall_counter;
        const int limit = df::stall_limit / 16;
        if (df::stall_counter > limit) df::stall_counter = limit;
        if (df::stall_counter >= limit) df::stall_limit = std::min<int32_t>(df::stall_limit + 1, 192);
    }
    if (df::player_speed < 0.5f * df::cruise_speed) df::player_speed = std::max(df::player_speed - 0.01f, 0.0f);
}

void stall_recovery()
{
    if (df::player_speed < 6.0f * df::stall_speed || df::helicopter) return;
    const int vx = df::player_vx, demand = df::vx_demand;
    if (Sign(demand) != Sign(vx) && std::abs(demand - vx) > 15) return;
    df::stall_counter = std::max<int32_t>(df::stall_counter - 1, 0);
    df::stall_top_y = 9999;
    df::stall_limit = std::max<int32_t>(df::stall_limit - 16, 64);
}

}  // namespace

void flight_speed()
{
    wreck_latch();
    ground_attitude();
    if (df::eject_state > 0 && Rand(1) == 1) df::throttle = std::max<int32_t>(df::throttle - 1, 0);
    if (df::helicopter) {
        helicopter_speed();
    } else if (df::glider == 1) {
        burn_fuel(df::throttle + 100 * df::fuel_leak);
        FRAME_CALL(Player_GliderUpdate);
    } else {
        powered_speed();
    }
    dead_engine();
    if (df::ground_state == 0) airborne_bookkeeping();
    stall_recovery();
}

void Fog_Refresh()
{
    const int pending = df::fog_pending;
    df::fog_pending = std::min(pending, 1);
    if (df::night_mission && pending > 0) {
        df::fog_level = Clamp((df::camera_y + 150) / 67 + 1, 0, 15);
        Pal_NightAltitude();
    }
}
