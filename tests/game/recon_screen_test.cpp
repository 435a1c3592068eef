// SPDX-License-Identifier: GPL-2.0-or-later
// The reconnaissance results after a landing: one screen a photograph, each
// left with a key, the photographs of this flight and those listed before
// it, the score for the photographs of this flight, and on each screen the
// overview of the map round the photographed column, its caption and the
// ruler of the map's triggers. Run on the synthetic game's map in process.
#include <gtest/gtest.h>

#include <cstdio>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "dseg_fields.h"
#include "host.h"
#include "host_input.h"
#include "level.h"
#include "level_mission.h"
#include "mission_game.h"
#include "temp_dir.h"
#include "video.h"

namespace {

constexpr int k_line_colour = 9;

uint8_t pixel(int x, int y) { return vram[size_t(y) * VGA_LINE_PIXELS + size_t(x)]; }

// Enter taps a second apart from now, with no key down before them; the
// results leave each screen on one.
void enter_taps(int count)
{
    std::memset(df::key_down.ptr(), 0, df::key_down.width);
    static std::string script;
    script.clear();
    const double now = host_script_seconds();
    for (int k = 1; k <= count; ++k) {
        char entry[32];
        std::snprintf(entry, sizeof entry, "%s%.2f:1C", script.empty() ? "" : ",", now + k);
        script += entry;
    }
    host_input_reset(script.c_str());
}

class ReconScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        write_mission_game(game);
        ASSERT_TRUE(start_mission_in_process(game));
        std::strcpy(df::message_texts.slot(66), "PHOTO");
        std::strcpy(df::message_texts.slot(67), "I");
        df::photo_caption_text.set(" NO ");
        df::mission_value = 3000;
        df::difficulty = 1;
        df::current_player = 0;
        df::player_scores[0] = 100;
        Video_SetLineColor(k_line_colour);
    }
    void TearDown() override { stop_mission_in_process(); }

    TempDir game;
};

}  // namespace

// Which screens come up: this flight's photograph (with the score for it)
// and then the listed ones in order, or the listed ones alone; each waits for
// its own key.
TEST_F(ReconScreen, EachPhotographOnceInOrderAndTheScoreForThisFlights)
{
    struct Case {
        const char* name;
        int column, count;           // photo_column, photo_count
        std::vector<int> list;       // photo_columns
        int shown, last, score;
    };
    const Case cases[] = {
        {"this flight's only", 12, 0, {}, 1, 12, 100 + 2 * 3000},
        {"this flight's, then two listed", 12, 2, {20, 30}, 3, 30, 100 + 2 * 3000},
        {"one listed", 0, 1, {25}, 1, 25, 100},
        {"two listed (a third left over)", 0, 2, {25, 18, 33}, 2, 18, 100},
        {"a list that ends early", 0, 3, {25, 0, 30}, 1, 25, 100},
        {"nothing", 0, 0, {}, 0, 0, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        df::player_scores[0] = 100;
        df::photo_column = c.column;
        df::photo_count = c.count;
        for (int i = 0; i < 10; ++i) df::photo_columns[i] = i < int(c.list.size()) ? c.list[size_t(i)] : 0;
        enter_taps(c.shown + 1);
        const double start = host_script_seconds();
        Mission_CompleteScreen();
        const double waited = host_script_seconds() - start;
        // Left on the Enter of its last screen, before the next tap.
        EXPECT_GT(waited, c.shown - 0.01);
        EXPECT_LT(waited, c.shown + 0.9);
        EXPECT_EQ(df::photo_counter, 1 + c.shown);   // the number the next screen would show
        EXPECT_EQ(df::player_scores[0], c.score);
        EXPECT_EQ(df::photo_column, 0);
        if (c.last > 0) {
            // The last screen's overview starts 31 columns left of its photograph.
            const uint8_t* tile = g_TilePtrs[Map_GetTile(c.last - 31 + 40, 40) & 0xFF];
            ASSERT_NE(tile, nullptr);
            EXPECT_EQ(pixel(4 * 40 + 1, 100 + 4 * 20 + 2), tile[1 + 4 * 2]);
        }
    }
}

// One screen pixel for pixel: the overview's 4 x 4 blocks, the caption
// centred at y 119, and the ruler: a line per trigger column from y 132 or
// 140 (taking turns between the lines drawn) to 4 x byte + 28, with the
// marker text beside it at y 125 or 133.
TEST_F(ReconScreen, OverviewCaptionAndTriggerRuler)
{
    const int column = 28;
    // Trigger bytes round the photograph: the ruler covers columns 0 .. 72.
    const int triggers[][2] = {{0, 9}, {1, 20}, {3, 40}, {5, 3}, {27, 1}, {29, 37}, {72, 12}, {73, 30}};
    std::memset(g_MapMp2, 0, MAP_MP2_SIZE);
    for (const auto& [c, m] : triggers) g_MapMp2[c] = static_cast<uint8_t>(m);
    df::photo_column = column;
    df::photo_count = 0;
    enter_taps(1);
    Mission_CompleteScreen();

    std::vector<uint8_t> got(size_t(320) * 176);
    for (int y = 100; y < 276; ++y)
        for (int x = 0; x < 320; ++x) got[size_t(y - 100) * 320 + size_t(x)] = pixel(x, y);

    // The same screen from the fixture: blocks of the map's tiles, then the
    // texts and lines where they belong.
    for (int i = 0; i < 80; ++i)
        for (int j = 0; j < 44; ++j) {
            const uint8_t* tile = g_TilePtrs[Map_GetTile(column - 31 + i, 20 + j) & 0xFF];
            for (int r = 0; r < 4; ++r)
                for (int c = 0; c < 4; ++c) Video_PutPixel(4 * i + c, 100 + 4 * j + r, tile ? tile[c + 4 * r] : 0);
        }
    const char* caption = "PHOTO NO 1";
    Text_DrawSmall(160 - Text_WidthSmall(caption) / 2, 119, caption, 0);
    bool low = false;
    for (const auto& [c, m] : triggers) {
        const int i = c - (column - 28);
        if (i < 0 || i >= 73) continue;
        const int x = 4 * i + 18;
        const int top = low ? 140 : 132, end = 4 * m + 28;
        for (int y = std::min(top, end); y <= std::max(top, end); ++y) Video_PutPixel(x, y, k_line_colour);
        Text_DrawSmall(4 * i + 8, low ? 133 : 125, "I", 0);
        low = !low;
    }
    for (int y = 100; y < 276; ++y)
        for (int x = 0; x < 320; ++x) ASSERT_EQ(got[size_t(y - 100) * 320 + size_t(x)], pixel(x, y)) << x << "," << y;
    EXPECT_EQ(df::photo_counter, 2);
}
