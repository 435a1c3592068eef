// SPDX-License-Identifier: GPL-2.0-or-later
// Explosions and blast damage; bullets, particles, flares and the flame gun.
// Each test starts from a zeroed image and a blank 200-column map.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "dseg_fields.h"
#include "exit_capture.h"
#include "host.h"
#include "level.h"
#include "platform.h"
#include "sound.h"
#include "sound_files.h"
#include "temp_dir.h"
#include "video.h"
#include "weapons.h"

namespace {

constexpr int MAP_W = 200;

class Effects : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::memset(g_dseg, 0, sizeof g_dseg);
        std::memset(g_SpriteTab, 0, sizeof g_SpriteTab);
        if (!g_MapBuf) Mem_AllocMapBuffers();
        if (!g_MapVal) Map_AllocValMp2();
        std::memset(g_MapGrid, 0, MAP_GRID_SIZE);
        std::memset(g_MapVal, 0, MAP_VAL_SIZE);
        g_MapGrid[0] = 0;
        g_MapGrid[1] = MAP_W;
        df::map_width = MAP_W;
        // Ground rows at the bottom and ground that stays itself when hit:
        // the craters dig nothing and bring nothing down, so a blast here
        // draws only its own numbers.
        for (int c = 0; c < MAP_W; ++c) g_MapVal[MAP_VAL_GROUND + c] = MAP_ROWS - 1;
        df::rand_seed = 12345;
        // The view far from where things happen unless a test moves it.
        df::camera_x = 3000;
        df::camera_y = -1500;
        unsetenv("RZ_SFX_TRACE");
    }
    void TearDown() override { unsetenv("RZ_SFX_TRACE"); }

    // Tile 1 everywhere in column `col` from row `row` down, with its attributes.
    static void ground(int col, int row, int attr0, int attr3 = 0)
    {
        for (int r = row; r < MAP_ROWS; ++r) Map_SetTile(col, r, 1);
        g_MapVal[1] = static_cast<uint8_t>(attr0);
        g_MapVal[3 * 256 + 1] = static_cast<uint8_t>(attr3);
        g_MapVal[256 + 1] = 1;
    }
    static void view_on(int x, int y)
    {
        df::camera_x = x - 160;
        df::camera_y = y - 100;
    }
    static int particle(int i, int word) { return df::particle_table[i * 8 + word]; }
    static std::set<int> particle_columns()
    {
        std::set<int> xs;
        for (int i = 0; i < df::particle_count; ++i) xs.insert(particle(i, 0) / 256);
        return xs;
    }
    // The seed after `draws` more draws from `seed`.
    static uint32_t seed_after(uint32_t seed, int draws)
    {
        for (int i = 0; i < draws; ++i) seed = seed * 1103515245u + 12345u;
        return seed;
    }
};

// --- explosions ---------------------------------------------------------------

TEST_F(Effects, SupportCodesCallTheirRunsAndMinusFortyOnlyKeepsTheFigures)
{
    df::last_blast = 123;
    df::blast_columns = 9;
    Explosion_Damage(500, 600, 1, 2, -40, 77);
    EXPECT_EQ(df::blast_x, 500);
    EXPECT_EQ(df::blast_y, 600);
    EXPECT_EQ(df::blast_w, -40);
    EXPECT_EQ(df::blast_h, 77);
    EXPECT_EQ(df::last_blast, 123);
    EXPECT_EQ(df::blast_columns, 9);
    EXPECT_EQ(df::rand_seed, 12345u);

    Explosion_Damage(700, 600, 0, 0, -20, 0);
    EXPECT_EQ(df::b52_call_x, 700);
    EXPECT_EQ(df::last_blast, -20);
    EXPECT_EQ(df::blast_columns, 1);
    Explosion_Damage(900, 600, 0, 0, -30, 0);
    EXPECT_EQ(df::transport_call_x, 900);
    EXPECT_EQ(df::last_blast, -30);
    EXPECT_EQ(df::b52_call_x, 700);
}

// The walk's columns show as the x of the debris each leaves on screen.
TEST_F(Effects, TheBlastWalksItsColumns)
{
    struct Case {
        int w;
        bool soft_ground;
        int columns;
        std::set<int> offsets;
    };
    const Case cases[] = {
        {10, false, 1, {32}},            // n = 1: one column two tiles on
        {150, false, 2, {16}},           // n = 2
        {300, false, 3, {16, 32}},
        {450, false, 4, {0, 16, 32}},
        {4999, false, 5, {0, 16, 32, 48}},
        {100000, false, 5, {0, 16, 32, 48}},  // capped at 5
        {4999, true, 1, {32}},           // attribute 130 under the centre
    };
    const int x = 1600;
    const int y = 800;
    for (const Case& c : cases) {
        SetUp();
        view_on(x, y);
        if (c.soft_ground) {
            Map_SetTile(x / 16, y / 16, 2);
            g_MapVal[2] = 130;
        }
        Explosion_Damage(x, y, 0, 0, c.w, 0);
        EXPECT_EQ(df::blast_columns, c.columns) << "w " << c.w;
        std::set<int> expected;
        for (int o : c.offsets) expected.insert(x + o);
        EXPECT_EQ(particle_columns(), expected) << "w " << c.w;
        EXPECT_EQ(df::blast_origin_x, x);
        EXPECT_EQ(df::blast_centre_x, x);
        EXPECT_EQ(df::blast_centre_y, y);
    }
}

TEST_F(Effects, TheBangsAndTheirRates)
{
    struct Case {
        int w;
        int cooldown;
        int big_rate;  // 0: no second bang
        bool bang;
    };
    const Case cases[] = {
        {99, 0, 0, false},      {100, 0, 0, true},      {499, 0, 0, true},
        {500, 0, 11950, true},  {4999, 0, 11600, true}, {4999, 5, 0, false},
        {4999, 4, 11600, true},
    };
    for (const Case& c : cases) {
        SetUp();
        df::bang_cooldown = c.cooldown;
        df::rand_seed = 777;
        const int first = 4 + 23 * Rand(1);
        df::rand_seed = 777;
        setenv("RZ_SFX_TRACE", "1", 1);
        testing::internal::CaptureStdout();
        Explosion_Damage(1000, 500, 0, 0, c.w, 0);
        const std::string out = testing::internal::GetCapturedStdout();
        std::string expected;
        const int blast = c.w < 4000 ? c.w : 4000;
        if (c.bang) expected += "sfx " + std::to_string(first) + " freq " + std::to_string(8000 - blast / 200) + " vol 32\n";
        if (c.big_rate) expected += "sfx 6 freq " + std::to_string(c.big_rate) + " vol 32\n";
        EXPECT_EQ(out, expected) << "w " << c.w;
        EXPECT_EQ(df::bang_cooldown, c.big_rate ? 2 : c.cooldown) << "w " << c.w;
        EXPECT_EQ(df::last_blast, blast);
    }
}

// The same bangs reach the mixer: the next two rotating channels, volume 32.
class EffectsHeard : public Effects {
protected:
    TempDir game;
    void SetUp() override
    {
        Effects::SetUp();
        for (MixChannel& c : g_MixChan) c = MixChannel{nullptr, 0, 0, 0, 6, 0};
        g_SfxChanRR = 1;
        g_SoundDevice = 0;
        df::effects_on = 1;
        ASSERT_TRUE(host_init(game.path().c_str(), 1, false, false));
        write_effect_bank(game, effect_bank_bytes());
        Sound_Init();
        ASSERT_NE(g_SampleData, nullptr);
    }
    void TearDown() override
    {
        Sound_Shutdown();
        host_shutdown();
        g_SoundDevice = 0;
        Effects::TearDown();
    }
    static void expect_playing(int channel, int number)
    {
        const MixChannel& c = g_MixChan[channel];
        EXPECT_EQ(c.data, g_SampleData + effect_start(number - 1)) << "effect " << number;
        EXPECT_EQ(c.shift, Sfx_VolumeShift(32));
    }
};

TEST_F(EffectsHeard, EveryBangOnItsChannel)
{
    df::rand_seed = 5;
    const int first = 4 + 23 * Rand(1);
    df::rand_seed = 5;
    Explosion_Damage(1000, 500, 0, 0, 4999, 0);
    expect_playing(2, first);
    expect_playing(3, 6);

    // The convoy's big bang: any vehicle broken under gun fire may bring it.
    df::convoy_count = 1;
    df::convoy_x[0] = 1000;
    df::convoy_y[0] = 500;
    df::gun_hit_attr = 140;
    df::tracer_down_count = 9;
    for (uint32_t seed = 1; seed < 200 && df::convoy_bang_done == 0; ++seed) {
        df::rand_seed = seed;
        df::convoy_strength[0] = -3;
        df::convoy_state[0] = 0;
        Explosion_Damage(1000, 500, 0, 0, 10, 0);
    }
    ASSERT_EQ(df::convoy_bang_done, 1);
    expect_playing(1, 20);
}

TEST_F(Effects, AStormFlashGrowsWithTheSecondFigure)
{
    const int cases[][2] = {{99, 0}, {100, 1}, {999, 1}, {1000, 11}, {2000, 21}, {50000, 21}};
    for (const auto& c : cases) {
        df::palette_cycle_step = 0;
        df::storm = 1;
        Explosion_Damage(1000, 500, 0, 0, 10, c[0]);
        EXPECT_EQ(df::palette_cycle_step, c[1]) << "h " << c[0];
    }
    df::storm = 0;
    df::palette_cycle_step = 3;
    Explosion_Damage(1000, 500, 0, 0, 10, 5000);
    EXPECT_EQ(df::palette_cycle_step, 3);  // unchanged off a storm mission
}

// One blast of strength 200 (n = 2) at (1600, 800): what lies inside each
// target's reach is hit, what lies one pixel beyond is not.
TEST_F(Effects, ABlastDamagesWhatLiesInsideItsReachAndNothingBeyond)
{
    struct Offset {
        int dx, dy;
        bool hit;
    };
    struct Target {
        const char* name;
        void (*place)(int x, int y);  // one target of the kind at (x, y)
        bool (*hit)();
        std::vector<Offset> offsets;
    };
    const Target targets[] = {
        {"enemy aircraft (31 pixels in both axes)",
         [](int x, int y) {
             df::enemy_air_active = 1;
             df::air_x[0] = x;
             df::air_y[0] = y;
             df::air_type[0] = 100;
         },
         [] { return df::air_type[0] < 100; },
         {{0, 0, true}, {31, 0, true}, {-31, 31, true}, {32, 0, false}, {0, -32, false}, {-32, 0, false}}},
        {"ground unit (31 pixels in both axes)",
         [](int x, int y) {
             df::ground_unit_count = 1;
             df::gunit_x[0] = x;
             df::gunit_y[0] = y;
             df::gunit_strength[0] = 100;
         },
         [] { return df::gunit_strength[0] < 100; },
         {{0, 0, true}, {-31, -31, true}, {0, 32, false}, {32, 0, false}}},
        {"raid bomber (79 across, 31 up and down)",
         [](int x, int y) {
             df::raid_active = 1;
             df::raid_x = x;
             df::raid_y = y;
         },
         [] { return df::raid_down == 1; },
         {{79, 31, true}, {-79, -31, true}, {80, 0, false}, {0, 32, false}}},
        {"target vehicle (12n + 3 across, not more than 16n + 16 above)",
         [](int x, int y) {
             df::target_vehicle_count = 1;
             df::tv_x[0] = x;
             df::tv_y[0] = y;
             df::tv_state[0] = 1;
         },
         [] { return df::tv_state[0] == 4 && df::player_scores[0] == 100; },
         {{27, 0, true}, {-27, 0, true}, {28, 0, false}, {-28, 0, false}, {0, -48, true}, {0, -49, false},
          {0, 400, true}}},
        // Rand(6) may take nothing off: the convoy's own draw tells (after the
        // bang's and the walk column's).
        {"convoy vehicle (12n left to under 12n right, 16n up and down)",
         [](int x, int y) {
             df::convoy_count = 1;
             df::convoy_x[0] = x;
             df::convoy_y[0] = y;
         },
         [] { return df::rand_seed == seed_after(12345, 3); },
         {{-24, 0, true}, {23, 0, true}, {-25, 0, false}, {24, 0, false}, {0, 32, true}, {0, -33, false}}},
    };
    // Strength 200: n = 2 columns.
    const int x = 1600;
    const int y = 800;
    for (const Target& t : targets)
        for (const Offset& o : t.offsets) {
            SetUp();
            t.place(x + o.dx, y + o.dy);
            Explosion_Damage(x, y, 0, 0, 200, 0);
            EXPECT_EQ(t.hit(), o.hit) << t.name << " at " << o.dx << "," << o.dy;
        }
}

TEST_F(Effects, BlastWearWearsDownThenDamagesThenSetsAlight)
{
    df::enemy_air_active = 2;
    df::air_x[1] = 1000;
    df::air_y[1] = 500;
    df::air_type[1] = 1;
    Explosion_Damage(1000, 500, 0, 0, 9, 0);  // 1 + Rand(0): exactly one
    EXPECT_EQ(df::air_type[1], 0);
    EXPECT_EQ(df::air_damage[1], 0);
    Explosion_Damage(1000, 500, 0, 0, 9, 0);
    Explosion_Damage(1000, 500, 0, 0, 9, 0);
    EXPECT_EQ(df::air_damage[1], 2);
    EXPECT_EQ(df::air_hit[1], 0);
    df::air_x[1] = 1010;
    Explosion_Damage(1000, 500, 0, 0, 9, 0);
    EXPECT_EQ(df::air_damage[1], 3);
    EXPECT_EQ(df::air_hit[1], 1);
    EXPECT_EQ(df::air_smoke_x[1], 1010);
    EXPECT_EQ(df::air_smoke_y[1], 500);

    df::ground_unit_count = 1;
    df::gunit_x[0] = 1000;
    df::gunit_y[0] = 500;
    df::gunit_strength[0] = 0;
    Explosion_Damage(1000, 500, 0, 0, 9, 0);
    EXPECT_EQ(df::gunit_strength[0], 0);
    EXPECT_EQ(df::gunit_damage[0], 1);
}

TEST_F(Effects, AStructureInReachBecomesASecondaryExplosionAndScores)
{
    // The gun's cell at (100, 50) on solid ground, the flak unsupported far away,
    // the SAM on solid ground out of reach.
    ground(100, 51, 200);
    ground(150, 41, 200);
    df::gun_restore_col = 100;
    df::gun_restore_row = 50;
    df::flak_restore_col = 20;
    df::flak_restore_row = 10;
    df::sam_restore_col = 150;
    df::sam_restore_row = 40;
    df::secondary_explosions = 31;
    Explosion_Damage(1600 + 24, 800, 0, 0, 200, 0);  // n = 2: reach 24
    EXPECT_EQ(df::gun_restore_col, 0);
    EXPECT_EQ(df::secondary_x[31], 1600);
    EXPECT_EQ(df::secondary_y[31], 800);
    EXPECT_EQ(df::secondary_strength[31], 500);
    EXPECT_EQ(df::flak_restore_col, 0);   // nothing under it: it falls, with no room left in the queue
    EXPECT_EQ(df::secondary_explosions, 32);
    EXPECT_EQ(df::sam_restore_col, 150);
    EXPECT_EQ(df::player_scores[0], 3000 + 1000);

    Explosion_Damage(2400, 640, 0, 0, 15, 0);  // at the SAM, but too weak to count as near
    EXPECT_EQ(df::sam_restore_col, 150);
    Explosion_Damage(2400 + 12, 640 - 12, 0, 0, 16, 0);
    EXPECT_EQ(df::sam_restore_col, 0);
    EXPECT_EQ(df::player_scores[0], 3000 + 1000 + 2000);

    // One pixel beyond the reach of 12 a column a gun on solid ground stands.
    df::gun_restore_col = 100;
    Explosion_Damage(1600 + 25, 800, 0, 0, 200, 0);
    EXPECT_EQ(df::gun_restore_col, 100);
}

TEST_F(Effects, AConvoyVehicleBrokenUnderGunFireMayPlayTheBigBang)
{
    df::convoy_count = 1;
    df::convoy_x[0] = 1000;
    df::convoy_y[0] = 500;
    df::convoy_strength[0] = -3;  // already spent: any draw takes it below 0
    df::gun_hit_attr = 140;
    df::tracer_down_count = 9;
    df::player_screen_x = 10;
    df::camera_x = 3000;
    setenv("RZ_SFX_TRACE", "1", 1);
    for (uint32_t seed = 1; seed < 200 && df::convoy_bang_done == 0; ++seed) {
        df::rand_seed = seed;
        df::convoy_strength[0] = -3;
        df::convoy_state[0] = 0;
        testing::internal::CaptureStdout();
        Explosion_Damage(1000, 500, 0, 0, 10, 0);
        const std::string out = testing::internal::GetCapturedStdout();
        if (df::convoy_bang_done) {
            EXPECT_EQ(out, "sfx 20 freq 4000 vol 32\n");
            EXPECT_EQ(df::bang_cooldown, 15);
        } else {
            EXPECT_EQ(out, "");
        }
    }
    EXPECT_EQ(df::convoy_bang_done, 1);
    EXPECT_EQ(df::convoy_strength[0], 0);
    EXPECT_GE(df::convoy_state[0], 3);
}

TEST_F(Effects, ASmallBlastLeavesOnePieceAndDrawsInItsOrder)
{
    view_on(1632, 800);
    df::debris_spread = 100;  // q = 25: the push always clamps to 16; k = 25 > any D, so E = 0
    Explosion_Damage(1600, 800, 0, 0, 10, 0);
    ASSERT_EQ(df::particle_count, 1);
    const int expected[8] = {1632 * 256, (df::blast_y - 16) * 256, 16 * 256, 0, 32, 16, 2, 0};
    for (int w = 0; w < 8; ++w) EXPECT_EQ(particle(0, w), expected[w]) << "word " << w;
    EXPECT_EQ(df::effect_dx, 4);
    EXPECT_EQ(df::effect_dy, 12);
    EXPECT_EQ(df::debris_lift, 0);
    // Rand(2) for the column's height, Rand(3) for the case, two D draws, two
    // Rand(4) for the push; no targets, so no more draws.
    EXPECT_EQ(df::rand_seed, seed_after(12345, 6));
}

TEST_F(Effects, ASmallBlastsPieceJittersSidewaysAndLiftsByItsDraws)
{
    // No push of the image's own (k0 = 0): the piece two columns on flies
    // sideways by (x' - x) / 8 = 4 plus Rand(4) - Rand(4), and its lift E is
    // 0 - D with the fourth D = Rand(10 / 8) (the first three: D < 0 never
    // holds, 0 - D >= -16 always does).
    for (uint32_t seed = 1; seed <= 50; ++seed) {
        SetUp();
        view_on(1632, 800);
        df::rand_seed = seed;
        const int height = Rand(2);
        (void)Rand(3);  // the case draw
        int d = 0;
        for (int k = 0; k < 4; ++k) d = Rand(1);
        const int a = Rand(4), b = Rand(4);
        df::rand_seed = seed;
        Explosion_Damage(1600, 800, 0, 0, 10, 0);
        ASSERT_EQ(df::particle_count, 1) << seed;
        EXPECT_EQ(particle(0, 1), (800 + 8 - 8 * height - 16) * 256) << seed;
        EXPECT_EQ(particle(0, 2), (4 + a - b) * 256) << seed;
        EXPECT_EQ(particle(0, 3), -256 * d) << seed;
        EXPECT_EQ(df::rand_seed, seed_after(seed, 8)) << seed;
    }
}

TEST_F(Effects, SoftGroundsRareParticlesComeOneInTwentyOneAndOneInOneHundredAndOne)
{
    // Over 5000 blasts on soft ground the kind-19 piece (Rand(20) = 1) and
    // the kind-20 one (Rand(100) = 1) come about 238 and 50 times.
    int splashes = 0, rare = 0;
    for (uint32_t seed = 1; seed <= 5000; ++seed) {
        SetUp();
        view_on(1632, 800);
        ground(102, 0, 130);
        df::rand_seed = seed;
        Explosion_Damage(1600, 800, 0, 0, 100, 0);
        for (int i = 0; i < df::particle_count; ++i) {
            splashes += particle(i, 6) == 19;
            rare += particle(i, 6) == 20;
        }
    }
    EXPECT_GT(splashes, 160);
    EXPECT_LT(splashes, 320);
    EXPECT_GT(rare, 25);
    EXPECT_LT(rare, 80);
}

TEST_F(Effects, TheRaidBomberAndAircraftLoseOnePlusRandOfATenthOfTheBlast)
{
    // w = 50, out of view: one draw for the column's height, then Rand(5)
    // for the aircraft and Rand(5) for the raid bomber.
    for (uint32_t seed = 1; seed <= 30; ++seed) {
        SetUp();
        df::enemy_air_active = 1;
        df::air_x[0] = 1000;
        df::air_y[0] = 500;
        df::air_type[0] = 40;
        df::raid_active = 1;
        df::raid_x = 1079;
        df::raid_y = 531;
        df::raid_strength = 40;
        df::rand_seed = seed;
        (void)Rand(2);
        const int air = Rand(5), raid = Rand(5);
        df::rand_seed = seed;
        Explosion_Damage(1000, 500, 0, 0, 50, 0);
        EXPECT_EQ(df::air_type[0], 40 - 1 - air) << seed;
        EXPECT_EQ(df::raid_strength, 40 - 1 - raid) << seed;
    }
}

TEST_F(Effects, ASmallSplashOnSoftGroundKeepsALiftBelowZero)
{
    // Small blasts (w < 30) on soft ground splash (kind 16) with vy 128 E.
    // A lift below 0 left by the last blast is kept without a draw; one of 0
    // or more is drawn again (from Rand(10 / 8): 0 or -1 here).
    for (int kept : {-5, 3}) {
        SetUp();
        view_on(1632, 800);
        ground(102, 0, 130);
        df::debris_lift = kept;
        Explosion_Damage(1600, 800, 0, 0, 10, 0);
        ASSERT_GE(df::particle_count, 1);
        EXPECT_EQ(particle(0, 6), 16);
        if (kept < 0) {
            EXPECT_EQ(particle(0, 3), 128 * kept);
        } else {
            EXPECT_LE(particle(0, 3), 0);
            EXPECT_GE(particle(0, 3), -128);
        }
        EXPECT_EQ(particle(0, 2), 0);
        EXPECT_EQ(particle(0, 5), 16);
    }
}

// Splinters of burning ground take their speed from the entry of their kind,
// the last entry included; the flying pieces of the cloud from theirs.
TEST_F(Effects, DebrisReadsItsTablesUpToTheLastEntry)
{
    std::set<int> splinter_kinds;
    std::set<int> piece_kinds;
    for (uint32_t seed = 1; seed < 400; ++seed) {
        SetUp();
        view_on(1600, 800);
        ground(100, 50, 200, 1);  // layer 3 set at the centre: burning ground
        for (int t = 0; t < 7; ++t) {
            df::game_data_seven_a[t] = t + 1;
            df::game_data_seven_b[t] = -(t + 1);
        }
        for (int t = 0; t < 5; ++t) {
            df::game_data_five_d[t] = 30 + t;
            df::game_data_five_c[t] = t;
        }
        df::rand_seed = seed;
        Explosion_Damage(1600, 800, 0, 0, 4999, 0);
        for (int i = 0; i < df::particle_count; ++i) {
            const int kind = particle(i, 6);
            if (kind >= 4 && kind <= 10) {
                splinter_kinds.insert(kind);
                EXPECT_EQ(particle(i, 2), 512 * (kind - 3));
                EXPECT_EQ(particle(i, 3), -512 * (kind - 3));
                EXPECT_EQ(particle(i, 0), 1600 * 256);
            } else if (kind >= 30) {
                piece_kinds.insert(kind);
                const int f = 256 / (kind - 30 + 3);  // the first piece: i = 0
                EXPECT_EQ(particle(i, 4), f / 4);
            }
        }
    }
    EXPECT_EQ(splinter_kinds.size(), 7u);
    EXPECT_EQ(piece_kinds.size(), 5u);
}

TEST_F(Effects, SoftGroundCallsTheGroundForce)
{
    view_on(1632, 800);
    ground(101, 0, 130);
    Explosion_Damage(1600, 800, 0, 0, 200, 0);  // n = 2: the one column at x + 16
    EXPECT_EQ(df::ground_force_call_x, 1616);
    ASSERT_GE(df::particle_count, 1);
    EXPECT_EQ(particle(0, 6), 12);
    EXPECT_EQ(particle(0, 1), (16 * (df::blast_y / 16) + 1) * 256);
    EXPECT_EQ(particle(0, 5), 64);
}

TEST_F(Effects, ABlastOnTheBaseSurfaceMarksTheBase)
{
    df::base_left_x = 1000;
    df::base_right_x = 2000;
    df::view_y_offset = 0;
    Explosion_Damage(1500, 900, 0, 0, 10, 0);
    EXPECT_EQ(df::base_hit, 0);  // the column's y + 8 - 8 Rand(2) is at most 908
    Explosion_Damage(1500, 1000, 0, 0, 10, 0);
    EXPECT_EQ(df::base_hit, 1);
    df::base_hit = 0;
    Explosion_Damage(2100, 1000, 0, 0, 10, 0);
    EXPECT_EQ(df::base_hit, 0);
    // A base raised by 64 pixels has its surface at 927: a blast at 960 lands
    // on it (the column's y lies in 952..968).
    df::view_y_offset = 64;
    Explosion_Damage(1500, 960, 0, 0, 10, 0);
    EXPECT_EQ(df::base_hit, 1);
}

// A weapon whose blast figure is -10 bursts near the player (the follow
// camera watches it): the DOS program divided by zero in its debris and
// damage draws; here it bursts quietly.
TEST_F(Effects, NegativeStrengthsNoLongerStopTheGame)
{
    for (int w : {-15, -10, -8, -19, -35, -150}) {
        SetUp();
        view_on(1632, 800);
        df::enemy_air_active = 1;
        df::air_x[0] = 1600;
        df::air_y[0] = 800;
        df::air_type[0] = 5;
        df::ground_unit_count = 1;
        df::gunit_x[0] = 1600;
        df::gunit_y[0] = 800;
        df::gunit_strength[0] = 5;
        df::gun_hit_attr = 1;
        df::player_screen_y = 5000;  // the unit above the player: k = 1
        df::convoy_count = 1;
        df::convoy_x[0] = 1600;
        df::convoy_y[0] = 800;
        df::convoy_strength[0] = 5;
        const ExitResult r = capture_exit([w] { Explosion_Damage(1600, 800, 0, 0, w, 0); });
        EXPECT_EQ(r.status, k_returned) << "w " << w << ": " << r.err;
    }
}

// --- bullets ------------------------------------------------------------------

TEST_F(Effects, BulletsFlyFallAndDie)
{
    std::memset(vram, 0, VRAM_SIZE);
    df::draw_page_base = PAGE_BASE_A;
    for (int c = 0; c < MAP_W; ++c) g_MapVal[3024 + c] = 60;  // ground row 60 everywhere
    for (int i = 0; i < 33; ++i) Bullet_Add(1000 * 256, 500 * 256, 1, 0);
    EXPECT_EQ(df::bullet_count, 32);
    df::bullet_count = 4;
    df::bullet_table[4 + 3] = 2;             // 1: falling
    df::bullet_table[8 + 0] = 1400 * 256;    // 2: beyond the right edge
    g_MapVal[3024 + 68] = 32;
    df::bullet_table[12 + 0] = 1100 * 256;   // 3: reaching its column's ground row 32
    df::bullet_table[12 + 1] = 512 * 256 - 32;
    df::bullet_table[12 + 3] = 1;

    Bullets_Update(900, 400);
    ASSERT_EQ(df::bullet_count, 2);
    EXPECT_EQ(df::bullet_table[0], 1000 * 256 + 32);
    EXPECT_EQ(df::bullet_table[3], 0);  // level: no drop
    EXPECT_EQ(df::bullet_table[4 + 1], 500 * 256 + 64);
    EXPECT_EQ(df::bullet_table[4 + 3], 8);
    // Drawn at (x - camera + 20, page line + y - camera + 20).
    const int line = PAGE_BASE_A / VGA_LINE_ADDRESSES + 120;
    EXPECT_EQ(vram[size_t(line) * VGA_LINE_PIXELS + 120], 255);

    Bullets_Update(900, 400);
    EXPECT_EQ(df::bullet_table[4 + 3], 14);
    df::bullet_count = 40;  // a count past the table is read as a full table
    Bullets_Update(100000, 400);
    EXPECT_EQ(df::bullet_count, 0);
}

// --- particles ----------------------------------------------------------------

TEST_F(Effects, ParticlesAnimateMoveAndAge)
{
    df::camera_x = 0;
    df::camera_y = 0;
    // Kind 1 animates 11, 12, then restarts; kind 2 runs into an empty step.
    const int16_t kind1[8] = {10, 11, 12, -1, 0, 0, 0, 0};
    const int16_t kind2[8] = {20, 21, 0, 0, 0, 0, 0, 0};
    for (int s = 0; s < 8; ++s) {
        df::particle_anim[8 + s] = kind1[s];
        df::particle_anim[16 + s] = kind2[s];
    }
    for (int i = 0; i < 41; ++i) Particle_Spawn(100 * 256, 100 * 256, 256, -512, 0, 10, 1);
    EXPECT_EQ(df::particle_count, 40);
    df::particle_count = 4;
    df::particle_table[8 + 6] = 2;          // 1: kind 2
    df::particle_table[16 + 0] = 900 * 256; // 2: off screen
    df::particle_table[24 + 6] = 26;        // 3: a kind past the animation table

    Particles_Update(0, 0);
    ASSERT_EQ(df::particle_count, 3);
    EXPECT_EQ(particle(0, 0), 101 * 256);
    EXPECT_EQ(particle(0, 1), 98 * 256);
    EXPECT_EQ(particle(0, 7), 1);
    EXPECT_EQ(particle(0, 5), 9);
    EXPECT_EQ(particle(2, 0), 900 * 256);  // off screen: aged, not moved
    EXPECT_EQ(particle(2, 7), 0);
    EXPECT_EQ(particle(2, 5), 9);
    ASSERT_EQ(df::sprite_queue_count, 2);
    EXPECT_EQ(df::sprite_queue[2], 101);
    EXPECT_EQ(df::sprite_queue[3], 98 + 16);
    EXPECT_EQ(df::sprite_queue[4], 11);
    EXPECT_EQ(df::sprite_queue[5 + 4], 21);

    Particles_Update(0, 0);  // kind 2 meets its empty step and goes
    ASSERT_EQ(df::particle_count, 2);
    Particles_Update(0, 0);  // kind 1 restarts at step 0
    EXPECT_EQ(particle(0, 7), 0);
    EXPECT_EQ(df::sprite_queue[5 * 3 + 4], 10);
    for (int f = 0; f < 7; ++f) Particles_Update(0, 0);
    EXPECT_EQ(df::particle_count, 2);
    Particles_Update(0, 0);
    EXPECT_EQ(df::particle_count, 0);  // life 0: gone on or off screen
}

// --- flares -------------------------------------------------------------------

TEST_F(Effects, FlaresLeaveTheStockTwoAtATime)
{
    df::flares_left = 3;
    df::player_screen_x = 150;
    df::player_screen_y = 90;
    df::camera_x = 1000;
    df::camera_y = 400;
    df::player_vx = -9;
    df::player_vy = 2;
    Flare_Release();
    EXPECT_EQ(df::flares_left, 2);
    EXPECT_EQ(df::flares_active, 1);
    EXPECT_EQ(df::flare_x[0], 1150);
    EXPECT_EQ(df::flare_y[0], 490);
    EXPECT_EQ(df::flare_vx[0], -4);
    EXPECT_EQ(df::flare_vy[0], 2);
    EXPECT_GE(df::flare_life[0], 10);
    EXPECT_LE(df::flare_life[0], 30);
    Flare_Release();
    Flare_Release();  // a third waits for one of the two to burn out
    EXPECT_EQ(df::flares_active, 2);
    EXPECT_EQ(df::flares_left, 1);

    // From a rack: refused with two up, free of the stock otherwise.
    Flare_ReleaseFromRack();
    EXPECT_EQ(df::flares_left, 1);
    df::flares_active = 1;
    Flare_ReleaseFromRack();
    EXPECT_EQ(df::flares_active, 2);
    EXPECT_EQ(df::flares_left, 1);
    df::flares_active = 0;
    df::flares_left = 0;
    Flare_Release();
    EXPECT_EQ(df::flares_active, 0);
    Flare_ReleaseFromRack();
    EXPECT_EQ(df::flares_active, 1);
    EXPECT_EQ(df::flares_left, 0);
}

TEST_F(Effects, AFlareDecoysTheMissilesNearItAndBurnsOut)
{
    df::camera_x = 1000;
    df::camera_y = 400;
    df::flares_active = 2;
    const int fx[2] = {1300, 1200};
    const int fy[2] = {420, 500};
    const int life[2] = {1, 5};
    for (int k = 0; k < 2; ++k) {
        df::flare_x[k] = fx[k];
        df::flare_y[k] = fy[k];
        df::flare_vx[k] = 2;
        df::flare_vy[k] = 9;
        df::flare_life[k] = life[k];
    }
    // Missiles around flare 1 after its move to (1202, 509).
    df::enemy_missile_count = 4;
    const int mx[4] = {1202 + 63, 1202 - 64, 1202, 1202};
    const int target[4] = {3, 3, 0, 2};
    for (int m = 0; m < 4; ++m) {
        df::enemy_missile_x[m] = mx[m];
        df::enemy_missile_y[m] = m == 3 ? 509 + 63 : 509;
        df::enemy_missile_target[m] = target[m];
    }
    SupportAircraft_Flares();
    EXPECT_EQ(df::enemy_missile_target[0], 1);
    EXPECT_EQ(df::enemy_missile_target[1], 3);
    EXPECT_EQ(df::enemy_missile_target[2], 0);
    EXPECT_EQ(df::enemy_missile_target[3], 1);
    EXPECT_EQ(df::sprite_queue_count, 2);
    EXPECT_EQ(df::sprite_queue[4], 160);
    // Flare 0 burnt out; flare 1 took its place, falling at most 8.
    ASSERT_EQ(df::flares_active, 1);
    EXPECT_EQ(df::flare_x[0], 1202);
    EXPECT_EQ(df::flare_vy[0], 8);
    EXPECT_EQ(df::flare_life[0], 4);
    df::flare_y[0] = 1005;
    SupportAircraft_Flares();
    EXPECT_EQ(df::flare_y[0], 1008);
}

// --- the flame gun ------------------------------------------------------------

TEST_F(Effects, TheFlameGrowsPuffByPuffThenDies)
{
    df::flame_count = 1;
    df::flame_x[0] = 1000;
    df::flame_y[0] = 300;
    df::flame_vx = -8;
    df::flame_vy = 0;
    for (int a = 0; a < 6; ++a) df::flight_six[a] = 200 + a;
    for (int frame = 1; frame <= 9; ++frame) {
        Flamer_Update();
        EXPECT_EQ(df::flame_count, frame + 1);
    }
    // Puff b was laid at the first puff's place plus 2b steps.
    EXPECT_EQ(df::flame_x[9], df::flame_x[0] + 2 * 9 * -8);
    Flamer_Update();
    EXPECT_EQ(df::flame_count, 0);  // ten puffs: the flame is over
}

TEST_F(Effects, APuffOnSolidGroundBurstsAndBurnsAnAircraft)
{
    ground(63, 20, 200);  // the newest puff (1000, 324) probes column 63, row 21
    df::gun_power_bonus = 2;
    df::flame_count = 1;
    df::flame_x[0] = 1000;
    df::flame_y[0] = 316;
    df::flame_vx = 0;
    df::flame_vy = 2;
    df::enemy_air_active = 1;
    df::air_x[0] = 1000 + 31;
    df::air_y[0] = 324 - 31;
    df::air_type[0] = 0;
    df::air_damage[0] = 2;
    df::rand_seed = 1;
    Flamer_Update();
    EXPECT_EQ(df::flame_col, 63);
    EXPECT_EQ(df::flame_row, 21);
    EXPECT_EQ(df::flame_tile, 200);
    // The aircraft's own burst came last and set it alight.
    EXPECT_EQ(df::blast_origin_x, 1031);
    EXPECT_EQ(df::blast_w, 10);
    EXPECT_EQ(df::air_hit[0], 1);
}

}  // namespace
