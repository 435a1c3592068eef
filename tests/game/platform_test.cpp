// SPDX-License-Identifier: GPL-2.0-or-later
// The random generator, the integer helpers and the fatal-error exit.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include "dseg_fields.h"
#include "exit_capture.h"
#include "platform.h"

namespace {

// The generator written out independently: 32-bit LCG, bits 16..30.
struct ReferenceLcg {
    uint32_t seed;
    int next()
    {
        // The product is formed in 64 bits and the cast keeps its low 32, which is the reduction
        // modulo 2^32.
        seed = static_cast<uint32_t>(uint64_t{seed} * 1103515245u + 12345u);
        // The mask drops bit 31 of the seed, so a draw lies in 0..32767 and is never negative.
        return static_cast<int>((seed >> 16) & 0x7FFF);
    }
};

}  // namespace

TEST(Random, GeneratorLivesInTheImageAndMatchesTheFormula)
{
    // From seed 0 the first step leaves 12345, whose upper half is 0, so the first draw is 0. The
    // second step leaves 3554416254; shifted right by 16 that is 54236, and the mask takes off
    // 32768 to give 21468.
    srand_rz(0);
    EXPECT_EQ(rand_rz(), 0);
    EXPECT_EQ(df::rand_seed.get(), 12345u);
    EXPECT_EQ(rand_rz(), 21468);

    ReferenceLcg ref{0xDEADBEEF};
    df::rand_seed = 0xDEADBEEF;  // a value loaded with the image is used as it is
    for (int i = 0; i < 2000; ++i) ASSERT_EQ(rand_rz(), ref.next()) << i;
}

TEST(Random, RandDrawsModuloNPlusOneAndZeroDoesNotDraw)
{
    srand_rz(77);
    ReferenceLcg ref{77};
    // From 32767 up the range exceeds every possible draw, so the draw comes back unchanged. -2
    // gives a range of -1 and thus always 0, while -5 gives -4 and results 0..3, as the remainder
    // takes the sign of the draw. -1 is left out because its range is zero.
    const int ns[] = {1, 2, 6, 100, 32767, 40000, -2, -5, INT_MAX, INT_MIN};
    for (int round = 0; round < 50; ++round)
        for (int n : ns) {
            EXPECT_EQ(Rand(0), 0);  // no draw: the reference does not advance either
            const int r = ref.next();
            // The addition is unsigned because INT_MAX + 1 would overflow as a signed sum; here it
            // becomes INT_MIN, a valid divisor.
            const int32_t range = static_cast<int32_t>(static_cast<uint32_t>(n) + 1u);
            EXPECT_EQ(Rand(n), r % range) << "n=" << n;
        }
    // Equal seeds at the end show that each nonzero argument cost exactly one draw, even where the
    // result did not depend on it.
    EXPECT_EQ(df::rand_seed.get(), ref.seed);

    // A seeded run repeats exactly.
    srand_rz(1234);
    int first[20];
    for (int& v : first) v = Rand(99);
    srand_rz(1234);
    for (int v : first) EXPECT_EQ(Rand(99), v);
}

TEST(Random, RandOfMinusOneStops)
{
    ExitResult r = capture_exit([] { Rand(-1); });
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Divide by zero in Rand(-1) (the original stops with a DOS/4GW exception)\n");
}

TEST(IntegerHelpers, ClampWrapSignDiv16)
{
    // Values inside low..high pass through Wrap unchanged. Below low the expected result is (v +
    // low) % (high - low + 1) with C's signed remainder: -3 in 0..10 stays -3, and -7 in -5..5
    // gives -12 % 11 = -1. Callers therefore cannot count on a result within the range.
    struct Case { int v, low, high, clamp, wrap; };
    const Case cases[] = {
        {5, 0, 10, 5, 5},     {-3, 0, 10, 0, -3},  {11, 0, 10, 10, 0},
        {8, 0, 7, 7, 0},      {5, 1, 4, 4, 1},    {0, 1, 4, 1, 1},
        {4, 1, 4, 4, 4},      {1, 1, 4, 1, 1},    {-7, -5, 5, -5, -1},
        {30, 0, 9, 9, 0},     {INT_MAX, 0, 9, 9, 7},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Clamp(c.v, c.low, c.high), c.clamp) << c.v << " " << c.low << " " << c.high;
        EXPECT_EQ(Wrap(c.v, c.low, c.high), c.wrap) << c.v << " " << c.low << " " << c.high;
    }
    EXPECT_EQ(Sign(-9), -1);
    EXPECT_EQ(Sign(0), 0);
    EXPECT_EQ(Sign(INT_MAX), 1);
    EXPECT_EQ(Sign(INT_MIN), -1);
    // Division truncates toward zero, unlike an arithmetic shift by 4, which would turn -15 into
    // -1 and -17 into -2.
    const int div16[][2] = {{-17, -1}, {-16, -1}, {-15, 0}, {15, 0}, {16, 1}, {33, 2}, {INT_MIN, -134217728}};
    for (const auto& d : div16) EXPECT_EQ(Div16(d[0]), d[1]) << d[0];
}

TEST(IntegerHelpers, WrapWithAnEmptyRangeStops)
{
    // The range is high - low + 1, here -1 - 0 + 1 = 0.
    ExitResult r = capture_exit([] { Wrap(1, 0, -1); });
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Divide by zero in Wrap\n");
    // (v + low) = INT_MIN with a range of -1 is the other fault of the division.
    r = capture_exit([] { Wrap(INT_MIN, 0, -2); });
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Divide by zero in Wrap\n");
}

TEST(IntegerHelpers, BitsAndSwapsOnVariablesAndImageFields)
{
    EXPECT_EQ(Bit_Test(3, 0x8u), 1);
    EXPECT_EQ(Bit_Test(35, 0x8u), 1);  // the bit number is taken mod 32, as the 386 shifts
    EXPECT_EQ(Bit_Test(31, 0x80000000u), 1);
    EXPECT_EQ(Bit_Test(2, 0x8u), 0);

    int32_t v = -1;
    Bit_Clear(31, v);
    EXPECT_EQ(v, INT32_MAX);
    // Bit 32 wraps round to bit 0, so only the lowest bit of INT32_MAX goes.
    Bit_Clear(32, v);
    EXPECT_EQ(v, INT32_MAX - 1);

    df::mission_number = 0x0F;
    Bit_Clear(2, df::mission_number);
    EXPECT_EQ(int32_t(df::mission_number), 0x0B);

    int32_t a = 1;
    df::mission_number = 2;
    // The two operands differ in kind, a plain variable and an image field, and both must receive
    // the other's value.
    SwapInt(a, df::mission_number);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(int32_t(df::mission_number), 1);
    df::key_down[3] = 7;
    df::key_down[4] = 9;
    SwapByte(df::key_down[3], df::key_down[4]);
    EXPECT_EQ(uint8_t(df::key_down[3]), 9);
    EXPECT_EQ(uint8_t(df::key_down[4]), 7);
}

TEST(IntegerHelpers, ThirtyTwoBitArithmeticWrapsAsOnTheDosMachine)
{
    // Expected values: the exact result less or plus 2^32.
    const int64_t two32 = int64_t{1} << 32;
    // The exact value is held in 64 bits so that the test itself never overflows. For INT32_MAX *
    // 40 it is 20 * 2^32 - 40, which wraps to -40.
    struct Case { int64_t exact; int32_t want; };
    const Case cases[] = {
        {int64_t{INT32_MAX} + 1, INT32_MIN},
        {int64_t{INT32_MAX} + 8, int32_t(int64_t{INT32_MAX} + 8 - two32)},
        {int64_t{INT32_MIN} - 1, INT32_MAX},
        {int64_t{INT32_MIN} - 624, int32_t(int64_t{INT32_MIN} - 624 + two32)},
        {int64_t{65536} * 65536, 0},
        {int64_t{46341} * 46341, int32_t(int64_t{46341} * 46341 - two32)},
        {int64_t{INT32_MAX} * 40, int32_t(int64_t{INT32_MAX} * 40 % two32 - two32)},
        {-12345, -12345},
    };
    for (const Case& c : cases) EXPECT_EQ(wrap32(c.exact), c.want) << c.exact;

    // Image fields of 32 bits wrap in their compound assignments too; narrower
    // ones keep their width.
    df::mission_number = INT32_MAX;
    df::mission_number += 1;
    EXPECT_EQ(int32_t(df::mission_number), INT32_MIN);
    df::mission_number -= 1;
    EXPECT_EQ(int32_t(df::mission_number), INT32_MAX);
    ++df::mission_number;
    EXPECT_EQ(int32_t(df::mission_number), INT32_MIN);
    df::weapon_stock[3] = INT32_MIN;
    --df::weapon_stock[3];
    EXPECT_EQ(int32_t(df::weapon_stock[3]), INT32_MAX);
    // INT32_MAX added to itself is 2^32 - 2, which reads as -2 in 32 signed bits.
    df::weapon_stock[3] += INT32_MAX;
    EXPECT_EQ(int32_t(df::weapon_stock[3]), -2);
    df::key_down[3] = 255;
    // 255 + 2 = 257 keeps only its low byte, 1.
    df::key_down[3] += 2;
    EXPECT_EQ(uint8_t(df::key_down[3]), 1);
}

TEST(IntegerHelpers, TrimRightAndItoa)
{
    // The second member is the index of the last character to look at, not a length. With 4, "AB
    // X" is trimmed from the blank before the X, so the X is cut off as well; -1 leaves an empty
    // string.
    struct Case { std::string text; int last; const char* want; };
    const Case cases[] = {
        {"PILOT   ", 7, "PILOT"}, {"    ", 3, ""},       {"AB C  ", 5, "AB C"},
        {"ABC", 2, "ABC"},        {"AB   X", 4, "AB"},   {"ABC", -1, ""},
        {std::string("AB\0\0 ", 5), 4, "AB"},  // zero bytes count as trailing blanks
    };
    for (const Case& c : cases) {
        char buf[16] = {};
        // A string copy would stop at the first embedded zero byte. The longest text has 8
        // characters, so the zeroed buffer still ends it.
        std::memcpy(buf, c.text.data(), c.text.size());
        Str_TrimRight(buf, c.last);
        EXPECT_STREQ(buf, c.want) << "'" << c.text << "' " << c.last;
    }

    // INT_MIN needs 11 characters and a terminator, exactly 12 bytes.
    char buf[12];
    const std::pair<int, const char*> nums[] = {{0, "0"}, {-7, "-7"}, {1994, "1994"},
                                                {INT_MAX, "2147483647"}, {INT_MIN, "-2147483648"}};
    for (const auto& [n, text] : nums) EXPECT_STREQ(itoa_rz(n, buf), text);
    EXPECT_EQ(itoa_rz(5, buf), buf);
}

TEST(IntegerHelpers, GuardedDivisionTruncatesAndStopsOnZero)
{
    // Each row holds dividend, divisor, quotient and remainder. The remainder follows the
    // dividend's sign: -7 = 2 * -3 + -1.
    const int cases[][4] = {{7, 2, 3, 1}, {-7, 2, -3, -1}, {7, -2, -3, 1}, {-7, -2, 3, -1},
                            {INT_MIN, 1, INT_MIN, 0}, {0, 5, 0, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(idiv_rz(c[0], c[1], "test"), c[2]) << c[0] << "/" << c[1];
        EXPECT_EQ(imod_rz(c[0], c[1], "test"), c[3]) << c[0] << "%" << c[1];
    }
    ExitResult r = capture_exit([] { idiv_rz(5, 0, "Mission_ResetState"); });
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Divide by zero in Mission_ResetState\n");
    // The quotient of INT_MIN and -1 would be 2^31, which does not fit in an int, so this pair
    // stops with the same message as a zero divisor.
    r = capture_exit([] { imod_rz(INT_MIN, -1, "Game_Run MP2"); });
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Divide by zero in Game_Run MP2\n");
}

TEST(FatalErrorExit, JoinsTheTextsAndExitsWithTheStatus)
{
    // The texts, the status and the empty standard output must be the same with effects off and
    // on.
    for (int effects : {0, 1}) {
        ExitResult r = capture_exit([effects] {
            df::effects_on = static_cast<int16_t>(effects);
            FatalError("gfx/TITLE.PAX", " not found", 6);
        });
        EXPECT_EQ(r.status, 6);
        EXPECT_EQ(r.err, "gfx/TITLE.PAX not found\n");
        EXPECT_EQ(r.out, "");
    }
}

TEST(FatalErrorExit, RunsTheRegisteredHooksOnceEachInOrderBeforeTheMessage)
{
    // The child of capture_exit registers them, so no other test sees them.
    ExitResult r = capture_exit([] {
        df::effects_on = 0;
        Platform_AtFatal([] { std::fputs("first\n", stdout); });
        // The hook is kept in a variable so that both registrations below pass the same one; the
        // second must not make it run twice.
        FatalHook second = [] {
            std::fputs("second\n", stdout);
            // Flushing here also writes out the first hook's line, which sits in the same buffer,
            // so the captured output does not depend on a flush at exit.
            std::fflush(stdout);
        };
        Platform_AtFatal(second);
        Platform_AtFatal(second);
        FatalError("misc\\jetsound.aaf", " not found", 1);
    });
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "first\nsecond\n");
    EXPECT_EQ(r.err, "misc\\jetsound.aaf not found\n");
}
