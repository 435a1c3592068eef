// SPDX-License-Identifier: GPL-2.0-or-later
// Sound Blaster effect mixer and CD music.
#include "sound.h"

#include <array>
#include <cstdio>
#include <cstdlib>

#include "dseg_fields.h"
#include "files.h"
#include "host.h"
#include "platform.h"

int g_SBRate = 19920;

// Lengths of the effects in the bank, in bytes. The bank file itself has no
// directory; the DOS program carried this table in its code.
constexpr uint32_t g_SfxLens[SFX_COUNT] = {
    5054,  4186,  834,   3696,  8020, 18990, 2216,  2160,  3580,  13866, 7942, 8256,
    5850,  4390,  5324,  46,    6398, 16394, 4976,  4850,  46,    5904,  3174, 46,
    46,    4984,  2688,  5240,  15904, 10880, 14070, 6292,  11660, 48766, 40466,
};

uint8_t* g_SampleData = nullptr;
MixChannel g_MixChan[MIX_CHANNELS] = {
    {nullptr, 0, 0, 0, 6, 0}, {nullptr, 0, 0, 0, 6, 0},
    {nullptr, 0, 0, 0, 6, 0}, {nullptr, 0, 0, 0, 6, 0},
};
int g_SfxChanRR = 1;
int g_SoundDevice = 0;

namespace {

constexpr const char* k_bank_file = SFX_BANK_FILE;

constexpr std::array<uint32_t, SFX_COUNT + 1> k_sfx_starts = [] {
    std::array<uint32_t, SFX_COUNT + 1> starts{};
    for (int i = 0; i < SFX_COUNT; ++i) starts[i + 1] = starts[i] + g_SfxLens[i];
    return starts;
}();
static_assert(k_sfx_starts[SFX_COUNT] == 297194, "effect lengths do not add up to the bank");
static_assert(k_sfx_starts[SFX_COUNT] <= SFX_BANK_SIZE);

void silence(MixChannel& c)
{
    c = MixChannel{nullptr, 0, 0, 0, 6, 0};
}

// The DOS mixer divided 40000 by the rate parameter in 16-bit arithmetic and
// kept the low four bits as the step. Kept: a parameter of 0 was a divide
// fault, and it still stops the game with that message.
int32_t mixer_step(unsigned rate, const char* where)
{
    const auto r16 = static_cast<uint16_t>(rate);
    if (r16 == 0) {
        char detail[128];
        std::snprintf(detail, sizeof detail,
                      " (rate parameter %u): the original stops with a DOS/4GW exception", rate);
        FatalError(where, detail, 1);
    }
    return static_cast<uint16_t>(40000u / r16) & 0xF;
}

// Mended: the DOS program wrote past its four channels for any other number; the
// callers only ever pass 0 to 3, and above 3 the game's own rule was "3".
int channel_index(int channel)
{
    return channel < 0 ? 0 : (channel > 3 ? 3 : channel);
}

bool sound_ready() { return g_SoundDevice && g_SampleData; }

// An effect number outside the table would have played whatever memory lay
// beyond the bank. Such a call is reported and plays nothing.
bool effect_in_bank(int index)
{
    if (index >= 0 && index < SFX_COUNT) return true;
    std::fprintf(stderr, "effect %d is not in the effect bank (0 to %d)\n", index, SFX_COUNT - 1);
    return false;
}

void play_effect(int channel, int index, int freq_hz, int volume, uint32_t loop)
{
    Mixer_SetChannel(channel, g_SampleData + Sfx_Offset(index), g_SfxLens[index] - 1, loop,
                     Sfx_VolumeShift(volume), Sfx_RateParam(freq_hz));
}

// Ordinary effects take channels 1 to 3 in turn; channel 0 is the engine's.
void play_rotating(int index, int freq_hz, int volume)
{
    if (!effect_in_bank(index)) return;
    g_SfxChanRR = g_SfxChanRR + 1 == 4 ? 1 : g_SfxChanRR + 1;
    play_effect(g_SfxChanRR, index, freq_hz, volume, 0);
}

uint8_t* load_bank()
{
    std::FILE* f = Platform_Fopen(k_bank_file, "rb");
    auto* bank = static_cast<uint8_t*>(std::malloc(SFX_BANK_SIZE));
    if (!f || !bank) {
        if (f) std::fclose(f);
        std::free(bank);
        FatalError(k_bank_file, " not found", 1);
    }
    const size_t got = std::fread(bank, 1, SFX_BANK_SIZE, f);
    std::fclose(f);
    if (got != SFX_BANK_SIZE) {
        std::free(bank);
        char detail[96];
        std::snprintf(detail, sizeof detail, ": effect bank is %zu bytes, %u expected", got,
                      SFX_BANK_SIZE);
        FatalError(k_bank_file, detail, 1);
    }
    Sound_ConvertBank(bank, SFX_BANK_SIZE);
    return bank;
}

}  // namespace

uint32_t Sfx_Offset(int index)
{
    if (index <= 0) return 0;
    return k_sfx_starts[index < SFX_COUNT ? index : SFX_COUNT];
}

void Sound_ConvertBank(uint8_t* bank, size_t size)
{
    for (size_t i = 0; i < size; ++i) bank[i] = static_cast<uint8_t>(bank[i] + 128);
}

int Sfx_VolumeShift(int volume)
{
    if (volume <= 1) return 0;
    if (volume == 2) return 1;
    if (volume <= 4) return 2;
    if (volume <= 8) return 3;
    if (volume <= 16) return 4;
    if (volume <= 32) return 5;
    return 6;
}

// The Sound Blaster ran at a fixed rate, so the DOS program could only play
// an effect at its own speed or at double speed: 8000 to 10000 Hz gives a
// parameter of 40000 (step 1), 10001 to 20000 Hz one of 20000 (step 2).
unsigned Sfx_RateParam(int freq_hz)
{
    const int f = freq_hz < 8000 ? 8000 : freq_hz;
    const int q = 20000 / f;
    return static_cast<uint16_t>(q * 20000);
}

void Mixer_Render(uint8_t* out, int count)
{
    for (int i = 0; i < count; ++i) {
        uint32_t mix = 128;
        for (MixChannel& c : g_MixChan) {
            if (c.data) {
                const uint32_t s = c.data[c.pos];
                c.pos += static_cast<uint32_t>(c.step);
                mix += (s << c.shift) >> 8;
            }
            if (c.pos >= c.end) {
                if (c.loop == 1) {
                    c.pos = 0;
                } else {
                    c.data = nullptr;
                    c.end = 0;
                    c.pos = 0;
                }
            }
        }
        out[i] = static_cast<uint8_t>(mix);
    }
}

bool Sound_Init()
{
    g_SoundDevice = 1;
    if (!g_SampleData) g_SampleData = load_bank();
    return host_audio_open(g_SBRate, Mixer_Render);
}

void Sound_Shutdown()
{
    if (!sound_ready()) return;
    host_audio_close();
    for (MixChannel& c : g_MixChan) silence(c);
    std::free(g_SampleData);
    g_SampleData = nullptr;
}

void Sound_StopAll()
{
    HostAudioLock lock;
    for (MixChannel& c : g_MixChan) c = MixChannel{nullptr, 0, 0, 0, 1, 8};
}

void Sfx_Play(int number, int freq_hz, int volume, int x)
{
    (void)x;
    if (std::getenv("RZ_SFX_TRACE")) {
        std::printf("sfx %d freq %d vol %d\n", number, freq_hz, volume);
        std::fflush(stdout);
    }
    if (df::effects_on != 0 && sound_ready()) play_rotating(number - 1, freq_hz / 2, volume);
}

void Sfx_PlayChannel(int index, int freq_hz, int volume)
{
    if (sound_ready()) play_rotating(index, freq_hz, volume);
}

void Sfx_PlayVoice(int channel, int index, int freq_hz, int volume, int loop)
{
    if (!sound_ready() || !effect_in_bank(index)) return;
    play_effect(channel, index, freq_hz, volume, static_cast<uint32_t>(loop));
}

void Sound_SetFreq(int channel, int freq_hz)
{
    if (sound_ready()) Mixer_SetRate(channel, Sfx_RateParam(freq_hz));
}

// Kept empty and uncalled: the DOS program's volume call was empty; volumes
// are fixed when an effect starts.
void Sound_SetVolume(int, int) {}

void Mixer_SetChannel(int channel, const uint8_t* data, uint32_t end, uint32_t loop, int shift,
                      unsigned rate)
{
    const int32_t step = mixer_step(rate, "Divide by zero in Mixer_SetChannel");
    MixChannel& c = g_MixChan[channel_index(channel)];
    HostAudioLock lock;
    c.data = data;
    c.end = end;
    c.pos = 0;
    c.loop = loop;
    c.shift = static_cast<uint8_t>(shift < 0 ? 0 : (shift > 8 ? 8 : shift));
    c.step = step;
}

void Mixer_SetRate(int channel, unsigned rate)
{
    const int32_t step = mixer_step(rate, "Divide by zero in Mixer_SetRate");
    HostAudioLock lock;
    g_MixChan[channel_index(channel)].step = step;
}

void CD_PlayTrack(int track)
{
    if (df::cd_music_on == 0) return;
    host_music_stop();
    char name[32];
    std::snprintf(name, sizeof name, "MUSIC/TRACK%02d.WAV", track);
    char* path = File_FindRegular(name);
    if (!path) return;
    host_music_play(path);
    host_free(path);
}

void CD_Stop()
{
    if (df::cd_music_on != 0) host_music_stop();
}

namespace {

// A fatal stop ends the CD music and, when effects are on, the sound.
void stop_on_fatal()
{
    CD_Stop();
    if (df::effects_on != 0) Sound_Shutdown();
}

[[maybe_unused]] const bool g_stop_on_fatal_registered = (Platform_AtFatal(stop_on_fatal), true);

}  // namespace
