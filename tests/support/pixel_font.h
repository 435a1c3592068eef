// SPDX-License-Identifier: GPL-2.0-or-later
// The demo's own pixel font, as a table in code: a small face of 5 rows
// (most letters 3 columns wide) and a big face of 7 rows (5 columns), for
// every character the demo's texts use. The game's font files are written
// from these tables, and the demo's pictures print their titles and labels
// with them too.
//
//   const PixelGlyph& g = pixel_glyph(PixelFace::big, 'A');   // rows of '#' and '.'
//   std::vector<uint8_t> fnt = demo_small_font_file();        // FNT/SMALL.FNT
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum class PixelFace { small, big };

// Rows of equal length, '#' ink and '.' paper; empty for a character the
// face does not have.
using PixelGlyph = std::vector<std::string>;
const PixelGlyph& pixel_glyph(PixelFace face, char c);

// The character orders the demo's executable gives the two fonts: a
// character's position is its glyph number. The small order begins with the
// loader's marker; its punctuation stands where the small font's short
// glyphs find their rows.
inline constexpr const char* DEMO_SMALL_ORDER = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 ,.!-:'?()/+%&\"=;";
inline constexpr const char* DEMO_BIG_ORDER = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.,:!?-'()/+%&\"=; ";

// The font files: small ink is byte 1; big ink 1 (drawn white) with a
// shadow of byte 5 (drawn black) one pixel right and down, and a spacer
// byte 2 (not drawn) that makes the advance leave a blank column.
std::vector<uint8_t> demo_small_font_file();
std::vector<uint8_t> demo_big_font_file();

// Pixels a text takes in a face at scale 1: glyph widths plus one blank
// column between glyphs, 3 for a space.
int pixel_text_width(PixelFace face, const std::string& text);
