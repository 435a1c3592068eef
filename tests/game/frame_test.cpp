// SPDX-License-Identifier: GPL-2.0-or-later
// The mission loop: the order of a frame's work, its end conditions, the
// camera and fine scroll, motion and ground contact, the arrester, and the
// flight speed model, each checked against values worked out by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "dseg_fields.h"
#include "frame.h"
#include "frame_fixture.h"
#include "level.h"
#include "plane_files.h"
#include "player.h"

namespace {

// --- the order of a frame ---------------------------------------------------------

TEST_F(Frame, AFlyingFrameCallsEveryAreaInTheDosProgramsOrder)
{
    // Everything that can be active in the air is.
    Map_AllocValMp2();
    std::memset(g_MapVal, 0, MAP_VAL_SIZE);
    std::memset(g_MapMp2, 0, MAP_MP2_SIZE);
    Frame_SetCallHook(record_and_place_sites);
    df::night_mission = 1;
    df::fog_level_applied = 99;
    df::trigger_col = -1;
    const int col = (200 + 8 + 160) / 16;  // camera, fine scroll and screen x, in columns
    Byte_Set(g_MapMp2, col, 1);
    df::radar_site_x = 1;
    df::marker_x = 260;
    df::marker_y = 900;
    df::hose_length = 1;
    df::follow_target = -1;
    df::tanker_active = 1;
    df::has_afterburner = 1;
    df::throttle = 9;
    df::storm = 1;
    df::flares_active = 1;
    df::flame_count = 1;
    df::enemy_missile_count = 1;
    df::ground_unit_count = 1;
    df::enemy_air_active = 1;
    df::ambush_col = 1;
    df::convoy_count = 1;
    df::target_vehicle_count = 1;
    df::base_right_x = 1000;
    df::camera_y = 820;
    df::prev_camera_y = 820;
    df::abduction = 1;
    df::bonus_active = 1;
    df::pickup_type = 1;
    df::repair_active = 1;
    df::vehicle_drawn = 1;
    df::shell_count = 3;
    df::crate_x = 1;
    df::enemy_pilot_count = 1;
    df::waypoint_x[0] = 1;
    df::commando_count = 1;
    df::projectile_count = 1;
    df::engine_fire = 1;
    df::glider_lift = 1;
    df::glider_lift_frames = 5;
    df::key_down[61] = 1;   // F3: lightning
    df::ctl_fire = 1;
    df::gear_down = 0;
    df::message_count = 1;
    df::agent_drop_active = 1;
    df::mission_words[3] = (200 + 160) / 16 - 4;   // the agent drops 4 columns past word 3
    df::secondary_explosions = 1;
    df::mission_words[1] = col;
    df::enemy_spawn_delay = 5;
    df::base_damage = 1;
    df::warning_flash = 3000;
    df::engine_beat = 19;
    df::beat_rate = 2;
    df::night_start_pending = 1;
    df::event_sfx_timer = 1;
    df::event_sfx_done = 1;
    df::autothrottle = 1;
    df::stall_counter = 1;
    df::assist_mode = 1;
    df::gun_shell_timer = 18;
    df::weapon_message_request = 1;
    df::plane_message_request = 1;

    ASSERT_TRUE(Mission_Frame());
    const std::vector<std::string> expected{
        "Video_FlipPage", "Pal_NightAltitude", "Level_DrawBackground", "Map_TriggerColumn", "Sprite_ClearQueue",
        "BaseRadar_Update", "Sprite_Queue" /* marker */, "Sprite_Queue" /* refuelling contact */, "Player_Draw",
        "Player_AfterburnerFlame", "Player_DrawReverseThrust", "Runway_Update", "Tanker_Update",
        "SupportAircraft_Update", "Flamer_Update", "EnemyMissiles_Update", "EnemyGround_Update", "EnemyAir_Update",
        "Building_Update", "Convoy_Update", "TargetVehicles_Update", "AirbaseCrew_Update",
        "Weapons_FrameDispensers", "Alien_Update", "Particles_Update", "Bonus_Update", "Pickup_Update",
        "BaseRepair_Update", "Airbase_Update", "SAM_Draw", "SAM_Fire", "Gun_Draw", "Gun_Fire", "Flak_Draw",
        "Flak_Fire", "Sprite_Queue" /* marker's second half */, "Crate_Update", "EnemyPilots_Update",
        "Waypoint_Update", "Commandos_Update", "Hud_DrawTargetArrow", "Projectiles_Update", "Player_EngineFire",
        "Particle_Spawn" /* glider lift */, "Sfx_Play" /* thunder */, "Player_Weapons", "Sprite_DrawQueue",
        "EnemyShells_Update", "Bullets_Update", "Hud_DrawMessages", "AgentDrop_Release",
        "Map_SecondaryExplosions", "Hud_PushMessage" /* photo target */, "Recon_PhotoCheck",
        "Sfx_Play" /* enemy warning */, "BaseHit_Losses", "Pal_SetColor12", "Sfx_LaunchThump", "Hud_UpdateRadar",
        "Pal_NightAltitude", "Sfx_MissionEvent", "Sfx_Play" /* event sound */, "flight_speed",
        "Player_AutoThrottle", "Player_FullPower", "Player_Update", "Player_Controls", "Engine_SoundUpdate",
        "Weapons_Keys", "Explosion_Damage" /* long-range gun shell */, "Hud_WeaponMessage", "Hud_PlaneMessage",
        "AgentDrop_Update"};
    EXPECT_EQ(g_calls, expected);
    // What the frame itself did on the way.
    EXPECT_EQ(df::lightning_cooldown, 50);
    EXPECT_EQ(df::secondary_explosions, 0);
    EXPECT_EQ(df::mission_words[1], 0);
    EXPECT_EQ(df::frame_parity, 1);
    EXPECT_EQ(df::frame_cycle50, 1);
    EXPECT_EQ(df::warning_flash, 3000 - 2184);
    EXPECT_EQ(df::beat_toggle, 1);
    EXPECT_EQ(df::night_start_pending, 0);
    EXPECT_EQ(df::gun_shell_timer, 0);
    EXPECT_EQ(df::glider_lift_frames, 4);
    EXPECT_EQ(df::lock_prev, 0);
    EXPECT_EQ(df::locked_target, -1);
    EXPECT_EQ(df::landing_assist, 0);   // fire is held, but the undercarriage is up
}

TEST_F(Frame, AWreckWithThePilotOutCallsOnlyWhatAWreckNeeds)
{
    df::crashed = 1;
    df::crash_settle_counter = 20;   // lain still long enough to blow apart
    df::eject_state = 5;
    df::pilot_screen_x = 100;
    df::pilot_screen_y = 120;
    df::eject_camera_x = 300;
    df::eject_camera_y = 400;
    df::sam_col = 5;
    df::gun_col = 6;             // not drawn while the pilot is out
    df::flak_restore_col = 3;    // the flak left the view: its tile comes back
    df::frame_parity = 1;
    df::siren_count = 1;
    df::ctl_fire = 1;

    ASSERT_TRUE(Mission_Frame());
    const std::vector<std::string> expected{
        "Video_FlipPage", "Level_DrawBackground", "Sprite_ClearQueue", "Debris_Spawn", "Debris_Update",
        "Particles_Update", "SAM_Draw", "SAM_Fire", "Map_SetTile", "Hud_DrawTargetArrow", "Player_EjectUpdate",
        "Sprite_DrawQueue", "Bullets_Update", "Sfx_Play" /* siren */, "flight_speed", "Player_Update",
        "Player_TakeoffAssist" /* the undercarriage is down */, "Engine_SoundUpdate"};
    EXPECT_EQ(g_calls, expected);
    EXPECT_EQ(df::flak_restore_col, 0);
    // The pilot's view was swapped in for the frame and out again.
    EXPECT_EQ(df::player_screen_x, 160);
    EXPECT_EQ(df::player_screen_y, 100);
    EXPECT_EQ(df::camera_x, 200);

    // A wreck with the pilot still aboard and the seat armed fires it.
    df::eject_state = 0;
    df::ejection_seat = 1;
    g_calls.clear();
    ASSERT_TRUE(Mission_Frame());
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "Player_EjectAuto"), 1);
    EXPECT_EQ(df::siren_count, 0);
    EXPECT_EQ(df::landing_assist, 1);   // fire held with the undercarriage down
}

// --- the frame's random draws -------------------------------------------------------------

// The routines a frame called, each with the number of random draws made
// before it (counted by stepping the generator's own formula from the
// frame's first seed). The speed model runs, the other areas are left out.
struct DrawMark {
    std::string routine;
    int draws;
};
std::vector<DrawMark> g_marks;
uint32_t g_first_seed = 0;

int draws_since(uint32_t seed)
{
    for (int n = 0; n < 10000; ++n) {
        if (seed == uint32_t(df::rand_seed)) return n;
        seed = seed * 1103515245u + 12345u;
    }
    return -1;
}

bool mark_draws(const char* routine)
{
    g_marks.push_back({routine, draws_since(g_first_seed)});
    return std::string(routine) == "flight_speed";
}

int draws_before(const char* routine)
{
    for (const DrawMark& m : g_marks)
        if (m.routine == routine) return m.draws;
    return -1;
}

TEST_F(Frame, AWholeFrameDrawsItsRandomNumbersInTheirPlaces)
{
    // Draws counted at three places of the frame -- before the particles
    // (steps 22 and 27), before the sprites are drawn (36, 37, 39), before the
    // speed model (54) -- and for the whole frame (the speed model, 65, 68,
    // 70). Every frame without enemy aircraft draws the bomber timer's
    // Rand(2) and step 27's Rand(9) and Rand(2): 3 at the particles.
    struct Case {
        const char* what;
        void (*set)();
        int at_particles, at_sprites, at_speed, total;
    };
    const Case cases[] = {
        {"level flight", [] {}, 3, 3, 3, 3},
        {"above the map: Rand(400000)", [] { df::camera_y = df::prev_camera_y = -100; }, 3, 3, 3, 4},
        {"at the map's top edge", [] { df::camera_y = df::prev_camera_y = 0; }, 3, 3, 3, 3},
        {"bomber timer firing: Rand(2) for the wave",
         [] {
             df::bomber_timer = 300;
             df::mission_words[20] = 64;   // below the bomber row: one more a frame
         },
         4, 4, 4, 4},
        {"bomber timer in an odd game mode: no wave",
         [] {
             df::bomber_timer = 300;
             df::mission_words[20] = 64;
             df::game_mode = 1;
         },
         3, 3, 3, 3},
        {"enemy aircraft flying: no bomber timer", [] { df::enemy_air_active = 1; }, 2, 2, 2, 2},
        {"touch-down on a runway: 6 x 3",
         [] {
             df::ground_state = 1;
             df::ground_tile = 129;
         },
         3, 21, 21, 21},
        {"rolling over attribute 130: 4 x 3",
         [] {
             df::ground_state = 1;
             df::prev_ground_state = 1;
             df::ground_tile = 130;
         },
         3, 15, 15, 15},
        {"catapult boost: 6 x 3", [] { df::boost_frames = 2; }, 3, 21, 21, 21},
        {"B52 and transport called: Rand(9), Rand(5) each",
         [] {
             df::b52_call_x = 1;
             df::transport_call_x = 1;
         },
         3, 7, 7, 7},
        {"gun fired, hard turn, low over the map's middle: Rand(3) each",
         [] {
             df::camera_x_limit = 2000;
             df::camera_x = df::prev_camera_x = 400;
             df::gun_fired = 1;
             df::hard_turn = 1;
             df::mission_word_67504 = 1;
         },
         3, 6, 6, 6},
        {"low over the map's middle without the mission's word",
         [] {
             df::camera_x_limit = 2000;
             df::camera_x = df::prev_camera_x = 400;
         },
         3, 3, 3, 3},
        // Difficulty 1 keeps the smoke's limit at 2: passes 1 and 2 draw
        // Rand(7), Rand(5) and four Rand(16); pass 3 draws Rand(7) and stops.
        {"wreck with smoke, and its slide's Rand(4)",
         [] {
             df::crashed = 1;
             df::difficulty = 1;
         },
         3, 16, 17, 17},
        // Difficulty 2: a limit of -6, so the first pass's Rand(7) ends it.
        {"burning engine", [] {
             df::engine_fire = 4;
             df::difficulty = 2;
         },
         3, 4, 4, 4},
        {"flying into the ground: 5 particles of 3 draws",
         [] {
             df::camera_y = df::prev_camera_y = 832;
             df::player_screen_y = 158;
             df::player_vy = 4;
             df::climb_accel = 4;
             df::player_speed = 4.0f;
         },
         3, 3, 18, 18},
        // On the second page the bolt's first Rand(40) already stops it.
        {"lightning on a storm: Rand(1000), Rand(200), Rand(40)",
         [] {
             df::storm = 1;
             df::key_down[61] = 1;
             df::draw_page_base = 30912;
         },
         3, 6, 6, 6},
        {"a storm while the lightning cools down", [] {
             df::storm = 1;
             df::lightning_cooldown = 2;
         },
         3, 3, 3, 3},
        {"ground force called, long-range gun: Rand(100), Rand(101)",
         [] {
             df::ground_force_call_x = 100;
             df::ground_force_active = 1;
             df::mission_words[19] = 1;
             df::gun_delay = 5;
         },
         3, 3, 3, 5},
        {"pilot ejected: the speed model's Rand(1)", [] {
             df::eject_state = 5;
             df::eject_camera_x = 200;
             df::eject_camera_y = 500;
         },
         3, 3, 3, 4},
    };
    for (const Case& c : cases) {
        SetUp();
        Map_AllocValMp2();
        std::memset(g_MapVal, 0, MAP_VAL_SIZE);
        std::memset(g_MapMp2, 0, MAP_MP2_SIZE);
        open_speed_caps();
        c.set();
        g_first_seed = 4321;
        df::rand_seed = g_first_seed;
        g_marks.clear();
        Frame_SetCallHook(mark_draws);
        ASSERT_TRUE(Mission_Frame()) << c.what;
        EXPECT_EQ(draws_before("Particles_Update"), c.at_particles) << c.what;
        EXPECT_EQ(draws_before("Sprite_DrawQueue"), c.at_sprites) << c.what;
        EXPECT_EQ(draws_before("flight_speed"), c.at_speed) << c.what;
        EXPECT_EQ(draws_since(g_first_seed), c.total) << c.what;
    }
}

TEST_F(Frame, TheBomberTimerSendsAWaveOncePast300)
{
    // The frame's first draw is the timer's Rand(2).
    const int first = first_rand(4321, 2);
    struct Case {
        int timer, bomber_row;
        bool wave;
    };
    const Case cases[] = {
        {300 - first, 0, false},       // reaches exactly 300: not past it
        {301 - first, 0, true},
        {299 - first, 64, false},      // below the bomber row: one more
        {300 - first, 64, true},
    };
    for (const Case& c : cases) {
        SetUp();
        df::rand_seed = 4321;
        df::bomber_timer = c.timer;
        df::mission_words[20] = c.bomber_row;
        ASSERT_TRUE(Mission_Frame());
        const bool spawned = std::count(g_calls.begin(), g_calls.end(), "EnemyBomber_Spawn") == 1;
        EXPECT_EQ(spawned, c.wave) << c.timer << " " << c.bomber_row;
        EXPECT_EQ(df::bomber_timer, c.wave ? 0 : 300) << c.timer << " " << c.bomber_row;
        if (c.wave) {
            EXPECT_EQ(df::bombers_to_spawn, first_rand(next_seed(4321), 2) + 1);   // the second draw
        }
    }
}

TEST_F(Frame, TheColumnsGunFiresWhileFewerThanTenShellsFly)
{
    struct Case {
        int shells, mode, crashed;
        bool fires;
    };
    const Case cases[] = {{9, 0, 0, true}, {10, 0, 0, false}, {0, 1, 0, false}, {0, 2, 0, true}, {0, 0, 1, false}};
    for (const Case& c : cases) {
        SetUp();
        df::trigger_col = 200 / 16;          // the view stays in its column and row:
        df::trigger_row = (500 + 2048) / 16; // no trigger clears the gun's slot
        df::gun_col = 6;
        df::gun_row = 60;
        df::shell_count = c.shells;
        df::game_mode = c.mode;
        df::crashed = c.crashed;
        ASSERT_TRUE(Mission_Frame());
        EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "Gun_Draw"), 1);
        EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "Gun_Fire"), c.fires ? 1 : 0)
            << c.shells << " " << c.mode << " " << c.crashed;
        EXPECT_EQ(df::target_arrow_x, 6 * 16);
        EXPECT_EQ(df::target_arrow_y, 60 * 16);
    }
}

TEST_F(Frame, CalledSupportRunsAndTheTankerSetOutOnce)
{
    df::base_right_x = 1000;
    df::view_y_offset = 224;
    df::b52_call_x = 1;
    df::transport_call_x = 1;
    df::b52_wreck_drift = df::b52_down = 5;
    df::transport_door = df::transport_phase = 5;
    ASSERT_TRUE(Mission_Frame());
    EXPECT_EQ(df::b52_active, 1);
    EXPECT_EQ(df::b52_down, 0);
    EXPECT_EQ(df::b52_wreck_drift, 0);
    EXPECT_EQ(df::b52_smoke, 8);
    EXPECT_EQ(df::b52_x, 15668);
    EXPECT_EQ(df::b52_y, -2048);
    EXPECT_EQ(df::transport_active, 1);
    EXPECT_EQ(df::transport_x, 1000);
    EXPECT_EQ(df::transport_y, 971 - 224);
    EXPECT_EQ(df::transport_speed, 8);
    EXPECT_EQ(df::transport_gear, 4);
    EXPECT_EQ(df::transport_door, 0);
    EXPECT_EQ(df::transport_phase, 0);
    // No enemy airfield and no enemy aircraft: the tanker sets out too.
    EXPECT_EQ(df::tanker_active, 1);
    EXPECT_EQ(df::tanker_x, 1000);
    EXPECT_EQ(df::tanker_y, 971 - 224);
    EXPECT_EQ(df::tanker_gear, 4);

    // Runs under way are left as they fly.
    df::b52_x = 500;
    df::transport_x = 600;
    df::tanker_x = 700;
    ASSERT_TRUE(Mission_Frame());
    EXPECT_EQ(df::b52_x, 500);
    EXPECT_EQ(df::transport_x, 600);
    EXPECT_EQ(df::tanker_x, 700);

    // An enemy airfield (word 26) or enemy aircraft keep the tanker home.
    for (const auto& [airfield, enemies] : {std::pair{1, 0}, std::pair{0, 1}}) {
        SetUp();
        df::mission_words[26] = airfield;
        df::enemy_air_active = enemies;
        ASSERT_TRUE(Mission_Frame());
        EXPECT_EQ(df::tanker_active, 0);
    }
}

TEST_F(Frame, TheBaseAndItsRunwayComeToLifeNearTheBase)
{
    struct Case {
        const char* what;
        int ground, vehicle, prev_ground, left, right, camera_x;
        bool end_targets, airbase;
    };
    const Case cases[] = {
        {"touch-down at the base", 1, 0, 0, 0, 1000, 200, true, true},
        {"touch-down with a service vehicle out", 1, 1, 0, 0, 1000, 200, false, true},
        {"rolling on", 1, 0, 1, 0, 1000, 200, false, true},
        {"airborne over the vehicle", 0, 1, 0, 0, 1000, 200, false, true},
        {"airborne", 0, 0, 0, 0, 1000, 200, false, false},
        {"319 short of the base", 1, 0, 1, 400, 500, 81, false, true},
        {"320 short", 1, 0, 1, 400, 500, 80, false, false},
        {"607 past it", 1, 0, 1, -100, 0, 607, false, true},
        {"608 past it", 1, 0, 1, -100, 0, 608, false, false},
    };
    for (const Case& c : cases) {
        SetUp();
        df::ground_state = c.ground;
        df::vehicle_drawn = c.vehicle;
        df::prev_ground_state = c.prev_ground;
        df::base_left_x = c.left;
        df::base_right_x = c.right;
        df::camera_x = df::prev_camera_x = c.camera_x;
        ASSERT_TRUE(Mission_Frame());
        EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "Runway_SetEndTargets"), c.end_targets ? 1 : 0)
            << c.what;
        EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "Airbase_Update"), c.airbase ? 1 : 0) << c.what;
    }
    // A blast on the base sends the repair truck out from its right end.
    SetUp();
    df::base_right_x = 900;
    df::base_hit = 1;
    ASSERT_TRUE(Mission_Frame());
    EXPECT_EQ(df::repair_active, 1);
    EXPECT_EQ(df::base_hit, 0);
    EXPECT_EQ(df::repair_truck_x, 900);
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "BaseRepair_Update"), 0);   // from the next frame
}

TEST_F(Frame, AScoreAtTheThresholdBringsABonusAbove)
{
    struct Case {
        int score, threshold, active;
        bool spawns;
    };
    for (const Case c : {Case{500, 500, 0, true}, Case{499, 500, 0, false}, Case{900, 500, 1, false}}) {
        SetUp();
        df::player_scores[0] = c.score;
        df::bonus_threshold = c.threshold;
        df::bonus_active = c.active;
        ASSERT_TRUE(Mission_Frame());
        EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "Bonus_Spawn"), c.spawns ? 1 : 0) << c.score;
        if (c.spawns) {
            EXPECT_EQ(df::ground_target_col, 200 + 160);   // above the aircraft,
            EXPECT_EQ(df::wheel_y, 500 - 300);             // 300 over the view's top
        }
    }
}

TEST_F(Frame, TheTargetArrowPointsAtTheMiddleOfTheGroundTargets)
{
    // Mission words 3 and 4 are the targets' first and last column; word 21
    // asks for the arrow. Halves truncate toward zero.
    struct Case {
        int first, last, wanted, x, y;
    };
    for (const Case c : {Case{10, 15, 1, (10 + 2) * 16, 992}, Case{15, 10, 1, (15 - 2) * 16, 992},
                         Case{10, 15, 0, 0, 0}}) {
        SetUp();
        df::mission_words[3] = c.first;
        df::mission_words[4] = c.last;
        df::mission_words[21] = c.wanted;
        ASSERT_TRUE(Mission_Frame());
        EXPECT_EQ(df::target_arrow_x, c.x) << c.first << " " << c.last;
        EXPECT_EQ(df::target_arrow_y, c.y) << c.first << " " << c.last;
    }
}

TEST_F(Frame, AQuietFrameCallsOnlyWhatEveryFrameNeeds)
{
    // Level flight with nothing else about: the page flip, the map, the
    // aircraft (facing left: its reverse thrust), the dispensers (parity 0),
    // particles, the arrow, the sprites and bullets, the radar (parity 1 by
    // then), the speed model, the cockpit, the take-off assist (undercarriage
    // down), the controls, the engine and the weapon keys.
    ASSERT_TRUE(Mission_Frame());
    const std::vector<std::string> expected{
        "Video_FlipPage", "Level_DrawBackground", "Sprite_ClearQueue", "Player_Draw", "Player_DrawReverseThrust",
        "Weapons_FrameDispensers", "Particles_Update", "Hud_DrawTargetArrow", "Sprite_DrawQueue",
        "Bullets_Update", "Hud_UpdateRadar", "flight_speed", "Player_Update", "Player_TakeoffAssist",
        "Player_Controls", "Engine_SoundUpdate", "Weapons_Keys"};
    EXPECT_EQ(g_calls, expected);
}

TEST_F(Frame, SmallCountersOfTheFrame)
{
    // The beat: 19 is not yet past 19; 20 is, and the thump plays as the
    // toggle goes to 1.
    for (const auto& [beat, thump] : {std::pair{19, false}, std::pair{20, true}}) {
        SetUp();
        df::engine_beat = beat;
        ASSERT_TRUE(Mission_Frame());
        EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "Sfx_LaunchThump"), thump ? 1 : 0) << beat;
        EXPECT_EQ(df::engine_beat, thump ? 0 : beat);
        EXPECT_EQ(df::beat_toggle, thump ? 1 : 0);
    }
    // Glider lift lasts its frames.
    for (const auto& [frames, lift_after] : {std::pair{1, 0}, std::pair{2, 7}}) {
        SetUp();
        df::glider_lift = 7;
        df::glider_lift_frames = frames;
        ASSERT_TRUE(Mission_Frame());
        EXPECT_EQ(df::glider_lift_frames, frames - 1);
        EXPECT_EQ(df::glider_lift, lift_after) << frames;
    }
}

TEST_F(Frame, APromotionMissionCallsForAPickupAtTheBase)
{
    // In a campaign, once the objective is met (result 1) on the mission that
    // the promotion table names for the promotions so far.
    struct Case {
        int mode, result, table_mission;
        bool pickup;
    };
    for (const Case c : {Case{0, 1, 7, true}, Case{0, 1, 6, false}, Case{0, 0, 7, false}, Case{1, 1, 7, false}}) {
        SetUp();
        df::base_left_x = 100;
        df::base_right_x = 301;
        df::game_mode = c.mode;
        df::mission_result = c.result;
        df::mission_number = 7;
        df::promotions = 2;
        df::promotion_missions[2] = c.table_mission;
        ASSERT_TRUE(Mission_Frame());
        EXPECT_EQ(df::pickup_type, c.pickup ? 2 : 0) << c.mode << " " << c.result << " " << c.table_mission;
        EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "Hud_PushMessage"), c.pickup ? 1 : 0);
        if (c.pickup) {
            EXPECT_EQ(df::pickup_x, 100 + 201 / 2);
            EXPECT_EQ(df::pickup_y, 992);
        }
    }
}

// --- bookkeeping late in the frame ------------------------------------------------------

TEST_F(Frame, TheCampaignScoreBringsARaidBomberEvery20001Points)
{
    struct Case {
        const char* what;
        int mode, counter, last, score, raid_active, raid_down, enemy_air;
        int counter_after;
        bool raid, wave;
    };
    const Case cases[] = {
        {"20000 gained", 0, 0, 0, 20000, 0, 0, 0, 20000, false, false},
        // A raid takes its 20001 off the counter.
        {"20001 gained: a raid and a wave of two", 0, 1, 500, 20500, 0, 0, 0, 0, true, true},
        {"40002 gained: one raid, the next owed", 0, 0, 0, 40002, 0, 0, 0, 20001, true, true},
        {"enemy aircraft flying: the raid without a wave", 0, 20000, 0, 1, 0, 0, 1, 0, true, false},
        {"a raid flying: nothing counted", 0, 5, 0, 30000, 1, 0, 0, 5, false, false},
        {"the raid shot down: nothing counted", 0, 5, 0, 30000, 0, 1, 0, 5, false, false},
        {"training: nothing counted", 1, 5, 0, 30000, 0, 0, 0, 5, false, false},
    };
    for (const Case& c : cases) {
        SetUp();
        df::game_mode = c.mode;
        df::raid_score_counter = c.counter;
        df::raid_last_score = c.last;
        df::mission_score = c.score;
        df::raid_active = c.raid_active;
        df::raid_down = c.raid_down;
        df::enemy_air_active = c.enemy_air;
        df::raid_missiles = 3;
        ASSERT_TRUE(Mission_Frame());
        EXPECT_EQ(df::raid_score_counter, c.counter_after) << c.what;
        if (c.mode == 0 && !c.raid_active && !c.raid_down) {
            EXPECT_EQ(df::raid_last_score, c.score) << c.what;
        }
        EXPECT_EQ(df::raid_active, c.raid || c.raid_active ? 1 : 0) << c.what;
        if (c.raid) {
            EXPECT_EQ(df::raid_x, 1);
            EXPECT_EQ(df::raid_y, -1400);
            EXPECT_EQ(df::raid_strength, 20);
            EXPECT_EQ(df::raid_missiles, 8);
            EXPECT_EQ(df::raid_down, 0);
        }
        EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "EnemyBomber_Spawn"), c.wave ? 1 : 0) << c.what;
        if (c.wave) {
            EXPECT_EQ(df::bombers_to_spawn, 2) << c.what;
        }
    }
}

TEST_F(Frame, TheAeroContestKeepsItsScoreAndTheDistanceToTheGoal)
{
    // The goal is 1000; within 550 of it the distance shows in 50s, on the
    // panel from 549 on.
    struct Case {
        const char* what;
        int touched, result, score, aero_score;
        int score_after, aero_after, release_after, shown_after;
    };
    const Case cases[] = {
        {"throttle never touched: no score", 0, 0, 700, 5, 0, 0, -1, 7},   // 1000 to go: too far
        {"300 to go", 1, 0, 700, 5, 700, 700, 6, 6},
        {"550 to go: counted, not shown", 1, 0, 450, 5, 450, 450, 11, 7},
        {"549 to go: shown", 1, 0, 451, 5, 451, 451, 10, 10},
        {"551 to go: too far", 1, 0, 449, 5, 449, 449, -1, 7},
        {"objective met: the kept score comes back", 1, 1, 999, 800, 800, 800, 4, 4},
    };
    for (const Case& c : cases) {
        SetUp();
        df::game_mode = 3;
        df::aero_word_65520 = 1000;
        df::throttle_touched = c.touched;
        df::mission_result = c.result;
        df::mission_score = c.score;
        df::aero_score = c.aero_score;
        df::release_type = -1;
        df::aero_distance_shown = 7;
        ASSERT_TRUE(Mission_Frame());
        EXPECT_EQ(df::mission_score, c.score_after) << c.what;
        EXPECT_EQ(df::aero_score, c.aero_after) << c.what;
        EXPECT_EQ(df::release_type, c.release_after) << c.what;
        EXPECT_EQ(df::aero_distance_shown, c.shown_after) << c.what;
    }
}

TEST_F(Frame, AnOverloadedAircraftIsMarkedForTheMotionStep)
{
    struct Case {
        int handling, rated, payload, overloaded;
    };
    for (const Case c : {Case{2, 100, 101, 1}, Case{2, 100, 100, 0}, Case{1, 100, 500, 0}, Case{5, 0, 1, 1}}) {
        SetUp();
        df::handling = c.handling;
        df::rack_lift_figure = c.rated;
        df::payload_weight = c.payload;
        ASSERT_TRUE(Mission_Frame());
        EXPECT_EQ(df::overloaded, c.overloaded) << c.handling << " " << c.rated << " " << c.payload;
    }
}

TEST_F(Frame, TheFollowCameraIsSwappedInAndOutWithinOneFrame)
{
    // The frame is worked out from the follow camera at (500, 300): its tile
    // column and scroll; the aircraft's own camera (200, 500) is back at the
    // end and moved by the aircraft's velocity, and the follow camera keeps
    // what the frame made of it.
    for (const auto& [alt_x, alt_y] : {std::pair{500, 300}, std::pair{0, 300}, std::pair{500, 0}}) {
        SetUp();
        df::alt_camera_x = alt_x;
        df::alt_camera_y = alt_y;
        df::alt_prev_camera_x = alt_x;
        df::alt_prev_camera_y = alt_y;
        df::player_vx = -3;
        ASSERT_TRUE(Mission_Frame());
        EXPECT_EQ(df::camera_x, 200 - 3);
        EXPECT_EQ(df::camera_y, 500);
        EXPECT_EQ(df::prev_camera_x, 200);
        EXPECT_EQ(df::alt_camera_x, alt_x == 0 ? 640 : alt_x);   // a follow camera at 0 wraps to the end
        EXPECT_EQ(df::alt_camera_y, alt_y);
        EXPECT_EQ(df::alt_prev_camera_x, alt_x == 0 ? 640 : alt_x);
        EXPECT_EQ(df::camera_col, (alt_x == 0 ? 640 : alt_x) / 16);
        EXPECT_EQ(df::camera_row, alt_y / 16);
        EXPECT_EQ(df::player_world_x, 200 + 160);   // the aircraft's own place
        EXPECT_EQ(df::player_world_y, 500 + 100);
    }
    // Without a follow camera nothing is swapped.
    SetUp();
    df::player_vx = -3;
    ASSERT_TRUE(Mission_Frame());
    EXPECT_EQ(df::camera_x, 200 - 3);
    EXPECT_EQ(df::camera_col, 200 / 16);
    EXPECT_EQ(df::alt_camera_x, 0);
    EXPECT_EQ(df::alt_prev_camera_x, 0);
}

// --- end conditions ------------------------------------------------------------------

TEST_F(Frame, EndConditionsAreTestedBeforeAnythingIsDrawn)
{
    struct Case {
        const char* what;
        int settle, wreck_word, screen_y, eject, result, chosen, ground, ditch;
        float speed;
        bool ends;
    };
    const Case cases[] = {
        {"flying", 0, 0, 100, 0, 0, 1, 0, 0, 2.0f, false},
        {"wreck still 32 frames, low on the screen", 32, 0, 157, 0, 0, 1, 0, 0, 0.0f, true},
        {"wreck still 31 frames", 31, 0, 157, 0, 0, 1, 0, 0, 0.0f, false},
        {"wreck high on the screen", 40, 0, 156, 0, 0, 1, 0, 0, 0.0f, false},
        {"wreck shown longer", 40, 1, 157, 0, 0, 1, 0, 0, 0.0f, false},
        {"wreck shown longer, 80 frames", 80, 1, 157, 0, 0, 1, 0, 0, 0.0f, true},
        {"ejection over", 0, 0, 100, 99, 0, 1, 0, 0, 2.0f, true},
        {"objective not complete", 0, 0, 100, 0, 1, 1, 0, 0, 2.0f, false},
        {"mission decided", 0, 0, 100, 0, 2, 1, 0, 0, 2.0f, true},
        {"no plane", 0, 0, 100, 0, 0, 0, 0, 0, 2.0f, true},
        {"stopped on rough ground", 0, 0, 100, 0, 0, 1, 8, 7, 0.0f, true},
        {"still rolling on rough ground", 0, 0, 100, 0, 0, 1, 8, 7, 0.01f, false},
        {"stopped on a runway", 0, 0, 100, 0, 0, 1, 1, 0, 0.0f, false},
    };
    for (const Case& c : cases) {
        SetUp();
        df::crash_settle_counter = c.settle;
        df::start_word_66372 = c.wreck_word;
        df::player_screen_y = c.screen_y;
        df::eject_state = c.eject;
        df::mission_result = c.result;
        df::plane_chosen = c.chosen;
        df::ground_state = c.ground;
        df::ditch_counter = c.ditch;
        df::player_speed = c.speed;
        EXPECT_EQ(Mission_Frame(), !c.ends) << c.what;
        EXPECT_EQ(g_calls.empty(), c.ends) << c.what;
    }
}

// --- camera and fine scroll -------------------------------------------------------------

TEST_F(Frame, CameraWrapsClampsAndKeepsTheScrollOfAJump)
{
    df::follow_target = 3;
    df::prev_scroll_dx = 5;
    df::prev_scroll_dy = -2;
    df::camera_x = 646;   // past the end of the 640-pixel strip
    df::prev_camera_x = 630;
    frame_camera();
    EXPECT_EQ(df::camera_x, 646 & 15);
    EXPECT_EQ(df::follow_target, -1);
    EXPECT_EQ(df::scroll_dx, 5);   // a wrap is a jump, not a scroll
    EXPECT_EQ(df::scroll_dy, -2);
    EXPECT_EQ(df::scroll_x, 6);

    df::camera_x = -5;
    df::prev_camera_x = 3;
    frame_camera();
    EXPECT_EQ(df::camera_x, 640 + 11 - 16);
    // Exactly 0 is the strip's end, not 16 pixels short of it.
    df::camera_x = 0;
    frame_camera();
    EXPECT_EQ(df::camera_x, 640);

    df::camera_x = 100;
    df::prev_camera_x = 90;
    df::camera_y = -2100;
    df::prev_camera_y = -1995;
    frame_camera();
    EXPECT_EQ(df::camera_y, -2000);
    EXPECT_EQ(df::camera_draw_y, -16);
    EXPECT_EQ(df::camera_row, -1);
    EXPECT_EQ(df::camera_row_abs, 3);
    EXPECT_EQ(df::scroll_dx, 10);
    EXPECT_EQ(df::scroll_dy, -5);
    EXPECT_EQ(df::camera_col, 6);

    df::camera_y = 900;
    frame_camera();
    EXPECT_EQ(df::camera_y, 832);
    EXPECT_EQ(df::camera_draw_y, 832);
    EXPECT_EQ(df::camera_row, 52);
}

TEST_F(Frame, TheCameraRunsOnRoundTheStripsEndFromEveryFineOffset)
{
    // The strip repeats every 640 pixels. Flying at a steady velocity across
    // either end, from each fine offset 0..15, the camera keeps moving by the
    // velocity every frame: it stays on the same spot of the repeating strip as
    // the unwrapped position, is wrapped into 1..640 at each frame's start,
    // and its fine scroll and tile column follow. (Handling 0 holds the
    // velocity; the hook leaves the speed model out.)
    for (const int vx : {16, 7, -16, -7}) {
        for (int r = 0; r < 16; ++r) {
            SetUp();
            const int x0 = vx > 0 ? 640 - 16 + r : 16 + r;
            df::camera_x = x0;
            df::prev_camera_x = x0;
            df::player_vx = vx;
            for (int f = 1; f <= 8; ++f) {
                ASSERT_TRUE(Mission_Frame());
                const int unwrapped = x0 + f * vx;
                const int start = df::camera_x - vx;   // where this frame began, after the wrap
                EXPECT_EQ(((df::camera_x - unwrapped) % 640 + 640) % 640, 0)
                    << "vx " << vx << " offset " << r << " frame " << f << " camera " << df::camera_x;
                EXPECT_GE(start, 1) << "vx " << vx << " offset " << r << " frame " << f;
                EXPECT_LE(start, 640) << "vx " << vx << " offset " << r << " frame " << f;
                EXPECT_EQ(df::scroll_x, start & 15);
                EXPECT_EQ(df::camera_col, start / 16);
                EXPECT_EQ(df::player_vx, vx);
            }
        }
    }
}

// --- the night palette ------------------------------------------------------------------

TEST_F(Frame, TheNightPaletteFollowsTheCameraAndTheNightStartAppliesIt)
{
    // Camera y 500: level (500 + 150) / 67 + 1 = 10.
    struct Case {
        const char* what;
        int night, start, applied, calls;
    };
    const Case cases[] = {
        {"level unchanged", 1, 0, 10, 0},
        {"level changed", 1, 0, 9, 1},
        {"night start at an unchanged level", 1, 1, 10, 1},
        {"night start at a changed level: each step applies it", 1, 1, 9, 2},
        {"a day mission's start", 0, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        df::night_mission = c.night;
        df::night_start_pending = c.start;
        df::fog_level_applied = c.applied;
        ASSERT_TRUE(Mission_Frame());
        EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "Pal_NightAltitude"), c.calls) << c.what;
        EXPECT_EQ(df::fog_level, c.night ? 10 : 0) << c.what;
        EXPECT_EQ(df::fog_pending, c.start) << c.what;
        EXPECT_EQ(df::night_start_pending, 0) << c.what;
        EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "Sfx_MissionEvent"), c.start) << c.what;
    }
}

TEST_F(Frame, FogRefreshAppliesTheLevelOnceWhenPending)
{
    // (camera_y + 150) / 67 + 1, truncated toward zero and held in 0..15.
    struct Case {
        int camera_y, pending, pending_after, level;
    };
    const Case cases[] = {
        {500, 1, 1, 10},  {832, 5, 1, 15},  {-150, 1, 1, 1}, {-151, 1, 1, 1},   // -1 / 67 is 0
        {-217, 1, 1, 0},  {-2000, 1, 1, 0}, {-84, 1, 1, 1},  {-83, 1, 1, 2},
        {500, 0, 0, -1},  {500, -3, -3, -1},                                    // nothing pending
    };
    for (const Case& c : cases) {
        SetUp();
        df::night_mission = 1;
        df::camera_y = c.camera_y;
        df::fog_pending = c.pending;
        df::fog_level = -1;
        df::fog_level_applied = -1;
        Fog_Refresh();
        EXPECT_EQ(df::fog_pending, c.pending_after) << c.camera_y << " " << c.pending;
        EXPECT_EQ(df::fog_level, c.level) << c.camera_y << " " << c.pending;
        EXPECT_EQ(df::fog_level_applied, c.level) << c.camera_y << " " << c.pending;   // the palette took it
    }
    // A day mission keeps its palette.
    SetUp();
    df::fog_pending = 1;
    df::fog_level = -1;
    Fog_Refresh();
    EXPECT_EQ(df::fog_level, -1);
}

// --- the stalled nose ----------------------------------------------------------------------

TEST_F(Frame, AStalledNoseDropsOneStepAFrameTowardStraightDown)
{
    // Straight down is half-direction 24 (48 and 49). From the right side
    // (half 8..23) the heading counts up to 48; from the left it counts down,
    // past facing left (0) on to 63, and stops at 49.
    struct Case {
        int from;
        std::vector<int> headings;   // after each frame
    };
    const Case cases[] = {
        {0, {63, 62, 61}},
        {2, {1, 0, 63}},
        {15, {14, 13, 12}},
        {16, {17, 18, 19}},
        {46, {47, 48, 48}},
        {47, {48, 48}},
        {49, {49, 49}},
        {51, {50, 49, 49}},
    };
    for (const Case& c : cases) {
        SetUp();
        df::stall_counter = 3;
        df::stall_nose_drop = 1;
        df::player_dir = c.from;
        df::player_dir_half = c.from / 2;
        for (const int heading : c.headings) {
            ASSERT_TRUE(Mission_Frame());
            EXPECT_EQ(df::player_dir, heading) << "from " << c.from;
            EXPECT_EQ(df::player_dir_half, heading / 2) << "from " << c.from;
        }
    }
    // All the way from facing left: fifteen frames to 49, where it stays.
    SetUp();
    df::stall_counter = 3;
    df::stall_nose_drop = 1;
    for (int f = 1; f <= 20; ++f) {
        ASSERT_TRUE(Mission_Frame());
        EXPECT_EQ(df::player_dir, std::max(64 - f, 49)) << "frame " << f;
    }
    // Without the flight word, or once the stall is over, the nose stays.
    for (const auto& [word, stall] : {std::pair{0, 3}, std::pair{1, 0}}) {
        SetUp();
        df::stall_nose_drop = word;
        df::stall_counter = stall;
        df::player_dir = 10;
        df::player_dir_half = 5;
        ASSERT_TRUE(Mission_Frame());
        EXPECT_EQ(df::player_dir, 10);
    }
}

// --- motion and ground contact ------------------------------------------------------------

TEST_F(Frame, TouchingARunwayLandsOnlyWhenSlowOrSinkingGently)
{
    struct Case {
        const char* what;
        float speed;
        int vy, stall, stall_top, obstacle;
        int ground, crashed, stall_after;
    };
    // The aircraft faces left with its nose level; handling 0 keeps its
    // velocity, so it moves vy pixels down from y 600 onto a runway tile (129).
    const Case cases[] = {
        {"slow enough while sinking", 2.9f, 3, 0, 9999, 0, 1, 0, 0},
        {"too fast while sinking: no landing", 3.0f, 3, 0, 9999, 0, 0, 0, 0},
        {"too fast and in a solid tile: a crash", 3.0f, 3, 0, 9999, 127, 0, 1, 0},
        {"a shallow stall is forgiven", 2.0f, 0, 3, 600 - 16, 0, 1, 0, 0},
        {"a stall from higher up is not", 2.0f, 0, 3, 600 - 17, 0, 0, 0, 3},
        {"a deep stall never lands", 2.0f, 0, 5, 9999, 0, 0, 0, 5},
    };
    for (const Case& c : cases) {
        SetUp();
        df::player_speed = c.speed;
        df::player_vy = c.vy;
        df::stall_counter = c.stall;
        df::stall_top_y = c.stall_top;
        df::obstacle_tile = c.obstacle;
        df::ground_tile = 129;
        df::climb_accel = c.vy;   // the sink rate stays where it is
        frame_motion();
        EXPECT_EQ(df::camera_y, 500 + c.vy) << c.what;
        EXPECT_EQ(df::ground_state, c.ground) << c.what;
        EXPECT_EQ(df::crashed, c.crashed) << c.what;
        EXPECT_EQ(df::stall_counter, c.stall_after) << c.what;
        if (c.ground == 1) {
            EXPECT_NE(std::find(g_calls.begin(), g_calls.end(), "Mission_CheckComplete"), g_calls.end());
            EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "Player_GearCollapseRoll"), c.stall ? 1 : 0);
        }
    }
}

TEST_F(Frame, FlyingIntoTheGroundCrashesWithItsBlastAndFiveParticles)
{
    df::camera_y = 832;
    df::player_screen_y = 158;
    df::player_vy = 4;
    df::climb_accel = 4;
    df::player_speed = 4.0f;
    df::crash_blast = 77;
    frame_motion();
    // At the camera's lowest the aircraft moves on the screen, damped:
    // (4 - 2) * 60 / 158 + 2 = 2.76, truncated to 2.
    EXPECT_EQ(df::player_screen_y, 160);
    EXPECT_EQ(df::column_trigger, 2);
    EXPECT_EQ(df::crashed, 1);
    EXPECT_EQ(df::damage_cause, 4);
    const std::vector<std::string> expected{"Hud_LampBlinkB", "Hud_LampBlinkA", "Player_DamageSystems",
                                            "Particle_Spawn", "Particle_Spawn", "Particle_Spawn",
                                            "Particle_Spawn", "Particle_Spawn", "Explosion_Damage"};
    EXPECT_EQ(g_calls, expected);
}

TEST_F(Frame, HelicopterLiftAndTheArresterWire)
{
    const struct {
        int lift, dy;
    } lifts[] = {{5, 0}, {10, -8}, {0, 8}};
    for (const auto& l : lifts) {
        SetUp();
        df::helicopter = 1;
        df::heli_lift = l.lift;
        frame_motion();
        EXPECT_EQ(df::camera_y, 500 + l.dy) << "lift " << l.lift;
        EXPECT_EQ(df::player_vy, -16);
    }

    // Landed on the carrier: the wire brakes by 0.5 a frame and the aircraft
    // stops at x 148 once the speed is gone.
    SetUp();
    df::arrester_frames = 3;
    df::player_speed = 1.0f;
    df::player_screen_x = 150;
    frame_arrester();
    EXPECT_EQ(df::player_screen_x, 149);
    EXPECT_FLOAT_EQ(df::player_speed, 0.5f);
    frame_arrester();
    EXPECT_EQ(df::player_screen_x, 148);
    EXPECT_EQ(df::arrester_frames, 0);
    EXPECT_FLOAT_EQ(df::player_speed, 0.0f);
}

// --- the speed model -------------------------------------------------------------------------

TEST_F(Frame, PoweredSpeedStepWorkedOutByHand)
{
    df::ground_state = 0;
    df::throttle = 5;
    df::thrust = 0.02f;
    df::airframe_drag = 0.2f;
    df::camera_y = 652;   // (652 + 2048) / 2700 = 1: thrust at its sea-level strength
    df::player_dir = 16;  // straight up: the climb costs 5 x 0.15
    df::player_dir_half = 8;
    df::gear_down = 0;
    df::player_speed = 3.0f;
    open_speed_caps();
    flight_speed();
    // 3.0 + 5 x 0.02 - 0.2 x 0.0005 - 0.75 - 0.002
    EXPECT_NEAR(df::player_speed, 2.3479, 1e-5);
    EXPECT_EQ(df::fuel, 5000 - 5);
    EXPECT_EQ(df::has_flown, 1);
}

TEST_F(Frame, CatapultBoostAndRunwayAttitude)
{
    // The boost adds 3.0 but never leaves more than 6.0: then exactly 3.0.
    for (const float start : {2.0f, 3.5f}) {
        SetUp();
        df::ground_state = 0;
        df::player_speed = start;
        df::boost_frames = 2;
        df::gear_down = 1;
        open_speed_caps();
        flight_speed();
        EXPECT_FLOAT_EQ(df::player_speed, start + 3.0f > 6.0f ? 3.0f : start + 3.0f);
        EXPECT_EQ(df::boost_frames, 1);
    }
    // Rolling on a runway below 2.0 the aircraft sits in its resting attitude.
    for (const float speed : {1.9f, 2.0f}) {
        SetUp();
        df::ground_state = 1;
        df::ground_attitude = 3;
        df::player_dir = 20;
        df::player_dir_half = 10;
        df::player_speed = speed;
        df::stall_counter = 2;
        open_speed_caps();
        flight_speed();
        const bool rests = speed < 2.0f;
        EXPECT_EQ(df::player_dir, rests ? 32 - 6 : 20) << speed;
        EXPECT_EQ(df::player_dir_half, rests ? 13 : 10) << speed;
        EXPECT_EQ(df::ground_attitude_set, rests ? 1 : 0) << speed;
        EXPECT_EQ(df::stall_counter, rests ? 0 : 1) << speed;   // recovery takes one off otherwise
    }
    // Every heading rests on the side it faces: 5..29 face left, the rest
    // right -- half-direction 4 too, never a negative direction.
    struct Rest { int half; int dir; };
    for (const Rest r : {Rest{0, 6}, Rest{3, 6}, Rest{4, 6}, Rest{5, 26}, Rest{29, 26}}) {
        SetUp();
        df::ground_state = 1;
        df::ground_attitude = 3;
        df::player_dir = 2 * r.half;
        df::player_dir_half = r.half;
        df::player_speed = 1.0f;
        open_speed_caps();
        flight_speed();
        EXPECT_EQ(df::player_dir, r.dir) << r.half;
        EXPECT_EQ(df::player_dir_half, r.dir / 2) << r.half;
    }
}

TEST_F(Frame, ADeadEngineForcesTheThrottleAndPulsesTheWarningColour)
{
    df::fuel = 0;
    df::throttle = 7;
    df::warning_red = 32;
    df::warning_red_step = 1;
    df::frame_cycle50 = 0;
    const int reds[] = {36, 40, 44, 48, 52, 56, 60, 63, 59, 55};
    for (const int red : reds) {
        flight_speed();
        EXPECT_EQ(df::throttle, 0);
        EXPECT_EQ(df::warning_red, red);
        EXPECT_EQ(df::palette[32 * 3], red);
        df::frame_cycle50 = 1;
    }
    // The engine-out sound plays on the frames of the 50-frame cycle's start only.
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "Sfx_Play"), 1);
}

}  // namespace
