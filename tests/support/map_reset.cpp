// SPDX-License-Identifier: GPL-2.0-or-later
#include "map_reset.h"

#include <cstring>

#include "dseg_fields.h"
#include "level.h"

// Gives a test a blank game state: the image is wiped first, because empty_map then stores
// map_width, which a later wipe would lose.
void reset_image_and_map(int width)
{
    std::memset(g_dseg, 0, sizeof g_dseg);
    empty_map(width);
}

void empty_map(int width)
{
    // g_MapGrid and g_MapMp2 get no check of their own before they are cleared.
    if (!g_MapBuf) Mem_AllocMapBuffers();
    if (!g_MapVal) Map_AllocValMp2();
    std::memset(g_MapGrid, 0, MAP_GRID_SIZE);
    std::memset(g_MapVal, 0, MAP_VAL_SIZE);
    std::memset(g_MapMp2, 0, MAP_MP2_SIZE);
    // A width of 300 is stored as the bytes 1 and 44.
    g_MapGrid[0] = static_cast<uint8_t>(width >> 8);   // the width, big-endian, heads the grid
    g_MapGrid[1] = static_cast<uint8_t>(width);
    df::map_width = width;
}
