// SPDX-License-Identifier: GPL-2.0-or-later
// The effect mixer's render function over hand-made channel states.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "sound.h"

namespace {

// Checks the mixing arithmetic and the way a channel advances, loops and stops, without the bank
// or the play calls. A test fills entries of the global g_MixChan with set(), calls render() and
// compares the bytes; some also look at what the mixer left in the channel. Each output byte is
// 128 plus every active voice's sample, scaled by its shift, kept to 8 bits. SetUp clears the
// table, which also drops pointers to vectors of the test before.
class MixerRender : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (MixChannel& c : g_MixChan) c = MixChannel{nullptr, 0, 0, 0, 6, 0};
    }

    static void set(int ch, const std::vector<uint8_t>& data, uint32_t end, uint8_t shift,
                    int32_t step, uint32_t loop = 0)
    {
        // Only the raw pointer is stored, so the vector must outlive the rendering; pass a named
        // one, not a temporary.
        g_MixChan[ch] = MixChannel{data.data(), end, 0, loop, shift, step};
    }

    static std::vector<uint8_t> render(int count)
    {
        // The 0xEE fill makes a byte the mixer failed to write stand out from the silent level
        // 128.
        std::vector<uint8_t> out(static_cast<size_t>(count), 0xEE);
        Mixer_Render(out.data(), count);
        return out;
    }
};

using Bytes = std::vector<uint8_t>;

TEST_F(MixerRender, SilentChannelsGiveTheMidLevel)
{
    g_MixChan[1].loop = 1;  // a looping channel without data stays silent
    EXPECT_EQ(render(5), Bytes(5, 128));
    EXPECT_EQ(g_MixChan[1].data, nullptr);
    EXPECT_EQ(g_MixChan[1].pos, 0u);
}

TEST_F(MixerRender, OneVoiceAtShift8PassesSamplesWithWrapAround)
{
    const Bytes data = {0, 1, 127, 128, 200, 255};
    set(0, data, 6, 8, 1);
    // 128 + s, kept to 8 bits: 128+128 = 256 -> 0, 128+200 = 328 -> 72.
    EXPECT_EQ(render(8), (Bytes{128, 129, 255, 0, 72, 127, 128, 128}));
}

TEST_F(MixerRender, ShiftScalesBySuccessivePowersOfTwo)
{
    const Bytes loud = {255};
    const Bytes silent = {128};
    // (255 << shift) >> 8 and (128 << shift) >> 8, the level a silent sample adds.
    const int loud_add[9] = {0, 1, 3, 7, 15, 31, 63, 127, 255};
    // Samples are unsigned and not centred, so even a silent 128 raises the output: at shift 5 it
    // adds 128 * 32 / 256 = 16.
    const int silent_add[9] = {0, 1, 2, 4, 8, 16, 32, 64, 128};
    for (uint8_t shift = 0; shift <= 8; ++shift) {
        set(0, loud, 1, shift, 1);
        EXPECT_EQ(render(1)[0], uint8_t(128 + loud_add[shift])) << "shift " << int(shift);
        set(0, silent, 1, shift, 1);
        EXPECT_EQ(render(1)[0], uint8_t(128 + silent_add[shift])) << "shift " << int(shift);
    }
}

TEST_F(MixerRender, TwoVoicesAddWithTheirOwnStepsAndShifts)
{
    const Bytes a = {10, 20, 30, 40};
    // With step 2 the position goes 0, 2, 4 and reaches the end at 6, so this voice stops one
    // output before the other.
    const Bytes b = {0, 100, 200, 255, 64, 32};
    set(0, a, 4, 8, 1);
    set(2, b, 6, 7, 2);  // plays b[0], b[2], b[4] at half level
    // 128 + a + (b << 7 >> 8): 128+10+0, 128+20+100, 128+30+32, 128+40
    EXPECT_EQ(render(5), (Bytes{138, 248, 190, 168, 128}));
}

TEST_F(MixerRender, FourLoudVoicesWrapInsteadOfClipping)
{
    const Bytes d0 = {200, 255};
    const Bytes d1 = {200, 0};
    const Bytes d2 = {200, 255};
    const Bytes d3 = {200, 128};
    set(0, d0, 2, 8, 1);
    set(1, d1, 2, 8, 1);
    set(2, d2, 2, 6, 1);
    set(3, d3, 2, 4, 1);
    // 128 + 200 + 200 + 50 + 12 = 590 -> 78; 128 + 255 + 0 + 63 + 8 = 454 -> 198
    EXPECT_EQ(render(3), (Bytes{78, 198, 128}));
}

TEST_F(MixerRender, VoiceStopsAtItsEndOrRestartsWhenLooping)
{
    const Bytes d = {138, 148, 158, 168, 178, 188};
    set(0, d, 3, 8, 1);
    // The end is exclusive: d[3] is not played although the buffer goes on. Each value is 128 + s
    // - 256, so 138 gives 10.
    EXPECT_EQ(render(5), (Bytes{10, 20, 30, 128, 128}));
    // The mixer itself frees a finished channel, and a null data pointer is how callers see that
    // it is idle.
    EXPECT_EQ(g_MixChan[0].data, nullptr);
    EXPECT_EQ(g_MixChan[0].end, 0u);
    EXPECT_EQ(g_MixChan[0].pos, 0u);

    set(0, d, 5, 8, 2);  // 0, 2, 4; the step lands beyond the end and stops
    EXPECT_EQ(render(4), (Bytes{10, 30, 50, 128}));

    set(1, d, 3, 8, 1, 1);
    EXPECT_EQ(render(7), (Bytes{10, 20, 30, 10, 20, 30, 10}));
    EXPECT_EQ(g_MixChan[1].data, d.data());
    // Seven samples are two passes of three plus one, so the next sample to play is d[1].
    EXPECT_EQ(g_MixChan[1].pos, 1u);
}

TEST_F(MixerRender, StepZeroHoldsOneSample)
{
    const Bytes d = {200, 0};
    set(3, d, 2, 8, 0);
    // The position never moves, so the end is never reached and the voice goes on: 128 + 200 = 328
    // -> 72 each time.
    EXPECT_EQ(render(4), Bytes(4, 72));
    EXPECT_EQ(g_MixChan[3].pos, 0u);
}

TEST_F(MixerRender, RenderingContinuesAcrossCalls)
{
    Bytes d(100);
    // Each sample equals its index, so the output 128 + i shows which position was played; the
    // highest is 227, so nothing wraps.
    for (size_t i = 0; i < d.size(); ++i) d[i] = static_cast<uint8_t>(i);
    set(1, d, 100, 8, 1);
    Bytes joined = render(30);
    // The position is kept in the channel, so this call starts at sample 30, plays the remaining
    // 70 and ends with 10 silent bytes.
    const Bytes rest = render(80);
    joined.insert(joined.end(), rest.begin(), rest.end());
    for (size_t i = 0; i < joined.size(); ++i)
        EXPECT_EQ(joined[i], i < 100 ? uint8_t(128 + i) : 128) << i;
}

}  // namespace
