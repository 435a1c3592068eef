// SPDX-License-Identifier: GPL-2.0-or-later
// Writers of a mission's map files and the image texts that name them: the
// map grid (MXP), its attributes (VAL) and extra data (MP2), the tileset (TLX)
// with its palette, the backdrop (DX0/DX1) with its palettes, and the vehicle
// sprite banks.
//
//   MapGame mg;                          // a small map with a runway
//   mg.tiles[...] = ...;                 // change what a test needs
//   write_map_files(game, mg);
//   apply_image_texts(map_image_texts());
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "flow_files.h"
#include "sprite_writer.h"
#include "temp_dir.h"

// A 16 x 16 tile as a picture, row by row.
using TilePicture = std::array<uint8_t, 256>;

// Folders and extensions of the synthetic game (names as the game composes them).
inline constexpr const char* MAP_DIR = "MAP/";
inline constexpr const char* GFX_DIR = "GFX/";
inline constexpr const char* SPR_DIR = "SPR/";

// Texts of the image for the map, tileset, backdrop and bank files.
std::vector<ImageText> map_image_texts();

// The unpacked grid: big-endian width, two unused bytes, the tiles.
std::vector<uint8_t> mxp_grid(uint16_t width, const std::vector<uint8_t>& tiles);
std::vector<uint8_t> mxp_file(uint16_t width, const std::vector<uint8_t>& tiles);
// 256 tiles stored by plane (byte p * 64 + 4 row + j = pixel of column p + 4 j).
std::vector<uint8_t> tlx_tiles(const std::vector<TilePicture>& tiles);
std::vector<uint8_t> tlx_file(const std::vector<TilePicture>& tiles);
// The backdrop as drawn (320 pixels a row); the file stores the first 163,840
// colours 64 higher, as the game's files do.
std::vector<uint8_t> backdrop_file(const std::vector<uint8_t>& colours);
// 48 colour components of 8 bits, each in a 32-bit little-endian number.
std::vector<uint8_t> backdrop_palette_file(const std::vector<uint8_t>& components);

struct MapGame {
    std::string map = "coast";            // requested_map_name
    int variant = 7;                      // map files coast07.*
    uint16_t width = 40;
    std::vector<uint8_t> tiles;           // width x 64, row by row
    std::vector<uint8_t> val;             // the VAL file (attributes, then ground rows)
    std::vector<uint8_t> mp2;
    std::string tileset = "scene.tlx";    // tileset_name
    std::vector<TilePicture> tile_pictures;
    std::vector<uint8_t> tile_palette;    // 192 bytes
    std::vector<uint8_t> backdrop[2];     // clear and storm backdrops, 164,040 colours
    std::vector<uint8_t> sky_palette[3];  // p00, p01 (clear), p10 (storm): 48 components each

    // A map of sky (tile 1, attribute 0) above ground (tile 2, attribute 5)
    // from row 50, with a runway (tile 3, attribute 0x81) in row 49 at
    // columns 20..29 and a hangar tile (4, attribute 0x40) left of it.
    MapGame();
    void set(int x, int y, uint8_t tile) { tiles[size_t(y) * width + size_t(x)] = tile; }
};

void write_map_files(const TempDir& folder, const MapGame& game = MapGame());

// Sprite banks of the vehicles: `count` pictures of 4 x 2 pixels whose
// colours name the bank and the picture (colour = 10 * tag + picture).
std::vector<SpriteImage> tagged_sprites(int count, int tag);
