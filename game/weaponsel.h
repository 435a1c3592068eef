// SPDX-License-Identifier: GPL-2.0-or-later
// The weapon screen, shown when the service truck reaches the parked aircraft
// on its home base: the base's stores as a grid of 16 weapons a page, the two
// racks with their loads and weights, and an information line about the
// weapon last picked. Its state is image fields.
#pragma once

// Weapons 0..59: the weapon tables of the image hold 60 records.
inline constexpr int WEAPONSEL_WEAPONS = 60;
inline constexpr int WEAPONSEL_PER_PAGE = 16;

// The screen. Leaving with the done button loads the racks from the stores
// (Mission_ResetState); the give-back button also leaves plane_chosen at 0.
void WeaponSelect_Screen();
// The largest load, in units, that the rack can take of its weapon.
int rack_capacity(int rack, int units);
// The count and weight figures of both racks.
void WeaponSelect_DrawCounts();
// The information line about the weapon in briefing_fit: description, stock,
// and a warning when the rack just loaded got nothing although stock is left.
void WeaponSelect_DrawInfo();
