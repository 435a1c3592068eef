// SPDX-License-Identifier: GPL-2.0-or-later
// The demo game folder: the synthetic game with a longer map and missions of
// each game mode that bring out what the game can do -- enemy aircraft, the
// flak battery, SAM site and gun of the map's triggers, ground targets, a
// convoy, ground units, the tanker, a storm, the long-range gun and the aero
// contest's gates. It is our own data, plainly not the game's: its fonts
// (pixel_font), screens (demo_screens), world (demo_world), sprites
// (demo_sprites), sound (demo_sound) and intro (demo_intro) are painted and
// synthesised in code.
//
//   write_demo_game(folder);   // then: rzport --game-dir folder
#pragma once

#include <string>

#include "map_files.h"
#include "mission_game.h"
#include "temp_dir.h"

// Columns of the demo map's features (tile columns).
inline constexpr int DEMO_MAP_WIDTH = 240;
inline constexpr int DEMO_RUNWAY_FIRST = 20;    // the home runway's columns in the surface row
inline constexpr int DEMO_RUNWAY_LAST = 59;
inline constexpr int DEMO_FLAK_COLUMN = 70;
inline constexpr int DEMO_SAM_COLUMN = 100;
inline constexpr int DEMO_GUN_COLUMN = 130;
inline constexpr int DEMO_TARGET_FIRST = 160;   // ground targets, 6 columns
inline constexpr int DEMO_TARGET_LAST = 165;
inline constexpr int DEMO_HILL_FIRST = 166;     // 10 columns, rising to row 44

// The demo's intro with its files, and what the launcher's folder check
// looks for besides: the data folders.
void write_intro_and_folders(const TempDir& game);

MapGame demo_map();
// A carrier at sea: its deck is the runway (columns 36..45 of row 45) above a
// hull that reaches the sea floor.
MapGame demo_sea_map();
MissionGame demo_missions();

// The whole folder: the mission game on the demo map with the demo missions,
// the intro, and the data folders the launcher's folder check looks for.
void write_demo_game(const TempDir& game);
// The same folder with other missions (on the same maps).
void write_demo_game(const TempDir& game, const MissionGame& missions);

// RZ_KEYS entries of a flight from the demo map's home runway that takes off
// leftwards, flies once round the map over the hill and lands on the runway
// from the right, where it brakes to a stop; `start` is the virtual time of
// the flight's first frame. For the demo aircraft on a mission without
// weapons to carry.
std::string demo_landing_keys(double start);
