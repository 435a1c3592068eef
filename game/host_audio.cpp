// SPDX-License-Identifier: GPL-2.0-or-later
// Host audio: the default playback device with two streams on it. The effect
// stream carries the Sound Blaster's output, unsigned 8-bit mono at the mixer
// rate, rendered on demand on SDL's audio thread; the music stream plays one
// WAV file (a CD track) from start to end. RZ_AUDIO_DUMP copies the effect
// stream into a WAV file.
#include <SDL3/SDL.h>

#include <algorithm>
#include <cstdio>

#include "host.h"

namespace {

constexpr int k_render_chunk = 1024;
constexpr uint8_t k_silence_u8 = 0x80;

SDL_AudioDeviceID device = 0;
SDL_AudioStream* mix_stream = nullptr;
int mix_rate = 0;
host_render_fn mix_render = nullptr;
SDL_AudioStream* music_stream = nullptr;
Uint8* music_buf = nullptr;
std::FILE* dump_f = nullptr;
uint32_t dump_bytes = 0;

float gain_of(int percent) { return static_cast<float>(std::clamp(percent, 0, 100)) / 100.0f; }

float gain_or_none(SDL_AudioStream* stream) { return stream ? SDL_GetAudioStreamGain(stream) : -1.0f; }

void put_le(uint8_t* p, uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// The 44-byte header of an 8-bit mono PCM WAV file.
void write_dump_header()
{
    uint8_t h[44] = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' '};
    put_le(h + 4, dump_bytes + 36, 4);
    put_le(h + 16, 16, 4);
    put_le(h + 20, 1, 2);  // PCM
    put_le(h + 22, 1, 2);  // mono
    put_le(h + 24, static_cast<uint32_t>(mix_rate), 4);
    put_le(h + 28, static_cast<uint32_t>(mix_rate), 4);  // bytes per second
    put_le(h + 32, 1, 2);                                 // block align
    put_le(h + 34, 8, 2);                                 // bits per sample
    h[36] = 'd';
    h[37] = 'a';
    h[38] = 't';
    h[39] = 'a';
    put_le(h + 40, dump_bytes, 4);
    std::fseek(dump_f, 0, SEEK_SET);
    std::fwrite(h, 1, sizeof h, dump_f);
}

// SDL's audio thread, with the effect stream locked: render what the stream
// asks for, a kilobyte at a time.
void SDLCALL mix_callback(void*, SDL_AudioStream* stream, int additional, int)
{
    uint8_t buf[k_render_chunk];
    while (additional > 0) {
        const int n = std::min(additional, k_render_chunk);
        if (mix_render)
            mix_render(buf, n);
        else
            std::fill(buf, buf + n, k_silence_u8);
        if (dump_f) {
            std::fwrite(buf, 1, static_cast<size_t>(n), dump_f);
            dump_bytes += static_cast<uint32_t>(n);
        }
        SDL_PutAudioStreamData(stream, buf, n);
        additional -= n;
    }
}

}  // namespace

bool host_audio_open(int rate_hz, host_render_fn render)
{
    host_audio_close();
    if (!SDL_WasInit(SDL_INIT_AUDIO)) return false;
    device = SDL_OpenAudioDevice(SDL_AUDIO_DEVICE_DEFAULT_PLAYBACK, nullptr);
    if (!device) {
        std::fprintf(stderr, "audio unavailable: %s\n", SDL_GetError());
        return false;
    }
    mix_rate = rate_hz;
    mix_render = render;
    const SDL_AudioSpec src = {SDL_AUDIO_U8, 1, rate_hz};
    SDL_AudioSpec dst;
    const bool have_dst = SDL_GetAudioDeviceFormat(device, &dst, nullptr);
    mix_stream = SDL_CreateAudioStream(&src, have_dst ? &dst : nullptr);
    if (!mix_stream || !SDL_BindAudioStream(device, mix_stream)) {
        std::fprintf(stderr, "audio stream: %s\n", SDL_GetError());
        host_audio_close();
        return false;
    }
    const char* dump = SDL_getenv("RZ_AUDIO_DUMP");
    if (dump && dump[0]) {
        dump_f = std::fopen(dump, "wb");
        dump_bytes = 0;
        if (dump_f)
            write_dump_header();
        else
            std::fprintf(stderr, "cannot write %s\n", dump);
    }
    // The volume is a gain on the stream: the dump keeps the game's own bytes.
    SDL_SetAudioStreamGain(mix_stream, gain_of(host_options().effects_volume));
    SDL_SetAudioStreamGetCallback(mix_stream, mix_callback, nullptr);
    if (host_paused()) SDL_PauseAudioDevice(device);
    return true;
}

void host_audio_close()
{
    host_music_stop();
    // Destroying the stream unbinds it: the callback has run for the last time.
    if (mix_stream) SDL_DestroyAudioStream(mix_stream);
    mix_stream = nullptr;
    if (device) SDL_CloseAudioDevice(device);
    device = 0;
    if (dump_f) {
        write_dump_header();
        std::fclose(dump_f);
        dump_f = nullptr;
    }
}

void host_audio_lock()
{
    if (mix_stream) SDL_LockAudioStream(mix_stream);
}

void host_audio_unlock()
{
    if (mix_stream) SDL_UnlockAudioStream(mix_stream);
}

bool host_music_play(const char* path)
{
    host_music_stop();
    if (!device || !path) return false;
    SDL_AudioSpec spec;
    Uint32 len = 0;
    if (!SDL_LoadWAV(path, &spec, &music_buf, &len)) {
        std::fprintf(stderr, "music %s: %s\n", path, SDL_GetError());
        music_buf = nullptr;
        return false;
    }
    SDL_AudioSpec dst;
    const bool have_dst = SDL_GetAudioDeviceFormat(device, &dst, nullptr);
    music_stream = SDL_CreateAudioStream(&spec, have_dst ? &dst : nullptr);
    if (!music_stream || !SDL_BindAudioStream(device, music_stream)) {
        host_music_stop();
        return false;
    }
    // The whole track goes in at once; flushing lets the stream play out its
    // end, after which it falls silent like a CD track that has ended.
    SDL_SetAudioStreamGain(music_stream, gain_of(host_options().music_volume));
    SDL_PutAudioStreamData(music_stream, music_buf, static_cast<int>(len));
    SDL_FlushAudioStream(music_stream);
    return true;
}

void host_music_stop()
{
    if (music_stream) SDL_DestroyAudioStream(music_stream);
    music_stream = nullptr;
    SDL_free(music_buf);
    music_buf = nullptr;
}

bool host_music_playing() { return music_stream != nullptr; }

float host_audio_effects_gain() { return gain_or_none(mix_stream); }

float host_audio_music_gain() { return gain_or_none(music_stream); }

void host_audio_pause(bool pause)
{
    if (!device) return;
    if (pause)
        SDL_PauseAudioDevice(device);
    else
        SDL_ResumeAudioDevice(device);
}

bool host_audio_paused() { return device && SDL_AudioDevicePaused(device); }
