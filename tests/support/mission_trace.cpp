// SPDX-License-Identifier: GPL-2.0-or-later
#include "mission_trace.h"

#include <cstdio>

// Picks the frame records out of a program's output, then cuts the list of frames into flights by
// their clock. A line counts as a frame only when all 18 of its fields convert, so other output in
// between is passed over. The detail line after it is optional: fields it does not supply keep
// their zero defaults.
std::vector<TraceFrame> trace_frames(const std::string& out)
{
    std::vector<TraceFrame> frames;
    for (size_t at = 0; at < out.size(); at = out.find('\n', at) + 1) {
        TraceFrame f;
        if (std::sscanf(out.c_str() + at,
                        "t%lf f%d cam %d,%d scr %d,%d spd %lf dir %d thr %d vx %d vy %d gnd %d gear %d stall %d "
                        "crash %d eject %d fuel %d res %d",
                        &f.t, &f.frame, &f.cam_x, &f.cam_y, &f.scr_x, &f.scr_y, &f.speed, &f.dir, &f.throttle, &f.vx,
                        &f.vy, &f.ground, &f.gear, &f.stall, &f.crash, &f.eject, &f.fuel, &f.result) == 18) {
            const size_t next = out.find('\n', at);
            // The loop still visits the detail line afterwards, but its leading blanks fail the
            // match on 't', so it adds no frame.
            if (next != std::string::npos)
                std::sscanf(out.c_str() + next + 1,
                            "    air %d (%d,%d dm %d) gnd %d msl %d shell %d convoy %d tv %d flares %d bonus %d "
                            "score %d kills %d armour %d fire %d lock %d cv0 %d,%d st %d tanker %d,%d f%d hose %d",
                            &f.air, &f.air_x, &f.air_y, &f.air_dm, &f.gnd, &f.msl, &f.shell, &f.convoy, &f.tv,
                            &f.flares, &f.bonus, &f.score, &f.kills, &f.armour, &f.fire, &f.lock, &f.cv0_x, &f.cv0_y,
                            &f.cv0_state, &f.tanker_x, &f.tanker_y, &f.tanker_phase, &f.hose);
            frames.push_back(f);
        }
        // Without this stop, a last line lacking its newline would send the loop back to the
        // start, since npos + 1 wraps to 0.
        if (out.find('\n', at) == std::string::npos) break;
    }
    return frames;
}

std::vector<std::vector<TraceFrame>> trace_flights(const std::vector<TraceFrame>& frames)
{
    std::vector<std::vector<TraceFrame>> flights;
    for (size_t i = 0; i < frames.size(); ++i) {
        // Times 10.0, 10.9 and 12.0 give two flights, the second starting at 12.0. The test for i
        // == 0 opens the first flight, so back() below has a vector to add to.
        if (i == 0 || frames[i].t - frames[i - 1].t > 1.0) flights.emplace_back();
        flights.back().push_back(frames[i]);
    }
    return flights;
}
