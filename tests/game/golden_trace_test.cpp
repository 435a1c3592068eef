// SPDX-License-Identifier: GPL-2.0-or-later
// Golden traces: three seeded, scripted flights on the demo folder, their
// RZ_TRACE output kept in tests/golden/*.trace and compared line for line.
// A lost or extra random draw, or a step of the frame run in another order,
// changes some line here even where every property test still passes.
//
// After an intended change of the game, write them anew with
// RZ_UPDATE_GOLDEN=1 and review the new traces line by line; the commit says
// why each changed line changed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "demo_game.h"
#include "process.h"
#include "temp_dir.h"

namespace {

struct GoldenFlight {
    const char* name;     // tests/golden/<name>.trace
    std::string keys;     // after the menu, story, briefing and hangar
    const char* quit_s;   // virtual seconds
    // Pieces of frame lines worked out by hand that the kept trace must hold,
    // so that a trace written anew cannot drift from the rules unnoticed.
    std::vector<std::string> worked_out;
};

// Enter through the story, the briefing and the hangar; the flight starts at 14.16 s.
const std::string k_to_the_runway = "1.2:1C,5.0:1C,9.0:1C,13.0:1C,";

std::vector<GoldenFlight> flights()
{
    return {
        // Take-off, the climb over the hill, the glide and the landing with the brake.
        // The climb at direction 2 and full speed: trunc(-1 x 6.0) = -6 a frame at the
        // speed cap of 6.0; throttle 1 caps the demo aircraft at 1 x 20 / 10.8 + 1 =
        // 2.852, below its cruise speed, so the glide sinks a pixel a frame at vx -16;
        // stopped on the base with the take-off done, the objectives are met (res 1)
        // (DemoRun.LandingOnTheHomeRunway works each of these out in full).
        {"landing",
         k_to_the_runway + demo_landing_keys(14.16),
         "45",
         {"spd 6.000 dir 2 thr 9 vx -16 vy -6 gnd 0", "spd 2.852 dir 0 thr 1 vx -16 vy 1 gnd 0", "res 1"}},
        // Take-off and climb, then the guns and both racks in level flight.
        {"weapons",
         k_to_the_runway +
             "14.99:0B,15.04:4B,15.09:0B,22.70:50p,22.75:50r,23.65:48p,23.70:48r,"
             "24.5:39,25.0:39,25.5:1D,26.5:38,27.5:2C,28.5:2D,29.5:39",
         "34",
         // Level at full speed after the climb (direction 0, vy 0), and a gun shell in flight.
         {"spd 6.000 dir 0 thr 9 vx -16 vy 0 gnd 0", "shell 1"}},
        // Take-off and climb, then the pilot ejects: the aircraft flies on to its crash.
        // The seat fires (eject state above 0) and the empty aircraft crashes (crash 1).
        {"eject",
         k_to_the_runway + "14.99:0B,15.04:4B,15.09:0B,22.70:50p,22.75:50r,24.5:12",
         "34",
         {"crash 1 eject ", "THE PILOT DID NOT COME BACK"}},
    };
}

std::string golden_path(const char* name)
{
    return std::string(RZ_TESTS_SOURCE_DIR) + "/golden/" + name + ".trace";
}

std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

ProcessResult fly(const std::string& program, const TempDir& game, const GoldenFlight& g)
{
    const EnvList env{{"RZ_VCLOCK", "1"}, {"RZ_FAST", "1"},            {"RZ_KEYS", g.keys},
                      {"RZ_SEED", "7"},   {"RZ_QUIT_AFTER", g.quit_s}, {"RZ_TRACE", "1"}};
    return run_process(program, {"--game-dir", game.path(), "--no-intro"}, env, 120);
}

void expect_kept(const std::string& out, const std::string& path)
{
    ASSERT_TRUE(file_exists(path)) << path << " is missing: run with RZ_UPDATE_GOLDEN=1";
    const std::vector<std::string> want = lines_of(read_text(path)), got = lines_of(out);
    for (size_t i = 0; i < want.size() && i < got.size(); ++i)
        ASSERT_EQ(got[i], want[i]) << "first difference at line " << i + 1 << " of " << path;
    EXPECT_EQ(got.size(), want.size()) << "line count of " << path;
}

}  // namespace

TEST(GoldenTrace, ScriptedFlightsTraceAsKept)
{
    TempDir game;
    write_demo_game(game);
    const bool update = std::getenv("RZ_UPDATE_GOLDEN") && std::strcmp(std::getenv("RZ_UPDATE_GOLDEN"), "1") == 0;
    for (const GoldenFlight& g : flights()) {
        SCOPED_TRACE(g.name);
        const ProcessResult r = fly(RZPORT_EXE, game, g);
        ASSERT_EQ(r.status, 0) << r.err;
        ASSERT_EQ(r.err, "");
        const std::string path = golden_path(g.name);
        if (update) {
            std::ofstream(path, std::ios::binary) << r.out;
            continue;
        }
        expect_kept(r.out, path);
        const std::string kept = read_text(path);
        for (const std::string& piece : g.worked_out) EXPECT_NE(kept.find(piece), std::string::npos) << piece;
    }
}

// The same flights from the build that may use fused multiply-adds.
TEST(GoldenTrace, FusedMultiplyAddsChangeNothing)
{
#ifndef RZPORT_FMA_EXE
    GTEST_SKIP() << "no -mfma build on this compiler or processor family";
#else
    if (!__builtin_cpu_supports("fma")) GTEST_SKIP() << "this processor has no FMA instructions";
    TempDir game;
    write_demo_game(game);
    for (const GoldenFlight& g : flights()) {
        SCOPED_TRACE(g.name);
        const ProcessResult r = fly(RZPORT_FMA_EXE, game, g);
        ASSERT_EQ(r.status, 0) << r.err;
        expect_kept(r.out, golden_path(g.name));
    }
#endif
}
