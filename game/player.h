// The player's aircraft: its direction and speed tables.
#pragma once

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
