// SPDX-License-Identifier: GPL-2.0-or-later
// The HUD message queue, the briefing overlay and the frame's request words.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "dseg_fields.h"
#include "flow_files.h"
#include "host.h"
#include "hud.h"
#include "menu_game.h"
#include "plane_files.h"
#include "temp_dir.h"
#include "video.h"

namespace {

// Gives each test a zeroed game state, a temporary game folder with two font files and an open
// window, then runs the HUD text routines on it. Results are read back from the df fields and, for
// messages, from ink in video memory. The font files must be written before Fonts_Load, and video
// memory is cleared after it so that a test starts without ink. The page base and scroll set at
// the end decide where the text lands, and inked relies on them.
class HudText : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::memset(g_dseg, 0, sizeof g_dseg);
        apply_image_texts(menu_loader_texts());
        apply_plane_font_order();
        game.write("FNT/SMALL.FNT", plane_small_font());
        game.write("FNT/BIG.FNT", std::vector<uint8_t>(8192, 0));
        // If this fails, GoogleTest skips the test body but still runs TearDown.
        ASSERT_TRUE(host_init(game.path().c_str(), 1, false, false));
        Fonts_Load();
        std::memset(vram, 0, VRAM_SIZE);
        df::draw_page_base = PAGE_BASE_A;
        df::scroll_x = 3;
        df::scroll_y = 5;
    }
    void TearDown() override { host_shutdown(); }

    // Whether text ink lies in the 8 lines of message line `line` of the back page.
    static bool inked(int line)
    {
        const int top = PAGE_BASE_A / VGA_LINE_ADDRESSES + 5 + 46 + 8 * line;
        for (int y = top; y < top + 8; ++y)
            for (int x = 0; x < VGA_LINE_PIXELS; ++x)
                if (vram[size_t(y) * VGA_LINE_PIXELS + size_t(x)] == 255) return true;
        return false;
    }
    TempDir game;
};

}  // namespace

TEST_F(HudText, TenTextsForFortyFramesAndTheEleventhIsDropped)
{
    for (int i = 0; i < 11; ++i) Hud_PushMessage(("TEXT " + std::to_string(i)).c_str());
    EXPECT_EQ(df::message_count, 10);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(df::message_timers[i], HUD_MESSAGE_FRAMES);
    EXPECT_STREQ(df::hud_message_texts[9], "TEXT 9");
    // Stops one pass short of the limit, leaving each timer at 1 with its text still queued.
    for (int f = 0; f < HUD_MESSAGE_FRAMES - 1; ++f) Hud_DrawMessages();
    EXPECT_EQ(df::message_count, 10);
    EXPECT_TRUE(inked(9));
    Hud_DrawMessages();   // the fortieth frame: all of them go
    EXPECT_EQ(df::message_count, 0);
    // The dropped eleventh never comes back.
    for (int i = 0; i < 10; ++i) EXPECT_NE(std::string(df::hud_message_texts[i]), "TEXT 10");
}

TEST_F(HudText, AnExpiringTextMakesRoomForTheNextOnTheNextLineOfThePass)
{
    Hud_PushMessage("OLD");
    Hud_PushMessage("NEW");
    df::message_timers[0] = 1;
    Hud_DrawMessages();
    EXPECT_EQ(df::message_count, 1);
    EXPECT_STREQ(df::hud_message_texts[0], "NEW");
    // NEW moved to slot 0 during the pass, yet its timer went down only once.
    EXPECT_EQ(df::message_timers[0], HUD_MESSAGE_FRAMES - 1);
    EXPECT_TRUE(inked(0));
    EXPECT_TRUE(inked(1));
    std::memset(vram, 0, VRAM_SIZE);
    Hud_DrawMessages();
    EXPECT_TRUE(inked(0));
    EXPECT_FALSE(inked(1));
}

TEST_F(HudText, BriefingOverlayWrapsAndAppendsTheConvoysVehicles)
{
    df::briefing_text.set("GO");
    df::convoy_count = 2;
    df::convoy_type[0] = 0;
    df::convoy_type[1] = 30;   // outside the 24 vehicle numbers: left out
    df::vehicle_sprite_ids[0] = 122;
    Hud_DrawBriefing();
    EXPECT_STREQ(df::briefing_line, "GO122");
    EXPECT_EQ(df::briefing_row, 8);

    // Wrapped at the last space that fits 160 pixels; a word wider than the
    // line is one line of its own, and the loop always moves on.
    df::convoy_count = 0;
    df::briefing_text.set("AAAAAA BBBBBB CCCCCC DDDDDD EEEEEE FFFFFF GGGGGG HHHHHH IIIIIIIIIIIIIIIIIIIIIIIIIIIIIIII");
    Hud_DrawBriefing();
    EXPECT_GT(df::briefing_row, 8);
    // The buffer keeps the last line laid out, here the overlong word in one piece.
    EXPECT_STREQ(df::briefing_line, "IIIIIIIIIIIIIIIIIIIIIIIIIIIIIIII");
}

// Where the texts stand: each HUD text centred on x scroll_x + 160 (half its
// width to the left, rounded down) at y scroll_y + 46 + 8 a line; each
// briefing line centred alike at y scroll_y + 8 row + 10 from row 7. The
// expected screen is the same texts drawn at those places.
TEST_F(HudText, TextsCentredOnTheViewAtTheirLines)
{
    auto expect_same_as = [](const std::vector<std::pair<std::string, int>>& lines, int first_y) {
        std::vector<uint8_t> got(vram, vram + VRAM_SIZE);
        std::memset(vram, 0, VRAM_SIZE);
        int y = first_y;
        for (const auto& [text, step] : lines) {
            Text_DrawSmall(3 + 160 - Text_WidthSmall(text.c_str()) / 2, y, text.c_str(), 1);
            y += step;
        }
        for (uint32_t i = 0; i < VRAM_SIZE; ++i) ASSERT_EQ(got[i], vram[i]) << "address " << i / 4 << " plane " << i % 4;
    };
    Hud_PushMessage("FUEL LOW");
    Hud_PushMessage("I");
    Hud_DrawMessages();
    expect_same_as({{"FUEL LOW", 8}, {"I", 8}}, 5 + 46);

    std::memset(vram, 0, VRAM_SIZE);
    df::briefing_text.set("FLY EAST ALONG THE COAST AND BOMB THE BRIDGE");
    Hud_DrawBriefing();
    std::vector<std::pair<std::string, int>> lines;
    std::string rest = "FLY EAST ALONG THE COAST AND BOMB THE BRIDGE";
    while (!rest.empty()) {
        const int fit = Text_FitWidth(rest.c_str(), 160);
        const size_t take = fit >= 1 && Text_WidthSmall(rest.c_str()) >= 160 ? size_t(fit) + 1 : rest.size();
        lines.push_back({rest.substr(0, take), 8});
        rest.erase(0, take);
    }
    ASSERT_GT(lines.size(), 1u);
    expect_same_as(lines, 5 + 8 * 7 + 10);
}

TEST_F(HudText, WeaponMessageLeavesTheRightRacksText)
{
    std::strcpy(df::weapon_names.slot(2), "ROCKETS");
    std::strcpy(df::message_texts.slot(68), " READY");
    std::strcpy(df::message_texts.slot(42), "EMPTY RACK");
    df::weapon_message_request = 1;
    df::rack_weapon[0] = 1;
    df::rack_load[0] = 4;
    df::rack_weapon[1] = 2;
    df::rack_load[1] = 3;
    Hud_WeaponMessage();
    EXPECT_EQ(df::weapon_message_request, 0);
    // Both racks are loaded, but the buffer holds only the text of rack 1: the name of weapon 2
    // followed by text 68.
    EXPECT_STREQ(df::hud_text_buffer, "ROCKETS READY");
    EXPECT_EQ(df::last_system_hit, 1);
    df::rack_load[1] = 0;
    // The request word is already 0 here and the text is still written, so the routine does not
    // depend on it.
    Hud_WeaponMessage();
    EXPECT_STREQ(df::hud_text_buffer, "EMPTY RACK");
    df::plane_message_request = 1;
    Hud_PlaneMessage();
    EXPECT_EQ(df::plane_message_request, 0);
}
