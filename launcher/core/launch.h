// SPDX-License-Identifier: GPL-2.0-or-later
// Starting the game: rzport runs as an independent process with an argument
// vector built from the launcher's settings. The launcher neither waits for
// it nor watches it.
#pragma once

#include <string>
#include <vector>

// rzport's host options. Each reaches the command line only when it differs
// from the game's own default, so a default set-up starts the game as before.
struct HostChoices {
    bool focus_pause = true;   // the game waits while its window has no focus
    int music_volume = 100;    // 0..100
    int effects_volume = 100;  // 0..100
    bool integer_scale = false;
    bool vsync = false;
    // The gamepad: in the settings the Gamepad page's own form (PadSetupText),
    // on the command line --pad-map's text (PadMapArgument); empty = the
    // game's own buttons.
    std::string pad_map;

    bool operator==(const HostChoices&) const = default;
};

struct LaunchOptions {
    std::string program;      // full path of rzport
    std::string game_folder;  // full path of the game folder
    int scale = 3;            // window multiple of the 320 x 240 picture, 1 to 6
    bool fullscreen = false;
    int sb_rate = 19920;      // 19920 or 3906 Hz
    bool no_intro = false;
    HostChoices host;
};

// program, --game-dir DIR, --scale N, --sb-rate HZ [, --fullscreen] [, --no-intro],
// then the host options that differ from their defaults.
std::vector<std::string> GameArguments(const LaunchOptions& options);

// Starts the program asynchronously in the folder that holds it (not the game
// folder) with the launcher's environment. Relative paths of the program and
// the game folder reach it as absolute paths. False with a message when the
// program is missing or the system can't start it.
bool StartGame(const LaunchOptions& options, std::string& error);

// The window-size entries "320 × 240" to "1920 × 1440" (UTF-8); entry k-1 is scale k.
std::string ScaleLabel(int scale);

// What rzport --check-folder found in a game folder.
struct GameFilesCheck {
    bool ran = false;                // the program answered as rzport's check does (exit 0 or 1)
    std::vector<std::string> lines;  // one per missing or damaged file
};

// The check's output as the launcher shows it: its lines without blanks and
// without RZ.CFG's, whose state the launcher shows itself (and writes the
// file before Play).
std::vector<std::string> ParseCheckOutput(const std::string& output);

// Runs `program --game-dir FOLDER --check-folder` in the program's folder and
// waits for it, at most `timeout_ms`; any other answer than the check's
// (a missing program, another exit status, a hang) gives ran = false.
GameFilesCheck CheckGameFiles(const std::string& program, const std::string& folder, int timeout_ms = 5000);

// The first `shown` lines, then "... and N more." on a line of its own.
std::string CheckSummary(const std::vector<std::string>& lines, size_t shown = 3);
