// Damage, engine fire, ditching and ejection.
#include "player.h"

// Not built yet: these do nothing until their part of the game lands.
void Player_DamageSystems() {}
void Player_EngineFire() {}
void Player_Ditching() {}
void Player_GearCollapseRoll() {}
void Eject_SetPilotX() {}
void Player_EjectUpdate() {}
