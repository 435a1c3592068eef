// SPDX-License-Identifier: GPL-2.0-or-later
// The menu screens' hit zones, the game files read at start and by the main
// menu, and the save games.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <ctime>
#include <string>
#include <vector>

#include "dseg_fields.h"
#include "exit_capture.h"
#include "files.h"
#include "flow_files.h"
#include "game_flow.h"
#include "host.h"
#include "level.h"
#include "menu_game.h"
#include "platform.h"
#include "temp_dir.h"
#include "video.h"

namespace {

std::string slot_text(const char* slot) { return std::string(slot); }

}  // namespace

// --- hit zones ----------------------------------------------------------------

TEST(Zones, FirstContainingZoneWinsWithBothCornersInclusive)
{
    Zone_Clear();
    Zone_Add(3, 10, 10, 20, 20);
    Zone_Add(7, 15, 15, 40, 40);   // overlaps the first
    Zone_Add(9, 0, 100, 319, 100); // a one-line zone
    struct Case { int x, y, id; };
    // (15, 15) lies in zones 3 and 7, and 3 wins because it was added first; (21, 21) is just past
    // 3's corner, so 7 answers. (41, 40) misses 7 by one column and (160, 101) misses the one-line
    // zone by one row; 0 stands for no zone.
    const Case cases[] = {{10, 10, 3}, {20, 20, 3}, {15, 15, 3}, {21, 21, 7}, {40, 40, 7}, {41, 40, 0},
                          {9, 10, 0},  {0, 100, 9}, {319, 100, 9}, {160, 101, 0}, {-1, -1, 0}};
    for (const Case& c : cases) EXPECT_EQ(Zone_HitTest(c.x, c.y), c.id) << c.x << "," << c.y;
    Zone_Clear();
    EXPECT_EQ(Zone_HitTest(15, 15), 0);
}

TEST(Zones, SixtyFourZonesFitAndTheNextOneStopsTheGame)
{
    Zone_Clear();
    for (int i = 0; i < 64; ++i) Zone_Add(i + 1, i, 0, i, 0);
    EXPECT_EQ(Zone_HitTest(63, 0), 64);
    // 64 zones of five 4-byte values, the id and four coordinates, take 320 * 4 = 1280 bytes, so
    // index 1280 is the first byte behind the table.
    const uint8_t after = df::zone_table.ptr()[320 * 4];

    std::vector<ImageText> texts = flow_image_texts();
    apply_image_texts(texts);
    const ExitResult r = capture_exit([] { Zone_Add(65, 0, 0, 1, 1); });
    EXPECT_EQ(r.status, 7);
    EXPECT_NE(r.err.find("Zone table: no room"), std::string::npos) << r.err;
    EXPECT_EQ(df::zone_table.ptr()[320 * 4], after);  // nothing written past the table
}

// --- game files -------------------------------------------------------------------

class FlowFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The clear comes before the texts, and fields that the texts do not fill start each test
        // at zero. Later checks lean on this: such a field found non-zero was set by the test or
        // by the code under test.
        std::memset(g_dseg, 0, sizeof g_dseg);
        apply_image_texts(flow_image_texts());
        apply_image_texts(menu_loader_texts());
    }
    void TearDown() override { host_shutdown(); }
    // Puts the game in the state that the loaders need: the files are written first, then the host
    // is opened on that folder, then the buffers are allocated. Field values that a test plants go
    // in after this call and before the loader under test.
    void start(const FlowGame& g = FlowGame())
    {
        write_menu_files(game, g);
        ASSERT_TRUE(host_init(game.path().c_str(), 3, false, false));
        Mem_AllocLoadBuffers();
        if (!g_MapBuf) Mem_AllocMapBuffers();
        // The game's main routine loads the sprite bank; the start-up's own
        // load then only reads the colour file.
        if (!g_SpriteBank) Sprites_LoadSpx(df::sprite_bank_name);
    }
    TempDir game;
};

TEST_F(FlowFiles, MenuReadsThePlaneWeaponAndMessageLists)
{
    start();
    MainMenu_ReadGameFiles();

    EXPECT_EQ(df::plane_count, 2);
    EXPECT_EQ(slot_text(df::plane_names[0]), "Harrier");
    EXPECT_EQ(slot_text(df::plane_names[1]), "Tornado");
    EXPECT_EQ(slot_text(df::plane_names[2]), "HOME");
    // Name slots count from 0 but wear entries from 1. HOME stands in slot 2, so home_plane is 2
    // and wear entry 3 gets the 9999, while entry 2, belonging to Tornado, stays 0. The marker is
    // not counted among the planes: plane_count is 2.
    EXPECT_EQ(df::home_plane, 2);
    EXPECT_EQ(df::plane_wear[3], 9999);   // the marked slot's plane never wears out
    EXPECT_EQ(df::plane_wear[2], 0);

    // Count 0: two records.
    EXPECT_EQ(df::weapon_count, 0);
    const FlowGame g;
    for (int f = 0; f < 2; ++f) {
        const FlowWeapon& w = g.weapons[size_t(f)];
        EXPECT_EQ(slot_text(df::weapon_names[f]), w.name);
        for (int i = 0; i < 6; ++i) EXPECT_EQ(df::weapon_numbers[6 * f + i], w.columns[i]);
        EXPECT_EQ(df::weapon_blast_w[f], w.singles[0]);
        EXPECT_EQ(df::weapon_blast_h[f], w.singles[1]);
        EXPECT_EQ(df::weapon_burn[f], w.singles[2]);
        EXPECT_EQ(df::weapon_icon[f], w.singles[3]);
        EXPECT_EQ(df::weapon_units[f], w.singles[4]);
        EXPECT_EQ(df::weapon_weight[f], w.singles[5]);
        EXPECT_EQ(df::weapon_per_slot[f], w.singles[6]);
        EXPECT_EQ(slot_text(df::weapon_descriptions[f]), w.description);
        EXPECT_EQ(df::weapon_stock[f], w.stock);
        EXPECT_EQ(df::weapon_column_g[f], w.last);
    }
    for (size_t k = 0; k < g.messages.size(); ++k)
        EXPECT_EQ(slot_text(df::message_texts[int64_t(k)]), g.messages[k]);

    EXPECT_EQ(df::plane_wear_limit[1], 5);
    EXPECT_EQ(df::plane_wear_limit[60], g.wear_limits[59]);
    EXPECT_EQ(slot_text(df::damage_texts[3]), "Damage 3\n");  // the line end stays
    EXPECT_EQ(df::lives, 7);
}

TEST_F(FlowFiles, WeaponCountBelowMinusOneReadsNoRecord)
{
    FlowGame g;
    // Records run from 0 to the count plus one, so a count of 0 gives two, 70 gives 72 and -2
    // gives none.
    g.weapon_count = -2;
    start(g);
    df::weapon_names.slot(0)[0] = 'Q';
    df::weapon_names.slot(0)[1] = 0;
    MainMenu_ReadGameFiles();
    EXPECT_EQ(df::weapon_count, -2);
    EXPECT_EQ(slot_text(df::weapon_names[0]), "Q");
}

TEST_F(FlowFiles, FlightTablesAndTheTablesBuiltFromThem)
{
    start();
    // Must be set before the read, because speed_cap_table is built from it there: entry 0 is 1
    // and entry 9 is 9 * 54 / 10.8 + 1 = 46.
    df::top_speed = 54;
    MainMenu_ReadGameFiles();
    const FlowGame g;
    // The list: values from entry 0; a 35 stores 0 and jumps to the next ten.
    for (int i = 0; i < 12; ++i) EXPECT_EQ(int(df::flash_colour_cycle[1 + i]), 200 + i);
    // List entry n lands in slot n + 1. The 35 is value 12, so slot 13 becomes 0 and the next
    // value, number 13, goes to entry 20, which is slot 21; slots 14 to 20 are passed over.
    EXPECT_EQ(int(df::flash_colour_cycle[1 + 12]), 0);
    for (int i = 13; i < 30; ++i) EXPECT_EQ(int(df::flash_colour_cycle[1 + 20 + (i - 13)]), 200 + i);
    // The words after the list, across the end of the big-endian part.
    int w = 0x300;
    // The file holds this table column by column: 0x300 goes to index 0, 0x301 to index 3 and
    // 0x303 to index 1. w keeps counting through the next tables, so one word lost or read twice
    // shifts the values after it.
    for (int b = 0; b < 3; ++b)
        for (int k = 0; k < 3; ++k) EXPECT_EQ(df::dir8_table[3 * k + b], w++);
    // The pairs are stored apart in the file: 26 first halves from 0x309 for the even indexes,
    // then 26 second halves from 0x323 for the odd ones.
    for (int i = 0; i < 26; ++i) EXPECT_EQ(df::flight_pairs[2 * i], w++) << i;
    for (int i = 0; i < 26; ++i) EXPECT_EQ(df::flight_pairs[2 * i + 1], w++) << i;
    for (int i = 0; i < 16; ++i) EXPECT_EQ(df::proj_sprite_base[i], w++);
    const int32_t six[6] = {54, 55, 175, 176, 177, 69};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(df::flight_six[i], six[i]);

    // Directions: 16 steps of pi/8 from facing left.
    for (int n = 0; n < 16; ++n) {
        const float a = static_cast<float>(n * 0.39269908125);
        const int c8 = n == 0 ? -8 : static_cast<int>(-std::cos(double(a)) * 8);
        EXPECT_EQ(df::dir_cos8[n], c8) << n;
        EXPECT_EQ(df::dir_sin6[n], static_cast<int>(-std::sin(double(a)) * 6)) << n;
        // The doubling comes after the truncation: direction 8 gives 2 * 7 = 14, where truncating
        // the doubled cosine would give 15.
        EXPECT_EQ(df::dir_dx2_table[n], 2 * c8);
        EXPECT_EQ(df::dir_dy2_pairs[2 * n + 1], 3);
    }
    // The step rounded to single precision falls just short of pi/8, and the
    // truncation turns facing right into 7 rather than 8.
    EXPECT_EQ(df::dir_cos8[8], 7);
    EXPECT_EQ(df::dir_sin6[4], -5);
    EXPECT_FLOAT_EQ(df::speed_cap_table[0], 1.0f);
    EXPECT_FLOAT_EQ(df::speed_cap_table[9], static_cast<float>(9 * 54 / 10.8 + 1));

    // Headings: mirrored sprites for the other half-turn, the variants.
    const int32_t m = 0x8000;
    // Columns are heading, first entry and second entry; m marks a mirrored sprite. In the first
    // entry the sampled rows climb from sprite 1 to 9 over headings 0 to 8 and come back mirrored
    // from 8 to 1 over 9 to 16; 17 to 24 end at sprite 17, and 25 to 31 come back from 16 to 10.
    // From 33 to 41 it is the heading + 13.
    const int32_t want[][3] = {{0, 1, 18},       {8, 9, 9},          {9, m + 8, m + 8},
                               {16, m + 1, m + 18}, {17, 10, m + 21}, {24, 17, 17},
                               {25, m + 16, m + 16}, {30, m + 11, 22}, {31, m + 10, 21},
                               {33, 46, 46},     {34, 47, 33},       {41, 54, 54}};
    for (const auto& e : want) {
        EXPECT_EQ(df::plane_sprite_table[2 * e[0]], e[1]) << e[0];
        EXPECT_EQ(df::plane_sprite_table[2 * e[0] + 1], e[2]) << e[0];
    }
}

TEST_F(FlowFiles, EachMissingMenuFileStopsWithTheImagesMessage)
{
    struct Case { const char* file; const char* message; };
    const Case cases[] = {
        {"DATA/PL.TXT", "data\\pl.txt is missing"},
        {"DATA/WEAPONS.LST", "Weapon list is bad"},
        {"DATA/MSGS.TXT", "Messages is bad"},
        {"DATA/W.BN", "Wear is missing"},
        {"DATA/DAMAGE.TXT", "Damage texts is bad"},
        {"DATA/FLIGHT.TAB", "data\\flight.tab not found"},
    };
    start();
    for (const Case& c : cases) {
        // Puts back the file that the previous pass removed, so exactly one is missing and the
        // message can only come from that one.
        write_flow_files(game);
        std::remove((game / c.file).c_str());
        const ExitResult r = capture_exit([] { MainMenu_ReadGameFiles(); });
        EXPECT_EQ(r.status, 1) << c.file;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.file << ": " << r.err;
    }
}

TEST_F(FlowFiles, ShortListsKeepWhatTheyDoNotReach)
{
    FlowGame g;
    g.plane_count = 5;   // more names announced than the file holds
    g.wear_limits.resize(10);
    g.flight_tables = {7};  // no end mark: the list runs into the rest of the buffer
    start(g);
    df::plane_wear_limit[20] = 77;
    MainMenu_ReadGameFiles();
    EXPECT_EQ(slot_text(df::plane_names[2]), "HOME");
    EXPECT_EQ(slot_text(df::plane_names[3]), "");
    EXPECT_EQ(df::plane_wear_limit[20], 77);
    EXPECT_EQ(int(df::flash_colour_cycle[1]), 7);
}

TEST_F(FlowFiles, ListsLongerThanTheirTablesStopAtTheTablesEnd)
{
    // Each list one row longer than its table; the field after the table
    // holds a canary that must survive.
    struct Case {
        const char* list;
        void (*grow)(FlowGame&);
        uint8_t* after;                      // first byte past the table
        // The canary alone would also survive a reader that stopped too early, so the table's last
        // row must hold its value as well.
        bool (*last_row_read)();
    };
    const Case cases[] = {
        {"messages",
         [](FlowGame& g) {
             g.messages.clear();
             for (int k = 0; k < 102; ++k) g.messages.push_back("m" + std::to_string(k));
         },
         df::new_game_words_50104.ptr(), [] { return slot_text(df::message_texts[100]) == "m100"; }},
        {"planes",
         [](FlowGame& g) {
             g.plane_names.clear();
             for (int w = 0; w < 60; ++w) g.plane_names.push_back("P" + std::to_string(w));
             g.plane_names.push_back("HOME");  // the 61st name would mark plane 61
             g.plane_count = 60;
         },
         dseg_at(df::plane_names.offset_of(60), 4), [] { return slot_text(df::plane_names[59]) == "P59"; }},
        {"weapons",
         [](FlowGame& g) {
             g.weapons.resize(72, g.weapons.at(0));
             g.weapons[70].name = "W70";
             g.weapon_count = 70;  // records 0..71
         },
         dseg_at(df::hud_message_texts.offset, 4), [] { return slot_text(df::weapon_names[70]) == "W70"; }},
        {"flight list",
         [](FlowGame& g) {
             g.flight_tables.assign(86, 0x123);
             // 0xFFFF ends a list of 86 values, one more than slots 1 to 85 take. The surplus
             // value must still be read past: dir8_table[0] equal to 0x300 shows that the words
             // behind the mark stayed in step.
             g.flight_tables.push_back(0xFFFF);
             for (uint16_t i = 0; i < 9 + 52 + 16 + 6; ++i) g.flight_tables.push_back(uint16_t(0x300 + i));
         },
         df::plane_flown.ptr(),
         [] { return df::flash_colour_cycle[85] == 0x123u && df::dir8_table[0] == 0x300; }},
    };
    for (const Case& c : cases) {
        FlowGame g;
        c.grow(g);
        start(g);
        std::memset(c.after, 0xA5, 4);
        MainMenu_ReadGameFiles();
        EXPECT_TRUE(c.last_row_read()) << c.list;
        for (int i = 0; i < 4; ++i) EXPECT_EQ(c.after[i], 0xA5) << c.list;
        host_shutdown();
    }
}

TEST_F(FlowFiles, StartUpReadsTheGameDataFileAndTheStartUpTable)
{
    start();
    Game_LoadStartupData();
    // The numbers in file order, with k as the reading position; the order of the loops is
    // therefore the layout of the file. Paired tables alternate: n[0] is climb_left[0], n[1]
    // climb_right[0], n[2] climb_left[1].
    const std::vector<int32_t> n = flow_game_data_numbers();
    size_t k = 0;
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(df::climb_left[i], n[k++]);
        EXPECT_EQ(df::climb_right[i], n[k++]);
    }
    for (int i = 0; i < 18; ++i) {
        EXPECT_EQ(df::heli_gun_dx[i], n[k++]);
        EXPECT_EQ(df::heli_gun_dy[i], n[k++]);
    }
    for (int i = 0; i < 6; ++i) EXPECT_EQ(df::game_data_six[i], n[k++]);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(df::heat_counts[i], n[k++]);
    for (int i = 1; i <= 27; ++i) EXPECT_EQ(df::game_data_27[i], n[k++]);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(df::game_data_four[i], n[k++]);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(df::game_data_pairs_d[i], n[k++]);
        EXPECT_EQ(df::game_data_pairs_c[i], n[k++]);
    }
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(df::pilot_sprites[i], n[k++]);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(df::sway_sprites[i], n[k++]);
    EXPECT_EQ(df::pilot_sprites[28], 74);
    EXPECT_EQ(df::pilot_sprites[29], 74);
    EXPECT_EQ(df::pilot_sprites[7], 53);
    // Steps over 26 numbers that are not compared here. What follows is seven pairs whose second
    // halves fill game_data_seven_b, at n[k + 1], n[k + 3] and so on up to n[k + 13].
    k += 10 + 16;
    for (int i = 0; i < 7; ++i) EXPECT_EQ(df::game_data_seven_b[i], n[k + 2 * i + 1]);
    EXPECT_EQ(std::string(df::record_line_a.slot(0), 15), "Record 0 line o");
    EXPECT_EQ(slot_text(df::record_line_b[6]), "Record line two\n");
    EXPECT_EQ(df::record_numbers[6], 506);
    EXPECT_EQ(std::string(df::caption_a), "CAPTION A");

    // Start-up table: 16 triplets, one word skipped, 8, 10, 16, 7.
    EXPECT_EQ(df::startup_pairs[0], 0x100);
    EXPECT_EQ(df::startup_pairs[1], 0x101);
    // Words 0 and 1 of a triplet go to startup_pairs and word 2 to startup_thirds, so the 16th
    // triplet ends at 3 * 15 + 2 = 47. Word 48 is skipped; then 8 words start at 49, 10 at 57, 16
    // at 67 and 7 at 83, the last at 89.
    EXPECT_EQ(df::startup_thirds[0], 0x102);
    EXPECT_EQ(df::startup_thirds[15], 0x100 + 47);
    EXPECT_EQ(df::promotion_missions[0], 0x100 + 49);
    EXPECT_EQ(df::bonus_sprites[0], 0x100 + 57);
    EXPECT_EQ(df::bonus_sprites[1], 208);   // overwritten by the fixed values
    EXPECT_EQ(df::bonus_sprites[12], 508);
    EXPECT_EQ(df::kill_icon_values[6], 0x100 + 89);
    EXPECT_EQ(df::heading_table_b[10], -1);
    EXPECT_EQ(g_MiscDataSize, 660);
    EXPECT_EQ(g_MiscZDataSize, 900);
}

TEST_F(FlowFiles, AShortGameDataFileLeavesTheDefaults)
{
    FlowGame g;
    // The x stops the number scan after three values, so climb_right[1], the fourth, keeps the
    // zero from SetUp.
    g.game_data = "1 2 3\nx";
    start(g);
    // Planted to show that this field stays as it was. The non-zero values checked below, such as
    // 18 and 407, are there after the load although the file ends long before them.
    df::heat_counts[2] = 99;
    Game_LoadStartupData();
    EXPECT_EQ(df::climb_left[0], 1);
    EXPECT_EQ(df::climb_right[0], 2);
    EXPECT_EQ(df::climb_left[1], 3);
    EXPECT_EQ(df::climb_right[1], 0);
    EXPECT_EQ(df::heat_counts[2], 99);
    EXPECT_EQ(df::game_data_four[3], 18);
    EXPECT_EQ(df::game_data_pairs_d[3], 407);
    EXPECT_EQ(df::pilot_sprites[1], 396);
    EXPECT_EQ(df::game_data_five_d[3], 14);
    EXPECT_EQ(df::game_data_eleven[10], 10);
}

TEST_F(FlowFiles, MissingStartUpFilesStop)
{
    start();
    std::remove((game / "DATA/GAME.DAT").c_str());
    ExitResult r = capture_exit([] { Game_LoadStartupData(); });
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("Game data missing"), std::string::npos) << r.err;
    write_flow_files(game);
    std::remove((game / "DATA/START.TAB").c_str());
    r = capture_exit([] { Game_LoadStartupData(); });
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("data\\start.tab not found"), std::string::npos) << r.err;
}

// --- save games -----------------------------------------------------------------------

namespace {

void fill_campaign()
{
    df::lives = 0x1207;               // only the low byte is saved
    df::mission_number = 12;
    df::kill_count = 300;
    df::thermal_calls = 1;
    df::extinguishers = 2;
    df::ammo_upgrade = 3;
    df::ejection_seat = 1;
    df::save_byte_67344 = 4;
    df::armour_upgrade = 5;
    df::gun_power = 6;
    df::gun_accuracy_bonus = 7;
    df::big_bonus_threshold = 500000;
    df::bonus_threshold = 22000;
    df::bonus_step = 12000;
    df::player_scores[0] = 123456;
    for (int n = 1; n <= 71; ++n) df::plane_wear[n] = n;
    df::plane_wear[3] = 9999;
    for (int k = 0; k < 71; ++k) df::weapon_stock[k] = 100 + k;
    // 70000 exceeds the 16 bits kept for a stock figure and loads as 70000 - 65536 = 4464.
    df::weapon_stock[5] = 70000;
}

// Stands for the state before a load: run after a save and before load_slot, it wipes the saved
// figures, so those found afterwards come from the file. The upgrades are not reset here.
void new_game_values()
{
    df::lives = 7;
    df::mission_number = 0;
    df::kill_count = 0;
    df::big_bonus_threshold = 250000;
    df::bonus_threshold = 10000;
    df::bonus_step = 12000;
    df::player_scores[0] = 0;
    for (int n = 1; n <= 71; ++n) df::plane_wear[n] = 0;
    for (int k = 0; k < 71; ++k) df::weapon_stock[k] = 0;
}

// True says that the file could be opened, not that it was complete; a short file returns true
// too. The handle is opened and closed here, and SaveGame_Read is handed it in between.
bool load_slot(const TempDir& game, const char* file)
{
    FILE* f = std::fopen((game / file).c_str(), "rb");
    if (!f) return false;
    SaveGame_Read(f);
    std::fclose(f);
    return true;
}

}  // namespace

TEST_F(FlowFiles, ASaveWrittenByOneProcessLoadsInAnother)
{
    start();
    const ExitResult w = capture_exit([] {
        fill_campaign();
        std::exit(SaveGame_Write(3) ? 0 : 9);
    });
    ASSERT_EQ(w.status, 0) << w.err;
    const std::vector<uint8_t> bytes = read_file(game / "SAVEGAM.SA3");
    // 11 single bytes, three 4-byte counters, the 4-byte score from byte 23, then 71 wear and 71
    // stock figures of two bytes: 11 + 12 + 4 + 142 + 142 = 311.
    ASSERT_EQ(bytes.size(), 311u);
    EXPECT_EQ(bytes[0], 0x07);
    EXPECT_EQ(bytes[1], 0x0C);
    EXPECT_EQ(bytes[2], 300 & 0xFF);
    EXPECT_EQ(bytes[23] | bytes[24] << 8 | bytes[25] << 16 | bytes[26] << 24, 123456);
    EXPECT_FALSE(file_exists(game / "SAVEGAM.SA3.tmp"));

    new_game_values();
    ASSERT_TRUE(load_slot(game, "SAVEGAM.SA3"));
    EXPECT_EQ(df::lives, 7);
    EXPECT_EQ(df::mission_number, 12);
    EXPECT_EQ(df::kill_count, 300 & 0xFF);
    EXPECT_EQ(df::armour_upgrade, 5);
    EXPECT_EQ(df::gun_accuracy_bonus, 7);
    EXPECT_EQ(df::big_bonus_threshold, 500000);
    EXPECT_EQ(df::bonus_threshold, 22000);
    EXPECT_EQ(df::player_scores[0], 123456);
    EXPECT_EQ(df::plane_wear[3], 9999);
    EXPECT_EQ(df::plane_wear[71], 71);
    EXPECT_EQ(df::weapon_stock[70], 170);
    EXPECT_EQ(df::weapon_stock[5], 70000 & 0xFFFF);  // only 16 bits travel
}

TEST_F(FlowFiles, TheLastSlotIsRefusedAndTheGameGoesOn)
{
    start();
    char name[80];
    // The last character is the slot added to '0', and the character after '9' is ':'. The name is
    // filled in even when the slot is refused.
    EXPECT_FALSE(SaveGame_FileName(10, name, sizeof name));
    EXPECT_STREQ(name, "SAVEGAM.SA:");
    EXPECT_TRUE(SaveGame_FileName(9, name, sizeof name));
    EXPECT_STREQ(name, "SAVEGAM.SA9");
    fill_campaign();
    // Called directly, without capture_exit: a refusal must return false, and an exit here would
    // end the test program.
    EXPECT_FALSE(SaveGame_Write(10));
    EXPECT_FALSE(file_exists(game / "SAVEGAM.SA:"));
}

TEST_F(FlowFiles, SavingTwiceOverOneSlotReplacesTheOldFileWhole)
{
    start();
    game.write("SAVEGAM.SA1", std::vector<uint8_t>(311, 0xEE));
    fill_campaign();
    // A slot used before, then the same slot again a mission later: each save
    // must land over the previous one.
    for (int mission : {12, 13}) {
        df::mission_number = mission;
        const ExitResult w = capture_exit([] { std::exit(SaveGame_Write(1) ? 0 : 9); });
        ASSERT_EQ(w.status, 0) << w.err;
        const std::vector<uint8_t> bytes = read_file(game / "SAVEGAM.SA1");
        ASSERT_EQ(bytes.size(), 311u);
        EXPECT_EQ(bytes[1], mission);
        EXPECT_EQ(bytes[0], 0x07);
        EXPECT_FALSE(file_exists(game / "SAVEGAM.SA1.tmp"));
    }
}

TEST_F(FlowFiles, ASaveWritesThroughALinkAndClearsLeftoversOfKilledSaves)
{
#ifdef _WIN32
    GTEST_SKIP() << "no symbolic links for a test program on Windows (nor under Wine)";
#endif
    start();
    // The leftover belongs to slot 2 while the save below goes to slot 3, so the clean-up must
    // reach beyond the slot being written.
    game.write("SAVEGAM.SA2.tmp", std::vector<uint8_t>(100, 1));  // a save killed mid-write
    game.write("Saves/real.sav", std::vector<uint8_t>(311, 0xEE));
    std::filesystem::create_symlink("Saves/real.sav", game / "SAVEGAM.SA3");
    fill_campaign();
    ASSERT_TRUE(SaveGame_Write(3));
    // Moving a finished temporary file onto the link's own name would turn SAVEGAM.SA3 into a
    // plain file and leave real.sav with its old 0xEE bytes.
    EXPECT_TRUE(std::filesystem::is_symlink(game / "SAVEGAM.SA3"));
    const std::vector<uint8_t> bytes = read_file(game / "Saves/real.sav");
    ASSERT_EQ(bytes.size(), 311u);
    EXPECT_EQ(bytes[1], 12);
    EXPECT_FALSE(file_exists(game / "SAVEGAM.SA2.tmp"));
    EXPECT_FALSE(file_exists(game / "Saves/real.sav.tmp"));
}

TEST_F(FlowFiles, ACampaignWithNoLivesLeftIsNotSaved)
{
    start();
    fill_campaign();
    df::lives = 0x100;  // the low byte, all that is saved, is 0
    EXPECT_FALSE(SaveGame_Write(4));
    EXPECT_FALSE(file_exists(game / "SAVEGAM.SA4"));
}

TEST_F(FlowFiles, AShortSaveLeavesTheUnreadFieldsAtTheirNewGameValues)
{
    start();
    fill_campaign();
    ASSERT_TRUE(SaveGame_Write(2));
    std::vector<uint8_t> bytes = read_file(game / "SAVEGAM.SA2");
    // 11 + 12 + 2 = 25. The score's four bytes start at 23, so only its low half is left; the
    // score must stay 0 and not become 57920, the value of those two bytes.
    bytes.resize(25);   // the bytes, three counters and half of the score
    game.write("SAVEGAM.SA2", bytes);
    new_game_values();
    ASSERT_TRUE(load_slot(game, "SAVEGAM.SA2"));
    EXPECT_EQ(df::mission_number, 12);
    EXPECT_EQ(df::bonus_step, 12000);
    EXPECT_EQ(df::player_scores[0], 0);
    EXPECT_EQ(df::plane_wear[3], 0);
}

// --- RZ.CFG, RZ_SEED and RZ_MISSION -------------------------------------------------

TEST_F(FlowFiles, TheConfigurationIsReadOverTheImageUpTo72Bytes)
{
    start();
    struct Case { size_t size; size_t read; };
    // 60 bytes leave the last 12 at 0xAB, 80 bytes are cut at 72, and an empty file is accepted
    // and changes nothing.
    const Case cases[] = {{60, 60}, {72, 72}, {80, 72}, {0, 0}};
    for (const Case& c : cases) {
        std::vector<uint8_t> file(c.size);
        for (size_t i = 0; i < c.size; ++i) file[i] = static_cast<uint8_t>(i + 1);
        game.write("RZ.CFG", file);
        std::memset(df::config_image.ptr(), 0xAB, 72);
        df::effects_on = 0x1234;   // right after the area
        read_config_file();
        for (size_t i = 0; i < 72; ++i)
            ASSERT_EQ(df::config_image.ptr()[i], i < c.read ? uint8_t(i + 1) : 0xAB) << c.size << " byte " << i;
        EXPECT_EQ(df::effects_on, 0x1234);
    }
    std::remove((game / "RZ.CFG").c_str());
    const ExitResult r = capture_exit([] { read_config_file(); });
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("Cannot find RZ.CFG - run the set-up program first"), std::string::npos) << r.err;
}

TEST(StartOptions, SeedFromRzSeed)
{
    struct Case { const char* value; uint32_t seed; };
    // The prefix chooses the base: 0x is hexadecimal and a leading 0 octal, so 010 is 8. The last
    // value is the largest that 32 bits hold.
    const Case cases[] = {{"0x10", 16}, {"010", 8}, {"12345", 12345}, {"4294967295", 4294967295u}};
    for (const Case& c : cases) {
        setenv("RZ_SEED", c.value, 1);
        MainMenu_SeedRandom();
        EXPECT_EQ(df::rand_seed.get(), c.seed) << c.value;
    }
    // Empty: the clock.
    setenv("RZ_SEED", "", 1);
    const uint32_t before = static_cast<uint32_t>(std::time(nullptr));
    MainMenu_SeedRandom();
    EXPECT_GE(df::rand_seed.get(), before);
    EXPECT_LE(df::rand_seed.get(), before + 2);
    unsetenv("RZ_SEED");
}

namespace {

// The mission file: a 320-byte head, then 450-byte records beginning with
// the map name and the tileset name (20 bytes each).
std::vector<uint8_t> mission_file(const std::vector<std::pair<std::string, std::string>>& maps)
{
    // Filled with blanks, so a name is followed by spaces and not by a terminator. Record 3, for
    // example, has its map name at 320 + 3 * 450 = 1670 and its tileset at 1690.
    std::vector<uint8_t> out(320 + 450 * maps.size(), ' ');
    for (size_t j = 0; j < maps.size(); ++j) {
        std::memcpy(out.data() + 320 + 450 * j, maps[j].first.data(), maps[j].first.size());
        std::memcpy(out.data() + 340 + 450 * j, maps[j].second.data(), maps[j].second.size());
    }
    return out;
}

}  // namespace

TEST_F(FlowFiles, StartMissionTakesTheMapOfTheNearestRecordThatNamesOne)
{
    start();
    // Missions number the records from 0. Record 5 is blank, and the search goes back to record 3,
    // not ahead to record 6 although that is closer.
    game.write("DATA/M0", mission_file({{"FIRST", "T1.TLX"}, {"", ""}, {"", ""}, {"ABC12", "DESERT.TLX"},
                                        {"", ""}, {"", ""}, {"OWN7", "OWN.TLX"}}));
    setenv("RZ_MISSION", "5", 1);
    df::game_mode = 0;
    df::menu_choice = 11;
    df::map_name.set("OLD");
    MainMenu_ApplyStartMission();
    EXPECT_EQ(df::mission_number, 5);
    EXPECT_EQ(std::string(df::map_name), "ABC");
    EXPECT_EQ(df::map_variant, 1);   // two digits taken off, the first one stays
    EXPECT_EQ(std::string(df::tileset_name), "DESERT.tlx");

    // A mission that names its own map changes nothing else.
    setenv("RZ_MISSION", "6", 1);
    df::map_name.set("OLD");
    MainMenu_ApplyStartMission();
    EXPECT_EQ(df::mission_number, 6);
    EXPECT_EQ(std::string(df::map_name), "OLD");

    // Ignored outside a new campaign.
    df::menu_choice = 12;
    df::mission_number = 0;
    MainMenu_ApplyStartMission();
    EXPECT_EQ(df::mission_number, 0);
    unsetenv("RZ_MISSION");
}

TEST_F(FlowFiles, ScanFormatsOtherThanOneIntegerAreRefused)
{
    start();
    struct Case { const char* format; bool ok; };
    // Blanks around the conversion and an l size are accepted; a second conversion, another type
    // or a literal character is not.
    const Case cases[] = {{"%d", true}, {" %ld\n", true}, {"%s", false}, {"%d%d", false}, {"x%d", false}};
    for (const Case& c : cases) {
        df::int_scan_format.set(c.format);
        const ExitResult r = capture_exit([] {
            Game_LoadStartupData();
            std::exit(0);
        });
        EXPECT_EQ(r.status, c.ok ? 0 : 1) << c.format << ": " << r.err;
        if (!c.ok) {
            // Compares the whole error output, so the format must be printed as plain text: %d%d
            // appears literally and is not itself expanded.
            EXPECT_EQ(r.err, std::string(c.format) + ": scan format not understood\n");
        }
    }
}
