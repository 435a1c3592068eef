// SPDX-License-Identifier: GPL-2.0-or-later
// The tanker: its pass over the map, formation with a probe-equipped
// aircraft, the hose and the fuel it passes, and what it queues for drawing.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "dseg_fields.h"
#include "platform.h"
#include "sprite_writer.h"
#include "support.h"
#include "video.h"

namespace {

struct Queued {
    int x, y, number;
    bool operator==(const Queued&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Queued& q)
{
    return os << "sprite " << q.number << " at (" << q.x << ", " << q.y << ")";
}

constexpr int k_body = 306;  // 305 + tanker_active
constexpr int k_hot_x = 45;
constexpr int k_hot_y = 17;

class Tanker : public ::testing::Test {
protected:
    std::vector<uint8_t> body = sprite_record(SpriteImage{k_hot_x, k_hot_y, 1, 1, {1, 2, 3, 4}});
    int frame = 0;

    // The player at world (1100, -1000) facing left, its probe 10 ahead and
    // 5 below; the tanker active, cruising, and exactly in position: the
    // probe 96 behind and 7 below the tanker.
    void SetUp() override
    {
        std::memset(g_dseg, 0, sizeof g_dseg);
        g_SpriteTab[k_body] = body.data();
        df::camera_x = 940;
        df::camera_y = -1100;
        df::player_screen_x = 160;
        df::player_screen_y = 100;
        df::probe_x = 10;
        df::probe_y = 5;
        df::tanker_active = 1;
        df::tanker_x = 1110 - 96;
        df::tanker_y = -995 - 7;
        df::game_data_pairs_d[0] = 28;
        df::game_data_pairs_c[0] = 23;
        df::fuel_capacity = 3000;
        df::extra_tanks = 1;
        df::fuel = 3500;
    }
    void TearDown() override { g_SpriteTab[k_body] = nullptr; }

    // One frame of the mission: the queue emptied, the player flown 8 pixels
    // left (the tanker's own speed), then the tanker.
    void step(int player_dx = -8)
    {
        df::frame_parity = frame & 1;
        df::camera_x += player_dx;
        Sprite_ClearQueue();
        Tanker_Update();
        ++frame;
    }

    static std::vector<Queued> queued()
    {
        std::vector<Queued> out;
        for (int k = 0; k < df::sprite_queue_count; ++k)
            out.push_back({df::sprite_queue[5 * k + 2], df::sprite_queue[5 * k + 3] - 16,
                           df::sprite_queue[5 * k + 4]});
        return out;
    }

    static int player_x() { return df::player_screen_x + df::camera_x; }
};

}  // namespace

// The case: the tanker holds formation, the hose reels out a step a
// frame, and once it is longer than 14 the probe in the drogue takes 100 a
// frame up to capacity + 1000 per extra tank. Turning away reels it back in.
TEST_F(Tanker, RefuelsThePlayerToFullTanks)
{
    for (int f = 1; f <= 15; ++f) {
        step();
        EXPECT_EQ(df::hose_length, f);
        EXPECT_EQ(df::fuel, 3500);
    }
    const int expected_fuel[] = {3600, 3700, 3800, 3900, 4000, 4000, 4000};
    for (int fuel : expected_fuel) {
        step();
        EXPECT_EQ(df::fuel, fuel) << "frame " << frame;
        EXPECT_EQ(df::hose_length, 16);
        EXPECT_EQ(df::tanker_x, player_x() + 10 - 96);  // in formation all along
        EXPECT_EQ(df::tanker_y, -995 - 7);
    }
    EXPECT_EQ(df::tanker_phase, 0);

    df::player_dir_half = 16;  // facing right: out of formation
    for (int f = 1; f <= 16; ++f) {
        step();
        EXPECT_EQ(df::hose_length, 16 - f);
    }
    step();
    EXPECT_EQ(df::hose_length, 0);
    EXPECT_EQ(df::fuel, 4000);
}

// The drogue takes the probe in a box 92 < dx <= 99, 3 < dy <= 10 behind the
// tanker, after the tanker has closed by up to 4 pixels (16 falling back).
TEST_F(Tanker, ProbeMustSitInTheDrogue)
{
    struct Case { int d, e; bool refuels; };
    const Case cases[] = {
        {0, 0, true},   {7, 0, true},  {8, 0, false}, {-19, 0, true}, {-20, 0, false},
        {0, 7, true},   {0, 8, false}, {0, -7, true}, {0, -8, false},
    };
    const int probe_wx = player_x() + 10;
    const int probe_wy = -995;
    for (const Case& k : cases) {
        df::hose_length = 15;
        df::fuel = 0;
        df::tanker_x = probe_wx - 96 - k.d + 8;  // d as seen after this frame's 8 pixels
        df::tanker_y = probe_wy - 7 - k.e;
        step(0);
        EXPECT_EQ(df::fuel, k.refuels ? 100 : 0) << "d " << k.d << " e " << k.e;
        EXPECT_EQ(df::tanker_x, probe_wx - 96 - k.d + Clamp(k.d, -16, 4));
        EXPECT_EQ(df::hose_length, 16);
    }
}

TEST_F(Tanker, NoFormationWithoutProbeHeadingOrPosition)
{
    struct Case { const char* what; std::function<void()> change; int hose; };
    const Case cases[] = {
        {"in position", [] {}, 6},
        {"no probe", [] { df::probe_x = 0; }, 4},
        {"facing right", [] { df::player_dir_half = 16; }, 4},
        {"shot down", [] { df::tanker_down = 1; }, 4},
        {"climbing away", [] { df::tanker_phase = 1; }, 0},
        {"319 ahead", [] { df::tanker_x = player_x() + 319 + 8; }, 6},  // after its own 8 pixels
        {"320 ahead", [] { df::tanker_x = player_x() + 320 + 8; }, 4},
        {"159 below", [] { df::tanker_y = -1000 + 159; }, 6},
        {"160 below", [] { df::tanker_y = -1000 + 160; }, 4},
        {"at ground level", [] { df::tanker_y = 0; df::player_screen_y = 1000; }, 4},
    };
    for (const Case& k : cases) {
        SetUp();
        df::hose_length = 5;
        df::fuel = 100;
        k.change();
        step(0);
        EXPECT_EQ(df::hose_length, k.hose) << k.what;
        EXPECT_EQ(df::fuel, 100) << k.what;
    }
}

TEST_F(Tanker, DrawsWheelsBodyEngineAndHose)
{
    df::tanker_gear = 3;
    df::hose_length = 4;
    df::frame_parity = 1;
    df::probe_x = 0;
    Sprite_ClearQueue();
    Tanker_Update();
    const int x = 1014 - 940;
    const int y = -1002 + 1100;
    const int left = x - k_hot_x;
    const int wheels_y = y - k_hot_y + 3 + 31;
    const std::vector<Queued> want = {
        {left + 9, wheels_y, 409}, {left + 32, wheels_y, 410}, {x, y, k_body},
        {x + 28, y + 23, 411 + 1 + 2},
        {x, y + 7, 310}, {x + 4, y + 7, 310}, {x + 8, y + 7, 310}, {x + 12, y + 7, 310},
        {x + 16, y + 7, 310}, {x + 20, y + 7, 311},
    };
    EXPECT_EQ(queued(), want);
    EXPECT_EQ(df::loop_index, 5);

    // Wheels show only while cruising low; no hose while it is reeled in.
    df::tanker_x = 1014;
    df::tanker_phase = 1;
    df::hose_length = 0;
    Sprite_ClearQueue();
    Tanker_Update();
    ASSERT_EQ(queued().size(), 2u);
    EXPECT_EQ(queued()[0].number, k_body);
}

// Out of view an arrow at the screen's edge shows where the tanker is.
TEST_F(Tanker, PointerAtTheScreenEdgeWhileOutOfView)
{
    struct Case { int sx, sy, px, py; };
    const Case cases[] = {
        {2000, 50, 308, 50}, {-500, -300, 8, 8}, {100, 400, 100, 168}, {-109, 100, 8, 100},
    };
    for (const Case& k : cases) {
        df::tanker_x = df::camera_x + k.sx;
        df::tanker_y = df::camera_y + k.sy;
        Sprite_ClearQueue();
        Tanker_Update();
        EXPECT_EQ(queued(), (std::vector<Queued>{{k.px, k.py, 486}})) << k.sx << " " << k.sy;
    }
    // Just inside: the body's left edge 63 pixels left of the view.
    df::tanker_x = df::camera_x - 63 + k_hot_x;
    df::tanker_y = df::camera_y + 100;
    Sprite_ClearQueue();
    Tanker_Update();
    EXPECT_EQ(queued()[0].number, k_body);
}

// Shot down it breaks in two; the halves part by a pixel a frame, the back
// one rising a pixel per 16, and it sinks 16 a frame at half speed. Each half
// trails smoke of a random kind: two draws a frame.
TEST_F(Tanker, ShotDownTankerBreaksApart)
{
    df::tanker_down = 1;
    df::hose_length = 9;
    df::rand_seed = 77;
    for (int f = 0; f < 20; ++f) {
        const int x = df::tanker_x;
        const int y = df::tanker_y;
        df::camera_x = x - 100;
        df::camera_y = y - 100;
        const uint32_t before = df::rand_seed;
        rand_rz();
        rand_rz();
        const uint32_t seed = df::rand_seed;
        df::rand_seed = before;
        Sprite_ClearQueue();
        Tanker_Update();
        const std::vector<Queued> want = {{100 - 32, 100, 308}, {100 + f, 100 - f / 16, 309}};
        EXPECT_EQ(queued(), want) << "frame " << f;
        EXPECT_EQ(df::tanker_wreck_drift, f + 1);
        EXPECT_EQ(df::tanker_x, x - 4);
        EXPECT_EQ(df::tanker_y, y + 16);
        EXPECT_EQ(df::rand_seed, seed);
    }
    EXPECT_EQ(df::hose_length, 0);
}

// Started on the base's runway: wheels up from the 17th frame on even
// frames, the climb from the 65th, then it levels out to cruise at y -500.
TEST_F(Tanker, TakesOffAndSettlesAtCruisingHeight)
{
    df::probe_x = 0;
    df::base_left_x = 2000;
    df::tanker_x = 9000;
    df::tanker_y = 971;
    df::tanker_gear = 4;
    for (int f = 1; f <= 24; ++f) {
        step();
        EXPECT_EQ(df::tanker_timer, f);
        // frame f runs with parity (f - 1) & 1: even parity on odd frames
        const int retracted = f <= 16 ? 0 : (f - 16 + 1) / 2;
        EXPECT_EQ(df::tanker_gear, 4 - retracted) << "frame " << f;
    }
    while (frame < 64) step();
    EXPECT_EQ(df::tanker_phase, 0);
    EXPECT_EQ(df::tanker_y, 971);
    step();
    EXPECT_EQ(df::tanker_phase, 1);
    EXPECT_EQ(df::tanker_climb, -1);
    step();
    EXPECT_EQ(df::tanker_phase, 2);
    EXPECT_EQ(df::tanker_y, 970);
    while (frame < 400) step();
    EXPECT_EQ(df::tanker_y, -500);
    EXPECT_EQ(df::tanker_phase, 0);
    EXPECT_EQ(df::tanker_climb, 0);
    EXPECT_EQ(df::tanker_x, 9000 - 8 * 400);
}

// More than 800 pixels past the base it climbs out of the map and comes back
// high up at the map's right end, sinking 2 a frame.
TEST_F(Tanker, ComesBackFromTheRightAfterLeaving)
{
    df::probe_x = 0;
    df::base_left_x = 1000;
    df::map_width = 700;
    df::tanker_x = 200;
    df::tanker_y = -2040;
    df::tanker_climb = -12;
    df::tanker_phase = 2;
    df::hose_length = 3;
    step();
    EXPECT_EQ(df::tanker_phase, 2);
    EXPECT_EQ(df::tanker_y, -2052);
    EXPECT_EQ(df::tanker_climb, -12);
    EXPECT_EQ(df::hose_length, 0);
    step();
    EXPECT_EQ(df::tanker_x, 16 * 680);
    EXPECT_EQ(df::tanker_y, -2048);
    EXPECT_EQ(df::tanker_phase, 0);
    EXPECT_EQ(df::tanker_climb, 0);
    step();
    EXPECT_EQ(df::tanker_x, 16 * 680 - 8);
    EXPECT_EQ(df::tanker_y, -2046);
}
