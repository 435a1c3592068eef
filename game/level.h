// SPDX-License-Identifier: GPL-2.0-or-later
// The mission map: map memory, the tile and attribute accessors, and the
// loaders of a mission's map (MXP), attributes (VAL), extra data (MP2),
// tileset (TLX and its palette), backdrop (DX0/DX1 and its palette) and
// vehicle sprite banks.
//
// A map is 64 rows of map_width columns of 16 x 16 tiles. The grid is stored
// as the unpacked MXP file: a big-endian u16 width, two unused bytes, then
// the tile numbers row by row. Every accessor computes the linear offset into
// that grid and treats it as unsigned, as the DOS program did, so a cell left
// of column 0 reads the last column of the row above.
#pragma once

#include <cstdint>

inline constexpr uint32_t MAP_BUF_SIZE = 150000;      // general work buffer: sprite banks, tables
inline constexpr uint32_t MAP_GRID_SIZE = 64004;      // u16 width, 2 unused bytes, 64 rows of tiles
inline constexpr uint32_t MAP_VAL_SIZE = 5048;        // attributes (4 pages of 256), ground rows, first ground rows
inline constexpr uint32_t MAP_MP2_SIZE = 2000;        // the map's extra data
inline constexpr uint32_t TILE_DATA_SIZE = 65536;     // 256 tiles of 256 bytes, stored by plane
inline constexpr uint32_t PARALLAX_SIZE = 164040;     // the unpacked backdrop, 320 pixels a row
inline constexpr int MAP_ROWS = 64;
inline constexpr uint32_t MAP_VAL_GROUND = 1024;      // per column: ground row (lowered by damage)
inline constexpr uint32_t MAP_VAL_GROUND_FIRST = 3024;// per column: ground row as first computed

// Tile attributes of page 0 that the map code itself tests.
inline constexpr int ATTR_RUNWAY = 0x81;
inline constexpr int ATTR_CARRIER_DECK = 0x82;
inline constexpr int ATTR_BASE_RADAR = 0x8C;

extern uint8_t* g_MapBuf;
extern uint8_t* g_MapGrid;
extern uint8_t* g_MapVal;        // null until the first map is loaded
extern uint8_t* g_MapMp2;        // null until the first briefing or map load
extern uint8_t* g_TileData;      // null until the first tileset is loaded
extern uint8_t* g_TilePtrs[256]; // tile i at g_TileData + 256 i; null before a tileset
extern uint8_t* g_ParallaxBuf;   // null until the first backdrop is loaded

// Allocates g_MapBuf and g_MapGrid (marked empty) and registers g_MapBuf's capacity.
void Mem_AllocMapBuffers();
// Allocates g_MapVal and g_MapMp2 when missing and registers their capacities.
void Map_AllocValMp2();

// Tile number at column x, row y (0 outside the grid or without one).
int Map_GetTile(int x, int y);
// Writes the tile when the cell lies inside the grid.
void Map_SetTile(int x, int y, int tile);
// Attribute of the tile at (x, y) on attribute page (page & 3); 0 without an
// attribute table. A cell outside the grid has the attribute of tile 0.
int Map_GetTileAttr(int x, int y, int page);
// buffer[i] of g_MapVal, g_MapGrid or g_MapMp2; 0 for a null buffer or an index
// outside it. Byte_Set writes only inside a buffer that exists.
int Byte_Get(const uint8_t* buffer, int i);
void Byte_Set(uint8_t* buffer, int i, int value);
// Column of the first cell in rows y0..y1-1 (from the top), columns x0..x1-1
// (from the left, modulo map_width) whose tile (page 0) or attribute on page
// (page - 1) & 3 (page >= 1) equals value; -1 when none.
int Map_FindTile(int value, int x0, int y0, int x1, int y1, int page);

// Loads the MXP named in file_name_work into the grid and computes the ground rows.
void Map_LoadMxp();
void Map_ResetCounters();
// Loads the VAL file of requested_map_name into g_MapVal.
void Map_LoadVal();
// VAL, MP2 and MXP of requested_map_name and map_variant, then the runway search.
void Map_LoadAll();
// The map part of mission set-up up to the runway repair: tileset, backdrop,
// the map when another one is asked for (with the runway search), fade out,
// the attributes reloaded, counters reset. Mission set-up draws the panel and
// builds the speed caps before it calls Map_RepairRunway.
void Map_LoadForMission();
// Finds the home runway from runway_search_row upwards: base_left_x,
// base_right_x, runway_tile, camera_x, view_y_offset, carrier_base.
void Map_FindRunway();
void Map_RepairRunway();

// `name` is a text of the image and is rewritten in place.
void Tileset_Load(char* name);
void Tileset_LoadTlx(char* name);
void Parallax_Load(char* name);

// Mission vehicle sprite banks.
inline constexpr int CONVOY_CAPACITY = 9;  // room of the image's per-vehicle tables
void Enemy_LoadSpx();
void Enemy_ReplaceSprite();
void Enemy_SetupSpriteIds();
