// SPDX-License-Identifier: GPL-2.0-or-later
// The image parser over arbitrary bytes, as the game's and as the intro's
// executable. Besides the sanitizers, two checks: nothing past the object is
// written, and a refusal is one of the loader's own reasons.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "dseg.h"

namespace {

constexpr uint32_t k_margin = 256;
constexpr uint8_t k_canary = 0xA5;
uint8_t image[DSEG_OBJECT_SIZE + k_margin];

const char* const k_reasons[] = {
    "not an MZ executable",
    "no LE header",
    "unexpected object layout (not the CD version?)",
    "data object is not at the expected address / size",
    "iterated/invalid data page",
    "truncated",
    "import fixup in the data object",
    "fixup target object",
    "unknown fixup type",
    "data segment check failed (not the CD version?)",
};

void parse(const uint8_t* data, size_t size, const ImageLayout& layout)
{
    std::memset(image + layout.object_size, k_canary, k_margin);
    const char* why = dseg_parse(data, size, layout, image);
    for (uint32_t i = 0; i < k_margin; ++i)
        if (image[layout.object_size + i] != k_canary) __builtin_trap();
    if (!why) return;
    for (const char* r : k_reasons)
        if (std::strcmp(why, r) == 0) return;
    __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    parse(data, size, DSEG_LAYOUT);
    parse(data, size, ISEG_LAYOUT);
    return 0;
}
