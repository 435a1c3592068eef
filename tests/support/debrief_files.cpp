// SPDX-License-Identifier: GPL-2.0-or-later
#include "debrief_files.h"

#include <cstdio>

#include "dseg_fields.h"
#include "pic_writer.h"

// Builds made-up debriefing data that tests can recompute instead of storing. The same functions
// supply both the files written to the game folder and the values to compare with, so a change to
// a line or colour reaches both sides together. One picture number picks the colour and the
// palette.
std::vector<std::string> debrief_comment_lines()
{
    std::vector<std::string> lines;
    for (int k = 0; k < 28; ++k) {
        // The text takes 35 characters and a terminator, so 48 leaves room.
        char line[48];
        std::snprintf(line, sizeof line, "COMMENT %02d ON HOW THE FLIGHT ENDED.", k);
        lines.push_back(line);
    }
    return lines;
}

std::vector<ImageText> debrief_image_texts()
{
    // The picture stem has no terminator of its own: its ending follows at once.
    return {
        {df::debrief_space_text.offset, " "},
        {df::score_points_text.offset, " PTS"},
        {df::multiplier_text.offset, "X "},
        {df::comment_file_mode.offset, "r"},
        {df::comment_file_name.offset, "data\\com.txt"},
        {df::comment_missing_text.offset, " is gone"},
        {df::death_picture_stem.offset, "DEATHPC0"},
        {df::death_picture_ext.offset, ".pax"},
        {df::finish_picture_name.offset, "finish.pax"},
        {df::credits_picture_a.offset, "cred1.pax"},
        {df::credits_picture_b.offset, "cred2.pax"},
        {df::aero_scores_picture_name.offset, "scores.pax"},
        {df::aero_score_player_text.offset, "PLAYER "},
        {df::aero_score_template.offset, ":       0"},
        {df::aero_winner_text.offset, " WINS"},
    };
}

// Picture 0 is filled with colour 20 and picture 10 with colour 30; the numbers must stay distinct
// for the pictures to differ.
std::vector<uint8_t> end_picture_pixels(int n) { return std::vector<uint8_t>(320 * 200, static_cast<uint8_t>(20 + n)); }

void write_debrief_files(const TempDir& game)
{
    std::string text;
    // The last line gets its line end too.
    for (const std::string& line : debrief_comment_lines()) text += line + "\n";
    game.write("DATA/COM.TXT", text);
    const auto picture = [&](const std::string& base, int n) {
        game.write("GFX/" + base + ".PAX", pax_file(end_picture_pixels(n)));
        game.write("GFX/" + base + ".PAL", palette_file(test_palette(40 + uint32_t(n))));
    };
    // Here the picture number is also the digit in the file name; the four pictures below take the
    // numbers 7 to 10 that follow.
    for (int n = 0; n <= 6; ++n) picture("DEATHPC" + std::to_string(n), n);
    picture("FINISH", FINISH_PICTURE);
    picture("CRED1", CREDITS_PICTURE_A);
    picture("CRED2", CREDITS_PICTURE_B);
    picture("SCORES", SCORES_PICTURE);
}
