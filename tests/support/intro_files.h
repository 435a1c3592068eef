// SPDX-License-Identifier: GPL-2.0-or-later
// The intro's files in a synthetic game folder: INTRO/INTRO.EXE with the
// image texts, palette, sample table and captions, and the sprite bank, fonts,
// tiles, star field, zoom pictures and samples in INTRO/.
//
//   IntroFiles intro;                 // every sprite, glyph and picture transparent
//   write_intro_game(game, intro);
//   intro.tile_pixel(t, x, y);        // what the background shows
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "le_writer.h"
#include "temp_dir.h"

struct IntroFiles {
    IntroFiles();

    LeImageBuilder exe{ISEG_LAYOUT};
    // Sprites 1 to 96 (index n - 1): width in 16-pixel units, height, and
    // one colour for all pixels (0: transparent).
    int sprite_w16[96], sprite_h[96];
    uint8_t sprite_colour[96];
    std::vector<uint8_t> tiles;               // 384 planar tiles
    std::vector<uint8_t> font;                // both caption font files, 5712 bytes
    std::vector<uint8_t> stars;               // 405 x (x, y, colour) i32
    std::vector<uint8_t> samples;             // intro.sam as written
    std::vector<int32_t> sample_lengths;      // 7
    std::vector<uint8_t> palette_low;         // 96 bytes as in the image
    std::vector<uint8_t> palette_high;        // 480 bytes as in the image

    // Colour of pixel (x, y) of background tile t as written.
    static uint8_t tile_pixel(int t, int x, int y) { return uint8_t(40 + (t + x + 2 * y) % 50); }
    // The sprite bank as written.
    std::vector<uint8_t> sprite_bank() const;
    // The full-brightness palette the intro shows: 768 bytes.
    std::vector<uint8_t> target_palette() const;
};

// Writes INTRO/INTRO.EXE and the intro's data files. `skip` names one data
// file (as under INTRO/, e.g. "INTRO.SAM") to leave out.
void write_intro_game(const TempDir& game, const IntroFiles& intro = IntroFiles(), const std::string& skip = "");

// The names the image gives the intro's files, in load order (intro.sam first).
std::vector<std::string> intro_file_names();
