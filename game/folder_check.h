// SPDX-License-Identifier: GPL-2.0-or-later
// rzport --check-folder: which of the files the game opens at start-up, in
// its menus and on its missions are missing or damaged, found without a
// window and without stopping at the first problem.
#pragma once

#include <string>
#include <vector>

// One line per missing or damaged file, as "<name>: <problem>", in the order
// the game would meet them; empty when every file is there. Reads the game
// folder given to host_init; loads the executable's images over g_dseg and
// g_iseg as the game does.
std::vector<std::string> Folder_Check();

// The console mode: prints the lines to standard output; 0 when there are none.
int Folder_CheckMain(const char* game_dir);
