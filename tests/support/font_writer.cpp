// SPDX-License-Identifier: GPL-2.0-or-later
#include "font_writer.h"

#include <stdexcept>

// Builds font files as flat arrays of 16-byte pixel rows; the glyph offsets tell callers where in
// the array to put their text rows.
int64_t small_glyph_offset(int g) { return int64_t(g) * 80 + (g >= 17 ? 16 : 0); }

// Nine rows a glyph: glyph 16 starts at 2304, glyph 17 at 2448 + 16 = 2464.
int64_t big_glyph_offset(int g) { return int64_t(g) * 144 + (g >= 17 ? 16 : 0); }

std::vector<uint8_t> font_file(size_t size, const std::vector<FontRows>& glyphs)
{
    std::vector<uint8_t> out(size, 0);
    for (const FontRows& g : glyphs)
        for (size_t r = 0; r < g.rows.size(); ++r)
            for (size_t c = 0; c < g.rows[r].size() && c < 16; ++c) {
                const char ch = g.rows[r][c];
                const uint8_t v = ch == '.' ? 0 : ch == '#' ? 1 : static_cast<uint8_t>(ch - '0');
                const int64_t at = g.offset + int64_t(r) * 16 + int64_t(c);
                // Checked for each pixel, so blank rows may not leave the file either.
                if (at < 0 || at >= int64_t(size)) throw std::out_of_range("font row outside the file");
                out[static_cast<size_t>(at)] = v;
            }
    return out;
}
