// Enemy aircraft and the ground forces.
#include "enemies.h"

#include "dseg_fields.h"
#include "platform.h"

// Not built yet: these do nothing until their part of the game lands.

// enemy aircraft (the request is taken and nobody comes)

// guns, missiles and ground units

// convoy, target vehicles and commandos

// home base life, bonuses and the alien craft
