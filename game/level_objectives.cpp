// SPDX-License-Identifier: GPL-2.0-or-later
// Objectives and mission completion: what the mission asks for, checked when
// the aircraft stands still on its base, and the reconnaissance results.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "dseg_fields.h"
#include "frame_call.h"
#include "hud.h"
#include "level.h"
#include "level_mission.h"
#include "platform.h"
#include "video.h"

namespace {

// Image words of the objectives whose catalogue rows still carry the names
// the outer loop gave them when it cleared them.

// Attributes (page 0) that mark a ground target as hit.
constexpr int k_attr_hit = 2;
constexpr int k_attr_wreck = 160;
// Attribute of the tile under the wheels where the arrester wire lies.
constexpr int k_tile_arrester = 254;
// Mission words 0..21 can be objectives; each has an entry in the objective mask.
constexpr int k_objective_words = 22;


int ground_first(int x) { return Byte_Get(g_MapVal, int(MAP_VAL_GROUND_FIRST) + x); }
bool ground_dug(int x) { return ground_first(x) < Byte_Get(g_MapVal, int(MAP_VAL_GROUND) + x); }

// Attribute v in column x, from just above the column's first ground down.
bool found_below_ground(int v, int x) { return Map_FindTile(v, x, ground_first(x) - 1, x + 1, MAP_ROWS, 1) != -1; }
bool found_in_column(int v, int x) { return Map_FindTile(v, x, 0, x + 1, MAP_ROWS, 1) != -1; }

// The mask entry 0 makes word i an objective; the aero contest has its own column.
int objective_mask(int i) { return df::flight_pairs[2 * i + (df::game_mode == 3 ? 1 : 0)]; }

// Targets hit in the columns word 3 .. word 4: a column counts once per pass
// for the hit attribute, then for the wreck attribute, and in both passes
// when its ground has been dug.
void count_column_range()
{
    for (int v : {k_attr_hit, k_attr_wreck})
        for (int x = mission_word(3); x <= mission_word(4); ++x)
            if (found_below_ground(v, x) || ground_dug(x)) df::targets_destroyed += 1;
}

// Word 3 of 5000 and more names word 4 attributes from word 3 - 5000 on; the
// briefing counted the targets that carry them, the map shows those standing.
void count_standing_targets()
{
    df::photo_counter = 0;
    for (int k = 0; k < mission_word(4); ++k) {
        int x = 0;
        while (x < df::map_width) {
            const int c = Map_FindTile(mission_word(3) - 5000 + k, x, ground_first(x) - 1, x + 1, MAP_ROWS, 1);
            if (c >= 2) {
                df::photo_counter += 1;
                x = c + 2;
            } else {
                x += 1;
            }
        }
    }
    df::targets_destroyed = df::ground_target_count < mission_word(7) ? mission_word(7) : df::ground_target_count - df::photo_counter;
}

// Word 20: a column whose targets must be destroyed; word 21 goes with it.
void check_cleared_column()
{
    int c = mission_word(20);
    if (!found_in_column(k_attr_hit, c)) return;
    bool wreck = found_in_column(k_attr_wreck, c);
    if (!wreck) {
        set_mission_word(20, 0);
        c = 0;
        wreck = found_in_column(k_attr_wreck, c);
    }
    if (wreck) {
        set_mission_word(20, 0);
        set_mission_word(21, 0);
    }
}

// The aero contest's ground target: eleven columns from word 3, the middle
// one worth most.
void check_aero_target()
{
    for (int i = 0; i <= 10; ++i) {
        const int x = mission_word(3) + i;
        if (found_in_column(k_attr_hit, x) || found_in_column(k_attr_wreck, x) || ground_dug(x)) {
            set_mission_word(3, 0);
            set_mission_word(4, 0);
            df::aero_bonus += (4 - std::abs(i - 5)) * 2500;
        }
    }
}

// The results of one photograph: the overview of the map around it and the
// trigger ruler under it.
void show_photograph()
{
    while (true) {
        Input_ReadControls();
        Platform_Spin();
        if (df::any_control == 0) break;
    }
    Video_SetStartAndPan(0, 100, 0);
    Level_DrawOverviewMap(df::photo_column - 31, 20);
    const std::string caption =
        std::string(df::message_texts[66]) + df::photo_caption_text.c_str() + std::to_string(int(df::photo_counter));
    Text_DrawSmall(160 - Text_WidthSmall(caption.c_str()) / 2, 119, caption.c_str(), 0);
    // Kept: the ruler's two text rows alternate between the lines drawn, not
    // between columns, so neighbouring triggers never print over each other.
    bool low = false;
    for (int i = 0; i < 73; ++i) {
        const int column = df::photo_column - 28 + i;
        if (column < 0) continue;
        const int m = Byte_Get(g_MapMp2, column);
        if (m <= 0) continue;
        Video_DrawLineColor(4 * i + 18, low ? 140 : 132, 4 * i + 18, 4 * m + 28);
        Text_DrawSmall(4 * i + 8, low ? 133 : 125, df::message_texts[67], 0);
        low = !low;
    }
    df::photo_counter += 1;
    df::photo_word_66680 = 0;
    while (true) {
        Input_ReadControls();
        Platform_Spin();
        if (df::any_control != 0) break;
    }
}

}  // namespace

void Mission_CheckObjectives()
{
    if (df::escort_mission == 1) set_mission_word(6, std::max<int32_t>(df::convoy_lost, 0));
    df::targets_destroyed = 0;
    df::aero_bonus = 0;
    if (df::game_mode <= 2) {
        if (mission_word(3) < 5000) {
            if (df::agent_drop_active == 0) count_column_range();
        } else {
            count_standing_targets();
        }
        if (df::targets_destroyed >= mission_word(7) && df::agent_drop_active == 0) {
            set_mission_word(3, 0);
            set_mission_word(4, 0);
            set_mission_word(7, 0);
        }
        check_cleared_column();
    } else if (mission_word(3) != 0 && df::agent_drop_active == 0) {
        check_aero_target();
    }
    // Kept: one check a landing. A player standing on the base with an
    // objective still open (an escort whose convoy has not arrived) takes
    // off and lands again to be checked again.
    df::landing_hold = 1;
    bool open = false;
    for (int i = 0; i < k_objective_words; ++i)
        if (mission_word(i) != 0 && objective_mask(i) == 0) open = true;
    // The escort's count lives in word 6 only for the test above: the convoy
    // keeps counting in convoy_lost.
    if (df::escort_mission == 1) {
        df::convoy_lost = mission_word(6);
        set_mission_word(6, 0);
    }
    if (open) return;
    df::mission_result = df::objective_stage + 1;
    df::aero_score = df::mission_score;
    df::pickup_car_x = df::base_right_x;
    Hud_PushMessage(df::message_texts[18 + 40 * df::cargo_lost]);
}

void Mission_CompleteScreen()
{
    df::photo_index = 0;
    df::photo_counter = 1;
    if (df::photo_column <= 0) {
        if (df::photo_count <= 0) return;
        df::photo_index = 1;
        df::photo_column = df::photo_columns[0];
    } else {
        df::player_scores[df::current_player] += (df::difficulty + 1) * df::mission_value;
    }
    while (df::photo_column > 0) {
        show_photograph();
        if (df::photo_index >= df::photo_count) {
            df::photo_column = 0;
            break;
        }
        df::photo_column = df::photo_columns[df::photo_index];
        df::photo_index += 1;
    }
}

void Level_DrawOverviewMap(int column, int row)
{
    for (int i = 0; i < 80; ++i)
        for (int j = 0; j < 44; ++j) {
            const uint8_t* tile = g_TilePtrs[Map_GetTile(column + i, row + j) & 0xFF];
            for (int r = 0; r < 4; ++r)
                for (int c = 0; c < 4; ++c) Video_PutPixel(4 * i + c, 100 + 4 * j + r, tile ? tile[c + 4 * r] : 0);
        }
}

void Mission_CheckComplete()
{
    // Kept: the DOS program tested the speed's bits as an integer: only +0.0 is "stopped".
    const int32_t s = std::bit_cast<int32_t>(float(df::player_speed));
    const int x = df::camera_x + df::player_screen_x;
    if (s == 0 && df::player_vx == 0) {
        if (df::base_left_x < x && x < df::base_right_x && df::mission_result == 0 && df::landing_hold == 0 &&
            df::crashed == 0) {
            Mission_CheckObjectives();
            if (df::game_mode <= 2 && (df::photo_column != 0 || df::photo_count > 0)) {
                FRAME_CALL(Mission_CompleteScreen);
                df::menu_word_65968 = 0;
                df::photo_column = 0;
                df::photo_count = 0;
            }
        } else if (df::boost_frames != 0) {
            FRAME_CALL(Carrier_Update);
            return;
        }
    }
    const bool moving = s != 0;
    if (df::boost_frames != 0 && !moving && df::player_vx != 0) {
        FRAME_CALL(Carrier_Update);
        return;
    }
    if (!(moving && df::boost_frames != 0)) {
        // Facing left and level with attribute 1 two columns behind: heading 4.
        const int half = df::player_dir_half;
        if (half >= -1 && half <= 1 && df::tile_behind == 1) {
            df::player_dir = 4;
            df::player_dir_half = 2;
        }
    }
    if (df::hook_down == 1 && s > 0) {
        if (df::ground_tile_below == k_tile_arrester && df::player_dir_half <= 7 && df::arrester_frames == 0) {
            df::arrester_frames = 7;
            df::throttle = 0;
        }
    } else if (s == 0) {
        FRAME_CALL(Carrier_Update);
    }
}

void Recon_PhotoCheck()
{
    // A camera is a weapon of kind 4, carried on either rack.
    for (int r = 0; r < 2; ++r)
        if (df::weapon_numbers[6 * df::rack_weapon[r]] == 4) df::photo_column = df::player_col;
}
