// The engine's voice and the cockpit's event sounds.
#include "engine.h"

// Not built yet: these do nothing until their part of the game lands.
void Engine_SoundUpdate() {}
void Engine_Sfx() {}
void Sfx_WarningTone() {}
void Sfx_MissionEvent() {}
void Sfx_LaunchThump() {}
