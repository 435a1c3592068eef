// SPDX-License-Identifier: GPL-2.0-or-later
// The outer loop of the game and the data it loads once at start.
#include "game_flow.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "dseg_fields.h"
#include "enemies.h"
#include "frame.h"
#include "files.h"
#include "game_flow_io.h"
#include "host.h"
#include "level.h"
#include "pic.h"
#include "platform.h"
#include "sound.h"
#include "video.h"
#include "weapons.h"

using namespace gf;

// Both pointers are null and both sizes 0 until Game_LoadStartupData runs; the sizes then hold
// what File_LoadWhole returned for each file.
uint8_t* g_MiscData = nullptr;
uint8_t* g_MiscZData = nullptr;
int32_t g_MiscDataSize = 0;
int32_t g_MiscZDataSize = 0;


// ---------------------------------------------------------------------------
// Start-up: the data that stays in memory for the whole run.

namespace {

// Heading tables that the DOS program carried in its code rather than its data.
constexpr int32_t k_heading_a[18] = {0, 0, -1, 1, -1, 1, 0, -1, -1, -1, -1, 1, 1, 1, 1, 1, 1, 0};
// Game_LoadStartupData copies both heading tables in one loop of 18, so they must keep the same
// length as each other and as that loop.
constexpr int32_t k_heading_b[18] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 0, -1, -1, 1, 1, 0, 1, -1, 1};

// Runs before read_game_data_file, which writes over most of these values. What outlasts the file
// is game_data_eleven and the tail of game_data_pairs_d: the file's scan asks for three entries
// there, so 407, 408, 0, 409 and 410 at indices 3 to 7 come from here.
void store_game_data_defaults()
{
    df::game_data_word_55272 = 4;
    df::game_data_word_55276 = 8;
    for (int i = 0; i < 4; ++i) df::game_data_four[i] = 6 * i;
    const int32_t pairs_c[3] = {23, 20, 16};
    for (int i = 0; i < 3; ++i) df::game_data_pairs_c[i] = pairs_c[i];
    const int32_t pairs_d[8] = {28, 29, 29, 407, 408, 0, 409, 410};
    for (int i = 0; i < 8; ++i) df::game_data_pairs_d[i] = pairs_d[i];
    const int32_t pilots[6] = {396, 397, 454, 455, 456, 457};
    for (int i = 0; i < 6; ++i) df::pilot_sprites[i + 1] = pilots[i];
    for (int n = 7; n <= 100; ++n) df::pilot_sprites[n] = n + 46;
    const int32_t five_d[5] = {0, 1, 11, 14, 15};
    for (int i = 0; i < 5; ++i) df::game_data_five_d[i] = five_d[i];
    const int32_t five_c[5] = {0, 2, 2, 2, 0};
    for (int i = 0; i < 5; ++i) df::game_data_five_c[i] = five_c[i];
    for (int n = 0; n <= 10; ++n) df::game_data_eleven[n] = n;
}

void read_game_data_file()
{
    FILE* f = Platform_Fopen(df::game_data_name, df::game_data_mode);
    if (!f) FatalError(df::game_data_missing_text, df::game_data_missing_suffix, 1);
    const char* fmt = df::int_scan_format;
    scan_pairs(f, fmt, df::climb_left, df::climb_right, 5);
    scan_pairs(f, fmt, df::heli_gun_dx, df::heli_gun_dy, 18);
    for (int i = 0; i < 6; ++i) scan_into(f, fmt, df::game_data_six[i]);
    char skipped[80];
    for (int i = 0; i < 4; ++i) read_line(f, skipped, sizeof skipped, false);
    for (int i = 0; i < 4; ++i) scan_into(f, fmt, df::heat_counts[i]);
    for (int i = 1; i <= 27; ++i) scan_into(f, fmt, df::game_data_27[i]);
    df::game_data_word_55272 = 4;
    df::game_data_word_55276 = 8;
    for (int i = 0; i < 4; ++i) scan_into(f, fmt, df::game_data_four[i]);
    scan_pairs(f, fmt, df::game_data_pairs_d, df::game_data_pairs_c, 3);
    for (int i = 1; i <= 6; ++i) scan_into(f, fmt, df::pilot_sprites[i]);
    for (int i = 0; i < 5; ++i) scan_into(f, fmt, df::sway_sprites[i]);
    for (int i = 7; i <= 100; ++i) df::pilot_sprites[i] = i < 29 ? i + 46 : 74;
    scan_pairs(f, fmt, df::game_data_five_d, df::game_data_five_c, 5);
    scan_pairs(f, fmt, df::heli_drift_left_limit, df::heli_drift_right_limit, 8);
    scan_pairs(f, fmt, df::game_data_seven_a, df::game_data_seven_b, 7);
    // Seven records of two text lines and a number. The two line slots of a
    // record are only 40 bytes apart while a line may take 80: a long first
    // line loses its end to the second, as in the DOS program.
    for (int i = 0; i < 7; ++i) {
        df::record_flags[i] = 0;
        read_line(f, image_slot(df::record_line_a.offset_of(i), 80), 80, false);
        read_line(f, image_slot(df::record_line_b.offset_of(i), 80), 80, false);
        scan_into(f, fmt, df::record_numbers[i]);
    }
    df::caption_a.set(df::default_caption_a);
    df::caption_b.set(df::default_caption_b);
    df::record_next = wrap32(int64_t{df::record_base} + 1);
    std::fclose(f);
}

void read_startup_table()
{
    File_LoadWhole(df::data_folder, df::startup_table_name, g_MapBuf, 20000);
    WordReader r(g_MapBuf, MAP_BUF_SIZE, true);
    for (int i = 0; i < 16; ++i) {
        df::startup_pairs[2 * i] = static_cast<int32_t>(r.next());
        df::startup_pairs[2 * i + 1] = static_cast<int32_t>(r.next());
        df::startup_thirds[i] = static_cast<int32_t>(r.next());
    }
    r.skip();
    for (int i = 0; i < 8; ++i) df::promotion_missions[i] = static_cast<int32_t>(r.next());
    for (int i = 0; i < 10; ++i) df::bonus_sprites[i] = static_cast<int32_t>(r.next());
    for (int i = 0; i < 16; ++i) df::startup_sixteen[i] = static_cast<int32_t>(r.next());
    for (int i = 0; i < 7; ++i) df::kill_icon_values[i] = static_cast<int32_t>(r.next());
    const int32_t fixed[12] = {208, 200, 210, 211, 212, 213, 214, 215, 224, 220, 78, 508};
    for (int i = 0; i < 12; ++i) df::bonus_sprites[i + 1] = fixed[i];
}

}  // namespace

void Game_LoadStartupData()
{
    df::map_width = 0;
    df::comment_lines.slot(0)[0] = 0;
    df::spin_counter = 0;
    std::memset(df::flow_bytes_18872.ptr(), 0, 31);
    for (int i = 0; i < 18; ++i) {
        df::heading_table_a[i] = k_heading_a[i];
        df::heading_table_b[i] = k_heading_b[i];
    }
    store_game_data_defaults();
    read_game_data_file();
    df::game_word_66312 = 0;
    df::game_word_66404 = 6;
    df::respawn_signal = 1;
    df::game_word_65548 = 14;
    df::plane_sprite_base = 335;
    Mem_AllocMapBuffers();
    read_startup_table();
    Sprites_LoadSpx(df::main_sprite_bank_name);
    g_MiscDataSize = File_LoadWhole(df::data_folder, df::misc_data_name, g_MiscData, 0);
    g_MiscZDataSize = File_LoadWhole(df::data_folder, df::misc_z_data_name, g_MiscZData, 0);
    df::game_word_68340 = 1;
    df::objective_stage = 0;
    df::game_word_67304 = -1;
    df::game_word_67612 = 105;
    df::side_keys_active = 1;
    df::terrain_loaded = -1;
}


// ---------------------------------------------------------------------------
// The outer loop.

namespace {

// The home base's radar dish: the first tile of attribute 0x8C, searching the
// ten columns left of the base's right end from the right, and in each column
// the five rows above the ground from the bottom.
void find_base_radar()
{
    // Tiles are 16 pixels wide, so this turns the base's right end into a map column.
    const int right_col = df::base_right_x / 16;
    for (int c = right_col; c >= right_col - 10; --c) {
        for (int k = 0; k >= -4; --k) {
            const int r = 63 - df::view_y_offset / 16 + k;
            if (Map_GetTileAttr(c, r, 0) == 0x8C) {
                df::radar_site_step = 1;
                df::radar_site_sprite = 482;
                // One pixel above the top edge of the tile found. With view_y_offset 0 and k = -2
                // the row is 61, whose top is at 976, and the result is 975.
                df::radar_site_y = k * 16 - df::view_y_offset + 1007;
                // One column left of the tile found: a match in column 40, which starts at 640,
                // gives 624.
                df::radar_site_x = (c - 1) * 16;
                return;
            }
        }
    }
}

}  // namespace

void Game_PrepareFlight()
{
    df::pilot_ejected = 0;
    if (df::night_mission) Pal_SaveNight();
    df::target_vehicle_count = 0;
    df::alt_camera_x = 0;
    df::alt_camera_y = 0;
    df::taxi_down_frames = 0;
    df::engine_restart = 1;
    df::engine_crash_state = -1;
    if (df::game_mode == 0) {
        for (int calls = 0; calls < 10 && df::mission_target_vehicles != 0 && df::target_vehicle_count < 6; ++calls)
            TargetVehicle_Spawn();
    }
    df::mission_word_66184 = 0;
    df::has_flown = 0;
    df::assist_mode = 0;
    df::cockpit_alert = 0;
    df::mission_word_66400 = 0;
    df::fuel_drawn = -1;
    set_bytes_zero(df::mission_score.ptr(), 8);
    if (df::mission_number < 31) df::ejection_seat = 1;
    switch (df::game_mode) {
    case 1:
        df::ejection_seat = 1;
        df::lives = 7;
        break;
    case 2:
        if (df::refills_left > 0) {
            df::ejection_seat = 1;
            df::lives = 7;
        }
        break;
    case 3:
        df::aero_word_65520 = 3200;
        df::plane_message_request = 1;
        break;
    default:
        break;
    }
    Particles_Clear();
    Bullets_Clear();
    df::mission_word_66328 = 0;
    df::flak_fired = 0;
    df::burning_crater_count = 0;
    df::mission_word_67504 = 0;
    df::ditch_counter = 0;
    df::throttle_touched = 0;
    df::enemy_spawn_delay = 0;
    df::passenger_aboard = 0;
    df::winch_state = Sign(df::winch_state);
    df::follow_target = -1;
    df::fire_swing = 0;
    df::fire_swing_step = 1;
    df::pilot_anim_step = 1;
    df::pilot_anim_phase = 0;
    df::seat_dropped = 0;
    df::radar_site_x = 0;
    df::runway_light_x = df::base_left_x + 8;
    find_base_radar();
    df::crew_goal_x = df::base_left_x + 16 + Rand(df::base_right_x - df::base_left_x - 128);
    for (int n = 0; n < 4; ++n) {
        df::crew_x[n] = df::base_left_x + 16 + Rand(df::base_right_x - df::base_left_x - 128);
        df::crew_y[n] = 991 - df::view_y_offset;
        df::crew_sprite[n] = 464;
        df::crew_dx[n] = -1;
        if (Rand(1) == 1) {
            df::crew_sprite[n] = 466;
            df::crew_dx[n] = 1;
        }
    }
    df::marker_x = 0;
    df::enemy_pilot_sway_step = 0;
    df::enemy_pilot_sway = 0;
    // Mission music: any CD track but the ones of the menus and screens (7 to 13).
    int r;
    do {
        r = Rand(13);
    } while (r >= 5 && r <= 11);
    CD_PlayTrack(r + 2);
}

bool Game_AfterFlight()
{
    if (df::plane_chosen == 1) df::flow_state = 1;
    if (df::ground_state == 0 && df::abduction < 64) {
        // The flight ended in the air: the aircraft is lost.
        df::night_request = 0;
        df::photo_column = 0;
        df::photo_count = 0;
        if (df::difficulty == 0) --df::lives;
        const int p = df::selected_plane;
        if (df::game_mode == 0 && df::plane_wear_limit[p] < 200) {
            df::plane_wear[p] += 3;
            if (df::plane_wear[p] >= df::plane_wear_limit[p] && p != df::home_plane + 1) df::selected_plane = 0;
        }
    }
    if (df::carry_over_missions == 0) {
        df::thermal_calls = 0;
        df::extinguishers = 0;
        df::extra_tanks = 0;
        df::save_byte_67344 = 0;
        df::gun_power = 0;
        df::gun_accuracy_bonus = 0;
        set_bytes_zero(df::armour_upgrade.ptr(), 8);
        return true;
    }
    --df::carry_over_missions;
    return false;
}

// What follows a sequence of missions: the campaign's bookkeeping, the
// debriefing, the turns of an aero contest, and whether the menu comes next.
void Game_EndSequence(bool clear_mission_value)
{
    const int m = df::game_mode;
    bool finish = false;
    if (df::mission_result == 2 && m <= 2 && df::lives >= -7) {
        if (m == 0) {
            for (int n = 1; n <= 60; ++n)
                if (df::plane_wear_limit[n] < 200 && df::plane_flown[n] == 1) ++df::plane_wear[n];
        }
        const int p = df::selected_plane;
        if (df::plane_wear[p] >= df::plane_wear_limit[p]) df::selected_plane = 0;
        df::flow_word_66444 = 0;
        ++df::mission_number;
    }
    if (m > 0 && ((df::mission_number == 10 && m != 3) || df::heats_played == df::heat_counts[df::heat_choice]))
        finish = true;
    else if (df::mission_number > 149)
        finish = true;
    else if (df::final_mission == 1 && df::mission_result == 2)
        finish = true;
    if (finish) df::lives = -10;

    if (df::lives >= -998) Mission_Debrief();
    // Mended: the DOS program cleared the mission's value with the spent
    // bonuses before the debriefing credited it, so no accomplished mission
    // ever added to the score. The debriefing credits it first.
    if (clear_mission_value) df::mission_value = 0;
    if (df::night_mission) Pal_Restore();

    if (m == 3 && df::lives >= -7) {
        df::flow_state = 0;
        // Mended: the DOS text stored the 7 in flow_state, where the next
        // write overwrote it, so every player of a contest drew on one pool of
        // lives and a contest of aircraft lost in the air ended early on the
        // game-over picture. Each turn starts with the pilots refilled, as a
        // training flight does.
        if (df::lives > 1) df::lives = 7;
        df::current_player = Wrap(df::current_player + 1, 0, df::player_count - 1);
        df::aero_start_x = df::base_left_x - 500 + Rand(1200);
        df::briefed_mission = -1;
        df::flow_word_66444 = 0;
        if (df::current_player == 0) {
            // A heat is complete: draw a mission not flown yet.
            while (!Bit_Test(df::mission_number, df::mission_pool) && df::mission_pool != 0)
                df::mission_number = Rand(20);
            Bit_Clear(df::mission_number, df::mission_pool);
            ++df::heats_played;
            if (df::heats_played == df::heat_counts[df::heat_choice]) {
                df::lives = -10;
                EndGame_Screen();
                return;
            }
        }
    }
    if (df::flow_state == 1 || (df::lives >= -998 && df::lives <= 0))
        EndGame_Screen();
    else
        df::flow_state = 2;
}

namespace {

// One attempt at a mission: set-up, flight, the bookkeeping after it. True
// when the mission's value is to be cleared after the debriefing.
bool fly_one_mission()
{
    df::tow_x = 0;
    set_bytes_zero(df::tow_state.ptr(), 8);
    set_bytes_zero(df::tow_rope.ptr(), 8);
    df::night_mission = 0;
    if (df::flow_word_67508 == 1) df::flow_word_67508 = 0;
    Video_SetSplitLine(400);
    Mission_Setup();
    Game_PrepareFlight();
    Mission_Run();
    return Game_AfterFlight();
}

}  // namespace

void Game_Run()
{
    Game_LoadStartupData();
    // flow_state as the loop is entered: 2 continues with the next mission
    // without the menu.
    int entry_state = df::flow_state;
    for (;;) {
        if (df::flow_word_67508 == 1) df::flow_word_67508 = 0;
        if (entry_state != 2) {
            df::menu_repeat = 1;
            while (df::menu_repeat > 0) MainMenu();
        }
        if (df::quit_requested) {
            Pal_Fade(0, 256, 0, 32);
            return;
        }
        df::flow_state = 0;
        if (df::game_mode != 1) df::autothrottle = 0;
        df::patrol_dx = -1;
        df::patrol_dy = -1;
        df::b52_call_x = 0;
        df::b52_active = 0;
        df::transport_call_x = 0;
        df::transport_active = 0;

        bool clear_mission_value = false;
        while (df::lives > 0 && df::mission_number < 200 && df::flow_state == 0)
            clear_mission_value = fly_one_mission();

        if (df::cd_music_on) CD_Stop();
        df::message_count = 0;
        Level_DrawBackground(df::camera_col + 1, df::camera_row + 1);
        Sprite_DrawQueue();
        Video_FlipPage();
        Sound_StopAll();

        Game_EndSequence(clear_mission_value);

        df::spin_counter = 1;
        WaitKey_Release();
        Pal_Fade(0, 256, 0, 32);
        Video_FillRect(0, 0, 383, 679, 0);
        df::spin_counter = 255;

        if (df::flow_state != 1 && df::lives >= 0) {
            entry_state = df::flow_state;
            continue;
        }
        // The game is over: back to the menu for a new one.
        df::flow_word_66444 = 0;
        df::base_left_x = 0;
        df::base_right_x = 0;
        df::flow_state = 0;
        if (df::game_mode == 0) {
            if (df::menu_done != 2) df::lives = 7;
        } else {
            df::menu_done = 2;
        }
        if (df::flow_word_67508 == 1) df::flow_word_67508 = 0;
        entry_state = 0;
    }
}

