// SPDX-License-Identifier: GPL-2.0-or-later
// Projectiles in flight and their guidance: the 21-slot table, the move in
// steps of at most 16 pixels against the map, detonation and removal.
#include "weapons.h"

#include <algorithm>
#include <cstdlib>

#include "dseg.h"
#include "dseg_fields.h"
#include "level.h"
#include "level_mission.h"
#include "platform.h"
#include "video.h"

namespace {

// Sprite of frame 0 per projectile kind.
// A 3 x 3 table of i16 by (want_dx, want_dy), each -1..1: twice the 8-direction frame.
// Scratch words shared with other routines of the frame.
// Sprite numbers of a cruise missile by climb, for flight to the left and to the right.
// The commando's fall: sprite per frame from frame 10, and the swaying canopy.

// Words of the mission record: the target area's first and last columns, the
// area target switch, the low-level switch and the cruise missile's column.
constexpr int AREA_FIRST = 3, AREA_LAST = 4, AREA_ACTIVE = 21, AREA_LOW_LEVEL = 22, CRUISE_COLUMN = 26;
// Detonation and landing write this value to cur_x, alive() tests for it, and the frame loop
// removes a slot whose stored x equals it.
constexpr int DEAD = -999;

int area_first() { return df::mission_words[AREA_FIRST]; }
int area_last() { return df::mission_words[AREA_LAST]; }
// Number of the projectile loaded last. The helpers use it to reach the per-slot words that have
// no cur_ copy: blast size, burn, target and lock.
int slot() { return df::loop_index; }
bool alive() { return df::cur_x >= -998; }

// The 8-direction frame as the direction tables see it: a rocket launched
// level to the left carries frame 8, which is frame 0 to them.
int frame8() { return df::cur_frame & 7; }

int sprite_base(int kind)
{
    return kind >= 0 && kind < int(df::proj_sprite_base.count) ? int(df::proj_sprite_base[kind]) : 0;
}

// Ground row of a map column (clamped to the map).
int ground_row(int col)
{
    const int last = std::max<int>(df::map_width - 1, 0);
    return Byte_Get(g_MapVal, int(MAP_VAL_GROUND) + Clamp(col, 0, last));
}

int area_random_x()
{
    const int right = Rand(32);   // the two draws in the order written
    return right + 8 * (area_first() + area_last()) - Rand(32);
}

// The aim becomes a random point of the target area when the projectile is
// over it (the margin compares pixels with columns, as the game did).
void area_aim()
{
    // A first column of 0 means no area, and from 5000 on the word is not taken as a column
    // either.
    const int f = area_first(), a = df::area_margin;
    if (f != 0 && f < 5000 && df::cur_x >= f - 8 * a && df::cur_x <= area_last() + 8 * a)
        df::aim_x = area_random_x();
}

// Explodes with the projectile's own speed and with its blast size times scale, then marks it
// dead. Callers that still need the position must pass or save it beforehand, because cur_x is
// overwritten here.
void detonate(int x, int y, int scale)
{
    const int s = slot();
    Explosion_Damage(x, y, df::cur_vx, df::cur_vy, scale * df::proj_blast_w[s], scale * df::proj_blast_h[s]);
    df::cur_x = DEAD;
}

// Same end as detonate(), but the blast carries no speed and is not scaled. Projectile_HomeAir
// uses it to place the explosion on the target instead of on the projectile.
void detonate_still(int x, int y)
{
    const int s = slot();
    Explosion_Damage(x, y, 0, 0, df::proj_blast_w[s], df::proj_blast_h[s]);
    df::cur_x = DEAD;
}

// A bouncing bomb skips off water while it still moves up or down; one that
// has come to skim level bursts like any other weapon. Mended: this port let
// a level bomb skip too, and it skimmed the water for ever.
bool skips(int tile) { return df::cur_kind == 3 && tile == 130 && df::cur_vy != 0; }

void skip()
{
    const int r = Rand(1);
    df::cur_vy = df::cur_vy >= r ? Rand(1) - df::cur_vy : 0;
    df::cur_y = std::min<int>(df::cur_y, 999);
}

// Copies the slot into the cur_ words on which guidance, movement and detonation work. Blast size,
// burn, target and lock are not copied and are changed directly in their tables, so store_slot()
// must not be expected to write them.
void load_slot(int s)
{
    df::loop_index = s;
    df::cur_x = df::proj_x[s];
    df::cur_y = df::proj_y[s];
    df::cur_vx = df::proj_vx[s];
    df::cur_vy = df::proj_vy[s];
    df::cur_frame = df::proj_frame[s];
    df::cur_arm = df::proj_arm[s];
    df::cur_kind = df::proj_kind[s];
    df::cur_guidance = df::proj_guidance[s];
    df::cur_trail = df::proj_trail[s];
    df::cur_ground_mode = df::proj_ground_mode[s];
    df::cur_airburst = df::proj_airburst[s];
    // Mended: only what this projectile probes on its own way down counts as ground
    // under it (an older probe left here would burst it in mid-air).
    df::cur_tile = 0;
}

// Counterpart of load_slot(): a field added to one must be added to the other, or its changes are
// lost at the end of the pass. A dead projectile is stored too, since the removal test reads
// proj_x.
void store_slot(int s)
{
    df::proj_x[s] = df::cur_x;
    df::proj_y[s] = df::cur_y;
    df::proj_vx[s] = df::cur_vx;
    df::proj_vy[s] = df::cur_vy;
    df::proj_frame[s] = df::cur_frame;
    df::proj_arm[s] = df::cur_arm;
    df::proj_kind[s] = df::cur_kind;
    df::proj_guidance[s] = df::cur_guidance;
    df::proj_trail[s] = df::cur_trail;
    df::proj_ground_mode[s] = df::cur_ground_mode;
    df::proj_airburst[s] = df::cur_airburst;
}

template <class Table>
void swap_word(const Table& t, int a, int b)
{
    const int v = t[a];
    t[a] = int(t[b]);
    t[b] = v;
}

// Swaps the slot with the last one and shortens the table: with 5 projectiles, removing slot 2
// puts slot 4 in its place and leaves 4. Each per-slot table has to be swapped here, otherwise the
// moved projectile would carry on with words of the removed one.
void remove_slot(int s)
{
    const int last = df::projectile_count - 1;
    swap_word(df::proj_x, s, last);
    swap_word(df::proj_y, s, last);
    swap_word(df::proj_vx, s, last);
    swap_word(df::proj_vy, s, last);
    swap_word(df::proj_kind, s, last);
    swap_word(df::proj_arm, s, last);
    swap_word(df::proj_trail, s, last);
    swap_word(df::proj_guidance, s, last);
    swap_word(df::proj_airburst, s, last);
    swap_word(df::proj_ground_mode, s, last);
    swap_word(df::proj_blast_w, s, last);
    swap_word(df::proj_blast_h, s, last);
    swap_word(df::proj_burn, s, last);
    swap_word(df::proj_frame, s, last);
    swap_word(df::proj_target_x, s, last);
    swap_word(df::proj_target_y, s, last);
    swap_word(df::proj_lock, s, last);
    df::projectile_count = last;
}

void blink()
{
    // The first call starts the swing. After it the phase runs 1, 2, 3, 4, 3, 2, 1, 0, 1 and so
    // on, since the step changes sign at both ends. The commando's canopy uses the phase as its
    // index.
    if (df::blink_step == 0) {
        df::blink_step = 1;
        df::blink_phase = 1;
        return;
    }
    df::blink_phase += df::blink_step;
    if (df::blink_phase <= 0 || df::blink_phase >= 4) df::blink_step = -df::blink_step;
}

bool draw(int s)
{
    const int x = df::cur_x, y = df::cur_y;
    if (!IsOnScreen(df::camera_x, df::camera_y, x, y)) return false;
    int sprite;
    if (df::cur_kind == 10) {
        sprite = df::proj_blast_w[s] ? int(df::proj_blast_w[s]) : 398;
    } else if (df::proj_blast_w[s] == -50) {
        sprite = 516 + Rand(1);
    } else {
        sprite = df::cur_frame + sprite_base(df::cur_kind);
        if (sprite < 50) sprite = 112;
        df::scratch_counter = sprite;
    }
    Sprite_Queue(x - df::camera_x, y - df::camera_y, sprite);
    return true;
}

void level_out()
{
    // The frame is taken before the slowdown: 5 for flight to the left, 6 for none, 7 to the
    // right. The sideways speed then shrinks by at most 2 per call and stops at 0, so 7 becomes 5
    // and 1 becomes 0.
    df::cur_frame = 6 + Sign(df::cur_vx);
    df::cur_vx = df::cur_vx - Clamp(df::cur_vx, -2, 2);
    df::cur_vy = df::cur_speed;
}

// Climbs straight up while the burn count lasts, then falls and corrects only its sideways speed
// towards the aim.
void laser_guided(int s)
{
    if (df::mission_words[AREA_ACTIVE] != 0) area_aim();
    // A target x of 0 means that nothing is remembered yet. The first call stores the arrow, and
    // later calls steer for that stored point even if the arrow moves.
    if (df::proj_target_x[s] != 0) {
        df::aim_x = df::proj_target_x[s];
        df::aim_y = df::proj_target_y[s];
    } else {
        df::proj_target_x[s] = df::target_arrow_x;
        df::proj_target_y[s] = df::target_arrow_y;
    }
    if (df::proj_burn[s] >= 1) {
        df::cur_vx = 0;
        df::cur_vy = -df::cur_speed;
        df::cur_frame = 2;
    } else if (df::aim_x == 0) {
        df::cur_frame = 6;
        df::cur_vx = 0;
        df::cur_vy = 1;
    } else {
        if (df::night_mission == 0) lgb_steer(0);
        df::cur_frame = 6 + Sign(df::cur_vx);
    }
}

void low_level(int s)
{
    if (!alive()) return;
    if (area_first() != 0 && df::mission_words[AREA_LOW_LEVEL] == 1 && area_first() < 5000) area_aim();
    // Before burnout the weapon is steered; afterwards its speed is left to motor(), which makes
    // it fall.
    if (df::proj_burn[s] < 1) return;
    if (df::proj_target_x[s] != 0) {
        df::aim_x = df::proj_target_x[s];
        df::aim_y = 900;
    } else {
        df::proj_target_x[s] = df::target_arrow_x;
        df::proj_target_y[s] = 900;
    }
    df::on_target = 0;
    const int x = df::cur_x, y = df::cur_y, aim = df::aim_x;
    // Farther than 79 pixels out the weapon heads for the aim's side and sinks until y reaches
    // 940. With no aim (below 1) the wanted side is drawn at random on each call.
    if (std::abs(aim - x) > 79 || aim < 1) {
        df::want_dx = aim < 1 ? Rand(2) - 1 : Sign(aim - x);
        df::want_dy = y < 940 ? 1 : 0;
    } else {
        df::want_dx = Sign(aim - x);
        df::want_dy = y < 940 ? 1 : 0;
        // Switching to guidance 4 hands the weapon to Projectile_LgbCluster from the next frame
        // on.
        if (df::cur_airburst == 2 && df::cur_vy > 4) df::cur_guidance = 4;
        // Only over the target (19 pixels) does it dive straight at the
        // ground there; between 20 and 79 it flies on by its frame.
        if (std::abs(aim - x) <= 19 && aim > 0) {
            df::want_dx = 0;
            df::want_dy = 1;
            df::on_target = 1;
            df::aim_y = 994;
        }
    }
    step_frame();
    const int sp = df::cur_speed;
    // On target the step is cut to the distance left: 12 pixels away at speed 32 it moves 12 and
    // does not overshoot. Otherwise the frame just turned by step_frame() gives the direction,
    // with full speed on each axis that is not 0.
    if (df::on_target) {
        df::cur_vx = Sign(df::aim_x - x) * std::min(std::abs(df::aim_x - x), sp);
        df::cur_vy = Sign(df::aim_y - y) * std::min(std::abs(df::aim_y - y), sp);
    } else {
        df::cur_vx = Sign(df::dir_cos8[2 * frame8()]) * sp;
        df::cur_vy = Sign(df::dir_sin6[2 * frame8()]) * sp;
    }
}

// Counts cur_arm down itself, which is why the frame loop leaves guidance 9 out of its own
// countdown. Above 31 it creeps up by 1 pixel; below that the climb grows by 1 per frame, so arm
// 20 gives vy -12 and arm 0 gives -32. At 0 the frame number advances until it reaches 4 and
// steering takes over.
void vertical_launch(int s)
{
    if (df::cur_frame <= 3) {
        if (df::cur_arm > 31) {
            df::cur_speed = 1;
            df::cur_vx = 0;
            df::cur_vy = -1;
            --df::cur_arm;
            return;
        }
        const int arm = df::cur_arm;
        df::cur_vx = 0;
        df::cur_speed = 32 - arm;
        df::cur_vy = arm - 32;
        df::cur_arm = std::max(arm - 1, 0);
        if (arm == 0) {
            df::cur_speed = 32;
            ++df::cur_frame;
            if (df::cur_frame == 4) Projectile_Steer();
        }
        return;
    }
    // A base whose ends are swapped gives no stretch to pick from.
    const int x = df::base_left_x + Rand(std::max(df::base_right_x - df::base_left_x, 0));
    // Both the arrow and the slot's target are set, since Projectile_Steer needs an arrow to steer
    // sideways and prefers the remembered target for its aim. A new point of the base is drawn on
    // each call.
    df::target_arrow_x = x;
    df::target_arrow_y = 1999;
    df::proj_target_x[s] = x;
    df::proj_target_y[s] = 1999;
    Projectile_Steer();
}

void probe_below()
{
    const int col = Clamp(df::cur_x / 16, 0, std::max<int>(df::map_width - 1, 0));
    // Looks three rows below the projectile: y 800 is row 50, so row 53 is tested.
    const int row = Clamp(df::cur_y / 16 + 3, 12, 63);
    if (Map_GetTileAttr(col, row, 0) > 126) {
        // With arm and burn at 0 and airburst at 1, motor() detonates the projectile later in this
        // same frame if it is still alive.
        df::cur_airburst = 1;
        df::cur_arm = 0;
        df::proj_burn[slot()] = 0;
    }
}

void terrain_following(int s)
{
    const int f = area_first();
    const int x = df::cur_x;
    if (f != 0 && f < 2000) {
        df::aim_x = 8 * (f + area_last());
        cruise_terrain();
        df::aim_y = 16 * df::on_target;
        if (std::abs(df::aim_x - x) <= 59) df::target_arrow_y = 994;
    } else if (df::cur_guidance == 14 && df::mission_words[CRUISE_COLUMN] != 0) {
        df::aim_x = 16 * (df::mission_words[CRUISE_COLUMN] - 4);
        cruise_terrain();
        df::aim_y = std::abs(df::aim_x - x) <= 59 ? 994 : 16 * df::on_target;
    } else {
        df::aim_x = 8000;
        df::aim_y = 0;
    }
    if (!alive() || df::proj_burn[s] < 1) return;
    // The game compares the height with the aim's x here.
    if (df::cur_y < df::aim_x - 128) ++df::proj_burn[s];
    df::on_target = 0;
    df::proj_target_x[s] = df::aim_x;
    df::proj_target_y[s] = df::aim_y;
    if (std::abs(df::aim_x - x) <= 119 && df::target_arrow_x > 0) {
        df::on_target = 1;
        if (df::cur_airburst == 2 && df::cur_vy > 4) df::cur_guidance = 4;
        if (std::abs(df::aim_x - x) <= 19 && df::aim_x > 0) df::aim_y = 994;
    }
    const int dx = df::aim_x - x, dy = df::aim_y - df::cur_y;
    df::cur_vx = Sign(dx) * std::min(std::abs(dx), df::cur_speed / 2);
    df::cur_vy = Sign(dy) * std::min(std::abs(dy), 18 * df::on_target + 4);
    const int climb = 2 + Clamp(df::cur_vy / 16, -2, 2);
    const int sprite = df::cur_vx < 1 ? df::climb_left[climb] : df::climb_right[climb];
    df::cur_frame = sprite - sprite_base(df::cur_kind);
}

bool targets_present() { return df::ground_unit_count > 0 || df::enemy_air_active > 0 || df::raid_active > 0; }

void guide(int s)
{
    switch (df::cur_guidance) {
    case 0: Projectile_HomeAir(); break;
    case 2:
        if (df::mission_words[AREA_ACTIVE] == 0) break;
        area_aim();
        Projectile_Steer();
        break;
    case 3: laser_guided(s); break;
    case 4:
    case 6: Projectile_LgbCluster(); break;
    case 5:
        Projectile_AimMissionTarget();
        Projectile_Steer();
        break;
    case 7: low_level(s); break;
    case 8: level_out(); break;
    case 9: vertical_launch(s); break;
    case 10: probe_below(); break;
    case 11:
        Projectile_AimMissionTarget();
        Projectile_Steer();
        Projectile_LgbCluster();
        break;
    case 12:
        // Mended: mode 12 homes when the player holds a lock, and a weapon
        // without a lock word of its own takes that lock. The lock word is
        // written only for guidance 0, so the DOS program's mode-12 weapon
        // met its homing without one, read the word before the enemy
        // aircraft's x as a target and burst or flew blind.
        if (df::locked_target >= 0 && targets_present()) {
            if (df::proj_lock[s] == 0) df::proj_lock[s] = df::locked_target + 1;
            Projectile_HomeAir();
        } else {
            Projectile_AimMissionTarget();
            Projectile_Steer();
        }
        break;
    case 13:
    case 14: terrain_following(s); break;
    default: break;
    }
}

void commando_frame(int s)
{
    const int frame = df::cur_frame;
    if (frame < 10) {
        // The commando stands still for ten frames where it was let go (the
        // transport lets its paratroopers go at its door) and the release
        // words are aimed at the transport's door. Mended: this port used to
        // move every commando there, so the player's own commando weapon
        // jumped to the transport, or to world (52, 9) when none flew.
        df::cur_vx = 0;
        df::cur_vy = 0;
        df::launch_x = df::transport_x + 2 * frame + 52;
        df::launch_y = df::transport_y + 9;
        df::proj_blast_w[s] = 474 + frame % 3;
        df::cur_frame = frame + 1;
        return;
    }
    if (frame <= 16 && df::cur_y > 128) df::cur_frame = frame + 1;
    const int f = std::min<int>(df::cur_frame, 17);
    df::cur_vy = std::min<int>(df::cur_vy + 1, f == 17 ? 4 : 16);
    int sprite = df::commando_fall_sprites[f - 10];
    if (sprite == 53) sprite = 53 + df::canopy_sprites[Clamp(df::blink_phase, 0, int(df::canopy_sprites.count) - 1)];
    if (f < 14) {
        sprite = 398 + df::parachute_counter / 2;
        df::parachute_counter = (df::parachute_counter + 1) & 7;
    }
    df::proj_blast_w[s] = sprite;
}

// Runs after guidance and before the move, so a speed capped here already holds for this frame's
// step.
void frame_rule(int s)
{
    switch (df::cur_kind) {
    case 0:
    // Three frames per side, chosen by falling speed: vy 16 to the right gives 2 + 3 = 5.
    case 5: df::cur_frame = df::cur_vy / 8 + (df::cur_vx > 0 ? 3 : 0); break;
    case 3: df::cur_frame = (df::cur_frame + 1) & 3; break;
    case 7:
        // Once the fall reaches 9 the frame turns to 1, and as long as it stays 1 the fall is held
        // to 4.
        if (df::cur_vy >= 9) df::cur_frame = 1;
        if (df::cur_frame == 1) df::cur_vy = std::min<int>(df::cur_vy, 4);
        break;
    case 10: commando_frame(s); break;
    default: break;
    }
}

// Turns the projectile into a commando on the ground. The caller must have checked that the count
// is from 0 to 9, as it is used as the index unchecked. The position is copied before cur_x is
// marked dead.
void land_commando()
{
    const int i = df::commando_count;
    df::commando_x[i] = df::cur_x;
    df::commando_y[i] = df::cur_y;
    df::commando_state[i] = -2;
    df::commando_timer[i] = 0;
    df::commando_count = i + 1;
    df::cur_x = DEAD;
}

// The attribute under a step: probed only at or below the column's ground row.
void touch_ground()
{
    const int x = df::cur_x, y = df::cur_y;
    const int col = Clamp((x + 16) / 16, 0, std::max<int>(df::map_width - 1, 0));
    const int row = (y + 16) / 16;
    if (row < ground_row(col)) return;
    df::cur_tile = Map_GetTileAttr(col, row, 0);
    const int tile = df::cur_tile;
    if (tile <= 126) return;
    if (df::cur_ground_mode == 2) {
        if (y >= 981) detonate(x, 1007, 5);
    } else if (skips(tile)) {
        skip();
    } else if (df::cur_kind == 10 && df::commando_count < 10 && df::commando_count >= 0) {
        land_commando();
    } else {
        detonate(x + 16, y + 16, 1);
        df::bang_cooldown = 0;
        Map_TriggerColumnAhead();
    }
}

// Walks the frame's step in pieces of at most one tile, so that a fast projectile cannot jump over
// ground. Each axis is cut on its own: a speed of (40, 10) goes (16, 10), (16, 0), (8, 0). The
// loop ends early when touch_ground() kills the projectile.
void move()
{
    df::move_x = df::cur_vx;
    df::move_y = df::cur_vy;
    while ((df::move_x != 0 || df::move_y != 0) && alive()) {
        const int dx = Clamp(df::move_x, -16, 16), dy = Clamp(df::move_y, -16, 16);
        df::cur_x += dx;
        df::cur_y += dy;
        df::move_x -= dx;
        df::move_y -= dy;
        touch_ground();
    }
}

// Counts the burn down once the arming delay is over. After burnout the fall grows by 1 per frame
// up to 16, which takes effect in the next move, and airburst 1 explodes at once.
void motor(int s)
{
    if (df::cur_arm >= 1) return;
    --df::proj_burn[s];
    if (df::proj_burn[s] < 1) df::cur_vy = std::min<int>(df::cur_vy + 1, 16);
    if (df::cur_airburst == 1 && df::proj_burn[s] < 1 && alive()) detonate(df::cur_x, df::cur_y, 1);
}

void ground_line()
{
    if (!alive()) return;
    if (df::cur_y >= 981 && df::cur_tile > 126) {
        if (skips(df::cur_tile)) skip();
        else if (df::cur_ground_mode == 2) detonate(df::cur_x, 1007, 5);
        else detonate(df::cur_x, df::cur_y, 1);
    }
    if (alive() && df::cur_y > 1000) detonate(df::cur_x, df::cur_y, 1);
}

}  // namespace

void Projectile_Init()
{
    const int s = Clamp(df::projectile_count, 0, PROJECTILE_SLOTS - 1);
    const int w = df::fire_side == 0 || df::fire_side == 1 ? int(df::rack_weapon[df::fire_side]) : -1;
    if (!Weapon_Valid(w)) return;
    df::proj_blast_w[s] = df::weapon_blast_w[w];
    df::proj_blast_h[s] = df::weapon_blast_h[w];
    df::proj_burn[s] = df::weapon_burn[w];
    df::proj_x[s] = df::launch_x;
    df::proj_y[s] = df::launch_y + 8;
}

// One frame for all projectiles: draw, guide, move, check the ground, store, remove. cur_speed
// must be set before guide(), since the steering routines take their step from it.
void Projectiles_Update()
{
    blink();
    const int n = Clamp(df::projectile_count, 0, PROJECTILE_SLOTS);
    df::projectile_count = n;
    // Goes downwards because removal moves the last slot into the freed one: a slot brought in
    // from above has either been handled already or was added during this pass. Bomblets appended
    // by a burst therefore make their first move in the next frame.
    for (int s = n - 1; s >= 0; --s) {
        load_slot(s);
        const bool on_screen = draw(s);
        df::cur_speed = 0;
        // While the arming delay runs the projectile is not guided and simply keeps its speed.
        if (df::cur_arm > 0 && df::cur_guidance != 9) {
            --df::cur_arm;
        } else {
            if (df::cur_trail == 1) {
                // Twice the larger of the two speeds, at most 48: (10, 3) allows 20, so the weapon
                // picks up speed from frame to frame.
                df::cur_speed = std::min(2 * std::max(std::abs(df::cur_vx), std::abs(df::cur_vy)), 48);
                if (on_screen && df::game_word_68340 == 1) Rand(2);
            } else if (df::cur_trail == 2) {
                df::cur_speed = 32;
            }
            guide(s);
        }
        frame_rule(s);
        move();
        motor(s);
        ground_line();
        store_slot(s);
        if (df::proj_x[s] == DEAD) remove_slot(s);
    }
}

// --- guidance ---

void Projectile_Steer()
{
    const int s = slot();
    // After burnout the steering leaves speed and frame alone.
    if (!alive() || df::proj_burn[s] <= 0) return;
    const bool arrow = df::target_arrow_x != 0;
    // The first call with an arrow stores it, 8 pixels to the left, and later calls aim at the
    // stored point.
    if (df::proj_target_x[s] != 0) {
        df::aim_x = df::proj_target_x[s];
        df::aim_y = df::proj_target_y[s];
    } else if (arrow) {
        df::proj_target_x[s] = df::target_arrow_x - 8;
        df::proj_target_y[s] = df::target_arrow_y;
    } else {
        // Nothing to remember without an arrow. Mended: the DOS program remembered
        // (-8, 0) here, and a weapon launched before its target showed flew
        // off to the map's top-left corner once the arrow came up.
        df::aim_x = df::cur_x;
        df::aim_y = df::cur_y;
    }
    const int x = df::cur_x, y = df::cur_y, sp = df::cur_speed;
    df::on_target = 0;
    // Clamping the remaining distance to the speed lets the last step end exactly on the aim.
    df::cur_vx = arrow ? Clamp(df::aim_x - x, -sp, sp) : 0;
    df::cur_vy = Clamp(df::aim_y - y, -sp, sp);
    if (std::abs(df::aim_x - x) > 79) {
        if (df::aim_x > 0) {
            df::want_dx = Sign(df::aim_x - x);
            df::want_dy = 0;
            // Farther than 79 pixels away the weapon flies level and starts down only when closer.
            df::cur_vy = 0;
        }
    } else if (df::aim_x > 0) {
        df::want_dx = Sign(df::aim_x - x);
        df::want_dy = std::max(Sign(df::aim_y - y), 0);
        if (df::cur_airburst == 2 && df::cur_vy > 4) df::cur_guidance = 4;
        df::on_target = 1;
        // Within 19 pixels the nose is turned straight down.
        if (std::abs(df::aim_x - x) <= 19 && arrow) {
            df::want_dx = 0;
            df::want_dy = 1;
            step_frame();
            return;
        }
    }
    // Without an arrow the speed follows the present frame. It is read before step_frame() turns
    // it, so the turn shows in the speed one frame later.
    if (!arrow) {
        df::cur_vx = Sign(df::dir16_dx_table[frame8()]) * sp;
        df::cur_vy = Sign(df::dir16_dy_table[frame8()]) * sp;
    }
    step_frame();
}

namespace {

int wanted_direction()
{
    const int dx = Clamp(df::want_dx, -1, 1), dy = Clamp(df::want_dy, -1, 1);
    const int c = uint16_t(df::dir8_table[4 + 3 * dx + dy]) / 2;
    return c;
}

}  // namespace

void step_frame()
{
    const int c = wanted_direction();
    df::wanted_frame = c == 0 ? 8 : c;
    const int f = frame8();
    int next;
    if (f <= 2) {
        next = c == 0 || c == 8 ? 0 : c <= 7 ? 7 : 1;
    } else if (f == 3) {
        next = c >= 1 && c <= 3 ? 3 : c == 4 ? 4 : 5;
    } else if (c == 0 || c >= 8) {
        next = (f + 1) & 7;
    } else {
        next = (f + Sign(c - f)) & 7;
    }
    df::cur_frame = next;
}

void Projectile_HomeAir()
{
    const int s = slot();
    const int n_air = std::min<int>(df::enemy_air_active, int(df::air_x.count));
    for (int i = 0; i < n_air && alive(); ++i)
        if (BoxOverlap(df::cur_x, df::cur_y, df::air_x[i], df::air_y[i], 32, 32))
            detonate_still(df::air_x[i], df::air_y[i]);
    if (df::raid_active && alive() && std::abs(df::cur_x - df::raid_x) <= 63 &&
        std::abs(df::cur_y - df::raid_y) <= 31) {
        const int x = df::cur_x, y = df::cur_y;
        detonate_still(x, y);
        if (df::particle_count < 40) Particle_Spawn(x * 256, y * 256, 0, 0, 0, 32, 0);
    }
    const int n_ground = std::min<int>(df::ground_unit_count, int(df::gunit_strength.count));
    for (int i = 0; i < n_ground && alive(); ++i)
        if (BoxOverlap(df::cur_x, df::cur_y, df::gunit_x[i], df::gunit_y[i], 32, 32))
            detonate_still(df::gunit_x[i], df::gunit_y[i]);
    if (df::enemy_air_active <= 0 && df::raid_active == 0 && df::ground_unit_count <= 0) return;
    if (!alive() || df::proj_kind[s] == 0) return;
    const int k = df::proj_lock[s] - 1;
    df::lock_slot = k;
    int tx, ty;
    if (k == 1) {
        df::proj_lock[s] = df::locked_target >= 0 ? df::locked_target + 1 : 4 * df::setup_word_67428 + 1;
        return;
    }
    if (k == 0) {
        if (df::air_x[0] <= 0) {
            detonate_still(df::cur_x, df::cur_y);
            return;
        }
        // Lock slot 0 is enemy aircraft 0: the weapon steers for it.
        tx = df::air_x[0];
        ty = df::air_y[0];
    } else if (k == 2) {
        tx = df::raid_x;
        ty = df::raid_y;
    } else if (k >= 3 && k - 3 < int(df::gunit_strength.count)) {
        tx = df::gunit_x[k - 3];
        ty = df::gunit_y[k - 3];
    } else {
        // No lock word (or one past the ground units): the weapon keeps its course.
        return;
    }
    df::want_dx = Sign(tx - df::cur_x);
    df::want_dy = Sign(ty - df::cur_y);
    const int t = wanted_direction();
    df::wanted_frame = t;
    int f = frame8();
    const int d = t - f;
    if ((d >= 1 && d <= 3) || d <= -5) ++f;
    else if ((d >= -3 && d <= -1) || d >= 5) --f;
    f &= 7;
    df::cur_frame = f;
    df::cur_vx = Sign(df::dir_cos8[2 * f]) * df::cur_speed;
    df::cur_vy = Sign(df::dir_sin6[2 * f]) * df::cur_speed;
}

// Corrects the sideways speed only, and only within 319 pixels of the aim. The argument chooses
// whether the aim or the target arrow must be set for that.
void lgb_steer(int use_aim)
{
    const int f = area_first(), x = df::cur_x;
    if (f != 0 && f < 5000 && x >= 16 * f - 320 && x <= 16 * area_last() + 320) df::aim_x = area_random_x();
    if (std::abs(df::aim_x - x) > 319) return;
    if (use_aim ? df::aim_x > 0 : df::target_arrow_x > 0) {
        const int d = df::aim_x - (x + 8);
        // At least 6 pixels per frame are allowed even at speed 0, but never more than the
        // distance left.
        df::cur_vx = Sign(d) * std::min(std::abs(d), std::max<int>(df::cur_speed, 6));
    }
}

void Projectile_LgbCluster()
{
    const int s = slot();
    if (df::night_mission == 0 && df::cur_guidance == 6) lgb_steer(1);
    if (df::cur_vy <= 4 || df::projectile_count > 20) return;
    const int c = df::cur_ground_mode - 3;
    // The sub-weapon comes from the weapon's own figures; one outside the
    // weapon tables gives no burst.
    if (!Weapon_Valid(c)) return;
    const int x = df::cur_x, y = df::cur_y;
    for (int b = 0; b < 6; ++b) {
        const int n = Clamp(df::projectile_count, 0, PROJECTILE_SLOTS - 1);
        df::proj_blast_w[n] = df::weapon_blast_w[c];
        df::proj_blast_h[n] = df::weapon_blast_h[c];
        df::proj_burn[n] = df::weapon_burn[c];
        const int ox = Rand(16);
        df::proj_x[n] = x + (ox - Rand(16));
        const int oy = Rand(16);
        df::proj_y[n] = y + (oy - Rand(16));
        df::proj_frame[n] = 0;
        df::proj_kind[n] = df::weapon_numbers[6 * c];
        df::proj_arm[n] = df::weapon_numbers[6 * c + 1];
        df::proj_trail[n] = df::weapon_numbers[6 * c + 2];
        df::proj_guidance[n] = df::weapon_numbers[6 * c + 3];
        df::proj_airburst[n] = df::weapon_numbers[6 * c + 4];
        df::proj_ground_mode[n] = df::weapon_numbers[6 * c + 5];
        df::proj_vx[n] = clamp_reroll(df::cur_vx, 8);
        df::proj_vy[n] = clamp_reroll(df::cur_vy, 4);
        // Mended: a bomblet remembers no target and holds no lock; what its
        // slot held from an earlier projectile would steer it.
        df::proj_target_x[n] = 0;
        df::proj_target_y[n] = 0;
        df::proj_lock[n] = 0;
        df::projectile_count = std::min(df::projectile_count + 1, 20);
    }
    df::cur_kind = df::weapon_numbers[6 * c];
    df::cur_arm = df::weapon_numbers[6 * c + 1];
    df::cur_trail = df::weapon_numbers[6 * c + 2];
    df::cur_guidance = df::weapon_numbers[6 * c + 3];
    df::cur_airburst = df::weapon_numbers[6 * c + 4];
    df::cur_ground_mode = df::weapon_numbers[6 * c + 5];
    df::proj_blast_w[s] = df::weapon_blast_w[c];
    df::proj_blast_h[s] = df::weapon_blast_h[c];
    df::cur_frame = 0;
}

void Projectile_AimMissionTarget()
{
    const int s = slot();
    const int f = area_first();
    // The mission area is used only when no arrow is set and the slot remembers no target, so the
    // random point is drawn once per projectile and then kept.
    if (f == 0 || area_last() == 0 || df::target_arrow_x > 0) return;
    if (df::proj_target_x[s] != 0 || f >= 5000) return;
    df::proj_target_x[s] = area_random_x();
    df::proj_target_y[s] = df::target_arrow_y;
}

void cruise_terrain()
{
    const int dir = Sign(df::aim_x - df::cur_x);
    int lowest = 59;
    for (int a = 2; a <= 5; ++a) {
        df::scratch_counter = a;
        lowest = std::min(lowest, Clamp(ground_row(df::cur_x / 16 + a * dir) - 4, 0, 63));
    }
    df::on_target = lowest;
}

int clamp_reroll(int v, int k)
{
    // Each call draws afresh, so the limits are tested on other draws than the one returned at the
    // end.
    auto roll = [&] {
        const int up = Rand(k);
        return v + up - Rand(k);
    };
    if (roll() <= 16 && roll() < -16) return -16;
    if (roll() > 16) return 16;
    return roll();
}
