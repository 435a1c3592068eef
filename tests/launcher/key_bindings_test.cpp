// SPDX-License-Identifier: GPL-2.0-or-later
#include "key_bindings.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <utility>
#include <vector>

#include <wx/defs.h>

namespace {

// Every key code that maps, with its set-1 code.
const std::vector<std::pair<int, uint16_t>> kKeyCodes = {
    {'A', 0x1E}, {'B', 0x30}, {'C', 0x2E}, {'D', 0x20}, {'E', 0x12}, {'F', 0x21}, {'G', 0x22},
    {'H', 0x23}, {'I', 0x17}, {'J', 0x24}, {'K', 0x25}, {'L', 0x26}, {'M', 0x32}, {'N', 0x31},
    {'O', 0x18}, {'P', 0x19}, {'Q', 0x10}, {'R', 0x13}, {'S', 0x1F}, {'T', 0x14}, {'U', 0x16},
    {'V', 0x2F}, {'W', 0x11}, {'X', 0x2D}, {'Y', 0x15}, {'Z', 0x2C},
    {'1', 0x02}, {'2', 0x03}, {'3', 0x04}, {'4', 0x05}, {'5', 0x06}, {'6', 0x07}, {'7', 0x08},
    {'8', 0x09}, {'9', 0x0A}, {'0', 0x0B},
    {WXK_F1, 0x3B}, {WXK_F2, 0x3C}, {WXK_F3, 0x3D}, {WXK_F4, 0x3E}, {WXK_F5, 0x3F}, {WXK_F6, 0x40},
    {WXK_F7, 0x41}, {WXK_F8, 0x42}, {WXK_F9, 0x43}, {WXK_F10, 0x44}, {WXK_F11, 0x57}, {WXK_F12, 0x58},
    {WXK_BACK, 0x0E}, {WXK_TAB, 0x0F}, {WXK_RETURN, 0x1C}, {WXK_ESCAPE, 0x01}, {WXK_SPACE, 0x39},
    {'\'', 0x28}, {',', 0x33}, {'-', 0x0C}, {'.', 0x34}, {'/', 0x35}, {';', 0x27}, {'=', 0x0D},
    {'[', 0x1A}, {'\\', 0x2B}, {']', 0x1B}, {'`', 0x29},
    {WXK_DELETE, 0x53}, {WXK_INSERT, 0x52},
    {WXK_SHIFT, 0x2A}, {WXK_ALT, 0x38}, {WXK_CONTROL, 0x1D}, {WXK_CAPITAL, 0x3A},
    {WXK_HOME, 0x47}, {WXK_END, 0x4F}, {WXK_PAGEUP, 0x49}, {WXK_PAGEDOWN, 0x51},
    {WXK_LEFT, 0x4B}, {WXK_UP, 0x48}, {WXK_RIGHT, 0x4D}, {WXK_DOWN, 0x50},
    {WXK_NUMPAD0, 0x52}, {WXK_NUMPAD1, 0x4F}, {WXK_NUMPAD2, 0x50}, {WXK_NUMPAD3, 0x51},
    {WXK_NUMPAD4, 0x4B}, {WXK_NUMPAD5, 0x4C}, {WXK_NUMPAD6, 0x4D}, {WXK_NUMPAD7, 0x47},
    {WXK_NUMPAD8, 0x48}, {WXK_NUMPAD9, 0x49},
    {WXK_NUMLOCK, 0x45}, {WXK_SCROLL, 0x46}, {WXK_NUMPAD_ENTER, 0x1C},
    {WXK_NUMPAD_HOME, 0x47}, {WXK_NUMPAD_LEFT, 0x4B}, {WXK_NUMPAD_UP, 0x48}, {WXK_NUMPAD_RIGHT, 0x4D},
    {WXK_NUMPAD_DOWN, 0x50}, {WXK_NUMPAD_PAGEUP, 0x49}, {WXK_NUMPAD_PAGEDOWN, 0x51},
    {WXK_NUMPAD_END, 0x4F}, {WXK_NUMPAD_BEGIN, 0x4C}, {WXK_NUMPAD_INSERT, 0x52}, {WXK_NUMPAD_DELETE, 0x53},
    {WXK_NUMPAD_MULTIPLY, 0x37}, {WXK_NUMPAD_ADD, 0x4E}, {WXK_NUMPAD_SUBTRACT, 0x4A},
    {WXK_NUMPAD_DECIMAL, 0x53}, {WXK_NUMPAD_DIVIDE, 0x35},
};

TEST(ScancodeFromKeyCode, WholeTableAndNothingElse)
{
    std::map<int, uint16_t> table(kKeyCodes.begin(), kKeyCodes.end());
    for (const auto& [key, code] : kKeyCodes) {
        EXPECT_EQ(ScancodeFromKeyCode(key), code) << "key code " << key;
        EXPECT_TRUE(IsPcKey(code));
    }
    // Every other key code of the toolkit's range is refused: among them the
    // grey keypad operators, Pause, the menu and Windows keys, F13 and up, and
    // lower-case letters (the toolkit reports letters in upper case).
    for (int key = 0; key <= WXK_NUMPAD_DIVIDE + 400; ++key) {
        if (table.count(key)) continue;
        EXPECT_EQ(ScancodeFromKeyCode(key), 0) << "key code " << key;
    }
    for (int key : std::vector<int>{WXK_MULTIPLY, WXK_ADD, WXK_SUBTRACT, WXK_DECIMAL, WXK_DIVIDE, WXK_PAUSE, WXK_MENU,
                    WXK_WINDOWS_LEFT, WXK_WINDOWS_RIGHT, WXK_WINDOWS_MENU, WXK_F13, WXK_F24, 'a', 'z'})
        EXPECT_EQ(ScancodeFromKeyCode(key), 0) << "key code " << key;
}

TEST(ScancodeFromHardware, LinuxInputCodesAndX11Keycodes)
{
    // The main block: Linux input codes are the set-1 codes themselves.
    for (unsigned code = 0; code < 256; ++code) {
        const uint16_t expected = code <= 88 && IsPcKey(static_cast<uint16_t>(code)) ? code : 0;
        if (code >= 96 && code <= 111) continue;  // the extended keys below
        EXPECT_EQ(ScancodeFromEvdevCode(code), expected) << "input code " << code;
    }
    // The extended keys share the code of their twin.
    const std::pair<unsigned, uint16_t> extended[] = {
        {96, 0x1C}, {97, 0x1D}, {98, 0x35}, {99, 0}, {100, 0x38}, {101, 0}, {102, 0x47}, {103, 0x48},
        {104, 0x49}, {105, 0x4B}, {106, 0x4D}, {107, 0x4F}, {108, 0x50}, {109, 0x51}, {110, 0x52},
        {111, 0x53},
    };
    for (const auto& [code, set1] : extended) EXPECT_EQ(ScancodeFromEvdevCode(code), set1) << code;
    // X11 keycodes are 8 higher: Right Shift 62, Left Shift 50, keypad Enter
    // 104; Pause 127, the Windows key 133 and 0..7 are refused.
    EXPECT_EQ(ScancodeFromX11Keycode(62), 0x36);
    EXPECT_EQ(ScancodeFromX11Keycode(50), 0x2A);
    EXPECT_EQ(ScancodeFromX11Keycode(104), 0x1C);
    EXPECT_EQ(ScancodeFromX11Keycode(9), 0x01);
    for (unsigned k : {0u, 7u, 8u, 127u, 133u, 134u, 135u}) EXPECT_EQ(ScancodeFromX11Keycode(k), 0) << k;
    // Windows: bits 16 to 23 of the key message's flags.
    EXPECT_EQ(ScancodeFromWindowsKeyFlags(0x00360001u), 0x36);
    EXPECT_EQ(ScancodeFromWindowsKeyFlags(0x011C0001u), 0x1C);  // keypad Enter: extended bit set
    EXPECT_EQ(ScancodeFromWindowsKeyFlags(0x005B0001u), 0);     // left Windows key
    EXPECT_EQ(ScancodeFromWindowsKeyFlags(0x00540001u), 0);     // no name
}

int Row(int word)
{
    for (int row = 0; row < 18; ++row)
        if (KeyActions()[row].word == word) return row;
    return -1;
}

TEST(KeyUseWarning, LowestSharedKeyNamesItsFirstTwoRows)
{
    GameConfig keys = DefaultGameConfig();
    EXPECT_EQ(KeyUseWarning(keys), "");
    keys.words[cfg_key_look] = 0x0E;  // Look around on Change target's Backspace
    EXPECT_EQ(KeyUseWarning(keys), "Backspace does two things: Look around and Change target.");
    // A lower shared code wins; a third user of a key is not named.
    keys.words[cfg_key_pause] = 0x01;
    keys.words[cfg_key_eject] = 0x01;
    EXPECT_EQ(KeyUseWarning(keys), "Esc does two things: Pause and Eject.");
    // Words the page does not show never count.
    keys = DefaultGameConfig();
    keys.words[cfg_key_word4] = 0x39;
    EXPECT_EQ(KeyUseWarning(keys), "");
}

TEST(FixedKeys, TheKeysTheGameReadsItselfAndNoOthers)
{
    // The game's own keys, by their set-1 codes: Space and Enter confirm,
    // 1..9 and 0 are 0x02..0x0B, F1..F10 are 0x3B..0x44.
    std::set<uint16_t> fixed = {0x39, 0x1C};
    for (uint16_t c = 0x02; c <= 0x0B; ++c) fixed.insert(c);
    for (uint16_t c = 0x3B; c <= 0x44; ++c) fixed.insert(c);
    for (uint16_t code = 0; code < 0x100; ++code)
        EXPECT_EQ(!FixedKeyJob(code).empty(), fixed.count(code) == 1) << "scancode " << code;
    EXPECT_EQ(FixedKeyJob(0x0B), "throttle setting (0 = full)");
    EXPECT_NE(FixedKeyJob(0x3D).find("lightning"), std::string::npos) << "F3";
}

TEST(FixedKeys, APageWarnsForTheFirstActionMovedOntoOne)
{
    const auto row_of = [](int word) {
        const auto& actions = KeyActions();
        for (int row = 0; row < static_cast<int>(actions.size()); ++row)
            if (actions[row].word == word) return row;
        return -1;
    };
    // The shipped keys sit on Space (Fire guns) and Enter (Agile mode): no warning.
    GameConfig keys = DefaultGameConfig();
    EXPECT_EQ(KeyPageWarning(keys), "");
    EXPECT_EQ(FixedKeyClash(row_of(cfg_key_fire_guns), 0x39), "");
    EXPECT_EQ(FixedKeyClash(row_of(cfg_key_pause), 0x19), "") << "P has no job of its own";

    keys.words[cfg_key_throttle_up] = 0x06;
    keys.words[cfg_key_pause] = 0x3B;
    EXPECT_EQ(KeyPageWarning(keys), "Throttle up / helicopter right is on 5, a key the game keeps for itself: "
                                    "throttle setting (0 = full).")
        << "the first row in table order";
    keys.words[cfg_key_throttle_up] = 0x4D;
    EXPECT_EQ(KeyPageWarning(keys), "Pause is on F1, a key the game keeps for itself: save / load slot at the briefing.");
    // Pause onto Fire guns' Space: both warnings, a line each.
    keys = DefaultGameConfig();
    keys.words[cfg_key_pause] = 0x39;
    EXPECT_EQ(KeyPageWarning(keys), "Space does two things: Fire guns and Pause.\n"
                                    "Pause is on Space, a key the game keeps for itself: confirm in menus, the "
                                    "briefing and the hangar.");
}

TEST(RebindKey, SwapsAfterYesAndStopsAtNo)
{
    const int pause = Row(cfg_key_pause), guns = Row(cfg_key_fire_guns);
    GameConfig keys = DefaultGameConfig();
    std::vector<int> asked;
    auto yes = [&](int other) { asked.push_back(other); return true; };
    auto no = [&](int other) { asked.push_back(other); return false; };

    EXPECT_EQ(KeySwapQuestion(0x39, guns, pause, 0x19),
              "Space is already the key for Fire guns.\n\nUse it for Pause instead? Fire guns will get P.");
    EXPECT_FALSE(RebindKey(keys, pause, 0x39, no));
    EXPECT_EQ(keys, DefaultGameConfig());
    EXPECT_EQ(asked, std::vector<int>{guns});

    asked.clear();
    EXPECT_TRUE(RebindKey(keys, pause, 0x39, yes));
    EXPECT_EQ(asked, std::vector<int>{guns});
    EXPECT_EQ(keys.words[cfg_key_pause], 0x39);
    EXPECT_EQ(keys.words[cfg_key_fire_guns], 0x19);
    EXPECT_TRUE(KeyRowChanged(keys, pause));
    EXPECT_TRUE(KeyRowChanged(keys, guns));
    EXPECT_FALSE(KeyRowChanged(keys, Row(cfg_key_eject)));

    // Two rows hold the key: a Yes then a No keeps the first swap.
    keys = DefaultGameConfig();
    keys.words[cfg_key_look] = 0x0E;
    asked.clear();
    bool first = true;
    EXPECT_FALSE(RebindKey(keys, Row(cfg_key_eject), 0x0E, [&](int other) {
        asked.push_back(other);
        return std::exchange(first, false);
    }));
    EXPECT_EQ(asked, (std::vector<int>{Row(cfg_key_look), Row(cfg_key_change_target)}));
    EXPECT_EQ(keys.words[cfg_key_look], 0x12);
    EXPECT_EQ(keys.words[cfg_key_change_target], 0x0E);
    EXPECT_EQ(keys.words[cfg_key_eject], 0x12);

    // Cancelled (0) or the same key: nothing is asked or changed.
    asked.clear();
    keys = DefaultGameConfig();
    EXPECT_FALSE(RebindKey(keys, pause, 0, yes));
    EXPECT_FALSE(RebindKey(keys, pause, 0x19, yes));
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(keys, DefaultGameConfig());
}

}  // namespace
