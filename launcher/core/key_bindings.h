// SPDX-License-Identifier: GPL-2.0-or-later
// The key bindings page's rules without its windows: which set-1 scancode a
// key press gives, which keys two actions share, and how a key is rebound
// with swaps.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "game_config.h"

// The toolkit's key code (wxWidgets WXK_ codes; letters and digits as their
// upper-case characters) as a set-1 make code of the PC keyboard; 0 for a
// key that RZ.CFG can't hold. Grey keys and their keypad twins share a code.
uint16_t ScancodeFromKeyCode(int key_code);

// The hardware codes some platforms hand over with a key event, as a named
// set-1 code, or 0 when the code is none of the 85.
// Linux input event code: the main block is numbered as set 1; the keys
// behind the extended prefix get their own numbers.
uint16_t ScancodeFromEvdevCode(unsigned code);
// X11 keycode: the Linux input code + 8 (evdev keymaps).
uint16_t ScancodeFromX11Keycode(unsigned keycode);
// Windows key message flags: the scancode is in bits 16 to 23.
uint16_t ScancodeFromWindowsKeyFlags(uint32_t flags);

// "<key> does two things: <first> and <second>." for the lowest key that two
// or more rows of KeyActions share; empty when no key is shared.
std::string KeyUseWarning(const GameConfig& keys);

// What the game itself does with a key, whatever RZ.CFG binds: Space and
// Enter confirm on every screen (menus, briefing, hangar, weapon screen), the
// digits set the throttle, F1 to F10 pick a save slot at the briefing (F3
// also calls lightning in flight). Empty for any other key.
std::string FixedKeyJob(uint16_t code);

// The clash of one row with the game's fixed keys: "<action> is on <key>, a
// key the game keeps for itself: <job>." Empty when the key has no fixed job
// or is the action's shipped key (the game was made around those).
std::string FixedKeyClash(int row, uint16_t code);

// The page's warning: the shared-key text of KeyUseWarning, then the fixed-key
// clash of the first row that has one, a line each; empty when neither.
std::string KeyPageWarning(const GameConfig& keys);

// True when row `row` of KeyActions holds another key than the game's own.
bool KeyRowChanged(const GameConfig& keys, int row);

// The question before row `other` gives its key to row `row`.
std::string KeySwapQuestion(uint16_t key, int other, int row, uint16_t old_key);

// Gives row `row` of KeyActions the key `key`. Each other row holding that
// key, in table order, is offered the clicked row's old key through `swap`:
// yes swaps it at once, no ends the change and the row keeps its key (swaps
// already made stay). Returns true if the row got the new key. A key of 0 or
// the row's own key changes nothing.
bool RebindKey(GameConfig& keys, int row, uint16_t key, const std::function<bool(int other)>& swap);
