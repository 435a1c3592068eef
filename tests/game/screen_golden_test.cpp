// SPDX-License-Identifier: GPL-2.0-or-later
// A composed screen of sprites and text kept as a golden PNG picture
// (tests/golden/sprites_and_text.png): queued, mirrored and highlighted
// sprites over a backdrop, both fonts and the digit font. Set
// RZ_UPDATE_GOLDEN=1 to write the picture anew after a deliberate change.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "dseg_fields.h"
#include "font_writer.h"
#include "png_writer.h"
#include "sprite_writer.h"
#include "temp_dir.h"
#include "video.h"

namespace {

// The kept picture, in the source tree's tests folder (given by the build, so
// that a compiler cache's relative paths do not move it).
const std::string k_golden = std::string(RZ_TESTS_SOURCE_DIR) + "/golden/sprites_and_text.png";

// An aeroplane of 24 x 8 facing left, and a crate of 8 x 8.
const SpriteImage k_plane = sprite_from_rows(
    {
        "........................",
        "...........111..........",
        "..........12221.......11",
        ".1111111112222221111112.",
        "123333333322222233333332",
        ".1111111112222221111111.",
        "...........1221.........",
        "............11..........",
    },
    12, 4, 0xA0);
const SpriteImage k_crate = sprite_from_rows({"44444444", "45555554", "45444454", "45455454", "45455454",
                                              "45444454", "45555554", "44444444"},
                                             4, 4, 0xA0);

}  // namespace

TEST(ScreenGolden, SpritesAndTextComposeToTheKeptPicture)
{
    Video_SetModeX();
    // A palette: a blue sky ramp in 0..15, greys for the sprites, white and
    // black for the big font, a red for the night ink.
    for (int i = 0; i < 16; ++i) Pal_SetColorNoUpload(i, 4, 8 + i, 20 + 2 * i);
    const int sprite_colours[6][3] = {{0, 0, 0}, {10, 10, 12}, {40, 40, 44}, {55, 20, 10}, {40, 28, 10}, {25, 16, 6}};
    for (int i = 0; i < 6; ++i) {
        Pal_SetColorNoUpload(0xA0 + i, sprite_colours[i][0], sprite_colours[i][1], sprite_colours[i][2]);
        Pal_SetColorNoUpload(0xC0 + i, 63, 63 - 8 * i, 20);  // the highlighted variants
    }
    Pal_SetColorNoUpload(254, 48, 0, 0);
    Pal_SetColorNoUpload(255, 63, 63, 63);
    Pal_UploadAll();
    for (int y = 0; y < 240; ++y) Video_FillRect(0, y, 319, y, y / 15);

    // Sprites through the queue, at page 0 with the usual 16-line offset.
    std::vector<uint8_t> bank = sprite_bank({k_plane, k_crate});
    df::sprite_colour_offset = 0;
    Sprites_IndexBank(bank.data(), static_cast<uint32_t>(bank.size()));
    df::scroll_x = 0;
    df::scroll_y = 0;
    df::draw_page_base = 0;
    df::sprite_queue_count = 0;
    Sprite_Queue(60, 40, 1);
    Sprite_Queue(150, 40, Sprite_Mirror(1));
    Sprite_Queue(64, 44, 2);  // under the first plane: drawn first, covered
    Sprite_Queue(250, 60, 2);
    Sprite_DrawQueue();
    Sprite_DrawNowShift(40, 120, 1);

    // Text: the small font, a big line, and a counter.
    const uint32_t order_at = 83000;
    std::strcpy(reinterpret_cast<char*>(g_dseg + order_at), "ABCDEFGHIJKLMNOPQRSTUVWXYZ ");
    df::small_font_charset_ptr = dseg_linear(order_at);
    df::big_font_charset_ptr = dseg_linear(order_at);
    std::vector<FontRows> small_rows, big_rows;
    // Letters as simple block shapes: each glyph a frame of its own width.
    for (int g = 0; g < 26; ++g) {
        const int w = 3 + g % 3;
        std::vector<std::string> rows(5, std::string(size_t(w), '.'));
        rows[0] = rows[4] = std::string(size_t(w), '#');
        rows[1][0] = rows[2][0] = rows[3][0] = '#';
        rows[size_t(1 + g % 3)][size_t(w - 1)] = '#';
        small_rows.push_back({small_glyph_offset(g), rows});
        std::vector<std::string> big(9, std::string(size_t(w + 1), '.'));
        for (int r = 0; r < 8; ++r) {
            big[size_t(r)][0] = '1';
            big[size_t(r)][size_t(w - 1)] = (r + g) % 2 ? '1' : '.';
            big[size_t(r)][size_t(w)] = '5';
        }
        big[0] = std::string(size_t(w), '1') + "5";
        big[8] = "." + std::string(size_t(w), '5');
        big_rows.push_back({g == 16 ? 2304 : big_glyph_offset(g), big});
    }
    std::vector<uint8_t> small_font = font_file(2200, small_rows);
    std::vector<uint8_t> big_font = font_file(4000, big_rows);
    g_SmallFont = small_font.data();
    g_SmallFontSize = uint32_t(small_font.size());
    g_BigFont = big_font.data();
    g_BigFontSize = uint32_t(big_font.size());
    df::night_mission = 0;
    Text_DrawBig(20, 170, "TALONVANE", 0);
    Text_DrawSmall(20, 190, "the quick brown fox\njumps over", 0);
    df::night_mission = 1;
    Text_DrawSmall(200, 190, "night", 0);
    for (int d = 0; d < 10; ++d)
        for (int r = 0; r < 5; ++r) df::digit_font[d * 5 + r] = static_cast<uint8_t>(r == 0 || r == 4 ? 7 : (d + r) % 2 ? 5 : 1);
    Text_DrawNumber(200, 215, 31415, 5);
    g_SmallFont = g_BigFont = nullptr;
    g_SmallFontSize = g_BigFontSize = 0;
    Sprites_IndexBank(nullptr, 0);

    std::vector<uint32_t> frame(320 * 240);
    compose(frame.data(), 0);
    const std::vector<uint8_t> png = png_encode_xrgb(frame.data(), 320, 240, 320 * 4);
    if (std::getenv("RZ_UPDATE_GOLDEN")) {
        FILE* f = std::fopen(k_golden.c_str(), "wb");
        ASSERT_NE(f, nullptr) << k_golden;
        std::fwrite(png.data(), 1, png.size(), f);
        std::fclose(f);
    }
    ASSERT_TRUE(file_exists(k_golden)) << k_golden << " is missing: run with RZ_UPDATE_GOLDEN=1";
    EXPECT_TRUE(read_file(k_golden) == png) << "the screen differs from " << k_golden;
}
