// SPDX-License-Identifier: GPL-2.0-or-later
// Scaling the frame on the processor: where it lands in the window and the
// nearest-neighbour stretch, against a reference sampled at pixel centres.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "host.h"
#include "host_scale.h"

namespace {

// Every source pixel different, so a wrong pick shows.
std::vector<uint32_t> numbered_frame()
{
    std::vector<uint32_t> f(HOST_FRAME_W * HOST_FRAME_H);
    // Counting from 1 keeps zero out of the frame, and the 76,800 values stay far below the canary
    // used to mark untouched pixels.
    for (size_t i = 0; i < f.size(); ++i) f[i] = uint32_t(i) + 1;
    return f;
}

}  // namespace

TEST(Scale, LetterboxKeepsTheShapeAndCentres)
{
    struct Case {
        int w, h;
        HostRect want;
    };
    // The smaller of the two ratios wins: 1280 x 1024 allows 4 across and 4.27 down, so the box is
    // 1280 x 960 with (1024 - 960) / 2 = 32 lines above. Odd remainders round down: 100 x 1000
    // leaves 925 lines, so y is 462. An empty window gives an empty box.
    const Case cases[] = {
        {960, 720, {0, 0, 960, 720}},     {1280, 1024, {0, 32, 1280, 960}}, {1920, 1080, {240, 0, 1440, 1080}},
        {321, 240, {0, 0, 320, 240}},     {100, 1000, {0, 462, 100, 75}},   {0, 0, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const HostRect r = host_letterbox(c.w, c.h);
        EXPECT_EQ(r.x, c.want.x) << c.w << "x" << c.h;
        EXPECT_EQ(r.y, c.want.y) << c.w << "x" << c.h;
        EXPECT_EQ(r.w, c.want.w) << c.w << "x" << c.h;
        EXPECT_EQ(r.h, c.want.h) << c.w << "x" << c.h;
    }
}

// Whole and fractional factors, smaller than the frame, and bands of lines:
// the band's rows match the reference and nothing else is touched.
TEST(Scale, NearestPicksThePixelUnderEachCentreAndOnlyInTheBand)
{
    const std::vector<uint32_t> src = numbered_frame();
    struct Case {
        int win_w, win_h, first, end;
    };
    // The first five scale the whole frame, 200 x 150 shrinking it so that some source lines get
    // no row. The last three redraw a band [first, end): a single line, a range, and the very last
    // line.
    const Case cases[] = {{960, 720, 0, 240},  {640, 480, 0, 240}, {1280, 1024, 0, 240}, {1000, 700, 0, 240},
                          {200, 150, 0, 240},  {960, 720, 17, 18}, {1000, 700, 100, 239}, {1920, 1080, 239, 240}};
    constexpr uint32_t k_canary = 0xDEADBEEF;
    for (const Case& c : cases) {
        const HostRect to = host_letterbox(c.win_w, c.win_h);
        // Rows are three pixels longer than the window, so using the width as the pitch, or
        // writing past a row's end, changes a canary.
        const int pitch = c.win_w + 3;
        std::vector<uint32_t> dst(size_t(pitch) * c.win_h, k_canary);
        std::vector<int> columns;
        int y0 = -1, y1 = -1;
        host_scale_nearest(src.data(), HOST_FRAME_W, HOST_FRAME_H, c.first, c.end, dst.data(), pitch, to, columns,
                           &y0, &y1);
        int rows = 0;
        for (int y = 0; y < c.win_h; ++y) {
            const int sy = int((y - to.y + 0.5) * HOST_FRAME_H / to.h);
            const bool in_band = y >= to.y && y < to.y + to.h && sy >= c.first && sy < c.end;
            rows += in_band;
            EXPECT_TRUE(!in_band || (y >= y0 && y < y1)) << "row " << y << " outside the reported band";
            for (int x = 0; x < pitch; ++x) {
                const bool inside = in_band && x >= to.x && x < to.x + to.w;
                const uint32_t want =
                    inside ? src[size_t(sy) * HOST_FRAME_W + size_t((x - to.x + 0.5) * HOST_FRAME_W / to.w)] : k_canary;
                ASSERT_EQ(dst[size_t(y) * pitch + x], want)
                    << c.win_w << "x" << c.win_h << " lines " << c.first << "-" << c.end << " at " << x << "," << y;
            }
        }
        // Each row of the band was found inside [y0, y1), so an equal count means the reported
        // range is exact and not merely wide enough.
        EXPECT_EQ(y1 - y0, rows) << c.win_w << "x" << c.win_h;
    }
}

// --integer-scale: the largest whole multiple that fits, bars on every side,
// and every source pixel becomes a k x k square.
TEST(Scale, IntegerScalePicksTheLargestWholeMultipleAndCentres)
{
    struct Case {
        int w, h, k;
        HostRect want;
    };
    // The factor is the smaller whole quotient: 959 / 320 is 2 although 720 / 240 is 3, and the
    // 319 columns left over put x at 159. A window smaller than the frame has factor 0 and falls
    // back to a box of fractional scale.
    const Case cases[] = {
        {960, 720, 3, {0, 0, 960, 720}},         {1280, 1024, 4, {0, 32, 1280, 960}},
        {1920, 1080, 4, {320, 60, 1280, 960}},   {2560, 1440, 6, {320, 0, 1920, 1440}},
        {959, 720, 2, {159, 120, 640, 480}},     {1000, 700, 2, {180, 110, 640, 480}},
        {320, 240, 1, {0, 0, 320, 240}},         {641, 2000, 2, {0, 760, 640, 480}},
        {200, 150, 0, {0, 0, 200, 150}},         {0, 0, 0, {0, 0, 0, 0}},
    };
    const std::vector<uint32_t> src = numbered_frame();
    constexpr uint32_t k_canary = 0xDEADBEEF;
    for (const Case& c : cases) {
        EXPECT_EQ(host_integer_factor(c.w, c.h), c.k) << c.w << "x" << c.h;
        const HostRect r = host_integer_box(c.w, c.h);
        EXPECT_EQ(r.x, c.want.x) << c.w << "x" << c.h;
        EXPECT_EQ(r.y, c.want.y) << c.w << "x" << c.h;
        EXPECT_EQ(r.w, c.want.w) << c.w << "x" << c.h;
        EXPECT_EQ(r.h, c.want.h) << c.w << "x" << c.h;
        // Factor 0 would divide by zero in the reference below. Windows wider than 1300 are
        // checked for placement only.
        if (c.k < 1 || c.w > 1300) continue;
        std::vector<uint32_t> dst(size_t(c.w) * c.h, k_canary);
        std::vector<int> columns;
        int y0 = 0, y1 = 0;
        host_scale_nearest(src.data(), HOST_FRAME_W, HOST_FRAME_H, 0, HOST_FRAME_H, dst.data(), c.w, r, columns, &y0,
                           &y1);
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                const bool inside = x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
                // Whole division maps each run of k pixels to one source pixel: with x = 159 and k
                // = 2, columns 159 and 160 show source column 0, and 161 shows column 1.
                const uint32_t want =
                    inside ? src[size_t((y - r.y) / c.k) * HOST_FRAME_W + size_t((x - r.x) / c.k)] : k_canary;
                ASSERT_EQ(dst[size_t(y) * c.w + x], want) << c.w << "x" << c.h << " at " << x << "," << y;
            }
    }
}
