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
