// SPDX-License-Identifier: GPL-2.0-or-later
// The outer loop's rules around one flight, called in process on the
// synthetic game's first campaign mission set up on the runway: the state of
// a new attempt (base radar, ground crew, music draws, lives and seat by
// mode), the bookkeeping after the flight (loss of the aircraft, wear,
// withdrawal, the spent bonuses) and what follows a sequence of missions
// (wear on success, the finishes of each mode, the game-over paths, the
// turns and heats of an aero contest).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dseg_fields.h"
#include "enemies.h"
#include "game_flow.h"
#include "level.h"
#include "mission_game.h"
#include "platform.h"
#include "temp_dir.h"
#include "video.h"

namespace {

class OuterLoop : public ::testing::Test {
protected:
    void SetUp() override
    {
        write_mission_game(game);
        ASSERT_TRUE(start_mission_in_process(game));
        df::cd_music_on = 0;
    }
    void TearDown() override { stop_mission_in_process(); }
    TempDir game;
};

// --- after the flight -----------------------------------------------------------

TEST_F(OuterLoop, LossOfTheAircraftWearAndWithdrawal)
{
    struct Case {
        const char* what;
        int mode, ground, abduction, difficulty, chosen;
        int plane, wear, limit, home;
        int lives, wear_after, selected, flow;
    };
    // Plane 2 starts with wear 1 unless said; 5 lives before the flight.
    const Case cases[] = {
        {"lost in the air", 0, 0, 0, 0, 1, 2, 1, 10, 5, 4, 4, 2, 1},
        {"difficulty above 0 costs no life", 0, 0, 0, 1, 1, 2, 1, 10, 5, 5, 4, 2, 1},
        {"worn past the limit: withdrawn", 0, 0, 0, 0, 1, 2, 8, 10, 5, 4, 11, 0, 1},
        {"worn to the limit exactly: withdrawn", 0, 0, 0, 0, 1, 2, 7, 10, 5, 4, 10, 0, 1},
        {"one short of the limit", 0, 0, 0, 0, 1, 2, 6, 10, 5, 4, 9, 2, 1},
        {"the home plane is never withdrawn", 0, 0, 0, 0, 1, 2, 8, 10, 1, 4, 11, 2, 1},
        {"a limit of 200 never wears", 0, 0, 0, 0, 1, 2, 1, 200, 5, 4, 1, 2, 1},
        {"a limit of 199 wears", 0, 0, 0, 0, 1, 2, 1, 199, 5, 4, 4, 2, 1},
        {"training loses a life, no wear", 1, 0, 0, 0, 1, 2, 8, 10, 5, 4, 8, 2, 1},
        {"aero contest loses a life, no wear", 3, 0, 0, 0, 1, 2, 8, 10, 5, 4, 8, 2, 1},
        {"on the ground: nothing lost", 0, 1, 0, 0, 1, 2, 8, 10, 5, 5, 8, 2, 1},
        {"abducted: nothing lost", 0, 0, 64, 0, 1, 2, 8, 10, 5, 5, 8, 2, 1},
        {"abduction below 64 is a loss", 0, 0, 63, 0, 1, 2, 1, 10, 5, 4, 4, 2, 1},
        {"no plane chosen: the loop goes on", 0, 1, 0, 0, 0, 2, 1, 10, 5, 5, 1, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        df::game_mode = c.mode;
        df::ground_state = c.ground;
        df::abduction = c.abduction;
        df::difficulty = c.difficulty;
        df::plane_chosen = c.chosen;
        df::flow_state = 0;
        df::lives = 5;
        df::selected_plane = c.plane;
        df::plane_wear[c.plane] = c.wear;
        df::plane_wear_limit[c.plane] = c.limit;
        df::home_plane = c.home;
        df::night_request = 5;
        df::photo_column = 5;
        df::photo_count = 5;
        df::carry_over_missions = 3;
        Game_AfterFlight();
        EXPECT_EQ(df::lives, c.lives);
        EXPECT_EQ(df::plane_wear[c.plane], c.wear_after);
        EXPECT_EQ(df::selected_plane, c.selected);
        EXPECT_EQ(df::flow_state, c.flow);
        const bool lost = c.ground == 0 && c.abduction < 64;
        EXPECT_EQ(df::night_request, lost ? 0 : 5);
        EXPECT_EQ(df::photo_column, lost ? 0 : 5);
        EXPECT_EQ(df::photo_count, lost ? 0 : 5);
    }
}

TEST_F(OuterLoop, BonusesLastWhileTheirCounterRunsAndTheValueWaitsForTheDebriefing)
{
    for (const int counter : {0, 1, 2}) {
        SCOPED_TRACE(counter);
        df::ground_state = 1;
        df::carry_over_missions = counter;
        df::thermal_calls = 4;
        df::extinguishers = 4;
        df::extra_tanks = 4;
        df::save_byte_67344 = 4;
        df::gun_power = 4;
        df::gun_accuracy_bonus = 4;
        df::armour_upgrade = 4;
        df::mission_value = 3000;
        const bool spent = Game_AfterFlight();
        EXPECT_EQ(spent, counter == 0);
        EXPECT_EQ(df::carry_over_missions, counter == 0 ? 0 : counter - 1);
        const int kept = counter == 0 ? 0 : 4;
        for (const int v : {int(df::thermal_calls), int(df::extinguishers), int(df::extra_tanks),
                            int(df::save_byte_67344), int(df::gun_power), int(df::gun_accuracy_bonus),
                            int(df::armour_upgrade)})
            EXPECT_EQ(v, kept);
        EXPECT_EQ(df::mission_value, 3000) << "credited by the debriefing first";
    }
}

// --- what follows a sequence of missions ------------------------------------------

struct Sequence {
    const char* what;
    int mode, mission, result, lives, final_mission;
    int mission_after, lives_after;
    bool end_screen;   // the end screen rather than the next mission at once
    int eject = 0;     // 99: the pilot was killed, and the mission is flown again
};

void run_sequence(const Sequence& s)
{
    df::game_mode = s.mode;
    df::mission_number = s.mission;
    df::mission_result = s.result;
    df::lives = s.lives;
    df::final_mission = s.final_mission;
    df::heat_choice = 0;
    df::heat_counts[0] = 3;
    df::heats_played = 0;
    df::eject_state = s.eject;
    df::ground_state = 1;
    df::abduction = 0;
    df::flow_state = 0;
    df::spin_counter = 77;
    df::night_mission = 0;
    const int page = df::draw_page_base;
    Game_EndSequence(false);
    EXPECT_EQ(df::mission_number, s.mission_after);
    EXPECT_EQ(df::lives, s.lives_after);
    EXPECT_NE(int(df::draw_page_base), page) << "the debriefing ran";
    // The end screen clears the idle counter; otherwise the next mission follows.
    EXPECT_EQ(df::spin_counter == 0, s.end_screen);
    if (!s.end_screen) {
        EXPECT_EQ(df::flow_state, 2);
    }
}

TEST_F(OuterLoop, FinishesAndGameOverByMode)
{
    const Sequence cases[] = {
        {"campaign won", 0, 3, 2, 5, 0, 4, 5, false},
        {"campaign ended on the ground: to the menu", 0, 3, 0, 5, 0, 3, 5, true},
        {"campaign pilot killed, lives left: flown again", 0, 3, 0, 5, 0, 3, 5, false, 99},
        {"campaign won at 149: finished", 0, 149, 2, 5, 0, 150, -10, true},
        {"campaign won at 148", 0, 148, 2, 5, 0, 149, 5, false},
        {"campaign above 149 finishes unwon", 0, 150, 0, 5, 0, 150, -10, true},
        {"the last mission won", 0, 3, 2, 5, 1, 4, -10, true},
        {"the last mission lost", 0, 3, 0, 5, 1, 3, 5, false, 99},
        {"training won at 9: finished at 10", 1, 9, 2, 7, 0, 10, -10, true},
        {"training won at 8", 1, 8, 2, 7, 0, 9, 7, false},
        {"second training won at 9", 2, 9, 2, 7, 0, 10, -10, true},
        {"training above 149", 1, 150, 0, 7, 0, 150, -10, true},
        {"second training above 149", 2, 150, 0, 7, 0, 150, -10, true},
        {"self-destruct: no credit, the end screen", 0, 3, 2, -8, 0, 3, -8, true},
        {"self-destruct after a loss", 0, 3, 0, -9, 0, 3, -9, true},
        {"no lives left", 0, 3, 0, 0, 0, 3, 0, true},
        {"the last life", 0, 3, 0, 1, 0, 3, 1, false, 99},
        {"no lives left, pilot killed", 0, 3, 0, 0, 0, 3, 0, true, 99},
    };
    for (const Sequence& s : cases) {
        SCOPED_TRACE(s.what);
        run_sequence(s);
    }
}

// Mission 2 won at difficulty 1 with a crate landed 500 short of its zone:
// (3000 - 500) x 2 credited; the value is cleared afterwards only when the
// bonuses were spent.
TEST_F(OuterLoop, TheDebriefingCreditsTheValueLeftAfterPenalties)
{
    for (const bool spent : {true, false}) {
        SCOPED_TRACE(spent);
        df::player_scores[0] = 100;
        df::current_player = 0;
        df::difficulty = 1;
        df::mission_value = 3000 - 500;
        df::game_mode = 0;
        df::mission_number = 2;
        df::mission_result = 2;
        df::lives = 5;
        df::final_mission = 0;
        df::ground_state = 1;
        df::night_mission = 0;
        Game_EndSequence(spent);
        EXPECT_EQ(df::player_scores[0], 100 + (3000 - 500) * (1 + 1));
        EXPECT_EQ(df::mission_value, spent ? 0 : 2500);
    }
}

TEST_F(OuterLoop, AnAccomplishedMissionWearsTheFlownPlanes)
{
    for (int n = 1; n <= 60; ++n) {
        df::plane_wear[n] = 2;
        df::plane_wear_limit[n] = 10;
        df::plane_flown[n] = 0;
    }
    df::plane_flown[1] = 1;
    df::plane_flown[3] = 1;
    df::plane_flown[60] = 1;
    df::plane_flown[4] = 1;
    df::plane_wear_limit[4] = 200;   // never wears
    df::plane_flown[5] = 2;          // only 1 means flown
    df::plane_wear[7] = 10;          // the selected plane, worn out already
    df::selected_plane = 7;
    run_sequence({"campaign won", 0, 3, 2, 5, 0, 4, 5, false});
    for (int n = 1; n <= 60; ++n) EXPECT_EQ(df::plane_wear[n], n == 1 || n == 3 || n == 60 ? 3 : (n == 7 ? 10 : 2)) << n;
    EXPECT_EQ(df::selected_plane, 0);

    // Training wears nothing, but a worn-out selected plane is given back there too.
    df::plane_wear[1] = 2;
    df::selected_plane = 7;
    run_sequence({"training won", 1, 3, 2, 7, 0, 4, 7, false});
    EXPECT_EQ(df::plane_wear[1], 2);
    EXPECT_EQ(df::selected_plane, 0);
    df::selected_plane = 1;
    run_sequence({"training won, the plane fine", 1, 3, 2, 7, 0, 4, 7, false});
    EXPECT_EQ(df::selected_plane, 1);
}

TEST_F(OuterLoop, AeroContestTurnsAndHeats)
{
    struct Case {
        const char* what;
        int players, player, heats_played, lives;
        int player_after, heats_after, lives_after;
        bool end_screen;
    };
    // Heat count 3.
    const Case cases[] = {
        {"the turn passes on", 3, 0, 0, 4, 1, 0, 7, false},
        {"one life: kept as it is", 3, 1, 0, 1, 2, 0, 1, false},
        {"the last player completes a heat", 3, 2, 0, 6, 0, 1, 7, false},
        {"the last heat ends the contest", 3, 2, 2, 6, 0, 3, -10, true},
        {"one player: every flight a heat", 1, 0, 1, 7, 0, 2, 7, false},
        {"no lives: game over", 2, 0, 0, 0, 1, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        df::game_mode = 3;
        df::player_count = c.players;
        df::current_player = c.player;
        df::heats_played = c.heats_played;
        df::heat_choice = 1;
        df::heat_counts[1] = 3;
        df::lives = c.lives;
        df::mission_number = 4;
        df::mission_pool = (1u << 4) | (1u << 9) | (1u << 17);
        df::mission_result = 0;
        df::eject_state = 0;
        df::ground_state = 1;
        df::abduction = 0;
        df::briefed_mission = 4;
        df::spin_counter = 77;
        df::night_mission = 0;
        Game_EndSequence(false);
        EXPECT_EQ(df::current_player, c.player_after);
        EXPECT_EQ(df::heats_played, c.heats_after);
        EXPECT_EQ(df::lives, c.lives_after);
        EXPECT_EQ(df::briefed_mission, c.lives >= -7 ? -1 : 4);
        EXPECT_EQ(df::spin_counter == 0, c.end_screen);
        EXPECT_GE(df::aero_start_x, df::base_left_x - 500);
        EXPECT_LE(df::aero_start_x, df::base_left_x + 700);
        if (c.heats_after > c.heats_played) {
            // The heat's mission leaves the pool; it was still in it.
            const uint32_t before = (1u << 4) | (1u << 9) | (1u << 17);
            EXPECT_NE(before & (1u << df::mission_number), 0u);
            EXPECT_EQ(uint32_t(df::mission_pool), before & ~(1u << df::mission_number));
        } else {
            EXPECT_EQ(df::mission_number, 4);
            EXPECT_EQ(uint32_t(df::mission_pool), (1u << 4) | (1u << 9) | (1u << 17));
        }
    }
}

// A heat whose mission was flown already draws others until one is still in the pool.
TEST_F(OuterLoop, ACompletedHeatDrawsAMissionStillInThePool)
{
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        df::game_mode = 3;
        df::player_count = 1;
        df::current_player = 0;
        df::heats_played = 0;
        df::heat_choice = 0;
        df::heat_counts[0] = 5;
        df::lives = 7;
        df::mission_number = 0;   // flown
        df::mission_pool = (1u << 6) | (1u << 13);
        df::mission_result = 0;
        df::ground_state = 1;
        df::abduction = 0;
        df::night_mission = 0;
        srand_rz(seed);
        Game_EndSequence(false);
        EXPECT_TRUE(df::mission_number == 6 || df::mission_number == 13) << seed << ": " << df::mission_number;
        EXPECT_EQ(uint32_t(df::mission_pool), (1u << 6) + (1u << 13) - (1u << df::mission_number));
    }
}

// --- a new attempt ------------------------------------------------------------------

TEST_F(OuterLoop, LivesAndSeatByMode)
{
    struct Case {
        const char* what;
        int mode, mission, refills;
        int lives, seat;
    };
    // 3 lives and no seat before.
    const Case cases[] = {
        {"campaign early: the seat", 0, 30, 0, 3, 1},
        {"campaign from 31: no seat", 0, 31, 0, 3, 0},
        {"training: refilled, the seat", 1, 40, 0, 7, 1},
        {"second training with refills", 2, 40, 1, 7, 1},
        {"second training without", 2, 40, 0, 3, 0},
        {"aero contest", 3, 40, 0, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        df::game_mode = c.mode;
        df::mission_number = c.mission;
        df::refills_left = c.refills;
        df::lives = 3;
        df::ejection_seat = 0;
        df::mission_target_vehicles = 0;
        df::aero_word_65520 = 0;
        df::plane_message_request = 0;
        Game_PrepareFlight();
        EXPECT_EQ(df::lives, c.lives);
        EXPECT_EQ(df::ejection_seat, c.seat);
        EXPECT_EQ(df::aero_word_65520, c.mode == 3 ? 3200 : 0);
        EXPECT_EQ(df::plane_message_request, c.mode == 3 ? 1 : 0);
    }
}

// The radar dish of the home base: the first tile of attribute 0x8C among the
// eleven columns from the base's right end leftwards, in each the five rows
// from the ground row upwards.
TEST_F(OuterLoop, TheBaseRadarSearch)
{
    constexpr int k_dish = 250;
    for (int t = 0; t < 256; ++t)
        if (g_MapVal[t] == ATTR_BASE_RADAR) g_MapVal[t] = 0;
    g_MapVal[k_dish] = ATTR_BASE_RADAR;
    const int right = df::base_right_x / 16;
    const int ground = 63 - df::view_y_offset / 16;
    struct Place {
        int dc, k;
    };
    struct Case {
        const char* what;
        std::vector<Place> dishes;
        bool found;
        Place at;
    };
    const Case cases[] = {
        {"none", {}, false, {0, 0}},
        {"at the right end on the ground row", {{0, 0}}, true, {0, 0}},
        {"ten columns left, four rows up", {{-10, -4}}, true, {-10, -4}},
        {"eleven columns left: not searched", {{-11, 0}}, false, {0, 0}},
        {"five rows up: not searched", {{0, -5}}, false, {0, 0}},
        {"below the ground row: not searched", {{0, 1}}, false, {0, 0}},
        {"right of the base: not searched", {{1, 0}}, false, {0, 0}},
        {"the rightmost column first", {{-5, 0}, {-2, -3}}, true, {-2, -3}},
        {"in a column the lowest row first", {{-3, -3}, {-3, -1}}, true, {-3, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::pair<Place, int>> saved;
        for (const Place& p : c.dishes) {
            saved.push_back({p, Map_GetTile(right + p.dc, ground + p.k)});
            Map_SetTile(right + p.dc, ground + p.k, k_dish);
        }
        df::radar_site_x = 999;   // the last mission's dish
        df::radar_site_y = 0;
        df::radar_site_step = 0;
        df::radar_site_sprite = 0;
        df::mission_target_vehicles = 0;
        Game_PrepareFlight();
        if (c.found) {
            EXPECT_EQ(df::radar_site_x, (right + c.at.dc - 1) * 16);
            EXPECT_EQ(df::radar_site_y, c.at.k * 16 - df::view_y_offset + 1007);
            EXPECT_EQ(df::radar_site_step, 1);
            EXPECT_EQ(df::radar_site_sprite, 482);
        } else {
            EXPECT_EQ(df::radar_site_x, 0);
            EXPECT_EQ(df::radar_site_step, 0);
        }
        for (auto it = saved.rbegin(); it != saved.rend(); ++it)
            Map_SetTile(right + it->first.dc, ground + it->first.k, it->second);
    }
}

// The draws of a new attempt after the target vehicles, replayed: the crew's
// goal, each crew member's place and walking direction, then the music,
// drawn again while it would be one of the tracks 7 to 13. Returns how many
// music draws it took.
int replay_crew_and_music()
{
    const int left = df::base_left_x, span = df::base_right_x - df::base_left_x - 128;
    EXPECT_EQ(df::crew_goal_x, left + 16 + Rand(span));
    for (int n = 0; n < 4; ++n) {
        EXPECT_EQ(df::crew_x[n], left + 16 + Rand(span)) << n;
        EXPECT_EQ(df::crew_y[n], 991 - df::view_y_offset) << n;
        const bool right = Rand(1) == 1;
        EXPECT_EQ(df::crew_sprite[n], right ? 466 : 464) << n;
        EXPECT_EQ(df::crew_dx[n], right ? 1 : -1) << n;
    }
    int draws = 0, r;
    do {
        r = Rand(13);
        ++draws;
    } while (r >= 5 && r <= 11);
    return draws;
}

TEST_F(OuterLoop, GroundCrewAndMusicDraws)
{
    int redrawn = 0;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        df::mission_target_vehicles = 0;
        df::game_mode = 0;
        srand_rz(seed);
        Game_PrepareFlight();
        const uint32_t after = df::rand_seed;
        srand_rz(seed);
        if (replay_crew_and_music() > 1) ++redrawn;
        EXPECT_EQ(uint32_t(df::rand_seed), after) << "the same draws";
        EXPECT_EQ(df::runway_light_x, df::base_left_x + 8);
    }
    EXPECT_GT(redrawn, 0) << "no seed drew a track of the screens";
}

// Target vehicles are spawned in the campaign only, until six exist or after
// ten calls. On a map whose every tile is a carrier deck no spawn counts, so
// all ten calls are made; their draws come before the crew's.
TEST_F(OuterLoop, TargetVehicleSpawnsStopAfterTenCalls)
{
    for (int t = 0; t < 256; ++t) g_MapVal[t] = ATTR_CARRIER_DECK;
    struct Case {
        const char* what;
        int mode, calls;
    };
    const Case cases[] = {{"campaign", 0, 10}, {"training", 1, 0}, {"second training", 2, 0}, {"aero contest", 3, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        df::game_mode = c.mode;
        df::mission_target_vehicles = 1;
        srand_rz(5);
        Game_PrepareFlight();
        const uint32_t after = df::rand_seed;
        EXPECT_EQ(df::target_vehicle_count, 0);

        srand_rz(5);
        df::mission_target_vehicles = 1;
        for (int k = 0; k < c.calls; ++k) TargetVehicle_Spawn();
        df::target_vehicle_count = 0;
        replay_crew_and_music();
        EXPECT_EQ(uint32_t(df::rand_seed), after);
    }
}

// On the synthetic map's ground spawns count: six vehicles, then no more calls.
TEST_F(OuterLoop, SixTargetVehiclesEndTheSpawning)
{
    df::game_mode = 0;
    df::mission_target_vehicles = 1;
    Game_PrepareFlight();
    EXPECT_EQ(df::target_vehicle_count, 6);
}

}  // namespace
