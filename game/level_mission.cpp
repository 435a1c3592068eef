// SPDX-License-Identifier: GPL-2.0-or-later
// What the map does during a mission.
#include "level_mission.h"

#include "dseg_fields.h"
#include "platform.h"
#include "video.h"

bool IsOnScreen(int view_x, int view_y, int x, int y)
{
    // With the view at (100, 50), x passes from 37 to 419 and y from 51 to 249.
    return view_x - 63 <= x && x <= view_x + 319 && view_y < y && y <= view_y + 199;
}

bool BoxOverlap(int x1, int y1, int x2, int y2, int w, int h)
{
    // Strict bounds: boxes that only touch do not overlap. With x1 100 and w 16, x2 must be
    // 85..115.
    return x1 - w < x2 && x2 < x1 + w && y1 - h < y2 && y2 < y1 + h;
}

bool in_camera_view(int x, int y) { return IsOnScreen(df::camera_x, df::camera_y, x, y); }

void queue_at_world(int x, int y, int sprite) { Sprite_Queue(x - df::camera_x, y - df::camera_y, sprite); }

int mission_word(int k) { return df::mission_words[k]; }

// The cast keeps the low 16 bits, so -1 goes in as 65535.
void set_mission_word(int k, int v) { df::mission_words[k] = static_cast<uint16_t>(v); }
