// SPDX-License-Identifier: GPL-2.0-or-later
// The life of the home base: the service vehicles that come to the aircraft
// on the runway, the ground crew, the runway repair truck and the losses a
// raid on the base costs; elsewhere the emplacement that rises at an ambush
// point, the bonuses that fall under parachutes, the rising token of a
// promotion or of the aero contest, and the alien craft.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "dseg_fields.h"
#include "enemies.h"
#include "frame_call.h"
#include "game_flow.h"
#include "hud.h"
#include "level.h"
#include "level_mission.h"
#include "platform.h"
#include "sound.h"
#include "video.h"
#include "weapons.h"
#include "weaponsel.h"

namespace {

// Fields this area knows under the names of its own trade.

// Sprites of the base.
constexpr int k_fuel_truck = 114;
constexpr int k_fire_engine = 115;        // and 116, 32 pixels to the right
constexpr int k_repair_truck = 117;
constexpr int k_service_truck = 118;      // and 119, 120, 16 pixels apart
constexpr int k_pickup_car = 121;
constexpr int k_crew_walking = 464;       // 464 or 466, plus frame_parity
constexpr int k_crew_down = 468;          // 468, 469, 470 as the man falls
constexpr int k_crew_lying = 470;
constexpr int k_emplacement = 487;
constexpr int k_parachute = 49;           // plus the chute's frame 0..4
constexpr int k_token = 224;              // plus pickup_type
constexpr int k_alien_craft = 79;

constexpr int k_runway_y = 991;           // runway surface line, less view_y_offset
constexpr int k_bonus_ground_y = 990;     // a bonus lies here once it is down
constexpr int k_bonus_gone_y = 1308;
constexpr int k_token_gone_y = -2000;
constexpr int k_big_bonus = 11;
constexpr int k_upgrade_max = 4;
constexpr int k_gun_power_max = 3;

// Message slots of the message file.
constexpr int k_msg_weapons_lost = 16;
constexpr int k_msg_plane_damaged = 17;
constexpr int k_msg_abducted[] = {12, 13, 14};

// The plane tables hold planes 1..60; the weapon stock table has room for
// 71 weapon records up to the projectile locks that follow it.
constexpr int k_planes_max = 60;
constexpr int k_plane_screens_max = 71;
constexpr int k_weapon_slots = int(df::proj_lock.offset - df::weapon_stock.offset) / 4;

int px() { return df::camera_x + df::player_screen_x; }
int py() { return df::camera_y + df::player_screen_y; }
int runway_y() { return k_runway_y - df::view_y_offset; }

void push_message(int k) { Hud_PushMessage(df::message_texts[k]); }

// The stock the previous weapon loss left; stands in for a weapon with one
// or none in stock.
int s_last_stock_left = 0;

// --- service vehicles ---------------------------------------------------

// A vehicle drawn at its place on the runway when that is on screen.
void draw_vehicle(int x, int first_sprite, int parts, int spacing)
{
    if (!in_camera_view(x, runway_y())) return;
    for (int i = 0; i < parts; ++i) queue_at_world(x + spacing * i, runway_y(), first_sprite + i);
    df::vehicle_drawn = 1;
}

// The left and right limits a vehicle keeps while it drives to the aircraft:
// within the base and near the view.
int left_limit(int behind) { return std::max<int>(df::base_left_x, df::camera_x - behind); }
int right_limit(int end) { return std::min<int>(end, df::camera_x + 330); }

// Up to `step` pixels towards the aircraft, within the limits.
int drive_to_aircraft(int x, int step, int low, int high)
{
    const int d = px() - x;
    return Clamp(x + Sign(d) * std::min(std::abs(d), step), low, high);
}

void fuel_truck(float s)
{
    int x = df::fuel_truck_x;
    draw_vehicle(x, k_fuel_truck, 1, 0);
    if (df::engine_fire == 0 && s == 0.0f && df::fuel < df::fuel_capacity)
        x = drive_to_aircraft(x, 4, left_limit(64), right_limit(df::base_right_x - 32));
    else
        x = std::min<int>(x + 4, df::base_right_x - 32);
    if (px() <= x && x <= px() + 16 && s == 0.0f && df::ground_state == 1) {
        x = px() + 16;
        df::fuel = std::min<int>(df::fuel + 1000, df::extra_tanks * 1000 + df::fuel_capacity);
    }
    df::fuel_truck_x = x;
}

// Comes only once the objectives are met; reaching the stopped aircraft with
// the pilot aboard ends the mission accomplished.
void pickup_car(float s)
{
    if (df::mission_result == 0) return;
    int x = df::pickup_car_x;
    draw_vehicle(x, px() > x ? Sprite_Mirror(k_pickup_car) : k_pickup_car, 1, 0);
    if (s < 1.0f) {
        x = Clamp(x + 5 * Sign(px() - x), left_limit(64), right_limit(df::base_right_x - 32));
        if (std::abs(x - px()) <= 6 && df::eject_state == 0 && df::ground_state == 1) df::mission_result = 2;
    }
    df::pickup_car_x = x;
}

// Parks beside a burning aircraft and sprays it until the fire is out.
void fire_engine(float s)
{
    if (df::engine_fire >= 1 && df::fire_engine_called == 0) {
        df::fire_engine_called = 1;
        df::fire_engine_x = df::base_right_x;
    }
    int x = df::fire_engine_x;
    draw_vehicle(x, k_fire_engine, 2, 32);
    if (df::engine_fire < 1 || s >= 2.0f)
        x = std::min<int>(x + 4, df::base_right_x - 48);
    else
        x = Clamp(x + 6 * Sign(px() - x + 60), df::base_left_x, right_limit(df::base_right_x - 48));
    if (x <= px() + 32) x += 4;
    df::fire_engine_x = x;

    if (df::ground_state > 0 && df::engine_fire > 0 && s < 1.0f && in_camera_view(x, runway_y())) {
        int k = 0;
        const int ry = runway_y();
        if (px() - 36 <= x && x <= px() + 60 && df::camera_y <= ry && ry <= df::camera_y + 176) {
            k = 1;
            for (int i = 0; i < 6; ++i)
                if (Rand(20) == 10) df::engine_fire = std::max<int>(0, df::engine_fire - 1);
        }
        df::column_trigger = k;  // the DOS program kept k in this word
        Particle_Spawn((x - 12) * 256, (982 - df::view_y_offset) * 256, (k - 2) * 1024, -Rand(256), 32, 16, 23);
    }
}

// Everything the service truck puts right before the weapon screen, and the
// aircraft's state after it, as mission set-up leaves it.
void serve_aircraft()
{
    for (int i = 0; i < 14; ++i) df::system_damage[i] = 0;
    df::fuel_leak = 0;
    df::lamps_dirty = 1;
    Mission_CopyPlaneFigures();
    if (df::flow_word_67508 == 1) df::flow_word_67508 = 0;
    Sfx_Play(24, 4000, 63, px());
    FRAME_CALL(WeaponSelect_Screen);
    if (df::base_word_66112 == 0) df::flow_word_67508 = 1;
    df::engine_restart = 1;
    df::taxi_down_frames = 0;
    if (df::catapult_count == 0) df::catapult_count = -1;
    df::stall_limit = 64;
    df::stall_top_y = df::camera_y;
    df::setup_word_65484 = -1;
    if (df::plane_chosen != 0) {
        FRAME_CALL(Hud_DrawPanel);
        if (df::plane_chosen == 1) df::night_start_pending = 1;
    }
    // The weapon screen set its own palette over the night one.
    if (df::night_mission) FRAME_CALL(Pal_SaveNight);
}

// Called by holding the down key while parked; serves once per visit.
void service_truck(float s)
{
    int x = df::service_truck_x;
    draw_vehicle(x, k_service_truck, 3, 16);
    if (df::engine_fire == 0 && s == 0.0f && df::catapult_count == 0 && df::taxi_down_frames > 8) {
        x = drive_to_aircraft(x, 4, left_limit(340), right_limit(df::base_right_x - 48));
        df::service_truck_x = x;
        if (df::service_done == 0 && px() - 32 <= x && x <= px() + 1 && s == 0.0f) serve_aircraft();
    } else {
        df::service_done = 0;
        df::service_truck_x = std::min<int>(x + 2, df::base_right_x - 64);
    }
}

// --- bonuses --------------------------------------------------------------

constexpr int k_no_message = -1;

// What collecting a bonus of type `type` does; the message slot it shows, or
// k_no_message when it shows a text of its own.
int collect_bonus(int type)
{
    auto upgrade = [](auto field, int most) { field = std::min<int>(field + 1, most); };
    switch (type) {
    case 1:
        upgrade(df::ammo_upgrade, k_upgrade_max);
        df::gun_ammo += 100;
        return 44;
    case 2:
        upgrade(df::extra_tanks, k_upgrade_max);
        df::fuel += 1000;
        return 45;
    case 3: {
        for (int i = 0; i < 14; ++i) df::system_damage[i] = 0;
        df::fuel_leak = 0;
        df::lamps_dirty = 1;
        const int32_t gear = df::gear_down;
        Mission_CopyPlaneFigures();
        df::gear_down = df::fixed_gear ? 1 : gear;
        return 46;
    }
    case 4:
        df::thermal_calls += 4;
        return 47;
    case 5:
        df::save_byte_67344 = 1;
        return 48;
    case 6:
        upgrade(df::armour_upgrade, k_upgrade_max);
        df::armour += 1;
        return 49;
    case 7:
        upgrade(df::upgrade_missions, k_upgrade_max);
        return 50;
    case 8:
        upgrade(df::gun_power, k_gun_power_max);
        return 51;
    case 9:
        df::gun_accuracy_bonus = 1;
        return 52;
    case 10:
        df::lives += 1;
        Hud_PushMessage(df::extra_life_text);
        return k_no_message;
    case 11:
        df::refills_left += 1;
        Hud_PushMessage(df::extra_refill_text);
        return k_no_message;
    default:
        return k_no_message;
    }
}

bool is_bonus_type(int type) { return type >= 1 && type <= k_big_bonus; }

}  // namespace

void Airbase_Update()
{
    df::vehicle_drawn = 0;
    const float s = df::player_speed;
    fuel_truck(s);
    pickup_car(s);
    fire_engine(s);
    service_truck(s);
}

void AirbaseCrew_Update()
{
    for (int i = 0; i < 5; ++i) {
        int x = df::crew_x[i];
        const int y = df::crew_y[i];
        int sprite = df::crew_sprite[i];
        int dx = df::crew_dx[i];
        if (in_camera_view(x, y)) {
            queue_at_world(x, y, sprite < k_crew_down ? sprite + df::frame_parity : sprite);
        } else if (sprite >= k_crew_down) {
            // Out of sight a man knocked over gets up and walks off.
            const int r = Rand(1);
            sprite = k_crew_walking + 2 * r;
            dx = r == 1 ? 1 : -1;
        }
        x = Clamp(x + dx, df::base_left_x, df::base_right_x);
        if (x <= df::base_left_x + 15) dx = std::abs(dx);
        if (x >= df::base_right_x - 15) dx = -std::abs(dx);
        if (sprite >= k_crew_down) {
            // Thrown 4 pixels as he falls, then he lies still.
            dx = sprite == k_crew_down ? 4 : 0;
            sprite = std::min(sprite + 1, k_crew_lying);
        }
        if (std::abs(x - px()) <= 31 && std::abs(y - py()) <= 31 && sprite < k_crew_down && df::player_speed > 2.0f)
            sprite = k_crew_down;
        df::crew_x[i] = x;
        df::crew_dx[i] = dx;
        df::crew_sprite[i] = sprite;
    }
}

void BaseRepair_Update()
{
    if (in_camera_view(df::repair_truck_x, runway_y())) queue_at_world(df::repair_truck_x, runway_y(), k_repair_truck);
    df::repair_truck_x -= 4;
    const int x = df::repair_truck_x;
    if (x <= df::base_left_x || x > df::base_right_x) {
        df::repair_active = 0;
        return;
    }
    const int col = x / 16 + 1;
    const int row = 63 - df::view_y_offset / 16;
    if (Map_GetTileAttr(col, row, 0) != ATTR_RUNWAY) Map_SetTile(col, row, df::runway_tile);
}

void BaseHit_ResetCarry() { s_last_stock_left = 0; }

void BaseHit_Losses()
{
    if (df::game_mode == 1 || df::game_mode == 3) return;
    int message = k_no_message;
    for (int n = 0; n < df::base_damage; ++n) {
        if (Rand(1) == 0) {
            // An aircraft in the hangars is damaged. The draw is the DOS
            // program's; planes past the table (it drew up to 71) are no one's.
            const int planes = std::min<int>(df::plane_screen_count, k_plane_screens_max);
            if (planes < 1) continue;  // no hangar seen yet: no plane to damage
            const int k = 1 + Rand(planes - 1);
            if (k <= k_planes_max) df::plane_wear[k] += 1;
            message = k_msg_plane_damaged;
        } else {
            // Weapons are lost from the stores. Mended: with no weapons in the
            // list the DOS program drew Rand(-1) and stopped; here nothing is lost.
            if (df::weapon_count < 1) continue;
            const int w = Rand(df::weapon_count - 1);
            message = k_msg_weapons_lost;
            if (w >= k_weapon_slots) continue;
            const int stock = df::weapon_stock[w];
            const int b = stock > 1 ? stock : s_last_stock_left;
            df::weapon_stock[w] = std::max(0, stock - Rand(b));
            s_last_stock_left = df::weapon_stock[w];
        }
    }
    if (message != k_no_message) {
        df::last_system_hit = message;
        push_message(message);
    }
    df::base_damage = 0;
}

void Building_Update()
{
    const int x = df::ambush_col * 16;
    const int y = df::ambush_row * 16;
    if (in_camera_view(x, y)) queue_at_world(x, y + 15, k_emplacement);
    df::ambush_timer -= 1;
    if (df::ambush_timer != 0) return;
    // The emplacement becomes the first tile of its kind: flak, SAM site or gun.
    const int wanted = 131 + df::ambush_kind;
    int tile = 0;
    for (int t = 0; t < 256; ++t) {
        if (Byte_Get(g_MapVal, t) == wanted) {
            tile = t;
            break;
        }
    }
    Map_SetTile(df::ambush_col, df::ambush_row, tile);
    // Mended: the DOS program cleared only the column, and a new point is set
    // only while both are 0, so a run had one ambush at most.
    df::ambush_col = 0;
    df::ambush_row = 0;
}

void Bonus_Spawn()
{
    const int score = df::player_scores[0];
    if (score >= df::big_bonus_threshold) {
        df::bonus_type = k_big_bonus;
        df::bonus_x = df::bonus_spawn_x;
        df::bonus_y = df::bonus_spawn_y;
        // Mended: the DOS program doubled until the threshold passed the score; a
        // threshold that is not positive, or one that would overflow, never
        // gets there, so it stops at the score or the largest value.
        const int64_t target = df::player_scores[df::current_player];
        int64_t t = df::big_bonus_threshold;
        while (t < target) t = t <= 0 ? target : std::min<int64_t>(2 * t, INT32_MAX);
        df::big_bonus_threshold = int32_t(t);
        return;
    }
    if (df::bonus_type == 0) {
        df::bonus_type = 1 + Rand(10);
        df::bonus_x = df::bonus_spawn_x;
        df::bonus_y = df::bonus_spawn_y;
    }
    if (score >= df::bonus_threshold) {
        df::bonus_threshold = std::max<int>(df::bonus_threshold + df::bonus_step, score + 1000);
        df::bonus_step = std::max<int>(df::bonus_step + 1000, df::mission_value);
        char number[12];
        const std::string text = df::next_bonus_text.get() + itoa_rz(df::bonus_threshold, number);
        Hud_PushMessage(text.c_str());
    }
}

void Bonus_Update()
{
    const int type = df::bonus_type;
    const int x = df::bonus_x;
    const int lying_y = std::min<int>(df::bonus_y, k_bonus_ground_y);
    if (in_camera_view(x, lying_y)) {
        if (df::bonus_y < k_bonus_ground_y + 2) queue_at_world(x, df::bonus_y, k_parachute + df::bonus_chute);
        if (is_bonus_type(type)) queue_at_world(x, lying_y, df::bonus_sprites[type]);
        if (BoxOverlap(x, lying_y, px(), py(), 32, 32)) {
            const int message = collect_bonus(type);
            if (message != k_no_message) {
                push_message(message);
                if (type == 4) Hud_PushMessage(df::thermal_bonus_text);
            }
            df::last_system_hit = message == k_no_message ? 0 : message;
            df::bonus_type = 0;
        }
    }
    const int chute = df::bonus_chute;
    df::bonus_chute = std::min(chute + 1, 4);
    df::bonus_y += chute > 2 ? 3 : 4;
    if (df::bonus_y > k_bonus_gone_y) df::bonus_type = 0;
}

void Pickup_Update()
{
    const int type = df::pickup_type;
    if (df::game_mode == 0) {
        df::target_arrow_x = df::pickup_x;
        df::target_arrow_y = df::pickup_y;
    }
    if (in_camera_view(df::pickup_x, df::pickup_y)) {
        queue_at_world(df::pickup_x, df::pickup_y, k_token + type);
        if (BoxOverlap(px(), py(), df::pickup_x, df::pickup_y, 32, 32)) {
            const int p = df::current_player;
            if (p >= 0 && p < int(df::player_scores.count)) df::player_scores[p] += type * 10000;
            df::mission_score = 0;
            if (type == 2) {
                df::pickup_index += 1;
                df::briefing_timer = (df::game_word_68340 + 1) * 90;
            }
            df::pickup_type = -1;
        }
    }
    df::pickup_y -= 1;
    if (df::pickup_y < k_token_gone_y) df::pickup_type = -1;
}

void Alien_Update()
{
    const int a = df::abduction;
    // Down onto the aircraft over 63 frames, a hold, then off to the right.
    Sprite_Queue(std::max(0, a - 80) * 16 + df::player_screen_x, df::player_screen_y - std::max(0, (63 - a) * 8),
                 k_alien_craft);
    if (a == 64) {
        df::eject_state = 1;
        df::cockpit_alert = 0;
        df::pilot_screen_x = df::player_screen_x;
        df::pilot_screen_y = df::player_screen_y - 8;
        df::pilot_vy = -16;
        df::eject_camera_x = df::camera_x;
        df::eject_camera_y = df::camera_y;
        df::pilot_ejected = 16;
        df::engine_fire = 3;
    }
    if (a == 80)
        for (int k : k_msg_abducted) push_message(k);
    df::abduction = std::min(a + 1, 100);
}
