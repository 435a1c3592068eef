// Writes the synthetic game folder that runs from start through the menu,
// the briefing and plane selection into the first mission, so a developer can
// watch rzport without the real game files, and the launcher takes it for a
// game folder:
//
//   make_menu_game OUTDIR && rzport --no-intro --game-dir OUTDIR
#include <cstdio>
#include <filesystem>

#include "game_folder.h"
#include "intro_files.h"
#include "mission_game.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTDIR\n", argv[0]);
        return 2;
    }
    TempDir game;
    write_mission_game(game);
    // The intro with its files, and what the launcher's folder check looks
    // for besides: the data folders the game does not read yet.
    write_intro_game(game);
    for (const char* folder : {"DATA", "GFX", "MAP", "MISC", "PLANE"}) game.mkdir(folder);
    std::error_code ec;
    std::filesystem::create_directories(argv[1], ec);
    std::filesystem::copy(game.path(), argv[1],
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing,
                          ec);
    if (ec) {
        std::fprintf(stderr, "%s: %s\n", argv[1], ec.message().c_str());
        return 1;
    }
    return 0;
}
