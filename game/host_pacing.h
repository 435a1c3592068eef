// SPDX-License-Identifier: GPL-2.0-or-later
// --vsync: presenting with the display's vertical sync, and running the
// emulated retrace in step with the display when the display refreshes at
// 59.94 Hz or a whole multiple of it (within 0.5 %): then each 20-frames-a-
// second game frame is shown for the same number of refreshes. At any other
// rate the retrace stays on the timer, as without --vsync.
//
// The pacing works against a small display interface, so that a test can
// run it on a simulated display clock.
#pragma once

#include <cstdint>

struct HostDisplay {
    virtual ~HostDisplay() = default;
    virtual int64_t now_ns() = 0;
    // Composes and presents the frame of `retrace`; true when it reached the
    // display (and so waited for a refresh), false for a picture unchanged.
    virtual bool present_new(int64_t retrace) = 0;
    // Shows the picture on screen again: waits for one refresh.
    virtual void present_again() = 0;
    virtual void sleep_until_ns(int64_t t_ns) = 0;
};

// Display refreshes per emulated retrace at this refresh rate; 0 when the
// rate is no whole multiple of 59.94 Hz within 0.5 % (or unknown).
int host_refreshes_per_retrace(double refresh_hz);

class HostVsyncPacer {
public:
    // `origin_ns`: the time of retrace 0 on the display's clock.
    HostVsyncPacer(double refresh_hz, int64_t origin_ns);
    int refreshes_per_retrace() const { return refreshes_; }
    // One wait for the emulated retrace; returns the retrace index it ends in.
    int64_t wait(HostDisplay& display);
    // Moves retrace 0 on by a time in which the machine stood still.
    void skip(int64_t ns) { origin_ns_ += ns; }

private:
    int64_t timer_wait(HostDisplay& display);
    int refreshes_;
    int64_t refresh_ns_;
    int64_t origin_ns_;
    int64_t count_ = 0;     // retraces waited in step with the display
    int64_t last_ns_ = -1;  // when the last such wait ended
    int early_ = 0;         // waits in a row that ended far sooner than a refresh allows
};
