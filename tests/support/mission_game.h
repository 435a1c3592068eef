// SPDX-License-Identifier: GPL-2.0-or-later
// A whole synthetic game folder that runs from start through the menu, the
// story and briefing, plane selection and mission set-up into the mission:
// the menu game with the plane, map and mission files, missions for every
// game mode, and an executable whose image names all of them.
#pragma once

#include "le_writer.h"
#include "map_files.h"
#include "mission_files.h"
#include "plane_files.h"
#include "temp_dir.h"

// The executable: every text of the menu game, the plane screen, the map
// loaders and the mission set-up, and the small font's character order.
LeImageBuilder mission_game_exe();

// Flight data of a plane that flies: an aeroplane with racks, fuel and gun.
FlightWords flying_plane_words(int top_speed);

// The campaign (three missions, the first with a story), one training
// mission of each sequence and one aero-contest mission, all on the map of
// MapGame.
struct MissionGame {
    std::vector<MissionRecord> campaign;
    std::vector<MissionRecord> training;
    std::vector<MissionRecord> second_training;
    std::vector<MissionRecord> aero;
    StoryFile story;
    MissionGame();
};

void write_mission_game(const TempDir& game, const MissionGame& missions = MissionGame(),
                        const MapGame& map = MapGame());

// In-process: the image filled with the synthetic game's texts, the host
// started without a window on the virtual clock in fast-forward, the start-up
// data and fonts loaded and the first campaign mission set up on the runway
// (Enter through the story, the briefing and the hangar). False when the host
// does not start. End with stop_mission_in_process. A game_mode of 3 sets up
// the first heat of an aero contest of two players instead.
bool start_mission_in_process(const TempDir& game, int game_mode = 0);
void stop_mission_in_process();
