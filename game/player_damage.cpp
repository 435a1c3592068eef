// SPDX-License-Identifier: GPL-2.0-or-later
// Damage, engine fire, ditching and ejection.
//
// A hit first wears the armour away; after that every hit fails one of the
// aircraft's numbered systems, each with a lamp on the panel and a message.
// A burning engine pulls the nose down into a spiral until it explodes. The
// ejection seat throws the pilot out and the parachute carries him down to
// the ground, where the ejection ends (99) or the pilot dies (100).
#include "player.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "dseg_fields.h"
#include "hud.h"
#include "level.h"
#include "platform.h"
#include "sound.h"
#include "video.h"
#include "weapons.h"

namespace {

// The aircraft's systems (index of system_damage).
enum System {
    k_sys_engine_fire,
    k_sys_engine,
    k_sys_steering,
    k_sys_left_rack,
    k_sys_right_rack,
    k_sys_speed_instrument,
    k_sys_counters,
    k_sys_radar,
    k_sys_instruments,
    k_sys_fuel_tank,
    k_sys_undercarriage,
    k_sys_throttle,
    k_sys_gun,
    k_sys_airframe,
    k_sys_big_hit,   // 14 and above: the engine catches fire
};
constexpr int k_max_difficulty = 10;
constexpr int k_ground_rough = 8;

constexpr int k_alert_fire = 11;
constexpr int k_alert_engine = 12;
constexpr int k_alert_airframe = 13;

constexpr int k_msg_ditching = 9;
constexpr int k_msg_eject_near_ground = 37;
constexpr int k_msg_gear_collapsed = 38;

// Ejection stages.
constexpr int k_eject_canopy_open = 7;
constexpr int k_eject_landed = 24;
constexpr int k_eject_standing_last = 29;
constexpr int k_eject_over = 99;
constexpr int k_eject_dead = 100;
constexpr int k_pilot_animated = 53;
constexpr int k_canopy_sprite = 398;
constexpr int k_dead_pilot_sprite = 75;
constexpr int k_attr_soft_ground = 130;
constexpr int k_attr_obstacle = 126;
constexpr int k_camera_floor = 832;
constexpr int k_ground_frames_over = 30;

bool pilot_aboard() { return df::eject_state == 0; }
bool flying() { return df::ground_state == 0 && !df::crashed; }

void toggle_handling()
{
    df::handling = df::handling ? 0 : 1;
    if (df::handling == 0 && flying()) df::cockpit_alert = k_alert_airframe;
}

}  // namespace

void Player_FailSystem(int k)
{
    switch (k) {
    case k_sys_engine_fire: {
        const int old = df::engine_fire;
        df::engine_fire = old + 1;
        if (df::extinguishers > 0) {
            df::extinguishers -= 1;
            const int r = Rand(2);
            const int left = old + 1 - r - 1;
            df::engine_fire = left > 0 ? left : 0;
        }
        if (df::engine_fire > 0 && flying()) df::cockpit_alert = k_alert_fire;
        break;
    }
    case k_sys_engine:
        df::throttle = 0;
        if (flying()) df::cockpit_alert = k_alert_engine;
        break;
    case k_sys_steering:
        df::turn_step = df::turn_step == 1 ? 0 : 1;
        break;
    case k_sys_left_rack:
    case k_sys_right_rack:
        df::rack_load[k - k_sys_left_rack] = 0;
        break;
    case k_sys_speed_instrument:
        break;
    case k_sys_counters:
        Hud_LampBlinkA();
        break;
    case k_sys_radar:
        Hud_LampBlinkB();
        break;
    case k_sys_instruments:
        Hud_LampBlinkA();
        Hud_LampBlinkB();
        for (int s = k_sys_speed_instrument; s <= k_sys_radar; ++s) df::system_damage[s] = 1;
        break;
    case k_sys_fuel_tank:
        df::fuel_leak += 1;
        break;
    case k_sys_undercarriage:
        if (df::fixed_gear == 1) df::gear_down = 0;
        break;
    case k_sys_throttle:
        if (Rand(10) == 1) df::throttle = Rand(8);
        break;
    case k_sys_gun:
        if (Rand(10) == 1) df::gun_ammo = 0;
        break;
    case k_sys_airframe:
        toggle_handling();
        break;
    default:
        df::engine_fire = 3;
        if (k == k_sys_big_hit + 1 && df::engine_type == 2) toggle_handling();
        break;
    }
    df::system_damage[std::min<int>(k, k_sys_airframe)] = 1;
    df::last_system_hit = k;
    df::lamps_dirty = 1;
    if (pilot_aboard()) Hud_PushMessage(df::damage_texts[k]);
}

void Player_DamageSystems()
{
    df::follow_target = -1;
    const int difficulty = df::difficulty;
    int hits = Rand((difficulty + 1) * df::damage_cause) + difficulty + 1;
    if (df::ground_state == k_ground_rough) hits = Rand(hits) + 1;
    df::damage_cause = hits;
    for (df::clicked_zone = 1; df::clicked_zone <= df::damage_cause; ++df::clicked_zone) {
        const int armour = df::armour;
        df::armour = armour - 1;
        if (armour > 0) continue;
        if (armour == 0) Sfx_Play(15, 12000, 32, player_x());
        if (pilot_aboard()) df::hits_taken += 1;
        const int range = difficulty == k_max_difficulty ? 13 : difficulty + 13;
        const int e = df::ground_state == k_ground_rough ? Rand(13) : Rand(range);
        const int k = e < 15 ? Rand(range) : int(k_sys_big_hit);
        Player_FailSystem(k);
    }
}

void Player_EngineFire()
{
    const int a = Rand(8);
    df::shake = a - Rand(8);
    Rand(1);
    Rand(200);   // compared with 1000 and 1080, which it never reaches: the fire does not grow here

    if (df::engine_fire == 3) {
        // The nose wanders round half-direction 24 (down and to the right).
        const int swing = df::fire_swing;
        df::fire_swing = swing + df::fire_swing_step;
        if (df::fire_swing + 2 == 0 || df::fire_swing + 2 == 4) df::fire_swing_step = -df::fire_swing_step;
        df::fire_target = 24 + swing;
        const int d = df::fire_target - df::player_dir_half;
        df::player_dir = (df::player_dir + Sign(d) * std::min(std::abs(d), 4)) & 63;
        df::player_dir_half = df::player_dir / 2;
        if (df::player_dir_half >= 22 && df::player_dir_half <= 26 && !df::crashed)
            Sprite_Queue(df::player_screen_x, df::player_screen_y,
                         256 + 2 * (df::player_dir / 4) + df::frame_parity);
    }
    if (df::engine_fire > 3 && df::crash_settle_counter == 0) {
        df::engine_exploded = 1;
        df::throttle = 0;
        df::crash_settle_counter = 15;
        df::crashed = 1;
        df::stall_counter = 16;
    }
}

void Player_Ditching()
{
    if (df::player_speed < 0.1f) df::ditch_counter += 1;
    if (Rand(5) == 1 && pilot_aboard()) Hud_PushMessage(df::message_texts[k_msg_ditching]);
    if (Rand(20) == 1 && df::player_speed >= df::cruise_speed / 2) {
        df::player_screen_y -= Rand(4);
        if (Rand(2) == 1) {
            const int a = Rand(2);
            df::engine_beat += a - Rand(2);
        }
    }
}

void Player_GearCollapseRoll()
{
    if (Rand(5) != 1) return;
    df::gear_down = 0;
    df::gear_jammed = 1;
    Hud_PushMessage(df::message_texts[k_msg_gear_collapsed]);
    df::lamps_dirty = 1;
}

void Eject_SetPilotX()
{
    df::passenger_aboard = player_x() * Sign(df::passenger_aboard);
    df::loop_index = 6;
}

void Player_EjectAuto()
{
    if (!(df::engine_fire > 3 || df::crashed > 0) || df::eject_state != 0 || df::ejection_seat != 1) return;
    Hud_PushMessage(df::eject_auto_text);
    // Losing the aircraft moves the next bonus on.
    df::bonus_threshold += df::bonus_step;
    // A score already past the new threshold sets it 1000 above that score.
    // Mended: the DOS program read the next player's score here (past the table for
    // the eighth player): the player's own is meant, as the bonus check reads.
    int value = df::bonus_threshold;
    const int own = df::player_scores[df::current_player];
    if (own >= value) value = own;
    df::bonus_threshold = std::max<int>(value + 1000, df::mission_value);
    df::message_buffer.set(df::bonus_next_text);
    itoa_rz(df::bonus_threshold, df::number_text.str());
    std::string text = df::message_buffer.get() + df::number_text.get();
    df::message_buffer.set(text.c_str());
    Hud_PushMessage(df::message_buffer);
    df::refills_left = std::max<int>(df::refills_left - 1, 0);

    df::eject_state = 1;
    df::tow_state = -17;
    df::pilot_screen_x = df::player_screen_x;
    df::pilot_screen_y = df::player_screen_y - 8;
    df::cockpit_alert = 0;
    df::pilot_vy = -16;
    df::pilot_ejected = 16;
    df::eject_camera_x = df::camera_x;
    df::eject_camera_y = df::camera_y;
    df::passenger_aboard = Sign(df::passenger_aboard) * player_x();
    df::ejection_seat = 0;
}

namespace {

// The pilot's sprite for the stage: tumbling, swaying or under the canopy.
void pilot_sprite_for_stage(int sx, int sy, int cx, int cy)
{
    df::pilot_sprite = df::pilot_sprites[df::eject_state];
    if (df::pilot_sprite == k_pilot_animated) {
        df::pilot_sprite = df::sway_sprites[df::pilot_anim_phase / 2] + k_pilot_animated;
        df::pilot_anim_phase += df::pilot_anim_step;
        if (df::pilot_anim_phase == 0 || df::pilot_anim_phase == 9) df::pilot_anim_step = -df::pilot_anim_step;
    }
    if (df::pilot_vy >= 0 && df::eject_state < 4) {
        df::pilot_sprite = k_canopy_sprite + df::chute_frame / 2;
        df::chute_frame = Wrap(df::chute_frame + 1, 0, 7);
        if (df::seat_dropped == 0) {
            // The empty seat falls away as the canopy opens.
            Particle_Spawn((sx + cx) * 256, (sy + cy) * 256, 512, df::pilot_vy * 256, 128, 20, 22);
            df::seat_dropped = 1;
        }
    }
    Sprite_Queue(sx, sy, df::pilot_sprite);
}

// A passenger aboard comes down beside the pilot; passenger_aboard holds his world x.
void passenger_beside_pilot(int sy)
{
    const int x = df::passenger_aboard;
    Sprite_Queue(x - df::eject_camera_x, sy, df::pilot_sprite);
    const int col = x / 16;
    df::walker_col = static_cast<uint16_t>(col == 0 ? 1 : col);
    df::passenger_aboard = std::max(x - (df::pilot_vy < 0 ? 3 : 1), 1);
    df::walker_x = df::passenger_aboard;
}

void passenger_set_down()
{
    df::walker_y = 993;
    df::loop_index = Map_GetTileAttr(df::walker_x / 16, 63, 0);
    if (df::loop_index == k_attr_soft_ground && (df::walker_kind == 202 || df::walker_kind == 172)) {
        df::walker_goal_x = 0;
        df::walker_kind = 205;
        df::walker_y = 997;
    }
    if (df::walker_x >= df::base_left_x - 63 && df::walker_x <= df::base_right_x + 63) {
        df::walker_goal_x = 0;   // home
        df::walker_col = 0;
        df::walker_frame = 0;
    }
    df::passenger_aboard = 0;
}

// Touching the ground line: returns once the pilot is on or below it.
void pilot_on_ground(int sx, int ground_y, int soft_limit)
{
    const int s = df::eject_state;
    if (s <= soft_limit) {
        df::eject_state = k_eject_over;   // stages 1..4 over soft ground
        return;
    }
    if (s < k_eject_canopy_open) {
        // The canopy never opened fully.
        Sprite_Queue(sx, ground_y, k_dead_pilot_sprite);
        df::eject_state = k_eject_dead;
    } else if (s < k_eject_landed) {
        df::eject_state = k_eject_landed;
    }
    df::pilot_vy = 4;
    df::pilot_screen_y = ground_y;
    if (df::pilot_ground_frames < 27) df::pilot_ground_frames = 27;
}

}  // namespace

void Player_EjectUpdate()
{
    // The mission frame has put the pilot's screen position and camera in
    // place of the aircraft's.
    const int sx = df::player_screen_x, sy = df::player_screen_y;
    const int cx = df::camera_x, cy = df::camera_y;

    pilot_sprite_for_stage(sx, sy, cx, cy);
    if (df::passenger_aboard != 0) passenger_beside_pilot(sy);
    if (df::pilot_vy < 0) Rand(2);

    df::pilot_sway = Clamp(df::pilot_sway + df::pilot_sway_step, 0, 23);
    if (df::pilot_sway == 0 || df::pilot_sway == 23 || Rand(2) == 1) df::pilot_sway_step = -df::pilot_sway_step;

    const int y = sy + cy;
    df::eject_camera_y += df::pilot_vy;
    df::pilot_vy += df::frame_parity;

    bool may_advance;
    if (df::eject_state == k_eject_canopy_open) {
        df::pilot_vy = std::min<int>(df::pilot_vy, 4);
        may_advance = df::pilot_vy >= 4;
    } else {
        df::pilot_vy = std::min<int>(df::pilot_vy, 16);
        may_advance = df::pilot_vy > 3;
        if (!may_advance) {
            // Falling slowly the pilot tumbles between the first two pictures.
            if (df::eject_state == 1)
                df::eject_state = 2;
            else if (df::eject_state == 2)
                df::eject_state = 1;
        }
    }
    if (may_advance && y > 800) {
        int limit = df::seat_power == -1 ? 5 : 100;
        if (df::pilot_ground_frames + 6 < limit) limit = df::pilot_ground_frames + 7;
        df::eject_state = std::min<int>(df::eject_state + 1, limit);
        if (df::eject_lucky == 1) {
            Hud_PushMessage(df::message_texts[k_msg_eject_near_ground]);
            df::eject_lucky = 0;
        }
    }

    const int pilot_x = df::pilot_screen_x + df::eject_camera_x;
    df::over_base = pilot_x > df::base_left_x && pilot_x < df::base_right_x ? 1 : 0;
    const int row = y <= -16 ? 0 : y / 16;
    df::pilot_tile = Map_GetTileAttr(Clamp((sx + cx) / 16 + 1, 0, df::map_width), row, 0);

    if (df::pilot_vy < 0 && df::pilot_tile > k_attr_obstacle && df::over_base == 0) {
        // Still rising, into something solid.
        Sprite_Queue(sx, sy, k_dead_pilot_sprite);
        df::eject_state = k_eject_dead;
        df::pilot_vy = 0;
    }

    if (df::eject_camera_y > k_camera_floor) {
        const bool soft = Map_GetTileAttr((sx + cx) / 16, 63, 0) == k_attr_soft_ground;
        const int ground_y = soft ? 163 : 159;
        df::pilot_ground_y = ground_y;
        if (soft) df::wreck_tile = k_attr_soft_ground;
        df::eject_camera_y = k_camera_floor;
        df::pilot_screen_y += df::pilot_vy;   // from here the pilot moves down the screen
        if (df::pilot_screen_y >= ground_y) pilot_on_ground(sx, ground_y, soft ? 4 : 0);
        if (df::eject_state < k_eject_over) {
            // Standing: the stage runs up to 29 and is held at 28 while the
            // ground frames count to the end.
            if (df::eject_state == k_eject_standing_last) {
                df::eject_state = k_eject_standing_last - 1;
                df::pilot_ground_frames += 1;
            }
            if (df::pilot_ground_frames >= k_ground_frames_over) df::eject_state = k_eject_over;
        }
        if (df::eject_state == k_eject_over && df::passenger_aboard >= 1) {
            passenger_set_down();
            return;
        }
    }

    if (df::seat_power == -1 && df::eject_state < k_eject_over) df::eject_state = 2;
}
