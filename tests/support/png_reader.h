// SPDX-License-Identifier: GPL-2.0-or-later
// Reads back the PNG snapshots rzport writes and the icons (8-bit RGB or RGBA, filter none, one
// zlib stream of stored or fixed-Huffman deflate blocks), so a test can look
// at parts of a screen.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "temp_dir.h"

struct RgbImage {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;   // 0xAARRGGBB (alpha 0 for RGB), row by row; empty when the file could not be read
    uint32_t at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

RgbImage png_read_rgb(const std::vector<uint8_t>& png);

// rzport's name for snapshot i in RZ_SNAPSHOT_DIR ("snap0012.png").
std::string snapshot_name(int i);
// Snapshot i below `dir`, decoded; no pixels when there is none.
RgbImage read_snapshot(const TempDir& dir, int i);
