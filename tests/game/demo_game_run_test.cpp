// SPDX-License-Identifier: GPL-2.0-or-later
// The demo game folder headless: every mission of each game mode is briefed,
// set up and flown (full throttle, guns and racks) until the quit timer, and
// random key scripts from the main menu end only by the timer or by quitting.
// The sanitizer build runs these too.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "demo_game.h"
#include "key_scripts.h"
#include "mission_trace.h"
#include "process.h"
#include "temp_dir.h"

namespace {

// The mission loop's first trace line: on the demo map the base on the
// runway's columns 20..59 of row 49 (the hangar at 19) and the 240-column map; on the sea map
// the deck's right end at column 45 of row 45 (the base from column 35) and 120 columns.
const std::string k_land_header = "base 304..944 yoff 224 W 240 ";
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
        {"aero contest gates", "1.2:E050,1.8:1C," + menu_tap(3.5, "E050") + ",4.0:1C," + menu_tap(4.5, "E050") + ",5.0:1C",
         "", k_land_header},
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
        const ProcessResult r = run_chaos_game(game, seed, 80, keys, 120);
        EXPECT_EQ(r.status, 0) << "seed " << seed << "\n" << r.err;
    }
}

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
        const int x = f.x();
        EXPECT_EQ(f.ground, 1) << "frame " << f.frame;
        EXPECT_GE(x, 560) << "frame " << f.frame;
        EXPECT_LE(x, 692) << "frame " << f.frame;
        if (f.throttle == 1 && x == 692) ++held;
        ++launch;
    }
    EXPECT_GT(held, 10) << "the deck hold keeps the aircraft on the launch spot";
    ASSERT_LT(launch + 120, frames.size()) << "the catapult never fired";
    EXPECT_EQ(frames[launch].x(), 692) << "launched from the spot";
    // Thrown along the deck, it leaves the deck's end (x 576) in the air
    // within 15 frames and flies on without touching the sea.
    size_t airborne = launch;
    while (frames[airborne].ground == 1) ++airborne;
    EXPECT_LE(airborne - launch, 15u);
    EXPECT_LT(frames[airborne].x(), 576);
    for (size_t k = airborne; k < airborne + 100; ++k) {
        EXPECT_EQ(frames[k].ground, 0) << "frame " << frames[k].frame;
        EXPECT_EQ(frames[k].crash, 0) << "frame " << frames[k].frame;
        EXPECT_GT(frames[k].speed, 3.0) << "frame " << frames[k].frame;   // well above the stall, 1.8
    }
}

// The first campaign flight, taken off, climbed over the hill, flown round
// the map and landed on the home runway from the right. The demo aircraft (top speed 20, cruise
// 3.0, stall 6 x 0.30 = 1.8) flies level at throttle 1 capped at
// 1 x 20 / 10.8 + 1 = 2.852, below the cruise speed: with the nose level the
// wanted sink is 0 + 1, so it glides down a pixel a frame at vx -16 (-8 x
// 2.852 clamped), and the runway (the surface row 49; the aircraft stood at
// y 763 on it) takes it without a bounce: at y 763 the wheels (4 pixels
// below) lie in the runway tile's lowest two pixels. Throttle 0 caps the
// speed at 0 x 20 / 10.8 + 1 = 1.0, and the brake (throttle down at
// throttle 0 on the runway: drag 3 x 30 + 10) takes 0.001 x 3 (handling) +
// (100 + 0.2) x 0.0005 = 0.0531 a frame off it. Stopped between the base's
// ends (304..944) with the take-off done, the objectives are met (res 1) and
// the pick-up car ends the flight.
TEST(DemoRun, LandingOnTheHomeRunway)
{
    TempDir game;
    write_demo_game(game);
    // Enter through the story, briefing and hangar; the flight starts at
    // 14.16: full throttle, a climb at direction 2 to clear the hill beyond
    // the targets, then level; throttle 1 past the hill; throttle 0 and the
    // brake once down.
    const EnvList env{{"RZ_VCLOCK", "1"},
                      {"RZ_FAST", "1"},
                      {"RZ_KEYS", "1.2:1C,5.0:1C,9.0:1C,13.0:1C," + demo_landing_keys(14.16)},
                      {"RZ_QUIT_AFTER", "45"},
                      {"RZ_SEED", "1"},
                      {"RZ_TRACE", "1"}};
    const ProcessResult r = run_rzport({"--game-dir", game.path(), "--no-intro"}, env, 120);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::vector<TraceFrame>> flights = trace_flights(trace_frames(r.out));
    ASSERT_EQ(flights.size(), 1u) << r.out.substr(0, 400);
    const std::vector<TraceFrame>& f = flights[0];

    // The climb: at full speed with the nose one step up (direction 2,
    // half-direction 1) the wanted climb is trunc(-1 x 6.0) = -6 a frame,
    // and full throttle (9 x 0.02 x (camera y + 2048) / 2700 = 0.18) more
    // than pays for the nose's 0.15, so the speed stays at its cap of 6.0.
    size_t climb = 0;
    while (climb < f.size() && f[climb].dir != 2) ++climb;
    size_t level = climb;
    while (level < f.size() && f[level].dir == 2) ++level;
    ASSERT_GT(level - climb, 12u) << "a climb at direction 2";
    for (size_t k = climb + 3; k < level; ++k) {
        EXPECT_EQ(f[k].vy, -6) << "frame " << f[k].frame;
        EXPECT_EQ(f[k].y(), f[k - 1].y() - 6) << "frame " << f[k].frame;
        EXPECT_EQ(f[k].speed, 6.0) << "frame " << f[k].frame;
    }

    size_t glide = 0;   // the first frame in the air at throttle 1
    while (glide < f.size() && !(f[glide].throttle == 1 && f[glide].ground == 0)) ++glide;
    size_t down = glide;   // the touch-down
    while (down < f.size() && f[down].ground == 0) ++down;
    ASSERT_LT(down + 1, f.size()) << "never landed";
    ASSERT_GT(down - glide, 40u) << "a glide of a pixel a frame";
    for (size_t k = glide + 2; k < down; ++k) {
        EXPECT_NEAR(f[k].speed, 2.852, 0.0005) << "frame " << f[k].frame;
        EXPECT_EQ(f[k].vx, -16) << "frame " << f[k].frame;
        EXPECT_EQ(f[k].y(), f[k - 1].y() + 1) << "frame " << f[k].frame;
    }
    EXPECT_EQ(f[down].y(), 763);
    EXPECT_GT(f[down].x(), 320) << "on the runway";
    for (const TraceFrame& t : f) EXPECT_EQ(t.crash, 0) << "frame " << t.frame;

    // Throttle 0 caps the speed at 1.0 (the keys come after the speed model,
    // so from the next frame on); the frames before the brake lose only
    // the rolling resistance, 0.001 x 3; with the brake on, 0.0531 a frame.
    size_t capped = down;   // the line after the one that shows throttle 0
    while (capped < f.size() && f[capped].throttle != 0) ++capped;
    ++capped;
    ASSERT_LT(capped + 2, f.size());
    EXPECT_EQ(f[capped].speed, 1.0);   // the change comes first, then the cap
    size_t braked = capped + 1;   // the first frame with the brake's drag
    while (braked < f.size() && f[braked - 1].speed - f[braked].speed < 0.04) {
        EXPECT_NEAR(f[braked - 1].speed - f[braked].speed, 0.003, 0.0011) << "frame " << f[braked].frame;
        ++braked;
    }
    size_t stop = braked;
    while (stop < f.size() && f[stop].speed > 0.0) ++stop;
    ASSERT_LT(stop + 2, f.size()) << "never stopped";
    ASSERT_GT(stop - braked, 10u);
    for (size_t k = braked; k < stop; ++k) {
        // (the trace prints three decimals, so a difference is good to 0.001)
        EXPECT_NEAR(f[k - 1].speed - f[k].speed, 0.0531, 0.0011) << "frame " << f[k].frame;
        EXPECT_EQ(f[k].ground, 1) << "frame " << f[k].frame;
        EXPECT_EQ(f[k].result, 0) << "frame " << f[k].frame;
    }
    EXPECT_GT(f[stop].x(), 304);
    EXPECT_LT(f[stop].x(), 944);
    // A trace line shows the state the frame before left; the completion check
    // runs in the motion step, before the speed model, so it first sees the
    // aircraft stopped one frame after the speed reached 0, and the line after
    // that shows the objectives met.
    EXPECT_EQ(f[stop + 1].result, 0);
    EXPECT_EQ(f[stop + 2].result, 1);
    EXPECT_EQ(f.back().x(), f[stop].x()) << "stands until the pick-up car ends the flight";
    EXPECT_LT(f.back().t, 40.0) << "the flight ended";
}

TEST(DemoRun, NumbersAtTheEndsOfTheIntRangeWrapAsOnTheDosMachine)
{
    // Numbers of the game's text files at the ends of the 32-bit range: the
    // story's place on the screen, the game data's tanker and record numbers,
    // the plane count and the weapon list's weights and units. The game adds
    // and multiplies them in 32 bits, wrapping; played from the menu through
    // the story, the briefing and the hangar into the mission, nothing may
    // overflow (the sanitizer build stops at the first that does).
    struct Case { const char* file; int which; const char* value; };  // which -1: every number
    const Case cases[] = {
        {"DATA/STORY1", -1, "2147483647"},  {"DATA/GAME.DAT", -1, "2147483647"},
        {"DATA/GAME.DAT", -1, "-2147483648"}, {"DATA/PL.TXT", 0, "2147483647"},
        {"DATA/WEAPONS.LST", 11, "2147483647"}, {"DATA/WEAPONS.LST", 13, "-2147483648"},
    };
    std::string keys = "1.0:1C";
    for (int t = 2; t <= 40; ++t) keys += "," + std::to_string(t) + ".0:1C," + std::to_string(t) + ".5:39";
    for (const Case& c : cases) {
        TempDir game;
        write_demo_game(game);
        const std::vector<uint8_t> bytes = read_file(game / c.file);
        const std::string text(bytes.begin(), bytes.end());
        std::string out;
        int n = 0;
        for (size_t i = 0; i < text.size();) {
            const bool sign = text[i] == '-' && i + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[i + 1]));
            if (!sign && !std::isdigit(static_cast<unsigned char>(text[i]))) {
                out += text[i++];
                continue;
            }
            const size_t start = i++;
            while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
            out += (c.which < 0 || c.which == n) ? std::string(c.value) : text.substr(start, i - start);
            ++n;
        }
        game.write(c.file, out);
        const EnvList env{{"RZ_VCLOCK", "1"}, {"RZ_FAST", "1"}, {"RZ_KEYS", keys}, {"RZ_QUIT_AFTER", "45"}, {"RZ_SEED", "1"}};
        const ProcessResult r = run_rzport({"--game-dir", game.path(), "--no-intro"}, env, 180);
        EXPECT_EQ(r.status, 0) << c.file << " #" << c.which << "\n" << r.err;
        EXPECT_EQ(r.err, "") << c.file << " #" << c.which;
    }

    // The intro's star file: x, y and colour of each star, here at the ends
    // of the range; the stars fall and drift while the intro plays.
    TempDir game;
    write_demo_game(game);
    std::vector<uint8_t> stars = read_file(game / "INTRO/STARS.DT");
    const uint32_t words[3] = {0x80000000u, 0x7FFFFFFFu, 7};
    for (size_t i = 0; i + 4 <= stars.size(); i += 4)
        for (int b = 0; b < 4; ++b) stars[i + b] = uint8_t(words[i / 4 % 3] >> (8 * b));
    game.write("INTRO/STARS.DT", stars);
    const ProcessResult r =
        run_rzport({"--game-dir", game.path()}, {{"RZ_VCLOCK", "1"}, {"RZ_FAST", "1"}, {"RZ_QUIT_AFTER", "20"}}, 180);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
}
