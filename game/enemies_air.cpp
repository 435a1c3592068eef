// SPDX-License-Identifier: GPL-2.0-or-later
// Enemy aircraft: up to five fighters and bombers that take off from the
// enemy's pad or fly in from the right, chase the player, bomb the home base,
// fire guns and missiles, burn, crash and come back while the mission has
// aircraft left. Also the lock marker of the player's weapons and the two
// warning sounds of an attack.
#include <algorithm>
#include <cstdlib>

#include "dseg_fields.h"
#include "enemies.h"
#include "hud.h"
#include "level.h"
#include "level_mission.h"
#include "platform.h"
#include "player.h"
#include "sound.h"
#include "video.h"
#include "weapons.h"

namespace {

// Runs the enemy aircraft table in two stages. A spawn request fills slots from 0 upward; then
// each frame moves the live slots and lets one of them make a decision. Both stages copy a slot
// into the shared cur_ words, work there, and write it back, while damage, hits, bombs, missiles
// and bail-outs are changed directly in their tables. A decision picks a target, tests the
// terrain, then settles a wanted direction (want_dx, want_dy) that later rules may overrule before
// the aircraft steers and attacks. Smaller y is higher up, and a tile is 16 pixels.
constexpr int AIR_SLOTS = 5;
// Must stay below -998: the frame update skips moving such a slot, and its next decision step
// removes it.
constexpr int EMPTY_X = -999;
constexpr int PAD_SPRITE_BASE = 129;
// A load of 999 marks a special aircraft rather than a count. attack() only drops from loads of 1
// to 998, so this one is never used up; it also skips the pull-up from the ground and makes a
// stronger blast on terrain.
constexpr int ENDLESS_BOMBS = 999;
constexpr int PILOT_SLOTS = 10;

// The aircraft being handled: the DOS program copies a slot into these words
// and writes them back when it is done. x and y are the two words that the
// frame also uses for the bonus spawn point, so a kill's bonus falls where the
// aircraft was.

// Words that other areas name after their own use of them.
// The bail-out words lie where the game data loader keeps record_next at
// start-up; the briefing's cleared bytes start with the first warning flag.
constexpr image_field::Table<DsegImage, int32_t, decltype(df::record_next)::offset, AIR_SLOTS> air_bailed{};
constexpr image_field::Scalar<DsegImage, int32_t, decltype(df::briefing_bytes_65932)::offset> warned_16{};

// Stops at 0, so a caller may count down a word that has already run out.
void decrease_word(int k) { set_mission_word(k, std::max(mission_word(k) - 1, 0)); }

// Where an aircraft comes in from the right: near column word 11 give or take
// the difference of two draws of 600, never left of the low limit.
int entry_x(int start, int low, int floor_x)
{
    const int c = mission_word(11) * 16;
    int m = start;
    const int r1 = Rand(600);
    const int r2 = Rand(600);
    if (start >= c + r1 - r2) {
        const int r3 = Rand(600);
        m = r3 + c - Rand(600);
    }
    if (m <= low) return floor_x;
    const int r5 = Rand(600);
    if (start >= r5 + c - Rand(600)) {
        const int r7 = Rand(600);
        return r7 + c - Rand(600);
    }
    return start;
}

// The table objects are const views: assigning to an element writes the data segment image, not
// the view.
void swap_slot(const auto& table, int a, int b)
{
    const int32_t t = table[a];
    table[a] = table[b];
    table[b] = t;
}

void load_working(int i)
{
    df::air_work_x = df::air_x[i];
    df::air_work_y = df::air_y[i];
    df::air_work_sprite_base = df::air_sprite_base[i];
    df::air_work_type = df::air_type[i];
    df::air_work_speed = df::air_speed[i];
    df::air_work_climb = df::air_climb[i];
    df::air_work_heading = df::air_heading[i];
}

void store_working(int i)
{
    df::air_x[i] = df::air_work_x;
    df::air_y[i] = df::air_work_y;
    df::air_sprite_base[i] = df::air_work_sprite_base;
    df::air_type[i] = df::air_work_type;
    df::air_speed[i] = df::air_work_speed;
    df::air_climb[i] = df::air_work_climb;
    df::air_heading[i] = df::air_work_heading;
}

// --- spawning ---

void place_pad_aircraft(int i)
{
    const int x = (df::enemy_pad_col - 4) * 16;
    int y = df::enemy_pad_row * 16 - 3;
    while (Map_GetTileAttr(x / 16, (y + 18) / 16, 0) != PAD_SPRITE_BASE && y / 16 <= 61) y += 4;
    df::air_x[i] = x;
    df::air_y[i] = y - 20;
    df::air_sprite_base[i] = PAD_SPRITE_BASE;
    if (i == 0) Hud_PushMessage(df::message_texts[54]);
}

void spawn_slot(int i)
{
    if (mission_word(8) != 0) {
        df::air_x[i] = entry_x((df::map_width - 1) * 16, 0, 1);
        set_mission_word(8, mission_word(8) - 1);
        df::air_y[i] = -800;
        df::air_sprite_base[i] = 0;
    } else if (df::enemy_pad_col <= 0 || df::mission_number / 10 * 3 + 4 < df::map_kills || df::game_mode == 1) {
        if (df::raid_active == 1 && df::escort_placed == 0) {
            // An escort flies with the raid bomber.
            df::air_x[i] = df::raid_x + 64;
            df::air_y[i] = df::raid_y;
            df::air_sprite_base[i] = 0;
            df::escort_placed = 1;
            if (i == 0) Hud_PushMessage(df::raid_escort_text);
        } else {
            df::air_x[i] = EMPTY_X;
        }
    } else {
        place_pad_aircraft(i);
    }
    df::air_damage[i] = 0;
    df::air_heading[i] = 0;
    df::air_type[i] = 0;
    df::air_speed[i] = 0;
    df::air_hit[i] = 0;
    air_bailed[i] = 0;
    df::air_climb[i] = 4;
    df::air_missiles[i] = df::enemy_missile_load;
    df::air_bombs[i] = df::enemy_bomb_load;
}

// --- movement pass ---

void draw_aircraft(int i)
{
    const int sx = df::air_work_x - df::camera_x, sy = df::air_work_y - df::camera_y;
    const int hit = df::air_hit[i];
    if (hit == 0) {
        Sprite_Queue(sx, sy, std::min(df::air_work_heading + df::air_work_sprite_base + 90, 219));
    } else {
        Sprite_Queue(sx, sy, 195 + Rand(2));
        // Kept: the puff's animation steps only while the puff itself is in view.
        if (IsOnScreen(df::camera_x, df::camera_y, df::air_smoke_x[i], df::air_smoke_y[i])) {
            Sprite_Queue(df::air_smoke_x[i] - df::camera_x, df::air_smoke_y[i] - df::camera_y, 197 + hit);
            df::air_hit[i] = Wrap(hit + 1, 1, 4);
        }
    }
    if (df::air_damage[i] >= 2) {
        // A falling aircraft spins: its nose follows a slow swing.
        const int old = df::spin_angle;
        df::spin_angle = old + df::spin_step;
        df::spin_target = old / 2 + 12;
        if (df::spin_angle == -2 || df::spin_angle == 2) df::spin_step = -df::spin_step;
        df::air_work_heading = df::air_work_heading + Sign(old / 2 + 12 - df::air_work_heading);
        if (df::air_work_heading >= 11 && df::air_work_heading <= 13)
            Sprite_Queue(sx, sy, df::air_work_heading * 2 + df::frame_parity + 254);
    }
}

void bail_out(int i)
{
    const int n = df::enemy_pilot_count;
    air_bailed[i] = 1;
    if (n < 0 || n >= PILOT_SLOTS) return;
    df::enemy_pilot_x[n] = df::air_work_x;
    df::enemy_pilot_y[n] = df::air_work_y;
    df::enemy_pilot_vy[n] = -8;
    df::enemy_pilot_state[n] = 1;
    df::enemy_pilot_count = n + 1;
}

void move_aircraft(int i)
{
    load_working(i);
    if (IsOnScreen(df::camera_x, df::camera_y, df::air_work_x, df::air_work_y)) draw_aircraft(i);
    const int damage = df::air_damage[i];
    if (damage >= 1) {
        if (damage >= 2 && Rand(20) == 1 && air_bailed[i] == 0) bail_out(i);
        if (Rand(100) > 98) df::air_damage[i] = damage + 1;
    }
    if (df::air_hit[i] != 0) df::air_smoke_y[i] += 8;
    const int h = df::air_work_heading;
    const int speed = df::air_work_speed;
    df::air_work_x = df::air_work_x + Clamp(df::dir_cos8[h] * speed / 4, -16, 16);
    df::air_work_y = std::min(df::air_work_y + Clamp(df::dir_sin6[h] * speed / 4 + df::air_damage[i], -16, 16), 1008);
    const int w16 = df::map_width * 16;
    df::map_width_px = w16;
    int x = imod_rz(df::air_work_x, w16, "EnemyAir_Update");
    if (x < 0) x += w16;
    // Near the map's seam the aircraft is carried over to the player's side.
    const int p = player_x();
    if (std::abs(x - (p + w16)) <= 159 && df::camera_x <= 159) x += p - w16;
    if (std::abs(x + p - w16) <= 159 && df::camera_x >= w16 - 159) x = w16 + p - x;
    df::air_work_x = x;
    store_working(i);
}

// --- decision step ---

void launch_missile(int b)
{
    if (EnemyMissile_Launch(df::air_work_x, df::air_work_y, df::air_work_heading / 2, 30)) df::air_missiles[b] -= 1;
}

void choose_target(int b)
{
    const int p = player_x();
    df::enemy_aim_x = p;
    df::enemy_aim_y = player_y();
    df::enemy_aim_y_copy = player_y();
    df::target_x = p;
    df::target_y = std::min<int>(df::enemy_aim_y, 800);
    const int bombs = df::air_bombs[b];
    if (bombs > 0) {
        df::target_y = 0;
        df::target_x = df::base_left_x + (df::base_right_x - df::base_left_x) / 2;
    }
    if (df::b52_active != 0) {
        df::target_x = df::b52_x;
        df::target_y = df::b52_y;
    }
    if (df::transport_active != 0) {
        df::target_x = df::transport_x;
        df::target_y = df::transport_y;
    }
    if (df::follow_target == 200) {
        df::enemy_aim_x = df::alt_camera_x;
        df::enemy_aim_y = df::alt_camera_y;
        df::target_x = df::alt_camera_x;
        df::target_y = df::alt_camera_y;
    }
    if (bombs > 0 && df::base_left_x < df::air_work_x && df::air_work_x < df::base_right_x) {
        df::target_y = df::bomb_altitude * 16;
        df::target_y_copy = df::bomb_altitude * 16;
    }
}

// Must run before the slot is reused: the bonus spawn point is the same pair of words as cur_x and
// cur_y, so it still has to hold the wreck's position. The award is difficulty * 1000 + 1000, so
// difficulty 2 pays 3000.
void score_kill()
{
    decrease_word(5);
    ++df::map_kills;
    ++df::kill_count;
    df::air_kill_flag = 1;
    const int p = df::current_player;
    df::player_scores[p] += df::difficulty * 1000 + 1000;
    if (df::player_scores[p] > df::big_bonus_threshold || (df::bonus_active == 0 && Rand(2) == 1)) Bonus_Spawn();
}

// Ground, a wreck too badly hit to fly, or the bottom of the world. Returns
// false when the aircraft is gone (or has been replaced by a newcomer).
bool survives_terrain(int b)
{
    const int row = Clamp((df::air_work_sprite_base == PAD_SPRITE_BASE ? df::air_work_y + 20 : df::air_work_y) / 16, 0, 63);
    const int col = imod_rz(df::air_work_x / 16, df::map_width, "EnemyAir_Update");
    df::air_ground_attr = Map_GetTileAttr(col, row, 0);
    const int attr = df::air_ground_attr;
    if (!((attr > 126 && attr != PAD_SPRITE_BASE) || df::air_damage[b] > 5 || df::air_work_y > 999)) return true;
    if (df::air_work_sprite_base != 0) df::enemy_pad_col = 0;
    const int strength = df::air_bombs[b] == ENDLESS_BOMBS ? 2000 : 1000;
    Explosion_Damage(df::air_work_x, df::air_work_y, 0, df::dir_sin6[df::air_work_heading], strength, 2000);
    df::air_damage[b] += 1;
    if (df::air_damage[b] <= 5 && df::air_work_y / 16 <= 62) return true;
    Explosion_Damage(df::air_work_x, df::air_work_y, 0, 16, 1000, 2000);
    if (df::air_work_type <= 3) score_kill();
    if (mission_word(8) != 0 || mission_word(5) != 0) {
        df::respawn_signal = 6;
        decrease_word(8);
        df::air_work_x = entry_x(df::map_width * 16 - 216, 199, 200);
        df::air_work_y = -800;
        df::air_work_heading = 0;
        df::air_damage[b] = 0;
        df::air_work_climb = 4;
        df::air_missiles[b] = 4;
        df::air_hit[b] = 0;
    } else {
        df::bombers_to_spawn -= 1;
        df::air_work_x = EMPTY_X;
        df::air_hit[b] = 0;
    }
    return false;
}

void leave_pad()
{
    const int pad = df::enemy_pad_col;
    df::air_mode = 1;
    df::air_work_climb = 9;
    if ((df::air_work_x >= (pad - 30) * 16 && df::air_work_speed <= 4) || df::air_work_x >= (pad - 20) * 16) {
        df::air_work_heading = 0;
        df::want_dx = -1;
        df::want_dy = 0;
        return;
    }
    df::air_work_sprite_base = 0;
    df::air_work_heading = 1;
    df::want_dx = 0;
    df::want_dy = -1;
    df::air_work_speed = std::max<int>(df::air_work_speed, 5);
}

// The lowest ground row (smallest row number) under the 20 columns around x.
int highest_ground_ahead()
{
    const int w = df::map_width;
    const int c = std::min<int>(df::air_work_x / 16, w - 11);
    int row = 63;
    for (int col = c - 10; col < c + 10; ++col) {
        int k = col;
        if (k < 0) k += w;
        if (k > w) k -= w;
        row = std::min(row, Byte_Get(g_MapVal, 1024 + k));
    }
    return row;
}

void keep_off_edges_and_ground(int b)
{
    const bool near_end = df::air_work_x > (df::map_width - 40) * 16;
    const auto turn_back = [&] {
        if (near_end) {
            df::want_dx = -1;
            df::air_mode = 1;
        }
    };
    if (df::air_work_y < 601) {
        turn_back();
        if (df::air_work_y < 201) return;
    } else if (df::air_work_sprite_base != 0 || df::air_bombs[b] >= ENDLESS_BOMBS) {
        turn_back();
        return;
    } else {
        df::want_dy = std::min<int>(df::want_dy, 0);
        turn_back();
    }
    if (df::air_work_sprite_base != 0 || df::air_bombs[b] >= ENDLESS_BOMBS) return;
    df::terrain_lookahead_row = highest_ground_ahead();
    if (df::air_work_y / 16 >= df::terrain_lookahead_row - 3) {
        df::air_mode = 2;
        df::want_dx = 0;
        df::want_dy = -1;
        df::air_work_climb = 9;
    }
}

// Whether the player's lock marker was on this aircraft. Mended: the DOS
// program tested the lock word itself, which the frame has cleared before the
// aircraft decide (only the raid bomber and the ground units, slots 2 and up,
// lock on in between), so a locked fighter never evaded nor flew any of its
// locked branches. The aircraft go by last frame's lock, the one the player
// saw on them, which the frame keeps in lock_prev.
bool was_locked(int b) { return b == df::lock_prev; }

// A locked fighter near its target breaks off along the patrol direction
// turned a quarter; the patrol direction itself is redrawn now and then on
// every decision.
void evade_lock(int b)
{
    if (was_locked(b) && Rand(100) < df::enemy_skill * 8 + 8 && df::air_work_sprite_base == 0 && df::air_bombs[b] < ENDLESS_BOMBS &&
        df::air_mode == 0 && std::abs(df::air_work_x - df::target_x) <= 159) {
        df::want_dx = df::patrol_dy;
        df::want_dy = df::patrol_dx;
    }
    if (Rand(50) == 1) {
        df::patrol_dx = Rand(1) * 2 - 1;
        df::patrol_dy = Rand(1) * 2 - 1;
    }
}

void drop_down(bool locked)
{
    df::air_work_y = df::air_work_y + 16;
    df::want_dy = 1;
    df::air_work_climb = locked ? 9 : 10;
}

// Climb and dive rules; the branches jump between the later rules as the DOS
// code did.
void vertical_rules(int b)
{
    const int h = df::air_work_heading;
    const int s = Sign(df::dir_cos8[h]);
    const int t = Sign(df::dir_sin6[h]);
    const bool locked = was_locked(b);
    const bool crossing = s + df::want_dx != 0 && df::want_dy + t != 0;
    enum { CLOSE, CLOSE_Y, CLIMB, SLOW } from = CLOSE;
    if (df::air_work_y >= 0) {
        from = (crossing || df::air_work_y > 699) ? CLIMB : CLOSE;
    } else if (df::air_work_y < df::view_rows + df::camera_y - 128) {
        // Far above the view: it stalls and falls back.
        df::air_work_speed = 0;
        df::want_dx = 0;
        df::want_dy = 1;
        df::air_work_climb = 0;
        df::air_mode = 2;
        if (s == 0) {
            if (std::abs(df::air_work_x - df::target_x) > 199) {
                drop_down(locked);
                return;
            }
            from = CLOSE_Y;
        } else {
            from = t != -1 ? SLOW : CLOSE;
        }
    } else {
        from = crossing ? CLIMB : CLOSE;
    }
    if (from == CLOSE || from == CLOSE_Y) {
        const bool close_x = from == CLOSE_Y || std::abs(df::air_work_x - df::target_x) <= 199;
        if (close_x && std::abs(df::air_work_y - df::target_y) <= 199 && Rand(10) <= 3 && df::air_mode == 0) {
            df::air_work_climb = 0;
            df::air_mode = 2;
        }
        from = CLIMB;
    }
    if (from == CLIMB && df::want_dy == -1 && (!locked || df::air_work_y > 500) && df::air_mode <= 1) df::air_work_climb = 9;
    if (df::air_work_speed <= 2) drop_down(locked);
    else if (df::air_work_speed <= 4 && !locked) df::air_work_climb = df::air_work_climb + 1;
}

void steer(int b)
{
    const int damage = df::air_damage[b];
    if (damage != 0 || air_bailed[b] != 0) {
        df::want_dy = 1;
        df::want_dx = Rand(2) - 1;
    }
    if (df::want_dx == 0 && df::want_dy == 0) df::want_dx = Rand(1) * 2 - 1;
    if (df::air_turn_skill + 9 >= Rand(16) + damage || df::air_mode > 0)
        df::air_work_heading = df::steer_turn[df::steer_dir_index[df::want_dx + 4 * df::want_dy] + 8 * df::air_work_heading];
    if (Rand(10) + df::air_turn_skill <= 3 && df::air_work_y <= 499 && df::air_mode == 0 &&
        std::abs(df::air_work_x - df::target_x) <= 599)
        df::air_work_heading = (df::air_work_heading + Rand(2) - 1) & 15;
    df::locked_target = -1;
}

void shoot(int b)
{
    const int ax = df::enemy_aim_x, ay = df::enemy_aim_y;
    const int damage = df::air_damage[b];
    const int skill = df::enemy_skill;
    const int d = std::abs(df::air_work_y - ay) + std::abs(df::air_work_x - ax);
    df::raid_distance = d;
    if (d < 320 && skill >= Rand(4) && damage < 2) {
        Sfx_RandomAmbient();
        Rand(1);
        Rand(1);
        if (skill >= Rand(10)) {
            Explosion_Damage(ax, ay, 0, 0, 10, 10);
            Sfx_Play(Rand(1) * 23 + 4, 7000, 63, player_x());
            df::damage_cause = df::enemy_gun_damage + 1;
            Player_DamageSystems();
        }
    } else if (d >= 320 && d <= 639 && df::enemy_missile_count < 4 && df::air_missiles[b] > 0 && damage <= 1 &&
               Rand(6) > 4 - skill) {
        Sfx_RandomAmbient();
        launch_missile(b);
        Flare_Release();
    }
}

void attack(int b)
{
    const int ax = df::enemy_aim_x, ay = df::enemy_aim_y;
    const int col = ax / 16;
    if (col < mission_word(12) || std::abs(df::air_work_x - ax) < 2000) set_mission_word(12, 0);
    else if (mission_word(12) != 0) return;  // held off until the player comes near
    df::want_dx = Sign((df::air_work_x - ax) / 8);
    df::want_dy = Sign((df::air_work_y - ay) / 8);
    Lock_Facing(1);
    Lock_Draw(std::abs(df::air_work_x - ax) + std::abs(df::air_work_y - ay), df::air_work_x - df::camera_x - df::player_screen_x,
              df::air_work_y - df::camera_y - df::player_screen_y, b, 308, 8, 1);
    const int bombs = df::air_bombs[b];
    const int damage = df::air_damage[b];
    if (df::base_left_x < df::air_work_x && df::air_work_x < df::base_right_x && df::air_work_x >= (df::bomb_altitude - 3) * 16 && bombs >= 1 &&
        bombs <= 998 && damage <= 1 && df::projectile_count <= 20) {
        Enemy_DropBomb();
        df::air_bombs[b] = bombs - 1;
    }
    if (df::b52_active != 0 && std::abs(df::air_work_x - df::b52_x) <= 599 && std::abs(df::air_work_y - df::b52_y) <= 599 &&
        df::air_missiles[b] > 0 && damage <= 1 && Rand(6) > 4 - df::enemy_skill)
        launch_missile(b);
    const int h = df::air_work_heading;
    if (df::want_dx + Sign(df::dir16_dx_table[h]) == 0 && -df::want_dy == Sign(df::dir16_dy_table[h])) shoot(b);
}

void decide(int b)
{
    if (df::air_x[b] < -998) {
        air_remove(b);
    } else {
        load_working(b);
        choose_target(b);
        if (survives_terrain(b)) {
            const int h = df::air_work_heading;
            df::air_sign_y = Sign(df::dir_sin6[h]);
            df::air_sign_x = Sign(df::dir_cos8[h]);
            df::air_work_speed = Clamp((df::dir_sin6[h] + df::air_work_climb * 2) / 8 + df::air_work_speed - df::air_damage[b], 0, 8);
            df::air_mode = 0;
            df::want_dy = Sign(df::target_y - df::air_work_y);
            df::want_dx = Sign(df::target_x - df::air_work_x);
            if (df::air_work_sprite_base != 0) {
                leave_pad();
            } else if ((Rand(10) * df::enemy_chase > 2 || Rand(10) * df::difficulty > 9) &&
                       (std::abs(df::target_x - df::air_work_x) > 800 || std::abs(df::target_y - df::air_work_y) > 600) &&
                       df::air_bombs[b] <= 0) {
                df::want_dx = df::patrol_dx;
                df::want_dy = df::patrol_dy;
            }
            keep_off_edges_and_ground(b);
            evade_lock(b);
            vertical_rules(b);
            steer(b);
            attack(b);
        }
        store_working(b);
    }
    if (df::locked_target >= 0) df::lock_frames += 4;
}

// The projectile slot of an enemy release takes the weapon's six numbers.
void take_projectile(int w)
{
    const int s = Clamp(df::projectile_count, 0, PROJECTILE_SLOTS - 1);
    const auto number = [w](int k) { return int(df::weapon_numbers[6 * w + k]); };
    df::proj_kind[s] = number(0);
    df::proj_arm[s] = number(1);
    df::proj_trail[s] = number(2);
    df::proj_guidance[s] = number(3);
    df::proj_airburst[s] = number(4);
    df::proj_ground_mode[s] = number(5);
    df::proj_target_x[s] = 0;
    df::proj_target_y[s] = 0;
    df::projectile_count = std::min(df::projectile_count + 1, PROJECTILE_SLOTS);
}

// Runs the player's release operation for weapon type `type`; true when it
// put a projectile into the air.
bool release_as_player(int type)
{
    switch (type) {
    case 1: Weapon_FireRocket(); break;
    case 2: Weapon_FireGuided(); break;
    case 4: Weapon_TakePhoto(); return false;
    case 5: {
        Weapon_DropTank();
        // The drop tank reports through tank_hold instead of column_trigger.
        return df::tank_hold > 9;
    }
    case 8: Weapon_ArmJP233(); return false;
    case 10: Weapon_DropCommando(); break;
    case 0:
    case 3:
    case 6:
    case 7: Weapon_LaunchBallistic(); break;
    default: return false;  // the gun pod, the Porcupine and flares release nothing from another aircraft
    }
    // Mended: the DOS program chose by the type less one, in 0..9, so a
    // type-0 bomb (the player's plain free-fall bomb) fell outside the table
    // and took a projectile slot with another weapon's stale position; it
    // falls as the free-fall bomb it is (case 0 above).
    return df::column_trigger == 0;
}

}  // namespace

// Swaps the whole row with the last live one and shortens the count, so the order of slots
// changes. Any new table kept per aircraft needs a swap here too, or its values would stay behind
// with the wrong aircraft.
void air_remove(int slot)
{
    const int last = df::enemy_air_active - 1;
    if (slot < 0 || slot >= AIR_SLOTS || last < 0) return;
    const int other = std::min(last, AIR_SLOTS - 1);
    swap_slot(df::air_x, slot, other);
    swap_slot(df::air_y, slot, other);
    swap_slot(df::air_damage, slot, other);
    swap_slot(df::air_heading, slot, other);
    swap_slot(df::air_speed, slot, other);
    swap_slot(df::air_climb, slot, other);
    swap_slot(df::air_type, slot, other);
    swap_slot(df::air_hit, slot, other);
    swap_slot(df::air_smoke_x, slot, other);
    swap_slot(df::air_smoke_y, slot, other);
    swap_slot(df::air_missiles, slot, other);
    swap_slot(df::air_bombs, slot, other);
    swap_slot(df::air_sprite_base, slot, other);
    swap_slot(air_bailed, slot, other);
    df::enemy_air_active = last;
}

// Starts the table over: slots are filled from 0 and the live count is replaced by the request, so
// aircraft still flying are not kept.
void EnemyBomber_Spawn()
{
    if (df::game_mode < 0 || df::game_mode > 2) {
        df::bombers_to_spawn = 0;
        return;
    }
    // The mission file and the frame ask for at most a few aircraft; a larger
    // request still fills only the five slots.
    const int count = Clamp(df::bombers_to_spawn, 0, AIR_SLOTS);
    for (int i = 0; i < count; ++i) spawn_slot(i);
    df::enemy_air_active = count;
    // Goes from the end down because air_remove moves the last live slot into the gap; in this
    // direction that slot has already been checked.
    for (int i = count - 1; i >= 0; --i)
        if (df::air_x[i] < 1) air_remove(i);
    df::bombers_to_spawn = 0;
}

void EnemyAir_Update()
{
    // An emptied slot (x = -999) waits for its decision step to be removed;
    // moving it would wrap it back onto the map as a live aircraft.
    const int live = Clamp(df::enemy_air_active, 0, AIR_SLOTS);
    for (int i = 0; i < live; ++i)
        if (df::air_x[i] >= -998) move_aircraft(i);
    // Only one aircraft decides per frame, by the frame's parity.
    decide(std::max(std::min<int>(df::frame_parity, df::enemy_air_active - 1), 0));
}

void Enemy_DropBomb()
{
    const int saved_weapon = df::rack_weapon[0];
    const int saved_side = df::fire_side;
    df::saved_player_vx = df::player_vx;
    const int q = df::air_work_heading / 2;
    df::launch_x = df::air_work_x;
    df::launch_y = df::air_work_y;
    df::launch_vx = df::dir_dx2_table[q];
    df::launch_vy = df::dir_dy2_pairs[2 * q];
    df::player_vx = df::launch_vx;
    const int w = df::enemy_bomb_weapon;
    df::rack_weapon[0] = w;
    df::fire_side = 0;
    df::column_trigger = 0;
    if (Weapon_Valid(w) && release_as_player(df::weapon_numbers[6 * w])) take_projectile(w);
    df::rack_weapon[0] = saved_weapon;
    df::fire_side = saved_side;
    df::player_vx = df::saved_player_vx;
}

void Lock_Facing(int flag)
{
    const int dh = df::player_dir_half;
    df::facing_sign_x = df::dir16_dx_table[dh / 2];
    if (df::helicopter == 0) {
        df::facing_sign_y = df::dir16_dy_table[dh / 2];
        return;
    }
    // A helicopter looks straight to one side; side-on it faces neither way.
    df::facing_sign_y = 3;
    df::facing_sign_x = dh > 5 ? 16 : -16;
    const int d = df::player_dir - 4;
    if ((flag == 0 && (d == 0 || d == 1)) || (flag != 0 && (dh == 4 || dh == 5))) df::facing_sign_x = 0;
}

void Lock_Draw(int distance, int sx, int sy, int slot, int max_x, int min_y, int gun_check)
{
    if (Sign(df::facing_sign_x) != df::want_dx || Sign(df::facing_sign_y) != df::want_dy) return;
    df::lock_sprite = 0;
    df::lock_distance = distance;
    df::lock_sx = sx;
    df::lock_sy = sy;
    int range = 0;
    for (int side = 0; side < 2; ++side) {
        const int w = df::rack_weapon[side];
        if (Weapon_Valid(w)) range = std::max<int>(range, df::weapon_burn[w]);
    }
    if (distance > std::max(range * 32, 1200)) return;
    df::lock_sprite = gun_check != 0 && distance < 320 ? 156 : 155;
    df::locked_target = slot;
    Sprite_Queue(std::max(std::min(sx + int(df::player_screen_x), max_x), 8),
                 std::max(std::min(sy + int(df::player_screen_y), 168), min_y), df::lock_sprite);
}

void Sfx_RandomAmbient()
{
    if (warned_16 == 0 && Rand(20) == 1) {
        Sfx_Play(16, 4000, 63, player_x());
        warned_16 = 1;
        df::bang_cooldown = 8;
    }
    if (df::warned_26 == 0 && Rand(10) == 1) {
        Sfx_Play(26, 4000, 63, player_x());
        df::warned_26 = 1;
        df::bang_cooldown = 8;
    }
}
