// SPDX-License-Identifier: GPL-2.0-or-later
#include "demo_canvas.h"

#include <algorithm>
#include <cstdlib>

// Draws simple shapes and pixel text into a byte-per-pixel image stored row by row. Everything
// ends up in two clipped writers, one for single pixels and one for filled boxes, so shapes may
// hang over the edges. Corner coordinates are inclusive, and later drawing covers earlier.
Canvas::Canvas(int width, int height, uint8_t fill) : w(width), h(height), px(size_t(width) * size_t(height), fill) {}

void Canvas::put(int x, int y, uint8_t c)
{
    if (x >= 0 && y >= 0 && x < w && y < h) px[size_t(y) * size_t(w) + size_t(x)] = c;
}

void Canvas::box(int x0, int y0, int x1, int y1, uint8_t c)
{
    // Clipping the loop bounds does the work of put's test; a box with x1 < x0 or y1 < y0 draws
    // nothing.
    for (int y = std::max(0, y0); y <= std::min(h - 1, y1); ++y)
        for (int x = std::max(0, x0); x <= std::min(w - 1, x1); ++x) px[size_t(y) * size_t(w) + size_t(x)] = c;
}

void Canvas::frame(int x0, int y0, int x1, int y1, uint8_t c)
{
    box(x0, y0, x1, y0, c);
    box(x0, y1, x1, y1, c);
    box(x0, y0, x0, y1, c);
    box(x1, y0, x1, y1, c);
}

void Canvas::bevel(int x0, int y0, int x1, int y1, uint8_t face, uint8_t light, uint8_t dark)
{
    box(x0, y0, x1, y1, face);
    box(x0, y0, x1, y0, light);
    box(x0, y0, x0, y1, light);
    // The dark edges start one pixel in, so the top right and bottom left corners stay light.
    box(x0 + 1, y1, x1, y1, dark);
    box(x1, y0 + 1, x1, y1, dark);
}

void Canvas::line(int x0, int y0, int x1, int y1, uint8_t c)
{
    // Steps along the longer axis leave no gaps. From (0,0) to (4,2), n is 4 and y runs 0, 0, 1,
    // 1, 2. A single point gives n = 0, which must not be divided by.
    const int n = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    for (int i = 0; i <= n; ++i) {
        const int x = n ? x0 + (x1 - x0) * i / n : x0;
        const int y = n ? y0 + (y1 - y0) * i / n : y0;
        put(x, y, c);
    }
}

void Canvas::disc(int cx, int cy, int r, uint8_t c)
{
    for (int y = -r; y <= r; ++y)
        for (int x = -r; x <= r; ++x)
            if (x * x + y * y <= r * r) put(cx + x, cy + y, c);
}

void Canvas::gradient(int y0, int y1, uint8_t c0, uint8_t c1)
{
    const int steps = std::abs(int(c1) - int(c0)) + 1;
    const int dir = c1 >= c0 ? 1 : -1;
    for (int y = y0; y <= y1; ++y) {
        // Colours 10 to 13 over 8 rows give 4 steps, so each colour fills two rows; k stays below
        // steps and never passes c1.
        const int k = (y - y0) * steps / (y1 - y0 + 1);
        box(0, y, w - 1, y, uint8_t(int(c0) + dir * k));
    }
}

void Canvas::text(int x, int y, const std::string& s, PixelFace face, uint8_t c, int scale, int shadow)
{
    // Drawn first, so the letters lie over their shadow.
    if (shadow >= 0) text(x + scale, y + scale, s, face, uint8_t(shadow), scale);
    int pen = x;
    for (char ch : s) {
        const PixelGlyph& g = pixel_glyph(face, ch);
        // A character without a glyph, which also has no g[0] to measure, just moves the pen on.
        if (g.empty()) {
            pen += 4 * scale;
            continue;
        }
        for (size_t r = 0; r < g.size(); ++r)
            for (size_t k = 0; k < g[r].size(); ++k)
                if (g[r][k] == '#') box(pen + int(k) * scale, y + int(r) * scale, pen + int(k + 1) * scale - 1,
                                        y + int(r + 1) * scale - 1, c);
        // One blank column follows each glyph: 5 columns at scale 2 advance the pen by 12.
        pen += int(g[0].size() + 1) * scale;
    }
}

void Canvas::text_centred(int cx, int y, const std::string& s, PixelFace face, uint8_t c, int scale, int shadow)
{
    // Scaled before halving: width 7 at scale 3 gives 21 / 2 = 10, where halving first would give
    // 9.
    text(cx - pixel_text_width(face, s) * scale / 2, y, s, face, c, scale, shadow);
}
