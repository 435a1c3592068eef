// Support aircraft and the tanker.
#include "support.h"

// Not built yet: these do nothing until their part of the game lands.
void SupportAircraft_Update() {}
void Tanker_Update() {}
