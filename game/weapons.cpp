// SPDX-License-Identifier: GPL-2.0-or-later
// Guns and weapon release: the gun, the two racks, the per-type release
// operations, the dispensers and the weapon keys of the frame.
#include "weapons.h"

#include <algorithm>
#include <cstdlib>

#include "dseg.h"
#include "dseg_fields.h"
#include "hud.h"
#include "level_mission.h"
#include "platform.h"
#include "player.h"
#include "sound.h"
#include "video.h"
#include "weaponsel.h"

namespace {

// Launch velocity per quarter direction; the vertical one in pairs (aeroplane, helicopter).
// Where a gun burst starts, the side of the last tracer, the raid words of an aero contest.
// The helicopter's gun directions, per composite sprite.

constexpr int TYPE_ROCKET = 1, TYPE_GUIDED = 2, TYPE_PHOTO = 4, TYPE_DROP_TANK = 5, TYPE_JP233 = 8,
              TYPE_GUN_POD = 9, TYPE_COMMANDO = 10, TYPE_PORCUPINE = 11, TYPE_FLARES = 12;


bool valid_side(int side) { return side == 0 || side == 1; }
// The rack's weapon id, or -1 for a rack word outside the weapon tables.
int rack_id(int side)
{
    if (!valid_side(side)) return -1;
    const int w = df::rack_weapon[side];
    return Weapon_Valid(w) ? w : -1;
}
int weapon_type(int w) { return df::weapon_numbers[6 * w]; }
int weapon_param(int w, int k) { return df::weapon_numbers[6 * w + k]; }
int current_weapon() { return rack_id(df::fire_side); }

// The quarter direction of the aircraft, the index of the launch tables.
int quarter_dir() { return Clamp(df::player_dir_half / 2, 0, 15); }

// The slot being filled; projectile_count stays within the 21 slots.
int new_slot() { return Clamp(df::projectile_count, 0, PROJECTILE_SLOTS - 1); }

// The kind is passed separately because it isn't always the weapon's own type: dispense stores 2
// or 7 for its submunitions.
void take_weapon_params(int s, int w, int kind)
{
    df::proj_kind[s] = kind;
    df::proj_arm[s] = weapon_param(w, 1);
    df::proj_trail[s] = weapon_param(w, 2);
    df::proj_guidance[s] = weapon_param(w, 3);
    df::proj_airburst[s] = weapon_param(w, 4);
    df::proj_ground_mode[s] = weapon_param(w, 5);
}

// Call this only after the slot is filled. new_slot derives the slot from this count, so counting
// earlier would move later writes to the next slot.
void count_projectile() { df::projectile_count = std::min(df::projectile_count + 1, PROJECTILE_SLOTS); }

// A released weapon falls with the aircraft's speed plus the weapon's push.
int drop_vx(int w) { return Sign(df::launch_vx) * Clamp(std::abs(df::player_vx / 2) + df::weapon_burn[w], 0, 12); }

// The box for side 1 lies 18 pixels lower, at rows 50 to 55. It is filled first so that the old
// digits do not show under the new number.
void redraw_rack_count(int side)
{
    Video_FillRect(84, 32 + 18 * side, 106, 37 + 18 * side, 29);
    Text_DrawNumber(84, 32 + 18 * side, df::rack_load[side], 3);
}

// This goes by the weapon's type alone and does not look at the load. A rack with an invalid
// weapon id carries no tank.
bool rack_carries_tank(int side)
{
    const int w = rack_id(side);
    return w >= 0 && weapon_type(w) == TYPE_DROP_TANK;
}

// Each word is 0 while its dispenser is idle, otherwise the rack side plus 1.
int dispenser_word(bool porcupine) { return porcupine ? df::porcupine_armed : df::jp233_armed; }
void set_dispenser_word(bool porcupine, int v)
{
    if (porcupine) df::porcupine_armed = v;
    else df::jp233_armed = v;
}

void arm_dispenser(int type)
{
    // The latch closes even when the dispenser was already armed, so the second Weapon_Fire of the
    // same key press does nothing. The submunitions themselves come later, from dispense.
    df::released_this_frame = 1;
    const bool porcupine = type == TYPE_PORCUPINE;
    // An armed dispenser keeps the rack it was armed from until dispense sets the word back to 0.
    if (dispenser_word(porcupine) == 0) {
        df::follow_target = -1;
        set_dispenser_word(porcupine, df::fire_side + 1);
    }
}

// A commando starts at frame 0 whoever lets it go. Mended: the rack's
// release in the DOS program set no frame and left the slot's old one, which
// could skip the commando's wait or start it mid-fall; frame 0 is what the
// other aircraft's commando release sets.
void commando_slot(int s)
{
    Projectile_Init();
    df::proj_frame[s] = 0;
    df::proj_vx[s] = 0;
    // A commando gets no sideways speed and never starts upward: a launch_vy of -4 becomes 0, and
    // 12 becomes 8.
    df::proj_vy[s] = Clamp(df::launch_vy, 0, 8);
    df::launch_sound = 1;
}

// The drop tank leaves once it has been held for ten releases.
void let_tank_go(int side)
{
    df::rack_load[side] = 0;
    if (rack_carries_tank(1 - side)) df::fuel_capacity -= df::extra_tank_fuel;
    // The slot is counted here because Weapon_Fire returns straight after this call and does not
    // reach its own count.
    count_projectile();
    // The cap must follow the capacity change above, or the aircraft could keep more fuel than it
    // can now hold.
    df::fuel = std::min<int>(df::fuel, df::fuel_capacity);
    df::payload_weight -= df::extra_tank_fuel / 4;
    if (!df::panel_hidden) redraw_rack_count(side);
}

// Damage of one gun hit on a locked target.
int gun_damage_draw()
{
    // Rand(n) draws from 0 to n inclusive. With power 2, accuracy 1 and no bonuses the draw is 0
    // to 4, so a hit can also do no damage.
    return Rand(df::gun_power + df::gun_power_bonus + df::gun_accuracy + df::gun_accuracy_bonus + 1);
}

// A figure of 5 gives a one-column blast with small debris, too weak to count as near for
// structure_hit. Explosion_Damage still takes at least 1 from aircraft and ground units close by,
// on top of the gun's own draw.
void small_blast(int x, int y) { Explosion_Damage(x, y, 0, 0, 5, 5); }

void gun_hits_raid(int f)
{
    // A try hits when the draw of 0..8 is at most f, so f = 1 passes 2 values in 9 and f = 5
    // passes 6. The other targets draw 0..13, which makes them harder to hit.
    if (df::lock_distance > 320 || Rand(8) > f) return;
    df::raid_strength -= gun_damage_draw();
    const int rx = df::raid_x + Rand(32);
    small_blast(rx - Rand(32), df::raid_y);
    // The test comes after the small blast because blast_damage can take more off raid_strength.
    if (df::raid_strength < 0) {
        df::raid_down = 1;
        // Four large blasts go off in a row, from 16 pixels left of raid_x to 32 pixels right of
        // it.
        for (int k = 1; k <= 4; ++k) Explosion_Damage(df::raid_x - 32 + 16 * k, df::raid_y, 0, 0, 2000, 2000);
    }
}

void gun_hits_ground_unit(int i, int f)
{
    // The lock marker numbers ground units 3..6; a lock word past them hits nothing.
    if (i < 0 || i >= int(df::gunit_strength.count)) return;
    if (df::lock_distance > 320 || Rand(13) > f) return;
    df::gunit_strength[i] -= gun_damage_draw();
    // Strength stops at 0 and the excess becomes damage: strength 2 less a draw of 5 gives -3, so
    // damage grows by 3.
    if (df::gunit_strength[i] < 0) {
        df::gunit_damage[i] -= df::gunit_strength[i];
        df::gunit_strength[i] = 0;
        small_blast(df::gunit_x[i], df::gunit_y[i]);
    }
}

// Player_Weapons passes only 0 or 1 here, since lock 2 is the raid and 3 upward are ground units.
// The index is not checked again.
void gun_hits_aircraft(int t, int f)
{
    if (df::lock_distance > 320 || df::helicopter || Rand(13) > f) return;
    // The type word doubles as remaining strength: it is worn down to 0, and what goes below that
    // is moved to air_damage.
    df::air_type[t] -= gun_damage_draw();
    if (df::air_type[t] < 0) {
        df::air_damage[t] -= df::air_type[t];
        df::air_type[t] = 0;
        // air_hit is set once, so the smoke position stays where the aircraft first passed 2
        // damage.
        if (df::air_damage[t] > 2 && df::air_hit[t] == 0) {
            df::air_hit[t] = 1;
            df::air_smoke_x[t] = df::air_x[t];
            df::air_smoke_y[t] = df::air_y[t];
        }
    }
    small_blast(df::air_x[t], df::air_y[t]);
}

void start_flame()
{
    // A new flame waits until Flamer_Update has set flame_count back to 0, so two chains never
    // share the puff tables.
    if (df::gun_jammed != 0 || df::fuel <= 0 || df::flame_count != 0) return;
    Sfx_Play(8, 3000, 63, player_x());
    df::fuel -= 200;
    // A flame_gun of 1 fires straight ahead and higher values turn the flame by further
    // sixteenths. The mask wraps the circle: direction 30 with flame_gun 2 gives 15 + 1 = 16,
    // which becomes 0.
    const int d = (df::player_dir_half / 2 + df::flame_gun - 1) & 15;
    df::flame_dir = d;
    df::flame_x[0] = player_x() + 8 * df::dir16_dx_table[d];
    df::flame_y[0] = player_y() + 12 * df::dir16_dy_table[d];
    df::flame_age[0] = 0;
    df::flame_vx = df::dir16_dx_table[d];
    df::flame_vy = 4 * df::dir16_dy_table[d];
    // Only puff 0 is laid here. Flamer_Update lengthens the chain from it, using the velocity
    // stored above.
    df::flame_count = 1;
}

void gun_sound(int b)
{
    if (df::gun_barrels != 0) {
        Sfx_Play(1, 14000, 16, player_x());
        Sfx_Play(3, 4500, 32, player_x());
    } else if (b <= 0) {
        // In this branch b % 10 is zero or negative, so a lower b raises the figure: b = -3 gives
        // 23000. In the branch below, b = 3 gives 7000.
        Sfx_Play(2, 20000 - (b % 10) * 1000, 32, player_x());
    } else {
        Sfx_Play(17, 10000 - (b % 10) * 1000, 32, player_x());
    }
}

void gun_tracer(int dh)
{
    const int ammo = df::gun_ammo;
    const bool flags = df::tracer_all > 0 || df::tracer_extra > 0;
    if ((ammo & 3) == 0 && !flags) return;
    const int c = (ammo & 3) != 0 && flags ? ((ammo & 1) ? -1 : 1) : 1;
    df::tracer_side = c;
    int tdx = df::dir_dx16_table[dh], tdy = df::dir_dy16_table[dh];
    if (df::helicopter) {
        const int hs = Clamp(df::heli_sprite, 0, int(df::heli_gun_dx.count) - 1);
        tdx = df::heli_gun_dx[hs];
        tdy = df::heli_gun_dy[hs];
    }
    const int u = tdx / 2 + df::scroll_dx / 8;
    const int v = tdy / 2 + df::scroll_dy / 8;
    if (v > 0) df::tracer_down_count += 2;
    if (df::bullet_count >= 32) return;
    const int ry = Rand(6);
    const int rx = Rand(6);
    const int x = (df::tracer_spread + df::tracer_extra) * c * tdy / 2 + player_x() + rx * df::gun_barrels -
                  df::scroll_x - 12;
    const int y = player_y() + ry * df::gun_barrels + tdx * (df::tracer_offset_b + df::tracer_offset_a) * c / 8;
    Bullet_Add(x * 256, y * 256, 40 * u, 40 * v);
}

void gun_ground_burst(int dh, int b)
{
    df::burst_x = player_x();
    df::burst_y = player_y();
    int vx = df::dir_vx_table[dh], vy = df::dir_vy_table[dh];
    if (df::helicopter) {
        const int hs = Clamp(df::heli_sprite, 0, int(df::heli_gun_dx.count) - 1);
        vx = df::heli_gun_dx[hs];
        vy = df::heli_gun_dy[hs];
    }
    const int dx = vx * df::gun_range / 10;
    const int dy = vy * df::gun_range / 3 + 4096;
    df::gun_hit_attr = Ray_Trace(df::burst_x - 12, df::burst_y, dx, dy);
    if (df::gun_hit_attr > 126) {
        const int v = 3 * b + 3;
        Explosion_Damage(Ray_HitX(), Ray_HitY(), 0, 0, 2 * v, 2 * v);
    }
}

bool enemy_aircraft_near()
{
    // The count is held to the table size. A count of zero or less skips the loop and reports
    // nobody near.
    const int n = std::min<int>(df::enemy_air_active, int(df::air_x.count));
    for (int i = 0; i < n; ++i)
        if (std::abs(df::air_x[i] - player_x()) <= 299 && std::abs(df::air_y[i] - player_y()) <= 299) return true;
    return false;
}

bool gear_matches() { return df::gear_down == df::fixed_gear && df::gear_moving == 0; }

bool rack_can_fire(int side)
{
    // Entries 3 and 4 of system_damage belong to racks 0 and 1, and any damage there blocks the
    // rack.
    return df::system_damage[3 + side] == 0 && df::rack_load[side] >= 1 && df::ground_state == 0 &&
           df::ctl_hold == 0;
}

// One press makes two release calls but costs one load, because Weapon_Fire subtracts fire_first.
// The first weapon starts 4 pixels lower. An operation that sets released_this_frame suppresses
// the second call.
void fire_rack(int side)
{
    df::fire_side = side;
    df::fire_first = 1;
    Weapon_Fire();
    df::fire_first = 0;
    Weapon_Fire();
}

void clear_requests()
{
    df::left_weapon_request = 0;
    df::right_weapon_request = 0;
}

void right_rack()
{
    if (rack_can_fire(1)) fire_rack(1);
    // The requests are dropped even when the rack could not fire, so a refused press is not
    // retried on a later frame.
    clear_requests();
}

// A drop tank still on its rack whose key is held down.
bool tank_key_held(int side)
{
    const int latch = side == 0 ? int(df::fire_left_latch) : int(df::fire_right_latch);
    return latch != 0 && rack_carries_tank(side) && df::rack_load[side] >= 1;
}

// Mended: the tank leaves once it has been held for ten releases (five
// frames), and the count starts again only when the keys are let go. The DOS
// program counted only the frames with a fresh request, one per press, and
// let the count fall back on the next frame: a player holding the key (or
// tapping it) never dropped the tank. A held tank key now asks again on
// every frame.
void renew_tank_requests()
{
    if (!df::left_weapon_request && tank_key_held(0)) df::left_weapon_request = 1;
    if (!df::right_weapon_request && tank_key_held(1)) df::right_weapon_request = 1;
}

void burning_craters()
{
    // The crater tables hold six entries; a count beyond them is taken as six.
    int n = Clamp(df::burning_crater_count, 0, int(df::burning_crater_strength.count));
    // Only craters in view burn down, by 1 on about half the calls.
    for (int i = 0; i < n; ++i)
        if (IsOnScreen(df::camera_x, df::camera_y, df::burning_crater_x[i], df::burning_crater_y[i]) &&
            Rand(1) == 1)
            --df::burning_crater_strength[i];
    // Burnt-out craters are removed on every tenth call only; until then the count stays as it
    // was.
    if (++df::crater_tick < 10) return;
    df::crater_tick = 0;
    // Going backwards is what makes the swap safe: the entry brought in from the end has already
    // been checked. Strengths 5, 0, 3, 0 become 5, 3, 0, 0 with a count of 2.
    for (int i = n - 1; i >= 0; --i) {
        if (df::burning_crater_strength[i] >= 1) continue;
        const int last = n - 1;
        int t = df::burning_crater_strength[i];
        df::burning_crater_strength[i] = df::burning_crater_strength[last];
        df::burning_crater_strength[last] = t;
        t = df::burning_crater_x[i];
        df::burning_crater_x[i] = df::burning_crater_x[last];
        df::burning_crater_x[last] = t;
        t = df::burning_crater_y[i];
        df::burning_crater_y[i] = df::burning_crater_y[last];
        df::burning_crater_y[last] = t;
        --n;
    }
    df::burning_crater_count = n;
}

}  // namespace

// The weapon screen offers ids 0..59, and the weapon tables hold no more.
bool Weapon_Valid(int w) { return w >= 0 && w < WEAPONSEL_WEAPONS; }

// --- the gun ---

void Player_Weapons()
{
    if (df::flame_gun) {
        start_flame();
        return;
    }
    if (df::gun_ammo <= 0 || df::gun_heat >= 20 || df::gun_jammed != 0) return;
    const int dh = Clamp(df::player_dir_half, 0, 31);
    const int b = df::gun_power + df::gun_power_bonus;
    df::gun_fired = 1;
    if (df::follow_target != 200) df::follow_target = -1;
    gun_sound(b);
    if (!df::panel_hidden && !df::gun_pod_firing) {
        Video_FillRect(85, 10, 105, 15, 29);
        Text_DrawNumber(85, 10, df::gun_ammo, 4);
    }
    gun_tracer(dh);
    const int lock = df::locked_target;
    if (lock == -1) {
        gun_ground_burst(dh, b);
    } else {
        const int f = df::gun_accuracy || df::gun_accuracy_bonus ? 5 : 1;
        for (int i = 0; i < df::gun_barrels / 2; ++i) {
            if (lock == 2) gun_hits_raid(f);
            else if (lock >= 3) gun_hits_ground_unit(lock - 3, f);
            else if (lock >= 0) gun_hits_aircraft(lock, f);
        }
    }
    if (df::gun_pod_firing) return;
    df::gun_ammo -= 2 * df::gun_barrels + 1;
    df::gun_heat = df::gun_heat + 2 * df::gun_barrels < 39 ? df::gun_heat + 2 * df::gun_barrels : 40;
    if (df::gun_ammo <= 0 && enemy_aircraft_near() && df::difficulty > 0 && df::empty_gun_warned == 0) {
        Sfx_Play(25, 8000, 63, player_x());
        df::empty_gun_warned = 1;
    }
}

// --- release ---

void Weapon_Fire()
{
    if (df::projectile_count > 20 || df::released_this_frame) return;
    const int side = df::fire_side;
    const int w = rack_id(side);
    if (w < 0) return;
    const int s = new_slot();
    const int q = quarter_dir();
    df::launch_y = player_y() + 4 * df::fire_first;
    df::launch_x = player_x();
    df::launch_vx = df::launch_vx_table[q];
    df::launch_vy = df::launch_vy_table[2 * q + (df::helicopter ? 1 : 0)];
    df::launch_sound = 0;
    df::column_trigger = 0;
    // A slot keeps its lock word from the projectile it last held; only a
    // guided weapon's release gives it one.
    df::proj_lock[s] = 0;
    const int type = weapon_type(w);
    df::release_type = type + 1;
    switch (type) {
    case TYPE_ROCKET: Weapon_FireRocket(); break;
    case TYPE_GUIDED: Weapon_FireGuided(); break;
    case TYPE_PHOTO: Weapon_TakePhoto(); break;
    case TYPE_DROP_TANK: Weapon_DropTank(); break;
    case TYPE_JP233:
    case TYPE_PORCUPINE: arm_dispenser(type); break;
    case TYPE_GUN_POD: Weapon_FireGunPod(); break;
    case TYPE_COMMANDO: commando_slot(s); break;
    case TYPE_FLARES: Flare_ReleaseFromRack(); break;
    default: Weapon_LaunchBallistic(); break;
    }
    if (type != TYPE_JP233 && type != TYPE_PORCUPINE && df::column_trigger != 0) return;
    // Mended: a drop tank still held on its rack weighs what it did; the DOS program
    // took the weight off at each of the ten calls before the tank left, and
    // the aircraft flew lighter and lighter while the key was held.
    const bool tank_held = type == TYPE_DROP_TANK && df::tank_hold < 10;
    if (df::release_type > 0 && !tank_held) df::payload_weight -= df::weapon_weight[w];
    // The photo, the dispenser arming and the flare weapon leave nothing in
    // the air: they take no projectile slot (a slot counted without being
    // started would fly whatever it last held).
    const bool projectile = type != TYPE_PORCUPINE && type != TYPE_JP233 && type != TYPE_PHOTO && type != TYPE_FLARES;
    if (projectile) {
        take_weapon_params(s, w, type);
        if (df::launch_sound) {
            Sfx_Play(5, 6000, 40, player_x());
            df::bang_cooldown = 10;
        }
        if (type == TYPE_DROP_TANK) {
            if (df::tank_hold >= 10) let_tank_go(side);
            return;
        }
    }
    df::rack_load[side] -= df::fire_first;
    if (df::game_mode == 3) {
        --df::raid_score_counter;
        --df::setup_word_67428;
    }
    if (projectile) {
        df::proj_target_x[s] = 0;
        df::proj_target_y[s] = 0;
        count_projectile();
    }
    if (!df::panel_hidden && df::game_mode <= 2) redraw_rack_count(side);
}

// --- the type operations ---

void Weapon_LaunchBallistic()
{
    const int w = current_weapon();
    if (w < 0) return;
    const int s = new_slot();
    Projectile_Init();
    df::proj_frame[s] = 0;
    df::proj_vx[s] = drop_vx(w);
    df::proj_vy[s] = Clamp(df::launch_vy, 0, 16);
    df::launch_sound = 1;
    // Projectile_Init must come first, as the slot's blast width is read here as a code: -40 marks
    // a silent drop limited to one per press, -10 a weapon the view can follow.
    const int bw = df::proj_blast_w[s];
    if (bw == -40) {
        Hud_PushMessage(df::drop_message_text);
        df::released_this_frame = 1;
        df::launch_sound = 0;
    }
    // The view moves only if it follows nothing yet, so the second weapon of a pair does not take
    // it over.
    if (bw == -10 && df::follow_target == -1) {
        Hud_PushMessage(df::camera_bomb_text);
        df::launch_sound = 0;
        df::follow_target = s;
    }
    // For weapons above 400 the sound comes on one draw in eleven and only while big_bomb_sound is
    // 0. A -40 weapon plays it on each drop.
    if (bw == -40 || (bw > 400 && Rand(10) == 1 && df::big_bomb_sound == 0)) {
        Sfx_Play(21, 4100, 63, player_x());
        df::big_bomb_sound = 1;
    }
}

void Weapon_FireRocket()
{
    const int dh = df::player_dir_half;
    // An aeroplane may fire rockets only with a direction of -1 to 1 or above 15. Otherwise the
    // trigger word tells Weapon_Fire to charge nothing.
    if (!((dh >= -1 && dh <= 1) || dh > 15 || df::helicopter)) {
        df::column_trigger = 1;
        return;
    }
    const int s = new_slot();
    Projectile_Init();
    df::proj_vx[s] = 32 * Sign(df::launch_vx);
    df::proj_vy[s] = Sign(df::launch_vy) >= 0 ? 32 * Sign(df::launch_vy) : 0;
    // Kept: level to the left comes out as frame 8, the rocket sprite after 7;
    // guidance reads frames modulo 8.
    const int frame = dh / 2 - 8;
    // Direction 20 gives frame 2 and 31 gives 7, while 1 gives -8 and so becomes 8.
    df::proj_frame[s] = frame < 0 ? 8 : frame;
    Sfx_Play(8, 4000, 63, player_x());
    if (df::helicopter) {
        // A helicopter overrides both values: above 5 the rocket flies toward growing x, otherwise
        // the other way.
        df::proj_frame[s] = dh > 5 ? 2 : 7;
        df::proj_vx[s] = dh > 5 ? 32 : -32;
    }
    if (df::proj_blast_w[s] == -10 && df::follow_target == -1) {
        Hud_PushMessage(df::camera_rocket_text);
        df::launch_sound = 0;
        df::follow_target = s;
    }
}

void Weapon_FireGuided()
{
    df::released_this_frame = 1;
    const int w = current_weapon();
    if (w < 0) return;
    const int s = new_slot();
    const int guidance = weapon_param(w, 3);
    if (guidance < 1) {
        // Kept: without a lock in range the press is refused (column_trigger
        // stops the release), but the slot is filled and the launch sounds
        // all the same: the player hears the press. Left uncounted, the slot
        // is taken by the next release. A dispenser does not look at the
        // word and lets the missile go without a lock.
        const int a = rack_id(0), b = rack_id(1);
        const int burn = std::max(a >= 0 ? int(df::weapon_burn[a]) : 0, b >= 0 ? int(df::weapon_burn[b]) : 0);
        if (df::locked_target < 0 || df::lock_distance > std::max(640, 32 * burn)) df::column_trigger = 1;
        if (guidance == 0) df::proj_lock[s] = df::locked_target + 1;
    }
    Projectile_Init();
    df::proj_vx[s] = Sign(df::launch_vx);
    Sfx_Play(8, 4000, 63, player_x());
    if (weapon_param(w, 1) != 0) {
        df::proj_vy[s] = 2;
        df::proj_vx[s] = Sign(df::launch_vx) * Clamp(std::abs(df::launch_vx) + df::weapon_burn[w], 0, 16);
    } else {
        // Launched nose up it starts level. Mended: the DOS program left vy alone
        // then, and the missile flew off with whatever the slot's last
        // projectile had.
        df::proj_vy[s] = std::max(Sign(df::launch_vy), 0);
    }
    if (df::proj_vx[s] == 0 && df::proj_vy[s] == 0) df::proj_vx[s] = 1;
    df::proj_frame[s] = df::player_dir_half / 4;
}

void Weapon_TakePhoto()
{
    df::released_this_frame = 1;
    const int n = df::photo_count;
    // Ten photos fit, at indexes 0 to 9. fire_held_copy still holds the previous frame's button
    // here, so holding fire does not take another.
    if (n > 9 || n < 0 || df::fire_held_copy) {
        df::column_trigger = -1;
        return;
    }
    df::photo_columns[n] = player_x() / 16;
    df::photo_count = n + 1;
}

void Weapon_DropTank()
{
    const int w = current_weapon();
    if (w < 0) return;
    // Calls 1 to 9 only count. The tenth falls through and matches the tank_hold test in
    // Weapon_Fire; with two calls per press, that takes five frames.
    if (++df::tank_hold <= 9) return;
    const int s = new_slot();
    df::tank_fuel_kept = df::fuel_base - (rack_carries_tank(1 - df::fire_side) ? int(df::extra_tank_fuel) : 0);
    df::proj_x[s] = df::launch_x;
    df::proj_y[s] = df::launch_y + 8;
    // The blast width carries the fuel that leaves with the tank: fuel 5000 with 4700 kept gives
    // 300, and 500 is the most.
    df::proj_blast_w[s] = Clamp(df::fuel - df::tank_fuel_kept, 0, 500);
    df::proj_blast_h[s] = 2000;
    df::proj_frame[s] = 0;
    df::proj_burn[s] = 0;
    df::proj_vx[s] = drop_vx(w);
    df::proj_vy[s] = Clamp(df::launch_vy, 0, 16);
    df::launch_sound = 1;
}

// This closes the release latch, which the commando case in Weapon_Fire does not. It fills the
// slot without counting it, so the caller must do that.
void Weapon_DropCommando()
{
    df::released_this_frame = 1;
    if (current_weapon() < 0) return;
    commando_slot(new_slot());
}

void Weapon_ArmJP233() { arm_dispenser(TYPE_JP233); }
void Weapon_ArmPorcupine() { arm_dispenser(TYPE_PORCUPINE); }

void Weapon_FireGunPod()
{
    const int side = df::fire_side;
    const int w = current_weapon();
    // This makes Weapon_Fire return early, as the pod takes its own load and uses no projectile
    // slot.
    df::column_trigger = -1;
    if (w < 0 || df::rack_load[side] <= 0) return;
    // The pod borrows the ordinary gun by swapping its settings. Any setting changed below must be
    // put back after Player_Weapons, or the aircraft's gun would keep the pod's values.
    const int ammo = df::gun_ammo, fuel = df::fuel, flame = df::flame_gun, accuracy = df::gun_accuracy,
              bonus = df::gun_power_bonus, spread = df::tracer_spread, offset_a = df::tracer_offset_a,
              offset_b = df::tracer_offset_b;
    df::gun_ammo = df::rack_load[side];
    // A flame pod pays 200 fuel per flame from this borrowed figure, and the real fuel returns
    // afterwards.
    df::fuel = 200 * df::rack_load[side];
    --df::rack_load[side];
    df::flame_gun = weapon_param(w, 1);
    df::gun_accuracy = weapon_param(w, 2);
    df::gun_power_bonus = weapon_param(w, 3);
    df::gun_barrels = weapon_param(w, 4);
    df::tracer_extra = 2;
    df::tracer_offset_b = 0;
    df::tracer_spread = 0;
    df::tracer_offset_a = 0;
    df::gun_pod_firing = 1;
    Player_Weapons();
    df::gun_ammo = ammo;
    df::fuel = fuel;
    df::flame_gun = flame;
    df::gun_accuracy = accuracy;
    df::gun_power_bonus = bonus;
    df::tracer_spread = spread;
    df::tracer_offset_a = offset_a;
    df::tracer_offset_b = offset_b;
    // The barrels and extra tracers were not saved above; they come back from the aircraft's own
    // figures.
    df::gun_barrels = df::own_gun_barrels;
    df::tracer_extra = df::own_tracer_extra;
    df::gun_pod_firing = 0;
    df::column_trigger = -1;
}

// --- dispensers ---

void dispense(int armed, int porcupine)
{
    df::follow_target = -1;
    const int q = quarter_dir();
    const int spread = Rand(4);
    df::launch_vx = df::launch_vx_table[q] + spread - Rand(4);
    const int drop = Rand(2);
    df::launch_vy = drop + df::launch_vy_table[2 * q + (df::helicopter ? 1 : 0)];
    if (df::eject_state == 0) {
        df::launch_x = player_x();
        df::launch_y = player_y();
    }
    const int side = armed - 1;
    const int w = rack_id(side);
    if (w < 0 || df::rack_load[side] <= 0 || df::projectile_count >= PROJECTILE_SLOTS) {
        set_dispenser_word(porcupine != 0, 0);
        return;
    }
    Sfx_Play(2, 20000, 30, player_x());
    --df::rack_load[side];
    df::fire_side = side;
    const int s = new_slot();
    df::proj_lock[s] = 0;
    df::column_trigger = 0;
    int kind = 7;
    if (porcupine) {
        // Mended (a fault of this port): the Porcupine launches each missile,
        // with or without a lock; one without a lock flies on its course with
        // its proximity fuse. The port turned it away after the rack count
        // and the sound were spent, and the rack emptied with nothing in the air.
        Weapon_FireGuided();
        kind = 2;
    } else {
        df::release_type = 9;
        Weapon_LaunchBallistic();
    }
    take_weapon_params(s, w, kind);
    df::proj_target_x[s] = 0;
    df::proj_target_y[s] = 0;
    count_projectile();
}

void Weapons_FrameDispensers()
{
    burning_craters();
    if (df::jp233_armed) dispense(df::jp233_armed, 0);
    if (df::porcupine_armed) dispense(df::porcupine_armed, 1);
}

// --- the weapon keys ---

void Weapons_Keys()
{
    // Mended: the once-per-frame release latch opens again at every weapon-key step:
    // a photo, a guided shot, an armed dispenser or a marker weapon holds back
    // only the second release of its own key press.
    df::released_this_frame = 0;
    if (df::eject_state == 0 && df::crashed == 0) {
        renew_tank_requests();
        if (df::left_weapon_request) {
            if (!gear_matches()) {
                clear_requests();
            } else if (!rack_can_fire(0)) {
                if (df::right_weapon_request) right_rack();
                else df::left_weapon_request = 0;
            } else {
                fire_rack(0);
                if (!df::right_weapon_request) df::left_weapon_request = 0;
                else if (gear_matches()) right_rack();
                else clear_requests();
            }
        } else if (!df::right_weapon_request) {
            df::tank_hold = 0;
        } else if (!gear_matches()) {
            clear_requests();
        } else {
            right_rack();
        }
    }
    df::gear_moving = 0;
    df::fire_held_copy = df::fire_button ? 1 : 0;
}
