// SPDX-License-Identifier: GPL-2.0-or-later
// The engine's voice on mixer channel 0, the tractor voice, the cockpit
// announcements and the tumbling wreck, frame by frame over the image, with a
// synthetic effect bank in memory and the mixer rendered by hand.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "dseg_fields.h"
#include "engine.h"
#include "platform.h"
#include "sound.h"
#include "sound_files.h"

namespace {

constexpr int k_type0_voice = 28;

class EngineSound : public ::testing::Test {
protected:
    std::vector<uint8_t> file = effect_bank_bytes();
    std::vector<uint8_t> bank = file;
    int frame = 0;

    void SetUp() override
    {
        std::memset(g_dseg, 0, sizeof g_dseg);
        Sound_ConvertBank(bank.data(), bank.size());
        g_SampleData = bank.data();
        g_SoundDevice = 1;
        for (MixChannel& c : g_MixChan) c = MixChannel{nullptr, 0, 0, 0, 6, 0};
        g_SfxChanRR = 1;
        df::effects_on = 1;
        // As each mission starts: the voice is to be chosen on the first frame.
        df::engine_restart = 1;
        df::engine_crash_state = -1;
        df::player_speed = 3.0f;
        unsetenv("RZ_SFX_TRACE");
    }

    void TearDown() override
    {
        g_SampleData = nullptr;
        g_SoundDevice = 0;
        for (MixChannel& c : g_MixChan) c = MixChannel{nullptr, 0, 0, 0, 6, 0};
        unsetenv("RZ_SFX_TRACE");
    }

    // One mission frame: the parity toggles as the frame does it, so every
    // second frame retunes.
    void step()
    {
        df::frame_parity = frame & 1;
        Engine_SoundUpdate();
        ++frame;
    }

    // A note that the smoothing leaves where it is: the target strain / 2 +
    // throttle x 10 equals it.
    static void hold_note(int note)
    {
        df::engine_note = note;
        df::throttle = note / 10;
        df::engine_strain = 2 * (note % 10);
    }

    // Renders a few samples of channel 0 alone and checks them against the
    // bank at the channel's step.
    void expect_voice_output(int effect, int step_size)
    {
        const uint32_t pos = g_MixChan[0].pos;
        std::vector<uint8_t> out(8);
        Mixer_Render(out.data(), 8);
        for (uint32_t k = 0; k < 8; ++k)
            EXPECT_EQ(out[k], mixed_level(file[effect_start(effect) + pos + k * step_size], 4))
                << "sample " << k;
    }

    // A wreck sliding at vx, its voice already settled for the crash.
    static void crashed_wreck(int vx, int screen_y, int dir)
    {
        df::crashed = 1;
        df::engine_crash_state = 1;
        df::engine_restart = 0;
        df::player_vx = vx;
        df::player_screen_y = screen_y;
        df::player_dir = dir;
    }

    // A seed whose draws satisfy `want`, so that a branch is taken for sure.
    static uint32_t seed_where(const std::function<bool()>& want)
    {
        for (uint32_t s = 1; s < 100000; ++s) {
            df::rand_seed = s;
            if (want()) return s;
        }
        ADD_FAILURE() << "no seed found";
        return 0;
    }
    // The seed after n draws from `seed`.
    static uint32_t seed_after(uint32_t seed, int n)
    {
        df::rand_seed = seed;
        for (int k = 0; k < n; ++k) rand_rz();
        return df::rand_seed;
    }
};

}  // namespace

// The scripted sweep: full throttle from idle and back. The note
// closes on throttle x 10 by a fifteenth of the gap, then by ones; channel 0
// keeps the one looping voice of engine type 0 at volume 16 and only its step changes,
// from 1 to 2 when the note passes 66 (the tuning goes over 10000 Hz).
TEST_F(EngineSound, ThrottleSweepRetunesTheOneLoopingVoice)
{
    df::engine_type = 0;
    df::throttle = 9;
    step();
    const MixChannel& c = g_MixChan[0];
    ASSERT_EQ(c.data, bank.data() + effect_start(k_type0_voice));
    EXPECT_EQ(c.end, g_SfxLens[k_type0_voice] - 1);
    EXPECT_EQ(c.loop, 1u);
    EXPECT_EQ(c.shift, 4);
    EXPECT_EQ(c.step, 1);
    EXPECT_EQ(df::engine_restart, 0);
    EXPECT_EQ(df::engine_crash_state, 0);
    EXPECT_EQ(df::engine_note, 6);
    EXPECT_EQ(df::engine_level, 0);  // no tuning on the even frame

    const int notes[] = {11, 16, 20, 24, 28, 32, 35, 38, 41, 44, 47, 49, 51, 53, 55, 57, 59, 61, 62, 63};
    for (int want : notes) {
        step();
        EXPECT_EQ(df::engine_note, want) << "frame " << frame;
    }
    EXPECT_EQ(df::engine_level, 32);  // 62 x 0.4 + 16 = 40.8, at most 32
    expect_voice_output(k_type0_voice, 1);

    // Note 67 arrives on an even frame; the retune on the next one doubles the step.
    while (df::engine_note < 67) {
        EXPECT_EQ(c.step, 1) << "note " << df::engine_note;
        step();
    }
    EXPECT_EQ(frame, 25);
    step();
    EXPECT_EQ(c.step, 2);
    expect_voice_output(k_type0_voice, 2);
    while (frame < 48) step();
    EXPECT_EQ(df::engine_note, 90);
    step();
    EXPECT_EQ(df::engine_note, 90);
    EXPECT_EQ(df::engine_level, 32);

    // Throttle shut: down by sixes first (90 / 15), the step back to 1 at 66.
    df::throttle = 0;
    step();
    EXPECT_EQ(df::engine_note, 84);
    while (df::engine_note > 66) step();
    if (frame % 2 == 0) step();  // the retune comes on the odd frame
    step();
    EXPECT_EQ(c.step, 1);
    EXPECT_EQ(c.data, bank.data() + effect_start(k_type0_voice));  // never restarted
    EXPECT_EQ(c.shift, 4);
    expect_voice_output(k_type0_voice, 1);
}

// Each engine family tunes channel 0 by its own rule; the step doubles where
// the tuning passes 10000 Hz. Notes held still so one frame shows the rule.
TEST_F(EngineSound, EngineFamiliesTuneByTheirLastDigit)
{
    struct Case { int type, note, step, level; };
    const Case cases[] = {
        {0, 20, 1, 24},    // 80 x 25 + 1800 + 2000 = 5800 Hz; 8 + 16
        {0, 66, 1, 32},    // 9940 Hz
        {0, 67, 2, 32},    // 10030 Hz
        {0, 100, 2, 32},   // 13500 Hz
        {10, 67, 2, 32},   // only the last digit counts
        {3, 67, 2, 32},    // 3 tunes as 0
        {1, 50, 1, 26},    // (0 + 4000 + 8000) / 2 = 6000 Hz
        {1, 111, 1, 38},   // (3100 + 8880 + 8000) / 2 = 9990 Hz
        {1, 112, 2, 38},   // 10080 Hz
        {1, 140, 2, 44},   // 12600 Hz
        {2, 40, 1, 26},    // 7600 Hz; 8 + 18
        {2, 100, 1, 32},   // 10000 Hz
        {2, 101, 2, 32},   // 10040 Hz
        {5, 101, 7, -1},   // other digits leave the channel and the level alone
        {-7, 101, 7, -1},
    };
    for (const Case& k : cases) {
        hold_note(k.note);
        df::engine_type = k.type;
        df::engine_level = -1;
        df::engine_restart = 0;
        df::engine_crash_state = 0;
        g_MixChan[0].step = 7;
        df::frame_parity = 1;
        Engine_SoundUpdate();
        EXPECT_EQ(df::engine_note, k.note);
        EXPECT_EQ(g_MixChan[0].step, k.step) << "type " << k.type << " note " << k.note;
        EXPECT_EQ(df::engine_level, k.level) << "type " << k.type << " note " << k.note;
    }
}

TEST_F(EngineSound, TargetFollowsStrainThrottleAndHardTurns)
{
    struct Case { int strain, throttle, hard_turn, scroll_dy, heli, target; };
    const Case cases[] = {
        {40, 5, 1, 3, 0, 65},   // a hard turn while the view moves down costs 5
        {40, 5, 1, 0, 0, 70},
        {41, 5, 0, 0, 0, 70},
        {-41, 5, 0, 0, 0, 30},  // -41 / 2 truncates to -20
        {40, 5, 1, 3, 1, 50},   // a helicopter follows the throttle alone
    };
    for (const Case& k : cases) {
        df::engine_strain = k.strain;
        df::throttle = k.throttle;
        df::hard_turn = k.hard_turn;
        df::scroll_dy = k.scroll_dy;
        df::helicopter = k.heli;
        Engine_SoundUpdate();
        EXPECT_EQ(df::engine_target, k.target) << k.strain << " " << k.throttle;
    }
}

// The strain adds the heading's climb factor (and, level, itself again up to
// 10), bounded by the air speed: at least speed x 10 - 30, at most
// (factor + speed) x 10, neither below 0.
TEST_F(EngineSound, StrainIsBoundedByTheAirSpeed)
{
    struct Case { int strain, factor; float speed; int after; };
    const Case cases[] = {
        {0, 0, 5.0f, 20},    // raised to the lower bound 20
        {20, 0, 5.0f, 30},   // level: 20 + 10
        {45, 0, 5.0f, 50},   // upper bound 50
        {4, 0, 5.0f, 20},
        {10, 3, 2.5f, 13},   // bounds 0 and 55
        {30, -5, 5.0f, 0},   // bounds 20 and 0: the upper one wins
        {-30, 0, 1.0f, 0},   // both bounds raised to 0
    };
    df::player_dir_half = 7;
    for (const Case& k : cases) {
        df::engine_strain = k.strain;
        df::dir_vy_table[7] = k.factor;
        df::player_speed = k.speed;
        Engine_SoundUpdate();
        EXPECT_EQ(df::engine_strain, k.after) << k.strain << " " << k.factor << " " << k.speed;
    }
}

// Which voice an engine type gets; the types ending in 3 lose the 3, so only
// 3 itself shares the voice of type 0.
TEST_F(EngineSound, VoiceChosenByEngineType)
{
    struct Case { int type, base, effect; int ejected, glider; };
    const Case cases[] = {
        {0, 0, 28, 0, 0},  {3, 0, 28, 0, 0},  {1, 1, 30, 0, 0},  {11, 11, 30, 0, 0},
        {2, 2, 31, 0, 0},  {13, 10, -1, 0, 0}, {12, 12, -1, 0, 0}, {21, 21, -1, 0, 0},
        {0, -9, -1, 16, 0}, {0, -9, -1, 0, 1},  // no voice for an ejected pilot or a glider
    };
    for (const Case& k : cases) {
        g_MixChan[0] = MixChannel{nullptr, 0, 0, 0, 6, 0};
        df::engine_type = k.type;
        df::engine_type_base = -9;
        df::pilot_ejected = k.ejected;
        df::glider = k.glider;
        df::engine_restart = 1;
        Engine_Sfx();
        EXPECT_EQ(df::engine_restart, 0);
        EXPECT_EQ(df::engine_type_base, k.base) << "type " << k.type;
        if (k.effect < 0) {
            EXPECT_EQ(g_MixChan[0].data, nullptr) << "type " << k.type;
        } else {
            EXPECT_EQ(g_MixChan[0].data, bank.data() + effect_start(k.effect)) << "type " << k.type;
            EXPECT_EQ(g_MixChan[0].loop, 1u);
        }
    }
}

// The voice is chosen again only when the crash state changes or a restart
// is asked for; a crash silences nothing but starts nothing either.
TEST_F(EngineSound, VoiceIsChosenAgainOnlyWhenAsked)
{
    df::engine_type = 1;
    step();
    ASSERT_NE(g_MixChan[0].data, nullptr);
    g_MixChan[0].data = nullptr;  // as if the voice had been stopped
    step();
    EXPECT_EQ(g_MixChan[0].data, nullptr);
    df::engine_restart = 1;
    step();
    EXPECT_EQ(g_MixChan[0].data, bank.data() + effect_start(30));
    EXPECT_EQ(df::engine_restart, 0);

    g_MixChan[0].data = nullptr;
    df::crashed = 1;
    step();
    EXPECT_EQ(df::engine_crash_state, 1);
    EXPECT_EQ(g_MixChan[0].data, nullptr);
}

// While the alien's beam pulls, channel 1 starts its voice again every frame,
// louder with the count, and channel 0 is no longer retuned.
TEST_F(EngineSound, TractorVoiceRestartsEveryFrame)
{
    df::engine_type = 0;
    step();
    g_MixChan[0].step = 7;
    struct Case { int abduction, crashed, shift; };
    const Case cases[] = {{20, 0, 5}, {40, 1, 6}, {70, 0, 6}};
    for (const Case& k : cases) {
        df::abduction = k.abduction;
        df::crashed = k.crashed;
        g_MixChan[1].pos = 99;
        step();
        step();
        const MixChannel& c = g_MixChan[1];
        EXPECT_EQ(c.data, bank.data() + effect_start(1));
        EXPECT_EQ(c.pos, 0u);
        EXPECT_EQ(c.loop, 1u);
        EXPECT_EQ(c.shift, k.shift) << "abduction " << k.abduction;
        EXPECT_EQ(c.step, 1);  // 15 x count Hz is below 8000
        EXPECT_EQ(g_MixChan[0].step, 7);
    }
}

// A cockpit alert: the warning tone at once, the announcement 24 frames
// later; ambient bangs wait meanwhile.
TEST_F(EngineSound, AnnouncementFollowsTheWarningTone)
{
    df::engine_type = 7;  // no engine voice to take a channel
    df::cockpit_alert = 12;
    step();
    EXPECT_EQ(g_SfxChanRR, 2);
    EXPECT_EQ(g_MixChan[2].data, bank.data() + effect_start(9));
    EXPECT_EQ(df::cockpit_alert_delay, 24);
    EXPECT_EQ(df::bang_cooldown, 24);
    for (int f = 2; f <= 24; ++f) step();
    EXPECT_EQ(g_SfxChanRR, 2);  // nothing else played
    EXPECT_EQ(df::cockpit_alert_delay, 1);
    EXPECT_EQ(df::bang_cooldown, 1);
    step();
    EXPECT_EQ(g_SfxChanRR, 3);
    EXPECT_EQ(g_MixChan[3].data, bank.data() + effect_start(11));
    EXPECT_EQ(g_MixChan[3].shift, 6);
    EXPECT_EQ(df::cockpit_alert, 0);
    EXPECT_EQ(df::bang_cooldown, 0);
    step();
    EXPECT_EQ(g_SfxChanRR, 3);
}

// The numbers the game hands to the effect call, as the effect trace shows them.
TEST_F(EngineSound, OneShotEffects)
{
    setenv("RZ_SFX_TRACE", "1", 1);
    struct Case { void (*play)(); const char* trace; int index; };
    const Case cases[] = {
        {Sfx_WarningTone, "sfx 10 freq 8000 vol 63\n", 9},
        {Sfx_LaunchThump, "sfx 8 freq 15000 vol 43\n", 7},
        {Sfx_MissionEvent, "sfx 33 freq 4100 vol 58\n", 32},
    };
    for (const Case& k : cases) {
        testing::internal::CaptureStdout();
        k.play();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), k.trace);
        EXPECT_EQ(g_MixChan[g_SfxChanRR].data, bank.data() + effect_start(k.index));
        EXPECT_EQ(g_MixChan[g_SfxChanRR].step, 1);
    }
    EXPECT_EQ(df::cockpit_alert_delay, 24);
    EXPECT_EQ(df::bang_cooldown, 24);
    EXPECT_EQ(df::event_sfx_done, 1);
    EXPECT_EQ(df::event_sfx_timer, 40);
}

// The mission's announcement plays once: always in mission 0, elsewhere on
// a draw of 1 in Rand(10); a positive rarity word first skips it on a 1 in
// Rand(40). The draws are made whether or not it plays.
TEST_F(EngineSound, MissionEventPlaysOnceOnItsDraws)
{
    const uint32_t ten_is_one = seed_where([] { return Rand(10) == 1; });
    const uint32_t ten_not_one = seed_where([] { return Rand(10) != 1; });
    const uint32_t forty_is_one = seed_where([] { return Rand(40) == 1; });
    const uint32_t forty_not_one_then_one =
        seed_where([] { return Rand(40) != 1 && Rand(10) == 1; });
    struct Case { uint32_t seed; int rarity, mission, done; bool plays; int draws; };
    const Case cases[] = {
        {ten_not_one, 0, 0, 0, true, 1},
        {ten_not_one, 0, 4, 0, false, 1},
        {ten_is_one, 0, 4, 0, true, 1},
        {ten_is_one, 0, 4, 1, false, 1},
        {forty_is_one, 1, 0, 0, false, 1},
        {forty_not_one_then_one, 1, 4, 0, true, 2},
    };
    for (const Case& k : cases) {
        const uint32_t after = seed_after(k.seed, k.draws);
        df::rand_seed = k.seed;
        df::event_sfx_rarity = k.rarity;
        df::mission_number = k.mission;
        df::event_sfx_done = k.done;
        df::event_sfx_timer = 0;
        g_SfxChanRR = 1;
        Sfx_MissionEvent();
        EXPECT_EQ(df::rand_seed, after) << "mission " << k.mission << " rarity " << k.rarity;
        EXPECT_EQ(df::event_sfx_timer, k.plays ? 40 : 0) << "mission " << k.mission;
        EXPECT_EQ(g_SfxChanRR, k.plays ? 2 : 1);
        EXPECT_EQ(df::event_sfx_done, k.plays || k.done ? 1 : 0);
    }
}

// A crashed plane sliding along low bounces on a 3 of Rand(3): it is thrown
// up by Rand(|vx|) and spins by four headings either way per frame.
TEST_F(EngineSound, CrashedPlaneTumbles)
{
    int up = 0, a = 0, b = 0;
    const uint32_t seed = seed_where([&] {
        if (Rand(3) != 3) return false;
        up = Rand(6);
        a = Rand(1);
        b = Rand(1);
        return a != b;
    });
    crashed_wreck(-6, 157, 62);
    df::player_vy = 5;
    df::rand_seed = seed;
    Engine_SoundUpdate();
    EXPECT_EQ(df::player_vy, -up);
    EXPECT_EQ(df::tumble_step, (a - b) * 4);
    EXPECT_EQ(df::player_dir, (62 + (a - b) * 4 + 64) % 64);
    EXPECT_EQ(df::crash_settle_counter, 1);
    EXPECT_EQ(df::rand_seed, seed_after(seed, 4));

    // Higher up the draw is made but nothing bounces; the spin goes on.
    const int dir = df::player_dir;
    df::player_screen_y = 156;
    df::player_vy = 5;
    df::rand_seed = seed;
    Engine_SoundUpdate();
    EXPECT_EQ(df::player_vy, 5);
    EXPECT_EQ(df::player_dir, (dir + (a - b) * 4 + 64) % 64);
    EXPECT_EQ(df::rand_seed, seed_after(seed, 1));

    // At a standstill no draw at all.
    df::player_vx = 0;
    df::rand_seed = seed;
    Engine_SoundUpdate();
    EXPECT_EQ(df::rand_seed, seed);
    EXPECT_EQ(df::crash_settle_counter, 3);
}

TEST_F(EngineSound, CrashedHelicopterRocksWithinItsHeadings)
{
    int up = 0, rock = 0;
    const uint32_t seed = seed_where([&] {
        if (Rand(3) != 3) return false;
        up = Rand(2);
        rock = Rand(2) - 1;
        return up != 0;
    });
    df::helicopter = 1;
    crashed_wreck(2, 170, 20);
    df::heli_lift = 1;
    df::rand_seed = seed;
    Engine_SoundUpdate();
    EXPECT_EQ(df::player_vy, -up);
    EXPECT_EQ(df::tumble_step, rock);
    EXPECT_EQ(df::player_dir, 13);
    EXPECT_EQ(df::heli_lift, 0);
    df::player_vx = 0;
    Engine_SoundUpdate();
    EXPECT_EQ(df::heli_lift, 0);
}

// After ejection the jitter word wanders by Rand(1) within 4..12 on the
// retune frames, and no voice is started.
TEST_F(EngineSound, EjectedPilotWordJitters)
{
    df::engine_type = 0;
    df::pilot_ejected = 16;
    df::rand_seed = 1234;
    const uint32_t after = seed_after(1234, 1);
    df::rand_seed = 1234;
    step();  // even frame: no draw
    EXPECT_EQ(df::pilot_ejected, 16);
    EXPECT_EQ(g_MixChan[0].data, nullptr);
    step();
    EXPECT_EQ(df::pilot_ejected, 12);
    EXPECT_EQ(df::rand_seed, after);
    df::pilot_ejected = 1;
    step();
    step();
    EXPECT_EQ(df::pilot_ejected, 4);
    EXPECT_EQ(df::engine_level, 0);
}
