// The tile background and the parallax backdrop.
#include "platform.h"
#include "video.h"

void Level_DrawBackground(int, int) { FatalError("The tile background", " is not built yet (rzport stops here)", 1); }
