// SPDX-License-Identifier: GPL-2.0-or-later
// The cockpit keys: pause, autothrottle, look around, change target and the
// follow camera, eject, undercarriage, agile mode, the turn-round on the
// runway, and the glider's lift.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "dseg_fields.h"
#include "host.h"
#include "level.h"
#include "platform.h"
#include "player.h"

namespace {

class Cockpit : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::memset(g_dseg, 0, sizeof g_dseg);
        Player_BuildPlaneTables(0);
        for (int k = 0; k < 64; ++k) {
            const std::string text = "msg " + std::to_string(k);
            std::strcpy(df::message_texts.slot(k), text.c_str());
        }
        df::look_text.set("look");
        df::follow_own_text.set("own");
        df::follow_enemy_text.set("enemy");
        df::follow_ground_text.set("ground");
        df::follow_transport_text.set("transport");
        df::follow_b52_text.set("b52");
        df::follow_weapon_text.set("weapon");
        df::camera_x = 1000;
        df::camera_y = 600;
        df::player_screen_x = 150;
        df::player_screen_y = 120;
        df::follow_target = -1;
        df::top_speed = 6;
        df::rand_seed = 12345;
    }

    // What the frame's control dispatch does to key_action between two calls.
    static void next_frame() { df::key_action = 0; }

    static std::string last_message()
    {
        const int n = df::message_count;
        return n > 0 ? std::string(df::hud_message_texts.slot(n - 1)) : std::string("(none)");
    }
};

// --- pause -----------------------------------------------------------------

int g_presents = 0;
// The keyboard as the player works it while the game is paused: the pause
// key stays down for a while, then every key is up, then Space goes down.
bool pause_keyboard(uint32_t*, int64_t)
{
    ++g_presents;
    if (g_presents == 24) df::key_down[25] = 0;
    if (g_presents == 30) df::key_down[57] = 1;
    return false;
}

TEST_F(Cockpit, PauseWaitsForTheReleaseThenTheNextKeyWhileRetracesGoOn)
{
    df::held_pause = 1;
    df::key_down[25] = 1;   // the pause key itself is still down
    df::mission_score = 4321;
    df::player_speed = 3.5f;
    df::palette[30] = 40;
    g_presents = 0;
    host_set_frame_source(pause_keyboard);
    Player_Update();
    host_set_frame_source(nullptr);

    // The fade out takes 16 retraces, the release came at 24 and Space at
    // 30; the fade in adds 16 more.
    EXPECT_GE(g_presents, 30 + 16);
    EXPECT_EQ(df::key_action, 3);
    EXPECT_EQ(df::mission_score, 4321);
    EXPECT_EQ(df::palette[30], 40);   // back at full colour
    // Nothing of the flight moved while paused.
    EXPECT_EQ(df::player_speed, 3.5f);
    EXPECT_EQ(df::player_screen_x, 150);
    EXPECT_EQ(df::player_screen_y, 120);
    EXPECT_EQ(df::camera_x, 1000);
}

// --- autothrottle, self-destruct, briefing, taxi ---------------------------

TEST_F(Cockpit, AutothrottleTogglesOnEveryOtherFrameTheKeyIsHeld)
{
    df::held_autothrottle = 1;
    Player_Update();
    EXPECT_EQ(df::autothrottle, 1);
    EXPECT_EQ(last_message(), "msg 22");
    EXPECT_EQ(df::key_action, 7);
    // The dispatch of this frame did not run: key_action still says 7.
    Player_Update();
    EXPECT_EQ(df::autothrottle, 1);
    EXPECT_EQ(df::key_action, 0);
    Player_Update();
    EXPECT_EQ(df::autothrottle, 0);
    EXPECT_EQ(last_message(), "msg 21");
}

TEST_F(Cockpit, SelfDestructOnlyInTheAir)
{
    df::held_self_destruct = 1;
    df::lives = 3;
    df::ground_state = 1;
    Player_Update();
    EXPECT_EQ(df::engine_fire, 0);
    EXPECT_EQ(df::lives, 3);
    df::ground_state = 0;
    Player_Update();
    EXPECT_EQ(df::engine_fire, 3);
    EXPECT_EQ(df::lives, -8);
}

TEST_F(Cockpit, BriefingHoldAndTaxiCountersRestartWhenReleased)
{
    df::held_briefing = 1;
    df::held_rotate_cw = 1;
    df::ground_state = 1;
    for (int f = 0; f < 5; ++f) Player_Update();
    EXPECT_EQ(df::briefing_hold, 5);
    EXPECT_EQ(df::taxi_down_frames, 5);
    df::game_mode = 3;   // no taxi count in the aero contest
    df::held_briefing = 0;
    Player_Update();
    EXPECT_EQ(df::briefing_hold, 0);
    EXPECT_EQ(df::taxi_down_frames, 0);
}

TEST_F(Cockpit, AGliderOnTheRunwayCallsItsTowPlane)
{
    df::tow_available = 1;
    df::ground_state = 1;
    df::held_throttle_up = 1;   // the input reader turns it into ctl_right
    df::player_dir_half = 5;
    df::tow_rope = 40;
    Player_Update();
    EXPECT_EQ(df::tow_x, 1000 + 320);
    EXPECT_EQ(df::tow_y, 600 + 120);
    EXPECT_EQ(df::tow_frame, 2);
    EXPECT_EQ(df::tow_rope, 0);
    EXPECT_EQ(df::player_dir_half, 0);

    df::tow_x = 0;
    df::player_speed = 0.5f;   // rolling: no call
    Player_Update();
    EXPECT_EQ(df::tow_x, 0);
}

// --- look around, change target, follow camera -----------------------------

TEST_F(Cockpit, LookAroundMovesTheCameraForOneFrame)
{
    df::held_look = 1;
    df::held_throttle_up = 1;
    df::held_rotate_acw = 1;
    df::follow_target = 200;
    df::enemy_air_active = 1;   // the enemy it followed is still there
    Player_Update();
    EXPECT_EQ(df::alt_camera_x, 1000 + 320);
    EXPECT_EQ(df::alt_camera_y, 600 - 176);
    EXPECT_EQ(df::follow_target, -1);
    EXPECT_EQ(df::held_throttle_up, 0);
    EXPECT_EQ(df::held_rotate_acw, 0);
    EXPECT_EQ(last_message(), "look");
    EXPECT_EQ(df::message_count, 1);

    Player_Update();   // still held: no second message
    EXPECT_EQ(df::message_count, 1);
    EXPECT_EQ(df::alt_camera_x, 1000);
    EXPECT_EQ(df::alt_camera_y, 600);

    df::held_look = 0;
    Player_Update();
    EXPECT_EQ(df::alt_camera_x, 0);
    EXPECT_EQ(df::alt_camera_y, 0);
    EXPECT_EQ(df::alt_prev_camera_x, 1000);
}

TEST_F(Cockpit, ChangeTargetCyclesThroughWhatIsThere)
{
    struct Case {
        int from, transport, ground, enemy, to;
        const char* text;
        int b52 = 1;
    } const cases[] = {
        {-1, 0, 0, 0, 3, "weapon"},        // the slot the next projectile will take
        {3, 0, 0, 0, 50, "b52"},
        // From any slot the step finds the B52 whether or not it flies; one
        // not in the air lets the camera go back to the own aircraft at once.
        {0, 0, 0, 0, -1, "b52", 0},
        {49, 0, 0, 0, -1, "b52", 0},
        {50, 1, 0, 0, 100, "transport"},
        {50, 0, 1, 0, 150, "ground"},
        {50, 0, 0, 1, 200, "enemy"},
        {50, 0, 0, 0, -1, "own"},          // nothing else there: back to the own aircraft
        {200, 1, 1, 1, -1, "own"},
        {-5, 1, 1, 1, -6, ""},             // returning: no step of the cycle; the countdown goes on
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        df::message_count = 0;
        df::projectile_count = 3;
        df::b52_active = c.b52;
        df::follow_target = c.from;
        df::transport_active = c.transport;
        df::commando_count = c.ground;
        df::enemy_air_active = c.enemy;
        df::held_change_target = 1;
        Player_Update();
        EXPECT_EQ(df::follow_target, c.to);
        EXPECT_EQ(last_message(), c.text);
    }

    // Not while the helicopter-turn-left key was held in the last frame.
    df::follow_target = -1;
    df::ctl_throttle_down = -1;
    df::message_count = 0;
    Player_Update();
    EXPECT_EQ(df::follow_target, -1);
    EXPECT_EQ(df::message_count, 0);
}

TEST_F(Cockpit, FollowCameraTracksItsTargetAndLetsGoWhenItHasGone)
{
    // Returning from a target: the camera stays where it was for 14 frames.
    df::follow_target = -2;
    df::follow_x = 4000;
    df::follow_y = 300;
    for (int f = 0; f < 14; ++f) {
        Player_Update();
        EXPECT_EQ(df::alt_camera_x, 4000);
        EXPECT_EQ(df::alt_camera_y, 300);
    }
    EXPECT_EQ(df::follow_target, -1);
    Player_Update();
    EXPECT_EQ(df::alt_camera_x, 0);

    // A projectile in flight, low over the ground.
    df::projectile_count = 2;
    df::follow_target = 1;
    df::proj_x[1] = 2500;
    df::proj_y[1] = 990;
    Player_Update();
    EXPECT_EQ(df::alt_camera_x, 2500 - 160);
    EXPECT_EQ(df::alt_camera_y, 920 - 88);
    EXPECT_EQ(df::follow_x, 2500 - 160);
    // The kind word tested is the one of slot projectile_count.
    df::proj_kind[2] = 8;
    Player_Update();
    EXPECT_EQ(df::follow_target, -1);

    // The B52 high up, then gone.
    df::follow_target = 50;
    df::b52_active = 1;
    df::b52_x = 9000;
    df::b52_y = -3000;
    Player_Update();
    EXPECT_EQ(df::alt_camera_x, 9000 - 160);
    EXPECT_EQ(df::alt_camera_y, -2048);
    df::b52_active = 0;
    Player_Update();
    EXPECT_EQ(df::follow_target, -1);

    // The first enemy aircraft, kept above the bottom of the map.
    df::follow_target = 200;
    df::enemy_air_active = 1;
    df::air_x[0] = 700;
    df::air_y[0] = 1000;
    Player_Update();
    EXPECT_EQ(df::alt_camera_x, 700 - 160);
    EXPECT_EQ(df::alt_camera_y, 832);
}

// --- eject -----------------------------------------------------------------

TEST_F(Cockpit, EjectKeyThrowsThePilotOut)
{
    df::held_eject = 1;
    df::player_vy = 5;
    df::seat_power = 3;
    df::passenger_aboard = 1;
    df::tow_state = 4;
    df::cockpit_alert = 12;
    const uint32_t seed = df::rand_seed;
    Player_Update();

    srand_rz(seed);
    const int sway = Rand(23);
    const bool lucky = Rand(100) == 1;
    EXPECT_EQ(df::eject_state, 1);
    EXPECT_EQ(df::cockpit_alert, 0);
    EXPECT_EQ(df::pilot_screen_x, 150);
    EXPECT_EQ(df::pilot_screen_y, 118);
    EXPECT_EQ(df::eject_camera_x, 1000);
    EXPECT_EQ(df::eject_camera_y, 600);
    EXPECT_EQ(df::pilot_vy, -16);   // 5 - 8 x 3, limited
    EXPECT_EQ(df::pilot_sway, sway);
    EXPECT_EQ(df::pilot_sway_step, 16);
    EXPECT_EQ(df::pilot_ejected, 16);
    EXPECT_EQ(df::passenger_aboard, 1150);
    EXPECT_EQ(df::loop_index, 6);
    EXPECT_EQ(df::tow_state, -17);
    EXPECT_EQ(df::eject_lucky, lucky ? 1 : 0);
    EXPECT_EQ(last_message(), lucky ? "msg 23" : "msg 24");

    // Once out, the key does nothing more.
    df::eject_state = 5;
    Player_Update();
    EXPECT_EQ(df::eject_state, 5);
}

TEST_F(Cockpit, EjectionSpeedIsLimitedAndParkedEjectionEndsAtOnce)
{
    struct Case {
        int vy, seat;
        int ground;
        float speed;
        int pilot_vy, state;
    } const cases[] = {
        {5, 3, 0, 2.0f, -16, 1},     // 5 - 24 is limited to -16
        {-9, 1, 0, 2.0f, -8, 1},     // a climbing aircraft gives the seat no extra push
        {20, 0, 0, 2.0f, 16, 1},
        {12, -1, 0, 2.0f, 16, 1},    // a seat firing downward
        {0, 2, 1, 0.05f, -16, 99},   // parked on the runway: climbing out
        {0, 2, 1, 0.5f, -16, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vy * 100 + c.seat);
        df::eject_state = 0;
        df::held_eject = 1;
        df::player_vy = c.vy;
        df::seat_power = c.seat;
        df::ground_state = c.ground;
        df::player_speed = c.speed;
        Player_Update();
        EXPECT_EQ(df::pilot_vy, c.pilot_vy);
        EXPECT_EQ(df::eject_state, c.state);
    }
}

// --- undercarriage ---------------------------------------------------------

TEST_F(Cockpit, UndercarriageMovesOncePerPressWhenItCan)
{
    struct Case {
        int ground;
        float speed;
        int jammed, fixed;
        int gear;
    } const cases[] = {
        {0, 3.0f, 0, 0, 1},    // airborne
        {1, 4.0f, 0, 0, 1},    // on the ground above 6 x stall speed (0.5)
        {1, 2.9f, 0, 0, 0},    // on the ground below it
        {0, 3.0f, 1, 0, 0},    // jammed
        {0, 3.0f, 0, 1, 0},    // fixed undercarriage
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ground * 100 + c.jammed * 10 + c.fixed);
        df::gear_down = 0;
        df::gear_key_latch = 0;
        df::stall_speed = 0.5f;
        df::ground_state = c.ground;
        df::player_speed = c.speed;
        df::gear_jammed = c.jammed;
        df::fixed_gear = c.fixed;
        df::held_undercarriage = 1;
        next_frame();
        Player_Update();
        EXPECT_EQ(df::gear_down, c.gear);
    }

    // Held over several frames: one toggle; released and pressed again: another.
    df::fixed_gear = 0;
    df::gear_jammed = 0;
    df::ground_state = 0;
    df::gear_down = 0;
    df::gear_key_latch = 0;
    df::message_count = 0;
    for (int f = 0; f < 4; ++f) {
        next_frame();
        Player_Update();
    }
    EXPECT_EQ(df::gear_down, 1);
    EXPECT_EQ(df::message_count, 1);
    EXPECT_EQ(last_message(), "msg 36");
    df::held_undercarriage = 0;
    next_frame();
    Player_Update();
    df::held_undercarriage = 1;
    next_frame();
    Player_Update();
    EXPECT_EQ(df::gear_down, 0);
    EXPECT_EQ(last_message(), "msg 35");
}

TEST_F(Cockpit, UndercarriageSoundAndArresterHook)
{
    setenv("RZ_SFX_TRACE", "1", 1);
    df::held_undercarriage = 1;
    df::hook_fitted = 12;
    df::carrier_base = 1;
    testing::internal::CaptureStdout();
    Player_Update();
    const std::string sounds = testing::internal::GetCapturedStdout();
    EXPECT_EQ(sounds, "sfx 19 freq 4500 vol 30\n");
    EXPECT_EQ(df::hook_down, 1);
    EXPECT_EQ(df::message_count, 2);
    EXPECT_EQ(last_message(), "msg 57");

    df::gear_silent = 1;
    df::held_undercarriage = 0;
    next_frame();
    Player_Update();
    df::held_undercarriage = 1;
    next_frame();
    testing::internal::CaptureStdout();
    Player_Update();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(df::hook_down, 0);
    unsetenv("RZ_SFX_TRACE");
}

// --- agile mode and the turn-round on the runway ---------------------------

TEST_F(Cockpit, AgileAircraftSwitchesBetweenHoverAndFlight)
{
    df::aircraft_kind = 2;
    df::held_agile = 1;
    df::player_dir = 32;   // level, facing right
    df::player_dir_half = 16;
    Player_Update();
    EXPECT_EQ(df::helicopter, 1);
    EXPECT_EQ(df::player_dir, 13);
    EXPECT_EQ(df::heli_drift, 2 * 7);   // dir_vx_table[16] is 7
    EXPECT_EQ(df::heli_lift, 4);
    EXPECT_EQ(df::dir16_dy_table[1], -3);   // the helicopter's tables
    EXPECT_EQ(last_message(), "msg 8");

    // Held on: the latch keeps it hovering.
    next_frame();
    Player_Update();
    EXPECT_EQ(df::helicopter, 1);

    df::held_agile = 0;
    next_frame();
    Player_Update();
    df::held_agile = 1;
    df::player_dir = 12;
    df::throttle = 2;
    next_frame();
    Player_Update();
    EXPECT_EQ(df::helicopter, 0);
    EXPECT_EQ(df::player_dir, 32);
    EXPECT_EQ(df::throttle, 4);
    EXPECT_EQ(df::heli_lift, 0);
    EXPECT_EQ(last_message(), "msg 11");

    // Pressed in a steep climb: no hover, only the coarse tables.
    df::held_agile = 0;
    next_frame();
    Player_Update();
    df::held_agile = 1;
    df::player_dir = 20;
    df::player_dir_half = 10;
    next_frame();
    Player_Update();
    EXPECT_EQ(df::helicopter, 0);
    EXPECT_EQ(df::heli_lift, 4);
    EXPECT_EQ(df::coarse_angle, 5);   // trunc(15 x 0.3927) whole radians

    // Another kind of aircraft has no agile mode.
    df::aircraft_kind = 0;
    df::held_agile = 0;
    next_frame();
    Player_Update();
    df::held_agile = 1;
    df::player_dir = 32;
    df::player_dir_half = 16;
    next_frame();
    Player_Update();
    EXPECT_EQ(df::helicopter, 0);
}

TEST_F(Cockpit, ReleasingUpWhileParkedTurnsTheAircraftRound)
{
    // ground_attitude counts half-directions: 3 is a nose-up of 6 steps.
    struct Case {
        int kind, half, dir;
    } const cases[] = {
        {0, 3, 32 - 6},   // facing left: turned round to face right, nose up
        {0, 13, 6},       // facing right: turned round to face left
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.half);
        df::aircraft_kind = c.kind;
        df::ground_attitude = 3;
        df::ground_state = 1;
        df::player_dir_half = c.half;
        df::up_held_copy = -1;   // up was held in the last dispatch, and is up now
        Player_Update();
        EXPECT_EQ(df::player_dir, c.dir);
    }

    // Rolling, or with the key still held: nothing.
    df::player_dir = 6;
    df::player_vx = 1;
    Player_Update();
    EXPECT_EQ(df::player_dir, 6);

    // An agile aircraft lifts off into a hover instead.
    df::player_vx = 0;
    df::aircraft_kind = 2;
    df::heli_lift = 7;
    Player_Update();
    EXPECT_EQ(df::helicopter, 1);
    EXPECT_EQ(df::player_dir, 6);
    EXPECT_EQ(df::player_dir_half, 3);
    EXPECT_EQ(df::heli_lift, 0);
}

// --- the glider ------------------------------------------------------------

class Glider : public Cockpit {
protected:
    void SetUp() override
    {
        Cockpit::SetUp();
        if (!g_MapBuf) Mem_AllocMapBuffers();
        Map_AllocValMp2();
        std::memset(g_MapVal, 0, MAP_VAL_SIZE);
        std::memset(g_MapGrid, 0, MAP_GRID_SIZE);
        df::map_width = 200;
        g_MapGrid[0] = 0;
        g_MapGrid[1] = 200;
        // The glider flies over column (1000 + 150) / 16 = 71; the ground
        // table is indexed by map_width + column + 2.
        for (int i = 0; i < 1000; ++i) g_MapVal[MAP_VAL_GROUND + i] = 50;
    }
};

TEST_F(Glider, SpeedFollowsTheDiveAndTheDrag)
{
    struct Case {
        int ground, half, gear, brake;
        float speed, expect;
    } const cases[] = {
        // airborne, level: 2.0 - 0.002
        {0, 0, 0, 0, 2.0f, float(2.0 - 0.002)},
        // airborne, nose down (dir_vy_table[24] = 5): + 0.5, gear down - 0.02
        {0, 24, 1, 0, 2.0f, float(2.0 + 0.5 - 0.002 - 0.02)},
        // on the runway: half the speed, handling 2 and brake 10 drag
        {1, 0, 0, 10, 2.0f, float(1.0 - 0.002 - 0.02 - 0.002)},
        // never below 0
        {1, 0, 1, 10, 0.01f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.half * 10 + c.ground);
        df::ground_state = c.ground;
        df::player_dir_half = c.half;
        df::gear_down = c.gear;
        df::wheel_brake = c.brake;
        df::handling = 2;
        df::player_speed = c.speed;
        df::glider_drift = 0;
        Player_GliderUpdate();
        EXPECT_FLOAT_EQ(df::player_speed, c.expect);
    }
}

TEST_F(Glider, RidgeLiftThermalsAndDrift)
{
    // Flying left (dir_vx_table[0] = -8) at world y 720, row 45, near the
    // ground row 50 of column 71 + 2 (the ground table is read two columns on).
    df::player_dir_half = 0;
    df::player_speed = 3.0f;
    df::replace_sprite_number = 40;   // the two scratch words bound the ground row
    df::photo_counter = 55;
    Player_GliderUpdate();
    // d = 720 / 16 - 50 = -5; t = -5 - 13 = -18; drift += -18 >> 2 = -5, so
    // the glider rises by 4 (the most per frame) and the drift eases to -4.
    EXPECT_EQ(df::player_screen_y, 120 - 4);
    EXPECT_EQ(df::glider_drift, -4);
    EXPECT_EQ(df::loop_index, 50);

    // Outside the bounds: no lift, the drift eases on.
    df::photo_counter = 50;
    Player_GliderUpdate();
    EXPECT_EQ(df::player_screen_y, 116 - 4);
    EXPECT_EQ(df::glider_drift, -3);
    Player_GliderUpdate();
    EXPECT_EQ(df::player_screen_y, 112 - 3);
    EXPECT_EQ(df::glider_drift, -2);

    // A thermal: layer-3 attribute 0x40 of the tile at (71, 50).
    g_MapGrid[4 + 50 * 200 + 71] = 9;
    g_MapVal[3 * 256 + 9] = 0x40;
    df::glider_drift = 0;
    const int y = df::player_screen_y;
    Player_GliderUpdate();
    EXPECT_EQ(df::player_screen_y, y - 2);
}

}  // namespace
