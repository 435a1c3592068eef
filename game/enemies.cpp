// Enemy aircraft and the ground forces.
#include "enemies.h"

#include "dseg_fields.h"
#include "platform.h"

// Not built yet: these do nothing until their part of the game lands.

// enemy aircraft (the request is taken and nobody comes)

// guns, missiles and ground units

// convoy, target vehicles and commandos
void Convoy_Update() {}
void TargetVehicles_Update() {}
void Commandos_Update() {}
void TargetVehicle_Spawn() { FatalError("Target vehicles", " is not built yet (rzport stops here)", 1); }

// home base life, bonuses and the alien craft
