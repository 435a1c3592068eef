// Cockpit keys, modes and the glider's lift.
#include "player.h"

// Not built yet: these do nothing until their part of the game lands.
void Player_Update() {}
void Player_GliderUpdate() {}
