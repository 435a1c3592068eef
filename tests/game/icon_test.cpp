// SPDX-License-Identifier: GPL-2.0-or-later
// The project's icon: one picture for the window, the launcher and the desktop
// files, written as a PNG with transparency.
#include <gtest/gtest.h>

#include <cstring>

#include "png_reader.h"
#include "png_writer.h"
#include "talonvane_icon.h"

TEST(Icon, EveryRowIsWholeAndEveryLetterHasAColourOrIsClear)
{
    using talonvane_icon::kPicture;
    for (int y = 0; y < talonvane_icon::kSize; ++y) {
        ASSERT_EQ(std::strlen(kPicture[y]), size_t(talonvane_icon::kSize)) << y;
        for (int x = 0; x < talonvane_icon::kSize; ++x)
            EXPECT_TRUE(kPicture[y][x] == '.' || (talonvane_icon::Colour(kPicture[y][x]) >> 24) == 0xFF)
                << x << "," << y;
    }
    // Transparent corners, an opaque middle: the desktop draws its own background around it.
    EXPECT_EQ(talonvane_icon::Pixels()[0] >> 24, 0u);
    EXPECT_EQ(talonvane_icon::Pixels()[16 * 32 + 16] >> 24, 0xFFu);
}

TEST(Icon, PngKeepsColourAndAlpha)
{
    const auto px = talonvane_icon::Pixels();
    const RgbImage img = png_read_rgb(png_encode_argb(px.data(), 32, 32, 32 * 4));
    ASSERT_EQ(img.width, 32);
    ASSERT_EQ(img.height, 32);
    for (int i = 0; i < 32 * 32; ++i) {
        // A clear pixel's colour does not matter; its alpha does.
        const uint32_t want = (px[i] >> 24) ? px[i] : 0;
        const uint32_t got = (img.pixels[i] >> 24) ? img.pixels[i] : 0;
        ASSERT_EQ(got, want) << i;
    }
}
