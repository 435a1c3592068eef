// SPDX-License-Identifier: GPL-2.0-or-later
// The mission map: the tile and attribute accessors, the map, tileset and
// backdrop loaders with the files that stop the game, the runway search and
// repair, and the vehicle sprite banks. Files come from a synthetic game
// folder (tests/support/map_files.h).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "dseg_fields.h"
#include "exit_capture.h"
#include "files.h"
#include "host.h"
#include "level.h"
#include "lzw_pack.h"
#include "map_files.h"
#include "platform.h"
#include "sprite_writer.h"
#include "temp_dir.h"
#include "video.h"

namespace {

class MapTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        pack_.assign(PACK_BUF_SIZE, 0);
        g_PackBuf = pack_.data();
        File_SetBufferCapacity(g_PackBuf, PACK_BUF_SIZE);
        if (!g_MapBuf) Mem_AllocMapBuffers();
        apply_image_texts(map_image_texts());
        df::requested_map_name.set(mg.map.c_str());
        df::map_name.set("");
        df::map_variant = mg.variant;
        df::tileset_name.set(mg.tileset.c_str());
        df::loaded_tileset_name.set("");
        df::storm = 0;
        df::parallax_detail = 1;
        ASSERT_TRUE(host_init(game.path().c_str(), 1, false, false));
    }
    void TearDown() override
    {
        host_shutdown();
        g_PackBuf = nullptr;
    }

    // Writes the folder and loads VAL, MP2 and MXP with the runway search.
    void load(const MapGame& m)
    {
        write_map_files(game, m);
        Map_LoadAll();
    }

    // Puts a grid in memory directly.
    void put_grid(const MapGame& m)
    {
        const std::vector<uint8_t> g = mxp_grid(m.width, m.tiles);
        std::memset(g_MapGrid, 0, MAP_GRID_SIZE);
        std::memcpy(g_MapGrid, g.data(), g.size());
        df::map_width = m.width;
        Map_AllocValMp2();
        std::memcpy(g_MapVal, m.val.data(), m.val.size());
    }

    TempDir game;
    MapGame mg;

private:
    std::vector<uint8_t> pack_;
};

}  // namespace

// The cell offset is linear and unsigned: column -1 is the last column of the
// row above, and anything outside the 64,004-byte grid reads tile 0 (with
// tile 0's attribute) and is never written.
TEST_F(MapTest, AccessorsFollowTheLinearOffset)
{
    mg.set(39, 9, 7);
    mg.set(0, 0, 8);
    mg.val[256 * 2 + 7] = 0x33;  // tile 7 on attribute page 2
    mg.val[0] = 0x44;            // tile 0's attribute
    put_grid(mg);

    EXPECT_EQ(Map_GetTile(-1, 10), 7);
    EXPECT_EQ(Map_GetTile(39, 9), 7);
    EXPECT_EQ(Map_GetTileAttr(-1, 10, 2), 0x33);
    EXPECT_EQ(Map_GetTileAttr(-1, 10, 6), 0x33);  // page & 3
    EXPECT_EQ(Map_GetTile(0, 0), 8);
    EXPECT_EQ(Map_GetTile(-4, 0), 0);             // offset 0: the width's high byte
    EXPECT_EQ(Map_GetTile(-5, 0), 0);             // below 0
    EXPECT_EQ(Map_GetTile(0, 1600), 0);           // offset 64,004
    EXPECT_EQ(Map_GetTile(-1, 1600), g_MapGrid[64003]);
    EXPECT_EQ(Map_GetTileAttr(0, -1000, 0), 0x44);
    EXPECT_EQ(Map_GetTileAttr(5, 2000, 0), 0x44);

    const std::vector<uint8_t> before(g_MapGrid, g_MapGrid + MAP_GRID_SIZE);
    Map_SetTile(-5, 0, 9);
    Map_SetTile(0, 1600, 9);
    Map_SetTile(3, -100000, 9);
    EXPECT_EQ(std::vector<uint8_t>(g_MapGrid, g_MapGrid + MAP_GRID_SIZE), before);
    Map_SetTile(-1, 1, 9);
    EXPECT_EQ(Map_GetTile(39, 0), 9);

    uint8_t* const val = g_MapVal;
    g_MapVal = nullptr;
    EXPECT_EQ(Map_GetTileAttr(-1, 10, 2), 0);
    g_MapVal = val;
    EXPECT_EQ(Byte_Get(nullptr, 3), 0);
    Byte_Set(nullptr, 3, 1);
    Map_AllocValMp2();
    Byte_Set(g_MapMp2, 1, 0x1FF);
    EXPECT_EQ(Byte_Get(g_MapMp2, 1), 0xFF);
    // Indexes that mission data pushes past a buffer read 0 and write nothing
    // (the sanitizer build sees any byte touched outside).
    for (const int i : {-1, int(MAP_MP2_SIZE), 1 << 20}) {
        Byte_Set(g_MapMp2, i, 7);
        EXPECT_EQ(Byte_Get(g_MapMp2, i), 0) << i;
    }
    EXPECT_EQ(Byte_Get(g_MapVal, int(MAP_VAL_SIZE)), 0);
    EXPECT_EQ(Byte_Get(g_MapGrid, int(MAP_GRID_SIZE)), 0);
}

TEST_F(MapTest, FindTileSearchesRowsFromTheTopThenColumnsFromTheLeft)
{
    mg.set(10, 5, 9);
    mg.set(3, 6, 9);
    mg.set(1, 7, 9);
    mg.val[256 * 1 + 9] = 0x21;  // tile 9 on attribute page 1
    put_grid(mg);
    struct Case {
        int value, x0, y0, x1, y1, page, want;
    } cases[] = {
        {9, 0, 0, 40, 64, 0, 10},     // row 5 before row 6
        {9, 0, 6, 40, 64, 0, 3},
        {0x21, 0, 6, 40, 64, 2, 3},   // page 2 compares attribute page 1
        {0x21, 0, 6, 40, 64, 1, -1},  // page 1 compares attribute page 0
        {9, 41, 7, 45, 8, 0, 1},      // columns 41..44 are 1..4
        {9, -39, 8, -38, 9, 0, -39},  // -39 mod 40 is -39 (truncating): row 8's column -39 is row 7's column 1
        {9, 5, 0, 3, 64, 0, -1},      // x1 < x0: no column
        {9, 0, 5, 40, 5, 0, -1},      // y1 = y0
        {1, 0, 0, 40, 1, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Map_FindTile(c.value, c.x0, c.y0, c.x1, c.y1, c.page), c.want)
            << c.value << " " << c.x0 << " " << c.y0 << " " << c.x1 << " " << c.y1 << " " << c.page;

    df::map_width = 0;
    EXPECT_EQ(Map_FindTile(9, 0, 3, 5, 3, 0), -1);  // no row: no division
    const ExitResult r = capture_exit([] { Map_FindTile(9, 0, 0, 5, 3, 0); });
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Divide by zero in Map_FindTile\n");
}

TEST_F(MapTest, LoadAllReadsTheMapAndFindsTheRunway)
{
    mg.set(1, 0, 6);  // grid byte 5: the blank tile
    mg.set(33, 30, 2);  // an island of ground higher up
    df::base_hit = 1;
    df::radar_base_pending = 0;
    load(mg);

    EXPECT_EQ(int(df::map_width), 40);
    EXPECT_EQ(std::memcmp(g_MapGrid + 4, mg.tiles.data(), mg.tiles.size()), 0);
    EXPECT_EQ(std::memcmp(g_MapMp2, mg.mp2.data(), mg.mp2.size()), 0);
    EXPECT_EQ(std::string(df::file_name_work), "coast07.mxp");
    EXPECT_EQ(int(df::blank_tile), 6);
    EXPECT_EQ(int(df::base_hit), 0);
    EXPECT_EQ(int(df::radar_base_pending), 1);
    // Ground rows: the first row whose attribute differs from the top-left tile's.
    for (int x = 0; x < 40; ++x) {
        const int want = x == 33 ? 30 : (x >= 19 && x < 30) ? 49 : 50;
        EXPECT_EQ(g_MapVal[MAP_VAL_GROUND + x], want) << x;
        EXPECT_EQ(g_MapVal[MAP_VAL_GROUND_FIRST + x], want) << x;
    }
    EXPECT_EQ(g_MapVal[MAP_VAL_GROUND + 40], 99);  // past the map: kept

    EXPECT_EQ(int(df::base_left_x), 19 * 16);  // the first column left of the runway
    EXPECT_EQ(int(df::base_right_x), 29 * 16);
    EXPECT_EQ(int(df::runway_tile), 3);
    EXPECT_EQ(int(df::camera_x), 29 * 16 - 160);
    EXPECT_EQ(int(df::view_y_offset), (63 - 49) * 16);
    EXPECT_EQ(int(df::runway_search_row), 48);
    EXPECT_EQ(int(df::carrier_base), 0);
}

TEST_F(MapTest, RunwaySearchCases)
{
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> runway;  // (column, row) of runway tiles
        int deck_column;                          // column whose bottom tile is a deck, or -1
        int left, right, row, carrier;
    } cases[] = {
        {"a deck under the right end", {{5, 40}, {6, 40}, {7, 40}}, 7, 4 * 16, 7 * 16, 40, 1},
        {"the lowest row wins", {{30, 20}, {10, 45}, {11, 45}}, -1, 9 * 16, 11 * 16, 45, 0},
        {"the rightmost run of the row", {{2, 45}, {12, 45}}, -1, 11 * 16, 12 * 16, 45, 0},
        {"runway reaching column 0 keeps the column number", {{0, 45}, {1, 45}, {2, 45}}, -1, 2, 2 * 16, 45, 0},
    };
    for (const Case& c : cases) {
        MapGame m;
        for (int x = 19; x < 30; ++x) m.set(x, 49, 1);
        for (auto [x, y] : c.runway) m.set(x, y, 3);
        if (c.deck_column >= 0) m.set(c.deck_column, 63, 5);
        m.val[5] = 0x82;
        put_grid(m);
        df::runway_search_row = 63;
        Map_FindRunway();
        EXPECT_EQ(int(df::base_left_x), c.left) << c.what;
        EXPECT_EQ(int(df::base_right_x), c.right) << c.what;
        EXPECT_EQ(int(df::view_y_offset), (63 - c.row) * 16) << c.what;
        EXPECT_EQ(int(df::carrier_base), c.carrier) << c.what;
    }

    // A runway only in column 0 never counts: the search climbs past row -64 and stops.
    MapGame m;
    for (int x = 19; x < 30; ++x) m.set(x, 49, 1);
    m.set(0, 49, 3);
    put_grid(m);
    df::runway_search_row = 63;
    const ExitResult r = capture_exit([] { Map_FindRunway(); });
    EXPECT_EQ(r.status, 6);
    EXPECT_EQ(r.err, "coast: no runway (attribute 0x81) in the map (the original loops forever)\n");
}

TEST_F(MapTest, RepairRestoresTheRunwayBetweenItsEnds)
{
    load(mg);
    for (int x : {20, 21, 25, 28, 29}) Map_SetTile(x, 49, 2);  // craters
    Map_RepairRunway();
    // Columns 20..28 lie strictly between the ends (19, the first column left
    // of the runway, and 29) and are repaired with the tile left of the
    // right-hand end; the right-hand end itself is not.
    for (int x = 19; x < 31; ++x) {
        const int want = x == 19 ? 4 : x <= 28 ? 3 : x == 29 ? 2 : 1;
        EXPECT_EQ(Map_GetTile(x, 49), want) << x;
    }
}

TEST_F(MapTest, MapForMissionLoadsTilesetBackdropAndMapOnce)
{
    write_map_files(game, mg);
    df::raid_active = 1;
    df::map_kills = 3;
    Map_LoadForMission();
    EXPECT_EQ(std::string(df::map_name), "coast");
    EXPECT_EQ(std::string(df::tileset_name), "scene.TLX");
    EXPECT_EQ(int(df::raid_active), 0);
    EXPECT_EQ(int(df::map_kills), 0);
    EXPECT_EQ(int(df::base_right_x), 29 * 16);
    EXPECT_EQ(int(df::runway_search_row), 48);  // the tileset load's 25 came first
    EXPECT_EQ(int(df::story_text_x), 11);
    Map_RepairRunway();

    // The same map again: not reloaded (a changed tile stays), but its
    // attributes are, and the name asked for follows the loaded one.
    Map_SetTile(0, 0, 9);
    g_MapVal[3] = 0;
    df::requested_map_name.set("");
    Map_LoadForMission();
    EXPECT_EQ(Map_GetTile(0, 0), 9);
    EXPECT_EQ(g_MapVal[3], 0x81);
    EXPECT_EQ(std::string(df::requested_map_name), "coast");

    // A map file too short for its size header leaves an empty grid: no runway.
    game.write("MAP/ISLE07.MXP", std::vector<uint8_t>{0, 1});
    game.write("MAP/ISLE.VAL", mg.val);
    game.write("MAP/ISLE07.MP2", mg.mp2);
    df::requested_map_name.set("isle");
    const ExitResult r = capture_exit([] { Map_LoadForMission(); });
    EXPECT_EQ(r.status, 6);
    EXPECT_EQ(r.err, "isle: no runway (attribute 0x81) in the map (the original loops forever)\n");
}

TEST_F(MapTest, DamagedAndOversizedMapFilesStop)
{
    write_map_files(game, mg);
    struct Case {
        const char* file;
        std::vector<uint8_t> bytes;
        int status;
        const char* err;
    } cases[] = {
        {"MAP/COAST07.MXP", lzw_pack(std::vector<uint8_t>(MAP_GRID_SIZE + 1, 3)), 6,
         "coast07.mxp: map larger than its grid buffer (the original would overwrite memory)\n"},
        {"MAP/COAST.VAL", std::vector<uint8_t>(MAP_VAL_SIZE + 1, 0), 6,
         "map\\coast.val: file larger than its load buffer (the original would overwrite memory)\n"},
        {"MAP/COAST07.MP2", std::vector<uint8_t>(MAP_MP2_SIZE + 1, 0), 6,
         "map\\coast07.mp2: file larger than its load buffer (the original would overwrite memory)\n"},
    };
    for (const Case& c : cases) {
        write_map_files(game, mg);
        game.write(c.file, c.bytes);
        const ExitResult r = capture_exit([] { Map_LoadAll(); });
        EXPECT_EQ(r.status, c.status) << c.file;
        EXPECT_EQ(r.err, c.err) << c.file;
    }
    write_map_files(game, mg);
    game.write("MAP/COAST07.MXP", std::vector<uint8_t>{});
    std::remove((game / "MAP/COAST.VAL").c_str());
    const ExitResult r = capture_exit([] { Map_LoadAll(); });
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "map\\coast.val not found\n");

    // A full-size grid whose width is far beyond 1,000 columns: the ground
    // rows of the first 2,024 columns fill the table, and no more are stored.
    write_map_files(game, mg);
    std::vector<uint8_t> wide(MAP_GRID_SIZE - 4, 1);
    wide[60000 + 2023] = 2;  // row 1 of column 2,023
    wide[60000 + 2024] = 2;  // row 1 of column 2,024: no room
    game.write("MAP/COAST07.MXP", mxp_file(60000, wide));
    Map_LoadVal();
    df::file_name_work.set("coast07.mxp");
    Map_LoadMxp();
    EXPECT_EQ(int(df::map_width), 60000);
    EXPECT_EQ(g_MapVal[MAP_VAL_GROUND_FIRST + 2023], 1);
    EXPECT_EQ(g_MapVal[MAP_VAL_GROUND + 2023], 1);
    EXPECT_EQ(g_MapVal[MAP_VAL_GROUND_FIRST + 2022], 0);  // as the file had it
}

TEST_F(MapTest, TilesetLoadsTilesPaletteAndRenamesItself)
{
    write_map_files(game, mg);
    std::memset(df::palette.ptr(), 9, 768);
    char name[32] = "scene.tlx";
    Tileset_Load(name);
    EXPECT_STREQ(name, "scene.TLX");
    const std::vector<uint8_t> planar = tlx_tiles(mg.tile_pictures);
    EXPECT_EQ(std::memcmp(g_TileData, planar.data(), planar.size()), 0);
    for (int i = 0; i < 256; ++i) ASSERT_EQ(g_TilePtrs[i], g_TileData + 256 * i);
    for (int i = 0; i < 192; ++i) ASSERT_EQ(uint8_t(df::palette[384 + i]), mg.tile_palette[size_t(i)]) << i;
    EXPECT_EQ(uint8_t(df::palette[383]), 9);
    EXPECT_EQ(uint8_t(df::palette[576]), 9);
    EXPECT_EQ(int(df::story_text_x), 11);
    EXPECT_EQ(int(df::runway_search_row), 25);
    EXPECT_EQ(int(df::loop_index), 512);

    // The palette's name replaces the last four characters of folder and name
    // together; a name shorter than the extension is rewritten from its first
    // character, never before it.
    struct {
        char before[4] = {'#', '#', '#', '#'};
        char name[8] = "ab";
    } guarded;
    game.write("GFX/AB", tlx_file(mg.tile_pictures));
    game.write("GF.PAL", mg.tile_palette);
    Tileset_LoadTlx(guarded.name);
    EXPECT_STREQ(guarded.name, ".TLX");
    EXPECT_EQ(std::string(guarded.before, 4), "####");
}

TEST_F(MapTest, DamagedTilesetsStop)
{
    write_map_files(game, mg);
    game.write("GFX/BIG.TLX", lzw_pack(std::vector<uint8_t>(TILE_DATA_SIZE + 1, 5)));
    game.write("GFX/NOPAL.TLX", tlx_file(mg.tile_pictures));
    ExitResult r = capture_exit([] { char n[] = "big.tlx"; Tileset_LoadTlx(n); });
    EXPECT_EQ(r.status, 6);
    EXPECT_EQ(r.err, "big.tlx: tileset larger than its 64 KB buffer (the original would overwrite memory)\n");
    r = capture_exit([] { char n[] = "nopal.tlx"; Tileset_LoadTlx(n); });
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "gfx\\nopal.pal not found\n");
    r = capture_exit([] { char n[] = "gone.tlx"; Tileset_LoadTlx(n); });
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "gfx\\gone.tlx not found\n");
    // Exactly 64 KB is fine.
    game.write("GFX/FULL.TLX", lzw_pack(std::vector<uint8_t>(TILE_DATA_SIZE, 5)));
    game.write("GFX/FULL.PAL", mg.tile_palette);
    char n[] = "full.tlx";
    Tileset_LoadTlx(n);
    EXPECT_EQ(g_TileData[TILE_DATA_SIZE - 1], 5);
}

TEST_F(MapTest, BackdropAndItsPaletteFollowTheWeather)
{
    write_map_files(game, mg);
    for (int storm : {0, 1}) {
        df::storm = storm;
        const uint32_t seed = 12345 + storm;
        srand_rz(seed);
        const int pick = storm ? 2 : Rand(1);
        const uint32_t after_pick = df::rand_seed;
        srand_rz(seed);
        char name[16] = "scene.set";
        Parallax_Load(name);
        EXPECT_EQ(uint32_t(df::rand_seed), storm ? seed : after_pick) << "one draw on a clear day only";
        EXPECT_STREQ(name, storm ? "scene.p10" : pick ? "scene.p01" : "scene.p00");
        const std::vector<uint8_t>& b = mg.backdrop[storm];
        EXPECT_EQ(std::memcmp(g_ParallaxBuf, b.data(), b.size()), 0) << storm;
        EXPECT_EQ(int(df::damage_cause), b[163839]);
        for (int i = 0; i < 48; ++i) {
            const uint8_t want = static_cast<uint8_t>(mg.sky_palette[pick][size_t(i)] >> 2);
            ASSERT_EQ(uint8_t(df::palette[576 + i]), want) << storm << " " << i;
            ASSERT_EQ(uint8_t(df::sky_base_colours[i]), want);
        }
    }

    // Without the detail option no file is read: the sky is one colour.
    for (int storm : {0, 1}) {
        df::storm = storm;
        df::parallax_detail = 0;
        char name[] = "missing.set";
        Parallax_Load(name);
        EXPECT_STREQ(name, "missing.set");
        const int r = storm ? 0 : 4 * 4, g = storm ? 0 : 10 * 4, bl = storm ? 40 : 15 * 4;
        for (int i = 196; i <= 211; ++i) {
            EXPECT_EQ(uint8_t(df::palette[i * 3]), r);
            EXPECT_EQ(uint8_t(df::palette[i * 3 + 1]), g);
            EXPECT_EQ(uint8_t(df::palette[i * 3 + 2]), bl);
        }
    }
}

TEST_F(MapTest, DamagedBackdropsStop)
{
    write_map_files(game, mg);
    game.write("GFX/BIG.DX0", lzw_pack(std::vector<uint8_t>(PARALLAX_SIZE + 1, 70)));
    game.write("GFX/NOSKY.DX0", backdrop_file(std::vector<uint8_t>(100, 200)));
    ExitResult r = capture_exit([] { char n[] = "big.set"; Parallax_Load(n); });
    EXPECT_EQ(r.status, 6);
    EXPECT_EQ(r.err, "big.dx0: backdrop larger than its buffer (the original would overwrite memory)\n");
    r = capture_exit([] { char n[] = "nosky.set"; srand_rz(1); Parallax_Load(n); });
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("gfx\\nosky.p0"), std::string::npos) << r.err;
}

class VehicleBanks : public MapTest {
protected:
    void SetUp() override
    {
        MapTest::SetUp();
        // A main bank whose 530 sprites are all of one colour.
        bank_ = sprite_bank(tagged_sprites(530, 0));
        df::sprite_colour_offset = 0;
        Sprites_IndexBank(bank_.data(), static_cast<uint32_t>(bank_.size()));
    }
    void TearDown() override
    {
        Sprites_IndexBank(nullptr, 0);
        MapTest::TearDown();
    }
    // The colour of sprite n's first pixel: 10 x bank tag + picture number.
    static int colour(int n) { return g_SpriteTab[n][8]; }

private:
    std::vector<uint8_t> bank_;
};

TEST_F(VehicleBanks, MissionBankReplacesTheEnemySprites)
{
    df::terrain_letter = 2;
    game.write("SPR/VEHICC.SPX", spx_file(tagged_sprites(23, 5)));
    Enemy_LoadSpx();
    EXPECT_EQ(std::string(df::vehicle_bank_name), "vehicc.spx");
    // Image numbers 0..22 go to Sprites_ReplaceFromBank, whose records count
    // from 1: image 0 names no record.
    EXPECT_EQ(colour(90), 89);
    for (int k = 1; k < 16; ++k) EXPECT_EQ(colour(90 + k), 50 + k - 1) << k;
    EXPECT_EQ(colour(219), 50 + 15);
    for (int k = 0; k < 6; ++k) EXPECT_EQ(colour(195 + k), 50 + 16 + k) << k;

    df::replace_sprite_number = 300;
    df::photo_counter = 4;
    Enemy_ReplaceSprite();
    EXPECT_EQ(colour(300), 53);

    game.write("SPR/VEHICD.SPX", lzw_pack(std::vector<uint8_t>(MAP_BUF_SIZE + 1, 0)));
    df::terrain_letter = 3;
    const ExitResult r = capture_exit([] { Enemy_LoadSpx(); });
    EXPECT_EQ(r.status, 6);
    EXPECT_EQ(r.err, "vehicd.spx: bank larger than g_MapBuf (the original would overwrite memory)\n");
}

TEST_F(VehicleBanks, ConvoyTakesPositionsStrengthsAndOneBankPerType)
{
    for (int i = 0; i < 24; ++i) df::vehicle_sprite_ids[i] = 1;
    df::mission_convoy_count = 3;
    df::mission_convoy_x = 10;
    df::mission_convoy_spacing = 40;
    df::mission_convoy_y = 20;
    df::mission_convoy_strength = 2;
    df::mission_convoy_terrain = 0;
    df::mission_convoy_types[0] = 0x0C33;  // vehicles 0, 1: type 3; vehicle 2: type 12
    df::startup_thirds[3] = 7;
    df::startup_thirds[12] = 11;
    for (int j = 0; j < 4; ++j) df::game_data_four[j] = 6 * j;
    game.write("SPR/CONVOA3.SPX", spx_file(tagged_sprites(6, 3)));
    game.write("SPR/CONVOA12.SPX", spx_file(tagged_sprites(6, 12)));
    Enemy_SetupSpriteIds();

    EXPECT_EQ(int(df::convoy_count), 3);
    const int strength[] = {14, 14, 22}, base[] = {0, 0, 6};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(int(df::convoy_x[i]), 10 * 16 + 96 + 40 * i);
        EXPECT_EQ(int(df::convoy_y[i]), 20 * 16 - 1);
        EXPECT_EQ(int(df::convoy_speed[i]), 2);
        EXPECT_EQ(int(df::convoy_strength[i]), strength[i]);
        EXPECT_EQ(int(df::convoy_type[i]), base[i]);
    }
    EXPECT_EQ(int(df::convoy_bank_count), 2);
    EXPECT_EQ(int(df::convoy_bank_types[0]), 3);
    EXPECT_EQ(int(df::convoy_bank_types[1]), 12);
    EXPECT_EQ(int(df::convoy_bank_types[2]), -999);
    const int defaults[12] = {122, 123, 124, 144, 145, 146, 147, 192, 193, 194, 227, 228};
    for (int k = 0; k < 12; ++k) {
        EXPECT_EQ(int(df::vehicle_sprite_ids[k]), defaults[k]);
        EXPECT_EQ(colour(defaults[k]), k < 6 ? 30 + k : 120 + k - 6) << k;
    }
}

TEST_F(VehicleBanks, FifthTypeSharesTheLastSlotUsed)
{
    df::mission_convoy_count = 6;
    df::mission_convoy_y = 300;
    df::mission_convoy_terrain = 1;
    df::mission_convoy_types[0] = 0x4321;
    df::mission_convoy_types[1] = 0x0015;  // vehicle 4: type 5, vehicle 5: type 1
    for (int j = 0; j < 4; ++j) df::game_data_four[j] = 6 * j;
    for (int t = 1; t <= 4; ++t) game.write("SPR/CONVOB" + std::to_string(t) + ".SPX", spx_file(tagged_sprites(6, t)));
    Enemy_SetupSpriteIds();
    const int base[] = {0, 6, 12, 18, 18, 0};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(int(df::convoy_type[i]), base[i]) << i;
        EXPECT_EQ(int(df::convoy_y[i]), 300);
    }
    EXPECT_EQ(int(df::convoy_bank_count), 4);
}

// Mission data and the game data file can ask for more than the image's
// tables hold: at most nine vehicles, and sprite slots outside the 24 are skipped.
TEST_F(VehicleBanks, OversizedConvoysStayInTheirTables)
{
    df::mission_convoy_count = 40;
    df::mission_convoy_terrain = 2;  // standing convoy: one picture, type 15 needs no bank
    for (int w = 0; w < 3; ++w) df::mission_convoy_types[w] = 0xFFFF;
    df::game_data_four[0] = 40;
    df::walker_kind = 777;
    const uint32_t after_tables = df::weapon_units.offset;  // right after convoy_y's nine entries
    dseg_set_i32(after_tables, 0x5A5A5A5A);
    dseg_set_i32(df::vehicle_sprite_ids.offset + 4 * 40, 0x5A5A5A5A);
    Enemy_SetupSpriteIds();
    EXPECT_EQ(int(df::convoy_count), CONVOY_CAPACITY);
    EXPECT_EQ(int(df::convoy_mode), 3);
    for (int i = 0; i < CONVOY_CAPACITY; ++i) EXPECT_EQ(int(df::convoy_speed[i]), 0);
    EXPECT_EQ(dseg_i32(after_tables), 0x5A5A5A5A);
    EXPECT_EQ(dseg_i32(df::vehicle_sprite_ids.offset + 4 * 40), 0x5A5A5A5A);
    EXPECT_EQ(int(df::convoy_bank_count), 1);
}
