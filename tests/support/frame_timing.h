// SPDX-License-Identifier: GPL-2.0-or-later
// Timing mission frames of the in-process game for the benchmarks.
#pragma once

#include <vector>

#include "temp_dir.h"

// The synthetic game written into `game` and its first mission started in
// process, with the frame's page flip (its retrace wait) held shut. False
// when the host does not start. End with stop_timed_mission.
bool start_timed_mission(const TempDir& game);
void stop_timed_mission();

// Keeps the attempt going whatever the frame did: no crash, ejection, end or
// empty tanks stops the next frame.
void keep_attempt_going();
// One Mission_Frame; its time in microseconds.
double timed_mission_frame();

struct FrameTimes {
    double median_us = 0;
    double worst_us = 0;
};
FrameTimes frame_times(std::vector<double> us);
