// SPDX-License-Identifier: GPL-2.0-or-later
// What a synthetic picture looks like on a snapshot: its pixels through the
// palette file it came with, as the game's DAC shows them.
#pragma once

#include <cstdint>
#include <vector>

#include "pic_writer.h"
#include "png_reader.h"
#include "temp_dir.h"

// The colour a palette entry shows: 8-bit file components kept as 6 bits by
// the game, widened again by the DAC.
uint32_t shown(const Palette64& palette, uint8_t index);

// Whether screen lines first..last of a snapshot show the picture's rows
// from `row` on.
bool shows_rows(const RgbImage& img, const std::vector<uint8_t>& pixels, const Palette64& palette, int first,
                int last, int row);

// Every snapshot below `dir`, in order.
std::vector<RgbImage> snapshots(const TempDir& dir);
