// SPDX-License-Identifier: GPL-2.0-or-later
// LZW_Unpack on any bytes: no read or write outside the buffers (the output
// buffer is exactly the announced size, so ASan sees any overrun), and the
// same bytes as the step-by-step reference unpacker.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "lzw.h"
#include "lzw_pack.h"

namespace {
constexpr uint32_t k_max_output = 1u << 15;  // keeps one run short
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20)) return 0;
    // The packed data in a buffer of its own exact size, with the announced
    // size brought into the bound.
    std::vector<uint8_t> packed(data, data + size);
    if (packed.size() >= 4) {
        const uint32_t bounded = LZW_PackedSize(packed.data()) % (k_max_output + 1);
        for (int i = 0; i < 4; ++i) packed[i] = static_cast<uint8_t>(bounded >> (8 * i));
    }
    const uint32_t out_size = packed.size() >= 4 ? LZW_PackedSize(packed.data()) : 0;
    auto* out = static_cast<uint8_t*>(std::malloc(out_size ? out_size : 1));
    const uint32_t r = LZW_Unpack(packed.data(), static_cast<uint32_t>(packed.size()), out);
    if (r != out_size) std::abort();
    const std::vector<uint8_t> want = lzw_unpack_reference(packed.data(), packed.size());
    if (want.size() != out_size || (out_size && std::memcmp(want.data(), out, out_size) != 0)) std::abort();
    std::free(out);
    return 0;
}
