// SPDX-License-Identifier: GPL-2.0-or-later
// The emulated Mode X card: composing frames from memory, DAC and CRTC, the
// CRTC settings, and the drawing primitives with their clipping and wrap rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <utility>
#include <vector>

#include "dseg_fields.h"
#include "host.h"
#include "video.h"

namespace {

using Pixel = std::pair<int, int>;

// What the host saw at each present.
struct PresentLog {
    std::vector<Crtc> crtc;
};
PresentLog g_log;

bool capture(uint32_t*, int64_t)
{
    g_log.crtc.push_back(crtc);
    return false;
}

class Vga : public ::testing::Test {
protected:
    void SetUp() override
    {
        Video_SetModeX();
        std::memset(df::palette.ptr(), 0, 768);
        g_log = {};
    }
    void TearDown() override { host_set_frame_source(nullptr); }

    static std::vector<uint32_t> frame()
    {
        std::vector<uint32_t> f(HOST_FRAME_W * HOST_FRAME_H);
        compose(f.data(), 0);
        return f;
    }
    // A DAC in which every colour has its own RGB value, so a composed pixel
    // tells which colour index it came from.
    static void identity_dac()
    {
        for (int i = 0; i < 256; ++i) {
            dac[i * 3] = static_cast<uint8_t>(i & 63);
            dac[i * 3 + 1] = static_cast<uint8_t>(i >> 6);
            dac[i * 3 + 2] = 0;
        }
    }
    static uint32_t rgb_of(int colour)
    {
        auto up = [](uint32_t c) { return (c << 2) | (c >> 4); };
        return up(colour & 63) << 16 | up(colour >> 6) << 8;
    }
    // Pixels of the virtual screen that hold `colour`.
    static std::set<Pixel> pixels_of(int colour)
    {
        std::set<Pixel> s;
        for (uint32_t i = 0; i < VRAM_SIZE; ++i)
            if (vram[i] == colour) s.insert({int(i % VGA_LINE_PIXELS), int(i / VGA_LINE_PIXELS)});
        return s;
    }
};

}  // namespace

TEST_F(Vga, DacComponentsWidenToEightBitsAndIgnoreHighBits)
{
    const std::pair<uint8_t, uint32_t> cases[] = {
        {0, 0}, {1, 4}, {15, 60}, {16, 65}, {32, 130}, {48, 195}, {63, 255}, {0x40 | 5, 20}, {0xFF, 255},
    };
    for (auto [c, want] : cases) {
        dac[0] = c;
        dac[1] = c;
        dac[2] = c;
        EXPECT_EQ(frame()[0], want << 16 | want << 8 | want) << int(c);
    }
}

TEST_F(Vga, ComposeFollowsStartPanAndSplit)
{
    identity_dac();
    crtc = {1000, 2, 200};
    vram[(1000 + 0 * 96) * 4 + 2] = 11;          // top-left, after the pan
    vram[(1000 + 199 * 96) * 4 + 2 + 319] = 12;  // last pixel above the split
    vram[0] = 13;                                // the split restarts at address 0 ...
    vram[39 * 384 + 5] = 14;                     // ... unscrolled and unpanned
    const auto f = frame();
    EXPECT_EQ(f[0], rgb_of(11));
    EXPECT_EQ(f[199 * 320 + 319], rgb_of(12));
    EXPECT_EQ(f[200 * 320 + 0], rgb_of(13));
    EXPECT_EQ(f[239 * 320 + 5], rgb_of(14));
}

TEST_F(Vga, ComposeWrapsAtTheEndOfMemory)
{
    identity_dac();
    crtc = {65500, 0, VGA_SPLIT_NONE};
    // Line 0 starts at index 262000: 144 pixels before the end, the rest from 0.
    vram[VRAM_SIZE - 1] = 21;
    vram[0] = 22;
    vram[240] = 23;  // line 1 starts at (65500 + 96) * 4 - 0x40000 = 240
    const auto f = frame();
    EXPECT_EQ(f[143], rgb_of(21));
    EXPECT_EQ(f[144], rgb_of(22));
    EXPECT_EQ(f[320], rgb_of(23));
}

TEST_F(Vga, EveryComposePathMatchesTheCard)
{
    uint32_t seed = 12345;
    auto next = [&] { return seed = seed * 1103515245u + 12345u, seed >> 8; };
    for (uint32_t i = 0; i < VRAM_SIZE; ++i) vram[i] = static_cast<uint8_t>(next());
    for (uint8_t& c : dac) c = static_cast<uint8_t>(next());  // high bits set too
    // What the card shows, pixel by pixel.
    auto expected = [] {
        auto up = [](uint8_t c) { return uint32_t((c & 63) << 2 | (c & 63) >> 4); };
        std::vector<uint32_t> f(HOST_FRAME_W * HOST_FRAME_H);
        for (int y = 0; y < HOST_FRAME_H; ++y)
            for (int x = 0; x < HOST_FRAME_W; ++x) {
                const uint32_t i = y < crtc.split ? (crtc.start + y * 96u) * 4 + crtc.pan + x
                                                  : uint32_t(y - crtc.split) * 384 + x;
                const uint8_t* e = dac + 3 * vram[i & (VRAM_SIZE - 1)];
                f[y * HOST_FRAME_W + x] = up(e[0]) << 16 | up(e[1]) << 8 | up(e[2]);
            }
        return f;
    };
    // Every pan, lines that cross the end of memory at each pan, splits at
    // both ends of the screen.
    const Crtc states[] = {{0, 0, 240},     {1000, 2, 200},   {65500, 3, 240}, {65500, 1, 240},
                           {65477, 2, 100}, {30912 + 1536, 1, 1}, {65535, 0, 0}, {7, 3, 239}};
    // Every path this processor has, then the one compose picks by itself.
    for (ComposePath path : {ComposePath::portable, ComposePath::pairs, ComposePath::vbmi, compose_best_path()}) {
        if (!compose_use_path(path)) continue;
        for (const Crtc& c : states) {
            crtc = c;
            EXPECT_EQ(frame(), expected()) << "path " << int(path) << " start " << c.start << " pan " << int(c.pan);
        }
    }
}

// The colour-pair table follows the DAC from one compose to the next: a few
// colours changed (a palette cycle) are mended in place, many (a fade) make
// it anew, and a pair with the same colour twice takes both halves.
TEST_F(Vga, ColourPairsFollowTheDac)
{
    ASSERT_TRUE(compose_use_path(ComposePath::pairs));
    for (uint32_t i = 0; i < VRAM_SIZE; ++i) vram[i] = static_cast<uint8_t>(i * 7 + (i >> 9));
    vram[4] = vram[5] = 9;   // the pair (9, 9)
    crtc = {1, 0, VGA_SPLIT_NONE};
    for (int i = 0; i < 768; ++i) dac[i] = static_cast<uint8_t>(i % 64);
    auto expected = [] {
        std::vector<uint32_t> f(HOST_FRAME_W * HOST_FRAME_H);
        for (int y = 0; y < HOST_FRAME_H; ++y)
            for (int x = 0; x < HOST_FRAME_W; ++x) {
                const uint8_t* e = dac + 3 * vram[(4 + y * VGA_LINE_PIXELS + x) & (VRAM_SIZE - 1)];
                auto up = [](uint8_t c) { return uint32_t((c & 63) << 2 | (c & 63) >> 4); };
                f[y * HOST_FRAME_W + x] = up(e[0]) << 16 | up(e[1]) << 8 | up(e[2]);
            }
        return f;
    };
    EXPECT_EQ(frame(), expected());
    const std::vector<std::vector<int>> changes = {{9}, {0, 255, 100}, {}, [] {
        std::vector<int> all(256);
        for (int i = 0; i < 256; ++i) all[size_t(i)] = i;
        return all;
    }()};
    for (const std::vector<int>& colours : changes) {
        for (int c : colours)
            for (int k = 0; k < 3; ++k) dac[3 * c + k] = static_cast<uint8_t>((dac[3 * c + k] + 17 + k) & 63);
        EXPECT_EQ(frame(), expected()) << colours.size() << " colours changed";
    }
    compose_use_path(compose_best_path());
}

// The host asks for a frame every retrace; only a change to what the card
// shows may cost a compose, and the frame then equals a full compose.
TEST_F(Vga, FrameIsComposedOnlyWhenWhatTheCardShowsChanges)
{
    identity_dac();
    std::vector<uint32_t> f(HOST_FRAME_W * HOST_FRAME_H);
    struct Case {
        const char* what;
        void (*change)();
        bool composes;
    };
    const Case cases[] = {
        {"nothing", [] {}, false},
        {"a pixel off the screen", [] { vram[(1000 + 50 * 96) * 4 + 330] ^= 1; }, false},
        {"the page behind", [] { vram[(1000 + 23040 + 5 * 96) * 4] ^= 1; }, false},
        {"a pixel on show", [] { vram[(1000 + 10 * 96) * 4 + 2 + 100] ^= 1; }, true},
        {"below the split", [] { vram[3 * 384 + 319] ^= 1; }, true},
        {"an unused colour", [] { dac[3 * 200] ^= 1; }, true},
        {"the pan", [] { crtc.pan = 3; }, true},
        {"the start", [] { crtc.start = 1096; }, true},
        {"the split", [] { crtc.split = 150; }, true},
        {"a line that wraps", [] { crtc = {65530, 3, VGA_SPLIT_NONE}; }, true},
        {"memory's start, on show through the wrap", [] { vram[10] ^= 1; }, true},
    };
    crtc = {1000, 2, 200};
    ASSERT_TRUE(compose_if_changed(f.data(), 0));
    for (const Case& c : cases) {
        c.change();
        EXPECT_EQ(compose_if_changed(f.data(), 0), c.composes) << c.what;
        EXPECT_EQ(f, frame()) << c.what;
        EXPECT_FALSE(compose_if_changed(f.data(), 0)) << "again after " << c.what;
    }
}

TEST_F(Vga, SplitLineFollowsTheTenBitLineCompare)
{
    const std::pair<int, int> cases[] = {{0, 240}, {1, 1}, {200, 200}, {239, 239}, {240, 240}, {400, 240}};
    for (auto [line, split] : cases) {
        Video_SetSplitLine(line);
        EXPECT_EQ(crtc.split, split) << line;
    }
}

TEST_F(Vga, StartAddressShowsAFrameBeforeThePan)
{
    host_set_frame_source(capture);
    crtc.pan = 3;
    Video_SetStartAndPan(5, 0, 0);
    ASSERT_EQ(g_log.crtc.size(), 1u);
    EXPECT_EQ(g_log.crtc[0].start, 1);
    EXPECT_EQ(g_log.crtc[0].pan, 3);  // the old pan in the frame of the wait
    EXPECT_EQ(crtc.pan, 1);

    Video_SetStartAndPan(0, 700, 30000);  // u16 arithmetic: 30000 + 67200 wraps
    EXPECT_EQ(crtc.start, (30000 + 700 * 96) & 0xFFFF);
}

TEST_F(Vga, ShowPageCountsFullScreenPages)
{
    Video_ShowPage(2);
    EXPECT_EQ(crtc.start, 46080);
    EXPECT_EQ(Video_GetPage(), 2);
    Video_ShowPage(3);
    EXPECT_EQ(crtc.start, (3 * 23040) & 0xFFFF);
    EXPECT_EQ(df::shown_page, 3);
}

TEST_F(Vga, FlipPageShowsTheDrawnPageAndSwapsTheBuffers)
{
    host_set_frame_source(capture);
    df::draw_page_base = PAGE_BASE_A;
    df::scroll_x = 7;
    df::scroll_y = 3;
    df::extra_retrace_waits = 2;
    df::palette_cycle_step = 0;
    Video_FlipPage();
    ASSERT_EQ(g_log.crtc.size(), 3u);
    for (const Crtc& c : g_log.crtc) EXPECT_EQ(c.start, 3 * 96 + 6336 + 1 + 1536);
    EXPECT_EQ(g_log.crtc[0].pan, 0);
    EXPECT_EQ(g_log.crtc[1].pan, 3);
    EXPECT_EQ(df::draw_page_base, PAGE_BASE_B);

    df::extra_retrace_waits = 0;
    Video_FlipPage();
    EXPECT_EQ(df::draw_page_base, PAGE_BASE_A);
    df::draw_page_base = 12345;  // anything else goes back to the first page
    Video_FlipPage();
    EXPECT_EQ(df::draw_page_base, PAGE_BASE_A);
}

TEST_F(Vga, PutPixelDropsWhatLiesOutsideMemory)
{
    Video_PutPixel(255, 682, 7);  // the last byte of memory
    Video_PutPixel(256, 682, 8);
    Video_PutPixel(0, 700, 8);
    Video_PutPixel(-1, 0, 8);
    Video_PutPixel(0, -1, 8);
    Video_PutPixel(-1, 1, 9);  // the end of line 0 in flat memory
    EXPECT_EQ(vram[VRAM_SIZE - 1], 7);
    EXPECT_EQ(vram[383], 9);
    EXPECT_TRUE(pixels_of(8).empty());
}

TEST_F(Vga, ReadPixelReportsTheHitColours)
{
    const std::pair<int, int> cases[] = {{127, 0}, {128, 0}, {129, 1}, {150, 22}, {192, 64}, {193, 0}, {200, 0}};
    for (auto [colour, want] : cases) {
        vram[(10 * 96 + 6336) * 4 + 3] = static_cast<uint8_t>(colour);
        EXPECT_EQ(Video_ReadPixel(3, 10, 6336), want) << colour;
    }
    vram[VRAM_SIZE - 1] = 150;
    EXPECT_EQ(Video_ReadPixel(255, 682, 0), 22);
    EXPECT_EQ(Video_ReadPixel(256, 682, 0), 0);
    EXPECT_EQ(Video_ReadPixel(0, -1, 0), 0);
}

TEST_F(Vga, SteepLineCarriesTheFractionFrom0x800)
{
    Video_DrawLine(10, 10, 12, 40, 5);
    std::set<Pixel> want;
    for (int y = 10; y <= 40; ++y) want.insert({y < 25 ? 10 : (y < 40 ? 11 : 12), y});
    EXPECT_EQ(pixels_of(5), want);
}

TEST_F(Vga, ShallowLinesStepAlongXInEitherDirection)
{
    // dy * 65535 / dx = 19660 per step: carries after steps 4, 7 and 10.
    const std::set<Pixel> down_right = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 1}, {5, 1},
                                        {6, 1}, {7, 2}, {8, 2}, {9, 2}, {10, 3}};
    Video_DrawLine(10, 3, 0, 0, 1);  // end points in either order
    EXPECT_EQ(pixels_of(1), down_right);
    Video_DrawLine(0, 0, 10, 3, 2);
    EXPECT_EQ(pixels_of(2), down_right);

    const std::set<Pixel> down_left = {{10, 0}, {9, 0}, {8, 0}, {7, 0}, {6, 1}, {5, 1},
                                       {4, 1}, {3, 2}, {2, 2}, {1, 2}, {0, 3}};
    Video_DrawLine(0, 3, 10, 0, 3);
    EXPECT_EQ(pixels_of(3), down_left);
}

TEST_F(Vga, StraightLinesAndTheLineColour)
{
    Video_SetLineColor(0x1234);
    Video_DrawLineColor(5, 9, 5, 7);
    Video_DrawLineColor(8, 2, 6, 2);
    EXPECT_EQ(pixels_of(0x34), (std::set<Pixel>{{5, 7}, {5, 8}, {5, 9}, {6, 2}, {7, 2}, {8, 2}}));
    Video_DrawLine(20, 20, 20, 20, 4);
    EXPECT_EQ(pixels_of(4), (std::set<Pixel>{{20, 20}}));
}

TEST_F(Vga, FillRectIsInclusiveAndClipsToMemory)
{
    Video_FillRect(2, 3, 4, 5, 6);
    std::set<Pixel> want;
    for (int y = 3; y <= 5; ++y)
        for (int x = 2; x <= 4; ++x) want.insert({x, y});
    EXPECT_EQ(pixels_of(6), want);

    Video_FillRect(4, 5, 2, 3, 7);  // reversed corners: nothing
    Video_FillRect(2, 5, 4, 3, 7);
    EXPECT_TRUE(pixels_of(7).empty());

    Video_FillRect(-10, -1, 5, 0, 8);  // only line 0 from column 0 lies in memory
    EXPECT_EQ(pixels_of(8).size(), 6u);
    Video_FillRect(200, 682, 100000, 2000000, 9);  // ends at the last byte
    EXPECT_EQ(vram[VRAM_SIZE - 1], 9);
}

TEST_F(Vga, HugeShapesTouchOnlyMemoryAndEndQuickly)
{
    // Lines wider than a virtual line run into one another in flat memory.
    Video_FillRect(-10, 5, 400, 7, 1);
    EXPECT_EQ(pixels_of(1).size(), size_t((7 * 384 + 400) - (5 * 384 - 10) + 1));
    EXPECT_EQ(vram[5 * 384 - 10], 1);
    EXPECT_EQ(vram[5 * 384 - 11], 0);

    Video_DrawLine(5, -1000000000, 5, 1000000000, 2);  // one pixel in every line of memory
    EXPECT_EQ(pixels_of(2).size(), 683u);
    Video_DrawLine(2000000000, 3, -2000000000, 3, 3);  // the whole of memory
    EXPECT_EQ(pixels_of(3).size(), size_t(VRAM_SIZE));
    Video_FillRect(-2000000000, -2000000000, 2000000000, 2000000000, 4);
    EXPECT_EQ(pixels_of(4).size(), size_t(VRAM_SIZE));

    std::vector<uint8_t> src(8 * 4, 5);
    std::fill(src.begin(), src.begin() + 16, 9);
    Video_SetModeX();
    Video_BlitLinearToPlanar(src.data(), 0, -2, 8, 4);  // the two rows above memory are dropped
    EXPECT_EQ(pixels_of(5).size(), 16u);
    EXPECT_TRUE(pixels_of(9).empty());
}

TEST_F(Vga, BlitCopiesWholeGroupsOfFourColumns)
{
    std::vector<uint8_t> src(2 * 8);
    for (size_t i = 0; i < src.size(); ++i) src[i] = static_cast<uint8_t>(100 + i);
    Video_BlitLinearToPlanar(src.data(), 50, 60, 10, 2);  // width 10 copies 8 columns, rows 8 apart
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 10; ++c)
            EXPECT_EQ(vram[(60 + r) * 384 + 50 + c], c < 8 ? 100 + r * 8 + c : 0) << r << "," << c;

    Video_BlitLinearToPlanar(src.data(), 0, 0, 3, 2);
    Video_BlitLinearToPlanar(src.data(), 0, 0, 8, 0);
    EXPECT_EQ(vram[0], 0);
    Video_BlitLinearToPlanar(src.data(), 252, 682, 8, 2);  // half of the first row fits
    EXPECT_EQ(vram[VRAM_SIZE - 1], 100 + 3);
}

TEST_F(Vga, CopyRectCountsLinesInAByte)
{
    // Source lines 480 to 494 of page 0 are the first lines of page 2.
    for (int y = 480; y < 480 + 16; ++y)
        for (int x = 0; x < 384; ++x) vram[y * 384 + x] = static_cast<uint8_t>(y - 470);
    Video_CopyRect(0, 0, 480, 320, 239, 1, 0, 0);  // (239 - 480) mod 256 = 15 lines
    const int target = 23040 * 4;
    for (int y = 0; y < 15; ++y) {
        EXPECT_EQ(vram[target + y * 384], y + 10) << y;
        EXPECT_EQ(vram[target + y * 384 + 323], y + 10) << y;  // group 80 holds pixels 320 to 323
        EXPECT_EQ(vram[target + y * 384 + 324], 0) << y;
    }
    EXPECT_EQ(vram[target + 15 * 384], 0);

    Video_CopyRect(0, 0, 480, 320, 480, 1, 0, 20);  // y1 = y2: nothing
    EXPECT_EQ(vram[target + 20 * 384], 0);
}

TEST_F(Vga, CopyRectMovesGroupsAndClearsWhereTheSourceIsMissing)
{
    for (int i = 0; i < 8; ++i) vram[i] = static_cast<uint8_t>(i + 1);
    Video_CopyRect(0, 3, 0, 5, 1, 0, 9, 10);  // groups 0..1 to groups 2..3 of line 10
    for (int i = 0; i < 8; ++i) EXPECT_EQ(vram[10 * 384 + 8 + i], i + 1);

    std::memset(vram + 20 * 384, 0xAA, 12);
    Video_CopyRect(3, 0, 0, 7, 1, 0, 0, 20);  // page 3 lies past the end of memory
    for (int i = 0; i < 8; ++i) EXPECT_EQ(vram[20 * 384 + i], 0);
    EXPECT_EQ(vram[20 * 384 + 8], 0xAA);

    Video_CopyRect(0, 0, 0, 383, 1, 0, 0, 682);  // target partly past the end
    EXPECT_EQ(vram[682 * 384 + 7], 8);
    EXPECT_EQ(vram[VRAM_SIZE - 1], 0);
}

TEST_F(Vga, PaletteEntriesGoToTheImageAndTheDac)
{
    Pal_SetColor(10, 1, 2, 3);
    EXPECT_EQ(df::palette[30], 1);
    EXPECT_EQ(df::palette[32], 3);
    EXPECT_EQ(dac[31], 2);

    Pal_SetColorNoUpload(11, 4, 5, 6);
    EXPECT_EQ(df::palette[33], 4);
    EXPECT_EQ(dac[33], 0);

    Pal_SetColor12(12, 0xF84);
    EXPECT_EQ(dac[36], 60);
    EXPECT_EQ(dac[37], 32);
    EXPECT_EQ(dac[38], 16);

    Pal_SetColor(256 + 1, 7, 7, 7);  // the DAC index is a byte
    EXPECT_EQ(dac[3], 7);

    Pal_Black(0, 300);
    EXPECT_EQ(dac[30], 0);
    EXPECT_EQ(df::palette[30], 1);  // the palette keeps the colours
    Pal_Upload(11, 12);
    EXPECT_EQ(dac[33], 4);
    EXPECT_EQ(dac[30], 0);
    Pal_Upload(250, 300);  // entries past 255 are skipped
    Pal_UploadAll();
    EXPECT_EQ(dac[30], 1);
    EXPECT_EQ(0, std::memcmp(dac, df::palette.ptr(), 768));
}

TEST_F(Vga, SetModeXClearsTheCard)
{
    vram[12345] = 1;
    dac[5] = 2;
    crtc = {100, 2, 50};
    Video_SetModeX();
    EXPECT_EQ(vram[12345], 0);
    EXPECT_EQ(dac[5], 0);
    EXPECT_EQ(crtc.start, 0);
    EXPECT_EQ(crtc.pan, 0);
    EXPECT_EQ(crtc.split, 240);
}
