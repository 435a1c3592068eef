// SPDX-License-Identifier: GPL-2.0-or-later
// Whole games through rzport on the demo game folder: an aero contest of
// three players from the menu to its score table and back to the menu, and a
// campaign saved at a briefing, loaded in a new process and flown on from the
// same state, also from damaged and longer save files. The game prints a
// trace line for each debriefing and for the score table under RZ_TRACE.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "demo_game.h"
#include "demo_screens.h"
#include "key_scripts.h"
#include "mission_files.h"
#include "png_reader.h"
#include "process.h"
#include "temp_dir.h"

namespace {

const std::string k_closing = "Thank you for playing.\nSynthetic game folder of the rzport tests.\nLine three.\n"
                              "Line four.\nGoodbye.\n";

std::string at(double t, const std::string& key)
{
    char text[48];
    std::snprintf(text, sizeof text, "%g:%s", t, key.c_str());
    return text;
}

// After the score table, the menu of a new game: row 1, column 1 quits.
std::string quit_from_the_menu(double t)
{
    return at(t, "E050") + "," + at(t + 1, "E04D") + "," + at(t + 2, "1C");
}

ProcessResult play(const TempDir& game, const std::string& keys, int quit_after, const std::string& mission = "")
{
    EnvList env{{"RZ_VCLOCK", "1"},
                {"RZ_FAST", "1"},
                {"RZ_KEYS", keys},
                {"RZ_QUIT_AFTER", std::to_string(quit_after)},
                {"RZ_SEED", "3"},
                {"RZ_TRACE", "1"}};
    if (!mission.empty()) env.push_back({"RZ_MISSION", mission});
    return run_rzport({"--game-dir", game.path(), "--no-intro"}, env, 180);
}

// "debrief mode M mission N player P heat H lives L plane S result R score C: comment"
struct Debrief {
    int mode = -1, mission = -1, player = -1, heat = -1, lives = -1, plane = -1, result = -1, score = -1;
    std::string comment;
};

std::vector<std::string> lines_starting(const std::string& out, const std::string& prefix)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < out.size()) {
        size_t end = out.find('\n', start);
        if (end == std::string::npos) end = out.size();
        const std::string line = out.substr(start, end - start);
        if (line.rfind(prefix, 0) == 0) lines.push_back(line.substr(prefix.size()));
        start = end + 1;
    }
    return lines;
}

std::vector<Debrief> debriefs(const std::string& out)
{
    std::vector<Debrief> list;
    for (const std::string& line : lines_starting(out, "debrief ")) {
        Debrief d;
        int used = 0;
        if (std::sscanf(line.c_str(), "mode %d mission %d player %d heat %d lives %d plane %d result %d score %d:%n",
                        &d.mode, &d.mission, &d.player, &d.heat, &d.lives, &d.plane, &d.result, &d.score,
                        &used) == 8) {
            d.comment = line.substr(size_t(used));
            list.push_back(d);
        }
    }
    return list;
}

int32_t le32(const std::vector<uint8_t>& b, size_t at)
{
    return int32_t(uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24);
}

}  // namespace

// Three players, three heats (the demo's game data: heat counts 1, 2, 3, 5,
// and the options start at the third). Each flight ends at once: the pilot
// ejects while the aircraft stands on the runway, which loses the pilot
// (eject state 99) but not a life, since the aircraft never left the ground.
TEST(WholeGame, AnAeroContestOfThreePlayersEndsInItsScoreTable)
{
    TempDir game;
    write_demo_game(game);
    // Menu: row 1, Enter opens the aero options; there one row down, Enter
    // adds a player (2 -> 3), one row down, Enter starts the contest.
    std::string keys = "1.2:E050,1.8:1C," + menu_tap(3.5, "E050") + ",4.0:1C," + menu_tap(4.5, "E050") + ",5.0:1C";
    // Each flight: Enter leaves the briefing; in the hangar the second player
    // moves one cell right (the second plane on offer), Enter takes the
    // plane; E ejects; Enter ends the wait after the debriefing.
    const int players = 3, heats = 3;
    double t = 8;
    for (int k = 0; k < players * heats; ++k, t += 16) {
        keys += "," + at(t, "1C");
        if (k % players == 1) keys += "," + menu_tap(t + 3, "E04D");
        keys += "," + at(t + 6, "1C") + "," + at(t + 10, "12") + "," + at(t + 14, "1C");
    }
    // The score table, then the menu of a new game, which loads its fonts
    // again (the sanitizer build sees the old ones given back): row 1, column 1 quits.
    keys += "," + quit_from_the_menu(t + 2);
    const ProcessResult r = play(game, keys, int(t) + 30);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find(k_closing), std::string::npos) << "the contest did not end in the menu\n" << r.out;

    // The players take turns, one flight each per heat; a heat's players all
    // fly its mission. The first heat flies mission 0; every later heat
    // draws one not flown yet from the pool of missions 1..19.
    const std::vector<Debrief> flights = debriefs(r.out);
    ASSERT_EQ(flights.size(), size_t(players * heats)) << r.out;
    std::vector<int> heat_missions;
    for (size_t k = 0; k < flights.size(); ++k) {
        const Debrief& d = flights[k];
        SCOPED_TRACE("flight " + std::to_string(k));
        EXPECT_EQ(d.mode, 3);
        EXPECT_EQ(d.player, int(k % players) + 1);
        EXPECT_EQ(d.heat, int(k / players) + 1);
        EXPECT_EQ(d.plane, d.player == 2 ? 2 : 1);
        EXPECT_EQ(d.lives, 7);
        EXPECT_EQ(d.result, 0);
        if (k % players == 0)
            heat_missions.push_back(d.mission);
        else
            EXPECT_EQ(d.mission, heat_missions.back());
    }
    EXPECT_EQ(heat_missions[0], 0);
    for (size_t h = 1; h < heat_missions.size(); ++h) {
        EXPECT_GE(heat_missions[h], 1);
        EXPECT_LE(heat_missions[h], 19);
        for (size_t g = 1; g < h; ++g) EXPECT_NE(heat_missions[h], heat_missions[g]);
    }

    // The score table: one row per player, the score right-aligned over the
    // template ":       0". No flight was accomplished, so no debriefing
    // credited a mission value; nothing was shot, bombed or picked up in the
    // air; the new game started players 1 and 2 at 0 and player 3's score is
    // the image's 0 in a fresh process. All three rows read 0, and with a tie
    // the first player wins: a later one needs a strictly higher score.
    const std::vector<std::string> rows = lines_starting(r.out, "scores ");
    EXPECT_EQ(rows, (std::vector<std::string>{"PLAYER 1:       0", "PLAYER 2:       0", "PLAYER 3:       0"}));
    EXPECT_EQ(lines_starting(r.out, "winner "), std::vector<std::string>{"PLAYER 1 WINS"});
    // The table comes after the last flight's debriefing.
    EXPECT_GT(r.out.find("\nscores "), r.out.rfind("\ndebrief "));
}

// Two players, five heats (Enter on the options' first row raises the heat
// choice to the fourth, 5 heats). Every pilot takes off and ejects in the
// air: each loses the aircraft and a life, and each turn starts with the
// pilots refilled, so no player's losses cut another's heats short and the
// contest ends in its score table.
TEST(WholeGame, AnAeroContestWhosePilotsEjectInTheAirFliesEveryHeat)
{
    TempDir game;
    write_demo_game(game);
    std::string keys = "1.2:E050,1.8:1C,4.0:1C," + menu_tap(4.5, "E050") + "," + menu_tap(5.0, "E050") + ",5.5:1C";
    // Each flight: Enter leaves the briefing and the hangar; full throttle
    // (digit 0, the brake let go by Left) for the take-off run; E ejects at
    // full speed in the air; Enter ends the wait after the debriefing.
    const int players = 2, heats = 5;
    double t = 8;
    for (int k = 0; k < players * heats; ++k, t += 32) {
        keys += "," + at(t, "1C") + "," + at(t + 6, "1C") + "," + at(t + 7.84, "0B") + "," + at(t + 7.89, "4B") + "," +
                at(t + 7.94, "0B") + "," + at(t + 16, "12") + "," + at(t + 28, "1C");
    }
    keys += "," + quit_from_the_menu(t + 2);
    const ProcessResult r = play(game, keys, int(t) + 30);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const std::vector<Debrief> flights = debriefs(r.out);
    ASSERT_EQ(flights.size(), size_t(players * heats)) << r.out;
    for (size_t k = 0; k < flights.size(); ++k) {
        SCOPED_TRACE("flight " + std::to_string(k));
        EXPECT_EQ(flights[k].player, int(k % players) + 1);
        EXPECT_EQ(flights[k].heat, int(k / players) + 1);
        EXPECT_EQ(flights[k].lives, 6) << "one life lost in the air, out of the turn's 7";
    }
    EXPECT_EQ(lines_starting(r.out, "scores ").size(), size_t(players)) << r.out;
    EXPECT_EQ(lines_starting(r.out, "winner ").size(), 1u);
    EXPECT_NE(r.out.find(k_closing), std::string::npos) << "the contest did not end in the menu";
}

// The first campaign mission, won by taking off and landing again: the
// debriefing credits its value, (mission 0 + 1) x 1000 at difficulty 0.
TEST(WholeGame, AWonMissionCreditsItsValueToTheScore)
{
    TempDir game;
    write_demo_game(game);
    // Enter through the menu, the story, the briefing and the hangar; the
    // flight starts at 14.16.
    const ProcessResult r = play(game, "1.2:1C,5.0:1C,9.0:1C,13.0:1C," + demo_landing_keys(14.16) + ",50:1C", 60);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<Debrief> d = debriefs(r.out);
    ASSERT_EQ(d.size(), 1u) << r.out;
    EXPECT_EQ(d[0].result, 2);
    EXPECT_EQ(d[0].mission, 1) << "the next mission follows";
    EXPECT_EQ(d[0].score, (0 + 1) * 1000 * (0 + 1));
}

namespace {

// The demo game with stories before campaign missions 1 and 2: the game
// offers saving only at a briefing that follows a story screen.
void write_saving_game(const TempDir& game)
{
    write_demo_game(game);
    MissionGame missions = demo_missions();
    missions.campaign[1].story = missions.campaign[0].story;
    missions.campaign[2].story = missions.campaign[0].story;
    write_mission_file(game, 0, missions.campaign);
}

// From the story screen on: Enter leaves the story; at the briefing Enter
// goes down with the function key `save_key` (none: "") held, which saves to
// its slot; Enter takes the hangar's first plane; E ejects on the runway;
// Enter ends the wait after the debriefing.
std::string story_to_debrief(double t, const std::string& save_key)
{
    return at(t, "1C") + "," + at(t + 4, save_key.empty() ? "1C" : "1C+" + save_key) + "," + at(t + 8, "1C") + "," +
           at(t + 12, "12") + "," + at(t + 16, "1C");
}

// Row 2 of the menu, then the function key of the slot to load.
std::string load_slot(const std::string& fkey) { return "1.2:E050,1.6:E050,2.0:1C,2.6:" + fkey; }

// The first flight's frame lines without their times: the menus before a
// loaded game take longer than those before a new one.
std::vector<std::string> first_flight_frames(const std::string& out)
{
    std::vector<std::string> list;
    for (const std::string& line : lines_starting(out.substr(0, out.find("\ndebrief ")), "t"))
        list.push_back(line.substr(line.find(' ')));
    return list;
}

}  // namespace

// A new campaign started at mission 1 saves to slot 2 at its briefing and
// flies on; a second process loads slot 2 from the menu and flies the same
// mission from the same state: the same debriefing and the same flight,
// frame for frame, with the lives, mission and score of the save file.
TEST(WholeGame, ACampaignSavedAtABriefingGoesOnInANewProcess)
{
    TempDir game;
    write_saving_game(game);
    const ProcessResult saved = play(game, "1.2:1C," + story_to_debrief(5, "3C"), 30, "1");
    ASSERT_EQ(saved.status, 0) << saved.err;
    const std::vector<uint8_t> bytes = read_file(game / "SAVEGAM.SA2");
    ASSERT_EQ(bytes.size(), 311u);

    const ProcessResult loaded = play(game, load_slot("3C") + "," + story_to_debrief(6, ""), 32);
    ASSERT_EQ(loaded.status, 0) << loaded.err;
    EXPECT_EQ(loaded.err, "");
    EXPECT_EQ(read_file(game / "SAVEGAM.SA2"), bytes) << "no save without a function key";

    const std::vector<Debrief> before = debriefs(saved.out), after = debriefs(loaded.out);
    ASSERT_EQ(before.size(), 1u) << saved.out;
    ASSERT_EQ(after.size(), 1u) << loaded.out;
    const Debrief& d = after[0];
    EXPECT_EQ(d.mode, 0);
    EXPECT_EQ(d.mission, bytes[1]);
    EXPECT_EQ(d.mission, 1);
    EXPECT_EQ(d.lives, bytes[0]);
    EXPECT_EQ(d.score, le32(bytes, 23));
    EXPECT_EQ(d.plane, before[0].plane);
    EXPECT_EQ(d.result, before[0].result);
    EXPECT_EQ(d.comment, before[0].comment);
    const std::vector<std::string> flown = first_flight_frames(saved.out);
    ASSERT_FALSE(flown.empty());
    EXPECT_EQ(first_flight_frames(loaded.out), flown);
}

// A campaign mission whose record leaves no lives (word 0 = 2): the pilot
// ejects on the runway and is killed, the debriefing says the last life is
// gone, the game-over picture follows and the menu of a new game, with its
// seven lives, where the player quits.
TEST(WholeGame, TheLastLifeLostEndsTheGameInTheMenu)
{
    TempDir game;
    MissionGame missions = demo_missions();
    missions.campaign[0].words[0] = 2;
    write_demo_game(game, missions);
    const std::string keys = "1.2:1C,5.0:1C,9.0:1C,13.0:1C,15.0:12," + quit_from_the_menu(40);
    const ProcessResult r = play(game, keys, 60);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const std::vector<Debrief> d = debriefs(r.out);
    ASSERT_EQ(d.size(), 1u) << r.out;
    EXPECT_EQ(d[0].lives, 0);
    EXPECT_NE(d[0].comment.find(demo_comment_lines()[21]), std::string::npos)
        << "the line of the last life: " << d[0].comment;
    EXPECT_NE(r.out.find(k_closing), std::string::npos) << "no menu after the game-over picture\n" << r.out;
}

// F10 at a briefing asks for the slot that has no file name: nothing is
// saved, the briefing stays up with its save prompt on the top line, and F2
// then saves to slot 2.
TEST(WholeGame, F10AtABriefingIsRefusedOnTheScreen)
{
    TempDir game, snaps;
    write_saving_game(game);
    EnvList env{{"RZ_VCLOCK", "1"}, {"RZ_FAST", "1"}, {"RZ_KEYS", "1.2:1C,5:1C,9:1C+44,12:1C+3C"},
                {"RZ_QUIT_AFTER", "15"}, {"RZ_SEED", "3"}, {"RZ_MISSION", "1"},
                {"RZ_SNAPSHOT_DIR", snaps.path()}, {"RZ_SNAPSHOT_MS", "250"}};
    const ProcessResult r = run_rzport({"--game-dir", game.path(), "--no-intro"}, env, 60);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_FALSE(file_exists(game / "SAVEGAM.SA:"));
    EXPECT_TRUE(file_exists(game / "SAVEGAM.SA2"));
    // The briefing before F10 (8.5 s) and after it (10.5 s): the same but for
    // the top line.
    const RgbImage before = read_snapshot(snaps, 34), after = read_snapshot(snaps, 42);
    ASSERT_FALSE(before.pixels.empty());
    ASSERT_FALSE(after.pixels.empty());
    int top = 0, rest = 0;
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x)
            if (before.at(x, y) != after.at(x, y)) ++(y < 14 ? top : rest);
    EXPECT_GT(top, 20) << "the prompt on the top line";
    EXPECT_EQ(rest, 0);
}

// Save files from elsewhere load without stopping the menu: a damaged one
// cut after two bytes gives its lives and mission and keeps the new game's
// values for the rest; one of a newer program, longer than the record, gives
// the whole record and its tail is not read. Each then saves again at the
// briefing: the new save holds what was loaded.
TEST(WholeGame, DamagedAndLongerSavesLoadFromTheMenu)
{
    TempDir game;
    write_saving_game(game);
    // A new campaign's values at mission 2, saved at its briefing to slot 5.
    ASSERT_EQ(play(game, "1.2:1C," + story_to_debrief(5, "3F"), 30, "2").status, 0);
    const std::vector<uint8_t> new_game = read_file(game / "SAVEGAM.SA5");
    ASSERT_EQ(new_game.size(), 311u);

    // A campaign far from new: 3 lives at mission 2, 9 kills, the upgrades,
    // bonus thresholds, a score of 4242, worn planes and weapon stocks.
    std::vector<uint8_t> record = {3, 2, 9, 1, 2, 3, 1, 4, 5, 6, 7};
    for (int32_t word : {300000, 15000, 13000, 4242})
        for (int b = 0; b < 4; ++b) record.push_back(uint8_t(uint32_t(word) >> (8 * b)));
    for (int k = 0; k < 71; ++k) {
        const int wear = k == 0 ? 2 : (k == 2 ? 9999 : 10 + k);   // plane 1 under its limit of 5; plane 3 the home plane
        record.push_back(uint8_t(wear));
        record.push_back(uint8_t(wear >> 8));
    }
    for (int k = 0; k < 71; ++k) {
        record.push_back(uint8_t(100 + k));
        record.push_back(0);
    }
    ASSERT_EQ(record.size(), 311u);

    std::vector<uint8_t> longer = record;
    longer.resize(340, 0xAB);
    std::vector<uint8_t> longer_saved = record;
    longer_saved[6] = 0;   // the menu clears the ejection seat after loading; each mission below 31 fits it again
    std::vector<uint8_t> short_saved = new_game;
    short_saved[0] = 4;

    struct Case {
        const char* name;
        std::vector<uint8_t> file;
        std::vector<uint8_t> saved_again;
        int lives, score;
    };
    const Case cases[] = {
        {"damaged, two bytes", {4, 2}, short_saved, 4, 0},
        {"newer, 340 bytes", longer, longer_saved, 3, 4242},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game.write("SAVEGAM.SA4", c.file);
        const ProcessResult r = play(game, load_slot("3E") + "," + story_to_debrief(6, "3F"), 32);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(read_file(game / "SAVEGAM.SA5"), c.saved_again);
        const std::vector<Debrief> d = debriefs(r.out);
        ASSERT_EQ(d.size(), 1u) << r.out;
        EXPECT_EQ(d[0].mode, 0);
        EXPECT_EQ(d[0].mission, 2);
        EXPECT_EQ(d[0].lives, c.lives);
        EXPECT_EQ(d[0].score, c.score);
    }
}
