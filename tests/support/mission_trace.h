// SPDX-License-Identifier: GPL-2.0-or-later
// Reads back the frame lines that rzport prints under RZ_TRACE:
//   t<seconds> f<frame> cam X,Y scr X,Y spd S dir D thr T vx VX vy VY gnd G
//   gear G stall S crash C eject E fuel F res R
//       air A (X,Y dm D) gnd G msl M shell S convoy C tv T flares F bonus B score S
//       kills K armour A fire F lock L cv0 X,Y st S tanker X,Y fF hose H
// and splits them into flights (the frame counter runs on from one flight to
// the next; between flights the virtual clock jumps while the screens of the
// game flow wait).
#pragma once

#include <string>
#include <vector>

struct TraceFrame {
    double t = 0, speed = 0;
    int frame = 0, cam_x = 0, cam_y = 0, scr_x = 0, scr_y = 0;
    int dir = 0, throttle = 0, vx = 0, vy = 0, ground = 0, gear = 0, stall = 0, crash = 0, eject = 0, fuel = 0,
        result = 0;
    // The second line: enemies, support and score.
    int air = 0, air_x = 0, air_y = 0, air_dm = 0, gnd = 0, msl = 0, shell = 0, convoy = 0, tv = 0, flares = 0,
        bonus = 0, score = 0, kills = 0, armour = 0, fire = 0, lock = 0, cv0_x = 0, cv0_y = 0, cv0_state = 0,
        tanker_x = 0, tanker_y = 0, tanker_phase = 0, hose = 0;
    int x() const { return cam_x + scr_x; }   // the aircraft's world position
    int y() const { return cam_y + scr_y; }
};

std::vector<TraceFrame> trace_frames(const std::string& out);

// Frames of one flight each: a new flight starts where the clock jumps by more
// than a second from one frame line to the next.
std::vector<std::vector<TraceFrame>> trace_flights(const std::vector<TraceFrame>& frames);
