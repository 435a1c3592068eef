// SPDX-License-Identifier: GPL-2.0-or-later
// rzport headless from the main menu into a campaign: the story screen, the
// briefing and the hangar, then mission set-up loads the map and stops where
// the mission loop begins. Snapshots are read back and compared with the
// synthetic pictures through their palettes.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "debrief_files.h"
#include "flow_files.h"
#include "mission_game.h"
#include "pic_writer.h"
#include "png_reader.h"
#include "key_scripts.h"
#include "process.h"
#include "shown_picture.h"
#include "temp_dir.h"

TEST(CampaignRun, StoryBriefingAndHangarThenTheMission)
{
    TempDir game, snaps;
    write_mission_game(game);
    // Enter: the campaign; the story; the briefing; the first plane of the hangar.
    const EnvList env{{"RZ_VCLOCK", "1"},          {"RZ_FAST", "1"},
                      {"RZ_KEYS", "1.2:1C,5.0:1C,9.0:1C,13.0:1C"},
                      {"RZ_QUIT_AFTER", "40"},       {"RZ_SEED", "3"}, {"RZ_TRACE", "1000000"},
                      {"RZ_SNAPSHOT_DIR", snaps.path()}, {"RZ_SNAPSHOT_MS", "250"}};
    const ProcessResult r = run_rzport({"--game-dir", game.path(), "--no-intro"}, env, 60);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // The mission loop's first trace line: the runway, the map and the plane's figures.
    EXPECT_EQ(r.out, "base 304..464 yoff 224 W 40 stall 0.30 cruise 3.00 top 40 thrust 0.020 turn 2\n");

    const std::vector<RgbImage> shots = snapshots(snaps);
    ASSERT_GT(shots.size(), 20u);
    const Palette64 story_pal = test_palette(21), brief_pal = test_palette(11);
    int story = 0, briefing = 0;
    for (const RgbImage& s : shots) {
        // The story picture on page 1, shown from line 240; its text is above line 120.
        if (shows_rows(s, story_pixels(), story_pal, 120, 219, 100)) ++story;
        // The briefing picture below its texts, and the title's underline in colour 2.
        if (shows_rows(s, briefing_pixels(), brief_pal, 190, 219, 170) && s.at(160, 36) == shown(brief_pal, 2))
            ++briefing;
    }
    EXPECT_GE(story, 1);
    EXPECT_GE(briefing, 1);
}

// Random key presses from the main menu onwards: whatever the player does, the
// game ends by the quit timer or by quitting, never by a crash (the sanitizer
// build runs this too).
TEST(CampaignRun, ChaosFromTheMainMenu)
{
    TempDir game;
    write_mission_game(game);
    const std::vector<std::string> keys = {"1C", "39", "E048", "E050", "E04B", "E04D", "3B", "3C", "3D", "3E",
                                          "01", "1D", "2C", "2D", "48", "50", "4B", "4D", "12", "16"};
    for (uint32_t seed = 1; seed <= 4; ++seed) {
        const ProcessResult r = run_chaos_game(game, seed, 60, keys, 90);
        EXPECT_EQ(r.status, 0) << "seed " << seed << "\n" << r.err;
    }
}

// The hangar loads its pages without their palette. After it, a flight whose
// pilot self-destructs in the air (S), its end screen and the main menu of a
// new game, then the new campaign's story and briefing: each picture shows
// through its own palette, none black.
TEST(CampaignRun, PicturesAfterTheHangarShowTheirColours)
{
    TempDir game, snaps;
    write_mission_game(game);
    // Enter through the menu, the story, the briefing and the hangar; full
    // throttle; S while airborne (the flight lifts off about 19 s in); the
    // menu is back about 35 s in: Enter, the story, Enter, the briefing.
    std::string keys = "1.2:1C,5.0:1C,9.0:1C,13.0:1C,15.0:0B";
    for (int t = 18; t <= 25; ++t) keys += "," + std::to_string(t) + ":1F";
    keys += ",38:1C,42:1C";
    const EnvList env{{"RZ_VCLOCK", "1"},          {"RZ_FAST", "1"},
                      {"RZ_KEYS", keys},             {"RZ_QUIT_AFTER", "48"},
                      {"RZ_SEED", "3"},              {"RZ_TRACE", "1000000"},
                      {"RZ_SNAPSHOT_DIR", snaps.path()}, {"RZ_SNAPSHOT_MS", "250"}};
    const ProcessResult r = run_rzport({"--game-dir", game.path(), "--no-intro"}, env, 60);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");

    const std::vector<RgbImage> shots = snapshots(snaps);
    ASSERT_GT(shots.size(), 180u);
    const FlowGame flow;
    const Palette64 menu_pal = test_palette(7), story_pal = test_palette(21), brief_pal = test_palette(11);
    // From 14 s on, after the hangar.
    int end_screens = 0, menus = 0, stories = 0, briefings = 0;
    for (size_t i = 14 * 4; i < shots.size(); ++i) {
        const RgbImage& s = shots[i];
        // An end picture is one plain colour; the comment is written over its top.
        for (int n = 0; n <= 6; ++n) {
            const uint32_t c = shown(test_palette(40 + uint32_t(n)), end_picture_pixels(n)[0]);
            if (s.at(5, 150) == c && s.at(300, 100) == c && s.at(160, 170) == c) ++end_screens;
        }
        if (shows_rows(s, flow.menu_pixels, menu_pal, 100, 219, 80)) ++menus;
        if (menus > 0 && shows_rows(s, story_pixels(), story_pal, 120, 219, 100)) ++stories;
        if (stories > 0 && shows_rows(s, briefing_pixels(), brief_pal, 190, 219, 170)) ++briefings;
    }
    EXPECT_GE(end_screens, 1);
    EXPECT_GE(menus, 1);
    EXPECT_GE(stories, 1);
    EXPECT_GE(briefings, 1);
}
