// SPDX-License-Identifier: GPL-2.0-or-later
#include "fuzz_game.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <vector>

#include <stdio_ext.h>

#include "demo_game.h"
#include "dseg.h"
#include "dseg_fields.h"
#include "files.h"
#include "game_flow.h"
#include "host.h"
#include "host_input.h"
#include "level.h"
#include "platform.h"
#include "sound.h"
#include "temp_dir.h"
#include "video.h"

namespace {

TempDir* s_game = nullptr;
std::vector<uint8_t> s_image;
// The bytes a file had before its first replacement, by path. Entries stay for the life of the
// process, so restore_files writes each of them back after every run.
std::map<std::string, std::vector<uint8_t>> s_original;  // files an input replaced
std::jmp_buf s_jump;
bool s_running = false;
double s_limit_s = 0;
std::set<FILE*> s_open;

[[noreturn]] void leave()
{
    // Cleared before the jump, so that a fatal stop during the clean-up in fuzz_game_run aborts
    // instead of jumping there again.
    s_running = false;
    std::longjmp(s_jump, 1);
}

// Each retrace: the input's virtual time runs out.
bool retrace_hook(uint32_t*, int64_t)
{
    if (s_running && host_vclock() > s_limit_s) leave();
    return false;
}

void restore_files()
{
    for (const auto& [rel, bytes] : s_original) s_game->write(rel, bytes);
}

}  // namespace

// The game's stops end in host_fatal_code; under the fuzzer they return to
// fuzz_game_run. Files the stopped routine left open are closed there.
extern "C" [[noreturn]] void __wrap__Z15host_fatal_codeiPKcz(int, const char*, ...)
{
    // Outside a run s_jump has no live frame to return to, so a stop during the set-up ends the
    // process.
    if (!s_running) std::abort();
    leave();
}

extern "C" FILE* __real_fopen(const char* path, const char* mode);
extern "C" int __real_fclose(FILE* f);
extern "C" FILE* __wrap_fopen(const char* path, const char* mode)
{
    FILE* f = __real_fopen(path, mode);
    if (f && s_running) s_open.insert(f);
    return f;
}
extern "C" int __wrap_fclose(FILE* f)
{
    // Forgotten before it is closed, or the clean-up would close the same stream a second time.
    s_open.erase(f);
    return __real_fclose(f);
}

void fuzz_game_start()
{
    if (s_game) return;
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("RZ_VCLOCK", "1", 1);
    setenv("RZ_FAST", "1", 1);
    // What the game prints for damaged files is thrown away after each input;
    // the sanitizers and the fuzzer write to the descriptor themselves.
    static char buffer[1 << 16];
    std::setvbuf(stderr, buffer, _IOFBF, sizeof buffer);
    s_game = new TempDir();
    write_demo_game(*s_game);
    if (!host_init(s_game->path().c_str(), 1, false, false)) std::abort();
    host_set_frame_source(retrace_hook);
    Dseg_Load();
    Mem_AllocLoadBuffers();
    Mem_AllocMapBuffers();
    Kbd_Install();
    Sprites_LoadSpx(df::sprite_bank_name);
    read_config_file();
    Video_SetModeX();
    df::extra_retrace_waits = 2;
    // Taken last, so that each run starts from the data as the loading steps above left it.
    s_image.assign(g_dseg, g_dseg + DSEG_BUFFER_SIZE);
}

std::string fuzz_game_path(const std::string& rel) { return *s_game / rel; }

void fuzz_game_put(const std::string& rel, const uint8_t* data, size_t size)
{
    // Only the first replacement saves the bytes; saving again before a run would keep fuzzed data
    // as the original.
    if (!s_original.count(rel)) s_original[rel] = read_file(*s_game / rel);
    s_game->write(rel, std::vector<uint8_t>(data, data + size));
}

bool fuzz_game_put_picked(const uint8_t* data, size_t size, const std::vector<std::string>& files)
{
    if (size < 1 || files.empty()) return false;
    fuzz_game_start();
    fuzz_game_put(files[data[0] % files.size()], data + 1, size - 1);
    return true;
}

std::string fuzz_enter_keys(double until_s, const std::string& extra)
{
    // The extra keys come first and are not sorted in: "0.1:3C" with until_s 1 gives
    // "0.1:3C,0.3:1C,0.6:1C,0.9:1C".
    std::string keys = extra;
    for (double t = 0.3; t < until_s; t += 0.3) {
        if (!keys.empty()) keys += ",";
        char entry[32];
        std::snprintf(entry, sizeof entry, "%.1f:1C", t);
        keys += entry;
    }
    return keys;
}

void fuzz_game_new_campaign()
{
    Game_LoadStartupData();
    df::restart_flag = 0;
    MainMenu_ReadGameFiles();
    df::game_mode = 0;
    df::mission_number = 0;
}

// True when the body came to its end, false when the time limit or a fatal stop cut it short.
// Needs fuzz_game_start first, for the image; a file put in place lasts for one run.
bool fuzz_game_run(const std::function<void()>& body, const std::string& keys, double max_s)
{
    std::memcpy(g_dseg, s_image.data(), s_image.size());
    // Loaded once a game: a new buffer for each input's files.
    std::free(g_MiscData);
    std::free(g_MiscZData);
    // Nulled so that a run which never loads them leaves nothing for the next one to free twice.
    g_MiscData = g_MiscZData = nullptr;
    host_timer_reset();
    host_input_reset(keys.c_str());
    s_limit_s = max_s;
    s_open.clear();
    bool finished = false;
    // A jump from leave arrives here with 1 and skips the body; finished is still false, as it
    // changes only after the body returns.
    if (setjmp(s_jump) == 0) {
        s_running = true;
        body();
        s_running = false;
        finished = true;
    }
    // The real fclose, because the wrapped one would erase from the set while this loop walks it.
    for (FILE* f : s_open) __real_fclose(f);
    s_open.clear();
    Sound_StopAll();
    host_music_stop();
    host_input_reset(nullptr);
    __fpurge(stderr);
    restore_files();
    return finished;
}
