// SPDX-License-Identifier: GPL-2.0-or-later
// The intro sequence, played from the intro executable's data object.
//
// The DOS version ran its intro as a separate program, INTRO.EXE, before the
// game. The port plays it from that program's data segment image (g_iseg):
// its texts, file names, palette, sample table, sprite sizes and star field
// are fields of that image, named here in namespace ifd.
#pragma once

#include <cstdint>

#include "image_field.h"

namespace ifd {

template <typename T, uint32_t Off>
using Field = image_field::Scalar<IsegImage, T, Off>;
template <typename T, uint32_t Off, uint32_t Count>
using Tab = image_field::Table<IsegImage, T, Off, Count>;
template <uint32_t Off>
using Txt = image_field::Text<IsegImage, Off, 0>;

inline constexpr Txt<17> intro_nomem_text{};
inline constexpr Txt<37> intro_sprite_file{};
inline constexpr Txt<47> intro_font_file1{};
inline constexpr Txt<59> intro_font_file2{};
inline constexpr Txt<71> intro_small_font_file{};
inline constexpr Txt<84> intro_tile_file{};
inline constexpr Txt<94> intro_char1_file{};
inline constexpr Txt<104> intro_star_file{};
inline constexpr image_field::TextSlots<IsegImage, 113, 11> intro_frame_files{};
inline constexpr Txt<608> intro_font_chars{};
inline constexpr Field<int32_t, 868> intro_sound_live{};
inline constexpr Field<int32_t, 872> intro_caption_index{};
inline constexpr Tab<uint8_t, 876, 96> intro_palette_low{};
inline constexpr Tab<uint8_t, 972, 480> intro_palette_high{};
inline constexpr Field<int32_t, 1793> intro_logo_shown{};
inline constexpr Field<int32_t, 1797> intro_zoom_active{};
inline constexpr Field<int32_t, 1801> intro_sound_on{};
inline constexpr Tab<int32_t, 1805, 7> intro_sample_lengths{};
inline constexpr Tab<uint32_t, 1837, 11> intro_caption_texts{};
inline constexpr Tab<int32_t, 1885, 22> intro_caption_widths{};
inline constexpr Field<uint32_t, 1973> intro_font_chars_ptr{};
inline constexpr Tab<int32_t, 2896, 192> intro_sprite_sizes{};
inline constexpr Tab<int32_t, 3736, 1215> intro_stars{};
inline constexpr Tab<uint8_t, 23576, 768> intro_target_palette{};
inline constexpr Tab<uint8_t, 24344, 768> intro_palette{};
inline constexpr Tab<int32_t, 26648, 384> intro_tile_map{};
inline constexpr Tab<int32_t, 28184, 128> intro_key_released{};
inline constexpr Field<int32_t, 28696> intro_scene{};
inline constexpr Tab<int32_t, 28740, 96> intro_sprite_offsets{};

}  // namespace ifd

// Sizes of the intro's buffers and files.
inline constexpr uint32_t INTRO_SAM_SIZE = 259076;
inline constexpr uint32_t INTRO_SPRITE_BANK_SIZE = 221984;
inline constexpr uint32_t INTRO_FONT1_SIZE = 3200;
inline constexpr uint32_t INTRO_FONT2_SIZE = 2512;
inline constexpr uint32_t INTRO_SMALL_FONT_SIZE = 3216;
inline constexpr uint32_t INTRO_TILE_FILE_SIZE = 98304;
inline constexpr uint32_t INTRO_CHAR1_SIZE = 13304;
inline constexpr uint32_t INTRO_STAR_FILE_SIZE = 4860;
inline constexpr int INTRO_STARS = 405;
inline constexpr int INTRO_SPRITES = 96;
inline constexpr int INTRO_CAPTIONS = 11;
inline constexpr int32_t INTRO_PAGE_1 = 23040;  // VGA address of the second page
inline constexpr uint32_t INTRO_FRAME_SIZES[8] = {6720, 12800, 27520, 48320, 57600, 64960, 69400, 76800};
inline constexpr int INTRO_FRAME_HEIGHTS[8] = {21, 40, 86, 151, 180, 203, 217, 240};
inline constexpr int INTRO_ZOOM_LINES[8] = {111, 103, 76, 47, 24, 12, 6, 0};

void Intro_Run();

// The intro's keyboard handler: a set-1 byte, bit 7 set on release.
void I_Kbd_ISR(uint8_t byte);
// The intro's four-channel mixer: unsigned 8-bit mono into `out`. Audio thread.
void I_Mixer_Render(uint8_t* out, int len);

// The intro's random generator, its state and one draw (0 to 32767).
extern uint32_t s_RandSeed;
int32_t I_Rand();

// For tests: the mixer channels as the render function sees them.
struct IntroChannel {
    const uint8_t* data = nullptr;
    uint32_t length = 0;
    uint32_t position = 0;
    int32_t loop = 0;
    uint8_t shift = 0;
    int32_t step = 0;
};
void I_Mixer_Set(int channel, const IntroChannel& c, bool on);
