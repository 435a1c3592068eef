// The player's weapons and what they leave in the air: guns, racks,
// projectiles, explosions, bullets, particles, flares and the flame gun.
#pragma once

// No bullets in flight (the bullet count and the word after it are cleared).
void Bullets_Clear();
// No particles alive.
void Particles_Clear();
