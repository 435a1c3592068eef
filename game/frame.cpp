// SPDX-License-Identifier: GPL-2.0-or-later
// The mission loop: one frame after another until the attempt ends.
//
// A frame has no clock of its own: Video_FlipPage waits for the retrace, so
// every counter and speed of a mission is counted in frames. The order of
// the work inside a frame is the DOS program's, down to the random numbers
// that are drawn and thrown away: they keep the game's random sequence, and
// with it a replay under a fixed seed, the same as the original's.
#include "frame.h"

#include <cstdio>
#include <cstdlib>

#include "dseg_fields.h"
#include "enemies.h"
#include "frame_call.h"
#include "engine.h"
#include "host.h"
#include "hud.h"
#include "level.h"
#include "level_mission.h"
#include "platform.h"
#include "player.h"
#include "sound.h"
#include "support.h"
#include "video.h"
#include "weapons.h"

namespace {

// The trace of RZ_TRACE: its period (-1 until read) and the frames traced.
int trace_every = -1;
// Goes up only while tracing is on, so RZ_TRACE=10 prints at traced frames 10, 20, 30 and so on.
int trace_frames = 0;


constexpr int k_msg_pickup = 86;  // "a pickup waits at the base"



// The call matters for its effect on the random sequence, not its result: dropping or moving one
// shifts the numbers drawn after it.
void discard(int n) { (void)Rand(n); }

// Draws a, b, c in that order for each set, so (4, 3, 3, 8) takes twelve numbers from the
// sequence.
void discard_sets(int sets, int a, int b, int c)
{
    for (int i = 0; i < sets; ++i) {
        discard(a);
        discard(b);
        discard(c);
    }
}

// player_dir_half is the half-direction the sprites and the 32-entry tables
// use; it follows player_dir after everything that can turn the aircraft.
void sync_dir_half() { df::player_dir_half = df::player_dir >> 1; }

// Looks at the state the previous frame left behind, before anything of the new frame is drawn or
// counted.
bool end_condition()
{
    // Without an ejection, a settled wreck low on the screen ends the attempt at count 32 when
    // start_word_66372 is below 1, otherwise at count 80.
    if (df::crash_settle_counter > 31 && (df::start_word_66372 < 1 || df::crash_settle_counter > 79) &&
        df::player_screen_y > 156 && df::eject_state < 1)
        return true;
    if (df::eject_state > 98) return true;
    // A result of 1 keeps the mission flying, and mission_prompts and score_events still act on
    // it; 2 and above end it.
    if (df::mission_result > 1) return true;
    if (df::plane_chosen != 1) return true;
    // A ditched aircraft must have stopped completely. The exact comparison with zero can succeed
    // because ground_contact floors the sliding speed at 0.0f.
    return df::ground_state == 8 && df::ditch_counter <= 7 && df::eject_state == 0 && df::player_speed == 0.0f;
}

void trace()
{
    // Below zero means the environment has not been read yet. A missing variable, or text that is
    // not a number, stores 0, so later frames return without looking it up again.
    if (trace_every < 0) {
        const char* v = std::getenv("RZ_TRACE");
        if (!v) {
            trace_every = 0;
        } else {
            trace_every = static_cast<int>(std::strtol(v, nullptr, 10));
            if (trace_every >= 1)
                std::printf("base %d..%d yoff %d W %d stall %.2f cruise %.2f top %d thrust %.3f turn %d\n",
                            int(df::base_left_x), int(df::base_right_x), int(df::view_y_offset), int(df::map_width),
                            double(df::stall_speed), double(df::cruise_speed), int(df::top_speed),
                            double(df::thrust), int(df::turn_step));
        }
    }
    if (trace_every <= 0) return;
    ++trace_frames;
    if (trace_frames % trace_every != 0) return;
    std::printf("t%.2f ", host_script_seconds());
    std::printf("f%d cam %d,%d scr %d,%d spd %.3f dir %d thr %d vx %d vy %d gnd %d gear %d stall %d crash %d eject %d "
                "fuel %d res %d\n",
                trace_frames, int(df::camera_x), int(df::camera_y), int(df::player_screen_x),
                int(df::player_screen_y), double(df::player_speed), int(df::player_dir), int(df::throttle),
                int(df::player_vx), int(df::player_vy), int(df::ground_state), int(df::gear_down),
                int(df::stall_counter), int(df::crashed), int(df::eject_state), int(df::fuel),
                int(df::mission_result));
    std::printf("    air %d (%d,%d dm %d) gnd %d msl %d shell %d convoy %d tv %d flares %d bonus %d score %d kills %d "
                "armour %d fire %d lock %d cv0 %d,%d st %d tanker %d,%d f%d hose %d\n",
                int(df::enemy_air_active), int(df::air_x[0]), int(df::air_y[0]), int(df::air_damage[0]),
                int(df::ground_unit_count), int(df::enemy_missile_count), int(df::shell_count),
                int(df::convoy_count), int(df::target_vehicle_count), int(df::flares_active),
                int(df::bonus_active), int(df::player_scores[df::current_player]), int(df::kill_count),
                int(df::armour), int(df::engine_fire), int(df::lock_prev), int(df::convoy_x[0]),
                int(df::convoy_y[0]), int(df::convoy_state[0]), int(df::tanker_x), int(df::tanker_y),
                int(df::tanker_phase), int(df::hose_length));
    // Pushes the lines out at once, so a trace sent to a file is complete up to the last traced
    // frame even if the program then stops abruptly.
    std::fflush(stdout);
}

// The follow camera: the frame is computed and drawn from it, then the
// aircraft's camera is put back.
void swap_follow_camera()
{
    // frame() calls this twice and the second call undoes the first. By then the alt fields hold
    // the aircraft's camera, so the same test lets the swap back through while either coordinate
    // is positive.
    if (df::alt_camera_x <= 0 && df::alt_camera_y <= 0) return;
    // The parameters are taken by value, so the swap depends on a df field being a handle onto the
    // stored number; with plain integers the change would be lost. The same holds for count_down
    // and its relatives below.
    auto swap = [](auto a, auto b) {
        // Typed as int32_t to read the number out. With auto, t could be a second handle onto the
        // same field and would change with it on the next line.
        const int32_t t = a;
        a = int32_t(b);
        b = t;
    };
    swap(df::camera_x, df::alt_camera_x);
    swap(df::camera_y, df::alt_camera_y);
    // The previous positions travel with their camera; otherwise frame_camera would measure the
    // scroll between two different cameras.
    swap(df::prev_camera_x, df::alt_prev_camera_x);
    swap(df::prev_camera_y, df::alt_prev_camera_y);
}

void night_fog_level() { df::fog_level = Clamp((df::camera_y + 150) / 67 + 1, 0, 15); }

// Each frame the night palette follows the camera's height when its level
// changes.
void night_fog()
{
    night_fog_level();
    if (df::fog_level != df::fog_level_applied) FRAME_CALL(Pal_NightAltitude);
}

// Meant for counters that do not go below zero: a negative one would run on downward, where
// count_down_positive leaves it alone.
void count_down(auto field)
{
    if (field != 0) --field;
}

void count_down_positive(auto field)
{
    if (field > 0) --field;
}

void count_toward_zero(auto field)
{
    field = field - Sign(field);
}

// At base_left_x - 319 the last pixel column of the 320-pixel view just touches the base's left
// edge. On the right the range runs 607 pixels past the base.
bool near_base() { return df::base_left_x - 319 <= df::camera_x && df::camera_x <= df::base_right_x + 607; }

// The player's position for the frame, the markers and the aircraft.
void player_position()
{
    // This zero lasts when the wheels are well inside a tile: frame_ground_sampling then sets
    // obstacle_tile but leaves ground_tile as it finds it. frame() copies the old value before
    // calling here.
    df::ground_tile = 0;
    df::obstacle_tile = 0;
    df::saved_screen_pos[0] = df::player_screen_x;
    df::saved_screen_pos[1] = df::player_screen_y;
    // During the follow view the swap has put the aircraft's camera in the alt fields, so its
    // world position must come from those and not from camera_x and camera_y.
    if (df::alt_camera_x != 0 || df::alt_camera_y != 0) {
        df::player_world_x = df::alt_camera_x + df::player_screen_x;
        df::player_world_y = df::alt_camera_y + df::player_screen_y;
    } else {
        df::player_world_x = player_x();
        df::player_world_y = player_y();
    }
    // Has to follow the world position above, which needs the aircraft's own screen position. From
    // here until restore_aircraft_view, the screen and camera fields describe the pilot.
    if (df::eject_state > 0) {
        df::player_screen_x = df::pilot_screen_x;
        df::player_screen_y = df::pilot_screen_y;
        df::camera_x = df::eject_camera_x;
        df::camera_y = df::eject_camera_y;
    }
}

// A marker_x of 0 means no marker. The two halves are queued at different points of the frame, one
// before the aircraft and one after it, and dx moves the visibility test too, so each half is
// judged by itself.
void draw_marker(int sprite, int dx)
{
    if (df::marker_x != 0 && IsOnScreen(df::camera_x, df::camera_y, df::marker_x + dx, df::marker_y))
        FRAME_CALL(Sprite_Queue, df::marker_x - df::camera_x + dx, df::marker_y - df::camera_y + 15, sprite);
}

void draw_aircraft()
{
    if (df::hose_length > 0 && df::follow_target == -1 && df::tanker_active != 0 && df::player_dir_half == 0)
        FRAME_CALL(Sprite_Queue, df::player_screen_x + df::probe_x, df::player_screen_y + df::probe_y, 169);
    if (df::crash_settle_counter > 15) {
        // The wreck has lain still: it blows apart, and its pieces fly instead.
        FRAME_CALL(Debris_Spawn);
        FRAME_CALL(Debris_Update);
        // Leaves before Player_Draw, so the whole aircraft is not drawn together with its pieces.
        return;
    }
    if (!IsOnScreen(df::camera_x, df::camera_y, df::player_world_x, df::player_world_y)) return;
    FRAME_CALL(Player_Draw);
    if (df::has_afterburner == 1 && df::throttle > 6) FRAME_CALL(Player_AfterburnerFlame);
    // Of the 32 half-directions, 0 and 16 are the two level ones; 24 is straight down, as the
    // stall code in frame() shows.
    if (df::player_dir_half == 0 || df::player_dir_half == 16) FRAME_CALL(Player_DrawReverseThrust);
}

// Enemy aircraft, or the timer that brings bombers when none fly.
void enemy_aircraft()
{
    if (df::enemy_air_active != 0) {
        FRAME_CALL(EnemyAir_Update);
        // The timer below stands still while enemy aircraft fly, and no random number is drawn for
        // it.
        return;
    }
    df::bomber_timer += Rand(2);
    // mission_words[20] is a tile row. Flying above it makes the timer run faster: with the word
    // at 30, a world y under 480 adds one more each frame.
    if ((df::player_screen_y + df::camera_y) / 16 < int(df::mission_words[20])) ++df::bomber_timer;
    // In odd game modes the timer still grows and still draws its random number, but no bombers
    // come.
    if (df::bomber_timer > 300 && df::game_mode % 2 == 0) {
        df::bombers_to_spawn = Rand(2) + 1;
        FRAME_CALL(EnemyBomber_Spawn);
        df::bomber_timer = 0;
    }
}

// Bonuses, pickups and the home base.
void base_life()
{
    if (df::bonus_active != 0) FRAME_CALL(Bonus_Update);
    if (df::pickup_type > 0) FRAME_CALL(Pickup_Update);
    if (df::repair_active != 0) FRAME_CALL(BaseRepair_Update);
    // True for one frame after touchdown: frame_motion set ground_state late in the previous
    // frame, and small_effects copies it to prev_ground_state later in this one.
    if (df::ground_state == 1 && df::vehicle_drawn == 0 && df::prev_ground_state == 0) FRAME_CALL(Runway_SetEndTargets);
    if (near_base() && (df::ground_state == 1 || df::vehicle_drawn == 1)) FRAME_CALL(Airbase_Update);
    // A hit during a running repair stays noted in base_hit and starts a new repair once
    // repair_active is back at 0. The truck first moves in the next frame, since BaseRepair_Update
    // has already had its turn.
    if (df::base_hit == 1 && df::repair_active == 0) {
        df::repair_active = 1;
        df::base_hit = 0;
        df::repair_truck_x = df::base_right_x;
    }
}

// The SAM site, gun and flak of the current column. A site that
// left the column puts back the map tile it stood on.
struct Emplacement {
    // The names are kept beside the pointers because FRAME_CALL takes its name from the source
    // text, and a pointer would show the call hook only "e.draw".
    const char* draw_name;
    void (*draw)();
    bool (*may_fire)();
    const char* fire_name;
    void (*fire)();
    bool needs_pilot_aboard;
};

template <class Col, class Row, class RCol, class RRow, class RTile>
void emplacement(const Emplacement& e, Col col, Row row, RCol rcol, RRow rrow, RTile rtile)
{
    if (col > 0) {
        // After an ejection this return skips the drawing, the arrow and the fire, and leaves the
        // site's map tile as it is.
        if (e.needs_pilot_aboard && df::eject_state != 0) return;
        frame_detail::call(e.draw_name, e.draw);
        // Tiles to pixels: column 40 becomes 640. Sites handled later overwrite the arrow, so flak
        // wins over the gun, the gun over the SAM site, and each of them over the mission's own
        // target.
        df::target_arrow_x = col * 16;
        df::target_arrow_y = row * 16;
        if (e.may_fire()) frame_detail::call(e.fire_name, e.fire);
    } else if (rcol > 0) {
        FRAME_CALL(Map_SetTile, int(rcol), int(rrow), int(rtile));
        // Clearing the column makes the tile go back once and not in each later frame.
        rcol = 0;
    }
}

void ground_fire()
{
    if (df::mission_words[21] != 0) {
        // Words 3 and 4 are the two end columns of the target, and the arrow points midway: 100
        // and 140 give column 120, pixel 1920.
        const int a = df::mission_words[3], b = df::mission_words[4];
        df::target_arrow_x = (a + (b - a) / 2) * 16;
        df::target_arrow_y = 992;
    }
    static const Emplacement sam{"SAM_Draw", SAM_Draw, [] { return true; }, "SAM_Fire", SAM_Fire, false};
    static const Emplacement gun{"Gun_Draw", Gun_Draw,
                                 [] { return !df::crashed && df::shell_count <= 9 && df::game_mode % 2 == 0; },
                                 "Gun_Fire", Gun_Fire, true};
    // Fires only when flak_hold has run out; frame() lowers it by one each frame after this step.
    static const Emplacement flak{"Flak_Draw", Flak_Draw, [] { return df::flak_hold == 0 && !df::crashed; },
                                  "Flak_Fire", Flak_Fire, true};
    emplacement(sam, df::sam_col, df::sam_row, df::sam_restore_col, df::sam_restore_row, df::sam_restore_tile);
    emplacement(gun, df::gun_col, df::gun_row, df::gun_restore_col, df::gun_restore_row, df::gun_restore_tile);
    emplacement(flak, df::flak_col, df::flak_row, df::flak_restore_col, df::flak_restore_row,
                df::flak_restore_tile);
}

// The B52, the transport and the tanker start their runs.
void support_events()
{
    if (df::b52_call_x != 0) {
        if (df::b52_active == 0) {
            df::b52_active = 1;
            df::b52_down = 0;
            df::b52_wreck_drift = 0;
            df::b52_smoke = 8;
            df::b52_x = 15668;
            df::b52_y = -2048;
        }
        // Drawn in each frame the call stands, whether or not the aircraft is already on its way,
        // so these two lines belong outside the start-up block.
        discard(9);
        discard(5);
    }
    if (df::transport_call_x != 0) {
        if (df::transport_active == 0) {
            df::transport_active = 1;
            df::transport_wreck_drift = 0;
            df::transport_x = df::base_right_x;
            df::transport_door = 0;
            df::transport_dive = 0;
            df::transport_speed = 8;
            df::transport_phase = 0;
            df::transport_timer = 0;
            df::transport_y = 971 - df::view_y_offset;
            df::transport_gear = 4;
        }
        discard(9);
        discard(5);
    }
    // Kept: the tanker takes off from the base whenever the sky is clear in a
    // mission without an enemy airfield (word 26): on the first frame of most
    // missions, alongside the player. That is how the game played; the
    // tanker then circles the map for the rest of the mission.
    if (df::tanker_active == 0 && df::enemy_air_active < 1 && df::mission_words[26] == 0) {
        df::tanker_wreck_drift = 0;
        df::tanker_active = 1;
        df::tanker_x = df::base_right_x;
        df::tanker_y = 971 - df::view_y_offset;
        df::tanker_timer = 0;
        df::tanker_phase = 0;
        df::tanker_gear = 4;
    }
}

// Small effects whose random numbers are drawn and thrown away.
void small_effects(int prev_ground_tile)
{
    if (df::gun_fired != 0) {
        df::gun_fired = 0;
        discard(3);
    }
    // With the engine burning or the aircraft crashed the flag is not cleared, so the draw waits
    // for a later frame.
    if (df::hard_turn != 0 && df::engine_fire == 0 && !df::crashed) {
        discard(3);
        df::hard_turn = 0;
    }
    // Particle positions are in 1/256 pixel, hence the factor; crash() in frame_motion.cpp uses
    // the same scale.
    if (df::glider_lift != 0)
        FRAME_CALL(Particle_Spawn, df::player_world_x * 256, df::player_world_y * 256, 0, -128, 0, 16, 24);
    if (df::mission_word_67504 > 0 && 320 < df::camera_x && df::camera_x < df::camera_x_limit - 320 &&
        player_y() <= 949 && df::ground_state == 0 && !df::helicopter)
        discard(3);
    if (df::ground_state == 1) {
        if (prev_ground_tile == 130) discard_sets(4, 3, 3, 8);
        // First frame on the runway. The test relies on prev_ground_state still holding last
        // frame's value, so the copy further down must stay after it.
        if (df::prev_ground_state == 0) {
            if (prev_ground_tile == 129 && !df::helicopter) FRAME_CALL(Sfx_Play, 7, 12000, 48, player_x());
            discard_sets(6, 3, 8, 8);
        }
    }
    if (df::boost_frames > 0) discard_sets(6, 3, 8, 8);
    df::prev_ground_state = df::ground_state;
    if (df::crashed || df::engine_fire > 3) {
        // Smoke of a wreck or a burning engine.
        for (int k = 1;; ++k) {
            // The limit is worked out anew in each pass. At difficulty 1 it is 10 - 8 = 2: passes
            // 1 and 2 draw six numbers each and pass 3 draws one and stops, thirteen in all. At
            // difficulty 2 it is -6, and the first pass stops after one draw.
            const int r = Rand(7);
            int limit = 10 - 8 * df::difficulty;
            // The second draw happens only when r + 3 is under the limit, as can be the case at
            // difficulty 0, so difficulty changes how far the random sequence moves.
            if (r + 3 < limit) limit = Rand(7) + 4;
            if (limit < k) break;
            discard(5);
            for (int i = 0; i < 4; ++i) discard(16);
        }
    }
}

// While the pilot's view is drawn, the aircraft's own camera and
// screen position come back for the rest of the frame.
void restore_aircraft_view()
{
    if (df::eject_state <= 0) return;
    // Reverses the sum in player_position: world x 1000 with the aircraft at screen x 160 puts the
    // camera back at 840.
    df::camera_x = df::player_world_x - df::saved_screen_pos[0];
    df::player_screen_x = df::saved_screen_pos[0];
    df::player_screen_y = df::saved_screen_pos[1];
    df::camera_y = std::min<int32_t>(df::player_world_y - df::saved_screen_pos[1], 832);
}

// The photograph target of a reconnaissance mission.
void photo_target()
{
    const int col = df::mission_words[1];
    // The aircraft must be within one column of the target and at or below its row: row 50 needs a
    // world y of at least 800. Column 0 means there is no target.
    if (col == 0 || std::abs(df::player_col - col) > 1 || df::player_world_y < int(df::mission_words[2]) * 16) return;
    // Clearing the column makes this a single photograph, because the next frame finds no target.
    df::mission_words[1] = 0;
    df::mission_words[2] = 0;
    FRAME_CALL(Hud_PushMessage, df::game_mode == 3 ? df::photo_message_aero.c_str() : df::message_texts[0]);
    FRAME_CALL(Recon_PhotoCheck);
}

// The beat of a propeller or a launch thump.
void launch_thump()
{
    // The beat quickens with the throttle. With 4 added per frame it passes 19 in the fifth frame,
    // and as only every second beat thumps, the sound comes every tenth frame.
    df::engine_beat += df::beat_rate * df::throttle / 2;
    if (df::prop_animated != 0) df::prop_toggle = 1 - df::prop_toggle;
    if (df::engine_beat > 19) {
        df::engine_beat = 0;
        df::beat_toggle = 1 - df::beat_toggle;
        if (df::beat_toggle == 1) FRAME_CALL(Sfx_LaunchThump);
    }
}

void night_start()
{
    if (df::night_start_pending != 1 || df::plane_chosen != 1) return;
    df::fog_pending = 1;
    // Kept: the night start applies the palette whatever level was applied
    // before: its sky colours (192..207) follow a finer step of the height
    // than the level does, and the start sets them.
    if (df::night_mission) {
        night_fog_level();
        FRAME_CALL(Pal_NightAltitude);
    }
    df::night_start_pending = 0;
    FRAME_CALL(Sfx_MissionEvent);
}

// A pickup at the base after a promotion, or in the aero contest.
void mission_prompts()
{
    // Needs a won mission whose number is the one listed for the current promotion count. Setting
    // pickup_type makes the test fail next frame, so the message is pushed once.
    if (df::mission_result == 1 && df::game_mode == 0 && df::pickup_type == 0 &&
        df::promotion_missions[df::promotions] == df::mission_number) {
        df::pickup_type = 2;
        df::pickup_y = 992;
        df::pickup_x = df::base_left_x + (df::base_right_x - df::base_left_x) / 2;
        FRAME_CALL(Hud_PushMessage, df::message_texts[k_msg_pickup]);
    }
    if (df::game_mode == 3 && df::aero_word_65520 / 2 < df::mission_score && df::pickup_type == 0 &&
        df::aero_start_x > 0) {
        df::pickup_type = 1;
        df::pickup_x = df::aero_start_x;
        df::pickup_y = 992;
        // The start position doubles as the "not yet given" flag: at zero, this pickup cannot
        // appear again.
        df::aero_start_x = 0;
    }
}

// The aircraft stays within the screen's band; the camera moves instead.
void keep_in_band()
{
    count_toward_zero(df::gun_heat);
    // What the aircraft gives up on the screen the camera takes over: screen y 70 becomes 80 and
    // the camera rises by 10, so their sum, the world position, stays the same.
    if (df::player_screen_y < 80) {
        df::camera_y += df::player_screen_y - 80;
        df::player_screen_y = 80;
    }
    if (df::player_screen_y > 160) {
        df::camera_y += df::player_screen_y - 160;
        df::player_screen_y = 160;
    }
    // Rand stands before the ground_force_active test on purpose of order: a number is drawn even
    // while the force is already out. Swapping the tests would change the random sequence.
    if (df::ground_force_call_x > 0 && Rand(100) == 1 && df::ground_force_active == 0) {
        df::ground_force_active = 1;
        df::ground_force_step = 0;
        df::ground_force_x = df::ground_force_call_x;
        df::ground_force_dir = -1;
        df::ground_force_y = 991;
    }
}

// The campaign score brings a raid bomber; the aero contest keeps
// its score and the distance to its goal.
void score_events()
{
    if (df::game_mode == 0 && df::raid_active == 0 && df::raid_down == 0) {
        df::raid_score_counter += df::mission_score - df::raid_last_score;
        df::raid_last_score = df::mission_score;
        if (df::raid_score_counter >= 20001) {
            // Mended: the DOS program never lowered the counter, so a raid that
            // left the map unharmed was replaced in the same frame, escort and
            // all, until one was shot down. It counts score owed a raid.
            df::raid_score_counter -= 20001;
            df::raid_active = 1;
            df::raid_x = 1;
            df::raid_y = -1400;
            df::raid_blown = 0;
            df::raid_down = 0;
            df::raid_strength = 20;
            df::escort_placed = 0;
            df::raid_missiles = 8;
            if (df::enemy_air_active == 0) {
                df::bombers_to_spawn = 2;
                FRAME_CALL(EnemyBomber_Spawn);
            }
        }
    }
    if (df::game_mode == 3) {
        if (df::throttle_touched == 0) df::mission_score = 0;
        if (df::mission_result == 1)
            df::mission_score = df::aero_score;
        else
            df::aero_score = df::mission_score;
        if (df::aero_word_65520 > 0 && df::mission_score >= df::aero_word_65520 - 550) {
            const int distance = df::aero_word_65520 - df::mission_score;
            df::release_type = distance / 50;
            if (distance <= 549) df::aero_distance_shown = df::release_type;
        }
    }
}

// The frame's work falls in five phases, run in this order by frame().

// The page flip, the camera and the map drawn under it.
void frame_view()
{
    FRAME_CALL(Video_FlipPage);
    swap_follow_camera();
    frame_camera();
    if (df::night_mission) night_fog();
    count_down(df::lightning_cooldown);
    count_down_positive(df::mission_word_66328);
    FRAME_CALL(Level_DrawBackground, df::camera_col + 1, df::camera_row + 1);
    frame_column_triggers();
    FRAME_CALL(Sprite_ClearQueue);
}

// The player's aircraft, the support aircraft, the enemies, the base and the
// map's emplacements move and queue their sprites.
void frame_actors()
{
    player_position();
    count_down_positive(df::enemy_spawn_delay);
    if (df::radar_site_x != 0) FRAME_CALL(BaseRadar_Update);
    draw_marker(488, 0);
    draw_aircraft();
    if (df::storm != 0) FRAME_CALL(Runway_Update);
    df::lock_prev = df::locked_target;
    df::locked_target = -1;
    if (df::tanker_active != 0) FRAME_CALL(Tanker_Update);
    if (df::tow_x != 0 || df::flares_active != 0 || df::walker_col != 0 || df::raid_active != 0 ||
        df::ground_force_active != 0 || df::b52_active != 0 || df::transport_active != 0)
        FRAME_CALL(SupportAircraft_Update);
    if (df::flame_count != 0) FRAME_CALL(Flamer_Update);
    if (df::enemy_missile_count != 0) FRAME_CALL(EnemyMissiles_Update);
    if (df::ground_unit_count != 0) FRAME_CALL(EnemyGround_Update);
    enemy_aircraft();
    if (df::ambush_col != 0) FRAME_CALL(Building_Update);
    if (df::convoy_count != 0) FRAME_CALL(Convoy_Update);
    if (df::target_vehicle_count > 0) FRAME_CALL(TargetVehicles_Update);
    if (near_base() && df::camera_y > 816 - df::view_y_offset) FRAME_CALL(AirbaseCrew_Update);
    if (df::frame_parity == 0) FRAME_CALL(Weapons_FrameDispensers);
    if (df::abduction > 0) FRAME_CALL(Alien_Update);
    discard(9);
    discard(2);
    FRAME_CALL(Particles_Update, int(df::camera_x), int(df::camera_y));
    base_life();
    ground_fire();
    draw_marker(489, 41);
    if (df::crate_x != 0) FRAME_CALL(Crate_Update);
    if (df::enemy_pilot_count != 0) FRAME_CALL(EnemyPilots_Update);
    if (df::waypoint_x[df::waypoint_index] != 0) FRAME_CALL(Waypoint_Update);
    if (df::commando_count != 0) FRAME_CALL(Commandos_Update);
    FRAME_CALL(Hud_DrawTargetArrow, int(df::camera_x), int(df::camera_y), int(df::target_arrow_x),
         int(df::target_arrow_y));
    count_down(df::flak_hold);
    if (df::projectile_count != 0 && !df::crashed && df::eject_state == 0) FRAME_CALL(Projectiles_Update);
}

// Counters, the player's ejection and fire, events and effects; the sprite
// queue is drawn and the panel follows.
void frame_effects(int prev_ground_tile)
{
    df::frame_parity = 1 - df::frame_parity;
    count_down(df::mission_word_66008);
    df::frame_cycle50 = Wrap(df::frame_cycle50 + 1, 0, 49);
    if (df::eject_state > 0) FRAME_CALL(Player_EjectUpdate);
    if (df::engine_fire > 0) FRAME_CALL(Player_EngineFire);
    support_events();
    small_effects(prev_ground_tile);
    restore_aircraft_view();
    frame_lightning();
    if (df::ctl_fire && df::fixed_gear == df::gear_down && !df::crashed && df::eject_state == 0 &&
        df::ground_state == 0)
        FRAME_CALL(Player_Weapons);
    FRAME_CALL(Sprite_DrawQueue);
    if (df::shell_count != 0) FRAME_CALL(EnemyShells_Update);
    FRAME_CALL(Bullets_Update, int(df::camera_x), int(df::camera_y));
    if (df::message_count != 0) FRAME_CALL(Hud_DrawMessages);
    if (df::agent_drop_active != 0 && df::player_world_x / 16 == int(df::mission_words[3]) + 4)
        FRAME_CALL(AgentDrop_Release);
    if (df::secondary_explosions != 0) {
        FRAME_CALL(Map_SecondaryExplosions);
        df::secondary_explosions = 0;
    }
    photo_target();
    if (df::siren_count > 0 && df::frame_parity == 0) {
        --df::siren_count;
        FRAME_CALL(Sfx_Play, 14, 9000, 63, player_x());
    }
    if (df::enemy_spawn_delay == 4) FRAME_CALL(Sfx_Play, 4, 25000, 63, player_x());
    if (df::base_damage != 0) FRAME_CALL(BaseHit_Losses);
    df::overloaded = (df::handling >= 2 && df::rack_lift_figure < df::payload_weight) ? 1 : 0;
    swap_follow_camera();
    if (df::warning_flash > 0) {
        df::warning_flash = std::max<int32_t>(df::warning_flash - 2184, 0);
        FRAME_CALL(Pal_SetColor12, 26, int(df::warning_flash));
    }
    launch_thump();
    frame_ground_sampling();
    if (df::frame_parity == 1 && !df::crashed) FRAME_CALL(Hud_UpdateRadar);
    night_start();
    if (df::event_sfx_timer != 0) {
        const int was = df::event_sfx_timer;
        --df::event_sfx_timer;
        if (was == 1 && df::event_sfx_done == 1) FRAME_CALL(Sfx_Play, 23, 4100, 63, player_x());
    }
}

// The aircraft flies: motion, speed, stall and the player's controls.
void frame_flight()
{
    frame_motion();
    frame_arrester();
    FRAME_CALL(flight_speed);
    if (df::ground_state == 8) FRAME_CALL(Player_Ditching);
    if (df::autothrottle != 0 && df::engine_dead == 0) FRAME_CALL(Player_AutoThrottle);
    if (df::stall_counter > 0) {
        if (df::assist_mode != 0) FRAME_CALL(Player_FullPower);
        if (df::stall_nose_drop != 0) {
            // The nose drops toward straight down (48), one step a frame.
            // Mended: the DOS program stepped -1 through its Wrap, which
            // leaves -1 as it is (only high + 1 wraps), so a stall facing
            // left ran the heading negative and the direction tables were
            // read below their start. Here 0 steps on to 63, as the compass
            // turns.
            const int half = df::player_dir_half;
            if (half >= 8 && half <= 23)
                ++df::player_dir;
            else if (half < 8 || half > 24)
                df::player_dir = (df::player_dir + 63) % 64;
            sync_dir_half();
        }
    }
    if (df::glider_lift != 0) {
        --df::glider_lift_frames;
        if (df::glider_lift_frames == 0) df::glider_lift = 0;
    }
    if (df::player_scores[df::current_player] >= df::bonus_threshold && df::bonus_active == 0 &&
        df::ground_state == 0) {
        // Bonus_Spawn reads its spawn point from ground_target_col and wheel_y.
        df::ground_target_col = df::camera_x + df::player_screen_x;
        df::wheel_y = df::camera_y - 300;
        FRAME_CALL(Bonus_Spawn);
    }
    if (df::tow_x == 0 || df::tow_state == -17) {
        FRAME_CALL(Player_Update);
        sync_dir_half();
    }
    if (df::ctl_fire && df::tow_state != 0 && df::tow_state != -17 && df::ground_state == 0) df::tow_state = -17;
    if (df::gear_down - df::fixed_gear == 1 && !df::helicopter && df::system_damage[2] == 0) {
        FRAME_CALL(Player_TakeoffAssist);
        sync_dir_half();
    }
    // A burning engine or a crash fires the ejection seat by itself, once.
    if ((df::engine_fire > 3 || df::crashed > 0) && df::eject_state == 0 && df::ejection_seat == 1)
        FRAME_CALL(Player_EjectAuto);
    if (!df::crashed && df::eject_state <= 0 && df::engine_fire <= 2) {
        FRAME_CALL(Player_Controls);
        sync_dir_half();
    }
    FRAME_CALL(Engine_SoundUpdate);
    sync_dir_half();
}

// The mission's prompts and keys, the screen band, score events, the
// long-range gun and the messages asked for this frame.
void frame_rules()
{
    if (df::camera_y < 0) discard(400000);
    mission_prompts();
    if (df::eject_state == 0 && !df::crashed) FRAME_CALL(Weapons_Keys);
    keep_in_band();
    score_events();
    count_toward_zero(df::gun_delay);
    count_toward_zero(df::tracer_down_count);
    if (df::mission_words[19] != 0 && Rand(101) == 1 && df::gun_delay < 1) FRAME_CALL(Bertha_Update);
    if (df::gun_shell_timer != 0) {
        ++df::gun_shell_timer;
        if (df::gun_shell_timer == 19) {
            df::gun_shell_timer = 0;
            FRAME_CALL(Explosion_Damage, int(df::gun_shell_x), 1023 - df::view_y_offset, 0, 0, 2000, 2000);
        }
    }
    if (df::weapon_message_request != 0) FRAME_CALL(Hud_WeaponMessage);
    if (df::plane_message_request != 0) FRAME_CALL(Hud_PlaneMessage);
    if (df::agent_drop_active != 0) FRAME_CALL(AgentDrop_Update);
    // Fire held with the undercarriage down asks the take-off and landing
    // assist for help; the assist reads it in the next frame.
    df::landing_assist = (df::ctl_fire && df::gear_down != 0) ? 1 : 0;
}

void frame()
{
    frame_view();
    const int prev_ground_tile = df::ground_tile;
    frame_actors();
    frame_effects(prev_ground_tile);
    frame_flight();
    frame_rules();
}

}  // namespace

// While this is null, frame_detail::call runs each routine directly.
FrameCallHook frame_detail::hook = nullptr;

void Frame_SetCallHook(FrameCallHook h) { frame_detail::hook = h; }

// The trace comes before the frame, so its figures are those the previous frame ended with.
bool Mission_Frame()
{
    if (end_condition()) return false;
    trace();
    frame();
    return true;
}

void Mission_Run()
{
    while (Mission_Frame()) {
    }
}
