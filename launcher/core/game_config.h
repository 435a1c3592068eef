// SPDX-License-Identifier: GPL-2.0-or-later
// RZ.CFG, the game's own settings file, as the DOS set-up program wrote it:
// 30 little-endian 16-bit words with no header. Key words hold set-1 make
// codes of the PC keyboard.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

inline constexpr int kGameConfigWords = 30;
inline constexpr std::size_t kGameConfigBytes = 60;

// The file's words in file order, in host byte order.
struct GameConfig {
    std::array<uint16_t, kGameConfigWords> words{};
    bool operator==(const GameConfig&) const = default;
};

// Word indices. The key table below stores indices, so code addresses words by index.
enum GameConfigWord : int {
    cfg_music = 0,
    cfg_effects = 1,
    cfg_key_eject = 2,
    cfg_key_agile = 3,
    cfg_key_word4 = 4,  // not shown; kept as read
    cfg_key_undercarriage = 5,
    cfg_key_word6 = 6,  // not shown; kept as read
    cfg_key_word7 = 7,  // not shown; kept as read
    cfg_key_pause = 8,
    cfg_key_autothrottle = 9,
    cfg_key_briefing = 10,
    cfg_key_self_destruct = 11,
    cfg_key_rotate_acw = 12,
    cfg_key_rotate_cw = 13,
    cfg_key_throttle_down = 14,
    cfg_key_throttle_up = 15,
    cfg_key_heli_turn_left = 16,
    cfg_key_heli_turn_right = 17,
    cfg_joystick = 18,
    cfg_joy_x_low = 19,
    cfg_joy_y_low = 20,
    cfg_joy_x_high = 21,
    cfg_joy_y_high = 22,
    cfg_detail = 23,
    cfg_key_fire_guns = 24,
    cfg_key_fire_left = 25,
    cfg_key_fire_right = 26,
    cfg_key_look = 27,
    cfg_key_change_target = 28,
    cfg_sb_irq = 29,  // kept as read
};

// The shipped RZ.CFG: the game's own keys and settings.
GameConfig DefaultGameConfig();

// The 60 file bytes of a configuration, and back.
std::vector<uint8_t> GameConfigBytes(const GameConfig& config);
GameConfig GameConfigFromBytes(const uint8_t* bytes);  // reads 60 bytes

// A whole file; true only if its whole length was read.
bool ReadFileBytes(const std::string& path, std::vector<uint8_t>& bytes);
// The first `limit` bytes of a regular file (all of it when shorter) and
// the file's whole length; true only if those bytes were read.
bool ReadFileHead(const std::string& path, std::size_t limit, std::vector<uint8_t>& bytes, std::uintmax_t& length);

// Reads the first 60 bytes. On failure `error` is a fragment that follows the
// file name: "can't be opened" or "is shorter than 60 bytes".
bool ReadGameConfig(const std::string& path, GameConfig& config, std::string& error);

// Writes the 60 bytes through a temporary file in the same folder that then
// replaces `path`, so a failed write leaves the old file whole. On failure
// `error` is "Couldn't write <path>.".
bool WriteGameConfig(const std::string& path, const GameConfig& config, std::string& error);

// The 85 keys of the PC keyboard that RZ.CFG can hold, by set-1 make code.
const std::map<uint16_t, std::string>& ScancodeNames();
bool IsPcKey(uint16_t code);
// The key's name, or "Scancode 0x%02X" for a code without one.
std::string KeyName(uint16_t code);

struct KeyAction {
    int word;
    const char* name;
    const char* help;
};
// The 18 bindings the launcher shows and edits, in display order.
const std::array<KeyAction, 18>& KeyActions();

// Restores the four joystick thresholds when they cannot work; true if it changed them.
bool FixJoystickCalibration(GameConfig& config);

// The launcher's copy of a game folder's RZ.CFG: the defaults, replaced by the
// file's words when it reads. `error` is empty unless the read failed.
struct LoadedGameConfig {
    GameConfig config;
    std::string error;
};
LoadedGameConfig LoadGameConfig(bool cfg_found, const std::string& cfg_path);
