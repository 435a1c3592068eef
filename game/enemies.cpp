// Enemy aircraft and the ground forces.
#include "enemies.h"

#include "dseg_fields.h"
#include "platform.h"

// Not built yet: these do nothing until their part of the game lands.

// enemy aircraft (the request is taken and nobody comes)
void EnemyBomber_Spawn() { df::bombers_to_spawn = 0; }
void EnemyAir_Update() {}
void Enemy_DropBomb() {}
void Lock_Facing(int) {}
void Lock_Draw(int, int, int, int, int, int, int) {}
void Sfx_RandomAmbient() {}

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
