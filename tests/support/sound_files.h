// SPDX-License-Identifier: GPL-2.0-or-later
// Synthetic sound files of a game folder: the effect bank and the CD music
// tracks, and a reader for the header of WAV files the game writes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "temp_dir.h"

// Size of the game's effect bank "misc\jetsound.aaf".
inline constexpr size_t EFFECT_BANK_BYTES = 297594;

// Bank contents: signed 8-bit samples in a pattern that differs from byte to
// byte and from one effect to the next, `size` bytes long (a short bank when
// smaller than EFFECT_BANK_BYTES).
std::vector<uint8_t> effect_bank_bytes(size_t size = EFFECT_BANK_BYTES);
// Writes the bank as MISC/JETSOUND.AAF below the folder.
void write_effect_bank(const TempDir& game, const std::vector<uint8_t>& bank);
// Where effect `index` starts in the bank: the lengths before it, added up.
uint32_t effect_start(int index);
// The mixer's output for one voice alone playing the file byte `file_byte`
// (a signed sample) at volume shift `shift`.
uint8_t mixed_level(uint8_t file_byte, int shift);

// A 44-byte-header PCM WAV at 44,100 Hz, 16-bit stereo, from interleaved
// left/right samples: the format the launcher's ripper writes.
std::vector<uint8_t> wav_44k_stereo16(const std::vector<int16_t>& interleaved);
// The same format holding `frames` frames of one constant sample value.
std::vector<uint8_t> wav_44k_stereo16_constant(size_t frames, int16_t value);
// "MUSIC/TRACK%02d.WAV" for a track number.
std::string music_track_name(int track);

// The fields of a 44-byte RIFF/WAVE PCM header.
struct WavHeader {
    bool valid = false;        // "RIFF", "WAVE", "fmt ", "data" where expected
    uint32_t riff_size = 0;
    uint16_t format = 0;
    uint16_t channels = 0;
    uint32_t rate_hz = 0;
    uint32_t byte_rate = 0;
    uint16_t block_align = 0;
    uint16_t bits = 0;
    uint32_t data_bytes = 0;
};
WavHeader read_wav_header(const std::vector<uint8_t>& file);
