// SPDX-License-Identifier: GPL-2.0-or-later
#include "numbered_sprites.h"

#include "dseg_fields.h"
#include "video.h"

// Gives each sprite pixel a colour computed from its number and position, so a test can predict
// what a drawing should show. The same function fills the pictures that NumberedSpriteBank packs
// and hands to the game's sprite index. The index is emptied in the destructor body, before bank_
// releases the bytes it was built on.
uint8_t numbered_sprite_colour(int n, int px, int py)
{
    if (px == NUMBERED_SPRITE_W - 1 && py == 0) return SPRITE_TRANSPARENT;
    // The result lies in 1..200: sprite 2 at (3, 1) gives 1 + 26 + 3 + 8 = 38.
    const int c = 1 + (n * 13 + px + NUMBERED_SPRITE_W * py) % 200;
    // Moving off the transparent value leaves the top-right corner as the one transparent pixel.
    return static_cast<uint8_t>(c == SPRITE_TRANSPARENT ? c + 1 : c);
}

std::vector<SpriteImage> numbered_sprites(int count)
{
    std::vector<SpriteImage> out;
    for (int n = 1; n <= count; ++n) {
        SpriteImage s;
        s.hot_x = NUMBERED_SPRITE_HOT_X;
        s.hot_y = NUMBERED_SPRITE_HOT_Y;
        s.w4 = NUMBERED_SPRITE_W / 4;
        s.h = NUMBERED_SPRITE_H;
        for (int py = 0; py < NUMBERED_SPRITE_H; ++py)
            for (int px = 0; px < NUMBERED_SPRITE_W; ++px) s.pixels.push_back(numbered_sprite_colour(n, px, py));
        out.push_back(s);
    }
    return out;
}

NumberedSpriteBank::NumberedSpriteBank(int count) : bank_(sprite_bank(numbered_sprites(count)))
{
    df::sprite_colour_offset = 0;
    Sprites_IndexBank(bank_.data(), static_cast<uint32_t>(bank_.size()));
}

NumberedSpriteBank::~NumberedSpriteBank() { Sprites_IndexBank(nullptr, 0); }
