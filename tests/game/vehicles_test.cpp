// SPDX-License-Identifier: GPL-2.0-or-later
// The convoy, the target vehicles and the commandos: each carried to its
// outcome on a small map whose ground is drawn into the back page by hand.
#include <gtest/gtest.h>

#include <cstring>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "dseg_fields.h"
#include "enemies.h"
#include "level.h"
#include "map_files.h"
#include "mission_game.h"
#include "platform.h"
#include "process.h"
#include "sprite_writer.h"
#include "temp_dir.h"
#include "video.h"

namespace {

constexpr int MAP_W = 100;
constexpr int GROUND_ROW = 38;    // rows from here down are solid ground
constexpr int SOLID = 1;          // tile numbers and their page-0 attributes
constexpr int WALL = 2;
constexpr int TURN = 3;
constexpr int DECK = 4;

struct Queued {
    int x, y, sprite;
    bool operator==(const Queued&) const = default;
};

std::vector<Queued> queued()
{
    std::vector<Queued> out;
    for (int k = 0; k < df::sprite_queue_count; ++k) {
        const int base = 5 * k;
        out.push_back({df::sprite_queue[base + 2] - df::scroll_x, df::sprite_queue[base + 3] - 16 - df::scroll_y,
                       df::sprite_queue[base + 4]});
    }
    return out;
}

void set_word(int k, int v) { df::mission_words[k] = static_cast<uint16_t>(v); }
int word(int k) { return df::mission_words[k]; }

class Vehicles : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::memset(g_dseg, 0, sizeof g_dseg);
        std::memset(g_SpriteTab, 0, sizeof g_SpriteTab);
        std::memset(vram, 0, VRAM_SIZE);
        if (!g_MapBuf) Mem_AllocMapBuffers();
        if (!g_MapVal) Map_AllocValMp2();
        std::memset(g_MapGrid, 0, MAP_GRID_SIZE);
        std::memset(g_MapVal, 0, MAP_VAL_SIZE);
        df::map_width = MAP_W;
        for (int c = 0; c < MAP_W; ++c) {
            g_MapVal[MAP_VAL_GROUND + c] = GROUND_ROW;
            for (int r = GROUND_ROW; r < MAP_ROWS; ++r) Map_SetTile(c, r, SOLID);
        }
        g_MapVal[SOLID] = 140;
        g_MapVal[WALL] = 127;
        g_MapVal[TURN] = 130;
        g_MapVal[DECK] = 0x82;
        df::draw_page_base = PAGE_BASE_A;
        df::rand_seed = 12345;
        df::mission_number = 10;
        df::game_mode = 1;
        // The view far above everything unless a test moves it.
        df::camera_x = 0;
        df::camera_y = -1500;
        df::convoy_lost_text.set("VEHICLE LOST");
        df::escort_failed_text.set("CONVOY LOST");
        df::convoy_arrived_text.set("VEHICLE ARRIVED");
    }

    // Marks the back page's pixel at (sx, sy) as drawn.
    static void ink(int sx, int sy) { vram[(size_t(sy) * VGA_LINE_ADDRESSES + PAGE_BASE_A) * 4 + size_t(sx)] = 150; }

    static int add_vehicle(int x, int y, int speed, int state = 0)
    {
        const int n = df::convoy_count;
        df::convoy_x[n] = x;
        df::convoy_y[n] = y;
        df::convoy_speed[n] = speed;
        df::convoy_state[n] = state;
        df::convoy_count = n + 1;
        return n;
    }

    // The next update moves the vehicles of even (0) or odd (1) index.
    static void next_moves(int half) { df::convoy_parity = 1 - half; }

    static std::string hud(int i) { return df::hud_message_texts[i]; }
};

}  // namespace

// --- convoy ---

TEST_F(Vehicles, ConvoyWheelsTurnBackAndForth)
{
    struct Case {
        int letter;
        std::vector<int> frames;
    };
    for (const Case& c : {Case{0, {1, 2, 1, 0, 1, 2, 1}}, Case{2, {0, 0, 0, 0}}}) {
        df::convoy_anim_step = 0;
        df::convoy_anim_frame = 0;
        df::convoy_parity = 0;
        df::mission_convoy_terrain = static_cast<uint8_t>(c.letter);
        for (size_t i = 0; i < c.frames.size(); ++i) {
            df::target_arrow_x = int(i) + 7;
            Convoy_Update();
            EXPECT_EQ(df::convoy_anim_frame, c.frames[i]) << "letter " << c.letter << " call " << i;
            EXPECT_EQ(df::convoy_parity, int(i + 1) % 2);
            EXPECT_EQ(df::lock_prev, int(i) + 7);  // last frame's arrow
        }
    }
}

TEST_F(Vehicles, ConvoyIsDrawnFacingItsWayWithTheEscortMarker)
{
    for (int i = 0; i < 24; ++i) df::vehicle_sprite_ids[i] = 300 + i;
    struct Case {
        const char* name;
        int speed, letter, linked, escort, type, state;
        std::vector<int> sprites;  // in queue order
    };
    // Frame 1 after the first animation step (0 for a standing convoy).
    const Case cases[] = {
        {"right", 2, 0, 0, 0, 6, 0, {307}},
        {"left", -2, 0, 0, 0, 6, 0, {310}},
        {"left, linked", -2, 0, 1, 0, 6, 0, {307}},
        {"standing", -2, 2, 0, 0, 6, 0, {306}},
        {"escorted", 2, 0, 0, 1, 6, 0, {492, 307}},
        {"type past the table", 2, 0, 0, 0, 40, 0, {}},
    };
    for (const Case& c : cases) {
        SetUp();
        for (int i = 0; i < 24; ++i) df::vehicle_sprite_ids[i] = 300 + i;
        df::camera_y = 500;
        set_word(17, 600);
        df::mission_convoy_terrain = static_cast<uint8_t>(c.letter);
        df::convoy_linked = c.linked;
        df::escort_mission = c.escort;
        const int n = add_vehicle(100, 600, c.speed, c.state);
        df::convoy_type[n] = c.type;
        next_moves(1);  // the vehicle stays where it is drawn
        Convoy_Update();
        std::vector<Queued> want;
        for (int s : c.sprites) want.push_back({100, 100, s});
        EXPECT_EQ(queued(), want) << c.name;
        EXPECT_EQ(df::target_arrow_x, 100 + c.speed) << c.name;
        EXPECT_EQ(df::target_arrow_y, 600) << c.name;
    }

    // A hit vehicle stands and smokes above half its smoke offset.
    SetUp();
    for (int i = 0; i < 24; ++i) df::vehicle_sprite_ids[i] = 300 + i;
    df::camera_y = 500;
    set_word(17, 600);
    df::target_arrow_x = 5;
    const int n = add_vehicle(100, 600, 2, 1);
    df::convoy_smoke[n] = 20;
    next_moves(1);
    Convoy_Update();
    const std::vector<Queued> q = queued();
    ASSERT_EQ(q.size(), 2u);
    EXPECT_EQ(q[0], (Queued{100, 100, 301}));
    EXPECT_EQ(q[1].y, 111);
    EXPECT_TRUE(q[1].sprite == 158 || q[1].sprite == 159);
    EXPECT_EQ(df::convoy_speed[n], 0);
    EXPECT_EQ(df::target_arrow_x, 5);  // the arrow points at intact vehicles only
}

TEST_F(Vehicles, ConvoyFollowsTheDrawnGroundNearItsRoad)
{
    // Road (word 17) at 600; the vehicle's column on the back page is
    // x + scroll_x - camera_x, its line y + scroll_y - camera_y.
    struct Case {
        const char* name;
        int y;
        bool below, feet;
        int letter, want;
    };
    const Case cases[] = {
        {"nothing drawn: sinks", 600, false, false, 0, 601},
        {"sinks no further than 4 below the road", 604, false, false, 0, 604},
        {"snaps back under the road", 607, false, false, 0, 604},
        {"ground at the wheels: climbs", 603, true, true, 0, 602},
        {"climbs no higher than the road", 600, true, true, 0, 600},
        {"ground below only: stays", 602, true, false, 0, 602},
        {"a standing convoy keeps its place", 607, false, false, 2, 607},
    };
    for (const Case& c : cases) {
        SetUp();
        set_word(17, 600);
        df::camera_x = 50;
        df::camera_y = 520;
        df::scroll_x = 5;
        df::scroll_y = 3;
        df::mission_convoy_terrain = static_cast<uint8_t>(c.letter);
        add_vehicle(100, c.y, 0);
        const int px = 100 + 5 - 50;
        if (c.below) ink(px, std::max(600, c.y) + 3 - 520 + 1);
        if (c.feet) ink(px, c.y + 3 - 520);
        next_moves(1);
        Convoy_Update();
        EXPECT_EQ(df::convoy_y[0], c.want) << c.name;
    }
}

// A linked convoy: the first vehicle destroyed sets all others burning; each
// kill scores 250 and counts down word 6, and the last one clears the
// convoy's words.
TEST_F(Vehicles, LinkedConvoyDestroyedCountsDownTheObjective)
{
    set_word(6, 2);
    set_word(9, 2);
    set_word(10, 50);
    set_word(17, 600);
    df::convoy_linked = 1;
    add_vehicle(800, 600, 2);
    add_vehicle(832, 600, 2, 4);   // burning out
    df::convoy_strength[0] = 5;
    df::convoy_strength[1] = 5;

    next_moves(1);
    Convoy_Update();
    EXPECT_EQ(df::convoy_count, 1);
    EXPECT_EQ(df::player_scores[0], 250);
    EXPECT_EQ(word(6), 1);
    EXPECT_EQ(df::blast_centre_x, 832 + 16);
    EXPECT_EQ(df::blast_centre_y, 601 + 16);
    EXPECT_EQ(df::blast_w, 1000);
    EXPECT_EQ(df::blast_h, 100);
    EXPECT_EQ(df::clicked_zone, 5);
    EXPECT_EQ(df::convoy_linked, 2);
    EXPECT_EQ(df::convoy_state[0], 5);

    Convoy_Update();   // the other half's turn
    EXPECT_EQ(df::convoy_count, 0);
    EXPECT_EQ(df::player_scores[0], 500);
    EXPECT_EQ(word(6), 0);
    EXPECT_EQ(word(9), 0);
    EXPECT_EQ(word(10), 0);
}

// Off the edge of the ground (the tile under it open) a vehicle falls: each
// of its moves adds its state to y (the road's ground following holds it
// within 4 of the road) and Rand(1) to the state, so once it has begun it is
// a hit vehicle that stops and is destroyed. Its twin over solid ground keeps
// its state and drives on.
TEST_F(Vehicles, VehicleOffTheGroundFallsAndIsDestroyed)
{
    for (int c = 50; c < 60; ++c)
        for (int r = GROUND_ROW; r < MAP_ROWS; ++r) Map_SetTile(c, r, 0);
    set_word(17, 600);
    add_vehicle(800, 607, 2);    // over column 51, open
    add_vehicle(1200, 607, 2);   // over column 76, solid
    int frames = 0;
    bool stopped = false;
    while (df::convoy_count == 2 && ++frames < 400) {
        const int x = df::convoy_x[0];
        const bool hit = df::convoy_state[0] > 0;
        Convoy_Update();
        if (df::convoy_count < 2) break;
        if (hit) {
            stopped = true;
            EXPECT_EQ(df::convoy_x[0], x) << "a hit vehicle stops, frame " << frames;
            EXPECT_GE(df::convoy_state[0], 1);
        }
        EXPECT_EQ(df::convoy_state[1], 0);
    }
    EXPECT_TRUE(stopped);
    ASSERT_EQ(df::convoy_count, 1) << "the falling one is destroyed";
    EXPECT_GT(df::convoy_x[0], 1200) << "the other drives on";
}

TEST_F(Vehicles, EscortedVehicleReachesItsDestination)
{
    df::escort_mission = 1;
    df::convoy_lost = 1;
    set_word(3, 60);        // arrives at column 58
    set_word(17, 620);
    add_vehicle(800, 600, -2);
    df::convoy_strength[0] = 5;
    df::mission_number = 30;
    df::game_mode = 0;
    int frames = 0;
    while (df::convoy_count > 0 && frames < 400) {
        Convoy_Update();
        ++frames;
    }
    // Its first move still goes left (798), then it turns toward column 60
    // as seen from where the gun hit (x 0): 65 moves more to 928, one
    // move every other frame.
    EXPECT_EQ(frames, 132);
    EXPECT_EQ(df::convoy_count, 0);
    EXPECT_EQ(df::convoy_lost, 0);
    EXPECT_EQ(df::player_scores[0], 2000);
    ASSERT_EQ(df::message_count, 1);
    EXPECT_EQ(hud(0), "VEHICLE ARRIVED");
    // An escort fires nothing.
    EXPECT_EQ(df::shell_count, 0);
    EXPECT_EQ(df::projectile_count, 0);
}

TEST_F(Vehicles, EscortedVehicleLostCostsTheMissionAndDropsItsPassenger)
{
    df::escort_mission = 1;
    df::convoy_lost = 1;
    df::mission_value = 9000;
    df::player_scores[0] = 5000;
    set_word(17, 600);
    set_word(24, 1203);     // a passenger rides the convoy
    add_vehicle(800, 600, 2, 4);
    next_moves(0);
    Convoy_Update();
    EXPECT_EQ(df::convoy_count, 0);
    EXPECT_EQ(df::player_scores[0], 4000);
    EXPECT_EQ(df::convoy_lost, 0);
    EXPECT_EQ(df::mission_value, 0);
    ASSERT_EQ(df::message_count, 2);
    EXPECT_EQ(hud(0), "VEHICLE LOST");
    EXPECT_EQ(hud(1), "CONVOY LOST");
    EXPECT_EQ(df::walker_x, 800);
    EXPECT_EQ(df::walker_y, 601);
    EXPECT_EQ(word(24), 203);
    EXPECT_EQ(df::walker_col, 50);
}

// A column (letter 1) turns as one at a wall and keeps its spacing.
TEST_F(Vehicles, ColumnTurnsAsOneAtAWall)
{
    df::mission_convoy_terrain = 1;
    set_word(17, 600);
    set_word(18, 32);
    add_vehicle(800, 600, 2);
    add_vehicle(840, 600, 2);
    add_vehicle(864, 600, 2);
    // Ahead of the first vehicle once it has moved to 802: column 818 / 16 + 1.
    Map_SetTile(52, 600 / 16, WALL);
    next_moves(0);
    Convoy_Update();
    for (int k = 0; k < 3; ++k) EXPECT_EQ(df::convoy_speed[k], -2) << k;
    EXPECT_EQ(df::convoy_x[0], 802);
    EXPECT_EQ(df::convoy_x[1], 834);
    EXPECT_EQ(df::convoy_x[2], 866);
}

// The removed vehicle's slot takes the last vehicle with all its fields; the
// lead index follows the vehicle it named.
TEST_F(Vehicles, RemovedVehicleGivesItsSlotToTheLast)
{
    const struct {
        int lead, want;
    } cases[] = {{1, 2}, {2, 1}, {0, 0}};
    for (const auto& c : cases) {
        SetUp();
        set_word(17, 600);
        for (int n = 0; n < 3; ++n) {
            add_vehicle(800 + 40 * n, 600, 0);
            df::convoy_type[n] = 10 + n;
            df::convoy_strength[n] = 20 + n;
            df::convoy_smoke[n] = 30 + n;
        }
        df::convoy_x[1] = -999;
        df::walker_stop[0] = c.lead;
        next_moves(1);
        Convoy_Update();
        EXPECT_EQ(df::convoy_count, 2);
        EXPECT_EQ(df::walker_stop[0], c.want) << "lead " << c.lead;
        EXPECT_EQ(df::convoy_x[1], 880);
        EXPECT_EQ(df::convoy_type[1], 12);
        EXPECT_EQ(df::convoy_strength[1], 22);
        EXPECT_EQ(df::convoy_smoke[1], 32);
        EXPECT_EQ(df::convoy_x[2], -999);
    }
}

// An armed vehicle near the base draws for a shell (Rand(30), Rand(6), then
// the shell's life and lift) and then for a rocket (Rand(50)), in that
// order; over many seeds both happen.
TEST_F(Vehicles, ArmedVehicleFiresShellsAndRocketsInTheDrawOrder)
{
    int shells = 0, rockets = 0;
    for (uint32_t seed = 1; seed <= 400; ++seed) {
        SetUp();
        df::game_mode = 0;
        df::mission_number = 20;
        df::base_left_x = 0;
        df::base_right_x = 400;
        df::camera_y = 600;         // the player at (160, 650), the vehicle off screen
        df::player_screen_x = 160;
        df::player_screen_y = 50;
        set_word(17, 600);
        add_vehicle(1000, 600, 2);
        df::convoy_strength[0] = 3;
        next_moves(0);
        df::rand_seed = seed;
        Convoy_Update();

        df::rand_seed = seed;
        const bool shell = Rand(30) < 20 && Rand(6) == 1;
        int life = 0, lift = 0;
        if (shell) {
            life = 10 + Rand(10);
            lift = -1 - Rand(4);
        }
        const bool rocket = Rand(50) == 1;
        ASSERT_EQ(df::shell_count, shell ? 1 : 0) << "seed " << seed;
        ASSERT_EQ(df::projectile_count, rocket ? 1 : 0) << "seed " << seed;
        if (shell) {
            ++shells;
            EXPECT_EQ(df::shell_x[0], 1002);
            EXPECT_EQ(df::shell_y[0], 601);
            EXPECT_EQ(df::shell_life[0], life);
            EXPECT_EQ(df::shell_vx[0], -16);
            EXPECT_EQ(df::shell_vy[0], lift);
        }
        if (rocket) {
            ++rockets;
            EXPECT_EQ(df::proj_kind[0], 2);
            EXPECT_EQ(df::proj_guidance[0], 9);
            EXPECT_EQ(df::proj_x[0], 1002);
            EXPECT_EQ(df::proj_y[0], 593);
            EXPECT_EQ(df::proj_blast_w[0], 2000);
            EXPECT_EQ(df::proj_burn[0], 1000);
        }
    }
    EXPECT_GT(shells, 0);
    EXPECT_GT(rockets, 0);
}

// --- target vehicles ---

TEST_F(Vehicles, TargetVehicleClimbsOverDrawnGround)
{
    // The view's top-left at (0, 512), tile row 32; the vehicle probes the
    // back page at (x + 16, y - 512 + 12). Ground is drawn from line 95 down.
    struct Case {
        const char* name;
        int tile, frames, want_y;
    };
    const Case cases[] = {
        {"climbs a pixel a frame", SOLID, 5, 595},
        {"reaches the top", SOLID, 6, 594},
        {"and rocks on its edge", SOLID, 7, 595},
        {"sinks into what is not solid", 0, 7, 607},
    };
    for (const Case& c : cases) {
        SetUp();
        df::camera_y = 512;
        df::camera_row = 32;
        for (int line = 95; line < 200; ++line) ink(116, line);
        Map_SetTile(100 / 16 + 1, 600 / 16 + 1, c.tile);
        df::target_vehicle_count = 1;
        df::tv_x[0] = 100;
        df::tv_y[0] = 600;
        df::tv_state[0] = 1;
        for (int f = 0; f < c.frames; ++f) {
            Sprite_ClearQueue();
            TargetVehicles_Update();
        }
        EXPECT_EQ(df::tv_y[0], c.want_y) << c.name;
        ASSERT_EQ(df::sprite_queue_count, 1) << c.name;
        const Queued q = queued()[0];
        EXPECT_EQ(q.x, 100);
        EXPECT_TRUE(q.sprite == 217 || q.sprite == 218);
    }
}

// On screen a target vehicle is drawn at its screen point and, with
// Rand(1000) above 995, fires by its state: state 0 a missile (when the
// player is more than 90 away and fewer than 4 fly) and a shell, state 1 a
// shell only, a wreck nothing.
TEST_F(Vehicles, TargetVehicleOnScreenFiresByItsState)
{
    struct Case { int state, in_flight, screen_x; int missiles, shells; };
    const Case cases[] = {
        {0, 0, 300, 1, 1}, {0, 4, 300, 0, 1}, {0, 0, 160, 0, 1},   // 36 from the player: no missile
        {1, 0, 300, 0, 1}, {2, 0, 300, 0, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        df::camera_x = 64;
        df::camera_col = 4;
        df::camera_y = 512;
        df::camera_row = 32;
        df::player_screen_x = c.screen_x;
        df::player_screen_y = 100;
        df::target_vehicle_count = 1;
        df::tv_x[0] = 200;
        df::tv_y[0] = 600;
        df::tv_state[0] = c.state;
        df::enemy_missile_count = c.in_flight;
        uint32_t seed = 1;
        for (;; ++seed) {
            df::rand_seed = seed;
            Rand(10);
            if (Rand(1000) > 995) break;
        }
        df::rand_seed = seed;
        Sprite_ClearQueue();
        TargetVehicles_Update();
        ASSERT_GE(df::sprite_queue_count, 1);
        const Queued q = queued()[0];
        EXPECT_EQ(q.x, 200 - 64);
        EXPECT_EQ(q.y, 600 - 512);
        EXPECT_EQ(df::enemy_missile_count, c.in_flight + c.missiles) << c.state;
        EXPECT_EQ(df::shell_count, c.shells) << c.state;
        if (c.missiles == 1) {
            EXPECT_EQ(df::enemy_missile_x[0], 200);
            EXPECT_EQ(df::enemy_missile_y[0], 601 - 32);   // from where it has sunk to (nothing drawn under it)
            EXPECT_GE(df::enemy_missile_target[0], 1);
            EXPECT_LE(df::enemy_missile_target[0], 3);
            EXPECT_EQ(df::enemy_missile_life[0], 15);
        }
    }
}

// A wreck rises, then falls ever faster until it leaves the map below 992;
// the vehicle that takes its slot keeps its own state.
TEST_F(Vehicles, DestroyedTargetVehicleFallsOutOfTheTable)
{
    df::target_vehicle_count = 2;
    df::tv_x[0] = 300;
    df::tv_y[0] = 600;
    df::tv_state[0] = 2;
    df::tv_x[1] = 1400;
    df::tv_y[1] = 610;
    df::tv_state[1] = 0;
    // States 2..16 move it by -12, -10, ..., +16 (to 630 after 15 frames),
    // then 16 a frame: past 992 on the 23rd more. Off screen the wreck's
    // drift is the frame's only draws: the first to the right, the second
    // to the left.
    int x = 300;
    for (int f = 1; f < 38; ++f) {
        const uint32_t seed = df::rand_seed;
        const int right = Rand(2);
        x += right - Rand(2);
        df::rand_seed = seed;
        TargetVehicles_Update();
        ASSERT_EQ(df::target_vehicle_count, 2) << "frame " << f;
        ASSERT_EQ(df::tv_x[0], x) << "frame " << f;
    }
    EXPECT_EQ(df::tv_state[0], 16);
    EXPECT_EQ(df::tv_y[0], 630 + 22 * 16);
    TargetVehicles_Update();
    EXPECT_EQ(df::target_vehicle_count, 1);
    EXPECT_EQ(df::tv_x[0], 1400);
    EXPECT_EQ(df::tv_y[0], 610);
    EXPECT_EQ(df::tv_state[0], 0);
}

TEST_F(Vehicles, TargetVehiclesTakePartFromTheEighthMission)
{
    const struct {
        int mission, want;
    } cases[] = {{0, 0}, {6, 0}, {7, 1}, {20, 1}};
    for (const auto& [mission, want] : cases) {
        df::mission_number = mission;
        df::target_vehicle_count = 1;
        df::tv_x[0] = 300;
        df::tv_y[0] = 600;
        TargetVehicles_Update();
        EXPECT_EQ(df::target_vehicle_count, want) << "mission " << mission;
    }
}

TEST_F(Vehicles, SpawnPlacesAVehicleBeforeTheTargetOnTheNextColumnsGround)
{
    for (int c = 0; c < MAP_W; ++c) g_MapVal[MAP_VAL_GROUND + c] = static_cast<uint8_t>(30 + c % 5);

    // A long map: the first test always holds (b = 15520), the spread round
    // c = 992 never falls to the floor, the second test always holds, and
    // x = R7 + c - R8 - 8.
    df::map_width = 1000;
    set_word(3, 2062);   // column 62 of the thousands
    df::rand_seed = 99;
    std::vector<int> r;
    for (int i = 0; i < 9; ++i) r.push_back(Rand(i == 8 ? 1 : 480));
    df::rand_seed = 99;
    TargetVehicle_Spawn();
    const int x = r[6] + 992 - r[7] - 8;
    EXPECT_EQ(df::tv_x[0], x);
    EXPECT_EQ(df::tv_y[0], (30 + (x / 16 + 1) % 5) * 16);
    EXPECT_EQ(df::tv_state[0], r[8]);
    EXPECT_EQ(df::target_vehicle_count, 1);
}

TEST_F(Vehicles, SpawnFloorDeckAndFullTables)
{
    // A map shorter than the spread: the vehicle starts at the floor, 472.
    df::map_width = 30;
    set_word(3, 0);
    df::target_vehicle_count = 2;
    TargetVehicle_Spawn();
    EXPECT_EQ(df::tv_x[2], 472);
    EXPECT_EQ(df::tv_y[2], GROUND_ROW * 16);
    EXPECT_EQ(df::target_vehicle_count, 3);

    // Standing on a carrier deck it is written but not counted.
    Map_SetTile(472 / 16, GROUND_ROW + 1, DECK);
    TargetVehicle_Spawn();
    EXPECT_EQ(df::target_vehicle_count, 3);

    // Six fill the tables: a seventh is not written and draws nothing.
    df::target_vehicle_count = 6;
    std::memset(g_dseg + df::tv_y.offset + 24, 0xAB, 12);
    const uint32_t seed = df::rand_seed;
    TargetVehicle_Spawn();
    EXPECT_EQ(df::target_vehicle_count, 6);
    EXPECT_EQ(df::rand_seed, seed);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(g_dseg[df::tv_y.offset + 24 + i], 0xAB);
}

// --- commandos ---

namespace {

int add_commando(int x, int y, int direction)
{
    const int c = df::commando_count;
    df::commando_x[c] = x;
    df::commando_y[c] = y;
    df::commando_state[c] = direction;
    df::commando_count = c + 1;
    return c;
}

}  // namespace

// On the view, a commando walks along drawn ground to the target and blows
// it up within 11 pixels.
TEST_F(Vehicles, CommandoWalksToTheTargetAndBlowsItUp)
{
    df::camera_y = 512;
    df::camera_row = 32;
    // Ground two lines below its feet, nothing at them; solid tiles below.
    for (int sx = 0; sx < 300; ++sx) ink(sx, 605 - 512 + 2);
    add_commando(100, 605, 1);
    df::target_arrow_x = 120;
    int frames = 0;
    while (df::commando_count > 0 && frames < 50) {
        Sprite_ClearQueue();
        Commandos_Update();
        ++frames;
        if (df::commando_count > 0) {
            EXPECT_EQ(df::commando_x[0], 100 + frames);
            EXPECT_EQ(queued()[0].sprite, 474 + (frames - 1) % 3);
        }
    }
    EXPECT_EQ(frames, 9);
    EXPECT_EQ(df::blast_centre_x, 109);
    EXPECT_EQ(df::blast_centre_y, 605 + 16);
    EXPECT_EQ(df::blast_w, 2000);
    EXPECT_EQ(df::blast_h, 2000);
}

TEST_F(Vehicles, CommandoOnMinesTurnsAndFalls)
{
    struct Case {
        const char* name;
        int tile, direction, y;
        bool mine;
        int frames;
        int want_x, want_y, want_direction, want_anim;
        bool gone, blast;
    };
    // Off the view nothing is read back: a commando counts as standing.
    const Case cases[] = {
        {"a mine under it, even off the view", SOLID, 1, 600, true, 1, 0, 0, 0, 0, true, true},
        {"attribute 130 turns one walking left", TURN, -2, 600, false, 1, 301, 600, 1, 0, false, false},
        {"and sends one walking right home", TURN, 1, 600, false, 1, 0, 0, 0, 0, true, false},
        {"no ground: it falls, and drops after 3 frames", 0, 1, 300, false, 3, 300, 303, 1, 99, false, false},
    };
    for (const Case& c : cases) {
        SetUp();
        df::target_arrow_x = 2000;
        if (c.mine) g_MapVal[3 * 256 + SOLID] = 0x20;
        Map_SetTile(300 / 16, (c.y + 17) / 16, c.tile);
        add_commando(300, c.y, c.direction);
        for (int f = 0; f < c.frames; ++f) Commandos_Update();
        EXPECT_EQ(df::commando_count, c.gone ? 0 : 1) << c.name;
        EXPECT_EQ(df::blast_w, c.blast ? 2000 : 0) << c.name;
        if (c.gone) continue;
        EXPECT_EQ(df::commando_x[0], c.want_x) << c.name;
        EXPECT_EQ(df::commando_y[0], c.want_y) << c.name;
        EXPECT_EQ(df::commando_state[0], c.want_direction) << c.name;
        EXPECT_EQ(df::commando_timer[0], c.want_anim) << c.name;
    }
}

TEST_F(Vehicles, CommandoClimbsWhereGroundIsDrawnAtItsFeet)
{
    df::camera_y = 512;
    df::camera_row = 32;
    ink(100, 605 - 512 + 2);
    ink(100, 605 - 512 + 1);
    add_commando(1000, 605, 1);        // taken home by the turn: the climber takes its slot
    Map_SetTile(1000 / 16, (605 + 17) / 16, TURN);
    df::commando_fall[0] = 5;
    add_commando(100, 605, -1);
    df::commando_timer[1] = 2;
    df::commando_fall[1] = 7;
    df::target_arrow_x = 2000;
    Commandos_Update();
    ASSERT_EQ(df::commando_count, 1);
    EXPECT_EQ(df::commando_y[0], 604);
    EXPECT_EQ(df::commando_x[0], 99);
    EXPECT_EQ(df::commando_state[0], -1);
    EXPECT_EQ(df::commando_timer[0], 0);
    EXPECT_EQ(df::commando_fall[0], 0);
}

// --- the whole game ---

// A campaign from the menu into a mission that carries target vehicles and a
// convoy: the outer loop spawns the vehicles, the briefing sets up the convoy,
// and the mission's trace shows both on the map, the convoy driving.
TEST(VehiclesRun, CampaignMissionWithTargetVehiclesAndAConvoy)
{
    TempDir game;
    MissionGame missions;
    while (missions.campaign.size() < 9) missions.campaign.push_back(missions.campaign[1]);
    missions.campaign[2].words[0] = 0;
    MissionRecord& m = missions.campaign[8];
    m.words[0] = 100;
    m.words[3] = 36;     // target vehicles before column 36, which the convoy makes for
    m.words[9] = 2;      // two vehicles of type 0 at x 320 and 360 on the runway (row 49)
    m.words[10] = 14;
    m.words[13] = 1;
    m.words[17] = 776;
    m.words[18] = 40;
    write_mission_game(game, missions);
    game.write("SPR/CONVOA0.SPX", spx_file(tagged_sprites(6, 0)));
    const EnvList env{{"RZ_VCLOCK", "1"},   {"RZ_FAST", "1"},      {"RZ_KEYS", "1.2:1C,5.0:1C,9.0:1C"},
                      {"RZ_QUIT_AFTER", "16"}, {"RZ_SEED", "3"}, {"RZ_MISSION", "8"},
                      {"RZ_TRACE", "1"}};
    const ProcessResult r = run_rzport({"--game-dir", game.path(), "--no-intro"}, env, 90);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_TRUE(std::regex_search(r.out, std::regex(" tv [1-6] "))) << r.out.substr(0, 2000);
    static const std::regex convoy_line(R"( convoy [12] .* cv0 (-?\d+),(-?\d+) st)");
    std::set<int> convoy_x;
    for (auto it = std::sregex_iterator(r.out.begin(), r.out.end(), convoy_line); it != std::sregex_iterator(); ++it)
        convoy_x.insert(std::stoi((*it)[1]));
    EXPECT_GT(convoy_x.size(), 10u) << r.out.substr(0, 2000);
}
