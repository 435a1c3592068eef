// SPDX-License-Identifier: GPL-2.0-or-later
// Runs code that is expected to end the process (a fatal error) in a forked
// child and reports how it ended.
#pragma once

#include <functional>
#include <string>

struct ExitResult {
    int status = -1;    // exit status; 128 + signal when killed; k_returned when the code returned
    std::string out;    // standard output
    std::string err;    // standard error
};

inline constexpr int k_returned = 250;

ExitResult capture_exit(const std::function<void()>& body);
