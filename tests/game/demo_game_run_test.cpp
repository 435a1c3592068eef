// The demo game folder headless: every mission of each game mode is briefed,
// set up and flown (full throttle, guns and racks) until the quit timer, and
// random key scripts from the main menu end only by the timer or by quitting.
// The sanitizer build runs these too.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "demo_game.h"
#include "process.h"
#include "temp_dir.h"

namespace {

// The mission loop's first trace line: on the demo map the base on the
// runway's columns 19..29 of row 49 and the 240-column map; on the sea map
// the deck's right end at column 45 of row 45 (the base from column 35) and 120 columns.
const std::string k_land_header = "base 304..464 yoff 224 W 240 ";
const std::string k_sea_header = "base 560..720 yoff 288 W 120 ";

// Enter through the story, the briefing and the hangar; then full throttle
// (digit 0), and in the air the gun (Ctrl) and both racks (Z, X).
const std::string k_fly = ",5.0:1C,9.0:1C,13.0:1C,15.0:0B,24.0:1D,25.0:2C,26.0:2D,30.0:1D";

struct DemoCase {
    const char* name;
    std::string menu_keys;    // from the main menu into the briefing
    const char* mission;      // RZ_MISSION of a campaign run, or ""
    const std::string& header;
};

ProcessResult run_demo(const TempDir& game, const DemoCase& c, const std::string& seed)
{
    EnvList env{{"RZ_VCLOCK", "1"},    {"RZ_FAST", "1"},      {"RZ_KEYS", c.menu_keys + k_fly},
                {"RZ_QUIT_AFTER", "60"}, {"RZ_SEED", seed},   {"RZ_TRACE", "1000000"}};
    if (c.mission[0]) env.push_back({"RZ_MISSION", c.mission});
    return run_rzport({"--game-dir", game.path(), "--no-intro"}, env, 180);
}

}  // namespace

TEST(DemoRun, EveryMissionOfEachModeFlies)
{
    TempDir game;
    write_demo_game(game);
    // Menu cells: row 0 the campaign; row 1 column 0 the aero contest (its
    // options: one player more, then play); rows 3..7 the training missions
    // 0..9, two a row.
    const std::string down = "1.2:E050,1.6:E050,2.0:E050";
    const std::vector<DemoCase> cases = {
        {"first flight, the tanker", "1.2:1C", "0", k_land_header},
        {"flak alley and the targets", "1.2:1C", "1", k_land_header},
        {"intercept", "1.2:1C", "2", k_land_header},
        {"convoy", "1.2:1C", "3", k_land_header},
        {"storm", down + ",3.0:1C", "", k_land_header},
        {"ground units", down + ",2.4:E04D,3.0:1C", "", k_land_header},
        {"long-range gun", down + ",2.4:E050,3.0:1C", "", k_land_header},
        {"carrier deck", down + ",2.4:E050,2.8:E04D,3.2:1C", "", k_sea_header},
        {"aero contest gates", "1.2:E050,1.8:1C,3.5:E050,4.0:1C,4.5:E050,5.0:1C", "", k_land_header},
    };
    for (const DemoCase& c : cases) {
        const ProcessResult r = run_demo(game, c, "5");
        EXPECT_EQ(r.status, 0) << c.name << "\n" << r.err;
        EXPECT_EQ(r.err, "") << c.name;
        EXPECT_EQ(r.out.rfind(c.header, 0), 0u) << c.name << "\n" << r.out;
    }
}

TEST(DemoRun, ChaosGames)
{
    TempDir game;
    write_demo_game(game);
    const char* const keys[] = {"1C", "39", "E048", "E050", "E04B", "E04D", "3B", "3C", "3D", "3E",
                                "01", "1D", "2C", "2D", "48", "50", "4B", "4D", "0B", "06"};
    for (uint32_t seed = 11; seed <= 14; ++seed) {
        std::mt19937 rng(seed);
        std::string script;
        double t = 0.5;
        for (int i = 0; i < 80; ++i) {
            t += 0.05 + double(rng() % 1450) / 1000.0;
            char entry[32];
            std::snprintf(entry, sizeof entry, "%s%.2f:%s", script.empty() ? "" : ",", t, keys[rng() % 20]);
            script += entry;
        }
        const EnvList env{{"RZ_VCLOCK", "1"},        {"RZ_FAST", "1"}, {"RZ_KEYS", script},
                          {"RZ_QUIT_AFTER", "120"}, {"RZ_SEED", std::to_string(seed)}};
        const ProcessResult r = run_rzport({"--game-dir", game.path(), "--no-intro"}, env, 240);
        EXPECT_EQ(r.status, 0) << "seed " << seed << "\n" << r.err;
    }
}
