// SPDX-License-Identifier: GPL-2.0-or-later
// A whole synthetic game folder that runs from start to the main menu:
// RZ_CDROM.EXE with the image texts that name the files, RZ.CFG, the sprite
// bank with the menu cursor, the colour file, the two fonts and the start-up
// and menu files of flow_files.h.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "flow_files.h"
#include "le_writer.h"
#include "sprite_writer.h"
#include "temp_dir.h"

inline constexpr int MENU_CURSOR_SPRITE = 458;

// The executable: every text of flow_image_texts and of the sprite and font
// loaders, the big font's character order and pictures that bring their palette.
LeImageBuilder menu_game_exe(bool full_small_order = false);

// Sprites 1..458: small transparent ones and, last, the menu cursor.
std::vector<SpriteImage> menu_game_sprites();
// The 96-byte colour file: 32 colours of three 6-bit components.
std::vector<uint8_t> menu_colour_file();

// The texts of the sprite bank and font loaders that name the files below.
std::vector<ImageText> menu_loader_texts();

// Writes the executable and every file the game reads up to its main menu.
void write_menu_game(const TempDir& game, const FlowGame& flow = FlowGame());
// The same without the executable, for tests that fill the image themselves.
void write_menu_files(const TempDir& game, const FlowGame& flow = FlowGame());
