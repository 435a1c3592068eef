// SPDX-License-Identifier: GPL-2.0-or-later
// The enemy's fire from the ground: the gun, flak battery and SAM site of the
// column in view, the shells and short-range missiles in flight, the armed
// ground units the briefing places, and enemy pilots under their canopies.
//
// Every table here is a set of parallel i32 tables of the image with a fixed
// number of slots; the counts are image words too, so each routine reads its
// count through a guard that keeps it inside its table.
#include "enemies.h"

#include <algorithm>
#include <cstdlib>

#include "dseg_fields.h"
#include "hud.h"
#include "level.h"
#include "level_mission.h"
#include "platform.h"
#include "player.h"
#include "sound.h"
#include "video.h"
#include "weapons.h"

namespace {

// Slots of the image's tables. Mended: the DOS program let a ground unit launch up to
// ten missiles, which wrote the fifth over the first one's y and the flare
// table: they stop at the missile table's four here, as aircraft and SAM
// sites do.
constexpr int SHELL_SLOTS = 10;
constexpr int MISSILE_SLOTS = ENEMY_MISSILE_SLOTS;
constexpr int GROUND_UNIT_SLOTS = 4;
constexpr int PILOT_SLOTS = 10;
constexpr int DEAD = -999;

// Scratch and mission words that other areas name after their own use.
// The transport and the B52 (with its decoy) draw missiles too.

// A ground unit's words under the names of what they mean here.


// The follow camera, while it is in use, is the view the enemy shoots into.
void set_view_origin()
{
    const bool follow = df::alt_camera_x != 0 || df::alt_camera_y != 0;
    df::view_origin_x = follow ? int(df::alt_camera_x) : int(df::camera_x);
    df::view_origin_y = follow ? int(df::alt_camera_y) : int(df::camera_y);
}
int point_x() { return df::player_screen_x + df::view_origin_x; }
int point_y() { return df::player_screen_y + df::view_origin_y; }

// A count word of the image, kept inside its table.
template <class Count>
int guarded(const Count& count, int slots)
{
    const int n = std::clamp<int>(count, 0, slots);
    count = n;
    return n;
}

// Entries a and b change places in every table given.
template <class... Tables>
void swap_slots(int a, int b, const Tables&... tables)
{
    (SwapInt(tables[a], tables[b]), ...);
}

// Five barrel positions from pointing left to pointing right, steeper the
// closer the player flies above.
template <class Aim>
void draw_emplacement(int col, int row, const Aim& aim, int sprite_base)
{
    const int x = col * 16, y = row * 16;
    df::emplacement_x = x;
    df::emplacement_y = y;
    if (!IsOnScreen(df::camera_x, df::camera_y, x, y)) return;
    const int f = Clamp((y - df::camera_y - df::player_screen_y + 15) / 16, 1, 100);
    aim = Clamp((player_x() - x - 8) / f + 2, 0, 4);
    Sprite_Queue(x - df::camera_x - 16, y - df::camera_y, sprite_base + aim);
}

void shell_sounds(int x)
{
    Sfx_Play(1, 14000, 12, x);
    Sfx_Play(3, 4500, 24, x);
    df::gun_word_65652 = 0;
    df::gun_word_65664 = 0;
}

// Starts shell `shell_count` (the caller checked there is room); the life is
// drawn before the caller's speeds.
int new_shell(int x, int y)
{
    const int n = df::shell_count;
    df::shell_x[n] = x;
    df::shell_y[n] = y;
    df::shell_life[n] = 10 + Rand(10);
    return n;
}


// The missile hits the transport or the B52: an explosion there, and the
// aircraft goes down once its hits run out.
template <class Left, class Down>
void missile_hits_aircraft(int x, int y, const Left& hits_left, const Down& down, const char* text)
{
    Explosion_Damage(x, y, 0, 0, 10, 10);
    hits_left -= 3 + Rand(4);
    Hud_PushMessage(text);
    if (hits_left <= 0) down = 1;
    df::cur_x = DEAD;
}

// Each hit ends the missile, so the later tests see it gone.
void missile_hits(int y)
{
    if (BoxOverlap(df::transport_x, df::transport_y, df::cur_x, y, 64, 32))
        missile_hits_aircraft(df::transport_x, df::transport_y, df::transport_hits_left, df::transport_hit,
                              df::transport_hit_text);
    if (BoxOverlap(df::b52_x, df::b52_y, df::cur_x, y, 64, 32))
        missile_hits_aircraft(df::b52_x, df::b52_y, df::b52_hits_left, df::b52_down, df::b52_hit_text);
    if (BoxOverlap(point_x(), point_y(), df::cur_x, y, 32, 32)) {
        Explosion_Damage(point_x(), point_y(), 0, 0, 10, 10);
        df::damage_cause = 4;
        Player_DamageSystems();
        df::cur_x = DEAD;
    }
}

void want_point(int x, int y, int tx, int ty)
{
    df::want_dx = Sign(tx - x);
    df::want_dy = Sign(ty - y);
}

// What the missile turns toward: the decoy, a flare, the player, and above
// all the transport when it flies near.
void missile_guidance(int x, int y, int life)
{
    if (df::b52_active != 0 && std::abs(x - df::b52_x) > 600 && std::abs(y - df::b52_y) < 600)
        want_point(x, y, df::b52_x, df::b52_y);
    else if (df::flares_active != 0 && Rand(1) == 0)
        want_point(x, y, df::flare_x[0], df::flare_y[0]);
    else if (Rand(3) != 0 && life < 20)
        want_point(x, y, point_x(), point_y());
    if (df::transport_active != 0 && std::abs(df::transport_x - x) <= 599 && std::abs(df::transport_y - y) <= 599) {
        want_point(x, y, df::transport_x, df::transport_y);
        if (life < 0) {
            df::want_dx = 0;
            df::want_dy = 1;
        }
    }
    // The 3 x 3 table holds twice the 8-direction frame.
    df::missile_target_dir = df::dir8_table[3 * (df::want_dx + 1) + (df::want_dy + 1)] / 2;
}

void update_missile(int n)
{
    df::cur_x = df::enemy_missile_x[n];
    df::cur_y = df::enemy_missile_y[n];
    df::cur_missile_dir = df::missile_dir[n];
    df::cur_missile_life = df::enemy_missile_life[n];
    const int ox = df::view_origin_x, oy = df::view_origin_y;

    if (IsOnScreen(ox, oy, df::cur_x, df::cur_y))
        Sprite_Queue(df::cur_x - ox, df::cur_y - oy, 106 + df::cur_missile_dir);
    missile_hits(df::cur_y);
    if (df::cur_x >= 0 && df::eject_state == 0) missile_guidance(df::cur_x, df::cur_y, df::cur_missile_life);

    const int x = df::cur_x, y = df::cur_y;
    df::cur_tile = Map_GetTileAttr(Clamp((x + 16) / 16, 0, df::map_width - 1), Clamp((y + 16) / 16, 0, 63), 0);
    if (df::cur_tile > 126 || df::cur_missile_life < 2) {
        Explosion_Damage(x + 16, y + 16, 0, 0, 50, 50);
        df::cur_x = DEAD;
    }
    int dir = df::cur_missile_dir;
    if (df::cur_missile_life < 20) dir = (dir + Sign(df::missile_target_dir - dir) + 8) % 8;
    df::cur_missile_dir = dir;
    df::cur_vx = Sign(df::dir_cos8[2 * dir]) * 24;
    df::cur_vy = Sign(df::dir_sin6[2 * dir]) * 24;
    df::cur_x += df::cur_vx;
    df::cur_y += df::cur_vy;
    df::cur_missile_life -= 1;

    df::enemy_missile_x[n] = df::cur_x;
    df::enemy_missile_y[n] = df::cur_y;
    df::missile_dir[n] = df::cur_missile_dir;
    df::enemy_missile_life[n] = df::cur_missile_life;
    if (df::cur_x < 0) {
        const int last = df::enemy_missile_count - 1;
        swap_slots(n, last, df::enemy_missile_x, df::enemy_missile_y, df::missile_dir, df::enemy_missile_life);
        df::enemy_missile_count = last;
    }
}

void remove_shell(int n)
{
    const int last = df::shell_count - 1;
    swap_slots(n, last, df::shell_x, df::shell_y, df::shell_vx, df::shell_vy, df::shell_life, df::shell_calibre);
    df::shell_count = last;
}

void remove_ground_unit(int f)
{
    const int last = df::ground_unit_count - 1;
    swap_slots(f, last, df::gunit_x, df::gunit_y, df::unit_speed, df::gunit_vy, df::gunit_timer, df::unit_missiles,
               df::unit_shells, df::gunit_strength, df::gunit_damage);
    df::ground_unit_count = last;
}

// Climbs or sinks toward the target's height (each unit 32 pixels higher
// than the one before it), or drifts at random; then closes in.
void steer_ground_unit(int f)
{
    const int x = df::gunit_x[f], y = df::gunit_y[f];
    if (df::target_y > 0)
        df::gunit_vy[f] = Clamp(df::gunit_vy[f] + Sign(df::target_y - y - 32 * f), -4, 4);
    else if (Rand(10) == 1)
        df::gunit_vy[f] = Rand(2) * 4 - 4;
    if (Rand(1) == 1) df::unit_speed[f] = Clamp(df::unit_speed[f] + Sign(df::target_x - x - 32 * f), 0, 6);
}

void ground_unit_fires(int f)
{
    const int x = df::gunit_x[f], y = df::gunit_y[f];
    const int px = player_x(), py = player_y();
    const int facing = df::unit_facing;
    const int above = py - y;
    if (df::want_dx == -facing && std::abs(x - px) <= 127 && above >= 1 && above <= 79 && df::unit_shells[f] > 0 &&
        df::shell_count < SHELL_SLOTS && Rand(5) == 1) {
        const int n = new_shell(x + 8 * facing, y);
        df::shell_vx[n] = (px - x - 8) / 6;
        df::shell_vy[n] = (py - y) / 6;
        df::shell_calibre[n] = 1;
        df::shell_count = n + 1;
        shell_sounds(x);
        df::unit_shells[f] -= 1;
    }
    if (df::want_dx == -facing && std::abs(x - px) <= 319 && std::abs(y - py) <= 127 &&
        df::enemy_missile_count < MISSILE_SLOTS && df::unit_missiles[f] > 0 && df::mission_number / 3 >= Rand(50)) {
        EnemyMissile_Launch(x, y, 0, 3);
        df::unit_missiles[f] -= 1;
    }
}

void update_ground_unit(int f)
{
    if (IsOnScreen(df::camera_x, df::camera_y, df::gunit_x[f], df::gunit_y[f])) {
        Sprite_Queue(df::gunit_x[f] - df::camera_x, df::gunit_y[f] - df::camera_y,
                     420 + df::frame_parity + 2 * df::unit_speed[f]);
        if (df::gunit_damage[f] >= 1)
            Particle_Spawn(df::gunit_x[f] * 256, df::gunit_y[f] * 256, 0, 0, 0, 12 + Rand(4), 24);
    }
    if (df::gunit_damage[f] > 4) {
        Explosion_Damage(df::gunit_x[f], df::gunit_y[f], 0, 0, 2000, 2000);
        remove_ground_unit(f);
        return;
    }
    // They keep off the home base: never nearer than 320 pixels to its left end.
    const int x = Clamp(df::gunit_x[f] + 2 * df::unit_speed[f] - 6, 640, df::base_left_x - 320);
    df::gunit_x[f] = x;
    const int h = Byte_Get(g_MapVal, int(MAP_VAL_GROUND) + x / 16);
    df::ground_level = 16 * h - 16;
    df::gunit_y[f] = Clamp(df::gunit_y[f] + df::gunit_vy[f], 16 * h - 80 - 32 * f, 16 * h - 16);
    steer_ground_unit(f);

    const int speed = df::unit_speed[f];
    df::unit_facing = speed < 3 ? 1 : speed > 3 ? -1 : 0;
    const int dx = df::gunit_x[f] - player_x(), dy = df::gunit_y[f] - player_y();
    df::want_dx = Sign(dx);
    df::want_dy = Sign(dy);
    ground_unit_fires(f);

    df::raid_distance = 2 * std::abs(dy);
    Lock_Facing(1);
    Lock_Draw(std::abs(dx) + std::abs(dy), dx, dy, f + 3, 312, 8 - 35 * df::lock_low_panel, 1);
}

void update_pilot(int n)
{
    const int x = df::enemy_pilot_x[n], state = df::enemy_pilot_state[n];
    if (IsOnScreen(df::camera_x, df::camera_y, x, df::enemy_pilot_y[n])) {
        int sprite = df::pilot_sprites[state];
        if (sprite == 53) sprite = df::sway_sprites[df::enemy_pilot_sway] + 53;
        if (state <= 4) sprite = df::pilot_anim / 2 + 398;  // tumbling before the canopy opens
        Sprite_Queue(x - df::camera_x, df::enemy_pilot_y[n] - df::camera_y, sprite);
        if (df::pilot_warned == 0 && Rand(50) == 1) {
            Sfx_Play(22, 4000, 63, player_x());
            df::pilot_warned = 1;
            df::bang_cooldown = 8;
        }
    }
    df::enemy_pilot_y[n] += df::enemy_pilot_vy[n];
    df::enemy_pilot_vy[n] = std::min<int>(df::enemy_pilot_vy[n] + df::frame_parity, state < 5 ? 16 : 28);
    if (state < 7) {
        df::enemy_pilot_state[n] = state + 1;
        // Free fall repeats states 1..4 until the canopy opens below y 700.
        if (state + 1 == 5 && df::enemy_pilot_y[n] < 700) df::enemy_pilot_state[n] = 1;
    }
    if (df::enemy_pilot_y[n] > 992) {
        df::enemy_pilot_y[n] = 992;
        df::enemy_pilot_state[n] = Clamp(df::enemy_pilot_state[n] + 1, 24, 28);
        if (df::enemy_pilot_state[n] == 28) {
            const int last = df::enemy_pilot_count - 1;
            swap_slots(n, last, df::enemy_pilot_x, df::enemy_pilot_y, df::enemy_pilot_state, df::enemy_pilot_vy);
            df::enemy_pilot_count = last;
        }
    }
}

}  // namespace

void Gun_Draw()
{
    draw_emplacement(df::gun_col, df::gun_row, df::gun_aim, 434 + 5 * df::gun_flash);
    df::gun_flash = 0;
}

void Flak_Draw()
{
    draw_emplacement(df::flak_col, df::flak_row, df::flak_aim, 434 + 5 * df::flak_fired);
    df::flak_fired = 0;
}

void SAM_Draw() { draw_emplacement(df::sam_col, df::sam_row, df::sam_aim, 444); }

// The gun stands at the target arrow's point (the mission loop puts it there).
// It holds fire while the player flies high above the flak's row.
void Gun_Fire()
{
    const int gx = df::target_arrow_x, gy = df::target_arrow_y;
    if (player_y() < df::flak_row * 16 - 119) return;
    if (Rand(1) == 0) return;
    if (guarded(df::shell_count, SHELL_SLOTS) >= SHELL_SLOTS) return;
    const int n = new_shell(gx, gy - 16);
    df::shell_vx[n] = Sign(player_x() - gx) * 32;
    df::shell_vy[n] = std::min((player_y() - gy) / 6, -1) - Rand(4);
    df::shell_calibre[n] = 1;
    df::shell_count = n + 1;
    shell_sounds(gx);
}

// A burst somewhere round the player, at a random height in the view.
void Flak_Fire()
{
    set_view_origin();
    const int px = player_x(), py = player_y();
    df::flak_distance = std::abs(df::flak_col * 16 - px) + std::abs(df::flak_row * 16 - py);
    if (df::flak_distance >= 640 || Rand(2) != 1) return;
    const int a = Rand(100);
    df::flak_burst_x = px + a - Rand(100);
    df::flak_burst_y = Rand(140) + df::camera_y;
    const int bx = df::flak_burst_x, by = df::flak_burst_y;
    df::flak_burst_col = Clamp(bx / 16, 0, df::map_width - 1);
    df::flak_burst_row = Clamp(by / 16, 0, 60);
    const int sound = Rand(1) * 23 + 4;
    Sfx_Play(sound, Rand(2000) - df::ground_level / 200 + 6000, 63, bx);
    df::flak_fired = 1;
    if (Map_GetTileAttr(df::flak_burst_col, df::flak_burst_row, 0) > 126) return;  // inside solid ground
    if (BoxOverlap(bx, by, point_x(), point_y(), 8, 8)) {
        df::damage_cause = 2;
        Player_DamageSystems();
    }
    Explosion_Damage(bx, by, 0, 0, 10, 10);
    df::flak_hold = 10;
}

// Fires only while the player is well above or below the site's height.
void SAM_Fire()
{
    if (Rand(100) <= 80) return;
    if (guarded(df::enemy_missile_count, MISSILE_SLOTS) >= MISSILE_SLOTS) return;
    const int y = df::sam_row * 16;
    if (std::abs(player_y() - y) > 160) EnemyMissile_Launch(df::sam_col * 16, y - 64, 2, 30);
}

void EnemyShells_Update()
{
    set_view_origin();
    const int ox = df::view_origin_x, oy = df::view_origin_y;
    for (int n = guarded(df::shell_count, SHELL_SLOTS) - 1; n >= 0; --n) {
        const int sx = df::shell_x[n] - ox, sy = df::shell_y[n] - oy;
        if (sx >= 0 && sx < 320 && sy >= 0 && sy < 176)
            Video_PutPixel(sx + df::scroll_x, df::draw_page_base / VGA_LINE_ADDRESSES + sy + df::scroll_y, 255);
        const int calibre = df::shell_calibre[n];
        const int box = calibre * 24 + 8;
        if (BoxOverlap(point_x(), point_y(), df::shell_x[n], df::shell_y[n], box, box)) {
            Explosion_Damage(point_x(), point_y(), 0, 0, 5, 5);
            df::damage_cause = calibre + 1;
            Player_DamageSystems();
            df::shell_life[n] = DEAD;
        }
        df::shell_x[n] += df::shell_vx[n];
        df::shell_y[n] += df::shell_vy[n];
        df::shell_life[n] -= 1;
        if (df::frame_parity == 0) df::shell_vy[n] += 1;  // gravity, every other frame
        if (df::shell_life[n] < 1) remove_shell(n);
    }
}

void TV_FireShell()
{
    const int v = df::loop_index;
    if (v < 0 || v >= int(df::tv_x.count)) return;
    EnemyShell_Lob(df::tv_x[v], df::tv_y[v]);
}

// Its calibre entry keeps what it held.
void EnemyShell_Lob(int x, int y)
{
    if (guarded(df::shell_count, SHELL_SLOTS) >= SHELL_SLOTS) return;
    const int n = new_shell(x, y);
    df::shell_vx[n] = Sign(player_x() - x) * 16;
    df::shell_vy[n] = std::min((player_y() - y) / 4, -1) - Rand(4);
    df::shell_count = n + 1;
}

void EnemyMissiles_Update()
{
    set_view_origin();
    for (int n = guarded(df::enemy_missile_count, MISSILE_SLOTS) - 1; n >= 0; --n) update_missile(n);
}

void EnemyGround_Update()
{
    set_view_origin();
    df::target_x = point_x();
    df::target_y = point_y() - 64;
    if (df::convoy_count > 0 && df::escort_mission == 1) {
        df::target_x = df::convoy_x[0];
        df::target_y = df::convoy_y[0] - 64;
    }
    guarded(df::enemy_missile_count, MISSILE_SLOTS);
    guarded(df::shell_count, SHELL_SLOTS);
    for (int f = guarded(df::ground_unit_count, GROUND_UNIT_SLOTS) - 1; f >= 0; --f) update_ground_unit(f);
}

void EnemyPilots_Update()
{
    df::pilot_anim = Wrap(df::pilot_anim + 1, 0, 7);
    df::enemy_pilot_sway += df::enemy_pilot_sway_step;
    if (df::enemy_pilot_sway == 0 || df::enemy_pilot_sway == 4) df::enemy_pilot_sway_step = -df::enemy_pilot_sway_step;
    for (int n = guarded(df::enemy_pilot_count, PILOT_SLOTS) - 1; n >= 0; --n) update_pilot(n);
}

bool EnemyMissile_Launch(int x, int y, int target, int life)
{
    const int n = df::enemy_missile_count;
    if (n < 0 || n >= MISSILE_SLOTS) return false;
    df::enemy_missile_x[n] = x;
    df::enemy_missile_y[n] = y;
    df::enemy_missile_target[n] = target;
    df::enemy_missile_life[n] = life;
    df::enemy_missile_count = n + 1;
    return true;
}
