// Enemy aircraft and the ground forces.
#include "enemies.h"

#include "platform.h"

// Enemy aircraft come with their own part of the game; a mission that asks
// for them stops here until then.
void EnemyBomber_Spawn() { FatalError("Enemy aircraft", " are not built yet (rzport stops here)", 1); }
