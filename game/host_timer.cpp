// SPDX-License-Identifier: GPL-2.0-or-later
// Host timer: the VGA vertical retrace at 59.94 Hz and the virtual clock.
//
// The DOS game timed everything by polling the VGA status register for the
// vertical retrace. Here a retrace is a point on the real clock: retrace n
// falls n periods after host start. Every wait for the retrace presents one
// frame and sleeps into the next period; the virtual clock counts the
// retraces the game waited for, so scripted runs can be timed in frames.
#include <SDL3/SDL.h>

#include <algorithm>
#include <cstdio>
#include <optional>

#include "host.h"
#include "host_pacing.h"

namespace {

// One retrace period is 16,800,000,000 / 1007 ns (59.94 Hz).
constexpr int64_t k_period_num_ns = 16'800'000'000;
constexpr int64_t k_period_den = 1007;
constexpr double k_period_s = 0.016683217477656404;
constexpr int64_t k_idle_sleep_ns = 500'000;

double vclock = 0.0;
int64_t retraces = 0;  // counted with vclock
int64_t last_presented = -1;
int64_t fast_retraces = 0;   // retraces counted in fast-forward
bool fast = false;

int64_t now_ns() { return static_cast<int64_t>(SDL_GetTicksNS()); }

int64_t skipped_ns = 0;     // time the machine stood still (window without focus)

int64_t origin_ns() { return host_start_ticks_ns() + skipped_ns; }

int64_t retrace_index(int64_t t_ns) { return (t_ns - origin_ns()) * k_period_den / k_period_num_ns; }

int64_t retrace_time_ns(int64_t index) { return origin_ns() + index * k_period_num_ns / k_period_den; }

void sleep_until(int64_t target_ns)
{
    for (int64_t now = now_ns(); now < target_ns; now = now_ns()) SDL_DelayNS(static_cast<Uint64>(target_ns - now));
}

// The window as the vsync pacing sees it.
struct WindowDisplay : HostDisplay {
    int64_t now_ns() override { return ::now_ns(); }
    bool present_new(int64_t retrace) override
    {
        const int64_t before = host_video_presents_drawn();
        host_present(retrace);
        return host_video_presents_drawn() != before;
    }
    void present_again() override { host_present_again(); }
    void sleep_until_ns(int64_t t_ns) override { sleep_until(t_ns); }
};

// --vsync: made at the first wait, when the window and its display are known.
std::optional<HostVsyncPacer> pacer;
bool pacer_looked_up = false;

HostVsyncPacer* vsync_pacer()
{
    if (!pacer_looked_up) {
        pacer_looked_up = true;
        if (host_options().vsync && host_window) {
            pacer.emplace(host_display_refresh_hz(), origin_ns());
            const int k = pacer->refreshes_per_retrace();
            if (k > 0)
                std::fprintf(stderr, "vsync: the retrace follows the display (%d refresh%s a retrace)\n", k,
                             k == 1 ? "" : "es");
        }
    }
    return pacer ? &*pacer : nullptr;
}

}  // namespace

void host_timer_reset()
{
    vclock = 0.0;
    retraces = 0;
    skipped_ns = 0;
    last_presented = -1;
    pacer.reset();
    pacer_looked_up = false;
    fast_retraces = 0;
    const char* v = SDL_getenv("RZ_VCLOCK");
    const char* f = SDL_getenv("RZ_FAST");
    fast = v && v[0] == '1' && f && f[0] == '1';
}

bool host_fast_forward() { return fast; }

void host_timer_skip(int64_t ns)
{
    skipped_ns += ns;
    if (pacer) pacer->skip(ns);
}

int64_t host_wait_vretrace()
{
    vclock += k_period_s;
    ++retraces;
    if (fast) {
        // Fast-forward: the retrace has come as soon as it is waited for, as
        // in a timedemo. Scripted times, snapshots and the quit timer follow
        // the virtual clock, so a run sees the same frames, only sooner.
        host_present(fast_retraces);
        ++fast_retraces;
        host_pump();
        return fast_retraces;
    }
    if (HostVsyncPacer* p = vsync_pacer()) {
        WindowDisplay display;
        const int64_t target = p->wait(display);
        last_presented = retrace_index(now_ns());
        host_pump();
        return target;
    }
    const int64_t n = retrace_index(now_ns());
    last_presented = n;
    host_present(n);
    const int64_t target = retrace_index(now_ns()) + 1;
    const int64_t target_ns = retrace_time_ns(target);
    // One plain sleep to the retrace, then the events: a key reaches the game
    // at the latest at the retrace after it was pressed, and the game only
    // looks at its keys between retraces anyway. Waking every few
    // milliseconds to pump, or spinning onto the exact retrace time, cost more
    // processor time than all the rest of an idle screen. The sleep ends a
    // little after the retrace; the next wait counts from the clock again, so
    // that lateness never adds up.
    sleep_until(target_ns);
    host_pump();
    return target;
}

void host_idle()
{
    if (fast) {
        host_wait_vretrace();
        return;
    }
    host_pump();
    const int64_t n = retrace_index(now_ns());
    if (n != last_presented) {
        const int64_t passed = (n > last_presented) ? n - last_presented : 1;
        vclock += (n > last_presented) ? static_cast<double>(n - last_presented) * k_period_s : k_period_s;
        retraces += passed;
        last_presented = n;
        host_present(n);
    }
    SDL_DelayPrecise(k_idle_sleep_ns);
}

double host_vclock() { return vclock; }

int64_t host_retraces() { return retraces; }
