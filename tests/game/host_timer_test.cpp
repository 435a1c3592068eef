// SPDX-License-Identifier: GPL-2.0-or-later
// The emulated vertical retrace: the virtual clock, presenting once per wait,
// and sleeping instead of spinning.
#include <gtest/gtest.h>

#include <SDL3/SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "host.h"
#include "process.h"

namespace {

int g_presents = 0;
bool count_present(uint32_t*, int64_t)
{
    ++g_presents;
    return false;
}

std::vector<uint8_t> g_bytes;
void record_byte(uint8_t b) { g_bytes.push_back(b); }

SDL_Event key_event(SDL_EventType type, SDL_Scancode code)
{
    SDL_Event e{};
    e.type = type;
    e.key.scancode = code;
    e.key.down = type == SDL_EVENT_KEY_DOWN;
    return e;
}

}  // namespace

TEST(RetraceDeathTest, VirtualClockReachesOneSecondAfterSixtyWaits)
{
    // RZ_VCLOCK is read once per process: run in a fresh one.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setenv("RZ_VCLOCK", "1", 1);
            for (int i = 0; i < 59; ++i) host_wait_vretrace();
            const bool before = host_script_seconds() < 1.0;
            host_wait_vretrace();
            std::exit(before && host_script_seconds() >= 1.0 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(Retrace, EachWaitPresentsOnceAndEndsOnTheNextRetrace)
{
    host_set_frame_source(count_present);
    g_presents = 0;
    const double v0 = host_vclock();
    int64_t prev = host_wait_vretrace();
    for (int i = 0; i < 5; ++i) {
        const int64_t n = host_wait_vretrace();
        EXPECT_GT(n, prev);
        prev = n;
    }
    EXPECT_EQ(g_presents, 6);
    EXPECT_NEAR(host_vclock() - v0, 6 * 0.016683217477656404, 1e-9);

    // Idle steps present only when a new retrace period has begun.
    g_presents = 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
    int steps = 0;
    while (std::chrono::steady_clock::now() < until) {
        host_idle();
        ++steps;
    }
    // About six retrace periods pass; a busy machine may let a step miss one.
    EXPECT_GT(steps, g_presents);
    EXPECT_GE(g_presents, 2);
    EXPECT_LE(g_presents, 8);
    host_set_frame_source(nullptr);
}

TEST(Retrace, WaitingSleepsInsteadOfSpinning)
{
    const double cpu0 = cpu_seconds();
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < 60; ++i) host_wait_vretrace();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const double cpu = cpu_seconds() - cpu0;
    EXPECT_GT(wall, 0.95);
    EXPECT_LT(cpu / wall, 0.10) << "cpu " << cpu << " s in " << wall << " s";
}

TEST(Retrace, AKeyPressedDuringAWaitReachesTheGameBeforeTheWaitEnds)
{
    // The wait sleeps through the retrace period; a key that arrives in it
    // must still be with the game when the wait returns, a retrace later at most.
    ASSERT_TRUE(host_init(".", 1, false, true)) << SDL_GetError();
    host_set_kbd_handler(record_byte);
    using clock = std::chrono::steady_clock;
    for (int delay_ms : {1, 8, 14}) {
        host_wait_vretrace();
        g_bytes.clear();
        clock::time_point pushed;
        std::thread presser([delay_ms, &pushed] {
            std::this_thread::sleep_for(std::chrono::milliseconds(delay_ms));
            SDL_Event down = key_event(SDL_EVENT_KEY_DOWN, SDL_SCANCODE_A);
            SDL_PushEvent(&down);
            pushed = clock::now();
        });
        host_wait_vretrace();
        const clock::time_point ended = clock::now();
        presser.join();
        // A busy machine may let the press slip to the end of the wait or past
        // it; then the next wait must have it.
        if (pushed + std::chrono::milliseconds(1) < ended)
            EXPECT_EQ(g_bytes, std::vector<uint8_t>{0x1E}) << delay_ms;
        else
            host_wait_vretrace();
        EXPECT_EQ(g_bytes, std::vector<uint8_t>{0x1E}) << delay_ms;
        SDL_Event up = key_event(SDL_EVENT_KEY_UP, SDL_SCANCODE_A);
        SDL_PushEvent(&up);
        // The game has four retraces to see each edge of a real key.
        for (int i = 0; i < 8; ++i) host_wait_vretrace();
    }
    host_set_kbd_handler(nullptr);
    host_shutdown();
}

namespace {

void silence(uint8_t* out, int len) { std::fill(out, out + len, uint8_t(0x80)); }

void push_window_event(SDL_EventType type)
{
    SDL_Event e{};
    e.type = type;
    e.window.windowID = SDL_GetWindowID(host_window);
    SDL_PushEvent(&e);
}

}  // namespace

TEST(FocusPause, TheMachineWaitsSilentlyWhileTheWindowHasNoFocus)
{
    using clock = std::chrono::steady_clock;
    struct Case {
        HostFocusPause mode;
        bool waits;
    };
    // Headless (the dummy driver) a default run never waits.
    for (const Case c : {Case{HostFocusPause::always, true}, Case{HostFocusPause::windowed, false},
                         Case{HostFocusPause::off, false}}) {
        HostOptions o;
        o.focus_pause = c.mode;
        host_set_options(o);
        ASSERT_TRUE(host_init(".", 1, false, true)) << SDL_GetError();
        ASSERT_TRUE(host_audio_open(19920, silence));
        host_wait_vretrace();
        const double v0 = host_vclock();
        const int64_t r0 = host_retraces();
        push_window_event(SDL_EVENT_WINDOW_FOCUS_LOST);
        bool paused_meanwhile = false, silent_meanwhile = false;
        std::thread focus([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            paused_meanwhile = host_paused();
            silent_meanwhile = host_audio_paused();
            push_window_event(SDL_EVENT_WINDOW_FOCUS_GAINED);
        });
        const auto t0 = clock::now();
        host_wait_vretrace();
        const double waited = std::chrono::duration<double>(clock::now() - t0).count();
        focus.join();
        EXPECT_EQ(host_retraces() - r0, 1) << int(c.mode);
        EXPECT_EQ(paused_meanwhile, c.waits) << int(c.mode);
        EXPECT_EQ(silent_meanwhile, c.waits) << int(c.mode);
        if (c.waits)
            EXPECT_GE(waited, 0.29);
        else
            EXPECT_LT(waited, 0.2);
        EXPECT_FALSE(host_audio_paused());
        // The time without focus is no game time: the next idle step finds
        // at most a retrace or two gone by.
        std::this_thread::sleep_for(std::chrono::milliseconds(c.waits ? 0 : 300));
        for (int i = 0; i < 5; ++i) host_wait_vretrace();
        const double v1 = host_vclock();
        host_idle();
        EXPECT_LE(host_vclock() - v1, 2.5 * 0.016683217477656404) << int(c.mode);
        EXPECT_NEAR(v1 - v0, 6 * 0.016683217477656404, 1e-9);
        host_shutdown();
    }
    host_set_options({});
}
