// SPDX-License-Identifier: GPL-2.0-or-later
// The intro on damaged input: the first byte picks one of its files (the
// sprite bank, fonts, tiles, character set, star field, zoom pictures, the
// sample) to replace with the rest, or, past them, the intro executable's
// image fields: pairs of (offset, byte) patched into the image after it is
// loaded. The intro then plays for a few virtual seconds, keys pressed now
// and then.
#include <cstddef>
#include <cstdint>
#include <string>

#include "dseg.h"
#include "fuzz_game.h"
#include "intro.h"

namespace {
const char* const k_files[] = {"INTRO/SPR.RAW",   "INTRO/FONT1.BIN", "INTRO/FONT2.BIN", "INTRO/SMALL.FNT",
                               "INTRO/TILES.TIL", "INTRO/CHAR1.BIN", "INTRO/STARS.DT",  "INTRO/ZOOM0.PIC",
                               "INTRO/ZOOM3.PIC", "INTRO/ZOOM7.PIC", "INTRO/INTRO.SAM"};
constexpr size_t k_file_count = sizeof k_files / sizeof k_files[0];
const uint8_t* s_patch = nullptr;
size_t s_patch_size = 0;
}  // namespace

// The image as the intro loads it, then the input's patches.
extern "C" uint8_t* __real__Z9Iseg_Loadv();
extern "C" uint8_t* __wrap__Z9Iseg_Loadv()
{
    uint8_t* image = __real__Z9Iseg_Loadv();
    for (size_t i = 0; i + 2 < s_patch_size; i += 3)
        image[(s_patch[i] | s_patch[i + 1] << 8) % ISEG_OBJECT_SIZE] = s_patch[i + 2];
    return image;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    fuzz_game_start();
    const size_t pick = data[0] % (k_file_count + 1);
    s_patch = nullptr;
    s_patch_size = 0;
    if (pick < k_file_count) {
        fuzz_game_put(k_files[pick], data + 1, size - 1);
    } else {
        s_patch = data + 1;
        s_patch_size = size - 1;
    }
    fuzz_game_run([] { Intro_Run(); }, "2.0:39,4.0:1C,6.0:01", 8);
    return 0;
}
