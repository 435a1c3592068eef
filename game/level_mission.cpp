// What the map does during a mission.
#include "level_mission.h"

#include "platform.h"

bool IsOnScreen(int view_x, int view_y, int x, int y)
{
    return view_x - 63 <= x && x <= view_x + 319 && view_y < y && y <= view_y + 199;
}

bool BoxOverlap(int x1, int y1, int x2, int y2, int w, int h)
{
    return x1 - w < x2 && x2 < x1 + w && y1 - h < y2 && y2 < y1 + h;
}

// The long-range gun comes with the map triggers and damage; a mission that
// asks for it stops here until then.
void Map_StampBertha() { FatalError("The long-range gun", " is not built yet (rzport stops here)", 1); }

// Not built yet: these do nothing until their part of the game lands.
void Map_TriggerColumn() {}
void Map_CraterAt(int, int, int) {}
void Map_TriggerColumnAhead() {}
int Ray_Trace(int, int, int, int) { return 0; }
int Ray_HitX() { return 0; }
int Ray_HitY() { return 0; }
void Map_SecondaryExplosions() {}
void Bertha_Update() {}
void AgentDrop_Update() {}
void AgentDrop_Release() {}
void Crate_Update() {}
void Waypoint_Update() {}
void Runway_Update() {}
void BaseRadar_Update() {}
void Runway_SetEndTargets() {}
void Carrier_Update() {}
