// SPDX-License-Identifier: GPL-2.0-or-later
// A stand-in for rzport in tests of starting the game: a shell script that
// records its working folder and arguments, one per line, in <script>.out.
#pragma once

#include <string>
#include <vector>

void WriteRecorder(const std::string& path);
// The lines of `path` once it exists (waits up to 10 seconds); empty if it never appears.
std::vector<std::string> WaitForLines(const std::string& path);
