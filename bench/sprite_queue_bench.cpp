// SPDX-License-Identifier: GPL-2.0-or-later
// A mission frame's worth of sprites: 150 sprites of 32 x 16 queued and drawn
// into the back page, as the mission loop does once per frame. A frame lasts
// three retraces (about 50 ms); the sprite pass should take well under 1 ms.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "dseg_fields.h"
#include "sprite_writer.h"
#include "video.h"

namespace {

// Sixteen different 32 x 16 sprites: a shaded body with transparent corners.
std::vector<SpriteImage> test_sprites()
{
    std::vector<SpriteImage> out;
    for (int n = 0; n < 16; ++n) {
        SpriteImage s;
        s.hot_x = 16;
        s.hot_y = 8;
        s.w4 = 8;
        s.h = 16;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 32; ++x) {
                const bool corner = (x < 4 || x >= 28) && (y < 3 || y >= 13);
                s.pixels.push_back(corner ? 64 : static_cast<uint8_t>(128 + (x + y + n) % 48));
            }
        out.push_back(s);
    }
    return out;
}

void BM_QueueAndDrawMissionFrame(benchmark::State& state)
{
    std::vector<uint8_t> bank = sprite_bank(test_sprites());
    df::sprite_colour_offset = 0;
    Sprites_IndexBank(bank.data(), static_cast<uint32_t>(bank.size()));
    df::scroll_x = 2;
    df::scroll_y = 5;
    df::draw_page_base = PAGE_BASE_A;
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        Sprite_ClearQueue();
        for (int i = 0; i < count; ++i) {
            const int number = 1 + i % 16;
            Sprite_Queue((i * 37) % 340 - 10, (i * 53) % 210 - 5, i % 3 == 0 ? Sprite_Mirror(number) : number);
        }
        Sprite_DrawQueue();
        benchmark::DoNotOptimize(vram[0]);
        df::draw_page_base = df::draw_page_base == PAGE_BASE_A ? PAGE_BASE_B : PAGE_BASE_A;
    }
    state.SetItemsProcessed(state.iterations() * count);
    Sprites_IndexBank(nullptr, 0);
}
BENCHMARK(BM_QueueAndDrawMissionFrame)->Arg(150)->Arg(182)->Unit(benchmark::kMicrosecond);

}  // namespace
