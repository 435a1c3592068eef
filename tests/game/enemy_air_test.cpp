// SPDX-License-Identifier: GPL-2.0-or-later
// Enemy aircraft: spawning, flight, the deciding aircraft's attacks, crashes,
// kills and respawns, the lock marker and the attack warnings.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include <algorithm>

#include "dseg_fields.h"
#include "enemies.h"
#include "level.h"
#include "platform.h"
#include "video.h"
#include "weapons.h"

namespace {

constexpr int MAP_W = 200;        // 3200 pixels round
constexpr int PLAYER_X = 1150, PLAYER_Y = 200;

// Direction tables: heading 0 flies left, 4 up, 8 right, 12 down.
constexpr int k_cos8[16] = {-8, -7, -6, -3, 0, 3, 6, 7, 8, 7, 6, 3, 0, -3, -6, -7};
constexpr int k_sin6[16] = {0, -2, -4, -6, -6, -6, -4, -2, 0, 2, 4, 6, 6, 6, 4, 2};

// Weapon id 20 + t is a weapon of type t.
int weapon_of(int type) { return 20 + type; }

// An empty map MAP_W columns wide with its ground at the bottom row.
void open_sky()
{
    if (!g_MapBuf) Mem_AllocMapBuffers();
    if (!g_MapVal) Map_AllocValMp2();
    std::fill_n(g_MapGrid, MAP_GRID_SIZE, uint8_t{0});
    std::fill_n(g_MapVal, MAP_VAL_SIZE, uint8_t{0});
    g_MapGrid[1] = MAP_W;
    df::map_width = MAP_W;
    std::fill_n(g_MapVal + MAP_VAL_GROUND, MAP_W, uint8_t{MAP_ROWS - 1});
}

class EnemyAir : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::memset(g_dseg, 0, sizeof g_dseg);
        std::memset(g_SpriteTab, 0, sizeof g_SpriteTab);
        open_sky();
        for (int h = 0; h < 16; ++h) {
            df::dir_cos8[h] = k_cos8[h];
            df::dir_sin6[h] = k_sin6[h];
            df::dir16_dx_table[h] = k_cos8[h];
            df::dir16_dy_table[h] = k_sin6[h] / 2;
            df::steer_turn[8 * h] = h;  // every steering choice keeps the heading
        }
        df::air_turn_skill = 10;        // always steers, never jinks
        df::patrol_dx = -1;       // patrol direction
        df::patrol_dy = -1;
        for (int t = 0; t <= 12; ++t) {
            const int w = weapon_of(t);
            df::weapon_numbers[6 * w] = t;
            for (int k = 1; k <= 5; ++k) df::weapon_numbers[6 * w + k] = 10 * t + k;
            df::weapon_blast_w[w] = 100;
        }
        df::camera_x = PLAYER_X - 150;
        df::camera_y = PLAYER_Y - 100;
        df::player_screen_x = 150;
        df::player_screen_y = 100;
        df::locked_target = -1;
        df::lock_prev = -1;   // as the frame leaves it when nothing was locked
        df::follow_target = -1;
        df::rand_seed = 4242;
        unsetenv("RZ_SFX_TRACE");
    }
    void TearDown() override { unsetenv("RZ_SFX_TRACE"); }

    static void place(int i, int x, int y, int heading, int speed)
    {
        df::air_x[i] = x;
        df::air_y[i] = y;
        df::air_heading[i] = heading;
        df::air_speed[i] = speed;
        df::air_climb[i] = 4;
    }
    static uint32_t seed_after(uint32_t seed, int draws)
    {
        for (int i = 0; i < draws; ++i) seed = seed * 1103515245u + 12345u;
        return seed;
    }
    static int queued(int k, int field) { return df::sprite_queue[5 * k + field]; }
    static bool queued_sprite(int number)
    {
        for (int k = 0; k < df::sprite_queue_count; ++k)
            if (queued(k, 4) == number) return true;
        return false;
    }
};

// --- spawning ---------------------------------------------------------------

TEST_F(EnemyAir, IncomingFlightEntersByTheEntryRule)
{
    // With the entry column far right of the map's end the start stays at the
    // last column after four draws; near the middle the aircraft comes in
    // around it, placed by the seventh and eighth draws.
    const struct {
        int word11, draws;
    } cases[] = {{300, 4}, {100, 8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word11);
        SetUp();
        df::mission_words[8] = 3;
        df::mission_words[11] = static_cast<uint16_t>(c.word11);
        df::enemy_missile_load = 2;
        df::enemy_bomb_load = 5;
        df::air_damage[0] = 4;
        df::bombers_to_spawn = 1;
        const uint32_t seed = df::rand_seed;
        EnemyBomber_Spawn();
        int expected = (MAP_W - 1) * 16;
        if (c.draws == 8) {
            df::rand_seed = seed_after(seed, 6);
            const int r7 = Rand(600);
            expected = r7 + c.word11 * 16 - Rand(600);
        }
        EXPECT_EQ(df::rand_seed, seed_after(seed, c.draws));
        EXPECT_EQ(df::air_x[0], expected);
        EXPECT_EQ(df::air_y[0], -800);
        EXPECT_EQ(df::mission_words[8], 2);
        EXPECT_EQ(df::enemy_air_active, 1);
        EXPECT_EQ(df::bombers_to_spawn, 0);
        EXPECT_EQ(df::air_damage[0], 0);
        EXPECT_EQ(df::air_climb[0], 4);
        EXPECT_EQ(df::air_missiles[0], 2);
        EXPECT_EQ(df::air_bombs[0], 5);
    }
}

TEST_F(EnemyAir, SpawnPlacesPadAircraftEscortsOrNobody)
{
    const struct {
        const char* what;
        int pad_col, pad_attr, kills, game_mode, raid;
        int active, x, y, base;
    } cases[] = {
        // Parked on the pad: lowered until its wheels stand on the pad's
        // attribute, or to the bottom rows when there is none.
        {"pad found", 50, 129, 0, 0, 0, 2, 46 * 16, 40 * 16 - 3 - 20, 129},
        {"no pad tile", 50, 0, 0, 0, 0, 2, 46 * 16, 993 - 20, 129},
        // Enough kills over this map (or training): the pad stays empty.
        {"pad exhausted", 50, 129, 5, 0, 0, 0, 0, 0, 0},
        {"training", 50, 129, 0, 1, 0, 0, 0, 0, 0},
        // The raid bomber brings one escort.
        {"escort", 0, 0, 0, 0, 1, 1, 700 + 64, -1400, 0},
        // The aero contest has no enemies.
        {"aero contest", 50, 129, 0, 3, 0, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        df::enemy_pad_col = c.pad_col;
        df::enemy_pad_row = 40;
        g_MapVal[0] = static_cast<uint8_t>(c.pad_attr);
        df::map_kills = c.kills;
        df::game_mode = c.game_mode;
        df::raid_active = c.raid;
        df::raid_x = 700;
        df::raid_y = -1400;
        std::strcpy(df::message_texts.slot(54), "PAD");
        df::bombers_to_spawn = 2;
        EnemyBomber_Spawn();
        EXPECT_EQ(df::enemy_air_active, c.active);
        EXPECT_EQ(df::bombers_to_spawn, 0);
        for (int i = 0; i < c.active; ++i) {
            EXPECT_EQ(df::air_x[i], c.x);
            EXPECT_EQ(df::air_y[i], c.y);
            EXPECT_EQ(df::air_sprite_base[i], c.base);
        }
        if (c.pad_col && c.active) {
            EXPECT_STREQ(df::hud_message_texts[0], "PAD");
            EXPECT_EQ(df::message_count, 1);  // only for the first slot
        }
        if (c.raid) {
            EXPECT_EQ(df::escort_placed, 1);
        }
    }
}

TEST_F(EnemyAir, ARequestBeyondFiveFillsOnlyTheFiveSlots)
{
    df::mission_words[8] = 9;
    df::mission_words[11] = 100;
    df::bombers_to_spawn = 9;
    df::air_y[0] = 0;
    EnemyBomber_Spawn();
    EXPECT_EQ(df::enemy_air_active, 5);
    EXPECT_EQ(df::mission_words[8], 4);
    // The word after the last x slot is the first y: an aircraft's y, not a sixth x.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(df::air_y[i], -800) << i;
}

TEST_F(EnemyAir, RemovingASlotMovesTheLastAircraftIntoIt)
{
    // The fourteen per-aircraft tables; the bail-out words start at record_next.
    const uint32_t tables[] = {df::air_x.offset,       df::air_y.offset,        df::air_damage.offset,
                               df::air_heading.offset, df::air_speed.offset,    df::air_climb.offset,
                               df::air_type.offset,    df::air_hit.offset,      df::air_smoke_x.offset,
                               df::air_smoke_y.offset, df::air_missiles.offset, df::air_bombs.offset,
                               df::air_sprite_base.offset, df::record_next.offset};
    const auto slot = [&](int i) {
        std::vector<int32_t> words;
        for (const uint32_t t : tables) words.push_back(le_load<int32_t>(g_dseg + t + 4 * i));
        return words;
    };
    // Every word of every slot different (x and y tables are read first, so
    // the interleaved writes leave each word its own offset).
    for (const uint32_t t : tables)
        for (uint32_t k = 0; k < 5; ++k) le_store<int32_t>(g_dseg + t + 4 * k, int32_t(t + 4 * k));
    df::enemy_air_active = 3;
    const auto first = slot(0), last = slot(2), middle = slot(1);
    air_remove(0);
    EXPECT_EQ(df::enemy_air_active, 2);
    EXPECT_EQ(slot(0), last);
    EXPECT_EQ(slot(1), middle);
    EXPECT_EQ(slot(2), first);
}

// --- movement pass ------------------------------------------------------------

TEST_F(EnemyAir, TheThirdAircraftFliesStraightAndWrapsRoundTheMap)
{
    const struct {
        int x, y, heading, speed, damage, x1, y1;
    } cases[] = {
        {1500, 300, 8, 4, 0, 1508, 300},
        {1500, 300, 0, 8, 0, 1484, 300},
        {1500, 300, 1, 1, 0, 1499, 300},   // -7/4 rounds toward zero
        {1500, 300, 12, 8, 3, 1500, -1},   // sinks 12 plus its damage
        {1500, 300, 12, 8, 6, 1500, 316},  // at most 16 a frame
        {1500, 1000, 12, 8, 0, 1500, 1008},
        {3195, 300, 8, 4, 0, 3, 300},      // off the right end, on at the left
        {4, 300, 0, 8, 0, 3188, 300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x * 100 + c.heading);
        SetUp();
        df::enemy_air_active = 3;
        place(0, 2000, 300, 8, 5);
        place(1, 2000, 300, 8, 5);
        place(2, c.x, c.y, c.heading, c.speed);
        df::air_damage[2] = c.damage;
        for (int frame = 0; frame < 3; ++frame) {
            const int y0 = df::air_y[2];
            df::frame_parity = frame & 1;
            EnemyAir_Update();
            const int damage = df::air_damage[2];
            if (frame == 0 && c.y1 >= 0) {
                EXPECT_EQ(df::air_x[2], c.x1);
                EXPECT_EQ(df::air_y[2], c.y1);
            }
            if (c.y1 < 0) {
                EXPECT_EQ(df::air_y[2], y0 + std::min(12 + damage, 16));
            }
        }
        EXPECT_EQ(df::map_width_px, MAP_W * 16);
        if (c.damage < 2) {
            EXPECT_EQ(df::air_heading[2], c.heading);
        }
        EXPECT_EQ(df::air_speed[2], c.speed);
    }
}

// Near the map's seam the aircraft is carried to the player's side: with the
// camera at the map's left end an aircraft within 159 of P + W16 moves by
// P - W16; at the right end one within 159 of W16 - P becomes W16 + P - x
// (P the player's world x, W16 = 3200).
TEST_F(EnemyAir, SeamCorrectionNearTheMapsEnds)
{
    const struct {
        int camera_x, screen_x, x, x1;
    } cases[] = {
        {0, 5, 3100, 3100 + 5 - 3200},
        {0, 5, 3040, 3040},                  // 165 from P + W16
        {200, 5, 3100, 3100},                // the camera not at the left end
        {3100, 150, 50, 3200 + 3250 - 50},
        {3100, 150, 300, 300},
        {3000, 150, 50, 50},                 // the camera not at the right end
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.camera_x * 10000 + c.x);
        SetUp();
        df::camera_x = c.camera_x;
        df::player_screen_x = c.screen_x;
        df::enemy_air_active = 3;
        place(0, 1600, 300, 8, 5);
        place(1, 1600, 300, 8, 5);
        place(2, c.x, 300, 8, 0);   // standing still: only the seam moves it
        EnemyAir_Update();
        EXPECT_EQ(df::air_x[2], c.x1);
    }
}

// A damaged aircraft (off screen: no drawing draws) worsens when Rand(100)
// passes 98; going down (damage 2 and more) its pilot bails out once, with
// Rand(20) = 1, under a parachute falling at -8 in state 1 from where the
// aircraft was before it moved.
TEST_F(EnemyAir, DamagedAircraftWorsensAndItsPilotBailsOutOnce)
{
    const auto seed_for = [](bool bail, bool worse, int damage) {
        for (uint32_t s = 1;; ++s) {
            df::rand_seed = s;
            const bool b = damage >= 2 && Rand(20) == 1;
            const bool w = Rand(100) > 98;
            if (b == bail && w == worse) return s;
        }
    };
    const struct {
        int damage, bailed;
        bool bail, worse;
        int pilots, damage1;
    } cases[] = {
        {2, 0, true, false, 1, 2},
        {2, 0, false, true, 0, 3},
        {3, 0, true, true, 1, 4},
        {2, 1, true, false, 0, 2},   // its pilot is out already
        {1, 0, false, true, 0, 2},   // only hit: no bail-out draw
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.damage * 10 + c.bailed + (c.bail ? 100 : 0) + (c.worse ? 1000 : 0));
        SetUp();
        df::enemy_air_active = 3;
        place(0, 2400, 300, 8, 5);
        place(1, 2400, 300, 8, 5);
        place(2, 2600, 400, 8, 4);
        df::air_damage[2] = c.damage;
        le_store<int32_t>(g_dseg + df::record_next.offset + 8, c.bailed);   // the bail-out words start there
        df::enemy_pilot_count = 0;
        df::rand_seed = seed_for(c.bail, c.worse, c.damage);
        EnemyAir_Update();
        EXPECT_EQ(df::air_damage[2], c.damage1);
        ASSERT_EQ(df::enemy_pilot_count, c.pilots);
        if (c.pilots) {
            EXPECT_EQ(df::enemy_pilot_x[0], 2600);
            EXPECT_EQ(df::enemy_pilot_y[0], 400);
            EXPECT_EQ(df::enemy_pilot_vy[0], -8);
            EXPECT_EQ(df::enemy_pilot_state[0], 1);
            EXPECT_EQ(le_load<int32_t>(g_dseg + df::record_next.offset + 8), 1);
        }
    }
}

TEST_F(EnemyAir, IntactBurningAndFallingAircraftAreDrawn)
{
    df::enemy_air_active = 3;
    place(0, 2000, 300, 8, 5);
    place(1, 2000, 300, 8, 5);
    // Intact, on screen: heading + sprite base + 90, capped at 219.
    place(2, 1100, 150, 3, 0);
    EnemyAir_Update();
    EXPECT_TRUE(queued_sprite(93));
    df::sprite_queue_count = 0;
    df::air_sprite_base[2] = 129;
    df::air_heading[2] = 15;
    EnemyAir_Update();
    EXPECT_TRUE(queued_sprite(219));

    // Burning: the fire sprite, the smoke puff one step on, and the puff sinks.
    df::sprite_queue_count = 0;
    df::air_sprite_base[2] = 0;
    df::air_hit[2] = 4;
    df::air_smoke_x[2] = 1120;
    df::air_smoke_y[2] = 160;
    EnemyAir_Update();
    EXPECT_TRUE(queued_sprite(195) || queued_sprite(196) || queued_sprite(197));
    EXPECT_TRUE(queued_sprite(201));
    EXPECT_EQ(df::air_hit[2], 1);
    EXPECT_EQ(df::air_smoke_y[2], 168);
    // The puff sunk out of view keeps its step; it still sinks.
    df::sprite_queue_count = 0;
    df::air_smoke_y[2] = 2000;
    EnemyAir_Update();
    EXPECT_EQ(df::air_hit[2], 1);
    EXPECT_FALSE(queued_sprite(198));
    EXPECT_EQ(df::air_smoke_y[2], 2008);

    // Going down: the nose swings toward the spin target and the flames show
    // while it points between 11 and 13.
    df::sprite_queue_count = 0;
    df::air_hit[2] = 0;
    df::air_damage[2] = 2;
    df::air_y[2] = 150;
    df::air_heading[2] = 10;
    df::fire_swing = 0;
    df::fire_swing_step = 1;
    EnemyAir_Update();
    EXPECT_EQ(df::air_heading[2], 11);
    EXPECT_EQ(df::fire_swing, 1);
    EXPECT_TRUE(queued_sprite(11 * 2 + 0 + 254));
}

// --- decision step -----------------------------------------------------------

class EnemyDecision : public EnemyAir {
protected:
    void SetUp() override
    {
        EnemyAir::SetUp();
        df::enemy_air_active = 1;
        df::base_left_x = 1000;
        df::base_right_x = 2000;
        df::bomb_altitude = 10;
    }
    // A steering table that turns a heading-0 aircraft to want_dx + 4 want_dy
    // + 5, so the heading afterwards tells which way it wanted to go.
    static void steer_to_wanted_direction()
    {
        for (int k = -5; k <= 5; ++k) {
            df::steer_dir_index[k] = k + 5;
            df::steer_turn[k + 5] = k + 5;
        }
    }
    static int heading_for(int dx, int dy) { return dx + 4 * dy + 5; }
};

TEST_F(EnemyDecision, TheWantedDirectionFollowsTheRules)
{
    steer_to_wanted_direction();
    const struct {
        const char* what;
        int x, y, damage, ground_row;
        int heading, mode, climb, speed;
    } cases[] = {
        // Up and left towards the player; wanting up, it climbs.
        {"chase", 1600, 300, 0, 63, heading_for(-1, -1), 0, 9, 6},
        // Ground ahead within three rows: straight up.
        {"terrain", 1600, 300, 0, 20, heading_for(0, -1), 2, 9, 6},
        // Near the map's right end it turns back.
        {"map end", 2700, 300, 0, 63, heading_for(-1, -1), 1, 9, 6},
        // Far above the view: it stalls and drops.
        {"stalled", 1600, -500, 0, 63, heading_for(0, 1), 2, 10, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (int col = 0; col < MAP_W; ++col) g_MapVal[MAP_VAL_GROUND + col] = uint8_t(c.ground_row);
        df::sprite_queue_count = 0;
        df::locked_target = -1;
        place(0, c.x, c.y, 0, 5);
        df::air_damage[0] = c.damage;
        df::air_missiles[0] = 0;
        EnemyAir_Update();
        EXPECT_EQ(df::air_heading[0], c.heading);
        EXPECT_EQ(df::air_mode, c.mode);
        EXPECT_EQ(df::air_climb[0], c.climb);
        EXPECT_EQ(df::air_speed[0], c.speed);
    }
    // A damaged aircraft wants down, and left, right or straight at random.
    place(0, 1600, 300, 0, 5);
    df::air_damage[0] = 1;
    EnemyAir_Update();
    EXPECT_GE(df::air_heading[0], heading_for(-1, 1));
    EXPECT_LE(df::air_heading[0], heading_for(1, 1));
}

// Locked on in the last frame (the frame keeps that lock in lock_prev), a
// fighter near its target breaks off along the patrol direction turned a
// quarter, climbs only when it is low, stops easing its climb when slow, and
// drops more steeply; unlocked it does none of these.
TEST_F(EnemyDecision, LastFramesLockChangesHowTheFighterFlies)
{
    steer_to_wanted_direction();
    df::enemy_skill = 12;   // evades whenever it may: Rand(100) < 104
    df::patrol_dx = 1;
    df::patrol_dy = -1;
    const struct {
        const char* what;
        int x, y, speed, lock;
        int heading, climb;
    } cases[] = {
        // Within 159 of the player: it turns off along (patrol_dy, patrol_dx).
        {"evades", 1250, 300, 5, 0, heading_for(-1, 1), 4},
        {"no lock: chases", 1250, 300, 5, -1, heading_for(-1, -1), 9},
        {"another slot's lock", 1250, 300, 5, 1, heading_for(-1, -1), 9},
        // Further off it chases; locked and high it does not climb.
        {"locked high", 1600, 300, 5, 0, heading_for(-1, -1), 4},
        {"locked low", 1600, 520, 5, 0, heading_for(-1, -1), 9},
        // Speed 4: unlocked it climbs harder, locked it keeps its demand.
        {"slow", 1600, 300, 3, -1, heading_for(-1, -1), 10},
        {"slow, locked", 1600, 300, 3, 0, heading_for(-1, -1), 4},
        // Speed 2: it drops, less steeply when locked.
        {"stalling", 1600, 300, 1, -1, heading_for(-1, 1), 10},
        {"stalling, locked", 1600, 300, 1, 0, heading_for(-1, 1), 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        df::lock_prev = c.lock;
        df::locked_target = -1;
        df::air_mode = 0;
        place(0, c.x, c.y, 0, c.speed);
        df::air_missiles[0] = 0;
        EnemyAir_Update();
        EXPECT_EQ(df::air_heading[0], c.heading);
        EXPECT_EQ(df::air_climb[0], c.climb);
    }
}

// The patrol direction is redrawn on one decision in 51, locked or not: the
// draw follows the chase-or-patrol draws, and both new signs are drawn x first.
TEST_F(EnemyDecision, PatrolDirectionIsRedrawnOnEveryDecision)
{
    int redraws = 0;
    for (uint32_t seed = 1; seed <= 300; ++seed) {
        SetUp();
        df::difficulty = 1;
        df::enemy_chase = 1;
        df::air_turn_skill = 10;
        place(0, 2400, 300, 0, 5);   // far from the player: no evasion, no attack
        df::air_missiles[0] = 0;
        df::patrol_dx = -1;
        df::patrol_dy = -1;
        df::lock_prev = -1;
        // The draws up to the redraw: the chase-or-patrol test (one draw, or
        // two when the first does not decide), then Rand(50).
        df::rand_seed = seed;
        if (Rand(10) <= 2) Rand(10);
        const bool redraw = Rand(50) == 1;
        int dx = -1, dy = -1;
        if (redraw) {
            dx = Rand(1) * 2 - 1;
            dy = Rand(1) * 2 - 1;
        }
        df::rand_seed = seed;
        EnemyAir_Update();
        ASSERT_EQ(df::patrol_dx, dx) << seed;
        ASSERT_EQ(df::patrol_dy, dy) << seed;
        redraws += redraw;
    }
    EXPECT_GT(redraws, 0);
}

// The draws of an unlocked fighter's decision, replayed: the chase-or-patrol
// test (two draws when neither factor counts), the patrol redraw, the dive
// draw when it is close to its target, the steering draw, and the jink draw
// with its turn of -1, 0 or +1.
TEST_F(EnemyDecision, ChaseDiveAndJinkByTheirDraws)
{
    // One aircraft at x with the given heading; the seed is left after the
    // draws that come before the ones a case looks at.
    const auto prepare = [this](uint32_t seed, int x, int heading) {
        SetUp();
        steer_to_wanted_direction();
        for (int k = -5; k <= 5; ++k) df::steer_turn[8 * 8 + k + 5] = 8;   // heading 8 keeps its heading
        df::enemy_air_active = 1;
        place(0, x, 300, heading, 5);
        df::air_missiles[0] = 0;
        df::rand_seed = seed;
        Rand(10);
        Rand(10);
        if (Rand(50) == 1) {
            Rand(1);
            Rand(1);
        }
    };
    int dives = 0, jinks = 0;
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        SCOPED_TRACE(seed);
        // Far off (450 to the right): it may jink. Heading 0 wants (-1, -1),
        // which the table turns to heading 0.
        prepare(seed, 1600, 0);
        df::air_turn_skill = 0;
        Rand(16);
        int heading = 0;
        if (Rand(10) <= 3) heading = (Rand(2) - 1) & 15;
        jinks += heading != 0;
        df::rand_seed = seed;
        EnemyAir_Update();
        EXPECT_EQ(df::air_heading[0], heading);

        // Close to the target (100 right, 100 below) flying right: one draw in
        // four makes it dive (climb 0, mode 2); otherwise it climbs.
        prepare(seed, 1250, 8);
        const bool dive = Rand(10) <= 3;
        dives += dive;
        df::rand_seed = seed;
        EnemyAir_Update();
        EXPECT_EQ(df::air_climb[0], dive ? 0 : 9);
        EXPECT_EQ(df::air_mode, dive ? 2 : 0);
    }
    EXPECT_GT(dives, 40);
    EXPECT_GT(jinks, 20);
}

// Far from its target a fighter patrols instead of chasing when either draw
// says so: Rand(10) x the chase word above 2, or Rand(10) x the difficulty
// above 9 (drawn only when the first does not decide).
TEST_F(EnemyDecision, FarFighterPatrolsByItsDraws)
{
    int patrols = 0;
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        SCOPED_TRACE(seed);
        SetUp();
        steer_to_wanted_direction();
        df::enemy_air_active = 1;
        df::enemy_chase = 1;
        df::difficulty = 1;
        df::patrol_dx = 1;   // the patrol goes right and down, the chase left and up
        df::patrol_dy = 1;
        place(0, 2400, 300, 0, 5);   // 1250 from the player
        df::air_missiles[0] = 0;
        df::rand_seed = seed;
        const bool patrol = Rand(10) > 2 || Rand(10) > 9;
        patrols += patrol;
        df::rand_seed = seed;
        EnemyAir_Update();
        EXPECT_EQ(df::air_heading[0], patrol ? heading_for(1, 1) : heading_for(-1, -1));
    }
    EXPECT_GT(patrols, 100);
    EXPECT_LT(patrols, 200);
}

TEST_F(EnemyDecision, ShotDownFighterScoresAndTheNextOneComesIn)
{
    const struct {
        const char* what;
        int type, word5, word8;
        int score, kills, word5_after;
        bool respawn;
    } cases[] = {
        {"last of the mission", 2, 1, 0, 2000, 1, 0, false},
        {"more to come (word 5)", 3, 3, 0, 2000, 1, 2, true},
        {"more to come (word 8)", 1, 0, 2, 2000, 1, 0, true},
        {"type 4 scores nothing", 4, 1, 0, 0, 0, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        df::difficulty = 1;
        df::player_scores[0] = 500;
        df::big_bonus_threshold = 250000;
        df::bonus_active = 1;   // no bonus falls: the kill draws nothing for one
        df::mission_words[5] = static_cast<uint16_t>(c.word5);
        df::mission_words[8] = static_cast<uint16_t>(c.word8);
        df::mission_words[11] = 100;
        df::bombers_to_spawn = 1;
        place(0, 1500, 300, 8, 5);
        df::air_damage[0] = 6;   // too badly hit to fly
        df::air_type[0] = c.type;
        df::air_hit[0] = 3;
        EnemyAir_Update();
        EXPECT_EQ(df::player_scores[0], 500 + c.score);
        EXPECT_EQ(df::kill_count, c.kills);
        EXPECT_EQ(df::map_kills, c.kills);
        EXPECT_EQ(df::air_kill_flag, c.kills);
        EXPECT_EQ(df::mission_words[5], c.word5_after);
        EXPECT_EQ(df::air_hit[0], 0);
        if (c.respawn) {
            EXPECT_EQ(df::respawn_signal, 6);
            EXPECT_EQ(df::mission_words[8], std::max(c.word8 - 1, 0));
            EXPECT_GE(df::air_x[0], 1600 - 600);
            EXPECT_LE(df::air_x[0], 1600 + 600);
            EXPECT_EQ(df::air_y[0], -800);
            EXPECT_EQ(df::air_heading[0], 0);
            EXPECT_EQ(df::air_damage[0], 0);
            EXPECT_EQ(df::air_climb[0], 4);
            EXPECT_EQ(df::air_missiles[0], 4);
            EXPECT_EQ(df::bombers_to_spawn, 1);
            EXPECT_EQ(df::enemy_air_active, 1);
        } else {
            EXPECT_EQ(df::air_x[0], -999);
            EXPECT_EQ(df::bombers_to_spawn, 0);
            // The empty slot goes at its next decision.
            EnemyAir_Update();
            EXPECT_EQ(df::enemy_air_active, 0);
        }
    }
}

TEST_F(EnemyDecision, AKillAboveTheBigBonusScoreDrawsNoChanceForTheBonus)
{
    // Both wrecks fall in the same place, so the blast walk draws the same
    // numbers in both runs; only the bonus chance differs.
    const auto shoot_down = [this](int score) {
        SetUp();
        df::mission_words[5] = 1;
        place(0, 1500, 300, 8, 5);
        df::air_damage[0] = 6;
        df::player_scores[0] = score;
        df::big_bonus_threshold = 250000;
        EnemyAir_Update();
        return df::rand_seed.get();
    };
    const uint32_t above = shoot_down(300000);
    EXPECT_EQ(shoot_down(0), seed_after(above, 1));
}

TEST_F(EnemyDecision, HittingTheGroundBlowsItUpAndGroundsThePad)
{
    // Its own blast catches the aircraft as well, so ground is fatal more
    // often than not; the pad's aircraft grounds the pad for good.
    g_MapVal[0] = 130;   // solid ground everywhere
    df::enemy_pad_col = 120;
    place(0, 1500, 300, 8, 5);
    df::air_sprite_base[0] = 129;
    EnemyAir_Update();
    EXPECT_EQ(df::air_ground_attr, 130);
    EXPECT_EQ(df::enemy_pad_col, 0);
    EXPECT_GE(df::air_damage[0], 2);   // the blast, then one for the ground
    EXPECT_EQ(df::kill_count, df::air_damage[0] > 5 ? 1 : 0);
}

TEST_F(EnemyDecision, BomberIgnoresThePlayerAndBombsTheBase)
{
    df::enemy_bomb_weapon = weapon_of(3);
    df::rack_weapon[0] = 7;
    df::player_vx = 5;
    place(0, 1500, 100, 8, 5);
    df::air_bombs[0] = 3;
    EnemyAir_Update();
    EXPECT_EQ(df::target_x, 1500);
    EXPECT_EQ(df::target_y, 160);   // bomb_altitude rows
    EXPECT_EQ(df::target_y_copy, 160);
    EXPECT_EQ(df::air_bombs[0], 2);
    ASSERT_EQ(df::projectile_count, 1);
    EXPECT_EQ(df::proj_kind[0], 3);
    EXPECT_EQ(df::proj_guidance[0], 33);
    EXPECT_EQ(df::proj_x[0], df::air_x[0]);
    EXPECT_EQ(df::proj_y[0], df::air_y[0] + 8);
    EXPECT_EQ(df::rack_weapon[0], 7);
    EXPECT_EQ(df::player_vx, 5);
}

TEST_F(EnemyDecision, FighterInMissileRangeLaunchesAndTheLockMarkerFollowsIt)
{
    // Level with the player, 400 to the right and flying left at it; the
    // player faces right.
    df::enemy_skill = 5;
    df::air_missiles[0] = 2;
    df::player_dir_half = 16;
    place(0, PLAYER_X + 400, PLAYER_Y, 0, 5);
    EnemyAir_Update();
    const int x = df::air_x[0];
    EXPECT_EQ(df::enemy_missile_count, 1);
    EXPECT_EQ(df::air_missiles[0], 1);
    EXPECT_EQ(df::enemy_missile_x[0], x);
    EXPECT_EQ(df::enemy_missile_y[0], PLAYER_Y);
    EXPECT_EQ(df::enemy_missile_target[0], 0);
    EXPECT_EQ(df::enemy_missile_life[0], 30);
    EXPECT_EQ(df::raid_distance, x - PLAYER_X);
    // The lock marker: within range, on this slot, at the screen edge.
    EXPECT_EQ(df::locked_target, 0);
    EXPECT_EQ(df::lock_sprite, 155);
    EXPECT_EQ(df::lock_distance, x - PLAYER_X);
    EXPECT_TRUE(queued_sprite(155));
    EXPECT_EQ(df::enemy_spawn_delay, 4);

    // Four missiles in the air: no fifth.
    df::enemy_missile_count = 4;
    df::frame_parity = 0;
    EnemyAir_Update();
    EXPECT_EQ(df::enemy_missile_count, 4);
    EXPECT_EQ(df::air_missiles[0], 1);
}

TEST_F(EnemyDecision, CloseFighterShootsThePlayer)
{
    df::enemy_skill = 10;   // never misses
    df::enemy_gun_damage = 2;
    place(0, PLAYER_X + 200, PLAYER_Y, 0, 5);
    setenv("RZ_SFX_TRACE", "1", 1);
    testing::internal::CaptureStdout();
    EnemyAir_Update();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_GE(df::damage_cause, 1);   // the systems' damage draws its hits from the cause
    EXPECT_TRUE(out.find("sfx 4 freq 7000 vol 63") != std::string::npos ||
                out.find("sfx 27 freq 7000 vol 63") != std::string::npos)
        << out;
    EXPECT_EQ(df::enemy_missile_count, 0);
}

TEST_F(EnemyDecision, HoldOffWordKeepsAFarAircraftFromAttacking)
{
    // Word 12 holds a distant aircraft back while the player is at or past
    // that column; a player short of it, or an aircraft within 2000, clears it.
    constexpr int p = 150;   // the player's world x, column 9
    const struct {
        int word12, x, word12_after;
        bool attacks;
    } cases[] = {
        {5, 2650, 5, false},
        {100, 2650, 0, true},
        {5, 550, 0, true},
        {0, 2650, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word12 * 10000 + c.x);
        SetUp();
        df::camera_x = p - df::player_screen_x;
        df::mission_words[12] = static_cast<uint16_t>(c.word12);
        df::player_dir_half = 16;   // faces the aircraft
        place(0, c.x, PLAYER_Y, 0, 5);
        EnemyAir_Update();
        EXPECT_EQ(df::mission_words[12], c.word12_after);
        // Facing it, the player's lock display measures an attacking aircraft.
        EXPECT_EQ(df::lock_distance, c.attacks ? df::air_x[0] - p : 0);
    }
}

// --- weapon release -----------------------------------------------------------

TEST_F(EnemyAir, DropBombReleasesThroughThePlayersWeaponCode)
{
    const struct {
        int type;
        bool projectile;
    } cases[] = {
        {0, true}, {3, true}, {6, true}, {7, true}, {10, true},
        {2, true},                                  // guided, no lock needed (guidance 23)
        {1, false},                                 // a rocket needs a level flight path
        {4, false}, {8, false}, {9, false}, {11, false}, {12, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        SetUp();
        df::player_dir_half = 8;    // the player's own direction: not level
        df::rack_weapon[0] = 3;
        df::fire_side = 1;
        df::player_vx = -2;
        df::projectile_count = 2;
        df::proj_target_x[2] = 55;
        df::enemy_bomb_weapon = weapon_of(c.type);
        df::ground_target_col = 900;
        df::wheel_y = 120;
        df::air_work_heading = 8;
        df::dir_dx2_table[4] = 6;
        df::dir_dy2_pairs[8] = 4;
        Enemy_DropBomb();
        EXPECT_EQ(df::projectile_count, c.projectile ? 3 : 2);
        if (c.projectile) {
            EXPECT_EQ(df::proj_kind[2], c.type);
            EXPECT_EQ(df::proj_ground_mode[2], 10 * c.type + 5);
            EXPECT_EQ(df::proj_target_x[2], 0);
            EXPECT_EQ(df::proj_x[2], 900);
        }
        EXPECT_EQ(df::launch_vx, 6);
        EXPECT_EQ(df::rack_weapon[0], 3);
        EXPECT_EQ(df::fire_side, 1);
        EXPECT_EQ(df::player_vx, -2);
    }
}

// --- lock marker and warnings ---------------------------------------------------

TEST_F(EnemyAir, LockFacingOfAeroplanesAndHelicopters)
{
    const struct {
        int heli, dir, flag, sx, sy;
    } cases[] = {
        {0, 32, 0, 8, 0},    // aeroplane facing right
        {0, 8, 1, -6, -2},   // climbing to the left
        {1, 20, 0, 16, 3},   // helicopter looking right
        {1, 6, 0, -16, 3},   // looking left
        {1, 4, 0, 0, 3},     // player_dir 4 or 5: side-on without the flag
        {1, 5, 0, 0, 3},
        {1, 9, 1, 0, 3},     // player_dir_half 4 or 5: side-on with the flag
        {1, 11, 1, 0, 3},
        {1, 9, 0, -16, 3},
        {1, 12, 1, 16, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dir * 10 + c.heli);
        df::helicopter = c.heli;
        df::player_dir = c.dir;
        df::player_dir_half = c.dir / 2;
        Lock_Facing(c.flag);
        EXPECT_EQ(df::facing_sign_x, c.sx);
        EXPECT_EQ(df::facing_sign_y, c.sy);
    }
}

TEST_F(EnemyAir, LockMarkerOnlyWhenFacedAndInRange)
{
    const struct {
        int want_dx, burn, distance, gun_check;
        int sprite, locked;
    } cases[] = {
        {1, 0, 1200, 0, 155, 3},    // 1200 at least
        {1, 0, 1201, 0, 0, -1},
        {1, 50, 1600, 0, 155, 3},   // the longer rack's range times 32
        {1, 50, 1601, 0, 0, -1},
        {1, 0, 319, 1, 156, 3},     // gun range
        {1, 0, 319, 0, 155, 3},
        {-1, 0, 100, 1, -5, -1},    // not faced: nothing at all
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.distance * 10 + c.gun_check);
        SetUp();
        df::facing_sign_x = 8;
        df::facing_sign_y = 0;
        df::want_dx = c.want_dx;
        df::want_dy = 0;
        df::lock_sprite = -5;
        df::rack_weapon[0] = 4;
        df::rack_weapon[1] = 5;
        df::weapon_burn[5] = c.burn;
        Lock_Draw(c.distance, 400, -300, 3, 312, 8, c.gun_check);
        EXPECT_EQ(df::lock_sprite, c.sprite);
        EXPECT_EQ(df::locked_target, c.locked);
        if (c.locked >= 0) {
            ASSERT_EQ(df::sprite_queue_count, 1);
            EXPECT_EQ(queued(0, 2), 312);      // kept inside the view
            EXPECT_EQ(queued(0, 3), 8 + 16);   // queue y is 16 lower
        } else {
            EXPECT_EQ(df::sprite_queue_count, 0);
        }
    }
}

TEST_F(EnemyAir, EachWarningSoundsOncePerBriefing)
{
    setenv("RZ_SFX_TRACE", "1", 1);
    testing::internal::CaptureStdout();
    for (int i = 0; i < 300; ++i) Sfx_RandomAmbient();
    const std::string out = testing::internal::GetCapturedStdout();
    const auto count = [&](const std::string& s) {
        int n = 0;
        for (size_t at = out.find(s); at != std::string::npos; at = out.find(s, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count("sfx 16 freq 4000 vol 63"), 1);
    EXPECT_EQ(count("sfx 26 freq 4000 vol 63"), 1);
    EXPECT_EQ(df::warned_26, 1);
    EXPECT_EQ(df::briefing_bytes_65932[0], 1);
    EXPECT_EQ(df::bang_cooldown, 8);
}

}  // namespace
