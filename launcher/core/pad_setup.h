// SPDX-License-Identifier: GPL-2.0-or-later
// The Gamepad page's model: what each button of a standard gamepad does in
// the game, and the stick's dead zone, kept in the settings in a form of our
// own and handed to rzport as --pad-map.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game_config.h"

// The buttons by their standard names, in the page's order, with the names
// --pad-map knows them by.
struct PadButton {
    const char* label;     // "South (A / Cross)"
    const char* pad_name;  // "south"
};
const std::vector<PadButton>& PadButtons();

// What a button does: its own job for the joystick (south and east fire, the
// D-pad steers, the others nothing), the key of a game action (it follows the
// action when RZ.CFG binds it anew), or a key of its own.
struct PadChoice {
    enum Kind { Joystick, Action, Key } kind = Joystick;
    int value = 0;  // Action: RZ.CFG word of the action; Key: set-1 scancode
    bool operator==(const PadChoice&) const = default;
};

struct PadSetup {
    std::vector<PadChoice> buttons = std::vector<PadChoice>(PadButtons().size());
    int dead_zone = 0;  // percent of the stick's travel read as centred, 0 to 90
    bool operator==(const PadSetup&) const = default;
};

inline constexpr int kMaxDeadZone = 90;

// The settings form: "south=w24,start=k01,deadzone=15" (w: action word,
// k: scancode in hex); the default set-up is empty. Parsing skips what it
// does not know, so an edited file gives the defaults for those parts.
std::string PadSetupText(const PadSetup& setup);
PadSetup ParsePadSetup(const std::string& text);

// --pad-map's text with keys as RZ_KEYS codes in hex, the actions' keys
// taken from `config`; empty for the default set-up.
std::string PadMapArgument(const PadSetup& setup, const GameConfig& config);
