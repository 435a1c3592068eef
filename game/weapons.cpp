// The player's weapons and their effects.
#include "weapons.h"

#include <cstring>

#include "dseg_fields.h"

void Bullets_Clear() { std::memset(df::bullet_clear_area.ptr(), 0, 8); }

void Particles_Clear() { df::particle_count = 0; }
