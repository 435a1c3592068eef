// SPDX-License-Identifier: GPL-2.0-or-later
// The enemy's fire from the ground: fixed guns, flak and SAM sites, shells
// and missiles in flight, ground units and enemy pilots. Each test starts
// from a zeroed image on a blank 200-column map whose ground is row 62.
//
// Where random numbers decide, the test replays the generator from the same
// seed in the order the game draws them; a wrong order gives other values.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "dseg_fields.h"
#include "enemies.h"
#include "hud.h"
#include "level.h"
#include "mission_scene.h"
#include "platform.h"
#include "video.h"

namespace {

constexpr int MAP_W = 200;
constexpr int GROUND_ROW = 62;

using Queued = QueuedSprite;

// Rand(n) == value for each pair in turn (value -1: any).
struct Draw {
    int n, value;
};

class EnemyGround : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::memset(g_dseg, 0, sizeof g_dseg);
        std::memset(g_SpriteTab, 0, sizeof g_SpriteTab);
        blank_map(MAP_W, GROUND_ROW);
        df::base_left_x = 3000;
        df::armour = 100;
        df::frame_parity = 1;
        eight_directions();
        unsetenv("RZ_SFX_TRACE");
    }
    void TearDown() override { unsetenv("RZ_SFX_TRACE"); }

    // The 8 directions of a missile: 0 left, 2 up, 4 right, 6 down; the
    // 3 x 3 table gives twice the direction toward (want_dx, want_dy).
    static void eight_directions()
    {
        const int dx[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
        const int dy[8] = {0, -1, -1, -1, 0, 1, 1, 1};
        for (int d = 0; d < 8; ++d) {
            df::dir_cos8[2 * d] = 8 * dx[d];
            df::dir_sin6[2 * d] = 6 * dy[d];
            df::dir8_table[3 * (dx[d] + 1) + (dy[d] + 1)] = int16_t(2 * d);
        }
        df::dir8_table[4] = 4;
    }

    // The player at world (x, y), 160 and screen_y from the view's corner.
    static void player_at(int x, int y, int screen_y = 100)
    {
        df::player_screen_x = 160;
        df::player_screen_y = screen_y;
        df::camera_x = x - 160;
        df::camera_y = y - screen_y;
    }

    // A seed from which the draws come out as listed.
    static uint32_t seed_for(const std::vector<Draw>& draws)
    {
        for (uint32_t seed = 1;; ++seed) {
            df::rand_seed = seed;
            bool ok = true;
            for (const Draw& d : draws) {
                const int r = Rand(d.n);
                if (d.value >= 0 && r != d.value) ok = false;
            }
            if (ok) {
                df::rand_seed = seed;
                return seed;
            }
        }
    }
    // Replays the generator: the next draw Rand(n) from `seed`.
    static int replay(uint32_t& seed, int n)
    {
        const uint32_t keep = df::rand_seed;
        df::rand_seed = seed;
        const int r = Rand(n);
        seed = df::rand_seed;
        df::rand_seed = keep;
        return r;
    }
    static uint32_t seed_after(uint32_t seed, int draws)
    {
        for (int i = 0; i < draws; ++i) seed = seed * 1103515245u + 12345u;
        return seed;
    }

    static std::vector<Queued> queued() { return queued_sprites(); }

    static void solid(int col, int row)
    {
        Map_SetTile(col, row, 1);
        g_MapVal[1] = 200;
    }

    static void missile(int n, int x, int y, int dir, int life)
    {
        df::enemy_missile_x[n] = x;
        df::enemy_missile_y[n] = y;
        df::enemy_missile_target[n] = dir;
        df::enemy_missile_life[n] = life;
    }
    static void shell(int n, int x, int y, int vx, int vy, int life, int calibre)
    {
        df::shell_x[n] = x;
        df::shell_y[n] = y;
        df::shell_vx[n] = vx;
        df::shell_vy[n] = vy;
        df::shell_life[n] = life;
        df::shell_calibre[n] = calibre;
    }
    static void ground_unit(int f, int x, int y, int speed, int vy)
    {
        df::gunit_x[f] = x;
        df::gunit_y[f] = y;
        df::gunit_state[f] = speed;
        df::gunit_vy[f] = vy;
        df::gunit_frame[f] = 0;      // missiles
        df::gunit_armour[f] = 100;   // shells
        df::gunit_damage[f] = 0;
    }

    static void pilot(int n, int x, int y, int state, int vy)
    {
        df::enemy_pilot_x[n] = x;
        df::enemy_pilot_y[n] = y;
        df::enemy_pilot_state[n] = state;
        df::enemy_pilot_vy[n] = vy;
    }

    static std::string sounds_of(void (*routine)())
    {
        setenv("RZ_SFX_TRACE", "1", 1);
        testing::internal::CaptureStdout();
        routine();
        unsetenv("RZ_SFX_TRACE");
        return testing::internal::GetCapturedStdout();
    }
};

// --- the gun, the flak and the SAM site ----------------------------------------

// The barrel follows the player: (dx - 8) / f + 2 within 0..4, where f is the
// player's height above the weapon in tiles (at least 1).
TEST_F(EnemyGround, BarrelsAimAtThePlayer)
{
    struct Case {
        int px, py, aim;
    };
    const Case cases[] = {
        {1608, 800, 2}, {1618, 800, 3}, {1628, 800, 4}, {1700, 800, 4}, {1598, 800, 1},
        {1578, 800, 0}, {1609, 1000, 3}, {1606, 1000, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        player_at(c.px, c.py, c.py < 960 ? 20 : 150);  // the gun in view
        df::gun_col = 100;
        df::gun_row = 60;
        df::gun_flash = 1;
        Gun_Draw();
        EXPECT_EQ(int(df::gun_aim), c.aim) << c.px << ", " << c.py;
        EXPECT_EQ(int(df::gun_flash), 0);
        const std::vector<Queued> expected{{1600 - df::camera_x - 16, 960 - df::camera_y, 439 + c.aim}};
        EXPECT_EQ(queued(), expected);
    }
}

TEST_F(EnemyGround, FlakAndSamSpritesAndOffScreen)
{
    player_at(1618, 800, 20);
    df::flak_col = 100;
    df::flak_row = 60;
    df::flak_fired = 1;  // fired last frame
    Flak_Draw();
    df::sam_col = 101;
    df::sam_row = 60;
    SAM_Draw();
    const int sy = 960 - df::camera_y;
    const std::vector<Queued> expected{{1600 - df::camera_x - 16, sy, 442}, {1616 - df::camera_x - 16, sy, 446}};
    EXPECT_EQ(queued(), expected);
    EXPECT_EQ(int(df::flak_fired), 0);
    EXPECT_EQ(int(df::emplacement_x), 1616);
    EXPECT_EQ(int(df::emplacement_y), 960);

    player_at(1618, 500);  // the sites are below the view
    df::sprite_queue_count = 0;
    df::gun_col = 100;
    df::gun_row = 60;
    Gun_Draw();
    SAM_Draw();
    EXPECT_TRUE(queued().empty());
}

// The gun's shell starts 16 above the gun, 32 a frame toward the player and
// upward; the player 64 to the right and 30 above is hit on the third frame.
TEST_F(EnemyGround, GunShellHitsThePlayer)
{
    player_at(1664, 930);
    df::target_arrow_x = 1600;
    df::target_arrow_y = 960;
    uint32_t seed = seed_for({{1, 1}});
    replay(seed, 1);
    const int life = 10 + replay(seed, 10);
    const int vy = -5 - replay(seed, 4);

    EXPECT_EQ(sounds_of(Gun_Fire), "sfx 1 freq 14000 vol 12\nsfx 3 freq 4500 vol 24\n");
    ASSERT_EQ(int(df::shell_count), 1);
    EXPECT_EQ(int(df::shell_x[0]), 1600);
    EXPECT_EQ(int(df::shell_y[0]), 944);
    EXPECT_EQ(int(df::shell_vx[0]), 32);
    EXPECT_EQ(int(df::shell_vy[0]), vy);
    EXPECT_EQ(int(df::shell_life[0]), life);
    EXPECT_EQ(int(df::shell_calibre[0]), 1);
    EXPECT_EQ(df::rand_seed, seed);

    EnemyShells_Update();
    EnemyShells_Update();
    EXPECT_EQ(int(df::shell_x[0]), 1664);
    EXPECT_EQ(int(df::shell_y[0]), 944 + 2 * vy);
    EXPECT_EQ(int(df::armour), 100);
    EXPECT_EQ(int(df::shell_life[0]), life - 2);

    EnemyShells_Update();
    EXPECT_EQ(int(df::shell_count), 0);
    EXPECT_LT(int(df::armour), 100);  // Player_DamageSystems took its hits
    EXPECT_EQ(int(df::blast_origin_x), 1664);
    EXPECT_EQ(int(df::blast_origin_y), 930);
    EXPECT_EQ(int(df::blast_w), 5);
}

TEST_F(EnemyGround, GunHoldsFire)
{
    player_at(1664, 930);
    df::target_arrow_x = 1600;
    df::target_arrow_y = 960;
    const uint32_t seed = seed_for({{1, 0}});
    Gun_Fire();  // the draw said no
    EXPECT_EQ(int(df::shell_count), 0);
    EXPECT_EQ(df::rand_seed, seed_after(seed, 1));

    df::flak_row = 70;  // the player flies more than 119 above the flak's row
    const uint32_t high = seed_for({{1, 1}});
    Gun_Fire();
    EXPECT_EQ(int(df::shell_count), 0);
    EXPECT_EQ(df::rand_seed, high);
}

// The box round the player is calibre x 24 + 8 wide each way, edges excluded.
TEST_F(EnemyGround, ShellHitBoxGrowsWithCalibre)
{
    struct Case {
        int calibre, dx, dy;
        bool hit;
    };
    const Case cases[] = {
        {1, 31, -31, true}, {1, 32, 0, false}, {1, 0, 32, false},
        {2, 55, -55, true}, {2, 56, 0, false}, {0, 7, 7, true}, {0, 8, 0, false},
    };
    for (const Case& c : cases) {
        SetUp();
        player_at(1000, 500);
        df::shell_count = 1;
        shell(0, 1000 + c.dx, 500 + c.dy, 0, 0, 5, c.calibre);
        EnemyShells_Update();
        EXPECT_EQ(int(df::shell_count), c.hit ? 0 : 1) << c.calibre << " at " << c.dx << ", " << c.dy;
        EXPECT_EQ(int(df::armour) < 100, c.hit);
        if (c.hit) {
            EXPECT_EQ(int(df::blast_origin_x), 1000);
            EXPECT_EQ(int(df::blast_origin_y), 500);
        }
    }
}

// With the follow camera in use the enemy aims into its view: the player's
// point is the follow camera plus the player's screen position.
TEST_F(EnemyGround, FollowCameraMovesThePlayersPoint)
{
    player_at(1000, 500);
    df::alt_camera_x = 2000;
    df::alt_camera_y = 300;
    df::shell_count = 2;
    shell(0, 1000, 500, 0, 0, 5, 1);  // at the aircraft: not where the enemy looks
    shell(1, 2170, 390, 0, 0, 5, 1);
    EnemyShells_Update();
    EXPECT_EQ(int(df::view_origin_x), 2000);
    EXPECT_EQ(int(df::view_origin_y), 300);
    ASSERT_EQ(int(df::shell_count), 1);
    EXPECT_EQ(int(df::shell_x[0]), 1000);
    EXPECT_EQ(int(df::blast_origin_x), 2160);
    EXPECT_EQ(int(df::blast_origin_y), 400);
}

// Gravity every other frame; a shell is drawn as one pixel while in view and
// dropped when its life runs out, the last shell taking its place.
TEST_F(EnemyGround, ShellsFallAndExpire)
{
    player_at(1000, 500);
    df::draw_page_base = 6336;
    const int pixel = (6336 / VGA_LINE_ADDRESSES + 60) * VGA_LINE_PIXELS + 110;  // (950, 460) in the view
    vram[pixel] = 0;
    df::shell_count = 2;
    shell(0, 900, 450, 4, -3, 1, 1);
    shell(1, 950, 460, -2, -3, 5, 1);
    const int y_speeds[] = {-2, -2, -1, -1};
    for (int k = 0; k < 4; ++k) {
        df::frame_parity = k % 2;
        EnemyShells_Update();
        EXPECT_EQ(int(df::shell_vy[0]), y_speeds[k]) << "frame " << k;
        if (k == 0) {
            EXPECT_EQ(int(df::shell_count), 1);
            EXPECT_EQ(int(df::shell_x[0]), 948);  // the second shell moved down
            EXPECT_EQ(vram[pixel], 255);
        }
    }
    EXPECT_EQ(int(df::shell_y[0]), 460 - 3 - 2 - 2 - 1);
}

// A count past the table: only its ten slots are read, and the count comes back to ten.
TEST_F(EnemyGround, ShellCountStaysInItsTable)
{
    player_at(1000, 500);
    df::shell_count = 13;
    for (int n = 0; n < 10; ++n) shell(n, 100, 100, 0, 0, 50, 1);
    df::default_rack_weapons[0] = 7;  // the word after the life table
    EnemyShells_Update();
    EXPECT_EQ(int(df::shell_count), 10);
    EXPECT_EQ(int(df::default_rack_weapons[0]), 7);

    df::target_arrow_x = 1600;
    df::target_arrow_y = 960;
    seed_for({{1, 1}});
    Gun_Fire();
    TV_FireShell();
    EXPECT_EQ(int(df::shell_count), 10);
}

// The target vehicle's shell: 16 a frame toward the player, its calibre word untouched.
TEST_F(EnemyGround, TargetVehicleFiresAShell)
{
    player_at(1000, 900);
    df::loop_index = 2;
    df::tv_x[2] = 1200;
    df::tv_y[2] = 980;
    df::shell_count = 1;
    df::shell_calibre[1] = 3;
    uint32_t seed = seed_for({});
    const int life = 10 + replay(seed, 10);
    const int vy = -20 - replay(seed, 4);
    TV_FireShell();
    EXPECT_EQ(int(df::shell_count), 2);
    EXPECT_EQ(int(df::shell_x[1]), 1200);
    EXPECT_EQ(int(df::shell_y[1]), 980);
    EXPECT_EQ(int(df::shell_vx[1]), -16);
    EXPECT_EQ(int(df::shell_vy[1]), vy);
    EXPECT_EQ(int(df::shell_life[1]), life);
    EXPECT_EQ(int(df::shell_calibre[1]), 3);
}

// The flak bursts at px + a - b, camera_y + c; within 8 of the player it
// damages, and a burst inside solid ground does nothing but sound.
TEST_F(EnemyGround, FlakBurstsRoundThePlayer)
{
    struct Case {
        int above;  // the player's distance below the burst
        bool solid, hit;
    };
    const Case cases[] = {{3, false, true}, {8, false, false}, {-7, false, true}, {3, true, false}};
    for (const Case& c : cases) {
        SetUp();
        df::flak_col = 100;
        df::flak_row = 50;
        uint32_t seed = 1;
        int a = 0, b = 0, burst_y = 0, sound = 0, freq = 0;
        for (;; ++seed) {
            uint32_t s = seed;
            if (replay(s, 2) != 1) continue;
            a = replay(s, 100);
            b = replay(s, 100);
            if (std::abs(a - b) > 3) continue;
            burst_y = replay(s, 140);
            sound = replay(s, 1) * 23 + 4;
            freq = replay(s, 2000) + 6000;
            break;
        }
        player_at(1700, 700);
        df::player_screen_y = burst_y + c.above;
        df::rand_seed = seed;
        const int bx = 1700 + a - b, by = df::camera_y + burst_y;
        if (c.solid) solid(bx / 16, by / 16);
        const std::string heard = sounds_of(Flak_Fire);
        EXPECT_EQ(heard, "sfx " + std::to_string(sound) + " freq " + std::to_string(freq) + " vol 63\n");
        EXPECT_EQ(int(df::flak_burst_x), bx);
        EXPECT_EQ(int(df::flak_burst_y), by);
        EXPECT_EQ(int(df::flak_burst_col), bx / 16);
        EXPECT_EQ(int(df::flak_burst_row), by / 16);
        EXPECT_EQ(int(df::flak_fired), 1);
        EXPECT_EQ(int(df::armour) < 100, c.hit) << c.above;
        EXPECT_EQ(int(df::flak_hold), c.solid ? 0 : 10);
        EXPECT_EQ(int(df::blast_w), c.solid ? 0 : 10);
    }
}

TEST_F(EnemyGround, FlakOutOfRangeDrawsNothing)
{
    df::flak_col = 100;
    df::flak_row = 50;
    player_at(1600 + 400, 800 + 240);  // 640 away
    df::rand_seed = 99;
    Flak_Fire();
    EXPECT_EQ(df::rand_seed, 99u);
    EXPECT_EQ(int(df::flame_dir), 640);
}

// --- missiles -----------------------------------------------------------------

// The SAM fires only at a player more than 160 above or below its height and
// while at most three missiles fly. The missile climbs straight for eleven
// frames, then turns one step a frame toward the player up and to the right.
TEST_F(EnemyGround, SamMissileChasesThePlayer)
{
    df::sam_col = 100;
    df::sam_row = 60;
    for (int py : {799, 800, 1120, 1121}) {
        player_at(1800, py);
        seed_for({{100, 81}});
        SAM_Fire();
        EXPECT_EQ(int(df::enemy_missile_count), py == 799 || py == 1121 ? 1 : 0) << py;
        df::enemy_missile_count = 0;
    }
    player_at(1800, 500);
    df::enemy_missile_count = 4;
    seed_for({{100, 81}});
    SAM_Fire();
    EXPECT_EQ(int(df::enemy_missile_count), 4);
    df::enemy_missile_count = 0;
    seed_for({{100, 80}});
    SAM_Fire();
    EXPECT_EQ(int(df::enemy_missile_count), 0);

    const uint32_t seed = seed_for({{100, 81}});
    SAM_Fire();
    ASSERT_EQ(int(df::enemy_missile_count), 1);
    EXPECT_EQ(int(df::enemy_missile_x[0]), 1600);
    EXPECT_EQ(int(df::enemy_missile_y[0]), 896);
    EXPECT_EQ(int(df::enemy_missile_target[0]), 2);
    EXPECT_EQ(int(df::enemy_missile_life[0]), 30);

    // The wanted direction already points up-right, so the chase does not
    // depend on whether the 1-in-4 draw lets the missile look this frame.
    df::want_dx = 1;
    df::want_dy = -1;
    struct Step {
        int x, y, dir;
    };
    const Step path[] = {
        {1600, 872, 2}, {1600, 848, 2}, {1600, 824, 2}, {1600, 800, 2}, {1600, 776, 2}, {1600, 752, 2},
        {1600, 728, 2}, {1600, 704, 2}, {1600, 680, 2}, {1600, 656, 2}, {1600, 632, 2}, {1624, 608, 3},
        {1648, 584, 3}, {1672, 560, 3},
    };
    for (size_t k = 0; k < std::size(path); ++k) {
        df::sprite_queue_count = 0;
        EnemyMissiles_Update();
        EXPECT_EQ(int(df::enemy_missile_x[0]), path[k].x) << "frame " << k + 1;
        EXPECT_EQ(int(df::enemy_missile_y[0]), path[k].y) << "frame " << k + 1;
        EXPECT_EQ(int(df::enemy_missile_target[0]), path[k].dir) << "frame " << k + 1;
        EXPECT_EQ(int(df::enemy_missile_life[0]), 29 - int(k));
    }
    const std::vector<Queued> last{{1648 - df::camera_x, 584 - df::camera_y, 109}};
    EXPECT_EQ(queued(), last);
    EXPECT_EQ(df::rand_seed, seed_after(seed, 1 + 14));  // one look-draw a frame
}

// The missile that reaches the player explodes on it and is gone.
TEST_F(EnemyGround, MissileHitsThePlayer)
{
    player_at(1000, 500);
    df::enemy_missile_count = 2;
    missile(0, 1031, 469, 2, 10);
    missile(1, 1200, 500, 0, 25);
    EnemyMissiles_Update();
    EXPECT_EQ(int(df::enemy_missile_count), 1);
    EXPECT_EQ(int(df::enemy_missile_x[0]), 1176);  // the other one, moved into slot 0
    EXPECT_LT(int(df::armour), 100);
    EXPECT_EQ(int(df::blast_origin_x), 1000);
    EXPECT_EQ(int(df::blast_origin_y), 500);
    EXPECT_EQ(int(df::blast_w), 10);
}

// The ground unit's missile (life 3) bursts on its third update, where its
// life is below 2; any missile bursts on a solid cell, 16 beyond its corner.
TEST_F(EnemyGround, MissilesBurstAtTheEndOfLifeOrOnTheGround)
{
    player_at(3000, 200);
    df::enemy_missile_count = 1;
    missile(0, 1000, 500, 0, 3);
    EnemyMissiles_Update();
    EnemyMissiles_Update();
    EXPECT_EQ(int(df::enemy_missile_count), 1);
    EXPECT_EQ(int(df::blast_w), 0);
    EnemyMissiles_Update();
    EXPECT_EQ(int(df::enemy_missile_count), 0);
    // It turned a step a frame toward the player up to the right: (976, 476),
    // then (976, 452), and bursts 16 on from there.
    EXPECT_EQ(int(df::blast_origin_x), 992);
    EXPECT_EQ(int(df::blast_origin_y), 468);
    EXPECT_EQ(int(df::blast_w), 50);

    SetUp();
    player_at(3000, 200);
    solid(64, 33);
    df::enemy_missile_count = 1;
    missile(0, 1010, 530, 0, 25);  // its cell, 16 on, is (64, 34): clear
    EnemyMissiles_Update();
    EXPECT_EQ(int(df::enemy_missile_count), 1);
    missile(0, 1010, 514, 0, 25);  // (64, 33)
    EnemyMissiles_Update();
    EXPECT_EQ(int(df::enemy_missile_count), 0);
    EXPECT_EQ(int(df::blast_origin_x), 1026);
    EXPECT_EQ(int(df::blast_origin_y), 530);
}

// The transport takes 3 to 7 off its count per missile and the HUD says so;
// at 0 it goes down.
TEST_F(EnemyGround, MissileHitsTheTransport)
{
    player_at(3000, 200);
    df::transport_x = 1000;
    df::transport_y = 600;
    df::transport_speed = 5;
    std::strcpy(df::transport_hit_text.str(), "TRANSPORT HIT");
    df::enemy_missile_count = 1;
    missile(0, 1063, 620, 0, 25);
    EnemyMissiles_Update();
    EXPECT_EQ(int(df::enemy_missile_count), 0);
    const int left = df::transport_speed;
    EXPECT_GE(5 - left, 3);
    EXPECT_LE(5 - left, 7);
    EXPECT_EQ(int(df::transport_dive), left <= 0 ? 1 : 0);
    EXPECT_EQ(int(df::blast_origin_x), 1000);
    EXPECT_EQ(int(df::blast_origin_y), 600);
    EXPECT_STREQ(df::hud_message_texts[0], "TRANSPORT HIT");
}

// Past four missiles the x table runs into the y table: a count from the
// image is cut to four and nothing beyond the tables is written.
TEST_F(EnemyGround, MissileCountStaysInItsTable)
{
    player_at(3000, 200);
    df::enemy_missile_count = 9;
    for (int n = 0; n < 4; ++n) missile(n, 500 + 100 * n, 300, 4, 25);
    df::flare_life[0] = 77;
    df::startup_sixteen[0] = 66;
    EnemyMissiles_Update();
    EXPECT_EQ(int(df::enemy_missile_count), 4);
    EXPECT_EQ(int(df::enemy_missile_x[0]), 524);
    EXPECT_EQ(int(df::enemy_missile_y[0]), 300);
    EXPECT_EQ(int(df::flare_life[0]), 77);
    EXPECT_EQ(int(df::startup_sixteen[0]), 66);
}

// --- ground units --------------------------------------------------------------

// Units keep between x 640 and 320 short of the base, and between their
// ground and 64 above it, each unit 32 higher than the one before.
TEST_F(EnemyGround, GroundUnitsKeepTheirLimits)
{
    struct Case {
        int f, x, speed, y, vy, ex, ey;
    };
    const int floor = 16 * GROUND_ROW - 16;
    const Case cases[] = {
        {0, 700, 0, 960, -4, 694, 956},
        {0, 642, 0, 914, -4, 640, floor - 64},
        {1, 2676, 6, 960, 4, 2680, 964},
        {1, 2678, 6, 882, -4, 2680, floor - 96},
        {0, 1500, 3, 974, 4, 1500, floor},
    };
    for (const Case& c : cases) {
        SetUp();
        player_at(100, -500);  // target y below 0: the units drift
        df::ground_unit_count = c.f + 1;
        ground_unit(c.f, c.x, c.y, c.speed, c.vy);
        EnemyGround_Update();
        EXPECT_EQ(int(df::gunit_x[c.f]), c.ex) << c.x;
        EXPECT_EQ(int(df::gunit_y[c.f]), c.ey) << c.x;
        EXPECT_EQ(int(df::photo_index), floor);
    }
}

// A unit moving away from the player behind it fires a shell at the player
// below: from 8 ahead of it, a sixth of the distance a frame.
TEST_F(EnemyGround, GroundUnitFiresAShell)
{
    df::ground_unit_count = 1;
    ground_unit(0, 1000, 960, 1, -4);
    player_at(1040, 996);
    uint32_t seed = seed_for({{1, -1}, {5, 1}});
    const int speed = 1 + replay(seed, 1);
    replay(seed, 5);
    const int life = 10 + replay(seed, 10);
    EXPECT_EQ(sounds_of(EnemyGround_Update), "sfx 1 freq 14000 vol 12\nsfx 3 freq 4500 vol 24\n");
    EXPECT_EQ(int(df::gunit_x[0]), 996);
    EXPECT_EQ(int(df::gunit_y[0]), 956);
    EXPECT_EQ(int(df::gunit_vy[0]), -4);
    EXPECT_EQ(int(df::gunit_state[0]), speed);
    ASSERT_EQ(int(df::shell_count), 1);
    EXPECT_EQ(int(df::shell_x[0]), 1004);
    EXPECT_EQ(int(df::shell_y[0]), 956);
    EXPECT_EQ(int(df::shell_vx[0]), 6);
    EXPECT_EQ(int(df::shell_vy[0]), 6);
    EXPECT_EQ(int(df::shell_life[0]), life);
    EXPECT_EQ(int(df::gunit_armour[0]), 99);
    EXPECT_EQ(int(df::raid_distance), 80);
    EXPECT_EQ(df::rand_seed, seed);
}

// Missiles go with a draw of Rand(50) at most mission / 3, while fewer than
// four fly and the unit has one left.
TEST_F(EnemyGround, GroundUnitLaunchesMissiles)
{
    struct Case {
        int mission, in_flight, left;
        bool launched;
    };
    const Case cases[] = {{150, 0, 2, true}, {150, 3, 2, true}, {150, 4, 2, false}, {150, 0, 0, false}};
    for (const Case& c : cases) {
        SetUp();
        df::mission_number = c.mission;
        df::ground_unit_count = 1;
        ground_unit(0, 1000, 960, 1, -4);
        df::gunit_armour[0] = 0;
        df::gunit_frame[0] = c.left;
        df::enemy_missile_count = c.in_flight;
        df::flare_life[0] = 77;
        player_at(1200, 900);
        EnemyGround_Update();
        EXPECT_EQ(int(df::enemy_missile_count), c.in_flight + (c.launched ? 1 : 0)) << c.in_flight;
        EXPECT_EQ(int(df::flare_life[0]), 77);
        if (c.launched) {
            EXPECT_EQ(int(df::enemy_missile_x[c.in_flight]), 996);
            EXPECT_EQ(int(df::enemy_missile_target[c.in_flight]), 0);
            EXPECT_EQ(int(df::enemy_missile_life[c.in_flight]), 3);
            EXPECT_EQ(int(df::gunit_frame[0]), c.left - 1);
        }
    }
}

// Damage above 4 destroys a unit: a big explosion where it stands, and the
// last unit (already moved this frame) takes its slot. A damaged unit in
// view trails smoke.
TEST_F(EnemyGround, GroundUnitDestroyed)
{
    df::camera_x = 1400;  // unit 1 in view, unit 0 and its blast left of it
    df::camera_y = 800;
    df::ground_unit_count = 2;
    ground_unit(0, 1000, 950, 3, 0);
    ground_unit(1, 1500, 900, 3, 0);
    df::gunit_damage[0] = 5;
    df::gunit_damage[1] = 4;
    EnemyGround_Update();
    EXPECT_EQ(int(df::ground_unit_count), 1);
    EXPECT_EQ(int(df::gunit_x[0]), 1500);
    EXPECT_EQ(int(df::gunit_damage[0]), 4);
    EXPECT_EQ(int(df::blast_origin_x), 1000);
    EXPECT_EQ(int(df::blast_origin_y), 950);
    EXPECT_EQ(int(df::last_blast), 2000);

    ASSERT_EQ(int(df::particle_count), 1);
    EXPECT_EQ(int(df::particle_table[0]), 1500 * 256);
    EXPECT_EQ(int(df::particle_table[1]), 900 * 256);
    EXPECT_GE(int(df::particle_table[5]), 12);
    EXPECT_LE(int(df::particle_table[5]), 16);
    EXPECT_EQ(int(df::particle_table[6]), 24);
}

// The count from the image is cut to the four slots of the unit tables.
TEST_F(EnemyGround, GroundUnitCountStaysInItsTable)
{
    player_at(100, -500);
    df::ground_unit_count = 6;
    for (int f = 0; f < 4; ++f) ground_unit(f, 1000 + 100 * f, 950, 3, 0);
    df::heat_counts[0] = 5;  // the word after the y table
    EnemyGround_Update();
    EXPECT_EQ(int(df::ground_unit_count), 4);
    EXPECT_EQ(int(df::heat_counts[0]), 5);
}

// --- enemy pilots --------------------------------------------------------------

// Above y 700 a pilot tumbles through states 1..4 (sprites 398 on by the
// animation counter); the fall speed grows every other frame up to 16.
TEST_F(EnemyGround, PilotTumblesAndFalls)
{
    player_at(1000, 600);
    df::enemy_pilot_count = 1;
    pilot(0, 1000, 550, 3, 15);
    df::pilot_warned = 1;  // the warning was heard
    const int states[] = {4, 1, 2};
    int y = 550;
    for (int k = 0; k < 3; ++k) {
        df::frame_parity = 1;
        df::sprite_queue_count = 0;
        EnemyPilots_Update();
        y += k == 0 ? 15 : 16;
        EXPECT_EQ(int(df::enemy_pilot_state[0]), states[k]);
        EXPECT_EQ(int(df::enemy_pilot_y[0]), y);
        EXPECT_EQ(int(df::enemy_pilot_vy[0]), 16);
        ASSERT_EQ(queued().size(), 1u);
        EXPECT_EQ(queued()[0].number, 398 + (k + 1) / 2);
    }
}

// Under the canopy the sprite comes from the pilot table (53: the swaying
// canopy); at 992 the pilot lands and is gone once state 28 is reached.
TEST_F(EnemyGround, PilotLands)
{
    player_at(1000, 900);
    df::pilot_sprites[7] = 53;
    df::pilot_sprites[25] = 60;
    df::sway_sprites[1] = 4;
    df::enemy_pilot_sway_step = 1;  // sway step
    df::pilot_warned = 1;
    df::enemy_pilot_count = 2;
    pilot(1, 900, 960, 7, 27);
    pilot(0, 950, 400, 8, 0);

    EnemyPilots_Update();
    const std::vector<Queued> canopy{{900 - df::camera_x, 960 - df::camera_y, 57}};
    EXPECT_EQ(queued(), canopy);
    EXPECT_EQ(int(df::enemy_pilot_y[1]), 987);
    EXPECT_EQ(int(df::enemy_pilot_vy[1]), 28);
    EXPECT_EQ(int(df::enemy_pilot_state[1]), 7);

    const int landing[] = {24, 25, 26, 27};
    for (int state : landing) {
        EnemyPilots_Update();
        EXPECT_EQ(int(df::enemy_pilot_y[1]), 992);
        EXPECT_EQ(int(df::enemy_pilot_state[1]), state);
    }
    EnemyPilots_Update();
    EXPECT_EQ(int(df::enemy_pilot_count), 1);
    EXPECT_EQ(int(df::enemy_pilot_x[0]), 950);
}

// One warning per briefing: sound 22 when Rand(50) comes up 1 for a pilot in view.
TEST_F(EnemyGround, PilotWarningSoundsOnce)
{
    player_at(1000, 900);
    df::enemy_pilot_count = 1;
    pilot(0, 1000, 850, 1, 0);
    seed_for({{50, 1}});
    EXPECT_EQ(sounds_of(EnemyPilots_Update), "sfx 22 freq 4000 vol 63\n");
    EXPECT_EQ(int(df::pilot_warned), 1);
    EXPECT_EQ(int(df::bang_cooldown), 8);
    df::rand_seed = 5;
    EXPECT_EQ(sounds_of(EnemyPilots_Update), "");
    EXPECT_EQ(df::rand_seed, 5u);
}

// The pilot table's count from the image is cut to its ten slots.
TEST_F(EnemyGround, PilotCountStaysInItsTable)
{
    player_at(1000, 900);
    df::enemy_pilot_count = 12;
    for (int n = 0; n < 10; ++n) df::enemy_pilot_y[n] = 100;
    df::heli_gun_dx[0] = 9;  // the word after the fall speeds
    EnemyPilots_Update();
    EXPECT_EQ(int(df::enemy_pilot_count), 10);
    EXPECT_EQ(int(df::heli_gun_dx[0]), 9);
}

}  // namespace
