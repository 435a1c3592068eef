// The game's main routine is not built yet: reaching it stops the program so
// nobody mistakes the port for a finished game.
#include "game_flow.h"

#include "host.h"

int rz_main()
{
    host_fatal_code(1, "rzport: the game's main routine is not built yet");
}
