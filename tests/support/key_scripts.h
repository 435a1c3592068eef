// Random RZ_KEYS scripts for chaos runs: `count` taps of keys drawn from
// `keys`, from 0.5 s on, 0.05 to 1.5 s apart, the same for the same seed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

std::string random_key_script(uint32_t seed, int count, const std::vector<std::string>& keys);
