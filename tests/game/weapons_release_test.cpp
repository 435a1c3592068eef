// SPDX-License-Identifier: GPL-2.0-or-later
// The gun, the two racks and what a key press releases from them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "dseg.h"
#include "dseg_fields.h"
#include "frame.h"
#include "level.h"
#include "map_reset.h"
#include "mission_game.h"
#include "platform.h"
#include "temp_dir.h"
#include "weapons.h"

namespace {

constexpr int WORLD_X = 1100, WORLD_Y = 280;

// Weapon id 10 + t is a weapon of type t.
int weapon_of(int type) { return 10 + type; }

// The effects that `step` plays, one line each as RZ_SFX_TRACE prints them.
template <class Step>
std::string sounds_of(Step step)
{
    setenv("RZ_SFX_TRACE", "1", 1);
    testing::internal::CaptureStdout();
    step();
    const std::string out = testing::internal::GetCapturedStdout();
    unsetenv("RZ_SFX_TRACE");
    return out;
}

const std::string LAUNCH = "sfx 8 freq 4000 vol 63\n";
const std::string DISPENSE = "sfx 2 freq 20000 vol 30\n";

class WeaponRelease : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::memset(g_dseg, 0, sizeof g_dseg);
        for (int t = 0; t <= 12; ++t) {
            const int w = weapon_of(t);
            df::weapon_numbers[6 * w] = t;
            for (int k = 1; k <= 5; ++k) df::weapon_numbers[6 * w + k] = 0;
            df::weapon_numbers[6 * w + 3] = 1;  // guidance 1: no lock needed
            df::weapon_blast_w[w] = 100;       // blast figures
            df::weapon_blast_h[w] = 50;
            df::weapon_burn[w] = 3;         // burn
            df::weapon_weight[w] = 7;
        }
        df::camera_x = 1000;
        df::player_screen_x = WORLD_X - 1000;
        df::camera_y = 200;
        df::player_screen_y = WORLD_Y - 200;
        df::player_dir_half = 16;
        df::dir_dx2_table[8] = 3;
        df::dir_dy2_pairs[16] = 2;
        df::locked_target = -1;
        df::follow_target = -1;
        df::payload_weight = 1000;
        df::panel_hidden = 1;
    }

    static void load(int side, int type, int count = 5)
    {
        df::rack_weapon[side] = weapon_of(type);
        df::rack_load[side] = count;
    }
    // One frame's weapon-key step with a press of the rack's key.
    static void press(int side)
    {
        if (side == 0) df::left_weapon_request = 1;
        else df::right_weapon_request = 1;
        Weapons_Keys();
    }
};

TEST_F(WeaponRelease, GunFiresUntilItOverheatsOrRunsDry)
{
    const struct {
        int ammo, barrels, shots, ammo_left, heat;
    } cases[] = {
        {100, 2, 5, 75, 20},  // 4 heat a burst: 0, 4, 8, 12, 16 fire; 20 is too hot
        {3, 0, 3, 0, 0},      // a single gun never heats and stops with the last round
        {4, 1, 2, -2, 4},     // three rounds a burst: the last burst overdraws
        {100, 10, 1, 79, 20}, // 20 heat at once; heat is capped at 40 above 38
        {100, 20, 1, 59, 40},
    };
    for (const auto& c : cases) {
        df::gun_ammo = c.ammo;
        df::gun_barrels = c.barrels;
        df::gun_heat = 0;
        int shots = 0;
        for (int frame = 0; frame < 50; ++frame) {
            const int before = df::gun_ammo;
            Player_Weapons();
            if (df::gun_ammo != before) ++shots;
        }
        EXPECT_EQ(shots, c.shots) << c.ammo << " rounds, " << c.barrels << " barrels";
        EXPECT_EQ(df::gun_ammo, c.ammo_left) << c.ammo << " rounds, " << c.barrels << " barrels";
        EXPECT_EQ(df::gun_heat, c.heat) << c.ammo << " rounds, " << c.barrels << " barrels";
    }
}

TEST_F(WeaponRelease, JammedGunAndEmptyGunDoNotFire)
{
    df::gun_ammo = 10;
    df::gun_jammed = 1;
    Player_Weapons();
    EXPECT_EQ(df::gun_ammo, 10);
    df::gun_jammed = 0;
    df::gun_ammo = 0;
    Player_Weapons();
    EXPECT_EQ(df::gun_ammo, 0);
    EXPECT_EQ(df::gun_fired, 0);
}

TEST_F(WeaponRelease, EachKindFromEachPylon)
{
    // Projectiles left in the air by one press, and whether the rack loses one.
    const struct {
        int type, projectiles;
    } cases[] = {
        {0, 2}, {1, 2}, {2, 1}, {3, 2}, {6, 2}, {7, 2}, {10, 2},
        {4, 0},   // photo
        {8, 0},   // JP233 arming
        {11, 0},  // Porcupine arming
        {12, 0},  // flares
    };
    for (const auto& c : cases)
        for (int side = 0; side < 2; ++side) {
            SetUp();
            load(side, c.type);
            press(side);
            SCOPED_TRACE(testing::Message() << "type " << c.type << " side " << side);
            EXPECT_EQ(df::projectile_count, c.projectiles);
            EXPECT_EQ(df::rack_load[side], 4);
            EXPECT_EQ(df::rack_load[1 - side], 0);
            EXPECT_EQ(df::left_weapon_request, 0);
            EXPECT_EQ(df::right_weapon_request, 0);
            for (int s = 0; s < c.projectiles; ++s) {
                EXPECT_EQ(df::proj_kind[s], c.type);
                EXPECT_EQ(df::proj_x[s], WORLD_X);
                EXPECT_EQ(df::proj_target_x[s], 0);
            }
            if (c.projectiles > 0) { EXPECT_EQ(df::proj_blast_w[0], 100); }
            if (c.type == 4) { EXPECT_EQ(df::photo_count, 1); }
            if (c.type == 8) { EXPECT_EQ(df::jp233_armed, side + 1); }
            if (c.type == 11) { EXPECT_EQ(df::porcupine_armed, side + 1); }
            if (c.type == 12) {   // the rack's flares fly and cost the stock nothing
                EXPECT_GT(df::flares_active, 0);
                EXPECT_EQ(df::flares_left, 0);
            }
        }
}

TEST_F(WeaponRelease, BombPairLeavesFourPixelsApartAndWeighsOnce)
{
    load(0, 0);
    press(0);
    ASSERT_EQ(df::projectile_count, 2);
    EXPECT_EQ(df::proj_y[0], WORLD_Y + 4 + 8);  // the first release, fire_first = 1
    EXPECT_EQ(df::proj_y[1], WORLD_Y + 8);
    EXPECT_EQ(df::proj_vx[0], 3);               // Sign(3) x Clamp(0 + burn 3, 0, 12)
    EXPECT_EQ(df::proj_vy[0], 2);
    EXPECT_EQ(df::payload_weight, 1000 - 2 * 7);
}

TEST_F(WeaponRelease, OnceAFrameReleasesComeBackOnTheNextFrame)
{
    // A guided shot, a photo and a marker weapon (blast -40) each hold back
    // the second release of their own press, and only that.
    for (int type : {2, 4, 0}) {
        SetUp();
        load(0, type);
        if (type == 0) df::weapon_blast_w[weapon_of(0)] = -40;
        press(0);
        press(0);
        press(0);
        SCOPED_TRACE(testing::Message() << "type " << type);
        EXPECT_EQ(df::rack_load[0], 2);
        if (type == 4) EXPECT_EQ(df::photo_count, 3);
        else EXPECT_EQ(df::projectile_count, 3);
    }
}

TEST_F(WeaponRelease, GuidedMissileNeedsALockWithinRange)
{
    const int w = weapon_of(2);
    df::weapon_numbers[6 * w + 3] = 0;  // homing: needs a lock
    df::weapon_burn[w] = 30;        // range 32 x 30 = 960
    const struct {
        int lock, distance, released;
    } cases[] = {{-1, 0, 0}, {0, 961, 0}, {0, 960, 1}, {2, 10, 1}};
    for (const auto& c : cases) {
        df::projectile_count = 0;
        load(0, 2);
        df::locked_target = c.lock;
        df::lock_distance = c.distance;
        press(0);
        EXPECT_EQ(df::projectile_count, c.released) << c.lock << " at " << c.distance;
        if (c.released) { EXPECT_EQ(df::proj_lock[0], c.lock + 1); }
    }
    // A short-range weapon still reaches 640.
    df::weapon_burn[w] = 1;
    df::projectile_count = 0;
    df::locked_target = 1;
    df::lock_distance = 640;
    press(0);
    EXPECT_EQ(df::projectile_count, 1);
}

TEST_F(WeaponRelease, AGuidedPressSoundsItsLaunchEvenWhenTheLockRefusesIt)
{
    const int w = weapon_of(2);
    const struct {
        int lock, distance, released;
    } cases[] = {{-1, 0, 0}, {0, 961, 0}, {0, 960, 1}};
    for (const auto& c : cases) {
        SetUp();
        df::weapon_numbers[6 * w + 3] = 0;  // homing: needs a lock
        df::weapon_burn[w] = 30;        // range 960
        load(0, 2);
        df::locked_target = c.lock;
        df::lock_distance = c.distance;
        // One launch sound a press: the second release of the press waits
        // for the next frame's weapon keys.
        EXPECT_EQ(sounds_of([] { press(0); }), LAUNCH) << c.lock << " at " << c.distance;
        EXPECT_EQ(df::projectile_count, c.released) << c.lock << " at " << c.distance;
        EXPECT_EQ(df::rack_load[0], 5 - c.released) << c.lock << " at " << c.distance;
    }
}

TEST_F(WeaponRelease, PorcupineWithoutALockStillLaunchesEachMissile)
{
    const int w = weapon_of(11);
    df::weapon_numbers[6 * w + 3] = 0;  // its missiles home on a lock
    load(1, 11, 3);
    df::porcupine_armed = 2;
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(sounds_of([] { Weapons_FrameDispensers(); }), DISPENSE + LAUNCH);
        ASSERT_EQ(df::projectile_count, k + 1);
        EXPECT_EQ(df::rack_load[1], 2 - k);
        EXPECT_EQ(df::proj_kind[k], 2);
        EXPECT_EQ(df::proj_guidance[k], 0);
        EXPECT_EQ(df::proj_lock[k], 0);  // nothing to home on: it keeps its course
        EXPECT_EQ(df::proj_x[k], WORLD_X);
        EXPECT_EQ(df::proj_y[k], WORLD_Y + 8);
        EXPECT_EQ(df::proj_blast_w[k], 100);
    }
    // The empty rack disarms it, silently.
    EXPECT_EQ(sounds_of([] { Weapons_FrameDispensers(); }), "");
    EXPECT_EQ(df::porcupine_armed, 0);
    EXPECT_EQ(df::projectile_count, 3);
}

TEST_F(WeaponRelease, GuidedMissileFiredNoseUpStartsLevelWhateverTheSlotHeld)
{
    load(0, 2);
    df::proj_vy[0] = 9;          // left by the slot's last projectile
    df::dir_dy2_pairs[16] = -3;  // launched climbing
    press(0);
    ASSERT_EQ(df::projectile_count, 1);
    EXPECT_EQ(df::proj_vy[0], 0);
    EXPECT_EQ(df::proj_vx[0], 1);
}

TEST_F(WeaponRelease, NothingLeavesWithTwentyOneInFlightAndTheDispenserDisarms)
{
    df::projectile_count = 21;
    load(0, 0);
    press(0);
    EXPECT_EQ(df::projectile_count, 21);
    EXPECT_EQ(df::rack_load[0], 5);

    df::jp233_armed = 1;
    Weapons_FrameDispensers();
    EXPECT_EQ(df::jp233_armed, 0);
    EXPECT_EQ(df::rack_load[0], 5);
}

TEST_F(WeaponRelease, DispensersReleaseOneSubmunitionEachUntilTheRackIsEmpty)
{
    load(0, 8, 2);
    load(1, 11, 1);
    df::jp233_armed = 1;
    df::porcupine_armed = 2;
    df::rand_seed = 1234;
    Weapons_FrameDispensers();
    ASSERT_EQ(df::projectile_count, 2);
    EXPECT_EQ(df::proj_kind[0], 7);
    EXPECT_EQ(df::proj_kind[1], 2);
    EXPECT_EQ(df::rack_load[0], 1);
    EXPECT_EQ(df::rack_load[1], 0);
    Weapons_FrameDispensers();
    EXPECT_EQ(df::projectile_count, 3);
    EXPECT_EQ(df::porcupine_armed, 0);  // its rack was empty
    Weapons_FrameDispensers();
    EXPECT_EQ(df::jp233_armed, 0);
    EXPECT_EQ(df::projectile_count, 3);
}

TEST_F(WeaponRelease, DropTankLeavesOnlyAfterTenReleases)
{
    load(0, 5, 1);
    df::fuel = 900;
    df::fuel_base = 600;
    df::fuel_capacity = 1200;
    df::extra_tank_fuel = 400;
    for (int p = 0; p < 4; ++p) press(0);
    EXPECT_EQ(df::tank_hold, 8);
    EXPECT_EQ(df::projectile_count, 0);
    EXPECT_EQ(df::rack_load[0], 1);
    EXPECT_EQ(df::payload_weight, 1000);  // the tank still hangs on its rack
    Weapons_Keys();  // a frame without a press lets go of the count
    EXPECT_EQ(df::tank_hold, 0);
    for (int p = 0; p < 5; ++p) press(0);
    EXPECT_EQ(df::projectile_count, 1);
    EXPECT_EQ(df::rack_load[0], 0);
    EXPECT_EQ(df::payload_weight, 1000 - 7 - 400 / 4);  // its weight and its fuel, once
    EXPECT_EQ(df::proj_blast_w[0], 300);  // the fuel it takes: 900 - 600
    EXPECT_EQ(df::proj_blast_h[0], 2000);
    EXPECT_EQ(df::fuel_capacity, 1200);   // the other rack carries no tank
}

// The fire-left key worked as a player works it: scancodes into the keyboard
// handler, and the frame's weapon-key step once a frame. `pattern` says for
// each frame whether the key is down during it.
int tanks_dropped_by(const std::string& pattern)
{
    constexpr uint8_t key = 0x2C;  // Z
    df::cfg_key_fire_left = key;
    int dropped = 0;
    bool down = false;
    for (char c : pattern) {
        const bool want = c == '#';
        if (want != down) Kbd_ISR(want ? key : uint8_t(key | 0x80));
        down = want;
        const int before = df::projectile_count;
        Weapons_Keys();
        dropped += df::projectile_count - before;
    }
    if (down) Kbd_ISR(uint8_t(key | 0x80));
    return dropped;
}

TEST_F(WeaponRelease, HoldingTheKeyForFiveFramesLetsTheDropTankGo)
{
    const struct {
        const char* what;
        std::string pattern;
        int dropped;
    } cases[] = {
        {"held 2.5 s", std::string(50, '#'), 1},
        {"held 5 frames", "#####.....", 1},
        {"held 4 frames", "####......", 0},
        {"held 4, let go, held 4", "####.####.", 0},
        {"tapped 10 times a second", "#.#.#.#.#.#.#.#.#.#.#.#.#.#.#.#.#.#.#.#.", 0},
    };
    for (const auto& c : cases) {
        SetUp();
        load(0, 5, 1);
        load(1, 0, 3);
        df::fuel = 900;
        df::fuel_base = 600;
        df::fuel_capacity = 1200;
        df::extra_tank_fuel = 400;
        EXPECT_EQ(tanks_dropped_by(c.pattern), c.dropped) << c.what;
        EXPECT_EQ(df::rack_load[0], 1 - c.dropped) << c.what;
        EXPECT_EQ(df::rack_load[1], 3) << c.what;  // the other rack keeps its bombs
        EXPECT_EQ(df::left_weapon_request, 0) << c.what;
        if (c.dropped) {
            EXPECT_EQ(df::proj_kind[0], 5) << c.what;
            EXPECT_EQ(df::proj_blast_w[0], 300) << c.what;  // the fuel it takes: 900 - 600
        }
    }
}

TEST_F(WeaponRelease, CameraBombsMarkersAndBigBombsAnnounceThemselves)
{
    const std::string launch = "sfx 5 freq 6000 vol 40\n", whistle = "sfx 21 freq 4100 vol 63\n";
    // Seeds for the big bomb's whistle, a Rand(10) of 1 at each release: at
    // the first one, and at neither.
    uint32_t lucky = 1, quiet = 1;
    for (;; ++lucky) {
        df::rand_seed = lucky;
        if (Rand(10) == 1) break;
    }
    for (;; ++quiet) {
        df::rand_seed = quiet;
        if (Rand(10) != 1 && Rand(10) != 1) break;
    }
    const struct {
        const char* what;
        int type, blast, follow;
        uint32_t seed;
        std::string sounds, message;
        int follow_after, projectiles;
    } cases[] = {
        // The first release of the press is the camera weapon: silent, the
        // camera follows its slot; the second is an ordinary one.
        {"camera bomb", 0, -10, -1, 1, launch, "camera bomb", 0, 2},
        {"camera bomb, camera busy", 0, -10, 3, 1, launch + launch, "", 3, 2},
        {"camera rocket", 1, -10, -1, 1, LAUNCH + LAUNCH, "camera rocket", 0, 2},
        // A marker weapon: its message and whistle, no launch, and nothing
        // more from the press.
        {"marker", 0, -40, -1, 1, whistle, "marker", -1, 1},
        {"big bomb", 0, 500, -1, lucky, whistle + launch + launch, "", -1, 2},
        {"big bomb, no whistle", 0, 500, -1, quiet, launch + launch, "", -1, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        df::camera_bomb_text.set("camera bomb");
        df::camera_rocket_text.set("camera rocket");
        df::drop_message_text.set("marker");
        df::weapon_blast_w[weapon_of(c.type)] = c.blast;
        load(0, c.type);
        df::follow_target = c.follow;
        df::rand_seed = c.seed;
        EXPECT_EQ(sounds_of([] { press(0); }), c.sounds);
        EXPECT_EQ(df::message_count, c.message.empty() ? 0 : 1);
        if (!c.message.empty()) {
            EXPECT_STREQ(df::hud_message_texts[0], c.message.c_str());
        }
        EXPECT_EQ(df::follow_target, c.follow_after);
        EXPECT_EQ(df::projectile_count, c.projectiles);
    }
}

TEST_F(WeaponRelease, EleventhPhotographIsRefused)
{
    load(0, 4, 20);
    df::photo_count = 9;
    press(0);
    EXPECT_EQ(df::photo_count, 10);
    EXPECT_EQ(df::photo_columns[9], WORLD_X / 16);
    press(0);
    EXPECT_EQ(df::photo_count, 10);
    EXPECT_EQ(df::rack_load[0], 19);  // a refused photo costs nothing
}

TEST_F(WeaponRelease, RocketsFireOnlyNoseLevelOrDown)
{
    const struct {
        int dir_half, frame;
    } cases[] = {{16, 0}, {31, 7}, {0, 8}, {1, 8}, {-1, 8}, {8, -1}, {15, -1}};
    for (const auto& c : cases) {
        SetUp();
        load(0, 1);
        df::player_dir_half = c.dir_half;
        press(0);
        if (c.frame < 0) {
            EXPECT_EQ(df::projectile_count, 0) << c.dir_half;
            EXPECT_EQ(df::rack_load[0], 5) << c.dir_half;
        } else {
            ASSERT_EQ(df::projectile_count, 2) << c.dir_half;
            EXPECT_EQ(df::proj_frame[0], c.frame) << c.dir_half;
        }
    }
}

TEST_F(WeaponRelease, RackOutsideTheWeaponTablesReleasesNothing)
{
    df::rack_weapon[0] = 5000;
    df::rack_load[0] = 3;
    press(0);
    df::fire_side = 7;
    Weapon_Fire();
    EXPECT_EQ(df::projectile_count, 0);
    EXPECT_EQ(df::rack_load[0], 3);
}

TEST_F(WeaponRelease, GunPodFiresThroughTheGunAndPutsTheGunBack)
{
    const int w = weapon_of(9);
    df::weapon_numbers[6 * w + 4] = 2;  // the pod's barrels
    load(0, 9, 30);
    df::gun_ammo = 500;
    df::fuel = 800;
    df::gun_barrels = 6;
    df::own_gun_barrels = 4;
    df::own_tracer_extra = 1;
    df::tracer_extra = 9;
    press(0);
    EXPECT_EQ(df::projectile_count, 0);
    EXPECT_EQ(df::rack_load[0], 28);  // a round per release
    EXPECT_EQ(df::gun_ammo, 500);
    EXPECT_EQ(df::fuel, 800);
    EXPECT_EQ(df::gun_barrels, 4);
    EXPECT_EQ(df::tracer_extra, 1);
    EXPECT_EQ(df::gun_pod_firing, 0);
    EXPECT_EQ(df::gun_fired, 1);
}

TEST_F(WeaponRelease, KeysWaitForTheUndercarriageAndTheGround)
{
    load(0, 0);
    load(1, 0);
    df::gear_down = 1;  // does not match fixed_gear 0
    df::left_weapon_request = 1;
    df::right_weapon_request = 1;
    Weapons_Keys();
    EXPECT_EQ(df::projectile_count, 0);
    EXPECT_EQ(df::right_weapon_request, 0);

    df::gear_down = 0;
    df::ground_state = 1;
    df::left_weapon_request = 1;
    df::right_weapon_request = 1;
    Weapons_Keys();
    EXPECT_EQ(df::projectile_count, 0);

    // A damaged left rack hands the press to the right one.
    df::ground_state = 0;
    df::system_damage[3] = 1;
    df::left_weapon_request = 1;
    df::right_weapon_request = 1;
    Weapons_Keys();
    EXPECT_EQ(df::rack_load[0], 5);
    EXPECT_EQ(df::rack_load[1], 4);
}

TEST_F(WeaponRelease, BurntOutCratersGoOnEveryTenthDispenserFrame)
{
    // Three craters: two on screen burn down, one off screen keeps its fire.
    const struct {
        int strength, x, y;
    } craters[] = {{1, 1100, 300}, {40, 9000, 300}, {0, 1200, 350}};
    df::burning_crater_count = 3;
    for (int i = 0; i < 3; ++i) {
        df::burning_crater_strength[i] = craters[i].strength;
        df::burning_crater_x[i] = craters[i].x;
        df::burning_crater_y[i] = craters[i].y;
    }
    df::rand_seed = 5;
    for (int frame = 0; frame < 9; ++frame) Weapons_FrameDispensers();
    EXPECT_EQ(df::burning_crater_count, 3);
    EXPECT_EQ(df::burning_crater_strength[1], 40);
    Weapons_FrameDispensers();
    ASSERT_EQ(df::burning_crater_count, 1);
    EXPECT_EQ(df::burning_crater_x[0], 9000);
    EXPECT_EQ(df::burning_crater_strength[0], 40);

    // A count past the six-entry tables is read as six.
    df::burning_crater_count = 90;
    for (int frame = 0; frame < 10; ++frame) Weapons_FrameDispensers();
    EXPECT_LE(df::burning_crater_count, 6);
}

}  // namespace

// --- the gun ---------------------------------------------------------------------

TEST_F(WeaponRelease, GunSoundsByBarrelsAndCalibre)
{
    const struct {
        int barrels, power, bonus;
        std::string sounds;
    } cases[] = {
        {0, 0, 0, "sfx 2 freq 20000 vol 32\n"},
        {0, -3, 0, "sfx 2 freq 23000 vol 32\n"},  // (b mod 10) keeps the sign
        {0, 2, 1, "sfx 17 freq 7000 vol 32\n"},
        {0, 8, 4, "sfx 17 freq 8000 vol 32\n"},   // 12 mod 10
        {2, 9, 0, "sfx 1 freq 14000 vol 16\nsfx 3 freq 4500 vol 32\n"},
    };
    for (const auto& c : cases) {
        SetUp();
        df::gun_ammo = 100;
        df::gun_barrels = c.barrels;
        df::gun_power = c.power;
        df::gun_power_bonus = c.bonus;
        EXPECT_EQ(sounds_of([] { Player_Weapons(); }), c.sounds) << c.barrels << " " << c.power << "+" << c.bonus;
    }
}

TEST_F(WeaponRelease, FlameGunStartsOneFlameAlongItsTurnedDirection)
{
    const struct {
        int flame_gun, dir_half, jammed, fuel, alive, dir;
    } cases[] = {
        {2, 16, 0, 1000, 0, 9},   // (16 / 2 + 2 - 1) & 15
        {9, 30, 0, 1000, 0, 7},   // wraps past 15
        {2, 16, 1, 1000, 0, -1},  // jammed
        {2, 16, 0, 0, 0, -1},     // no fuel
        {2, 16, 0, 1000, 1, -1},  // a flame still burns
    };
    for (const auto& c : cases) {
        SetUp();
        for (int d = 0; d < 16; ++d) {
            df::dir16_dx_table[d] = d - 8;
            df::dir16_dy_table[d] = 8 - d;
        }
        df::flame_gun = c.flame_gun;
        df::player_dir_half = c.dir_half;
        df::gun_jammed = c.jammed;
        df::fuel = c.fuel;
        df::flame_count = c.alive;
        df::gun_ammo = 50;
        const std::string sounds = sounds_of([] { Player_Weapons(); });
        SCOPED_TRACE(testing::Message() << "flame gun " << c.flame_gun << " dir " << c.dir_half);
        EXPECT_EQ(df::gun_ammo, 50);  // never the gun's rounds
        if (c.dir < 0) {
            EXPECT_EQ(sounds, "");
            EXPECT_EQ(df::fuel, c.fuel);
            EXPECT_EQ(df::flame_count, c.alive);
            continue;
        }
        EXPECT_EQ(sounds, "sfx 8 freq 3000 vol 63\n");
        EXPECT_EQ(df::fuel, c.fuel - 200);
        EXPECT_EQ(df::flame_dir, c.dir);
        EXPECT_EQ(df::flame_x[0], WORLD_X + 8 * (c.dir - 8));
        EXPECT_EQ(df::flame_y[0], WORLD_Y + 12 * (8 - c.dir));
        EXPECT_EQ(df::flame_vx, c.dir - 8);
        EXPECT_EQ(df::flame_vy, 4 * (8 - c.dir));
        EXPECT_EQ(df::flame_age[0], 0);
        EXPECT_EQ(df::flame_count, 1);
    }
}

TEST_F(WeaponRelease, TracerLeavesBesideTheGunWithTheAircraftsMotion)
{
    const struct {
        int ammo, tracer_all, tracer_extra, dy16, side;  // side 0: no tracer
    } cases[] = {
        {101, 0, 0, -2, 1},   // three rounds in four carry a tracer
        {100, 0, 0, -2, 0},   // the fourth does not
        {100, 0, 1, -2, 1},   // with a tracer flag every round, on side 1
        {101, 1, 0, -2, -1},  // flags and an odd count: side -1
        {102, 0, 1, 6, 1},    // an even count: side 1; firing downward
        {103, 0, 0, 2, 1},    // level (v = 0): not counted as firing down
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "ammo " << c.ammo << " flags " << c.tracer_all << c.tracer_extra);
        SetUp();
        df::gun_ammo = c.ammo;
        df::tracer_all = c.tracer_all;
        df::tracer_extra = c.tracer_extra;
        df::dir_dx16_table[16] = 8;
        df::dir_dy16_table[16] = c.dy16;
        df::scroll_dx = 16;
        df::scroll_dy = -8;
        df::scroll_x = 5;
        df::gun_barrels = 2;
        df::tracer_spread = 3;
        df::tracer_offset_a = 2;
        df::tracer_offset_b = 3;
        df::tracer_down_count = 0;
        df::rand_seed = 31;
        const int ry = Rand(6), rx = Rand(6);
        df::rand_seed = 31;
        Player_Weapons();
        if (c.side == 0) {
            EXPECT_EQ(df::bullet_count, 0);
            continue;
        }
        ASSERT_EQ(df::bullet_count, 1);
        const int spread = 3 + c.tracer_extra;
        const int x = spread * c.side * c.dy16 / 2 + WORLD_X + 2 * rx - 5 - 12;
        const int y = WORLD_Y + 2 * ry + 8 * 5 * c.side / 8;
        const int u = 8 / 2 + 16 / 8, v = c.dy16 / 2 - 8 / 8;
        EXPECT_EQ(df::coarse_angle, c.side);  // the word that keeps the last tracer's side
        EXPECT_EQ(df::bullet_table[0], x * 256);
        EXPECT_EQ(df::bullet_table[1], y * 256);
        EXPECT_EQ(df::bullet_table[2], 40 * u);
        EXPECT_EQ(df::bullet_table[3], 40 * v);
        EXPECT_EQ(df::tracer_down_count, v > 0 ? 2 : 0);
    }
}

TEST_F(WeaponRelease, AFreeFallWeaponLeavesWithTheAircraftsSpeedAndItsPush)
{
    const struct {
        int launch_vy, player_vx, vy, vx;
    } cases[] = {
        {17, 30, 16, 12},  // pushes of more than 12, drops of more than 16 are cut
        {16, 9, 16, 7},    // |9 / 2| + 3
        {-2, -9, 0, 7},    // launched upward it leaves level; vx has the launch's sign
    };
    for (const auto& c : cases) {
        SetUp();
        load(0, 0);
        df::dir_dy2_pairs[16] = c.launch_vy;
        df::player_vx = c.player_vx;
        press(0);
        ASSERT_EQ(df::projectile_count, 2);
        EXPECT_EQ(df::proj_vy[0], c.vy) << c.launch_vy;
        EXPECT_EQ(df::proj_vx[0], c.vx) << c.player_vx;
        EXPECT_EQ(df::proj_frame[0], 0);
    }
}

TEST_F(WeaponRelease, EmptyGunWarnsOnceWithAnEnemyAircraftNear)
{
    const std::string warning = "sfx 25 freq 8000 vol 63\n";
    const struct {
        int ammo, dx, dy, difficulty, warned;
        bool warns;
    } cases[] = {
        {1, 299, -299, 1, 0, true}, {1, 300, 0, 1, 0, false}, {1, 0, 300, 1, 0, false},
        {2, 0, 0, 1, 0, false},  // a round left
        {1, 0, 0, 0, 0, false},  // the easiest level says nothing
        {1, 0, 0, 1, 1, false},  // said once already
    };
    for (const auto& c : cases) {
        SetUp();
        df::gun_ammo = c.ammo;
        df::gun_barrels = 0;
        df::enemy_air_active = 1;
        df::air_x[0] = WORLD_X + c.dx;
        df::air_y[0] = WORLD_Y + c.dy;
        df::difficulty = c.difficulty;
        df::empty_gun_warned = c.warned;
        const std::string sounds = sounds_of([] { Player_Weapons(); });
        const bool warned = sounds.size() >= warning.size() &&
                            sounds.compare(sounds.size() - warning.size(), warning.size(), warning) == 0;
        EXPECT_EQ(warned, c.warns) << c.ammo << " " << c.dx << "," << c.dy;
        EXPECT_EQ(df::empty_gun_warned, c.warns || c.warned ? 1 : 0);
    }
}

// The gun over a map with a solid row 62 (y 992..1007), its blasts on the map.
class GunOnAMap : public WeaponRelease {
protected:
    void SetUp() override
    {
        WeaponRelease::SetUp();
        empty_map(200);
        g_MapVal[5] = 200;
        for (int c = 0; c < 200; ++c) Map_SetTile(c, 62, 5);
        df::locked_target = -1;
        df::gun_ammo = 100;
    }
};

TEST_F(GunOnAMap, TheBurstBlastsWhereTheRayMeetsTheGroundWithTheCalibresPower)
{
    const struct {
        int power, bonus, world_y, blast;  // blast -1: the ray meets nothing solid
        int attr = 200;
    } cases[] = {
        {0, 0, 1000, 6}, {2, 1, 1000, 24}, {-1, 0, 1000, 0}, {0, 0, 1100, -1}, {0, 0, 1000, 6, 127},
        {0, 0, 1000, -1, 126},
    };
    for (const auto& c : cases) {
        SetUp();
        g_MapVal[5] = uint8_t(c.attr);
        df::player_screen_y = c.world_y - 200;
        df::gun_power = c.power;
        df::gun_power_bonus = c.bonus;
        df::blast_w = -1;
        Player_Weapons();
        SCOPED_TRACE(testing::Message() << c.power << "+" << c.bonus << " at y " << c.world_y);
        if (c.blast < 0) {
            EXPECT_EQ(df::gun_hit_attr, 0);  // nothing solid on its way
            EXPECT_EQ(df::blast_w, -1);
            continue;
        }
        // From inside the ground the ray meets it at its start, 12 pixels
        // left of the aircraft: 2 (3 b + 3) at (x - 12, y).
        EXPECT_EQ(df::gun_hit_attr, c.attr);
        EXPECT_EQ(df::blast_w, 2 * (3 * (c.power + c.bonus) + 3));
        EXPECT_EQ(df::blast_centre_x, WORLD_X - 12);
        EXPECT_EQ(df::blast_centre_y, c.world_y);
        EXPECT_EQ(c.blast, df::blast_w);
    }
}

TEST_F(GunOnAMap, LockedGunHitsByItsChanceAndDamageDraw)
{
    // One barrel pair. The raid bomber is hit when Rand(8) <= f, a ground
    // unit or an enemy aircraft when Rand(13) <= f, with f = 5 for an
    // accurate gun and 1 otherwise; a hit takes Rand(power + bonus +
    // accuracy + accuracy bonus + 1). The small blast of a hit on the raid
    // bomber or an aircraft takes one point more.
    struct Case {
        int lock, accuracy, accuracy_bonus, distance, helicopter;
    };
    const Case cases[] = {
        {2, 0, 0, 320, 0}, {2, 1, 0, 320, 0}, {2, 0, 0, 321, 0}, {3, 0, 0, 320, 0},
        {3, 0, 2, 320, 0}, {3, 0, 0, 321, 0}, {0, 0, 0, 320, 0}, {0, 0, 0, 321, 0},
        {1, 3, 0, 100, 0}, {0, 0, 0, 100, 1},
    };
    for (const Case& c : cases) {
        int hits = 0;
        for (uint32_t seed = 1; seed <= 60; ++seed) {
            SCOPED_TRACE(testing::Message() << "lock " << c.lock << " accuracy " << c.accuracy << "+"
                                            << c.accuracy_bonus << " at " << c.distance << " seed " << seed);
            SetUp();
            // 100 rounds, a multiple of 4: no tracer, no draw for it.
            df::gun_barrels = 2;
            df::gun_power = 2;
            df::gun_power_bonus = 1;
            df::gun_accuracy = c.accuracy;
            df::gun_accuracy_bonus = c.accuracy_bonus;
            df::locked_target = c.lock;
            df::lock_distance = c.distance;
            df::helicopter = c.helicopter;
            df::raid_active = 1;
            df::raid_x = 1500;
            df::raid_y = 300;
            df::raid_strength = 100;
            df::ground_unit_count = 1;
            df::gunit_x[0] = 1400;
            df::gunit_y[0] = 900;
            df::gunit_strength[0] = 100;
            df::enemy_air_active = 2;
            df::air_x[1] = df::air_x[0] = 1300;
            df::air_y[1] = df::air_y[0] = 200;
            df::air_type[0] = df::air_type[1] = 100;
            const int f = c.accuracy || c.accuracy_bonus ? 5 : 1;
            df::rand_seed = seed;
            int taken = 0;
            if (c.distance <= 320 && !(c.lock < 2 && c.helicopter) && Rand(c.lock == 2 ? 8 : 13) <= f)
                taken = Rand(2 + 1 + c.accuracy + c.accuracy_bonus + 1) + (c.lock == 3 ? 0 : 1);
            hits += taken > 0;
            df::rand_seed = seed;
            Player_Weapons();
            const int left = c.lock == 2 ? df::raid_strength : c.lock == 3 ? df::gunit_strength[0] : df::air_type[c.lock];
            ASSERT_EQ(left, 100 - taken);
        }
        // Over 60 tries the chance shows: about f + 1 in 9 or 14.
        if (c.distance > 320 || c.helicopter) {
            EXPECT_EQ(hits, 0);
        } else {
            EXPECT_GT(hits, 0);
            EXPECT_LT(hits, 60);
        }
    }
}

TEST_F(GunOnAMap, ALockedGunBringsDownTheRaidBomberAndSetsAnAircraftAlight)
{
    // A hit that takes the raid bomber below 0: four big blasts along it.
    // With damage draw Rand(1) and one point of the small blast, strength 0
    // always goes below.
    df::gun_barrels = 2;
    df::gun_power = 0;
    df::locked_target = 2;
    df::lock_distance = 10;
    df::gun_accuracy = 8;  // f = 5, and a damage range of 9
    df::raid_active = 1;
    df::raid_x = 1500;
    df::raid_y = 300;
    df::raid_strength = 0;
    uint32_t seed = 1;
    for (;; ++seed) {  // a seed whose chance draw hits
        df::rand_seed = seed;
        if (Rand(8) <= 5) break;
    }
    df::rand_seed = seed;
    Player_Weapons();
    EXPECT_EQ(df::raid_down, 1);
    EXPECT_EQ(df::blast_w, 2000);  // the last of the four
    EXPECT_EQ(df::blast_centre_x, 1500 - 32 + 16 * 4);

    // An aircraft worn to 0 with 2 damage: the hit's excess and the small
    // blast's point push its damage past 2, and it burns where it flies.
    SetUp();
    df::gun_barrels = 2;
    df::locked_target = 1;
    df::lock_distance = 10;
    df::gun_accuracy = 8;
    df::enemy_air_active = 2;
    df::air_x[1] = 1300;
    df::air_y[1] = 200;
    df::air_type[1] = 0;
    df::air_damage[1] = 2;
    for (seed = 1;; ++seed) {
        df::rand_seed = seed;
        if (Rand(13) <= 5) break;
    }
    df::rand_seed = seed;
    Player_Weapons();
    EXPECT_GE(df::air_damage[1], 3);
    EXPECT_EQ(df::air_hit[1], 1);
    EXPECT_EQ(df::air_smoke_x[1], 1300);
    EXPECT_EQ(df::air_smoke_y[1], 200);
}

// --- the keys through the real frame ---------------------------------------------

namespace {

// The first campaign mission of the synthetic game, set up in process, with
// the keys bound as RZ.CFG binds them: T autothrottle, Z the left rack.
class KeysInFlight : public ::testing::Test {
protected:
    TempDir game;
    void SetUp() override
    {
        write_mission_game(game);
        ASSERT_TRUE(start_mission_in_process(game));
        df::cfg_key_autothrottle = 0x14;
        df::cfg_key_fire_left = 0x2C;
    }
    void TearDown() override { stop_mission_in_process(); }
    // `frames` frames with `key` held down through them.
    static void hold(uint8_t key, int frames)
    {
        Kbd_ISR(key);
        for (int n = 0; n < frames; ++n) ASSERT_TRUE(Mission_Frame());
        Kbd_ISR(uint8_t(key | 0x80));
        ASSERT_TRUE(Mission_Frame());
    }
};

TEST_F(KeysInFlight, APressOfTheAutothrottleKeySwitchesItOnce)
{
    const int before = df::autothrottle;
    hold(0x14, 4);
    EXPECT_EQ(df::autothrottle, 1 - before);
    hold(0x14, 1);
    EXPECT_EQ(df::autothrottle, before);
}

TEST_F(KeysInFlight, TheDropTankLeavesAfterAQuarterSecondOfTheKeyHeld)
{
    // In the air high above the runway, undercarriage up, a drop tank on the
    // left rack.
    const int w = 40;
    df::weapon_numbers[6 * w] = 5;
    df::rack_weapon[0] = w;
    df::rack_load[0] = 1;
    df::ground_state = 0;
    df::gear_down = 0;
    df::fixed_gear = 0;
    df::camera_y -= 300;
    df::prev_camera_y -= 300;
    hold(0x2C, 4);
    EXPECT_EQ(df::rack_load[0], 1);
    hold(0x2C, 5);
    EXPECT_EQ(df::rack_load[0], 0);
}

}  // namespace
