// SPDX-License-Identifier: GPL-2.0-or-later
#include "sound_files.h"

#include <cstdio>
#include <cstring>

#include "sound.h"

namespace {

// Makes the sound files of a game folder and the values a test expects from them, and reads back
// the header of a WAV file. Numbers are written low byte first by put16 and put32, and get16 and
// get32 reverse that at given offsets. read_wav_header expects the same 44-byte layout that
// wav_44k_stereo16 writes.
void put16(std::vector<uint8_t>& v, uint32_t x)
{
    v.push_back(static_cast<uint8_t>(x));
    v.push_back(static_cast<uint8_t>(x >> 8));
}

void put32(std::vector<uint8_t>& v, uint32_t x)
{
    // Low half first: 44100 is 0xAC44 and becomes 44 AC 00 00.
    put16(v, x & 0xFFFF);
    put16(v, x >> 16);
}

void put_tag(std::vector<uint8_t>& v, const char* tag)
{
    for (int i = 0; i < 4; ++i) v.push_back(static_cast<uint8_t>(tag[i]));
}

uint16_t get16(const std::vector<uint8_t>& v, size_t at)
{
    return static_cast<uint16_t>(v[at] | v[at + 1] << 8);
}

uint32_t get32(const std::vector<uint8_t>& v, size_t at)
{
    return get16(v, at) | static_cast<uint32_t>(get16(v, at + 2)) << 16;
}

// The caller must make sure that four bytes exist at `at`; read_wav_header does so with its size
// check.
bool tag_at(const std::vector<uint8_t>& v, size_t at, const char* tag)
{
    return std::memcmp(v.data() + at, tag, 4) == 0;
}

}  // namespace

std::vector<uint8_t> effect_bank_bytes(size_t size)
{
    std::vector<uint8_t> bank(size);
    // i / 251 grows by one every 251 bytes, which keeps the pattern from repeating after 256: byte
    // 0 is 0 and byte 256 is 1.
    for (size_t i = 0; i < size; ++i)
        bank[i] = static_cast<uint8_t>(i * 37 + i / 251);
    return bank;
}

void write_effect_bank(const TempDir& game, const std::vector<uint8_t>& bank)
{
    game.write("MISC/JETSOUND.AAF", bank);
}

uint32_t effect_start(int index)
{
    uint32_t off = 0;
    // Effect 0 starts at 0. `index` must not exceed the number of entries in the length table.
    for (int i = 0; i < index; ++i) off += g_SfxLens[i];
    return off;
}

uint8_t mixed_level(uint8_t file_byte, int shift)
{
    // Flipping the top bit turns a signed sample into an unsigned one, with silence at 128. At
    // shift 7, silence gives 128 + 64 = 192 and the loudest sample 128 + 127 = 255; a larger shift
    // can wrap around.
    const uint32_t s = static_cast<uint8_t>(file_byte ^ 0x80);
    return static_cast<uint8_t>(128 + ((s << shift) >> 8));
}

std::vector<uint8_t> wav_44k_stereo16(const std::vector<int16_t>& interleaved)
{
    const uint32_t data_bytes = static_cast<uint32_t>(interleaved.size() * 2);
    std::vector<uint8_t> v;
    v.reserve(44 + data_bytes);
    put_tag(v, "RIFF");
    // The RIFF size leaves out its own tag and size field: 44 - 8 = 36 header bytes plus the data.
    put32(v, data_bytes + 36);
    put_tag(v, "WAVE");
    put_tag(v, "fmt ");
    put32(v, 16);
    put16(v, 1);           // PCM
    put16(v, 2);           // stereo
    put32(v, 44100);
    put32(v, 44100 * 4);   // byte rate
    put16(v, 4);           // block align
    put16(v, 16);          // bits per sample
    put_tag(v, "data");
    put32(v, data_bytes);
    for (int16_t s : interleaved) put16(v, static_cast<uint16_t>(s));
    return v;
}

std::vector<uint8_t> wav_44k_stereo16_constant(size_t frames, int16_t value)
{
    // A frame is a left and a right sample, so 10 frames make 20 samples and 40 data bytes.
    return wav_44k_stereo16(std::vector<int16_t>(frames * 2, value));
}

std::string music_track_name(int track)
{
    char name[32];
    std::snprintf(name, sizeof name, "MUSIC/TRACK%02d.WAV", track);
    return name;
}

WavHeader read_wav_header(const std::vector<uint8_t>& file)
{
    WavHeader h;
    if (file.size() < 44) return h;
    h.valid = tag_at(file, 0, "RIFF") && tag_at(file, 8, "WAVE") && tag_at(file, 12, "fmt ") &&
              get32(file, 16) == 16 && tag_at(file, 36, "data");
    // The fields are filled even when `valid` is false, and `valid` does not cover format,
    // channels or rate, so a test has to compare those itself.
    h.riff_size = get32(file, 4);
    h.format = get16(file, 20);
    h.channels = get16(file, 22);
    h.rate_hz = get32(file, 24);
    h.byte_rate = get32(file, 28);
    h.block_align = get16(file, 32);
    h.bits = get16(file, 34);
    h.data_bytes = get32(file, 40);
    return h;
}
