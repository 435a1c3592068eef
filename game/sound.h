// SPDX-License-Identifier: GPL-2.0-or-later
// Sound Blaster effect mixer and CD music.
//
// The DOS program mixed its effects itself: four 8-bit voices stepped through
// a bank of raw samples at a whole number of samples per output sample, each
// scaled by a left shift, and the sum went to the Sound Blaster at a fixed
// rate. Here the same mix is rendered on SDL's audio thread (Mixer_Render);
// the four channels are the only state that thread shares with the game, and
// every change to them on the main thread is made under host_audio_lock.
//
// The CD audio tracks are WAV files MUSIC/TRACKnn.WAV in the game folder,
// played once on the host's music stream.
#pragma once

#include <cstddef>
#include <cstdint>

// Sound Blaster sample rate: 19920 Hz, or 3906 Hz when asked for with --sb-rate.
extern int g_SBRate;

// --- the effect bank ------------------------------------------------------

// "misc\jetsound.aaf": raw signed 8-bit effects one after another, stored
// unsigned (128 = silence) once loaded. Only the lengths below say where one
// effect ends and the next begins; the last 400 bytes of the file are never
// played.
inline constexpr int SFX_COUNT = 35;
inline constexpr uint32_t SFX_BANK_SIZE = 297594;
// The effect bank, opened at start while the sound effects are on.
inline constexpr const char* SFX_BANK_FILE = "misc\\jetsound.aaf";
extern const uint32_t g_SfxLens[SFX_COUNT];
extern uint8_t* g_SampleData;  // SFX_BANK_SIZE bytes while loaded, else null

// Byte offset of effect `index` in the bank (0 for index 0 and below).
uint32_t Sfx_Offset(int index);
// Turns the file's signed samples into the mixer's unsigned ones (+128 mod 256).
void Sound_ConvertBank(uint8_t* bank, size_t size);

// --- the mixer ------------------------------------------------------------

struct MixChannel {
    const uint8_t* data;  // sample data; null = silent
    uint32_t end;         // position at which the voice stops (or restarts)
    uint32_t pos;         // next sample to play
    uint32_t loop;        // 1: restart at 0 at the end
    uint8_t shift;        // volume: sample << shift >> 8 (8 passes samples through)
    int32_t step;         // samples advanced per output sample
};
inline constexpr int MIX_CHANNELS = 4;
extern MixChannel g_MixChan[MIX_CHANNELS];
extern int g_SfxChanRR;     // channel the last rotating effect went to (1..3)
extern int g_SoundDevice;   // 1 once Sound_Init has run; sound calls do nothing before

// Renders `count` unsigned 8-bit mono samples at g_SBRate. Audio thread only.
void Mixer_Render(uint8_t* out, int count);

// Volume 0..63 to the mixer's shift (0..6), and a frequency in Hz to the
// rate parameter of Mixer_SetChannel (0 above 20000 Hz, which is fatal there).
int Sfx_VolumeShift(int volume);
unsigned Sfx_RateParam(int freq_hz);

bool Sound_Init();
void Sound_Shutdown();
void Sound_StopAll();
// The game's effect call: 1-based effect number, played at half `freq_hz`.
// `x` is the world position of the source; the mixer has no panning.
void Sfx_Play(int number, int freq_hz, int volume, int x);
void Sfx_PlayChannel(int index, int freq_hz, int volume);
void Sfx_PlayVoice(int channel, int index, int freq_hz, int volume, int loop);
void Sound_SetFreq(int channel, int freq_hz);
void Sound_SetVolume(int channel, int volume);
void Mixer_SetChannel(int channel, const uint8_t* data, uint32_t end, uint32_t loop, int shift,
                      unsigned rate);
void Mixer_SetRate(int channel, unsigned rate);

// --- CD music -------------------------------------------------------------

void CD_PlayTrack(int track);
void CD_Stop();
