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
        SDL_INIT_INTERFACE(&desc);
        desc.type = SDL_JOYSTICK_TYPE_GAMEPAD;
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
        if (stick_) SDL_CloseJoystick(stick_);
        SDL_DetachVirtualJoystick(id_);
        host_shutdown();
        std::string why;
        host_set_pad_map("", &why);
    }
    void press(SDL_GamepadButton b, bool down) { SDL_SetJoystickVirtualButton(stick_, b, down); }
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
    ASSERT_TRUE(host_parse_pad_map(" a = Space , leftshoulder=Left Alt,dpup=E048,north=1C, start=Escape,", keys, &why))
        << why;
    EXPECT_EQ(keys[SDL_GAMEPAD_BUTTON_SOUTH], 0x39);
    EXPECT_EQ(keys[SDL_GAMEPAD_BUTTON_LEFT_SHOULDER], 0x38);
    EXPECT_EQ(keys[SDL_GAMEPAD_BUTTON_DPAD_UP], 0x148);
    EXPECT_EQ(keys[SDL_GAMEPAD_BUTTON_NORTH], 0x1C);
    EXPECT_EQ(keys[SDL_GAMEPAD_BUTTON_START], 0x01);
    EXPECT_EQ(keys[SDL_GAMEPAD_BUTTON_EAST], 0);
    ASSERT_TRUE(host_parse_pad_map("", keys, &why));
    for (int k : keys) EXPECT_EQ(k, 0);
    struct Bad {
        const char* text;
        const char* why;
    };
    for (const Bad& b : {Bad{"start", "no \"=\" in \"start\""}, Bad{"trigger=Z", "unknown button \"trigger\""},
                         Bad{"a=", "unknown key \"\""}, Bad{"a=PrintScreen", "unknown key \"PrintScreen\""},
                         Bad{"a=1F0", "unknown key \"1F0\""}}) {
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
    int x = 1, y = 1, b = 0;
    host_joy_read(&x, &y, &b);
    EXPECT_EQ(x, 0) << "the D-pad's left is the Left key, not the stick";
    // Let go at once: the breaks come four retraces after the makes.
    press(SDL_GAMEPAD_BUTTON_WEST, false);
    press(SDL_GAMEPAD_BUTTON_SOUTH, false);
    press(SDL_GAMEPAD_BUTTON_DPAD_LEFT, false);
    g_bytes.clear();
    for (int i = 0; i < 2; ++i) host_wait_vretrace();
    EXPECT_TRUE(g_bytes.empty());
    for (int i = 0; i < 3; ++i) host_wait_vretrace();
    EXPECT_EQ(g_bytes, (std::vector<uint8_t>{0xB9, 0xAC, 0xE0, 0xCB}));
}

TEST_F(Gamepad, AFaceButtonTapStaysDownForFourRetraces)
{
    // Unmapped, south is joystick button 1: a tap between two reads of the
    // game still shows in the next read.
    press(SDL_GAMEPAD_BUTTON_SOUTH, true);
    host_wait_vretrace();
    press(SDL_GAMEPAD_BUTTON_SOUTH, false);
    host_wait_vretrace();
    EXPECT_EQ(buttons(), 1);
    for (int i = 0; i < 3; ++i) host_wait_vretrace();
    EXPECT_EQ(buttons(), 0);
    EXPECT_TRUE(g_bytes.empty());
}
