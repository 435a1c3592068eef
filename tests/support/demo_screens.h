// SPDX-License-Identifier: GPL-2.0-or-later
// The demo's screens: the main menu with a label on every cell where its hit
// zones are, the aero contest's options, the story, briefing, hangar and
// weapon pictures, the end screens and the instrument panel, all painted in
// code with one palette of our own, and the fonts and character orders
// their texts are printed with.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "le_writer.h"
#include "pic_writer.h"
#include "temp_dir.h"

// A labelled cell of the main menu, in screen pixels (the picture is shown
// 20 lines down, so its rows are these less 20).
struct MenuLabel {
    int x0, y0, x1, y1;
    std::string text;
};
std::vector<MenuLabel> demo_menu_labels();
inline constexpr int MENU_PICTURE_TOP = 20;

// The palette of every full-screen picture: colour 0 black, 1 white.
Palette64 demo_screen_palette();
// Colours of the palette that the snapshot tests look for.
inline constexpr uint8_t SCREEN_LABEL_INK = 1;     // button labels
inline constexpr uint8_t SCREEN_BUTTON_FACE = 23;

// The character orders in the executable: the small one at the loader's
// marker, the big one where the pointer names it.
void set_demo_font_orders(LeImageBuilder& exe);

// The debriefing's comments of the demo, one a message number (21: the last life is lost).
const std::vector<std::string>& demo_comment_lines();

// Writes the fonts, the pictures with their palettes, the panel and the
// debriefing's comments below the folder.
void write_demo_screens(const TempDir& game);
