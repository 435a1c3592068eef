#include "level.h"

#include <cstdlib>
#include <cstring>

#include "dseg_fields.h"
#include "files.h"
#include "platform.h"

uint8_t* g_MapBuf = nullptr;
uint8_t* g_MapGrid = nullptr;
uint8_t* g_MapVal = nullptr;

// The buffers live until the process ends; a second call keeps them.
void Mem_AllocMapBuffers()
{
    if (!g_MapBuf) g_MapBuf = static_cast<uint8_t*>(std::calloc(MAP_BUF_SIZE, 1));
    if (!g_MapGrid) g_MapGrid = static_cast<uint8_t*>(std::calloc(MAP_GRID_SIZE, 1));
    if (!g_MapBuf || !g_MapGrid) FatalError("Mem_AllocMapBuffers", ": out of memory", 2);
    // A grid whose width word is 0 holds no map.
    std::memset(g_MapGrid, 0, 4);
    File_SetBufferCapacity(g_MapBuf, MAP_BUF_SIZE);
}

// The DOS program computed the cell's offset in the grid and compared it
// unsigned, so negative cells fall out of range like cells past the end.
int Map_GetTile(int x, int y)
{
    if (!g_MapGrid) return 0;
    const int64_t at = 4 + int64_t(y) * int32_t(df::map_width) + x;
    const uint32_t off = static_cast<uint32_t>(at);
    if (off >= MAP_GRID_SIZE) return 0;
    return g_MapGrid[off];
}

int Map_GetTileAttr(int x, int y, int page)
{
    if (!g_MapVal) return 0;
    return g_MapVal[(page & 3) * 256 + Map_GetTile(x, y)];
}
