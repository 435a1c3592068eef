// Enemy aircraft and the ground forces.
#pragma once

// Places bombers_to_spawn enemy aircraft at the briefing.
void EnemyBomber_Spawn();
