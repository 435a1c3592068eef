// SPDX-License-Identifier: GPL-2.0-or-later
// Synthetic game folders: the game's files written into a temporary folder.
#pragma once

#include "le_writer.h"
#include "temp_dir.h"

// RZ_CDROM.EXE in the game folder; by default one that passes every check.
void write_game_exe(const TempDir& game, const LeImageBuilder& exe = LeImageBuilder(DSEG_LAYOUT));

// INTRO/INTRO.EXE in the game folder; by default one that passes every check.
void write_intro_exe(const TempDir& game, const LeImageBuilder& exe = LeImageBuilder(ISEG_LAYOUT));
