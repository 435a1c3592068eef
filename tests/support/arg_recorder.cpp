// SPDX-License-Identifier: GPL-2.0-or-later
#include "arg_recorder.h"

#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "temp_dir.h"

// Writes a small program that notes how it was started, and reads that note back. The script fills
// a .tmp file and then renames it to .out, so a waiter that sees the file also sees all its lines.
void WriteRecorder(const std::string& path)
{
#if defined(_WIN32) && defined(ARG_RECORDER_EXE)
    std::ofstream(path, std::ios::binary) << std::ifstream(ARG_RECORDER_EXE, std::ios::binary).rdbuf();
    return;
#endif
    std::ofstream f(path);
    // The launcher's folder check asks it too: a silent "all there".
    f << "#!/bin/sh\n"
         "for a in \"$@\"; do [ \"$a\" = --check-folder ] && exit 0; done\n"
         "{ pwd -P; for a in \"$0\" \"$@\"; do printf '%s\\n' \"$a\"; done; } > \"$0.tmp\"\n"
         "mv \"$0.tmp\" \"$0.out\"\n";
    // Closed before use: the text must be flushed, and Linux refuses to run a file still open for
    // writing.
    f.close();
    chmod(path.c_str(), 0755);
}

std::vector<std::string> WaitForLines(const std::string& path)
{
    for (int i = 0; i < 1000 && !file_exists(path); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream f(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(f, line);) lines.push_back(line);
    return lines;
}
