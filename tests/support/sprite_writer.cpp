// SPDX-License-Identifier: GPL-2.0-or-later
#include "sprite_writer.h"

#include <stdexcept>

#include "lzw_pack.h"

namespace {

// Builds sprite data in stages: text rows become a row-major picture, the picture a planar record,
// and the records a bank that is then packed. Header words go out low byte first.
void put16(std::vector<uint8_t>& out, uint16_t v)
{
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

}  // namespace

SpriteImage sprite_from_rows(const std::vector<std::string>& rows, uint16_t hot_x, uint16_t hot_y, uint8_t base)
{
    SpriteImage s;
    s.hot_x = hot_x;
    s.hot_y = hot_y;
    s.h = static_cast<uint16_t>(rows.size());
    // The first row sets the width that the others must match; no rows give a 0 by 0 sprite.
    const size_t w = rows.empty() ? 0 : rows[0].size();
    if (w % 4) throw std::invalid_argument("sprite rows must be a multiple of 4 pixels wide");
    s.w4 = static_cast<uint16_t>(w / 4);
    for (const std::string& r : rows) {
        if (r.size() != w) throw std::invalid_argument("sprite rows differ in length");
        for (char c : r) {
            if (c == '.') {
                s.pixels.push_back(64);
            } else {
                // With the default base 0xA0, '3' becomes 0xA3 and 'b' becomes 0xAB.
                const int d = (c >= '0' && c <= '9') ? c - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : c - 'A' + 10;
                s.pixels.push_back(static_cast<uint8_t>(base + d));
            }
        }
    }
    return s;
}

std::vector<uint8_t> sprite_record(const SpriteImage& s)
{
    std::vector<uint8_t> out;
    put16(out, s.hot_x);
    put16(out, s.hot_y);
    put16(out, s.w4);
    put16(out, s.h);
    const size_t w = size_t(s.w4) * 4;
    for (size_t p = 0; p < 4; ++p)
        for (size_t y = 0; y < s.h; ++y)
            for (size_t c = 0; c < s.w4; ++c) {
                // Plane p takes every fourth pixel from column p: with w4 = 2, plane 1 of row 0
                // reads pixels 1 and 5.
                const size_t i = y * w + 4 * c + p;
                // Missing pixels become transparent, so the record is 8 + 4 * w4 * h bytes even
                // when the pixel list is short.
                out.push_back(i < s.pixels.size() ? s.pixels[i] : 64);
            }
    return out;
}

std::vector<uint8_t> sprite_bank(const std::vector<SpriteImage>& sprites)
{
    std::vector<uint8_t> out;
    for (const SpriteImage& s : sprites) {
        const std::vector<uint8_t> r = sprite_record(s);
        out.insert(out.end(), r.begin(), r.end());
    }
    return out;
}

std::vector<uint8_t> spx_file(const std::vector<SpriteImage>& sprites) { return lzw_pack(sprite_bank(sprites)); }
