// SPDX-License-Identifier: GPL-2.0-or-later
// rzport from its start to the main menu and back out, headless, on the
// synthetic game folder: the menu picture and the cursor on the screen, the
// aero-contest options, quitting, and the stops on a missing RZ.CFG and at
// the mission loop.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "dseg_fields.h"
#include "flow_files.h"
#include "intro_files.h"
#include "menu_game.h"
#include "mission_game.h"
#include "pic_writer.h"
#include "png_reader.h"
#include "png_writer.h"
#include "process.h"
#include "temp_dir.h"
#include "video.h"

namespace {

const std::string k_closing =
    "Thank you for playing.\nSynthetic game folder of the rzport tests.\nLine three.\nLine four.\nGoodbye.\n";

// Retrace waits return at once; scripted times stay those of the virtual clock.
EnvList fast(EnvList env)
{
    env.push_back({"RZ_FAST", "1"});
    return env;
}

// A run that reaches the mission loop prints the trace's first line there
// (with a period too long for any frame line) and flies until the quit timer.
EnvList traced(EnvList env)
{
    env.push_back({"RZ_TRACE", "1000000"});
    return env;
}

bool reached_the_mission(const ProcessResult& r)
{
    return r.status == 0 && r.err.empty() && r.out.rfind("base ", 0) == 0;
}

EnvList scripted(const std::string& keys, const std::string& extra_name = "", const std::string& extra = "")
{
    EnvList env{{"RZ_VCLOCK", "1"}, {"RZ_KEYS", keys}, {"RZ_QUIT_AFTER", "30"}};
    if (!extra_name.empty()) env.push_back({extra_name, extra});
    return env;
}

// The screen the menu shows with the cursor in cell (col, row): the menu
// picture from line 20, the cursor sprite over it, the picture's palette in
// colours 0..63 and the colour file's in 64..127, white at 255.
std::vector<uint8_t> expected_menu_png(const FlowGame& flow, int cursor_x, int cursor_y)
{
    std::memset(vram, 0, VRAM_SIZE);
    std::memset(dac, 0, sizeof dac);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) vram[size_t(y + 20) * VGA_LINE_PIXELS + x] = flow.menu_pixels[size_t(y) * 320 + x];
    const SpriteImage cursor = menu_game_sprites().back();
    for (int y = 0; y < cursor.h; ++y)
        for (int x = 0; x < cursor.w4 * 4; ++x) {
            const uint8_t c = cursor.pixels[size_t(y) * cursor.w4 * 4 + x];
            if (c != SPRITE_TRANSPARENT) vram[size_t(cursor_y + y) * VGA_LINE_PIXELS + cursor_x + x] = c;
        }
    const std::vector<uint8_t> pal = palette_file(test_palette(7));
    for (int i = 0; i < 64; ++i) {
        dac[3 * i] = pal[3 * i + 2] / 4;
        dac[3 * i + 1] = pal[3 * i + 1] / 4;
        dac[3 * i + 2] = pal[3 * i] / 4;
    }
    const std::vector<uint8_t> colours = menu_colour_file();
    std::memcpy(dac + 64 * 3, colours.data(), 96);
    std::memcpy(dac + 96 * 3, colours.data(), 96);
    dac[765] = dac[766] = dac[767] = 63;
    crtc = {0, 0, VGA_SPLIT_NONE};
    std::vector<uint32_t> frame(320 * 240);
    compose(frame.data(), 0);
    return png_encode_xrgb(frame.data(), 320, 240, 320 * 4);
}

int matching_snapshots(const TempDir& dir, const std::vector<uint8_t>& want)
{
    int matches = 0;
    for (int i = 0; i < 10000; ++i) {
        const std::string name = dir / snapshot_name(i);
        if (!file_exists(name)) break;
        if (read_file(name) == want) ++matches;
    }
    return matches;
}

}  // namespace

TEST(MenuRun, CursorFollowsTheKeysAndQuitPrintsTheClosingLines)
{
    TempDir game, snaps;
    const FlowGame flow;
    write_menu_game(game, flow);
    // Down, then Right: row 1, column 1 (the quit button); Enter selects it.
    const ProcessResult r = run_rzport({"--game-dir", game.path(), "--no-intro"},
                                       scripted("1.2:E050,1.8:E04D,3.6:1C", "RZ_SNAPSHOT_DIR", snaps.path()),
                                       60);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, k_closing);
    EXPECT_EQ(r.err, "");
    EXPECT_GE(matching_snapshots(snaps, expected_menu_png(flow, 74, 71)), 1);
    EXPECT_EQ(matching_snapshots(snaps, expected_menu_png(flow, 4, 52)), 0);  // the cursor did leave its start
}

TEST(MenuRun, AeroOptionsThenBriefingAndHangarIntoTheMission)
{
    TempDir game;
    write_mission_game(game);
    // Row 1 column 0 is the aero contest; in its options: players up once,
    // then play; Enter leaves the briefing and takes the first offered plane.
    const ProcessResult r = run_rzport(
        {"--game-dir", game.path(), "--no-intro"},
        traced(fast(scripted("1.2:E050,1.8:1C,3.5:E050,4.0:1C,4.5:E050,5.0:1C,9.0:1C,13.0:1C", "RZ_SEED", "7"))), 60);
    EXPECT_TRUE(reached_the_mission(r)) << r.status << "\n" << r.out << r.err;
}

TEST(MenuRun, MissingConfigurationStopsWithTheImagesMessage)
{
    TempDir game;
    FlowGame flow;
    flow.config.clear();
    write_menu_game(game, flow);
    const ProcessResult r = run_rzport({"--game-dir", game.path(), "--no-intro"}, scripted(""));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Cannot find RZ.CFG - run the set-up program first\n");
}

TEST(MenuRun, TheIntroPlaysUntilEscIsReleasedAndTheMenuFollows)
{
    TempDir game;
    write_menu_game(game);
    write_intro_game(game);
    const ProcessResult r =
        run_rzport({"--game-dir", game.path()}, fast(scripted("1.0:01,3.0:E050,3.5:E04D,4.0:1C")));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, k_closing);
}

TEST(MenuRun, ACampaignThatCouldNotBePlayedIsNeitherSavedNorLoaded)
{
    // A save of mission 1 at the briefing (its Enter through its story, then F5 held with Enter at the briefing):
    // written when the mission's word 0 is 0, refused when it is 2, which
    // leaves no lives.
    for (const uint16_t word0 : {0, 2}) {
        TempDir game;
        MissionGame missions;
        missions.campaign[1].story = "story1";
        missions.campaign[1].words[0] = word0;
        write_mission_game(game, missions);
        std::vector<uint8_t> save(311, 0);
        save[0] = 5;
        save[1] = 1;
        game.write("SAVEGAM.SA4", save);
        const ProcessResult r = run_rzport({"--game-dir", game.path(), "--no-intro"},
                                           fast(scripted("1.2:E050,1.6:E050,2.0:1C,2.6:3E,5.0:1C,10.0:3F+1C")));
        EXPECT_EQ(file_exists(game / "SAVEGAM.SA5"), word0 == 0) << word0 << "\n" << r.out << r.err;
    }
    // Saves the game cannot start: loading one keeps the menu running (then
    // up, right, Enter: quit).
    struct Case { uint8_t lives, mission; };
    for (const Case c : {Case{0, 1}, Case{5, 3}, Case{5, 200}}) {
        TempDir game;
        write_mission_game(game);
        std::vector<uint8_t> save(311, 0);
        save[0] = c.lives;
        save[1] = c.mission;
        game.write("SAVEGAM.SA4", save);
        const ProcessResult r = run_rzport({"--game-dir", game.path(), "--no-intro"},
                                           scripted("1.2:E050,1.6:E050,2.0:1C,2.6:3E,3.2:E048,3.6:E04D,4.0:1C"));
        EXPECT_EQ(r.status, 0) << int(c.lives) << " " << int(c.mission) << "\n" << r.err;
        EXPECT_EQ(r.out, k_closing);
    }
}

TEST(MenuRun, LoadingASaveEndsTheMenuAsACampaignAndAMissingSlotKeepsItRunning)
{
    TempDir game;
    write_mission_game(game);
    std::vector<uint8_t> save(311, 0);
    save[0] = 5;    // lives
    save[1] = 2;    // mission
    game.write(FLOW_SAVE_BASE, save);   // slot 0 is never asked for
    game.write("SAVEGAM.SA4", save);

    // Row 2 (load), F3: no such save; up to row 1, right, Enter: quit.
    ProcessResult r = run_rzport({"--game-dir", game.path(), "--no-intro"},
                                 scripted("1.2:E050,1.6:E050,2.0:1C,2.6:3D,3.2:E048,3.6:E04D,4.0:1C"));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, k_closing);

    // Row 2, F4: the save loads and the campaign starts at its mission, the
    // third, which has no story: its briefing, the hangar, the mission.
    r = run_rzport({"--game-dir", game.path(), "--no-intro"},
                   traced(fast(scripted("1.2:E050,1.6:E050,2.0:1C,2.6:3E,6.0:1C,10.0:1C"))));
    EXPECT_TRUE(reached_the_mission(r)) << r.status << "\n" << r.out << r.err;
}
