// SPDX-License-Identifier: GPL-2.0-or-later
#include "demo_sound.h"

#include <algorithm>
#include <cmath>

#include "sound.h"
#include "sound_files.h"

namespace {

constexpr double k_pi = 3.14159265358979323846;
constexpr double k_bank_rate = 19920.0;   // the mixer's rate: an effect played at step 1

// A small deterministic noise source.
struct Noise {
    // The seed alone fixes the sequence, so the demo's noise is the same on each run; the unsigned
    // arithmetic wraps at 2^32.
    uint32_t s;
    double next()
    {
        s = s * 1664525u + 1013904223u;
        // The low bits of such a generator repeat soonest, so eight are dropped; the remaining 24
        // bits map to -1 up to just below 1.
        return double(s >> 8) / double(1u << 23) - 1.0;
    }
};

enum class Kind { blip, engine, gun, launch, blast, warning, landing };

// What each effect of the bank sounds like.
Kind kind_of(int index)
{
    switch (index) {
    case 28: case 29: case 30: case 31: return Kind::engine;
    case 2: case 4: case 7: case 14: return Kind::gun;
    case 8: case 1: case 12: return Kind::launch;
    case 5: case 6: case 9: case 17: case 18: case 19: case 20: case 24: case 32: return Kind::blast;
    case 10: case 33: return Kind::warning;
    case 21: case 23: case 25: return Kind::landing;
    default: return Kind::blip;
    }
}

// Gives sample i of n, with 0 <= i < n. `low` is the memory of a low-pass filter over the noise,
// so the caller must keep one variable through an effect and take its samples in order.
double sample(Kind k, int index, int i, int n, Noise& rnd, double& low)
{
    const double t = i / k_bank_rate, left = 1.0 - double(i) / n;
    switch (k) {
    case Kind::engine: {
        // Whole periods of a low buzz, so the loop joins without a click.
        const double f = 80.0 + 20.0 * (index - 28);
        const double saw = 2.0 * std::fmod(t * f, 1.0) - 1.0;
        low += 0.2 * (rnd.next() - low);
        return 0.45 * saw + 0.35 * low;
    }
    case Kind::gun: {
        // Three bursts an effect: n = 3000 gives a period of 1001 and bursts at 0, 1001 and 2002.
        // The + 1 keeps the period above zero and a fourth burst from starting.
        const int period = n / 3 + 1;
        const double env = std::exp(-double(i % period) / (period * 0.15));
        return env * rnd.next();
    }
    case Kind::launch:
        low += (0.05 + 0.3 * left) * (rnd.next() - low);
        return low * 2.5 * std::sin(k_pi * std::min(1.0, t * 20)) * left;
    case Kind::blast:
        low += 0.08 * (rnd.next() - low);
        return std::clamp(low * 4.0, -1.0, 1.0) * std::exp(-3.0 * double(i) / n);
    case Kind::warning:
        return (std::fmod(t, 0.25) < 0.15 ? 0.6 : 0.0) * (std::sin(2 * k_pi * 880 * t) > 0 ? 1 : -1);
    case Kind::landing:
        low += 0.3 * (rnd.next() - low);
        // The phase (1200 - 600t)t has the slope 1200 - 1200t, so the squeal starts at 1200 Hz and
        // is down to 600 Hz after half a second.
        return (0.5 * std::sin(2 * k_pi * (1200 - 600 * t) * t) + 0.4 * low) * left;
    case Kind::blip:
        break;
    }
    // As `left` shrinks the pitch slides down from twice the base frequency: effect 0 starts at
    // 600 Hz.
    return 0.5 * std::sin(2 * k_pi * (300 + 40 * index) * t * (1 + left)) * left;
}

double note_hz(int semitone) { return 220.0 * std::pow(2.0, semitone / 12.0); }

}  // namespace

std::vector<uint8_t> demo_effect_bank()
{
    // Bytes after the last effect stay zero, which is silence. The lengths together must fit the
    // bank, as the writes below are not checked.
    std::vector<uint8_t> bank(EFFECT_BANK_BYTES, 0);
    size_t at = 0;
    for (int e = 0; e < SFX_COUNT; ++e) {
        const int n = int(g_SfxLens[e]);
        Noise rnd{uint32_t(e * 7919 + 1)};
        double low = 0;
        for (int i = 0; i < n; ++i) {
            const double v = std::clamp(sample(kind_of(e), e, i, n, rnd, low), -1.0, 1.0);
            // Scaled to -100..100, which fits a signed byte; -100 is stored as 156.
            bank[at + size_t(i)] = uint8_t(int8_t(std::lround(v * 100)));
        }
        at += size_t(n);
    }
    return bank;
}

std::vector<int16_t> demo_music_samples(int track)
{
    // A tune of eighth notes on a pentatonic scale over a bass, each track
    // its own: the intro's and the missions' tracks (2..6, 14, 15) last
    // 6 seconds, the end screens' (7..13) 3.
    static const int scale[5] = {0, 2, 4, 7, 9};
    const double seconds = track >= 7 && track <= 13 ? 3.0 : 6.0;
    const int rate = 44100, frames = int(seconds * rate);
    const double beat = 0.125 + 0.02 * (track % 3);
    std::vector<int16_t> out(size_t(frames) * 2);
    const uint32_t seed = uint32_t(track) * 2654435761u;
    int step = -1;
    double lead_hz = 0, bass_hz = 0;
    for (int f = 0; f < frames; ++f) {
        const double t = double(f) / rate;
        if (int(t / beat) != step) {   // a new note
            step = int(t / beat);
            uint32_t h = seed ^ uint32_t(step) * 40503u;
            h ^= h >> 7;
            h *= 2246822519u;
            // Ten degrees cover two octaves of the five-note scale: degree 7 is scale[2] + 12 = 16
            // semitones, before the track's own transposition.
            const int degree = int((h >> 11) % 10);
            lead_hz = note_hz(scale[degree % 5] + 12 * (degree / 5) + (track % 5));
            // The bass changes once in eight notes and lies two octaves lower.
            bass_hz = note_hz(scale[(step / 8 + track) % 5] - 24);
        }
        const double in_note = (t - step * beat) / beat;
        const double lead = (std::fmod(t * lead_hz, 1.0) < 0.5 ? 1.0 : -1.0) * (1.0 - in_note) * (1.0 - in_note);
        const double bass = 2.0 * std::fabs(2.0 * std::fmod(t * bass_hz, 1.0) - 1.0) - 1.0;
        const double fade = std::min(1.0, (seconds - t) * 4.0);
        // The peak is 0.22 + 0.3 = 0.52 of full scale, so the conversion to 16 bits cannot
        // overflow.
        const double l = (0.22 * lead + 0.3 * bass) * fade, r = (0.16 * lead + 0.3 * bass) * fade;
        out[size_t(f) * 2] = int16_t(std::lround(l * 32767));
        out[size_t(f) * 2 + 1] = int16_t(std::lround(r * 32767));
    }
    return out;
}

void write_demo_sound(const TempDir& game)
{
    write_effect_bank(game, demo_effect_bank());
    for (int track = DEMO_FIRST_TRACK; track <= DEMO_LAST_TRACK; ++track)
        game.write(music_track_name(track), wav_44k_stereo16(demo_music_samples(track)));
}
