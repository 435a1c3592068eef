// SPDX-License-Identifier: GPL-2.0-or-later
// Emulated VGA: the Mode X card in software, the frame composer and the
// drawing primitives of the game.
#include "video.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define RZ_COMPOSE_X86 1
#include <immintrin.h>
#else
#define RZ_COMPOSE_X86 0
#endif

#include "dseg_fields.h"
#include "files.h"
#include "host.h"
#include "lzw.h"
#include "pic.h"
#include "platform.h"

uint8_t vram[VRAM_SIZE];
uint8_t dac[768];
Crtc crtc = {0, 0, VGA_SPLIT_NONE};

namespace {

constexpr int64_t k_vram_last = VRAM_SIZE - 1;
constexpr int64_t k_address_last = 0xFFFF;  // last VGA address of a plane

// Floor division for the clipping bounds (C division truncates toward zero).
int64_t floor_div(int64_t a, int64_t b)
{
    int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

bool in_vram(int64_t index) { return index >= 0 && index <= k_vram_last; }

void plot(int64_t x, int64_t y, uint8_t colour)
{
    const int64_t index = y * VGA_LINE_PIXELS + x;
    if (in_vram(index)) vram[index] = colour;
}

// Clips the run of `len` pixels starting at vram index `start` to memory.
// Returns the number of pixels left; `skip` is how many were cut at the front.
int64_t clip_run(int64_t start, int64_t len, int64_t* skip)
{
    *skip = start < 0 ? -start : 0;
    const int64_t end = std::min(start + len, k_vram_last + 1);
    return std::max<int64_t>(0, end - (start + *skip));
}

// The DAC as the composer uses it: each 6-bit component widened to 8 bits
// by repeating its top bits in the low ones (63 becomes 255, 0 stays 0), as
// whole pixels and as one byte table per component.
struct DacTables {
    uint32_t rgb[256];
    alignas(64) uint8_t component[3][256];  // blue, green, red
};

// Eight lookups, then their eight stores. Written one pixel at a time, the
// compiler must assume that each store into the frame may change the table or
// the next source byte, and every lookup waits for the store before it.
void convert_line_portable(const uint8_t* src, uint32_t* out, const DacTables& t)
{
    static_assert(HOST_FRAME_W % 8 == 0);
    const uint32_t* rgb = t.rgb;
    for (int x = 0; x < HOST_FRAME_W; x += 8, src += 8, out += 8) {
        const uint32_t p0 = rgb[src[0]], p1 = rgb[src[1]], p2 = rgb[src[2]], p3 = rgb[src[3]];
        const uint32_t p4 = rgb[src[4]], p5 = rgb[src[5]], p6 = rgb[src[6]], p7 = rgb[src[7]];
        out[0] = p0, out[1] = p1, out[2] = p2, out[3] = p3;
        out[4] = p4, out[5] = p5, out[6] = p6, out[7] = p7;
    }
}

// Two pixels per lookup: a table of the 65,536 pairs of colours, each entry
// the two pixels as one 64-bit word (the first in the low half, as they lie
// in the frame). Eight source bytes in one load make four lookups and four
// 8-byte stores; with one lookup a pixel the plain path is bound by its loads.
// The table (512 KB) follows the DAC: the colours a frame changes (a palette
// cycle, a flash) cost 512 entries each, a fade or a new palette a rebuild.
struct PairTable {
    bool valid = false;
    uint32_t rgb[256];   // the pixels the table was made from
    alignas(64) uint64_t pair[65536];
};
PairTable s_pairs;

void update_pairs(const uint32_t* rgb)
{
    PairTable& t = s_pairs;
    int changed[256], n = 0;
    for (int i = 0; i < 256; ++i)
        if (!t.valid || t.rgb[i] != rgb[i]) changed[n++] = i;
    if (n == 0) return;
    constexpr int k_rebuild_over = 32;
    if (n > k_rebuild_over) {
        for (uint32_t b = 0; b < 256; ++b)
            for (uint32_t a = 0; a < 256; ++a) t.pair[b << 8 | a] = uint64_t(rgb[b]) << 32 | rgb[a];
    } else {
        for (int k = 0; k < n; ++k) {
            const uint32_t i = uint32_t(changed[k]);
            for (uint32_t b = 0; b < 256; ++b) {
                uint64_t& first = t.pair[b << 8 | i];   // colour i first, b second
                first = (first & 0xFFFFFFFF00000000u) | rgb[i];
                uint64_t& second = t.pair[i << 8 | b];  // b first, colour i second
                second = uint64_t(rgb[i]) << 32 | (second & 0xFFFFFFFFu);
            }
        }
    }
    std::memcpy(t.rgb, rgb, sizeof t.rgb);
    t.valid = true;
}

void convert_line_pairs(const uint8_t* src, uint32_t* out, const DacTables&)
{
    const uint64_t* pair = s_pairs.pair;
    static_assert(HOST_FRAME_W % 8 == 0);
    for (int x = 0; x < HOST_FRAME_W; x += 8) {
        uint64_t w;
        std::memcpy(&w, src + x, sizeof w);
        const uint64_t p[4] = {pair[w & 0xFFFF], pair[(w >> 16) & 0xFFFF], pair[(w >> 32) & 0xFFFF], pair[w >> 48]};
        std::memcpy(out + x, p, sizeof p);
    }
}

#if RZ_COMPOSE_X86
// 64 pixels at a time: each component is a 256-byte table held in four
// registers and looked up with two 128-entry byte permutes, then the three
// components are interleaved into 32-bit pixels.
__attribute__((target("avx512f,avx512bw,avx512vbmi"))) void convert_line_vbmi(const uint8_t* src, uint32_t* out,
                                                                              const DacTables& t)
{
    __m512i tab[3][4];
    for (int c = 0; c < 3; ++c)
        for (int q = 0; q < 4; ++q) tab[c][q] = _mm512_load_si512(t.component[c] + 64 * q);
    const __m512i zero = _mm512_setzero_si512();
    const __m512i first_halves = _mm512_setr_epi64(0, 1, 2, 3, 8, 9, 10, 11);
    const __m512i second_halves = _mm512_setr_epi64(4, 5, 6, 7, 12, 13, 14, 15);
    const __m512i even_lanes = _mm512_setr_epi64(0, 1, 4, 5, 8, 9, 12, 13);
    const __m512i odd_lanes = _mm512_setr_epi64(2, 3, 6, 7, 10, 11, 14, 15);
    static_assert(HOST_FRAME_W % 64 == 0);
    for (int x = 0; x < HOST_FRAME_W; x += 64) {
        const __m512i idx = _mm512_loadu_si512(src + x);
        const __mmask64 high = _mm512_movepi8_mask(idx);
        __m512i ch[3];
        for (int c = 0; c < 3; ++c)
            ch[c] = _mm512_mask_blend_epi8(high, _mm512_permutex2var_epi8(tab[c][0], idx, tab[c][1]),
                                           _mm512_permutex2var_epi8(tab[c][2], idx, tab[c][3]));
        // Within each 128-bit lane: blue/green byte pairs, then red with a zero byte.
        const __m512i bg_lo = _mm512_unpacklo_epi8(ch[0], ch[1]);
        const __m512i bg_hi = _mm512_unpackhi_epi8(ch[0], ch[1]);
        const __m512i r_lo = _mm512_unpacklo_epi8(ch[2], zero);
        const __m512i r_hi = _mm512_unpackhi_epi8(ch[2], zero);
        const __m512i p0 = _mm512_unpacklo_epi16(bg_lo, r_lo);  // pixels 16L + 0..3 of lane L
        const __m512i p1 = _mm512_unpackhi_epi16(bg_lo, r_lo);  // 16L + 4..7
        const __m512i p2 = _mm512_unpacklo_epi16(bg_hi, r_hi);  // 16L + 8..11
        const __m512i p3 = _mm512_unpackhi_epi16(bg_hi, r_hi);  // 16L + 12..15
        // Gather lane L of p0..p3 into output block L (indices count 64-bit
        // halves of lanes; 8 and up pick from the second operand).
        const __m512i a0 = _mm512_permutex2var_epi64(p0, first_halves, p1);   // p0.l0 p0.l1 p1.l0 p1.l1
        const __m512i a1 = _mm512_permutex2var_epi64(p2, first_halves, p3);
        const __m512i a2 = _mm512_permutex2var_epi64(p0, second_halves, p1);  // p0.l2 p0.l3 p1.l2 p1.l3
        const __m512i a3 = _mm512_permutex2var_epi64(p2, second_halves, p3);
        _mm512_storeu_si512(out + x, _mm512_permutex2var_epi64(a0, even_lanes, a1));
        _mm512_storeu_si512(out + x + 16, _mm512_permutex2var_epi64(a0, odd_lanes, a1));
        _mm512_storeu_si512(out + x + 32, _mm512_permutex2var_epi64(a2, even_lanes, a3));
        _mm512_storeu_si512(out + x + 48, _mm512_permutex2var_epi64(a2, odd_lanes, a3));
    }
}

#endif

bool cpu_has(ComposePath path)
{
    switch (path) {
    case ComposePath::portable:
    case ComposePath::pairs:
        return true;
#if RZ_COMPOSE_X86
    case ComposePath::vbmi:
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
               __builtin_cpu_supports("avx512vbmi");
#endif
    default:
        return false;
    }
}

ComposePath best_path()
{
    return cpu_has(ComposePath::vbmi) ? ComposePath::vbmi : ComposePath::pairs;
}

const ComposePath s_best_path = best_path();
ComposePath s_path = s_best_path;

// Where line y of the screen starts in memory. Above the split the CRTC scans
// from the start address with the pan; below it the card restarts at address
// 0, unscrolled and unpanned.
uint32_t line_index(int y)
{
    const int split = std::min<int>(crtc.split, HOST_FRAME_H);
    const uint32_t index = (y < split)
                               ? (uint32_t(crtc.start) + uint32_t(y) * VGA_LINE_ADDRESSES) * 4 + (crtc.pan & 3u)
                               : uint32_t(y - split) * VGA_LINE_PIXELS;
    return index & (VRAM_SIZE - 1);
}

// What the last frame composed by compose_if_changed was made of: the bytes
// each line showed, the DAC and the CRTC settings.
struct Scanout {
    bool valid = false;
    Crtc crtc{};
    uint8_t dac[768];
    uint8_t line[HOST_FRAME_H][HOST_FRAME_W];
};
Scanout s_scanout;

// Brings `saved` up to date with `now`; true when it differed.
bool sync_bytes(uint8_t* saved, const uint8_t* now, size_t n)
{
    if (std::memcmp(saved, now, n) == 0) return false;
    std::memcpy(saved, now, n);
    return true;
}

}  // namespace

bool compose_use_path(ComposePath path)
{
    if (!cpu_has(path)) return false;
    s_path = path;
    return true;
}

ComposePath compose_best_path() { return s_best_path; }

void compose(uint32_t* frame, int64_t)
{
    DacTables t;
    for (int i = 0; i < 256; ++i) {
        uint32_t px = 0;
        for (int k = 0; k < 3; ++k) {
            const uint32_t c = dac[i * 3 + k] & 63u;
            const uint32_t c8 = (c << 2) | (c >> 4);
            t.component[2 - k][i] = static_cast<uint8_t>(c8);
            px = (px << 8) | c8;
        }
        t.rgb[i] = px;
    }
    auto convert_line = convert_line_portable;
    if (s_path == ComposePath::pairs) {
        update_pairs(t.rgb);
        convert_line = convert_line_pairs;
    }
#if RZ_COMPOSE_X86
    if (s_path == ComposePath::vbmi) convert_line = convert_line_vbmi;
#endif
    for (int y = 0; y < HOST_FRAME_H; ++y) {
        const uint32_t index = line_index(y);
        uint32_t* out = frame + y * HOST_FRAME_W;
        if (index + HOST_FRAME_W <= VRAM_SIZE) {
            convert_line(vram + index, out, t);
        } else {
            // The display address counter wraps at the end of memory.
            for (int x = 0; x < HOST_FRAME_W; ++x) out[x] = t.rgb[vram[(index + x) & (VRAM_SIZE - 1)]];
        }
    }
}

// Most retraces show the same picture as the one before: the game waits on
// menus and briefings, and in flight draws a new frame every third retrace.
// Comparing the 76,800 bytes on show costs a fraction of composing 300 KB of
// pixels, and needs nothing from the many routines that write to the card.
bool compose_if_changed(uint32_t* frame, int64_t retrace)
{
    Scanout& s = s_scanout;
    bool changed = !s.valid || s.crtc.start != crtc.start || s.crtc.pan != crtc.pan || s.crtc.split != crtc.split;
    changed |= sync_bytes(s.dac, dac, sizeof dac);
    for (int y = 0; y < HOST_FRAME_H; ++y) {
        const uint32_t index = line_index(y);
        // A line that runs past the end of memory goes on at its start.
        const uint32_t first = std::min<uint32_t>(HOST_FRAME_W, VRAM_SIZE - index);
        changed |= sync_bytes(s.line[y], vram + index, first);
        if (first < HOST_FRAME_W) changed |= sync_bytes(s.line[y] + first, vram, HOST_FRAME_W - first);
    }
    if (!changed) return false;
    s.crtc = crtc;
    s.valid = true;
    compose(frame, retrace);
    return true;
}

// --- mode and display ------------------------------------------------------

// The host's frame may hold anything before the first frame from here.
void Video_Init()
{
    s_scanout.valid = false;
    host_set_frame_source(compose_if_changed);
}

void Video_SetModeX()
{
    std::memset(dac, 0, sizeof dac);
    std::memset(vram, 0, sizeof vram);
    crtc = {0, 0, VGA_SPLIT_NONE};
}

// Kept empty: the DOS program went back to text mode here; the window simply
// closes with the host.
void Video_SetTextMode() {}

// Kept empty and uncalled: the DOS program had this plane select; nothing calls it.
void Video_SelectPlane(int) {}

int Video_WaitVSync()
{
    host_wait_vretrace();
    return 0;
}

// The CRTC latches the start address at the retrace but the pixel panning
// only at the next one: the pan shows a frame after the start address.
void Video_SetStartAndPan(int x, int y, int base)
{
    crtc.start = static_cast<uint16_t>(uint32_t(base) + uint32_t(x / 4) + uint32_t(y) * VGA_LINE_ADDRESSES);
    Video_WaitVSync();
    crtc.pan = static_cast<uint8_t>(x & 3);
}

// The line compare register counts scan lines of the double-scanned mode and
// has 10 bits; anything at or past 480 scan lines never matches.
void Video_SetSplitLine(int line)
{
    const int value = static_cast<int>((uint32_t(line) * 2 - 1) & 0x3FF);
    crtc.split = static_cast<uint16_t>(value >= 480 ? VGA_SPLIT_NONE : (value + 1) / 2);
}

void Video_ShowPage(int n)
{
    crtc.start = static_cast<uint16_t>(uint32_t(n) * VGA_PAGE_ADDRESSES);
    df::shown_page = static_cast<int16_t>(n);
}

int Video_GetPage() { return df::shown_page; }

void Video_FlipPage()
{
    const int32_t sx = df::scroll_x;
    crtc.start = static_cast<uint16_t>(uint32_t(df::scroll_y) * VGA_LINE_ADDRESSES + uint32_t(df::draw_page_base) +
                                       uint32_t(sx / 4) + PAGE_VISIBLE_OFFSET);
    Video_WaitVSync();
    crtc.pan = static_cast<uint8_t>(sx & 3);
    for (int32_t i = 0, n = df::extra_retrace_waits; i < n; ++i) Video_WaitVSync();
    if (df::palette_cycle_step != 0) Pal_CycleEffects();
    df::draw_page_base = (df::draw_page_base == PAGE_BASE_A) ? PAGE_BASE_B : PAGE_BASE_A;
}

// --- pixels and shapes -----------------------------------------------------

void Video_PutPixel(int x, int y, int colour) { plot(x, y, static_cast<uint8_t>(colour)); }

// Game code tests what has been drawn at a point: colours 128 to 192 mark
// things that can be hit, and their offset from 128 says which.
int Video_ReadPixel(int x, int y, int base)
{
    const int64_t index = (int64_t(y) * VGA_LINE_ADDRESSES + base) * 4 + x;
    if (!in_vram(index)) return 0;
    const int c = vram[index];
    return (c >= 128 && c <= 192) ? c - 128 : 0;
}

void Video_SetLineColor(int colour) { df::line_colour = colour; }

void Video_DrawLineColor(int x1, int y1, int x2, int y2)
{
    Video_DrawLine(x1, y1, x2, y2, df::line_colour & 0xFF);
}

// The DOS routine steps along the longer axis and carries a 16-bit fraction
// for the shorter one, starting at 0x800 rather than at one half; the exact
// pixels of every line depend on that.
void Video_DrawLine(int x1, int y1, int x2, int y2, int colour)
{
    const uint8_t c = static_cast<uint8_t>(colour);
    // Straight lines visit only the stretch that can lie in memory.
    if (x1 == x2) {
        const int64_t lo = std::max<int64_t>(std::min(y1, y2), floor_div(-int64_t(x1), VGA_LINE_PIXELS));
        const int64_t hi = std::min<int64_t>(std::max(y1, y2), floor_div(k_vram_last - x1, VGA_LINE_PIXELS));
        for (int64_t y = lo; y <= hi; ++y) plot(x1, y, c);
        return;
    }
    if (y1 == y2) {
        const int64_t row = int64_t(y1) * VGA_LINE_PIXELS;
        const int64_t lo = std::max<int64_t>(std::min(x1, x2), -row);
        const int64_t hi = std::min<int64_t>(std::max(x1, x2), k_vram_last - row);
        for (int64_t x = lo; x <= hi; ++x) plot(x, y1, c);
        return;
    }
    if (y2 < y1) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    const int64_t dx = x2 > x1 ? int64_t(x2) - x1 : int64_t(x1) - x2;
    const int64_t dy = int64_t(y2) - y1;
    const int64_t sx = x2 > x1 ? 1 : -1;
    int64_t x = x1;
    int64_t y = y1;
    uint32_t acc = 0x800;
    plot(x, y, c);
    if (dx >= dy) {
        const uint32_t frac = static_cast<uint32_t>(dy * 65535 / dx);
        for (int64_t i = 0; i < dx; ++i) {
            x += sx;
            acc += frac;
            if (acc > 0xFFFF) {
                acc &= 0xFFFF;
                ++y;
            }
            plot(x, y, c);
        }
    } else {
        const uint32_t frac = static_cast<uint32_t>(dx * 65536 / dy);
        for (int64_t i = 0; i < dy; ++i) {
            ++y;
            acc += frac;
            if (acc > 0xFFFF) {
                acc &= 0xFFFF;
                x += sx;
            }
            plot(x, y, c);
        }
    }
}

void Video_FillRect(int x1, int y1, int x2, int y2, int colour)
{
    if (x2 < x1 || y2 < y1) return;
    // Only lines that have a pixel inside memory are visited.
    const int64_t ylo = std::max<int64_t>(y1, floor_div(-int64_t(x2) + VGA_LINE_PIXELS - 1, VGA_LINE_PIXELS));
    const int64_t yhi = std::min<int64_t>(y2, floor_div(k_vram_last - x1, VGA_LINE_PIXELS));
    const int64_t width = int64_t(x2) - x1 + 1;
    if (width >= VGA_LINE_PIXELS && ylo <= yhi) {
        // Lines at least as wide as a virtual line run into each other: the
        // rectangle is one stretch of memory.
        const int64_t start = ylo * VGA_LINE_PIXELS + x1;
        int64_t skip = 0;
        const int64_t n = clip_run(start, yhi * VGA_LINE_PIXELS + x2 + 1 - start, &skip);
        if (n > 0) std::memset(vram + (start + skip), static_cast<uint8_t>(colour), static_cast<size_t>(n));
        return;
    }
    for (int64_t y = ylo; y <= yhi; ++y) {
        const int64_t start = y * VGA_LINE_PIXELS + x1;
        int64_t skip = 0;
        const int64_t n = clip_run(start, width, &skip);
        if (n > 0) std::memset(vram + (start + skip), static_cast<uint8_t>(colour), static_cast<size_t>(n));
    }
}

void Video_BlitLinearToPlanar(const uint8_t* source, int x, int y, int width, int height)
{
    if (height <= 0 || width < 4) return;
    const int64_t w = width & ~3;
    // Rows that end before memory begins are skipped without a visit.
    const int64_t first = std::max<int64_t>(0, floor_div(-int64_t(x) - w + VGA_LINE_PIXELS, VGA_LINE_PIXELS) - y);
    for (int64_t r = first; r < height; ++r) {
        const int64_t start = (int64_t(y) + r) * VGA_LINE_PIXELS + x;
        if (start > k_vram_last) break;  // every later row starts further on
        int64_t skip = 0;
        const int64_t n = clip_run(start, w, &skip);
        if (n > 0) std::memcpy(vram + (start + skip), source + (r * w + skip), static_cast<size_t>(n));
    }
}

// Write mode 1 of the VGA: each byte read loads the four plane latches and
// each write stores all four, so whole 4-pixel groups move at once. The DOS
// routine keeps the line count in a byte register.
void Video_CopyRect(int source_page, int x1, int y1, int x2, int y2, int target_page, int tx, int ty)
{
    const int64_t first_group = x1 / 4;
    const int64_t groups = int64_t(x2 / 4) - first_group + 1;
    const int lines = static_cast<int>((uint32_t(y2) - uint32_t(y1)) & 0xFF);
    if (groups <= 0) return;
    for (int i = 0; i < lines; ++i) {
        const int64_t src = int64_t(source_page) * VGA_PAGE_ADDRESSES + (int64_t(y1) + i) * VGA_LINE_ADDRESSES +
                            first_group;
        const int64_t dst = int64_t(target_page) * VGA_PAGE_ADDRESSES + (int64_t(ty) + i) * VGA_LINE_ADDRESSES +
                            tx / 4;
        // Only groups whose target lies in memory do anything.
        const int64_t c_lo = std::max<int64_t>(0, -dst);
        const int64_t c_hi = std::min<int64_t>(groups - 1, k_address_last - dst);
        for (int64_t c = c_lo; c <= c_hi; ++c) {
            uint8_t* to = vram + (dst + c) * 4;
            const int64_t from = src + c;
            if (from >= 0 && from <= k_address_last)
                std::memmove(to, vram + from * 4, 4);
            else
                std::memset(to, 0, 4);
        }
    }
}

// --- palette entries -------------------------------------------------------
//
// The DAC's index port is a byte, so entry numbers wrap at 256.

void Pal_SetColorNoUpload(int i, int r, int g, int b)
{
    uint8_t* p = df::palette.ptr() + (i & 0xFF) * 3;
    p[0] = static_cast<uint8_t>(r);
    p[1] = static_cast<uint8_t>(g);
    p[2] = static_cast<uint8_t>(b);
}

void Pal_SetColor(int i, int r, int g, int b)
{
    Pal_SetColorNoUpload(i, r, g, b);
    Pal_Upload(i & 0xFF, (i & 0xFF) + 1);
}

void Pal_SetColor12(int i, int rgb)
{
    Pal_SetColor(i, ((rgb >> 8) & 15) * 4, ((rgb >> 4) & 15) * 4, (rgb & 15) * 4);
}

void Pal_Upload(int first, int end)
{
    const int lo = std::max(first, 0);
    const int hi = std::min(end, 256);
    if (lo < hi) std::memcpy(dac + lo * 3, df::palette.ptr() + lo * 3, static_cast<size_t>(hi - lo) * 3);
}

void Pal_UploadAll() { Pal_Upload(0, 256); }

void Pal_Black(int first, int end)
{
    const int lo = std::max(first, 0);
    const int hi = std::min(end, 256);
    if (lo < hi) std::memset(dac + lo * 3, 0, static_cast<size_t>(hi - lo) * 3);
}

// --- the HUD panel picture ---------------------------------------------------

namespace {

constexpr uint32_t k_panel_bytes = 0x5280;  // 66 rows of 320 pixels
constexpr int k_panel_rows = 66;
constexpr int k_panel_width = 320;
constexpr int k_panel_split_line = 175;
constexpr uint16_t k_panel_view_start = 82 * VGA_LINE_ADDRESSES;  // 7,872: the view above the panel
constexpr size_t k_palette_file_bytes = 192;

// Replaces the last four characters of `path` with the four of `ending`. A
// shorter path gets the ending appended.
std::string replace_ending(const std::string& path, const char* ending)
{
    const size_t keep = path.size() >= 4 ? path.size() - 4 : path.size();
    return path.substr(0, keep) + std::string(ending).substr(0, 4);
}

}  // namespace

void Pic_LoadHudPanel(const char* name)
{
    const std::string path = std::string(df::hud_panel_folder.c_str()) + name;
    std::memset(vram, 0, sizeof vram);

    FILE* f = Platform_Fopen(path.c_str(), df::read_mode_text);
    if (!f) FatalError(path.c_str(), df::not_found_text, 1);

    long file_size = 0;
    if (std::fseek(f, 0, SEEK_END) == 0) file_size = std::max(0L, std::ftell(f));
    std::fseek(f, 0, SEEK_SET);
    // Zeroed, and never under the four header bytes, so a short file reads as an empty picture.
    auto* picture = static_cast<uint8_t*>(std::calloc(k_panel_bytes, 1));
    auto* packed = static_cast<uint8_t*>(std::calloc(static_cast<size_t>(std::max(file_size, 4L)), 1));
    if (!picture || !packed) {
        std::fclose(f);
        FatalError(df::hud_panel_alloc_text, path.c_str(), 7);
    }
    const size_t got = std::fread(packed, 1, static_cast<size_t>(file_size), f);
    if (LZW_PackedSize(packed) > k_panel_bytes) {
        std::fclose(f);
        FatalError(path.c_str(), ": picture larger than its 0x5280-byte buffer (the original would overwrite memory)", 7);
    }
    LZW_Unpack(packed, static_cast<uint32_t>(got), picture);
    std::free(packed);
    std::fclose(f);

    // Row y of the panel goes to line y from address 0: what the card shows
    // below the split line.
    for (int y = 0; y < k_panel_rows; ++y)
        std::memcpy(vram + y * VGA_LINE_PIXELS, picture + y * k_panel_width, k_panel_width);

    const std::string palette_path = replace_ending(path, df::hud_panel_palette_ext.c_str());
    f = Platform_Fopen(palette_path.c_str(), df::read_mode_text);
    if (!f) {
        std::free(picture);
        FatalError(palette_path.c_str(), df::hud_palette_missing_text, 1);
    }
    uint8_t colours[k_palette_file_bytes] = {};
    const size_t read = std::fread(colours, 1, sizeof colours, f);
    (void)read;  // a short file leaves the remaining colours black
    std::fclose(f);
    store_file_palette(colours);

    crtc.split = k_panel_split_line;
    crtc.start = k_panel_view_start;
    std::free(picture);
}
