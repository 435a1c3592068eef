// The emulated vertical retrace: the virtual clock, presenting once per wait,
// and sleeping instead of spinning.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <chrono>
#include <cstdlib>

#include "host.h"

namespace {

int g_presents = 0;
void count_present(uint32_t*, int64_t) { ++g_presents; }

double cpu_seconds()
{
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    return double(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) + double(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e6;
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
