// SPDX-License-Identifier: GPL-2.0-or-later
// Retrace pacing with the display's vertical sync.
#include "host_pacing.h"

#include <cmath>

namespace {

constexpr double k_retrace_hz = 1007.0 / 16.8;  // 59.94
constexpr double k_tolerance = 0.005;
constexpr int64_t k_period_num_ns = 16'800'000'000;
constexpr int64_t k_period_den = 1007;
// A display that lets presents through much faster than it says it
// refreshes has no vertical sync after all (a compositor, a virtual
// display): after this many waits in a row the timer takes over.
constexpr int k_early_waits = 8;

}  // namespace

int host_refreshes_per_retrace(double refresh_hz)
{
    if (!(refresh_hz > 0.0)) return 0;
    const long k = std::lround(refresh_hz / k_retrace_hz);
    if (k < 1) return 0;
    const double per_retrace = refresh_hz / double(k);
    return std::fabs(per_retrace - k_retrace_hz) <= k_tolerance * k_retrace_hz ? int(k) : 0;
}

HostVsyncPacer::HostVsyncPacer(double refresh_hz, int64_t origin_ns)
    : refreshes_(host_refreshes_per_retrace(refresh_hz)),
      refresh_ns_(refresh_hz > 0.0 ? int64_t(1e9 / refresh_hz) : 0),
      origin_ns_(origin_ns)
{
}

int64_t HostVsyncPacer::timer_wait(HostDisplay& display)
{
    // As without --vsync: present, then sleep to the next retrace of the timer.
    const auto index = [this](int64_t t) { return (t - origin_ns_) * k_period_den / k_period_num_ns; };
    display.present_new(index(display.now_ns()));
    const int64_t target = index(display.now_ns()) + 1;
    display.sleep_until_ns(origin_ns_ + target * k_period_num_ns / k_period_den);
    return target;
}

int64_t HostVsyncPacer::wait(HostDisplay& display)
{
    if (refreshes_ == 0) return timer_wait(display);
    // In step: the retrace is the display's refresh (every k-th one), so each
    // wait shows its picture for exactly k refreshes.
    const bool drawn = display.present_new(count_);
    for (int i = drawn ? 1 : 0; i < refreshes_; ++i) display.present_again();
    const int64_t now = display.now_ns();
    if (last_ns_ >= 0 && now - last_ns_ < refreshes_ * refresh_ns_ / 2) {
        if (++early_ >= k_early_waits) refreshes_ = 0;
    } else {
        early_ = 0;
    }
    last_ns_ = now;
    return ++count_;
}
