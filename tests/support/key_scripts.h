// SPDX-License-Identifier: GPL-2.0-or-later
// RZ_KEYS entries: one key press that a menu reading its keys every fourth
// retrace sees exactly once, and random scripts for chaos runs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "process.h"
#include "temp_dir.h"

// A scripted key stays down 0.2 s, twelve retraces. The aero options and the
// hangar read the keys every fourth retrace without waiting for a release,
// so such a press moves their cursor up to three times. This press starts in
// the middle of a retrace period and lasts four retraces: exactly one read
// sees it. `key` as in RZ_KEYS ("E050").
std::string menu_tap(double at, const std::string& key);

// `count` taps of keys drawn from `keys`, from 0.5 s on, 0.05 to 1.5 s apart,
// the same for the same seed.
std::string random_key_script(uint32_t seed, int count, const std::vector<std::string>& keys);

#ifdef RZPORT_EXE
// One chaos game: rzport on `game` from the main menu (no intro) under
// random_key_script(seed, taps, keys), fast-forwarded with the seed fixed,
// until the quit timer after `quit_after` virtual seconds.
inline ProcessResult run_chaos_game(const TempDir& game, uint32_t seed, int taps, const std::vector<std::string>& keys,
                                    int quit_after)
{
    const EnvList env{{"RZ_VCLOCK", "1"},
                      {"RZ_FAST", "1"},
                      {"RZ_KEYS", random_key_script(seed, taps, keys)},
                      {"RZ_QUIT_AFTER", std::to_string(quit_after)},
                      {"RZ_SEED", std::to_string(seed)}};
    return run_rzport({"--game-dir", game.path(), "--no-intro"}, env, 2.0 * quit_after);
}
#endif
