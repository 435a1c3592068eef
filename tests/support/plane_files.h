// SPDX-License-Identifier: GPL-2.0-or-later
// The synthetic game's plane selection files and the image texts that name
// them: the hangar picture, the plane records and flight data, the plane
// sprite banks and set-up tables, a main sprite bank with the hangar's
// sprites, and a small font whose glyphs all differ, so drawn texts can be
// told apart.
//
//   PlaneGame pg;                          // 60 planes with banks, set-up tables for the first four
//   write_plane_files(game, pg);
//   apply_image_texts(plane_image_texts());
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "flow_files.h"
#include "sprite_writer.h"
#include "temp_dir.h"

inline constexpr int PLANE_SPRITE_BASE = 335;   // sprite of plane 1 in the grid
inline constexpr int PLANE_FLIGHT_WORDS = 121;

using FlightWords = std::array<uint16_t, PLANE_FLIGHT_WORDS>;

struct PlaneRecord {
    std::string name;         // 20 characters at most
    std::string bank;         // blank-padded to 20 on disk; the last 4 are replaced on loading
    std::string description;  // 120 characters at most
};

struct PlaneGame {
    std::vector<PlaneRecord> records;
    std::vector<FlightWords> flight;                    // one record per plane
    std::vector<std::vector<SpriteImage>> banks;        // the bank of record i (empty: no file)
    std::vector<std::vector<uint8_t>> setup_tables;     // the set-up table of record i (empty: no file)
    std::vector<uint8_t> hangar_pixels;                 // 320 x 200, colours below 64

    PlaneGame();
};

// Image texts of the plane screen, the plane set-up and the weapon screen,
// and the small font's character order (with its pointer set).
std::vector<ImageText> plane_image_texts();
void apply_plane_font_order();

// 220-byte plane records and 300-byte flight data records (big-endian words).
std::vector<uint8_t> plane_records_file(const std::vector<PlaneRecord>& records);
std::vector<uint8_t> flight_data_file(const std::vector<FlightWords>& flight);

// The bank of a plane: `count` sprites of 8 x 2 pixels in colours from `colour`.
std::vector<SpriteImage> plane_bank(int count, uint8_t colour);
// Sprites 1..530: player sprites of 8 x 2 pixels, plane icons of 8 x 4 pixels
// in colour 100 + p at PLANE_SPRITE_BASE + p, the highlights 453 and 459 and
// the random plane 519.
std::vector<SpriteImage> hangar_main_sprites();
// The small font: every glyph of PLANE_SMALL_ORDER a different picture.
inline constexpr const char* PLANE_SMALL_ORDER = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
// Where the order lies in the image: spare room at the end of the data object.
inline constexpr uint32_t PLANE_SMALL_ORDER_AT = 83000;
std::vector<uint8_t> plane_small_font();

// Every pixel of the weapon screen's two pictures.
inline constexpr int WEAPON_PICTURE_COLOUR = 7;

// Writes the hangar picture and palette, the weapon screen's pictures, the
// plane banks and set-up tables, the main sprite bank and both fonts below
// the folder.
void write_plane_files(const TempDir& folder, const PlaneGame& game = PlaneGame());

// In-process: an aeroplane whose every half-direction has an undercarriage
// picture of its own (pair k: 1 + k up, 100 + k down), so the wheels can
// touch in every direction the tables allow.
void fill_plane_sprite_table();
