// SPDX-License-Identifier: GPL-2.0-or-later
// The game's text lists and scanned files, damaged one at a time (the first
// byte picks which): the start-up table, the game data, the plane, weapon and
// message lists, the wear limits, the damage texts, the flight tables, the
// scenery file, the first mission's story and the debriefing's comments. The
// start-up and the menu read them, the first campaign mission is set up
// (story, briefing, screens, map) and a debriefing comment is chosen.
#include <cstddef>
#include <cstdint>

#include "fuzz_game.h"
#include "game_flow.h"

namespace {
const std::vector<std::string> k_files = {"DATA/START.TAB", "DATA/GAME.DAT", "DATA/PL.TXT",   "DATA/WEAPONS.LST",
                               "DATA/MSGS.TXT",  "DATA/W.BN",     "DATA/DAMAGE.TXT", "DATA/FLIGHT.TAB",
                               "DATA/SC.DAT",    "DATA/STORY1",   "DATA/COM.TXT"};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!fuzz_game_put_picked(data, size, k_files)) return 0;
    fuzz_game_run(
        [] {
            fuzz_game_new_campaign();
            Mission_Setup();
            Debrief_ChooseComment();
        },
        fuzz_enter_keys(30), 30);
    return 0;
}
