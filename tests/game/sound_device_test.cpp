// SPDX-License-Identifier: GPL-2.0-or-later
// The mixer and the CD music on an SDL audio device: the effect stream copied
// to an RZ_AUDIO_DUMP file, and the device's own output through SDL's disk
// driver. Both drivers run in real time, so these tests take a few seconds.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "dseg_fields.h"
#include "host.h"
#include "sound.h"
#include "sound_files.h"
#include "temp_dir.h"

namespace {

using Clock = std::chrono::steady_clock;

void sleep_s(double s)
{
    std::this_thread::sleep_for(std::chrono::duration<double>(s));
}

double seconds_since(Clock::time_point t0)
{
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

class SoundOnDevice : public ::testing::Test {
protected:
    TempDir game;
    std::vector<uint8_t> bank = effect_bank_bytes();
    std::string device_out = game / "device.raw";

    void SetUp() override
    {
        // SDL reads its copy of the environment, taken on first use: an
        // earlier test's retrace waits may have taken it outside any host
        // start. Quitting SDL drops it, so the settings below are seen.
        host_shutdown();
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_AUDIO_DISK_OUTPUT_FILE", device_out.c_str(), 1);
        for (MixChannel& c : g_MixChan) c = MixChannel{nullptr, 0, 0, 0, 6, 0};
        g_SfxChanRR = 1;
        g_SoundDevice = 0;
        g_SBRate = 19920;
        df::effects_on = 1;
        df::cd_music_on = 1;
        write_effect_bank(game, bank);
    }

    // SDL takes its copy of the environment when it starts, so RZ_AUDIO_DUMP
    // is set before the host comes up.
    void start_host(const std::string& dump = "")
    {
        if (dump.empty())
            unsetenv("RZ_AUDIO_DUMP");
        else
            setenv("RZ_AUDIO_DUMP", dump.c_str(), 1);
        ASSERT_TRUE(host_init(game.path().c_str(), 1, false, true));
    }

    void TearDown() override
    {
        Sound_Shutdown();
        host_shutdown();
        g_SoundDevice = 0;
        g_SBRate = 19920;
        unsetenv("RZ_AUDIO_DUMP");
        unsetenv("SDL_AUDIO_DISK_OUTPUT_FILE");
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }

    // Brings the sound up and starts a three-second loud track stored under `file_name`.
    void play_loud_track(const std::string& file_name, int track)
    {
        game.write(file_name, wav_44k_stereo16_constant(44100 * 3, 8000));
        start_host();
        ASSERT_TRUE(Sound_Init());
        CD_PlayTrack(track);
    }

    // Share of the device's output in [from, to) (fractions of its length)
    // that is not silence, counted in pieces of 64 bytes so that any sample
    // format will do (a float sample may hold zero bytes).
    double loud_share(double from, double to) const
    {
        const auto out = read_file(device_out);
        const size_t piece = 64;
        const size_t a = static_cast<size_t>(from * static_cast<double>(out.size() / piece));
        const size_t b = static_cast<size_t>(to * static_cast<double>(out.size() / piece));
        if (b <= a) return 0.0;
        size_t loud = 0;
        for (size_t p = a; p < b; ++p)
            loud += std::any_of(out.begin() + static_cast<long>(p * piece),
                                out.begin() + static_cast<long>((p + 1) * piece),
                                [](uint8_t v) { return v != 0; });
        return static_cast<double>(loud) / static_cast<double>(b - a);
    }
};

TEST_F(SoundOnDevice, DumpHoldsTheEffectStreamAtTheMixerRate)
{
    for (int rate : {19920, 3906}) {
        SCOPED_TRACE(rate);
        const std::string dump = game / ("dump" + std::to_string(rate) + ".wav");
        start_host(dump);
        g_SBRate = rate;
        const auto t0 = Clock::now();
        ASSERT_TRUE(Sound_Init());
        sleep_s(1.5);
        Sound_Shutdown();
        const double run_s = seconds_since(t0);
        host_shutdown();

        const auto file = read_file(dump);
        const WavHeader h = read_wav_header(file);
        ASSERT_TRUE(h.valid);
        EXPECT_EQ(h.format, 1);
        EXPECT_EQ(h.channels, 1);
        EXPECT_EQ(h.rate_hz, uint32_t(rate));
        EXPECT_EQ(h.byte_rate, uint32_t(rate));
        EXPECT_EQ(h.block_align, 1);
        EXPECT_EQ(h.bits, 8);
        EXPECT_EQ(h.data_bytes + 44, file.size());
        EXPECT_EQ(h.riff_size, h.data_bytes + 36);
        // The stream is pulled in real time; a device buffer may be asked for ahead.
        EXPECT_GE(h.data_bytes, 0.7 * run_s * rate) << run_s << " s";
        EXPECT_LE(h.data_bytes, (run_s + 0.25) * rate) << run_s << " s";
        EXPECT_TRUE(std::all_of(file.begin() + 44, file.end(), [](uint8_t v) { return v == 128; }));
    }
}

TEST_F(SoundOnDevice, DumpedEffectMatchesTheBankAtBothRates)
{
    // The same samples at either rate: at 3906 Hz an effect lasts 5.1 times
    // longer and sounds that much lower.
    const struct { int rate; int number; double play_s; } runs[] = {
        {19920, 10, 1.0},  // bank entry 9: 13,865 samples, 0.7 s
        {3906, 3, 0.5},    // bank entry 2: 833 samples, 0.2 s
    };
    for (const auto& run : runs) {
        SCOPED_TRACE(run.rate);
        const std::string dump = game / ("effect" + std::to_string(run.rate) + ".wav");
        start_host(dump);
        g_SBRate = run.rate;
        ASSERT_TRUE(Sound_Init());
        sleep_s(0.2);
        Sfx_Play(run.number, 16000, 63, 0);  // step 1, shift 6
        sleep_s(run.play_s);
        Sound_Shutdown();
        host_shutdown();

        const int index = run.number - 1;
        const uint32_t start = effect_start(index);
        std::vector<uint8_t> expected;
        for (uint32_t k = 0; k + 1 < g_SfxLens[index]; ++k)
            expected.push_back(mixed_level(bank[start + k], 6));
        const auto file = read_file(dump);
        ASSERT_GT(file.size(), 44u);
        EXPECT_EQ(read_wav_header(file).rate_hz, uint32_t(run.rate));
        const auto at = std::search(file.begin() + 44, file.end(), expected.begin(), expected.end());
        ASSERT_NE(at, file.end()) << "the effect does not appear whole in the dump";
        EXPECT_TRUE(std::all_of(file.begin() + 44, at, [](uint8_t v) { return v == 128; }));
        EXPECT_TRUE(std::all_of(at + static_cast<long>(expected.size()), file.end(),
                                [](uint8_t v) { return v == 128; }));
    }
}

TEST_F(SoundOnDevice, TrackPlaysFromALowerCaseFile)
{
    play_loud_track("music/track12.wav", 12);
    sleep_s(0.6);
    Sound_Shutdown();
    EXPECT_GT(loud_share(0.3, 1.0), 0.9);
}

TEST_F(SoundOnDevice, MusicSwitchedOffLeavesThePlayingTrackAlone)
{
    game.write(music_track_name(4), "not a wave file");
    play_loud_track(music_track_name(3), 3);
    df::cd_music_on = 0;
    testing::internal::CaptureStderr();
    CD_PlayTrack(4);  // would print the loader's complaint if it were opened
    CD_Stop();
    sleep_s(0.6);
    Sound_Shutdown();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_GT(loud_share(0.5, 1.0), 0.9);
}

TEST_F(SoundOnDevice, MissingTrackStopsTheMusicWithoutAMessage)
{
    play_loud_track(music_track_name(2), 2);
    sleep_s(0.3);
    testing::internal::CaptureStderr();
    CD_PlayTrack(9);
    // A long quiet tail, so the device's own lag on a busy machine cannot
    // carry music into the part that is checked.
    sleep_s(1.2);
    Sound_Shutdown();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_GT(loud_share(0.0, 0.15), 0.5);
    EXPECT_EQ(loud_share(0.75, 1.0), 0.0);
}

TEST_F(SoundOnDevice, UnreadableTrackIsReportedOnceAndStopsTheMusic)
{
    game.write(music_track_name(14), "not a wave file");
    play_loud_track(music_track_name(2), 2);
    sleep_s(0.3);
    testing::internal::CaptureStderr();
    CD_PlayTrack(14);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.rfind("music " + game.path() + "/MUSIC/TRACK14.WAV: ", 0), 0u) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1);
    sleep_s(1.2);
    CD_Stop();
    Sound_Shutdown();
    EXPECT_EQ(loud_share(0.75, 1.0), 0.0);
}

}  // namespace
