// SPDX-License-Identifier: GPL-2.0-or-later
// The game's LZW packed format (.PAX, .SPX, .TLX, .MXP, .DX0, .DX1).
//
// A packed file is the unpacked size (u32, little-endian) followed by a code
// stream: codes written most significant bit first, starting 9 bits wide, no
// clear code, and an all-ones code of the current width that only widens the
// codes by one bit. The dictionary grows to code 4,095 and then stays.
#pragma once

#include <cstdint>

// Unpacked size recorded in the first four bytes of packed data (which must
// hold at least four bytes).
uint32_t LZW_PackedSize(const uint8_t* packed);
// Unpacks `packed_size` bytes of packed data into `out`, which holds
// LZW_PackedSize bytes; returns that size (0 when packed_size is below 4).
// Never reads past the packed data (missing bytes read as zero) and never
// writes past the unpacked size: damaged data gives wrong bytes, not a crash.
// One static state: not re-entrant.
uint32_t LZW_Unpack(const uint8_t* packed, uint32_t packed_size, uint8_t* out);
