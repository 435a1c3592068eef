// SPDX-License-Identifier: GPL-2.0-or-later
// rzport headless on the demo folder: a campaign mission accomplished with a
// SAM site in play, then the carrier mission. The site's lifted cell belongs
// to the coast map; the sea map, where the same tile number is solid, must
// not get it.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "demo_game.h"
#include "mission_trace.h"
#include "process.h"
#include "temp_dir.h"

namespace {

constexpr int k_sam_tile = 6;
constexpr int k_sam_column = 25;    // over the home runway's left part
constexpr int k_sam_row = 44;       // the row under the wheels of the flight off the carrier's deck
constexpr int k_start_column = 49;  // where the aircraft stands at the start

// The coast: a SAM site on a pillar over the runway, brought into play by
// the trigger of the column the aircraft starts in (an offset of -24).
MapGame coast_with_a_sam_by_the_start()
{
    MapGame map = demo_map();
    for (int y = k_sam_row + 1; y < 49; ++y) map.set(k_sam_column, y, 2);
    map.set(k_sam_column, k_sam_row, k_sam_tile);
    map.mp2[size_t(k_sam_column)] = k_sam_row;
    map.mp2[size_t(k_start_column)] = uint8_t(160 + k_sam_column - k_start_column);
    return map;
}

// The sea, where the SAM's tile number is a solid rock.
MapGame sea_with_a_solid_sam_tile()
{
    MapGame map = demo_sea_map();
    map.val[k_sam_tile] = 150;
    return map;
}

ProcessResult run(const TempDir& game, const std::string& keys)
{
    const EnvList env{{"RZ_VCLOCK", "1"}, {"RZ_FAST", "1"},    {"RZ_KEYS", keys},
                      {"RZ_QUIT_AFTER", "90"}, {"RZ_SEED", "1"}, {"RZ_TRACE", "1"}};
    return run_rzport({"--game-dir", game.path(), "--no-intro"}, env, 180);
}

std::string key_at(double t, const char* code)
{
    char entry[32];
    std::snprintf(entry, sizeof entry, ",%.2f:%s", t, code);
    return entry;
}

}  // namespace

TEST(MapNextMissionRun, TheCarrierDoesNotMeetTheCoastsSamSite)
{
    MissionGame missions = demo_missions();
    missions.campaign.resize(2);
    missions.campaign[0].words[0] = 0;   // nothing to do: accomplished standing on the runway
    missions.campaign[1] = missions.training[3];   // the carrier, the campaign's last
    missions.campaign[1].words[0] = 101;
    TempDir game;
    write_demo_game(game, missions);
    write_map_files(game, coast_with_a_sam_by_the_start());
    write_map_files(game, sea_with_a_solid_sam_tile());

    // Enter every two seconds: the menu's campaign, the story, the briefings,
    // the hangar and the debriefing. A first run finds when the carrier
    // mission starts; the second stops the taps there and flies it.
    std::string keys = "1.2:1C";
    for (double t = 5.0; t < 60.0; t += 2.0) keys += key_at(t, "1C");
    ProcessResult r = run(game, keys);
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::vector<TraceFrame>> flights = trace_flights(trace_frames(r.out));
    ASSERT_GE(flights.size(), 2u) << r.out.substr(0, 400);
    EXPECT_GE(flights[0].back().result, 1) << "the first mission accomplished";

    // On the deck: throttle 1 lets the deck hold pull the aircraft to the
    // launch spot, throttle 0 there starts the catapult.
    const double deck = flights[1].front().t;
    keys = "1.2:1C";
    for (double t = 5.0; t < deck - 0.5; t += 2.0) keys += key_at(t, "1C");
    r = run(game, keys + key_at(deck + 2.0, "03") + key_at(deck + 6.0, "02"));
    ASSERT_EQ(r.status, 0) << r.err;
    flights = trace_flights(trace_frames(r.out));
    ASSERT_GE(flights.size(), 2u);
    const std::vector<TraceFrame>& f = flights[1];
    ASSERT_EQ(f.front().x(), 560) << "at the deck's end";
    size_t launch = 0;
    while (launch < f.size() && f[launch].throttle != 9) ++launch;
    ASSERT_LT(launch + 60, f.size()) << "the catapult never fired";
    // Thrown off the deck it flies on past column 25, where the coast's SAM
    // site stood (the cell under its wheels there), without a crash.
    size_t k = launch;
    while (k < f.size() && f[k].x() > 16 * (k_sam_column - 2)) {
        EXPECT_EQ(f[k].crash, 0) << "frame " << f[k].frame << " x " << f[k].x() << " y " << f[k].y();
        ++k;
    }
    EXPECT_LT(k, f.size()) << "it got past the column";
}
