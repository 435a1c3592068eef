// SPDX-License-Identifier: GPL-2.0-or-later
// The player's aircraft: direction and speed tables, flight controls,
// cockpit keys and modes, damage and ejection, and drawing the aircraft.
#pragma once

#include <cstdint>

#include "dseg_fields.h"

// The aircraft's world position: the camera plus its place in the view
// (wrapping as the DOS program's 32-bit sums did).
inline int player_x()
{
    return static_cast<int32_t>(static_cast<uint32_t>(int32_t(df::camera_x)) + static_cast<uint32_t>(int32_t(df::player_screen_x)));
}
inline int player_y()
{
    return static_cast<int32_t>(static_cast<uint32_t>(int32_t(df::camera_y)) + static_cast<uint32_t>(int32_t(df::player_screen_y)));
}

// The direction tables of an aeroplane: 16 quarter-directions (coarse = 1
// uses whole radians, as the agile aircraft's mode key builds them), then the
// 32 half-directions.
void Player_BuildPlaneTables(int coarse);
// The helicopter's quarter-direction tables: entries 0..6 only.
void Player_BuildHeliTables();
// speed_cap_table from top_speed.
void Player_BuildSpeedCaps();

// --- the flight controls ---
//
// One operation per control; what it does depends on whether the aircraft
// flies as a helicopter (facing 0..13, lift and sideways drift) or as an
// aeroplane (heading 0..63 and throttle).
void Player_RotateA();
void Player_RotateB();
void Player_ThrottleUp();
void Player_ThrottleDown();
void Player_PitchUp();
void Player_PitchDown();
void Player_FullPower();
void Player_PullUp();
// The frame's dispatch of the controls to the operations above.
void Player_Controls();
// The autothrottle and the take-off and landing assist.
void Player_AutoThrottle();
void Player_TakeoffAssist();

// --- cockpit keys, modes and glider lift ---
// Once per frame: pause, look, follow camera, undercarriage, eject, agile
// mode and the other cockpit keys.
void Player_Update();
// The glider's lift instead of the powered speed model.
void Player_GliderUpdate();

// --- damage, engine fire, ditching and ejection ---
// Applies a hit of size damage_cause.
void Player_DamageSystems();
// The failure of system k (0..13; 14 and above set the engine on fire).
void Player_FailSystem(int k);
void Player_EngineFire();
void Player_Ditching();
// A landing during a stall may collapse the undercarriage.
void Player_GearCollapseRoll();
void Eject_SetPilotX();
// The automatic ejection: each frame, it fires the armed seat once the engine
// has exploded or the aircraft has crashed with the pilot aboard.
void Player_EjectAuto();
void Player_EjectUpdate();

// --- drawing the aircraft, flames and debris ---
// The aircraft's body for this frame, queued at its screen position: an
// aeroplane's heading picture, or a helicopter's parts. The frame adds the
// flames (has_afterburner and throttle > 6) and, flying level, the nozzle and hook.
void Player_Draw();
// Returns the part-table entry drawn (kept in heli_sprite).
int Player_DrawHeli(int x, int y, int helicopter, int sway, int facing, int gear, int parity);
void Player_AfterburnerFlame();
// Reverse-thrust nozzle and arrester hook; only while heading straight left or right.
void Player_DrawReverseThrust();
// Breaks the wreck into 4..10 pieces in the projectile slots, once per crash
// (debris_spawned). The frame calls it, then Debris_Update, instead of
// drawing the aircraft once crash_settle_counter > 15.
void Debris_Spawn();
// Moves and queues the pieces; a piece that reaches the ground at y 1000 goes.
void Debris_Update();
