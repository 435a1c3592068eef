// SPDX-License-Identifier: GPL-2.0-or-later
// A small paint box for the demo's pictures: a grid of colour numbers with
// boxes, frames, lines, discs and texts in the demo's pixel font.
//
//   Canvas c(320, 200, 3);                        // filled with colour 3
//   c.box(10, 10, 100, 30, 7);                    // corners inclusive
//   c.text(12, 12, "HELLO", PixelFace::big, 1);   // at scale 1
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pixel_font.h"

struct Canvas {
    int w, h;
    std::vector<uint8_t> px;

    Canvas(int width, int height, uint8_t fill = 0);
    uint8_t at(int x, int y) const { return px[size_t(y) * size_t(w) + size_t(x)]; }
    void put(int x, int y, uint8_t c);   // ignored outside
    void box(int x0, int y0, int x1, int y1, uint8_t c);
    void frame(int x0, int y0, int x1, int y1, uint8_t c);
    // A raised panel: face colour with a light top-left and a dark bottom-right edge.
    void bevel(int x0, int y0, int x1, int y1, uint8_t face, uint8_t light, uint8_t dark);
    void line(int x0, int y0, int x1, int y1, uint8_t c);
    void disc(int cx, int cy, int r, uint8_t c);
    // Rows of `y0`..`y1` in colours running from c0 to c1 (inclusive).
    void gradient(int y0, int y1, uint8_t c0, uint8_t c1);
    // A text at (x, y) (its top-left), each font pixel a `scale` square;
    // `shadow` (>= 0) is drawn one font pixel right and down first.
    void text(int x, int y, const std::string& s, PixelFace face, uint8_t c, int scale = 1, int shadow = -1);
    // The same text centred on x.
    void text_centred(int cx, int y, const std::string& s, PixelFace face, uint8_t c, int scale = 1,
                      int shadow = -1);
};
