// SPDX-License-Identifier: GPL-2.0-or-later
// Mission set-up: loading the racks, the direction and speed tables, the
// briefing's reading of the mission record and its words, the story screen.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "dseg_fields.h"
#include "exit_capture.h"
#include "flow_files.h"
#include "game_flow.h"
#include "host.h"
#include "host_input.h"
#include "level.h"
#include "menu_game.h"
#include "map_files.h"
#include "mission_files.h"
#include "mission_game.h"
#include "plane_files.h"
#include "platform.h"
#include "player.h"
#include "temp_dir.h"
#include "video.h"

// --- the racks --------------------------------------------------------------

namespace {

struct Weapon {
    int kind, units, weight, per_slot, stock;
};

void put_weapon(int w, const Weapon& wp)
{
    df::weapon_numbers[6 * w] = wp.kind;
    df::weapon_units[w] = wp.units;
    df::weapon_weight[w] = wp.weight;
    df::weapon_per_slot[w] = wp.per_slot;
    df::weapon_stock[w] = wp.stock;
}

}  // namespace

TEST(Racks, LoadTheSmallestOfStockSlotsWeightAndLift)
{
    struct Case {
        const char* what;
        Weapon weapon;
        int slots, max_weight, lift;
        int load, stock_after, payload;
    };
    // Units 4 a stock item throughout; the load is the smallest of stock x 4,
    // per-slot x 4 x slots, (max weight / weight) x 4, (slots x lift / weight) x 4.
    const Case cases[] = {
        {"slots limit", {1, 4, 10, 2, 5}, 2, 100, 50, 16, 1, 40},
        {"stock limits", {1, 4, 10, 9, 2}, 2, 100, 50, 8, 0, 20},
        {"rack weight limits", {1, 4, 10, 9, 9}, 2, 25, 50, 8, 7, 20},
        {"lift limits", {1, 4, 10, 9, 9}, 1, 100, 15, 4, 8, 10},
        // Heavier than the spare lift: the rack stays empty and keeps the stock whole.
        {"too heavy", {1, 4, 60, 9, 9}, 2, 100, 50, 0, 9, 0},
    };
    for (const Case& c : cases) {
        std::memset(g_dseg, 0, sizeof g_dseg);
        put_weapon(3, c.weapon);
        df::rack_weapon[0] = 3;
        df::rack_weapon[1] = 7;  // an empty record on the other side: nothing to lift
        put_weapon(7, {0, 1, 1, 0, 0});
        df::rack_slots[0] = c.slots;
        df::rack_max_weight[0] = c.max_weight;
        df::spare_lift = c.lift;
        df::rack_load_taken = 77;  // what an earlier rack took
        Mission_ResetState();
        EXPECT_EQ(df::rack_load[0], c.load) << c.what;
        EXPECT_EQ(df::weapon_stock[3], c.stock_after) << c.what;
        EXPECT_EQ(df::payload_weight, c.payload) << c.what;
    }
}

TEST(Racks, ExtraTanksCamerasAndLimitedKinds)
{
    std::memset(g_dseg, 0, sizeof g_dseg);
    df::fuel_base = 3000;
    df::extra_tank_fuel = 1000;
    df::extra_tanks = 2;
    df::spare_lift = 100;
    for (int r = 0; r < 2; ++r) {
        df::rack_slots[r] = 1;
        df::rack_max_weight[r] = 100;
    }
    put_weapon(1, {5, 1, 20, 1, 3});   // extra tank
    put_weapon(2, {4, 2, 10, 5, 9});   // camera: ten photographs
    df::rack_weapon[0] = 1;
    df::rack_weapon[1] = 2;
    Mission_ResetState();
    EXPECT_EQ(df::rack_load[0], 1);
    EXPECT_EQ(df::fuel_capacity, 3000 + 1000);
    // Tank: 1 x 20 / 1 + 1000 / 4; camera: 100 in place of its own weight.
    EXPECT_EQ(df::payload_weight, 20 + 250 + 100);
    EXPECT_EQ(df::rack_load[1], 10);
    EXPECT_EQ(df::weapon_stock[2], 9 - 10 / 2);
    EXPECT_EQ(df::fuel, 2 * 1000 + 4000);
    EXPECT_EQ(df::rack_lift_figure, 133);   // (100 + 100) / 1.5

    // Kind 10 is capped by the plane's own limit, and its weight is the capped load's.
    std::memset(g_dseg, 0, sizeof g_dseg);
    df::spare_lift = 100;
    df::rack_slots[0] = 5;
    df::rack_max_weight[0] = 100;
    df::kind10_limit = 3;
    put_weapon(4, {10, 1, 2, 9, 9});
    df::rack_weapon[0] = 4;
    df::rack_weapon[1] = 7;
    put_weapon(7, {0, 1, 1, 0, 0});
    Mission_ResetState();
    EXPECT_EQ(df::rack_load[0], 3);
    EXPECT_EQ(df::payload_weight, 3 * 2 + 3 * 2 / 1);
}

// Loading and giving back what was not used leaves the stores as they were,
// also where the rack keeps less than the load it was offered: the commando
// kind stops at the plane's own limit, an extra tank rack carries one tank.
TEST(Racks, LoadingAndReturningKeepsTheStoresWhole)
{
    struct Case {
        const char* what;
        Weapon weapon;
        int slots, kind10_limit;
        int rack_keeps;
    };
    const Case cases[] = {
        {"commandos over the limit", {10, 1, 2, 9, 9}, 5, 3, 3},
        {"commandos of 2 units over the limit", {10, 2, 2, 9, 9}, 5, 4, 4},
        {"commandos under the limit", {10, 1, 2, 9, 2}, 5, 3, 2},
        {"extra tank on two slots", {5, 1, 20, 1, 3}, 2, 0, 1},
        {"extra tank on one slot", {5, 1, 20, 1, 3}, 1, 0, 1},
        {"cameras", {4, 2, 10, 5, 9}, 1, 0, 10},
        {"bombs", {1, 4, 10, 2, 5}, 2, 0, 16},
    };
    for (const Case& c : cases) {
        std::memset(g_dseg, 0, sizeof g_dseg);
        df::spare_lift = 100;
        df::kind10_limit = c.kind10_limit;
        put_weapon(3, c.weapon);
        put_weapon(7, {0, 1, 1, 0, 0});
        df::rack_weapon[0] = 3;
        df::rack_weapon[1] = 7;
        df::rack_slots[0] = c.slots;
        df::rack_max_weight[0] = 100;
        for (int round = 1; round <= 2; ++round) {
            Mission_ResetState();
            EXPECT_EQ(df::rack_load[0], c.rack_keeps) << c.what;
            EXPECT_EQ(df::weapon_stock[3] + df::rack_load[0] / c.weapon.units, c.weapon.stock) << c.what << " load " << round;
            Weapons_ReturnUnused();
            EXPECT_EQ(df::weapon_stock[3], c.weapon.stock) << c.what << " return " << round;
        }
    }
}

TEST(Racks, AWeaponNumberOutsideTheTablesLeavesTheRackEmpty)
{
    std::memset(g_dseg, 0, sizeof g_dseg);
    df::spare_lift = 100;
    for (const int w : {500, -3}) {
        df::rack_weapon[0] = w;
        df::rack_load[0] = 7;
        df::rack_weapon[1] = w;
        df::rack_load[1] = 0;
        Weapons_ReturnUnused();
        EXPECT_EQ(df::rack_load[0], 0) << w;
        df::rack_load[0] = 7;
        Mission_ResetState();
        EXPECT_EQ(df::rack_load[0], 0) << w;
        EXPECT_EQ(df::payload_weight, 0) << w;
    }
}

TEST(Racks, ReturningUnusedWeaponsAndAZeroUnitRecord)
{
    std::memset(g_dseg, 0, sizeof g_dseg);
    put_weapon(2, {1, 4, 10, 1, 5});
    df::rack_weapon[0] = 2;
    df::rack_load[0] = 9;
    df::rack_weapon[1] = 2;
    df::rack_load[1] = 0;
    Weapons_ReturnUnused();
    EXPECT_EQ(df::weapon_stock[2], 5 + 2);   // whole stock items only
    EXPECT_EQ(df::rack_load[0], 0);

    df::weapon_units[2] = 0;
    df::rack_load[0] = 1;
    const ExitResult r = capture_exit([] { Weapons_ReturnUnused(); });
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("Divide by zero in Weapons_ReturnUnused"), std::string::npos) << r.err;
}

// --- direction and speed tables ------------------------------------------------

TEST(DirectionTables, EveryEntryAgainstTheX87Formula)
{
    std::memset(g_dseg, 0, sizeof g_dseg);
    Player_BuildPlaneTables(0);
    // The reference: the float angle, trigonometry and product in extended precision.
    for (int i = 0; i < 32; ++i) {
        const long double a = static_cast<float>(i * 0.1963495375);
        EXPECT_EQ(df::dir_vx_table[i], int(-cosl(a) * 8)) << i;
        EXPECT_EQ(df::dir_vy_table[i], int(-sinl(a) * 5.2L)) << i;
        EXPECT_EQ(df::dir_dy16_table[i], int(-sinl(a) * 16)) << i;
        if (i != 16) {
            EXPECT_EQ(df::dir_dx16_table[i], int(-(cosl(a) * 16 + 0.5L))) << i;
        }
    }
    for (int k = 0; k < 16; ++k) {
        const long double b = static_cast<float>(k * 0.392699075);
        EXPECT_EQ(df::dir16_dx_table[k], int(-cosl(b) * 8)) << k;
        EXPECT_EQ(df::dir16_dy_table[k], int(-sinl(b) * 3)) << k;
    }
    // Facing right the float angle lies just past pi: 7, not 8; the 16-pixel
    // table's entry is set by hand.
    EXPECT_EQ(df::dir_vx_table[16], 7);
    EXPECT_EQ(df::dir_dx16_table[16], 16);
    EXPECT_EQ(df::dir_vx_table[0], -8);
    EXPECT_EQ(df::loop_index, 32);

    // Whole radians: 0, 0, 0, 1, 1, 1, 2, ... 5.
    Player_BuildPlaneTables(1);
    for (int k = 0; k < 16; ++k) {
        const long double b = static_cast<int>(k * 0.392699075);
        EXPECT_EQ(df::dir16_dx_table[k], int(-cosl(b) * 8)) << k;
    }
    EXPECT_EQ(df::coarse_angle, 5);

    df::dir16_dx_table[9] = 1234;
    Player_BuildHeliTables();
    EXPECT_EQ(df::dir16_dx_table[0], -8);
    // The single-precision angles k x 1.0471975 lie 2.9e-8, 5.8e-8 and 1.2e-7
    // past 60, 120 and 240 degrees, where cos(a) x 8 is exactly +-4, so those
    // entries round toward zero from just inside 4; 180, 300 and 360 degrees
    // fall just short (7, -3, -7). Worked out by hand from the float nearest
    // to each k x 1.047197533333333.
    const int heli_dx[7] = {-8, -3, 4, 7, 3, -3, -7};
    for (int k = 0; k <= 6; ++k) EXPECT_EQ(df::dir16_dx_table[k], heli_dx[k]) << k;
    EXPECT_FLOAT_EQ(df::direction_step, 6.2831850f);   // the last angle is left in its word
    EXPECT_EQ(df::dir16_dx_table[9], 1234);
    for (int k = 0; k <= 6; ++k) EXPECT_EQ(df::dir16_dy_table[k], -3);
}

TEST(DirectionTables, SpeedCapsFromTopSpeed)
{
    df::top_speed = 54;
    Player_BuildSpeedCaps();
    for (int k = 0; k < 10; ++k) EXPECT_EQ(float(df::speed_cap_table[k]), float(k * 54 / 10.8 + 1.0)) << k;
    EXPECT_EQ(float(df::speed_cap_table[9]), 46.0f);
}

// --- the briefing -------------------------------------------------------------

namespace {

class Briefing : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("RZ_VCLOCK", "1", 1);
        setenv("RZ_FAST", "1", 1);
        std::memset(g_dseg, 0, sizeof g_dseg);
        apply_image_texts(flow_image_texts());
        apply_image_texts(menu_loader_texts());
        apply_image_texts(mission_image_texts());
        write_menu_files(game);
        write_briefing_and_panel(game);
        write_scenery_file(game, {{0, 0, 0, 0, 0, 0, 0}, {1, 2, 3, 4, 5, 6, 2}, {9, 9, 9, 9, 9, 9, 2}});
    }
    void TearDown() override
    {
        host_shutdown();
        unsetenv("RZ_VCLOCK");
        unsetenv("RZ_FAST");
    }
    // Starts the host with a key script and reads the menu's lists and fonts.
    void start(const char* keys)
    {
        ASSERT_TRUE(host_init(game.path().c_str(), 1, false, false));
        host_input_reset(keys);
        Kbd_Install();
        Mem_AllocLoadBuffers();
        if (!g_MapBuf) Mem_AllocMapBuffers();
        if (!g_SpriteBank) Sprites_LoadSpx(df::sprite_bank_name);
        Fonts_Load();
        MainMenu_ReadGameFiles();
        df::briefed_mission = -1;
        // The map the records name is the one already in memory, and the
        // scenery's vehicle bank is loaded: the briefing reads no map file.
        df::map_name.set("FIELD");
        df::requested_map_name.set("FIELD");
        df::terrain_loaded = 2;
    }
    TempDir game;
};

}  // namespace

TEST_F(Briefing, ReadsTheRecordAndDecodesItsWords)
{
    MissionRecord m;
    m.map = "FIELD37";
    m.tileset = "RIVER.XXX";
    m.words[0] = 100;     // the last mission
    m.words[3] = 40;      // ground units' x base
    m.words[6] = 1002;    // escort: two vehicles must arrive
    m.words[8] = 100;     // scenery record 2, but no bombers: word 8 keeps 0, and the scenery is 1
    m.words[9] = 1003;    // three linked convoy vehicles
    m.words[10] = 6005;   // six ground units asked for
    m.words[14] = 0;
    m.words[24] = 0xAC;
    m.words[25] = 1;      // a storm
    m.words[29] = 3007;
    m.racks = {11, 12, 13, 14};
    write_mission_file(game, 0, {MissionRecord{}, m});
    start("3.0:1C");
    df::mission_number = 1;
    df::ambush_col = 12;   // an ambush point still pending from the last mission
    df::ambush_row = 30;
    Mission_LoadBriefing();

    EXPECT_EQ(df::ambush_col, 0);
    EXPECT_EQ(df::ambush_row, 0);
    EXPECT_EQ(df::briefing_text.get(), MissionRecord{}.briefing);
    EXPECT_EQ(std::string(df::requested_map_name), "FIELD");
    EXPECT_EQ(df::map_variant, 3);   // of two trailing digits the first stays the variant
    EXPECT_EQ(std::string(df::tileset_name), "RIVER.tlx");
    EXPECT_EQ(df::final_mission, 1);
    EXPECT_EQ(df::escort_mission, 1);
    EXPECT_EQ(df::convoy_lost, 2);
    EXPECT_EQ(df::mission_words[6], 0);
    EXPECT_EQ(df::mission_words[9], 3);
    EXPECT_EQ(df::convoy_linked, 1);
    EXPECT_EQ(df::convoy_count, 0);
    // Six units asked for, four places in the tables.
    EXPECT_EQ(df::ground_unit_count, 4);
    EXPECT_EQ(df::mission_words[10], 5);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(df::gunit_x[i], (40 + 8 * i) * 8);
        EXPECT_EQ(df::gunit_state[i], 3);
        EXPECT_EQ(df::gunit_armour[i], 100);
    }
    EXPECT_EQ(df::walker_ride_kind, 0xAC);
    EXPECT_EQ(df::walker_ride_convoy, 1);
    EXPECT_EQ(df::storm, 1);
    EXPECT_EQ(df::night_mission, 0);
    EXPECT_EQ(df::event_sfx_rarity, 3);
    EXPECT_EQ(df::mission_words[29], 7);
    EXPECT_EQ(df::word29_limit_a, 7);
    EXPECT_EQ(df::mission_words[8], 0);
    EXPECT_EQ(df::scenery_number, 1);
    EXPECT_EQ(df::scenery_loaded, 1);
    EXPECT_EQ(df::enemy_skill, 1);
    EXPECT_EQ(df::enemy_bomb_weapon, 5);
    EXPECT_EQ(df::terrain_letter, 2);
    EXPECT_EQ(df::mission_value, 2000);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(df::default_rack_weapons[i], 11 + i);
    EXPECT_EQ(df::briefed_mission, 1);
    EXPECT_EQ(df::mission_result, 0);

}

// The enemy airfield of a campaign mission: column word 26 (1..1999), row
// word 27, given in pixels when above 63. Other columns leave the last one.
TEST_F(Briefing, TheEnemyAirfieldComesFromWords26And27)
{
    struct Case {
        int w26, w27, col, row;
    };
    const Case cases[] = {{5, 30, 5, 30},    {5, 63, 5, 63},   {5, 64, 5, 4},
                          {1999, 100, 1999, 6}, {0, 30, -7, -7}, {2000, 30, -7, -7}};
    std::vector<MissionRecord> records;
    std::string keys;
    for (const Case& c : cases) {
        MissionRecord m;
        m.map = "FIELD";
        m.words[26] = uint16_t(c.w26);
        m.words[27] = uint16_t(c.w27);
        records.push_back(m);
        keys += (keys.empty() ? "" : ",") + std::to_string(3 + 4 * (records.size() - 1)) + ":1C";
    }
    write_mission_file(game, 0, records);
    start(keys.c_str());
    for (size_t k = 0; k < records.size(); ++k) {
        const Case& c = cases[k];
        df::enemy_pad_col = -7;
        df::enemy_pad_row = -7;
        df::mission_number = int(k);
        Mission_LoadBriefing();
        EXPECT_EQ(df::enemy_pad_col, c.col) << c.w26 << "," << c.w27;
        EXPECT_EQ(df::enemy_pad_row, c.row) << c.w26 << "," << c.w27;
    }
}

// A briefing without a night word still turns night once in 21 draws.
TEST_F(Briefing, SomeMissionsTurnNightByChance)
{
    MissionRecord m;
    m.map = "FIELD";
    write_mission_file(game, 0, {m});
    std::string keys;
    const int briefings = 80;
    for (int k = 0; k < briefings; ++k) keys += (k ? "," : "") + std::to_string(3 + 4 * k) + ":1C";
    start(keys.c_str());
    int nights = 0;
    for (int k = 0; k < briefings; ++k) {
        df::night_flag = 0;
        df::night_request = 0;
        df::storm = 0;
        df::rand_seed = uint32_t(k + 1);
        df::mission_number = 0;
        df::briefed_mission = -1;
        Mission_LoadBriefing();
        nights += df::night_flag;
    }
    EXPECT_GT(nights, 0);
    EXPECT_LT(nights, briefings / 4);
}

TEST_F(Briefing, AnEmptyTilesetKeepsTheLastOneAndResupplyCarriesTenths)
{
    MissionRecord m;
    m.map = "FIELD";
    write_mission_file(game, 0, {m, m});
    start("3.0:1C,7.0:1C");
    df::tileset_name.set("KEEP.tlx");
    df::weapon_count = 2;
    df::weapon_column_g[0] = 15;
    df::weapon_stock[0] = 40;
    df::weapon_stock[1] = 999;
    df::weapon_column_g[1] = 50;
    df::escort_mission = 1;   // left over from an escort mission before
    df::mission_number = 0;
    Mission_LoadBriefing();
    EXPECT_EQ(df::escort_mission, 0);   // decided afresh by every briefing
    EXPECT_EQ(std::string(df::tileset_name), "KEEP.tlx");
    EXPECT_EQ(df::weapon_stock[0], 41);
    EXPECT_EQ(df::resupply_tenths[0], 5);
    EXPECT_EQ(df::weapon_stock[1], 999);
    df::mission_number = 1;
    Mission_LoadBriefing();
    EXPECT_EQ(df::weapon_stock[0], 43);
    EXPECT_EQ(df::resupply_tenths[0], 0);
    EXPECT_EQ(df::weapon_stock[1], 999);
}

TEST_F(Briefing, TheNightFlagStaysForLaterMissions)
{
    MissionRecord night;
    night.map = "FIELD";
    night.words[25] = 2;
    MissionRecord plain;
    plain.map = "FIELD";
    write_mission_file(game, 0, {night, plain});
    start("3.0:1C,7.0:1C");
    df::mission_number = 0;
    Mission_LoadBriefing();
    EXPECT_EQ(df::night_flag, 1);
    df::mission_number = 1;
    Mission_LoadBriefing();
    EXPECT_EQ(df::night_flag, 1);   // never cleared during the run
    EXPECT_EQ(df::night_mission, 0);
}

namespace {

// Two missions of the map FIELD, each with a story screen: saving is offered
// at the second one's briefing.
const std::string k_tale = "Line one of the tale.\nLine two.\n";
void write_story_missions(const TempDir& game)
{
    MissionRecord m;
    m.map = "FIELD";
    m.story = "tale.txt";
    StoryFile story;
    story.text = k_tale;
    write_story_file(game, "TALE.TXT", story);
    write_mission_file(game, 0, {m, m});
}

bool saved_in_slot(const TempDir& game, int slot)
{
    char name[80];
    return SaveGame_FileName(slot, name, sizeof name) && file_exists(game / name);
}

}  // namespace

TEST_F(Briefing, AStoryScreenAllowsSavingWithAFunctionKey)
{
    write_story_missions(game);
    // Enter leaves the story; at the briefing F3 is held down, then Enter.
    start("2.5:1C,6.0:3Dp,6.5:1C");
    df::mission_number = 1;
    Mission_LoadBriefing();
    EXPECT_EQ(df::save_allowed, 1);
    EXPECT_EQ(df::story_text_x, 16);
    EXPECT_EQ(df::runway_search_row, 24);
    EXPECT_EQ(df::last_system_hit, 3);
    EXPECT_EQ(df::briefing_row, 32);
    EXPECT_EQ(df::text_work.get(), "\n" + k_tale);   // the numbers' line end comes first
    EXPECT_TRUE(saved_in_slot(game, 3));
}

// The campaign's first mission offers no saving, story screen or not.
TEST_F(Briefing, TheFirstMissionSavesNothing)
{
    write_story_missions(game);
    start("2.5:1C,6.0:3Dp,6.5:1C");
    df::mission_number = 0;
    Mission_LoadBriefing();
    EXPECT_EQ(df::save_allowed, 1);
    EXPECT_FALSE(saved_in_slot(game, 3));
}

// F10's slot has no file name: the briefing refuses it and waits for another
// key; F3 then saves to slot 3. (What the player sees: WholeGame.)
TEST_F(Briefing, TheSlotWithoutAFileNameIsRefusedAndAnotherKeySaves)
{
    write_story_missions(game);
    start("2.5:1C,6.0:44p,6.5:1C,7.0:44r,8.0:3Dp,8.5:1C");
    df::mission_number = 1;
    Mission_LoadBriefing();
    EXPECT_FALSE(file_exists(game / "SAVEGAM.SA:"));
    EXPECT_TRUE(saved_in_slot(game, 3));
}

TEST_F(Briefing, MissingFilesStopWithTheImagesMessages)
{
    start("");
    df::mission_number = 0;
    ExitResult r = capture_exit([] { Mission_LoadBriefing(); });
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("data\\M0 not there"), std::string::npos) << r.err;

    MissionRecord m;
    m.map = "FIELD";
    m.story = "gone.txt";
    write_mission_file(game, 0, {m});
    df::scenery_loaded = 1;   // scenery 1 is in memory: no scenery file is read
    r = capture_exit([] { Mission_LoadBriefing(); });
    EXPECT_NE(r.err.find("gone.txt not there"), std::string::npos) << r.err;

    m.story = "";
    write_mission_file(game, 0, {m});
    std::remove((game / "DATA/SC.DAT").c_str());
    df::scenery_loaded = 2;
    r = capture_exit([] { Mission_LoadBriefing(); });
    EXPECT_NE(r.err.find("Scenery not there"), std::string::npos) << r.err;
}

// --- the whole set-up on the synthetic game's map -------------------------------

TEST(MissionSetupOnTheMap, StartsOnTheRunwayWithTheTablesAndRacksReady)
{
    TempDir game;
    write_mission_game(game);
    ASSERT_TRUE(start_mission_in_process(game));

    // The runway of the synthetic map: row 49, columns 20..29, the hangar left of it.
    EXPECT_EQ(df::selected_plane, 1);
    EXPECT_EQ(df::base_right_x, 29 * 16);
    EXPECT_EQ(df::base_left_x, 19 * 16);
    EXPECT_EQ(df::view_y_offset, (63 - 49) * 16);
    EXPECT_EQ(df::carrier_base, 0);
    EXPECT_EQ(df::camera_x, 29 * 16 - 320);
    EXPECT_EQ(df::prev_camera_x, 29 * 16 - 320);
    EXPECT_EQ(df::camera_y, 832);
    EXPECT_EQ(df::camera_x_limit, 40 * 16);
    EXPECT_EQ(df::player_screen_x, 160);
    EXPECT_EQ(df::player_screen_y, 159 - df::gear_height - df::view_y_offset);
    EXPECT_EQ(df::throttle, 0);
    EXPECT_EQ(df::gear_down, 1);
    EXPECT_EQ(df::ground_state, 1);
    EXPECT_EQ(df::trigger_col, -1);
    EXPECT_EQ(df::stall_limit, 64);
    EXPECT_EQ(df::plane_chosen, 1);
    EXPECT_EQ(df::fire_engine_x, 29 * 16);
    EXPECT_EQ(df::locked_target, -1);
    EXPECT_EQ(df::dir_vx_table[16], 7);
    // The mission's tileset, backdrop and the racks loaded from the stock.
    EXPECT_NE(g_TilePtrs[1], nullptr);
    EXPECT_NE(g_ParallaxBuf, nullptr);
    EXPECT_EQ(std::string(df::map_name), "coast");
    EXPECT_EQ(df::map_variant, 7);
    EXPECT_EQ(df::rack_weapon[0], 0);
    EXPECT_GT(df::rack_load[0], 0);
    EXPECT_EQ(df::fuel, df::fuel_capacity + df::extra_tanks * 1000);
    stop_mission_in_process();
}

// In the aero contest both racks take the record's fourth weapon; a damaged
// record's number outside the weapon tables leaves them empty and the game
// goes on.
TEST(MissionSetupOnTheMap, AnAeroRecordsRackWeaponOutsideTheTablesLeavesTheRacksEmpty)
{
    for (const int w : {1, 59, 60, 3556, 60000}) {
        SCOPED_TRACE(w);
        TempDir game;
        MissionGame missions;
        for (MissionRecord& heat : missions.aero) {
            heat.racks[3] = uint16_t(w);
            heat.words[3] = 30;   // the row of the gates: the racks are loaded
        }
        write_mission_game(game, missions);
        ASSERT_TRUE(start_mission_in_process(game, 3));
        const bool valid = w < 60;
        if (w == 1) {
            EXPECT_GT(df::weapon_units[1], 0);
        }
        for (int r = 0; r < 2; ++r) {
            EXPECT_EQ(df::rack_load[r], valid ? int(df::weapon_units[w]) : 0) << r;
            if (valid) {
                EXPECT_EQ(df::rack_weapon[r], w) << r;
            }
        }
        stop_mission_in_process();
    }
}
