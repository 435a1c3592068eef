// SPDX-License-Identifier: GPL-2.0-or-later
// Projectiles in flight: guidance arithmetic, the move against the map,
// detonation and the compaction of the slot table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "dseg.h"
#include "dseg_fields.h"
#include "level.h"
#include "platform.h"
#include "weapons.h"

namespace {

constexpr int MAP_COLUMNS = 200;

// Frame f of the 8 guided directions: 0 left, 2 up, 4 right, 6 down.
constexpr struct {
    int dx, dy, frame;
} DIRECTIONS[] = {{-1, 0, 0}, {-1, -1, 1}, {0, -1, 2}, {1, -1, 3},
                  {1, 0, 4},  {1, 1, 5},   {0, 1, 6},  {-1, 1, 7}};

void set_direction_entry(int dx, int dy, int value) { df::dir8_table[4 + 3 * dx + dy] = int16_t(value); }

class Projectiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::memset(g_dseg, 0, sizeof g_dseg);
        for (const auto& d : DIRECTIONS) set_direction_entry(d.dx, d.dy, 2 * d.frame);
        // Motion signs of frame f at entry 2f, as the game's tables give them.
        const int cos_sign[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
        const int sin_sign[8] = {0, -1, -1, -1, 0, 1, 1, 1};
        for (int f = 0; f < 8; ++f) {
            df::dir_cos8[2 * f] = 5 * cos_sign[f];
            df::dir_sin6[2 * f] = 3 * sin_sign[f];
        }
        // A flat map: ground row 62 everywhere, solid tile 5 there.
        if (!g_MapBuf) Mem_AllocMapBuffers();
        Map_AllocValMp2();
        std::memset(g_MapGrid, 0, MAP_GRID_SIZE);
        std::memset(g_MapVal, 0, MAP_VAL_SIZE);
        g_MapGrid[0] = MAP_COLUMNS >> 8;
        g_MapGrid[1] = MAP_COLUMNS & 255;
        df::map_width = MAP_COLUMNS;
        g_MapVal[5] = 200;
        for (int c = 0; c < MAP_COLUMNS; ++c) {
            g_MapVal[MAP_VAL_GROUND + c] = 62;
            Map_SetTile(c, 62, 5);
            Map_SetTile(c, 63, 5);
        }
        df::camera_x = 5000;  // projectiles off screen unless a test says so
        df::camera_y = 0;
    }

    // A projectile in slot s at (x, y) moving (vx, vy).
    static void put(int s, int x, int y, int vx, int vy, int kind = 0)
    {
        df::proj_x[s] = x;
        df::proj_y[s] = y;
        df::proj_vx[s] = vx;
        df::proj_vy[s] = vy;
        df::proj_kind[s] = kind;
        df::proj_burn[s] = 0;
        df::proj_blast_w[s] = 100;
        df::proj_blast_h[s] = 100;
        if (df::projectile_count <= s) df::projectile_count = s + 1;
    }
    // A guided missile in slot 0 at (1000, 500), loaded as the one being processed.
    static void guided_missile(int speed, int frame)
    {
        put(0, 1000, 500, 0, 0, 2);
        df::loop_index = 0;
        df::cur_x = 1000;
        df::cur_y = 500;
        df::cur_speed = speed;
        df::cur_frame = frame;
    }
    // Locked on the raid bomber, speed 10.
    static void homing_missile(int frame)
    {
        guided_missile(10, frame);
        df::raid_active = 1;
        df::proj_lock[0] = 3;
    }
};

TEST_F(Projectiles, StepFrameTurnsByTheGameTable)
{
    set_direction_entry(0, 0, 18);  // no wanted direction: c = 9
    const struct {
        int frame, dx, dy, next, left;
    } cases[] = {
        {0, -1, 0, 0, 8},  // c = 0 is left: the scratch word says 8
        {1, 1, 1, 7, 5},   // frames 0..2 swing to 7 for c 1..7
        {2, 1, 0, 7, 4},
        {2, 0, 0, 1, 9},   // c >= 9
        {3, 0, -1, 3, 2},
        {3, 1, 0, 4, 4},
        {3, 0, 1, 5, 6},
        {3, -1, 0, 5, 8},
        {4, 0, 1, 5, 6},   // 4..7 step toward c
        {7, 1, 0, 6, 4},
        {6, -1, 1, 7, 7},
        {7, -1, 0, 0, 8},  // c = 0: one step on, 7 wraps to 0
        {5, 0, 0, 6, 9},
        {8, 1, 1, 7, 5},   // a rocket's frame 8 is frame 0
        {-3, 0, 1, 6, 6},  // frame -3 is frame 5
    };
    for (const auto& c : cases) {
        df::cur_frame = c.frame;
        df::want_dx = c.dx;
        df::want_dy = c.dy;
        step_frame();
        EXPECT_EQ(df::cur_frame, c.next) << "frame " << c.frame << " want " << c.dx << "," << c.dy;
        EXPECT_EQ(df::shake, c.left) << "frame " << c.frame;
    }
    // A wanted direction outside -1..1 reads the table's edge, not past it.
    df::cur_frame = 4;
    df::want_dx = 7;
    df::want_dy = -9;
    step_frame();
    EXPECT_EQ(df::shake, 3);
}

TEST_F(Projectiles, HomingWeaponTurnsOntoItsTargetFromEveryDirection)
{
    // The raid bomber (lock slot 2) sits in each of the 8 directions around
    // the missile; it turns the shorter way one step a frame and then flies
    // along the table's signs. A target straight behind does not turn it.
    for (const auto& d : DIRECTIONS)
        for (int start = 0; start < 8; ++start) {
            SCOPED_TRACE(testing::Message() << "target frame " << d.frame << " start " << start);
            homing_missile(start);
            df::raid_x = 1000 + 400 * d.dx;
            df::raid_y = 500 + 400 * d.dy;
            const int away = (d.frame - start + 8) % 8;
            const int turns = away <= 4 ? away : 8 - away;
            for (int k = 0; k < 6; ++k) Projectile_HomeAir();
            if (turns == 4) {
                EXPECT_EQ(df::cur_frame, start);
                continue;
            }
            EXPECT_EQ(df::cur_frame, d.frame);
            EXPECT_EQ(df::cur_vx, 10 * d.dx);
            EXPECT_EQ(df::cur_vy, 10 * d.dy);
        }
}

TEST_F(Projectiles, HomingWeaponTakesOneStepAFrameTheShorterWay)
{
    homing_missile(0);
    df::raid_x = 1000;
    df::raid_y = 900;  // straight below: frame 6
    const int expected[] = {7, 6, 6};
    for (int e : expected) {
        Projectile_HomeAir();
        EXPECT_EQ(df::cur_frame, e);
    }
    // A rocket launched level to the left (frame 8) turns like frame 0.
    df::cur_frame = 8;
    Projectile_HomeAir();
    EXPECT_EQ(df::cur_frame, 7);
    EXPECT_EQ(df::cur_vx, -10);
    EXPECT_EQ(df::cur_vy, 10);
}

TEST_F(Projectiles, ModeTwelveHomesOnThePlayersLockAndItsFuseFires)
{
    // A missile flying right at speed 32 toward an enemy aircraft 100 pixels
    // ahead. Mode 0 carries its lock word from the release; mode 12 has none
    // and homes on the player's lock; without a lock mode 12 flies as mode 5
    // (no area, no arrow: along its frame) and passes the aircraft.
    const struct {
        int guidance, lock_word, locked, hit;
    } cases[] = {{0, 1, 0, 1}, {12, 0, 0, 1}, {12, 0, -1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.guidance << " lock " << c.locked);
        SetUp();
        for (int f = 0; f < 8; ++f) df::dir16_dx_table[f] = 5;  // without an arrow: on to the right
        df::enemy_air_active = 1;
        df::air_x[0] = 1100;
        df::air_y[0] = 500;
        df::air_type[0] = 50;
        df::locked_target = c.locked;
        put(0, 1000, 500, 32, 0, 2);
        df::proj_trail[0] = 2;
        df::proj_guidance[0] = c.guidance;
        df::proj_lock[0] = c.lock_word;
        df::proj_burn[0] = 50;
        df::proj_frame[0] = 4;
        // 1032, 1064, 1096: then the fuse sees the aircraft inside its box.
        for (int f = 0; f < 3; ++f) Projectiles_Update();
        ASSERT_EQ(df::projectile_count, 1);
        if (c.locked >= 0) {
            EXPECT_EQ(df::proj_lock[0], 1);  // enemy aircraft 0
        }
        Projectiles_Update();
        if (c.hit) {
            EXPECT_EQ(df::projectile_count, 0);
            EXPECT_LT(df::air_type[0], 50);  // the blast at the aircraft wore it down
        } else {
            ASSERT_EQ(df::projectile_count, 1);
            EXPECT_EQ(df::proj_x[0], 1128);
            EXPECT_EQ(df::air_type[0], 50);
        }
    }

    // A lock but nothing to home on (no aircraft, raid or ground unit): as
    // mode 5, the weapon remembers a point of the mission's area.
    SetUp();
    df::locked_target = 0;
    df::mission_words[3] = 100;
    df::mission_words[4] = 100;
    put(0, 1000, 500, 32, 0, 2);
    df::proj_trail[0] = 2;
    df::proj_guidance[0] = 12;
    df::proj_burn[0] = 50;
    Projectiles_Update();
    EXPECT_EQ(df::proj_lock[0], 0);
    EXPECT_NEAR(df::proj_target_x[0], 1600, 31);

    // Locked on a ground unit below and to the right: the weapon takes that
    // lock and turns down toward it.
    SetUp();
    df::ground_unit_count = 1;
    df::gunit_x[0] = 1400;
    df::gunit_y[0] = 900;
    df::locked_target = 3;
    put(0, 1000, 500, 32, 0, 2);
    df::proj_trail[0] = 2;
    df::proj_guidance[0] = 12;
    df::proj_burn[0] = 50;
    df::proj_frame[0] = 4;
    Projectiles_Update();
    EXPECT_EQ(df::proj_lock[0], 4);
    EXPECT_EQ(df::proj_frame[0], 5);
    EXPECT_EQ(df::proj_x[0], 1032);
    EXPECT_EQ(df::proj_y[0], 532);
}

TEST_F(Projectiles, HomingWeaponWhoseAircraftIsGoneBurstsInTheAir)
{
    df::enemy_air_active = 1;
    df::air_x[0] = 0;
    df::air_y[0] = 300;
    put(0, 1000, 500, 4, 0, 2);
    df::proj_guidance[0] = 0;
    df::proj_lock[0] = 1;  // enemy aircraft 0
    Projectiles_Update();
    EXPECT_EQ(df::projectile_count, 0);
}

TEST_F(Projectiles, SteerWithoutArrowFliesTheFrameAndZeroDistanceStaysPut)
{
    guided_missile(12, 4);
    df::proj_burn[0] = 5;
    df::dir16_dx_table[4] = 8;
    df::dir16_dy_table[4] = -1;
    df::want_dx = 1;
    df::want_dy = 0;
    Projectile_Steer();  // no arrow, nothing remembered: aim at itself
    EXPECT_EQ(df::aim_x, 1000);
    EXPECT_EQ(df::aim_y, 500);
    EXPECT_EQ(df::on_target, 1);
    EXPECT_EQ(df::cur_vx, 12);
    EXPECT_EQ(df::cur_vy, -12);
    EXPECT_EQ(df::cur_frame, 5);  // no wanted direction: the frame keeps turning
    EXPECT_EQ(df::proj_target_x[0], 0);  // nothing to remember without an arrow

    // The arrow comes up far to the left: it is remembered and the weapon
    // heads left, level.
    df::target_arrow_x = 208;
    df::target_arrow_y = 900;
    Projectile_Steer();
    EXPECT_EQ(df::proj_target_x[0], 200);
    Projectile_Steer();
    EXPECT_EQ(df::cur_vx, -12);
    EXPECT_EQ(df::cur_vy, 0);
    EXPECT_EQ(df::want_dx, -1);
}

TEST_F(Projectiles, SteeringChangesAt79And19PixelsFromTheAim)
{
    // Remembered aim (1000 + d, 900), the arrow on, speed 32, heading right.
    const struct {
        int d, want_dx, want_dy, vy, on_target, frame;
    } cases[] = {
        {80, 1, 0, 0, 0, 4},    // far: level toward it
        {79, 1, 1, 32, 1, 5},   // near: down toward it as well
        {20, 1, 1, 32, 1, 5},
        {19, 0, 1, 32, 1, 5},   // over it: straight down (frame 4 turns to 6 by way of 5)
        {-19, 0, 1, 32, 1, 5},
        {-80, -1, 0, 0, 0, 5},  // wanted frame 0 from frame 4: on round by way of 5
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.d);
        guided_missile(32, 4);
        df::proj_burn[0] = 5;
        df::proj_target_x[0] = 1000 + c.d;
        df::proj_target_y[0] = 900;
        df::target_arrow_x = 77;
        Projectile_Steer();
        EXPECT_EQ(df::want_dx, c.want_dx);
        EXPECT_EQ(df::want_dy, c.want_dy);
        EXPECT_EQ(df::cur_vx, Clamp(c.d, -32, 32));
        EXPECT_EQ(df::cur_vy, c.vy);
        EXPECT_EQ(df::on_target, c.on_target);
        EXPECT_EQ(df::cur_frame, c.frame);
    }
}

TEST_F(Projectiles, ProximityFusesReachTheirBoxesAndNoFurther)
{
    // A homing weapon at (1000, 500): the raid bomber within 63 across and 31
    // up or down, an aircraft or a ground unit inside a 32-pixel box.
    const struct {
        const char* what;
        int dx, dy;
        bool bursts;
    } raid[] = {{"raid 63, 31", 63, -31, true}, {"raid 64", 64, 0, false}, {"raid 32 down", 0, 32, false}};
    for (const auto& c : raid) {
        SCOPED_TRACE(c.what);
        SetUp();
        homing_missile(4);
        df::raid_x = 1000 + c.dx;
        df::raid_y = 500 + c.dy;
        df::raid_strength = 100;
        Projectile_HomeAir();
        EXPECT_EQ(df::cur_x == -999, c.bursts);
        if (c.bursts) {
            ASSERT_EQ(df::particle_count, 1);
            EXPECT_EQ(df::particle_table[0], 1000 * 256);  // where the weapon was
            EXPECT_EQ(df::particle_table[1], 500 * 256);
            EXPECT_EQ(df::particle_table[5], 32);
        }
    }
    for (int d : {31, 32}) {
        SetUp();
        homing_missile(4);
        df::raid_active = 0;
        df::enemy_air_active = 1;
        df::air_x[0] = 1000 - d;
        df::air_y[0] = 500 + d;
        Projectile_HomeAir();
        EXPECT_EQ(df::cur_x == -999, d == 31) << "aircraft at " << d;
        SetUp();
        homing_missile(4);
        df::raid_active = 0;
        df::ground_unit_count = 1;
        df::gunit_x[0] = 1000 + d;
        df::gunit_y[0] = 500 - d;
        Projectile_HomeAir();
        EXPECT_EQ(df::cur_x == -999, d == 31) << "ground unit at " << d;
    }
}

TEST_F(Projectiles, EachProjectileShowsItsSprite)
{
    df::camera_x = 900;  // the view on the slots at (1000, 500)
    df::camera_y = 400;
    df::proj_sprite_base[2] = 300;
    df::proj_sprite_base[3] = 20;
    const struct {
        int kind, frame, blast_w, sprite;
    } cases[] = {
        {2, 5, 100, 305},  // the kind's base plus the frame
        {3, 5, 100, 112},  // a sum below 50 shows sprite 112
        {3, 30, 100, 50},
        {10, 20, 0, 398},  // a commando: its own sprite word, 398 for none
        {10, 20, 460, 460},
    };
    for (const auto& c : cases) {
        df::sprite_queue_count = 0;
        df::projectile_count = 0;
        put(0, 1000, 500, 0, 0, c.kind);
        df::proj_guidance[0] = 1;
        df::proj_frame[0] = c.frame;
        df::proj_blast_w[0] = c.blast_w;
        df::proj_burn[0] = 50;
        Projectiles_Update();
        ASSERT_GE(df::sprite_queue_count, 1) << c.kind;
        EXPECT_EQ(df::sprite_queue[4], c.sprite) << c.kind << " frame " << c.frame;
    }
    // The blinking weapon (blast -50): 516 or 517 by one draw.
    for (uint32_t seed : {1u, 2u, 3u, 4u}) {
        df::sprite_queue_count = 0;
        df::projectile_count = 0;
        put(0, 1000, 500, 0, 0, 2);
        df::proj_guidance[0] = 1;
        df::proj_blast_w[0] = -50;
        df::rand_seed = seed;
        const int sprite = 516 + Rand(1);
        df::rand_seed = seed;
        Projectiles_Update();
        EXPECT_EQ(df::sprite_queue[4], sprite) << seed;
    }
    // With the image word 68340 set, a speed-rule-1 weapon in view draws a
    // number it throws away; out of view it does not.
    for (int in_view : {1, 0}) {
        df::camera_x = in_view ? 900 : 5000;
        df::camera_y = 400;
        df::game_word_68340 = 1;
        df::projectile_count = 0;
        put(0, 1000, 500, 2, 0, 2);
        df::proj_trail[0] = 1;
        df::proj_guidance[0] = 1;
        df::proj_burn[0] = 50;
        df::rand_seed = 9;
        Projectiles_Update();
        EXPECT_EQ(df::rand_seed, in_view ? 9u * 1103515245u + 12345u : 9u) << in_view;
    }
}

TEST_F(Projectiles, BombBurstsOnTheGroundAndGoesOnAboveTheWorld)
{
    put(0, 1000, 960, 0, 16);      // reaches the ground row this frame
    put(1, 1200, -3000, 0, -16);   // far above the world
    df::proj_burn[1] = 50;
    Projectiles_Update();
    ASSERT_EQ(df::projectile_count, 1);
    EXPECT_EQ(df::proj_x[0], 1200);
    EXPECT_EQ(df::proj_y[0], -3016);
    // Over a hole in the ground (no ground row) it goes until y 1000.
    put(1, 1600, 990, 0, 8);
    g_MapVal[MAP_VAL_GROUND + (1600 + 16) / 16] = 64;
    Projectiles_Update();
    EXPECT_EQ(df::projectile_count, 2);
    EXPECT_EQ(df::proj_y[1], 998);
    Projectiles_Update();
    EXPECT_EQ(df::projectile_count, 1);
}

TEST_F(Projectiles, BouncingBombSkipsOffWaterOnlyWhileItSinks)
{
    // Water (attribute 130) in column 63, under the bomb at x 1000; the motor
    // still burns, so nothing adds to its vertical speed.
    const struct {
        int y, vy;
        bool skips;
    } cases[] = {
        {970, 8, true},    // reaches the ground row at y 978 and goes back up
        {970, 1, false},   // at 971 it is above the ground row: nothing touched
        {980, 0, false},   // skimming level: it bursts
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "y " << c.y << " vy " << c.vy);
        SetUp();
        g_MapVal[6] = 130;
        Map_SetTile((1000 + 8 + 16) / 16, 62, 6);
        put(0, 1000, c.y, 8, c.vy, 3);
        df::proj_burn[0] = 50;
        df::rand_seed = 4321;
        const int r = Rand(1), back = Rand(1);
        df::rand_seed = 4321;
        Projectiles_Update();
        const bool touched = (c.y + c.vy + 16) / 16 >= 62;
        if (!touched) {
            ASSERT_EQ(df::projectile_count, 1);
            EXPECT_EQ(df::proj_vy[0], c.vy);
        } else if (c.skips) {
            ASSERT_EQ(df::projectile_count, 1);
            EXPECT_EQ(df::proj_y[0], c.y + c.vy);
            EXPECT_EQ(df::proj_vy[0], c.vy >= r ? back - c.vy : 0);
        } else {
            EXPECT_EQ(df::projectile_count, 0);
        }
    }
}

TEST_F(Projectiles, AnOldImpactDoesNotBurstTheNextBombInMidAir)
{
    // The last probed attribute is solid from an earlier impact; this bomb
    // falls over a column whose ground lies deeper than its position.
    g_MapVal[MAP_VAL_GROUND + (1000 + 16) / 16] = 64;
    df::cur_tile = 200;
    put(0, 1000, 984, 0, 1);
    Projectiles_Update();
    EXPECT_EQ(df::projectile_count, 1);
    EXPECT_EQ(df::proj_y[0], 985);
}

TEST_F(Projectiles, RemovingTheDeadKeepsTheOthersIntact)
{
    put(0, 1000, 100, 1, 0);
    put(1, 1200, 990, 0, 16);  // hits the ground
    put(2, 1400, 300, -2, 0, 3);
    df::proj_lock[2] = 4;
    df::proj_target_x[2] = 77;
    df::proj_blast_w[2] = 321;
    df::proj_arm[2] = 9;
    Projectiles_Update();
    ASSERT_EQ(df::projectile_count, 2);
    EXPECT_EQ(df::proj_x[0], 1001);
    EXPECT_EQ(df::proj_x[1], 1398);
    EXPECT_EQ(df::proj_lock[1], 4);
    EXPECT_EQ(df::proj_target_x[1], 77);
    EXPECT_EQ(df::proj_blast_w[1], 321);
    EXPECT_EQ(df::proj_arm[1], 8);
    EXPECT_EQ(df::proj_kind[1], 3);
}

TEST_F(Projectiles, ClusterBombBurstsIntoTwentySlotsAtMost)
{
    const int c = 20;  // the sub-weapon
    df::weapon_numbers[6 * c] = 0;
    df::weapon_blast_w[c] = 40;
    df::projectile_count = 19;
    put(18, 1000, 300, 2, 6, 0);
    df::proj_guidance[18] = 4;
    df::proj_ground_mode[18] = c + 3;
    df::proj_target_x[19] = 777;  // left by the slot's last projectile
    df::proj_lock[19] = 3;
    df::rand_seed = 99;
    Projectiles_Update();
    EXPECT_EQ(df::projectile_count, 20);
    EXPECT_EQ(df::proj_guidance[18], 0);  // the parent became the sub-weapon
    EXPECT_EQ(df::proj_blast_w[18], 40);
    EXPECT_EQ(df::proj_blast_w[19], 40);
    EXPECT_EQ(df::proj_target_x[19], 0);  // a bomblet remembers no target
    EXPECT_EQ(df::proj_lock[19], 0);
    EXPECT_GE(df::proj_vx[19], -16);
    EXPECT_LE(df::proj_vx[19], 16);
}

TEST_F(Projectiles, LowLevelMissileDivesOnlyOverItsTarget)
{
    // Mode 7 at y 500 heading right (frame 4) at speed 32, its target
    // remembered at x 2000: flight level 900 until over the target.
    const struct {
        int x, airburst, frame, vx, vy, on_target, aim_y, guidance;
    } cases[] = {
        {1981, 0, 5, 19, 32, 1, 994, 7},  // 19 pixels: straight at (2000, 994)
        {1980, 0, 5, 32, 32, 0, 900, 7},  // 20: by its frame, down and right
        {1921, 2, 5, 32, 32, 0, 900, 4},  // 79: a dropping weapon becomes a bomb
        {1920, 2, 5, 32, 32, 0, 900, 7},  // 80: not yet
        {2081, 0, 5, 32, 32, 0, 900, 7},  // 81 past it: turning for frame 7 by way of 5
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        SetUp();
        put(0, c.x, 500, 4, 8, 2);
        df::proj_trail[0] = 2;
        df::proj_guidance[0] = 7;
        df::proj_airburst[0] = c.airburst;
        df::proj_burn[0] = 50;
        df::proj_frame[0] = 4;
        df::proj_target_x[0] = 2000;
        Projectiles_Update();
        EXPECT_EQ(df::on_target, c.on_target);
        EXPECT_EQ(df::aim_y, c.aim_y);
        EXPECT_EQ(df::proj_frame[0], c.frame);
        EXPECT_EQ(df::proj_vx[0], c.vx);
        EXPECT_EQ(df::proj_vy[0], c.vy);
        EXPECT_EQ(df::proj_guidance[0], c.guidance);
        EXPECT_EQ(df::proj_x[0], c.x + c.vx);
    }
}

// The target area of the mission record (first and last column) and its
// switches: words 21 (area target) and 26 (the cruise missile's column).
void set_area(int first, int last)
{
    df::mission_words[3] = uint16_t(first);
    df::mission_words[4] = uint16_t(last);
}

// A random point of the area as the game draws it: Rand(32) + 8 (f + l) - Rand(32).
int area_point(uint32_t seed, int first, int last)
{
    df::rand_seed = seed;
    const int a = Rand(32);
    return a + 8 * (first + last) - Rand(32);
}

TEST_F(Projectiles, EachGuidanceModeSteersAsTheGameDid)
{
    // The 16-direction tables read by the frame, in the signs of the 8
    // guided frames (0 left, 2 up, 4 right, 6 down).
    const int sx[8] = {-1, -1, 0, 1, 1, 1, 0, -1}, sy[8] = {0, -1, -1, -1, 0, 1, 1, 1};
    // A missile at (1000, 500) facing right, on a flat map (ground row 62).
    // Speed rule 2 gives speed 32, rule 1 twice the larger velocity part.
    const uint32_t seed = 4242;
    const int area_x = area_point(seed, 100, 110);       // 1680 +- 31
    const int near_x = area_point(seed, 62, 62);         // 992 +- 31
    struct Case {
        const char* what;
        int guidance, trail, vx, vy, burn, frame;
        void (*scene)();
        int want_vx, want_vy, want_frame, want_target_x, want_target_y, want_count;
    };
    const Case cases[] = {
        // 8: level out: the frame points down, vx falls by up to 2, vy is the speed.
        {"8 from vx 5", 8, 2, 5, 0, 50, 4, nullptr, 3, 32, 7, 0, 0, 1},
        {"8 from vx -1", 8, 2, -1, 0, 50, 4, nullptr, 0, 32, 5, 0, 0, 1},
        {"8 rule 1", 8, 1, 0, 6, 50, 4, nullptr, 0, 12, 6, 0, 0, 1},
        // 10: the tile three rows below is solid: an airburst at once; above it flies on.
        {"10 over ground", 10, 2, 4, 0, 50, 4, [] { df::proj_y[0] = 944; }, 0, 0, 0, 0, 0, 0},
        {"10 higher", 10, 2, 4, 0, 50, 4, [] { df::proj_y[0] = 943; }, 4, 0, 4, 0, 0, 1},
        // The probe at row 61 (y / 16 + 3): 127 is solid, 126 is not.
        {"10 over attribute 127", 10, 2, 4, 0, 50, 4,
         [] {
             df::proj_y[0] = 928;
             g_MapVal[7] = 127;
             Map_SetTile(1000 / 16, 61, 7);
         },
         0, 0, 0, 0, 0, 0},
        {"10 over attribute 126", 10, 2, 4, 0, 50, 4,
         [] {
             df::proj_y[0] = 928;
             g_MapVal[7] = 126;
             Map_SetTile(1000 / 16, 61, 7);
         },
         4, 0, 4, 0, 0, 1},
        // 2: nothing without the area target; with it the aim is a random
        // point of the area and the arrow is remembered; far away it flies level.
        {"2 off", 2, 2, 4, 8, 50, 4, [] { set_area(100, 110); }, 4, 8, 4, 0, 0, 1},
        {"2 on", 2, 2, 4, 8, 50, 4,
         [] {
             set_area(100, 110);
             df::mission_words[21] = 1;
             df::area_margin = 200;
             df::target_arrow_x = 5008;
             df::target_arrow_y = 900;
         },
         32, 0, 4, 5000, 900, 1},
        // 5: without an arrow the slot remembers a random point of the area
        // (at the arrow's y) and flies along its frame.
        {"5", 5, 2, 4, 8, 50, 4,
         [] {
             set_area(100, 110);
             df::target_arrow_y = 950;
         },
         32, 0, 4, area_x, 950, 1},
        // 11: as 5, then the cluster: heading down onto a near area point
        // faster than 4, it bursts into six bomblets of weapon 20 and becomes
        // one itself (kind 0: frame vy / 8).
        {"11", 11, 2, 0, 8, 50, 6,
         [] {
             set_area(62, 62);
             df::target_arrow_y = 950;
             df::proj_ground_mode[0] = 20 + 3;
         },
         0, 32, 4, near_x, 950, 7},
        // 3: the motor still burns: straight up, remembering the arrow itself.
        {"3 climbing on its last motor frame", 3, 2, 4, 8, 1, 4, nullptr, 0, -31, 2, 0, 0, 1},
        {"3 climbing", 3, 2, 4, 8, 50, 4,
         [] {
             df::target_arrow_x = 1300;
             df::target_arrow_y = 990;
         },
         0, -32, 2, 1300, 990, 1},
        // 3, motor out, nothing to aim at: it sinks slowly (vy 1, then the fall adds 1).
        {"3 sinking", 3, 1, 0, 8, 0, 4, [] { df::aim_x = 0; }, 0, 2, 6, 0, 0, 1},
        // 3 by day with a target 200 to the right and the arrow on: it slides
        // toward it by up to max(speed, 6) (speed 16 here).
        {"3 by day", 3, 1, 0, 8, 0, 4,
         [] {
             df::proj_target_x[0] = 1200;
             df::proj_target_y[0] = 990;
             df::target_arrow_x = 1208;
         },
         16, 9, 7, 1200, 990, 1},
        {"3 at night", 3, 1, 0, 8, 0, 4,
         [] {
             df::proj_target_x[0] = 1200;
             df::proj_target_y[0] = 990;
             df::target_arrow_x = 1208;
             df::night_mission = 1;
         },
         0, 9, 6, 1200, 990, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        for (int f = 0; f < 8; ++f) {
            df::dir16_dx_table[f] = 8 * sx[f];
            df::dir16_dy_table[f] = 3 * sy[f];
        }
        const int sub = 20;
        df::weapon_numbers[6 * sub] = 0;
        df::weapon_blast_w[sub] = 40;
        put(0, 1000, 500, c.vx, c.vy, 2);
        df::proj_trail[0] = c.trail;
        df::proj_guidance[0] = c.guidance;
        df::proj_burn[0] = c.burn;
        df::proj_frame[0] = c.frame;
        if (c.scene) c.scene();
        df::rand_seed = seed;
        Projectiles_Update();
        ASSERT_EQ(df::projectile_count, c.want_count);
        if (c.want_count == 0) continue;
        EXPECT_EQ(df::proj_vx[0], c.want_vx);
        EXPECT_EQ(df::proj_vy[0], c.want_vy);
        EXPECT_EQ(df::proj_frame[0], c.want_frame);
        EXPECT_EQ(df::proj_target_x[0], c.want_target_x);
        EXPECT_EQ(df::proj_target_y[0], c.want_target_y);
    }
}

TEST_F(Projectiles, CruiseMissileFollowsTheGroundToItsTarget)
{
    // Modes 13 and 14 at speed 32 (rule 2): horizontal steps of up to 16,
    // vertical ones of up to 4, or 22 on target. The climb table gives the
    // sprite per vy / 16 (-2..2), one table for flight to the left (vx < 1)
    // and one to the right; the kind's sprite base is 280.
    struct Case {
        const char* what;
        int guidance, x;
        void (*scene)();
        int vx, vy, climb, left, aim_y, target_x, on_target;
    };
    const Case cases[] = {
        // The area's middle at 8 (f + l) = 1600; the ground ahead at row 62
        // gives the flight row 58: aim y 928.
        {"13 to the area", 13, 1000, [] { set_area(100, 100); }, 16, 4, 0, 0, 928, 1600, 0},
        // Within 119 with the arrow on: on target; within 19: down to 994.
        {"13 over it", 13, 1590,
         [] {
             set_area(100, 100);
             df::target_arrow_x = 1;
         },
         10, 22, 1, 0, 994, 1600, 1},
        {"13 near it", 13, 1500,
         [] {
             set_area(100, 100);
             df::target_arrow_x = 1;
         },
         16, 22, 1, 0, 928, 1600, 1},
        // 14 without an area flies to the cruise column: 16 (110 - 4) = 1696.
        {"14 to its column", 14, 1000, [] { df::mission_words[26] = 110; }, 16, 4, 0, 0, 928, 1696, 0},
        {"14 close to it", 14, 1650, [] { df::mission_words[26] = 110; }, 16, 4, 0, 0, 994, 1696, 0},
        {"14 at 59", 14, 1637, [] { df::mission_words[26] = 110; }, 16, 4, 0, 0, 994, 1696, 0},
        {"14 at 60", 14, 1636, [] { df::mission_words[26] = 110; }, 16, 4, 0, 0, 928, 1696, 0},
        // Nothing to fly to: far right at the top of the world.
        {"13 without a target", 13, 1000, nullptr, 16, -4, 0, 0, 0, 8000, 0},
        {"13, area past 2000", 13, 1000, [] { set_area(2000, 2000); }, 16, -4, 0, 0, 0, 8000, 0},
        // To the left the left table is read.
        {"13 back to the area", 13, 2000, [] { set_area(100, 100); }, -16, 4, 0, 1, 928, 1600, 0},
        // An aim x of 480 is not below y 500 + 128: no extra motor frame.
        {"13 to an area on the left", 13, 1000, [] { set_area(30, 30); }, -16, 4, 0, 1, 928, 480, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        df::proj_sprite_base[2] = 280;
        for (int k = 0; k < 5; ++k) {
            df::climb_left[k] = 290 + k;  // to the left
            df::climb_right[k] = 300 + k;  // to the right
        }
        put(0, c.x, 500, 0, 0, 2);
        df::proj_trail[0] = 2;
        df::proj_guidance[0] = c.guidance;
        df::proj_burn[0] = 50;
        if (c.scene) c.scene();
        Projectiles_Update();
        ASSERT_EQ(df::projectile_count, 1);
        EXPECT_EQ(df::proj_vx[0], c.vx);
        EXPECT_EQ(df::proj_vy[0], c.vy);
        EXPECT_EQ(df::proj_frame[0], (c.left ? 290 : 300) + 2 + c.climb - 280);
        EXPECT_EQ(df::aim_y, c.aim_y);
        EXPECT_EQ(df::proj_target_x[0], c.target_x);
        EXPECT_EQ(df::on_target, c.on_target);
        // Below the aim's x less 128 (a height against a column) the motor
        // gains a frame before it burns one.
        EXPECT_EQ(df::proj_burn[0], 500 < c.target_x - 128 ? 50 : 49);
    }
    // On target a weapon that turns into a bomb (p4 = 2) and falls faster
    // than 4 becomes one; falling at 4 it flies on.
    for (int vy : {5, 4}) {
        SetUp();
        set_area(100, 100);
        df::target_arrow_x = 1;
        put(0, 1590, 500, 0, vy, 2);
        df::proj_trail[0] = 2;
        df::proj_guidance[0] = 13;
        df::proj_airburst[0] = 2;
        df::proj_burn[0] = 50;
        Projectiles_Update();
        EXPECT_EQ(df::proj_guidance[0], vy > 4 ? 4 : 13) << vy;
    }
}

TEST_F(Projectiles, CruiseTerrainTakesTheLowestFlightRowTwoToFiveColumnsAhead)
{
    // Columns 64..67 lie ahead to the right of x 1000 (column 62), 60..57 to the left.
    const struct {
        int aim_x;
        int rows[4];  // ground rows two to five columns ahead
        int lowest;
    } cases[] = {
        {2000, {60, 45, 62, 50}, 41},
        {2000, {63, 63, 64, 70}, 59},  // never below row 59
        {2000, {62, 62, 62, 3}, 0},    // row 3 - 4 is clamped to 0
        {0, {40, 41, 42, 43}, 36},     // to the left
    };
    for (const auto& c : cases) {
        SetUp();
        const int dir = c.aim_x > 1000 ? 1 : -1;
        for (int a = 2; a <= 5; ++a) g_MapVal[MAP_VAL_GROUND + 62 + a * dir] = uint8_t(c.rows[a - 2]);
        df::cur_x = 1000;
        df::aim_x = c.aim_x;
        cruise_terrain();
        EXPECT_EQ(df::on_target, c.lowest) << c.aim_x << " " << c.rows[0];
    }
    // Straight above the aim it reads its own column four times.
    SetUp();
    g_MapVal[MAP_VAL_GROUND + 62] = 30;
    df::cur_x = 1000;
    df::aim_x = 1000;
    cruise_terrain();
    EXPECT_EQ(df::on_target, 26);
}

TEST_F(Projectiles, LaserGuidanceSlidesTowardTheAimWithinItsReach)
{
    // The bomb at x 1000 slides by d = aim - (x + 8), at most max(speed, 6).
    const struct {
        int use_aim, aim_x, arrow_x, speed, vx;
    } cases[] = {
        {1, 1200, 0, 3, 6},    {1, 1200, 0, 40, 40},  {1, 1004, 0, 9, -4},
        {1, 1319, 0, 3, 6},    {1, 1320, 0, 3, 99},   // 320 away: out of reach
        {1, 0, 5, 3, 99},      // using the aim, an aim of 0 is none
        {0, 1200, 0, 3, 99},   // using the arrow, no arrow: no slide
        {0, 1200, 5, 12, 12},
        {1, 681, 0, 3, -6},    {1, 680, 0, 3, 99},
    };
    for (const auto& c : cases) {
        df::cur_x = 1000;
        df::cur_vx = 99;
        df::aim_x = c.aim_x;
        df::target_arrow_x = c.arrow_x;
        df::cur_speed = c.speed;
        lgb_steer(c.use_aim);
        EXPECT_EQ(df::cur_vx, c.vx) << c.use_aim << " aim " << c.aim_x << " speed " << c.speed;
    }
    // Over the area (within 320 of its columns, 16 f - 320 .. 16 l + 320)
    // the aim is first a random point of it.
    set_area(70, 70);
    const int point = area_point(77, 70, 70);
    for (int x : {799, 800, 1440, 1441}) {
        df::cur_x = x;
        df::aim_x = 5;
        df::cur_speed = 3;
        df::rand_seed = 77;
        lgb_steer(1);
        const bool over = x >= 800 && x <= 1440;
        EXPECT_EQ(df::aim_x, over ? point : 5) << x;
    }
}

TEST_F(Projectiles, MissionTargetAimIsAPointOfTheAreaWhenNoArrowShows)
{
    const struct {
        int first, last, arrow_x, remembered, sets;
    } cases[] = {
        {100, 110, 0, 0, 1}, {100, 110, -5, 0, 1}, {100, 110, 1, 0, 0}, {100, 110, 0, 44, 0},
        {0, 110, 0, 0, 0},   {100, 0, 0, 0, 0},    {4999, 5000, 0, 0, 1}, {5000, 5001, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SetUp();
        set_area(c.first, c.last);
        df::loop_index = 0;
        df::target_arrow_x = c.arrow_x;
        df::target_arrow_y = 933;
        df::proj_target_x[0] = c.remembered;
        df::proj_target_y[0] = 0;
        const int point = area_point(5, c.first, c.last);
        df::rand_seed = 5;
        Projectile_AimMissionTarget();
        EXPECT_EQ(df::proj_target_x[0], c.sets ? point : c.remembered) << c.first << ".." << c.last;
        EXPECT_EQ(df::proj_target_y[0], c.sets ? 933 : 0) << c.first << ".." << c.last;
    }
}

TEST_F(Projectiles, TheMotorBurnsOnceArmedAndTheWeaponFallsWhenItIsOut)
{
    // One frame of a level weapon: arming counts down first, and the motor
    // already burns in the frame that arming ends; a spent motor lets it
    // fall one more per frame up to 16; an airburst weapon bursts then.
    const struct {
        int arm, burn, vy, airburst;
        int arm_after, burn_after, vy_after;
        bool alive;
    } cases[] = {
        {2, 5, 0, 0, 1, 5, 0, true},   // still arming: the motor waits
        {1, 5, 0, 0, 0, 4, 0, true},   // armed this frame: it burns at once
        {0, 2, 0, 0, 0, 1, 0, true},
        {0, 1, 0, 0, 0, 0, 1, true},   // burnt out: it starts to fall
        {0, -3, 16, 0, 0, -4, 16, true},  // falling at most 16
        {0, -3, 15, 0, 0, -4, 16, true},
        {1, 1, 0, 1, 0, 0, 1, false},  // armed and burnt out together: airburst
        {2, 1, 0, 1, 1, 1, 0, true},   // not yet armed: no airburst
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "arm " << c.arm << " burn " << c.burn << " vy " << c.vy);
        SetUp();
        put(0, 1000, -2000, 0, c.vy, 2);  // far above the world: nothing to hit
        df::proj_guidance[0] = 1;         // no guidance
        df::proj_arm[0] = c.arm;
        df::proj_burn[0] = c.burn;
        df::proj_airburst[0] = c.airburst;
        Projectiles_Update();
        ASSERT_EQ(df::projectile_count, c.alive ? 1 : 0);
        if (!c.alive) continue;
        EXPECT_EQ(df::proj_arm[0], c.arm_after);
        EXPECT_EQ(df::proj_burn[0], c.burn_after);
        EXPECT_EQ(df::proj_vy[0], c.vy_after);
        EXPECT_EQ(df::proj_y[0], -2000 + c.vy);  // the move comes before the motor
    }
}

// The Part's clamp_reroll, written out: v moved by Rand(k) - Rand(k),
// pinned to -16 or 16 only by rolls that land beyond.
int reroll(int v, int k)
{
    int r[8];
    int drawn = 0;
    const auto next = [&] {
        r[drawn] = Rand(k);
        r[drawn + 1] = Rand(k);
        drawn += 2;
        return v + r[drawn - 2] - r[drawn - 1];
    };
    if (next() <= 16 && next() < -16) return -16;
    return next() > 16 ? 16 : next();
}

TEST_F(Projectiles, ClusterBombletsScatterAroundTheBombInBothAxes)
{
    const int c = 20;
    df::weapon_numbers[6 * c] = 0;
    for (int k = 1; k <= 5; ++k) df::weapon_numbers[6 * c + k] = 10 * k;
    df::weapon_blast_w[c] = 40;
    df::weapon_burn[c] = 3;
    put(0, 1000, 300, 2, 6, 0);
    df::proj_guidance[0] = 4;
    df::proj_ground_mode[0] = c + 3;
    df::rand_seed = 2024;
    struct Bomblet {
        int x, y, vx, vy;
    } want[6];
    for (auto& b : want) {
        const int ox = Rand(16);
        b.x = 1000 + ox - Rand(16);
        const int oy = Rand(16);
        b.y = 300 + oy - Rand(16);
        b.vx = reroll(2, 8);
        b.vy = reroll(6, 4);
    }
    df::rand_seed = 2024;
    Projectiles_Update();
    ASSERT_EQ(df::projectile_count, 7);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(df::proj_x[1 + i], want[i].x);
        EXPECT_EQ(df::proj_y[1 + i], want[i].y);
        EXPECT_EQ(df::proj_vx[1 + i], want[i].vx);
        EXPECT_EQ(df::proj_vy[1 + i], want[i].vy);
        EXPECT_EQ(df::proj_burn[1 + i], 3);
        EXPECT_EQ(df::proj_frame[1 + i], 0);
        // Kind and p1..p5 of the sub-weapon.
        EXPECT_EQ(df::proj_kind[1 + i], 0);
        EXPECT_EQ(df::proj_arm[1 + i], 10);
        EXPECT_EQ(df::proj_trail[1 + i], 20);
        EXPECT_EQ(df::proj_guidance[1 + i], 30);
        EXPECT_EQ(df::proj_airburst[1 + i], 40);
        EXPECT_EQ(df::proj_ground_mode[1 + i], 50);
    }
}

TEST_F(Projectiles, VerticalLaunchRisesFasterThenTakesABaseTarget)
{
    put(0, 1000, 500, 0, 0, 2);
    df::proj_guidance[0] = 9;
    df::proj_arm[0] = 33;  // the launch count: two slow frames above 31
    df::proj_burn[0] = 100;
    df::base_left_x = 2000;
    df::base_right_x = 2000;
    const struct {
        int after, arm, frame, vy;
    } checkpoints[] = {
        {1, 32, 0, -1}, {2, 31, 0, -1}, {3, 30, 0, -1}, {4, 29, 0, -2},
        {33, 0, 0, -31}, {34, 0, 1, -32}, {36, 0, 3, -32},
    };
    int done = 0;
    for (const auto& c : checkpoints) {
        for (; done < c.after; ++done) Projectiles_Update();
        EXPECT_EQ(df::proj_arm[0], c.arm) << "after " << c.after;
        EXPECT_EQ(df::proj_frame[0], c.frame) << "after " << c.after;
        EXPECT_EQ(df::proj_vy[0], c.vy) << "after " << c.after;
    }
    Projectiles_Update();  // frame 4: steering starts
    Projectiles_Update();  // and from now on a target on the base
    EXPECT_EQ(df::target_arrow_x, 2000);
    EXPECT_EQ(df::target_arrow_y, 1999);
    EXPECT_EQ(df::proj_target_x[0], 2000);
    EXPECT_EQ(df::projectile_count, 1);
}

TEST_F(Projectiles, VerticalLaunchDrawsANewBaseTargetEachFrameOnceItHasTurned)
{
    put(0, 1000, 500, 0, -32, 2);
    df::proj_trail[0] = 2;
    df::proj_guidance[0] = 9;
    df::proj_frame[0] = 3;  // the last frame of the climb
    df::proj_burn[0] = 100;
    df::base_left_x = 2000;
    df::base_right_x = 2400;
    df::rand_seed = 8;
    // Frame 3 -> 4 and steered at once, with no target yet: no arrow, no
    // wanted direction, so the steering turns the frame on to 5.
    Projectiles_Update();
    EXPECT_EQ(df::proj_frame[0], 5);
    EXPECT_EQ(df::target_arrow_x, 0);
    EXPECT_EQ(df::proj_target_x[0], 0);
    EXPECT_EQ(df::rand_seed, 8u);
    for (int k = 0; k < 3; ++k) {
        const uint32_t seed = df::rand_seed;
        const int x = 2000 + Rand(400);
        df::rand_seed = seed;
        Projectiles_Update();
        EXPECT_EQ(df::target_arrow_x, x) << k;
        EXPECT_EQ(df::proj_target_x[0], x) << k;
        EXPECT_EQ(df::target_arrow_y, 1999) << k;
    }
}

TEST_F(Projectiles, AFallingCommandoShowsItsCanopyThenItsFallPictures)
{
    // From frame 10 the frame advances each step (to 17 at the most); below
    // frame 14 the canopy shows (398 + counter / 2), from 14 the picture of
    // the frame, and 53 there means the swaying picture of the blink phase.
    for (int k = 0; k < 8; ++k) df::pilot_sprites[k] = 600 + k;
    df::pilot_sprites[5] = 53;
    for (int k = 0; k < 5; ++k) df::sway_sprites[k] = 10 * k;
    put(0, 1000, 200, 0, 0, 10);
    df::proj_frame[0] = 10;
    const int want[] = {398, 398, 399, 604, 53 + 30, 606, 607, 607};
    for (int n = 0; n < 8; ++n) {
        Projectiles_Update();
        EXPECT_EQ(df::proj_blast_w[0], want[n]) << n;
        EXPECT_EQ(df::proj_frame[0], std::min(11 + n, 17)) << n;
    }
    EXPECT_EQ(df::parachute_counter, 3);
    EXPECT_LE(df::proj_vy[0], 4 + 1);  // under the canopy it falls at most 4 (the motor adds 1)
}

TEST_F(Projectiles, CommandoLandsIntoTheGroundForceUntilItIsFull)
{
    for (int already : {0, 9, 10}) {
        SetUp();
        df::commando_count = already;
        put(0, 1000, 975, 0, 3, 10);
        df::proj_frame[0] = 17;  // under the canopy, falling at most 4
        Projectiles_Update();
        EXPECT_EQ(df::projectile_count, 0) << already;
        if (already < 10) {
            EXPECT_EQ(df::commando_count, already + 1);
            EXPECT_EQ(df::commando_x[already], 1000);
            EXPECT_EQ(df::commando_y[already], 979);
            EXPECT_EQ(df::commando_state[already], -2);
        } else {
            EXPECT_EQ(df::commando_count, 10);  // a full force: the commando is lost
        }
    }
}

TEST_F(Projectiles, PlayersCommandoWaitsWhereItLeftTheAircraftThenFallsThere)
{
    // A commando weapon (type 10) on the left rack of an aircraft at world
    // (1100, 280); a transport flies elsewhere.
    const int w = 30;
    df::weapon_numbers[6 * w] = 10;
    df::weapon_blast_w[w] = 0;
    df::rack_weapon[0] = w;
    df::rack_load[0] = 1;
    df::camera_x = 1000;
    df::player_screen_x = 100;
    df::camera_y = 200;
    df::player_screen_y = 80;
    df::transport_x = 3300;
    df::transport_y = 400;
    df::proj_frame[0] = df::proj_frame[1] = 15;  // left by the slots' last projectiles
    df::left_weapon_request = 1;
    Weapons_Keys();
    ASSERT_EQ(df::projectile_count, 2);  // two releases a press
    const int x0 = 1100, y0[2] = {280 + 8, 280 + 4 + 8};
    for (int f = 0; f < 10; ++f) {
        Projectiles_Update();
        for (int s = 0; s < 2; ++s) {
            // Slots are processed last first: slot 0 leaves launch_x/y last.
            EXPECT_EQ(df::proj_x[s], x0) << "frame " << f;
            EXPECT_EQ(df::proj_y[s], y0[1 - s]) << "frame " << f;
            EXPECT_EQ(df::proj_frame[s], f + 1) << "frame " << f;
            EXPECT_EQ(df::proj_blast_w[s], 474 + f % 3) << "frame " << f;
        }
        EXPECT_EQ(df::launch_x, 3300 + 2 * f + 52);
        EXPECT_EQ(df::launch_y, 409);
    }
    // Frame 10: the fall begins. The motor-less weapon's vy has grown by 1
    // in each wait frame after the wait set it to 0; the fall adds 1 before
    // the move and the motor 1 after it.
    Projectiles_Update();
    EXPECT_EQ(df::proj_y[0], y0[1] + 2);
    EXPECT_EQ(df::proj_vy[0], 3);
    EXPECT_EQ(df::proj_x[0], x0);
    for (int f = 0; f < 200 && df::projectile_count > 0; ++f) Projectiles_Update();
    ASSERT_EQ(df::commando_count, 2);
    EXPECT_EQ(df::commando_x[0], x0);
    EXPECT_EQ(df::commando_x[1], x0);
}

TEST_F(Projectiles, ClampRerollPinsOnlyWhatItsRollsPushPastSixteen)
{
    // Far outside, every roll lands past 16 and the value is pinned; near
    // the edge a roll may or may not, so the spread survives on one side.
    const struct {
        int v, low, high;
    } cases[] = {{-40, -16, -16}, {-16, -24, -8}, {0, -8, 8}, {16, 8, 24}, {40, 16, 16}};
    df::rand_seed = 7;
    for (const auto& c : cases)
        for (int k = 0; k < 50; ++k) {
            const int r = clamp_reroll(c.v, 8);
            EXPECT_GE(r, c.low) << c.v;
            EXPECT_LE(r, c.high) << c.v;
        }
}

}  // namespace
