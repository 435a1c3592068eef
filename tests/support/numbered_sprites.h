// SPDX-License-Identifier: GPL-2.0-or-later
// A sprite bank for drawing tests: every sprite number has a picture of its
// own, lopsided so that a mirrored copy differs from the picture.
#pragma once

#include <cstdint>
#include <vector>

#include "sprite_writer.h"

// Sprite n (1..count) is 8 x 3 pixels with its hot spot at (3, 1); its pixel
// (px, py) has colour numbered_sprite_colour(n, px, py), except the top-right
// pixel, which is transparent.
std::vector<SpriteImage> numbered_sprites(int count);
uint8_t numbered_sprite_colour(int n, int px, int py);
inline constexpr int NUMBERED_SPRITE_W = 8;
inline constexpr int NUMBERED_SPRITE_H = 3;
inline constexpr int NUMBERED_SPRITE_HOT_X = 3;
inline constexpr int NUMBERED_SPRITE_HOT_Y = 1;

// The bank indexed as the game's sprite table (colour offset 0) for the life
// of the object; the table is emptied again at the end.
class NumberedSpriteBank {
public:
    explicit NumberedSpriteBank(int count);
    ~NumberedSpriteBank();
    NumberedSpriteBank(const NumberedSpriteBank&) = delete;
    NumberedSpriteBank& operator=(const NumberedSpriteBank&) = delete;

private:
    std::vector<uint8_t> bank_;
};
