// Enemy aircraft, guns, missiles and ground units, the convoy and target
// vehicles, and the life of the home base.
#pragma once

// --- enemy aircraft ---
// Places bombers_to_spawn enemy aircraft (the briefing, and the frame's
// bomber timer and score-driven raid).
void EnemyBomber_Spawn();
void EnemyAir_Update();

// --- guns, missiles and ground units ---
// The gun, flak and SAM site of the current column: drawn, then fired.
void Gun_Draw();
void Flak_Draw();
void SAM_Draw();
void Gun_Fire();
void Flak_Fire();
void SAM_Fire();
void EnemyShells_Update();
void EnemyMissiles_Update();
void EnemyGround_Update();
void EnemyPilots_Update();

// --- convoy, target vehicles and commandos ---
void Convoy_Update();
void TargetVehicles_Update();
void Commandos_Update();

// --- home base life, bonuses and the alien craft ---
void Airbase_Update();
void AirbaseCrew_Update();
void BaseRepair_Update();
void BaseHit_Losses();
void Building_Update();
// The caller sets the spawn point (bonus_spawn_x/y) first.
void Bonus_Spawn();
void Bonus_Update();
void Pickup_Update();
void Alien_Update();
