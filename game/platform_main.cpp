// SPDX-License-Identifier: GPL-2.0-or-later
// The DOS program's main routine and its start-up helpers: the load buffers,
// the configuration file, the machine set up as the game expects it, the game
// run and the closing lines. The rest of platform.h is the low-level half,
// which knows nothing of the game's flow.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "dseg_fields.h"
#include "files.h"
#include "game_flow.h"
#include "platform.h"
#include "sound.h"
#include "video.h"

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
