// SPDX-License-Identifier: GPL-2.0-or-later
// The aircraft's motion through the world: the limits of its acceleration,
// the slide at full speed, the ejected pilot's camera, landing, belly and
// rough landings, the tiles under the wheels, the lightning and the speed
// model's stall and ejection rules, each against values worked out by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "dseg_fields.h"
#include "frame.h"
#include "frame_fixture.h"
#include "level.h"
#include "video.h"

namespace {

using FrameMotion = Frame;

TEST_F(FrameMotion, AccelerationIsLimitedByHandlingLoadAndAfterburner)
{
    // Facing right (half-direction 16, table entry 7) at 4.0 the aircraft
    // wants vx 28; facing left (-8) it wants -32; straight up (-5 x 4.0,
    // above cruise) it wants vy -20, held at -16. The change of a frame is
    // limited to +-(2 x handling - overloaded) across and to
    // overloaded - handling upward; the afterburner narrows the first by its
    // boost above throttle 8 and eases the second above throttle 7, both only
    // from speed 4.0.
    struct Case {
        const char* what;
        int dir, handling, overloaded, boost, throttle;
        float speed;
        int vx, vy;
    };
    const Case cases[] = {
        {"right", 32, 3, 0, 0, 9, 4.0f, 6, 0},
        {"right, overloaded", 32, 3, 1, 0, 9, 4.0f, 5, 0},
        {"right, afterburner", 32, 3, 0, 2, 9, 4.0f, 4, 0},
        {"right, afterburner at throttle 8", 32, 3, 0, 2, 8, 4.0f, 6, 0},
        {"right, afterburner below 4.0", 32, 3, 0, 2, 9, 3.99f, 6, 0},
        {"left, afterburner", 0, 3, 0, 2, 9, 4.0f, -4, 0},
        {"left", 0, 3, 0, 0, 9, 4.0f, -6, 0},
        {"right, no limit: held at 16", 32, 20, 0, 0, 9, 4.0f, 16, 0},
        {"up", 16, 3, 0, 0, 9, 4.0f, 0, -3},
        {"up, overloaded", 16, 3, 1, 0, 9, 4.0f, 0, -2},
        {"up, afterburner at throttle 8", 16, 3, 0, 2, 8, 4.0f, 0, -1},
        {"up, afterburner at throttle 7", 16, 3, 0, 2, 7, 4.0f, 0, -3},
        {"up, afterburner below 4.0", 16, 3, 0, 2, 9, 3.99f, 0, -3},
    };
    for (const Case& c : cases) {
        SetUp();
        df::player_dir = c.dir;
        df::player_dir_half = c.dir / 2;
        df::handling = c.handling;
        df::overloaded = c.overloaded;
        df::afterburner_boost = c.boost;
        df::throttle = c.throttle;
        df::player_speed = c.speed;
        df::climb_accel = 4;
        frame_motion();
        EXPECT_EQ(df::player_vx, c.vx) << c.what;
        EXPECT_EQ(df::player_vy, c.vy) << c.what;
    }
}

TEST_F(FrameMotion, AtFullSpeedTheAircraftSlidesBackOnTheScreen)
{
    // Only at |vx| 16 and a speed above 5.0; otherwise it returns toward the
    // middle (160) by 4 a frame. Handling 0 holds the velocity.
    struct Case {
        int vx;
        float speed;
        int screen_x, after;
    };
    const Case cases[] = {
        {16, 5.01f, 160, 156}, {16, 5.0f, 160, 160}, {16, 5.0f, 200, 196}, {-16, 6.0f, 160, 164},
        {-16, 6.0f, 286, 288}, {16, 6.0f, 34, 32},   {15, 6.0f, 100, 104}, {-16, 6.0f, 290, 288},
    };
    for (const Case& c : cases) {
        SetUp();
        df::player_vx = c.vx;
        df::player_speed = c.speed;
        df::player_screen_x = c.screen_x;
        frame_motion();
        EXPECT_EQ(df::player_screen_x, c.after) << c.vx << " " << c.speed << " " << c.screen_x;
        EXPECT_EQ(df::camera_x, 200 + c.vx);
    }
}

TEST_F(FrameMotion, TheEjectedPilotsCameraDriftsWhileOverTheAircraft)
{
    // The view follows the pilot; while the aircraft's camera is in the same
    // 32-pixel block as the pilot's, the pilot's camera drifts right by 2.
    struct Case {
        int eject_x, drift_after;
    };
    for (const Case c : {Case{192, 194}, Case{223, 225}, Case{224, 224}, Case{191, 191}}) {
        SetUp();
        df::camera_x = 195;   // block 6
        df::eject_state = 3;
        df::eject_camera_x = c.eject_x;
        df::eject_camera_y = 400;
        frame_camera();
        EXPECT_EQ(df::camera_x, c.eject_x);
        EXPECT_EQ(df::camera_y, 400);
        EXPECT_EQ(df::saved_camera[0], 195);
        EXPECT_EQ(df::saved_camera[1], 500);
        EXPECT_EQ(df::eject_camera_x, c.drift_after) << c.eject_x;
    }
}

TEST_F(FrameMotion, AWreckSlidesToAStopAndFalls)
{
    // Crashed: the lift goes (2 a frame), the slide eases by one on Rand(4)
    // = 1, and the wreck falls ever faster to 16 -- a helicopter's the
    // other way, by its own sign of vy.
    for (const uint32_t seed : {1u, 4u, 11u, 2u}) {
        for (const int heli : {0, 1}) {
            SetUp();
            df::crashed = 1;
            df::helicopter = heli;
            df::heli_lift = 1;
            df::player_vx = -5;
            df::player_vy = heli ? -15 : 15;
            df::rand_seed = seed;
            frame_motion();
            EXPECT_EQ(df::player_vx, first_rand(seed, 4) == 1 ? -4 : -5) << seed;
            EXPECT_EQ(df::player_vy, heli ? -16 : 16);
            EXPECT_EQ(df::heli_lift, 0);
        }
    }
}

TEST_F(FrameMotion, TheTowPlaneKeepsAheadOfTheGlider)
{
    // The glider is at world x 360; its tow plane is brought to 96 left of
    // it (264) when it is more than 80 away on the ground, or whenever the
    // glider flies -- unless it has let go (frame below -16).
    struct Case {
        int tow_x, ground, tow_frame, after;
    };
    const Case cases[] = {{279, 1, 0, 264}, {280, 1, 0, 280}, {350, 0, 0, 264},
                          {350, 0, -16, 264}, {350, 0, -17, 350}, {0, 0, 0, 0}};
    for (const Case& c : cases) {
        SetUp();
        df::tow_x = c.tow_x;
        df::ground_state = c.ground;
        df::tow_frame = c.tow_frame;
        frame_motion();
        EXPECT_EQ(df::tow_x, c.after) << c.tow_x << " " << c.ground << " " << c.tow_frame;
    }
}

TEST_F(FrameMotion, BellyRoughAndHelicopterLandings)
{
    // The aircraft faces left with its nose level, sinking at 0 into the tile
    // given; the base (300..400) is under it only where asked.
    struct Case {
        const char* what;
        int gear, high_extra, low_extra, fixed, tile;
        bool over_base;
        int heli_drift;   // -1: an aeroplane
        int ground;
    };
    const Case cases[] = {
        {"runway", 1, 0, 0, 0, 129, false, -1, 1},
        {"belly landing on 130 with the carrier figure 1", 0, 1, 0, 0, 130, false, -1, 1},
        {"undercarriage up on 130 with the figure 2: rough", 0, 2, 0, 0, 130, false, -1, 8},
        {"undercarriage down on 130 without the figure: nothing", 1, 0, 0, 0, 130, false, -1, 0},
        {"128 is a runway with the low figure 1", 1, 0, 1, 0, 128, false, -1, 1},
        {"128 without it", 1, 0, 0, 0, 128, false, -1, 0},
        {"undercarriage up on the runway: rough", 0, 0, 0, 0, 129, false, -1, 8},
        {"undercarriage up on 131 over the base: nothing", 0, 0, 0, 0, 131, true, -1, 0},
        {"undercarriage up on 129 over the base: rough", 0, 0, 0, 0, 129, true, -1, 8},
        {"fixed undercarriage on 135: rough", 1, 0, 0, 1, 135, false, -1, 8},
        {"140 is no runway kind", 0, 0, 0, 0, 140, false, -1, 0},
        {"helicopter drifting 12", 1, 0, 0, 0, 129, false, 12, 1},
        {"helicopter drifting 13: too fast sideways", 1, 0, 0, 0, 129, false, 13, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        df::gear_down = c.gear;
        df::runway_high_extra = c.high_extra;
        df::runway_low_extra = c.low_extra;
        df::fixed_gear = c.fixed;
        df::ground_tile = c.tile;
        if (c.over_base) {
            df::base_left_x = 300;
            df::base_right_x = 400;
        }
        if (c.heli_drift >= 0) {
            df::helicopter = 1;
            df::heli_lift = 5;
            df::heli_drift = c.heli_drift;
        }
        df::player_speed = 2.0f;
        frame_motion();
        EXPECT_EQ(df::ground_state, c.ground) << c.what;
        EXPECT_EQ(df::over_base, c.over_base ? -1 : 0) << c.what;
        if (c.heli_drift >= 0) {
            EXPECT_EQ(df::wheel_contact, c.heli_drift > 12 ? 2 : 1) << c.what;
        }
        if (c.ground == 8) {
            EXPECT_FLOAT_EQ(df::player_speed, 1.98f) << c.what;
        }
        EXPECT_EQ(df::crashed, 0) << c.what;
    }
    // A rough landing damages the aircraft when its Rand(3) comes up 1.
    for (const uint32_t seed : {1u, 4u, 11u}) {
        SetUp();
        df::gear_down = 0;
        df::ground_tile = 129;
        df::rand_seed = seed;
        frame_motion();
        const bool damaged = first_rand(seed, 3) == 1;
        EXPECT_EQ(df::ground_state, 8);
        EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "Player_DamageSystems"), damaged ? 1 : 0) << seed;
        EXPECT_EQ(df::damage_cause, damaged ? 1 : 0) << seed;
    }
}

TEST_F(FrameMotion, TheTilesUnderTheWheels)
{
    // Column 23 (world x 360 is column 22, sampled one to the right) holds
    // tiles 1, 2, 3 in rows 37, 38, 39 with attributes 101, 102, 103; tile
    // 3's layer-3 attribute is 253; column 21, two to the left, holds tile 4
    // (104) in row 38. The wheels hang 4 below the aircraft (camera 500).
    Mem_AllocMapBuffers();
    Map_AllocValMp2();
    std::memset(g_MapGrid, 0, MAP_GRID_SIZE);
    std::memset(g_MapVal, 0, MAP_VAL_SIZE);
    const int col = 23;
    for (int k = 1; k <= 3; ++k) {
        Map_SetTile(col, 36 + k, k);
        g_MapVal[k] = uint8_t(100 + k);
    }
    g_MapVal[3 * 256 + 3] = 253;
    Map_SetTile(col - 2, 38, 4);
    g_MapVal[4] = 104;
    Map_SetTile(0, 38, 2);   // the strip's first column, for the wrap

    struct Case {
        const char* what;
        int camera_x, screen_y, gear, ground_state, crashed;
        int player_col, player_row, above, here, below, ground, obstacle;
    };
    const Case cases[] = {
        {"wheels inside a tile", 200, 100, 1, 0, 0, 23, 38, 101, 102, 103, 0, 102},      // wheel y 604
        {"wheels at the tile's bottom", 200, 102, 1, 0, 0, 23, 38, 101, 102, 103, 103, 102},   // 606
        {"wheels 13 into the tile", 200, 101, 1, 0, 0, 23, 38, 101, 102, 103, 0, 102},   // 605
        {"wheels at the tile's top", 200, 90, 1, 0, 0, 23, 38, 101, 102, 103, 102, 101},  // 594
        {"wheels 3 into the tile", 200, 91, 1, 0, 0, 23, 38, 101, 102, 103, 0, 102},     // 595
        {"undercarriage up", 200, 102, 0, 0, 0, 23, 38, 101, 102, 103, 0, 102},          // 602
        {"on the ground", 200, 102, 1, 1, 0, 23, 38, 101, 102, 103, 103, 102},
        {"the last column wraps to the first", 624 - 160, 102, 1, 0, 0, 0, 38, 0, 2 + 100, 0, 0, 102},
        {"row 11 is the highest sampled", 200, 160 - 500 - 4, 1, 0, 0, 23, 11, 0, 0, 0, 0, 0},
        {"above row 11 nothing is", 200, 159 - 500 - 4, 1, 0, 0, 23, 0, 0, 0, 0, 0, 0},
        {"crashed", 200, 100, 1, 0, 1, 23, 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        df::camera_x = c.camera_x;
        df::player_screen_y = c.screen_y;
        df::gear_height = 4;
        df::gear_down = c.gear;
        df::ground_state = c.ground_state;
        df::crashed = c.crashed;
        df::ground_tile_below = -7;
        df::tile_behind = -7;
        df::tile_here = df::obstacle_tile = -7;   // the frame has cleared ground_tile
        frame_ground_sampling();
        EXPECT_EQ(df::player_col, c.player_col) << c.what;
        EXPECT_EQ(df::player_row, c.player_row) << c.what;
        EXPECT_EQ(df::tile_above, c.above) << c.what;
        EXPECT_EQ(df::tile_here, c.here) << c.what;
        EXPECT_EQ(df::tile_below, c.below) << c.what;
        EXPECT_EQ(df::ground_tile, c.ground) << c.what;
        EXPECT_EQ(df::obstacle_tile, c.obstacle) << c.what;
        const bool sampled_ground = c.ground_state != 0 && c.player_row != 0;
        EXPECT_EQ(df::ground_tile_below, sampled_ground ? 253 : -7) << c.what;
        EXPECT_EQ(df::tile_behind, sampled_ground ? 104 : -7) << c.what;
    }
    // The wheels at the map's floor sample row 63, and nothing below it.
    SetUp();
    df::player_screen_y = 1008 - 500;
    frame_ground_sampling();
    EXPECT_EQ(df::player_row, 63);
    EXPECT_EQ(df::wheel_y, 1008);
    EXPECT_EQ(df::wheel_y_frac, 0);
}

// --- lightning -----------------------------------------------------------------------

TEST_F(FrameMotion, LightningDrawsItsBoltFromTheTopOfThePageAndFlashes)
{
    // The bolt, replayed here from the generator's formula: start x
    // Rand(200) + 44 at the page's first line; each segment first draws
    // Rand(40) and stops when that + 59 is above the line reached, then
    // goes Rand(41) + 20 down and Rand(20) - Rand(20) across (held in 0..320).
    for (const int page_base : {6336, 30912}) {
        for (const int detail : {1, 0}) {
            SetUp();
            df::key_down[61] = 1;   // F3
            df::draw_page_base = page_base;
            df::parallax_detail = detail;
            df::palette_cycle_step = 3;
            df::flash_colour_cycle[3] = 0x9A5;
            df::rand_seed = 99;
            uint32_t seed = 99;
            auto rand = [&seed](int n) {
                seed = seed * 1103515245u + 12345u;
                return int((seed >> 16) & 0x7FFF) % (n + 1);
            };
            int x0 = rand(200) + 44, y0 = page_base / 96, x1 = 0, y1 = 0, segments = 0;
            for (;;) {
                if (rand(40) + 59 < y0) break;
                y1 = y0 + rand(41) + 20;
                const int right = rand(20);
                x1 = std::clamp(right + x0 - rand(20), 0, 320);
                x0 = x1;
                y0 = y1;
                ++segments;
            }
            frame_lightning();
            EXPECT_EQ(uint32_t(df::rand_seed), seed) << page_base;
            EXPECT_EQ(df::bolt_x0, x0) << page_base;
            EXPECT_EQ(df::bolt_y0, y0) << page_base;
            EXPECT_EQ(df::bolt_x1, x1) << page_base;
            EXPECT_EQ(df::bolt_y1, y1) << page_base;
            if (page_base == 30912) {
                EXPECT_EQ(segments, 0);   // line 322 is below every first test
            }
            EXPECT_EQ(df::lightning_cooldown, 50);
            EXPECT_EQ(g_calls, std::vector<std::string>{"Sfx_Play"});
            if (detail) {
                // The sky's colours 196..211 flash white; the cycle fades them.
                for (int i = 195; i <= 212; ++i) {
                    const bool white = i >= 196 && i <= 211;
                    EXPECT_EQ(df::palette[i * 3], white ? 63 : 0) << i;
                    EXPECT_EQ(df::palette[i * 3 + 2], white ? 63 : 0) << i;
                }
                EXPECT_EQ(df::spin_counter, 212);
                EXPECT_EQ(df::palette_cycle_step, 101);
            } else {
                // Colour 64 takes the flash cycle's entry: 0x9A5 is 9, 10, 5 in fours.
                EXPECT_EQ(df::palette[64 * 3], 36);
                EXPECT_EQ(df::palette[64 * 3 + 1], 40);
                EXPECT_EQ(df::palette[64 * 3 + 2], 20);
                EXPECT_EQ(df::palette_cycle_step, 21);
            }
        }
    }
    // Cooling down nothing comes, and a storm draws its Rand(1000) only
    // while the cooldown is 0.
    SetUp();
    df::key_down[61] = 1;
    df::storm = 1;
    df::lightning_cooldown = 1;
    df::rand_seed = 99;
    frame_lightning();
    EXPECT_EQ(df::rand_seed, 99u);
    EXPECT_TRUE(g_calls.empty());
    SetUp();
    df::storm = 1;
    df::rand_seed = 99;
    frame_lightning();
    EXPECT_EQ(df::rand_seed, 99u * 1103515245u + 12345u);
    EXPECT_EQ(df::lightning_cooldown, first_rand(99, 1000) == 1 ? 50 : 0);
}

// --- the speed model's stall and ejection rules -------------------------------------------

TEST_F(FrameMotion, TheStallCountsWithTheSpeedAndTheStickReversing)
{
    // Stall speed 0.1 (stalls below 0.6), level at 3.0 with the speed kept
    // (no thrust, no drag, the undercarriage down, caps of 6.0). A stall also
    // fires above the stall speed when the change of velocity the motion
    // wanted (vx_demand) points against the velocity and differs from it by
    // more than 15 -- the stick reversed at speed; then it does not recover
    // either.
    struct Case {
        const char* what;
        float speed;
        int vx, demand, counter, limit, helicopter;
        int counter_after, limit_after, top_after;
    };
    const Case cases[] = {
        {"fast, steady: recovers", 3.0f, 8, 0, 2, 80, 0, 1, 64, 9999},
        {"stick reversed, 16 apart: stalls", 3.0f, 8, -8, 2, 64, 0, 3, 64, 600},
        {"reversed, 15 apart: recovers", 3.0f, 8, -7, 2, 64, 0, 1, 64, 9999},
        {"from standstill, 16 apart: neither", 3.0f, 0, -16, 2, 64, 0, 2, 64, 5000},
        {"slow: stalls", 0.5f, 0, 0, 2, 64, 0, 3, 64, 600},
        {"slow at the limit: the limit deepens", 0.5f, 0, 0, 4, 64, 0, 4, 65, 600},
        {"slow past the limit: held at it", 0.5f, 0, 0, 9, 80, 0, 5, 81, 600},
        {"deepest limit", 0.5f, 0, 0, 12, 192, 0, 12, 192, 600},
        {"a helicopter never stalls", 0.5f, 8, -8, 3, 80, 1, 0, 80, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        open_speed_caps();
        df::stall_top_y = 5000;
        df::player_speed = c.speed;
        df::player_vx = c.vx;
        df::vx_demand = c.demand;
        df::stall_counter = c.counter;
        df::stall_limit = c.limit;
        df::helicopter = c.helicopter;
        flight_speed();
        EXPECT_EQ(df::stall_counter, c.counter_after) << c.what;
        EXPECT_EQ(df::stall_limit, c.limit_after) << c.what;
        EXPECT_EQ(df::stall_top_y, c.top_after) << c.what;
    }
}

TEST_F(FrameMotion, AfterAnEjectionTheThrottleWindsDownOnRandOne)
{
    for (const uint32_t seed : {1u, 3u, 6u, 10u}) {
        for (const int throttle : {5, 0}) {
            SetUp();
            open_speed_caps();
            df::eject_state = 4;
            df::throttle = throttle;
            df::rand_seed = seed;
            flight_speed();
            const int wound = first_rand(seed, 1) == 1 ? 1 : 0;
            EXPECT_EQ(df::throttle, std::max(throttle - wound, 0)) << seed << " " << throttle;
        }
    }
}

TEST_F(FrameMotion, ANoseInTheGroundIsSetBackOnTheWheels)
{
    // Ground attitude 3, wheels 4 below; column 22 (world x 360) has its
    // ground at row 40 (y 640). Half-directions 17, 18 and 30 up point the
    // nose into the ground: below 4.0 the aircraft is put back level on its
    // wheels, facing the way it faced.
    Map_AllocValMp2();
    std::memset(g_MapVal, 0, MAP_VAL_SIZE);
    g_MapVal[MAP_VAL_GROUND + 360 / 16] = 40;
    struct Case {
        const char* what;
        int ground, dir;
        float speed;
        int dir_after, screen_y_after, attitude_set_after;
    };
    const Case cases[] = {
        {"runway, half 17, slow: put back, then resting", 1, 34, 1.0f, 26, 640 - 4 - 500, 1},
        {"runway, half 30, rolling fast", 1, 60, 3.0f, 6, 640 - 4 - 500, 0},
        {"runway, half 29: not into the ground", 1, 58, 3.0f, 58, 100, 0},
        {"runway, half 18 at 4.0: left as it is", 1, 36, 4.0f, 36, 100, 0},
        {"rough ground, half 31: on its belly", 8, 62, 1.0f, 6, 640 - 500, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        g_MapVal[MAP_VAL_GROUND + 360 / 16] = 40;
        open_speed_caps();
        df::ground_attitude = 3;
        df::gear_height = 4;
        df::ground_state = c.ground;
        df::player_dir = c.dir;
        df::player_dir_half = c.dir / 2;
        df::player_speed = c.speed;
        df::ground_attitude_set = 1;
        flight_speed();
        EXPECT_EQ(df::player_dir, c.dir_after) << c.what;
        EXPECT_EQ(df::player_dir_half, c.dir_after / 2) << c.what;
        EXPECT_EQ(df::player_screen_y, c.screen_y_after) << c.what;
        EXPECT_EQ(df::ground_attitude_set, c.attitude_set_after) << c.what;
    }
}

TEST_F(FrameMotion, TheWreckIsLatchedForTheDebriefingOnce)
{
    // Where it came down: its ground tile, the surface of the map's floor
    // (row 63) in its column (world x + fine scroll, held inside the map) and
    // its facing in quarters of half-directions.
    Mem_AllocMapBuffers();
    Map_AllocValMp2();
    std::memset(g_MapGrid, 0, MAP_GRID_SIZE);
    std::memset(g_MapVal, 0, MAP_VAL_SIZE);
    Map_SetTile(23, 63, 5);
    g_MapVal[5] = 77;
    Map_SetTile(39, 63, 6);
    g_MapVal[6] = 66;
    for (const auto& [camera_x, surface] : {std::pair{200, 77}, std::pair{640, 66}}) {
        SetUp();
        open_speed_caps();
        df::crashed = 1;
        df::camera_x = camera_x;
        df::scroll_x = 8;   // (360 + 8) / 16 = 23; (800 + 8) / 16 = 50, held at 39
        df::ground_tile = 130;
        df::player_dir = 20;
        df::player_dir_half = 10;
        flight_speed();
        EXPECT_EQ(df::wreck_tile, 130);
        EXPECT_EQ(df::wreck_surface, surface) << camera_x;
        EXPECT_EQ(df::wreck_facing, 10 / 4);
        df::ground_tile = 129;
        flight_speed();
        EXPECT_EQ(df::wreck_tile, 130);   // latched
    }
}

TEST_F(FrameMotion, SpeedModelEdges)
{
    // A helicopter's speed is its drift shown in sixteenths of 6, held at 6
    // (no cruise speed: no slow-flight loss on top).
    for (const auto& [drift, speed] : {std::pair{3, 1.0f}, std::pair{2, 0.0f}, std::pair{-8, 3.0f},
                                       std::pair{16, 6.0f}, std::pair{20, 6.0f}}) {
        SetUp();
        df::helicopter = 1;
        df::cruise_speed = 0.0f;
        df::heli_drift = drift;
        df::stall_counter = 3;
        flight_speed();
        EXPECT_FLOAT_EQ(df::player_speed, speed) << drift;
        EXPECT_EQ(df::stall_counter, 0);
    }
    // The warning red turns back up only once it has come down to 32.
    SetUp();
    df::fuel = 0;
    df::warning_red = 37;
    df::warning_red_step = -1;
    for (const int red : {33, 32, 36}) {
        flight_speed();
        EXPECT_EQ(df::warning_red, red);
    }
    // A catapult launch from a standstill, against drag: 3.0.
    SetUp();
    open_speed_caps();
    df::airframe_drag = 100.0f;
    df::boost_frames = 1;
    flight_speed();
    EXPECT_FLOAT_EQ(df::player_speed, 3.0f);
    EXPECT_EQ(df::boost_frames, 0);
    // Airborne, the plane is marked as flown and reverse thrust drops to armed.
    SetUp();
    open_speed_caps();
    df::selected_plane = 3;
    df::reverse_state = 2;
    df::catapult_count = 4;
    df::player_speed = 3.0f;
    flight_speed();
    EXPECT_EQ(df::plane_flown[3], 1);
    EXPECT_EQ(df::plane_flown[2], 0);
    EXPECT_EQ(df::reverse_state, 1);
    EXPECT_EQ(df::catapult_count, 0);
}

}  // namespace
