// SPDX-License-Identifier: GPL-2.0-or-later
// The demo's world as it looks: the tiles of the sky, clouds, grass, earth,
// rock, sea, the runway with its markings, the hangar, the carrier, the
// emplacements and targets, each family in colours of its own; the parallax
// backdrop of sky and mountains with its clear and storm palettes. The
// maps' geometry stays as the demo's flights know it; only the tiles that
// show a surface change, each with the attributes of the tile it replaces.
#pragma once

#include <cstdint>
#include <vector>

#include "map_files.h"

// Tile numbers of the demo's maps.
namespace demo_tile {
inline constexpr uint8_t sky = 1, ground = 2, runway = 3, hangar = 4, flak = 5, sam = 6, gun = 7, target = 8,
                         wreck = 9, crater = 10, bunker = 11, hull = 12, deck = 13, sea = 14, grass = 15, rock = 16,
                         cloud_left = 17, cloud_right = 18,
                         portholes = 19, keel = 20;
}

// Colour families of the tiles (palette entries 128..191, 128 shows the backdrop).
struct ColourRange {
    uint8_t first, last;
};
inline constexpr ColourRange TILE_SKY{128, 128};
inline constexpr ColourRange TILE_CLOUD{129, 132};
inline constexpr ColourRange TILE_GRASS{133, 140};
inline constexpr ColourRange TILE_EARTH{141, 148};
inline constexpr ColourRange TILE_ROCK{149, 156};
inline constexpr ColourRange TILE_SEA{157, 164};
inline constexpr ColourRange TILE_RUNWAY{165, 172};   // asphalt and its markings
inline constexpr ColourRange TILE_BUILDING{173, 180};
inline constexpr ColourRange TILE_MILITARY{181, 191};

// The tile pictures and the 6-bit tile palette (192 bytes).
std::vector<TilePicture> demo_tile_pictures();
std::vector<uint8_t> demo_tile_palette();

// Dresses a map: grass on top of the ground, rock deep down, clouds in the
// sky, and the pictures, palette and backdrop. Heights and attributes stay
// as they were (the new ground tiles take the ground's).
void dress_demo_land(MapGame& m);
// The carrier's sea: water below the hull's waterline, and a tileset of its
// own whose backdrop is open sea to the horizon.
inline constexpr const char* DEMO_SEA_TILESET = "sea.tlx";
void dress_demo_sea(MapGame& m);
