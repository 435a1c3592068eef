// Explosions and blast damage; bullets, particles, flares and the flame gun.
#include "weapons.h"

#include <cstring>

#include "dseg_fields.h"

void Bullets_Clear() { std::memset(df::bullet_clear_area.ptr(), 0, 8); }

void Particles_Clear() { df::particle_count = 0; }

// Not built yet: these do nothing until their part of the game lands.
void Explosion_Damage(int, int, int, int, int, int) {}
void Bullet_Add(int, int, int, int) {}
void Bullets_Update(int, int) {}
void Particle_Spawn(int, int, int, int, int, int, int) {}
void Particles_Update(int, int) {}
void Flare_Release() {}
void SupportAircraft_Flares() {}
void Flamer_Update() {}
void Particles_Nop() {}
