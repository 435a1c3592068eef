// SPDX-License-Identifier: GPL-2.0-or-later
// The instrument panel below the split line: the panel picture, racks,
// lives, system lamps, the radar with its map silhouette and markers, and the
// counters.
#pragma once

// Draws the whole panel once when a mission is set up; ends with a fade-in.
void Hud_DrawPanel();
// A bracket on the radar: from the panel point (px + 221, 49) down to
// (px + 221, py), across to the middle of the range, up to the radar line at
// y 30, and the range of map columns left_col..right_col along that line.
void Hud_DrawRadarLine(int px, int py, int left_col, int right_col, int colour);
// Every other mission frame while not crashed: counters, lamps and radar.
void Hud_UpdateRadar();
// The arrow at the view's edge toward world (target_x, target_y); 0 = none.
void Hud_DrawTargetArrow(int camera_x, int camera_y, int target_x, int target_y);
// The two warning lamps, drawn at once.
void Hud_LampBlinkA();
void Hud_LampBlinkB();
// The fourteen system lamps: lamp k shows sprite 138 + system_damage[k].
void Hud_DrawLamps();

// Where the panel keeps clean copies of the radar and the altimeter: video
// memory below both game pages, on virtual line 582.
inline constexpr int HUD_COPY_Y = 582;
inline constexpr int HUD_RADAR_COPY_X = 0;
inline constexpr int HUD_ALTIMETER_COPY_X = 64;

// --- HUD messages and the briefing overlay ---
//
// Up to ten texts near the top of the view, each for 40 frames; callers pass
// a text of the image (or one composed in an image buffer).
inline constexpr int HUD_MESSAGE_SLOTS = 10;
inline constexpr int HUD_MESSAGE_FRAMES = 40;
inline constexpr int HUD_MESSAGE_SIZE = 100;

// Queues a copy of the text; nothing happens while ten texts are queued.
void Hud_PushMessage(const char* text);
// Draws the queue into the back page, oldest first, and ages every text by a frame.
void Hud_DrawMessages();
// The mission's briefing (and the convoy's vehicle numbers) over the view.
void Hud_DrawBriefing();
// The frame's two request words.
void Hud_WeaponMessage();
void Hud_PlaneMessage();
void Hud_Nop(const char* text);
