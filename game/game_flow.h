// The game's main routine, outer loop, menus and save games.
#pragma once

// The DOS program's main: returns the process exit status.
int rz_main();
