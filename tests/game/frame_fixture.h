// SPDX-License-Identifier: GPL-2.0-or-later
// The mission loop's test fixture: a zeroed image with an aircraft flying
// level at y 600 over a 40-column strip, and a hook that records each routine
// of another area that a frame calls and leaves it out.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "dseg_fields.h"
#include "frame.h"
#include "plane_files.h"
#include "player.h"

namespace {

std::vector<std::string> g_calls;

// Records each routine the frame calls and leaves it out, so the frame's own
// order shows without the other areas' work.
[[maybe_unused]] bool record(const char* routine)
{
    g_calls.emplace_back(routine);
    return false;
}

// As record, and the column's trigger places a SAM site, a gun and a flak
// battery, as a map trigger would.
[[maybe_unused]] bool record_and_place_sites(const char* routine)
{
    if (std::string(routine) == "Map_TriggerColumn") {
        df::sam_col = 5;
        df::gun_col = 6;
        df::flak_col = 7;
    }
    return record(routine);
}

// The value of the first Rand(n) drawn from the seed, by the generator's own
// formula (seed x 1103515245 + 12345, bits 16..30).
[[maybe_unused]] int first_rand(uint32_t seed, int n)
{
    return int(((seed * 1103515245u + 12345u) >> 16) & 0x7FFF) % (n + 1);
}

// The seed after one draw.
[[maybe_unused]] uint32_t next_seed(uint32_t seed) { return seed * 1103515245u + 12345u; }

// Speed caps of 6.0 at every throttle: the speed model keeps the speed it is given.
[[maybe_unused]] void open_speed_caps()
{
    for (int k = 0; k < 10; ++k) df::speed_cap_table[k] = 6.0f;
}

class Frame : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::memset(g_dseg, 0, sizeof g_dseg);
        Player_BuildPlaneTables(0);
        fill_plane_sprite_table();
        df::map_width = 40;
        df::camera_x_limit = 40 * 16;
        df::plane_chosen = 1;
        df::player_screen_x = 160;
        df::player_screen_y = 100;
        df::camera_x = 200;
        df::prev_camera_x = 200;
        df::camera_y = 500;
        df::prev_camera_y = 500;
        df::cruise_speed = 3.0f;
        df::stall_speed = 0.1f;
        df::stall_top_y = 9999;
        df::stall_limit = 64;
        df::gear_down = 1;
        df::fuel = 5000;
        df::draw_page_base = 6336;
        df::bonus_threshold = 1;   // a score of 0 has not earned a bonus
        g_calls.clear();
        Frame_SetCallHook(record);
    }
    void TearDown() override { Frame_SetCallHook(nullptr); }
};

}  // namespace
