#include "key_scripts.h"

#include <cstdio>
#include <random>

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
