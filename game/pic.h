// SPDX-License-Identifier: GPL-2.0-or-later
// Full-screen pictures: LZW-packed raw 320-pixel rows (.PAX) in the gfx
// folder, each with a palette file of 64 colours beside it.
#pragma once

#include <cstdint>

// Unpacks gfx/<name> into display page `page` (lines page * 240 + 20 on).
// When picture_palette_mode is 1 the page is blacked out and cleared first and
// the picture's palette goes into palette entries 0..63 (and to the DAC when
// `upload` is set); returns 192 then, else 0.
int Pic_LoadPax(const char* name, int page, int upload);

// Palette entries 0..63 (not uploaded) from the 192 bytes of a palette file.
void store_file_palette(const uint8_t* bgr);
