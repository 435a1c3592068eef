// SPDX-License-Identifier: GPL-2.0-or-later
#include "mission_scene.h"

#include <cstring>
#include <string>

#include "dseg_fields.h"
#include "frame.h"
#include "level.h"
#include "map_reset.h"
#include "mission_game.h"
#include "temp_dir.h"

// Prepares two kinds of scene: a blank map with level ground, and a whole mission whose files must
// be written before it is started. The frame hook is set only after a successful start, and the
// destructor undoes just what was started.
void blank_map(int width, int ground_row)
{
    empty_map(width);
    for (int c = 0; c < width; ++c) g_MapVal[MAP_VAL_GROUND + c] = static_cast<uint8_t>(ground_row);
}

struct FlyingMission::Folder {
    TempDir game;
};

namespace {
// False for the page flip alone; any other routine name gives true.
bool skip_the_flip(const char* routine) { return std::string(routine) != "Video_FlipPage"; }
}  // namespace

FlyingMission::FlyingMission() : folder_(new Folder)
{
    write_mission_game(folder_->game);
    started_ = start_mission_in_process(folder_->game);
    if (started_) Frame_SetCallHook(skip_the_flip);
}

FlyingMission::~FlyingMission()
{
    if (started_) {
        Frame_SetCallHook(nullptr);
        stop_mission_in_process();
    }
    // Freed after the mission has stopped, and also when the start failed.
    delete folder_;
}
