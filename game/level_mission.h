// What the map does during a mission: triggers, damage, objectives and the
// map objects.
#pragma once

// Stamps the long-range gun's block of tiles into the map (mission word 19).
void Map_StampBertha();
