// SPDX-License-Identifier: GPL-2.0-or-later
// A small PNG encoder for the screen snapshots and the icons: 8-bit RGB(A), one IDAT chunk,
// deflate with the fixed Huffman codes and a greedy match finder. Good enough
// for screens of flat colours; no library needed.
#pragma once

#include <cstdint>
#include <vector>

// Pixels are 0x00RRGGBB, rows `pitch_bytes` apart.
std::vector<uint8_t> png_encode_xrgb(const uint32_t* pixels, int width, int height, int pitch_bytes);
// The same with the top byte as alpha (0xAARRGGBB), for pictures with transparency.
std::vector<uint8_t> png_encode_argb(const uint32_t* pixels, int width, int height, int pitch_bytes);

// The zlib stream (RFC 1950) of `data`, compressed as above.
std::vector<uint8_t> zlib_compress(const std::vector<uint8_t>& data);

// Deflate's length and distance codes (RFC 1951, 3.2.5): base values and extra bits.
inline constexpr int deflate_len_base[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
inline constexpr int deflate_len_extra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
inline constexpr int deflate_dist_base[30] = {1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
                                 193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
inline constexpr int deflate_dist_extra[30] = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
