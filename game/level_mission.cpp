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
