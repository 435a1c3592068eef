// SPDX-License-Identifier: GPL-2.0-or-later
// Sprite banks, damaged any way at all: unpacking, indexing, replacing records
// and blitting every sprite (plain, shifted, mirrored and through the queue)
// at positions taken from the input, near the edges of video memory too. The
// same bytes also serve as both fonts for a line of text. Nothing may read or
// write outside the bank, the fonts or video memory.
#include <cstdint>
#include <cstring>
#include <vector>

#include "dseg.h"
#include "dseg_fields.h"
#include "lzw.h"
#include "video.h"

namespace {

// Banks beyond this are not worth a fuzzer's memory; the game's own bank is
// about 200 KB unpacked.
constexpr uint32_t k_max_unpacked = 1u << 22;
constexpr uint32_t k_order_at = 83000;

int32_t word(const uint8_t* data, size_t size, size_t at)
{
    int32_t v = 0;
    for (size_t i = 0; i < 4; ++i) v |= int32_t(at + i < size ? data[at + i] : 0) << (8 * i);
    return v;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    const uint8_t mode = data[0];
    const uint8_t* body = data + 1;
    const uint32_t body_size = static_cast<uint32_t>(size - 1);

    // Either a packed .SPX file or the unpacked records themselves.
    std::vector<uint8_t> bank;
    if (mode & 1) {
        if (body_size < 4 || LZW_PackedSize(body) > k_max_unpacked) return 0;
        bank.resize(LZW_PackedSize(body));
        LZW_Unpack(body, body_size, bank.data());
    } else {
        bank.assign(body, body + body_size);
    }
    df::sprite_colour_offset = static_cast<uint8_t>(mode >> 1);
    Sprites_IndexBank(bank.data(), static_cast<uint32_t>(bank.size()));
    Sprites_CountInBank(bank.data(), static_cast<uint32_t>(bank.size()));

    // Replace a record with one from the input itself.
    std::vector<uint8_t> donor(body, body + body_size);
    Sprites_ReplaceFromBank(1 + mode % 4, 1 + (mode >> 4), donor.data(), body_size);

    const int32_t x = word(data, size, 1);
    const int32_t y = word(data, size, 5);
    df::scroll_x = word(data, size, 9) % 1000;
    df::scroll_y = word(data, size, 13) % 1000;
    df::draw_page_base = (mode & 2) ? PAGE_BASE_B : word(data, size, 17);
    Sprite_ClearQueue();
    for (int n = 1; n < SPRITE_TAB_SIZE && g_SpriteTab[n]; ++n) {
        Sprite_Blit(x, y, g_SpriteTab[n], df::draw_page_base);
        Sprite_BlitShift(x & 0x3FF, y & 0x3FF, g_SpriteTab[n], 0);
        Sprite_BlitMirror(x, y & 0x3FF, g_SpriteTab[n], df::draw_page_base);
        Sprite_Queue(x % 512, y % 512, (n & 1) ? Sprite_Mirror(n) : n);
    }
    Sprite_Queue(x, y, x);  // any number at all
    Sprite_DrawQueue();

    // The same bytes as both fonts.
    static const char order[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789.,-!?";
    std::memcpy(g_dseg + k_order_at, order, sizeof order);
    df::small_font_charset_ptr = dseg_linear(k_order_at);
    df::big_font_charset_ptr = dseg_linear(k_order_at + 10);
    g_SmallFont = bank.empty() ? nullptr : bank.data();
    g_SmallFontSize = static_cast<uint32_t>(bank.size());
    g_BigFont = g_SmallFont;
    g_BigFontSize = g_SmallFontSize;
    static const char text[] = "QUICK, BROWN-FOX. 0123\nJUMPS!? abc";
    Text_DrawSmall(x % 400, y % 700, text, mode & 1);
    Text_DrawBig(x % 400, y % 700, text, mode & 1);
    Text_FitWidth(text, x % 300);
    g_SmallFont = g_BigFont = nullptr;
    g_SmallFontSize = g_BigFontSize = 0;

    Sprites_IndexBank(nullptr, 0);
    return 0;
}
