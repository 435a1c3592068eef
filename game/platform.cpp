// SPDX-License-Identifier: GPL-2.0-or-later
// Random numbers, the integer helpers and the fatal-error exit.
#include "platform.h"

#include <charconv>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "dseg_fields.h"
#include "host.h"

namespace {

// Advances the generator held in the image and returns its 15 result bits.
int next_random()
{
    const uint32_t seed = df::rand_seed.get() * 1103515245u + 12345u;
    df::rand_seed = seed;
    return static_cast<int>((seed >> 16) & 0x7FFF);
}

// The cases where the 386's IDIV raises its divide exception.
bool division_faults(int32_t a, int32_t b) { return b == 0 || (a == INT32_MIN && b == -1); }

[[noreturn]] void divide_by_zero(const char* place) { FatalError("Divide by zero in ", place, 1); }

}  // namespace

int rand_rz() { return next_random(); }

void srand_rz(uint32_t seed) { df::rand_seed = seed; }

int Rand(int n)
{
    if (n == 0) return 0;
    if (n == -1)
        FatalError("Divide by zero in Rand(-1)", " (the original stops with a DOS/4GW exception)", 1);
    const int r = next_random();
    // n + 1 in the 32-bit arithmetic of the DOS program (INT_MAX + 1 wraps to INT_MIN).
    const int32_t range = static_cast<int32_t>(static_cast<uint32_t>(n) + 1u);
    return r % range;
}

int Clamp(int v, int low, int high)
{
    if (v < low) return low;
    if (v > high) return high;
    return v;
}

int Wrap(int v, int low, int high)
{
    if (v >= low && v <= high) return v;
    const auto range = static_cast<int32_t>(static_cast<uint32_t>(high) - static_cast<uint32_t>(low) + 1u);
    const int32_t dividend =
        v > high ? v : static_cast<int32_t>(static_cast<uint32_t>(v) + static_cast<uint32_t>(low));
    if (division_faults(dividend, range)) divide_by_zero("Wrap");
    return dividend % range;
}

int Sign(int v) { return (v > 0) - (v < 0); }

int Div16(int v) { return v / 16; }

int Bit_Test(int bit, uint32_t value) { return static_cast<int>((value >> (bit & 31)) & 1u); }

void Str_TrimRight(char* text, int last_index)
{
    int i = last_index;
    while (i >= 0 && (text[i] == ' ' || text[i] == 0)) --i;
    text[i + 1] = 0;
}

char* itoa_rz(int value, char* buffer)
{
    char* end = std::to_chars(buffer, buffer + 11, value).ptr;
    *end = 0;
    return buffer;
}

int idiv_rz(int a, int b, const char* place)
{
    if (division_faults(a, b)) divide_by_zero(place);
    return a / b;
}

int imod_rz(int a, int b, const char* place)
{
    if (division_faults(a, b)) divide_by_zero(place);
    return a % b;
}

namespace {

// The hooks that FatalError runs before it ends the process. A fixed array of
// plain pointers needs no constructor, so areas may register from their own
// static initialisers in any order.
constexpr int k_fatal_hooks = 8;
FatalHook g_fatal_hooks[k_fatal_hooks] = {};
int g_fatal_hook_count = 0;

}  // namespace

void Platform_AtFatal(FatalHook hook)
{
    for (int i = 0; i < g_fatal_hook_count; ++i)
        if (g_fatal_hooks[i] == hook) return;
    if (g_fatal_hook_count < k_fatal_hooks) g_fatal_hooks[g_fatal_hook_count++] = hook;
}

void FatalError(const char* first, const char* second, int status)
{
    for (int i = 0; i < g_fatal_hook_count; ++i) g_fatal_hooks[i]();
    host_fatal_code(status, "%s%s", first, second);
}
