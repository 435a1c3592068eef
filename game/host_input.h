// SPDX-License-Identifier: GPL-2.0-or-later
// The pieces of the host input that work without SDL running: the scancode
// map, the RZ_KEYS entry parser and the input steps at a given clock value.
// host_input_event and host_input_script (host.h) are these steps at the
// script clock.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

union SDL_Event;

// Key codes: the set-1 make code of the key, plus 0x100 for keys that a PC
// keyboard sends with an 0xE0 prefix. 0 = a key the PC keyboard does not have.
inline constexpr int HOST_KEY_EXTENDED = 0x100;
inline constexpr int HOST_KEY_CODES = 512;
int host_key_code(int sdl_scancode);

// One entry of RZ_KEYS: "TIME:CODE[p|r][+CODE[p|r]]...".
inline constexpr int HOST_SCRIPT_MAX_KEYS = 8;
struct HostKeyEntry {
    double time = 0.0;
    int count = 0;
    int codes[HOST_SCRIPT_MAX_KEYS] = {};
    bool press_only = false;    // some code carried "p"
    bool release_only = false;  // some code carried "r"
};

// Parses the entry at the start of `text`. False when it does not start with a
// number followed by ":". Otherwise *next is the text of the following entry
// (after its ","), or null when this was the last one.
bool host_parse_key_entry(const char* text, HostKeyEntry* entry, const char** next);

// The input steps with the clocks given instead of read: `now` the script
// clock, `retrace` the count of emulated retraces (host_retraces).
void host_input_event_at(const SDL_Event* event, double now, int64_t retrace);
void host_input_script_at(double now, int64_t retrace);

// Back to the state at start: nothing held, no typematic key, no pending
// releases. The script is taken from `script` (null: no script) instead of
// RZ_KEYS.
void host_input_reset(const char* script);
bool host_key_held(int code);

// Called with every key press and release sent to the game (not the
// typematic repeats), at the script clock: what a recording keeps.
using host_key_observer_fn = void (*)(int code, bool make, double now);
void host_set_key_observer(host_key_observer_fn observer);

// Plays recorded entries instead of RZ_KEYS: every entry whose time has come
// is applied at the next pump.
void host_input_play(std::vector<HostKeyEntry> entries);
bool host_input_playing();

// --pad-map: "BUTTON=KEY,..." with SDL's button names (a, b, x, y, back,
// start, leftshoulder, dpup, ...) or south, east, west, north, and a key by
// its name (Space, Left Alt, Z) or its RZ_KEYS code (1C, E048). keys[button]
// gets the key code, 0 for a button left to the joystick. The two triggers,
// axes in SDL, count as buttons lefttrigger and righttrigger (the last two
// entries), pressed past half way. "deadzone=N" (0 to 90) makes stick
// positions nearer the centre than N percent read as the centre.
inline constexpr int HOST_PAD_TRIGGER_FIRST = 26;  // SDL's button count
inline constexpr int HOST_PAD_BUTTONS = HOST_PAD_TRIGGER_FIRST + 2;
bool host_parse_pad_map(const char* text, int keys[HOST_PAD_BUTTONS], std::string* error,
                        int* dead_zone = nullptr);
