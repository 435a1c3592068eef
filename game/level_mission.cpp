// What the map does during a mission.
#include "level_mission.h"

#include "platform.h"

// The long-range gun comes with the map triggers and damage; a mission that
// asks for it stops here until then.
void Map_StampBertha() { FatalError("The long-range gun", " is not built yet (rzport stops here)", 1); }
