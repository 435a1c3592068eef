// SPDX-License-Identifier: GPL-2.0-or-later
// The mission loop: one attempt at a mission, frame by frame, with the
// player's motion, the camera and its fine scroll, ground contact, the flight
// speed model and the lightning of stormy missions.
#pragma once

// Flies the mission set up in the image until an end condition holds at the
// top of a frame; the outer loop then reads the outcome from the image.
void Mission_Run();
// The aircraft's speed, fuel and stall model; once per frame.
void flight_speed();
// Fog level from the camera height when a night start is pending.
void Fog_Refresh();

// --- one frame, and the steps of it that move the aircraft ---

// Runs the frame's end checks, the trace and one frame; false when an end
// condition holds (nothing was drawn).
bool Mission_Frame();
// Tests see the routines of other areas that a frame calls, in order; the
// hook returns false to leave a routine out.
using FrameCallHook = bool (*)(const char* routine);
void Frame_SetCallHook(FrameCallHook hook);

// Camera and fine scroll from the camera position.
void frame_camera();
// Map triggers when the view enters another tile column or row.
void frame_column_triggers();
// The tiles under the wheels.
void frame_ground_sampling();
// Velocity into position, then landing, rough landing or crash.
void frame_motion();
// The carrier's arrester wire.
void frame_arrester();
// The lightning of a stormy mission (or of the F3 key).
void frame_lightning();
