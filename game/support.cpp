// Support aircraft; the tanker is in support_tanker.cpp.
#include "support.h"

// Not built yet: these do nothing until their part of the game lands.
void SupportAircraft_Update() {}
