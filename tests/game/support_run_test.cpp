// SPDX-License-Identifier: GPL-2.0-or-later
// Headless runs of the demo folder in which the mission's own actors do their
// job, read back from the RZ_TRACE lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "demo_game.h"
#include "flow_files.h"
#include "mission_trace.h"
#include "process.h"
#include "temp_dir.h"

namespace {

// Enter through the story, the briefing and the hangar; the aircraft then
// stands on the home runway.
const std::string k_enter = "1.2:1C,5.0:1C,9.0:1C,13.0:1C";

std::vector<TraceFrame> run_campaign_mission(const TempDir& game, const char* mission, const char* quit_after,
                                             const std::string& flight = "")
{
    const EnvList env{{"RZ_VCLOCK", "1"}, {"RZ_FAST", "1"},   {"RZ_KEYS", k_enter + flight}, {"RZ_QUIT_AFTER", quit_after},
                      {"RZ_SEED", "3"},   {"RZ_TRACE", "1"}, {"RZ_MISSION", mission}};
    const ProcessResult r = run_rzport({"--game-dir", game.path(), "--no-intro"}, env, 180);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    return trace_frames(r.out);
}

}  // namespace

// An escort: three vehicles drive right from 20 columns before their
// destination while the aircraft waits on the runway. Each moves 2 pixels every second frame; each
// that reaches within 2 columns of its destination leaves the map and scores
// 2000, until none is left.
TEST(SupportRun, ConvoyEscortedHome)
{
    MissionGame missions = demo_missions();
    MissionRecord& escort = missions.campaign[3];
    // The destination is word 3, which the objective check also reads as a
    // target area; on the demo map an area counts as destroyed at once and
    // is cleared, unless it is an agent drop's (2000 + column).
    escort.words[3] = 2000 + 80;
    escort.words[10] = 60;      // the convoy sets out 20 columns before it
    escort.words[6] = 1003;     // an escort: all three must arrive
    escort.words[17] = 784;     // the road: on the ground line
    TempDir game;
    write_demo_game(game, missions);
    const std::vector<TraceFrame> f = run_campaign_mission(game, "3", "40");
    ASSERT_GT(f.size(), 200u);

    size_t start = 0;
    while (start < f.size() && f[start].convoy != 3) ++start;
    ASSERT_LT(start, f.size()) << "the convoy sets out";
    const int score = f[start].score;
    std::vector<size_t> arrivals;
    for (size_t k = start + 1; k < f.size(); ++k) {
        EXPECT_LE(f[k].convoy, f[k - 1].convoy);
        if (f[k].convoy < f[k - 1].convoy) {
            arrivals.push_back(k);
            EXPECT_EQ(f[k].score - f[k - 1].score, 2000 * (f[k - 1].convoy - f[k].convoy)) << "frame " << f[k].frame;
        }
        if (f[k].convoy > 0 && f[k].convoy == f[k - 1].convoy) {
            EXPECT_GE(f[k].cv0_x, f[k - 1].cv0_x) << "it drives toward its destination, frame " << f[k].frame;
        }
    }
    ASSERT_FALSE(arrivals.empty()) << "no vehicle arrived";
    EXPECT_EQ(f.back().convoy, 0) << "all arrived";
    EXPECT_EQ(f.back().score - score, 3 * 2000);
    // The first to arrive, the rightmost, starts at 16 x 60 + 96 + 2 x 48 =
    // 1152 and arrives at column 78 (x 1248): 96 pixels at a pixel a frame.
    EXPECT_NEAR(int(arrivals[0] - start), 96, 4);
    for (const TraceFrame& t : f) EXPECT_EQ(t.crash, 0);
}

// The B52 called by its marker: the demo landing flight drops the marker from
// the left rack just past the hill, over the ground targets; the B52 comes in
// from far right of the map at 12 pixels a frame, carpet-bombs round the
// point, and its heavy bombs destroy targets while the aircraft stands on the
// runway long since. Without the heavy bomb's record nothing would burst.
TEST(SupportRun, B52CalledByItsMarkerBombsTheTargets)
{
    MissionGame missions = demo_missions();
    MissionRecord& m = missions.campaign[0];
    m.racks = {SUPPORT_CALL_B52, SUPPORT_CALL_TRANSPORT, 0, 1};
    m.words[5] = 1;   // an aircraft to shoot down: the flight stays open after the landing
    TempDir game;
    write_demo_game(game, missions);
    // The flight's keys come in time order: Z (the left rack) goes in before
    // the glide's throttle at 24.90, at x 2710 past the hill.
    std::string flight = demo_landing_keys(14.16);
    const size_t glide = flight.find(",24.90:");
    ASSERT_NE(glide, std::string::npos);
    flight.insert(glide, ",24.30:16,24.55:2C,24.75:16");
    const std::vector<TraceFrame> f = run_campaign_mission(game, "0", "100", "," + flight);
    ASSERT_GT(f.size(), 1500u);
    size_t landed = 0;
    while (landed < f.size() && !(f[landed].t > 40 && f[landed].ground == 1 && f[landed].speed == 0.0)) ++landed;
    ASSERT_LT(landed, f.size()) << "the flight lands";
    EXPECT_EQ(f[landed].score, 0) << "the marker itself scores nothing";
    size_t hit = landed;
    while (hit < f.size() && f[hit].score == 0) ++hit;
    ASSERT_LT(hit, f.size()) << "the B52's bombs destroyed no target";
    // 15668 - 2600 pixels at 12 a frame: some 1090 frames after the call.
    EXPECT_GT(f[hit].t, 70.0);
    EXPECT_EQ(f[hit].ground, 1) << "the aircraft stands on the runway";
    for (const TraceFrame& t : f) EXPECT_EQ(t.crash, 0);
}
