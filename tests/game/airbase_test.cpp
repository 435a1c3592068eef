// SPDX-License-Identifier: GPL-2.0-or-later
// The home base's life: the service vehicles at the aircraft, the ground crew,
// the runway repair, the losses of a raid on the base; the emplacement of an
// ambush point, the bonuses, the rising tokens and the alien craft. Last, the
// pick-up car ending a met mission through the real frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "dseg_fields.h"
#include "enemies.h"
#include "frame.h"
#include "level.h"
#include "level_mission.h"
#include "mission_game.h"
#include "platform.h"
#include "temp_dir.h"
#include "video.h"

namespace {

// The view and the aircraft standing on the runway line (y 991) in it.
constexpr int k_cam_x = 1000;
constexpr int k_cam_y = 820;
constexpr int k_px = k_cam_x + 150;
constexpr int k_py = k_cam_y + 155;
constexpr int k_runway_y = 991;

struct Queued {
    bool mirrored;
    int x, y, sprite;  // as given to Sprite_Queue
    bool operator==(const Queued&) const = default;
};

std::vector<Queued> queued()
{
    std::vector<Queued> out;
    for (int k = 0; k < df::sprite_queue_count; ++k) {
        const int base = 5 * k;
        out.push_back({df::sprite_queue[base] != 0, int(df::sprite_queue[base + 2]),
                       int(df::sprite_queue[base + 3]) - 16, int(df::sprite_queue[base + 4])});
    }
    return out;
}

std::vector<std::string> g_calls;
// Screens and the panel are recorded, not run.
bool record(const char* routine)
{
    g_calls.emplace_back(routine);
    return false;
}

class Base : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::memset(g_dseg, 0, sizeof g_dseg);
        for (int k = 0; k < 90; ++k) std::strcpy(df::message_texts.slot(k), ("msg " + std::to_string(k)).c_str());
        df::camera_x = k_cam_x;
        df::camera_y = k_cam_y;
        df::player_screen_x = k_px - k_cam_x;
        df::player_screen_y = k_py - k_cam_y;
        df::base_left_x = 800;
        df::base_right_x = 1600;
        df::ground_state = 1;
        df::rand_seed = 4242;
        g_calls.clear();
        Frame_SetCallHook(record);
    }
    void TearDown() override { Frame_SetCallHook(nullptr); }

    static std::vector<std::string> messages()
    {
        std::vector<std::string> out;
        for (int n = 0; n < df::message_count; ++n) out.emplace_back(df::hud_message_texts.slot(n));
        return out;
    }
    // The generator's state after `draws` more draws from `seed`.
    static uint32_t seed_after(uint32_t seed, int draws)
    {
        const uint32_t keep = df::rand_seed;
        srand_rz(seed);
        for (int i = 0; i < draws; ++i) rand_rz();
        const uint32_t out = df::rand_seed;
        df::rand_seed = keep;
        return out;
    }
};

// --- service vehicles -------------------------------------------------------

TEST_F(Base, FuelTruckDrivesUpAndRefuelsInThousandsUpToTheTanks)
{
    df::fuel_capacity = 3000;
    df::extra_tanks = 1;
    df::fuel = 100;
    df::fuel_truck_x = k_px + 40;
    // 4 pixels a frame to px + 16, then 1000 a frame while below capacity.
    const int xs[] = {k_px + 36, k_px + 32, k_px + 28, k_px + 24, k_px + 20, k_px + 16, k_px + 16, k_px + 16, k_px + 20};
    const int fuel[] = {100, 100, 100, 100, 100, 1100, 2100, 3100, 3100};
    for (int f = 0; f < 9; ++f) {
        SCOPED_TRACE(f);
        df::sprite_queue_count = 0;
        Airbase_Update();
        EXPECT_EQ(df::fuel_truck_x, xs[f]);
        EXPECT_EQ(df::fuel, fuel[f]);
    }
    EXPECT_EQ(df::vehicle_drawn, 1);
    EXPECT_EQ(queued()[0], (Queued{false, k_px + 16 - k_cam_x, k_runway_y - k_cam_y, 114}));

    struct Case {
        int fuel, tanks;
        float speed;
        int fire, ground;
        int fuel_after, x_after;
    } const cases[] = {
        {2500, 0, 0.0f, 0, 1, 3000, k_px + 16},   // never above the tanks
        {2500, 2, 0.0f, 0, 1, 3500, k_px + 16},   // extra tanks hold 1000 more each
        {100, 0, 0.5f, 0, 1, 100, k_px + 20},     // rolling: the truck drives off
        {100, 0, 0.0f, 1, 1, 100, k_px + 20},     // burning: likewise
        {100, 0, 0.0f, 0, 8, 100, k_px + 12},     // not on the runway: no fuel
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fuel * 10 + c.tanks);
        df::fuel = c.fuel;
        df::extra_tanks = c.tanks;
        df::player_speed = c.speed;
        df::engine_fire = c.fire;
        df::ground_state = c.ground;
        df::fuel_truck_x = k_px + 16;
        Airbase_Update();
        EXPECT_EQ(df::fuel, c.fuel_after);
        EXPECT_EQ(df::fuel_truck_x, c.x_after);
    }
}

TEST_F(Base, PickupCarEndsTheMissionOnlyWithThePilotAboardOnTheRunway)
{
    struct Case {
        int eject, ground;
        float speed;
        int result_after, x_after;
    } const cases[] = {
        {0, 1, 0.0f, 2, k_px + 5},    // five frames of 5 pixels: within 6 of the aircraft
        {0, 1, 0.9f, 2, k_px + 5},    // still below 1.0
        {1, 1, 0.0f, 1, k_px},        // the pilot has ejected
        {0, 8, 0.0f, 1, k_px},        // off the runway
        {0, 1, 1.0f, 1, k_px + 30},   // rolling: the car waits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.eject * 100 + c.ground * 10 + int(c.speed * 10));
        df::mission_result = 1;
        df::eject_state = c.eject;
        df::ground_state = c.ground;
        df::player_speed = c.speed;
        df::pickup_car_x = k_px + 30;
        for (int f = 0; f < 6 && df::mission_result != 2; ++f) Airbase_Update();
        EXPECT_EQ(df::mission_result, c.result_after);
        EXPECT_EQ(df::pickup_car_x, c.x_after);
    }

    // Before the objectives are met it neither shows nor moves; left of the
    // aircraft it is drawn mirrored.
    df::mission_result = 0;
    df::player_speed = 0.0f;
    df::pickup_car_x = k_px - 30;
    df::sprite_queue_count = 0;
    Airbase_Update();
    EXPECT_EQ(df::pickup_car_x, k_px - 30);
    df::mission_result = 1;
    df::sprite_queue_count = 0;
    Airbase_Update();
    const auto q = queued();
    const auto car = std::find_if(q.begin(), q.end(), [](const Queued& e) { return e.sprite == 121; });
    ASSERT_NE(car, q.end());
    EXPECT_EQ(*car, (Queued{true, k_px - 30 - k_cam_x, k_runway_y - k_cam_y, 121}));
    EXPECT_EQ(df::pickup_car_x, k_px - 25);
}

TEST_F(Base, FireEngineComesFromTheBaseEndParksAndSprays)
{
    df::engine_fire = 2;
    df::fire_engine_x = 0;
    Airbase_Update();
    EXPECT_EQ(df::fire_engine_called, 1);
    // From base_right_x 1600, held within the view's reach (camera_x + 330).
    EXPECT_EQ(df::fire_engine_x, k_cam_x + 330);
    for (int f = 0; f < 18; ++f) Airbase_Update();
    df::particle_count = 0;
    Airbase_Update();
    EXPECT_EQ(df::fire_engine_x, k_px + 66);   // 6 a frame towards px + 60
    EXPECT_EQ(df::column_trigger, 0);          // on screen but out of reach: spray only
    ASSERT_EQ(df::particle_count, 1);
    EXPECT_EQ(df::particle_table[2], -2048);

    // At px + 60 it reaches the fire: six Rand(20), each 10 puts out one step;
    // then the spray with -Rand(256).
    df::particle_count = 0;
    const uint32_t seed = df::rand_seed;
    Airbase_Update();
    EXPECT_EQ(df::fire_engine_x, k_px + 60);
    EXPECT_EQ(df::column_trigger, 1);
    srand_rz(seed);
    int fire = 2;
    for (int i = 0; i < 6; ++i)
        if (Rand(20) == 10) fire = std::max(0, fire - 1);
    const int vy = -Rand(256);
    EXPECT_EQ(df::engine_fire, fire);
    const int expected[] = {(k_px + 60 - 12) * 256, 982 * 256, -1024, vy, 32, 16, 23};
    ASSERT_EQ(df::particle_count, 1);
    for (int k = 0; k < 7; ++k) EXPECT_EQ(df::particle_table[k], expected[k]) << k;

    // Once the fire is out it goes back towards the base end; a second fire
    // does not send it from base_right_x again.
    df::engine_fire = 0;
    Airbase_Update();
    EXPECT_EQ(df::fire_engine_x, k_px + 64);
    df::engine_fire = 1;
    Airbase_Update();
    EXPECT_EQ(df::fire_engine_x, k_px + 58);
}

TEST_F(Base, ServiceTruckServesOncePerVisitWhenCalled)
{
    df::taxi_down_frames = 9;
    df::service_truck_x = k_px - 10;
    df::plane_chosen = 1;
    df::night_mission = 1;
    df::plane_flight_data[108] = 5;
    df::armour_upgrade = 2;   // armour bought with bonuses
    df::armour = 1;
    for (int i = 0; i < 14; ++i) df::system_damage[i] = 1;
    df::fuel_leak = 3;
    df::camera_y = 700;
    Airbase_Update();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"WeaponSelect_Screen", "Hud_DrawPanel", "Pal_SaveNight"}));
    for (int i = 0; i < 14; ++i) EXPECT_EQ(df::system_damage[i], 0);
    EXPECT_EQ(df::fuel_leak, 0);
    EXPECT_EQ(df::lamps_dirty, 1);
    EXPECT_EQ(df::armour, 7);
    EXPECT_EQ(df::flow_word_67508, 1);
    EXPECT_EQ(df::engine_restart, 1);
    EXPECT_EQ(df::taxi_down_frames, 0);
    EXPECT_EQ(df::catapult_count, -1);
    EXPECT_EQ(df::stall_limit, 64);
    EXPECT_EQ(df::stall_top_y, 700);
    EXPECT_EQ(df::setup_word_65484, -1);
    EXPECT_EQ(df::night_start_pending, 1);

    // The weapon screen marks the visit done: no second service while the
    // key stays held; released, the truck backs off 2 a frame and may serve again.
    struct Case {
        int done, frames, catapult;
        bool served;
        int x_after;
    } const cases[] = {
        {1, 9, 0, false, k_px - 6},
        {0, 9, 0, true, k_px - 6},
        {1, 8, 0, false, k_px - 8},    // key held too briefly: the truck leaves
        {0, 9, 5, false, k_px - 8},    // on the catapult
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.done * 100 + c.frames * 10 + c.catapult);
        g_calls.clear();
        df::service_done = c.done;
        df::taxi_down_frames = c.frames;
        df::catapult_count = c.catapult;
        df::service_truck_x = k_px - 10;
        Airbase_Update();
        EXPECT_EQ(!g_calls.empty(), c.served);
        EXPECT_EQ(df::service_truck_x, c.x_after);
        if (c.x_after == k_px - 8) { EXPECT_EQ(df::service_done, 0); }
    }
}

// --- crew, repair, losses, emplacement ---------------------------------------

TEST_F(Base, CrewWalkTurnAtTheEndsAndAreKnockedOverByAFastAircraft)
{
    df::player_speed = 3.0f;
    df::frame_parity = 1;
    // 0: beside the aircraft; 1, 2: at the ends of the base.
    const int x0[] = {k_px + 10, 800 + 16, 1600 - 16};
    const int dx0[] = {1, -1, 1};
    for (int i = 0; i < 3; ++i) {
        df::crew_x[i] = x0[i];
        df::crew_y[i] = k_py + 10;
        df::crew_dx[i] = dx0[i];
        df::crew_sprite[i] = 464;
    }
    df::crew_x[3] = df::crew_x[4] = 1200;   // the others stand apart, off the aircraft's row
    df::crew_y[3] = df::crew_y[4] = 100;
    AirbaseCrew_Update();
    EXPECT_EQ(df::crew_sprite[0], 468);
    EXPECT_EQ(df::crew_x[1], 800 + 15);
    EXPECT_EQ(df::crew_dx[1], 1);
    EXPECT_EQ(df::crew_x[2], 1600 - 15);
    EXPECT_EQ(df::crew_dx[2], -1);
    // The men at the ends are out of view; the one beside the aircraft is
    // drawn walking, with the frame's parity.
    EXPECT_EQ(queued(), (std::vector<Queued>{{false, k_px + 10 - k_cam_x, k_py + 10 - k_cam_y, 465}}));

    // Falling: thrown 4 pixels, then lying still at 470; drawn as he lies,
    // without the walking frames' parity.
    const int sprites[] = {469, 470, 470};
    const int xs[] = {k_px + 12, k_px + 16, k_px + 16};
    for (int f = 0; f < 3; ++f) {
        const int drawn = df::crew_sprite[0];
        const int x = df::crew_x[0];
        Sprite_ClearQueue();
        AirbaseCrew_Update();
        EXPECT_EQ(queued(), (std::vector<Queued>{{false, x - k_cam_x, k_py + 10 - k_cam_y, drawn}})) << f;
        EXPECT_EQ(df::crew_sprite[0], sprites[f]) << f;
        EXPECT_EQ(df::crew_x[0], xs[f]) << f;
    }
    // Out of sight he gets up and walks off the way Rand(1) says.
    df::camera_x = 3000;
    const uint32_t seed = df::rand_seed;
    AirbaseCrew_Update();
    srand_rz(seed);
    const int r = Rand(1);
    EXPECT_EQ(df::crew_sprite[0], 464 + 2 * r);
    EXPECT_EQ(df::crew_dx[0], r ? 1 : -1);
    EXPECT_EQ(df::crew_x[0], k_px + 16 + (r ? 1 : -1));

    // At speed 2.0 the aircraft passes without harm.
    df::camera_x = k_cam_x;
    df::player_speed = 2.0f;
    df::crew_x[0] = k_px;
    AirbaseCrew_Update();
    EXPECT_LT(df::crew_sprite[0], 468);
}

class BaseMap : public Base {
protected:
    static constexpr int k_width = 120;
    void SetUp() override
    {
        Base::SetUp();
        if (!g_MapGrid) Mem_AllocMapBuffers();
        Map_AllocValMp2();
        std::memset(g_MapGrid, 0, MAP_GRID_SIZE);
        std::memset(g_MapVal, 0, MAP_VAL_SIZE);
        g_MapGrid[1] = k_width;
        df::map_width = k_width;
    }
};

TEST_F(BaseMap, RepairTruckMendsTheRunwayUntilItPassesTheBaseEnd)
{
    constexpr int k_hole = 5, k_runway = 9, k_other_runway = 7;
    g_MapVal[k_runway] = 0x81;
    g_MapVal[k_other_runway] = 0x81;
    for (int c = 45; c < 62; ++c) Map_SetTile(c, 63, k_hole);
    Map_SetTile(54, 63, k_other_runway);   // whole runway is left as it is
    df::runway_tile = k_runway;
    df::repair_active = 1;
    df::repair_truck_x = 900;
    int calls = 0;
    while (df::repair_active && calls < 100) {
        BaseRepair_Update();
        ++calls;
    }
    // x 896 .. 804 mends columns 57 .. 51; at 800 the truck is at the base end.
    EXPECT_EQ(calls, 25);
    EXPECT_EQ(df::repair_truck_x, 800);
    for (int c = 45; c < 62; ++c) {
        const int want = c == 54 ? k_other_runway : (c >= 51 && c <= 57 ? k_runway : k_hole);
        EXPECT_EQ(Map_GetTile(c, 63), want) << c;
    }
    // A truck right of the base end stops at once.
    df::repair_active = 1;
    df::repair_truck_x = 1700;
    BaseRepair_Update();
    EXPECT_EQ(df::repair_active, 0);
}

TEST_F(BaseMap, AmbushPointBecomesTheFirstTileOfItsKind)
{
    g_MapVal[20] = 132;   // SAM site kind (131 + 1)
    g_MapVal[30] = 132;
    df::ambush_col = 70;  // x 1120, y 912: on screen
    df::ambush_row = 57;
    df::ambush_kind = 1;
    df::ambush_timer = 2;
    Building_Update();
    EXPECT_EQ(queued(), (std::vector<Queued>{{false, 1120 - k_cam_x, 912 + 15 - k_cam_y, 487}}));
    EXPECT_EQ(df::ambush_col, 70);
    Building_Update();
    EXPECT_EQ(Map_GetTile(70, 57), 20);
    EXPECT_EQ(df::ambush_col, 0);

    // No tile of that kind: tile 0.
    Map_SetTile(71, 57, 44);
    df::ambush_col = 71;
    df::ambush_row = 57;
    df::ambush_kind = 2;
    df::ambush_timer = 1;
    Building_Update();
    EXPECT_EQ(Map_GetTile(71, 57), 0);
}

// The column triggers set an ambush point over solid ground; once its
// emplacement has risen the next trigger may set another in the same
// mission, and the next mission's briefing clears a point still pending.
TEST_F(BaseMap, EveryRisenEmplacementLeavesRoomForTheNextAmbush)
{
    constexpr int k_earth = 3, k_flak = 4;
    g_MapVal[k_earth] = 150;
    g_MapVal[k_flak] = 131;
    for (int c = 60; c < 80; ++c) Map_SetTile(c, 58, k_earth);
    df::mission_number = 1;   // Rand(12) below 1 sets a point
    const auto trigger = [](int col) {
        uint32_t s = 1;
        for (;; ++s) {
            df::rand_seed = s;
            if (Rand(12) == 0) break;
        }
        df::rand_seed = s;   // the chance's draw sets the point
        df::player_col = col;
        df::column_trigger = 57;
        Map_TriggerColumn();
    };
    for (const int col : {70, 75}) {
        trigger(col);
        ASSERT_EQ(df::ambush_col, col);
        ASSERT_EQ(df::ambush_row, 57);
        df::ambush_kind = 0;
        int frames = 0;
        while (df::ambush_col != 0 && ++frames < 200) Building_Update();
        EXPECT_EQ(Map_GetTile(col, 57), k_flak) << col;
        EXPECT_EQ(df::ambush_row, 0) << col;
    }
}

TEST_F(Base, BaseLossesComeFromTheHangarsAndTheStores)
{
    // Training and the aero contest lose nothing and keep the count.
    for (int mode : {1, 3}) {
        df::game_mode = mode;
        df::base_damage = 2;
        const uint32_t seed = df::rand_seed;
        BaseHit_Losses();
        EXPECT_EQ(df::base_damage, 2);
        EXPECT_EQ(df::rand_seed, seed);
    }

    // One plane seen and one weapon, none in stock: only Rand(1) draws; each
    // 0 wears plane 1, each 1 costs nothing (Rand(0) of the fallback stock 0)
    // but reports weapons lost.
    df::game_mode = 0;
    BaseHit_ResetCarry();
    df::plane_screen_count = 1;
    df::weapon_count = 1;
    df::weapon_stock[0] = 0;
    df::base_damage = 6;
    const uint32_t seed = df::rand_seed;
    BaseHit_Losses();
    srand_rz(seed);
    int planes = 0, last = -1;
    for (int i = 0; i < 6; ++i) {
        last = Rand(1);
        planes += last == 0;
    }
    EXPECT_EQ(df::rand_seed, seed_after(seed, 6));
    EXPECT_EQ(df::plane_wear[1], planes);
    EXPECT_EQ(df::weapon_stock[0], 0);
    EXPECT_EQ(df::base_damage, 0);
    EXPECT_EQ(df::last_system_hit, last == 0 ? 17 : 16);
    EXPECT_EQ(messages(), std::vector<std::string>{last == 0 ? "msg 17" : "msg 16"});
}

TEST_F(Base, BaseLossesStayInsideTheTablesAndNeverDrawRandMinusOne)
{
    df::game_mode = 0;
    BaseHit_ResetCarry();
    // No weapon list and no hangar seen: the DOS program drew Rand(-1) and
    // stopped. Here nothing is lost and nothing reported; one draw per loss.
    df::weapon_count = 0;
    df::plane_screen_count = 0;
    df::base_damage = 40;
    const uint32_t seed = df::rand_seed;
    BaseHit_Losses();
    EXPECT_EQ(df::rand_seed, seed_after(seed, 40));
    EXPECT_EQ(df::message_count, 0);
    EXPECT_EQ(df::base_damage, 0);

    // A hundred plane screens: the draw reaches plane 71, past the 60 planes
    // of the table; the wear beyond it and the colour table after it stay.
    df::plane_screen_count = 100;
    df::flash_colour_cycle[0] = 0xABC;
    df::base_damage = 400;
    BaseHit_Losses();
    int worn = 0;
    for (int k = 1; k <= 60; ++k) worn += df::plane_wear[k];
    EXPECT_GT(worn, 100);
    for (int k = 61; k <= 70; ++k) EXPECT_EQ(df::plane_wear[k], 0) << k;
    EXPECT_EQ(df::flash_colour_cycle[0], 0xABCu);

    // A weapon list longer than the stock table: records past it lose nothing.
    df::plane_screen_count = 1;
    df::weapon_count = 200;
    for (int w = 0; w < 71; ++w) df::weapon_stock[w] = 50;
    df::proj_lock[0] = 77;
    df::base_damage = 300;
    BaseHit_Losses();
    EXPECT_EQ(df::proj_lock[0], 77);
    for (int w = 0; w < 71; ++w) EXPECT_GE(df::weapon_stock[w], 0);
}

TEST_F(Base, AWeaponWithOneLeftFallsBackOnTheStockThePreviousLossLeft)
{
    df::game_mode = 0;
    BaseHit_ResetCarry();
    df::weapon_count = 2;
    df::weapon_stock[0] = 9;
    df::weapon_stock[1] = 1;
    df::plane_screen_count = 3;
    df::base_damage = 12;
    const uint32_t seed = df::rand_seed;
    BaseHit_Losses();
    // The same losses worked through by the rule.
    srand_rz(seed);
    int stock[2] = {9, 1}, left = 0, wear[4] = {};
    for (int i = 0; i < 12; ++i) {
        if (Rand(1) == 0) {
            ++wear[1 + Rand(2)];
        } else {
            const int w = Rand(1);
            const int b = stock[w] > 1 ? stock[w] : left;
            stock[w] = std::max(0, stock[w] - Rand(b));
            left = stock[w];
        }
    }
    EXPECT_EQ(df::weapon_stock[0], stock[0]);
    EXPECT_EQ(df::weapon_stock[1], stock[1]);
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(df::plane_wear[k], wear[k]) << k;
}

// --- bonuses and tokens -------------------------------------------------------

TEST_F(Base, BonusSpawnsAndTheThresholdsMoveOn)
{
    std::strcpy(df::next_bonus_text.str(), "NEXT BONUS ");
    df::ground_target_col = 1234;   // the spawn point
    df::wheel_y = 500;
    df::big_bonus_threshold = 250000;
    df::bonus_threshold = 10000;
    df::bonus_step = 12000;
    df::mission_value = 15000;

    df::player_scores[0] = 12000;
    const uint32_t seed = df::rand_seed;
    Bonus_Spawn();
    srand_rz(seed);
    EXPECT_EQ(df::bonus_active, 1 + Rand(10));
    EXPECT_EQ(df::bonus_x, 1234);
    EXPECT_EQ(df::bonus_y, 500);
    EXPECT_EQ(df::bonus_threshold, 22000);    // max(10000 + 12000, 12000 + 1000)
    EXPECT_EQ(df::bonus_step, 15000);         // max(12000 + 1000, mission value)
    EXPECT_EQ(messages(), std::vector<std::string>{"NEXT BONUS 22000"});

    // One falling already: no second, but the threshold still moves on.
    df::bonus_active = 5;
    df::player_scores[0] = 40000;
    df::wheel_y = 0;
    Bonus_Spawn();
    EXPECT_EQ(df::bonus_active, 5);
    EXPECT_EQ(df::bonus_y, 500);
    EXPECT_EQ(df::bonus_threshold, 41000);
    EXPECT_EQ(df::bonus_step, 16000);

    // The big bonus replaces the falling one; its threshold doubles past the score.
    df::player_scores[0] = 600000;
    df::message_count = 0;
    const uint32_t before = df::rand_seed;
    Bonus_Spawn();
    EXPECT_EQ(df::bonus_active, 11);
    EXPECT_EQ(df::bonus_y, 0);
    EXPECT_EQ(df::big_bonus_threshold, 1000000);
    EXPECT_EQ(df::bonus_threshold, 41000);
    EXPECT_EQ(df::rand_seed, before);
    EXPECT_EQ(df::message_count, 0);

    // A threshold that doubling can never lift past the score (the DOS
    // program looped for ever) ends at the score or the largest value.
    struct Case {
        int32_t threshold, score, after;
    } const cases[] = {{0, 700, 700}, {-5, 700, 700}, {1 << 30, INT32_MAX, INT32_MAX}};
    for (const Case& c : cases) {
        df::big_bonus_threshold = c.threshold;
        df::player_scores[0] = c.score;
        Bonus_Spawn();
        EXPECT_EQ(df::big_bonus_threshold, c.after) << c.threshold;
    }
}

TEST_F(Base, BonusFallsUnderItsChuteThenLiesOnTheGround)
{
    df::bonus_active = 3;
    df::bonus_sprites[3] = 210;
    df::bonus_x = 1100;
    df::bonus_y = 840;
    // 4 a frame until the chute is open past frame 2, then 3.
    const int ys[] = {844, 848, 852, 855, 858};
    for (int f = 0; f < 5; ++f) {
        df::sprite_queue_count = 0;
        Bonus_Update();
        EXPECT_EQ(df::bonus_y, ys[f]) << f;
        EXPECT_EQ(queued()[0].sprite, 49 + std::min(f, 4)) << f;
    }
    EXPECT_EQ(df::bonus_chute, 4);
    EXPECT_EQ(queued()[1], (Queued{false, 1100 - k_cam_x, 855 - k_cam_y, 210}));

    // Below the ground line it is drawn lying at 990 without its chute.
    df::bonus_y = 1000;
    df::sprite_queue_count = 0;
    Bonus_Update();
    EXPECT_EQ(queued(), (std::vector<Queued>{{false, 1100 - k_cam_x, 990 - k_cam_y, 210}}));
    EXPECT_EQ(df::bonus_active, 3);
    df::bonus_y = 1306;
    Bonus_Update();
    EXPECT_EQ(df::bonus_active, 0);
}

TEST_F(Base, EachBonusTypeDoesItsWorkWhenCollected)
{
    std::strcpy(df::extra_life_text.str(), "EXTRA LIFE");
    std::strcpy(df::extra_refill_text.str(), "REFILL");
    std::strcpy(df::thermal_bonus_text.str(), "THERMALS");
    struct Case {
        int type;
        std::vector<std::string> shown;
        int last_hit;
        void (*before)();
        bool (*after)();
    } const cases[] = {
        {1, {"msg 44"}, 44, [] { df::ammo_upgrade = 4; df::gun_ammo = 7; },
         [] { return df::ammo_upgrade == 4 && df::gun_ammo == 107; }},
        {2, {"msg 45"}, 45, [] { df::extra_tanks = 1; df::fuel = 50; },
         [] { return df::extra_tanks == 2 && df::fuel == 1050; }},
        {3, {"msg 46"}, 46,
         [] {
             df::system_damage[4] = 1; df::fuel_leak = 2; df::plane_flight_data[108] = 6;
             df::armour_upgrade = 1; df::plane_flight_data[89] = 1; df::plane_flight_data[90] = 0;
         },
         [] {
             return df::system_damage[4] == 0 && df::fuel_leak == 0 && df::lamps_dirty == 1 && df::armour == 7 &&
                    df::fixed_gear == 1 && df::gear_down == 1;
         }},
        {4, {"msg 47", "THERMALS"}, 47, [] { df::thermal_calls = 1; }, [] { return df::thermal_calls == 5; }},
        {5, {"msg 48"}, 48, [] {}, [] { return df::save_byte_67344 == 1; }},
        {6, {"msg 49"}, 49, [] { df::armour_upgrade = 2; df::armour = 3; },
         [] { return df::armour_upgrade == 3 && df::armour == 4; }},
        {7, {"msg 50"}, 50, [] { df::carry_over_missions = 4; }, [] { return df::carry_over_missions == 4; }},
        {8, {"msg 51"}, 51, [] { df::gun_power = 2; }, [] { return df::gun_power == 3; }},
        {9, {"msg 52"}, 52, [] {}, [] { return df::gun_accuracy_bonus == 1; }},
        {10, {"EXTRA LIFE"}, 0, [] { df::lives = 3; }, [] { return df::lives == 4; }},
        {11, {"REFILL"}, 0, [] { df::refills_left = 0; }, [] { return df::refills_left == 1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        df::message_count = 0;
        df::last_system_hit = 99;
        df::bonus_active = c.type;
        df::bonus_x = k_px + 20;   // overlapping the aircraft
        df::bonus_y = k_py - 20;
        c.before();
        Bonus_Update();
        EXPECT_EQ(df::bonus_active, 0);
        EXPECT_EQ(messages(), c.shown);
        EXPECT_EQ(df::last_system_hit, c.last_hit);
        EXPECT_TRUE(c.after());
    }
}

TEST_F(Base, TokensRiseAndPayWhenFlownThrough)
{
    struct Case {
        int mode, type, score_after, promotions_after, timer_after;
        bool arrow;
    } const cases[] = {
        {0, 2, 21000, 1, 180, true},    // a promotion in the campaign
        {3, 1, 11000, 0, 0, false},     // the aero contest's token
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        df::game_mode = c.mode;
        df::current_player = 0;
        df::player_scores[0] = 1000;
        df::mission_score = 500;
        df::promotions = 0;
        df::briefing_timer = 0;
        df::game_word_68340 = 1;
        df::target_arrow_x = 0;
        df::pickup_type = c.type;
        df::pickup_x = k_px + 10;
        df::pickup_y = k_py + 10;
        df::sprite_queue_count = 0;
        Pickup_Update();
        EXPECT_EQ(queued()[0].sprite, 224 + c.type);
        EXPECT_EQ(df::player_scores[0], c.score_after);
        EXPECT_EQ(df::mission_score, 0);
        EXPECT_EQ(df::promotions, c.promotions_after);
        EXPECT_EQ(df::briefing_timer, c.timer_after);
        EXPECT_EQ(df::pickup_type, -1);
        EXPECT_EQ(df::pickup_y, k_py + 9);
        EXPECT_EQ(df::target_arrow_x, c.arrow ? k_px + 10 : 0);
    }
    // Missed, it rises out of the map and is gone.
    df::pickup_type = 2;
    df::pickup_x = 100;
    df::pickup_y = -1999;
    Pickup_Update();
    EXPECT_EQ(df::pickup_type, 2);
    Pickup_Update();
    EXPECT_EQ(df::pickup_type, -1);
}

TEST_F(Base, AlienCraftComesDownTakesTheAircraftAndLeaves)
{
    df::abduction = 1;
    df::engine_fire = 0;
    struct Seen {
        int a, x, y;
    } const seen[] = {{1, 150, 155 - 62 * 8}, {63, 150, 155}, {80, 150, 155}, {85, 150 + 5 * 16, 155}};
    std::vector<std::string> shown;
    for (int a = 1; a <= 110; ++a) {
        df::sprite_queue_count = 0;
        Alien_Update();
        for (const Seen& s : seen)
            if (s.a == a) { EXPECT_EQ(queued(), (std::vector<Queued>{{false, s.x, s.y, 79}})) << a; }
        if (a == 63) { EXPECT_EQ(df::eject_state, 0); }
        if (a == 64) {
            EXPECT_EQ(df::eject_state, 1);
            EXPECT_EQ(df::pilot_screen_x, 150);
            EXPECT_EQ(df::pilot_screen_y, 147);
            EXPECT_EQ(df::pilot_vy, -16);
            EXPECT_EQ(df::eject_camera_x, k_cam_x);
            EXPECT_EQ(df::eject_camera_y, k_cam_y);
            EXPECT_EQ(df::pilot_ejected, 16);
            EXPECT_EQ(df::engine_fire, 3);
        }
        if (a == 79) { EXPECT_EQ(df::message_count, 0); }
    }
    EXPECT_EQ(messages(), (std::vector<std::string>{"msg 12", "msg 13", "msg 14"}));
    EXPECT_EQ(df::abduction, 100);
}

// --- through the real frame -----------------------------------------------------

TEST(BaseOnTheMap, ThePickupCarFetchesThePilotAndTheMissionIsWon)
{
    TempDir game;
    write_mission_game(game, MissionGame());
    ASSERT_TRUE(start_mission_in_process(game));
    // Two tiles right of the runway's left end the aircraft stands on the
    // base; the mission has no objectives, so they are met at once and the
    // car sets out from the base's right end.
    df::camera_x += 32;
    df::prev_camera_x += 32;
    int frames = 0;
    while (frames < 80 && Mission_Frame()) ++frames;
    const int px = df::camera_x + df::player_screen_x;
    stop_mission_in_process();
    EXPECT_EQ(df::mission_result, 2);
    EXPECT_EQ(df::eject_state, 0);
    EXPECT_LE(std::abs(df::pickup_car_x - px), 6);
    EXPECT_LT(frames, 80);
}

}  // namespace
