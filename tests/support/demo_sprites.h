// SPDX-License-Identifier: GPL-2.0-or-later
// The demo's sprites, painted in code: the player's aircraft drawn once
// nose left and turned in code through every direction the game's heading
// table asks for, with the undercarriage up and down and an engine frame;
// enemy fighters in their 16 headings, fire, smoke, debris, the panel's
// lamps and tallies, the pilot and his parachute, the support aircraft,
// and the colour file the sprites are drawn in.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sprite_writer.h"
#include "temp_dir.h"

// Sprite colours are 64 + an entry of the colour file (64 is see-through).
namespace sprite_ink {
inline constexpr uint8_t outline = 65, white = 66, light_grey = 67, grey = 68, cursor = 69, dark_grey = 70,
                         red = 71, dark_red = 72, light_red = 73, canopy = 74, blue = 75, dark_blue = 76,
                         light_blue = 77, olive = 78, dark_olive = 79, light_olive = 80, fire_yellow = 81,
                         fire_orange = 82, fire_red = 83, smoke = 84, dark_smoke = 85, khaki = 86,
                         dark_khaki = 87, skin = 88, suit = 89, chute = 90, lamp_green = 91, lamp_red = 92,
                         silver = 93, dark_silver = 94, gold = 95;
}

// A picture from text rows with a key of characters to colours ('.' is
// see-through), its hot spot at (hx, hy).
SpriteImage sprite_art(const std::vector<std::string>& rows, int hx, int hy);
// `base` turned `degrees` clockwise on the screen about its hot spot, in a
// square of `size` pixels (a multiple of 4) whose middle is the hot spot;
// mirrored left to right after the turn when `mirror`.
SpriteImage turned(const SpriteImage& base, double degrees, bool mirror, int size);

// The drawing the aircraft's sprites are turned from: nose left, rows of
// 'o' outline, 'r' body, 'd' shade, 'l' light, 'c' canopy.
const std::vector<std::string>& demo_jet_art();

// The player's aircraft: sprites 1..44 as the heading table uses them
// (body colours by plane: 0 red, 1 blue, 2 gold).
std::vector<SpriteImage> demo_aircraft_sprites(int livery);
// The whole main bank, sprites 1..530.
std::vector<SpriteImage> demo_main_sprites();
// The enemy bank of the mission's terrain: 16 headings, a parked
// aircraft, and 6 frames of an aircraft burning.
std::vector<SpriteImage> demo_enemy_bank();
// The executable's particle animations: 26 kinds of 8 steps (sprite
// numbers; -1 starts again), so blasts grow into fire and fade to smoke,
// splinters tumble and splashes spray.
std::vector<int16_t> demo_particle_animations();
inline constexpr int DEMO_FIRE_SPRITE = 521;   // 521..526 a blast growing and fading, 527..529 smoke

// SPR/COLOURS.DAT: 32 colours of 6-bit components.
std::vector<uint8_t> demo_sprite_colours();

// Writes the main bank, the colour file, the enemy bank and the planes'
// banks (PLANE/P<n>BANK.SPX for planes 1..planes).
void write_demo_sprites(const TempDir& game, int planes);
