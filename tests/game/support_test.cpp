// SPDX-License-Identifier: GPL-2.0-or-later
// The support aircraft fly their missions: the glider's tow, the transport's
// paratroopers, the B52's carpet of bombs, the ground force, the raid bomber,
// and the passenger that the winch or a landing lifts aboard.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "dseg_fields.h"
#include "enemies.h"
#include "frame.h"
#include "level.h"
#include "platform.h"
#include "player.h"
#include "sprite_queue_reader.h"
#include "sprite_writer.h"
#include "support.h"
#include "video.h"
#include "weapons.h"

namespace {

using Queued = QueuedSprite;
std::vector<Queued> queued() { return queued_sprites(); }
bool was_queued(int number) { return sprite_was_queued(number); }

// A seed whose next draws make `want` true, found by drawing them.
uint32_t seed_where(const std::function<bool()>& want)
{
    for (uint32_t s = 1;; ++s) {
        df::rand_seed = s;
        if (want()) return s;
    }
}

constexpr int k_beach_attr = 130;
constexpr int k_beach_tile = 7;

class Support : public ::testing::Test {
protected:
    int frame = 0;

    void SetUp() override
    {
        std::memset(g_dseg, 0, sizeof g_dseg);
        std::memset(vram, 0, sizeof vram);
        df::rand_seed = 1;
        df::draw_page_base = 6336;
        df::map_width = 400;
        df::enemy_bomb_weapon = 7;   // the scenery's own bomb
        df::flares_left = 10;
    }

    // One frame: the queue emptied, the routine run, the parity toggled. The
    // drop point is cleared first so that a release shows in it.
    void step()
    {
        df::ground_target_col = 0;
        df::wheel_y = 0;
        df::air_work_heading = -1;
        Sprite_ClearQueue();
        // What a drop starts flies off in the frame's own projectile update:
        // the count in flight stays what the test set.
        const int in_flight = df::projectile_count;
        SupportAircraft_Update();
        df::projectile_count = in_flight;
        df::frame_parity = 1 - df::frame_parity;
        ++frame;
    }
    static bool dropped() { return df::ground_target_col != 0; }

    static void player_at(int x, int y)
    {
        df::player_screen_x = 160;
        df::player_screen_y = 100;
        df::camera_x = x - 160;
        df::camera_y = y - 100;
    }
    static int player_x() { return df::player_screen_x + df::camera_x; }
    static int player_y() { return df::player_screen_y + df::camera_y; }

    static void message(int k, const char* text) { std::strcpy(df::message_texts.slot(k), text); }
    static std::string last_message()
    {
        const int n = df::message_count;
        return n > 0 ? std::string(df::hud_message_texts[n - 1]) : std::string();
    }

    // A map whose bottom row is beach (attribute 130) in columns first..last.
    static void beach(int first, int last)
    {
        if (!g_MapBuf) Mem_AllocMapBuffers();
        if (!g_MapVal) Map_AllocValMp2();
        std::memset(g_MapGrid, 0, MAP_GRID_SIZE);
        std::memset(g_MapVal, 0, MAP_VAL_SIZE);
        g_MapVal[k_beach_tile] = k_beach_attr;
        for (int c = first; c <= last; ++c) Map_SetTile(c, 63, k_beach_tile);
    }
};

// --- tow plane ---------------------------------------------------------------

// Called to the runway, the tow plane taxis out in front of the glider at 2
// pixels a frame; 93 pixels ahead it takes the rope, the glider is pulled
// level and faster as the plane opens up, lifted after 30 frames, and let go
// once it is above y -400. The plane then climbs away and, off screen, is gone.
TEST_F(Support, TowPlaneTakesTheGliderUpAndLetsGo)
{
    player_at(2000, 990);
    df::ground_state = 1;
    df::player_dir = 40;
    df::tow_x = df::camera_x + 320;   // as the cockpit calls it
    df::tow_frame = 2;
    df::tow_y = player_y();

    step();
    EXPECT_EQ(df::tow_x, 2158);
    EXPECT_EQ(df::tow_frame, 1);
    EXPECT_EQ(df::tow_y, 988);
    step();
    // The plane, the slack rope sagging between it and the glider, and the
    // ground crew.
    const int sx = 318, sy = 98;
    const std::vector<Queued> second = {
        {sx, sy, 479},
        {sx, sy - 1, 481},
        {sx + (160 - sx) / 6, sy + (100 - sy) / 6, 481},
        {sx + (160 - sx) * 2 / 6, sy + (100 - sy) * 2 / 6 + 1, 481},
        {sx + (160 - sx) * 3 / 6, sy + (100 - sy) * 3 / 6 + 2, 481},
        {sx + (160 - sx) * 4 / 6, sy + (100 - sy) * 4 / 6 + 2, 481},
        {sx + (160 - sx) * 5 / 6, sy + (100 - sy) * 5 / 6 + 1, 481},
        {160, 991 - df::camera_y, 466 + 1},
    };
    EXPECT_EQ(queued(), second);

    // 160 ahead at 2 a frame: 93 ahead after 127 frames, the pull in the 128th.
    while (frame < 127) step();
    EXPECT_EQ(df::tow_x, 2000 - 94);
    EXPECT_EQ(df::tow_rope, 0);
    step();
    EXPECT_EQ(df::tow_x, 2000 - 96);
    EXPECT_EQ(df::tow_rope, 2);
    EXPECT_EQ(df::player_dir, 0);
    EXPECT_EQ(df::player_speed, 0.0f);

    // The glider flies: off the ground, the speed follows the tow.
    df::ground_state = 0;
    int guard = 0;
    int last_y = player_y();
    while (df::tow_state != -17 && ++guard < 2000) {
        last_y = player_y();
        step();
        EXPECT_GE(df::tow_state == -17 ? -16 : int(df::tow_state), -16);
        EXPECT_LE(df::player_speed, 2.0f);
        EXPECT_GE(df::tow_lift, -8);
        EXPECT_GE(df::tow_frame, 0);
    }
    ASSERT_EQ(df::tow_state, -17);
    EXPECT_EQ(df::player_speed, 2.0f);
    EXPECT_GE(last_y, -400);
    EXPECT_LT(player_y(), -400);
    EXPECT_EQ(df::tow_lift, -8);
    EXPECT_EQ(df::tow_frame, 0);

    // Released: 16 up and 6 left a frame while in view, then gone.
    df::camera_y = df::tow_y - 100;
    df::camera_x = df::tow_x - 100;
    const int tx = df::tow_x, ty = df::tow_y;
    step();
    EXPECT_EQ(df::tow_x, tx - 6);
    EXPECT_EQ(df::tow_y, ty - 16);
    df::camera_y = df::tow_y + 400;
    step();
    EXPECT_EQ(df::tow_x, 0);
}

// --- transport ---------------------------------------------------------------

// From take-off at the base it drops paratroopers (weapon 53, from 32 ahead
// and 9 below its position) only between 719 pixels before and 63 after the
// point it was called to, calls the run over at x 3000 and climbs out of the
// map. The enemy's own bomb is left as it was.
TEST_F(Support, TransportDropsParatroopersOverTheCallPoint)
{
    struct Case { int projectiles; bool drops; };
    for (const Case c : {Case{0, true}, Case{21, false}}) {
        SetUp();
        frame = 0;
        df::base_right_x = 12000;
        df::transport_call_x = 8000;
        df::transport_active = 1;
        df::transport_x = 12000;
        df::transport_y = 971;
        df::transport_gear = 4;
        df::projectile_count = c.projectiles;
        int drops = 0;
        int guard = 0;
        while (df::transport_active != 0 && ++guard < 5000) {
            step();
            if (!dropped()) continue;
            ++drops;
            EXPECT_GE(df::ground_target_col - 32, 8000 - 63);
            EXPECT_LE(df::ground_target_col - 32, 8000 + 719);
            EXPECT_EQ(df::ground_target_col - 32, df::transport_x);
            EXPECT_EQ(df::wheel_y - 9, df::transport_y);
        }
        EXPECT_EQ(df::transport_active, 0) << "the run ends";
        EXPECT_LT(df::transport_y, -2048);
        EXPECT_EQ(df::transport_call_x, 0);
        EXPECT_EQ(df::transport_door, 0);
        EXPECT_EQ(df::transport_gear, 0);
        EXPECT_EQ(df::enemy_bomb_weapon, 7);
        // With no projectile in flight every frame of the window drops:
        // x 8712 down to 7944 in steps of 8.
        EXPECT_EQ(drops, c.drops ? 97 : 0);
    }
}

// Whole, the transport is its body for the phase (305 + phase), the door,
// the engine at the phase's offset (411 + parity + 2 x phase), and, only in
// phase 0, the undercarriage lowered by what is left of it.
TEST_F(Support, TransportIsDrawnByItsPhase)
{
    for (int phase = 0; phase < 3; ++phase) {
        SetUp();
        df::game_data_pairs_d[phase] = 10 + phase;
        df::game_data_pairs_c[phase] = 20 + phase;
        player_at(5000, 500);   // the view's corner at (4840, 400)
        df::transport_active = 1;
        df::transport_x = 5000;   // drawn before it moves
        df::transport_y = 500;
        df::transport_phase = phase;
        df::transport_timer = 40;
        df::transport_gear = 3;
        df::transport_door = 1;
        df::frame_parity = 1;
        step();
        std::vector<Queued> want;
        if (phase == 0) want = {{160 - 36, 100 + 3 + 14, 409}, {160 - 13, 100 + 3 + 14, 410}};
        want.push_back({160 + 12, 100 + 17, 419});
        want.push_back({160, 100, 305 + phase});
        want.push_back({160 + 10 + phase, 100 + 20 + phase, 411 + 1 + 2 * phase});
        EXPECT_EQ(queued(), want) << "phase " << phase;
    }
}

// Shot down it is a wreck in two halves that drift apart.
TEST_F(Support, ShotDownTransportIsAWreck)
{
    player_at(5000, 500);
    df::transport_active = 1;
    df::transport_x = 5000;
    df::transport_y = 500;
    df::transport_down = 1;
    step();
    EXPECT_TRUE(was_queued(308));
    EXPECT_TRUE(was_queued(309));
    EXPECT_FALSE(was_queued(305));
    EXPECT_EQ(df::transport_wreck_drift, 1);
}

namespace {
bool hold_everything(const char*) { return false; }
bool only_support(const char* routine) { return std::string(routine) == "SupportAircraft_Update"; }

// One whole frame of the mission loop, with the routines of other areas let
// through by `hook`.
bool mission_frame(FrameCallHook hook)
{
    Player_BuildPlaneTables(0);
    df::plane_chosen = 1;
    df::camera_x_limit = df::map_width * 16;
    df::stall_top_y = 9999;
    df::stall_limit = 64;
    df::fuel = 5000;
    df::bonus_threshold = 1 << 30;
    Frame_SetCallHook(hook);
    const bool ran = Mission_Frame();
    Frame_SetCallHook(nullptr);
    return ran;
}
}  // namespace

// Enemy missiles wear the transport down (8 hits' worth, 3..6 each) until it
// dives; the dive ends on the ground with two explosions, the fighters go
// back to the player, and the next call of a transport run starts a new one.

TEST_F(Support, TransportDownedByMissilesCrashesAndTheNextCallStartsANewRun)
{
    beach(0, 399);   // solid ground along the bottom row
    player_at(1000, 200);
    df::base_right_x = 6000;
    // As the frame starts a run.
    df::transport_active = 1;
    df::transport_call_x = 5000;
    df::transport_x = 6000;
    df::transport_y = 971;
    df::transport_speed = 8;
    df::transport_gear = 4;
    // A fighter far off decides on this frame's parity.
    df::enemy_air_active = 1;
    df::air_x[0] = 3000;
    df::air_y[0] = 300;

    int hits = 0;
    while (df::transport_dive == 0 && hits < 3) {
        step();
        ASSERT_TRUE(EnemyMissile_Launch(df::transport_x, df::transport_y, 0, 30));
        EnemyMissiles_Update();
        ++hits;
    }
    ASSERT_EQ(df::transport_dive, 1);
    EXPECT_GE(hits, 2);
    df::frame_parity = 0;
    EnemyAir_Update();
    EXPECT_EQ(df::target_x, df::transport_x) << "fighters go for a transport in the air";

    int falls = 0;
    while (df::transport_active != 0 && ++falls < 200) {
        const int x = df::transport_x;
        step();
        if (df::transport_active != 0) {
            EXPECT_EQ(df::transport_x, x - 4);
        }
    }
    ASSERT_EQ(df::transport_active, 0) << "the dive ends";
    EXPECT_LT(falls, 80);
    EXPECT_EQ(df::transport_call_x, 0);
    EXPECT_EQ(df::last_blast, 2000) << "it crashes with the wrecks' explosions";
    EXPECT_GE(df::transport_y / 16, 62) << "on the ground row or below";

    df::frame_parity = 0;
    EnemyAir_Update();
    EXPECT_EQ(df::target_x, player_x()) << "the fighters chase the player again";

    // An explosion of code -30 calls the next run; the frame starts it.
    Explosion_Damage(4000, 900, 0, 0, -30, 0);
    EXPECT_EQ(df::transport_call_x, 4000);
    ASSERT_TRUE(mission_frame(hold_everything));
    EXPECT_EQ(df::transport_active, 1);
    EXPECT_EQ(df::transport_x, 6000);
    EXPECT_EQ(df::transport_dive, 0);
    EXPECT_EQ(df::transport_speed, 8);
}

// --- B52 ---------------------------------------------------------------------

// From high above the map's right end it comes down to y -400, bombs every
// fourth frame between 719 before and 79 after the call point, climbs away
// once 320 past it and ends its run above the map. With no projectile room it
// drops nothing but flies the same run.
TEST_F(Support, B52LaysACarpetOfBombs)
{
    for (const int projectiles : {0, 21}) {
        SetUp();
        df::b52_call_x = 9000;
        df::b52_active = 1;
        df::b52_x = 15668;
        df::b52_y = -2048;
        df::b52_smoke = 8;
        df::projectile_count = projectiles;
        std::vector<int> bombs;
        int guard = 0;
        int lowest = -2048;
        while (df::b52_active != 0 && ++guard < 5000) {
            step();
            lowest = std::max(lowest, int(df::b52_y));
            if (dropped()) {
                bombs.push_back(df::ground_target_col);
                EXPECT_EQ(df::air_work_heading, 0);
            }
        }
        EXPECT_EQ(df::b52_active, 0);
        EXPECT_EQ(df::b52_call_x, 0);
        EXPECT_EQ(lowest, -400);
        EXPECT_LT(df::b52_y, -2048);
        EXPECT_EQ(df::enemy_bomb_weapon, 7);
        if (projectiles == 21) {
            EXPECT_TRUE(bombs.empty());
            continue;
        }
        // x after frame f is 15668 - 12f; bombs on frames 1, 5, 9, ...: the
        // first with x <= 9719 is frame 497 (x 9704), the last with x >= 8921
        // frame 561 (x 8936).
        ASSERT_EQ(bombs.size(), 17u);
        EXPECT_EQ(bombs.front(), 9704);
        EXPECT_EQ(bombs.back(), 8936);
        for (size_t k = 1; k < bombs.size(); ++k) EXPECT_EQ(bombs[k - 1] - bombs[k], 48);
    }
}

// Shot down, it slows to 6 a frame, falls 16 and, below y 256, crashes in two
// explosions that end the run.
TEST_F(Support, ShotDownB52CrashesAndEndsTheRun)
{
    df::b52_call_x = 9000;
    df::b52_active = 1;
    df::b52_x = 8000;
    df::b52_y = 200;
    df::b52_down = 1;
    df::b52_wreck_drift = 5;
    step();
    EXPECT_EQ(df::b52_active, 1);
    EXPECT_EQ(df::b52_x, 7994);
    EXPECT_EQ(df::b52_y, 216);
    EXPECT_FALSE(dropped());
    for (int f = 0; f < 2; ++f) step();
    EXPECT_EQ(df::last_blast, 0);
    step();
    EXPECT_EQ(df::b52_y, 264);
    EXPECT_EQ(df::b52_active, 0);
    EXPECT_EQ(df::b52_call_x, 0);
    EXPECT_EQ(df::last_blast, 2000);
}

// --- ground force ------------------------------------------------------------

// It walks 2 pixels a frame along the beach, turns (steps 1 and 2) where the
// beach ends, and never leaves it.
TEST_F(Support, GroundForceWalksBackAtTheEndOfTheBeach)
{
    beach(10, 20);
    df::ground_force_active = 1;
    df::ground_force_x = 200;
    df::ground_force_y = 991;
    df::ground_force_dir = -1;
    player_at(2000, 900);
    std::vector<int> steps;
    for (int f = 0; f < 200; ++f) {
        step();
        steps.push_back(df::ground_force_step);
        EXPECT_GE(df::ground_force_x / 16, 10);
        EXPECT_LE(df::ground_force_x / 16, 20);
    }
    // 200 down to 176: the column ahead of 176 (x/16 - 1 = 10) is beach; at
    // 174 it is 9, not beach: it turns in the 13th frame.
    EXPECT_EQ(steps[11], 0);
    EXPECT_EQ(steps[12], 1);
    EXPECT_EQ(steps[13], 2);
    EXPECT_EQ(steps[14], 3);
    EXPECT_EQ(steps[15], 3);
    EXPECT_EQ(df::ground_force_active, 1);
    EXPECT_EQ(df::rand_seed, 1u) << "no draw while the player is away";
}

// The player's aircraft within 32 pixels: with Rand(100) = 1 the force
// boards (steps 4 to 8) and leaves the map.
TEST_F(Support, GroundForceBoardsTheAircraft)
{
    beach(0, 40);
    df::ground_force_active = 1;
    df::ground_force_x = 320;
    df::ground_force_y = 991;
    df::ground_force_dir = -1;
    player_at(340, 980);
    df::rand_seed = seed_where([] { return Rand(100) != 1 && Rand(100) == 1; });
    step();
    EXPECT_EQ(df::ground_force_step, 0) << "no luck in the first frame";
    step();
    EXPECT_EQ(df::ground_force_step, 5);
    step();
    step();
    EXPECT_EQ(df::ground_force_active, 1);
    step();
    EXPECT_EQ(df::ground_force_step, 8);
    EXPECT_EQ(df::ground_force_active, 0);
}

// --- raid bomber ---------------------------------------------------------------

// Every 20001 points of campaign score bring one raid: a raid that leaves the
// map unharmed is not followed by another until the score has earned it.
TEST_F(Support, ScoreBringsOneRaidPerTwentyThousandPoints)
{
    df::map_width = 60;
    df::base_left_x = 300;
    df::base_right_x = 500;
    player_at(200, 900);
    df::enemy_air_active = 1;   // no escort to spawn
    df::mission_score = 45000;
    std::vector<int> starts;
    for (int f = 0; f < 400; ++f) {
        ASSERT_TRUE(mission_frame(only_support));
        // A raid starts at the map's left end, after the support aircraft
        // have moved: a new one may follow an old one within the frame.
        if (df::raid_active != 0 && df::raid_x == 1) starts.push_back(f);
        if (f == 250) df::mission_score = 65000;   // 20000 more: enough for a third
        ASSERT_EQ(df::raid_down, 0);
    }
    ASSERT_EQ(starts.size(), 3u);
    EXPECT_EQ(starts[0], 0);
    EXPECT_GT(starts[1], starts[0] + 50) << "the second waits for the first to leave";
    EXPECT_GT(starts[2], 250) << "the third waits for its score";
    EXPECT_EQ(df::raid_score_counter, 65000 - 3 * 20001);
}

// It flies right at 8 pixels a frame, bombs the base on even frames from 319
// before it to its right end, climbs 2 a frame past it up to y -1600 and is
// gone past the map's right end.
TEST_F(Support, RaidBomberAttacksTheBase)
{
    df::base_left_x = 3000;
    df::base_right_x = 4000;
    df::map_width = 400;
    df::raid_active = 1;
    df::raid_x = 1;
    df::raid_y = -1400;
    df::raid_strength = 20;
    df::raid_missiles = 8;
    player_at(1, 900);   // far below: no missiles
    std::vector<int> bombs;
    int guard = 0;
    while (df::raid_active != 0 && ++guard < 2000) {
        step();
        if (dropped()) {
            bombs.push_back(df::ground_target_col);
            EXPECT_EQ(df::air_work_heading, 16);
            EXPECT_EQ(df::wheel_y, -1400);
        }
        EXPECT_GE(df::raid_y, -1600);
    }
    EXPECT_EQ(df::raid_active, 0);
    EXPECT_GT(df::raid_x, 6400);
    EXPECT_EQ(df::raid_y, -1600);
    // x after frame f is 1 + 8f, bombs on odd frames (parity 0): x 2681 .. 4000
    // gives frames 335 .. 499, x 2681 .. 3993.
    ASSERT_FALSE(bombs.empty());
    EXPECT_EQ(bombs.front(), 2681);
    EXPECT_EQ(bombs.back(), 3993);
    EXPECT_EQ(bombs.size(), 83u);
    EXPECT_EQ(df::enemy_bomb_weapon, 7);
}

// Shot down over the base it explodes once along its body, drops nothing
// more, falls 16 a frame and crashes below y 256.
TEST_F(Support, RaidBomberShotDownExplodesOnceAndFalls)
{
    df::base_left_x = 3000;
    df::base_right_x = 4000;
    df::raid_active = 1;
    df::raid_x = 3500;
    df::raid_y = 200;
    df::raid_down = 1;
    player_at(3500, 900);
    step();
    EXPECT_EQ(df::raid_blown, 1);
    EXPECT_EQ(df::raid_x, 3504);
    EXPECT_EQ(df::raid_y, 216);
    EXPECT_EQ(df::last_blast, 2000);
    EXPECT_FALSE(dropped());
    df::last_blast = 0;
    step();
    step();
    EXPECT_EQ(df::last_blast, 0) << "it explodes once";
    EXPECT_EQ(df::raid_active, 1);
    step();
    EXPECT_EQ(df::raid_y, 264);
    EXPECT_EQ(df::raid_active, 0);
    EXPECT_EQ(df::last_blast, 2000);
}

// Between 200 and 639 pixels from the player, with at most 3 enemy missiles
// up and missiles left, Rand(6) > 3 launches one; the player's aircraft
// answers with a flare.
TEST_F(Support, RaidBomberFiresMissiles)
{
    struct Case { int distance; int in_flight; int missiles; bool fires; };
    const Case cases[] = {
        {300, 0, 8, true}, {200, 3, 1, true}, {639, 0, 8, true},
        {199, 0, 8, false}, {640, 0, 8, false}, {300, 4, 8, false}, {300, 0, 0, false},
    };
    for (const Case& c : cases) {
        SetUp();
        df::base_left_x = 30000;
        df::base_right_x = 31000;
        df::raid_active = 1;
        df::raid_x = 1000;
        df::raid_y = -1400;
        df::raid_missiles = c.missiles;
        df::enemy_missile_count = c.in_flight;
        player_at(1008 - c.distance, -1400);   // after its move of 8
        const uint32_t seed = seed_where([] { return Rand(6) > 3; });
        df::rand_seed = seed;
        step();
        EXPECT_EQ(df::raid_distance, c.distance);
        const int n = c.in_flight;
        if (c.fires) {
            EXPECT_EQ(df::enemy_missile_count, n + 1) << c.distance;
            EXPECT_EQ(df::enemy_missile_x[n], 1008);
            EXPECT_EQ(df::enemy_missile_y[n], -1400);
            EXPECT_EQ(df::enemy_missile_target[n], 4);
            EXPECT_EQ(df::enemy_missile_life[n], 30);
            EXPECT_EQ(df::raid_missiles, c.missiles - 1);
            EXPECT_EQ(df::flares_active, 1);
        } else {
            EXPECT_EQ(df::enemy_missile_count, n) << c.distance;
            EXPECT_EQ(df::raid_missiles, c.missiles);
            EXPECT_EQ(df::flares_active, 0);
            EXPECT_EQ(df::rand_seed, seed) << "no draw when the other tests fail";
        }
    }
}

// The raid bomber shows the lock marker (slot 2) while the player faces it and
// it is within 1200 (the racks carry nothing of longer range): sprite 155,
// 156 within gun range, at the bomber's screen point held inside the view.
TEST_F(Support, RaidBomberCarriesTheLockMarkerWhenFaced)
{
    struct Case { int dx, dy, facing; int locked, sprite; Queued marker; };
    const Case cases[] = {
        {-600, 0, 0, 2, 155, {8, 100, 155}},        // ahead of a left-facing aircraft
        {-300, 0, 0, 2, 156, {8, 100, 156}},        // in gun range
        {-100, 0, 0, 2, 156, {60, 100, 156}},       // in view: at its point
        {-100, -40, 0, -1, -5, {0, 0, 0}},          // above the line the player faces
        {-1300, 0, 0, -1, 0, {0, 0, 0}},            // out of range
        {600, 0, 0, -1, -5, {0, 0, 0}},             // behind
        {600, 0, 16, 2, 155, {308, 100, 155}},      // ahead of a right-facing one
    };
    for (const Case& c : cases) {
        SetUp();
        df::dir16_dx_table[0] = -8;   // facing left
        df::dir16_dx_table[8] = 8;    // facing right
        df::player_dir_half = c.facing;
        df::locked_target = -1;
        df::lock_sprite = -5;
        df::raid_active = 1;
        df::raid_missiles = 0;
        player_at(5000, -1400);
        df::raid_x = 5000 + c.dx - 8;   // before its move of 8 to the right
        df::raid_y = -1400 + c.dy + 2;  // and its climb of 2
        step();
        EXPECT_EQ(df::locked_target, c.locked) << c.dx;
        EXPECT_EQ(df::lock_sprite, c.sprite) << c.dx;
        bool shown = false;
        for (const Queued& q : queued()) shown |= q == c.marker;
        EXPECT_EQ(shown, c.locked == 2) << c.dx;
    }
}

// --- the passenger -------------------------------------------------------------

class Passenger : public Support {
protected:
    std::vector<uint8_t> truck = sprite_record(SpriteImage{0, 0, 1, 12, std::vector<uint8_t>(48, 1)});

    void SetUp() override
    {
        Support::SetUp();
        message(39, "LOST");
        message(40, "ABOARD");
        message(41, "REACHED");
        df::base_left_x = 100;
        df::base_right_x = 900;
        df::mission_value = 4000;
        df::walker_col = 3000 / 16;
        df::walker_kind = 172;
        df::walker_ride_kind = 172;
        df::walker_x = 3000;
        df::walker_y = 990;
    }
    void TearDown() override { g_SpriteTab[300] = nullptr; }
};

// A helicopter with a winch over the passenger: the hook goes down a pixel a
// frame to its height, takes hold, and hoists it aboard a pixel a frame.
TEST_F(Passenger, WinchLiftsItAboard)
{
    df::helicopter = 1;
    df::winch_fitted = 1;
    player_at(3000, 970);   // 20 above the passenger
    for (int f = 1; f <= 19; ++f) {
        step();
        EXPECT_EQ(df::winch_length, f);   // the rope's length
        EXPECT_EQ(df::winch_state, 1);
    }
    EXPECT_EQ(df::message_count, 0);
    step();   // length 20: the hook has it
    EXPECT_EQ(df::winch_state, 2);
    EXPECT_EQ(last_message(), "REACHED");
    EXPECT_TRUE(was_queued(171));
    for (int len = 19; len >= 4; --len) {
        step();
        EXPECT_EQ(df::winch_length, len);
        EXPECT_EQ(df::walker_y, 970 + len + 1);
        EXPECT_EQ(df::walker_x, 3000);
        EXPECT_EQ(df::passenger_aboard, 0);
    }
    step();
    EXPECT_EQ(last_message(), "ABOARD");
    EXPECT_EQ(df::passenger_aboard, 1);
    EXPECT_EQ(df::walker_col, 0);
    EXPECT_EQ(df::walker_goal_x, 3000);
    EXPECT_EQ(df::winch_state, 0);
}

// Left behind while the hook goes down, the winch reels in and stops.
TEST_F(Passenger, WinchReelsInWhenThePassengerIsLeftBehind)
{
    df::helicopter = 1;
    df::winch_state = 1;
    df::winch_length = 6;
    player_at(3500, 900);   // 340 past it: the passenger is 180 left of the view
    step();
    EXPECT_EQ(df::winch_state, 3);
    EXPECT_EQ(df::winch_length, 5);
    step();
    step();
    EXPECT_EQ(df::winch_length, 3);
    EXPECT_EQ(df::winch_state, 0);
}

// Landed beside it outside the base, the passenger walks over a pixel a frame
// and climbs in once within 15 pixels; over the base it does not come.
TEST_F(Passenger, WalksToTheAircraftThatLandedBesideIt)
{
    df::walker_ride_convoy = 1;   // a passenger that walks
    df::ground_state = 1;
    player_at(3040, 990);
    for (int f = 1; f <= 25; ++f) {
        step();
        EXPECT_EQ(df::walker_x, 3000 + f);
        EXPECT_EQ(df::column_trigger, 1);
        EXPECT_EQ(df::passenger_aboard, 0);
    }
    step();
    EXPECT_EQ(df::passenger_aboard, 1);
    EXPECT_EQ(last_message(), "REACHED");
    EXPECT_EQ(df::walker_col, 0);

    SetUp();
    df::walker_ride_convoy = 1;
    df::ground_state = 1;
    df::base_left_x = 3000;
    df::base_right_x = 3100;
    player_at(3040, 990);
    step();
    EXPECT_EQ(df::walker_x, 3000);
    EXPECT_EQ(df::column_trigger, 0);
}

// It keeps to the ground as drawn: a ground pixel under its feet moves it a
// line down, one on the line of its feet a line up, and a frame in which it
// moved so takes no step toward the aircraft.
TEST_F(Passenger, FollowsTheDrawnGround)
{
    struct Case { int line; int dy; int dx; };
    const Case cases[] = {{101, 1, 0}, {100, -1, 0}, {-1, 0, 1}};
    for (const Case& c : cases) {
        SetUp();
        df::walker_ride_convoy = 1;
        df::ground_state = 1;
        player_at(3040, 990);   // the passenger's feet on line 100, column 120
        if (c.line >= 0) vram[(c.line * 96 + 6336) * 4 + 120] = 129;
        step();
        EXPECT_EQ(df::walker_y, 990 + c.dy) << c.line;
        EXPECT_EQ(df::walker_x, 3000 + c.dx) << c.line;
    }
}

// Riding a convoy vehicle it sits on the roof; reached by a slow aircraft it
// comes aboard, and when the vehicle is destroyed it is lost with it.
TEST_F(Passenger, RidesAConvoyVehicleAndIsLostWithIt)
{
    g_SpriteTab[300] = truck.data();
    df::vehicle_sprite_ids[2] = 300;
    df::convoy_type[1] = 2;
    df::walker_stop[0] = 1;   // the vehicle it rides
    df::walker_kind = 672;
    df::convoy_x[1] = 5000;
    df::convoy_y[1] = 990;
    player_at(3000, 500);
    step();
    EXPECT_EQ(df::walker_x, 5000);
    EXPECT_EQ(df::walker_y, 990 - 12 + 2);

    df::convoy_x[1] = -999;
    step();
    EXPECT_EQ(df::cargo_lost, 1);
    EXPECT_EQ(df::mission_value, 0);
    EXPECT_EQ(df::walker_col, 0);
    EXPECT_EQ(df::walker_kind, 0);
    EXPECT_EQ(last_message(), "LOST");
    df::ground_state = 1;   // landing there afterwards finds nobody
    player_at(5000, 990);
    step();
    EXPECT_EQ(df::passenger_aboard, 0);
    EXPECT_EQ(df::message_count, 1);

    SetUp();
    g_SpriteTab[300] = truck.data();
    df::vehicle_sprite_ids[2] = 300;
    df::convoy_type[1] = 2;
    df::walker_stop[0] = 1;
    df::walker_kind = 672;
    df::convoy_x[1] = 5000;
    df::convoy_y[1] = 990;
    df::player_speed = 0.4f;
    player_at(5010, 975);
    step();
    EXPECT_EQ(df::passenger_aboard, 1);
    EXPECT_EQ(df::walker_kind, 172);
}

// Walking to its goal it stops on the beach and waves (kind 205).
// Riding an enemy convoy vehicle to its destination (column word 3 +- 2),
// the passenger is carried off with it: lost, as with a wreck.
TEST_F(Passenger, CarriedOffWhenItsVehicleReachesTheDestination)
{
    beach(0, 399);   // the bottom row solid under the road
    g_SpriteTab[300] = truck.data();
    df::vehicle_sprite_ids[0] = 300;
    df::mission_words[3] = 320;     // x 5088 is within two columns of it
    df::mission_words[17] = 992;    // the road
    df::convoy_count = 1;
    df::convoy_x[0] = 5000;
    df::convoy_y[0] = 992;
    df::convoy_speed[0] = 2;
    df::walker_stop[0] = 0;
    df::walker_kind = 672;
    player_at(3000, 500);
    int frames = 0;
    while (df::cargo_lost == 0 && ++frames < 200) {
        Convoy_Update();
        if (df::convoy_count > 0) {
            EXPECT_EQ(df::walker_kind, 672);
        }
        step();
        if (df::cargo_lost == 0) {
            EXPECT_EQ(df::walker_x, df::convoy_x[0]) << "it rides on the roof";
        }
    }
    EXPECT_EQ(df::convoy_count, 0);
    EXPECT_EQ(df::cargo_lost, 1);
    EXPECT_EQ(df::mission_value, 0);
    EXPECT_EQ(df::walker_col, 0);
    EXPECT_EQ(last_message(), "LOST");
    // 88 pixels at 2 every second frame.
    EXPECT_NEAR(frames, 88, 2);
}

// The passenger's picture: walking, frames 3 and 4 are the striding pictures
// 217 and 218 (which alternate); otherwise the kind's own pictures up to
// frame 3 x walking, a waving passenger (205) among them.
TEST_F(Passenger, WalkingAndStandingFrames)
{
    struct Case { int walking, kind, frame; int sprite, next; };
    const Case cases[] = {
        {1, 172, 3, 217, 4}, {1, 172, 4, 218, 3},
        {0, 172, 3, 172, 0},   // standing: the kind's first picture, and frame 0
        {1, 205, 3, 208, -1},  // waving
        {1, 172, 1, 173, -1},
    };
    for (const Case& c : cases) {
        SetUp();
        df::walker_ride_convoy = c.walking;
        df::walker_kind = c.kind;
        df::walker_frame = c.frame;
        player_at(3000, 900);
        step();
        ASSERT_FALSE(queued().empty());
        EXPECT_EQ(queued()[0], (Queued{160, 190, c.sprite})) << c.kind << " " << c.frame;
        if (c.next >= 0) {
            EXPECT_EQ(df::walker_frame, c.next) << c.kind << " " << c.frame;
        }
    }
}

TEST_F(Passenger, StopsAndWavesOnTheBeach)
{
    beach(190, 190);
    df::walker_ride_convoy = 1;
    df::walker_x = 3000;   // column 187
    df::walker_goal_x = 3100;
    player_at(2000, 500);
    int guard = 0;
    while (df::walker_kind != 205 && ++guard < 200) step();
    EXPECT_EQ(df::walker_kind, 205);
    EXPECT_EQ(df::walker_x, 190 * 16);
    EXPECT_EQ(df::walker_col, 190);
    EXPECT_EQ(df::walker_goal_x, 0);
    EXPECT_TRUE(df::walker_frame == 1 || df::walker_frame == 2);
}

// Words that the image or a damaged save can hold anywhere: an unknown convoy
// vehicle, a full missile table, a cycle out of its range. Nothing is read or
// written outside the tables.
TEST_F(Passenger, StaysInsideItsTables)
{
    df::raid_active = 1;
    df::raid_x = 1000;
    df::raid_y = -1400;
    df::raid_missiles = 8;
    df::enemy_missile_count = -3;
    df::b52_active = 1;
    df::b52_x = 9000;
    df::b52_y = -1000;
    df::b52_bomb_cycle = 77;
    df::transport_active = 1;
    df::transport_x = 1300;
    df::transport_y = -1400;
    df::transport_phase = 9;
    player_at(1300, -1400);   // 292 from the raid bomber, the transport in view
    step();
    EXPECT_EQ(df::enemy_missile_count, -3);
    EXPECT_GE(df::b52_bomb_cycle, 0);
    EXPECT_LE(df::b52_bomb_cycle, 3);

    df::raid_active = 0;
    df::b52_active = 0;
    df::transport_active = 0;
    df::walker_kind = 672;
    df::walker_stop[0] = 50;   // no such convoy vehicle
    player_at(3000, 900);
    step();
    EXPECT_EQ(df::walker_x, 3000);
    EXPECT_EQ(df::walker_y, 990);
}

}  // namespace
