// SPDX-License-Identifier: GPL-2.0-or-later
// The friendly aircraft and the mission's passenger; the tanker is in
// support_tanker.cpp.
//
// One pass a frame moves and queues, in this order: the glider's tow plane,
// the transport that drops paratroopers, the B52's carpet-bombing run, the
// ground force walking where it was called, the enemy raid bomber that goes
// for the home base, the player's flares, and the passenger a helicopter can
// lift with its winch. The runs are started elsewhere (explosions call the
// B52 and the transport, the cockpit calls the tow, the frame starts the
// ground force and the raid); each ends by clearing its own active word.
#include "support.h"

#include <algorithm>
#include <cstdlib>

#include "dseg_fields.h"
#include "enemies.h"
#include "hud.h"
#include "level.h"
#include "level_mission.h"
#include "platform.h"
#include "player.h"
#include "video.h"
#include "weapons.h"

namespace {

// Image words that other areas named first; these are their meanings here.

constexpr int k_projectile_room = 21;   // the projectile table's slots
constexpr int k_bomb = 13;              // the weapon the B52 and the raid bomber drop
constexpr int k_paratroopers = 53;

// Sprites.
constexpr int k_tow_plane = 478;        // + tow_frame
constexpr int k_tow_rope = 481;
constexpr int k_ground_crew = 466;      // + frame_parity
constexpr int k_transport_body = 305;   // + transport_phase
constexpr int k_transport_wreck_a = 308;
constexpr int k_transport_wreck_b = 309;
constexpr int k_gear_front = 409;
constexpr int k_gear_back = 410;
constexpr int k_engine = 411;           // + frame_parity + 2 x phase
constexpr int k_door = 420;             // - transport_door
constexpr int k_b52 = 312;
constexpr int k_b52_wreck_a = 313;
constexpr int k_b52_wreck_b = 408;
constexpr int k_ground_force = 291;     // + ground_force_step
constexpr int k_raid = 302;
constexpr int k_raid_wreck_a = 303;
constexpr int k_raid_wreck_b = 304;
constexpr int k_winch_hook = 171;
constexpr int k_walker_stride = 214;    // + frame for the striding frames 3 and 4

// Messages of the message file.
constexpr int k_msg_passenger_lost = 39;
constexpr int k_msg_passenger_aboard = 40;
constexpr int k_msg_passenger_reached = 41;

constexpr int k_beach = 130;            // the ground attribute a landing force can walk on
constexpr int k_bottom_row = 63;
constexpr int k_last_open_attr = 126;   // attributes above it are solid ground
constexpr int k_world_bottom = 999;     // below it an aircraft has hit the bottom of the map
constexpr int k_lock_raid = 2;          // the lock marker's slot for the raid bomber

int cam_x() { return df::camera_x; }
int cam_y() { return df::camera_y; }
void push_message(int k) { Hud_PushMessage(df::message_texts[k]); }
void blast(int x, int y) { Explosion_Damage(x, y, 0, 0, 2000, 2000); }

// A support aircraft releases a weapon through the enemy's release code,
// which reads the weapon id from the enemy's scenery word; the scenery's own
// weapon is put back so that enemy bombers keep dropping theirs.
void drop(int weapon, int x, int y, int heading)
{
    const int scenery_weapon = df::enemy_bomb_weapon;
    df::enemy_bomb_weapon = weapon;
    df::ground_target_col = x;
    df::wheel_y = y;
    df::air_work_heading = heading;
    Enemy_DropBomb();
    df::enemy_bomb_weapon = scenery_weapon;
}

bool projectile_room() { return df::projectile_count < k_projectile_room; }

// An aircraft of the given parts in view: a shot-down one is drawn broken in
// two, and the caller draws a whole one (true).
struct Airframe {
    int x, y;
    bool down;
    int wreck_a, wreck_b;
};

template <class Drift>
bool draw_whole(const Airframe& a, Drift drift)
{
    if (!in_camera_view(a.x, a.y)) return false;
    if (!a.down) return true;
    drift = wreck(a.x, a.y, a.wreck_a, a.wreck_b, drift);
    return false;
}

// --- the glider's tow plane --------------------------------------------------

void draw_tow(int glider_x)
{
    const int tx = df::tow_x;
    const int ty = df::tow_y;
    if (!in_camera_view(tx, ty)) return;
    queue_at_world(tx, ty, k_tow_plane + df::tow_frame);
    // On the ground, until the plane has run 80 pixels ahead, the rope sags
    // between the two.
    if (glider_x - tx <= 80 && df::ground_state != 0) {
        static constexpr int sag[6] = {-1, 0, 1, 2, 2, 1};
        const int sx = tx - cam_x();
        const int sy = ty - cam_y();
        const int dx = df::player_screen_x - sx;
        const int dy = df::player_screen_y - sy;
        for (int i = 0; i < 6; ++i) Sprite_Queue(sx + dx * i / 6, sy + dy * i / 6 + sag[i], k_tow_rope);
    }
    if (df::tow_rope < 96)
        Sprite_Queue(df::player_screen_x, 991 - df::view_y_offset - cam_y(), k_ground_crew + df::frame_parity);
}

// The glider on the rope: held level, pulled at a speed that grows as the
// tow plane opens up, and after 30 frames lifted ever harder.
void pull_glider()
{
    df::player_dir = 0;
    df::player_dir_half = 0;
    df::player_speed = float(std::abs(df::tow_state / 8));
    if (df::tow_climb > 30) {
        df::tow_lift = std::max<int>(df::tow_lift - 1, -8);
        df::player_screen_y += df::tow_lift;
    }
    if (df::tow_rope == 96) {
        df::tow_climb += 1;
        df::tow_state = std::max<int>(df::tow_state - df::frame_parity, -16);
    }
    df::tow_x = player_x() - 96;
    df::tow_y = player_y();
    df::tow_rope = std::min<int>(df::tow_rope + 2, 96);
    if (player_y() < -400) {
        df::tow_state = -17;
    } else if (df::tow_state < -2) {
        // The plane's pitch frames run down to the climbing one (frame 0);
        // counting on past it would name unrelated sprites.
        df::tow_frame = std::max<int>(df::tow_frame - 1, 0);
    }
}

void tow_plane()
{
    const int gx = player_x();
    if (df::tow_state == -17 && !in_camera_view(df::tow_x, df::tow_y)) {
        df::tow_x = 0;
        return;
    }
    draw_tow(gx);
    const int state = df::tow_state;
    if (state >= -16 && (state < 0 || gx - df::tow_x > 92)) {
        pull_glider();
        return;
    }
    if (state != -17) {
        // Kept: not yet ahead of the glider, it taxis out in front of it on
        // the runway; a released tow plane (-17) only climbs away.
        df::tow_frame = 1;
        if (df::player_speed == 0.0f) df::tow_x -= 2;
        df::tow_state = 0;
        df::tow_y = 988 - df::view_y_offset;
        return;
    }
    df::tow_y -= 16;
    df::tow_x -= 6;
    if (df::tow_y < -2048) df::tow_x = 0;
}

// --- the transport -------------------------------------------------------------

int transport_phase_index() { return Clamp(df::transport_phase, 0, 2); }

void draw_transport()
{
    const int x = df::transport_x;
    const int y = df::transport_y;
    // Kept: nothing sets transport_down (missiles bring it down through its
    // dive word), so in play it falls whole.
    if (!draw_whole({x, y, df::transport_down != 0, k_transport_wreck_a, k_transport_wreck_b},
                    df::transport_wreck_drift))
        return;
    const int phase = transport_phase_index();
    const int gear = df::transport_gear;
    if (gear > 0 && phase == 0) {
        queue_at_world(x - 36, y + gear + 14, k_gear_front);
        queue_at_world(x - 13, y + gear + 14, k_gear_back);
    }
    queue_at_world(x + 12, y + 17, k_door - df::transport_door);
    queue_at_world(x, y, k_transport_body + phase);
    queue_at_world(x + df::game_data_pairs_d[phase], y + df::game_data_pairs_c[phase],
                k_engine + df::frame_parity + 2 * phase);
}

void end_transport_run()
{
    df::transport_active = 0;
    df::transport_call_x = 0;
}

// Mended: enemy missiles that wear the transport out set its dive word, and
// the DOS program then let it fall 16 pixels a frame for the rest of the
// game, still counted as flying (fighters kept chasing it and no new run
// could start). Like the other wrecks it now ends: on the ground or the
// bottom of the map with two explosions, or quietly once it leaves the map.
// Returns true when the run has ended.
bool transport_dive_ends()
{
    const int x = df::transport_x;
    const int y = df::transport_y;
    if (x < 0) {
        end_transport_run();
        return true;
    }
    const int attr = Map_GetTileAttr(x / 16, Clamp(y / 16, 0, k_bottom_row), 0);
    if (attr <= k_last_open_attr && y <= k_world_bottom) return false;
    blast(x - 32, y);
    blast(x, y);
    end_transport_run();
    return true;
}

void transport()
{
    draw_transport();
    const int dive = df::transport_dive;
    df::transport_x += 4 * dive - 8;
    df::transport_y += 16 * dive;
    if (dive != 0 && transport_dive_ends()) return;
    const int x = df::transport_x;
    const int call = df::transport_call_x;
    if (x <= call && call - x <= 159 && x > 3000) df::transport_door = std::min<int>(df::transport_door + 1, 3);
    if (x >= call - 63 && x <= call + 719 && projectile_room() && dive == 0) {
        const bool go = Rand(10) == 1;
        if (go || df::projectile_count == 0) drop(k_paratroopers, x + 32, df::transport_y + 9, 0);
    }
    if (df::transport_y > 500) {
        // Low down after the take-off: the body pitches up and the wheels fold.
        df::transport_timer += 1;
        if (df::transport_timer >= 33) df::transport_phase = std::min<int>(df::transport_phase + 1, 2);
        if (df::transport_timer >= 17 && df::frame_parity == 0 && df::transport_gear > 0) df::transport_gear -= 1;
    }
    if (x < 3000) {
        df::transport_call_x = 0;
        df::transport_door = std::max<int>(df::transport_door - 1, 0);
        df::transport_phase = std::min<int>(df::transport_phase + 1, 2);
        if (df::transport_y < -2048) {
            df::transport_active = 0;
            return;
        }
    }
    const int phase = df::transport_phase;
    if (phase > 0) {
        df::transport_y += df::transport_climb;
        df::transport_climb = std::max<int>(df::transport_climb - 1, -6 * phase);
        if (df::transport_y < 0 && df::transport_x > 3000) df::transport_phase = phase - 1;
    }
}

// --- the B52 -------------------------------------------------------------------

void end_b52_run()
{
    df::b52_active = 0;
    df::b52_call_x = 0;
}

void draw_b52()
{
    const int x = df::b52_x;
    const int y = df::b52_y;
    if (!draw_whole({x, y, df::b52_down != 0, k_b52_wreck_a, k_b52_wreck_b}, df::b52_wreck_drift)) return;
    queue_at_world(x, y, k_b52);
    if (Rand(1) == 1 && df::b52_smoke <= 4) {
        const int life = Rand(4) + 12;
        const int spare = 64 * Rand(8);
        const int vy = -64 * Rand(4);
        Particle_Spawn((x + 32) * 256, (y + 16) * 256, 0, vy, spare, life, 24);
    }
}

void b52()
{
    draw_b52();
    const bool down = df::b52_down != 0;
    const int call = df::b52_call_x;
    df::b52_x -= down ? 6 : 12;
    if (down) df::b52_y += 16;
    if (df::b52_x > call && df::b52_y < -400) {
        df::b52_y += 4;
    } else if (df::b52_y > 256) {
        blast(df::b52_x - 32, df::b52_y);
        blast(df::b52_x - df::b52_wreck_drift, df::b52_y);
        end_b52_run();
        return;
    }
    const int x = df::b52_x;
    if (df::b52_bomb_cycle == 0 && x >= call - 79 && x <= call + 719 && projectile_room() && !down)
        drop(k_bomb, x, df::b52_y, 0);
    df::b52_bomb_cycle = Wrap(df::b52_bomb_cycle + 1, 0, 3);
    if (x < call - 320 && !down) df::b52_y -= x >= 1600 ? 4 : 20;
    if (df::b52_y < -2048 || df::b52_x < 0) end_b52_run();
}

// --- the ground force ----------------------------------------------------------

// Steps 0 and 3 are the force facing left and right, 1 and 2 its turn, 4 to
// 8 its boarding of the player's aircraft.
void ground_force()
{
    const int x = df::ground_force_x;
    const int y = df::ground_force_y;
    if (in_camera_view(x, y)) queue_at_world(x, y, k_ground_force + df::ground_force_step);
    if (std::abs(player_x() - x) <= 32 && df::ground_force_step < 4 && Rand(100) == 1) {
        df::ground_force_step = 4;
        df::ground_force_dir = 1;
    }
    const int step = df::ground_force_step;
    // Kept: once boarding has begun it goes on though the player moves off.
    if (step >= 4) {
        df::ground_force_step = step + df::ground_force_dir;
        if (df::ground_force_step >= 8) df::ground_force_active = 0;
        return;
    }
    if (step == 0 || step == 3) {
        df::ground_force_x += 2 * df::ground_force_dir;
        const int ahead = df::ground_force_x / 16 + df::ground_force_dir;
        if (Map_GetTileAttr(ahead, k_bottom_row, 0) != k_beach) {
            df::ground_force_dir = -df::ground_force_dir;
            df::ground_force_turned = 1;
        }
    }
    const int next = step + df::ground_force_dir;
    if (next <= 0 || next >= 3) {
        df::ground_force_step = Clamp(next, 0, 3);
        df::ground_force_turned = 0;
    } else {
        df::ground_force_step = next;
    }
}

// --- the raid bomber -----------------------------------------------------------

void draw_raid()
{
    const int x = df::raid_x;
    const int y = df::raid_y;
    if (draw_whole({x, y, df::raid_down != 0, k_raid_wreck_a, k_raid_wreck_b}, df::raid_wreck_drift))
        queue_at_world(x, y, k_raid);
}

// It keeps the player in its sights: the lock marker, and an air-to-air
// missile now and then, which the player's aircraft answers with a flare.
void raid_attack()
{
    const int dx = df::raid_x - player_x();
    const int dy = df::raid_y - player_y();
    df::raid_distance = std::abs(dx) + std::abs(dy);
    df::want_dx = Sign(dx / 8);
    df::want_dy = Sign(dy / 8);
    // Kept: the facing rule with its flag clear, the marker placed as an
    // enemy aircraft's.
    Lock_Facing(0);
    Lock_Draw(df::raid_distance, dx, dy, k_lock_raid, 308, 8, 1);
    const int d = df::raid_distance;
    const int n = df::enemy_missile_count;
    if (d >= 200 && d <= 639 && n < ENEMY_MISSILE_SLOTS && n >= 0 && df::raid_missiles > 0 && Rand(6) > 3) {
        EnemyMissile_Launch(df::raid_x, df::raid_y, 4, 30);
        df::raid_missiles -= 1;
        Flare_Release();
    }
}

void raid()
{
    draw_raid();
    const bool down = df::raid_down != 0;
    df::raid_x += down ? 4 : 8;
    if (down) df::raid_y += 16;
    const int x = df::raid_x;
    if (x >= df::base_left_x - 319 && x <= df::base_right_x) {
        if (df::frame_parity == 0 && projectile_room() && !down) drop(k_bomb, x, df::raid_y, 16);
    } else if (x > df::base_right_x && df::raid_y > -1600) {
        df::raid_y = std::max<int>(df::raid_y - 2, -1600);
    }
    if (down && df::raid_blown == 0) {
        df::raid_blown = 1;
        for (int k = 1; k <= 4; ++k) blast(x - 32 + 16 * k, df::raid_y);
    }
    if (df::raid_y < -2000 || x > df::map_width * 16) {
        df::raid_active = 0;
        return;
    }
    if (df::raid_y > 256) {
        blast(x - 32, df::raid_y);
        blast(x - df::raid_wreck_drift, df::raid_y);
        df::raid_active = 0;
        return;
    }
    raid_attack();
}

// --- the passenger -------------------------------------------------------------

void come_aboard()
{
    df::passenger_aboard = 1;
    df::walker_col = 0;
    df::walker_goal_x = df::walker_x;
    df::walker_kind = df::walker_kind % 500;
}

// Drawn where it stands, and kept on the drawn ground: the pixels of the
// page being drawn under its feet move it a line at a time.
void draw_walker()
{
    const int wx = df::walker_x;
    const int wy = df::walker_y;
    if (!in_camera_view(wx, wy) || df::passenger_aboard != 0) return;
    if (df::winch_state == 0 && df::winch_fitted == 1) {
        df::winch_state = 1;   // the winch starts down as soon as the passenger is in view
        df::winch_length = 0;
    }
    const int kind = df::walker_kind;
    const int frame = df::walker_frame;
    const int walking = df::walker_walking;
    const int sprite = frame >= 3 && kind != 205 && walking != 0 ? frame + k_walker_stride
                                                                 : std::min<int>(frame, 3 * walking) + kind % 500;
    queue_at_world(wx, wy, sprite);
    // Kept: ground below its feet moves it down a line, ground on its feet up.
    const int column = wx - cam_x() + df::scroll_x;
    const int feet = wy - cam_y() + df::scroll_y;
    if (Video_ReadPixel(column, std::min<int>(feet + 1, 191), df::draw_page_base) != 0) {
        df::walker_y = std::min<int>(wy + 1, 1000);
        df::walker_step = 0;
    } else if (Video_ReadPixel(column, feet, df::draw_page_base) != 0) {
        df::walker_y = wy - 1;
        df::walker_step = 0;
    }
}

// A passenger riding a convoy vehicle sits on its roof, and is lost with it.
// Returns false when it has been lost.
bool ride()
{
    const int kind = df::walker_kind;
    if (kind < 501 || kind > 999) return true;
    const int v = df::walker_vehicle[0];
    if (v < 0 || v >= CONVOY_CAPACITY) return true;   // no such vehicle: it stays where it is
    const int vx = df::convoy_x[v];
    if (vx < 0) {
        df::mission_value = 0;
        df::walker_col = 0;
        df::walker_kind = 0;
        df::walker_goal_x = 0;
        df::cargo_lost = 1;
        push_message(k_msg_passenger_lost);
        return false;
    }
    const int type = df::convoy_type[v];
    const int sprite = type >= 0 && type < int(df::vehicle_sprite_ids.count) ? int(df::vehicle_sprite_ids[type]) : 0;
    df::walker_x = vx;
    df::walker_y = df::convoy_y[v] - Sprite_GetHeight(sprite) + 2;
    return true;
}

// The hook creeps a pixel a frame toward the passenger's height, hoists it
// once it has hold, and reels in when the passenger is left behind.
void winch()
{
    const int cx = cam_x();
    if (df::winch_state == 1 && (df::walker_x < cx - 64 || df::walker_x > cx + 380)) df::winch_state = 3;
    if (df::winch_state < 1 || df::helicopter == 0) return;
    Sprite_Queue(df::player_screen_x, df::player_screen_y + df::winch_length, k_winch_hook);
    const int ay = player_y();
    const int length = df::winch_length;
    switch (df::winch_state) {
    case 1: {
        const int wy = df::walker_y;
        const int n = std::max<int>(std::min<int>(length + Sign(wy - ay - length), 48), 0);
        df::winch_length = ay + n <= wy ? n : std::max<int>(wy - ay, 4);
        break;
    }
    case 2:
        df::winch_length = length - 1;
        df::walker_frame = 0;
        df::walker_x = player_x();
        df::walker_y = ay + length;
        if (length - 1 < 4) {
            if (df::eject_state == 0) {
                push_message(k_msg_passenger_aboard);
                come_aboard();
            }
            df::winch_state = 0;
        }
        break;
    default:
        df::winch_length = length - 1;
        if (length - 1 < 4) df::winch_state = 0;
        break;
    }
}

void pick_up()
{
    push_message(k_msg_passenger_reached);
    if (df::winch_state == 1)
        df::winch_state = 2;
    else if (df::eject_state == 0)
        come_aboard();
}

// Step toward the aircraft that has landed beside it, one pixel a frame
// unless it has already moved with the ground.
void approach()
{
    if (df::walker_walking != 1) return;
    df::walker_frame = std::max<int>(df::walker_frame, 3);
    df::walker_x += Sign(player_x() - df::walker_x) * df::walker_step;
    df::walker_step = 0;
}

void reach()
{
    const int px = player_x();
    const int ay = player_y();
    const int wx = df::walker_x;
    const int wy = df::walker_y;
    const int kind = df::walker_kind;
    const bool slow = df::player_speed < 0.5f;
    df::column_trigger = 0;   // here: the aircraft is near the passenger
    const bool over_base = px >= df::base_left_x && px <= df::base_right_x;
    if (df::ground_state == 1 && kind < 500 && !(df::helicopter != 0 && !slow) && !over_base) {
        df::column_trigger = 1;
        if (std::abs(wx - px) <= 15)
            pick_up();
        else
            approach();
    } else if (df::winch_length >= 1 && std::abs(wx - px) <= 8 && ay + df::winch_length >= wy) {
        df::column_trigger = 1;
        pick_up();
    } else if (kind > 500 && slow && std::abs(wx - px) <= 15 && ay >= wy - 15) {
        df::column_trigger = 1;
        pick_up();
    } else if (wx == df::walker_goal_x) {
        df::walker_frame = std::min<int>(df::walker_frame, 2);
    }
}

// Returns false when the pass ends here.
bool walk_to_goal()
{
    const int walking = df::walker_walking;
    if (walking == 0) df::walker_frame = 0;
    if (walking == 1 && df::walker_kind == 205) df::walker_frame = 0;
    const int goal = df::walker_goal_x;
    if (goal == 0 || goal == df::walker_x) return true;
    if (walking != 0) df::walker_x += Sign(goal - df::walker_x) * df::walker_step;
    df::walker_col = df::walker_x / 16;
    df::walker_kind = df::walker_base_kind % 500;
    df::walker_frame = std::max<int>(df::walker_frame, 3);
    if (df::walker_x == goal) df::walker_goal_x = 0;
    df::loop_index = Map_GetTileAttr(df::walker_x / 16, k_bottom_row, 0);
    const int kind = df::walker_kind;
    if (df::loop_index == k_beach && (kind == 202 || kind == 172)) {
        // On the beach it stops and waves.
        df::walker_goal_x = 0;
        df::walker_kind = 205;
        df::walker_frame = Rand(5) == 1 ? 2 : 1;
        return false;
    }
    return true;
}

void animate_walker()
{
    if (df::walker_walking == 0 && df::walker_kind != 205) return;
    const int f = df::walker_frame;
    if (f >= 3) {
        df::walker_frame = Clamp(7 - f, 3, 4);
    } else if (f == 2) {
        if (Rand(8) == 0) df::walker_frame = 0;
    } else {
        df::walker_frame = 1 - f;
        if (Rand(5) == 1) df::walker_frame = 2;
    }
}

void passenger()
{
    if (df::walker_col == 0 || df::walker_kind > 999 || df::camera_y < 1) return;
    df::walker_step = 1;
    draw_walker();
    if (!ride()) return;   // lost with its vehicle: nothing is left to rescue
    winch();
    reach();
    if (walk_to_goal()) animate_walker();
}

}  // namespace

void SupportAircraft_Update()
{
    if (df::tow_x != 0) tow_plane();
    if (df::transport_active != 0) transport();
    if (df::b52_active != 0) b52();
    if (df::ground_force_active != 0) ground_force();
    if (df::raid_active != 0) raid();
    SupportAircraft_Flares();
    passenger();
}
