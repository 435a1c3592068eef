// SPDX-License-Identifier: GPL-2.0-or-later
// The panel during a mission: radar dots, speed bar, fuel, score, kill
// tallies, altimeter, the pulsing radar colours, the lamps, and the arrow that
// points at the ground target.
#include "hud.h"

#include <algorithm>
#include <cstdlib>

#include "dseg_fields.h"
#include "platform.h"
#include "video.h"

namespace {

constexpr int k_radar_x = 221;          // left edge of the radar's 62 pixels
constexpr int k_radar_width = 62;
constexpr int k_enemy_air_slots = 5;    // air_x, air_y
constexpr int k_ground_unit_slots = 4;  // gunit_x, gunit_y
constexpr int k_waypoint_slots = 5;
constexpr int k_speed_bar_last = 47;    // the bar's 48 pixel columns start at x 12
constexpr int k_kill_icon = 148;        // + index 0..6
constexpr int k_kill_icons = 7;
constexpr int k_kill_offset_last = 51;  // eight icons of 7 pixels
constexpr int k_target_arrow = 167;
constexpr uint8_t k_dot_grey = 31;      // friendly dots, pulsing grey
constexpr uint8_t k_dot_red = 30;       // enemy dots, pulsing red

int radar_x(int world_x) { return idiv_rz(world_x * k_radar_width, df::map_width_px, "Hud_UpdateRadar"); }

// An aircraft's dot: rows of the radar from the world's height band.
void aircraft_dot(int world_x, int world_y, uint8_t colour)
{
    const int row = (world_y * 25 + 50600) / 3080;
    Video_PutPixel(radar_x(world_x) + k_radar_x, row + 5, colour);
}

void restore_radar()
{
    Video_CopyRect(0, HUD_RADAR_COPY_X, HUD_COPY_Y, HUD_RADAR_COPY_X + 63, HUD_COPY_Y + 25, 0, 220, 5);
}

void draw_speed_bar()
{
    df::speed_bar = static_cast<int>(8.0f * static_cast<float>(df::player_speed));
    const int bar = df::speed_bar;
    if (bar == df::speed_bar_drawn) return;
    for (int i = 0; i <= k_speed_bar_last; ++i) {
        int colour = 0;
        if (i < bar) colour = i < 46 ? i / 3 + 33 : (i == 46 ? 39 : 48);
        Video_DrawLine(12 + i, 8, 12 + i, 10, colour);
    }
    df::speed_bar_drawn = bar;
}

void draw_fuel()
{
    if (std::abs(int64_t(df::fuel) - int64_t(df::fuel_drawn)) <= 50) return;
    Video_FillRect(23, 23, 45, 28, 0);
    Text_DrawNumber(23, 23, df::fuel, 5);
    df::fuel_drawn = df::fuel;
}

void draw_dots()
{
    const int x = radar_x(df::camera_x);
    const int y = (df::camera_y * 25 + 51200) / 3080;
    if (x != df::radar_own_prev_x || y != df::radar_own_prev_y) {
        df::radar_own_prev_x = x;
        df::radar_own_prev_y = y;
        df::radar_seen_left = std::min<int>(df::radar_seen_left, std::max(x - 8, 0));
        df::radar_seen_right = std::max<int>(df::radar_seen_right, std::min(x + 8, k_radar_width));
    }
    df::radar_own_x = x;
    df::radar_own_y = y;
    Video_PutPixel(x + k_radar_x, y + 5, k_dot_grey);

    // The current waypoint or the falling crate, whichever lies further right.
    const int w = df::waypoint_index;
    const bool waypoint_ok = w >= 0 && w < k_waypoint_slots;
    const int wx = waypoint_ok ? int(df::waypoint_x[w]) : 0;
    const int wy = waypoint_ok ? int(df::waypoint_y[w]) : 0;
    const bool crate = df::crate_x > wx;
    const int gx = crate ? int(df::crate_x) : wx;
    const int gy = crate ? int(df::crate_y) : wy;
    // Kept: the dot needs a world x above 0 (none, or a crate at the map's
    // left edge, draws nothing).
    if (gx > 0) aircraft_dot(gx, gy, k_dot_grey);

    const int air = std::min<int>(df::enemy_air_active, k_enemy_air_slots);
    for (int i = 0; i < air; ++i) {
        const int ax = radar_x(df::air_x[i]);
        if (ax <= 0) continue;
        // The DOS loop left each aircraft's radar row in this working word.
        df::wheel_y = (df::air_y[i] * 25 + 50600) / 3080;
        Video_PutPixel(ax + k_radar_x, df::wheel_y + 5, k_dot_red);
    }
    const int units = std::min<int>(df::ground_unit_count, k_ground_unit_slots);
    for (int i = 0; i < units; ++i)
        Video_PutPixel(radar_x(df::gunit_x[i]) + k_radar_x, (df::gunit_y[i] * 25 + 51200) / 3033 + 4, k_dot_red);
    if (df::raid_active) aircraft_dot(df::raid_x, df::raid_y, k_dot_red);
    if (df::b52_active) aircraft_dot(df::b52_x, df::b52_y, k_dot_grey);   // the B52
    if (df::transport_active) aircraft_dot(df::transport_x, df::transport_y, k_dot_grey);
    if (df::tanker_active) aircraft_dot(df::tanker_x, df::tanker_y, k_dot_grey);
}

// One pulsing level: shown, then moved; the step turns round outside 35..61.
template <class Level, class Step>
void pulse(Level level, Step step)
{
    level = level + 3 * step;
    if (level < 35 || level > 61) step = -step;
}

void draw_altimeter()
{
    Video_CopyRect(0, HUD_ALTIMETER_COPY_X, HUD_COPY_Y, HUD_ALTIMETER_COPY_X + 11, HUD_COPY_Y + 35, 0, 149, 20);
    const int world_y = std::max(df::camera_y + df::player_screen_y, 0);
    const int y = static_cast<int>(world_y / 29.1764) + 20;
    Video_DrawLine(150, y, 158, y, 1);
}

void draw_score()
{
    const int score = df::player_scores[df::current_player & 7];
    if (score == df::score_drawn) return;
    Video_FillRect(171, 40, 212, 45, 14);
    Text_DrawNumber(172, 40, score, 8);
    df::score_drawn = score;
}

// Kills as tally icons, largest first. An icon stands for kills up to what
// remains (the DOS loop wanted its value strictly below the rest, so a single
// kill, or a count that an icon matches exactly, was never shown in full).
void draw_kills()
{
    if (df::kill_count == df::kills_drawn) return;
    Video_FillRect(166, 56, 212, 60, 14);
    int remaining = df::kill_count;
    int offset = 0;
    for (int index = k_kill_icons - 1; remaining > 0 && offset <= k_kill_offset_last && index >= 0; --index) {
        const int value = df::kill_icon_values[index];   // kills the icon stands for
        while (value <= remaining && offset <= k_kill_offset_last) {
            Sprite_DrawNow(164 + offset, 56, k_kill_icon + index);
            offset += 7;
            remaining -= value;
        }
    }
    df::kills_drawn = df::kill_count;
}

}  // namespace

void Hud_DrawLamps()
{
    for (int k = 0; k < 14; ++k) Sprite_DrawNow(12 + 8 * (k % 7), 44 + 7 * (k / 7), 138 + df::system_damage[k]);
}

void Hud_UpdateRadar()
{
    const bool radar_working = df::system_damage[7] == 0;
    if (radar_working) {
        if (!df::column_alert) {
            df::alert_shown = 0;
            restore_radar();
        } else if (!df::alert_shown) {
            Text_DrawSmall(253 - Text_WidthSmall(df::radar_alert_text) / 2, 16, df::radar_alert_text, 0);
            df::alert_shown = 1;
        }
    }
    if (df::system_damage[5]) {
        // A damaged air-speed indicator only flickers the warning colour.
        if (Rand(10) == 1 && df::warning_flash == 0) df::warning_flash = 4095;
    } else {
        draw_speed_bar();
    }
    draw_fuel();
    if (radar_working && !df::column_alert) draw_dots();

    Pal_SetColor(31, df::pulse_grey, df::pulse_grey, df::pulse_grey);
    Pal_SetColor(30, df::pulse_red, 12, 12);
    pulse(df::pulse_grey, df::pulse_grey_step);
    pulse(df::pulse_red, df::pulse_red_step);

    draw_altimeter();
    draw_score();
    draw_kills();
    if (df::lamps_dirty) {
        Hud_DrawLamps();
        df::lamps_dirty = 0;
    }
}

void Hud_DrawTargetArrow(int camera_x, int camera_y, int target_x, int target_y)
{
    if (target_x == 0) return;
    const int dx = target_x - camera_x;
    const int dy = target_y - camera_y;
    if (std::abs(int64_t(dx)) + std::abs(int64_t(dy)) >= 1200) return;
    Sprite_Queue(std::clamp(dx, 5, 312), std::clamp(dy, 5, 164), k_target_arrow);
}

// The warning lamps: sprite 140 with its top-left corner at (81, 5), sprite
// 168 at (221, 5), highlighted.
void Hud_LampBlinkA() { Sprite_DrawNowShift(Sprite_GetX(140) + 81, Sprite_GetY(140) + 5, 140); }
void Hud_LampBlinkB() { Sprite_DrawNowShift(Sprite_GetX(168) + 221, Sprite_GetY(168) + 5, 168); }
