// SPDX-License-Identifier: GPL-2.0-or-later
// The tile background and the parallax backdrop: whole back pages compared
// pixel by pixel with a reference that follows the drawing rules one pixel at
// a time (window cell -> map cell -> tile pixel -> backdrop pixel), on a map
// grid, tileset and backdrop made here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "dseg_fields.h"
#include "exit_capture.h"
#include "level.h"
#include "map_files.h"
#include "video.h"

namespace {

constexpr uint8_t k_canary = 0xC3;
constexpr int k_width = 40;

struct View {
    const char* what;
    int column, row;          // Level_DrawBackground's arguments
    int camera_x, camera_y;
    int scroll_x, scroll_y;
    int32_t page;             // draw_page_base
    int detail;               // parallax_detail
    bool backdrop = true;     // a backdrop is loaded
    int null_tile = -1;       // a tile number whose pointer is null
};

class TileBackground : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!g_MapGrid) Mem_AllocMapBuffers();
        // Every byte of the grid buffer is a tile number, so that rows past
        // the map's 64 and the limit at cell 63,999 show in the picture.
        grid.resize(MAP_GRID_SIZE);
        for (size_t i = 0; i < grid.size(); ++i) grid[i] = static_cast<uint8_t>((i * 13 + i / 97) % 256);
        std::memcpy(g_MapGrid, grid.data(), grid.size());
        df::map_width = k_width;

        MapGame mg;
        pictures = mg.tile_pictures;
        tiles = tlx_tiles(pictures);
        saved_ptrs.assign(g_TilePtrs, g_TilePtrs + 256);
        for (int i = 0; i < 256; ++i) g_TilePtrs[i] = tiles.data() + 256 * i;
        // A backdrop whose every pixel differs from its neighbours.
        backdrop.resize(PARALLAX_SIZE);
        for (size_t i = 0; i < backdrop.size(); ++i) backdrop[i] = static_cast<uint8_t>(130 + (i * 7 + i / 320) % 100);
        saved_backdrop = g_ParallaxBuf;
        std::memset(vram, k_canary, sizeof vram);
    }
    void TearDown() override
    {
        std::copy(saved_ptrs.begin(), saved_ptrs.end(), g_TilePtrs);
        g_ParallaxBuf = saved_backdrop;
    }

    void draw(const View& v)
    {
        df::camera_x = v.camera_x;
        df::camera_y = v.camera_y;
        df::scroll_x = v.scroll_x;
        df::scroll_y = v.scroll_y;
        df::parallax_detail = static_cast<int16_t>(v.detail);
        df::draw_page_base = v.page;
        g_ParallaxBuf = v.backdrop ? backdrop.data() : nullptr;
        if (v.null_tile >= 0) g_TilePtrs[v.null_tile] = nullptr;
        Level_DrawBackground(v.column, v.row);
        if (v.null_tile >= 0) g_TilePtrs[v.null_tile] = tiles.data() + 256 * v.null_tile;
    }

    // Tile number of window cell (x, r), from the map rules.
    int window_tile(const View& v, int x, int r) const
    {
        const int column = (v.column + x) % k_width;
        const int row = std::max(v.row - 1, 1) + r;
        const int cell = column + row * k_width;
        return cell > 63999 ? 0 : grid[size_t(cell) + 4];
    }

    // Colour of window pixel (X, Y).
    int pixel(const View& v, int X, int Y) const
    {
        const int t = window_tile(v, X / 16, Y / 16);
        if (t == v.null_tile) return 0;
        const int c = pictures[size_t(t)][size_t(Y % 16) * 16 + size_t(X % 16)];
        if (v.detail == 0 || c != 128) return c;
        if (!v.backdrop) return 0;
        const int bx = static_cast<int>(v.camera_x / 4.166666666) % 320;
        const int by = static_cast<int>((v.camera_y + 2008) / 9.25 - v.scroll_y);
        const long at = long(by) * 320 + bx - v.scroll_x + long(Y) * 320 + X;
        return at < 0 || at > 164039 ? 0 : backdrop[size_t(at)];
    }

    // Checks all of video memory: the window in the drawn page, canary elsewhere.
    void expect_page(const View& v) const
    {
        const uint32_t origin = uint32_t(v.page) * 4;
        const int cols = v.detail ? 22 : 24;
        int wrong = 0;
        for (uint32_t i = 0; i < VRAM_SIZE && wrong < 5; ++i) {
            int want = k_canary;
            if (i >= origin) {
                const uint32_t X = (i - origin) % VGA_LINE_PIXELS, Y = (i - origin) / VGA_LINE_PIXELS;
                if (Y < 208 && X < uint32_t(cols) * 16) want = pixel(v, int(X), int(Y));
            }
            if (vram[i] != want) {
                ++wrong;
                ADD_FAILURE() << v.what << ": vram[" << i << "] = " << int(vram[i]) << ", want " << want;
            }
        }
    }

    std::vector<uint8_t> grid, tiles, backdrop;
    std::vector<TilePicture> pictures;
    std::vector<uint8_t*> saved_ptrs;
    uint8_t* saved_backdrop = nullptr;
};

}  // namespace

TEST_F(TileBackground, PagesMatchTheReference)
{
    const View views[] = {
        {"plain tiles, first page", 5, 10, 100, 50, 3, 7, PAGE_BASE_A, 1},
        {"plain tiles keep colour 128, second page", 5, 10, 100, 50, 3, 7, PAGE_BASE_B, 0},
        {"window wraps round the map's right edge", k_width - 9, 30, 1000, 300, 15, 0, PAGE_BASE_B, 1},
        {"row 0 starts at map row 1", 0, 0, 0, 0, 0, 0, PAGE_BASE_A, 1},
        {"high camera: backdrop lookups below 0 give 0", 12, 2, 1333, -2000, 9, 12, PAGE_BASE_A, 1},
        {"low camera: lookups past the backdrop give 0", 12, 60, 40000, 832, 0, 15, PAGE_BASE_B, 1},
        {"rows past cell 63,999 read tile 0", 3, 1598, 70, 120, 1, 1, PAGE_BASE_A, 1},
        {"no backdrop loaded", 7, 20, 500, 100, 2, 2, PAGE_BASE_A, 1, false},
        {"a null tile draws 0", 0, 40, 0, 0, 0, 0, PAGE_BASE_A, 1, true, 2},
    };
    for (const View& v : views) {
        std::memset(vram, k_canary, sizeof vram);
        draw(v);
        expect_page(v);
        // All 16 rows of the window table are filled, not only the 13 drawn.
        for (int r = 0; r < 16; ++r)
            for (int x = 0; x < 24; ++x)
                ASSERT_EQ(int(df::screen_tiles[r * 24 + x]), window_tile(v, x, r)) << v.what << " cell " << x << "," << r;
    }
}

TEST_F(TileBackground, RowsZeroAndOneDrawTheSameWindow)
{
    View v{"row 0", 4, 0, 64, 80, 4, 4, PAGE_BASE_A, 1};
    draw(v);
    const std::vector<uint8_t> row0(vram, vram + VRAM_SIZE);
    std::memset(vram, k_canary, sizeof vram);
    v.row = 1;
    draw(v);
    EXPECT_TRUE(std::equal(row0.begin(), row0.end(), vram));
    v.row = 3;  // map row 2
    draw(v);
    EXPECT_FALSE(std::equal(row0.begin(), row0.end(), vram));
}

TEST_F(TileBackground, ZeroMapWidthStopsWithThePlace)
{
    df::map_width = 0;
    const ExitResult r = capture_exit([] { Level_DrawBackground(0, 0); });
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Divide by zero in Level_DrawBackground\n");
}

// A page selector that puts the window past the end of video memory draws
// what fits and writes nothing beyond.
TEST_F(TileBackground, WritesBeyondVideoMemoryAreSkipped)
{
    const uint8_t* window = df::screen_tiles.ptr();
    std::memset(df::screen_tiles.ptr(), 0, 16 * 24);  // tile 0 has no colour 128 or canary colour
    Tiles_DrawColumns(window, g_TilePtrs, 18, 0);  // origin 246,528: 15,616 pixels before the end
    EXPECT_EQ(vram[VRAM_SIZE - 4], pictures[0][(40 % 16) * 16 + 252 % 16]);
    Tiles_DrawColumnsParallax(window, g_TilePtrs, -3, 1, backdrop.data(), 0);  // starts 11,520 pixels below 0
    EXPECT_EQ(vram[1], pictures[0][(30 % 16) * 16 + 1]);
}
