// SPDX-License-Identifier: GPL-2.0-or-later
// One mission frame's background: the 24 x 16 window filled from the map and
// 13 rows of tiles drawn plane by plane into the back page, with the parallax
// backdrop showing through the see-through pixels (the detail option) or
// without it. A frame lasts three retraces (about 50 ms); the background
// should take well under 0.1 ms.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "dseg_fields.h"
#include "level.h"
#include "map_files.h"
#include "video.h"

namespace {

void BM_DrawBackgroundFrame(benchmark::State& state)
{
    MapGame mg;
    mg.width = 1000;
    mg.tiles.resize(size_t(mg.width) * 64);
    for (size_t i = 0; i < mg.tiles.size(); ++i) mg.tiles[i] = static_cast<uint8_t>((i * 31 + i / 1000) % 256);
    if (!g_MapGrid) Mem_AllocMapBuffers();
    const std::vector<uint8_t> grid = mxp_grid(mg.width, mg.tiles);
    std::memcpy(g_MapGrid, grid.data(), grid.size());
    df::map_width = mg.width;
    std::vector<uint8_t> tiles = tlx_tiles(mg.tile_pictures);
    for (int i = 0; i < 256; ++i) g_TilePtrs[i] = tiles.data() + 256 * i;
    std::vector<uint8_t> backdrop = mg.backdrop[0];
    g_ParallaxBuf = backdrop.data();
    df::parallax_detail = static_cast<int16_t>(state.range(0));
    df::draw_page_base = PAGE_BASE_A;
    int camera_x = 0;
    for (auto _ : state) {
        // The camera moves as in flight: a few pixels a frame, over the wrap.
        camera_x = (camera_x + 7) % (mg.width * 16);
        df::camera_x = camera_x;
        df::camera_y = 300;
        df::scroll_x = camera_x & 15;
        df::scroll_y = 12;
        Level_DrawBackground(camera_x / 16 + 1, 300 / 16 + 1);
        benchmark::DoNotOptimize(vram[PAGE_BASE_A * 4]);
        df::draw_page_base = df::draw_page_base == PAGE_BASE_A ? PAGE_BASE_B : PAGE_BASE_A;
    }
    g_ParallaxBuf = nullptr;
    for (auto& p : g_TilePtrs) p = nullptr;
}
BENCHMARK(BM_DrawBackgroundFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace
