// SPDX-License-Identifier: GPL-2.0-or-later
// Writers for the game's two font files: rows of 16 bytes, one byte per pixel.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Byte offsets of glyph g's first row (the small font shifts one row on after
// its first 17 glyphs; glyph 16 of the big font has a tenth row).
int64_t small_glyph_offset(int g);
int64_t big_glyph_offset(int g);

// Pixel rows as text: '.' is 0, '#' is 1, a digit is that byte value.
struct FontRows {
    int64_t offset;
    std::vector<std::string> rows;
};

// A font file of `size` bytes with the given rows placed in it.
std::vector<uint8_t> font_file(size_t size, const std::vector<FontRows>& glyphs);
