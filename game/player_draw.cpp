// Drawing the aircraft, its flames and the debris of a crash.
#include "player.h"

// Not built yet: these do nothing until their part of the game lands.
void Player_Draw() {}
int Player_DrawHeli(int, int, int, int, int, int, int) { return 0; }
void Player_AfterburnerFlame() {}
void Player_DrawReverseThrust() {}
void Debris_Spawn() {}
void Debris_Update() {}
