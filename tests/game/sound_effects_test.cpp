// SPDX-License-Identifier: GPL-2.0-or-later
// The effect bank and the game's effect calls, with the bank loaded from a
// synthetic game folder and no audio device (the channels are rendered by hand).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "dseg_fields.h"
#include "host.h"
#include "sound.h"
#include "sound_files.h"
#include "temp_dir.h"

namespace {

// Follows an effect call through the global channel table to the bytes the mixer produces. SetUp
// leaves idle channels, and init() then writes and loads the bank; it stays out of SetUp because
// some tests need the state before loading. The play calls turn frequency into a step and volume
// into a shift and store both in a channel. Tests read g_MixChan directly or pull samples with
// render(). g_SfxChanRR holds the channel the rotation used last, so a test can find its effect
// there.
class SoundEffects : public ::testing::Test {
protected:
    TempDir game;
    std::vector<uint8_t> bank = effect_bank_bytes();

    void SetUp() override
    {
        for (MixChannel& c : g_MixChan) c = MixChannel{nullptr, 0, 0, 0, 6, 0};
        // The rotation moves on before it plays, so starting at 1 sends the first effect to
        // channel 2.
        g_SfxChanRR = 1;
        g_SoundDevice = 0;
        df::effects_on = 1;
        df::cd_music_on = 0;
        unsetenv("RZ_SFX_TRACE");
        ASSERT_TRUE(host_init(game.path().c_str(), 1, false, false));
    }

    void TearDown() override
    {
        // Also runs after tests that never loaded the bank or have already shut down, so a
        // repeated shutdown must be harmless.
        Sound_Shutdown();
        host_shutdown();
        g_SoundDevice = 0;
        unsetenv("RZ_SFX_TRACE");
    }

    void init()
    {
        write_effect_bank(game, bank);
        Sound_Init();  // no audio subsystem: false, and the channels run unheard
        ASSERT_NE(g_SampleData, nullptr);
    }

    static std::vector<uint8_t> render(int count)
    {
        std::vector<uint8_t> out(static_cast<size_t>(count));
        Mixer_Render(out.data(), count);
        return out;
    }

    static bool all_silent()
    {
        // A channel counts as silent when it has no data pointer; its other fields are not looked
        // at.
        for (const MixChannel& c : g_MixChan)
            if (c.data) return false;
        return true;
    }
};

TEST_F(SoundEffects, BankIsLoadedAsUnsignedSamples)
{
    init();
    EXPECT_EQ(g_SoundDevice, 1);
    // The indexes sit on boundaries: 5053 and 5054 are the last byte of effect 0 and the first of
    // effect 1, and 297593 is the last byte of the bank. Adding 128 modulo 256 turns a signed 0
    // into the mid level 128.
    for (size_t i : {size_t{0}, size_t{1}, size_t{5053}, size_t{5054}, size_t{297193},
                     size_t{297593}})
        EXPECT_EQ(g_SampleData[i], uint8_t(bank[i] + 128)) << i;
}

TEST_F(SoundEffects, EffectStartsFollowTheLengthTable)
{
    EXPECT_EQ(Sfx_Offset(-3), 0u);
    EXPECT_EQ(Sfx_Offset(0), 0u);
    EXPECT_EQ(Sfx_Offset(1), 5054u);
    EXPECT_EQ(Sfx_Offset(15), effect_start(15));
    // 256728, the start of effect 34, the last one in the table.
    EXPECT_EQ(Sfx_Offset(34), 297194u - 40466u);
}

TEST_F(SoundEffects, ShortEffectPlaysAllButItsLastByteThenStops)
{
    init();
    Sfx_PlayChannel(15, 9000, 63);  // 46 bytes, step 1, shift 6
    const uint32_t start = effect_start(15);
    const auto out = render(60);
    // The channel's end is the length minus one, so 46 bytes give samples 0 to 44, and the mid
    // level follows from sample 45.
    for (int k = 0; k < 60; ++k)
        EXPECT_EQ(out[k], k < 45 ? mixed_level(bank[start + k], 6) : 128) << "sample " << k;
    EXPECT_TRUE(all_silent());
}

TEST_F(SoundEffects, OrdinaryEffectsRotateOverChannelsOneToThree)
{
    init();
    // Starting from 1 the rotation gives 2, 3, 1, 2. The fourth effect replaces the first, which
    // is still on channel 2 because nothing has been rendered.
    const int expected[] = {2, 3, 1, 2};
    const int effects[] = {4, 9, 20, 33};  // Sfx_Play numbers are 1-based
    for (int n = 0; n < 4; ++n) {
        Sfx_Play(effects[n], 16000, 63, 1234);
        const MixChannel& c = g_MixChan[expected[n]];
        const int index = effects[n] - 1;
        EXPECT_EQ(g_SfxChanRR, expected[n]);
        EXPECT_EQ(c.data, g_SampleData + effect_start(index)) << "effect " << effects[n];
        EXPECT_EQ(c.end, g_SfxLens[index] - 1);
        EXPECT_EQ(c.pos, 0u);
        EXPECT_EQ(c.loop, 0u);
        EXPECT_EQ(c.shift, 6);
        EXPECT_EQ(c.step, 1);
    }
    // The rotation passes over channel 0, so an effect cannot cut off a voice placed there.
    EXPECT_EQ(g_MixChan[0].data, nullptr);
}

TEST_F(SoundEffects, FrequencyGivesStepOneOrTwo)
{
    init();
    // Sfx_Play halves the frequency; below 8000 counts as 8000.
    const struct { int freq; int step; } cases[] = {
        {-5, 1}, {100, 1}, {16000, 1}, {20000, 1}, {20001, 1}, {20002, 2}, {30000, 2}, {40000, 2},
    };
    // The step changes above 10000 after halving: 20001 / 2 = 10000 gives 1, while 20002 / 2 =
    // 10001 gives 2.
    for (const auto& k : cases) {
        Sfx_Play(1, k.freq, 63, 0);
        EXPECT_EQ(g_MixChan[g_SfxChanRR].step, k.step) << "frequency " << k.freq;
    }
    // The mixer divides 40000 by this parameter to get the step, so 40000 means 1 and 20000 means
    // 2. From 20001 on it is 0, which the division cannot take.
    EXPECT_EQ(Sfx_RateParam(10000), 40000u);
    EXPECT_EQ(Sfx_RateParam(10001), 20000u);
    EXPECT_EQ(Sfx_RateParam(20001), 0u);
}

TEST_F(SoundEffects, VolumeGivesShift)
{
    init();
    // The shift is the smallest power of two that reaches the volume, held within 0 to 6: volume 5
    // needs 8 = 2^3, so 3, and 200 stays at 6.
    const struct { int volume; int shift; } cases[] = {
        {-4, 0}, {0, 0}, {1, 0}, {2, 1}, {3, 2}, {4, 2}, {5, 3}, {8, 3}, {9, 4},
        {16, 4}, {17, 5}, {32, 5}, {33, 6}, {63, 6}, {200, 6},
    };
    for (const auto& k : cases) {
        Sfx_PlayChannel(0, 8000, k.volume);
        EXPECT_EQ(g_MixChan[g_SfxChanRR].shift, k.shift) << "volume " << k.volume;
    }
}

TEST_F(SoundEffects, TraceLineIsPrintedWithEffectsOnOrOff)
{
    init();
    setenv("RZ_SFX_TRACE", "1", 1);
    df::effects_on = 0;
    testing::internal::CaptureStdout();
    // With effects off the call is still traced, but it fills no channel and does not advance the
    // rotation.
    Sfx_Play(10, 8000, 63, 99);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "sfx 10 freq 8000 vol 63\n");
    EXPECT_TRUE(all_silent());
    EXPECT_EQ(g_SfxChanRR, 1);

    df::effects_on = 1;
    testing::internal::CaptureStdout();
    Sfx_Play(24, 4000, 63, -7);
    // The line shows the arguments as passed: the 1-based number, and 4000 before it is halved or
    // raised to 8000.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "sfx 24 freq 4000 vol 63\n");
    EXPECT_EQ(g_MixChan[2].data, g_SampleData + effect_start(23));

    unsetenv("RZ_SFX_TRACE");
    testing::internal::CaptureStdout();
    // Silence right after unsetenv shows that the variable is looked up on each call, not
    // remembered from the first.
    Sfx_Play(24, 4000, 63, -7);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST_F(SoundEffects, NothingPlaysBeforeInitOrAfterShutdown)
{
    write_effect_bank(game, bank);
    // The bank file exists but is not loaded yet, so the play calls must do nothing.
    Sfx_Play(1, 8000, 63, 0);
    Sfx_PlayChannel(1, 8000, 63);
    Sfx_PlayVoice(0, 28, 2500, 16, 1);
    Sound_SetFreq(0, 99999);  // would be fatal on a live channel
    EXPECT_TRUE(all_silent());

    init();
    Sfx_PlayVoice(0, 28, 2500, 16, 1);
    Sfx_Play(1, 8000, 63, 0);
    // Two channels still point into the sample data here, so shutdown has to clear them along with
    // the bank.
    Sound_Shutdown();
    EXPECT_EQ(g_SampleData, nullptr);
    EXPECT_TRUE(all_silent());
    Sfx_Play(1, 8000, 63, 0);
    Sfx_PlayVoice(0, 28, 2500, 16, 1);
    EXPECT_TRUE(all_silent());
    EXPECT_EQ(render(3), std::vector<uint8_t>(3, 128));
}

TEST_F(SoundEffects, EffectOutsideTheTableIsReportedAndNotPlayed)
{
    init();
    testing::internal::CaptureStderr();
    Sfx_Play(0, 8000, 63, 0);
    Sfx_Play(36, 8000, 63, 0);
    Sfx_PlayChannel(-1, 8000, 63);
    Sfx_PlayVoice(0, 35, 8000, 63, 1);
    const std::string err = testing::internal::GetCapturedStderr();
    // Messages give the 0-based index, so Sfx_Play's 0 and 36 appear as -1 and 35, while the other
    // two calls already take 0-based numbers.
    EXPECT_EQ(err,
              "effect -1 is not in the effect bank (0 to 34)\n"
              "effect 35 is not in the effect bank (0 to 34)\n"
              "effect -1 is not in the effect bank (0 to 34)\n"
              "effect 35 is not in the effect bank (0 to 34)\n");
    EXPECT_TRUE(all_silent());
    // A rejected effect does not use up a turn, so the next valid one still goes to channel 2.
    EXPECT_EQ(g_SfxChanRR, 1);

    Sfx_Play(35, 8000, 63, 0);  // the last effect is in the table
    EXPECT_EQ(g_MixChan[2].data, g_SampleData + 297194 - 40466);
}

TEST_F(SoundEffects, VoiceOnAGivenChannelLoopsAndIsRetuned)
{
    init();
    Sfx_PlayVoice(7, 15, 9000, 16, 1);  // channels above 3 mean 3
    const MixChannel& c = g_MixChan[3];
    ASSERT_EQ(c.data, g_SampleData + effect_start(15));
    EXPECT_EQ(c.loop, 1u);
    EXPECT_EQ(c.shift, 4);
    const uint32_t start = effect_start(15);
    const auto out = render(100);
    // The loop repeats every 45 samples, leaving out the effect's last byte on each pass; 100
    // samples cover two passes and ten more.
    for (int k = 0; k < 100; ++k)
        EXPECT_EQ(out[k], mixed_level(bank[start + k % 45], 4)) << "sample " << k;

    // Voice frequencies are not halved: 13500 is above 10000 and gives step 2, where half of it
    // would give 1.
    Sound_SetFreq(3, 13500);
    EXPECT_EQ(c.step, 2);
    EXPECT_EQ(c.data, g_SampleData + start);  // still playing, only faster
    Sound_SetFreq(3, 2500);
    EXPECT_EQ(c.step, 1);
    EXPECT_EQ(g_SfxChanRR, 1);  // voices do not take part in the rotation
}

TEST_F(SoundEffects, SetChannelKeepsTheLowFourBitsOfTheDivision)
{
    const uint8_t data[4] = {1, 2, 3, 4};
    // 40000 / rate in 16-bit arithmetic, low four bits.
    const struct { unsigned rate; int step; } cases[] = {
        {40000, 1}, {20000, 2}, {3, 5}, {1, 0}, {0x10003, 5}, {40001, 0},
    };
    // For rate 3, 40000 / 3 = 13333 = 0x3415, whose low four bits are 5. 0x10003 is cut to 3 first
    // and gives the same, and 40001 divides to 0.
    for (const auto& k : cases) {
        Mixer_SetChannel(1, data, 4, 0, 8, k.rate);
        EXPECT_EQ(g_MixChan[1].step, k.step) << "rate " << k.rate;
        Mixer_SetRate(2, k.rate);
        EXPECT_EQ(g_MixChan[2].step, k.step) << "rate " << k.rate;
    }
    // A shift above 8 is held at 8, the level at which a sample passes unscaled.
    Mixer_SetChannel(0, data, 4, 1, 12, 40000);
    EXPECT_EQ(g_MixChan[0].shift, 8);
}

TEST_F(SoundEffects, StopAllSilencesEveryChannel)
{
    init();
    Sfx_PlayVoice(0, 28, 2500, 16, 1);
    Sfx_Play(5, 8000, 63, 0);
    Sound_StopAll();
    // Shift 1 and step 8 differ from the fixture's 6 and 0, so idle channels prove to be rewritten
    // too.
    for (const MixChannel& c : g_MixChan) {
        EXPECT_EQ(c.data, nullptr);
        EXPECT_EQ(c.end, 0u);
        EXPECT_EQ(c.pos, 0u);
        EXPECT_EQ(c.loop, 0u);
        EXPECT_EQ(c.shift, 1);
        EXPECT_EQ(c.step, 8);
    }
    EXPECT_EQ(render(2), std::vector<uint8_t>(2, 128));
}

using SoundEffectsDeathTest = SoundEffects;

TEST_F(SoundEffectsDeathTest, FrequencyAboveTheRateRangeStopsTheProgram)
{
    init();
    const char* tail = " \\(rate parameter 0\\): the original stops with a DOS/4GW exception";
    // 40002 is the lowest frequency that fails here: halved it is 20001, whose rate parameter is
    // 0.
    EXPECT_EXIT(Sfx_Play(2, 40002, 63, 0), testing::ExitedWithCode(1),
                std::string("Divide by zero in Mixer_SetChannel") + tail);
    EXPECT_EXIT(Sfx_PlayVoice(0, 28, 20001, 16, 1), testing::ExitedWithCode(1),
                std::string("Divide by zero in Mixer_SetChannel") + tail);
    // EXPECT_EXIT runs its statement in a child process, so the voice is started outside it;
    // Sound_SetFreq reaches the division only on a live channel.
    Sfx_PlayVoice(0, 28, 2500, 16, 1);
    EXPECT_EXIT(Sound_SetFreq(0, 20001), testing::ExitedWithCode(1),
                std::string("Divide by zero in Mixer_SetRate") + tail);
    // The low 16 bits of 0x20000 are zero, so the divisor is 0 although the message prints the
    // full 131072.
    EXPECT_EXIT(Mixer_SetRate(0, 0x20000), testing::ExitedWithCode(1),
                "Divide by zero in Mixer_SetRate \\(rate parameter 131072\\)");
}

TEST_F(SoundEffectsDeathTest, MissingOrShortBankStopsTheProgram)
{
    EXPECT_EXIT(Sound_Init(), testing::ExitedWithCode(1), "^misc\\\\jetsound.aaf not found\n");
    // One byte too few is enough to be refused: the size must match exactly.
    write_effect_bank(game, effect_bank_bytes(EFFECT_BANK_BYTES - 1));
    EXPECT_EXIT(Sound_Init(), testing::ExitedWithCode(1),
                "^misc\\\\jetsound.aaf: effect bank is 297593 bytes, 297594 expected\n");
}

}  // namespace
