// SPDX-License-Identifier: GPL-2.0-or-later
// A damaged music track (MUSIC\TRACK02.WAV) played as the game plays CD
// music, then stopped.
#include <cstddef>
#include <cstdint>

#include "dseg_fields.h"
#include "fuzz_game.h"
#include "host.h"
#include "sound.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_game_start();
    fuzz_game_put("MUSIC/TRACK02.WAV", data, size);
    fuzz_game_run(
        [] {
            if (!Sound_Init()) return;
            df::cd_music_on = 1;
            CD_PlayTrack(2);
            (void)host_music_playing();
            CD_Stop();
            Sound_Shutdown();
        },
        "", 5);
    return 0;
}
