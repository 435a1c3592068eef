// SPDX-License-Identifier: GPL-2.0-or-later
// Fonts and text: glyphs drawn into video memory pixel for pixel, widths,
// word wrapping and the digit font of the counters.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "dseg_fields.h"
#include "exit_capture.h"
#include "files.h"
#include "font_writer.h"
#include "host.h"
#include "temp_dir.h"
#include "video.h"

namespace {

constexpr uint8_t k_canary = 0xC3;
// Spare room at the end of the data object for the character orders.
constexpr uint32_t k_small_order_at = 83000;
constexpr uint32_t k_big_order_at = 83400;
const char* const k_small_order = "ABCDEFGHIJKLMNOPQRSTUVWXYZ .,-!";  // Q is glyph 16, R 17
const char* const k_big_order = "ABCDEFGHIJKLMNOPQR";

// Glyph pictures ('#' ink; in the big font '1' white, '5' black, '3' width only).
const std::vector<std::string> k_a = {".##.", "#..#", "####", "#..#", "#..#"};
const std::vector<std::string> k_b = {"###.", "#..#", "###.", "#..#", "###."};
const std::vector<std::string> k_q = {".##..", "#..#.", "#..#.", "#.##.", ".###.", "....#"};
const std::vector<std::string> k_r = {"###", "#.#", "##.", "#.#", "#.#"};
const std::vector<std::string> k_dot = {"#"};
const std::vector<std::string> k_comma = {".#", ".#", "#."};
const std::vector<std::string> k_dash = {"###"};
const std::vector<std::string> k_big_a = {".11.", "1551", "1..1", "1111", "1551", "1..1", "1..1", "5..5",
                                          "....3"};
const std::vector<std::string> k_big_q = {".11.", "1..1", "1..1", "1..1", "1..1", "1..1", "1.11", ".111",
                                          "...1", "...15"};
const std::vector<std::string> k_big_r = {"11", "1.", "1.", "1.", "1.", "1.", "1.", "1.", "5."};

std::vector<uint8_t> small_font()
{
    return font_file(2560, {{small_glyph_offset(0), k_a},
                            {small_glyph_offset(1), k_b},
                            {16 * 80, k_q},
                            {small_glyph_offset(17), k_r},
                            {27 * 80 - 16, k_dot},
                            {28 * 80 + 16, k_comma},
                            {29 * 80 - 96, k_dash}});
}

std::vector<uint8_t> big_font()
{
    return font_file(2800, {{big_glyph_offset(0), k_big_a}, {2304, k_big_q}, {big_glyph_offset(17), k_big_r}});
}

struct Expect {
    std::vector<uint8_t> mem = std::vector<uint8_t>(VRAM_SIZE, k_canary);
    // Small-font ink: every '#' in `colour`.
    void ink(int x, int y, const std::vector<std::string>& rows, uint8_t colour)
    {
        for (size_t r = 0; r < rows.size(); ++r)
            for (size_t c = 0; c < rows[r].size(); ++c)
                if (rows[r][c] == '#') mem[size_t((y + int(r)) * 384 + x + int(c))] = colour;
    }
    // Big-font bytes: 1 white, 5 black, anything else untouched.
    void big(int x, int y, const std::vector<std::string>& rows)
    {
        for (size_t r = 0; r < rows.size(); ++r)
            for (size_t c = 0; c < rows[r].size(); ++c) {
                const size_t i = size_t((y + int(r)) * 384 + x + int(c));
                if (rows[r][c] == '1') mem[i] = 255;
                if (rows[r][c] == '5') mem[i] = 0;
            }
    }
};

::testing::AssertionResult vram_is(const Expect& e)
{
    for (size_t i = 0; i < VRAM_SIZE; ++i)
        if (vram[i] != e.mem[i])
            return ::testing::AssertionFailure() << "first difference at line " << i / 384 << ", column " << i % 384
                                                 << ": " << int(vram[i]) << " instead of " << int(e.mem[i]);
    return ::testing::AssertionSuccess();
}

class Text : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::strcpy(reinterpret_cast<char*>(g_dseg + k_small_order_at), k_small_order);
        std::strcpy(reinterpret_cast<char*>(g_dseg + k_big_order_at), k_big_order);
        df::small_font_charset_ptr = dseg_linear(k_small_order_at);
        df::big_font_charset_ptr = dseg_linear(k_big_order_at);
        small_ = small_font();
        big_ = big_font();
        g_SmallFont = small_.data();
        g_SmallFontSize = uint32_t(small_.size());
        g_BigFont = big_.data();
        g_BigFontSize = uint32_t(big_.size());
        df::night_mission = 0;
        df::draw_page_base = PAGE_BASE_A;
        std::memset(vram, k_canary, sizeof vram);
    }
    void TearDown() override
    {
        g_SmallFont = g_BigFont = nullptr;
        g_SmallFontSize = g_BigFontSize = 0;
    }
    std::vector<uint8_t> small_, big_;
};

TEST_F(Text, TwoGlyphsOfTheSmallFontInEitherCase)
{
    Text_DrawSmall(10, 20, "AB", 0);
    Expect e;
    e.ink(10, 20, k_a, 255);
    e.ink(15, 20, k_b, 255);  // width 3 + 2
    EXPECT_TRUE(vram_is(e));
    EXPECT_EQ(Text_WidthSmall("AB"), 10);

    std::memset(vram, k_canary, sizeof vram);
    Text_DrawSmall(10, 20, "ab", 0);
    EXPECT_TRUE(vram_is(e)) << "lower case draws as upper case";
    EXPECT_EQ(Text_WidthSmall("ab"), 10);
}

TEST_F(Text, SmallFontExceptionsSpacesMissingCharactersAndLineBreaks)
{
    // Q keeps its descender, the marks sit lower, '#' is not in the order.
    Text_DrawSmall(40, 30, "Q.,- #R\nA", 1);
    const int y = 30 + PAGE_BASE_A / 96;
    Expect e;
    int x = 40;
    e.ink(x, y, k_q, 255);
    x += 4 + 2;
    e.ink(x, y + 4, k_dot, 255);
    x += 0 + 2;
    e.ink(x, y + 3, k_comma, 255);
    x += 1 + 2;
    e.ink(x, y + 2, k_dash, 255);
    x += 2 + 2;
    x += 4;  // space
    x += 2;  // '#'
    e.ink(x, y, k_r, 255);
    e.ink(40, y + 8, k_a, 255);
    EXPECT_TRUE(vram_is(e));
    EXPECT_EQ(Text_WidthSmall("Q.,- #R\nA"), 6 + 2 + 3 + 4 + 4 + 2 + 4 + 2 + 5);

    // At night the small text is dark red, colour 254.
    df::night_mission = 1;
    std::memset(vram, k_canary, sizeof vram);
    Text_DrawSmall(0, 0, "B", 0);
    Expect n;
    n.ink(0, 0, k_b, 254);
    EXPECT_TRUE(vram_is(n));
}

TEST_F(Text, BigFontInksShadowsAndWidths)
{
    df::night_mission = 1;  // no effect on the big font
    Text_DrawBig(100, 10, "aq#R", 1);
    const int y = 10 + PAGE_BASE_A / 96;
    Expect e;
    e.big(100, y, k_big_a);        // width 4: the width-only byte in column 4
    e.big(104, y, k_big_q);        // glyph 16 has ten rows; width 4
    e.big(108 + 4, y, k_big_r);    // '#' is not in the order: 4
    EXPECT_TRUE(vram_is(e));
    EXPECT_EQ(Text_WidthBig("aq#R"), 4 + 4 + 4 + 1);
}

TEST_F(Text, FitWidthFindsTheSpaceBeforeTheWordThatCrosses)
{
    struct Case {
        const char* text;
        int width;
        int want;
    };
    // Each of A, B, Q, R is 5 or 6 wide; a space is 4.
    const Case cases[] = {
        {"AB AB", 100, 0},       // fits
        {"AB AB", 25, 0},        // 24 in all
        {"AB AB", 24, 5},        // reaches the width with its last character: break at the end
        {"AB AB AB", 22, 5},     // crosses in the second word: break at the space before it
        {"AB AB AB AB", 30, 5},
        {"AB AB AB AB", 40, 8},
        {"ABABAB", 12, 0},       // no space to break at
        {"A", 3, 0},             // the first character alone is too wide
    };
    for (const Case& c : cases) EXPECT_EQ(Text_FitWidth(c.text, c.width), c.want) << c.text << " " << c.width;
}

TEST_F(Text, DigitsAndNumbersFromTheImageFont)
{
    // Digit d as a 3 x 5 block: row r of digit d has bits (d + r) & 7.
    for (int d = 0; d < 10; ++d)
        for (int r = 0; r < 5; ++r) df::digit_font[d * 5 + r] = static_cast<uint8_t>((d + r) & 7);
    Text_DrawNumber(50, 60, 7, 3);
    Text_DrawDigit(200, 60, 9);
    Expect e;
    auto digit = [&](int x, int y, int d) {
        for (int r = 0; r < 5; ++r) {
            const int bits = (d + r) & 7;
            for (int c = 0; c < 3; ++c)
                if (bits & (4 >> c)) e.mem[size_t((y + r) * 384 + x + c)] = 255;
        }
    };
    digit(54, 60, 0);
    digit(58, 60, 0);
    digit(62, 60, 7);
    digit(200, 60, 9);
    EXPECT_TRUE(vram_is(e));
}

TEST_F(Text, ShortFontsDrawWhatTheyHave)
{
    // Fonts cut short: the glyphs past the end draw nothing and read nothing.
    small_.resize(100);
    big_.resize(10);
    g_SmallFontSize = uint32_t(small_.size());
    g_BigFontSize = uint32_t(big_.size());
    Text_DrawSmall(0, 0, "ABQR.,-", 0);
    Text_DrawBig(0, 20, "ABQR", 0);
    Expect e;
    e.ink(0, 0, k_a, 255);
    std::vector<std::string> b_part = {k_b[0], k_b[1]};  // bytes 80..99: a row and a bit
    e.ink(5, 0, b_part, 255);
    e.big(0, 20, {".11."});
    EXPECT_TRUE(vram_is(e));
    // Without fonts nothing is drawn at all.
    g_SmallFont = g_BigFont = nullptr;
    std::memset(vram, k_canary, sizeof vram);
    Text_DrawSmall(0, 0, "AB", 0);
    Text_DrawBig(0, 0, "AB", 0);
    EXPECT_TRUE(vram_is(Expect{}));
}

class FontFiles : public Text {
protected:
    void SetUp() override
    {
        Text::SetUp();
        df::font_folder.set("font\\");
        df::small_font_name.set("small.fnt");
        df::big_font_name.set("big.fnt");
        ASSERT_TRUE(host_init(game.path().c_str(), 3, false, false));
    }
    void TearDown() override
    {
        host_shutdown();
        Text::TearDown();
    }
    TempDir game;
};

TEST_F(FontFiles, LoadingBothFontsAndWhiteInk)
{
    game.write("FONT/SMALL.FNT", small_font());
    game.write("FONT/BIG.FNT", big_font());
    std::memset(dac, 0, sizeof dac);
    Fonts_Load();
    EXPECT_EQ(g_SmallFontSize, 2560u);
    EXPECT_EQ(g_BigFontSize, 2800u);
    EXPECT_EQ(dac[255 * 3], 63);
    EXPECT_EQ(df::palette[255 * 3 + 2], 63);
    Text_DrawSmall(10, 20, "AB", 0);
    Expect e;
    e.ink(10, 20, k_a, 255);
    e.ink(15, 20, k_b, 255);
    EXPECT_TRUE(vram_is(e));
    // The game keeps its fonts for good; the test gives them back.
    std::free(g_SmallFont);
    std::free(g_BigFont);
    g_SmallFont = g_BigFont = nullptr;

    std::remove((game / "FONT/BIG.FNT").c_str());
    const ExitResult r = capture_exit([] { Fonts_Load(); });
    EXPECT_EQ(r.status, 1) << r.err;
}

}  // namespace
