// SPDX-License-Identifier: GPL-2.0-or-later
// The keyboard handler, the key flags of RZ.CFG, the control slots and the
// key waits of the menus.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "dseg_fields.h"
#include "host.h"
#include "platform.h"

namespace {

// Key words of RZ.CFG and the flag each one drives (word number, flag offset).
struct FlagWord {
    int word;
    uint32_t flag;
};
const FlagWord k_flag_words[] = {
    {2, df::held_eject.offset},          {3, df::held_agile.offset},
    {5, df::held_undercarriage.offset},  {8, df::held_pause.offset},
    {9, df::held_autothrottle.offset},   {10, df::held_briefing.offset},
    {11, df::held_self_destruct.offset}, {12, df::held_rotate_acw.offset},
    {13, df::held_rotate_cw.offset},     {14, df::held_throttle_down.offset},
    {15, df::held_throttle_up.offset},   {16, df::held_heli_turn_left.offset},
    {17, df::held_heli_turn_right.offset}, {24, df::held_fire_guns.offset},
    {27, df::held_look.offset},          {28, df::held_change_target.offset},
};

void set_word(int word, uint16_t scancode) { df::config_image[word] = scancode; }

void feed(std::initializer_list<uint8_t> bytes)
{
    for (uint8_t b : bytes) Kbd_ISR(b);
}

// Runs `step` at every present of a retrace wait, with the number of
// retraces waited so far.
std::function<void(int)> g_on_retrace;
int g_retraces = 0;
bool on_present(uint32_t*, int64_t)
{
    ++g_retraces;
    if (g_on_retrace) g_on_retrace(g_retraces);
    return false;
}

class Input : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::memset(df::config_image.ptr(), 0, df::config_image.width);
        // Bindings as a player who remapped the keys might have them: the grey
        // arrows steer, right Ctrl fires the gun, A and S fire the pylons.
        set_word(12, 0x48);
        set_word(13, 0x50);
        set_word(14, 0x4B);
        set_word(15, 0x4D);
        set_word(16, 0x10);  // Q
        set_word(17, 0x11);  // W
        set_word(8, 0x19);   // P
        set_word(24, 0x1D);
        set_word(25, 0x1E);
        set_word(26, 0x1F);
        Kbd_Install();
        for (const FlagWord& f : k_flag_words) dseg_set_i16(f.flag, 0);
        df::fire_left_latch = 0;
        df::fire_right_latch = 0;
        df::left_weapon_request = 0;
        df::right_weapon_request = 0;
        df::joystick_on = 0;
        df::lives = 7;
        df::wait_start_count = 0;
        g_retraces = 0;
        g_on_retrace = nullptr;
        host_set_frame_source(on_present);
    }
    void TearDown() override
    {
        host_set_frame_source(nullptr);
        host_set_kbd_handler(nullptr);
        g_on_retrace = nullptr;
    }
};

TEST_F(Input, MakeBreakAndExtendedBytesDriveKeyDownAndTheBoundFlags)
{
    // Grey Up arrow: E0 48 sets the keypad Up entry, E0 C8 clears it.
    feed({0xE0, 0x48});
    EXPECT_EQ(df::key_down[0x48], 1);
    EXPECT_EQ(df::held_rotate_acw, 1);
    EXPECT_EQ(Key_Up(), 1);
    // Right Ctrl counts as Ctrl: the gun key bound to 0x1D.
    feed({0xE0, 0x1D});
    EXPECT_EQ(df::held_fire_guns, 1);
    feed({0xE0, 0xC8});
    EXPECT_EQ(df::key_down[0x48], 0);
    EXPECT_EQ(df::held_rotate_acw, 0);
    EXPECT_EQ(df::held_fire_guns, 1);
    // A plain left Ctrl break clears the shared entry.
    feed({0x9D});
    EXPECT_EQ(df::held_fire_guns, 0);
    // The prefix alone changes no key but refreshes the flags from the
    // configuration words.
    df::key_down[0x4B] = 1;
    feed({0xE0});
    EXPECT_EQ(df::held_throttle_down, 1);
    EXPECT_EQ(Key_Left(), 1);
    // Every byte value lands on its 7-bit entry.
    for (int b = 0; b < 0x80; ++b) {
        if (b == 0x60) continue;  // 0xE0 is the prefix, not a break of 0x60
        Kbd_ISR(static_cast<uint8_t>(b));
        ASSERT_EQ(df::key_down[b], 1) << b;
        Kbd_ISR(static_cast<uint8_t>(b | 0x80));
        ASSERT_EQ(df::key_down[b], 0) << b;
    }
}

TEST_F(Input, EveryKeyWordDrivesItsOwnFlagAndSharedKeysDriveBoth)
{
    std::memset(df::config_image.ptr(), 0, df::config_image.width);
    for (const FlagWord& f : k_flag_words) set_word(f.word, static_cast<uint16_t>(0x10 + f.word));
    for (const FlagWord& pressed : k_flag_words) {
        Kbd_ISR(static_cast<uint8_t>(0x10 + pressed.word));
        for (const FlagWord& f : k_flag_words)
            EXPECT_EQ(dseg_i16(f.flag), f.word == pressed.word ? 1 : 0) << "word " << pressed.word << " flag of " << f.word;
        Kbd_ISR(static_cast<uint8_t>((0x10 + pressed.word) | 0x80));
    }
    // Two actions on one key: both follow it.
    set_word(2, 0x12);
    set_word(27, 0x12);
    feed({0x12});
    EXPECT_EQ(df::held_eject, 1);
    EXPECT_EQ(df::held_look, 1);
    feed({0x92});
    EXPECT_EQ(df::held_eject, 0);
    EXPECT_EQ(df::held_look, 0);
}

TEST_F(Input, AWeaponKeyGivesOneRequestPerPress)
{
    feed({0x1E, 0x1E, 0x1E});  // press and two typematic repeats
    EXPECT_EQ(df::left_weapon_request, 1);
    EXPECT_EQ(df::fire_left_latch, 1);
    df::left_weapon_request = 0;  // the weapon code takes the shot
    feed({0x1E});
    EXPECT_EQ(df::left_weapon_request, 0) << "still the same press";
    feed({0x9E, 0x1E});
    EXPECT_EQ(df::left_weapon_request, 1) << "a second press";

    // A request not yet taken suppresses the next press altogether.
    feed({0x1F});
    EXPECT_EQ(df::right_weapon_request, 1);
    feed({0x9F});
    EXPECT_EQ(df::fire_right_latch, 0);
    feed({0x1F});
    EXPECT_EQ(df::fire_right_latch, 0);
    EXPECT_EQ(df::right_weapon_request, 1);
}

TEST_F(Input, TheAutothrottleKeyCountsAtTheFirstPollOfEachPress)
{
    set_word(9, 0x14);  // T
    // Per frame: 'p' a press before the poll, 'r' a release, '.' nothing
    // new (the key stays as it was), 'k' another key's byte while T is held,
    // 'b' a press and its release both before the poll.
    const struct {
        const char* frames;
        const char* held;  // held_autothrottle after each poll
    } cases[] = {
        {"p...r", "10000"},
        {"pk.kr", "10000"},
        {"b.", "00"},      // pressed and let go between two polls: not seen
        {"p.rp.r", "100100"},
    };
    for (const auto& c : cases) {
        Kbd_Install();
        std::string seen;
        for (const char* f = c.frames; *f; ++f) {
            if (*f == 'p') feed({0x14});
            if (*f == 'r') feed({0x94});
            if (*f == 'k') feed({0x10, 0x90});
            if (*f == 'b') feed({0x14, 0x94});
            Input_ReadControls();
            seen += df::held_autothrottle ? '1' : '0';
        }
        EXPECT_EQ(seen, c.held) << c.frames;
    }
}

TEST_F(Input, ControlSlotsFollowTheKeysWithoutAJoystick)
{
    EXPECT_EQ(Input_ReadControls(), 0);
    EXPECT_EQ(df::stick_dirs, 0);

    feed({0xE0, 0x4B, 0x10, 0x19, 0x1D});  // left, heli left, pause, gun
    EXPECT_EQ(Input_ReadControls(), -1);
    const int32_t want[11] = {-1, 0, 0, 0, -1, 0, -1, 0, -1, 0, 0};
    for (int i = 0; i < 11; ++i) {
        EXPECT_EQ(df::controls_now[i], want[i]) << i;
        EXPECT_EQ(dseg_i32(df::ctl_throttle_down.offset + 4 * i), want[i]) << i;
    }
    EXPECT_EQ(df::ctl_left, -1);
    EXPECT_EQ(df::ctl_fire, -1);
    EXPECT_EQ(df::fire_held, 1);
    EXPECT_EQ(df::loop_index, 11);
    EXPECT_EQ(Input_GetBits(), 4 + 2 + 1);
    EXPECT_TRUE(Input_AnyKey());

    // Space and Enter confirm whatever the fire key is.
    feed({0xE0, 0xCB, 0x90, 0x99, 0x9D});
    EXPECT_FALSE(Input_AnyKey());
    EXPECT_EQ(Input_ReadControls(), 0);
    feed({0x39});
    EXPECT_EQ(Input_ReadControls(), 1);
    feed({0xB9, 0x1C});
    EXPECT_EQ(Input_ReadControls(), 1);
    feed({0x9C});
    EXPECT_EQ(Input_ReadControls(), 0);
}

TEST_F(Input, JoystickReadingsAgainstTheCalibrationThresholds)
{
    // No gamepad here: the stick reads as centred, half-way between the
    // thresholds; crossed thresholds show both directions of an axis.
    df::joystick_on = 1;
    df::joy_x_low = 100;
    df::joy_x_high = 300;
    df::joy_y_low = 90;
    df::joy_y_high = 10;
    int buttons = -1;
    EXPECT_EQ(Joystick_ReadDirs(&buttons), 2 | 8);
    EXPECT_EQ(buttons, 0);
    EXPECT_EQ(Joystick_GetX(), 200);
    EXPECT_EQ(Joystick_GetY(), 50);
    EXPECT_EQ(Input_ReadControls(), -1);
    EXPECT_EQ(df::stick_dirs, 2 | 8);
    EXPECT_EQ(df::ctl_up, -1);
    EXPECT_EQ(df::ctl_down, -1);
    EXPECT_EQ(df::ctl_left, 0);
}

TEST_F(Input, MenuPollGivesCursorStepsAndTakesFourRetraces)
{
    feed({0xE0, 0x4D, 0xE0, 0x48});  // right and up
    Input_PollMenu();
    EXPECT_EQ(g_retraces, 4);
    EXPECT_EQ(df::player_vx, 1);
    EXPECT_EQ(df::player_vy, -1);
    EXPECT_EQ(df::fire_button, 0);
    feed({0xE0, 0xCD, 0xE0, 0xC8, 0xE0, 0x4B, 0x1C});  // left and Enter
    Input_PollMenu();
    EXPECT_EQ(df::player_vx, -1);
    EXPECT_EQ(df::player_vy, 0);
    EXPECT_EQ(df::fire_button, 1);
}

TEST_F(Input, ReleaseWaitEndsAtFiveHundredRetracesInAll)
{
    df::wait_start_count = 490;
    WaitKey_Release();
    EXPECT_EQ(g_retraces, 10);
    EXPECT_EQ(df::wait_counter, 500);
    EXPECT_EQ(df::wait_start_count, 0);

    // A press at the third retrace and its release at the sixth.
    g_retraces = 0;
    g_on_retrace = [](int n) {
        if (n == 3) Kbd_ISR(0x39);
        if (n == 6) Kbd_ISR(0xB9);
    };
    WaitKey_Release();
    EXPECT_EQ(g_retraces, 6);
}

TEST_F(Input, PressWaitEndsWhenAFunctionKeyJoinsTheConfirmKey)
{
    df::wait_start_count = 77;
    g_on_retrace = [](int n) {
        if (n == 2) Kbd_ISR(0x1C);  // Enter, held on
        if (n == 5) Kbd_ISR(0x3D);  // F3
    };
    EXPECT_EQ(WaitKey_Press(), 68);
    EXPECT_EQ(g_retraces, 5);
    EXPECT_EQ(df::wait_start_count, 0);
    EXPECT_EQ(df::key_down[0x1C], 1);
}

TEST_F(Input, FunctionKeyWaitReturnsTheFirstHeldKey)
{
    feed({0x3F, 0x43});  // F5 and F9
    EXPECT_EQ(Input_GetFKey(), 5);
    feed({0x3B});
    EXPECT_EQ(Input_GetFKey(), 1);
    feed({0xBB, 0xBF, 0xC3});
    g_on_retrace = [](int) { Kbd_ISR(0x44); };  // F10 arrives while idling
    EXPECT_EQ(Input_GetFKey(), 10);
}

}  // namespace
