// SPDX-License-Identifier: GPL-2.0-or-later
#include "shown_picture.h"

#include <utility>

// Checks snapshots against the picture they should show, turning each palette index into its
// displayed colour and asking for an exact match, and loads a folder's snapshots in number order.
uint32_t shown(const Palette64& palette, uint8_t index)
{
    auto widen = [](uint8_t c8) {
        const uint32_t c = c8 / 4;
        // The top two bits fill the low ones: 255 becomes 63 and then 255 again, while 100 becomes
        // 25 and then 101.
        return (c << 2) | (c >> 4);
    };
    const Rgb8& c = palette[index];
    return widen(c.r) << 16 | widen(c.g) << 8 | widen(c.b);
}

bool shows_rows(const RgbImage& img, const std::vector<uint8_t>& pixels, const Palette64& palette, int first,
                int last, int row)
{
    if (img.pixels.empty()) return false;
    for (int y = first; y <= last; ++y)
        for (int x = 0; x < 320; ++x)
            if (img.at(x, y) != shown(palette, pixels[size_t(row + y - first) * 320 + size_t(x)])) return false;
    return true;
}

std::vector<RgbImage> snapshots(const TempDir& dir)
{
    std::vector<RgbImage> out;
    for (int i = 0; i < 10000; ++i) {
        RgbImage s = read_snapshot(dir, i);
        // The first missing or unreadable number ends the list, so snapshots after a gap are not
        // returned.
        if (s.pixels.empty()) break;
        out.push_back(std::move(s));
    }
    return out;
}
