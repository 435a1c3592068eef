// Projectiles in flight and their guidance.
#include "weapons.h"

// Not built yet: these do nothing until their part of the game lands.
void Projectiles_Update() {}
void Projectile_Init() {}
