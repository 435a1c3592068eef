// SPDX-License-Identifier: GPL-2.0-or-later
// A damaged effect bank (misc\jetsound.aaf): the sound starts with effects
// on, every effect is played on the four channels at both mixer rates and
// the mix rendered.
#include <cstddef>
#include <cstdint>

#include "dseg_fields.h"
#include "fuzz_game.h"
#include "sound.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_game_start();
    fuzz_game_put("MISC/JETSOUND.AAF", data, size);
    fuzz_game_run(
        [] {
            if (!Sound_Init()) return;
            uint8_t out[2048];
            for (int n = 0; n < 40; ++n) {
                Sfx_Play(n, 11025 + 97 * n, n % 8, 160);
                Sfx_PlayVoice(n % 4, n, 22050, 7, n & 1);
                Mixer_Render(out, sizeof out);
            }
            Sound_Shutdown();
        },
        "", 5);
    return 0;
}
