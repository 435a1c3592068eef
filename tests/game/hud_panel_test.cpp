// SPDX-License-Identifier: GPL-2.0-or-later
// The panel during a mission: radar dots at the radar's edges, the alert and
// a damaged radar, the speed bar, fuel, score and kill counters, the pulsing
// colours, the altimeter, the lamps and the target arrow. Expected pixels come
// from a fixture panel picture and a numbered sprite bank.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "dseg_fields.h"
#include "hud.h"
#include "numbered_sprites.h"
#include "platform.h"
#include "video.h"

namespace {

constexpr uint8_t k_ink = 255;   // the digits' ink

// The fixture panel picture: colours 1..29, so that no pixel of it looks like
// a radar dot (30, 31), a counter's background (14) or the speed bar.
uint8_t panel_colour(int x, int y) { return static_cast<uint8_t>(1 + (x * 7 + y * 3) % 29); }

uint8_t& pixel(int x, int y) { return vram[size_t(y) * VGA_LINE_PIXELS + size_t(x)]; }

// Digit d of the test's counter font: a full top row, then d's bits.
uint8_t digit_row(int d, int r) { return static_cast<uint8_t>(r == 0 ? 7 : r == 1 ? d & 7 : r == 2 ? d >> 3 : 5); }

class Panel : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::memset(g_dseg, 0, sizeof g_dseg);
        std::memset(vram, 0, VRAM_SIZE);
        for (int y = 0; y < 66; ++y)
            for (int x = 0; x < 320; ++x) pixel(x, y) = panel_colour(x, y);
        // What the panel keeps when it is drawn: clean copies of the radar and altimeter.
        Video_CopyRect(0, 220, 5, 282, 30, 0, HUD_RADAR_COPY_X, HUD_COPY_Y);
        Video_CopyRect(0, 149, 20, 159, 55, 0, HUD_ALTIMETER_COPY_X, HUD_COPY_Y);
        for (int d = 0; d < 10; ++d)
            for (int r = 0; r < 5; ++r) df::digit_font[d * 5 + r] = digit_row(d, r);
        df::map_width = 100;
        df::map_width_px = 1600;
        df::camera_y = 832;
        df::pulse_grey = 40;
        df::pulse_red = 40;
    }

    // Reads a counter of `count` digits drawn by Text_DrawNumber at (x, y).
    static std::string number_at(int x, int y, int count)
    {
        std::string out;
        for (int k = 1; k <= count; ++k) {
            char found = '?';
            for (int d = 0; d < 10; ++d) {
                bool same = true;
                for (int r = 0; r < 5 && same; ++r)
                    for (int c = 0; c < 3; ++c) {
                        const bool ink = (digit_row(d, r) >> (2 - c)) & 1;
                        if ((pixel(x + k * 4 + c, y + r) == k_ink) != ink) same = false;
                    }
                if (same) found = char('0' + d);
            }
            out += found;
        }
        return out;
    }

    // Pixels of the radar area that differ from the clean picture.
    static std::map<std::pair<int, int>, int> radar_marks()
    {
        std::map<std::pair<int, int>, int> marks;
        for (int y = 5; y < 30; ++y)
            for (int x = 220; x < 284; ++x)
                if (pixel(x, y) != panel_colour(x, y)) marks[{x, y}] = pixel(x, y);
        return marks;
    }

    NumberedSpriteBank bank{200};
};

}  // namespace

TEST_F(Panel, RadarShowsContactsUpToItsEdges)
{
    pixel(240, 10) = 31;   // last update's dot: the clean copy wipes it
    df::radar_seen_left = 10;
    df::radar_seen_right = 20;
    df::camera_x = 0;                   // own dot: column 0, row (832 x 25 + 51200) / 3080 = 23
    df::enemy_air_active = 3;
    df::air_x[0] = 1599;                // 1599 x 62 / 1600 = 61: the right edge
    df::air_y[0] = 1008;                // (1008 x 25 + 50600) / 3080 = 24: the bottom row
    df::air_x[1] = 20;                  // radar column 0: not shown
    df::air_y[1] = 500;
    df::air_x[2] = 800;                 // column 31, top row
    df::air_y[2] = -2000;
    df::air_x[3] = 400;                 // not a live slot
    df::ground_unit_count = 1;
    df::gunit_x[0] = 1560;              // column 60
    df::gunit_y[0] = 992;               // (992 x 25 + 51200) / 3033 = 25, + 4
    df::tanker_active = 1;
    df::tanker_x = 1000;                // column 38, row 19
    df::tanker_y = 400;
    df::waypoint_x[0] = 400;            // column 15, row 16: further right than the crate
    df::crate_x = 100;
    df::wheel_y = 77;
    Hud_UpdateRadar();
    const std::map<std::pair<int, int>, int> want = {
        {{221, 28}, 31}, {{282, 29}, 30}, {{252, 5}, 30}, {{281, 29}, 30}, {{259, 24}, 31}, {{236, 21}, 31},
    };
    EXPECT_EQ(radar_marks(), want);
    EXPECT_EQ(df::radar_own_prev_x, 0);
    EXPECT_EQ(df::radar_own_prev_y, 23);
    EXPECT_EQ(df::radar_seen_left, 0);
    EXPECT_EQ(df::radar_seen_right, 20);
    EXPECT_EQ(df::wheel_y, 0);   // the last aircraft dot's row stays in the working word

    // Far right: the explored range widens to the radar's end, not beyond.
    df::camera_x = 1590;
    df::enemy_air_active = 0;
    df::ground_unit_count = 0;
    df::tanker_active = 0;
    df::waypoint_x[0] = 0;
    df::crate_x = 0;
    Hud_UpdateRadar();
    EXPECT_EQ(radar_marks(), (std::map<std::pair<int, int>, int>{{{282, 28}, 31}}));
    EXPECT_EQ(df::radar_seen_right, 62);
}

TEST_F(Panel, AlertOrDamagedRadarKeepsItsLastPicture)
{
    pixel(240, 10) = 31;
    df::column_alert = 1;
    Hud_UpdateRadar();
    EXPECT_EQ(df::alert_shown, 1);
    EXPECT_EQ(radar_marks(), (std::map<std::pair<int, int>, int>{{{240, 10}, 31}}));
    df::column_alert = 0;
    Hud_UpdateRadar();
    EXPECT_EQ(df::alert_shown, 0);
    EXPECT_EQ(radar_marks().size(), 1u);   // only the own dot now

    df::system_damage[7] = 1;
    pixel(240, 10) = 31;
    df::camera_x = 800;
    Hud_UpdateRadar();
    EXPECT_EQ(pixel(240, 10), 31);
    EXPECT_EQ(df::radar_own_prev_x, 0);   // the dots are not updated
}

TEST_F(Panel, SpeedBarColoursAndRedraw)
{
    for (float speed : {0.0f, 2.0f, 5.75f, 5.875f, 6.0f}) {
        SCOPED_TRACE(speed);
        df::player_speed = speed;
        df::speed_bar_drawn = -1;
        Hud_UpdateRadar();
        const int bar = static_cast<int>(speed * 8);
        EXPECT_EQ(df::speed_bar, bar);
        EXPECT_EQ(df::speed_bar_drawn, bar);
        for (int i = 0; i < 48; ++i) {
            int want = 0;
            if (i < bar) want = i < 46 ? i / 3 + 33 : i == 46 ? 39 : 48;
            for (int y = 8; y <= 10; ++y) ASSERT_EQ(pixel(12 + i, y), want) << i;
        }
        EXPECT_EQ(pixel(60, 9), panel_colour(60, 9));
        EXPECT_EQ(pixel(12, 7), panel_colour(12, 7));
    }
    // Unchanged: not drawn again.
    pixel(12, 8) = 99;
    Hud_UpdateRadar();
    EXPECT_EQ(pixel(12, 8), 99);
}

TEST_F(Panel, DamagedAirSpeedIndicatorFlashesTheWarningInstead)
{
    df::system_damage[5] = 1;
    df::player_speed = 3.0f;
    df::speed_bar_drawn = -1;
    bool flashed = false;
    bool quiet = false;
    for (uint32_t seed = 1; seed < 200 && !(flashed && quiet); ++seed) {
        df::rand_seed = seed;
        const int r = Rand(10);
        const uint32_t after = df::rand_seed;
        df::rand_seed = seed;
        df::warning_flash = 0;
        Hud_UpdateRadar();
        EXPECT_EQ(df::rand_seed, after);   // one draw a frame
        EXPECT_EQ(df::warning_flash, r == 1 ? 4095 : 0);
        (r == 1 ? flashed : quiet) = true;
    }
    EXPECT_TRUE(flashed && quiet);
    EXPECT_EQ(df::speed_bar_drawn, -1);
    // A flash already running is not restarted.
    df::warning_flash = 100;
    for (uint32_t seed = 1; seed < 50; ++seed) {
        df::rand_seed = seed;
        Hud_UpdateRadar();
        EXPECT_EQ(df::warning_flash, 100);
    }
}

TEST_F(Panel, FuelAndScoreCounters)
{
    df::fuel = 1234;
    df::fuel_drawn = 1184;   // 50 apart: not worth a redraw
    Hud_UpdateRadar();
    EXPECT_EQ(pixel(23, 23), panel_colour(23, 23));
    EXPECT_EQ(df::fuel_drawn, 1184);
    df::fuel_drawn = 1183;
    Hud_UpdateRadar();
    EXPECT_EQ(number_at(23, 23, 5), "01234");
    EXPECT_EQ(pixel(23, 23), 0);
    EXPECT_EQ(df::fuel_drawn, 1234);

    df::current_player = 1;
    df::player_scores[1] = 98765;
    df::score_drawn = -1;
    Hud_UpdateRadar();
    EXPECT_EQ(number_at(172, 40, 8), "00098765");
    EXPECT_EQ(pixel(171, 45), 14);
    EXPECT_EQ(pixel(212, 40), 14);
    EXPECT_EQ(df::score_drawn, 98765);
}

TEST_F(Panel, KillTalliesLargestFirstAndAtMostEightIcons)
{
    const int values[7] = {1, 5, 10, 20, 50, 100, 200};
    for (int i = 0; i < 7; ++i) df::kill_icon_values[i] = values[i];
    struct Case {
        int kills;
        std::vector<int> icons;   // 148 + index, left to right
    };
    const Case cases[] = {
        {1, {148}},
        {5, {149}},
        {7, {149, 148, 148}},
        {386, {154, 153, 152, 151, 150, 149, 148}},
        {2000, {154, 154, 154, 154, 154, 154, 154, 154}},
        {0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kills);
        df::kill_count = c.kills;
        df::kills_drawn = -1;
        Hud_UpdateRadar();
        EXPECT_EQ(df::kills_drawn, c.kills);
        // Each icon's pixel (5, 1) lands at (166 + 7j, 56); the first free slot keeps the background.
        for (size_t j = 0; j < c.icons.size(); ++j)
            EXPECT_EQ(pixel(166 + 7 * int(j), 56), numbered_sprite_colour(c.icons[j], 5, 1)) << j;
        if (c.icons.size() < 7) {
            EXPECT_EQ(pixel(166 + 7 * int(c.icons.size()), 56), 14);
        }
        EXPECT_EQ(pixel(166 + 7 * 8, 56), panel_colour(166 + 7 * 8, 56));   // nothing at offset 56
    }
}

TEST_F(Panel, PulsingColoursTurnAtTheirEnds)
{
    struct Case {
        int level, step, shown, next, next_step;
    };
    const Case cases[] = {
        {40, 1, 40, 43, 1},
        {59, 1, 59, 62, -1},
        {37, -1, 37, 34, 1},
        {61, -1, 61, 58, -1},
    };
    for (const Case& c : cases) {
        df::pulse_grey = c.level;
        df::pulse_grey_step = c.step;
        df::pulse_red = c.level;
        df::pulse_red_step = c.step;
        Hud_UpdateRadar();
        EXPECT_EQ(dac[31 * 3], c.shown);
        EXPECT_EQ(dac[31 * 3 + 2], c.shown);
        EXPECT_EQ(dac[30 * 3], c.shown);
        EXPECT_EQ(dac[30 * 3 + 1], 12);
        EXPECT_EQ(df::pulse_grey, c.next);
        EXPECT_EQ(df::pulse_grey_step, c.next_step);
        EXPECT_EQ(df::pulse_red, c.next);
        EXPECT_EQ(df::pulse_red_step, c.next_step);
    }
}

TEST_F(Panel, AltimeterFollowsTheAircraftsHeight)
{
    struct Case {
        int camera_y, screen_y, line;
    };
    const Case cases[] = {
        {400, 100, 37},     // 500 / 29.1764 = 17.1
        {-2000, 80, 20},    // above the top: the line stays at the top
        {832, 160, 54},     // 992 / 29.1764 = 34.0
    };
    for (const Case& c : cases) {
        df::camera_y = c.camera_y;
        df::player_screen_y = c.screen_y;
        Hud_UpdateRadar();
        for (int y = 20; y < 55; ++y)
            for (int x = 149; x < 160; ++x) {
                const bool on = y == c.line && x >= 150 && x <= 158;
                ASSERT_EQ(pixel(x, y), on ? 1 : panel_colour(x, y)) << x << "," << y << " line " << c.line;
            }
    }
}

TEST_F(Panel, LampsRedrawnWhenMarked)
{
    df::system_damage[3] = 1;
    Hud_UpdateRadar();
    EXPECT_EQ(pixel(12 + 24 - 3, 44 - 1), panel_colour(33, 43));   // not marked: not drawn
    df::lamps_dirty = 1;
    Hud_UpdateRadar();
    EXPECT_EQ(df::lamps_dirty, 0);
    // Lamp k's sprite has its hot spot at (12 + 8 (k mod 7), 44 + 7 (k / 7)).
    EXPECT_EQ(pixel(36 - 3, 44 - 1), numbered_sprite_colour(139, 0, 0));   // lamp 3, damaged
    EXPECT_EQ(pixel(36 - 3, 51), numbered_sprite_colour(138, 0, 1));       // lamp 10, intact
}

TEST_F(Panel, WarningLampsAreHighlightedAtTheirPlaces)
{
    Hud_LampBlinkA();
    Hud_LampBlinkB();
    for (int px = 0; px < 7; ++px) {
        EXPECT_EQ(pixel(81 + px, 5), numbered_sprite_colour(140, px, 0) + 32) << px;
        EXPECT_EQ(pixel(221 + px, 5), numbered_sprite_colour(168, px, 0) + 32) << px;
    }
}

TEST(TargetArrow, PointsFromTheViewsEdge)
{
    std::memset(g_dseg, 0, sizeof g_dseg);
    struct Case {
        int target_x, target_y;
        bool shown;
        int x, y;
    };
    // Camera at (2000, 500).
    const Case cases[] = {
        {2100, 600, true, 100, 100},
        {2000 + 1199, 500, true, 312, 5},     // 1199 away: shown, held at the right edge
        {2000 + 1200, 500, false, 0, 0},      // 1200 away: none
        {2000 + 600, 500 + 599, true, 312, 164},
        {1500, 300, true, 5, 5},              // behind the camera: at the left edge
        {0, 600, false, 0, 0},                // no target
    };
    for (const Case& c : cases) {
        df::sprite_queue_count = 0;
        Hud_DrawTargetArrow(2000, 500, c.target_x, c.target_y);
        ASSERT_EQ(df::sprite_queue_count, c.shown ? 1 : 0) << c.target_x << "," << c.target_y;
        if (!c.shown) continue;
        EXPECT_EQ(df::sprite_queue[2], c.x);
        EXPECT_EQ(df::sprite_queue[3], c.y + 16);
        EXPECT_EQ(df::sprite_queue[4], 167);
    }
}
