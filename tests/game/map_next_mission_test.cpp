// SPDX-License-Identifier: GPL-2.0-or-later
// What one mission leaves in the map for the next: an emplacement's cell that
// was still lifted out of the map when the mission ended. The demo folder's
// missions are set up and flown in process through the real set-up and frame.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "demo_game.h"
#include "dseg_fields.h"
#include "frame.h"
#include "game_flow.h"
#include "host.h"
#include "host_input.h"
#include "level.h"
#include "mission_game.h"
#include "temp_dir.h"

namespace {

constexpr int k_surface_row = 49;   // the demo map's emplacements stand in this row
constexpr int k_flak_tile = 5;
constexpr int k_sam_tile = 6;
constexpr int k_sky_tile = 1;
constexpr int k_carrier_mission = 3;   // of the training sequence, on the sea map

void keys_from_now(const std::string& entries)
{
    static std::string script;   // the input keeps a pointer into it
    script = entries;
    host_input_reset(script.c_str());
}

std::string key_at(double t, const char* code)
{
    char entry[32];
    std::snprintf(entry, sizeof entry, "%.2f:%s", t, code);
    return entry;
}

// What the game's main routine sets that these flights rely on: three
// retraces a frame and the key bindings of RZ.CFG.
void as_the_main_routine(const TempDir& game)
{
    df::extra_retrace_waits = 2;
    FILE* cfg = std::fopen((game / "RZ.CFG").c_str(), "rb");
    ASSERT_NE(cfg, nullptr);
    EXPECT_GT(std::fread(df::config_image.ptr(), 1, df::config_image.width, cfg), 0u);
    std::fclose(cfg);
}

// What the outer loop sets after each set-up: nothing flown yet, the pilot
// aboard with a seat to eject.
void after_set_up()
{
    df::has_flown = 0;
    df::pilot_ejected = 0;
    df::ejection_seat = 1;
    df::engine_restart = 1;
}

// Frames until `done` holds or the mission ends; false when it did not hold.
bool fly_until(const std::function<bool()>& done, int limit = 4000)
{
    for (int n = 0; n < limit; ++n) {
        if (done()) return true;
        if (!Mission_Frame()) return done();
    }
    return false;
}

void fly_to_the_end()
{
    for (int n = 0; n < 4000 && Mission_Frame(); ++n) {
    }
}

// The column whose trigger the next frame evaluates: the frame takes it from
// the camera before it moves the aircraft.
int next_trigger_column() { return (df::camera_x + df::scroll_x + df::player_screen_x) / 16 % (df::map_width - 1); }

// The landing flight from the home runway comes round the map and passes the
// flak battery (column 70) on its glide, a column a frame. The eject key goes
// down in the retrace wait of the frame that brings the battery into play;
// the seat fires after that frame's map triggers, and the next frames leave
// the triggers alone while the pilot is out.
void eject_over_the_flak()
{
    keys_from_now(demo_landing_keys(host_script_seconds()));
    ASSERT_TRUE(fly_until([] { return next_trigger_column() == DEMO_FLAK_COLUMN; }));
    keys_from_now(key_at(host_script_seconds() + 0.01, "12"));
    ASSERT_TRUE(fly_until([] { return df::eject_state > 0; }));
    EXPECT_EQ(df::flak_col, DEMO_FLAK_COLUMN);
    fly_to_the_end();
}

// The start column of the home runway carries a trigger that names the SAM
// site 51 columns on: it comes into play as the aircraft stands there, and the
// mission, which asks for nothing, is accomplished.
MissionGame missions_without_objectives()
{
    MissionGame m = demo_missions();
    m.campaign[0].words[0] = 0;
    return m;
}

constexpr int k_start_column = 49;   // (base_right_x - 160) / 16: where the aircraft stands at the start

MapGame map_with_the_sam_in_view_of_the_base()
{
    MapGame map = demo_map();
    map.mp2[size_t(k_start_column)] = uint8_t(160 + DEMO_SAM_COLUMN - k_start_column);
    return map;
}

void accomplish_with_the_sam_in_play()
{
    ASSERT_TRUE(fly_until([] { return df::sam_col == DEMO_SAM_COLUMN; }, 10));
    fly_to_the_end();
    EXPECT_EQ(df::mission_result, 2);
}

// The next mission as the outer loop sets it up: a new one is briefed (the
// briefing left with Enter), a lost one flown again at once.
void set_up(int game_mode, int mission)
{
    const bool briefed = mission != df::briefed_mission || game_mode != df::game_mode;
    df::game_mode = game_mode;
    df::mission_number = mission;
    keys_from_now(briefed ? key_at(host_script_seconds() + 1.0, "1C") : "");
    Mission_Setup();
    after_set_up();
}

void fly_frames(int n)
{
    for (int k = 0; k < n; ++k) ASSERT_TRUE(Mission_Frame());
}

}  // namespace

TEST(MapNextMission, ALiftedCellStaysWithItsMap)
{
    struct Case {
        const char* name;
        bool sam_by_the_base;
        void (*lift)();
        int col, tile;   // the lifted cell
        bool carrier_next;
    };
    const Case cases[] = {
        {"eject over the flak, then the carrier", false, eject_over_the_flak, DEMO_FLAK_COLUMN, k_flak_tile, true},
        {"accomplished with the SAM in play, then the carrier", true, accomplish_with_the_sam_in_play,
         DEMO_SAM_COLUMN, k_sam_tile, true},
        {"eject over the flak, then the same map again", false, eject_over_the_flak, DEMO_FLAK_COLUMN, k_flak_tile,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir game;
        if (c.sam_by_the_base) {
            write_demo_game(game, missions_without_objectives());
            write_map_files(game, map_with_the_sam_in_view_of_the_base());
        } else {
            write_demo_game(game);
        }
        ASSERT_TRUE(start_mission_in_process(game));
        as_the_main_routine(game);
        after_set_up();
        c.lift();
        // The mission ended with the emplacement's cell still out of the map.
        EXPECT_EQ(Map_GetTile(c.col, k_surface_row), df::blank_tile);

        if (c.carrier_next) {
            set_up(1, k_carrier_mission);
            fly_frames(5);
            EXPECT_EQ(std::string(df::map_name), "sea");
            EXPECT_EQ(Map_GetTile(c.col, k_surface_row), k_sky_tile) << "the sea map keeps its own cell";
            EXPECT_EQ(df::flak_restore_col, 0);
            EXPECT_EQ(df::sam_restore_col, 0);
            EXPECT_EQ(df::gun_restore_col, 0);
        } else {
            set_up(0, df::mission_number);   // flown again, without a briefing
            fly_frames(5);
            EXPECT_EQ(std::string(df::map_name), "coast");
            EXPECT_EQ(Map_GetTile(c.col, k_surface_row), c.tile) << "the battery's tile is back";
        }
        stop_mission_in_process();
    }
}

// The mission's event sound plays once in a briefed mission: the briefing
// clears its flag (in the 16 bytes it clears at 65932), a mission flown again
// without a briefing does not.
TEST(MapNextMission, TheEventSoundComesOnceABriefing)
{
    TempDir game;
    write_mission_game(game);
    ASSERT_TRUE(start_mission_in_process(game));
    as_the_main_routine(game);
    after_set_up();
    fly_frames(2);   // mission 0 plays it at once
    EXPECT_EQ(df::event_sfx_done, 1);
    set_up(0, 0);
    EXPECT_EQ(df::event_sfx_done, 1);
    set_up(0, 1);
    EXPECT_EQ(df::event_sfx_done, 0);
    stop_mission_in_process();
}
