// The demo game folder headless: every mission of each game mode is briefed,
// set up and flown (full throttle, guns and racks) until the quit timer, and
// random key scripts from the main menu end only by the timer or by quitting.
// The sanitizer build runs these too.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "demo_game.h"
#include "key_scripts.h"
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
    const std::vector<std::string> keys = {"1C", "39", "E048", "E050", "E04B", "E04D", "3B", "3C", "3D", "3E",
                                          "01", "1D", "2C", "2D", "48", "50", "4B", "4D", "0B", "06"};
    for (uint32_t seed = 11; seed <= 14; ++seed) {
        const std::string script = random_key_script(seed, 80, keys);
        const EnvList env{{"RZ_VCLOCK", "1"},        {"RZ_FAST", "1"}, {"RZ_KEYS", script},
                          {"RZ_QUIT_AFTER", "120"}, {"RZ_SEED", std::to_string(seed)}};
        const ProcessResult r = run_rzport({"--game-dir", game.path(), "--no-intro"}, env, 240);
        EXPECT_EQ(r.status, 0) << "seed " << seed << "\n" << r.err;
    }
}

namespace {

struct TraceFrame {
    int frame, cam_x, scr_x, throttle, ground, crash;
    double speed;
};

std::vector<TraceFrame> trace_frames(const std::string& out)
{
    std::vector<TraceFrame> frames;
    size_t at = 0;
    while ((at = out.find("\nt", at)) != std::string::npos) {
        ++at;
        TraceFrame f{};
        int cam_y = 0, scr_y = 0;
        if (std::sscanf(out.c_str() + at, "t%*f f%d cam %d,%d scr %d,%d spd %lf dir %*d thr %d vx %*d vy %*d gnd %d gear %*d "
                        "stall %*d crash %d", &f.frame, &f.cam_x, &cam_y, &f.scr_x, &scr_y, &f.speed, &f.throttle,
                        &f.ground, &f.crash) == 9)
            frames.push_back(f);
    }
    return frames;
}

}  // namespace

// The carrier: the aircraft stands at the deck's end (x 560, the base's left
// edge), throttle 1 lets the deck hold pull it 4 pixels a frame to the
// launch spot, base + 127 .. 133, where it is held at 692 (past +130 it is
// pulled back 4, at or below +129 forward 4); throttle 0 there starts the
// catapult's count of 10, and the launch throws it off the deck in flight.
TEST(DemoRun, CarrierDeckHoldAndCatapultLaunch)
{
    TempDir game;
    write_demo_game(game);
    const EnvList env{{"RZ_VCLOCK", "1"},
                      {"RZ_FAST", "1"},
                      {"RZ_KEYS", "1.2:E050,1.6:E050,2.0:E050,2.4:E050,2.8:E04D,3.2:1C,6:1C,10:1C,13.0:03,17.0:02"},
                      {"RZ_QUIT_AFTER", "30"},
                      {"RZ_SEED", "1"},
                      {"RZ_TRACE", "1"}};
    const ProcessResult r = run_rzport({"--game-dir", game.path(), "--no-intro"}, env, 120);
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.out.rfind(k_sea_header, 0), 0u) << r.out.substr(0, 200);
    const std::vector<TraceFrame> frames = trace_frames(r.out);
    ASSERT_GT(frames.size(), 300u);

    int held = 0;
    size_t launch = 0;   // the first frame of the boost: throttle 9
    while (launch < frames.size() && frames[launch].throttle != 9) {
        const TraceFrame& f = frames[launch];
        const int x = f.cam_x + f.scr_x;
        EXPECT_EQ(f.ground, 1) << "frame " << f.frame;
        EXPECT_GE(x, 560) << "frame " << f.frame;
        EXPECT_LE(x, 692) << "frame " << f.frame;
        if (f.throttle == 1 && x == 692) ++held;
        ++launch;
    }
    EXPECT_GT(held, 10) << "the deck hold keeps the aircraft on the launch spot";
    ASSERT_LT(launch + 120, frames.size()) << "the catapult never fired";
    EXPECT_EQ(frames[launch].cam_x + frames[launch].scr_x, 692) << "launched from the spot";
    // Thrown along the deck, it leaves the deck's end (x 576) in the air
    // within 15 frames and flies on without touching the sea.
    size_t airborne = launch;
    while (frames[airborne].ground == 1) ++airborne;
    EXPECT_LE(airborne - launch, 15u);
    EXPECT_LT(frames[airborne].cam_x + frames[airborne].scr_x, 576);
    for (size_t k = airborne; k < airborne + 100; ++k) {
        EXPECT_EQ(frames[k].ground, 0) << "frame " << frames[k].frame;
        EXPECT_EQ(frames[k].crash, 0) << "frame " << frames[k].frame;
        EXPECT_GT(frames[k].speed, 3.0) << "frame " << frames[k].frame;   // well above the stall, 1.8
    }
}
