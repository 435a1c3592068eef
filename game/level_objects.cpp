// SPDX-License-Identifier: GPL-2.0-or-later
// The map objects of a mission: the carrier deck's catapult and hook hold,
// the long-range gun that shells the home base, the agent drop and its
// crate, the aero contest's gates, the running runway light of a storm, the
// turning radar dish of the base, and the service vehicles sent to the far
// end of the base at touch-down. The mission loop calls each one once a
// frame while its object exists; all state is image fields.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "dseg_fields.h"
#include "hud.h"
#include "level.h"
#include "level_mission.h"
#include "platform.h"
#include "player.h"
#include "video.h"
#include "weapons.h"

namespace {

// Messages of the message file that the objects show.
constexpr int k_msg_gate_passed = 1;
constexpr int k_msg_all_gates = 2;
constexpr int k_msg_crate_caught = 3;
constexpr int k_msg_load_lost = 4;
constexpr int k_msg_load_landed = 5;
constexpr int k_msg_catapult = 6;
constexpr int k_msg_hook_up = 7;
constexpr int k_msg_agent_jumps = 55;

// The tile under the wheels on a carrier deck carries attribute 253 or more.
constexpr int k_deck_tile = 253;
// The launch spot lies 127..133 pixels from the deck's left end.
constexpr int k_spot_left = 127;
constexpr int k_spot_right = 133;
constexpr int k_catapult_frames = 10;

// The agent drop and the crate: their ground row and the burning craters
// that mark the drop zone.
constexpr int k_ground_y = 992;
constexpr int k_max_burning_craters = 6;
constexpr int k_landing_row = 63;
constexpr int k_open_chute = 52;
constexpr int k_radar_mark_reset = -999;

constexpr int k_gate_half_width = 64;
constexpr int k_sprite_gate_left = 76;
constexpr int k_sprite_gate_right = 77;
constexpr int k_sprite_runway_light = 403;
constexpr int k_sprite_radar_first = 482;
constexpr int k_sprite_radar_last = 485;
constexpr int k_waypoints = 5;




void queue_at(int x, int y, int sprite)
{
    if (in_camera_view(x, y)) queue_at_world(x, y, sprite);
}

void message(int k) { Hud_PushMessage(df::message_texts[k]); }

// A position that mission words put beyond the right edge of the map can
// never be reached: the camera wraps round the map before it gets there.
void check_in_map(int x, const char* what)
{
    if (x >= 0 && x < df::map_width * 16) return;
    char text[96];
    std::snprintf(text, sizeof text, "%s x %d lies outside the map of %d columns", what, x, int(df::map_width));
    FatalError(text, " (check the mission's words)", 1);
}

// Columns word 3 .. word 4 are the drop zone; its middle, in columns.
int zone_middle() { return mission_word(3) + (mission_word(4) - mission_word(3)) / 2; }

void catapult_step(bool on_spot)
{
    if (!on_spot || df::hook_fitted == 0 || df::throttle != 0) {
        df::catapult_count = 0;
        return;
    }
    if (df::catapult_count == 0) {
        df::catapult_count = k_catapult_frames;
    } else {
        df::catapult_count -= 1;
        if (df::catapult_count == 0) {
            df::boost_frames = 10;
            df::throttle = 9;
            df::setup_word_65484 = 1;
            df::engine_note = 90;
        }
    }
    // Kept: the DOS program composed the countdown text here and never drew it.
    char count[12];
    std::snprintf(count, sizeof count, "%d", int(df::catapult_count));
    df::hud_text_buffer.set((std::string(df::message_texts[k_msg_catapult]) + count).c_str());
}

}  // namespace

void Carrier_Update()
{
    const int x = player_x();
    const int g = df::ground_tile_below;
    if (df::has_flown == 1 && mission_word(0) != 0) {
        set_mission_word(0, 0);
        df::landing_hold = 0;
    }

    // "Standing level" is the resting attitude the speed model holds a parked
    // aircraft facing left in: player_dir = 2 x ground_attitude, as
    // ground_attitude counts half-directions. Comparing 4 x ground_attitude
    // would keep the catapult from ever firing for an aircraft whose nose
    // sits up on the ground, so the resting heading is what is compared.
    const bool level = 2 * df::ground_attitude == df::player_dir && df::ground_state == 1;
    const bool on_spot = level && df::boost_frames == 0 && df::base_left_x + k_spot_left <= x &&
                         x <= df::base_left_x + k_spot_right && g >= k_deck_tile;
    catapult_step(on_spot);
    if (g < k_deck_tile) return;

    // Deck hold: with the throttle open the hook comes up and the aircraft is
    // held on the launch spot, 4 pixels a frame.
    const bool undamaged = df::armour == df::armour_upgrade + df::plane_flight_data[108];
    if (df::arrester_frames != 0 || df::helicopter || df::hook_fitted == 0 || df::throttle <= 0 || !undamaged) return;
    if (df::hook_down == 1) {
        df::hook_down = 0;
        message(k_msg_hook_up);
    }
    if (player_x() > df::base_left_x + 130) {
        df::player_dir = 0;
        df::player_dir_half = 0;
        df::camera_x -= 4;
    }
    if (player_x() <= df::base_left_x + 129) {
        df::player_dir = 0;
        df::player_dir_half = 0;
        df::camera_x += 4;
    }
}

void Bertha_Update()
{
    // Tiles of the gun's block that lie destroyed (attribute 0, 2 or 160).
    const int left = df::gun_stamp_left, top = df::gun_stamp_top;
    int destroyed = 0;
    for (int c = left; c < left + df::gun_stamp_width; ++c)
        for (int r = top; r < top + df::gun_stamp_height; ++r) {
            const int a = Map_GetTileAttr(c, r, 0);
            if (a == 0 || a == 2 || a == 160) ++destroyed;
        }
    df::column_trigger = destroyed;
    if (destroyed >= mission_word(7)) {
        set_mission_word(19, 0);
        return;
    }
    df::gun_shell_x = df::base_left_x + Rand(df::base_right_x - df::base_left_x);
    Explosion_Damage((left + df::gun_stamp_width + 1) * 16, (top - 1) * 16, 16, -16, 300, 300);
    df::gun_shell_timer = 1;
}

void AgentDrop_Update()
{
    // The agent jumps over column word 3 + 4: a zone that puts it past the
    // map would keep the drop waiting for ever.
    check_in_map((mission_word(3) + 4) * 16, "agent drop");
    df::target_arrow_x = zone_middle() * 16 - 8;
    df::target_arrow_y = k_ground_y;
    const int zone_x = mission_word(3) * 16;
    const int n = df::burning_crater_count;
    if (df::camera_x < zone_x - 327 || df::camera_x > zone_x + 447) return;
    if (n < 0 || n >= k_max_burning_craters || Rand(4) != 1) return;
    // The fire burns half a zone's width beyond its right end.
    df::burning_crater_x[n] = (mission_word(4) + (mission_word(4) - mission_word(3)) / 2) * 16 - 8;
    df::burning_crater_y[n] = k_ground_y;
    df::burning_crater_strength[n] = 14 + Rand(10);
    df::burning_crater_count = n + 1;
}

void AgentDrop_Release()
{
    df::agent_drop_active = 0;
    df::crate_sprite = 48;
    df::crate_fall_speed = 7;
    df::crate_x = player_x();
    df::crate_y = player_y();
    message(k_msg_agent_jumps);
    df::released_this_frame = 1;
}

void Crate_Update()
{
    check_in_map(df::crate_x, "crate");
    df::target_arrow_x = df::crate_x;
    df::target_arrow_y = df::crate_y;
    if (in_camera_view(df::crate_x, df::crate_y)) {
        Sprite_Queue(df::crate_x - df::camera_x, df::crate_y - df::camera_y, df::crate_sprite);
        if (std::abs(player_x() - df::crate_x) < 16 && std::abs(player_y() - df::crate_y) < 16 && mission_word(3) == 0 &&
            df::game_mode == 3) {
            set_mission_word(4, 0);
            set_mission_word(5, 0);
            set_mission_word(6, 0);
            df::crate_x = 0;
            message(k_msg_crate_caught);
            df::radar_target_mark = k_radar_mark_reset;
            // Mended: a caught crate is gone; the DOS program let it fall on, and one
            // caught just above the bottom row was also lost as it landed.
            return;
        }
    }

    // Under an agent's parachute the canopy opens as the crate slows down.
    const int speed = df::crate_fall_speed;
    df::crate_y += speed;
    if (mission_word(3) != 0) {
        df::crate_sprite = 55 - speed;
        df::crate_fall_speed = std::max(2, speed - int(df::frame_parity));
    }
    // Only a crate whose row is exactly the bottom one lands: a faster one
    // falls past it and on.
    if (Div16(df::crate_y) != k_landing_row) return;
    if (mission_word(3) != 0 && df::crate_sprite >= k_open_chute) {
        message(k_msg_load_landed);
        df::radar_target_mark = k_radar_mark_reset;
        if (df::crate_x < mission_word(3) * 16 || df::crate_x > mission_word(4) * 16) {
            const int off = std::abs(df::crate_x / 16 - zone_middle());
            df::mission_value = std::max(0, df::mission_value - 500 * off);
        }
    } else {
        df::cargo_lost = 1;
        message(k_msg_load_lost);
        if (df::game_mode == 3) df::engine_fire = 3;
    }
    for (int k = 3; k <= 6; ++k) set_mission_word(k, 0);
    df::crate_x = 0;
}

void Waypoint_Update()
{
    const int i = df::waypoint_index;
    if (i < 0 || i >= k_waypoints) {
        char text[64];
        std::snprintf(text, sizeof text, "waypoint index %d lies past the %d gates", i, k_waypoints);
        FatalError(text, "", 1);
    }
    const int wx = df::waypoint_x[i], wy = df::waypoint_y[i];
    check_in_map(wx, "gate");
    df::target_arrow_x = wx;
    df::target_arrow_y = wy;
    queue_at(wx - k_gate_half_width, wy, k_sprite_gate_left);
    queue_at(wx + k_gate_half_width, wy, k_sprite_gate_right);
    if (std::abs(player_x() - wx) >= 48 || std::abs(player_y() - wy) >= 9) return;
    message(k_msg_gate_passed);
    df::waypoint_x[i] = 0;
    df::waypoint_index = i + 1;
    // The table holds five gates; past the last one the list has ended.
    if (i + 1 < k_waypoints && df::waypoint_x[i + 1] != 0) return;
    df::waypoint_index = 0;
    set_mission_word(9, 0);
    message(k_msg_all_gates);
}

void Runway_Update()
{
    const int t = df::runway_light_phase;
    df::runway_light_phase = 1 - t;
    if (t == 1) {
        df::runway_light_x += 32;
        if (df::runway_light_x > std::min(df::base_right_x - 32, df::camera_x + 352))
            df::runway_light_x = std::max(df::base_left_x + 8, df::camera_x - 64);
    }
    const int line_y = 991 - df::view_y_offset;
    if (in_camera_view(df::runway_light_x, line_y))
        Sprite_Queue(df::runway_light_x - df::camera_x, line_y + 1 - df::camera_y, k_sprite_runway_light - t);
}

void BaseRadar_Update()
{
    const int x = df::radar_site_x, y = df::radar_site_y;
    if (!in_camera_view(x, y)) return;
    Sprite_Queue(x - df::camera_x, y - df::camera_y, df::radar_site_sprite);
    df::radar_site_sprite += df::radar_site_step;
    if (df::radar_site_sprite == k_sprite_radar_first || df::radar_site_sprite == k_sprite_radar_last)
        df::radar_site_step = -df::radar_site_step;
    // The dish stands on the tile below and right of its corner.
    if (Map_GetTileAttr(x / 16 + 1, y / 16 + 1, 0) < 127) df::radar_site_x = 0;
}

void Runway_SetEndTargets()
{
    // The vehicles come from the end of the base that is out of view.
    const int e = df::camera_x >= df::base_right_x - 339 ? df::base_left_x : df::base_right_x;
    df::pickup_car_x = e;
    df::fuel_truck_x = e;
    df::service_truck_x = e;
    df::fire_engine_x = e;
}
