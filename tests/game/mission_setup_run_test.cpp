// rzport headless from the main menu into a campaign: the story screen, the
// briefing and the hangar, then mission set-up loads the map and stops where
// the mission loop begins. Snapshots are read back and compared with the
// synthetic pictures through their palettes.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "mission_game.h"
#include "pic_writer.h"
#include "png_reader.h"
#include "key_scripts.h"
#include "process.h"
#include "temp_dir.h"

namespace {

// The colour a palette entry shows: 8-bit file components kept as 6 bits by
// the game, widened again by the DAC.
uint32_t shown(const Palette64& palette, uint8_t index)
{
    auto widen = [](uint8_t c8) {
        const uint32_t c = c8 / 4;
        return (c << 2) | (c >> 4);
    };
    const Rgb8& c = palette[index];
    return widen(c.r) << 16 | widen(c.g) << 8 | widen(c.b);
}

// Whether screen lines first..last show picture rows from `row` on.
bool shows_rows(const RgbImage& img, const std::vector<uint8_t>& pixels, const Palette64& palette, int first,
                int last, int row)
{
    if (img.pixels.empty()) return false;
    for (int y = first; y <= last; ++y)
        for (int x = 0; x < 320; ++x)
            if (img.at(x, y) != shown(palette, pixels[size_t(row + y - first) * 320 + size_t(x)])) return false;
    return true;
}

std::vector<RgbImage> snapshots(const TempDir& dir)
{
    std::vector<RgbImage> out;
    for (int i = 0; i < 10000; ++i) {
        RgbImage s = read_snapshot(dir, i);
        if (s.pixels.empty()) break;
        out.push_back(std::move(s));
    }
    return out;
}

}  // namespace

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
