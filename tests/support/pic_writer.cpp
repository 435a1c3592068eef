// SPDX-License-Identifier: GPL-2.0-or-later
#include "pic_writer.h"

#include <random>

#include "lzw_pack.h"

// Turns pixels and colours into the bytes of the game's picture files, and makes repeatable
// palettes to go with them.
std::vector<uint8_t> pax_file(const std::vector<uint8_t>& pixels) { return lzw_pack(pixels); }

std::vector<uint8_t> palette_file(const Palette64& colours)
{
    std::vector<uint8_t> out;
    out.reserve(192);
    for (const Rgb8& c : colours) out.insert(out.end(), {c.b, c.g, c.r});
    return out;
}

Palette64 test_palette(uint32_t seed)
{
    // The seed changes only green; red and blue are fixed ramps, so entry 10 has red 43 and blue
    // 215, and red alone keeps all 64 colours distinct.
    std::mt19937 rng(seed);
    Palette64 p{};
    for (size_t i = 0; i < p.size(); ++i)
        p[i] = {static_cast<uint8_t>(i * 4 + 3), static_cast<uint8_t>(rng()), static_cast<uint8_t>(255 - i * 4)};
    return p;
}
