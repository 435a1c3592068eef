// Enemy aircraft and the ground forces.
#include "enemies.h"

#include "dseg_fields.h"
#include "platform.h"

// Not built yet: these do nothing until their part of the game lands.

// enemy aircraft (the request is taken and nobody comes)

// guns, missiles and ground units
void Gun_Draw() {}
void Flak_Draw() {}
void SAM_Draw() {}
void Gun_Fire() {}
void Flak_Fire() {}
void SAM_Fire() {}
void EnemyShells_Update() {}
void EnemyMissiles_Update() {}
void EnemyGround_Update() {}
void EnemyPilots_Update() {}
void TV_FireShell() {}

// convoy, target vehicles and commandos
void Convoy_Update() {}
void TargetVehicles_Update() {}
void Commandos_Update() {}
void TargetVehicle_Spawn() { FatalError("Target vehicles", " is not built yet (rzport stops here)", 1); }

// home base life, bonuses and the alien craft
void Airbase_Update() {}
void AirbaseCrew_Update() {}
void BaseRepair_Update() {}
void BaseHit_Losses() {}
void Building_Update() {}
void Bonus_Spawn() {}
void Bonus_Update() {}
void Pickup_Update() {}
void Alien_Update() {}
