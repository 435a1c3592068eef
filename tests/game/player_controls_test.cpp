// SPDX-License-Identifier: GPL-2.0-or-later
// The flight controls: each operation for an aeroplane and a helicopter, the
// frame's dispatch of the controls, the autothrottle and the take-off assist.
#include <gtest/gtest.h>

#include <cstring>

#include "dseg_fields.h"
#include "frame.h"
#include "plane_files.h"
#include "player.h"

namespace {

class Controls : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::memset(g_dseg, 0, sizeof g_dseg);
        Player_BuildPlaneTables(0);
        fill_plane_sprite_table();
        df::fuel = 1000;
        df::turn_step = 2;
        df::brake_power = 4;
        df::side_keys_active = 1;
    }
    static void hold(int scan) { df::key_down[scan] = 1; }
};

}  // namespace

TEST_F(Controls, ThrottleKeysAndDigits)
{
    df::throttle = 4;
    df::ctl_throttle_up = -1;
    df::ctl_throttle_down = -1;
    Player_Controls();
    EXPECT_EQ(df::throttle, 4);   // both held: nothing

    df::ctl_throttle_down = 0;
    Player_Controls();
    EXPECT_EQ(df::throttle, 6);
    EXPECT_EQ(df::throttle_touched, 1);

    // Digit 5 (throttle 4) and digit 0 (throttle 9) together: the last tested wins.
    df::ctl_throttle_up = 0;
    hold(6);
    hold(11);
    Player_Controls();
    EXPECT_EQ(df::throttle, 9);
}

TEST_F(Controls, BrakeAndReverseOnTheRunway)
{
    df::ground_state = 1;
    df::throttle = 1;
    Player_ThrottleDown();
    EXPECT_EQ(df::throttle, 0);
    EXPECT_EQ(df::wheel_brake, 3 * 4 + 10);

    df::reverse_state = 1;   // armed, rolling: reverse thrust on
    df::player_speed = 1.5f;
    Player_ThrottleDown();
    EXPECT_EQ(df::reverse_state, 2);
    Player_ThrottleUp();     // back to armed
    EXPECT_EQ(df::reverse_state, 1);
    EXPECT_EQ(df::throttle, 2);

    df::reverse_state = 0;
    df::throttle = 0;
    df::fuel = 0;
    Player_ThrottleDown();
    EXPECT_EQ(df::wheel_brake, 10);
    Player_ThrottleUp();     // no fuel: the throttle stays shut
    EXPECT_EQ(df::throttle, 0);
}

TEST_F(Controls, ADeadEngineWindsTheThrottleDown)
{
    df::engine_dead = 1;
    df::throttle = 3;
    df::ctl_throttle_up = -1;
    hold(11);
    for (int f = 0; f < 5; ++f) Player_Controls();
    EXPECT_EQ(df::throttle, 0);
}

TEST_F(Controls, AHeldDigitDoesNotReopenTheThrottleOnAnEmptyTank)
{
    // The dry engine closes the throttle each frame; a held digit must not
    // open it again before the next frame's thrust.
    df::fuel = 0;
    hold(10);   // digit 9: throttle 8
    Player_Controls();
    EXPECT_EQ(df::throttle, 0);
    df::fuel = 1;
    Player_Controls();
    EXPECT_EQ(df::throttle, 8);
}

TEST_F(Controls, HelicopterFacingLiftAndDrift)
{
    df::helicopter = 1;
    df::player_dir = 12;
    df::throttle = 5;
    Player_ThrottleUp();
    EXPECT_EQ(df::player_dir, 13);
    EXPECT_EQ(df::throttle, 6);   // pressing on at the end raises the throttle
    Player_ThrottleUp();
    EXPECT_EQ(df::player_dir, 13);
    EXPECT_EQ(df::throttle, 7);
    df::player_dir = 1;
    Player_ThrottleDown();
    EXPECT_EQ(df::player_dir, 0);
    EXPECT_EQ(df::throttle, 8);

    df::heli_lift = 4;
    df::heli_drift = -12;
    Player_RotateA();
    EXPECT_EQ(df::heli_lift, 4 + 12 / 5 + 1);
    df::heli_lift = 9;
    Player_RotateA();
    EXPECT_EQ(df::heli_lift, 10);

    df::player_dir_half = 0;
    df::heli_drift_left_limit[0] = 6;
    df::heli_drift_right_limit[0] = 4;
    df::heli_drift = 3;
    Player_PitchUp();
    EXPECT_EQ(df::heli_drift, 4);   // at the right limit
    df::heli_drift = 2;
    Player_PitchDown();
    EXPECT_EQ(df::heli_drift, 0);
    EXPECT_EQ(df::throttle, 7);     // drift 0 brings the throttle toward 4

    // Hands off at low speed: the lift settles one step toward 4.
    df::heli_lift = 7;
    Player_Controls();
    EXPECT_EQ(df::heli_lift, 6);
}

TEST_F(Controls, RotationTurnsAndIsUndoneNoseDownOnTheRunway)
{
    df::player_dir = 1;
    df::ctl_up = -1;
    df::player_speed = 5.5f;
    Player_Controls();
    EXPECT_EQ(df::player_dir, 63);   // wraps round
    EXPECT_EQ(df::hard_turn, 1);

    // On the runway a heading whose nose points down is taken back.
    df::ground_state = 1;
    df::ctl_up = 0;
    df::ctl_down = -1;
    df::player_dir = 36;
    ASSERT_GT(int(df::dir16_dy_table[38 / 4]), 0);
    Player_Controls();
    EXPECT_EQ(df::player_dir, 36);
    // And one without an undercarriage picture.
    df::player_dir = 12;
    df::plane_sprite_table[2 * 7] = df::plane_sprite_table[2 * 7 + 1];
    Player_Controls();
    EXPECT_EQ(df::player_dir, 12);
}

TEST_F(Controls, AutothrottleHoldsCruiseSpeed)
{
    df::cruise_speed = 3.0f;
    struct Case { float speed; int throttle, after; };
    const Case cases[] = {{3.4f, 5, 6}, {3.6f, 5, 5}, {4.1f, 7, 6}, {4.1f, 5, 5}, {1.0f, 9, 9}};
    for (const Case& c : cases) {
        df::player_speed = c.speed;
        df::throttle = c.throttle;
        Player_AutoThrottle();
        EXPECT_EQ(df::throttle, c.after) << c.speed << " " << c.throttle;
    }
    df::ground_state = 1;
    df::throttle = 5;
    df::player_speed = 1.0f;
    Player_AutoThrottle();
    EXPECT_EQ(df::throttle, 5);   // not on the ground
}

TEST_F(Controls, TakeoffAssistBringsTheNoseLevelInTheAir)
{
    df::stall_speed = 1.5f;
    df::cruise_speed = 3.0f;
    df::landing_assist = 1;
    df::player_speed = 2.0f;
    df::assist_prev_speed = 2.0f;
    df::player_dir = 10;
    df::throttle = 0;
    df::wheel_contact = 1;
    Player_TakeoffAssist();
    EXPECT_FLOAT_EQ(float(df::assist_target_speed), 1.5f + 1.5f / 1.5f);
    EXPECT_EQ(df::throttle, 0);
    EXPECT_EQ(df::player_dir, 8);    // airborne with the throttle shut: the nose comes down

    df::ground_state = 1;
    df::throttle = 3;
    df::player_speed = 3.0f;
    df::assist_prev_speed = 2.0f;
    Player_TakeoffAssist();
    EXPECT_EQ(df::throttle, 2);      // on the runway it winds down
}

TEST_F(Controls, TakeoffAssistBringsTheNoseToLevelAndNoFurther)
{
    // Airborne, slow, with the throttle shut: only the nose moves. A nose up
    // on the left (5..16) comes down by the turn rate and stops at level (0);
    // one up on the right (17..28) or down on the left (47..63) turns on
    // clockwise round the compass. 29..46 and 0..4 are left alone.
    struct Case { int turn, dir, after; };
    const Case cases[] = {
        {2, 4, 4},   {2, 5, 3},   {2, 16, 14}, {8, 6, 0},    {16, 16, 0},  {8, 16, 8},  {2, 17, 19},
        {8, 28, 36}, {2, 29, 29}, {2, 46, 46}, {8, 47, 55},  {8, 60, 4},   {16, 63, 15},
    };
    for (const Case& c : cases) {
        SetUp();
        df::stall_speed = 1.5f;
        df::cruise_speed = 3.0f;
        df::landing_assist = 1;
        df::player_speed = 2.0f;
        df::assist_prev_speed = 2.0f;
        df::wheel_contact = 1;
        df::turn_step = c.turn;
        df::player_dir = c.dir;
        Player_TakeoffAssist();
        EXPECT_EQ(df::player_dir, c.after) << "turn " << c.turn << " from " << c.dir;
        EXPECT_EQ(df::throttle, 0);
    }
}

TEST_F(Controls, ADeadStickLandingBrakesToAStopWithTheThrottleKey)
{
    // Rolling at 1.0 on the runway with the engine out. Held, the
    // throttle-down key puts the brake on (3 x 4 + 10 = 22): with no rolling
    // resistance (handling 0) and no airframe drag the speed falls by
    // 22 x 0.0005 = 0.011 a frame and is gone on frame 91. Without the key
    // the aircraft rolls on.
    for (const bool braking : {true, false}) {
        SetUp();
        df::engine_dead = 1;
        df::ground_state = 1;
        df::gear_down = 1;
        df::player_speed = 1.0f;
        df::camera_y = 652;
        for (int k = 0; k < 10; ++k) df::speed_cap_table[k] = 6.0f;
        df::ctl_throttle_down = braking ? -1 : 0;
        int stopped_on = 0;
        for (int f = 1; f <= 100 && !stopped_on; ++f) {
            Player_Controls();
            flight_speed();
            if (df::player_speed == 0.0f) stopped_on = f;
        }
        EXPECT_EQ(df::wheel_brake, braking ? 22 : 0);
        EXPECT_EQ(stopped_on, braking ? 91 : 0);
        EXPECT_EQ(df::throttle, 0);
    }
}

TEST_F(Controls, PullUpTurnsAwayFromTheGroundAhead)
{
    // With the ground found ahead (turn rate 8): a nose below 16 or above 51
    // turns up by 8, and one then within 20..51 turns back by 8; the heading
    // is taken round the compass. Only while the aircraft's world y is above
    // 0 (below the map's top edge): at 0 nothing happens.
    struct Case {
        int dir, lookahead, world_y, after, throttle;
    };
    const Case cases[] = {
        {60, 1, 600, 4, 9},  {10, 1, 600, 18, 9}, {16, 1, 600, 16, 9}, {20, 1, 600, 12, 9},
        {51, 1, 600, 43, 9}, {52, 1, 600, 60, 9}, {15, 1, 600, 15, 9}, {60, 0, 600, 60, 3},
        {60, 1, 0, 60, 3},   {60, 1, 1, 4, 9},
    };
    for (const Case& c : cases) {
        SetUp();
        df::turn_step = 8;
        df::throttle = 3;
        df::player_dir = c.dir;
        df::terrain_lookahead_row = c.lookahead;
        df::camera_y = c.world_y - 100;
        df::player_screen_y = 100;
        Player_PullUp();
        EXPECT_EQ(df::player_dir, c.after) << c.dir << " " << c.lookahead << " " << c.world_y;
        EXPECT_EQ(df::throttle, c.throttle) << c.dir;
    }
}

TEST_F(Controls, ControlsAtTheirEdges)
{
    // A turn counts as hard only above 5.0.
    for (const auto& [speed, hard] : {std::pair{5.0f, 0}, std::pair{5.01f, 1}}) {
        SetUp();
        df::ctl_up = -1;
        df::player_dir = 10;
        df::player_speed = speed;
        Player_Controls();
        EXPECT_EQ(df::hard_turn, hard) << speed;
        EXPECT_EQ(df::spin_counter, 12);   // the digit scan's counter ends past 11
    }
    // A helicopter's lift settles toward 4 when slow, and to 5 from 4.0.
    struct Lift {
        int from;
        float speed;
        int to;
    };
    for (const Lift l : {Lift{7, 1.0f, 6}, Lift{3, 1.0f, 4}, Lift{4, 1.0f, 4}, Lift{2, 4.0f, 5}}) {
        SetUp();
        df::helicopter = 1;
        df::heli_lift = l.from;
        df::player_speed = l.speed;
        Player_Controls();
        EXPECT_EQ(df::heli_lift, l.to) << l.from << " " << l.speed;
    }
    // Pressing on at a helicopter's end raises the throttle to 9 and no further.
    SetUp();
    df::helicopter = 1;
    df::throttle = 9;
    Player_ThrottleDown();
    EXPECT_EQ(df::throttle, 9);
    // Reverse thrust needs the aircraft rolling: at 0.0 it stays armed.
    SetUp();
    df::ground_state = 1;
    df::reverse_state = 1;
    Player_ThrottleDown();
    EXPECT_EQ(df::reverse_state, 1);
    // The autothrottle marks the throttle as touched when it raises it.
    SetUp();
    df::cruise_speed = 3.0f;
    df::player_speed = 1.0f;
    Player_AutoThrottle();
    EXPECT_EQ(df::throttle, 1);
    EXPECT_EQ(df::throttle_touched, 1);
    // The take-off assist keeps the speed it saw for the next frame.
    SetUp();
    df::player_speed = 2.5f;
    df::assist_prev_speed = 2.0f;
    Player_TakeoffAssist();
    EXPECT_FLOAT_EQ(df::assist_accel, 0.5f);
    EXPECT_FLOAT_EQ(df::assist_prev_speed, 2.5f);
}
