// SPDX-License-Identifier: GPL-2.0-or-later
// A whole campaign through rzport on the demo map, with a campaign of two
// take-off-and-land missions, the second the last: the first flight is lost
// (the pilot ejects over the sea of tiles and the aircraft crashes), the
// mission is flown again and won by landing and stopping on the home
// runway, the next mission is briefed, flown and won, and the campaign ends
// in the debriefing, the finish picture and the main menu, where a new game
// begins.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "demo_game.h"
#include "mission_trace.h"
#include "png_reader.h"
#include "process.h"
#include "temp_dir.h"

namespace {

// The demo campaign's first flight twice over; a mission is won by landing
// once the take-off (word 0) is done, and word 0 = 101 marks the last one.
MissionGame two_flight_campaign()
{
    MissionGame missions = demo_missions();
    missions.campaign.resize(2);
    missions.campaign[1] = missions.campaign[0];
    missions.campaign[1].story.clear();
    missions.campaign[1].briefing = "LAST FLIGHT. TAKE OFF AND LAND AGAIN.";
    missions.campaign[1].words[0] = 101;
    // The first training mission: one enemy aircraft to shoot down (word 5)
    // where none comes, so a landing does not end it.
    missions.training[0] = missions.campaign[0];
    missions.training[0].story.clear();
    missions.training[0].briefing = "REARM. LAND, TAXI TO THE SERVICE TRUCK AND TAKE ON NEW WEAPONS.";
    missions.training[0].words[5] = 1;
    return missions;
}

// The colour of a snapshot whose picture rows (20..219 of the 240 shown) are
// one plain colour; 0 otherwise.
uint32_t picture_colour(const RgbImage& s)
{
    const uint32_t c = s.at(5, 25);
    for (const auto& [x, y] : {std::pair{300, 150}, {160, 100}, {20, 210}, {310, 30}})
        if (s.at(x, y) != c) return 0;
    return c;
}

}  // namespace

TEST(WholeCampaign, LostAndWonToTheFinishThenATrainingFlightRearmed)
{
    TempDir game, snaps;
    write_demo_game(game, two_flight_campaign());
    // Menu: the campaign; Enter leaves the story, the briefing and the hangar
    // (its first plane, the demo aircraft). The first flight opens the
    // throttle and the pilot ejects (E) at 21 s; the lost mission is flown
    // again without a briefing from 35.74; won, the next mission's briefing
    // is left at 59 and 63, and its flight starts at 64.28.
    const std::string keys = "1.2:1C,5.0:1C,9.0:1C,13.0:1C,15.0:0B,21.0:12," + demo_landing_keys(35.74) +
                             ",59.0:1C,63.0:1C," + demo_landing_keys(64.28) +
                             ",102.0:E050,102.4:E050,102.8:E050,104.0:1C,108.0:1C,112.0:1C," +
                             "113.5:14p,113.55:14r," + demo_landing_keys(113.16) + ",131.5:50p,136.5:50r,140.0:E04D,140.4:E04D,140.8:E04D,141.2:E050,141.6:E050,142.0:E050,142.4:E050,142.8:E050,143.4:1C";
    const EnvList env{{"RZ_VCLOCK", "1"},         {"RZ_FAST", "1"},          {"RZ_KEYS", keys},
                      {"RZ_QUIT_AFTER", "150"},   {"RZ_SEED", "1"},          {"RZ_TRACE", "1"},
                      {"RZ_SNAPSHOT_DIR", snaps.path()}, {"RZ_SNAPSHOT_MS", "250"}};
    const ProcessResult r = run_rzport({"--game-dir", game.path(), "--no-intro"}, env, 180);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // The plane chosen in the hangar flies with its own figures: the demo
    // aircraft's top speed of 20.
    EXPECT_NE(r.out.find(" top 20 "), std::string::npos) << r.out.substr(0, 200);

    const std::vector<std::vector<TraceFrame>> flights = trace_flights(trace_frames(r.out));
    ASSERT_EQ(flights.size(), 5u);
    // Lost: the pilot is out and the aircraft came down.
    EXPECT_GT(flights[0].back().eject, 0);
    EXPECT_EQ(flights[0].back().crash, 1);
    EXPECT_NEAR(flights[1].front().t, 35.74, 0.01) << "the lost mission flown again";
    EXPECT_NEAR(flights[2].front().t, 64.28, 0.01) << "the next mission after its briefing";
    // Won: landed without a crash, stopped between the base's ends, the
    // objectives met; the flight ends there (the pick-up car).
    for (size_t n : {1u, 2u}) {
        const std::vector<TraceFrame>& f = flights[n];
        for (const TraceFrame& t : f) ASSERT_EQ(t.crash, 0) << "flight " << n << " frame " << t.frame;
        EXPECT_EQ(f.back().speed, 0.0) << "flight " << n;
        EXPECT_EQ(f.back().ground, 1) << "flight " << n;
        EXPECT_GT(f.back().x(), 304) << "flight " << n;
        EXPECT_LT(f.back().x(), 944) << "flight " << n;
        EXPECT_EQ(f.back().result, 1) << "flight " << n;
    }

    // After the last flight the finish picture (finish.pax is all one colour)
    // for a few seconds.
    const double end = flights[2].back().t;
    int finish = 0;
    for (int i = int(end / 0.25); i < int(flights[3].front().t / 0.25); ++i) {
        const RgbImage s = read_snapshot(snaps, i);
        if (s.pixels.empty()) break;
        if (picture_colour(s) != 0) ++finish;
    }
    EXPECT_GE(finish, 10) << "the finish picture";
    // Then the main menu again, and a new game from it: the first training
    // mission (the fourth row) is briefed and flown (with the autothrottle,
    // which training keeps on, switched off by T). Landed, its objective still
    // open, the aircraft stands on the runway and the fuel truck fills it up;
    // held down, the service truck comes and the weapon screen opens, the
    // clock running on while the flight waits; Done (column 3, row 5) goes
    // back to the flight where it stood.
    EXPECT_GT(flights[3].front().t, 104.0);
    const TraceFrame& parked = flights[3].back();
    EXPECT_EQ(parked.speed, 0.0);
    EXPECT_EQ(parked.result, 0);
    EXPECT_EQ(parked.fuel, 3000);
    EXPECT_GT(parked.x(), 304);
    EXPECT_LT(parked.x(), 944);
    const TraceFrame& served = flights[4].front();
    EXPECT_EQ(served.x(), parked.x());
    EXPECT_EQ(served.y(), parked.y());
    for (const TraceFrame& t : flights[4]) {
        EXPECT_EQ(t.ground, 1) << "stands on the runway after the service, t " << t.t;
        EXPECT_EQ(t.crash, 0) << t.t;
    }
    EXPECT_GT(served.t, 143.4);
    int weapon_screens = 0;
    for (int i = int(parked.t / 0.25) + 2; i < int(served.t / 0.25) - 2; ++i) {
        const RgbImage s = read_snapshot(snaps, i);
        ASSERT_FALSE(s.pixels.empty());
        // The weapon screen's picture (all WEAPON_PICTURE_COLOUR) round the cells.
        const uint32_t c = s.at(5, 25);
        if (c != 0 && c == s.at(314, 25) && c == s.at(5, 180) && c == s.at(314, 180)) ++weapon_screens;
    }
    EXPECT_GE(weapon_screens, 20);
}
