// SPDX-License-Identifier: GPL-2.0-or-later
// The mission loop run by rzport on the synthetic game: the trace's lines and
// their period, the first frames on the runway worked out by hand, and a
// flight that ends in the ground.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "mission_game.h"
#include "process.h"
#include "temp_dir.h"

namespace {

// Enter leaves the story, the briefing and the hangar: the first mission starts
// about 13 seconds into the run.
const char* const k_into_the_mission = "1.2:1C,5.0:1C,9.0:1C,13.0:1C";

ProcessResult fly(const TempDir& game, const std::string& trace, const std::string& keys, const char* quit_after,
                  const std::string& seed = "3", const EnvList& extra = {})
{
    EnvList env{{"RZ_VCLOCK", "1"}, {"RZ_FAST", "1"}, {"RZ_KEYS", keys}, {"RZ_QUIT_AFTER", quit_after},
                {"RZ_SEED", seed}};
    env.insert(env.end(), extra.begin(), extra.end());
    if (!trace.empty()) env.push_back({"RZ_TRACE", trace});
    return run_rzport({"--game-dir", game.path(), "--no-intro"}, env, 90);
}

std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// The frame numbers of the trace's frame lines, each checked for its form.
std::vector<int> traced_frames(const std::string& out)
{
    static const std::regex frame_line(
        R"(t\d+\.\d\d f(\d+) cam -?\d+,-?\d+ scr -?\d+,-?\d+ spd \d+\.\d{3} dir -?\d+ thr \d+ vx -?\d+ vy -?\d+ )"
        R"(gnd \d+ gear \d+ stall \d+ crash \d+ eject \d+ fuel \d+ res \d+)");
    static const std::regex air_line(R"(    air -?\d+ \(-?\d+,-?\d+ dm -?\d+\) gnd .* tanker -?\d+,-?\d+ f-?\d+ hose -?\d+)");
    std::vector<int> frames;
    const std::vector<std::string> lines = lines_of(out);
    for (size_t i = 1; i < lines.size(); i += 2) {
        std::smatch m;
        EXPECT_TRUE(std::regex_match(lines[i], m, frame_line)) << lines[i];
        if (i + 1 < lines.size()) {
            EXPECT_TRUE(std::regex_match(lines[i + 1], air_line)) << lines[i + 1];
        }
        if (m.size() > 1) frames.push_back(std::stoi(m[1]));
    }
    return frames;
}

}  // namespace

TEST(MissionRun, TraceLinesAndTheFirstFramesOnTheRunway)
{
    TempDir game;
    write_mission_game(game);
    const ProcessResult r = fly(game, "1", k_into_the_mission, "15");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> lines = lines_of(r.out);
    ASSERT_GE(lines.size(), 5u);
    // The runway of columns 19..29, the view 224 pixels above the map's
    // bottom, the 40-column map and the synthetic plane's figures.
    EXPECT_EQ(lines[0], "base 304..464 yoff 224 W 40 stall 0.30 cruise 3.00 top 40 thrust 0.020 turn 2");
    // Frame 1 shows the set-up: the camera at 832, the aircraft 159 - 4
    // (undercarriage) - 224 from the view's top.
    EXPECT_NE(lines[1].find(" f1 cam 144,832 scr 160,-69 spd 0.000 dir 0 thr 0 vx 0 vy 0 gnd 1 gear 1 stall 0 crash 0 "
                            "eject 0 fuel 3000 res 0"),
              std::string::npos)
        << lines[1];
    // One frame later the aircraft is kept inside the screen's band at y 80,
    // the camera moved by -69 - 80; on the runway with the throttle shut,
    // nothing burns. The tanker has set out from the runway's end at 971 - 224.
    EXPECT_NE(lines[3].find(" f2 cam 144,683 scr 160,80 spd 0.000 dir 0 thr 0 vx 0 vy 0 gnd 1 gear 1 stall 0 "),
              std::string::npos)
        << lines[3];
    EXPECT_NE(lines[4].find(" lock -1 cv0 0,0 st 0 tanker 464,747 f0 hose 0"), std::string::npos) << lines[4];
    const std::vector<int> frames = traced_frames(r.out);
    ASSERT_GE(frames.size(), 10u);
    for (size_t i = 0; i < frames.size(); ++i) EXPECT_EQ(frames[i], int(i) + 1);
}

TEST(MissionRun, TracePeriodAndNoTrace)
{
    TempDir game;
    write_mission_game(game);
    ProcessResult r = fly(game, "10", k_into_the_mission, "20");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<int> frames = traced_frames(r.out);
    ASSERT_GE(frames.size(), 5u);
    for (size_t i = 0; i < frames.size(); ++i) EXPECT_EQ(frames[i], 10 * (int(i) + 1));

    // 0, absent, or negative (read again each frame, and still negative).
    for (const char* off : {"0", "", "-3"}) {
        r = fly(game, off, k_into_the_mission, "15");
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, "") << "RZ_TRACE=" << off;
    }
}

// Full throttle on the runway: the aircraft rolls, lifts off, flies left
// until the fuel runs out, then comes down and crashes; the seat fires, the
// pilot comes down, and the mission ends into the debriefing. The speed never
// leaves 0..6 and the camera stays within its limits.
TEST(MissionRun, TakeOffAndFlyUntilTheFuelIsGone)
{
    TempDir game;
    write_mission_game(game);
    const ProcessResult r = fly(game, "1", std::string(k_into_the_mission) + ",15.0:0B", "60");
    // The debriefing and the end screen follow, then the main menu waits
    // until the quit timer ends the run.
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    static const std::regex values(
        R"(f(\d+) cam (-?\d+),(-?\d+) scr (-?\d+),(-?\d+) spd (\d+\.\d+) dir -?\d+ thr (\d+) vx (-?\d+) vy -?\d+ )"
        R"(gnd (\d+) gear \d+ stall (\d+) crash (\d+) eject (\d+) fuel (\d+) res \d+)");
    struct Line {
        int cam_x, cam_y, vx, ground, stall, crashed, eject, fuel, throttle;
        double speed;
    };
    std::vector<Line> frames;
    for (const std::string& line : lines_of(r.out)) {
        std::smatch m;
        if (!std::regex_search(line, m, values)) continue;
        // A full tank again: the next flight, after the debriefing and the end screen.
        if (!frames.empty() && std::stoi(m[13]) > frames.back().fuel) break;
        frames.push_back({std::stoi(m[2]), std::stoi(m[3]), std::stoi(m[8]), std::stoi(m[9]), std::stoi(m[10]),
                          std::stoi(m[11]), std::stoi(m[12]), std::stoi(m[13]), std::stoi(m[7]), std::stod(m[6])});
    }
    ASSERT_GT(frames.size(), 100u);
    bool airborne = false, crashed = false, out_of_fuel = false, ejected = false, wrapped = false, stalled = false;
    for (size_t i = 0; i < frames.size(); ++i) {
        const Line& f = frames[i];
        EXPECT_GE(f.speed, 0.0);
        EXPECT_LE(f.speed, 6.0);
        EXPECT_GE(f.cam_y, -2000 - 16);
        EXPECT_LE(f.cam_y, 832 + 16);
        if (i > 0) {
            EXPECT_LE(f.fuel, frames[i - 1].fuel);
        }
        if (f.ground == 0 && !crashed) airborne = true;
        if (f.crashed == 1) crashed = true;
        if (f.fuel == 0) out_of_fuel = true;
        if (f.eject > 0) ejected = true;
        if (out_of_fuel) {
            EXPECT_EQ(f.throttle, 0) << "frame " << i + 1;   // a dead engine has no throttle
        }
        if (i == 0 || f.eject > 0 || frames[i - 1].eject > 0) continue;
        // Each line shows the frame before it finished: its camera was
        // taken round the 640-pixel strip into 1..640 and then moved by the
        // new horizontal velocity.
        const Line& p = frames[i - 1];
        int x = p.cam_x;
        while (x > 640) x -= 640;
        while (x <= 0) {
            x += 640;
            wrapped = true;
        }
        EXPECT_EQ(f.cam_x, x + f.vx) << "frame " << i + 1;
        // Airborne below 6 x 0.30 the stall deepens by one a frame to 4, then
        // by one for every 16 frames spent at its limit; above it the stall
        // eases by one a frame.
        if (f.ground == 0 && p.ground == 0 && !f.crashed && std::abs(f.speed - 1.8) > 0.01) {
            if (f.speed < 1.8) {
                if (p.stall < 4) {
                    EXPECT_EQ(f.stall, p.stall + 1) << "frame " << i + 1;
                } else {   // deeper only by one for every 16 frames at the limit, to 12
                    EXPECT_TRUE(f.stall == p.stall || f.stall == p.stall + 1) << "frame " << i + 1;
                    EXPECT_LE(f.stall, 12);
                }
                stalled = true;
            } else {
                EXPECT_EQ(f.stall, std::max(p.stall - 1, 0)) << "frame " << i + 1;
            }
        }
    }
    EXPECT_TRUE(wrapped);
    EXPECT_TRUE(stalled);
    EXPECT_TRUE(airborne);
    EXPECT_TRUE(out_of_fuel);
    EXPECT_TRUE(crashed);
    EXPECT_TRUE(ejected);
}

// The same seed and keys fly the same flight, line for line; another seed
// changes what the random numbers decide (here the wreck's slide and the
// ejection).
TEST(MissionRun, TheSameSeedAndKeysFlyTheSameFlight)
{
    TempDir game;
    write_mission_game(game);
    const std::string keys = std::string(k_into_the_mission) + ",15.0:0B,18.0:48p,18.5:48r,22.0:1D";
    const ProcessResult a = fly(game, "1", keys, "60", "3");
    const ProcessResult b = fly(game, "1", keys, "60", "3");
    const ProcessResult c = fly(game, "1", keys, "60", "4");
    ASSERT_GT(a.out.size(), 1000u);
    EXPECT_EQ(a.out, b.out);
    EXPECT_EQ(a.err, b.err);
    EXPECT_NE(a.out, c.out);
}

// Chaos flights: random key scripts over the flight, cockpit and weapon keys
// with random seeds. Every flight ends by the quit timer, never by a crash or
// a hang (the sanitizer build runs this too).
TEST(MissionRun, ChaosFlights)
{
    TempDir game;
    write_mission_game(game);
    const char* const keys[] = {"E048", "E050", "E04B", "E04D", "48", "50", "4B", "4D", "02", "06", "0B", "1D",
                                "2C",   "2D",   "16",   "12",   "1E", "19", "14", "30", "1F", "26", "3D", "33",
                                "34",   "39",   "01"};
    const int nkeys = int(sizeof keys / sizeof keys[0]);
    for (uint32_t seed = 1; seed <= 6; ++seed) {
        std::mt19937 rng(seed);
        std::string script = k_into_the_mission;
        double t = 13.5;
        for (int i = 0; i < 80; ++i) {
            t += 0.05 + double(rng() % 600) / 1000.0;
            const char* key = keys[rng() % nkeys];
            // Some keys are held for a while, some only tapped.
            if (rng() % 3 == 0) {
                const double hold = 0.1 + double(rng() % 2000) / 1000.0;
                char entry[64];
                std::snprintf(entry, sizeof entry, ",%.2f:%sp,%.2f:%sr", t, key, t + hold, key);
                script += entry;
            } else {
                char entry[32];
                std::snprintf(entry, sizeof entry, ",%.2f:%s", t, key);
                script += entry;
            }
        }
        const ProcessResult r = fly(game, "", script, "60", std::to_string(seed));
        EXPECT_EQ(r.status, 0) << "seed " << seed << "\n" << r.err;
    }
}

// Weapons in flight: after take-off the undercarriage comes up (U), the gun
// fires while Ctrl is held, and each press of Z and X releases the rack's
// bombs, a pair per press (the weapon keys fire the rack twice). The sounds
// are the gun's without barrels (effect 2 at 20000 - 1000 x (0 mod 10),
// volume 32) and the launch (effect 5, 6000, volume 40).
TEST(MissionRun, GunAndRacksInFlight)
{
    TempDir game;
    write_mission_game(game);
    const std::string keys = std::string(k_into_the_mission) + ",15.0:0B,17.5:16,18.0:1Dp,20.0:1Dr,21.0:2C,22.0:2D";
    const ProcessResult r = fly(game, "", keys, "24", "3", {{"RZ_SFX_TRACE", "1"}});
    ASSERT_EQ(r.status, 0) << r.err;
    int gun = 0, launches = 0;
    for (const std::string& line : lines_of(r.out)) {
        if (line == "sfx 2 freq 20000 vol 32") ++gun;
        if (line == "sfx 5 freq 6000 vol 40") ++launches;
    }
    // Two seconds of fire at a frame every third retrace are at most 47 frames.
    EXPECT_GE(gun, 20);
    EXPECT_LE(gun, 47);
    EXPECT_EQ(launches, 4);
}

namespace {

// The synthetic game with some words of every plane's flight data changed.
void write_mission_game_with(const TempDir& game, const std::vector<std::pair<size_t, uint16_t>>& words)
{
    write_mission_game(game);
    PlaneGame planes;
    for (size_t n = 0; n < planes.flight.size(); ++n) {
        planes.flight[n] = flying_plane_words(40 + int(n % 20));
        for (const auto& [word, value] : words) planes.flight[n][word] = value;
    }
    game.write("DATA/P2.D", flight_data_file(planes.flight));
}

}  // namespace

// The heading stays on the compass (0..63) in flights that bring it to the
// ends of its range: a stall whose nose drops toward straight down (flight
// word 118) after a climb facing left, and a take-off with a turn rate of 8
// (word 88) and the nose resting 3 up (word 113) under the take-off assist
// (fire held with the undercarriage down). Each was once a negative heading:
// the aircraft vanished, its speed jumped to 6.0 and it crashed.
TEST(MissionRun, TheHeadingStaysOnTheCompass)
{
    struct Case {
        const char* what;
        std::vector<std::pair<size_t, uint16_t>> words;
        std::string keys;
        int must_see_dir;   // a heading the flight passes through
    };
    const std::string takeoff = std::string(k_into_the_mission) + ",15.0:0B";
    const Case cases[] = {
        // Climb, then close the throttle (digit 1): the stall drops the nose
        // down through facing left (0) and on from 63.
        {"stalled nose", {{118, 1}}, takeoff + ",18.0:48p,19.0:48r,19.5:02", 63},
        {"take-off assist", {{88, 8}, {113, 3}}, std::string(k_into_the_mission) + ",14.0:1Dp,15.0:0B,25.0:1Dr", 0},
    };
    static const std::regex values(R"( spd (\d+\.\d+) dir (-?\d+) .* crash (\d+) )");
    for (const Case& c : cases) {
        TempDir game;
        write_mission_game_with(game, c.words);
        const ProcessResult r = fly(game, "1", c.keys, "30");
        ASSERT_EQ(r.status, 0) << c.what << "\n" << r.err;
        bool seen = false;
        int frames = 0;
        for (const std::string& line : lines_of(r.out)) {
            std::smatch m;
            if (!std::regex_search(line, m, values)) continue;
            ++frames;
            const int dir = std::stoi(m[2]);
            EXPECT_GE(dir, 0) << c.what << ": " << line;
            EXPECT_LE(dir, 63) << c.what << ": " << line;
            if (dir == c.must_see_dir) seen = true;
        }
        EXPECT_GT(frames, 100) << c.what;
        EXPECT_TRUE(seen) << c.what;
    }
}
