// SPDX-License-Identifier: GPL-2.0-or-later
// Writers for the game's sprite banks: sprite records in the planar layout of
// the bank, whole banks and packed .SPX files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A sprite as a picture: rows of w4 * 4 pixels, row-major.
struct SpriteImage {
    uint16_t hot_x = 0;
    uint16_t hot_y = 0;
    uint16_t w4 = 0;
    uint16_t h = 0;
    std::vector<uint8_t> pixels;
};

// A picture from text rows: '.' is the transparent colour 64, a hex digit d is
// colour `base` + d. Every row has the same length, a multiple of 4.
SpriteImage sprite_from_rows(const std::vector<std::string>& rows, uint16_t hot_x, uint16_t hot_y,
                             uint8_t base = 0xA0);

// The bank record: the four header words, then plane 0 rows, plane 1 rows, ...
std::vector<uint8_t> sprite_record(const SpriteImage& s);
// Records one after another: an unpacked bank.
std::vector<uint8_t> sprite_bank(const std::vector<SpriteImage>& sprites);
// The bank packed as a .SPX file.
std::vector<uint8_t> spx_file(const std::vector<SpriteImage>& sprites);
