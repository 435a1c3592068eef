// SPDX-License-Identifier: GPL-2.0-or-later
// --vsync pacing on a simulated display: a present waits for the next
// refresh, and each refresh shows the last picture presented. The game
// shows a new picture every third retrace (20 frames a second).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "host_pacing.h"

namespace {

constexpr double k_retrace_hz = 59.94;

struct SimDisplay : HostDisplay {
    explicit SimDisplay(double hz, bool syncs = true) : refresh_ns(1e9 / hz), vsync(syncs) {}
    double refresh_ns;
    bool vsync;
    double t = 0;        // ns
    int64_t waits = 0;   // retrace waits so far
    std::map<int64_t, int64_t> shown;  // refresh index -> picture
    std::vector<double> latency_ns;    // present call to the refresh that shows it

    int64_t now_ns() override { return int64_t(t); }
    void to_next_refresh(int64_t picture)
    {
        const double called = t;
        const int64_t r = int64_t(std::floor(t / refresh_ns)) + 1;
        if (vsync) t = double(r) * refresh_ns + 1000;  // a microsecond to return
        shown[r] = picture;
        latency_ns.push_back(double(r) * refresh_ns - called);
    }
    bool present_new(int64_t) override
    {
        const int64_t picture = waits / 3;
        if (waits % 3 != 0) return false;  // the same picture: not drawn again
        to_next_refresh(picture);
        return true;
    }
    void present_again() override { to_next_refresh(waits / 3); }
    void sleep_until_ns(int64_t target) override { t = std::max(t, double(target)); }
};

struct Pacing {
    int refreshes_per_retrace;
    int least, most;         // refreshes a game frame is shown for
    double frames_per_s;
    double worst_latency_ns;
};

Pacing run(double hz, bool vsync = true, int retraces = 1800)
{
    SimDisplay d(hz, vsync);
    HostVsyncPacer pacer(hz, 0);
    for (int i = 0; i < retraces; ++i) {
        pacer.wait(d);
        ++d.waits;
        d.t += 3e6;  // the game's work between two waits
    }
    // Refreshes per picture, from the refreshes between the first and last change.
    std::map<int64_t, int> per_picture;
    int64_t prev = -1;
    const int64_t first = d.shown.begin()->first, last = d.shown.rbegin()->first;
    for (int64_t r = first; r <= last; ++r) {
        auto it = d.shown.find(r);
        if (it != d.shown.end()) prev = it->second;
        ++per_picture[prev];
    }
    per_picture.erase(per_picture.begin()->first);
    per_picture.erase(per_picture.rbegin()->first);
    Pacing p{pacer.refreshes_per_retrace(), 1 << 30, 0, 0, 0};
    for (const auto& [pic, n] : per_picture) {
        p.least = std::min(p.least, n);
        p.most = std::max(p.most, n);
    }
    p.frames_per_s = double(retraces / 3) / (d.t / 1e9);
    p.worst_latency_ns = *std::max_element(d.latency_ns.begin(), d.latency_ns.end());
    return p;
}

}  // namespace

TEST(VsyncPacing, RefreshRatesThatFollowTheRetrace)
{
    const struct {
        double hz;
        int k;
    } cases[] = {{59.94, 1}, {60.0, 1}, {59.65, 1}, {60.2, 1}, {59.6, 0}, {60.3, 0}, {119.88, 2}, {120.0, 2},
                 {239.76, 4}, {240.0, 4}, {75.0, 0}, {50.0, 0}, {144.0, 0}, {90.0, 0}, {29.97, 0}, {0.0, 0}};
    for (const auto& c : cases) EXPECT_EQ(host_refreshes_per_retrace(c.hz), c.k) << c.hz;
}

TEST(VsyncPacing, EveryGameFrameGetsTheSameRefreshesAtTheOriginalSpeed)
{
    const double original_fps = k_retrace_hz / 3;
    struct Case {
        double hz;
        int k, least, most;
    };
    // At 75 Hz the retrace stays on the timer: frames of three and four refreshes.
    const Case cases[] = {{60.0, 1, 3, 3}, {59.94, 1, 3, 3}, {119.88, 2, 6, 6}, {75.0, 0, 3, 4}};
    for (const Case& c : cases) {
        const Pacing p = run(c.hz);
        EXPECT_EQ(p.refreshes_per_retrace, c.k) << c.hz;
        EXPECT_EQ(p.least, c.least) << c.hz;
        EXPECT_EQ(p.most, c.most) << c.hz;
        EXPECT_NEAR(p.frames_per_s / original_fps, 1.0, 0.005) << c.hz;
        // A picture reaches the screen at the next refresh at the latest.
        EXPECT_LE(p.worst_latency_ns, 1e9 / c.hz + 1) << c.hz;
    }
}

TEST(VsyncPacing, ADisplayThatDoesNotWaitFallsBackToTheTimer)
{
    const Pacing p = run(60.0, false);
    EXPECT_EQ(p.refreshes_per_retrace, 0);
    EXPECT_NEAR(p.frames_per_s / (k_retrace_hz / 3), 1.0, 0.005);
}
