// SPDX-License-Identifier: GPL-2.0-or-later
// Arbitrary RZ_KEYS text through the parser and the script steps: whatever
// the environment holds, the input must neither crash nor read past the text.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include <stdio_ext.h>

#include "host.h"
#include "host_input.h"

namespace {
void sink(uint8_t) {}
}  // namespace

// The host prints a line for each bad entry; under the fuzzer (most entries
// are bad) those lines are kept in a buffer and thrown away after each input.
// The sanitizers and the fuzzer write to the descriptor, not through stderr.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    static char buffer[1 << 16];
    std::setvbuf(stderr, buffer, _IOFBF, sizeof buffer);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    HostKeyEntry entry;
    const char* next = nullptr;
    host_parse_key_entry(text.c_str(), &entry, &next);

    host_set_kbd_handler(sink);
    host_input_reset(text.c_str());
    for (int step = 0; step < 64; ++step) host_input_script_at(step * 0.25);
    host_input_reset(nullptr);
    __fpurge(stderr);
    return 0;
}
