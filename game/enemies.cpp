// Enemy aircraft and the ground forces.
#include "enemies.h"

#include "dseg_fields.h"

// Enemy aircraft are not built yet: the request is taken and nobody comes.
void EnemyBomber_Spawn() { df::bombers_to_spawn = 0; }

// Not built yet: these do nothing until their part of the game lands.
void EnemyAir_Update() {}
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
void Convoy_Update() {}
void TargetVehicles_Update() {}
void Commandos_Update() {}
void Airbase_Update() {}
void AirbaseCrew_Update() {}
void BaseRepair_Update() {}
void BaseHit_Losses() {}
void Building_Update() {}
void Bonus_Spawn() {}
void Bonus_Update() {}
void Pickup_Update() {}
void Alien_Update() {}
