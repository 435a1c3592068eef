// SPDX-License-Identifier: GPL-2.0-or-later
// The launcher's console modes, for checks without windows:
//   --selftest-cfg PATH   reads RZ.CFG, prints it, writes it back and compares
//   --rip CUE FOLDER      rips the CD music of a cue sheet into FOLDER
//   --version             prints the version
// Each prints its report to `out` and returns the process exit code, 0 or 1.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

int SelfTestConfig(const std::string& path, std::FILE* out);
int Rip(const std::string& cue, const std::string& folder, std::FILE* out);

// The mode word must be the first argument (args[0] is the program), with
// at least its own arguments; anything else is no console mode.
bool IsConsoleMode(const std::vector<std::string>& args);
// Runs the console mode that `args` asks for; nothing when there is none.
std::optional<int> RunConsoleMode(const std::vector<std::string>& args, std::FILE* out);
