// SPDX-License-Identifier: GPL-2.0-or-later
#include "level.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "dseg_fields.h"
#include "files.h"
#include "lzw.h"
#include "platform.h"
#include "video.h"

uint8_t* g_MapBuf = nullptr;
uint8_t* g_MapGrid = nullptr;
uint8_t* g_MapVal = nullptr;
uint8_t* g_MapMp2 = nullptr;
uint8_t* g_TileData = nullptr;
uint8_t* g_TilePtrs[256] = {};
uint8_t* g_ParallaxBuf = nullptr;

namespace {

constexpr int k_runway_give_up_row = -64;
constexpr uint32_t k_backdrop_pixels = 163840;   // 512 rows of 320; the rest of the buffer is slack
constexpr int k_backdrop_palette_bytes = 48;     // colours 192..207
constexpr int k_tile_palette_bytes = 192;        // colours 128..191
constexpr uint32_t k_tile_palette_at = 128 * 3;
constexpr uint32_t k_backdrop_palette_at = 192 * 3;
constexpr int k_convoy_banks = 4;
constexpr int k_vehicle_ids = 24;

// The default sprite numbers of the convoy vehicles, before the mission's
// banks replace them.
constexpr int32_t k_vehicle_sprites[k_vehicle_ids] = {122, 123, 124, 144, 145, 146, 147, 192,
                                                      193, 194, 227, 228, 229, 230, 231, 232,
                                                      233, 234, 235, 236, 237, 494, 495, 496};

uint8_t* alloc_zeroed(uint8_t*& buffer, uint32_t size)
{
    if (!buffer) buffer = static_cast<uint8_t*>(std::calloc(size, 1));
    return buffer;
}

// The linear offset of a cell in the grid, in the DOS program's 32-bit
// arithmetic: a negative result wraps to a huge one and so falls outside.
uint32_t cell_offset(int x, int y)
{
    return 4u + static_cast<uint32_t>(y) * static_cast<uint32_t>(int32_t(df::map_width)) + static_cast<uint32_t>(x);
}

// Packed file -> unpacked size; a file too short for its size header unpacks to nothing.
uint32_t packed_size_of(int32_t loaded) { return loaded >= 4 ? LZW_PackedSize(g_PackBuf) : 0; }

// Overwrites the last `count` characters of a text with `with` (count bytes,
// the terminator among them when the caller wants one). The DOS program
// wrote before the start of a text shorter than that; here the
// replacement starts at the text's first character instead.
void replace_tail(char* text, const char* with, size_t count, size_t copy)
{
    const size_t len = std::strlen(text);
    const size_t at = len >= count ? len - count : 0;
    std::memcpy(text + at, with, copy);
}

void stop_if_bank_too_big(const std::string& name, uint32_t size)
{
    if (size > MAP_BUF_SIZE)
        FatalError(name.c_str(), ": bank larger than g_MapBuf (the original would overwrite memory)", 6);
}

// Loads a packed sprite bank into g_MapBuf; returns its unpacked size.
uint32_t load_bank(const char* folder, const std::string& name)
{
    const int32_t loaded = File_LoadWhole(folder, name.c_str(), g_PackBuf, 0);
    const uint32_t size = packed_size_of(loaded);
    stop_if_bank_too_big(name, size);
    if (!g_MapBuf) Mem_AllocMapBuffers();
    return LZW_Unpack(g_PackBuf, static_cast<uint32_t>(loaded), g_MapBuf);
}

}  // namespace

// The buffers live until the process ends; a second call keeps them.
void Mem_AllocMapBuffers()
{
    alloc_zeroed(g_MapBuf, MAP_BUF_SIZE);
    alloc_zeroed(g_MapGrid, MAP_GRID_SIZE);
    if (!g_MapBuf || !g_MapGrid) FatalError("Mem_AllocMapBuffers", ": out of memory", 2);
    // A grid whose width word is 0 holds no map.
    std::memset(g_MapGrid, 0, 4);
    File_SetBufferCapacity(g_MapBuf, MAP_BUF_SIZE);
}

void Map_AllocValMp2()
{
    alloc_zeroed(g_MapVal, MAP_VAL_SIZE);
    alloc_zeroed(g_MapMp2, MAP_MP2_SIZE);
    if (!g_MapVal || !g_MapMp2) FatalError("Mem_AllocMapBuffers", ": out of memory", 2);
    File_SetBufferCapacity(g_MapVal, MAP_VAL_SIZE);
    File_SetBufferCapacity(g_MapMp2, MAP_MP2_SIZE);
}

// Kept: the DOS program computed the cell's offset in the grid and compared it
// unsigned, so negative cells fall out of range like cells past the end.
int Map_GetTile(int x, int y)
{
    if (!g_MapGrid) return 0;
    const uint32_t off = cell_offset(x, y);
    if (off >= MAP_GRID_SIZE) return 0;
    return g_MapGrid[off];
}

void Map_SetTile(int x, int y, int tile)
{
    if (!g_MapGrid) return;
    const uint32_t off = cell_offset(x, y);
    if (off < MAP_GRID_SIZE) g_MapGrid[off] = static_cast<uint8_t>(tile);
}

// A cell outside the grid reads as tile 0, so it has tile 0's attribute on
// the page asked for (not attribute 0: the mission loop's ground tests above
// the top row see what the map gives tile 0).
int Map_GetTileAttr(int x, int y, int page)
{
    if (!g_MapVal) return 0;
    return g_MapVal[(page & 3) * 256 + Map_GetTile(x, y)];
}

namespace {

// How many bytes a map buffer holds. Indexes come from mission words and
// columns that the data can push anywhere; the DOS program read and wrote
// wherever they pointed. Mended: here a byte outside its buffer reads 0 and a write
// there is dropped.
uint32_t map_buffer_size(const uint8_t* buffer)
{
    if (buffer == g_MapVal) return MAP_VAL_SIZE;
    if (buffer == g_MapGrid) return MAP_GRID_SIZE;
    if (buffer == g_MapMp2) return MAP_MP2_SIZE;
    return 0;
}

}  // namespace

int Byte_Get(const uint8_t* buffer, int i)
{
    if (!buffer || static_cast<uint32_t>(i) >= map_buffer_size(buffer)) return 0;
    return buffer[i];
}

void Byte_Set(uint8_t* buffer, int i, int value)
{
    if (buffer && static_cast<uint32_t>(i) < map_buffer_size(buffer)) buffer[i] = static_cast<uint8_t>(value);
}

int Map_FindTile(int value, int x0, int y0, int x1, int y1, int page)
{
    if (y1 <= y0) return -1;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const int column = imod_rz(x, df::map_width, "Map_FindTile");
            const int found = page == 0 ? Map_GetTile(column, y) : Map_GetTileAttr(column, y, (page - 1) & 3);
            if (found == value) return column;
        }
    return -1;
}

void Map_LoadMxp()
{
    df::radar_base_pending = 1;
    // Mended: the cells that a flak battery, SAM site or gun lifted out of
    // the last map (an ejection over one, or a mission that ended with one in
    // play) were put back on the next mission's first frame into whatever map
    // was loaded by then. A new grid has no lifted cells; a map flown again
    // keeps its grid, and its cell comes back as before.
    df::flak_restore_col = 0;
    df::sam_restore_col = 0;
    df::gun_restore_col = 0;
    if (!g_MapGrid) Mem_AllocMapBuffers();
    const int32_t loaded = File_LoadWhole(df::map_folder, df::file_name_work, g_PackBuf, 0);
    if (packed_size_of(loaded) > MAP_GRID_SIZE)
        FatalError(df::file_name_work, ": map larger than its grid buffer (the original would overwrite memory)", 6);
    LZW_Unpack(g_PackBuf, static_cast<uint32_t>(loaded), g_MapGrid);
    const int width = g_MapGrid[0] * 256 + g_MapGrid[1];
    df::map_width = width;
    if (width != 0 && g_MapVal) {
        // Ground height of each column: the first row from the top whose
        // tile is not of the sky's kind (the top-left tile's attribute). The
        // table has room for 2,024 columns; a valid map has at most 1,000.
        const int sky = g_MapVal[g_MapGrid[4]];
        const int columns = std::min<int>(width, int(MAP_VAL_SIZE - MAP_VAL_GROUND_FIRST));
        for (int x = 0; x < columns; ++x)
            for (int k = 0; k < MAP_ROWS; ++k)
                if (Map_GetTileAttr(x, k, 0) != sky) {
                    g_MapVal[MAP_VAL_GROUND_FIRST + x] = static_cast<uint8_t>(k);
                    g_MapVal[MAP_VAL_GROUND + x] = static_cast<uint8_t>(k);
                    break;
                }
    }
    df::blank_tile = g_MapGrid[4];
}

void Map_ResetCounters()
{
    df::column_trigger = 0;
    std::memset(df::map_counters.ptr(), 0, 8);
}

void Map_LoadVal()
{
    Map_AllocValMp2();
    const std::string name = df::requested_map_name.get() + df::val_ext_text.get();
    File_LoadWhole(df::map_folder, name.c_str(), g_MapVal, 0);
}

void Map_LoadAll()
{
    df::base_hit = 0;
    Map_LoadVal();
    // The variant name: at most six characters of the base name, then the
    // two digits of the variant.
    const int variant = df::map_variant;
    std::string base = df::requested_map_name.get().substr(0, 6);
    base += static_cast<char>('0' + variant / 10);
    base += static_cast<char>('0' + variant % 10);
    df::file_name_work.set((base + df::mp2_ext_text.get()).c_str());
    File_LoadWhole(df::map_folder, df::file_name_work, g_MapMp2, 0);
    df::file_name_work.set((base + df::mxp_ext_text.get()).c_str());
    Map_LoadMxp();
    df::runway_search_row = 63;
    df::blank_tile = g_MapGrid[5];
    Map_FindRunway();
}

void Map_LoadForMission()
{
    if (df::tileset_name.c_str()[0] && std::strcmp(df::tileset_name, df::loaded_tileset_name) != 0) {
        Tileset_Load(df::tileset_name.str());
        df::loaded_tileset_name.set(df::tileset_name);
        df::raid_active = 0;
        df::raid_down = 0;
        df::raid_blown = 0;
        df::ground_force_call_x = 0;
        df::ground_force_active = 0;
        df::raid_score_counter = 0;
        df::raid_last_score = 0;
    }
    Parallax_Load(df::loaded_tileset_name.str());
    if (df::requested_map_name.c_str()[0] && std::strcmp(df::requested_map_name, df::map_name) != 0) {
        if (g_MapGrid) std::memset(g_MapGrid, 0, 4);
        df::map_name.set(df::requested_map_name);
        df::map_kills = 0;
    } else {
        df::requested_map_name.set(df::map_name);
    }
    if (!g_MapGrid || (g_MapGrid[0] | g_MapGrid[1] | g_MapGrid[2] | g_MapGrid[3]) == 0) Map_LoadAll();
    Pal_Fade(0, 256, 0, 32);
    // Every mission starts from the map's own attributes again.
    Map_LoadVal();
    Map_ResetCounters();
}

// The home runway is the rightmost run of runway tiles in the lowest row that
// has one, searched from runway_search_row upwards.
void Map_FindRunway()
{
    df::base_left_x = 0;
    df::base_right_x = 0;
    df::carrier_base = 0;
    const int width = df::map_width;
    int row = df::runway_search_row;
    while (df::base_left_x == 0) {
        row = df::runway_search_row;
        if (row < k_runway_give_up_row)
            FatalError(df::requested_map_name, ": no runway (attribute 0x81) in the map (the original loops forever)", 6);
        for (int x = width - 1; x >= 0; --x)
            if (Map_GetTileAttr(x, row, 0) == ATTR_RUNWAY) {
                df::runway_tile = Map_GetTile(x - 1, row);
                df::base_left_x = x;  // a column until the left end is found
                df::base_right_x = 16 * x;
                df::camera_x = 16 * x - 160;
                df::view_y_offset = (63 - row) * 16;
                break;
            }
        df::runway_search_row = row - 1;
    }
    if (Map_GetTileAttr(df::base_right_x / 16, 63, 0) == ATTR_CARRIER_DECK) df::carrier_base = 1;
    for (int x = df::base_left_x; x >= 0; --x)
        if (Map_GetTileAttr(x, row, 0) != ATTR_RUNWAY) {
            df::base_left_x = 16 * x;
            break;
        }
}

void Map_RepairRunway()
{
    const int row = 63 - df::view_y_offset / 16;
    const int end = df::base_right_x / 16;
    for (int c = df::base_left_x / 16 + 1; c < end; ++c)
        if (Map_GetTileAttr(c, row, 0) != ATTR_RUNWAY) Map_SetTile(c, row, df::runway_tile);
}

void Tileset_LoadTlx(char* name)
{
    const int32_t loaded = File_LoadWhole(df::tileset_folder, name, g_PackBuf, 0);
    if (!alloc_zeroed(g_TileData, TILE_DATA_SIZE)) FatalError(df::tile_nomem_text, df::tile_nomem_tail_text, 2);
    if (packed_size_of(loaded) > TILE_DATA_SIZE)
        FatalError(name, ": tileset larger than its 64 KB buffer (the original would overwrite memory)", 6);
    LZW_Unpack(g_PackBuf, static_cast<uint32_t>(loaded), g_TileData);

    // The tiles' colours 128..191 come from the file beside the tileset.
    std::string path = df::tileset_folder.get() + name;
    const char* ext = df::hud_panel_palette_ext.c_str();
    path.resize(path.size() >= 4 ? path.size() - 4 : 0);
    path.append(ext, strnlen(ext, 4));
    if (ext[4] != 0) path += ext[4];
    FILE* f = Platform_Fopen(path.c_str(), df::read_mode_text);
    if (!f) FatalError(path.c_str(), df::not_found_text, 1);
    const size_t got = std::fread(df::palette.ptr() + k_tile_palette_at, 1, k_tile_palette_bytes, f);
    (void)got;  // a short file leaves the remaining colours as they were
    std::fclose(f);

    for (int i = 0; i < 256; ++i) g_TilePtrs[i] = g_TileData + 256 * i;
    replace_tail(name, df::tileset_loaded_ext.c_str(), 4, 5);
}

void Tileset_Load(char* name)
{
    Tileset_LoadTlx(name);
    df::story_text_x = 11;
    df::runway_search_row = 25;
    df::loop_index = 512;
}

void Parallax_Load(char* name)
{
    const int storm = df::storm;
    if (df::parallax_detail == 0) {
        // Without the backdrop the sky colours are one flat colour: blue, or
        // near black in a storm.
        for (int i = 196; i <= 211; ++i) Pal_SetColor12(i, storm == 0 ? 1199 : 10);
        return;
    }
    if (!alloc_zeroed(g_ParallaxBuf, PARALLAX_SIZE)) FatalError(df::parallax_nomem_text, df::parallax_nomem_tail_text, 2);

    const char backdrop_ext[3] = {'d', 'x', static_cast<char>('0' + storm)};
    replace_tail(name, backdrop_ext, 3, 3);
    const int32_t loaded = File_LoadWhole(df::tileset_folder, name, g_PackBuf, 0);
    if (packed_size_of(loaded) > PARALLAX_SIZE)
        FatalError(name, ": backdrop larger than its buffer (the original would overwrite memory)", 6);
    LZW_Unpack(g_PackBuf, static_cast<uint32_t>(loaded), g_ParallaxBuf);
    // The backdrop's colour numbers are stored 64 higher than they are drawn.
    for (uint32_t i = 0; i < k_backdrop_pixels; ++i) g_ParallaxBuf[i] = static_cast<uint8_t>(g_ParallaxBuf[i] - 64);
    // Kept: the two words take the last byte processed as it stands after
    // the correction (the drawn colour, not the stored one).
    df::damage_cause = g_ParallaxBuf[k_backdrop_pixels - 1];
    df::photo_counter = g_ParallaxBuf[k_backdrop_pixels - 1];

    // One of two sky palettes at random on a clear day, the storm's otherwise.
    char palette_ext[3] = {'p', '1', '0'};
    if (storm == 0) {
        palette_ext[1] = '0';
        palette_ext[2] = static_cast<char>('0' + Rand(1));
    }
    replace_tail(name, palette_ext, 3, 3);
    File_LoadWhole(df::tileset_folder, name, g_PackBuf, 0);
    // 32-bit numbers holding 8-bit components; the DAC takes 6 bits.
    for (int i = 0; i < k_backdrop_palette_bytes; ++i) {
        const uint8_t v = static_cast<uint8_t>(g_PackBuf[4 * i] >> 2);
        df::palette[k_backdrop_palette_at + i] = v;
        df::sky_base_colours[i] = v;
    }
}

void Enemy_LoadSpx()
{
    char* text = df::vehicle_bank_name.str();
    text[5] = static_cast<char>('a' + int32_t(df::terrain_letter));
    const std::string name = df::vehicle_bank_name.get();
    const uint32_t size = load_bank(df::vehicle_bank_folder, name);
    for (int k = 0; k < 16; ++k) Sprites_ReplaceFromBank(90 + k, k, g_MapBuf, size);
    Sprites_ReplaceFromBank(219, 16, g_MapBuf, size);
    for (int k = 0; k < 6; ++k) Sprites_ReplaceFromBank(195 + k, 17 + k, g_MapBuf, size);
}

void Enemy_ReplaceSprite()
{
    if (g_MapBuf) Sprites_ReplaceFromBank(df::replace_sprite_number, df::photo_counter, g_MapBuf, MAP_BUF_SIZE);
}

void Enemy_SetupSpriteIds()
{
    for (int i = 0; i < k_vehicle_ids; ++i) df::vehicle_sprite_ids[i] = k_vehicle_sprites[i];
    // The per-vehicle tables of the image have room for nine vehicles; a
    // mission asking for more gets nine.
    const int count = std::min<int>(df::mission_convoy_count, CONVOY_CAPACITY);
    df::convoy_count = count;
    df::convoy_type_factor = df::mission_convoy_strength;
    df::convoy_mode = 0;
    df::convoy_bank_count = 0;
    for (int j = 0; j < k_convoy_banks; ++j) df::convoy_bank_types[j] = -999;

    for (int i = 0; i < count; ++i) {
        df::convoy_state[i] = 0;
        df::convoy_smoke[i] = 0;
        df::convoy_x[i] = df::mission_convoy_x * 16 + 96 + df::mission_convoy_spacing * i;
        int y = df::mission_convoy_y;
        if (y < 70) y = y * 16 - 1;  // a row rather than a pixel
        df::convoy_y[i] = y;
        df::convoy_speed[i] = 2;
        if (df::mission_convoy_terrain == 2) {
            df::convoy_speed[i] = 0;
            df::convoy_mode = 3;
        }
        const uint16_t word = df::mission_convoy_types[i / 4];
        const int type = (word >> (4 * (i % 4))) & 15;
        df::convoy_type[i] = type;
        df::convoy_type_word = word;
        df::convoy_strength[i] = df::startup_thirds[type] * df::convoy_type_factor;
    }

    // Each new type takes one of four bank slots and loads its pictures over
    // the slot's six vehicle sprites; a fifth type shares the last slot used.
    int slot = 0;
    for (int i = 0; i < count; ++i) {
        const int type = df::convoy_type[i];
        const int used = df::convoy_bank_count;
        int found = -1;
        for (int j = 0; j < used; ++j)
            if (df::convoy_bank_types[j] == type) found = j;
        if (found >= 0) {
            slot = found;
        } else if (used < k_convoy_banks) {
            slot = used;
            df::convoy_bank_types[slot] = type;
            df::convoy_bank_count = used + 1;
            const int base = df::game_data_four[slot];
            // Sprite table entries outside the 24 vehicle slots are skipped:
            // the base comes from the game data file.
            auto in_table = [](int k) { return k >= 0 && k < k_vehicle_ids; };
            if (type == 15 && df::convoy_mode == 3) {
                if (in_table(base)) df::vehicle_sprite_ids[base] = df::walker_kind;
            } else {
                std::string name(df::convoy_bank_stem.c_str(), strnlen(df::convoy_bank_stem.c_str(), 6));
                if (name.size() > 5) name[5] = static_cast<char>('a' + df::mission_convoy_terrain);
                name += std::to_string(type) + df::convoy_bank_ext.get();
                const uint32_t size = load_bank(df::convoy_bank_folder, name);
                const int images = df::convoy_mode == 3 ? 1 : 6;
                for (int k = 0; k < images; ++k)
                    if (in_table(base + k))
                        Sprites_ReplaceFromBank(df::vehicle_sprite_ids[base + k], k + 1, g_MapBuf, size);
            }
        }
        df::convoy_type[i] = df::game_data_four[slot];
    }
}
