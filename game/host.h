// SPDX-License-Identifier: GPL-2.0-or-later
// The host layer: the modern machine under the emulated DOS one.
//
// host.cpp        process state, event pump, paths in the game folder, fatal exit
// host_video.cpp  window, renderer or window surface, presentation, snapshots
// host_scale.cpp  letterbox and nearest-neighbour stretch for the window surface
// host_audio.cpp  audio device, effect stream, music stream, audio dump
// host_input.cpp  key events to set-1 scancodes, typematic, gamepad, RZ_KEYS
// host_timer.cpp  emulated vertical retrace and the virtual clock
// host_pacing.cpp --vsync: the retrace in step with the display
// host_record.cpp --record / --play files
//
// Everything runs on the main thread except the audio callback, which only
// calls the render function given to host_audio_open.
#pragma once

#include <cstdint>
#include <string>

union SDL_Event;
struct SDL_Window;
struct SDL_Renderer;

// --- core (host.cpp) ---
// What the command line sets beyond the game folder and the window size;
// set before host_init. The defaults are the program without those options.
enum class HostFocusPause {
    off,
    windowed,  // in a real window, without RZ_KEYS, RZ_FAST or a recording played
    always,    // also headless (tests)
};
struct HostOptions {
    HostFocusPause focus_pause = HostFocusPause::windowed;
    int music_volume = 100;    // percent, gain of the music stream
    int effects_volume = 100;  // percent, gain of the effect stream
    bool integer_scale = false;
    bool vsync = false;
};
void host_set_options(const HostOptions& options);
const HostOptions& host_options();
// True while the machine waits for the window to get the focus back.
bool host_paused();

bool host_init(const char* game_dir, int scale, bool fullscreen, bool video);
void host_shutdown();
void host_pump();
double host_seconds();
double host_script_seconds();
char* host_game_path(const char* relative, bool create);
void host_free(char* path);
[[noreturn]] void host_fatal_code(int status, const char* format, ...)
#if defined(_WIN32) && defined(__GNUC__)
    // MinGW's C99 printf (not msvcrt's), which knows %zu.
    __attribute__((format(gnu_printf, 2, 3)))
#elif defined(__GNUC__)
    __attribute__((format(printf, 2, 3)))
#endif
    ;
// Nanosecond tick taken in host_init: the origin of all host times.
int64_t host_start_ticks_ns();
// True while the process is on its shutdown path (no more presents or sounds).
const char* host_game_dir();

extern SDL_Window* host_window;
extern SDL_Renderer* host_renderer;

// --- video (host_video.cpp) ---
// Fills `frame` for a present and returns true, or returns false and leaves
// `frame` as it was when the picture is the same as at its last call.
using host_frame_source_fn = bool (*)(uint32_t* frame, int64_t retrace);
inline constexpr int HOST_FRAME_W = 320;
inline constexpr int HOST_FRAME_H = 240;
bool host_video_init(int scale, bool fullscreen);
void host_video_shutdown();
void host_video_event(const SDL_Event* event);
void host_set_frame_source(host_frame_source_fn source);
void host_present(int64_t retrace);
// How many presents reached the renderer (unchanged frames are not drawn again).
int64_t host_video_presents_drawn();
// Shows the picture on screen once more (with --vsync: waits for a refresh).
void host_present_again();
// The refresh rate of the window's display in Hz, 0 when unknown.
double host_display_refresh_hz();

// --- audio (host_audio.cpp) ---
// Renders `len` bytes of unsigned 8-bit mono effect samples; runs on SDL's audio thread.
using host_render_fn = void (*)(uint8_t* out, int len);
bool host_audio_open(int rate_hz, host_render_fn render);
void host_audio_close();
void host_audio_lock();
void host_audio_unlock();
// host_audio_lock for the life of a scope: state the audio thread reads
// changes only inside one.
struct HostAudioLock {
    HostAudioLock() { host_audio_lock(); }
    ~HostAudioLock() { host_audio_unlock(); }
    HostAudioLock(const HostAudioLock&) = delete;
    HostAudioLock& operator=(const HostAudioLock&) = delete;
};
bool host_music_play(const char* path);
void host_music_stop();
// True while a music stream exists (a track was started and not stopped).
bool host_music_playing();
// The gains on the two streams (1 = full), -1 for a stream that is not there.
float host_audio_effects_gain();
float host_audio_music_gain();
// Pauses or resumes the device: both streams stop where they are.
void host_audio_pause(bool pause);
bool host_audio_paused();

// --- input (host_input.cpp) ---
using host_kbd_handler_fn = void (*)(uint8_t scancode_byte);
void host_set_kbd_handler(host_kbd_handler_fn handler);
void host_input_event(const SDL_Event* event);
void host_input_script();
void host_input_shutdown();
bool host_joy_read(int* x, int* y, int* buttons);
// --pad-map (host_input.h has the form); false with the reason in *error.
bool host_set_pad_map(const char* text, std::string* error);

// --- timer (host_timer.cpp) ---
int64_t host_wait_vretrace();
void host_idle();
double host_vclock();
// The emulated retraces so far (what the virtual clock counts).
int64_t host_retraces();
// Back to retrace 0 and a virtual clock of 0 (host_init calls it); reads
// RZ_FAST: with RZ_VCLOCK=1 as well, retrace waits return at once.
void host_timer_reset();
bool host_fast_forward();
// Moves the timer's origin on by a time in which the machine stood still.
void host_timer_skip(int64_t ns);
