// Guns and weapon release.
#include "weapons.h"

// Not built yet: these do nothing until their part of the game lands.
void Player_Weapons() {}
void Weapon_Fire() {}
void Weapons_Keys() {}
void Weapons_FrameDispensers() {}
