// SPDX-License-Identifier: GPL-2.0-or-later
// The synthetic game's files of the debriefing and the end screens: the
// comment file, the end-screen pictures of how a flight ended (0..6), the
// finish, credits and score-table pictures, and the image texts that name them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "flow_files.h"
#include "temp_dir.h"

// The 28 comment lines, each naming its number ("COMMENT 07 ...").
std::vector<std::string> debrief_comment_lines();

// Texts of the debriefing and end screens: the comment file's name and mode,
// the score texts, the picture names and the score table's pieces.
std::vector<ImageText> debrief_image_texts();

// Pixels of end-screen picture n (0..6) and of the finish and score pictures:
// each a different plain colour, so a snapshot tells which one is shown.
std::vector<uint8_t> end_picture_pixels(int n);
inline constexpr int FINISH_PICTURE = 7;
inline constexpr int CREDITS_PICTURE_A = 8;
inline constexpr int CREDITS_PICTURE_B = 9;
inline constexpr int SCORES_PICTURE = 10;

// DATA/COM.TXT and the pictures, with their palettes, below the game folder.
void write_debrief_files(const TempDir& game);
