// SPDX-License-Identifier: GPL-2.0-or-later
// The project's icon: a jet seen from above over a runway, 32 x 32 pixels in
// the blocky style of the game's era. One picture for the game window, the
// launcher and the desktop files (PNGs and an SVG made from it at build time).
#pragma once

#include <array>
#include <cstdint>

namespace talonvane_icon {

inline constexpr int kSize = 32;

inline constexpr const char* kPicture[kSize] = {
    "................................",
    "....BBBBBBBBBBBBBBBBBBBBBBBB....",
    "...BssssssssssssssssssssssssB...",
    "..BssssssssssssssssssssssssssB..",
    ".Bsssssssssssss##sssssssssssssB.",
    ".Bsssssssssssss##sssssssssssssB.",
    ".Bssssssssssss####ssssssssssssB.",
    ".Bssssssssssss#cc#ssssssssssssB.",
    ".Bssssssssssss#cc#ssssssssssssB.",
    ".Bssssssssssss####ssssssssssssB.",
    ".Bsssssssssss######sssssssssssB.",
    ".Bssssssssss########ssssssssssB.",
    ".Bssssssss############ssssssssB.",
    ".Bssssss################ssssssB.",
    ".Bssss####################ssssB.",
    ".Bss########################ssB.",
    ".Bss########################ssB.",
    ".Bsssssssssss######sssssssssssB.",
    ".Bssssssssssss####ssssssssssssB.",
    ".Bssssssssssss####ssssssssssssB.",
    ".Bsssssssss##########sssssssssB.",
    ".Bssssssss############ssssssssB.",
    ".Bsssssssssssss##sssssssssssssB.",
    ".BsssssssssssssoosssssssssssssB.",
    ".BgggggggggggggoogggggggggggggB.",
    ".BggggggggggggggggggggggggggggB.",
    ".BggwwggwwggwwggwwggwwggwwggggB.",
    ".BggggggggggggggggggggggggggggB.",
    "..BggggggggggggggggggggggggggB..",
    "...BggggggggggggggggggggggggB...",
    "....BBBBBBBBBBBBBBBBBBBBBBBB....",
    "................................",
};

// 0xAARRGGBB of one picture letter; '.' is transparent.
constexpr uint32_t Colour(char c)
{
    switch (c) {
    case 'B': return 0xFF1A2A3Au;  // frame
    case 's': return 0xFF5AA0E6u;  // sky
    case 'g': return 0xFF3C6E3Cu;  // runway verge
    case 'w': return 0xFFF0F0F0u;  // runway markings
    case '#': return 0xFF202830u;  // the jet
    case 'c': return 0xFF9EE6FFu;  // canopy
    case 'o': return 0xFFFFA020u;  // exhaust
    default: return 0x00000000u;
    }
}

// The picture as 0xAARRGGBB pixels, rows top to bottom.
constexpr std::array<uint32_t, kSize * kSize> Pixels()
{
    std::array<uint32_t, kSize * kSize> px{};
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) px[y * kSize + x] = Colour(kPicture[y][x]);
    return px;
}

}  // namespace talonvane_icon
