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
