// SPDX-License-Identifier: GPL-2.0-or-later
// A damaged small (even first byte) or big font: loaded as the menu loads the
// fonts, then every character drawn at the screen's edges and measured.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_game.h"
#include "video.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!fuzz_game_put_picked(data, size, {"FNT/SMALL.FNT", "FNT/BIG.FNT"})) return 0;
    fuzz_game_run(
        [] {
            Fonts_Load();
            std::string all;
            for (int c = 1; c < 256; ++c) all += static_cast<char>(c == '\n' ? ' ' : c);
            for (const int x : {0, 300, -20}) {
                Text_DrawSmall(x, 190, all.c_str(), 0);
                Text_DrawBig(x, 470, all.c_str(), 1);
            }
            (void)Text_WidthSmall(all.c_str());
            (void)Text_WidthBig(all.c_str());
        },
        "", 5);
    return 0;
}
