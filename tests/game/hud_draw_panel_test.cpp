// SPDX-License-Identifier: GPL-2.0-or-later
// The instrument panel as mission set-up draws it: the synthetic panel
// picture with the racks' icons, the lives, the lamps, the map's skyline on
// the radar with its brackets, the counters, the change trackers, the
// explored range and the clean copies of the radar and the altimeter.
// Expected pixels are worked out from the fixture: the panel picture, the
// numbered sprite bank, the map's ground rows and the brackets' geometry.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "dseg_fields.h"
#include "flow_files.h"
#include "host.h"
#include "hud.h"
#include "level.h"
#include "map_reset.h"
#include "mission_files.h"
#include "numbered_sprites.h"
#include "temp_dir.h"
#include "video.h"

namespace {

constexpr int k_width = 100;       // map columns
constexpr int k_ink = 255;         // the digits' ink
constexpr int k_lives_sprite = 507;

uint8_t pixel(int x, int y) { return vram[size_t(y) * VGA_LINE_PIXELS + size_t(x)]; }

// Digit d of the test's counter font: a full top row, then d's bits.
uint8_t digit_row(int d, int r) { return static_cast<uint8_t>(r == 0 ? 7 : r == 1 ? d & 7 : r == 2 ? d >> 3 : 5); }

// The ground row of column x: uneven, from row 20 down to row 50.
int ground_of(int x) { return 20 + (x * 7) % 31; }

// The panel as the test expects it: the picture, then what is drawn on it.
struct Canvas {
    std::vector<uint8_t> pixels = panel_pixels();
    uint8_t& at(int x, int y) { return pixels[size_t(y) * 320 + size_t(x)]; }
    void line(int x1, int y1, int x2, int y2, uint8_t c)   // level or upright only
    {
        for (int y = std::min(y1, y2); y <= std::max(y1, y2); ++y)
            for (int x = std::min(x1, x2); x <= std::max(x1, x2); ++x) at(x, y) = c;
    }
    // A numbered sprite with its hot spot at (x, y); its top-right pixel is see-through.
    void sprite(int x, int y, int n)
    {
        for (int py = 0; py < NUMBERED_SPRITE_H; ++py)
            for (int px = 0; px < NUMBERED_SPRITE_W; ++px)
                if (!(py == 0 && px == NUMBERED_SPRITE_W - 1))
                    at(x - NUMBERED_SPRITE_HOT_X + px, y - NUMBERED_SPRITE_HOT_Y + py) = numbered_sprite_colour(n, px, py);
    }
    // Text_DrawNumber: `count` digits, the last at x + 4 count, in ink only.
    void number(int x, int y, int value, int count)
    {
        for (int k = count; k >= 1; --k, value /= 10)
            for (int r = 0; r < 5; ++r)
                for (int c = 0; c < 3; ++c)
                    if ((digit_row(value % 10, r) >> (2 - c)) & 1) at(x + 4 * k + c, y + r) = k_ink;
    }
    // A bracket from the panel point (px, py) to the columns a..b of the map.
    void bracket(int px, int py, int a, int b, uint8_t c)
    {
        const int left = a * 992 / (16 * k_width) + 221, right = b * 992 / (16 * k_width) + 221;
        const int mid = (left + right) / 2;
        line(px + 221, 49, px + 221, py, c);
        line(px + 221, py, mid, py, c);
        line(mid, py, mid, 30, c);
        line(left, 30, right, 30, c);
    }
};

class DrawPanel : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("RZ_VCLOCK", "1", 1);
        setenv("RZ_FAST", "1", 1);
        reset_image_and_map(k_width);
        for (const auto& texts : {flow_image_texts(), mission_image_texts()}) apply_image_texts(texts);
        write_briefing_and_panel(game);
        ASSERT_TRUE(host_init(game.path().c_str(), 1, false, false));
        for (int d = 0; d < 10; ++d)
            for (int r = 0; r < 5; ++r) df::digit_font[d * 5 + r] = digit_row(d, r);
        for (int x = 0; x < k_width; ++x) g_MapVal[MAP_VAL_GROUND_FIRST + x] = static_cast<uint8_t>(ground_of(x));
        df::base_left_x = 16 * 20;
        df::base_right_x = 16 * 40;
        df::lives = 3;
        df::rack_weapon[0] = 2;
        df::rack_weapon[1] = 3;
        df::rack_load[0] = 5;
        df::weapon_icon[2] = 150;
        df::weapon_icon[3] = 151;
        df::gun_ammo = 1234;
        df::system_damage[3] = 1;
        df::radar_base_pending = 1;
    }
    void TearDown() override
    {
        host_shutdown();
        unsetenv("RZ_VCLOCK");
        unsetenv("RZ_FAST");
    }

    // The panel's sprites and the radar as the set-up draws them.
    static Canvas expected_panel(int lives, bool markers, bool counters, bool new_map)
    {
        Canvas want;
        if (new_map) want.line(0, 64, 126, 65, 0);   // the panel's last rows of the area cleared below it
        if (counters) {
            want.number(84, 32, 5, 3);
            want.number(84, 50, 0, 3);
            want.number(84, 11, 1234, 4);
        }
        want.sprite(94, 22, 150);   // the left rack's weapon; the right rack is empty
        for (int k = 0; k < lives && k <= 9; ++k) want.sprite(290, 10 + k * NUMBERED_SPRITE_H, k_lives_sprite);
        for (int k = 0; k < 14; ++k) want.sprite(12 + 8 * (k % 7), 44 + 7 * (k / 7), k == 3 ? 139 : 138);
        // The skyline: radar column c shows the highest ground of the map
        // columns x with x * 62 / 100 = c, scaled by 13 / 64, down to row 29.
        for (int c = 0; c < 62; ++c) {
            int top = 25;
            for (int x = 0; x < k_width; ++x)
                if (x * 62 / k_width == c) top = std::min(top, ground_of(x) * 13 / 64);
            want.line(220 + c, top + 17, 220 + c, 29, 22);
        }
        want.bracket(58, 40, 20, 40, 1);
        if (markers) {
            want.bracket(3, 45, 50, 50, 3);   // word 14, the walker
            want.bracket(3, 45, 70, 70, 3);   // word 1, the photo target
            want.bracket(3, 45, 80, 90, 3);   // words 3..4, the target area
            want.bracket(3, 45, 95, 95, 3);   // word 10
        }
        return want;
    }
    static void expect_area(Canvas& want, int x1, int y1, int x2, int y2)
    {
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x) ASSERT_EQ(pixel(x, y), want.at(x, y)) << x << "," << y;
    }

    TempDir game;
    NumberedSpriteBank bank{520};
};

}  // namespace

TEST_F(DrawPanel, PictureSpritesSkylineBracketsAndCounters)
{
    df::mission_words[14] = 50;
    df::mission_words[1] = 70;
    df::mission_words[3] = 80;
    df::mission_words[4] = 90;
    df::mission_words[10] = 95;
    Hud_DrawPanel();

    EXPECT_EQ(df::map_width_px, 1600);
    Canvas want = expected_panel(3, true, true, true);
    expect_area(want, 0, 0, 319, 65);
    // A new map: the base's ends on the radar's scale are the explored range.
    EXPECT_EQ(df::radar_seen_left, 320 * 992 / 1600);
    EXPECT_EQ(df::radar_seen_right, 640 * 992 / 1600);
    EXPECT_EQ(df::radar_base_pending, 0);
    // The clean copies: the radar's 64 x 25 and the altimeter's 12 x 35.
    for (int y = 0; y < 25; ++y)
        for (int x = 0; x < 64; ++x) ASSERT_EQ(pixel(HUD_RADAR_COPY_X + x, HUD_COPY_Y + y), pixel(220 + x, 5 + y));
    for (int y = 0; y < 35; ++y)
        for (int x = 0; x < 12; ++x) ASSERT_EQ(pixel(HUD_ALTIMETER_COPY_X + x, HUD_COPY_Y + y), pixel(148 + x, 20 + y));
    // The change trackers: everything is drawn at the first radar update.
    EXPECT_EQ(df::radar_own_prev_x, -1);
    EXPECT_EQ(df::speed_bar_drawn, -1);
    EXPECT_EQ(df::fuel_drawn, -1);
    EXPECT_EQ(df::score_drawn, -1);
    EXPECT_EQ(df::kills_drawn, -1);
    EXPECT_EQ(df::prev_ground_state, 1);
    EXPECT_EQ(df::ground_state, 1);
    EXPECT_EQ(df::lamps_dirty, 0);
}

// Ten lives at most; the aero contest shows no counters and the whole radar
// as explored; with no new map the explored range stays; a target area
// above 5000 and markers left at 0 draw no bracket, and an agent drop
// brackets only the first column of its zone.
TEST_F(DrawPanel, LivesCountersExploredRangeAndMarkers)
{
    struct Case {
        const char* name;
        int lives, game_mode, pending, word3, word4, agent_drop;
        int seen_left, seen_right;
    };
    const Case cases[] = {
        {"twelve lives in the campaign", 12, 0, 0, 5000, 90, 0, 7, 9},
        {"the aero contest", 3, 3, 1, 0, 0, 0, 0, 62},
        {"training", 0, 1, 0, 80, 90, 1, 0, 62},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        df::lives = c.lives;
        df::game_mode = c.game_mode;
        df::radar_base_pending = c.pending;
        df::radar_seen_left = 7;
        df::radar_seen_right = 9;
        df::mission_words[3] = static_cast<uint16_t>(c.word3);
        df::mission_words[4] = static_cast<uint16_t>(c.word4);
        df::agent_drop_active = c.agent_drop;
        Hud_DrawPanel();

        Canvas want = expected_panel(c.lives, false, c.game_mode != 3, c.pending == 1);
        if (c.word3 > 0 && c.word3 < 5000) want.bracket(3, 45, c.word3, c.agent_drop ? c.word3 : c.word4, 3);
        expect_area(want, 0, 0, 319, 65);
        EXPECT_EQ(df::radar_seen_left, c.seen_left);
        EXPECT_EQ(df::radar_seen_right, c.seen_right);
    }
}
