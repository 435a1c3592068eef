// SPDX-License-Identifier: GPL-2.0-or-later
// The debriefing after a flight: which comment it picks (with the random
// draws in the game's order), the score it credits, the end screen's picture,
// the aero contest's score table, and a headless flight that crashes into
// the debriefing and the end screen.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "debrief_files.h"
#include "dseg_fields.h"
#include "exit_capture.h"
#include "game_flow.h"
#include "host.h"
#include "menu_game.h"
#include "mission_game.h"
#include "pic_writer.h"
#include "plane_files.h"
#include "platform.h"
#include "png_reader.h"
#include "process.h"
#include "temp_dir.h"
#include "video.h"

namespace {

void fill_comment_lines()
{
    const std::vector<std::string> lines = debrief_comment_lines();
    for (int k = 0; k < 28; ++k) std::snprintf(df::comment_lines.slot(k), 80, "%s\n", lines[size_t(k)].c_str());
}

void set_message(int k, const char* text) { std::snprintf(df::message_texts.slot(k), 80, "%s", text); }

// The values Rand gives for `ranges` in turn from `seed`, and the seed after them.
std::vector<int> draws_from(uint32_t seed, const std::vector<int>& ranges, uint32_t& seed_after)
{
    df::rand_seed = seed;
    std::vector<int> out;
    for (int n : ranges) out.push_back(Rand(n));
    seed_after = df::rand_seed;
    return out;
}

struct ChoiceCase {
    const char* what;
    std::function<void()> set;
    std::vector<int> ranges;                         // the draws, in order
    std::function<int(const std::vector<int>&)> line; // >= 0 comment line, -1 - k message k
    std::function<int(const std::vector<int>&)> picture;
    int flow_state;
};

}  // namespace

// Every rule of the comment, over seeds that give both answers of each coin
// toss: the draws happen in this order and no others, later rules win.
TEST(DebriefChoice, RulesDrawsAndOrder)
{
    using D = const std::vector<int>&;
    const std::vector<ChoiceCase> cases = {
        {"any flight, wreck on its side", [] { df::wreck_facing = 3; }, {3, 1}, [](D d) { return d[0]; },
         [](D) { return 3; }, 1},
        {"engine exploded", [] { df::wreck_facing = 3; df::engine_exploded = 1; }, {3, 1},
         [](D d) { return d[0]; }, [](D) { return 5; }, 1},
        {"wreck level: line 4 half of the time", [] { df::wreck_facing = 0; }, {3, 1},
         [](D d) { return d[1] == 1 ? 4 : d[0]; }, [](D d) { return d[1] == 1 ? 2 : 3; }, 1},
        {"wreck on its back", [] { df::wreck_facing = 8; }, {3, 1}, [](D d) { return d[1] == 1 ? 4 : d[0]; },
         [](D d) { return d[1] == 1 ? 2 : 3; }, 1},
        {"carrier deck under the wreck", [] { df::wreck_facing = 3; df::wreck_surface = 130; }, {3, 1, 2},
         [](D d) { return 5 + d[2]; }, [](D) { return 1; }, 1},
        {"runway", [] { df::wreck_facing = 3; df::wreck_tile = 129; }, {3, 1, 3}, [](D d) { return 8 + d[2]; },
         [](D) { return 4; }, 1},
        {"ejected", [] { df::wreck_facing = 3; df::wreck_tile = 129; df::eject_state = 120; }, {3, 1, 3, 1},
         [](D d) { return 12 + d[3]; }, [](D) { return 0; }, 1},
        {"pilot killed, few hits", [] { df::wreck_facing = 3; df::eject_state = 99; df::lives = 2; }, {3, 1, 1, 1, 1},
         [](D d) { return d[4] == 1 ? 18 : 14; }, [](D) { return 6; }, 0},
        {"rough ground without ejecting", [] { df::wreck_facing = 3; df::ground_state = 8; }, {3, 1, 1},
         [](D d) { return 19 + d[2]; }, [](D) { return 3; }, 0},
        {"pilot killed, no lives left",
         [] { df::wreck_facing = 0; df::wreck_tile = 129; df::eject_state = 99; df::lives = 0; },
         {3, 1, 3, 1, 1, 1}, [](D) { return 21; }, [](D) { return 6; }, 0},
        {"accomplished", [] { df::wreck_facing = 3; df::mission_result = 2; }, {3, 1, 2},
         [](D d) { return 22 + d[2]; }, [](D) { return 3; }, 0},
        {"accomplished, a load lost", [] { df::wreck_facing = 3; df::mission_result = 2; df::cargo_lost = 1; },
         {3, 1, 2}, [](D d) { return 25 + d[2]; }, [](D) { return 3; }, 0},
        {"aero contest, not accomplished", [] { df::wreck_facing = 3; df::game_mode = 3; }, {3, 1, 1},
         [](D d) { return -1 - (58 + d[2]); }, [](D) { return 3; }, 0},
        {"taken by the alien craft", [] { df::wreck_facing = 3; df::abduction = 64; df::selected_plane = 4; },
         {3, 1}, [](D) { return -61; }, [](D) { return 3; }, 0},
    };
    for (const ChoiceCase& c : cases) {
        bool saw_both = false;
        int heads = 0;
        for (uint32_t seed = 1; seed <= 12; ++seed) {
            std::memset(g_dseg, 0, sizeof g_dseg);
            df::lives = 3;
            c.set();
            uint32_t after = 0;
            const std::vector<int> d = draws_from(seed, c.ranges, after);
            heads += d[1];
            df::rand_seed = seed;
            const int line = Debrief_ChooseComment();
            EXPECT_EQ(line, c.line(d)) << c.what << ", seed " << seed;
            EXPECT_EQ(df::death_picture, c.picture(d)) << c.what << ", seed " << seed;
            EXPECT_EQ(df::flow_state, c.flow_state) << c.what;
            EXPECT_EQ(df::rand_seed, after) << c.what << ": the draws, seed " << seed;
        }
        saw_both = heads > 0 && heads < 12;
        EXPECT_TRUE(saw_both) << c.what;
    }
    EXPECT_EQ(df::selected_plane, 0);   // the last case: the aircraft was taken
}

// The killed pilot's three coin tosses, each its own draw: with many hits
// the first one that comes up draws the line 15 or 16; on the deck the
// second gives 17; the third gives 18.
TEST(DebriefChoice, KilledPilotTossesInTurn)
{
    for (uint32_t seed = 1; seed <= 16; ++seed) {
        std::memset(g_dseg, 0, sizeof g_dseg);
        df::lives = 2;
        df::wreck_facing = 3;
        df::wreck_tile = 130;
        df::eject_state = 99;
        df::hits_taken = 5;
        // Worked out by hand from the draws: any line, level coin, deck line,
        // then hits coin (and its line), deck coin, last coin.
        df::rand_seed = seed;
        Rand(3);
        Rand(1);
        Rand(2);
        int expected = 14;
        if (Rand(1) == 1) expected = 15 + Rand(1);
        if (Rand(1) == 1) expected = 17;
        if (Rand(1) == 1) expected = 18;
        const uint32_t after = df::rand_seed;
        df::rand_seed = seed;
        EXPECT_EQ(Debrief_ChooseComment(), expected) << "seed " << seed;
        EXPECT_EQ(df::rand_seed, after) << "seed " << seed;
    }
}

namespace {

class Debrief : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::memset(g_dseg, 0, sizeof g_dseg);
        apply_image_texts(menu_loader_texts());
        apply_image_texts(debrief_image_texts());
        apply_plane_font_order();
        game.write("FNT/SMALL.FNT", plane_small_font());
        game.write("FNT/BIG.FNT", std::vector<uint8_t>(8192, 0));
        write_debrief_files(game);
        setenv("RZ_VCLOCK", "1", 1);
        setenv("RZ_FAST", "1", 1);
        ASSERT_TRUE(host_init(game.path().c_str(), 1, false, false));
        Mem_AllocLoadBuffers();
        Fonts_Load();
        std::memset(vram, 0, VRAM_SIZE);
        fill_comment_lines();
        set_message(69, "SCORE ");
        set_message(70, " BONUS");
        set_message(71, "NOTHING SCORED");
        df::draw_page_base = PAGE_BASE_A;
        df::scroll_x = 3;
        df::scroll_y = 5;
        df::lives = 3;
        df::wreck_facing = 3;
        df::rand_seed = 7;
    }
    void TearDown() override
    {
        host_shutdown();
        unsetenv("RZ_VCLOCK");
        unsetenv("RZ_FAST");
    }

    // Whether text ink lies in lines y..y+7 of the page at `base`.
    static bool inked(int base, int y)
    {
        const int top = base / VGA_LINE_ADDRESSES + y;
        for (int line = top; line < top + 8; ++line)
            for (int x = 0; x < VGA_LINE_PIXELS; ++x)
                if (vram[size_t(line) * VGA_LINE_PIXELS + size_t(x)] == 255) return true;
        return false;
    }
    TempDir game;
};

}  // namespace

// Points credited: the mission value times difficulty + 1 in a campaign; in
// the aero contest the value less the bonus and ten times the objective
// score, times the plane's column; nothing for a value of 0 or less.
TEST_F(Debrief, ScoreArithmetic)
{
    struct Case {
        int mode, value, difficulty, bonus, aero_score, column, player, before;
        int score_after, value_after, multiplier;
    } const cases[] = {
        {0, 3000, 2, 0, 0, 0, 0, 500, 9500, 3000, 3},        // 500 + 3000 x 3
        {0, 1000, 0, 0, 0, 0, 0, 0, 1000, 1000, 1},
        {0, 0, 2, 0, 0, 0, 0, 700, 700, 0, 0},               // nothing to credit
        {0, -5, 1, 0, 0, 0, 0, 700, 700, -5, 0},
        {3, 32000, 0, 700, 150, 2, 3, 100, 59700, 29800, 2},  // (32000 - 700 - 1500) x 2 + 100
        {3, 32000, 4, 0, 0, 3, 7, 0, 96000, 32000, 3},         // the column, not the difficulty
    };
    for (const Case& c : cases) {
        std::memset(df::player_scores.ptr(), 0, 32);
        df::game_mode = c.mode;
        df::mission_result = 2;
        df::mission_value = c.value;
        df::difficulty = c.difficulty;
        df::aero_bonus = c.bonus;
        df::aero_score = c.aero_score;
        df::aero_column = c.column;
        df::current_player = c.player;
        df::player_scores[c.player] = c.before;
        df::score_multiplier = 0;
        Mission_Debrief();
        EXPECT_EQ(df::player_scores[c.player], c.score_after) << "value " << c.value;
        EXPECT_EQ(df::mission_value, c.value_after) << "value " << c.value;
        EXPECT_EQ(df::score_multiplier, c.multiplier) << "value " << c.value;
        for (int p = 0; p < 8; ++p)
            if (p != c.player) {
                EXPECT_EQ(df::player_scores[p], 0);
            }
        // The points' line lies on the page now drawn, below the comment.
        EXPECT_TRUE(inked(df::draw_page_base, 80 + 5)) << "value " << c.value;
    }
}

// A multiplier above 1 gets its own line, a text line below the points (the
// DOS program drew it 2 lines lower, over them); a multiplier of 1 none.
TEST_F(Debrief, TheMultiplierLineStandsBelowThePoints)
{
    for (const int difficulty : {0, 2}) {
        std::memset(vram, 0, VRAM_SIZE);
        df::game_mode = 0;
        df::mission_result = 2;
        df::mission_value = 3000;
        df::difficulty = difficulty;
        df::current_player = 0;
        Mission_Debrief();
        EXPECT_TRUE(inked(df::draw_page_base, 80 + 5)) << difficulty;
        EXPECT_EQ(inked(df::draw_page_base, 90 + 5), difficulty > 0) << difficulty;
    }
}

// The comment: the chosen line gets a blank when it does not end in one, is
// drawn after a blank onto the other page, and an ejection puts the aircraft
// back on the ground for the outer loop.
TEST_F(Debrief, CommentTextPageAndGround)
{
    df::eject_state = 120;
    df::ground_state = 0;
    std::snprintf(df::comment_lines.slot(12), 80, "%s", "SEAT WORKED ");
    std::snprintf(df::comment_lines.slot(13), 80, "%s", "SEAT WORKED ");
    Mission_Debrief();
    EXPECT_EQ(df::draw_page_base, PAGE_BASE_B);
    EXPECT_STREQ(df::comment_text, "SEAT WORKED ");
    EXPECT_EQ(df::ground_state, 0);
    EXPECT_EQ(df::debrief_row, 40);
    EXPECT_TRUE(inked(PAGE_BASE_B, 44 + 5));
    EXPECT_FALSE(inked(PAGE_BASE_A, 44 + 5));

    df::eject_state = 0;
    df::ground_state = 8;   // rough ground, no ejection: lines 19 and 20
    Mission_Debrief();
    EXPECT_EQ(df::draw_page_base, PAGE_BASE_A);
    const std::string text = df::comment_text.get();
    EXPECT_TRUE(text == std::string(debrief_comment_lines()[19]) + "\n " ||
                text == std::string(debrief_comment_lines()[20]) + "\n ")
        << text;
    EXPECT_EQ(df::ground_state, 8);
}

// The comment file loads on first use: 28 lines, line ends kept; without it
// the program stops naming it.
TEST_F(Debrief, CommentFileLoadsOnFirstUse)
{
    df::comment_lines.slot(0)[0] = 0;
    df::mission_result = 2;
    df::mission_value = 0;
    Mission_Debrief();
    for (int k : {0, 13, 27})
        EXPECT_EQ(std::string(df::comment_lines[k]), debrief_comment_lines()[size_t(k)] + "\n") << k;

    df::comment_lines.slot(0)[0] = 0;
    std::remove((game / "DATA/COM.TXT").c_str());
    const ExitResult r = capture_exit([] { Mission_Debrief(); });
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("data\\com.txt is gone"), std::string::npos) << r.err;
}

// A flight that ended badly: picture death_picture of the end pictures below
// the 20 lines the display skips, the comment over it, and its CD track.
TEST_F(Debrief, EndScreenShowsThePictureOfTheEnd)
{
    for (int picture : {0, 4, 6}) {
        df::lives = 2;
        df::death_picture = picture;
        df::cd_music_on = 1;
        df::end_screen_music = 0;
        df::comment_text.set("A SHORT COMMENT ON THE FLIGHT THAT CARRIES ON OVER TWO LINES OF TEXT ");
        EndGame_Screen();
        EXPECT_EQ(vram[size_t(219) * VGA_LINE_PIXELS + 5], 20 + picture);   // the picture's last row
        EXPECT_EQ(crtc.start, 20 * VGA_LINE_ADDRESSES);
        EXPECT_EQ(df::end_screen_music, 1);
        EXPECT_TRUE(inked(0, 22));   // the comment's second line
    }
}

// The finish of a game: the campaign's picture; the training credits (with
// the score over the backdrop); the aero contest's table.
TEST_F(Debrief, FinishScreensByMode)
{
    struct Case {
        int mode, picture;
    } const cases[] = {{0, FINISH_PICTURE}, {1, CREDITS_PICTURE_A}, {2, CREDITS_PICTURE_B}, {3, SCORES_PICTURE}};
    for (const Case& c : cases) {
        df::lives = -10;
        df::game_mode = c.mode;
        df::player_count = 2;
        df::name_work.set("cred1.pax");
        EndGame_Screen();
        EXPECT_EQ(vram[size_t(120) * VGA_LINE_PIXELS + 300], 20 + c.picture) << "mode " << c.mode;
        EXPECT_EQ(crtc.start, 0) << "mode " << c.mode;
    }
}

// The score table: the number right-aligned in the line's template, a number
// longer than the line in its place; the first of equal scores wins.
TEST_F(Debrief, AeroScoreTable)
{
    EXPECT_EQ(AeroScores_Line(0, 0), "PLAYER 1:       0");
    EXPECT_EQ(AeroScores_Line(7, 59700), "PLAYER 8:   59700");
    EXPECT_EQ(AeroScores_Line(2, -40), "PLAYER 3:     -40");
    df::aero_score_template.set(":0");
    EXPECT_EQ(AeroScores_Line(0, 123456789), "P123456789");
    EXPECT_EQ(AeroScores_Line(0, -2147483647), "-2147483647");

    struct Case {
        int count;
        std::vector<int> scores;
        int winner;
    } const cases[] = {
        {1, {5}, 0},
        {3, {10, 30, 30}, 1},
        {8, {0, 0, 0, 0, 0, 0, 0, 1}, 7},
        {2, {0, 0, 0, 0, 0, 0, 0, 99}, 0},   // players past the count do not play
    };
    for (const Case& c : cases) {
        df::player_count = c.count;
        for (int i = 0; i < 8; ++i) df::player_scores[i] = c.scores.size() > size_t(i) ? c.scores[size_t(i)] : 0;
        EXPECT_EQ(AeroScores_Winner(), c.winner) << c.count << " players";
    }
}

// The take-off flight that runs out of fuel and crashes: the pilot ejects,
// the debriefing comments on it over the game view, then the end screen
// shows the picture of how the flight ended, and the game goes back
// to the main menu (the flight left the mission loop, flow_state 1).
TEST(DebriefRun, CrashedFlightIntoTheEndScreenAndBackToTheMenu)
{
    TempDir game, snaps;
    write_mission_game(game);
    const EnvList env{{"RZ_VCLOCK", "1"},
                      {"RZ_FAST", "1"},
                      {"RZ_KEYS", "1.2:1C,5.0:1C,9.0:1C,13.0:1C,15.0:0B"},
                      {"RZ_QUIT_AFTER", "75"},
                      {"RZ_SEED", "3"},
                      {"RZ_SNAPSHOT_DIR", snaps.path()},
                      {"RZ_SNAPSHOT_MS", "250"}};
    const ProcessResult r = run_rzport({"--game-dir", game.path(), "--no-intro"}, env, 120);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err.find("not built yet"), std::string::npos) << r.err;

    // The end picture is one plain colour over the whole view: find it after
    // the mission (which starts 13 seconds in), with the menu after it.
    int pictures = 0, menus_after = 0;
    for (int i = 60; i < 10000; ++i) {
        const RgbImage s = read_snapshot(snaps, i);
        if (s.pixels.empty()) break;
        const uint32_t c = s.at(5, 0);
        if (c != 0 && c == s.at(300, 150) && c == s.at(160, 100) && c == s.at(20, 170)) ++pictures;
        if (pictures > 0 && s.at(5, 0) == 0xff0000) ++menus_after;
    }
    EXPECT_GE(pictures, 1) << "no end screen";
    EXPECT_GE(menus_after, 1) << "no menu after the end screen";
}
