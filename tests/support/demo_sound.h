// SPDX-License-Identifier: GPL-2.0-or-later
// The demo's sound, synthesised in code: an effect bank in the game's
// format (signed 8-bit samples, the effects one after another at their fixed
// lengths) with engines, guns, launches, explosions, warnings and landings,
// and the CD music as short tunes in WAV files, tracks 02..15.
#pragma once

#include <cstdint>
#include <vector>

#include "temp_dir.h"

// The bank: EFFECT_BANK_BYTES signed samples.
std::vector<uint8_t> demo_effect_bank();
// Interleaved left/right samples of music track `track` at 44,100 Hz.
std::vector<int16_t> demo_music_samples(int track);
inline constexpr int DEMO_FIRST_TRACK = 2, DEMO_LAST_TRACK = 15;

// MISC/JETSOUND.AAF and MUSIC/TRACK02.WAV .. TRACK15.WAV.
void write_demo_sound(const TempDir& game);
