// SPDX-License-Identifier: GPL-2.0-or-later
// Host core: process-wide state, the event pump, case-insensitive paths in
// the game folder and the fatal exit that every failure ends in.
#include "host.h"
#include "host_input.h"
#include "host_record.h"

#include <SDL3/SDL.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// Starts SDL and the host layers on top of it, serves their events and takes them down again.
// host_init sets the game folder and the time origin that the path and clock functions read later.
// Each host_pump call hands queued events to video and input, blocks while focus is lost, then
// runs the input script. A quit event, the RZ_QUIT_AFTER limit and a fatal error all leave through
// shutdown_and_exit, so host_shutdown runs before the process ends.
SDL_Window* host_window = nullptr;
SDL_Renderer* host_renderer = nullptr;

namespace {

// Owned copy, null before host_init and again after host_shutdown.
char* game_dir = nullptr;
int64_t host_start_ns = 0;
// In host_script_seconds time; negative means no limit.
double quit_after = -1.0;
int vclock_switch = -1;  // RZ_VCLOCK, looked up once
HostOptions options;
bool paused = false;

[[noreturn]] void shutdown_and_exit(int status)
{
    host_shutdown();
    std::fflush(stdout);
    std::fflush(stderr);
    std::exit(status);
}

// Only a value starting with '1' turns it on, and later changes to the environment go unnoticed.
bool use_vclock()
{
    if (vclock_switch < 0) {
        const char* v = SDL_getenv("RZ_VCLOCK");
        vclock_switch = (v && v[0] == '1') ? 1 : 0;
    }
    return vclock_switch == 1;
}

// Looks for `name` in directory `dir` without regard to letter case. The
// first entry that matches wins, as the listing order gives it.
struct DirMatch {
    const char* want;
    std::string found;
};

// SDL_ENUM_SUCCESS ends the listing early; with no match `found` stays empty, which the caller
// tests.
SDL_EnumerationResult SDLCALL match_entry(void* userdata, const char*, const char* fname)
{
    auto* m = static_cast<DirMatch*>(userdata);
    if (SDL_strcasecmp(fname, m->want) == 0) {
        m->found = fname;
        return SDL_ENUM_SUCCESS;
    }
    return SDL_ENUM_CONTINUE;
}

bool env_set(const char* name)
{
    const char* v = SDL_getenv(name);
    return v && v[0];
}

// The machine waits while the window is without focus: in a real window of
// a player's game, not in headless or scripted runs.
bool focus_pauses()
{
    switch (options.focus_pause) {
    case HostFocusPause::off: return false;
    case HostFocusPause::always: return true;
    case HostFocusPause::windowed: break;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!host_window || !driver || std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0)
        return false;
    return !env_set("RZ_KEYS") && !host_fast_forward() && !host_input_playing();
}

void dispatch(const SDL_Event& ev)
{
    // Does not return, so video and input never see the quit event.
    if (ev.type == SDL_EVENT_QUIT) shutdown_and_exit(0);
    if (ev.type == SDL_EVENT_WINDOW_FOCUS_LOST && focus_pauses()) paused = true;
    if (ev.type == SDL_EVENT_WINDOW_FOCUS_GAINED) paused = false;
    host_video_event(&ev);
    host_input_event(&ev);
}

// No retraces, no game time and no sound until the focus comes back; the
// events are still served (a quit, the window being moved or shown).
void wait_for_focus()
{
    const int64_t since = static_cast<int64_t>(SDL_GetTicksNS());
    host_audio_pause(true);
    while (paused) {
        SDL_Event ev;
        // `paused` changes only through dispatch, so events must be served here or the loop would
        // never end.
        if (SDL_WaitEventTimeout(&ev, 250)) dispatch(ev);
    }
    host_audio_pause(false);
    // Without this the time spent waiting would count as emulated time. host_seconds is not
    // shifted and runs on through a pause.
    host_timer_skip(static_cast<int64_t>(SDL_GetTicksNS()) - since);
}

}  // namespace

void host_set_options(const HostOptions& o) { options = o; }

const HostOptions& host_options() { return options; }

bool host_paused() { return paused; }

bool host_init(const char* dir, int scale, bool fullscreen, bool video)
{
    // Without video the flags are 0, so this call starts neither audio nor gamepad.
    SDL_InitFlags flags = video ? (SDL_INIT_AUDIO | SDL_INIT_VIDEO | SDL_INIT_GAMEPAD) : 0;
    if (!SDL_Init(flags)) {
        std::fprintf(stderr, "SDL_Init failed: %s\n", SDL_GetError());
        return false;
    }
    SDL_free(game_dir);
    game_dir = SDL_strdup(dir ? dir : "");
    host_start_ns = static_cast<int64_t>(SDL_GetTicksNS());
    host_timer_reset();
    const char* qa = SDL_getenv("RZ_QUIT_AFTER");
    if (qa && qa[0])
        quit_after = SDL_atof(qa);
    if (video)
        return host_video_init(scale, fullscreen);
    return true;
}

void host_shutdown()
{
    host_record_stop();
    host_audio_close();
    host_input_shutdown();
    host_video_shutdown();
    paused = false;
    // Pointers handed out by host_game_dir are invalid from here on.
    SDL_free(game_dir);
    game_dir = nullptr;
    SDL_Quit();
}

void host_pump()
{
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) dispatch(ev);
    // Checked after the queue is drained: focus lost and regained within one batch causes no wait.
    if (paused) wait_for_focus();
    host_input_script();
    if (quit_after >= 0.0 && host_script_seconds() >= quit_after)
        shutdown_and_exit(0);
}

int64_t host_start_ticks_ns() { return host_start_ns; }

const char* host_game_dir() { return game_dir; }

double host_seconds()
{
    return static_cast<double>(static_cast<int64_t>(SDL_GetTicksNS()) - host_start_ns) / 1e9;
}

double host_script_seconds()
{
    return use_vclock() ? host_vclock() : host_seconds();
}

// Resolves one component at a time against what is on disk: "DATA\a.txt" gives "./data/A.TXT" if
// those are the names there and no folder is set. `create` accepts a missing last component as
// spelled but makes no file; a missing parent still gives null. The caller releases the result
// with host_free.
char* host_game_path(const char* relative, bool create)
{
    std::string path = (game_dir && game_dir[0]) ? game_dir : ".";
    const char* p = relative ? relative : "";
    while (*p) {
        while (*p == '/' || *p == '\\') ++p;
        if (!*p) break;
        const char* end = p;
        while (*end && *end != '/' && *end != '\\') ++end;
        std::string comp(p, static_cast<size_t>(end - p));
        if (comp.size() > 255) comp.resize(255);
        const char* rest = end;
        while (*rest == '/' || *rest == '\\') ++rest;
        // Trailing separators are skipped first, so in "SAVE/" the component SAVE still counts as
        // last.
        const bool last = (*rest == 0);

        std::string direct = path + "/" + comp;
        // The exact spelling wins over entries differing only in case, and spares a listing.
        if (SDL_GetPathInfo(direct.c_str(), nullptr)) {
            path = direct;
        } else {
            DirMatch m{comp.c_str(), {}};
            SDL_EnumerateDirectory(path.c_str(), match_entry, &m);
            if (!m.found.empty())
                path += "/" + m.found;
            else if (create && last)
                path = direct;
            else
                return nullptr;
        }
        p = end;
    }
    return SDL_strdup(path.c_str());
}

void host_free(char* path) { SDL_free(path); }

void host_fatal_code(int status, const char* format, ...)
{
    // Longer messages are cut to 1023 characters.
    char msg[1024];
    va_list ap;
    va_start(ap, format);
    std::vsnprintf(msg, sizeof msg, format, ap);
    va_end(ap);
    std::fprintf(stderr, "%s\n", msg);
    std::fflush(stderr);
    const char* driver = SDL_GetCurrentVideoDriver();
    // Shown before the shutdown, while its parent window still exists.
    if (host_window && driver && std::strcmp(driver, "dummy") != 0)
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Talonvane", msg, host_window);
    shutdown_and_exit(status);
}
