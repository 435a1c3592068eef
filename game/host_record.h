// SPDX-License-Identifier: GPL-2.0-or-later
// Recorded games: the seed and every key press and release the game got,
// at the virtual clock, as a small text file that --play replays frame for
// frame. The file reads as environment assignments:
//
//   # rzport recording: rzport --game-dir DIR --play FILE
//   RZ_SEED=1234
//   RZ_VCLOCK=1
//   RZ_KEYS=1.2346:E050p,1.3180:E050r,...
//
// RZ_KEYS holds entries of the scripted-keys form, each one key pressed
// ("p") or released ("r"); a player replays every entry whose time has come
// at the next pump.
#pragma once

#include <string>
#include <vector>

#include "host_input.h"

struct HostRecording {
    std::string seed;  // empty when the file names none
    std::vector<HostKeyEntry> entries;
};

// Reads a recording's text; false with the reason in *error.
bool host_parse_recording(const std::string& text, HostRecording* out, std::string* error);

// One entry for a key sent at virtual time `time`. The time is written a
// little low, never high: the replay must not wait for a later pump.
std::string host_recording_entry(int code, bool make, double time);

// Starts writing `path` (seed and header at once, entries as they happen);
// false with the reason in *error.
bool host_record_start(const char* path, const std::string& seed, std::string* error);
// Ends the file; host_shutdown calls it.
void host_record_stop();
