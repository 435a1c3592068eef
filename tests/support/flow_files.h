// SPDX-License-Identifier: GPL-2.0-or-later
// The synthetic game's start-up and menu files and the image texts that name
// them: the game data text file, the start-up table, the plane records, the
// plane, weapon and message lists, the wear limits, the damage texts, the
// flight tables, RZ.CFG and the two menu pictures.
//
//   FlowGame fg;                         // contents that reach the menu
//   fg.plane_names = {"Hawk", "HOME"};   // change what a test needs
//   write_flow_files(game, fg);
//   apply_image_texts(flow_image_texts());   // in-process tests: into g_dseg
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "temp_dir.h"

// A text of the image: file names, open modes, scan formats and messages.
struct ImageText {
    uint32_t offset;
    std::string text;
};

// The texts the start-up, the menu and the save games read, with names that
// match the files write_flow_files writes.
std::vector<ImageText> flow_image_texts();
// Writes the texts into the loaded image (g_dseg), each with its terminator.
void apply_image_texts(const std::vector<ImageText>& texts);

struct FlowWeapon {
    std::string name;
    int32_t columns[6];
    int32_t singles[7];   // columns a, b, c, icon, units, weight, per slot
    std::string description;
    int32_t stock;
    int32_t last;
};

struct FlowGame {
    std::string game_data;                 // the game data text file, as text
    std::vector<uint16_t> startup_table;   // big-endian words on disk
    int plane_count = 2;                   // the list's count: names 0..count follow
    std::vector<std::string> plane_names{"Harrier", "Tornado", "HOME"};
    int weapon_count = 0;                  // records 0..count+1 follow
    std::vector<FlowWeapon> weapons;
    std::vector<std::string> messages{"Mission accomplished", "Fuel low", "Welcome back"};
    std::vector<uint8_t> wear_limits;      // 60 bytes
    std::vector<std::string> damage_texts;
    std::vector<uint16_t> flight_tables;   // words as the game reads them (first 102 stored big-endian)
    std::vector<uint8_t> config;           // RZ.CFG bytes
    std::vector<uint8_t> menu_pixels;      // 320 x 200 main menu picture
    std::vector<uint8_t> aero_pixels;      // 320 x 200 aero options picture

    FlowGame();
};

// The numbers of the default game data file, in file order.
std::vector<int32_t> flow_game_data_numbers();

// The weapon list file: `count` and records 0..count+1.
void write_weapon_list(const TempDir& folder, int count, const std::vector<FlowWeapon>& weapons);

// The weapon ids the support aircraft and the player's calls for them use.
inline constexpr int SUPPORT_CALL_B52 = 2;         // bursts with code -20: calls the B52 there
inline constexpr int SUPPORT_CALL_TRANSPORT = 3;   // code -30: calls the transport there
inline constexpr int SUPPORT_HEAVY_BOMB = 13;      // what the B52 and the raid bomber drop
inline constexpr int SUPPORT_PARATROOPERS = 53;    // what the transport drops
// The default list with records up to the paratroopers: free-falling bombs
// and markers (guidance 1, none), the paratroopers a commando drop (type 10);
// the records between are empty spares. Its count is size - 2.
std::vector<FlowWeapon> support_weapon_list();

// Writes every file of `game` below the folder.
void write_flow_files(const TempDir& folder, const FlowGame& game = FlowGame());

// A 60-byte RZ.CFG as the launcher writes it: music and effects off, the
// usual key bindings, no joystick.
std::vector<uint8_t> rz_cfg_bytes(bool music = false, bool effects = false);
// The flight tables file: the first 102 words big-endian, the rest little-endian.
std::vector<uint8_t> flight_table_file(const std::vector<uint16_t>& words);
// Where the two 26-entry objective masks start among the flight tables' words
// of FlowGame (after the 31-word list and the 9 words that follow it): entry
// i of the campaign's mask, then of the aero contest's; 0 makes mission word i
// an objective.
inline constexpr size_t FLIGHT_MASK_CAMPAIGN = 40;
inline constexpr size_t FLIGHT_MASK_AERO = 66;

// Paths of the files below the game folder (as written).
inline constexpr const char* FLOW_SAVE_BASE = "SAVEGAM.SA0";
