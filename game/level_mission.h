// SPDX-License-Identifier: GPL-2.0-or-later
// What the map does during a mission: triggers and damage, objectives and
// mission completion, and the map objects of a mission.
#pragma once

// --- triggers and damage ---
// True when a sprite at world (x, y) shows in the view whose top-left corner
// is (view_x, view_y): up to 63 pixels left of it, not on its top line.
bool IsOnScreen(int view_x, int view_y, int x, int y);
bool BoxOverlap(int x1, int y1, int x2, int y2, int w, int h);
// IsOnScreen at the camera, and a sprite queued at world (x, y): at its place
// in the camera's view.
bool in_camera_view(int x, int y);
void queue_at_world(int x, int y, int sprite);
// Mission parameter word k, as the briefing left it or a mission changed it.
int mission_word(int k);
void set_mission_word(int k, int v);
// The emplacements of the column under the player.
void Map_TriggerColumn();
// Digs the crater of an explosion of strength `power` at world (x, y) and
// brings down what it undermines.
void Map_CraterAt(int x, int y, int power);
// The emplacements of the column ahead of the player (after a projectile hit).
void Map_TriggerColumnAhead();
// Walks from world (x, y) by (dx, dy) in 1/4096 pixel; the attribute hit or 0.
int Ray_Trace(int x, int y, int dx, int dy);
int Ray_HitX();
int Ray_HitY();
void Map_SecondaryExplosions();
// Stamps the long-range gun's block of tiles into the map (mission word 19).
void Map_StampBertha();
// Brings down the cells of `column` from row `rows` upwards as the ground
// under them caves in (the cells become `tile`; with `first` the bottom cell
// becomes its debris tile). Stops at a cell harder than 200 or at the first
// cell above the ground row; leaves the hardness brought down in
// hardness_sum. Its result and the tile it carries on feed the next call.
int Map_DamageColumn(int column, int rows, int tile, int first, int carried);
// Forgets what the column damage carries from call to call (tests).
void Map_DamageCarryReset();

// --- objectives and mission completion (level_objectives.cpp) ---
// Once per landing frame: are the mission's objectives met? Stopped on the
// base it checks them and shows the photographs; on a carrier it hands over
// to the deck (Carrier_Update).
void Mission_CheckComplete();
// Brings the objective words met to 0; when none is left open, mission_result
// becomes objective_stage + 1 and the HUD announces it.
void Mission_CheckObjectives();
// The reconnaissance results: one overview per photograph, a control to go on.
void Mission_CompleteScreen();
// The map from (column, row) as 4 x 4 blocks, 80 columns by 44 rows, at screen
// lines 100..275 of the virtual screen.
void Level_DrawOverviewMap(int column, int row);
// With a camera on a rack, the column under the player is photographed.
void Recon_PhotoCheck();

// --- map objects (level_objects.cpp) ---
// The long-range gun shells the home base until enough of its block is destroyed.
void Bertha_Update();
// Marks the agent drop zone (mission words 3..4) and lights fires beside it.
void AgentDrop_Update();
// The agent jumps: its crate starts falling from the aircraft.
void AgentDrop_Release();
// A crate under a parachute: caught in the aero contest, or landed or lost.
void Crate_Update();
// The aero contest's current gate: its posts, and passing it.
void Waypoint_Update();
// The light that runs along the runway on storm missions.
void Runway_Update();
// The base's radar dish turns while in view, until its tile is destroyed.
void BaseRadar_Update();
// At touch-down the service vehicles start from the end of the base out of view.
void Runway_SetEndTargets();
// The carrier deck: catapult and hook hold, while stopped or boosted.
void Carrier_Update();
