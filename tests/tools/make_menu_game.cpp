// SPDX-License-Identifier: GPL-2.0-or-later
// Writes the synthetic game folder that runs from start through the menu,
// the briefing and plane selection into the first mission, so a developer can
// watch rzport without the real game files, and the launcher takes it for a
// game folder:
//
//   make_menu_game OUTDIR && rzport --no-intro --game-dir OUTDIR
#include <cstdio>

#include "demo_game.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTDIR\n", argv[0]);
        return 2;
    }
    TempDir game;
    write_mission_game(game);
    write_intro_and_folders(game);
    return game.copy_to(argv[1]) ? 0 : 1;
}
