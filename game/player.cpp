// SPDX-License-Identifier: GPL-2.0-or-later
// The player's aircraft: direction and speed tables.
#include "player.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "dseg_fields.h"
#include "hud.h"
#include "platform.h"

// The DOS program kept its angles in single-precision variables and handed
// them to the x87's fcos/fsin, which work in extended precision; the product
// with the table's factor was truncated from that precision. Double precision
// here gives the same entries: facing right (half-direction 16) the float
// angle lies just past pi, so -cos(a) * 8 is 7.999... and the entry is 7, and
// the 16-pixel table's entry 16 comes out 15, which the game sets to 16 by hand.
namespace {

int trig_entry(double value) { return static_cast<int32_t>(value); }

}  // namespace

void Player_BuildPlaneTables(int coarse)
{
    for (int k = 0; k < 16; ++k) {
        const double product = k * 0.392699075;
        float b;
        if (coarse) {
            df::coarse_angle = static_cast<int32_t>(product);
            b = static_cast<float>(df::coarse_angle);
        } else {
            b = static_cast<float>(product);
        }
        df::direction_step = b;
        df::dir16_dx_table[k] = trig_entry(-std::cos(double(b)) * 8);
        df::dir16_dy_table[k] = trig_entry(-std::sin(double(b)) * 3);
    }
    for (df::loop_index = 0; df::loop_index < 32; ++df::loop_index) {
        const int i = df::loop_index;
        const float a = static_cast<float>(i * 0.1963495375);
        df::direction_step = a;
        const double c = std::cos(double(a));
        const double s = std::sin(double(a));
        df::dir_vx_table[i] = trig_entry(-c * 8);
        df::dir_dx16_table[i] = trig_entry(-(c * 16 + 0.5));
        df::dir_vy_table[i] = trig_entry(-s * 5.2);
        df::dir_dy16_table[i] = trig_entry(-s * 16);
    }
    df::dir_dx16_table[16] = 16;
}

// The helicopter's six facings, 60 degrees apart. Kept: its angle goes
// through the same single-precision variable as the aeroplane's, so 60, 120
// and 240 degrees lie just past their exact value: -3, 4 and 3, not -4, 3, 4.
void Player_BuildHeliTables()
{
    df::dir16_dx_table[0] = -8;
    df::dir16_dy_table[0] = -3;
    for (int k = 1; k <= 6; ++k) {
        const float a = static_cast<float>(k * 1.047197533333333);
        df::direction_step = a;
        df::dir16_dx_table[k] = trig_entry(-std::cos(double(a)) * 8);
        df::dir16_dy_table[k] = -3;
    }
}

void Player_BuildSpeedCaps()
{
    // An integer product, a double division, stored as a float.
    for (int k = 0; k < 10; ++k) df::speed_cap_table[k] = static_cast<float>(k * df::top_speed / 10.8 + 1.0);
}

// ---------------------------------------------------------------------------
// The flight controls.

namespace {

constexpr int k_heli_facing_max = 13;
constexpr int k_drift_limit_entries = 8;   // heli_drift_left_limit / right_limit

bool fuel_empty() { return df::fuel <= 0; }

void throttle_raise_to(int most)
{
    if (df::throttle <= most - 1) ++df::throttle;
}

void turn(int by) { df::player_dir = (df::player_dir + by + 64) % 64; }

void beat() { df::engine_beat += df::beat_rate * df::throttle / 2; }

// Sideways drift of a helicopter within the limits of its facing; reaching
// 0 takes the throttle back toward 4.
void drift(int by)
{
    int half = df::player_dir_half;
    if (half < 0) half = 0;
    if (half >= k_drift_limit_entries) half = k_drift_limit_entries - 1;
    df::heli_drift = Clamp(df::heli_drift + by, -df::heli_drift_left_limit[half], df::heli_drift_right_limit[half]);
    if (df::heli_drift == 0 && df::throttle > 4) --df::throttle;
}

bool digit_held(int scan) { return df::key_down[scan] != 0; }

}  // namespace

void Player_RotateA()
{
    if (df::helicopter) {
        if (fuel_empty() || df::system_damage[0] || df::throttle_jammed) return;
        // |drift| / 5 as an unsigned quotient of the magnitude.
        const int lift = df::heli_lift + int(unsigned(std::abs(df::heli_drift)) / 5u) + 1;
        df::heli_lift = std::min(lift, 10);
        return;
    }
    turn(-df::turn_step);
    beat();
}

void Player_RotateB()
{
    if (df::helicopter) {
        if (df::heli_lift > 0) --df::heli_lift;
        return;
    }
    turn(df::turn_step);
    beat();
}

void Player_ThrottleUp()
{
    if (df::helicopter) {
        df::player_dir = Clamp(df::player_dir + 2, 0, k_heli_facing_max);
        if (df::player_dir == k_heli_facing_max) throttle_raise_to(9);
        return;
    }
    df::reverse_state = Sign(df::reverse_state);
    if (df::engine_dead || df::throttle_jammed || fuel_empty()) return;
    df::throttle = std::min<int>(df::throttle + 2, 9);
    df::throttle_touched = 1;
}

void Player_ThrottleDown()
{
    if (df::helicopter) {
        df::player_dir = Clamp(df::player_dir - 2, 0, k_heli_facing_max);
        if (df::player_dir == 0) throttle_raise_to(9);
        return;
    }
    // Kept: the wheel brake stands outside the engine test (only the throttle
    // step is inside), so an aircraft that lands dead-stick brakes to a stop.
    if (!df::engine_dead && !df::throttle_jammed) df::throttle = std::max<int>(df::throttle - 2, 0);
    if (df::throttle != 0 || df::ground_state != 1) return;
    if (df::reverse_state == 0)
        df::wheel_brake = fuel_empty() ? 10 : 3 * df::brake_power + 10;
    else if (df::player_speed > 0.0f)
        df::reverse_state = 2;
}

void Player_PitchUp()
{
    if (df::helicopter)
        drift(2);
    else
        Player_ThrottleUp();
}

void Player_PitchDown()
{
    df::wheel_brake = 0;
    if (df::helicopter)
        drift(-2);
    else
        Player_ThrottleDown();
}

void Player_FullPower()
{
    Hud_PushMessage(df::message_texts[10]);
    df::throttle = 9;
}

void Player_PullUp()
{
    if (df::helicopter) return;
    // Only while the aircraft's world y is above 0.
    if (df::camera_y + df::player_screen_y <= 0) return;
    const int quarter = df::player_dir / 4;
    df::facing_sign_x = Sign(df::dir16_dx_table[quarter]);
    df::facing_sign_y = Sign(df::dir16_dy_table[quarter]);
    if (df::terrain_lookahead_row) {
        Hud_PushMessage(df::message_texts[15]);
        df::throttle = 9;
        if (df::player_dir < 16 || df::player_dir > 51) df::player_dir += df::turn_step;
        if (df::player_dir >= 20 && df::player_dir <= 51) df::player_dir -= df::turn_step;
    }
    df::player_dir = (df::player_dir + 64) % 64;
}

void Player_Controls()
{
    if (df::crashed || df::eject_state != 0 || df::engine_fire > 2) return;
    df::dir_before_keys = df::player_dir;
    df::key_action = df::key_code_now;
    df::key_code_now = Input_GetKeyCode_Stub();

    // The digit keys 1..9, 0 (scan codes 2..11) set the throttle 0..9; of
    // several held keys the last one tested wins. On an empty tank they do
    // nothing, as the throttle key. Mended: the DOS program let a held digit set the
    // throttle again after the dry engine had closed it, and the aircraft
    // flew on without fuel.
    if (df::engine_dead) {
        if (df::throttle > 0) --df::throttle;
    } else if (!df::throttle_jammed && !fuel_empty()) {
        for (df::spin_counter = 2; df::spin_counter <= 11; ++df::spin_counter)
            if (digit_held(df::spin_counter)) df::throttle = df::spin_counter - 2;
        df::spin_counter = 12;
    }

    const bool up = df::ctl_throttle_up != 0, down = df::ctl_throttle_down != 0;
    if (df::throttle_only == 1 && !df::helicopter) {
        df::player_dir = (df::player_dir + 64) % 64;
        df::shake = 0;
        beat();
        if (up && !down) Player_ThrottleUp();
        if (down && !up) Player_ThrottleDown();
    } else {
        if (up && !down) Player_ThrottleUp();
        if (down && !up) Player_ThrottleDown();
        if (df::helicopter || df::side_keys_active == 1) {
            if (df::ctl_left) Player_PitchDown();
            if (df::ctl_right) Player_PitchUp();
        }
        if (df::ctl_up && df::ground_attitude_set == 0) Player_RotateA();
        if (df::ctl_down && df::ground_attitude_set == 0) Player_RotateB();
        if (!df::ctl_up && !df::ctl_down && df::helicopter) {
            // Hands off: the lift settles to hover, or to climb at speed.
            if (df::player_speed < 4.0f)
                df::heli_lift = df::heli_lift + Sign(4 - df::heli_lift);
            else
                df::heli_lift = 5;
        }
        df::up_held_copy = df::ctl_up;
        df::down_held_copy = df::ctl_down;
    }

    // On the runway a heading without an undercarriage picture, or with the
    // nose down, is undone at once.
    if (df::ground_state == 1) {
        const int half = df::player_dir / 2;
        const bool no_gear_sprite = df::plane_sprite_table[2 * half] == df::plane_sprite_table[2 * half + 1];
        const bool nose_down = df::dir16_dy_table[df::player_dir / 4] > 0;
        if (!df::helicopter && (no_gear_sprite || nose_down)) {
            df::player_dir = df::dir_before_keys;
            if (df::assist_mode) Player_PullUp();
        }
    } else if (df::assist_mode && !df::helicopter) {
        Player_PullUp();
    }
    if (df::player_dir != df::dir_before_keys && df::player_speed > 5.0f && !df::helicopter) df::hard_turn = 1;
}

void Player_AutoThrottle()
{
    if ((df::gear_down && df::ctl_fire) || df::ground_state != 0 || fuel_empty()) return;
    if (df::player_speed < df::cruise_speed + 0.5f) {
        if (df::throttle != 9) {
            ++df::throttle;
            df::throttle_touched = 1;
        }
    } else if (df::player_speed > df::cruise_speed + 1.0f && df::throttle > 5) {
        --df::throttle;
    }
}

void Player_TakeoffAssist()
{
    df::assist_accel = df::player_speed - df::assist_prev_speed;
    df::assist_prev_speed = df::player_speed;
    df::assist_target_speed = df::stall_speed + (df::cruise_speed - df::stall_speed) / 1.5f;
    if (!df::landing_assist || df::eject_state != 0 || fuel_empty()) return;
    const float target = df::assist_target_speed;
    bool level_nose = false;
    if (df::wheel_contact == 1 && !df::engine_dead && !df::throttle_jammed) {
        if (df::assist_accel < 0.02f && df::player_speed < target - 1.0f) throttle_raise_to(9);
        if (df::assist_accel > -0.02f && df::player_speed < target) {
            if (df::throttle > 0)
                --df::throttle;
            else if (df::ground_state == 1)
                return;
            else
                level_nose = true;
        }
    }
    if (!level_nose && df::ground_state == 1) {
        if (df::throttle > 0) --df::throttle;
        return;
    }
    // Airborne the nose is brought toward level.
    // Mended: the DOS program turned a nose-up heading 5..16 down by
    // turn_step with no wrap, so a turn rate above 5 took the heading below
    // 0 (6 - 8 = -2) and every direction table was read before its start;
    // here the nose stops at level (0).
    if (df::ground_state != 0) return;
    if (df::player_dir >= 5 && df::player_dir <= 16) df::player_dir = std::max(df::player_dir - df::turn_step, 0);
    if ((df::player_dir >= 17 && df::player_dir <= 28) || df::player_dir > 46)
        df::player_dir = (df::player_dir + df::turn_step) % 64;
}
