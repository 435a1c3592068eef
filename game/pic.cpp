// SPDX-License-Identifier: GPL-2.0-or-later
// Full-screen pictures.
#include "pic.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "dseg_fields.h"
#include "files.h"
#include "lzw.h"
#include "platform.h"
#include "video.h"

namespace {

constexpr const char* k_picture_folder = "gfx/";
constexpr int k_picture_width = 320;
constexpr int k_page_lines = 240;
constexpr int k_picture_top = 20;  // a 200-line picture sits centred on the 240-line page
constexpr uint32_t k_page_bytes = k_page_lines * VGA_LINE_PIXELS;
constexpr int k_picture_colours = 64;

// The palette file's name: the picture's with its last four characters
// (".pax") replaced. A name shorter than that only gets the ending appended.
std::string palette_name(const char* name)
{
    std::string s = name;
    s.resize(s.size() >= 4 ? s.size() - 4 : s.size());
    return s + ".pal";
}

}  // namespace

// Palette files hold 8-bit components in blue, green, red order; the DAC takes
// 6 bits in red, green, blue order.
void store_file_palette(const uint8_t* bgr)
{
    for (int i = 0; i < k_picture_colours; ++i) {
        df::palette[i * 3 + 0] = static_cast<uint8_t>(bgr[i * 3 + 2] / 4);
        df::palette[i * 3 + 1] = static_cast<uint8_t>(bgr[i * 3 + 1] / 4);
        df::palette[i * 3 + 2] = static_cast<uint8_t>(bgr[i * 3 + 0] / 4);
    }
}

int Pic_LoadPax(const char* name, int page, int upload)
{
    const bool with_palette = df::picture_palette_mode == 1;
    if (with_palette) Pal_Black(0, k_picture_colours);

    const int32_t packed = File_LoadWhole(k_picture_folder, name, g_PackBuf, 0);
    const uint32_t size = packed >= 4 ? LZW_PackedSize(g_PackBuf) : 0;
    // Mended: the DOS program unpacked whatever the header announced into its picture
    // buffer; a larger picture would have run over the memory behind it.
    if (size > PIC_BUF_SIZE) {
        const std::string joined = std::string(k_picture_folder) + name;
        FatalError(joined.c_str(), ": picture larger than g_PicBuf (the original would overwrite memory)", 6);
    }
    LZW_Unpack(g_PackBuf, static_cast<uint32_t>(packed), g_PicBuf);

    const uint8_t page_byte = static_cast<uint8_t>(page);
    if (with_palette) {
        // Only the part of the page that lies in video memory is cleared.
        const uint64_t start = uint64_t{page_byte} * k_page_bytes;
        if (start < VRAM_SIZE) std::memset(vram + start, 0, std::min<uint64_t>(k_page_bytes, VRAM_SIZE - start));
    }
    Video_BlitLinearToPlanar(g_PicBuf, 0, page_byte * k_page_lines + k_picture_top, k_picture_width,
                             static_cast<int>(size / k_picture_width));
    if (!with_palette) return 0;

    File_LoadWhole(k_picture_folder, palette_name(name).c_str(), g_PackBuf, 0);
    store_file_palette(g_PackBuf);
    if (upload) Pal_Upload(0, k_picture_colours);
    return k_picture_colours * 3;
}
