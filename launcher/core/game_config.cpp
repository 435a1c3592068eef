// SPDX-License-Identifier: GPL-2.0-or-later
#include "game_config.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <new>

#include "file_io.h"

GameConfig DefaultGameConfig()
{
    GameConfig c;
    c.words = {
        1,     // music on
        1,     // effects on
        0x12,  // Eject: E
        0x1C,  // Agile mode: Enter
        0x1E,  // word 4: A
        0x16,  // Undercarriage: U
        0x26,  // word 6: L
        0x20,  // word 7: D
        0x19,  // Pause: P
        0x0F,  // Autothrottle: Tab
        0x30,  // Briefing: B
        0x01,  // Self-destruct: Esc
        0x48,  // Rotate anti-clockwise: Up
        0x50,  // Rotate clockwise: Down
        0x4B,  // Throttle down: Left
        0x4D,  // Throttle up: Right
        0x2A,  // Helicopter turn left: Left Shift
        0x36,  // Helicopter turn right: Right Shift
        0,     // joystick off
        277, 264, 1059, 1052,  // joystick thresholds x low, y low, x high, y high
        1,     // detail on
        0x39,  // Fire guns: Space
        0x38,  // Fire left: Alt
        0x1D,  // Fire right: Ctrl
        0x37,  // Look: Keypad *
        0x0E,  // Change target: Backspace
        5,     // Sound Blaster IRQ
    };
    return c;
}

std::vector<uint8_t> GameConfigBytes(const GameConfig& config)
{
    std::vector<uint8_t> bytes(kGameConfigBytes);
    for (int n = 0; n < kGameConfigWords; ++n) {
        bytes[2 * n] = static_cast<uint8_t>(config.words[n] & 0xFF);
        bytes[2 * n + 1] = static_cast<uint8_t>(config.words[n] >> 8);
    }
    return bytes;
}

GameConfig GameConfigFromBytes(const uint8_t* bytes)
{
    GameConfig config;
    for (int n = 0; n < kGameConfigWords; ++n)
        config.words[n] = static_cast<uint16_t>(bytes[2 * n] | (bytes[2 * n + 1] << 8));
    return config;
}

bool ReadFileHead(const std::string& path, std::size_t limit, std::vector<uint8_t>& bytes, std::uintmax_t& length)
{
    bytes.clear();
    length = 0;
    if (!IsRegularFile(path)) return false;
    FilePtr f(OpenFile(path, "rb"));
    if (!f) return false;
    if (std::fseek(f.get(), 0, SEEK_END) != 0) return false;
#ifdef _WIN32
    // Mended: Windows' long is 32 bits, and ftell gave a 4 GiB file 0 bytes.
    const int64_t end = _ftelli64(f.get());
#else
    const long end = std::ftell(f.get());
#endif
    if (end < 0 || std::fseek(f.get(), 0, SEEK_SET) != 0) return false;
    length = static_cast<std::uintmax_t>(end);
    try {
        bytes.resize(static_cast<std::size_t>(std::min<std::uintmax_t>(length, limit)));
    } catch (const std::bad_alloc&) {
        return false;
    }
    if (std::fread(bytes.data(), 1, bytes.size(), f.get()) != bytes.size()) {
        bytes.clear();
        return false;
    }
    return true;
}

bool ReadFileBytes(const std::string& path, std::vector<uint8_t>& bytes)
{
    std::uintmax_t length = 0;
    return ReadFileHead(path, SIZE_MAX, bytes, length);
}

bool ReadGameConfig(const std::string& path, GameConfig& config, std::string& error)
{
    // Only regular files: a folder or a pipe of that name counts as unopenable.
    FilePtr f(IsRegularFile(path) ? OpenFile(path, "rb") : nullptr);
    if (!f) {
        error = "can't be opened";
        return false;
    }
    uint8_t bytes[kGameConfigBytes];
    if (std::fread(bytes, 1, sizeof bytes, f.get()) != sizeof bytes) {
        error = "is shorter than 60 bytes";
        return false;
    }
    config = GameConfigFromBytes(bytes);
    return true;
}

bool WriteGameConfig(const std::string& path, const GameConfig& config, std::string& error)
{
    if (!ReplaceFileContents(path, GameConfigBytes(config))) {
        error = "Couldn't write " + path + ".";
        return false;
    }
    return true;
}

const std::map<uint16_t, std::string>& ScancodeNames()
{
    static const std::map<uint16_t, std::string> names = {
        {0x01, "Esc"}, {0x02, "1"}, {0x03, "2"}, {0x04, "3"}, {0x05, "4"}, {0x06, "5"},
        {0x07, "6"}, {0x08, "7"}, {0x09, "8"}, {0x0A, "9"}, {0x0B, "0"}, {0x0C, "-"},
        {0x0D, "="}, {0x0E, "Backspace"}, {0x0F, "Tab"}, {0x10, "Q"}, {0x11, "W"},
        {0x12, "E"}, {0x13, "R"}, {0x14, "T"}, {0x15, "Y"}, {0x16, "U"}, {0x17, "I"},
        {0x18, "O"}, {0x19, "P"}, {0x1A, "["}, {0x1B, "]"}, {0x1C, "Enter"}, {0x1D, "Ctrl"},
        {0x1E, "A"}, {0x1F, "S"}, {0x20, "D"}, {0x21, "F"}, {0x22, "G"}, {0x23, "H"},
        {0x24, "J"}, {0x25, "K"}, {0x26, "L"}, {0x27, ";"}, {0x28, "'"}, {0x29, "`"},
        {0x2A, "Left Shift"}, {0x2B, "\\"}, {0x2C, "Z"}, {0x2D, "X"}, {0x2E, "C"},
        {0x2F, "V"}, {0x30, "B"}, {0x31, "N"}, {0x32, "M"}, {0x33, ","}, {0x34, "."},
        {0x35, "/"}, {0x36, "Right Shift"}, {0x37, "Keypad *"}, {0x38, "Alt"},
        {0x39, "Space"}, {0x3A, "Caps Lock"}, {0x3B, "F1"}, {0x3C, "F2"}, {0x3D, "F3"},
        {0x3E, "F4"}, {0x3F, "F5"}, {0x40, "F6"}, {0x41, "F7"}, {0x42, "F8"}, {0x43, "F9"},
        {0x44, "F10"}, {0x45, "Num Lock"}, {0x46, "Scroll Lock"},
        // Grey keys and keypad keys send the same set-1 codes; the file cannot
        // tell them apart.
        {0x47, "Home / Keypad 7"}, {0x48, "Up / Keypad 8"}, {0x49, "Page Up / Keypad 9"},
        {0x4A, "Keypad -"}, {0x4B, "Left / Keypad 4"}, {0x4C, "Keypad 5"},
        {0x4D, "Right / Keypad 6"}, {0x4E, "Keypad +"}, {0x4F, "End / Keypad 1"},
        {0x50, "Down / Keypad 2"}, {0x51, "Page Down / Keypad 3"},
        {0x52, "Insert / Keypad 0"}, {0x53, "Delete / Keypad ."},
        // 0x54 to 0x56 are SysRq and keys of non-US keyboards.
        {0x57, "F11"}, {0x58, "F12"},
    };
    return names;
}

bool IsPcKey(uint16_t code) { return ScancodeNames().count(code) != 0; }

std::string KeyName(uint16_t code)
{
    const auto& names = ScancodeNames();
    auto it = names.find(code);
    if (it != names.end()) return it->second;
    return Format("Scancode 0x%02X", code);
}

const std::array<KeyAction, 18>& KeyActions()
{
    static const std::array<KeyAction, 18> actions = {{
        {cfg_key_rotate_acw, "Rotate anti-clockwise / helicopter up",
         "The nose turns anti-clockwise; a helicopter climbs."},
        {cfg_key_rotate_cw, "Rotate clockwise / helicopter down",
         "The nose turns clockwise; a helicopter descends."},
        {cfg_key_throttle_down, "Throttle down / helicopter left",
         "Less throttle; a helicopter flies left."},
        {cfg_key_throttle_up, "Throttle up / helicopter right",
         "More throttle; a helicopter flies right."},
        {cfg_key_heli_turn_left, "Helicopter turn left", "Turns a helicopter round to face left."},
        {cfg_key_heli_turn_right, "Helicopter turn right",
         "Turns a helicopter round to face right."},
        {cfg_key_fire_guns, "Fire guns",
         "Held: the gun fires. Space and Enter confirm in menus whatever this is."},
        {cfg_key_fire_left, "Fire left weapon", "One press, one shot from the left pylon."},
        {cfg_key_fire_right, "Fire right weapon", "One press, one shot from the right pylon."},
        {cfg_key_undercarriage, "Undercarriage up / down", "Raises or lowers the landing gear."},
        {cfg_key_autothrottle, "Autothrottle on / off", "Switches the autothrottle on or off."},
        {cfg_key_agile, "Agile (hover) mode",
         "Switches the agile mode of the aircraft that have one."},
        {cfg_key_look, "Look around", "Held: look around."},
        {cfg_key_change_target, "Change target",
         "Cycles the follow camera: B52, Fat Albert, ground force, enemy, weapon."},
        {cfg_key_briefing, "Mission briefing", "Held: shows the mission briefing."},
        {cfg_key_pause, "Pause", "Pauses the game; any key goes on."},
        {cfg_key_eject, "Eject", "Leaves the aircraft."},
        {cfg_key_self_destruct, "Self-destruct", "Ends the mission and costs every life."},
    }};
    return actions;
}

bool FixJoystickCalibration(GameConfig& config)
{
    // The thresholds are counts of the DOS joystick port's one-shot timer. A
    // zero low threshold, an empty range or a high threshold with bit 15 set
    // (a timed-out read) leaves a stick that always points one way.
    auto& w = config.words;
    const bool usable = w[cfg_joy_x_low] != 0 && w[cfg_joy_y_low] != 0 &&
                        w[cfg_joy_x_low] < w[cfg_joy_x_high] &&
                        w[cfg_joy_y_low] < w[cfg_joy_y_high] && w[cfg_joy_x_high] < 0x8000 &&
                        w[cfg_joy_y_high] < 0x8000;
    if (usable) return false;
    const GameConfig defaults = DefaultGameConfig();
    for (int n = cfg_joy_x_low; n <= cfg_joy_y_high; ++n) w[n] = defaults.words[n];
    return true;
}

LoadedGameConfig LoadGameConfig(bool cfg_found, const std::string& cfg_path)
{
    LoadedGameConfig loaded{DefaultGameConfig(), {}};
    if (!cfg_found) return loaded;
    GameConfig read;
    if (ReadGameConfig(cfg_path, read, loaded.error)) loaded.config = read;
    return loaded;
}
