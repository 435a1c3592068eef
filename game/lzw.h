// The game's LZW packed format (.PAX, .SPX, .TLX, .MXP, .DX0, .DX1).
#pragma once

#include <cstdint>

// Unpacked size recorded in a packed file's header.
uint32_t LZW_PackedSize(const uint8_t* packed);
// Unpacks `packed_size` bytes into `out` (LZW_PackedSize bytes); returns the bytes written.
uint32_t LZW_Unpack(const uint8_t* packed, uint32_t packed_size, uint8_t* out);
