// SPDX-License-Identifier: GPL-2.0-or-later
#include "frame_timing.h"

#include <algorithm>
#include <chrono>
#include <string>

#include "dseg_fields.h"
#include "frame.h"
#include "mission_game.h"

namespace {

// Times single calls of Mission_Frame in a mission started in process. The call hook answers false
// for Video_FlipPage alone, which keeps the flip's wait out of the figures. It goes in only once
// the mission has started, and stop_timed_mission takes it out before the mission stops.
bool skip_the_flip(const char* routine) { return std::string(routine) != "Video_FlipPage"; }

}  // namespace

bool start_timed_mission(const TempDir& game)
{
    write_mission_game(game);
    if (!start_mission_in_process(game)) return false;
    Frame_SetCallHook(skip_the_flip);
    return true;
}

void stop_timed_mission()
{
    Frame_SetCallHook(nullptr);
    stop_mission_in_process();
}

void keep_attempt_going()
{
    df::plane_chosen = 1;
    df::crashed = 0;
    df::eject_state = 0;
    df::crash_settle_counter = 0;
    df::fuel = 3000;
}

double timed_mission_frame()
{
    const auto t0 = std::chrono::steady_clock::now();
    Mission_Frame();
    const auto t1 = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::micro>(t1 - t0).count();
}

// Sorts its own copy. An even count gives the upper middle value as median: 3 for {1, 2, 3, 4}.
FrameTimes frame_times(std::vector<double> us)
{
    if (us.empty()) return {};
    std::sort(us.begin(), us.end());
    return {us[us.size() / 2], us.back()};
}
