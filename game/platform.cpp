// Random numbers, the integer helpers, the fatal-error exit and the game's main routine.
#include "platform.h"

#include <charconv>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "dseg_fields.h"
#include "files.h"
#include "game_flow.h"
#include "host.h"
#include "sound.h"
#include "video.h"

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

void FatalError(const char* first, const char* second, int status)
{
    CD_Stop();
    if (df::effects_on != 0) Sound_Shutdown();
    host_fatal_code(status, "%s%s", first, second);
}

// ---------------------------------------------------------------------------
// The DOS program's main routine.

// The configuration file is read over the image's configuration area in one
// read: a file shorter than the area leaves the rest as loaded, a longer one
// is read only as far as the area goes.
void read_config_file()
{
    FILE* cfg = Platform_Fopen(df::config_file_name, df::read_mode_text);
    if (!cfg) FatalError(df::config_missing_text, df::config_missing_suffix, 1);
    const size_t got = std::fread(df::config_image.ptr(), 1, df::config_image.width, cfg);
    (void)got;
    std::fclose(cfg);
}

void Mem_AllocLoadBuffers()
{
    if (!g_PackBuf) g_PackBuf = static_cast<uint8_t*>(std::malloc(PACK_BUF_SIZE));
    if (!g_PicBuf) g_PicBuf = static_cast<uint8_t*>(std::malloc(PIC_BUF_SIZE));
    if (!g_PackBuf || !g_PicBuf) FatalError(df::out_of_memory_text, df::out_of_memory_suffix, 2);
    File_SetBufferCapacity(g_PackBuf, PACK_BUF_SIZE);
}

int rz_main()
{
    Mem_AllocLoadBuffers();

    Kbd_Install();
    Sprites_LoadSpx(df::sprite_bank_name);
    Zone_Clear();
    Sprite_ClearQueue();

    read_config_file();

    df::joystick_on = static_cast<int16_t>(df::cfg_joystick);
    if (df::joystick_on != 0) {
        df::joy_x_low = df::cfg_joy_x_low;
        df::joy_y_low = df::cfg_joy_y_low;
        df::joy_x_high = df::cfg_joy_x_high;
        df::joy_y_high = df::cfg_joy_y_high;
        Joystick_Poll();
    }
    df::parallax_detail = static_cast<int16_t>(df::cfg_detail);

    Video_SetModeX();
    std::memset(df::palette.ptr(), 0, df::palette.width);
    Pal_UploadAll();
    // Every page flip waits for two more retraces: the game runs at a third
    // of the retrace rate.
    df::extra_retrace_waits = 2;

    Game_Run();

    Sound_Shutdown();
    Video_SetTextMode();
    std::fputs(df::closing_lines, stdout);
    std::fputs(df::closing_line_2, stdout);
    std::fputs(df::closing_line_3, stdout);
    std::fputs(df::closing_line_4, stdout);
    std::fputs(df::closing_line_5, stdout);
    std::fflush(stdout);
    return 0;
}
