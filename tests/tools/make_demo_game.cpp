// SPDX-License-Identifier: GPL-2.0-or-later
// Writes the demo game folder: a synthetic game with a few short missions of
// each game mode that bring out what the game can do (enemy aircraft, flak,
// SAM and gun emplacements, ground targets, a convoy, ground units, the
// tanker, a storm, the long-range gun, the aero contest's gates), with
// pictures, fonts, sprites, sound, music and an intro painted and
// synthesised in code. Our own data, plainly not the game's:
//
//   make_demo_game OUTDIR && rzport --game-dir OUTDIR
#include <cstdio>

#include "demo_game.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTDIR\n", argv[0]);
        return 2;
    }
    TempDir game;
    write_demo_game(game);
    return game.copy_to(argv[1]) ? 0 : 1;
}
