// SPDX-License-Identifier: GPL-2.0-or-later
// Text: the small (5-line) and big (9-line) bitmap fonts loaded from the game
// folder, and the 3 x 5 digit font kept in the image for counters.
//
// A font file is rows of 16 bytes, one byte per pixel. The character order of
// each font is a text of the image: a character's position in it is its glyph
// number. Everything is drawn straight into video memory.
#include <cstdlib>
#include <cstring>

#include "dseg_fields.h"
#include "files.h"
#include "platform.h"
#include "video.h"

uint8_t* g_SmallFont = nullptr;
uint32_t g_SmallFontSize = 0;
uint8_t* g_BigFont = nullptr;
uint32_t g_BigFontSize = 0;

namespace {

constexpr int k_font_row_bytes = 16;
constexpr int k_small_glyph_bytes = 80;   // 5 rows
constexpr int k_big_glyph_bytes = 144;    // 9 rows
constexpr int k_glyphs_before_shift = 17; // later glyphs sit one row further on
constexpr int k_small_line = 8;
constexpr int k_big_line = 12;
constexpr uint8_t k_ink = 255;
constexpr uint8_t k_night_ink = 254;
constexpr uint8_t k_big_shadow = 0;

// Where a glyph's rows are in its font file and how it is placed.
struct Glyph {
    int64_t offset = 0;
    int rows = 0;
    int dy = 0;  // lines below the pen
};

// A byte of a font; nothing outside the loaded file (a short font draws less).
uint8_t font_byte(const uint8_t* font, uint32_t size, int64_t at)
{
    return (font && at >= 0 && at < int64_t(size)) ? font[at] : 0;
}

// The character order text that a DOS pointer of the image names, or "".
const char* charset(uint32_t pointer)
{
    uint32_t off = 0;
    return dseg_pointer_offset(pointer, &off) ? dseg_text(off) : "";
}

// Glyph number of c in the order, or -1.
int glyph_number(const char* order, char c)
{
    if (c == 0) return -1;
    const char* p = std::strchr(order, c);
    return p ? int(p - order) : -1;
}

char upper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

// The small font's rows are 80 bytes a glyph, shifted one row on after the
// first 17 glyphs; the punctuation marks are single rows kept in the spare
// rows, and Q of the first block keeps a descender.
Glyph small_glyph(char c, int g)
{
    const int64_t base = int64_t(g) * k_small_glyph_bytes;
    const int64_t shifted = base + (g >= k_glyphs_before_shift ? k_font_row_bytes : 0);
    switch (c) {
    case ',': return {base + k_font_row_bytes, 3, 3};
    case '-': return {base - 6 * k_font_row_bytes, 1, 2};
    case '.': return {base - k_font_row_bytes, 1, 4};
    default: break;
    }
    if (g < k_glyphs_before_shift) {
        if (c == 'Q') return {base, 6, 0};
        if (c > 'Q') return {base, 0, 0};
    }
    return {shifted, 5, 0};
}

Glyph big_glyph(int g)
{
    if (g < 16) return {int64_t(g) * k_big_glyph_bytes, 9, 0};
    if (g == 16) return {16 * k_big_glyph_bytes, 10, 0};
    return {int64_t(g) * k_big_glyph_bytes + k_font_row_bytes, 9, 0};
}

// Highest column that holds a nonzero byte in the glyph's rows; 0 when empty.
int glyph_width(const uint8_t* font, uint32_t size, const Glyph& gl)
{
    int width = 0;
    for (int r = 0; r < gl.rows; ++r)
        for (int col = 0; col < k_font_row_bytes; ++col)
            if (font_byte(font, size, gl.offset + r * k_font_row_bytes + col) && col > width) width = col;
    return width;
}

int small_advance(char c)
{
    c = upper(c);
    const int g = glyph_number(charset(df::small_font_charset_ptr), c);
    if (g < 0) return 2;
    if (c == ' ') return 4;
    return glyph_width(g_SmallFont, g_SmallFontSize, small_glyph(c, g)) + 2;
}

int big_advance(char c)
{
    const int g = glyph_number(charset(df::big_font_charset_ptr), upper(c));
    return g < 0 ? 4 : glyph_width(g_BigFont, g_BigFontSize, big_glyph(g));
}

int page_lines(int page_flag) { return page_flag * df::draw_page_base / VGA_LINE_ADDRESSES; }

// Walks a text with the pen: a line break returns to x `line` lines lower, a
// character missing from the order advances `missing`, any other is handed
// to `glyph` (character, glyph number, pen), which returns its advance.
template <class DrawGlyph>
void walk_text(const char* order, int x, int y, const char* text, int line, int missing, DrawGlyph glyph)
{
    int px = x;
    int py = y;
    for (; *text; ++text) {
        const char c = upper(*text);
        if (c == '\n') {
            py = wrap32(int64_t{py} + line);
            px = x;
            continue;
        }
        const int g = glyph_number(order, c);
        px = wrap32(int64_t{px} + (g < 0 ? missing : glyph(c, g, px, py)));
    }
}

}  // namespace

// The buffers of the last Fonts_Load. The flag that should keep the fonts
// from one game to the next is cleared at start-up, so every new game's menu
// loads them again, each time into new buffers. Mended: the old pair is given back
// rather than lost (the DOS program lost 12 KB or so per game).
namespace {
uint8_t* s_loaded_small = nullptr;
uint8_t* s_loaded_big = nullptr;
}  // namespace

void Fonts_Load()
{
    uint8_t* const old_small = g_SmallFont == s_loaded_small ? g_SmallFont : nullptr;
    uint8_t* const old_big = g_BigFont == s_loaded_big ? g_BigFont : nullptr;
    g_SmallFontSize = static_cast<uint32_t>(File_LoadWhole(df::font_folder, df::small_font_name, g_SmallFont, -1));
    g_BigFontSize = static_cast<uint32_t>(File_LoadWhole(df::font_folder, df::big_font_name, g_BigFont, -1));
    std::free(old_small);
    std::free(old_big);
    s_loaded_small = g_SmallFont;
    s_loaded_big = g_BigFont;
    Pal_SetColor(255, 63, 63, 63);
}

void Text_DrawSmall(int x, int y, const char* text, int page_flag)
{
    const uint8_t ink = df::night_mission ? k_night_ink : k_ink;
    walk_text(charset(df::small_font_charset_ptr), x, wrap32(int64_t{y} + page_lines(page_flag)), text, k_small_line, 2,
              [ink](char c, int g, int px, int py) {
                  if (c == ' ') return 4;
                  const Glyph gl = small_glyph(c, g);
                  for (int r = 0; r < gl.rows; ++r)
                      for (int col = 0; col < k_font_row_bytes; ++col)
                          if (font_byte(g_SmallFont, g_SmallFontSize, gl.offset + r * k_font_row_bytes + col))
                              Video_PutPixel(wrap32(int64_t{px} + col), wrap32(int64_t{py} + gl.dy + r), ink);
                  return glyph_width(g_SmallFont, g_SmallFontSize, gl) + 2;
              });
}

// Big glyphs carry their own shadow: byte 1 is white ink, byte 5 black, any
// other nonzero byte only widens the glyph.
void Text_DrawBig(int x, int y, const char* text, int page_flag)
{
    walk_text(charset(df::big_font_charset_ptr), x, wrap32(int64_t{y} + page_lines(page_flag)), text, k_big_line, 4,
              [](char, int g, int px, int py) {
                  const Glyph gl = big_glyph(g);
                  for (int r = 0; r < gl.rows; ++r)
                      for (int col = 0; col < k_font_row_bytes; ++col) {
                          const uint8_t v = font_byte(g_BigFont, g_BigFontSize, gl.offset + r * k_font_row_bytes + col);
                          const int at_x = wrap32(int64_t{px} + col), at_y = wrap32(int64_t{py} + r);
                          if (v == 1) Video_PutPixel(at_x, at_y, k_ink);
                          if (v == 5) Video_PutPixel(at_x, at_y, k_big_shadow);
                      }
                  return glyph_width(g_BigFont, g_BigFontSize, gl);
              });
}

int Text_WidthSmall(const char* text)
{
    int w = 0;
    for (; *text; ++text) w += small_advance(*text);
    return w;
}

int Text_WidthBig(const char* text)
{
    int w = 0;
    for (; *text; ++text) w += big_advance(*text);
    return w;
}

// Where to break a line for word wrapping: 0 when the text fits (or its first
// character alone is too wide), else the index of the last space before the
// first character that does not fit (0 when there is none).
int Text_FitWidth(const char* text, int width)
{
    int sum = 0;
    int taken = 0;
    while (sum < width && text[taken]) sum += small_advance(text[taken++]);
    if (!text[taken] && sum < width) return 0;
    if (taken == 1) return 0;
    int pos = taken;
    while (pos > 0 && text[pos] != ' ' && text[pos] != 0) --pos;
    return pos;
}

void Text_DrawDigit(int x, int y, int digit)
{
    for (int r = 0; r < 5; ++r) {
        const uint8_t bits = df::digit_font[digit * 5 + r];
        if (bits & 4) Video_PutPixel(x, y + r, k_ink);
        if (bits & 2) Video_PutPixel(x + 1, y + r, k_ink);
        if (bits & 1) Video_PutPixel(x + 2, y + r, k_ink);
    }
}

void Text_DrawNumber(int x, int y, int value, int count)
{
    for (int k = 0; k < count; ++k) {
        int digit = value % 10;
        if (digit < 0) digit = -digit;  // counters are never negative; stay inside the digit table
        Text_DrawDigit(x + (count - k) * 4, y, digit);
        value /= 10;
    }
}
