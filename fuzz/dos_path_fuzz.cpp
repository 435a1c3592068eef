// SPDX-License-Identifier: GPL-2.0-or-later
// Dos_TruncatePath on any text and capacity: it writes only inside the target
// (a heap buffer of exactly that capacity), always terminates it, and writes
// only upper-case 8.3 components and "/".
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    const size_t capacity = data[0] | (size > 1 ? static_cast<size_t>(data[1] & 1) << 8 : 0);  // 0..511
    const std::string source(reinterpret_cast<const char*>(data) + (size > 1 ? 2 : 1),
                             size > 1 ? size - 2 : 0);  // may hold zero bytes: the text ends at the first
    auto* target = static_cast<char*>(std::malloc(capacity ? capacity : 1));
    std::memset(target, 'Z', capacity ? capacity : 1);
    Dos_TruncatePath(source.c_str(), target, capacity);
    if (capacity > 0) {
        const size_t n = strnlen(target, capacity);
        if (n >= capacity) std::abort();
        size_t in_name = 0;
        for (size_t i = 0; i < n; ++i) {
            const char c = target[i];
            if (std::islower(static_cast<unsigned char>(c)) || c == '\\') std::abort();
            in_name = c == '/' ? 0 : in_name + 1;
            if (in_name > 12) std::abort();  // 8 + "." + 3
        }
    }
    std::free(target);
    return 0;
}
