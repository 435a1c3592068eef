// Reads back the PNG snapshots rzport writes (8-bit RGB, filter none, one
// zlib stream of stored or fixed-Huffman deflate blocks), so a test can look
// at parts of a screen.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct RgbImage {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;   // 0x00RRGGBB, row by row; empty when the file could not be read
    uint32_t at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

RgbImage png_read_rgb(const std::vector<uint8_t>& png);
