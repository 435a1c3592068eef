// SPDX-License-Identifier: GPL-2.0-or-later
// Drawing the aircraft: the body picture for every direction (mirrored on the
// halves that face the other way), the engine frames, the helicopter's parts,
// the flames, the nozzle and hook, and the debris of a crash.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "dseg_fields.h"
#include "frame.h"
#include "game_flow.h"
#include "numbered_sprites.h"
#include "platform.h"
#include "player.h"
#include "video.h"

namespace {

constexpr int k_x = 100;   // the aircraft's screen position in these tests
constexpr int k_y = 50;

struct Queued {
    bool mirrored;
    int x, y, sprite;   // as given to Sprite_Queue
};

std::vector<Queued> queued()
{
    std::vector<Queued> out;
    for (int k = 0; k < df::sprite_queue_count; ++k) {
        const int base = 5 * k;
        out.push_back({df::sprite_queue[base] != 0, df::sprite_queue[base + 2] - df::scroll_x,
                       df::sprite_queue[base + 3] - 16 - df::scroll_y, df::sprite_queue[base + 4]});
    }
    return out;
}

class PlayerDraw : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::memset(g_dseg, 0, sizeof g_dseg);
        std::memset(vram, 0, VRAM_SIZE);
        df::player_screen_x = k_x;
        df::player_screen_y = k_y;
        df::draw_page_base = 0;
    }
    void TearDown() override
    {
        if (g_HeliHD == parts_.data()) g_HeliHD = saved_parts_;
    }
    // The heading pictures as the game flow lays them out: halves 0..8 and
    // 17..24 face one way, 9..16 and 25..31 are their mirror images; the
    // undercarriage-down variant of each half is its picture + 100.
    static void fill_heading_table()
    {
        for (int k = 0; k <= 8; ++k) set_pair(k, k + 1);
        for (int k = 0; k <= 7; ++k) set_pair(16 - k, Sprite_Mirror(k + 1));
        for (int k = 17; k <= 24; ++k) set_pair(k, k - 7);
        for (int k = 17; k <= 23; ++k) set_pair(48 - k, Sprite_Mirror(k - 7));
    }
    static void set_pair(int half, int s)
    {
        df::plane_sprite_table[2 * half] = s;
        df::plane_sprite_table[2 * half + 1] = s + 100;
    }
    // A part table of our own: entry e = (first, second, dx, dy).
    void use_parts()
    {
        parts_.assign(HELI_HD_SIZE, 0);
        saved_parts_ = g_HeliHD;
        g_HeliHD = parts_.data();
    }
    void set_part(int entry, int first, int second, int dx, int dy)
    {
        const int words[4] = {first, second, dx, dy};
        for (int w = 0; w < 4; ++w)
            for (int b = 0; b < 4; ++b)
                parts_[size_t(entry * 16 + w * 4 + b)] = uint8_t(uint32_t(words[w]) >> (8 * b));
    }

private:
    std::vector<uint8_t> parts_;
    uint8_t* saved_parts_ = nullptr;
};

// Where the sprite queue puts pixel (px, py) of a numbered sprite drawn at
// (x, y) on page 0 (16 lines below the page's top, as for the game view).
size_t pixel_index(int x, int y, int px, int py, bool mirrored)
{
    const int line = y + 16 - NUMBERED_SPRITE_HOT_Y + py;
    const int col = mirrored ? x + NUMBERED_SPRITE_HOT_X - 1 - px : x - NUMBERED_SPRITE_HOT_X + px;
    return size_t(line) * VGA_LINE_PIXELS + size_t(col);
}

}  // namespace

TEST_F(PlayerDraw, EverySixtyFourDirectionsWithItsMirroredHalves)
{
    NumberedSpriteBank bank(200);
    fill_heading_table();
    for (int gear = 0; gear <= 1; ++gear) {
        for (int dir = 0; dir < 64; ++dir) {
            SCOPED_TRACE(testing::Message() << "dir " << dir << " gear " << gear);
            const int half = dir / 2;
            // Which picture shows, worked out from the layout of the pictures.
            int picture;
            bool mirrored;
            if (half <= 8) picture = half + 1, mirrored = false;
            else if (half <= 16) picture = 17 - half, mirrored = true;
            else if (half <= 24) picture = half - 7, mirrored = false;
            else picture = 41 - half, mirrored = true;
            picture += 100 * gear;

            std::memset(vram, 0, VRAM_SIZE);
            Sprite_ClearQueue();
            df::player_dir = dir;
            df::player_dir_half = half;
            df::gear_down = gear;
            Player_Draw();
            ASSERT_EQ(df::sprite_queue_count, 1);
            Sprite_DrawQueue();
            for (int py = 0; py < NUMBERED_SPRITE_H; ++py)
                for (int px = 0; px < NUMBERED_SPRITE_W; ++px) {
                    const uint8_t c = numbered_sprite_colour(picture, px, py);
                    const uint8_t want = c == SPRITE_TRANSPARENT ? 0 : c;
                    ASSERT_EQ(vram[pixel_index(k_x, k_y, px, py, mirrored)], want) << px << "," << py;
                }
        }
    }
}

TEST_F(PlayerDraw, EngineFrameAndFixedUndercarriage)
{
    df::plane_sprite_table[2 * 5] = 6;
    df::plane_sprite_table[2 * 5 + 1] = 106;
    df::player_dir_half = 5;
    struct Case {
        int boost, throttle;
        float speed;
        int prop, beat, gear, fixed, sprite;
    };
    const Case cases[] = {
        {0, 9, 5.0f, 0, 0, 0, 0, 6},        // plain
        {1, 9, 3.9f, 0, 0, 0, 0, 6 + 22},   // boost below speed 4
        {1, 7, 5.0f, 0, 0, 0, 0, 6 + 22},   // boost below throttle 8
        {1, 8, 4.0f, 0, 0, 0, 0, 6},        // boost at full speed and throttle
        {0, 9, 5.0f, 1, 0, 0, 0, 6 + 22},   // propeller toggle
        {0, 9, 5.0f, 0, 1, 0, 0, 6 + 22},   // exhaust beat toggle
        {0, 9, 5.0f, 0, 0, 1, 0, 106},      // undercarriage down
        {0, 9, 5.0f, 0, 0, 1, 1, 6},        // fixed gear: the plain picture shows it
        {0, 9, 5.0f, 0, 0, 0, 1, 6},        // g = -1 takes the "up" picture
    };
    for (const Case& c : cases) {
        df::afterburner_boost = c.boost;
        df::throttle = c.throttle;
        df::player_speed = c.speed;
        df::prop_toggle = c.prop;
        df::beat_toggle = c.beat;
        df::gear_down = c.gear;
        df::fixed_gear = c.fixed;
        Sprite_ClearQueue();
        Player_Draw();
        const auto q = queued();
        ASSERT_EQ(q.size(), 1u);
        EXPECT_EQ(q[0].sprite, c.sprite) << c.boost << c.throttle << c.prop << c.beat << c.gear << c.fixed;
        EXPECT_EQ(df::plane_frame_add, c.sprite == 6 + 22 ? 22 : 0);
        EXPECT_EQ(q[0].x, k_x);
        EXPECT_EQ(q[0].y, k_y);
    }
}

TEST_F(PlayerDraw, HelicopterEntriesFollowTiltGearAndFacing)
{
    df::heli_body_table[2] = 10;
    df::heli_tilt_rule[2] = 3;
    df::heli_body_table[4] = 20;
    df::heli_tilt_rule[4] = 5;
    df::heli_drift_left_limit[4] = 6;
    df::heli_drift_right_limit[4] = 8;
    struct Case {
        int heli, sway, facing, gear, fixed, entry;
    };
    const Case cases[] = {
        {1, -3, 2, 0, 0, 10},        // rule 3: Sign(sway) + 1
        {1, 0, 2, 0, 0, 11},
        {1, 5, 2, 0, 0, 12},
        {1, -2, 4, 0, 0, 21},        // rule 5: leaning left
        {1, -6, 4, 0, 0, 20},        //   at the left drift limit
        {1, 0, 4, 0, 0, 22},
        {1, 2, 4, 0, 0, 23},         //   leaning right
        {1, 8, 4, 0, 0, 24},         //   at the right drift limit
        {1, 0, 2, 1, 0, 11 + 18},    // undercarriage down
        {1, 0, 2, 1, 1, 11},         // fixed undercarriage: the same picture
        {0, 0, 5, 1, 0, 41},         // agile aircraft, climbing: no undercarriage
        {0, 0, 2, 1, 0, 38 + 32},    // level: undercarriage shows
        {0, 0, 16, 1, 0, 52 + 32},
        {0, 0, 30, 1, 0, 66 + 32},
        {0, 0, 30, 0, 0, 66},
    };
    use_parts();
    for (const Case& c : cases) {
        df::fixed_gear = c.fixed;
        Sprite_ClearQueue();
        EXPECT_EQ(Player_DrawHeli(k_x, k_y, c.heli, c.sway, c.facing, c.gear, 0), c.entry)
            << c.heli << " " << c.sway << " " << c.facing << " " << c.gear;
    }
}

TEST_F(PlayerDraw, HelicopterPartsRotorFlickerAndTheHoverPicture)
{
    use_parts();
    df::aircraft_kind = 1;
    df::helicopter = 1;
    df::heli_body_table[3] = 30;
    df::heli_body_table[7] = 40;
    df::heli_tilt_rule[3] = 0;
    df::heli_tilt_rule[7] = 0;
    set_part(30, 200, 210, -4, -9);   // body and a rotor above it
    set_part(40, 0, 220, 0, 0);       // no first part: only the second, unmoved
    df::player_dir_half = 3;
    df::frame_parity = 1;
    Player_Draw();
    auto q = queued();
    ASSERT_EQ(q.size(), 2u);
    EXPECT_EQ(q[0].sprite, 200);
    EXPECT_EQ(q[0].x, k_x);
    EXPECT_EQ(q[1].sprite, 211);
    EXPECT_EQ(q[1].x, k_x - 4);
    EXPECT_EQ(q[1].y, k_y - 9);
    EXPECT_EQ(df::heli_sprite, 30);

    // Hovering in place with lift held: the facing-7 picture, facing kept.
    Sprite_ClearQueue();
    df::ctl_up = -1;
    Player_Draw();
    q = queued();
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(q[0].sprite, 220);
    EXPECT_EQ(df::heli_sprite, 40);
    EXPECT_EQ(df::player_dir_half, 3);
    EXPECT_EQ(df::saved_dir_half, 3);

    // Moving sideways or standing on the ground shows the normal facing.
    for (int moving = 0; moving < 2; ++moving) {
        df::player_vx = moving ? 2 : 0;
        df::ground_state = moving ? 0 : 1;
        Sprite_ClearQueue();
        Player_Draw();
        EXPECT_EQ(df::heli_sprite, 30);
    }

    // An entry outside the table's hundred draws nothing.
    Sprite_ClearQueue();
    df::heli_body_table[3] = 100;
    df::player_vx = 1;
    Player_Draw();
    EXPECT_EQ(df::sprite_queue_count, 0);
}

TEST_F(PlayerDraw, AfterburnerFlamesTrailBehindTheNozzle)
{
    df::player_dir_half = 4;
    df::dir_dx16_table[4] = -12;
    df::dir_dy16_table[4] = -10;
    df::throttle = 9;
    df::flame_length = 15;
    df::flame_cycle = 2;
    df::rand_seed = 12345;
    // Flame k sits (k x d x 3 x 0.8 + 15 d) / 15 behind the aircraft, truncated.
    const int want_dx[3] = {-12, -13, -15};   // -180/15, -208.8/15, -237.6/15
    const int want_dy[3] = {-10, -11, -13};   // -150/15, -174/15, -198/15
    Player_AfterburnerFlame();
    auto q = queued();
    ASSERT_EQ(q.size(), 3u);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(q[k].x, k_x - want_dx[k]) << k;
        EXPECT_EQ(q[k].y, k_y - want_dy[k]) << k;
        const int s = q[k].sprite + k / 2;
        EXPECT_TRUE(s == 164 || s == 166) << q[k].sprite;
    }
    EXPECT_EQ(df::effect_dx, want_dx[2]);
    EXPECT_EQ(df::effect_dy, want_dy[2]);
    EXPECT_EQ(df::flame_cycle, 0);

    // Twin engines: two flames side by side, dy / 5 apart each way; one draw each.
    uint32_t seed = 777;
    df::rand_seed = seed;
    for (int i = 0; i < 6; ++i) (void)Rand(1);
    const uint32_t after_six = df::rand_seed;
    df::rand_seed = seed;
    df::twin_engines = 1;
    Sprite_ClearQueue();
    Player_AfterburnerFlame();
    EXPECT_EQ(df::rand_seed, after_six);
    q = queued();
    ASSERT_EQ(q.size(), 6u);
    EXPECT_EQ(q[0].x, k_x + 12 - 2);
    EXPECT_EQ(q[1].x, k_x + 12 + 2);
    EXPECT_EQ(q[0].y, q[1].y);
    EXPECT_EQ(df::flame_cycle, 1);
}

TEST_F(PlayerDraw, NozzleAndHookOnTheSideBehindTheAircraft)
{
    df::nozzle_offset = 9;
    df::hook_fitted = 6;
    df::hook_y = 4;
    struct Case {
        int half, reverse, hook, heli;
        std::vector<Queued> want;
    };
    const Case cases[] = {
        {0, 2, 0, 0, {{false, k_x + 9, 0, 161}}},     // facing left: nozzle on the right
        {16, 2, 0, 0, {{false, k_x - 9, 0, 162}}},    // facing right: on the left
        {16, 1, 0, 0, {}},                            // reverse only armed
        {0, 2, 1, 0, {{false, k_x + 6, k_y + 4, 169}}},   // hook down: no nozzle
        {16, 0, 1, 0, {{false, k_x - 6, k_y + 4, 170}}},
        {16, 0, 1, 1, {}},                            // a helicopter has no hook
        {8, 2, 1, 0, {}},                             // not level
    };
    for (const Case& c : cases) {
        df::player_dir_half = c.half;
        df::reverse_state = c.reverse;
        df::hook_down = c.hook;
        df::helicopter = c.heli;
        Sprite_ClearQueue();
        Player_DrawReverseThrust();
        const auto q = queued();
        ASSERT_EQ(q.size(), c.want.size()) << c.half << " " << c.reverse << " " << c.hook;
        for (size_t i = 0; i < q.size(); ++i) {
            EXPECT_EQ(q[i].x, c.want[i].x);
            EXPECT_EQ(q[i].sprite, c.want[i].sprite);
            if (c.want[i].y) {
                EXPECT_EQ(q[i].y, c.want[i].y);
            } else {
                EXPECT_TRUE(q[i].y >= k_y - 1 && q[i].y <= k_y + 1) << q[i].y;   // the nozzle shakes
            }
        }
    }
}

TEST_F(PlayerDraw, DebrisIsThrownOnceFromTheWreck)
{
    df::camera_x = 1000;
    df::camera_y = 800;
    for (int vx : {5, -3, 0}) {
        SCOPED_TRACE(vx);
        df::player_vx = vx;
        df::player_world_x = 1000 + k_x;   // as the frame sets them before it draws
        df::player_world_y = 800 + k_y;
        df::debris_spawned = 0;
        df::rand_seed = 99;
        Debris_Spawn();
        const int n = df::projectile_count;
        ASSERT_GE(n, 4);
        ASSERT_LE(n, 10);
        // One draw for the count, then per piece 2 for x, 2 for vx, one for vy
        // (none when the wreck stands still) and one for the frame.
        const uint32_t after = df::rand_seed;
        df::rand_seed = 99;
        for (int i = 0; i < 1 + n * (vx ? 6 : 5); ++i) (void)Rand(1);
        EXPECT_EQ(after, uint32_t(df::rand_seed));
        for (int i = 0; i < n; ++i) {
            EXPECT_LE(std::abs(df::proj_x[i] - (1000 + k_x)), 8);
            EXPECT_EQ(df::proj_y[i], 800 + k_y);
            EXPECT_LE(std::abs(df::proj_vx[i] - vx), 2);
            EXPECT_LE(df::proj_vy[i], 0);
            EXPECT_GE(df::proj_vy[i], -2 * std::abs(vx));
            EXPECT_GE(df::proj_blast_w[i], 0);
            EXPECT_LE(df::proj_blast_w[i], 6);
        }
        // Only once per crash.
        df::rand_seed = 5;
        Debris_Spawn();
        EXPECT_EQ(df::projectile_count, n);
        EXPECT_EQ(df::rand_seed, 5u);
    }
}

// Only the debris routine runs of what the frame calls.
bool only_debris(const char* routine) { return std::string(routine) == "Debris_Spawn"; }

TEST_F(PlayerDraw, TheWreckBlowsApartWhereItLiesWhileThePilotHangsElsewhere)
{
    // The wreck at world (360, 600); the pilot's view, which the frame swaps
    // into the camera and the screen position, is 400 to the right and 200 up.
    Player_BuildPlaneTables(0);
    df::map_width = 40;
    df::camera_x_limit = 40 * 16;
    df::plane_chosen = 1;
    df::camera_x = df::prev_camera_x = 200;
    df::camera_y = df::prev_camera_y = 500;
    df::player_screen_x = 160;
    df::player_screen_y = 100;
    df::crashed = 1;
    df::crash_settle_counter = 20;
    df::eject_state = 5;
    df::eject_camera_x = 600;
    df::eject_camera_y = 300;
    df::pilot_screen_x = 160;
    df::pilot_screen_y = 100;
    df::fuel = 5000;
    df::bonus_threshold = 1;
    Frame_SetCallHook(only_debris);
    const bool going_on = Mission_Frame();
    Frame_SetCallHook(nullptr);
    ASSERT_TRUE(going_on);
    ASSERT_EQ(df::debris_spawned, 1);
    const int n = df::projectile_count;
    ASSERT_GE(n, 4);
    for (int i = 0; i < n; ++i) {
        EXPECT_LE(std::abs(df::proj_x[i] - 360), 8) << i;
        EXPECT_EQ(df::proj_y[i], 600) << i;
    }
}

TEST_F(PlayerDraw, DebrisFallsAndVanishesAtTheGround)
{
    NumberedSpriteBank bank(80);
    df::camera_x = 0;
    df::camera_y = 850;
    df::projectile_count = 3;
    // Piece 0 falls from the view; piece 1 lies at the ground; piece 2 is far off.
    const int start[3][5] = {{100, 900, 2, -3, 3}, {50, 1000, 1, 0, 0}, {5000, 900, 0, 0, 6}};
    for (int i = 0; i < 3; ++i) {
        df::proj_x[i] = start[i][0];
        df::proj_y[i] = start[i][1];
        df::proj_vx[i] = start[i][2];
        df::proj_vy[i] = start[i][3];
        df::proj_blast_w[i] = start[i][4];
    }
    Debris_Update();
    // Drawn from the last piece: only the two on screen, frames + 62.
    auto q = queued();
    ASSERT_EQ(q.size(), 2u);
    EXPECT_EQ(q[0].sprite, 62);
    EXPECT_EQ(q[0].x, 50);
    EXPECT_EQ(q[1].sprite, 65);
    EXPECT_EQ(q[1].x, 100);
    EXPECT_EQ(q[1].y, 50);
    // The piece at the ground is gone; the last piece took its slot.
    ASSERT_EQ(df::projectile_count, 2);
    EXPECT_EQ(df::proj_x[1], 5000);
    EXPECT_EQ(df::proj_blast_w[1], 3);   // 6 + 1 wraps into 0..3
    EXPECT_EQ(df::proj_x[0], 102);
    EXPECT_EQ(df::proj_y[0], 897);
    EXPECT_EQ(df::proj_vy[0], -2);
    EXPECT_EQ(df::proj_blast_w[0], 0);

    // A piece speeds up to 11 a frame and vanishes once it reaches y 1000.
    df::projectile_count = 1;
    int frames = 0;
    int fastest = 0;
    int lowest = 0;
    while (df::projectile_count > 0 && frames < 100) {
        fastest = std::max<int>(fastest, df::proj_vy[0]);
        lowest = df::proj_y[0];
        Sprite_ClearQueue();
        Debris_Update();
        ++frames;
    }
    EXPECT_LT(frames, 100);
    EXPECT_EQ(fastest, 11);
    EXPECT_GE(lowest, 1000);
}
