// SPDX-License-Identifier: GPL-2.0-or-later
// DOS services the whole game leans on: the random generator (its state is the
// image's rand_seed, so a seeded run repeats exactly), the small integer
// helpers of the DOS program's runtime, the fatal-error exit; and the game's
// input: the keyboard interrupt handler, controls, joystick and key waits
// (platform_input.cpp).
//
// Where the DOS program divided by a value that could be zero it took a CPU
// exception and died under the extender; these helpers stop with a message
// that names the place instead.
#pragma once

#include <cstdint>
#include <type_traits>

// The C runtime's generator: seed = seed * 1103515245 + 12345, result bits 16..30.
int rand_rz();
void srand_rz(uint32_t seed);
// 0..n inclusive; Rand(0) returns 0 without a draw. Rand(-1) is fatal.
int Rand(int n);

// A sum, difference or product in the DOS program's 32-bit arithmetic: the
// low 32 bits as a signed number, so 2147483647 + 1 is -2147483648 where C++
// leaves the overflow undefined. Numbers from the game's files reach such
// sums: wrap32(int64_t{a} + b). The 64-bit operation must itself be exact
// (at most one product of two 32-bit values).
constexpr int32_t wrap32(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v))); }

int Clamp(int v, int low, int high);
// Steps a cyclic counter: Wrap(counter + 1, low, high). A range of 0 is fatal.
int Wrap(int v, int low, int high);
int Sign(int v);
int Div16(int v);

// Bit (bit mod 32) of value, as 0 or 1.
int Bit_Test(int bit, uint32_t value);

// Clears bit (bit mod 32) of a 32-bit variable: a plain int or an image field view.
template <class Var>
void Bit_Clear(int bit, Var&& variable)
{
    const uint32_t v = static_cast<uint32_t>(variable) & ~(uint32_t{1} << (bit & 31));
    variable = static_cast<std::remove_cvref_t<decltype(variable + 0)>>(v);
}

// Exchange two 32-bit (SwapInt) or 8-bit (SwapByte) variables; image field
// views work as well as plain variables.
template <class A, class B>
void SwapInt(A&& a, B&& b)
{
    const int32_t t = static_cast<int32_t>(a);
    a = static_cast<int32_t>(b);
    b = t;
}
template <class A, class B>
void SwapByte(A&& a, B&& b)
{
    const uint8_t t = static_cast<uint8_t>(a);
    a = static_cast<uint8_t>(b);
    b = t;
}

// Ends the text after its last character (from last_index down) that is
// neither a space nor a zero byte. A negative last_index empties the text.
void Str_TrimRight(char* text, int last_index);
// Signed decimal text of value into buffer (12 bytes are always enough).
char* itoa_rz(int value, char* buffer);

// Truncating division and remainder; a zero divisor (or INT_MIN / -1) stops
// with "Divide by zero in " and the caller's place text.
int idiv_rz(int a, int b, const char* place);
int imod_rz(int a, int b, const char* place);

// Runs the registered fatal hooks (the sound's stops the CD music and shuts
// the sound down when effects are on), then ends the process with `status`
// and the two texts joined.
[[noreturn]] void FatalError(const char* first, const char* second, int status);

// Registers work for FatalError to do before the process ends, in the order
// registered; a hook registered twice runs once. The devices' own areas
// register, so this low-level half never calls up into them.
using FatalHook = void (*)();
void Platform_AtFatal(FatalHook hook);

// --- keyboard, controls and joystick (platform_input.cpp) ---

// The keyboard interrupt handler: one set-1 scancode byte per call (0xE0
// prefixes included), on the main thread inside the host's event pump.
void Kbd_ISR(uint8_t scancode_byte);
void Kbd_Install();
void Kbd_Restore();

int Key_Up();
int Key_Left();
int Key_Right();
int Key_Down();
int Input_GetBits();
bool Input_AnyKey();
int Input_ReadControls();
void Input_PollMenu();
int Input_GetFKey();
int Input_GetKeyCode_Stub();
void WaitKey_Release();
int WaitKey_Press();
void Platform_Spin();

void Joystick_Poll();
int Joystick_ReadDirs(int* buttons);
int Joystick_GetX();
int Joystick_GetY();
int Joystick_GetButtons();

// --- the DOS program's main routine (platform_main.cpp) ---

// Sets up the machine as the game expects it, runs the game and prints the
// closing lines. Returns the exit status.
int rz_main();
// The two load buffers g_PackBuf and g_PicBuf, allocated once (a second call keeps them).
void Mem_AllocLoadBuffers();
// Reads RZ.CFG (up to 72 bytes) into the image's configuration area.
void read_config_file();
