// SPDX-License-Identifier: GPL-2.0-or-later
// Damaged plane records (DATA/P1.D) or flight data (DATA/P2.D), picked by the
// first byte: read at the game's start, then the first campaign mission is
// set up, its plane screen browsed (right, left, Enter) and the chosen plane's
// figures, sprites and flight data applied.
#include <cstddef>
#include <cstdint>

#include "fuzz_game.h"
#include "game_flow.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!fuzz_game_put_picked(data, size, {"DATA/P1.D", "DATA/P2.D"})) return 0;
    fuzz_game_run(
        [] {
            fuzz_game_new_campaign();
            Mission_Setup();
        },
        fuzz_enter_keys(30, "0.2:E04D,0.25:E04D,0.4:E04B"), 30);
    return 0;
}
