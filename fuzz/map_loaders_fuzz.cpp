// SPDX-License-Identifier: GPL-2.0-or-later
// The map-file loaders on damaged files: the input becomes one of the map grid
// (MXP), the attribute table (VAL), the tileset (TLX, with a palette file) or
// the backdrop (DX0, with its palette), is loaded from a game folder the way
// a mission loads it, and the map is then searched and drawn. Or it becomes
// the trigger data (MP2) with the map and attributes it points into: the
// columns' emplacements are triggered, a crater is dug and what it undermines
// comes down. Files whose
// header asks for more than the buffer holds stop the game on purpose (the
// unit tests check those messages), so they are left out here. Nothing may
// read or write outside the map, tile and backdrop buffers or video memory.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "dseg_fields.h"
#include "files.h"
#include "host.h"
#include "level.h"
#include "level_mission.h"
#include "lzw.h"
#include "video.h"

namespace {

std::string g_dir;
uint8_t g_pack[PACK_BUF_SIZE];

void put_file(const std::string& rel, const uint8_t* data, size_t size)
{
    FILE* f = std::fopen((g_dir + "/" + rel).c_str(), "wb");
    if (!f) std::abort();
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
}

void set_text(char* at, const char* text) { std::memcpy(at, text, std::strlen(text) + 1); }

void init()
{
    char tmpl[] = "/tmp/rz_map_fuzz_XXXXXX";
    if (!mkdtemp(tmpl)) std::abort();
    g_dir = tmpl;
    for (const char* sub : {"/MAP", "/GFX"}) std::system(("mkdir -p " + g_dir + sub).c_str());
    if (!host_init(g_dir.c_str(), 1, false, false)) std::abort();
    g_PackBuf = g_pack;
    File_SetBufferCapacity(g_PackBuf, PACK_BUF_SIZE);
    Mem_AllocMapBuffers();
    Map_AllocValMp2();
    set_text(df::read_mode_text.str(), "rb");
    set_text(df::not_found_text.str(), " not found");
    set_text(df::hud_panel_palette_ext.str(), ".pal");
    set_text(df::tileset_folder.str(), "gfx\\");
    set_text(df::tileset_loaded_ext.str(), ".set");
    set_text(df::map_folder.str(), "map\\");
    set_text(df::val_ext_text.str(), ".val");
    // Palettes of the right size, so that only the fuzzed file varies.
    const uint8_t colours[192] = {};
    put_file("GFX/F.PAL", colours, sizeof colours);
    put_file("GFX/F.P00", colours, sizeof colours);
    put_file("GFX/F.P01", colours, sizeof colours);
    put_file("GFX/F.P10", colours, sizeof colours);
}

uint32_t packed_size(const uint8_t* data, size_t size) { return size >= 4 ? LZW_PackedSize(data) : 0; }

// The input as trigger bytes, attributes and map cells of a 64-column map:
// every column is flown over, then a crater goes where the input says.
void triggers(const uint8_t* file, size_t size)
{
    constexpr int width = 64;
    auto byte = [&](size_t i) -> uint8_t { return size ? file[i % size] : 0; };
    std::memset(g_MapGrid, 0, MAP_GRID_SIZE);
    g_MapGrid[1] = width;
    df::map_width = width;
    for (int i = 0; i < width * 64; ++i) g_MapGrid[4 + i] = byte(size_t(i) * 3 + 1);
    for (int i = 0; i < 1024; ++i) g_MapVal[i] = byte(size_t(i) * 5 + 2);
    for (int i = 0; i < width; ++i) g_MapVal[MAP_VAL_GROUND + i] = byte(size_t(i) + 7) & 63;
    for (uint32_t i = 0; i < MAP_MP2_SIZE; ++i) g_MapMp2[i] = byte(i);
    for (int c = 0; c < width; ++c) {
        df::player_col = c;
        df::column_trigger = Byte_Get(g_MapMp2, c);
        if (df::column_trigger != 0) Map_TriggerColumn();
    }
    df::burning_crater_count = byte(11) % 7;
    Map_CraterAt(byte(3) * 8 - 200, byte(5) * 8 - 200, byte(9) - 40);
    Map_SecondaryExplosions();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool ready = (init(), true);
    (void)ready;
    if (size < 1 || size - 1 > PACK_BUF_SIZE) return 0;
    const uint8_t mode = data[0];
    const uint8_t* file = data + 1;
    const size_t file_size = size - 1;

    switch (mode % 5) {
    case 0: {  // map grid
        if (packed_size(file, file_size) > MAP_GRID_SIZE) return 0;
        put_file("MAP/F01.MXP", file, file_size);
        df::file_name_work.set("f01.mxp");
        Map_LoadMxp();
        break;
    }
    case 1: {  // attribute table
        if (file_size > MAP_VAL_SIZE) return 0;
        put_file("MAP/F.VAL", file, file_size);
        df::requested_map_name.set("f");
        Map_LoadVal();
        break;
    }
    case 2: {  // tileset
        if (packed_size(file, file_size) > TILE_DATA_SIZE) return 0;
        put_file("GFX/F.TLX", file, file_size);
        char name[] = "f.tlx";
        Tileset_LoadTlx(name);
        break;
    }
    case 4:
        triggers(file, file_size);
        return 0;
    default: {  // backdrop
        if (packed_size(file, file_size) > PARALLAX_SIZE) return 0;
        const char storm = static_cast<char>((mode >> 2) & 1);
        put_file(storm ? "GFX/F.DX1" : "GFX/F.DX0", file, file_size);
        df::storm = storm;
        df::parallax_detail = 1;
        char name[] = "f.set";
        Parallax_Load(name);
        break;
    }
    }

    // Whatever was loaded, use it: accessors, a search, the runway repair and
    // a frame of background at a camera position taken from the input.
    const int w = df::map_width;
    const int x = mode * 7 - 100, y = (mode >> 3) - 10;
    Map_SetTile(x, y, Map_GetTile(y, x) + Map_GetTileAttr(x, y, mode));
    if (w > 0) {
        Map_FindTile(mode, x, 60, x + 50, 64, mode & 3);
        Level_DrawBackground(x, mode >> 2);
    }
    df::base_left_x = x * 16;
    df::base_right_x = (x + 40) * 16;
    df::view_y_offset = y * 16;
    Map_RepairRunway();
    return 0;
}
