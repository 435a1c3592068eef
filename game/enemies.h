// SPDX-License-Identifier: GPL-2.0-or-later
// Enemy aircraft, guns, missiles and ground units, the convoy and target
// vehicles, and the life of the home base.
#pragma once

// --- enemy aircraft ---
// Places bombers_to_spawn enemy aircraft (the briefing, and the frame's
// bomber timer and score-driven raid).
void EnemyBomber_Spawn();
void EnemyAir_Update();
// Takes an aircraft out of the live slots: the last live slot moves into it.
void air_remove(int slot);
// The aircraft being handled (or a support aircraft) releases one weapon.
void Enemy_DropBomb();
// The lock marker: the player's facing signs, and the marker drawn towards a
// target at offset (sx, sy) when the player faces it.
void Lock_Facing(int flag);
void Lock_Draw(int distance, int sx, int sy, int slot, int max_x, int min_y, int gun_check);
// May play the two one-shot warning sounds.
void Sfx_RandomAmbient();

// --- guns, missiles and ground units ---
// The enemy missile tables hold four missiles (the x table runs straight into
// the y table).
inline constexpr int ENEMY_MISSILE_SLOTS = 4;
// Starts enemy missile enemy_missile_count at (x, y) flying at `target` (a
// direction, or what it is locked on) for `life` frames; false, and nothing
// written, when the table is full.
bool EnemyMissile_Launch(int x, int y, int target, int life);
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
// A shell from target vehicle loop_index towards the player.
void TV_FireShell();
// The same lob from any point (the convoy's vehicles fire it too).
void EnemyShell_Lob(int x, int y);

// --- convoy, target vehicles and commandos ---
void Convoy_Update();
void TargetVehicles_Update();
void Commandos_Update();
// Adds one target vehicle (the outer loop, before a campaign mission).
void TargetVehicle_Spawn();

// --- home base life, bonuses and the alien craft ---
void Airbase_Update();
void AirbaseCrew_Update();
void BaseRepair_Update();
void BaseHit_Losses();
// Forgets the stock the last weapon loss left, which the next loss of a
// weapon with one or none in stock falls back on (tests).
void BaseHit_ResetCarry();
void Building_Update();
// The caller sets the spawn point (bonus_spawn_x/y) first.
void Bonus_Spawn();
void Bonus_Update();
void Pickup_Update();
void Alien_Update();
