// SPDX-License-Identifier: GPL-2.0-or-later
// Damage to the aircraft's systems, the engine fire, ditching, the collapse
// of the undercarriage, and the ejection down to the parachute landing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "dseg_fields.h"
#include "level.h"
#include "platform.h"
#include "player.h"

namespace {

// Exercises the damage, engine fire, ditching and ejection code by writing fields of the shared
// game state, calling one update function and reading the fields back. Where an outcome is random,
// the test saves df::rand_seed before the call, reseeds with srand_rz and repeats the same draws,
// so the expectations depend on the order of the draws as well as on their results. Damage gives
// each test a zeroed state with recognisable texts and a fixed position. Ejection adds a small map
// and a frame() step that lends the pilot's position to the aircraft's fields while the update
// runs.
constexpr int k_col = (150 + 1000) / 16;   // the column under the aircraft and the pilot

class Damage : public ::testing::Test {
protected:
    // The memset has to come first, because the fields set after it live in the block it clears.
    // What a test doesn't set is therefore 0: no armour, no extinguishers, airborne, nobody
    // ejected.
    void SetUp() override
    {
        std::memset(g_dseg, 0, sizeof g_dseg);
        // One loop fills damage texts 0 to 22 and message texts 20 to 42. Each text carries its
        // own slot number, so a string comparison shows which slot was used.
        for (int k = 0; k < 23; ++k) {
            std::strcpy(df::damage_texts.slot(k), ("damage " + std::to_string(k)).c_str());
            std::strcpy(df::message_texts.slot(k + 20), ("msg " + std::to_string(k + 20)).c_str());
        }
        std::strcpy(df::message_texts.slot(9), "msg 9");
        df::camera_x = 1000;
        df::camera_y = 500;
        df::player_screen_x = 150;
        df::player_screen_y = 100;
        df::rand_seed = 777;
        // The environment outlives a test, so the sound trace is switched off here in case an
        // earlier one left it on.
        unsetenv("RZ_SFX_TRACE");
    }

    // The newest message sits at message_count - 1. With no messages the fixed text is returned,
    // so slot -1 is never read.
    static std::string last_message()
    {
        const int n = df::message_count;
        return n > 0 ? std::string(df::hud_message_texts.slot(n - 1)) : std::string("(none)");
    }
};

// --- hits and systems ------------------------------------------------------

TEST_F(Damage, WithArmourLeftAHitOnlyCostsArmour)
{
    struct Case {
        int difficulty, cause, ground;
    } const cases[] = {{0, 1, 0}, {0, 1, 8}, {3, 2, 0}, {3, 4, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.difficulty * 100 + c.cause * 10 + c.ground);
        // Armour, cause and follow target are set again for each case, because the call changes
        // all three.
        df::armour = 100;
        df::difficulty = c.difficulty;
        df::damage_cause = c.cause;
        df::ground_state = c.ground;
        df::follow_target = 200;
        const uint32_t seed = df::rand_seed;
        Player_DamageSystems();
        const uint32_t after = df::rand_seed;

        // Rand((difficulty + 1) x cause) + difficulty + 1 hits; on rough
        // ground that many again at most.
        srand_rz(seed);
        // For difficulty 0 and cause 1 this is Rand(1) + 0 + 1, the 1 or 2 asserted below. The
        // largest case draws Rand(16) and adds 4, far too little to use up 100 points of armour.
        int hits = Rand((c.difficulty + 1) * c.cause) + c.difficulty + 1;
        if (c.ground == 8) hits = Rand(hits) + 1;
        // damage_cause is both input and output: it goes in as the cause and comes back as the
        // number of hits.
        EXPECT_EQ(df::damage_cause, hits);
        EXPECT_EQ(df::armour, 100 - hits);
        // Rand advances df::rand_seed, so equal seeds mean that the call made the same draws as
        // the lines above and no more.
        EXPECT_EQ(df::rand_seed, after);   // no draw for a system
        EXPECT_EQ(df::last_system_hit, 0);
        EXPECT_EQ(df::lamps_dirty, 0);
        EXPECT_EQ(df::follow_target, -1);
        if (c.difficulty == 0 && c.ground == 0) {
            EXPECT_TRUE(hits == 1 || hits == 2);
        }
    }
}

// Starting from armour 0, the first hit already takes it below zero. With difficulty 2 and cause 3
// the hits are Rand(9) + 3, hence at least 3, yet the sound is expected once only.
TEST_F(Damage, OnceTheArmourIsGoneEachHitFailsASystem)
{
    setenv("RZ_SFX_TRACE", "1", 1);
    df::armour = 0;
    df::difficulty = 2;
    df::damage_cause = 3;
    testing::internal::CaptureStdout();
    Player_DamageSystems();
    const std::string sounds = testing::internal::GetCapturedStdout();
    unsetenv("RZ_SFX_TRACE");
    // The hit count is read back from damage_cause, which the call has overwritten.
    const int hits = df::damage_cause;
    EXPECT_GE(hits, 3);
    EXPECT_EQ(df::armour, -hits);
    EXPECT_EQ(df::hits_taken, hits);
    EXPECT_EQ(sounds, "sfx 15 freq 12000 vol 32\n");   // only as the armour runs out
    EXPECT_EQ(df::lamps_dirty, 1);
    const int k = df::last_system_hit;
    EXPECT_LE(k, 2 + 13);
    // System numbers can run up to difficulty + 13, here 15, but those above 13 share entry 13 of
    // system_damage.
    EXPECT_EQ(df::system_damage[std::min(k, 13)], 1);
}

TEST_F(Damage, TwoDrawsChooseTheFailedSystem)
{
    // Armour for all hits but the last, so that one hit fails a system: e is
    // drawn from 0..13 on rough ground and at difficulty 10, else from
    // 0..difficulty + 13; below 15 the system is a second draw from the
    // same range, otherwise a big hit (14, a fire).
    const struct {
        int difficulty;
        bool rough;
    } cases[] = {{0, false}, {2, false}, {3, false}, {7, false}, {10, false}, {7, true}};
    for (const auto& c : cases) {
        bool big = false, high = false;
        for (uint32_t seed = 1; seed <= 60; ++seed) {
            SCOPED_TRACE(testing::Message() << "difficulty " << c.difficulty << " rough " << c.rough << " seed " << seed);
            SetUp();
            df::difficulty = c.difficulty;
            df::ground_state = c.rough ? 8 : 0;
            df::damage_cause = 2;
            df::rand_seed = seed;
            int hits = Rand((c.difficulty + 1) * 2) + c.difficulty + 1;
            if (c.rough) hits = Rand(hits) + 1;
            const int range = c.difficulty == 10 ? 13 : c.difficulty + 13;
            const int e = Rand(c.rough ? 13 : range);
            const int k = e < 15 ? Rand(range) : 14;
            big |= e >= 15;
            high |= k > 13;
            df::armour = hits - 1;
            df::rand_seed = seed;
            Player_DamageSystems();
            ASSERT_EQ(df::damage_cause, hits);
            ASSERT_EQ(df::last_system_hit, k);
            EXPECT_EQ(df::system_damage[std::min(k, 13)], 1);
            if (k >= 14) {
                EXPECT_EQ(df::engine_fire, 3);
            }
        }
        // Big hits come only where the first range reaches 15; a second
        // draw past 13 only where the range passes 13.
        const bool wide = c.difficulty >= 2 && c.difficulty != 10;
        if (!wide || c.rough) {
            EXPECT_FALSE(big);
        }
        if (c.difficulty == 0 || c.difficulty == 10) {
            EXPECT_FALSE(high);
        }
        if (c.difficulty == 7) {
            EXPECT_TRUE(high);
            EXPECT_EQ(big, !c.rough);
        }
    }
}

// The calls build on one another without a reset between them, so their order matters: the second
// steering failure, for example, starts from the turn_step of 1 left by the first.
TEST_F(Damage, EachSystemFailsInItsOwnWay)
{
    df::turn_step = 2;
    df::throttle = 7;
    df::rack_load[0] = 3;
    df::rack_load[1] = 4;
    df::handling = 1;
    df::fixed_gear = 1;
    df::gear_down = 1;

    Player_FailSystem(1);   // the engine
    EXPECT_EQ(df::throttle, 0);
    EXPECT_EQ(df::cockpit_alert, 12);
    EXPECT_EQ(df::engine_dead, 1);
    EXPECT_EQ(last_message(), "damage 1");

    Player_FailSystem(2);   // steering: slower turns, then none
    EXPECT_EQ(df::turn_step, 1);
    Player_FailSystem(2);
    EXPECT_EQ(df::turn_step, 0);

    // System 4 empties rack 1 and system 3 empties rack 0. Failing 4 first, with rack 0 still
    // loaded, shows that each leaves the other rack alone.
    Player_FailSystem(4);
    EXPECT_EQ(df::rack_load[0], 3);
    EXPECT_EQ(df::rack_load[1], 0);
    Player_FailSystem(3);
    EXPECT_EQ(df::rack_load[0], 0);

    Player_FailSystem(8);   // every instrument
    for (int s = 5; s <= 8; ++s) EXPECT_EQ(df::system_damage[s], 1) << s;

    Player_FailSystem(9);
    Player_FailSystem(9);
    EXPECT_EQ(df::fuel_leak, 2);

    Player_FailSystem(10);  // a fixed undercarriage is torn off
    EXPECT_EQ(df::gear_down, 0);
    EXPECT_EQ(df::gear_jammed, 1);

    // Cleared because the engine failure above left 12 here, which would otherwise hide whether
    // the airframe raises its own alert.
    df::cockpit_alert = 0;
    Player_FailSystem(13);  // airframe
    EXPECT_EQ(df::handling, 0);
    EXPECT_EQ(df::cockpit_alert, 13);
    Player_FailSystem(13);
    EXPECT_EQ(df::handling, 1);

    df::message_count = 0;
    Player_FailSystem(14);  // a big hit sets the engine on fire
    EXPECT_EQ(df::engine_fire, 3);
    // Number 14 is recorded in entry 13, while last_system_hit keeps the 14. The entry is still 1
    // after two earlier failures of system 13, so it is a flag and not a count.
    EXPECT_EQ(df::system_damage[13], 1);
    EXPECT_EQ(df::last_system_hit, 14);
    EXPECT_EQ(last_message(), "damage 14");

    df::engine_type = 2;
    Player_FailSystem(15);
    EXPECT_EQ(df::handling, 0);

    // With the pilot gone there is no message.
    df::eject_state = 3;
    const int count = df::message_count;
    Player_FailSystem(9);
    EXPECT_EQ(df::message_count, count);
}

// The first call has no extinguisher, so the fire simply goes from 0 to 1. In the loop one charge
// is spent on each call, even if Rand(2) gives 0 or there was no fire before.
TEST_F(Damage, EngineFireAndTheExtinguishers)
{
    Player_FailSystem(0);
    EXPECT_EQ(df::engine_fire, 1);
    EXPECT_EQ(df::cockpit_alert, 11);

    // An extinguisher takes Rand(2) steps of the fire away, the new one included.
    for (int fire = 0; fire <= 3; ++fire) {
        SCOPED_TRACE(fire);
        df::engine_fire = fire;
        df::extinguishers = 2;   // extinguisher charges
        df::cockpit_alert = 0;
        const uint32_t seed = df::rand_seed;
        Player_FailSystem(0);
        srand_rz(seed);
        const int r = Rand(2);
        // The fire can't go below 0. A fire of 3 with a draw of 1 ends at 2, and a fire of 1 with
        // a draw of 2 ends at 0, which also leaves the alert clear.
        const int left = fire - r > 0 ? fire - r : 0;
        EXPECT_EQ(df::engine_fire, left);
        EXPECT_EQ(df::extinguishers, 1);
        EXPECT_EQ(df::cockpit_alert, left > 0 ? 11 : 0);
    }

    // No alert on the ground.
    df::ground_state = 1;
    df::cockpit_alert = 0;
    // Without a charge the fire is bound to grow, so the missing alert can only come from being on
    // the ground.
    df::extinguishers = 0;
    Player_FailSystem(0);
    EXPECT_EQ(df::cockpit_alert, 0);
}

// player_dir counts in 64ths of a turn, while player_dir_half and fire_target count in 32nds. A
// target of 24 is thus a player_dir of 48.
TEST_F(Damage, ABurningAircraftSpiralsDownAndExplodesOnce)
{
    df::engine_fire = 3;
    df::fire_swing_step = 2;   // fire_swing_step
    df::player_dir = 0;
    df::player_dir_half = 0;
    const uint32_t seed = df::rand_seed;
    Player_EngineFire();
    const uint32_t after = df::rand_seed;
    // The swing reaches 2 and turns back; the nose is pulled toward 24 + 0,
    // at most 4 steps a frame.
    EXPECT_EQ(df::fire_swing, 2);
    EXPECT_EQ(df::fire_swing_step, -2);
    EXPECT_EQ(df::fire_target, 24);
    EXPECT_EQ(df::player_dir, 4);
    EXPECT_EQ(df::player_dir_half, 2);
    // Four draws a frame: shake = Rand(8) - Rand(8), then Rand(1) and Rand(200).
    srand_rz(seed);
    // The first draw is stored before the second is made, because C++ doesn't fix the order in
    // which the two operands of a subtraction are evaluated.
    const int a = Rand(8);
    EXPECT_EQ(df::shake, a - Rand(8));
    // The results don't matter here, but both draws must be made for the seed to end where the
    // update left it.
    Rand(1);
    Rand(200);
    EXPECT_EQ(df::rand_seed, after);

    df::player_dir_half = 2;
    Player_EngineFire();
    EXPECT_EQ(df::fire_swing, 0);
    EXPECT_EQ(df::fire_target, 26);
    EXPECT_EQ(df::player_dir, 8);

    // Nose down and to the right, the fire shows at the aircraft.
    for (int f = 0; f < 10; ++f) Player_EngineFire();
    // At 4 steps a frame, ten frames can take player_dir from 8 to 48, just enough to reach
    // half-direction 24. The range allows for the swing.
    const int half = df::player_dir_half;
    EXPECT_GE(half, 22);
    EXPECT_LE(half, 26);
    df::sprite_queue_count = 0;
    df::frame_parity = 1;
    Player_EngineFire();
    ASSERT_EQ(df::sprite_queue_count, 1);
    // A queue entry is five words long, with y in word 3 and the sprite number in word 4. Each of
    // the 16 headings has two sprites: a player_dir of 48 gives 256 + 2 x 12 + 1 = 281.
    EXPECT_EQ(df::sprite_queue[4], 256 + 2 * (df::player_dir / 4) + 1);
    EXPECT_EQ(df::sprite_queue[3], 100 + 16);   // the queue keeps y 16 lines down

    df::engine_fire = 4;
    df::throttle = 8;
    Player_EngineFire();
    EXPECT_EQ(df::engine_exploded, 1);
    EXPECT_EQ(df::crashed, 1);
    EXPECT_EQ(df::throttle, 0);
    EXPECT_EQ(df::crash_settle_counter, 15);
    EXPECT_EQ(df::stall_counter, 16);
    // Both counters are moved off the values the explosion gave them, so a second explosion in the
    // next frame would show as 15 and 16 again.
    df::crash_settle_counter = 20;
    df::stall_counter = 0;
    Player_EngineFire();
    EXPECT_EQ(df::crash_settle_counter, 20);
    EXPECT_EQ(df::stall_counter, 0);
}

// --- ditching and the undercarriage ----------------------------------------

TEST_F(Damage, DitchingSlowsToAStopAndBumps)
{
    df::cruise_speed = 4.0f;
    for (float speed : {0.05f, 3.0f}) {
        SCOPED_TRACE(speed);
        df::player_speed = speed;
        df::ditch_counter = 0;
        df::player_screen_y = 100;
        df::engine_beat = 0;
        int y = 100, beat = 0;
        for (int f = 0; f < 200; ++f) {
            df::message_count = 0;
            // Taken afresh each frame because the number of draws varies: the bump's own draws
            // follow only when Rand(20) gives 1 and the speed is high enough.
            const uint32_t seed = df::rand_seed;
            Player_Ditching();
            // The draws of one frame, in order.
            srand_rz(seed);
            const bool message = Rand(5) == 1;
            if (Rand(20) == 1 && speed >= 2.0f) {
                y -= Rand(4);
                if (Rand(2) == 1) {
                    const int a = Rand(2);
                    beat += a - Rand(2);
                }
            }
            ASSERT_EQ(df::message_count, message ? 1 : 0) << f;
        }
        // The counter goes up once in each frame spent below 0.1, hence 200 for the slow run, and
        // stays at 0 for the fast one.
        EXPECT_EQ(df::ditch_counter, speed < 0.1f ? 200 : 0);
        EXPECT_EQ(df::player_screen_y, y);
        EXPECT_EQ(df::engine_beat, beat);
        // Makes sure that at least one bump really lifted the aircraft; otherwise the comparison
        // of y would hold without testing anything.
        if (speed > 2.0f) {
            EXPECT_LT(y, 100);
        }
    }
}

// Tries 60 seeds, predicting each outcome with the same single draw: the gear collapses and jams
// when Rand(5) gives 1.
TEST_F(Damage, AHardLandingMayCollapseTheUndercarriage)
{
    std::strcpy(df::message_texts.slot(38), "msg 38");
    int collapsed = 0;
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        df::gear_down = 1;
        df::gear_jammed = 0;
        df::rand_seed = seed;
        srand_rz(seed);
        const bool expect = Rand(5) == 1;
        // The prediction has advanced the seed, so it is wound back before the real call.
        df::rand_seed = seed;
        Player_GearCollapseRoll();
        EXPECT_EQ(df::gear_down, expect ? 0 : 1);
        EXPECT_EQ(df::gear_jammed, expect ? 1 : 0);
        collapsed += expect;
    }
    // The message and lamp checks below need at least one collapse among the seeds.
    EXPECT_GT(collapsed, 0);
    EXPECT_EQ(last_message(), "msg 38");
    EXPECT_EQ(df::lamps_dirty, 1);
}

// --- ejection --------------------------------------------------------------

TEST_F(Damage, AutomaticEjectionFiresTheArmedSeatOnce)
{
    df::eject_auto_text.set("eject!");
    df::bonus_next_text.set("next bonus ");
    df::crashed = 1;
    df::ejection_seat = 1;   // the seat is armed
    df::bonus_threshold = 5000;
    df::bonus_step = 3000;
    df::mission_value = 2000;
    df::current_player = 0;
    df::player_scores[0] = 4000;
    df::refills_left = 1;
    df::passenger_aboard = 1;
    Player_EjectAuto();
    EXPECT_EQ(df::eject_state, 1);
    EXPECT_EQ(df::bonus_threshold, 9000);   // max(8000 + 1000, 2000)
    EXPECT_EQ(df::message_count, 2);
    EXPECT_STREQ(df::hud_message_texts.slot(0), "eject!");
    EXPECT_EQ(last_message(), "next bonus 9000");
    EXPECT_EQ(df::refills_left, 0);
    EXPECT_EQ(df::pilot_vy, -16);
    EXPECT_EQ(df::pilot_screen_y, 92);
    EXPECT_EQ(df::eject_camera_x, 1000);
    EXPECT_EQ(df::passenger_aboard, 1150);
    EXPECT_EQ(df::tow_state, -17);
    EXPECT_EQ(df::ejection_seat, 0);

    // The seat is used up.
    df::eject_state = 0;
    Player_EjectAuto();
    EXPECT_EQ(df::eject_state, 0);
    EXPECT_EQ(df::refills_left, 0);
}

TEST_F(Damage, AutomaticEjectionSetsTheNextBonusFromTheEjectingPlayersOwnScore)
{
    // Threshold 5000 + 3000 = 8000; a score already past it moves the next
    // bonus to that score + 1000, whatever the other players have -- the last
    // of the eight players included.
    struct Case { int player; int own; int expect; };
    for (const Case c : {Case{0, 8500, 9500}, Case{7, 12000, 13000}, Case{7, 7000, 9000}}) {
        // Run again for each case, since the previous ejection used up the seat and moved the
        // threshold.
        SetUp();
        df::crashed = 1;
        df::ejection_seat = 1;
        df::bonus_threshold = 5000;
        df::bonus_step = 3000;
        df::current_player = c.player;
        // The other players get a score so high that reading the wrong entry would give 51000.
        for (int p = 0; p < 8; ++p) df::player_scores[p] = 50000;
        df::player_scores[c.player] = c.own;
        Player_EjectAuto();
        EXPECT_EQ(df::bonus_threshold, c.expect) << c.player << " " << c.own;
    }
}

// Adds a blank map 200 tiles wide with one soft tile and one obstacle tile, and places the base at
// x 5000 to 6000, well away from the pilot at world x 1150.
class Ejection : public Damage {
protected:
    void SetUp() override
    {
        Damage::SetUp();
        // The map buffers are allocated once and shared by later tests, so their contents are
        // cleared on every set-up.
        if (!g_MapBuf) Mem_AllocMapBuffers();
        Map_AllocValMp2();
        std::memset(g_MapVal, 0, MAP_VAL_SIZE);
        std::memset(g_MapGrid, 0, MAP_GRID_SIZE);
        df::map_width = 200;
        g_MapGrid[1] = 200;
        g_MapVal[5] = 130;   // tile 5: soft ground
        g_MapVal[7] = 140;   // tile 7: an obstacle
        // Each stage gets its own sprite number, so 1007 in the queue means that the pilot was
        // drawn in stage 7.
        for (int n = 0; n <= 100; ++n) df::pilot_sprites[n] = 1000 + n;
        df::pilot_screen_x = 150;
        df::eject_camera_x = 1000;
        df::seat_power = 2;
        df::base_left_x = 5000;
        df::base_right_x = 6000;
        std::strcpy(df::message_texts.slot(37), "msg 37");
    }

    // Tiles start after four header entries and are stored row by row. Column 71 is 1150 / 16, and
    // row 63 begins at world y 1008. Passing false puts back tile 0, the hard ground.
    static void soft_ground(bool soft) { g_MapGrid[4 + 63 * 200 + k_col] = soft ? 5 : 0; }

    // One mission frame of the ejection: the frame shows the pilot's view
    // while the update runs, then puts the aircraft's back.
    static void frame()
    {
        const int sx = df::player_screen_x, sy = df::player_screen_y;
        const int cx = df::camera_x, cy = df::camera_y;
        df::player_screen_x = df::pilot_screen_x;
        df::player_screen_y = df::pilot_screen_y;
        df::camera_x = df::eject_camera_x;
        df::camera_y = df::eject_camera_y;
        // Emptied each time so that the count and the first entry belong to this frame alone.
        df::sprite_queue_count = 0;
        Player_EjectUpdate();
        df::player_screen_x = sx;
        df::player_screen_y = sy;
        df::camera_x = cx;
        df::camera_y = cy;
    }
};

TEST_F(Ejection, UnderTheCanopyThePilotLandsAndStandsForEightFrames)
{
    soft_ground(false);
    df::eject_state = 7;
    df::pilot_vy = 4;
    df::eject_camera_y = 830;
    df::pilot_screen_y = 150;
    df::passenger_aboard = 1150;
    df::eject_lucky = 1;
    std::vector<int> stages;
    // The limit of 12 frames ends the loop even if the pilot never reaches stage 99; the list of
    // stages would then fail to match.
    for (int f = 0; f < 12 && df::eject_state < 99; ++f) {
        frame();
        stages.push_back(df::eject_state);
        if (f == 0) {
            EXPECT_EQ(df::sprite_queue_count, 2);          // pilot and passenger
            EXPECT_EQ(df::sprite_queue[4], 1007);
            EXPECT_EQ(last_message(), "msg 37");           // the second lucky message
        }
    }
    // Touch-down in the third frame; 24, 25..28, then three frames held at 28.
    EXPECT_EQ(stages, (std::vector<int>{7, 7, 24, 25, 26, 27, 28, 28, 28, 99}));
    EXPECT_EQ(df::pilot_screen_y, 159);
    EXPECT_EQ(df::pilot_ground_y, 159);
    EXPECT_EQ(df::eject_camera_y, 832);
    EXPECT_EQ(df::pilot_ground_frames, 30);
    // The passenger came down beside the pilot, one pixel a frame, and is set down.
    EXPECT_EQ(df::passenger_aboard, 0);
    // The passenger started at x 1150 and the sequence lasts ten frames, which gives 1140. The y
    // is 2 below the pilot's world y of 832 + 159 = 991.
    EXPECT_EQ(df::walker_x, 1140);
    EXPECT_EQ(df::walker_y, 993);
}

TEST_F(Ejection, ThePassengerIsSetDownOnSoftGroundAndAtHome)
{
    // The pilot lands under the canopy as above; the passenger comes down at
    // x 1140 over plain ground (or soft ground, attribute 130).
    const struct {
        const char* what;
        bool soft;
        int kind, base_left, base_right;
        int y, kind_after, goal_after;
        bool home;
    } cases[] = {
        {"plain ground", false, 202, 5000, 6000, 993, 202, 77, false},
        {"soft ground", true, 202, 5000, 6000, 997, 205, 0, false},
        {"soft ground, the other walker", true, 172, 5000, 6000, 997, 205, 0, false},
        {"soft ground, another kind", true, 150, 5000, 6000, 993, 150, 77, false},
        {"at the base's left end", false, 202, 1203, 6000, 993, 202, 0, true},
        {"just short of it", false, 202, 1204, 6000, 993, 202, 77, false},
        {"at the base's right end", false, 202, 1000, 1077, 993, 202, 0, true},
        {"just past it", false, 202, 1000, 1076, 993, 202, 77, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        soft_ground(c.soft);
        df::eject_state = 7;
        df::pilot_vy = 4;
        df::eject_camera_y = 830;
        df::pilot_screen_y = 150;
        df::passenger_aboard = 1150;
        df::walker_kind = c.kind;
        df::walker_goal_x = 77;
        df::walker_frame = 3;
        df::base_left_x = c.base_left;
        df::base_right_x = c.base_right;
        for (int f = 0; f < 20 && df::eject_state < 99; ++f) frame();
        ASSERT_EQ(df::eject_state, 99);
        EXPECT_EQ(df::passenger_aboard, 0);
        if (!c.soft) {
            EXPECT_EQ(df::walker_x, 1140);
        }
        EXPECT_EQ(df::walker_y, c.y);
        EXPECT_EQ(df::walker_kind, c.kind_after);
        EXPECT_EQ(df::walker_goal_x, c.goal_after);
        EXPECT_EQ(df::walker_frame, c.home ? 0 : 3);
        if (c.home) {
            EXPECT_EQ(df::walker_col, 0);
        } else {
            EXPECT_EQ(df::walker_col, df::walker_x / 16);
        }
    }
}

// Stage is the value before the frame; the update advances it first, so 3 is judged as 4. A result
// of 99 means alive, 100 dead and 24 the start of the landing sequence.
TEST_F(Ejection, ReachingTheGroundTooEarly)
{
    struct Case {
        bool soft;
        int stage, seat;
        int result;
    } const cases[] = {
        {true, 3, 2, 99},      // stage 4 over soft ground: alive
        {false, 3, 2, 100},    // the same on hard ground: dead
        {true, 5, 2, 100},     // stage 6 even over soft ground: dead
        {false, 7, 2, 24},     // under the canopy: landed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage * 10 + c.soft);
        soft_ground(c.soft);
        df::eject_state = c.stage;
        df::seat_power = c.seat;
        df::pilot_vy = 8;
        df::eject_camera_y = 830;
        df::pilot_screen_y = 158;
        df::pilot_ground_frames = 0;
        df::wreck_tile = 0;
        frame();
        EXPECT_EQ(df::eject_state, c.result);
        EXPECT_EQ(df::pilot_ground_y, c.soft ? 163 : 159);
        EXPECT_EQ(df::wreck_tile, c.soft ? 130 : 0);
        if (c.result == 100) {
            ASSERT_EQ(df::sprite_queue_count, 2);
            // This is the second queue entry, which begins at word 5.
            EXPECT_EQ(df::sprite_queue[5 + 4], 75);
            EXPECT_EQ(df::sprite_queue[5 + 3], (c.soft ? 163 : 159) + 16);   // at the ground line
        }
    }
}

// With a downward seat the pilot never gets past stage 2, so no canopy opens and the ground alone
// decides between 99 and 100.
TEST_F(Ejection, ASeatFiringDownwardSurvivesOnlyOverSoftGround)
{
    for (bool soft : {true, false}) {
        SCOPED_TRACE(soft);
        soft_ground(soft);
        df::seat_power = -1;
        df::eject_state = 1;
        df::chute_frame = 0;
        df::pilot_vy = 12;
        df::eject_camera_y = 600;
        df::pilot_screen_y = 100;
        int most = 0;
        for (int f = 0; f < 100 && df::eject_state < 99; ++f) {
            frame();
            if (df::eject_state < 99) {
                most = std::max(most, int(df::eject_state));
                // The four tumbling sprites 398 to 401 last two frames each and repeat every
                // eight, in step with f because chute_frame starts at 0.
                EXPECT_EQ(df::sprite_queue[4], 398 + ((f % 8) / 2)) << f;
            }
        }
        EXPECT_EQ(most, 2);
        EXPECT_EQ(df::eject_state, soft ? 99 : 100);
    }
}

// The obstacle is found in both runs, as pilot_tile shows, so the base alone makes the difference.
// Moving base_left_x to 1000 puts the pilot's x of 1150 inside it.
TEST_F(Ejection, RisingIntoAnObstacleKillsUnlessOverTheBase)
{
    for (bool over_base : {false, true}) {
        SCOPED_TRACE(over_base);
        df::eject_state = 1;
        df::pilot_vy = -10;
        df::eject_camera_y = 500;
        df::pilot_screen_y = 100;
        // The tile right of the pilot at row (500 + 100) / 16.
        g_MapGrid[4 + 37 * 200 + k_col + 1] = 7;
        df::base_left_x = over_base ? 1000 : 5000;
        frame();
        EXPECT_EQ(df::over_base, over_base ? 1 : 0);
        EXPECT_EQ(df::pilot_tile, 140);
        EXPECT_EQ(df::eject_state, over_base ? 2 : 100);   // alive, the pilot tumbles
        // Death stops the climb, but the camera has already risen by 10 in that frame, from 500 to
        // 490, in both runs.
        EXPECT_EQ(df::pilot_vy, over_base ? -10 : 0);
        EXPECT_EQ(df::eject_camera_y, 490);
    }
}

TEST_F(Ejection, AnimatedPilotAndTheSwayOfTheParachute)
{
    for (int i = 0; i < 5; ++i) df::sway_sprites[i] = 10 * i;
    df::pilot_sprites[5] = 53;
    df::eject_state = 5;
    df::pilot_vy = 6;
    df::eject_camera_y = 100;
    df::pilot_screen_y = 100;
    df::pilot_anim_phase = 8;   // animation phase
    df::pilot_anim_step = 1;   // and its step
    df::pilot_sway = 22;
    df::pilot_sway_step = 3;
    frame();
    // The 40 is sway_sprites[4], picked by half the animation phase of 8, and the 53 is the
    // stage's own entry in pilot_sprites.
    EXPECT_EQ(df::pilot_sprite, 40 + 53);
    EXPECT_EQ(df::pilot_anim_phase, 9);
    EXPECT_EQ(df::pilot_anim_step, -1);   // reversed at the end
    // A sway of 22 + 3 would be 25; it is held at the limit of 23 and the step changes sign.
    EXPECT_EQ(df::pilot_sway, 23);
    EXPECT_EQ(df::pilot_sway_step, -3);

    // Under the canopy the seat falls away once.
    df::eject_state = 2;
    df::pilot_vy = 0;
    df::seat_dropped = 0;
    frame();
    EXPECT_EQ(df::pilot_sprite, 398);
    EXPECT_EQ(df::chute_frame, 1);
    EXPECT_EQ(df::seat_dropped, 1);
}

}  // namespace
