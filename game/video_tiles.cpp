// SPDX-License-Identifier: GPL-2.0-or-later
// The tile background and the parallax backdrop.
//
// Every mission frame redraws the back page from the map: a window of 24 x 13
// tiles copied plane by plane, as the DOS program did with one map-mask
// setting per pass. A tile is stored by plane (byte p * 64 + 4 * row + j is
// the pixel of column p + 4 j), so one plane of one tile row is four bytes
// read in order and written every fourth pixel. With the detail option on,
// tile pixels of colour 128 are holes through which the far backdrop shows.
#include <algorithm>
#include <cstdint>
#include <limits>

#include "dseg_fields.h"
#include "level.h"
#include "platform.h"
#include "video.h"

namespace {

constexpr int k_window_cols = 24;       // tiles per row of screen_tiles
constexpr int k_window_rows = 16;       // rows of screen_tiles filled
constexpr int k_drawn_rows = 13;        // rows drawn: 208 lines cover the 200 shown plus the fine scroll
constexpr int k_parallax_cols = 22;     // 352 pixels: 320 shown plus the largest fine scroll
constexpr int k_tile = 16;
constexpr int64_t k_page_origin = int64_t(PAGE_BASE_A) * 4;  // top-left pixel of the first back page
constexpr int64_t k_selector_step = 12288;                   // selector 8 = the second page
constexpr int64_t k_vram_last = VRAM_SIZE - 1;
constexpr int64_t k_backdrop_last = PARALLAX_SIZE - 1;
constexpr uint8_t k_see_through = 128;
constexpr int k_map_cells = 64000;

constexpr int64_t k_window_lines = int64_t(k_drawn_rows) * k_tile;

// x87 conversion of an out-of-range value gives the "integer indefinite" 0x80000000.
int32_t trunc_i32(double v)
{
    if (!(v > -2147483649.0 && v < 2147483648.0)) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

int32_t add_wrap(int32_t a, int32_t b) { return wrap32(int64_t{a} + b); }

int64_t page_origin(int page_selector) { return k_page_origin + int64_t(page_selector) * k_selector_step; }

// True when every pixel of a window `cols` tiles wide lies in video memory.
bool page_in_memory(int64_t origin, int cols)
{
    return origin >= 0 && origin + (k_window_lines - 1) * VGA_LINE_PIXELS + int64_t(cols) * k_tile - 1 <= k_vram_last;
}

// Draws plane `plane` of the window with a bounds test for every write (for
// a page that does not lie wholly in memory). `Pixel` maps a tile byte at
// window pixel (X, Y) to the colour written.
template <class Pixel>
void draw_plane_checked(const uint8_t* grid, uint8_t* const* tiles, int64_t origin, int plane, int cols, Pixel pixel)
{
    for (int r = 0; r < k_drawn_rows; ++r)
        for (int x = 0; x < cols; ++x) {
            const uint8_t* tile = tiles[grid[r * k_window_cols + x]];
            const uint8_t* src = tile ? tile + plane * 64 : nullptr;
            const int X0 = x * k_tile + plane;
            for (int y = 0; y < k_tile; ++y) {
                const int Y = r * k_tile + y;
                const int64_t line = origin + int64_t(Y) * VGA_LINE_PIXELS + X0;
                for (int j = 0; j < 4; ++j) {
                    const int64_t at = line + 4 * j;
                    if (at < 0 || at > k_vram_last) continue;
                    vram[at] = src ? pixel(src[4 * y + j], X0 + 4 * j, Y) : 0;
                }
            }
        }
}

// The same for a page wholly in memory. `Row` draws the four bytes of one
// tile row: (destination, tile bytes, window pixel X, window line Y).
template <class Row>
void draw_plane_fast(const uint8_t* grid, uint8_t* const* tiles, int64_t origin, int plane, int cols, Row row)
{
    for (int r = 0; r < k_drawn_rows; ++r)
        for (int x = 0; x < cols; ++x) {
            const uint8_t* tile = tiles[grid[r * k_window_cols + x]];
            const int X0 = x * k_tile + plane;
            uint8_t* dst = vram + origin + int64_t(r) * k_tile * VGA_LINE_PIXELS + X0;
            if (!tile) {
                for (int y = 0; y < k_tile; ++y, dst += VGA_LINE_PIXELS) dst[0] = dst[4] = dst[8] = dst[12] = 0;
                continue;
            }
            const uint8_t* src = tile + plane * 64;
            for (int y = 0; y < k_tile; ++y, dst += VGA_LINE_PIXELS, src += 4) row(dst, src, X0, r * k_tile + y);
        }
}

}  // namespace

void Tiles_DrawColumns(const uint8_t* grid, uint8_t* const* tiles, int page_selector, int plane)
{
    const int p = plane & 3;  // the VGA map mask selects one of four planes
    const int64_t origin = page_origin(page_selector);
    if (!page_in_memory(origin, k_window_cols)) {
        draw_plane_checked(grid, tiles, origin, p, k_window_cols, [](uint8_t v, int, int) { return v; });
        return;
    }
    draw_plane_fast(grid, tiles, origin, p, k_window_cols, [](uint8_t* dst, const uint8_t* src, int, int) {
        dst[0] = src[0];
        dst[4] = src[1];
        dst[8] = src[2];
        dst[12] = src[3];
    });
}

void Tiles_DrawColumnsParallax(const uint8_t* grid, uint8_t* const* tiles, int page_selector, int plane,
                               const uint8_t* backdrop, int backdrop_offset)
{
    const int p = plane & 3;
    const int64_t origin = page_origin(page_selector);
    // The backdrop is 320 pixels a row; a lookup past a row's end continues
    // on the next row, one outside the buffer shows colour 0.
    const int64_t first = backdrop_offset;
    const int64_t last = first + (k_window_lines - 1) * 320 + int64_t(k_parallax_cols) * k_tile - 1;
    if (backdrop && first >= 0 && last <= k_backdrop_last && page_in_memory(origin, k_parallax_cols)) {
        const uint8_t* at = backdrop + first;
        draw_plane_fast(grid, tiles, origin, p, k_parallax_cols, [at](uint8_t* dst, const uint8_t* src, int X, int Y) {
            const uint8_t* b = at + Y * 320 + X;
            for (int j = 0; j < 4; ++j) dst[4 * j] = src[j] == k_see_through ? b[4 * j] : src[j];
        });
        return;
    }
    draw_plane_checked(grid, tiles, origin, p, k_parallax_cols, [=](uint8_t v, int X, int Y) -> uint8_t {
        if (v != k_see_through) return v;
        const int64_t i = first + int64_t(Y) * 320 + X;
        return backdrop && i >= 0 && i <= k_backdrop_last ? backdrop[i] : 0;
    });
}

void Level_DrawBackground(int column, int row)
{
    const int width = df::map_width;
    const int top = static_cast<int>(std::max<int64_t>(int64_t(row) - 1, 1));
    uint8_t* window = df::screen_tiles.ptr();
    for (int r = 0; r < k_window_rows; ++r)
        for (int x = 0; x < k_window_cols; ++x) {
            const int col = imod_rz(add_wrap(column, x), width, "Level_DrawBackground");
            const int64_t cell = col + (int64_t(top) + r) * width;
            window[r * k_window_cols + x] =
                g_MapGrid && cell >= 0 && cell < k_map_cells ? g_MapGrid[cell + 4] : 0;
        }

    // The backdrop moves at 1/4.17 of the camera's horizontal speed and 1/9.25
    // of its vertical speed, computed in the FPU's double precision.
    const int32_t bx = trunc_i32(double(int32_t(df::camera_x)) / 4.166666666) % 320;
    const int32_t by = trunc_i32(double(add_wrap(df::camera_y, 2008)) / 9.25 - double(int32_t(df::scroll_y)));
    const int32_t offset = add_wrap(add_wrap(static_cast<int32_t>(static_cast<uint32_t>(by) * 320u), bx),
                                   static_cast<int32_t>(0u - static_cast<uint32_t>(int32_t(df::scroll_x))));

    const int selector = df::draw_page_base == PAGE_BASE_A ? 0 : 8;
    for (int plane = 0; plane < 4; ++plane) {
        if (df::parallax_detail != 0)
            Tiles_DrawColumnsParallax(window, g_TilePtrs, selector, plane, g_ParallaxBuf, offset);
        else
            Tiles_DrawColumns(window, g_TilePtrs, selector, plane);
    }
}
