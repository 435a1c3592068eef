// Starting the game: rzport runs as an independent process with an argument
// vector built from the launcher's settings. The launcher neither waits for
// it nor watches it.
#pragma once

#include <string>
#include <vector>

struct LaunchOptions {
    std::string program;      // full path of rzport
    std::string game_folder;  // full path of the game folder
    int scale = 3;            // window multiple of the 320 x 240 picture, 1 to 6
    bool fullscreen = false;
    int sb_rate = 19920;      // 19920 or 3906 Hz
    bool no_intro = false;
};

// program, --game-dir DIR, --scale N, --sb-rate HZ [, --fullscreen] [, --no-intro]
std::vector<std::string> GameArguments(const LaunchOptions& options);

// Starts the program asynchronously in the folder that holds it (not the game
// folder) with the launcher's environment. Relative paths of the program and
// the game folder reach it as absolute paths. False with a message when the
// program is missing or the system can't start it.
bool StartGame(const LaunchOptions& options, std::string& error);

// The window-size entries "320 × 240" to "1920 × 1440" (UTF-8); entry k-1 is scale k.
std::string ScaleLabel(int scale);
