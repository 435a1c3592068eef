// SPDX-License-Identifier: GPL-2.0-or-later
// Cockpit keys, modes and the glider's lift.
//
// Player_Update runs once per mission frame after the speed model. It reads
// the controls afresh and handles the keys that are not flight controls:
// autothrottle, briefing, pause, self-destruct, look around, change target,
// eject, undercarriage and the agile (hover) mode; it also drives the follow
// camera and the aircraft's turn-round on the runway.
#include "player.h"

#include <algorithm>
#include <cstdlib>

#include "dseg_fields.h"
#include "hud.h"
#include "level.h"
#include "platform.h"
#include "sound.h"
#include "video.h"

namespace {

// Key action numbers left in key_action for the frame.
constexpr int k_action_pause = 3;
constexpr int k_action_gear = 4;
constexpr int k_action_agile = 5;
constexpr int k_action_lift_off = 6;
constexpr int k_action_autothrottle = 7;

// Message numbers of the message file.
constexpr int k_msg_hover_on = 8;
constexpr int k_msg_hover_off = 11;
constexpr int k_msg_autothrottle_on = 22;   // 21 when switched off
constexpr int k_msg_eject_lucky = 23;
constexpr int k_msg_eject = 24;
constexpr int k_msg_gear_up = 35;           // 36 gear down
constexpr int k_msg_hook_up = 56;           // 57 hook down

// The follow camera's cycle of targets.
constexpr int k_follow_own = -1;
constexpr int k_follow_b52 = 50;
constexpr int k_follow_transport = 100;
constexpr int k_follow_ground_force = 150;
constexpr int k_follow_enemy_air = 200;
constexpr int k_follow_return_last = -16;   // -2..-15 count down to here, then own aircraft
constexpr int k_follow_passes = 6;
constexpr int k_proj_unfollowable = 8;

constexpr int k_camera_top = -2048;
constexpr int k_camera_bottom = 832;
constexpr int k_pause_scan_codes = 128;
constexpr int k_tow_state_released = -17;
constexpr uint8_t k_attr_thermal = 0x40;


// Sets the follow camera and remembers where it was put.
void follow_camera(int x, int y)
{
    df::alt_camera_x = x;
    df::alt_camera_y = y;
    df::follow_x = x;
    df::follow_y = y;
}

// A target that has gone sends the camera back to the own aircraft.
void follow_while(bool there, int x, int y)
{
    if (there)
        follow_camera(x, y);
    else
        df::follow_target = k_follow_own;
}

bool any_key_down()
{
    for (df::spin_counter = 0; df::spin_counter < k_pause_scan_codes; ++df::spin_counter)
        if (df::key_down[df::spin_counter]) return true;
    return false;
}

// The DOS game faded to black and polled the keyboard until every key was
// up and then until one went down; here each poll lets the host present the
// retrace and pump its events, so the window stays alive while paused.
void pause_game()
{
    df::key_action = k_action_pause;
    df::key_action_taken = 1;
    df::release_type = df::mission_score;
    df::loop_index = -1;
    Pal_Fade(0, 256, 2, 16);
    while (any_key_down()) Platform_Spin();
    while (!any_key_down()) Platform_Spin();
    Pal_Fade(0, 256, 3, 16);
    df::mission_score = df::release_type;
}

void look_around()
{
    if (df::alt_prev_camera_x == 0 && df::alt_prev_camera_y == 0) Hud_PushMessage(df::look_text);
    df::follow_target = k_follow_own;
    df::alt_camera_x = df::camera_x - 320 * (df::held_throttle_down - df::held_throttle_up);
    df::alt_camera_y = df::camera_y - 176 * (df::held_rotate_acw - df::held_rotate_cw);
    df::held_throttle_down = 0;
    df::held_throttle_up = 0;
    df::held_rotate_acw = 0;
    df::held_rotate_cw = 0;
}

// One step of the change-target cycle; the text of a target found, else null.
const char* next_follow_target()
{
    const int t = df::follow_target;
    if (t == k_follow_own) {
        // The slot the next projectile will take: the camera waits there.
        df::follow_target = df::projectile_count;
        return df::follow_weapon_text;
    }
    if (t >= 0 && t < k_follow_b52) {
        df::follow_target = k_follow_b52;   // found whether or not the B52 flies
        return df::follow_b52_text;
    }
    if (t == k_follow_b52) {
        df::follow_target = k_follow_transport;
        return df::transport_active ? df::follow_transport_text.c_str() : nullptr;
    }
    if (t == k_follow_transport) {
        df::follow_target = k_follow_ground_force;
        return df::commando_count > 0 ? df::follow_ground_text.c_str() : nullptr;
    }
    if (t == k_follow_ground_force) {
        df::follow_target = k_follow_enemy_air;
        return df::enemy_air_active > 0 ? df::follow_enemy_text.c_str() : nullptr;
    }
    if (t == k_follow_enemy_air) {
        df::follow_target = k_follow_own;
        return df::follow_own_text;
    }
    return nullptr;   // returning to the own aircraft, or no step of the cycle
}

void change_target()
{
    df::column_trigger = 0;   // the found flag
    df::message_buffer.set("");
    for (df::loop_index = 0; df::loop_index < k_follow_passes; ++df::loop_index) {
        if (const char* text = next_follow_target()) {
            df::column_trigger = 1;
            df::message_buffer.set(text);
            break;
        }
    }
    Hud_PushMessage(df::message_buffer);
}

void eject_by_key()
{
    df::eject_state = 1;
    df::cockpit_alert = 0;
    df::pilot_screen_x = df::player_screen_x;
    df::pilot_screen_y = df::player_screen_y - 2;
    df::eject_camera_x = df::camera_x;
    df::eject_camera_y = df::camera_y;
    df::pilot_vy = Clamp(std::max<int>(df::player_vy, 0) - 8 * df::seat_power, -16, 16);
    df::pilot_sway = Rand(23);
    df::pilot_sway_step = 16;
    df::pilot_ejected = 16;
    df::passenger_aboard = Sign(df::passenger_aboard) * player_x();
    if (df::seat_power != 0) Eject_SetPilotX();
    df::tow_state = k_tow_state_released;
    df::eject_lucky = 0;
    if (Rand(100) == 1) {
        Hud_PushMessage(df::message_texts[k_msg_eject_lucky]);
        df::eject_lucky = 1;
    } else {
        Hud_PushMessage(df::message_texts[k_msg_eject]);
    }
    // Ejecting while parked on the runway is simply climbing out.
    if (df::ground_state == 1 && df::player_speed < 0.1f) df::eject_state = 99;
}

void undercarriage()
{
    const bool acts = df::held_undercarriage &&
                      (df::ground_state == 0 || df::player_speed > 6 * df::stall_speed);
    if (!acts) {
        df::gear_key_latch = 0;
        return;
    }
    if (df::key_action == k_action_gear || df::gear_jammed || df::fixed_gear) return;
    df::key_action = k_action_gear;
    df::key_action_taken = 1;
    if (df::gear_key_latch != 0) return;
    df::gear_down = 1 - df::gear_down;
    if (!df::gear_silent) Sfx_Play(19, 4500, 30, player_x());
    Hud_PushMessage(df::message_texts[k_msg_gear_up + df::gear_down]);
    if (df::hook_fitted && df::carrier_base == 1) {
        df::hook_down = df::gear_down;
        Hud_PushMessage(df::message_texts[k_msg_hook_up + df::gear_down]);
    }
    df::gear_key_latch = 1;
}

void follow_camera_update()
{
    const int t = df::follow_target;
    if (t <= -2 && t >= -15) {
        follow_camera(df::follow_x, df::follow_y);
        df::follow_target = t - 1 == k_follow_return_last ? k_follow_own : t - 1;
        return;
    }
    const int count = df::projectile_count;
    if (t >= 0 && t < count) {
        // Kept: the DOS game tested the kind of slot projectile_count, not of the
        // slot followed; the quirk decides when the camera lets go.
        if (df::proj_kind[count] == k_proj_unfollowable) {
            df::follow_target = k_follow_own;
            return;
        }
        follow_camera(df::proj_x[t] - 160, std::min<int>(df::proj_y[t], 920) - 88);
        return;
    }
    switch (t) {
    case k_follow_b52:
        follow_while(df::b52_active != 0, df::b52_x - 160, std::max(df::b52_y - 88, k_camera_top));
        break;
    case k_follow_transport:
        follow_while(df::transport_active != 0, df::transport_x - 160,
                     std::max(df::transport_y - 88, k_camera_top));
        break;
    case k_follow_ground_force:
        follow_while(df::commando_count != 0, df::commando_x[0] - 160,
                     Clamp(df::commando_y[0] - 88, k_camera_top, k_camera_bottom));
        break;
    case k_follow_enemy_air:
        follow_while(df::enemy_air_active != 0, df::air_x[0] - 160,
                     Clamp(df::air_y[0] - 88, k_camera_top, k_camera_bottom));
        break;
    default:
        break;
    }
}

void agile_mode()
{
    if (!df::helicopter) {
        const int half = df::player_dir_half;
        const bool facing_right = half >= 14 && half <= 18;
        if (half < 3 || half > 29 || facing_right) {
            // Near level flight: hover begins.
            Hud_PushMessage(df::message_texts[k_msg_hover_on]);
            df::helicopter = 1;
            df::player_dir = facing_right ? 13 : 0;
            df::heli_drift = 2 * df::dir_vx_table[half];
            Player_BuildSpeedCaps();
            df::heli_lift = 4;
            Player_BuildHeliTables();
        } else {
            df::heli_lift = 4;
            Player_BuildPlaneTables(1);
        }
        return;
    }
    const int dir = df::player_dir;
    const bool facing_right = dir >= 12 && dir <= 13;
    if ((dir >= -1 && dir <= 1) || facing_right) {
        // Facing fully left or right: flight begins.
        Hud_PushMessage(df::message_texts[k_msg_hover_off]);
        df::throttle = std::max<int>(df::throttle, 4);
        df::helicopter = 0;
        df::player_dir = facing_right ? 32 : 0;
        Player_BuildSpeedCaps();
        df::heli_lift = 0;
        Player_BuildPlaneTables(1);
    } else {
        Player_BuildHeliTables();
    }
}

// ground_attitude counts half-directions, so the parked nose-up heading is
// 2 x ground_attitude (facing left) or 32 - 2 x ground_attitude (facing
// right), the attitude the speed model holds a parked aircraft in. Releasing
// the up key while parked turns the aircraft round into that attitude.
void lift_off_on_the_spot()
{
    if (df::aircraft_kind == 2) {
        df::helicopter = 1;
        Player_BuildSpeedCaps();
        df::player_dir = 6;
        df::player_dir_half = 3;
        df::heli_drift = 0;
        df::heli_lift = 0;
        df::player_speed = 0.0f;
        Player_BuildHeliTables();
        return;
    }
    const int attitude = df::ground_attitude;
    df::player_dir = df::player_dir_half < 8 ? 2 * (16 - attitude) : 2 * attitude;
}

}  // namespace

void Player_Update()
{
    df::prev_ctl_throttle_down = df::ctl_throttle_down;
    Input_ReadControls();
    df::fire_button = df::fire_held;

    // A glider on the runway calls its tow plane.
    if (df::tow_available > 0 && (df::ctl_throttle_up || df::ctl_right) && df::ground_state == 1 &&
        df::player_speed == 0.0f && df::tow_x == 0) {
        df::player_dir_half = 0;
        df::tow_rope = 0;
        df::tow_lift = 0;
        df::tow_climb = 0;
        df::tow_x = df::camera_x + 320;
        df::tow_frame = 2;
        df::tow_y = df::player_screen_y + df::camera_y;
    }

    // The look camera lasts one frame unless it is renewed.
    df::key_action_taken = 0;
    df::alt_prev_camera_x = df::alt_camera_x;
    df::alt_prev_camera_y = df::alt_camera_y;
    df::alt_camera_x = 0;
    df::alt_camera_y = 0;

    // The control dispatch clears key_action every frame, so the autothrottle
    // toggles again on every frame the key stays held.
    if (df::held_autothrottle && df::key_action != k_action_autothrottle) {
        const int old = df::autothrottle;
        df::autothrottle = 1 - old;
        Hud_PushMessage(df::message_texts[k_msg_autothrottle_on - old]);
        df::key_action = k_action_autothrottle;
        df::key_action_taken = 1;
    }

    df::thermal_call_counter = 0;   // the thermal call needs ctl_hold, which is never held

    if (df::held_briefing) {
        ++df::briefing_hold;
        if (df::briefing_hold > 8) Hud_DrawBriefing();
    } else {
        df::briefing_hold = 0;
    }

    if (df::held_pause) pause_game();

    if (df::held_self_destruct && df::ground_state == 0) {
        df::engine_fire = 3;
        df::lives = -8;
    }

    if (df::held_look) look_around();

    if (df::held_change_target && df::prev_ctl_throttle_down == 0) change_target();

    if (df::held_eject && df::eject_state == 0) eject_by_key();

    undercarriage();

    follow_camera_update();

    if (df::held_rotate_cw && df::ground_state == 1 && df::player_speed == 0.0f && df::game_mode != 3)
        ++df::taxi_down_frames;
    else
        df::taxi_down_frames = 0;

    if (df::held_agile && df::aircraft_kind == 2 && df::key_action != k_action_agile) {
        df::key_action = k_action_agile;
        df::key_action_taken = 1;
        if (df::agile_key_latch == 0) agile_mode();
        df::agile_key_latch = 1;
    } else if (!df::held_agile || df::aircraft_kind != 2) {
        df::agile_key_latch = 0;
    }

    if (!df::ctl_up && df::up_held_copy && !df::helicopter && df::ground_state == 1 && df::player_speed < 0.1f &&
        df::player_vx == 0 && df::key_action != k_action_lift_off)
        lift_off_on_the_spot();

    df::key_action = df::key_action * df::key_action_taken;
}

// ---------------------------------------------------------------------------
// The glider: no engine, a speed kept up by diving and by ridge and thermal
// lift near the ground.

namespace {

int ground_row_at(int col)
{
    df::loop_index = Byte_Get(g_MapVal, int(MAP_VAL_GROUND) + imod_rz(df::map_width + col + 2, 1000, "Player_GliderUpdate"));
    return df::loop_index;
}

}  // namespace

void Player_GliderUpdate()
{
    const int g = df::ground_state;
    const double brake = df::wheel_brake + double(df::airframe_drag) + (df::reverse_state == 2 ? 5.0 : 0.0);
    const double dive = g == 0 ? df::dir_vy_table[df::player_dir_half] * 0.1 : 0.0;
    double speed = double(df::player_speed) / (g + 1) - g * 0.001 * df::handling - brake * 0.002 + dive - 0.002 -
                   df::gear_down * 0.02 + df::glider_lift;
    speed = std::clamp(speed, 0.0, 6.0);
    df::player_speed = static_cast<float>(speed);

    const int c = (df::player_screen_x + df::camera_x) / 16;
    const int y = df::player_screen_y + df::camera_y;
    // The ground row under the glider (the DOS game read two neighbouring
    // rows first and dropped them; only the last read stays in loop_index).
    const int h = ground_row_at(c);

    // Ridge lift: air rising where the wind meets a slope. The bounds are two
    // scratch words as the frame's earlier work left them.
    if (std::abs(y / 16 - h) <= 15 && h > df::replace_sprite_number && h < df::photo_counter && h < 60 &&
        df::ground_state == 0 && std::abs(df::dir_vx_table[df::player_dir_half]) > 2 &&
        (df::tow_state == 0 || df::tow_state == k_tow_state_released) && df::over_base == 0) {
        const int d = std::abs(y) / 16 - h;
        int t = d - 16;
        if (t < 0) t = d - 13;
        df::glider_drift = std::min(df::glider_drift + (t >> 2), 8);
    }

    if (Map_GetTileAttr(c, h, 3) & k_attr_thermal) df::player_screen_y -= 2;
    df::player_screen_y += df::glider_drift < -3 ? -4 : int(df::glider_drift);
    df::glider_drift -= Sign(df::glider_drift);
}
