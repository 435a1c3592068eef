// SPDX-License-Identifier: GPL-2.0-or-later
// The vehicles that drive along the ground: the mission's convoy (to destroy
// or to escort), the target vehicles spread over a campaign map, and the
// player's own commandos walking to the target.
//
// None of them knows the shape of the ground: each reads back the pixels of
// the picture just drawn into the back page under and in front of itself and
// climbs or sinks by a pixel a frame, so they follow whatever tiles were drawn.
#include "enemies.h"

#include <algorithm>
#include <cstdlib>

#include "dseg_fields.h"
#include "hud.h"
#include "level.h"
#include "level_mission.h"
#include "platform.h"
#include "player.h"
#include "video.h"
#include "weapons.h"

namespace {

// Room of the image's tables: six target vehicles (state, x and y lie back to
// back) and ten commandos.
constexpr int TARGET_VEHICLE_CAPACITY = 6;
constexpr int COMMANDO_CAPACITY = 10;

constexpr int REMOVED = -999;  // x of a convoy vehicle or commando that leaves


int count_within(int count, int capacity) { return std::clamp(count, 0, capacity); }


// The pixel at (sx, sy) of the page being drawn, as Video_ReadPixel reports
// it: 0 where nothing solid was drawn.
int drawn(int sx, int sy) { return Video_ReadPixel(sx, sy, df::draw_page_base); }

void add_score(int points) { df::player_scores[df::current_player] += points; }


// A rocket from a convoy vehicle at (x, y): it flies as a projectile of kind
// 2 in the same tables as the player's weapons.
void convoy_rocket(int x, int y)
{
    const int k = df::projectile_count;
    df::proj_kind[k] = 2;
    df::proj_arm[k] = 30;
    df::proj_trail[k] = 1;
    df::proj_guidance[k] = 9;
    df::proj_airburst[k] = 0;
    df::proj_ground_mode[k] = 0;
    df::proj_blast_w[k] = 2000;
    df::proj_blast_h[k] = 2000;
    df::proj_target_x[k] = 0;
    df::proj_target_y[k] = 0;
    df::proj_x[k] = x;
    df::proj_y[k] = y - 8;
    df::proj_frame[k] = 2;
    df::proj_burn[k] = 1000;
    df::projectile_count = std::min(k + 1, PROJECTILE_SLOTS);
}

// --- convoy ---

int terrain_letter() { return df::mission_convoy_terrain; }

// The wheels turn 0, 1, 2, 1, 0, ...; a standing convoy (letter 2) shows
// frame 0 only.
void convoy_animate()
{
    const bool still = terrain_letter() == 2;
    int step = df::convoy_anim_step;
    int frame = df::convoy_anim_frame;
    if (step != 0 && frame >= 0 && frame <= 2) {
        if (still) {
            frame = 0;
        } else {
            frame += step;
            if (frame == 0 || frame == 2) step = -step;
        }
    } else {
        step = 1;
        frame = still ? 0 : 1;
    }
    df::convoy_anim_step = step;
    df::convoy_anim_frame = frame;
    df::convoy_parity = 1 - df::convoy_parity;
}

void convoy_draw(int n, int x, int y, int speed)
{
    const bool left = speed < 0 && terrain_letter() != 2 && df::convoy_linked == 0;
    const int id = df::convoy_anim_frame + df::convoy_type[n] + (left ? 3 : 0);
    // The type comes from the game data file: an entry outside the 24 vehicle
    // sprites draws nothing.
    const int sprite = id >= 0 && id < int(df::vehicle_sprite_ids.count) ? int(df::vehicle_sprite_ids[id]) : 0;
    df::replace_sprite_number = sprite;
    const int height = Sprite_GetHeight(sprite);
    if (df::escort_mission == 1) Sprite_Queue(x - df::camera_x, y - height - df::camera_y, 492 + df::frame_parity);
    Sprite_Queue(x - df::camera_x, y + Sprite_GetY(sprite) - df::camera_y - height, sprite);
}

// Keeps the vehicle on the drawn ground, within 4 pixels below its road
// (mission word 17).
int convoy_follow_ground(int x, int y)
{
    const int px = x + df::scroll_x - df::camera_x;
    const int road = mission_word(17);
    const int below = drawn(px, std::max(road, y) + df::scroll_y - df::camera_y + 1);
    if (below == 0) return std::min(y + 1, road + 4);
    if (drawn(px, y + df::scroll_y - df::camera_y) != 0) return std::max(y - 1, road);
    return y;
}

// Word 6 counts the vehicles still to destroy; the last one clears the
// convoy's words 9 and 10 as well.
void convoy_count_kill()
{
    const int left = mission_word(6);
    if (left <= 1 || left > 32768) {
        set_mission_word(6, 0);
        set_mission_word(9, 0);
        set_mission_word(10, 0);
    } else {
        set_mission_word(6, left - 1);
    }
}

void convoy_destroyed(int x, int y)
{
    // A passenger riding the convoy (word 24 above 1000) jumps off where the
    // last vehicle to destroy burns.
    if (mission_word(24) >= 1001 && mission_word(6) == 0) {
        df::walker_x = x;
        df::walker_y = y;
        set_mission_word(24, mission_word(24) % 500);
        df::walker_col = static_cast<uint16_t>(x / 16);
    }
    Explosion_Damage(x + 16, y + 16, 0, 0, 1000, 100);
    df::clicked_zone = 5;
    if (df::escort_mission == 1) {
        add_score(-1000);
        Hud_PushMessage(df::convoy_lost_text.c_str());
        if (df::convoy_lost >= df::convoy_count) {
            df::convoy_lost = 0;
            Hud_PushMessage(df::escort_failed_text.c_str());
            df::mission_value = 0;
        }
    } else {
        add_score(250);
        convoy_count_kill();
    }
}

// The half of the convoy whose turn it is: burning, driving, firing,
// arriving and falling.
void convoy_move(int n, int& x, int& y, int& speed)
{
    if (df::convoy_state[n] > 0) {
        if (Rand(20) > 18) df::convoy_state[n] += 1;
        if (df::convoy_state[n] > 3) {
            convoy_destroyed(x, y);
            x = REMOVED;
        }
    }
    if (x > 0) {
        const int w16 = df::map_width * 16;
        x = imod_rz(x + speed + w16, w16, "Convoy_Update");
        df::convoy_tile_ahead = Map_GetTileAttr((x + 16 * Sign(speed)) / 16 + 1, std::min(y / 16 + mission_word(23), 63), 0);
        df::convoy_tile_under = Map_GetTileAttr(x / 16 + 1, y / 16 + 1, 0);
        // An escort follows the gun: it heads for its destination as seen
        // from where the player's shots last hit the ground.
        if (df::escort_mission == 1) speed = std::abs(speed) * Sign(mission_word(3) - df::gun_ground_x / 16);
    }
    const int ahead = df::convoy_tile_ahead;
    if (ahead == 127 || ahead == 128 || (df::convoy_tile_under <= 129 && mission_word(23) == 1)) {
        speed = -speed;
        if (terrain_letter() == 1 || df::convoy_linked == 1)
            for (int k = 0; k < 8; ++k) df::convoy_speed[k] = speed;
    }
    const bool armed = df::convoy_strength[n] >= 1;
    if (df::shell_count < 10 && armed && df::game_mode % 2 == 0 && df::escort_mission != 1 &&
        y - player_y() <= 119) {
        if (Rand(30) < df::mission_number && Rand(6) == 1) EnemyShell_Lob(x, y);
    }
    if (df::projectile_count < 10 && df::convoy_strength[n] >= 3 && Rand(50) == 1 &&
        x > df::base_left_x - 640 && x < df::base_right_x + 640 && df::escort_mission != 1)
        convoy_rocket(x, y);
    const int column = x / 16;
    if (column >= mission_word(3) - 2 && column <= mission_word(3) + 2) {
        df::convoy_lost -= 1;
        Hud_PushMessage(df::convoy_arrived_text.c_str());
        x = REMOVED;
        add_score(2000);
    }
    if (df::convoy_tile_under <= 126 && terrain_letter() != 2) {
        y += df::convoy_state[n];
        df::convoy_state[n] += Rand(1);
    }
    y = std::min(y, 1008);
}

// The vehicle takes the last one's place; the lead index follows the vehicle
// it named.
void convoy_remove(int n)
{
    if (df::convoy_linked == 1) df::convoy_linked = 2;
    const int t = count_within(df::convoy_count, CONVOY_CAPACITY);
    const auto lead = df::walker_stop[0];  // the image keeps the convoy's lead index here
    if (n == lead) {
        lead = t - 1;
    } else if (lead + 1 == t) {
        lead = n;
    }
    const int last = t - 1;
    SwapInt(df::convoy_x[n], df::convoy_x[last]);
    SwapInt(df::convoy_y[n], df::convoy_y[last]);
    SwapInt(df::convoy_speed[n], df::convoy_speed[last]);
    SwapInt(df::convoy_state[n], df::convoy_state[last]);
    SwapInt(df::convoy_type[n], df::convoy_type[last]);
    SwapInt(df::convoy_strength[n], df::convoy_strength[last]);
    SwapInt(df::convoy_smoke[n], df::convoy_smoke[last]);
    df::convoy_count = last;
}

// --- target vehicles ---

void tv_remove(int v)
{
    const int last = count_within(df::target_vehicle_count, TARGET_VEHICLE_CAPACITY) - 1;
    SwapInt(df::tv_x[v], df::tv_x[last]);
    SwapInt(df::tv_y[v], df::tv_y[last]);
    // Mended: the DOS program left the state behind, so the vehicle moved into this
    // slot took the wreck's state and fell through the map with it.
    SwapInt(df::tv_state[v], df::tv_state[last]);
    df::target_vehicle_count = last;
}

void tv_fire(int v, int x, int y)
{
    if (Rand(1000) <= 995) return;
    df::loop_index = v;
    const int state = df::tv_state[v];
    if (state == 0) {
        const int distance = std::abs(player_x() - x) + std::abs(player_y() - y);
        const int missiles = df::enemy_missile_count;
        if (distance > 90 && missiles >= 0 && missiles < ENEMY_MISSILE_SLOTS)
            EnemyMissile_Launch(x, y - 32, 1 + Rand(2), 15);
        TV_FireShell();
    } else if (state == 1) {
        TV_FireShell();
    }
}

// --- commandos ---

void commando_remove(int c)
{
    const int last = count_within(df::commando_count, COMMANDO_CAPACITY) - 1;
    SwapInt(df::commando_x[c], df::commando_x[last]);
    SwapInt(df::commando_y[c], df::commando_y[last]);
    SwapInt(df::commando_state[c], df::commando_state[last]);
    SwapInt(df::commando_timer[c], df::commando_timer[last]);
    SwapInt(df::commando_fall[c], df::commando_fall[last]);
    df::commando_count = last;
}

// The commando's charge: at its feet, big enough to take the target with it.
void commando_blow_up(int x, int y) { Explosion_Damage(x, y + 16, 0, 0, 2000, 2000); }

}  // namespace

void Convoy_Update()
{
    df::lock_prev = df::target_arrow_x;
    convoy_animate();
    const bool ground = terrain_letter() != 2;
    for (int n = count_within(df::convoy_count, CONVOY_CAPACITY) - 1; n >= 0; --n) {
        int x = df::convoy_x[n];
        int y = df::convoy_y[n];
        int speed = df::convoy_speed[n];
        df::air_work_heading = speed;
        if (df::convoy_state[n] == 0) {
            df::target_arrow_y = y;
            df::target_arrow_x = x + speed;
        }
        const bool seen = IsOnScreen(df::camera_x, df::camera_y, x, y);
        if (seen) convoy_draw(n, x, y, speed);
        if (ground) y = convoy_follow_ground(x, y);
        if (df::convoy_state[n] > 0) {
            speed = 0;
            if (seen) Sprite_Queue(x - df::camera_x, y + df::convoy_smoke[n] / 2 - df::camera_y, 158 + Rand(1));
        }
        if ((n & 1) == df::convoy_parity) convoy_move(n, x, y, speed);
        df::convoy_x[n] = x;
        df::convoy_y[n] = y;
        df::convoy_speed[n] = speed;
        df::air_work_heading = speed;
        if (x == REMOVED) convoy_remove(n);
    }
    // A column (letter 1) or a linked convoy drives in formation behind the
    // first vehicle; once one of a linked convoy is lost, all of them burn.
    if (terrain_letter() == 1 || df::convoy_linked >= 1) {
        const int count = count_within(df::convoy_count, CONVOY_CAPACITY);
        for (int k = 1; k < count; ++k) df::convoy_x[k] = df::convoy_x[0] + k * mission_word(18);
        if (df::convoy_linked == 2)
            for (int k = 0; k < count; ++k) df::convoy_state[k] = 5;
    }
}

// The entry rule of the enemy aircraft, with a narrower spread: somewhere
// before the mission's target column (word 3), never left of the base.
void TargetVehicle_Spawn()
{
    // The outer loop spawns up to six; the tables have no room for a seventh.
    const int v = df::target_vehicle_count;
    if (v < 0 || v >= TARGET_VEHICLE_CAPACITY) return;
    const int b = (df::map_width - 30) * 16;
    const int c = (mission_word(3) % 1000) * 16;
    // Every spread is two draws in the order written; C++ leaves the order of
    // two calls in one expression open, so each is drawn on its own.
    const auto spread = [] {
        const int first = Rand(480);
        return first - Rand(480);
    };
    int m = b;
    if (b >= c + spread()) m = c + spread();
    int x = 472;
    if (m > 479) {
        x = b;
        if (b >= c + spread()) x = c + spread();
        x -= 8;
    }
    // On the ground of the next column.
    const int y = (Byte_Get(g_MapVal, int(MAP_VAL_GROUND) + 1 + x / 16) % 256) * 16;
    df::tv_x[v] = x;
    df::tv_y[v] = y;
    df::tv_state[v] = Rand(1);
    if (Map_GetTileAttr(x / 16, y / 16 + 1, 0) != ATTR_CARRIER_DECK) df::target_vehicle_count = v + 1;
}

void TargetVehicles_Update()
{
    for (int v = count_within(df::target_vehicle_count, TARGET_VEHICLE_CAPACITY) - 1; v >= 0; --v) {
        int x = df::tv_x[v];
        int y = df::tv_y[v];
        if (IsOnScreen(df::camera_x, df::camera_y, x, y)) {
            Sprite_Queue(x - df::camera_x, y - df::camera_y, Rand(10) == 10 ? 218 : 217);
            const int pixel = drawn(x - df::camera_col * 16 + 16, y - df::camera_row * 16 + 12);
            const int attr = Map_GetTileAttr(x / 16 + 1, y / 16 + 1, 0);
            df::replace_sprite_number = pixel;
            df::photo_counter = attr;
            if (pixel != 0 && attr >= 127) y -= 1;
            if (pixel == 0 || attr <= 126) y = std::min(y + 1, 992);
            df::tv_y[v] = y;
            tv_fire(v, x, y);
        }
        const int state = df::tv_state[v];
        if (state >= 2) {
            y += 2 * state - 16;
            const int right = Rand(2);
            x += right - Rand(2);   // the wreck drifts, drawn in this order
            df::tv_state[v] = std::min(state + 1, 16);
            if (y > 992) x = 0;
        }
        df::tv_x[v] = x;
        df::tv_y[v] = y;
        if (x <= 0) tv_remove(v);
    }
    // Target vehicles take part from the eighth mission on.
    if (df::mission_number >= 0 && df::mission_number <= 6) df::target_vehicle_count = 0;
}

void Commandos_Update()
{
    for (int c = count_within(df::commando_count, COMMANDO_CAPACITY) - 1; c >= 0; --c) {
        int x = df::commando_x[c];
        int y = df::commando_y[c];
        df::replace_sprite_number = 1;  // off screen: standing on something
        df::damage_cause = 0;
        if (IsOnScreen(df::camera_x, df::camera_y, x, y)) {
            Sprite_Queue(x - df::camera_x, y - df::camera_y, 474 + df::commando_timer[c]);
            df::commando_timer[c] = Wrap(df::commando_timer[c] + 1, 0, 2);
            const int sx = x - df::camera_col * 16;
            const int sy = y - df::camera_row * 16;
            df::replace_sprite_number = drawn(sx, sy + 2);
            df::damage_cause = drawn(sx, sy + 1);
        }
        const int attr = Map_GetTileAttr(x / 16, std::min((y + 17) / 16, 63), 0);
        df::photo_counter = attr;
        df::column_trigger = 1;
        if (df::replace_sprite_number != 0 && attr >= 127) {
            if (df::damage_cause != 0) y -= 1;  // climb
            if (attr == 130) {
                // The end of the road: back the way they came, or home.
                if (df::commando_state[c] <= 0) {
                    df::commando_state[c] = 1;
                } else {
                    x = REMOVED;
                }
            }
            df::commando_fall[c] = 0;
            // Bit 0x20 of attribute page 3 marks a mine. One who has just
            // gone home walks no further.
            if (x != REMOVED) {
                if (Map_GetTileAttr(x / 16, std::min(y / 16 + 1, 63), 3) & 0x20) {
                    commando_blow_up(x, y);
                    x = REMOVED;
                } else {
                    x += df::commando_state[c];
                }
            }
        } else {
            y = std::min(y + 1, 1007);
            df::commando_fall[c] += 1;
            if (df::commando_fall[c] > 2) df::commando_timer[c] = 99;  // sprite 573: falling
        }
        if (std::abs(x - df::target_arrow_x) <= 11) {
            commando_blow_up(x, y);
            x = REMOVED;
        }
        df::commando_x[c] = x;
        df::commando_y[c] = y;
        if (x < 1) commando_remove(c);
    }
}
