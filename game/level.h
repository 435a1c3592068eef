// The mission map: map memory and the tile accessors.
#pragma once

#include <cstdint>

inline constexpr uint32_t MAP_BUF_SIZE = 150000;   // general work buffer: sprite banks, tables
inline constexpr uint32_t MAP_GRID_SIZE = 64004;   // u16 width, 2 unused bytes, 64 rows of tiles

extern uint8_t* g_MapBuf;
extern uint8_t* g_MapGrid;
extern uint8_t* g_MapVal;   // attribute table; null until the first map is loaded

// Allocates g_MapBuf and g_MapGrid (marked empty) and registers g_MapBuf's capacity.
void Mem_AllocMapBuffers();

// Tile number at column x, row y (0 outside the grid or without one).
int Map_GetTile(int x, int y);
// Attribute of the tile at (x, y) on attribute page (page & 3); 0 without an attribute table.
int Map_GetTileAttr(int x, int y, int page);
