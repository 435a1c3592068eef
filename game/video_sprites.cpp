// SPDX-License-Identifier: GPL-2.0-or-later
// Sprites: the bank loaded at start, the table of sprite records, the three
// blits into video memory and the queue that the mission frame draws.
//
// A sprite record is its hot spot, its width in 4-pixel groups and its
// height, followed by its pixels plane by plane, as the DOS program sent them
// through the VGA map mask one plane at a time. Colour 64 is transparent.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "dseg_fields.h"
#include "files.h"
#include "lzw.h"
#include "platform.h"
#include "video.h"

uint8_t* g_SpriteBank = nullptr;
uint32_t g_SpriteBankSize = 0;
uint8_t* g_SpriteTab[SPRITE_TAB_SIZE];

namespace {

constexpr uint32_t k_header_bytes = 8;
constexpr uint32_t k_vram_last = VRAM_SIZE - 1;
constexpr int k_queue_fields = 5;
constexpr int k_colour_file_bytes = 96;  // 32 colours of 6-bit red, green, blue
constexpr int k_sprite_colours_first = 64;
constexpr int k_sprite_colours_count = 32;
constexpr int k_colour_file_result = 95;
constexpr uint16_t k_mirror_mark = 0x8000;

struct Header {
    uint32_t hot_x, hot_y, w4, h;  // w4 and h as the blits use them: their low bytes
};

Header header_of(const uint8_t* s)
{
    return {le_load<uint16_t>(s), le_load<uint16_t>(s + 2), s[4], s[6]};
}

// Positions add up in 32 bits and wrap, as on the DOS machine.
int32_t add32(int32_t a, int32_t b) { return static_cast<int32_t>(uint32_t(a) + uint32_t(b)); }

// Length of the record at `p` by its full 16-bit width and height.
uint64_t record_length(const uint8_t* p)
{
    return k_header_bytes + uint64_t(le_load<uint16_t>(p + 4)) * le_load<uint16_t>(p + 6) * 4;
}

// The blits: pixel (px, py) of the sprite goes to vram index base + py * 384
// + column(px), counted in 32-bit arithmetic as the DOS program did; indexes
// past the end of memory are dropped, transparent pixels are skipped.
template <class Column, class Ink>
void blit(const uint8_t* s, uint32_t base, Column column, Ink ink)
{
    const Header hd = header_of(s);
    const uint8_t* src = s + k_header_bytes;
    for (uint32_t p = 0; p < 4; ++p) {
        for (uint32_t py = 0; py < hd.h; ++py) {
            const uint32_t row = base + py * VGA_LINE_PIXELS;
            for (uint32_t c = 0; c < hd.w4; ++c) {
                const uint8_t v = *src++;
                if (v == SPRITE_TRANSPARENT) continue;
                const uint32_t index = row + column(4 * c + p);
                if (index <= k_vram_last) vram[index] = ink(v);
            }
        }
    }
}

void blit_plain(int x, int y, const uint8_t* s, int page, uint8_t shift)
{
    if (!s) return;
    const Header hd = header_of(s);
    if (hd.h == 0 || uint32_t(x) < hd.hot_x || uint32_t(y) < hd.hot_y) return;
    const uint32_t base = (uint32_t(y) - hd.hot_y) * VGA_LINE_PIXELS + (uint32_t(x) - hd.hot_x) + uint32_t(page) * 4;
    blit(s, base, [](uint32_t px) { return px; }, [shift](uint8_t v) { return uint8_t(v + shift); });
}

// Adds the bank's colour offset to every pixel byte of a record's pixels.
void shift_colours(uint8_t* pixels, uint64_t n)
{
    const uint8_t add = df::sprite_colour_offset;
    for (uint64_t i = 0; i < n; ++i) pixels[i] = static_cast<uint8_t>(pixels[i] + add);
}

// The later calls of the bank loader read the 32 sprite colours of a mission
// into both halves of palette entries 64 to 127.
int load_sprite_colours()
{
    FILE* f = Platform_Fopen(df::colour_file_name, df::read_mode_text);
    if (!f) FatalError(df::colour_missing_text, df::not_found_text, 1);
    uint8_t* pal = df::palette.ptr();
    uint8_t colours[k_colour_file_bytes];
    // A short file leaves the colours it does not have as they were.
    std::memcpy(colours, pal + k_sprite_colours_first * 3, sizeof colours);
    const size_t got = std::fread(colours, 1, sizeof colours, f);
    std::fclose(f);
    (void)got;
    std::memcpy(pal + k_sprite_colours_first * 3, colours, sizeof colours);
    std::memcpy(pal + (k_sprite_colours_first + k_sprite_colours_count) * 3, colours, sizeof colours);
    return k_colour_file_result;
}

const uint8_t* sprite_for(int number)
{
    return (number >= 1 && number < SPRITE_TAB_SIZE) ? g_SpriteTab[number] : nullptr;
}

// The size queries and the queue's hot-spot correction know sprites 1 to 530.
const uint8_t* queried_sprite(int number)
{
    return (number >= 1 && number <= SPRITE_QUERY_LAST) ? g_SpriteTab[number] : nullptr;
}

}  // namespace

// --- loading ---------------------------------------------------------------

uint32_t Sprites_IndexBank(uint8_t* bank, uint32_t size)
{
    std::memset(g_SpriteTab, 0, sizeof g_SpriteTab);
    uint32_t off = 0;
    // A damaged bank ends at the first record that does not lie whole inside
    // it: no table entry ever points at bytes the bank does not have.
    for (int n = 1; off < size; ++n) {
        if (size - off < k_header_bytes) break;
        const uint64_t len = record_length(bank + off);
        if (len > size - off) break;
        if (n < SPRITE_TAB_SIZE) {
            g_SpriteTab[n] = bank + off;
            shift_colours(bank + off + k_header_bytes, len - k_header_bytes);
        }
        off += static_cast<uint32_t>(len);
    }
    return off;
}

int Sprites_LoadSpx(const char* name)
{
    if (g_SpriteBank) return load_sprite_colours();
    const int32_t packed = File_LoadWhole(df::sprite_folder, name, g_PackBuf, 0);
    const uint32_t size = packed >= 4 ? LZW_PackedSize(g_PackBuf) : 0;
    uint8_t* bank = static_cast<uint8_t*>(std::malloc(size ? size : 1));
    if (!bank) FatalError(df::sprite_nomem_text, df::sprite_nomem_tail_text, 2);
    LZW_Unpack(g_PackBuf, static_cast<uint32_t>(packed), bank);
    g_SpriteBank = bank;
    g_SpriteBankSize = size;
    return static_cast<int>(Sprites_IndexBank(bank, size));
}

void Sprites_ForgetBank()
{
    std::free(g_SpriteBank);
    g_SpriteBank = nullptr;
    g_SpriteBankSize = 0;
    std::memset(g_SpriteTab, 0, sizeof g_SpriteTab);
}

int Sprites_CountInBank(const uint8_t* data, uint32_t length)
{
    int count = 0;
    uint64_t off = 0;
    while (off < length && length - off >= k_header_bytes) {
        off += record_length(data + off);
        ++count;
    }
    return count;
}

void Sprites_ReplaceFromBank(int sprite, int record, const uint8_t* bank, uint32_t bank_size)
{
    if (sprite < 1 || sprite >= SPRITE_TAB_SIZE || !g_SpriteTab[sprite] || record < 1) return;
    uint64_t off = 0;
    for (int n = 1; n < record; ++n) {
        if (bank_size - off < k_header_bytes) return;
        off += record_length(bank + off);
        if (off >= bank_size) return;
    }
    if (bank_size - off < k_header_bytes) return;
    const uint8_t* from = bank + off;
    // The DOS routine copied w4 * h * 4 + 8 bytes counted in 16 bits; the
    // copy here never runs past the replacement's pixels, past the end of the
    // bank it comes from, or past the record it overwrites.
    const uint32_t wanted = static_cast<uint16_t>(
        uint32_t(le_load<uint16_t>(from + 4)) * le_load<uint16_t>(from + 6) * 4 + k_header_bytes);
    uint64_t n = wanted > k_header_bytes ? wanted - k_header_bytes : 0;
    n = std::min<uint64_t>(n, record_length(from) - k_header_bytes);
    n = std::min<uint64_t>(n, bank_size - off - k_header_bytes);
    uint8_t* to = g_SpriteTab[sprite];
    n = std::min<uint64_t>(n, record_length(to) - k_header_bytes);
    std::memcpy(to + k_header_bytes, from + k_header_bytes, static_cast<size_t>(n));
    shift_colours(to + k_header_bytes, n);
}

// --- drawing ---------------------------------------------------------------

void Sprite_Blit(int x, int y, const uint8_t* sprite, int page) { blit_plain(x, y, sprite, page, 0); }

// The highlighted variant: every pixel 32 colours further on.
void Sprite_BlitShift(int x, int y, const uint8_t* sprite, int page) { blit_plain(x, y, sprite, page, 32); }

void Sprite_BlitMirror(int x, int y, const uint8_t* sprite, int page)
{
    if (!sprite) return;
    const Header hd = header_of(sprite);
    if (hd.w4 == 0 || hd.h == 0) return;
    const uint32_t base = (uint32_t(y) - hd.hot_y) * VGA_LINE_PIXELS + uint32_t(page) * 4;
    const uint32_t right = uint32_t(x) + hd.hot_x - 1;
    blit(sprite, base, [right](uint32_t px) { return right - px; }, [](uint8_t v) { return v; });
}

void Sprite_DrawNow(int x, int y, int number) { Sprite_Blit(x, y, sprite_for(number), 0); }
void Sprite_DrawNowShift(int x, int y, int number) { Sprite_BlitShift(x, y, sprite_for(number), 0); }

int Sprite_GetX(int number)
{
    const uint8_t* s = queried_sprite(number);
    return s ? le_load<uint16_t>(s) : 0;
}

int Sprite_GetY(int number)
{
    const uint8_t* s = queried_sprite(number);
    return s ? le_load<uint16_t>(s + 2) : 0;
}

int Sprite_GetWidth(int number)
{
    const uint8_t* s = queried_sprite(number);
    return s ? le_load<uint16_t>(s + 4) * 4 : 0;
}

int Sprite_GetHeight(int number)
{
    const uint8_t* s = queried_sprite(number);
    return s ? le_load<uint16_t>(s + 6) : 0;
}

int Sprite_Mirror(int number) { return number + k_mirror_mark; }

// --- the queue -------------------------------------------------------------

void Sprite_ClearQueue() { df::sprite_queue_count = 0; }

// The queue lives in the image between the count's table and the message
// texts: room for 182 entries. The game clears it every frame; entries past
// that room are dropped.
void Sprite_Queue(int x, int y, int number)
{
    if (number == 0) return;
    const int32_t count = df::sprite_queue_count;
    if (count < 0 || count >= SPRITE_QUEUE_CAPACITY) return;
    const bool mirrored = number > k_mirror_mark;
    if (mirrored) number -= k_mirror_mark;
    const int32_t qx = add32(x, df::scroll_x);
    int32_t left = qx;
    if (!mirrored) {
        if (const uint8_t* s = queried_sprite(number)) left = add32(left, -int32_t(le_load<uint16_t>(s)));
    }
    const int64_t at = int64_t(count) * k_queue_fields;
    df::sprite_queue[at] = mirrored ? 1 : 0;
    df::sprite_queue[at + 1] = left < 0 ? 1 : 0;
    df::sprite_queue[at + 2] = qx;
    df::sprite_queue[at + 3] = add32(add32(y, 16), df::scroll_y);
    df::sprite_queue[at + 4] = number;
    df::sprite_queue_count = count + 1;
}

// Last queued is drawn first, so the first queued sprite ends up on top.
void Sprite_DrawQueue()
{
    int32_t count = df::sprite_queue_count;
    if (count > SPRITE_QUEUE_CAPACITY) count = SPRITE_QUEUE_CAPACITY;
    const int page = df::draw_page_base;
    for (int32_t k = count - 1; k >= 0; --k) {
        const int64_t at = int64_t(k) * k_queue_fields;
        // A sprite that starts left of the virtual screen is moved one line
        // width right, so that the unsigned test of the blit keeps it.
        const int x = add32(df::sprite_queue[at + 2], df::sprite_queue[at + 1] ? VGA_LINE_PIXELS : 0);
        const int y = df::sprite_queue[at + 3];
        const uint8_t* s = sprite_for(df::sprite_queue[at + 4]);
        if (df::sprite_queue[at])
            Sprite_BlitMirror(x, y, s, page);
        else
            Sprite_Blit(x, y, s, page);
    }
}
