// SPDX-License-Identifier: GPL-2.0-or-later
// The player's weapons and what they leave in the air: guns, racks,
// projectiles, explosions, bullets, particles, flares and the flame gun.
#pragma once

#include "dseg_fields.h"

// --- guns and weapon release ---
// True for a weapon id inside the weapon tables.
bool Weapon_Valid(int w);
// The gun, each frame while fire is held and the aircraft may shoot.
void Player_Weapons();
// Releases one weapon from rack fire_side.
void Weapon_Fire();
// The frame's weapon keys: the once-per-press requests of the two racks.
void Weapons_Keys();
// The armed dispensers (JP233, porcupine), on every other frame.
void Weapons_FrameDispensers();
// The type operations of a release; each fills projectile slot projectile_count.
void Weapon_LaunchBallistic();
void Weapon_FireRocket();
void Weapon_FireGuided();
void Weapon_TakePhoto();
void Weapon_DropTank();
void Weapon_DropCommando();
void Weapon_ArmJP233();
void Weapon_ArmPorcupine();
void Weapon_FireGunPod();
// One submunition from the dispenser armed with `armed` (rack side + 1).
void dispense(int armed, int porcupine);

// --- projectiles and guidance ---
void Projectiles_Update();
// Starts projectile slot projectile_count.
void Projectile_Init();
// Guidance of the projectile being processed (the cur_* working words).
void Projectile_Steer();
void Projectile_HomeAir();
void lgb_steer(int use_aim);
void Projectile_LgbCluster();
void Projectile_AimMissionTarget();
void cruise_terrain();
// Turns cur_frame one step toward the direction (want_dx, want_dy).
void step_frame();
// v moved by a random spread of up to k each way, kept within -16..16.
int clamp_reroll(int v, int k);
// The projectile slots are parallel tables of this many entries.
inline constexpr int PROJECTILE_SLOTS = 21;

// --- explosions and blast damage ---
// An explosion at world (x, y) moving (vx, vy) with blast figures w and h.
void Explosion_Damage(int x, int y, int vx, int vy, int w, int h);

// --- bullets, particles, flares and the flame gun ---
// No bullets in flight (the bullet count and the word after it are cleared).
void Bullets_Clear();
void Bullet_Add(int x, int y, int vx, int vy);
void Bullets_Update(int camera_x, int camera_y);
// No particles alive.
void Particles_Clear();
// Positions and velocities in 1/256 pixel.
void Particle_Spawn(int x, int y, int vx, int vy, int spare, int life, int kind);
void Particles_Update(int camera_x, int camera_y);
// Releases one decoy flare from the stock (flares_left) when fewer than two fly.
void Flare_Release();
// A flare weapon on a rack: one flare paid for by the rack, not the stock.
// Refused like Flare_Release when two flares fly, and then costs nothing.
void Flare_ReleaseFromRack();
void SupportAircraft_Flares();
void Flamer_Update();
// Does nothing (the DOS program's empty particle routine).
void Particles_Nop();
