// SPDX-License-Identifier: GPL-2.0-or-later
// Test support for the game's LZW packed format: a packer (the programs
// themselves never pack), a bit writer for hand-made code streams, a plain
// reference unpacker that walks the prefix links exactly as the DOS program
// did, and generators of picture-like and map-like data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Packs `data` into the game's format: u32 size, then codes most significant
// bit first from width 9, widened with all-ones escapes only when a code
// needs it. With `end_code` a code 0 follows the last real code (the game's
// files have one); without it the unpacker's zero bits past the end stand in.
std::vector<uint8_t> lzw_pack(const std::vector<uint8_t>& data, bool end_code = true);

// Hand-made streams: codes of chosen widths after a size header.
class LzwBits {
public:
    explicit LzwBits(uint32_t unpacked_size);
    LzwBits& code(uint32_t value, unsigned width);
    // Pads the last byte with zero bits.
    std::vector<uint8_t> bytes() const;

private:
    std::vector<uint8_t> out_;
    uint64_t acc_ = 0;
    unsigned nacc_ = 0;
};

// The unpacking algorithm written out step by step (prefix links walked for
// every code), for checking the game's unpacker on any stream, damaged or not.
// Returns the header's size worth of bytes (empty below 4 bytes of input).
std::vector<uint8_t> lzw_unpack_reference(const uint8_t* packed, size_t packed_size);

// A 320-pixel-wide picture of `rows` rows: gradients, filled shapes and a
// little dither, like the game's title and menu screens.
std::vector<uint8_t> picture_like(int rows, uint32_t seed);
// Map-like data: runs of tile numbers in 16-bit words with repeating columns.
std::vector<uint8_t> map_like(size_t size, uint32_t seed);
// Uniform random bytes (packs badly; drives the dictionary to its end).
std::vector<uint8_t> random_bytes(size_t size, uint32_t seed);
