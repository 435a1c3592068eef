// SPDX-License-Identifier: GPL-2.0-or-later
// The map objects of a mission, each carried to its outcome: the catapult
// launch and the deck hold, the long-range gun, the agent drop and its crate,
// the aero contest's gates and crate, the running runway light, the radar
// dish, and the service vehicles sent to the far end at touch-down. Each test
// starts from a zeroed image, messages "M<k>" in the message slots and a
// 200-column map of sky.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "dseg_fields.h"
#include "exit_capture.h"
#include "level.h"
#include "level_mission.h"
#include "map_reset.h"
#include "platform.h"

namespace {

constexpr int MAP_W = 200;
constexpr int BASE_LEFT = 1000;
constexpr int BASE_RIGHT = 2000;

// Tiles of the test map and their page-0 attributes.
enum Tile { SKY = 0, INTACT = 5, HIT = 6, WRECK = 7, FIRM = 8 };

// The DOS generator, written out again: seed * 1103515245 + 12345, bits 16..30.
struct Lcg {
    uint32_t seed;
    int next(int n)
    {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 16) & 0x7FFF) % (n + 1);
    }
};

class MapObjects : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_image_and_map(MAP_W);
        g_MapVal[INTACT] = 150;
        g_MapVal[HIT] = 2;
        g_MapVal[WRECK] = 160;
        g_MapVal[FIRM] = 200;
        for (int k = 0; k < 90; ++k) std::snprintf(df::message_texts.slot(k), 80, "M%d", k);
        df::base_left_x = BASE_LEFT;
        df::base_right_x = BASE_RIGHT;
        df::rand_seed = 12345;
    }

    static void place_player(int x, int y)
    {
        df::camera_x = x - 160;
        df::camera_y = y - 100;
        df::player_screen_x = 160;
        df::player_screen_y = 100;
    }
    static int px() { return df::camera_x + df::player_screen_x; }
    static void word(int k, int v) { df::mission_words[k] = static_cast<uint16_t>(v); }

    static std::vector<std::string> messages()
    {
        std::vector<std::string> m;
        for (int i = 0; i < df::message_count; ++i) m.emplace_back(df::hud_message_texts[i]);
        return m;
    }
    struct Queued {
        int x, y, sprite;
        bool operator==(const Queued&) const = default;
    };
    // The queue holds screen positions with the sprite's top 16 lines down.
    static std::vector<Queued> queued()
    {
        std::vector<Queued> q;
        for (int i = 0; i < df::sprite_queue_count; ++i)
            q.push_back({int(df::sprite_queue[5 * i + 2]), int(df::sprite_queue[5 * i + 3]) - 16,
                         int(df::sprite_queue[5 * i + 4])});
        return q;
    }
};

// --- carrier deck ----------------------------------------------------------------

class CarrierDeck : public MapObjects {
protected:
    void SetUp() override
    {
        MapObjects::SetUp();
        // A jet parked facing left in its resting attitude on the launch spot.
        place_player(BASE_LEFT + 130, 900);
        df::ground_state = 1;
        df::ground_attitude = 2;
        df::player_dir = 4;
        df::player_dir_half = 2;
        df::ground_tile_below = 254;
        df::hook_fitted = 5;
        df::armour = 7;
        df::plane_flight_data[108] = 7;   // the plane's full armour, no upgrade
    }
};

TEST_F(CarrierDeck, TheCatapultCountsTenFramesAndLaunches)
{
    Carrier_Update();
    EXPECT_EQ(df::catapult_count, 10);
    EXPECT_STREQ(df::hud_text_buffer.c_str(), "M610");
    for (int f = 0; f < 9; ++f) Carrier_Update();
    EXPECT_EQ(df::catapult_count, 1);
    EXPECT_EQ(df::boost_frames, 0);
    Carrier_Update();
    EXPECT_EQ(df::catapult_count, 0);
    EXPECT_EQ(df::boost_frames, 10);
    EXPECT_EQ(df::throttle, 9);
    EXPECT_EQ(df::setup_word_65484, 1);
    EXPECT_EQ(df::engine_note, 90);
    EXPECT_EQ(px(), BASE_LEFT + 130);   // a launch pulls nothing back
}

TEST_F(CarrierDeck, OffTheLaunchSpotOrNotReadyTheCountdownStops)
{
    struct Case {
        const char* what;
        void (*change)();
    };
    const Case cases[] = {
        {"left of the spot", [] { place_player(BASE_LEFT + 126, 900); }},
        {"right of the spot", [] { place_player(BASE_LEFT + 134, 900); }},
        {"not on the deck", [] { df::ground_tile_below = 252; }},
        {"airborne", [] { df::ground_state = 0; }},
        {"nose at 4 x the attitude", [] { df::player_dir = 8; }},
        {"a boost runs", [] { df::boost_frames = 3; }},
        {"no hook", [] { df::hook_fitted = 0; }},
        {"throttle open", [] { df::throttle = 1; }},
    };
    for (const Case& c : cases) {
        SetUp();
        df::catapult_count = 5;
        c.change();
        Carrier_Update();
        EXPECT_EQ(df::catapult_count, 0) << c.what;
        EXPECT_NE(df::boost_frames, 10) << c.what;
    }
    // Both spot edges count.
    for (int x : {BASE_LEFT + 127, BASE_LEFT + 133}) {
        SetUp();
        place_player(x, 900);
        df::catapult_count = 5;
        Carrier_Update();
        EXPECT_EQ(df::catapult_count, 4) << x;
    }
    // The -1 of mission set-up runs away from zero until the spot is left.
    df::catapult_count = -1;
    Carrier_Update();
    Carrier_Update();
    EXPECT_EQ(df::catapult_count, -3);
}

TEST_F(CarrierDeck, WithTheThrottleOpenTheDeckHoldsTheAircraftOnTheSpot)
{
    df::throttle = 4;
    df::hook_down = 1;
    place_player(BASE_LEFT + 140, 900);
    Carrier_Update();
    EXPECT_EQ(px(), BASE_LEFT + 136);
    EXPECT_EQ(df::player_dir, 0);
    EXPECT_EQ(df::hook_down, 0);
    EXPECT_EQ(messages(), std::vector<std::string>{"M7"});
    std::vector<int> xs;
    for (int f = 0; f < 4; ++f) {
        Carrier_Update();
        xs.push_back(px() - BASE_LEFT);
    }
    EXPECT_EQ(xs, (std::vector<int>{132, 132, 132, 132}));   // 136 -> 132, then -4 and +4 each frame
    EXPECT_EQ(df::message_count, 1);

    place_player(BASE_LEFT + 121, 900);
    Carrier_Update();
    EXPECT_EQ(px(), BASE_LEFT + 125);

    // Nothing holds a damaged aircraft, a helicopter, one in the wire, or off the deck.
    const std::vector<void (*)()> free_cases{[] { df::armour = 6; }, [] { df::helicopter = 1; },
                                             [] { df::arrester_frames = 3; }, [] { df::ground_tile_below = 200; }};
    for (auto change : free_cases) {
        SetUp();
        df::throttle = 4;
        place_player(BASE_LEFT + 140, 900);
        change();
        Carrier_Update();
        EXPECT_EQ(px(), BASE_LEFT + 140);
    }
}

TEST_F(CarrierDeck, OnceFlownTheTakeOffObjectiveIsMet)
{
    word(0, 3);
    df::landing_hold = 1;
    Carrier_Update();
    EXPECT_EQ(df::mission_words[0], 3);
    df::has_flown = 1;
    Carrier_Update();
    EXPECT_EQ(df::mission_words[0], 0);
    EXPECT_EQ(df::landing_hold, 0);
}

// --- long-range gun --------------------------------------------------------------

TEST_F(MapObjects, TheLongRangeGunShellsTheBaseUntilEnoughOfItsBlockIsDestroyed)
{
    // A 3 x 2 block at column 40, row 20 with two tiles hit; three silence it.
    df::gun_stamp_left = 40;
    df::gun_stamp_top = 20;
    df::gun_stamp_width = 3;
    df::gun_stamp_height = 2;
    for (int c = 40; c < 43; ++c)
        for (int r = 20; r < 22; ++r) Map_SetTile(c, r, INTACT);
    Map_SetTile(40, 20, HIT);
    Map_SetTile(42, 21, WRECK);
    Map_SetTile(43, 20, HIT);   // beside the block: does not count
    word(19, 2040);
    word(7, 3);
    df::bang_cooldown = 9;   // no bang: the muzzle blast draws only for its walk

    Lcg lcg{12345};
    const int shell = BASE_LEFT + lcg.next(BASE_RIGHT - BASE_LEFT);
    Bertha_Update();
    EXPECT_EQ(df::column_trigger, 2);
    EXPECT_EQ(df::gun_shell_x, shell);
    EXPECT_EQ(df::gun_shell_timer, 1);
    EXPECT_EQ(df::blast_origin_x, (40 + 3 + 1) * 16);   // the muzzle, right of the block and a row above
    EXPECT_EQ(df::blast_origin_y, 19 * 16);
    EXPECT_EQ(df::blast_w, 300);
    EXPECT_EQ(df::mission_words[19], 2040);

    // A third tile destroyed: the gun falls silent without a draw.
    df::gun_shell_timer = 0;
    Map_SetTile(41, 21, SKY);
    const uint32_t seed = df::rand_seed;
    Bertha_Update();
    EXPECT_EQ(df::column_trigger, 3);
    EXPECT_EQ(df::mission_words[19], 0);
    EXPECT_EQ(df::gun_shell_timer, 0);
    EXPECT_EQ(uint32_t(df::rand_seed), seed);
}

// --- agent drop and crate -----------------------------------------------------------

class AgentDrop : public MapObjects {
protected:
    void SetUp() override
    {
        MapObjects::SetUp();
        word(3, 100);   // the zone is columns 100..110, its middle 105
        word(4, 110);
        df::agent_drop_active = 1;
        df::mission_value = 5000;
    }
    static uint32_t seed_giving(int n, int want)
    {
        for (uint32_t s = 1;; ++s)
            if (Lcg{s}.next(n) == want) return s;
    }
    // Frames until the crate is gone, the frame parity flipping as the loop does.
    static int fall()
    {
        int frames = 0;
        while (df::crate_x != 0 && frames < 500) {
            Crate_Update();
            df::frame_parity = 1 - df::frame_parity;
            ++frames;
        }
        return frames;
    }
};

TEST_F(AgentDrop, TheZoneIsMarkedAndFiresBurnBesideIt)
{
    df::camera_x = 100 * 16 - 327;
    const uint32_t s = seed_giving(4, 1);
    df::rand_seed = s;
    AgentDrop_Update();
    EXPECT_EQ(df::target_arrow_x, 105 * 16 - 8);
    EXPECT_EQ(df::target_arrow_y, 992);
    ASSERT_EQ(df::burning_crater_count, 1);
    Lcg lcg{s};
    lcg.next(4);
    EXPECT_EQ(df::burning_crater_x[0], (110 + 5) * 16 - 8);
    EXPECT_EQ(df::burning_crater_y[0], 992);
    EXPECT_EQ(df::burning_crater_strength[0], 14 + lcg.next(10));
    EXPECT_EQ(uint32_t(df::rand_seed), lcg.seed);

    // No draw when the camera is away from the zone or six fires burn.
    for (int cam : {100 * 16 - 328, 100 * 16 + 448}) {
        df::camera_x = cam;
        df::rand_seed = s;
        AgentDrop_Update();
        EXPECT_EQ(uint32_t(df::rand_seed), s) << cam;
    }
    df::camera_x = 100 * 16 + 447;
    df::burning_crater_count = 6;
    df::rand_seed = s;
    AgentDrop_Update();
    EXPECT_EQ(df::burning_crater_count, 6);
    EXPECT_EQ(uint32_t(df::rand_seed), s);
}

TEST_F(AgentDrop, TheAgentJumpsAndItsCrateLandsUnderAnOpenParachute)
{
    place_player(104 * 16 + 3, 700);
    AgentDrop_Release();
    EXPECT_EQ(df::agent_drop_active, 0);
    EXPECT_EQ(df::crate_x, 104 * 16 + 3);
    EXPECT_EQ(df::crate_y, 700);
    EXPECT_EQ(df::crate_sprite, 48);
    EXPECT_EQ(df::released_this_frame, 1);

    // The parachute opens as the crate slows: speeds 7, 7, 6, 6, ... 2.
    Crate_Update();
    EXPECT_EQ(df::crate_y, 707);
    EXPECT_EQ(df::crate_sprite, 48);
    EXPECT_EQ(df::target_arrow_x, 104 * 16 + 3);
    EXPECT_EQ((queued()[0]), (Queued{160, 100, 48}));
    df::frame_parity = 1;
    Crate_Update();
    EXPECT_EQ(df::crate_fall_speed, 6);
    df::frame_parity = 0;
    fall();
    EXPECT_EQ(df::crate_x, 0);
    EXPECT_EQ(df::crate_sprite, 53);
    EXPECT_EQ(messages(), (std::vector<std::string>{"M55", "M5"}));
    EXPECT_EQ(df::radar_target_mark, -999);
    EXPECT_EQ(df::mission_value, 5000);   // inside the zone: no cost
    EXPECT_EQ(df::cargo_lost, 0);
    for (int k = 3; k <= 6; ++k) EXPECT_EQ(df::mission_words[k], 0) << k;
}

TEST_F(AgentDrop, LandingOutsideTheZoneCostsByTheColumnsFromItsMiddle)
{
    struct Case {
        int x, value;
    };
    const Case cases[] = {
        {100 * 16, 5000},         // the zone's left edge
        {110 * 16, 5000},         // its right edge
        {99 * 16 + 15, 2000},     // 6 columns from the middle
        {113 * 16, 1000},         // 8 columns
        {120 * 16, 0},            // 15 columns: not below 0
    };
    for (const Case& c : cases) {
        SetUp();
        df::crate_x = c.x;
        df::crate_y = 1006;
        df::crate_fall_speed = 2;
        df::crate_sprite = 53;
        Crate_Update();
        EXPECT_EQ(df::crate_x, 0) << c.x;
        EXPECT_EQ(df::mission_value, c.value) << c.x;
    }
}

TEST_F(AgentDrop, ACrateStillFallingFastIsLostEvenInsideTheZone)
{
    for (int mode : {0, 3}) {
        SetUp();
        df::game_mode = mode;
        place_player(105 * 16, 990);
        AgentDrop_Release();
        EXPECT_EQ(fall(), 3);   // 997, 1004, 1010: row 63 with the chute at 49
        EXPECT_EQ(df::cargo_lost, 1);
        EXPECT_EQ(messages().back(), "M4");
        EXPECT_EQ(df::engine_fire, mode == 3 ? 3 : 0);
        EXPECT_EQ(df::mission_words[3], 0);
    }
}

TEST_F(AgentDrop, ACrateFasterThanATileAFramePassesTheBottomRowAndFallsOn)
{
    word(3, 0);
    df::crate_x = 1600;
    df::crate_y = 1000;
    df::crate_fall_speed = 24;
    df::crate_sprite = 50;
    Crate_Update();
    Crate_Update();
    EXPECT_EQ(df::crate_y, 1048);
    EXPECT_EQ(df::crate_x, 1600);
    EXPECT_EQ(df::cargo_lost, 0);
}

TEST_F(AgentDrop, InTheAeroContestTheCrateIsCaughtInTheAir)
{
    df::game_mode = 3;
    word(3, 0);
    word(4, 100);
    word(5, 40);
    word(6, 2);
    df::crate_sprite = 50;
    df::crate_fall_speed = 2;
    struct Case {
        int dx, dy;
        bool caught;
    };
    for (const Case c : {Case{15, -15, true}, Case{-15, 15, true}, Case{16, 0, false}, Case{0, -16, false}}) {
        df::crate_x = 1600;
        df::crate_y = 640;
        df::message_count = 0;
        place_player(1600 + c.dx, 640 + c.dy);
        Crate_Update();
        EXPECT_EQ(df::crate_x == 0, c.caught) << c.dx << "," << c.dy;
        if (c.caught) {
            EXPECT_EQ(messages(), std::vector<std::string>{"M3"});
            EXPECT_EQ(df::mission_words[4], 0);
            EXPECT_EQ(df::radar_target_mark, -999);
            word(4, 100);
        } else {
            EXPECT_EQ(df::crate_y, 642);
        }
    }
    // Caught just above the bottom row, the crate is not lost as well.
    df::crate_x = 1600;
    df::crate_y = 1006;
    df::message_count = 0;
    place_player(1600, 1000);
    Crate_Update();
    EXPECT_EQ(df::crate_x, 0);
    EXPECT_EQ(df::cargo_lost, 0);
    EXPECT_EQ(df::engine_fire, 0);
    EXPECT_EQ(messages(), std::vector<std::string>{"M3"});
}

// --- aero contest gates ----------------------------------------------------------------

TEST_F(MapObjects, GatesArePassedOneAfterAnother)
{
    df::waypoint_x[0] = 1600;
    df::waypoint_y[0] = 640;
    df::waypoint_x[1] = 2400;
    df::waypoint_y[1] = 480;
    word(9, 1);

    place_player(1520, 640);   // approaching: the posts show, the gate is not passed
    Waypoint_Update();
    EXPECT_EQ(df::target_arrow_x, 1600);
    EXPECT_EQ(df::target_arrow_y, 640);
    EXPECT_EQ(queued(), (std::vector<Queued>{{176, 100, 76}, {304, 100, 77}}));
    EXPECT_EQ(df::waypoint_index, 0);

    for (auto [dx, dy] : {std::pair{48, 0}, std::pair{0, 9}, std::pair{-48, 0}, std::pair{0, -9}}) {
        place_player(1600 + dx, 640 + dy);
        Waypoint_Update();
        EXPECT_EQ(df::waypoint_index, 0) << dx << "," << dy;
    }
    place_player(1600 + 47, 640 - 8);
    Waypoint_Update();
    EXPECT_EQ(df::waypoint_index, 1);
    EXPECT_EQ(df::waypoint_x[0], 0);
    EXPECT_EQ(messages(), std::vector<std::string>{"M1"});

    place_player(2400, 480);
    Waypoint_Update();
    EXPECT_EQ(df::waypoint_index, 0);
    EXPECT_EQ(df::mission_words[9], 0);
    EXPECT_EQ(messages(), (std::vector<std::string>{"M1", "M1", "M2"}));
}

TEST_F(MapObjects, AFullTableOfFiveGatesEndsWithoutReadingPastIt)
{
    for (int i = 0; i < 5; ++i) {
        df::waypoint_x[i] = 320 + 100 * i;
        df::waypoint_y[i] = 500;
    }
    df::waypoint_y[0] = 777;   // the word after the table: must not read as a sixth gate
    word(9, 1);
    for (int i = 0; i < 5; ++i) {
        place_player(320 + 100 * i, i == 0 ? 777 : 500);
        Waypoint_Update();
    }
    EXPECT_EQ(df::waypoint_index, 0);
    EXPECT_EQ(df::mission_words[9], 0);
    EXPECT_EQ(messages().back(), "M2");
}

// --- runway light, radar dish, service vehicles -------------------------------------------

TEST_F(MapObjects, TheRunwayLightRunsAlongTheBaseAndStartsAgain)
{
    df::view_y_offset = 10;
    df::camera_x = 1100;
    df::camera_y = 800;
    df::runway_light_x = 1380;
    std::vector<int> xs;
    for (int f = 0; f < 6; ++f) {
        Runway_Update();
        xs.push_back(df::runway_light_x);
    }
    // Every second call moves it 32; past camera_x + 352 it starts at
    // camera_x - 64. It is drawn only within the view (x up to camera_x + 319,
    // from camera_x - 63).
    EXPECT_EQ(xs, (std::vector<int>{1380, 1412, 1412, 1444, 1444, 1036}));
    EXPECT_EQ(queued(), (std::vector<Queued>{{280, 182, 403}, {312, 182, 402}, {312, 182, 403}}));

    // The other limit: 32 short of the base's right end, and never left of base_left_x + 8.
    df::sprite_queue_count = 0;
    df::camera_x = 700;
    df::runway_light_phase = 1;
    df::runway_light_x = 1000;
    Runway_Update();
    EXPECT_EQ(df::runway_light_x, 1032);   // camera_x + 352 = 1052
    df::runway_light_phase = 1;
    Runway_Update();
    EXPECT_EQ(df::runway_light_x, BASE_LEFT + 8);

    // The runway line out of view: nothing is drawn.
    df::sprite_queue_count = 0;
    df::camera_y = 981;
    Runway_Update();
    EXPECT_EQ(df::sprite_queue_count, 0);
}

TEST_F(MapObjects, TheRadarDishTurnsToAndFroUntilItsTileIsDestroyed)
{
    df::radar_site_x = 1200;
    df::radar_site_y = 960;
    df::radar_site_sprite = 483;
    df::radar_site_step = 1;
    Map_SetTile(76, 61, FIRM);
    df::camera_x = 1100;
    df::camera_y = 800;
    std::vector<int> drawn;
    for (int f = 0; f < 6; ++f) {
        df::sprite_queue_count = 0;
        BaseRadar_Update();
        drawn.push_back(queued().at(0).sprite);
    }
    EXPECT_EQ(drawn, (std::vector<int>{483, 484, 485, 484, 483, 482}));
    EXPECT_EQ((queued()[0]), (Queued{100, 160, 482}));
    EXPECT_EQ(df::radar_site_step, 1);

    // Destroyed while off screen, the dish stays until it comes into view.
    Map_SetTile(76, 61, INTACT);   // attribute 150: still standing
    BaseRadar_Update();
    EXPECT_EQ(df::radar_site_x, 1200);
    Map_SetTile(76, 61, HIT);
    df::camera_x = 1200 + 64;
    BaseRadar_Update();
    EXPECT_EQ(df::radar_site_x, 1200);
    df::camera_x = 1200 + 63;
    BaseRadar_Update();
    EXPECT_EQ(df::radar_site_x, 0);
}

TEST_F(MapObjects, AtTouchDownTheVehiclesComeFromTheEndOutOfView)
{
    for (auto [camera, end] : {std::pair{BASE_RIGHT - 340, BASE_RIGHT}, std::pair{BASE_RIGHT - 339, BASE_LEFT}}) {
        df::camera_x = camera;
        Runway_SetEndTargets();
        EXPECT_EQ(df::pickup_car_x, end) << camera;
        EXPECT_EQ(df::fuel_truck_x, end);
        EXPECT_EQ(df::service_truck_x, end);
        EXPECT_EQ(df::fire_engine_x, end);
    }
}

// --- positions that mission words put outside the map or past a table -----------------------

TEST_F(MapObjects, PositionsOutsideTheMapOrPastTheGateTableStopWithTheirValue)
{
    struct Case {
        const char* text;
        void (*run)();
    };
    const Case cases[] = {
        {"crate x 3200 lies outside the map of 200 columns",
         [] {
             df::crate_x = 3200;
             Crate_Update();
         }},
        {"gate x 4000 lies outside the map of 200 columns",
         [] {
             df::waypoint_x[0] = 4000;
             Waypoint_Update();
         }},
        {"agent drop x 3200 lies outside the map of 200 columns",
         [] {
             df::mission_words[3] = 196;
             df::mission_words[4] = 204;
             AgentDrop_Update();
         }},
        {"waypoint index 5 lies past the 5 gates",
         [] {
             df::waypoint_index = 5;
             Waypoint_Update();
         }},
    };
    for (const Case& c : cases) {
        const ExitResult r = capture_exit(c.run);
        EXPECT_EQ(r.status, 1) << c.text;
        EXPECT_NE(r.err.find(c.text), std::string::npos) << r.err;
    }
}

}  // namespace
