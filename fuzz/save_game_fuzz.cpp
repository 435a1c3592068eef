// SPDX-License-Identifier: GPL-2.0-or-later
// A damaged save game, loaded from the main menu's load button (F2) and, when
// the game takes it, played on: the mission set-up with its briefing, the
// plane and weapon screens and the map, Enter on every screen.
#include <cstddef>
#include <cstdint>

#include "dseg_fields.h"
#include "fuzz_game.h"
#include "game_flow.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_game_start();
    char name[80];
    fuzz_game_new_campaign();  // only to learn the slot's name from the image
    if (!SaveGame_FileName(2, name, sizeof name)) return 0;
    fuzz_game_put(name, data, size);
    fuzz_game_run(
        [] {
            fuzz_game_new_campaign();
            SaveGame_LoadMenu();
            if (df::game_loaded) Mission_Setup();
        },
        fuzz_enter_keys(30, "0.1:3C"), 30);
    return 0;
}
