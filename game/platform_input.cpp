// SPDX-License-Identifier: GPL-2.0-or-later
// The game's input layer: the keyboard interrupt handler with its table of
// held keys and the key flags of RZ.CFG, the control slots the flight code
// reads, the analogue joystick as the DOS program timed it, and the waits for
// a key that menus and screens use.
#include <cstring>

#include "dseg_fields.h"
#include "host.h"
#include "platform.h"
#include "video.h"

namespace {

constexpr uint8_t k_prefix_extended = 0xE0;
constexpr uint8_t k_break_bit = 0x80;
constexpr int k_scan_enter = 0x1C;
constexpr int k_scan_space = 0x39;
constexpr int k_scan_f1 = 0x3B;
constexpr int k_scan_f10 = 0x44;
constexpr int k_control_slots = 11;
constexpr int k_confirm_wait_retraces = 500;
constexpr int32_t k_lives_game_over = -998;  // lives below this end the release waits
constexpr int k_wait_press_result = 68;
// The game's stick thresholds are port timings; the gamepad's axes are cut
// into three bands at half deflection.
constexpr int k_axis_band = 16384;

// Buttons of the last joystick poll: bit 0 and bit 1.
int s_joy_buttons = 0;

// The autothrottle key was down at the last poll of the controls.
bool s_autothrottle_polled = false;

// The key flag of a configuration word: whatever key the word names.
int16_t key_flag(uint16_t scancode) { return df::key_down[scancode]; }

// A weapon key gives one request per press, and none while the last request
// has not been taken by the weapon code.
template <class Latch, class Request>
void weapon_edge(uint16_t scancode, Latch latch, Request request)
{
    if (df::key_down[scancode]) {
        if (latch == 0 && request == 0) {
            latch = 1;
            request = 1;
        }
    } else {
        latch = 0;
    }
}

// The gamepad position as port timings between the calibration thresholds:
// beyond the low one, in the middle, beyond the high one.
int32_t joy_reading(int axis, uint16_t low, uint16_t high)
{
    if (axis < -k_axis_band) return low == 0 ? 0 : low - 1;
    if (axis <= k_axis_band) return (int32_t(low) + int32_t(high)) / 2;
    return int32_t(high) + 1;
}

int threshold_dirs()
{
    int dirs = 0;
    if (df::joy_x < int32_t(df::joy_x_low)) dirs |= 1;
    if (df::joy_y < int32_t(df::joy_y_low)) dirs |= 2;
    if (df::joy_x > int32_t(df::joy_x_high)) dirs |= 4;
    if (df::joy_y > int32_t(df::joy_y_high)) dirs |= 8;
    return dirs;
}

int32_t slot(bool active) { return active ? -1 : 0; }

// Space and Enter confirm in every menu, whatever the fire key is.
bool confirm_held() { return df::fire_held != 0 || df::key_down[k_scan_space] || df::key_down[k_scan_enter]; }

bool function_key_held()
{
    for (int k = k_scan_f1; k <= k_scan_f10; ++k)
        if (df::key_down[k]) return true;
    return false;
}

bool lives_left() { return df::lives >= k_lives_game_over; }

}  // namespace

// --- keyboard handler ------------------------------------------------------

void Kbd_ISR(uint8_t b)
{
    // After an 0xE0 prefix the next byte acts on the same entry as the key
    // of the older keyboard: right Ctrl is Ctrl, the grey arrows are the
    // keypad arrows.
    if (b != k_prefix_extended) df::key_down[b & 0x7F] = (b & k_break_bit) ? 0 : 1;

    df::held_eject = key_flag(df::cfg_key_eject);
    df::held_agile = key_flag(df::cfg_key_agile);
    df::held_undercarriage = key_flag(df::cfg_key_undercarriage);
    df::held_pause = key_flag(df::cfg_key_pause);
    df::held_autothrottle = key_flag(df::cfg_key_autothrottle) && !s_autothrottle_polled ? 1 : 0;
    df::held_briefing = key_flag(df::cfg_key_briefing);
    df::held_self_destruct = key_flag(df::cfg_key_self_destruct);
    df::held_rotate_acw = key_flag(df::cfg_key_rotate_acw);
    df::held_rotate_cw = key_flag(df::cfg_key_rotate_cw);
    df::held_throttle_down = key_flag(df::cfg_key_throttle_down);
    df::held_throttle_up = key_flag(df::cfg_key_throttle_up);
    df::held_heli_turn_left = key_flag(df::cfg_key_heli_turn_left);
    df::held_heli_turn_right = key_flag(df::cfg_key_heli_turn_right);
    df::held_fire_guns = key_flag(df::cfg_key_fire_guns);
    df::held_look = key_flag(df::cfg_key_look);
    df::held_change_target = key_flag(df::cfg_key_change_target);
    weapon_edge(df::cfg_key_fire_left, df::fire_left_latch, df::left_weapon_request);
    weapon_edge(df::cfg_key_fire_right, df::fire_right_latch, df::right_weapon_request);
}

void Kbd_Install()
{
    std::memset(df::key_down.ptr(), 0, df::key_down.width);
    s_autothrottle_polled = false;
    host_set_kbd_handler(Kbd_ISR);
}

// Kept empty and uncalled: the DOS program gave the keyboard interrupt back
// to DOS here; the host's event pump needs nothing given back.
void Kbd_Restore() {}

int Key_Up() { return df::held_rotate_acw; }
int Key_Left() { return df::held_throttle_down; }
int Key_Right() { return df::held_throttle_up; }
int Key_Down() { return df::held_rotate_cw; }

int Input_GetBits() { return df::held_heli_turn_right * 8 + df::held_heli_turn_left * 4 + df::held_pause * 2 + df::fire_held; }

bool Input_AnyKey()
{
    return df::held_throttle_down || df::held_throttle_up || df::held_rotate_acw || df::held_rotate_cw ||
           df::held_heli_turn_right || df::held_heli_turn_left || df::held_pause;
}

// --- joystick --------------------------------------------------------------

void Joystick_Poll()
{
    int x = 0, y = 0, buttons = 0;
    if (!host_joy_read(&x, &y, &buttons)) x = y = buttons = 0;
    s_joy_buttons = buttons;
    df::joy_x = joy_reading(x, df::joy_x_low, df::joy_x_high);
    df::joy_y = joy_reading(y, df::joy_y_low, df::joy_y_high);
}

int Joystick_ReadDirs(int* buttons)
{
    Joystick_Poll();
    if (buttons) *buttons = s_joy_buttons;
    return threshold_dirs();
}

int Joystick_GetX() { return df::joy_x; }
int Joystick_GetY() { return df::joy_y; }
int Joystick_GetButtons() { return s_joy_buttons; }

// --- controls --------------------------------------------------------------

int Input_ReadControls()
{
    df::any_control = 0;
    // Mended: the autothrottle key counts as held at the first poll after
    // its press only, so a press switches the autothrottle once. The DOS
    // program's cockpit switched it on every frame the key stayed down (the
    // control dispatch clears the word that should have stopped it), and a
    // press of a few frames ended where it began.
    const bool autothrottle_down = df::key_down[df::cfg_key_autothrottle] != 0;
    if (s_autothrottle_polled && autothrottle_down) df::held_autothrottle = 0;
    s_autothrottle_polled = autothrottle_down;
    bool fire = df::held_fire_guns != 0;
    if (df::joystick_on != 0) {
        Joystick_Poll();
        df::stick_dirs = threshold_dirs();
        fire = fire || (s_joy_buttons & 1);
    } else {
        // Without the calibrated joystick a gamepad still steers directly.
        df::stick_dirs = 0;
        int x = 0, y = 0, buttons = 0;
        if (host_joy_read(&x, &y, &buttons)) {
            int dirs = 0;
            if (x < -k_axis_band) dirs |= 1;
            if (x > k_axis_band) dirs |= 4;
            if (y < -k_axis_band) dirs |= 2;
            if (y > k_axis_band) dirs |= 8;
            df::stick_dirs = dirs;
            fire = fire || (buttons & 1);
        }
    }
    df::fire_held = fire ? 1 : 0;

    const int dirs = df::stick_dirs;
    const int32_t now[k_control_slots] = {
        slot(df::held_heli_turn_left),
        slot(df::held_heli_turn_right),
        0,
        0,
        slot(fire),
        0,
        slot(df::held_pause),
        slot(df::held_rotate_acw || (dirs & 2)),
        slot(df::held_throttle_down || (dirs & 1)),
        slot(df::held_throttle_up || (dirs & 4)),
        slot(df::held_rotate_cw || (dirs & 8)),
    };
    int32_t any = 0;
    for (int i = 0; i < k_control_slots; ++i) {
        df::controls_now[i] = now[i];
        // The copies the flight code reads follow the slots of this poll.
        dseg_set_i32(df::ctl_throttle_down.offset + 4 * uint32_t(i), now[i]);
        any |= now[i];
    }
    df::loop_index = k_control_slots;
    any |= (df::fire_held || df::key_down[k_scan_space]) ? 1 : int32_t(df::key_down[k_scan_enter]);
    df::any_control = any;
    return any;
}

void Input_PollMenu()
{
    Input_ReadControls();
    df::fire_button = confirm_held() ? 1 : 0;
    df::player_vx = df::controls_now[8] - df::controls_now[9];
    df::player_vy = df::controls_now[7] - df::controls_now[10];
    // Menus run at a quarter of the retrace rate.
    for (int i = 0; i < 4; ++i) Video_WaitVSync();
}

int Input_GetFKey()
{
    for (;;) {
        if (df::key_down[k_scan_f1]) return 1;
        for (int k = 2; k <= 10; ++k)
            if (df::key_down[k_scan_f1 + k - 1]) return k;
        host_idle();
    }
}

// Kept empty: the DOS program had this key-code read; it answers 0, no key.
int Input_GetKeyCode_Stub() { return 0; }

// Waits for a confirm press and its release, but never longer than 500
// retraces in all (counted from wait_start_count).
void WaitKey_Release()
{
    df::saved_shown_page = Video_GetPage();
    df::wait_counter = df::wait_start_count;
    for (;;) {
        Input_ReadControls();
        if (confirm_held() || df::wait_counter >= k_confirm_wait_retraces) break;
        Video_WaitVSync();
        ++df::wait_counter;
    }
    Input_ReadControls();
    while (confirm_held() && lives_left() && df::wait_counter < k_confirm_wait_retraces) {
        Input_ReadControls();
        ++df::wait_counter;
        Video_WaitVSync();
    }
    df::wait_start_count = 0;
}

// Waits for a confirm press without a time limit, then for its release; a
// function key pressed meanwhile ends the wait at once.
int WaitKey_Press()
{
    df::saved_shown_page = Video_GetPage();
    df::wait_counter = df::wait_start_count;
    Input_ReadControls();
    while (!confirm_held()) {
        Video_WaitVSync();
        Input_ReadControls();
    }
    Input_ReadControls();
    while (confirm_held() && lives_left() && !function_key_held()) {
        Input_ReadControls();
        Video_WaitVSync();
    }
    df::wait_start_count = 0;
    return k_wait_press_result;
}

void Platform_Spin() { host_idle(); }
