// SPDX-License-Identifier: GPL-2.0-or-later
// The audio device: the effect stream rendered on demand, its WAV dump, and
// music tracks played from WAV files.
#include <gtest/gtest.h>

#include <SDL3/SDL.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "host.h"
#include "temp_dir.h"

namespace {

// Atomic because the audio callback adds to them while the test's own thread reads them. g_next
// needs no such care: the callback alone touches it while a device is open, and the tests reset it
// with the device closed.
std::atomic<int> g_rendered{0};
std::atomic<int> g_largest{0};
uint8_t g_next = 0;

// Renders a running byte counter, so the dump shows whether pieces were
// kept in order and none was lost.
void counter_render(uint8_t* out, int len)
{
    // The counter wraps from 255 to 0, so dump byte 256 is 0 again; check_dump expects the same
    // wrap.
    for (int i = 0; i < len; ++i) out[i] = g_next++;
    g_rendered += len;
    if (len > g_largest) g_largest = len;
}

// The same counter for a second stream, started from 0 before its device
// can call it, so the second dump is in order too.
uint8_t g_next2 = 0;
void counter_render2(uint8_t* out, int len)
{
    for (int i = 0; i < len; ++i) out[i] = g_next2++;
}

uint32_t le32(const std::vector<uint8_t>& b, size_t at)
{
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}
// SDL keeps its own copy of the environment: change both.
void set_env(const char* name, const std::string& value)
{
    setenv(name, value.c_str(), 1);
    SDL_SetEnvironmentVariable(SDL_GetEnvironment(), name, value.c_str(), true);
}

uint16_t le16(const std::vector<uint8_t>& b, size_t at) { return uint16_t(b[at] | b[at + 1] << 8); }

// One second of 44.1 kHz 16-bit stereo silence, as the ripper writes it, as TRACK02.WAV.
void write_silent_track(const TempDir& dir)
{
    const uint32_t data = 44100 * 4;
    // A 44-byte header: format 1 with two channels, 0xAC44 = 44100 frames and 0x2B110 = 176400
    // bytes a second, 4 bytes a frame, 16 bits a sample. The two lengths are left zero here and
    // filled in below, low byte first: 176400 at 40, and 36 more at 4, since that one also counts
    // the header after its first 8 bytes.
    std::vector<uint8_t> wav = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ',
                                16, 0, 0, 0, 1, 0, 2, 0, 0x44, 0xAC, 0, 0, 0x10, 0xB1, 2, 0,
                                4, 0, 16, 0, 'd', 'a', 't', 'a', 0, 0, 0, 0};
    for (int i = 0; i < 4; ++i) {
        wav[4 + i] = uint8_t((data + 36) >> (8 * i));
        wav[40 + i] = uint8_t(data >> (8 * i));
    }
    // Growing the vector adds zero bytes, which are silence in signed 16-bit samples.
    wav.resize(44 + data);
    dir.write("TRACK02.WAV", wav);
}

class Audio : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(SDL_Init(SDL_INIT_AUDIO)) << SDL_GetError();
        g_rendered = 0;
        g_largest = 0;
        g_next = 0;
    }
    void TearDown() override
    {
        // The device goes first, so that it is closed before SDL is shut down, also after a test
        // that failed halfway. Unsetting the variable in both environments keeps the next test
        // from writing a dump.
        host_audio_close();
        unsetenv("RZ_AUDIO_DUMP");
        SDL_UnsetEnvironmentVariable(SDL_GetEnvironment(), "RZ_AUDIO_DUMP");
        SDL_Quit();
    }
    // Gives up after five seconds without failing; the caller's own check on the byte count then
    // reports the shortfall.
    static void wait_for_bytes(int n)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (g_rendered < n && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Checks the dump's header against its contents and returns the data size.
    static uint32_t check_dump(const std::string& path, int rate)
    {
        const std::vector<uint8_t> b = read_file(path);
        EXPECT_GE(b.size(), 44u);
        // The ASSERT_ macros need a function that returns nothing, so the early way out is written
        // by hand; reading the header of a shorter file would run past the vector.
        if (b.size() < 44) return 0;
        EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
        EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 16), "WAVEfmt ");
        EXPECT_EQ(le32(b, 16), 16u);
        EXPECT_EQ(le16(b, 20), 1);  // PCM
        EXPECT_EQ(le16(b, 22), 1);  // mono
        EXPECT_EQ(le32(b, 24), uint32_t(rate));
        EXPECT_EQ(le32(b, 28), uint32_t(rate));
        EXPECT_EQ(le16(b, 32), 1);
        EXPECT_EQ(le16(b, 34), 8);
        EXPECT_EQ(std::string(b.begin() + 36, b.begin() + 40), "data");
        const uint32_t data = le32(b, 40);
        EXPECT_EQ(le32(b, 4), data + 36);
        EXPECT_EQ(b.size(), 44u + data);
        for (size_t i = 44; i < b.size(); ++i)
            if (b[i] != uint8_t(i - 44)) {
                ADD_FAILURE() << "dump byte " << i - 44 << " out of order";
                break;
            }
        return data;
    }
};

}  // namespace

TEST_F(Audio, EffectStreamIsRenderedInKilobytePiecesAndDumped)
{
    TempDir dir;
    const std::string dump = dir / "fx.wav";
    set_env("RZ_AUDIO_DUMP", dump);
    ASSERT_TRUE(host_audio_open(19920, counter_render));
    wait_for_bytes(19920);
    host_audio_lock();  // the callback waits while the main thread holds the lock
    const int during = g_rendered;
    // At 19920 bytes a second, 100 ms would bring about 1992 more bytes, so an unchanged count
    // shows that rendering stood still.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(g_rendered, during);
    host_audio_unlock();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // The dump is checked after the close, when no more bytes are added; its length can then match
    // the count of rendered bytes exactly.
    host_audio_close();
    EXPECT_LE(g_largest, 1024);
    const uint32_t data = check_dump(dump, 19920);
    EXPECT_EQ(data, uint32_t(g_rendered.load()));
    EXPECT_GE(data, 19920u);
}

TEST_F(Audio, OpeningAgainCompletesTheEarlierDump)
{
    TempDir dir;
    set_env("RZ_AUDIO_DUMP", (dir / "first.wav"));
    ASSERT_TRUE(host_audio_open(3906, counter_render));
    wait_for_bytes(2000);
    set_env("RZ_AUDIO_DUMP", (dir / "second.wav"));
    g_next2 = 0;
    // Opened without a close in between, so the open itself must finish the first dump. The first
    // callback can run until then, and a separate counter keeps the second dump starting at 0.
    ASSERT_TRUE(host_audio_open(19920, counter_render2));
    EXPECT_GE(check_dump(dir / "first.wav", 3906), 2000u);
    host_audio_close();
    host_audio_close();  // closing twice is harmless
    check_dump(dir / "second.wav", 19920);
}

TEST_F(Audio, UnwritableDumpIsReportedAndSoundGoesOn)
{
    TempDir dir;
    const std::string dump = dir / "missing/fx.wav";
    set_env("RZ_AUDIO_DUMP", dump);
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(host_audio_open(19920, counter_render));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "cannot write " + dump + "\n");
    wait_for_bytes(1024);
    EXPECT_GE(g_rendered, 1024);
}

TEST_F(Audio, MusicPlaysAWavFileAndReportsAMissingOne)
{
    TempDir dir;
    write_silent_track(dir);

    EXPECT_FALSE(host_music_play((dir / "TRACK02.WAV").c_str()));  // no device yet
    ASSERT_TRUE(host_audio_open(19920, counter_render));
    EXPECT_TRUE(host_music_play((dir / "TRACK02.WAV").c_str()));
    EXPECT_TRUE(host_music_playing());

    const std::string missing = dir / "TRACK03.WAV";
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(host_music_play(missing.c_str()));
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.rfind("music " + missing + ": ", 0), 0u) << err;
    EXPECT_EQ(err.back(), '\n');
    // The failed request also ends the track that was playing.
    EXPECT_FALSE(host_music_playing());
    EXPECT_FALSE(host_music_play(nullptr));
}

TEST(AudioOff, NothingOpensWithoutTheAudioSubsystem)
{
    ::testing::internal::CaptureStderr();
    // A plain TEST without the fixture's SDL_Init: the open must fail quietly, and the lock,
    // unlock and close must work without a device.
    EXPECT_FALSE(host_audio_open(19920, counter_render));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    host_audio_lock();
    host_audio_unlock();
    EXPECT_FALSE(host_music_play("x.wav"));
    host_audio_close();
}

TEST_F(Audio, VolumesAreGainsOnTheStreamsAndTheDumpKeepsTheGamesBytes)
{
    TempDir dir;
    write_silent_track(dir);
    const struct {
        int effects, music;
        float effects_gain, music_gain;
    } cases[] = {{100, 100, 1.0f, 1.0f}, {0, 50, 0.0f, 0.5f}, {30, 70, 0.3f, 0.7f}};
    for (const auto& c : cases) {
        HostOptions o;
        o.effects_volume = c.effects;
        o.music_volume = c.music;
        host_set_options(o);
        g_next = 0;
        g_rendered = 0;
        set_env("RZ_AUDIO_DUMP", dir / "fx.wav");
        ASSERT_TRUE(host_audio_open(19920, counter_render));
        ASSERT_TRUE(host_music_play((dir / "TRACK02.WAV").c_str()));
        EXPECT_FLOAT_EQ(host_audio_effects_gain(), c.effects_gain) << c.effects;
        EXPECT_FLOAT_EQ(host_audio_music_gain(), c.music_gain) << c.music;
        // Waits for real bytes even at gain 0: the volume must not reach the dump, so the callback
        // runs on and the file holds the same counter.
        wait_for_bytes(4096);
        host_audio_close();
        EXPECT_GE(check_dump(dir / "fx.wav", 19920), 4096u) << c.effects;  // the counter, byte for byte
    }
    // Default options go back for the tests after this one; with the device closed the gain reads
    // -1.
    host_set_options({});
    EXPECT_EQ(host_audio_effects_gain(), -1.0f);
}
