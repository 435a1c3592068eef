// SPDX-License-Identifier: GPL-2.0-or-later
// A damaged mission file: the first byte picks the game mode (campaign, the
// two training sequences, the aero contest) and the second the mission; the
// rest is the mode's mission file, 450-byte records of briefing, names and
// parameter words. The mission is set up as the outer loop does it: briefing
// (and story), plane and weapon screens, map and map objects.
#include <cstddef>
#include <cstdint>

#include "dseg_fields.h"
#include "fuzz_game.h"
#include "game_flow.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2) return 0;
    fuzz_game_start();
    const int mode = data[0] % 4;
    const int mission = data[1] % 12;
    fuzz_game_put("DATA/M" + std::to_string(mode), data + 2, size - 2);
    fuzz_game_run(
        [mode, mission] {
            fuzz_game_new_campaign();
            df::game_mode = mode;
            df::mission_number = mission;
            Mission_Setup();
        },
        fuzz_enter_keys(30), 30);
    return 0;
}
