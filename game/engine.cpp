// SPDX-License-Identifier: GPL-2.0-or-later
// The engine's voice and the cockpit's event sounds.
//
// Mixer channel 0 carries the engine: one looping effect chosen by the
// aircraft's engine type and retuned every second frame from a smoothed
// engine note. Channel 1 carries the alien tractor beam while it pulls. The
// DOS program's mixer could only play at one or two samples per output
// sample, so the "pitch" the engine asks for falls into two steps; the note
// and engine_level still follow the throttle smoothly for the flight code.
#include "engine.h"

#include <cstdint>

#include "dseg_fields.h"
#include "platform.h"
#include "player.h"
#include "sound.h"

namespace {



// Cockpit announcements and the warning tone play at 8000 Hz, loud.
constexpr int k_cockpit_freq = 8000;
constexpr int k_cockpit_volume = 63;
constexpr int k_warning_effect = 10;
constexpr int k_alert_delay = 24;

// Looping voices: bank entries as the mixer counts them.
constexpr int k_engine_channel = 0;
constexpr int k_tractor_channel = 1;
constexpr int k_tractor_effect = 1;
constexpr int k_engine_start_freq = 2500;
constexpr int k_engine_volume = 16;

// The engine's working load: the climb or dive of the heading pushes it,
// and the air speed bounds it from both sides. The DOS program worked the
// bounds in single precision.
void update_strain()
{
    const int c = df::engine_strain;
    const int h = df::dir_vy_table[df::player_dir_half];
    int v = c + h;
    if (h == 0) v += Clamp(c, -10, 10);
    const float speed = df::player_speed;
    int low = static_cast<int>(speed * 10.0f - 30.0f);
    int high = static_cast<int>((static_cast<float>(h) + speed) * 10.0f);
    if (low < 0) low = 0;
    if (high < 0) high = 0;
    df::engine_strain = Clamp(v, low, high);
}

// The note closes on its target by a fifteenth of the gap, and by single
// steps once it is close.
void smooth_note()
{
    const int note = df::engine_note;
    const int diff = df::engine_target - note;
    if (diff == 0) return;
    const int step = (diff > -15 && diff < 15) ? Sign(diff) : diff / 15;
    df::engine_note = note + step;
}

int at_most(int v, int limit) { return v < limit ? v : limit; }
int at_least(int v, int limit) { return v > limit ? v : limit; }

// Retunes channel 0 by the last digit of the engine type; other digits have
// no tuning. The level's factors are double constants, as C reads 0.4 and 0.2.
void retune_engine()
{
    const int n = df::engine_note;
    switch (df::engine_type % 10) {
    case 0:
    case 3:
        Sound_SetFreq(k_engine_channel, at_least(n, 80) * 25 + n * 90 + 2000);
        df::engine_level = at_most(static_cast<int>(n * 0.4 + 16), 32);
        break;
    case 1:
        df::engine_level = at_most(static_cast<int>(n * 0.2 + 16), 48);
        Sound_SetFreq(k_engine_channel, (at_least(n - 80, 0) * 100 + n * 80 + 8000) / 2);
        break;
    case 2:
        Sound_SetFreq(k_engine_channel, n * 40 + 6000);
        df::engine_level = at_most(static_cast<int>(n * 0.2 + 18), 32);
        break;
    default:
        break;
    }
}

// The ejected pilot's jitter word wanders between 4 and 12.
void jitter_ejected()
{
    df::pilot_ejected = Clamp(df::pilot_ejected + Rand(1), 4, 12);
}

// A cockpit announcement waits for the warning tone: the first frame plays
// the tone, the announcement follows 24 frames later.
void cockpit_announcement()
{
    if (df::cockpit_alert <= 0) return;
    const int delay = df::cockpit_alert_delay;
    if (delay == 0) {
        Sfx_WarningTone();
        return;
    }
    df::cockpit_alert_delay = delay - 1;
    if (delay == 1) {
        Sfx_Play(df::cockpit_alert, k_cockpit_freq, k_cockpit_volume, player_x());
        df::bang_cooldown = 0;
        df::cockpit_alert = 0;
    }
}

// A crashed aircraft still sliding along the ground bounces now and then
// and spins: a plane by four headings a frame either way, a helicopter
// rocks by one within its own range of headings.
void tumble()
{
    const bool heli = df::helicopter == 1;
    const int vx = df::player_vx;
    if (vx != 0) {
        const bool bounce = Rand(3) == 3;  // drawn whether or not the wreck is low enough
        if (bounce && df::player_screen_y > 156) {
            // |vx| in 32-bit wrap, as the DOS program took it.
            const int speed = vx < 0 ? static_cast<int>(0u - static_cast<uint32_t>(vx)) : vx;
            df::player_vy = -Rand(speed);
            if (heli) {
                df::tumble_step = Rand(2) - 1;
            } else {
                const int a = Rand(1);
                const int b = Rand(1);
                df::tumble_step = (a - b) * 4;
            }
        }
    }
    if (heli) {
        df::player_dir = Clamp(df::player_dir, 0, 13);
        if (df::heli_lift > 0) df::heli_lift -= 1;
    } else {
        df::player_dir = (df::player_dir + df::tumble_step + 64) % 64;
    }
    df::crash_settle_counter += 1;
}

// The bank's engine voice for engine_type_base: 28 for 0 (and so for 3), 30
// for 1 and 11, 31 for 2; any other type has none.
int engine_effect(int type_base)
{
    switch (type_base) {
    case 0: return 28;
    case 1:
    case 11: return 30;
    case 2: return 31;
    default: return -1;
    }
}

void start_tractor_voice()
{
    const int a = df::abduction;
    Sfx_PlayVoice(k_tractor_channel, k_tractor_effect, 15 * a, at_most(a, 63), 1);
}

}  // namespace

void Engine_SoundUpdate()
{
    if (df::bang_cooldown > 0) df::bang_cooldown -= 1;

    const int turn_load = df::scroll_dy > 0 ? df::hard_turn : 0;
    df::engine_target = df::engine_strain / 2 + df::throttle * 10 - 5 * turn_load;
    update_strain();
    if (df::helicopter == 1) df::engine_target = df::throttle * 10;
    smooth_note();

    if (df::frame_parity != 0) {
        if (df::pilot_ejected != 0)
            jitter_ejected();
        else if (df::abduction <= 0)
            retune_engine();
    }

    cockpit_announcement();
    if (df::crashed > 0) tumble();

    if (df::abduction <= 0 && df::engine_restart != 1 && df::engine_crash_state == df::crashed) return;
    Engine_Sfx();
    df::engine_restart = 0;
    df::engine_crash_state = df::crashed;
}

void Engine_Sfx()
{
    if (df::abduction > 0) {
        // The tractor beam's voice, crashed or not; the engine voice keeps
        // its last tuning meanwhile.
        start_tractor_voice();
        return;
    }
    if (df::crashed > 0) return;
    if (df::pilot_ejected != 0 || df::glider != 0) {
        df::engine_restart = 0;
        return;
    }
    const int t = df::engine_type;
    const int type_base = t % 10 == 3 ? t - 3 : t;
    df::engine_type_base = type_base;
    const int effect = engine_effect(type_base);
    if (effect >= 0) Sfx_PlayVoice(k_engine_channel, effect, k_engine_start_freq, k_engine_volume, 1);
    df::engine_restart = 0;
}

void Sfx_WarningTone()
{
    Sfx_Play(k_warning_effect, k_cockpit_freq, k_cockpit_volume, player_x());
    df::cockpit_alert_delay = k_alert_delay;
    df::bang_cooldown = k_alert_delay;
}

void Sfx_MissionEvent()
{
    if (df::event_sfx_rarity > 0 && Rand(40) == 1) return;
    const int r = Rand(10);
    if ((r != 1 && df::mission_number != 0) || df::event_sfx_done != 0) return;
    // Kept: once a briefed mission; the briefing clears the flag.
    df::event_sfx_done = 1;
    df::event_sfx_timer = 40;
    Sfx_Play(33, 4100, 58, player_x());
}

void Sfx_LaunchThump()
{
    Sfx_Play(8, 15000, 43, player_x());
}
