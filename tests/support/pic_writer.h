// SPDX-License-Identifier: GPL-2.0-or-later
// Writers for the game's picture files: packed .PAX pictures and the 192-byte
// palette files of 64 colours (8-bit components, blue-green-red order).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

struct Rgb8 {
    uint8_t r, g, b;
};
using Palette64 = std::array<Rgb8, 64>;

// A packed picture from row-major pixels (320 per row).
std::vector<uint8_t> pax_file(const std::vector<uint8_t>& pixels);
// The palette file bytes of 64 colours.
std::vector<uint8_t> palette_file(const Palette64& colours);
// 64 distinct colours with every component used in full 8-bit range.
Palette64 test_palette(uint32_t seed);
