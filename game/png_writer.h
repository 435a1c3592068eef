// A small PNG encoder for the screen snapshots: 8-bit RGB, one IDAT chunk,
// deflate with the fixed Huffman codes and a greedy match finder. Good enough
// for screens of flat colours; no library needed.
#pragma once

#include <cstdint>
#include <vector>

// Pixels are 0x00RRGGBB, rows `pitch_bytes` apart.
std::vector<uint8_t> png_encode_xrgb(const uint32_t* pixels, int width, int height, int pitch_bytes);

// The zlib stream (RFC 1950) of `data`, compressed as above.
std::vector<uint8_t> zlib_compress(const std::vector<uint8_t>& data);
