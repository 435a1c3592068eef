// SPDX-License-Identifier: GPL-2.0-or-later
// A scene for the mission routines that run in process: a blank map in the
// map buffers, and a mission flying in process (the sprites the frame
// queued are read back with sprite_queue_reader.h).
#pragma once

#include "sprite_queue_reader.h"

// A blank map of `width` columns (tile 0 everywhere, no attributes) whose
// ground row is `ground_row` in every column; map_width follows.
void blank_map(int width, int ground_row);

// The first campaign mission of the synthetic game, started in process in a
// folder of its own (start_mission_in_process), with the page flip left out
// of every frame; stopped again at the end of the scope.
class FlyingMission {
public:
    FlyingMission();
    ~FlyingMission();
    FlyingMission(const FlyingMission&) = delete;
    FlyingMission& operator=(const FlyingMission&) = delete;
    bool started() const { return started_; }

private:
    struct Folder;
    Folder* folder_;
    bool started_;
};
