// SPDX-License-Identifier: GPL-2.0-or-later
// The game under a fuzzer: the demo game folder in a temporary folder, the
// host headless on the virtual clock in fast-forward, the image loaded from
// the folder's executable as the game's main routine loads it. Each input
// replaces files of the folder and runs game routines on a fresh copy of the
// image with scripted keys. The game's orderly stops (FatalError, a damaged
// file "not found" or "larger than its load buffer") and the end of the
// input's virtual time return to the fuzzer; anything else is a finding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Once, from LLVMFuzzerInitialize or the first input.
void fuzz_game_start();
// The folder's path of `rel` (as the demo builder writes it, e.g. "DATA/PL.TXT").
std::string fuzz_game_path(const std::string& rel);
// Replaces a file for this input; the demo's own file comes back at the next
// fuzz_game_run.
void fuzz_game_put(const std::string& rel, const uint8_t* data, size_t size);
// The first byte of the input picks one of `files` (modulo their number),
// which the rest of the input replaces; false for an empty input. Starts the
// game folder when needed.
bool fuzz_game_put_picked(const uint8_t* data, size_t size, const std::vector<std::string>& files);
// Runs `body` on the image as the start left it, with `keys` (RZ_KEYS form)
// on a virtual clock from 0, for at most `max_s` virtual seconds. What the
// game prints is thrown away. False when the game stopped or ran out of time.
bool fuzz_game_run(const std::function<void()>& body, const std::string& keys, double max_s);
// Enter every 0.3 s (a press through every screen that waits for a key),
// with `extra` entries first.
std::string fuzz_enter_keys(double until_s, const std::string& extra = "");
// Game state as the main menu leaves it for a new campaign: the start-up
// data and the menu's files read.
void fuzz_game_new_campaign();
