// SPDX-License-Identifier: GPL-2.0-or-later
// The gamepad through SDL's virtual joystick, as a real one would arrive:
// the stick, D-pad and two face buttons are the PC joystick, and --pad-map
// makes any button press a key of the game.
#include <gtest/gtest.h>

#include <SDL3/SDL.h>

#include <string>
#include <vector>

#include "host.h"
#include "host_input.h"

namespace {

// Each fixture test sets buttons or axes on a virtual pad, runs host_wait_vretrace so the host
// takes them in, then checks two outputs: the keyboard bytes that record gathers in g_bytes, and
// the position and button bits from host_joy_read. PadMap needs no device, as it tests only the
// parser behind the map text. The handler is a plain function, so its bytes go to a global that
// has to be emptied between steps.
std::vector<uint8_t> g_bytes;
void record(uint8_t b) { g_bytes.push_back(b); }

class Gamepad : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(host_init(".", 1, false, true)) << SDL_GetError();
        host_input_reset(nullptr);
        host_set_kbd_handler(record);
        g_bytes.clear();
        SDL_VirtualJoystickDesc desc;
        // Fills in the version and zeroes the rest; SDL refuses a descriptor without it.
        SDL_INIT_INTERFACE(&desc);
        desc.type = SDL_JOYSTICK_TYPE_GAMEPAD;
        // With the full axis and button counts, SDL's gamepad enum values serve directly as
        // joystick indexes in press and in the axis calls.
        desc.naxes = SDL_GAMEPAD_AXIS_COUNT;
        desc.nbuttons = SDL_GAMEPAD_BUTTON_COUNT;
        desc.name = "test pad";
        id_ = SDL_AttachVirtualJoystick(&desc);
        ASSERT_NE(id_, 0u) << SDL_GetError();
        stick_ = SDL_OpenJoystick(id_);
        ASSERT_NE(stick_, nullptr);
        host_wait_vretrace();  // the pad arrives as an event
        int x, y, b;
        ASSERT_TRUE(host_joy_read(&x, &y, &b));
    }
    void TearDown() override
    {
        host_set_kbd_handler(nullptr);
        // TearDown also runs after a failed ASSERT in SetUp, so the stick may never have been
        // opened.
        if (stick_) SDL_CloseJoystick(stick_);
        SDL_DetachVirtualJoystick(id_);
        host_shutdown();
        std::string why;
        // The map is not part of the fixture object, so an empty one is set to keep this test's
        // keys and dead zone out of the next.
        host_set_pad_map("", &why);
    }
    // SDL applies the new state at its next joystick update, so a test must wait a retrace before
    // checking the result.
    void press(SDL_GamepadButton b, bool down) { SDL_SetJoystickVirtualButton(stick_, b, down); }
    // South is bit 1 and east bit 2. A failed read leaves b at 0, which looks the same as nothing
    // pressed.
    static int buttons()
    {
        int x = 0, y = 0, b = 0;
        host_joy_read(&x, &y, &b);
        return b;
    }
    SDL_JoystickID id_ = 0;
    SDL_Joystick* stick_ = nullptr;
};

}  // namespace

TEST(PadMap, TextForm)
{
    int keys[HOST_PAD_BUTTONS];
    std::string why;
    // Spaces around names and keys and a trailing comma are accepted. A key is a name or a
    // hexadecimal set-1 code, where an E0 prefix becomes bit 0x100: E048 gives 0x148.
    ASSERT_TRUE(host_parse_pad_map(" a = Space , leftshoulder=Left Alt,dpup=E048,north=1C, start=Escape,", keys, &why))
        << why;
    EXPECT_EQ(keys[SDL_GAMEPAD_BUTTON_SOUTH], 0x39);
    EXPECT_EQ(keys[SDL_GAMEPAD_BUTTON_LEFT_SHOULDER], 0x38);
    EXPECT_EQ(keys[SDL_GAMEPAD_BUTTON_DPAD_UP], 0x148);
    EXPECT_EQ(keys[SDL_GAMEPAD_BUTTON_NORTH], 0x1C);
    EXPECT_EQ(keys[SDL_GAMEPAD_BUTTON_START], 0x01);
    EXPECT_EQ(keys[SDL_GAMEPAD_BUTTON_EAST], 0);
    int dead_zone = -1;
    ASSERT_TRUE(host_parse_pad_map("lefttrigger=Z, RightTrigger=1D, deadzone=25", keys, &why, &dead_zone)) << why;
    // The two triggers have their own slots in keys, left then right.
    EXPECT_EQ(keys[HOST_PAD_TRIGGER_FIRST], 0x2C);
    EXPECT_EQ(keys[HOST_PAD_TRIGGER_FIRST + 1], 0x1D);
    EXPECT_EQ(dead_zone, 25);
    // Empty text is valid and overwrites the earlier result: 0x2C, 0x1D and 25 all return to 0.
    ASSERT_TRUE(host_parse_pad_map("", keys, &why, &dead_zone));
    for (int k : keys) EXPECT_EQ(k, 0);
    EXPECT_EQ(dead_zone, 0);
    struct Bad {
        const char* text;
        const char* why;
    };
    for (const Bad& b : {Bad{"start", "no \"=\" in \"start\""}, Bad{"trigger=Z", "unknown button \"trigger\""},
                         Bad{"a=", "unknown key \"\""}, Bad{"a=PrintScreen", "unknown key \"PrintScreen\""},
                         Bad{"a=1F0", "unknown key \"1F0\""},
                         Bad{"deadzone=91", "deadzone takes a number from 0 to 90, not \"91\""},
                         Bad{"deadzone=", "deadzone takes a number from 0 to 90, not \"\""},
                         Bad{"deadzone=5%", "deadzone takes a number from 0 to 90, not \"5%\""}}) {
        // The dead-zone pointer is omitted here, yet the range is still checked.
        EXPECT_FALSE(host_parse_pad_map(b.text, keys, &why)) << b.text;
        EXPECT_EQ(why, b.why) << b.text;
    }
}

TEST_F(Gamepad, MappedButtonsPressTheirKeysAndLeaveTheJoystick)
{
    std::string why;
    ASSERT_TRUE(host_set_pad_map("west=Z,south=Space,dpleft=Left", &why)) << why;
    press(SDL_GAMEPAD_BUTTON_WEST, true);
    press(SDL_GAMEPAD_BUTTON_SOUTH, true);
    press(SDL_GAMEPAD_BUTTON_EAST, true);
    press(SDL_GAMEPAD_BUTTON_DPAD_LEFT, true);
    host_wait_vretrace();
    EXPECT_EQ(g_bytes, (std::vector<uint8_t>{0x39, 0x2C, 0xE0, 0x4B}));  // in the order SDL reports the buttons
    EXPECT_EQ(buttons(), 2) << "south is Space now; east is still the joystick's";
    // Starting x at 1 shows that the 0 was really written by the read.
    int x = 1, y = 1, b = 0;
    host_joy_read(&x, &y, &b);
    EXPECT_EQ(x, 0) << "the D-pad's left is the Left key, not the stick";
    // Let go at once: the breaks come four retraces after the makes.
    press(SDL_GAMEPAD_BUTTON_WEST, false);
    press(SDL_GAMEPAD_BUTTON_SOUTH, false);
    press(SDL_GAMEPAD_BUTTON_DPAD_LEFT, false);
    g_bytes.clear();
    // Two waits are too few for the breaks; three more pass the fourth retrace. Each break is its
    // make plus 0x80, so 0x39 ends as 0xB9.
    for (int i = 0; i < 2; ++i) host_wait_vretrace();
    EXPECT_TRUE(g_bytes.empty());
    for (int i = 0; i < 3; ++i) host_wait_vretrace();
    EXPECT_EQ(g_bytes, (std::vector<uint8_t>{0xB9, 0xAC, 0xE0, 0xCB}));
}

TEST_F(Gamepad, TriggersPastHalfWayPressTheirKeys)
{
    std::string why;
    ASSERT_TRUE(host_set_pad_map("lefttrigger=Z,righttrigger=E01D", &why)) << why;
    // A trigger reads 0 (let go) to 32767 (pulled in); the virtual pad's
    // joystick axis runs -32768 to 32767 over that travel.
    const auto pull = [&](SDL_GamepadAxis axis, int travel) {
        // For example, travel 15000 becomes -2768 and 18000 becomes 3232, on either side of the
        // axis centre.
        SDL_SetJoystickVirtualAxis(stick_, axis, static_cast<int16_t>(2 * travel - 32768));
        // Five waits outlast the four-retrace minimum hold, so no delayed break spills into the
        // next pull.
        for (int i = 0; i < 5; ++i) host_wait_vretrace();
    };
    pull(SDL_GAMEPAD_AXIS_LEFT_TRIGGER, 15000);  // short of half way: not yet
    EXPECT_TRUE(g_bytes.empty());
    pull(SDL_GAMEPAD_AXIS_LEFT_TRIGGER, 18000);
    pull(SDL_GAMEPAD_AXIS_LEFT_TRIGGER, 32767);  // further in: no second press
    pull(SDL_GAMEPAD_AXIS_RIGHT_TRIGGER, 30000);
    pull(SDL_GAMEPAD_AXIS_LEFT_TRIGGER, 1000);
    // The right trigger is still pulled in, so only Z has a break.
    EXPECT_EQ(g_bytes, (std::vector<uint8_t>{0x2C, 0xE0, 0x1D, 0xAC}));
    EXPECT_EQ(buttons(), 0) << "the triggers are no joystick buttons";
}

TEST_F(Gamepad, TheDeadZoneCentresASlightlyMovedStick)
{
    std::string why;
    const auto stick = [&](int16_t x, int16_t y) {
        SDL_SetJoystickVirtualAxis(stick_, SDL_GAMEPAD_AXIS_LEFTX, x);
        SDL_SetJoystickVirtualAxis(stick_, SDL_GAMEPAD_AXIS_LEFTY, y);
        host_wait_vretrace();
        int jx = 0, jy = 0, b = 0;
        host_joy_read(&jx, &jy, &b);
        return std::pair<int, int>(jx, jy);
    };
    EXPECT_EQ(stick(3000, -3000), std::make_pair(3000, -3000)) << "no dead zone unless asked for";
    ASSERT_TRUE(host_set_pad_map("deadzone=20", &why)) << why;
    // 20 % of the travel is 6553.6.
    EXPECT_EQ(stick(6553, -6553), std::make_pair(0, 0));
    // Outside the zone the value passes through unscaled.
    EXPECT_EQ(stick(6554, -6554), std::make_pair(6554, -6554));
    // Each axis is judged on its own: y is centred while x keeps its full travel, the one value
    // whose magnitude does not fit in int16_t.
    EXPECT_EQ(stick(-32768, 100), std::make_pair(-32768, 0));
}

TEST_F(Gamepad, AFaceButtonTapStaysDownForFourRetraces)
{
    // Unmapped, south is joystick button 1: a tap between two reads of the
    // game still shows in the next read.
    press(SDL_GAMEPAD_BUTTON_SOUTH, true);
    host_wait_vretrace();
    press(SDL_GAMEPAD_BUTTON_SOUTH, false);
    host_wait_vretrace();
    // South was let go before the second retrace but still reads as down.
    EXPECT_EQ(buttons(), 1);
    for (int i = 0; i < 3; ++i) host_wait_vretrace();
    EXPECT_EQ(buttons(), 0);
    EXPECT_TRUE(g_bytes.empty());
}
