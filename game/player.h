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
