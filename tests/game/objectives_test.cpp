// SPDX-License-Identifier: GPL-2.0-or-later
// Objectives and mission completion: one synthetic mission per kind of
// objective, met and landed on (won) or left open (no result), the hand-over
// to the carrier deck, the camera and the reconnaissance overview.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "dseg_fields.h"
#include "frame.h"
#include "hud.h"
#include "level.h"
#include "level_mission.h"
#include "mission_game.h"
#include "temp_dir.h"
#include "video.h"

namespace {

constexpr int k_width = 40;   // map columns
constexpr int k_ground = 50;  // ground row of every column
constexpr int k_row = 55;     // a row below the ground where targets lie

// Tiles of the synthetic map and their attributes (page 0).
constexpr int k_tile_hit = 5;    // attribute 2
constexpr int k_tile_wreck = 6;  // attribute 160
constexpr int k_tile_target = 7; // attribute 77: a target of the 5000 kind

std::vector<std::string> g_calls;
bool record(const char* routine)
{
    g_calls.emplace_back(routine);
    return false;
}

class Objectives : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::memset(g_dseg, 0, sizeof g_dseg);
        if (!g_MapGrid) Mem_AllocMapBuffers();
        Map_AllocValMp2();
        std::memset(g_MapGrid, 0, MAP_GRID_SIZE);
        std::memset(g_MapVal, 0, MAP_VAL_SIZE);
        std::memset(g_MapMp2, 0, MAP_MP2_SIZE);
        g_MapGrid[0] = 0;
        g_MapGrid[1] = k_width;
        df::map_width = k_width;
        for (int x = 0; x < k_width; ++x) {
            g_MapVal[MAP_VAL_GROUND + x] = k_ground;
            g_MapVal[MAP_VAL_GROUND_FIRST + x] = k_ground;
        }
        g_MapVal[k_tile_hit] = 2;
        g_MapVal[k_tile_wreck] = 160;
        g_MapVal[k_tile_target] = 77;
        std::strcpy(df::message_texts.slot(18), "OBJECTIVES MET");
        std::strcpy(df::message_texts.slot(58), "OBJECTIVES MET, CARGO LOST");
        df::photo_column = 0;  // no photograph
        df::objective_stage = 0;     // objective stage: the pick-up car brings result 2 later
        df::mission_score = 4321;
        // Stopped on the runway between x 100 and 400.
        df::base_left_x = 100;
        df::base_right_x = 400;
        df::camera_x = 50;
        df::player_screen_x = 150;
        g_calls.clear();
        Frame_SetCallHook(record);
    }
    void TearDown() override { Frame_SetCallHook(nullptr); }

    static void word(int k, int v) { df::mission_words[k] = static_cast<uint16_t>(v); }
    static void put(int x, int tile) { Map_SetTile(x, k_row, tile); }
    static bool announced(const char* text) { return df::message_count == 1 && std::string(df::hud_message_texts[0]) == text; }
    static bool called(const char* routine)
    {
        for (const auto& c : g_calls)
            if (c == routine) return true;
        return false;
    }
};

// One synthetic mission per objective kind, met and not met. Stopping on the
// base runs the check; a met mission gets mission_result 1, the message and
// the pick-up car at the base's right end (the car ends it accomplished).
struct Mission {
    const char* name;
    void (*setup)();
    bool met;
};

void column_range(bool both)
{
    df::mission_words[3] = 10;
    df::mission_words[4] = 12;
    df::mission_words[7] = 2;
    Map_SetTile(10, k_row, k_tile_hit);
    if (both) Map_SetTile(12, k_row, k_tile_wreck);
}

// Three targets of attribute 77 asked for; the briefing found `in_map` of them.
void attribute_targets(int in_map)
{
    df::mission_words[3] = 5077;
    df::mission_words[4] = 1;
    df::mission_words[7] = 3;
    df::ground_target_count = in_map;
}

const Mission k_missions[] = {
    {"column range, both targets hit", [] { column_range(true); }, true},
    {"column range, one of two hit", [] { column_range(false); }, false},
    {"column range, a hit above the ground does not count",
     [] {
         column_range(false);
         Map_SetTile(11, k_ground - 3, k_tile_hit);
     },
     false},
    {"column range, a dug column counts in both passes",
     [] {
         column_range(false);
         Map_SetTile(10, k_row, 0);
         g_MapVal[MAP_VAL_GROUND + 11] = k_ground + 2;
     },
     true},
    {"attribute targets, all destroyed", [] { attribute_targets(3); }, true},
    {"attribute targets, one standing",
     [] {
         attribute_targets(3);
         Map_SetTile(20, k_row, k_tile_target);
     },
     false},
    {"attribute targets, fewer in the map than asked: met at once",
     [] {
         attribute_targets(2);
         Map_SetTile(20, k_row, k_tile_target);
         Map_SetTile(25, k_row, k_tile_target);
     },
     true},
    {"escort, every vehicle arrived",
     [] {
         df::escort_mission = 1;
         df::convoy_lost = 0;
     },
     true},
    {"escort, two vehicles still to arrive",
     [] {
         df::escort_mission = 1;
         df::convoy_lost = 2;
     },
     false},
    {"column to clear, wrecked",
     [] {
         df::mission_words[20] = 15;
         df::mission_words[21] = 3;
         Map_SetTile(15, 10, k_tile_hit);
         Map_SetTile(15, 30, k_tile_wreck);
     },
     true},
    {"column to clear, not wrecked",
     [] {
         df::mission_words[20] = 15;
         df::mission_words[21] = 3;
         Map_SetTile(15, 10, k_tile_hit);
     },
     false},
    {"a word that the mask does not count",
     [] {
         df::mission_words[13] = 9;
         df::flight_pairs[2 * 13] = 1;
     },
     true},
    {"an agent drop keeps the targets open",
     [] {
         column_range(true);
         df::agent_drop_active = 1;
     },
     false},
};

TEST_F(Objectives, EachKindIsWonWhenMetAndLandedOnAndStaysOpenOtherwise)
{
    for (const Mission& m : k_missions) {
        SetUp();
        m.setup();
        Mission_CheckComplete();
        EXPECT_EQ(df::landing_hold, 1) << m.name;
        if (m.met) {
            EXPECT_EQ(df::mission_result, 1) << m.name;
            EXPECT_TRUE(announced("OBJECTIVES MET")) << m.name;
            EXPECT_EQ(df::aero_score, 4321) << m.name;
            EXPECT_EQ(df::pickup_car_x, 400) << m.name;
            for (int k = 0; k < 22; ++k) {
                if (df::flight_pairs[2 * k] == 0) {
                    EXPECT_EQ(df::mission_words[k], 0) << m.name << " word " << k;
                }
            }
        } else {
            EXPECT_EQ(df::mission_result, 0) << m.name;
            EXPECT_EQ(df::message_count, 0) << m.name;
            EXPECT_EQ(df::pickup_car_x, 0) << m.name;
        }
    }
}

TEST_F(Objectives, TargetCountsOfTheLastCheckAreKept)
{
    column_range(false);
    g_MapVal[MAP_VAL_GROUND + 12] = k_ground + 1;  // dug: once per pass
    Mission_CheckObjectives();
    EXPECT_EQ(df::targets_destroyed, 3);
    EXPECT_EQ(df::mission_words[3], 0);

    SetUp();
    word(3, 5077);
    word(4, 2);  // attributes 77 and 78
    word(7, 4);
    df::ground_target_count = 5;
    g_MapVal[8] = 78;
    Map_SetTile(1, k_row, k_tile_target);  // columns 0 and 1 are never counted as standing
    Map_SetTile(20, k_row, k_tile_target);
    Map_SetTile(30, k_row, 8);
    Mission_CheckObjectives();
    EXPECT_EQ(df::photo_counter, 2);
    EXPECT_EQ(df::targets_destroyed, 3);
    EXPECT_EQ(df::mission_words[7], 4);
    EXPECT_EQ(df::mission_result, 0);
}

TEST_F(Objectives, EscortCountGoesBackToTheConvoyAndCargoLossPicksTheMessage)
{
    df::escort_mission = 1;
    df::convoy_lost = 3;
    Mission_CheckObjectives();
    EXPECT_EQ(df::convoy_lost, 3);
    EXPECT_EQ(df::mission_words[6], 0);
    EXPECT_EQ(df::mission_result, 0);

    SetUp();
    df::cargo_lost = 1;
    df::objective_stage = 1;
    Mission_CheckObjectives();
    EXPECT_EQ(df::mission_result, 2);
    EXPECT_TRUE(announced("OBJECTIVES MET, CARGO LOST"));
}

TEST_F(Objectives, AeroTargetBonusFallsOffTowardTheSides)
{
    struct Case {
        int column_offset;
        int bonus;
    };
    // Word 3 is read anew for each column: once it is cleared, the columns 0..10
    // are tested, so a hit at the first column counts again as the last.
    for (const Case& c : {Case{5, 10000}, Case{4, 7500}, Case{8, 2500}, Case{9, 0}, Case{10, -2500}, Case{0, -5000}}) {
        SetUp();
        df::game_mode = 3;
        word(3, 10);
        word(4, 7);
        Map_SetTile(10 + c.column_offset, 2, k_tile_wreck);
        Mission_CheckObjectives();
        EXPECT_EQ(df::aero_bonus, c.bonus) << c.column_offset;
        EXPECT_EQ(df::mission_words[3], 0);
        EXPECT_EQ(df::mission_result, 1) << c.column_offset;
    }
}

TEST_F(Objectives, TheCheckRunsOnlyStoppedOnTheBaseOnceUntilTheHoldIsCleared)
{
    struct Case {
        const char* name;
        void (*setup)();
    };
    const Case not_checked[] = {
        {"rolling", [] { df::player_speed = 0.5f; }},
        {"drifting", [] { df::player_vx = 1; }},
        {"left of the base", [] { df::camera_x = -50; }},
        {"on the base's right end", [] { df::player_screen_x = 350; }},
        {"result already given", [] { df::mission_result = 3; }},
        {"hold from an earlier check", [] { df::landing_hold = 1; }},
        {"crashed", [] { df::crashed = 1; }},
    };
    for (const Case& c : not_checked) {
        SetUp();
        c.setup();
        const int hold = df::landing_hold, result = df::mission_result;
        Mission_CheckComplete();
        EXPECT_EQ(df::landing_hold, hold) << c.name;
        EXPECT_EQ(df::mission_result, result) << c.name;
        EXPECT_EQ(df::message_count, 0) << c.name;
    }

    // A -0.0 speed is not "stopped": the DOS program compared the bits.
    SetUp();
    df::player_speed = -0.0f;
    Mission_CheckComplete();
    EXPECT_EQ(df::landing_hold, 0);

    // Open objective: the next frame on the base does not check again.
    SetUp();
    column_range(false);
    Mission_CheckComplete();
    Map_SetTile(12, k_row, k_tile_wreck);
    Mission_CheckComplete();
    EXPECT_EQ(df::mission_result, 0);
    df::landing_hold = 0;  // taken off and landed again
    Mission_CheckComplete();
    EXPECT_EQ(df::mission_result, 1);
}

TEST_F(Objectives, PhotographsAreShownAfterTheCheckOutsideTheAeroContest)
{
    df::photo_column = 33;
    df::menu_word_65968 = 7;
    df::photo_count = 2;
    Mission_CheckComplete();
    EXPECT_TRUE(called("Mission_CompleteScreen"));
    EXPECT_EQ(df::photo_column, 0);
    EXPECT_EQ(df::photo_count, 0);
    EXPECT_EQ(df::menu_word_65968, 0);

    SetUp();
    df::game_mode = 3;
    df::photo_count = 1;
    Mission_CheckComplete();
    EXPECT_FALSE(called("Mission_CompleteScreen"));
    EXPECT_EQ(df::photo_count, 1);
}

TEST_F(Objectives, CarrierDeckHandOverAndArrester)
{
    // Stopped off the base during a catapult boost: straight to the deck.
    df::camera_x = 1000;
    df::boost_frames = 5;
    df::player_dir_half = 0;
    df::tile_behind = 1;
    Mission_CheckComplete();
    EXPECT_EQ(g_calls, std::vector<std::string>{"Carrier_Update"});
    EXPECT_EQ(df::player_dir, 0);  // returned before the level-up

    // Stopped anywhere else: the level-up on attribute 1, then the deck.
    SetUp();
    df::camera_x = 1000;
    df::player_dir_half = -1;
    df::tile_behind = 1;
    Mission_CheckComplete();
    EXPECT_EQ(g_calls, std::vector<std::string>{"Carrier_Update"});
    EXPECT_EQ(df::player_dir, 4);
    EXPECT_EQ(df::player_dir_half, 2);

    // Rolling with the hook down over the wire: the arrest starts once.
    struct Case {
        int tile;
        int dir_half;
        int running;
        int frames;
    };
    for (const Case& c : {Case{254, 7, 0, 7}, Case{254, 8, 0, 0}, Case{253, 2, 0, 0}, Case{254, 2, 3, 3}}) {
        SetUp();
        df::player_speed = 2.0f;
        df::throttle = 6;
        df::hook_down = 1;
        df::ground_tile_below = c.tile;
        df::player_dir_half = c.dir_half;
        df::arrester_frames = c.running;
        Mission_CheckComplete();
        EXPECT_EQ(df::arrester_frames, c.frames) << c.tile << " " << c.dir_half;
        EXPECT_EQ(df::throttle, c.frames == 7 ? 0 : 6);
        EXPECT_TRUE(g_calls.empty());
    }
}

TEST_F(Objectives, OnlyACameraTakesThePhotograph)
{
    struct Case {
        int kind0, kind1, column;
    };
    for (const Case& c : {Case{4, 1, 23}, Case{2, 4, 23}, Case{3, 5, 0}}) {
        SetUp();
        df::rack_weapon[0] = 2;
        df::rack_weapon[1] = 3;
        df::weapon_numbers[12] = c.kind0;
        df::weapon_numbers[18] = c.kind1;
        df::player_col = 23;
        Recon_PhotoCheck();
        EXPECT_EQ(df::photo_column, c.column) << c.kind0 << " " << c.kind1;
    }
}

// The byte drawn at (x, y) of the virtual screen from address 0.
int pixel(int x, int y) { return vram[y * VGA_LINE_ADDRESSES * 4 + x]; }

TEST_F(Objectives, OverviewMapDrawsEachTileAsFourByFourBlock)
{
    std::vector<uint8_t> tiles(2 * 256);
    for (int i = 0; i < 16; ++i) {
        tiles[i] = static_cast<uint8_t>(100 + i);
        tiles[256 + i] = static_cast<uint8_t>(200 + i);
    }
    uint8_t* saved[3] = {g_TilePtrs[0], g_TilePtrs[1], g_TilePtrs[2]};
    g_TilePtrs[0] = nullptr;  // a tile without data draws colour 0
    g_TilePtrs[1] = tiles.data();
    g_TilePtrs[2] = tiles.data() + 256;
    std::memset(vram, 0xEE, VRAM_SIZE);
    Map_SetTile(3, 21, 1);
    Map_SetTile(4, 21, 2);
    Level_DrawOverviewMap(2, 20);
    g_TilePtrs[0] = saved[0];
    g_TilePtrs[1] = saved[1];
    g_TilePtrs[2] = saved[2];

    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            EXPECT_EQ(pixel(4 + c, 104 + r), 100 + c + 4 * r);  // column 3, row 21
            EXPECT_EQ(pixel(8 + c, 104 + r), 200 + c + 4 * r);  // column 4, row 21
            EXPECT_EQ(pixel(4 + c, 100 + r), 0);
        }
    EXPECT_EQ(pixel(319, 275), 0);     // last block drawn
    EXPECT_EQ(pixel(0, 276), 0xEE);    // nothing below 44 rows
    EXPECT_EQ(pixel(0, 99), 0xEE);     // nor above
}

}  // namespace

// --- the synthetic game, flown through the real frame ----------------------------

namespace {

// Frames standing on the runway after the real set-up of the first campaign mission.
void stand_on_the_runway(const MissionGame& missions, void (*after_setup)() = nullptr)
{
    TempDir game;
    write_mission_game(game, missions);
    ASSERT_TRUE(start_mission_in_process(game));
    // The synthetic runway is ten tiles long, and the aircraft starts 160
    // pixels from its right end: on its left end, which is not yet "on the
    // base". Two tiles further right it is.
    df::camera_x += 32;
    df::prev_camera_x += 32;
    if (after_setup) after_setup();
    for (int n = 0; n < 5; ++n) ASSERT_TRUE(Mission_Frame());
    stop_mission_in_process();
}

}  // namespace

TEST(ObjectivesOnTheMap, AMissionWithoutObjectivesIsCompleteOnTheRunway)
{
    stand_on_the_runway(MissionGame());
    EXPECT_EQ(df::mission_result, 1);
    // The pick-up car was put at the base's right end and has set out from
    // there towards the aircraft, keeping 32 pixels inside the end.
    EXPECT_LE(df::pickup_car_x, df::base_right_x - 32);
    EXPECT_GT(df::pickup_car_x, df::camera_x + df::player_screen_x);
    EXPECT_EQ(df::landing_hold, 1);
    ASSERT_GE(df::message_count, 1);
    EXPECT_STREQ(df::hud_message_texts[df::message_count - 1], df::message_texts[18]);
}

TEST(ObjectivesOnTheMap, ATargetStillStandingKeepsTheMissionOpen)
{
    MissionGame missions;
    missions.campaign[0].words[3] = 10;  // an empty column range (10 .. 9):
    missions.campaign[0].words[4] = 9;   // nothing can be hit there
    missions.campaign[0].words[7] = 1;
    // The synthetic flight tables leave word 7 out of the objectives; this
    // mission counts it.
    stand_on_the_runway(missions, [] { df::flight_pairs[2 * 7] = 0; });
    EXPECT_EQ(df::landing_hold, 1);
    EXPECT_EQ(df::targets_destroyed, 0);
    EXPECT_EQ(df::mission_words[7], 1);
    EXPECT_EQ(df::mission_result, 0);
    EXPECT_EQ(df::pickup_car_x, 0);
}
