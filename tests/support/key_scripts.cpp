// SPDX-License-Identifier: GPL-2.0-or-later
#include "key_scripts.h"

#include <cmath>
#include <cstdio>
#include <random>

// Writes key scripts as comma-separated time:key entries. The random script adds a positive gap to
// a running time, so its entries stay in time order; `keys` must not be empty. menu_tap gives the
// press (p) and the release (r) times of their own.
std::string random_key_script(uint32_t seed, int count, const std::vector<std::string>& keys)
{
    std::mt19937 rng(seed);
    std::string script;
    double t = 0.5;
    for (int i = 0; i < count; ++i) {
        t += 0.05 + double(rng() % 1450) / 1000.0;
        char entry[32];
        std::snprintf(entry, sizeof entry, "%s%.2f:%s", script.empty() ? "" : ",", t,
                      keys[rng() % keys.size()].c_str());
        script += entry;
    }
    return script;
}

std::string menu_tap(double at, const std::string& key)
{
    constexpr double k_retrace_s = 16.8 / 1007.0;   // the emulated card's 59.94 Hz
    // For at = 1.0, n is 60.5: down at 1.0093 s, up at 1.0761 s.
    const double n = std::round(at / k_retrace_s) + 0.5;
    char text[64];
    std::snprintf(text, sizeof text, "%.4f:%sp,%.4f:%sr", n * k_retrace_s, key.c_str(), (n + 4) * k_retrace_s,
                  key.c_str());
    return text;
}
