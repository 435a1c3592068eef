// SPDX-License-Identifier: GPL-2.0-or-later
// The living map: column triggers and their emplacements, craters, the
// ground that caves in around them, secondary explosions and the gun
// sight's ray. Each test starts from a zeroed image and a 64-column map of
// sky (tile 0, the blank tile) with columns of ground put in by the test.
#include <gtest/gtest.h>

#include <cstring>

#include "dseg_fields.h"
#include "exit_capture.h"
#include "host.h"
#include "level.h"
#include "level_mission.h"
#include "map_reset.h"
#include "platform.h"
#include "temp_dir.h"

namespace {

constexpr int MAP_W = 64;

// Tiles of the test map and their attributes: page 0, debris (page 1),
// hardness (page 2), flags (page 3).
enum Tile { SKY = 0, EARTH = 1, HOLE = 2, RUNWAY = 3, BROKEN_RUNWAY = 4, EMPLACEMENT = 5, ROCK = 9 };

class MapTriggers : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_image_and_map(MAP_W);
        df::blank_tile = SKY;
        df::rand_seed = 12345;
        df::burning_crater_count = 6;   // no fire: a crater draws nothing unless a test wants it
        Map_DamageCarryReset();
        attrs(EARTH, 150, HOLE, 5, 0);
        attrs(HOLE, 150, HOLE, 0, 0);
        attrs(RUNWAY, ATTR_RUNWAY, BROKEN_RUNWAY, 2, 0);
        attrs(BROKEN_RUNWAY, 150, BROKEN_RUNWAY, 0, 0);
        attrs(ROCK, 150, ROCK, 250, 0);
    }

    static void attrs(int tile, int a0, int debris, int hardness, int flags)
    {
        g_MapVal[tile] = static_cast<uint8_t>(a0);
        g_MapVal[256 + tile] = static_cast<uint8_t>(debris);
        g_MapVal[512 + tile] = static_cast<uint8_t>(hardness);
        g_MapVal[768 + tile] = static_cast<uint8_t>(flags);
    }
    // Column `col` is `tile` from row `top` down to the bottom; its ground row is top.
    static void column(int col, int top, int tile = EARTH)
    {
        for (int r = top; r < MAP_ROWS; ++r) Map_SetTile(col, r, tile);
        g_MapVal[MAP_VAL_GROUND + col] = static_cast<uint8_t>(top);
    }
    static int ground(int col) { return g_MapVal[MAP_VAL_GROUND + col]; }
    static int score() { return df::player_scores[0]; }
    // World point of the middle of a cell, as an explosion gives it.
    static void crater(int col, int row, int power) { Map_CraterAt(16 * col, 16 * row - 8, power); }
    static uint32_t seed_after(uint32_t seed, int draws)
    {
        for (int i = 0; i < draws; ++i) seed = seed * 1103515245u + 12345u;
        return seed;
    }
    // The first seed from which Rand(n) gives `want`.
    static uint32_t seed_giving(int n, int want)
    {
        for (uint32_t s = 1;; ++s) {
            df::rand_seed = s;
            if (Rand(n) == want) return s;
        }
    }
};

struct Emplaced {
    int col, row, saved, restore_col, restore_row;
};

Emplaced emplaced(int attr)
{
    switch (attr) {
    case 131: return {df::flak_col, df::flak_row, df::flak_restore_tile, df::flak_restore_col, df::flak_restore_row};
    case 132: return {df::sam_col, df::sam_row, df::sam_restore_tile, df::sam_restore_col, df::sam_restore_row};
    default: return {df::gun_col, df::gun_row, df::gun_restore_tile, df::gun_restore_col, df::gun_restore_row};
    }
}

}  // namespace

// --- column triggers ------------------------------------------------------------

// A trigger byte below 128 is a row of the player's column; from 128 up it
// points (byte - 160) columns away, where that column's own byte is the row.
// The cell's tile goes while the emplacement stands and comes back at the
// next trigger.
TEST_F(MapTriggers, EachEmplacementTakesItsCellUntilTheNextTrigger)
{
    struct Case {
        int attr, player_col, byte, col, row;
    };
    const Case cases[] = {
        {131, 10, 30, 10, 30},    // flak on the player's own column
        {132, 10, 165, 15, 20},   // SAM five columns ahead
        {133, 50, 128, 18, 25},   // gun 32 columns behind
        {131, 60, 170, 63, 12},   // past the map's end: the last column
        {132, 20, 160, 20, 40},   // 160 is the player's own column
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "attr " << c.attr << " byte " << c.byte);
        SetUp();
        attrs(EMPLACEMENT, c.attr, EMPLACEMENT, 0, 0);
        Map_SetTile(c.col, c.row, EMPLACEMENT);
        g_MapMp2[c.player_col] = static_cast<uint8_t>(c.byte);
        if (c.byte >= 128) g_MapMp2[c.col] = static_cast<uint8_t>(c.row);
        df::player_col = c.player_col;
        df::column_trigger = c.byte;

        Map_TriggerColumn();
        const Emplaced e = emplaced(c.attr);
        EXPECT_EQ(e.col, c.col);
        EXPECT_EQ(e.row, c.row);
        EXPECT_EQ(e.saved, EMPLACEMENT);
        EXPECT_EQ(e.restore_col, c.col);
        EXPECT_EQ(e.restore_row, c.row);
        EXPECT_EQ(Map_GetTile(c.col, c.row), SKY);
        EXPECT_EQ(df::flame_tile, c.attr);
        EXPECT_EQ(df::trigger_offset, c.byte >= 128 ? c.byte - 160 : 0);
        EXPECT_EQ(df::trigger_cell_row, c.row);

        df::column_trigger = 0;   // any trigger puts the cell back
        Map_TriggerColumn();
        EXPECT_EQ(Map_GetTile(c.col, c.row), EMPLACEMENT);
        EXPECT_EQ(emplaced(c.attr).restore_col, 0);
    }
}

// An offset trigger whose column names a row below the map reads the
// attribute in the bottom row; the gun stands at the row named, and the
// bottom row keeps its tile.
TEST_F(MapTriggers, AnOffsetTriggerBelowTheMapPutsItsGunOffTheMap)
{
    attrs(EMPLACEMENT, 133, EMPLACEMENT, 0, 0);
    Map_SetTile(30, MAP_ROWS - 1, EMPLACEMENT);
    g_MapMp2[30] = 70;
    df::player_col = 20;
    df::column_trigger = 160 + 10;
    Map_TriggerColumn();
    EXPECT_EQ(df::gun_col, 30);
    EXPECT_EQ(df::gun_row, 70);
    EXPECT_EQ(df::gun_restore_row, 70);
    EXPECT_EQ(Map_GetTile(30, MAP_ROWS - 1), EMPLACEMENT);
}

TEST_F(MapTriggers, AlertAndMarkerCells)
{
    attrs(6, 134, 6, 0, 0);
    attrs(7, 5, 7, 0, 0);
    Map_SetTile(12, 30, 6);
    Map_SetTile(40, 22, 7);
    df::target_arrow_x = 777;
    df::locked_target = 2;
    df::player_col = 12;
    df::column_trigger = 30;
    Map_TriggerColumn();
    EXPECT_EQ(df::column_alert, 1);
    EXPECT_EQ(df::target_arrow_x, 0);
    EXPECT_EQ(df::locked_target, -1);
    EXPECT_EQ(Map_GetTile(12, 30), 6);

    df::player_col = 40;
    df::column_trigger = 22;
    Map_TriggerColumn();
    EXPECT_EQ(df::marker_x, 39 * 16);
    EXPECT_EQ(df::marker_y, 21 * 16);
    EXPECT_EQ(df::rand_seed, 12345u);   // neither cell draws for an ambush
}

// A plain cell over solid ground may become the point where an emplacement
// rises later: one chance in 13 up to mission 19, more later on.
TEST_F(MapTriggers, AnAmbushPointOverSolidGround)
{
    column(10, 31);
    df::player_col = 10;
    df::column_trigger = 30;
    const uint32_t seed = seed_giving(12, 0);
    df::rand_seed = seed;
    Map_TriggerColumn();
    df::rand_seed = seed_after(seed, 1);
    const int kind = Rand(1);
    const int timer = 40 + Rand(100);
    EXPECT_EQ(df::ambush_col, 10);
    EXPECT_EQ(df::ambush_row, 30);
    EXPECT_EQ(df::ambush_kind, kind);
    EXPECT_EQ(df::ambush_timer, timer);

    // A point already set stays; the chance is drawn all the same.
    df::ambush_col = 3;
    df::rand_seed = seed;
    Map_TriggerColumn();
    EXPECT_EQ(df::ambush_col, 3);
    EXPECT_EQ(df::rand_seed, seed_after(seed, 1));

    // Over sky there is no point.
    df::ambush_col = 0;
    df::ambush_row = 0;
    df::column_trigger = 20;
    df::rand_seed = seed;
    Map_TriggerColumn();
    EXPECT_EQ(df::ambush_col, 0);

    // After mission 30 the emplacement may also be of the third kind: a draw
    // of 0..2 instead of 0..1 (from a seed where the chance holds and the
    // wider draw gives 2).
    uint32_t wide = 1;
    for (;; ++wide) {
        df::rand_seed = wide;
        if (Rand(12) == 0 && Rand(2) == 2) break;
    }
    for (int mission : {30, 31}) {
        SCOPED_TRACE(mission);
        df::mission_number = mission;
        df::ambush_col = 0;
        df::ambush_row = 0;
        df::column_trigger = 30;
        df::rand_seed = wide;
        Map_TriggerColumn();
        df::rand_seed = seed_after(wide, 1);
        EXPECT_EQ(df::ambush_kind, mission > 30 ? 2 : Rand(1));
    }
}

// A projectile's hit looks at the column ahead of the player: the weapons of
// the last column go, the new column's trigger runs.
TEST_F(MapTriggers, TheColumnAheadOfThePlayer)
{
    attrs(EMPLACEMENT, 131, EMPLACEMENT, 0, 0);
    struct Case {
        int camera_x, col;
    };
    for (const Case c : {Case{300, 26}, Case{1000, 7}}) {   // (100 + camera + 12 + 16) / 16 mod 63
        SetUp();
        attrs(EMPLACEMENT, 131, EMPLACEMENT, 0, 0);
        Map_SetTile(c.col, 30, EMPLACEMENT);
        g_MapMp2[c.col] = 30;
        df::player_screen_x = 100;
        df::camera_x = c.camera_x;
        df::scroll_x = 12;
        df::sam_col = 7;
        df::gun_col = 8;
        Map_TriggerColumnAhead();
        EXPECT_EQ(df::player_col, c.col);
        EXPECT_EQ(df::column_trigger, 30);
        EXPECT_EQ(df::flak_col, c.col);
        EXPECT_EQ(df::sam_col, 0);
        EXPECT_EQ(df::gun_col, 0);
    }
}

// --- craters -----------------------------------------------------------------------

// A blast digs a cell when its power is at least ten times the cell's
// hardness; in the bottom row the cell above must give way as well.
TEST_F(MapTriggers, PowerAgainstHardness)
{
    struct Case {
        int row, power, tile;
    };
    const Case cases[] = {{40, 49, EARTH}, {40, 50, HOLE}, {63, 49, RUNWAY}, {63, 50, BROKEN_RUNWAY}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.row << " power " << c.power);
        SetUp();
        column(20, 40);
        if (c.row == 63) Map_SetTile(20, 63, RUNWAY);   // hardness 2 under earth of hardness 5
        crater(20, c.row, c.power);
        EXPECT_EQ(Map_GetTile(20, c.row), c.tile);
        EXPECT_EQ(df::blast_centre_x, 20);
        if (c.row == 40) {
            EXPECT_EQ(score(), c.tile == HOLE ? 5 : 0);
        }
    }
}

// Breaking a base cell costs 1000 points (never below 0), unless the gun's
// last burst hit the ground; the cell's hardness is scored first.
TEST_F(MapTriggers, ACraterInTheRunway)
{
    struct Case {
        int score, gun_hit, after, damage;
    };
    const Case cases[] = {{5000, 0, 4004, 1}, {900, 0, 0, 1}, {5000, 130, 5004, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "score " << c.score << " gun hit " << c.gun_hit);
        SetUp();
        for (int col = 10; col <= 20; ++col) {
            column(col, 51);
            Map_SetTile(col, 50, RUNWAY);
            g_MapVal[MAP_VAL_GROUND + col] = 50;
        }
        df::base_left_x = 160;
        df::base_right_x = 320;
        df::difficulty = 1;
        df::player_scores[0] = c.score;
        df::gun_hit_attr = c.gun_hit;
        crater(15, 50, 100);
        EXPECT_EQ(Map_GetTile(15, 50), BROKEN_RUNWAY);
        EXPECT_EQ(score(), c.after);
        EXPECT_EQ(df::base_damage, c.damage);
        EXPECT_EQ(df::rand_seed, 12345u);
    }
}

// A burst in the air over the runway breaks nothing and costs nothing: the
// sky's debris is the blank tile.
TEST_F(MapTriggers, AnAirBurstOverTheBaseCostsNothing)
{
    column(15, 50, RUNWAY);
    df::base_left_x = 160;
    df::base_right_x = 320;
    df::player_scores[0] = 5000;
    crater(15, 40, 2000);
    EXPECT_EQ(Map_GetTile(15, 40), SKY);
    EXPECT_EQ(score(), 5000);
    EXPECT_EQ(df::base_damage, 0);
}

// A cell that leaves the blank tile does not burn and costs the base
// nothing, but explodes, smokes and drops its debris in a secondary
// explosion as its flags say.
TEST_F(MapTriggers, ACellThatLeavesNothingStillExplodesAndSmokes)
{
    constexpr int FUEL = 6;
    attrs(FUEL, 150, SKY, 5, 0x10 | 4);
    Map_SetTile(15, 40, FUEL);
    g_MapVal[MAP_VAL_GROUND + 15] = 45;   // the cell floats above the ground: nothing caves in
    df::base_left_x = 160;
    df::base_right_x = 320;
    df::player_scores[0] = 5000;
    df::burning_crater_count = 0;
    df::rand_seed = seed_giving(10, 1);   // a fire, were one drawn
    df::crater_secondary = 1;
    crater(15, 40, 100);

    EXPECT_EQ(Map_GetTile(15, 40), SKY);
    EXPECT_EQ(score(), 5000 + 5);
    EXPECT_EQ(df::base_damage, 0);
    EXPECT_EQ(df::burning_crater_count, 0);
    ASSERT_EQ(df::secondary_explosions, 1);
    EXPECT_EQ(df::secondary_x[0], 15 * 16);
    EXPECT_EQ(df::secondary_y[0], 40 * 16);
    // The debris of the secondary explosion (the sky is not solid: from its
    // own row), then the smoke.
    ASSERT_EQ(df::particle_count, 2);
    EXPECT_EQ(df::particle_table[0], 4096 * 15 - 2048);
    EXPECT_EQ(df::particle_table[1], 40 * 4096);
    EXPECT_EQ(df::particle_table[6], 21);
    EXPECT_EQ(df::particle_table[8], 4096 * 15);
    EXPECT_EQ(df::particle_table[14], 25);
}

// The ground above a crater caves in down to the old ground row; a hard cell
// stops it; nothing caves in at or above row 12.
TEST_F(MapTriggers, TheGroundCollapsesAboveACrater)
{
    struct Case {
        int top, crater_row, rock_row;
        int fallen_top, ground, score;   // rows fallen_top up to the crater are gone
    };
    const Case cases[] = {
        // cells 30..39 fall (hardness 5 each) and the ground row becomes 39
        {30, 40, -1, 30, 39, 5 + 50},
        // the rock at 35 becomes its debris (itself) and holds 30..35
        {30, 40, 35, 36, 39, 5 + 4 * 5 + 250},
        // a crater in row 13 leaves the cells above it standing
        {5, 13, -1, 13, 5, 5},
        {5, 14, -1, 5, 13, 5 + 9 * 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "crater row " << c.crater_row << " rock " << c.rock_row);
        SetUp();
        for (int col = 19; col <= 21; ++col) column(col, c.top);
        if (c.rock_row >= 0) Map_SetTile(20, c.rock_row, ROCK);
        crater(20, c.crater_row, 1000);

        EXPECT_EQ(Map_GetTile(20, c.crater_row), HOLE);
        for (int r = c.top; r < c.crater_row; ++r) {
            const int want = r >= c.fallen_top ? SKY : (r == c.rock_row ? ROCK : EARTH);
            EXPECT_EQ(Map_GetTile(20, r), want) << "row " << r;
        }
        EXPECT_EQ(ground(20), c.ground);
        EXPECT_EQ(score(), c.score);
        for (int col : {19, 21}) {
            EXPECT_EQ(Map_GetTile(col, c.top), EARTH);
            EXPECT_EQ(ground(col), c.top);
        }
        EXPECT_EQ(df::spread_left_row, 0);
        EXPECT_EQ(df::radar_own_y, 0);
    }
}

// Beside a cave the collapse spreads sideways through cells that are
// already debris, taking each column down to its old ground row.
TEST_F(MapTriggers, TheCollapseSpreadsIntoACave)
{
    for (int col = 17; col <= 21; ++col) column(col, 30);
    Map_SetTile(19, 39, SKY);    // the cave beside the crater
    Map_SetTile(19, 40, HOLE);   // and a crater already dug next to it
    crater(20, 40, 1000);

    for (int r = 30; r <= 39; ++r) {
        EXPECT_EQ(Map_GetTile(20, r), SKY) << "row " << r;
        EXPECT_EQ(Map_GetTile(19, r), SKY) << "row " << r;
        EXPECT_EQ(Map_GetTile(18, r), EARTH) << "row " << r;
    }
    EXPECT_EQ(Map_GetTile(19, 40), HOLE);
    EXPECT_EQ(Map_GetTile(18, 40), EARTH);
    EXPECT_EQ(ground(20), 40);
    EXPECT_EQ(ground(19), 40);
    EXPECT_EQ(ground(18), 30);
    EXPECT_EQ(score(), 5 + 50 + 0 + 45);
    EXPECT_EQ(df::spread_left_row, 0);
}

// Fire, falling debris, smoke and secondary explosions of a broken cell.
TEST_F(MapTriggers, WhatABrokenCellLeavesBehind)
{
    attrs(EARTH, 150, HOLE, 5, 0x10 | 4);
    column(20, 41);
    Map_SetTile(20, 40, EARTH);
    df::burning_crater_count = 0;
    const uint32_t seed = seed_giving(10, 1);
    df::rand_seed = seed;
    crater(20, 40, 100);

    df::rand_seed = seed_after(seed, 1);
    EXPECT_EQ(df::burning_crater_count, 1);
    EXPECT_EQ(df::burning_crater_x[0], 16 * 20 - 8);
    EXPECT_EQ(df::burning_crater_y[0], 16 * 40 - 8);
    EXPECT_EQ(df::burning_crater_strength[0], 4 + Rand(20));
    EXPECT_EQ(df::secondary_explosions, 1);
    EXPECT_EQ(df::secondary_x[0], 320);
    EXPECT_EQ(df::secondary_y[0], 640);
    EXPECT_EQ(df::secondary_strength[0], 2000);
    // The falling debris (the hole is solid, so it starts a row higher) and the smoke.
    ASSERT_EQ(df::particle_count, 2);
    EXPECT_EQ(df::particle_table[0], 4096 * 20 - 2048);
    EXPECT_EQ(df::particle_table[1], 39 * 4096);
    EXPECT_EQ(df::particle_table[6], 21);
    EXPECT_EQ(df::particle_table[8], 4096 * 20);
    EXPECT_EQ(df::particle_table[9], 4096 * 40);
    EXPECT_EQ(df::particle_table[14], 25);
}

TEST_F(MapTriggers, SecondaryExplosionsGoOffWhereTheyWereQueued)
{
    column(30, 40);
    df::secondary_explosions = 1;
    df::secondary_x[0] = 30 * 16;
    df::secondary_y[0] = 40 * 16 - 8;
    df::secondary_strength[0] = 2000;
    Map_SecondaryExplosions();
    EXPECT_EQ(df::blast_w, 2000);
    EXPECT_EQ(Map_GetTile(30, 40), HOLE);
}

// On uneven ground the spread goes on into a column of debris only where
// that column's ground row is not below the crater's row.
TEST_F(MapTriggers, TheSpreadStopsAtLowerGround)
{
    struct Case {
        int ground18;
        int score, ground_after;
    };
    const Case cases[] = {
        {30, 5 + 50 + 0 + 45 + 50, 40},   // level: column 18 falls in as well
        {41, 5 + 50 + 0 + 45, 41},        // its ground lies below row 40: the spread stops at 19
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ground18);
        SetUp();
        for (int col = 17; col <= 21; ++col) column(col, col == 18 ? c.ground18 : 30);
        Map_SetTile(19, 39, SKY);
        Map_SetTile(19, 40, HOLE);
        Map_SetTile(18, 40, HOLE);
        crater(20, 40, 1000);
        EXPECT_EQ(score(), c.score);
        EXPECT_EQ(ground(18), c.ground_after);
        EXPECT_EQ(ground(19), 40);
        EXPECT_EQ(ground(17), 30);
    }
}

// --- the gun sight's ray ---------------------------------------------------------

TEST_F(MapTriggers, TheRayFindsTheGroundOrGivesUpAfterFortySteps)
{
    column(10, 30);
    column(MAP_W - 1, 30);
    struct Case {
        int x, y, dx, dy, attr, hit_x, hit_y;
    };
    const Case cases[] = {
        {170, 500, 0, 0, 150, 170, 500},        // inside the ground: at once
        {170, 478, 0, 0, 150, 170, 480},        // sinks 1/8 pixel a step: 16 steps
        {4, 480, -8192, 0, 150, 1023, 480},     // left past column 0 to the map's end: 5 steps
        {170, 100, 0, 0, 0, -1, -1},            // 40 steps of 1/8 pixel reach nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.x << "," << c.y);
        df::ray_hit_x = -1;
        df::ray_hit_y = -1;
        EXPECT_EQ(Ray_Trace(c.x, c.y, c.dx, c.dy), c.attr);
        EXPECT_EQ(Ray_HitX(), c.hit_x);
        EXPECT_EQ(Ray_HitY(), c.hit_y);
    }
}

// --- the long-range gun's emplacement ---------------------------------------------

// Mission word 19 gives the gun's letter (thousands) and left column; word
// 28 the top row. The block's columns have their ground at its top at most.
TEST_F(MapTriggers, TheLongRangeGunIsStampedIntoTheMap)
{
    TempDir game;
    std::memcpy(df::gun_stamp_name.str(), "GUNB", 4);
    std::memcpy(df::gun_stamp_name_tail.str(), "LK", 2);
    df::mission_folder.set("MISC/");
    df::mission_words[19] = 2012;
    df::mission_words[28] = 20;
    game.write("MISC/GUNBLKC", std::vector<uint8_t>{0, 3, 0, 2, 7, 8, 9, 10, 11, 12});
    game.write("MISC/GUNBLKD", std::vector<uint8_t>{0, 3, 0, 3, 7, 8, 9, 10, 11, 12});
    column(12, 30);
    column(13, 10);
    ASSERT_TRUE(host_init(game.path().c_str(), 1, false, false));
    Map_StampBertha();
    host_shutdown();

    EXPECT_EQ(df::column_trigger, 2);
    EXPECT_EQ(df::gun_stamp_left, 12);
    EXPECT_EQ(df::gun_stamp_top, 20);
    EXPECT_EQ(df::gun_stamp_width, 3);
    EXPECT_EQ(df::gun_stamp_height, 2);
    EXPECT_EQ(df::gun_delay, 600);
    for (int r = 0; r < 2; ++r)
        for (int k = 0; k < 3; ++k) EXPECT_EQ(Map_GetTile(12 + k, 20 + r), 7 + 3 * r + k);
    EXPECT_EQ(ground(12), 20);
    EXPECT_EQ(ground(13), 10);
    EXPECT_EQ(ground(14), 0);

    // A block that claims more tiles than its file holds stops the game.
    df::mission_words[19] = 3012;
    const ExitResult r = capture_exit([&] {
        host_init(game.path().c_str(), 1, false, false);
        Map_StampBertha();
    });
    EXPECT_EQ(r.status, 6);
    EXPECT_NE(r.err.find("GUNBLKD: gun block larger than its file (the original would read past it)"), std::string::npos)
        << r.err;
}
