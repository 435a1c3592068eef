// SPDX-License-Identifier: GPL-2.0-or-later
// Host video: the window and the way the frame reaches it. The VGA emulation
// registers a frame source that fills a 320 x 240 true-colour frame; each
// present scales it with letterboxing and nearest-neighbour sampling to
// whatever size the window has. Two ways do the scaling: a renderer with one
// streaming texture, where a graphics card can do the work, and the window
// surface with a stretch on the processor, where the renderer would only
// rasterise on the processor too (a software OpenGL such as llvmpipe, as under
// Xvfb or on a machine without a GPU). The stretch and a copy of the changed
// lines to the window cost far less than a software GL pipeline.
#include <SDL3/SDL.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "host.h"
#include "host_scale.h"
#include "png_writer.h"
#include "talonvane_icon.h"

namespace {

constexpr int k_frame_pitch = HOST_FRAME_W * 4;
constexpr int64_t k_default_snapshot_interval_ns = 2'000'000'000;

SDL_Texture* texture = nullptr;
bool use_surface = false;  // the window surface instead of the renderer
std::vector<int> scale_columns;
uint32_t frame[HOST_FRAME_W * HOST_FRAME_H];
host_frame_source_fn frame_source = nullptr;

// The frame on the screen now. The game often waits many retraces on a still
// picture (menus, briefings); scaling the same frame to the window again at
// 60 Hz only burns processor time, so an unchanged frame is not drawn again
// until a window event (resize, expose, fullscreen) may have spoilt the screen.
uint32_t shown[HOST_FRAME_W * HOST_FRAME_H];
bool shown_valid = false;
int64_t presents_drawn = 0;

// The mouse pointer has no use in the game: hidden in fullscreen, and in a
// window once the mouse has not moved for two seconds.
constexpr uint64_t k_cursor_idle_ns = 2'000'000'000;
uint64_t last_motion_ns = 0;
bool cursor_hidden = false;

void update_cursor()
{
    if (!host_window) return;
    const bool full = (SDL_GetWindowFlags(host_window) & SDL_WINDOW_FULLSCREEN) != 0;
    const bool hide = full || SDL_GetTicksNS() - last_motion_ns >= k_cursor_idle_ns;
    if (hide == cursor_hidden) return;
    cursor_hidden = hide;
    if (hide)
        SDL_HideCursor();
    else
        SDL_ShowCursor();
}

struct SnapshotState {
    bool looked_up = false;
    std::string dir;
    int64_t interval_ns = k_default_snapshot_interval_ns;
    int64_t last_ns = 0;
    int count = 0;
};
SnapshotState snap;

// Writes the presented frame as snapNNNN.png when RZ_SNAPSHOT_DIR is set, at
// most once per interval (RZ_SNAPSHOT_MS, default two seconds).
void snapshot()
{
    if (!snap.looked_up) {
        snap.looked_up = true;
        const char* dir = SDL_getenv("RZ_SNAPSHOT_DIR");
        snap.dir = dir ? dir : "";
        const char* ms = SDL_getenv("RZ_SNAPSHOT_MS");
        const long long v = ms ? std::strtoll(ms, nullptr, 10) : 0;
        if (v > 0 && v < INT64_MAX / 1'000'000) snap.interval_ns = v * 1'000'000;
    }
    if (snap.dir.empty()) return;
    // In fast-forward the interval is one of the virtual clock.
    const int64_t now = host_fast_forward() ? static_cast<int64_t>(host_vclock() * 1e9)
                                            : static_cast<int64_t>(SDL_GetTicksNS());
    if (snap.count > 0 && now - snap.last_ns < snap.interval_ns) return;
    snap.last_ns = now;
    char name[1024];
    std::snprintf(name, sizeof name, "%s/snap%04d.png", snap.dir.c_str(), snap.count);
    ++snap.count;
    const std::vector<uint8_t> png = png_encode_xrgb(frame, HOST_FRAME_W, HOST_FRAME_H, k_frame_pitch);
    if (!SDL_SaveFile(name, png.data(), png.size()))
        std::fprintf(stderr, "snapshot %s: %s\n", name, SDL_GetError());
}

// The user's pictures folder: XDG's (user-dirs.dirs) as SDL reads it, else
// ~/Pictures, the XDG default.
std::string pictures_folder()
{
    if (const char* dir = SDL_GetUserFolder(SDL_FOLDER_PICTURES)) {
        std::string d = dir;
#ifdef _WIN32
        while (d.size() > 1 && (d.back() == '/' || d.back() == '\\')) d.pop_back();  // "...\Pictures\"
#else
        while (d.size() > 1 && d.back() == '/') d.pop_back();
#endif
        return d;
    }
    const char* home = SDL_GetUserFolder(SDL_FOLDER_HOME);
    std::string d = home ? home : ".";
    if (!d.empty() && d.back() != '/') d += '/';
    return d + "Pictures";
}

bool write_png(const std::string& path, const uint32_t* pixels, int w, int h)
{
    const std::vector<uint8_t> png = png_encode_xrgb(pixels, w, h, w * 4);
    if (SDL_SaveFile(path.c_str(), png.data(), png.size())) {
        std::fprintf(stderr, "screenshot: %s\n", path.c_str());
        return true;
    }
    std::fprintf(stderr, "screenshot %s: %s\n", path.c_str(), SDL_GetError());
    return false;
}

// PrintScreen: the emulated screen as it is now, once at 1x and once at the
// largest whole multiple that fits the window, as
// rzport-YYYY-MM-DD-NNN.png and rzport-YYYY-MM-DD-NNN-Kx.png.
void screenshot()
{
    const std::string dir = pictures_folder();
    SDL_CreateDirectory(dir.c_str());
    const std::time_t t = std::time(nullptr);
    char date[16];
    std::strftime(date, sizeof date, "%Y-%m-%d", std::localtime(&t));
    std::string base;
    for (int n = 1; n < 100000; ++n) {
        char name[64];
        std::snprintf(name, sizeof name, "/rzport-%s-%03d", date, n);
        base = dir + name;
        if (!SDL_GetPathInfo((base + ".png").c_str(), nullptr)) break;
    }
    if (!write_png(base + ".png", frame, HOST_FRAME_W, HOST_FRAME_H)) return;
    int w = 0, h = 0;
    if (!host_window || !SDL_GetWindowSizeInPixels(host_window, &w, &h)) return;
    const int k = host_integer_factor(w, h);
    if (k < 2) return;
    std::vector<uint32_t> big(size_t(HOST_FRAME_W * k) * size_t(HOST_FRAME_H * k));
    std::vector<int> columns;
    int first = 0, end = 0;
    host_scale_nearest(frame, HOST_FRAME_W, HOST_FRAME_H, 0, HOST_FRAME_H, big.data(), HOST_FRAME_W * k,
                       {0, 0, HOST_FRAME_W * k, HOST_FRAME_H * k}, columns, &first, &end);
    write_png(base + "-" + std::to_string(k) + "x.png", big.data(), HOST_FRAME_W * k, HOST_FRAME_H * k);
}

bool is_screenshot_key(const SDL_Event* event)
{
    return event->type == SDL_EVENT_KEY_DOWN && !event->key.repeat && event->key.scancode == SDL_SCANCODE_PRINTSCREEN;
}

// Alt+Enter switches between window and fullscreen; the key's auto-repeat
// does not switch again.
bool is_fullscreen_toggle(const SDL_Event* event)
{
    return event->type == SDL_EVENT_KEY_DOWN && !event->key.repeat && event->key.scancode == SDL_SCANCODE_RETURN &&
           (event->key.mod & SDL_KMOD_ALT) != 0;
}

// True when the renderer would rasterise on the processor: SDL's software
// renderer, or OpenGL without a graphics card behind it.
bool renderer_is_software(SDL_Renderer* renderer)
{
    const char* name = SDL_GetRendererName(renderer);
    if (!name) return false;
    if (std::strcmp(name, "software") == 0) return true;
    if (std::strcmp(name, "opengl") != 0) return false;
    using GetString = const unsigned char* (*)(unsigned int);
    constexpr unsigned int k_gl_renderer = 0x1F01;
    auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* what = get_string ? get_string(k_gl_renderer) : nullptr;
    if (!what) return false;
    const std::string gl(reinterpret_cast<const char*>(what));
    for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer"})
        if (gl.find(soft) != std::string::npos) return true;
    return false;
}

// On Linux a graphics card shows up as a DRM device (or NVIDIA's own nodes);
// without one every renderer rasterises on the processor, and loading a
// software OpenGL only to find that out costs a tenth of a second.
bool surely_no_gpu()
{
    if (std::strcmp(SDL_GetPlatform(), "Linux") != 0) return false;
    return !SDL_GetPathInfo("/dev/dri", nullptr) && !SDL_GetPathInfo("/dev/nvidiactl", nullptr);
}

// The project's icon on the window (the task bar and the window list show it).
void set_window_icon(SDL_Window* window)
{
    static constexpr auto pixels = talonvane_icon::Pixels();
    SDL_Surface* icon = SDL_CreateSurfaceFrom(talonvane_icon::kSize, talonvane_icon::kSize, SDL_PIXELFORMAT_ARGB8888,
                                              const_cast<uint32_t*>(pixels.data()), talonvane_icon::kSize * 4);
    if (!icon) return;
    SDL_SetWindowIcon(window, icon);
    SDL_DestroySurface(icon);
}

void destroy_renderer()
{
    if (texture) SDL_DestroyTexture(texture);
    if (host_renderer) SDL_DestroyRenderer(host_renderer);
    texture = nullptr;
    host_renderer = nullptr;
}

}  // namespace

bool host_video_init(int scale, bool fullscreen)
{
    const int w = scale > 0 ? scale * HOST_FRAME_W : 960;
    const int h = scale > 0 ? scale * HOST_FRAME_H : 720;
    host_window = SDL_CreateWindow("Talonvane", w, h, SDL_WINDOW_RESIZABLE);
    if (host_window) set_window_icon(host_window);
    last_motion_ns = SDL_GetTicksNS();
    cursor_hidden = false;
    if (host_window && !surely_no_gpu()) host_renderer = SDL_CreateRenderer(host_window, nullptr);
    if (host_window && (!host_renderer || renderer_is_software(host_renderer))) {
        destroy_renderer();
        // The window's own surface (shared memory on X11), not one that SDL
        // would keep in a texture of yet another renderer.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        use_surface = SDL_GetWindowSurface(host_window) != nullptr;
        if (!use_surface) host_renderer = SDL_CreateRenderer(host_window, nullptr);
    }
    if (!use_surface && !host_renderer) {
        std::fprintf(stderr, "window/renderer failed: %s\n", SDL_GetError());
        host_video_shutdown();
        return false;
    }
    if (host_renderer) {
        SDL_SetRenderLogicalPresentation(host_renderer, HOST_FRAME_W, HOST_FRAME_H,
                                         host_options().integer_scale ? SDL_LOGICAL_PRESENTATION_INTEGER_SCALE
                                                                      : SDL_LOGICAL_PRESENTATION_LETTERBOX);
        texture = SDL_CreateTexture(host_renderer, SDL_PIXELFORMAT_XRGB8888, SDL_TEXTUREACCESS_STREAMING,
                                    HOST_FRAME_W, HOST_FRAME_H);
        if (texture) SDL_SetTextureScaleMode(texture, SDL_SCALEMODE_NEAREST);
    }
    if (host_options().vsync) {
        if (host_renderer)
            SDL_SetRenderVSync(host_renderer, 1);
        else
            SDL_SetWindowSurfaceVSync(host_window, 1);
    }
    if (fullscreen) SDL_SetWindowFullscreen(host_window, true);
    return true;
}

void host_video_shutdown()
{
    destroy_renderer();
    if (host_window) SDL_DestroyWindow(host_window);
    host_window = nullptr;
    use_surface = false;
    shown_valid = false;
}

void host_video_event(const SDL_Event* event)
{
    if (event->type >= SDL_EVENT_WINDOW_FIRST && event->type <= SDL_EVENT_WINDOW_LAST) shown_valid = false;
    // The keyboard of the emulated PC has no code for PrintScreen: the game never sees it.
    if (is_screenshot_key(event)) screenshot();
    if (event->type == SDL_EVENT_MOUSE_MOTION) {
        last_motion_ns = SDL_GetTicksNS();
        update_cursor();
    }
    if (!host_window || !is_fullscreen_toggle(event)) return;
    const bool is_fullscreen = (SDL_GetWindowFlags(host_window) & SDL_WINDOW_FULLSCREEN) != 0;
    SDL_SetWindowFullscreen(host_window, !is_fullscreen);
}

void host_set_frame_source(host_frame_source_fn source)
{
    frame_source = source;
    shown_valid = false;
}

namespace {

// Stretches the frame lines that differ from the shown ones into the window
// surface and sends only those lines to the screen; everything after a window
// event, when the bars around the picture need clearing too.
void present_to_surface()
{
    SDL_Surface* surface = SDL_GetWindowSurface(host_window);
    if (!surface) return;
    auto same_line = [](int y) {
        return std::memcmp(shown + y * HOST_FRAME_W, frame + y * HOST_FRAME_W, k_frame_pitch) == 0;
    };
    int first = 0, end = HOST_FRAME_H;
    if (shown_valid) {
        while (first < end && same_line(first)) ++first;
        while (end > first && same_line(end - 1)) --end;
        if (first == end) return;
    }
    const HostRect to = host_options().integer_scale ? host_integer_box(surface->w, surface->h)
                                                     : host_letterbox(surface->w, surface->h);
    SDL_Rect band{to.x, to.y, to.w, to.h};
    const bool direct = surface->format == SDL_PIXELFORMAT_XRGB8888 || surface->format == SDL_PIXELFORMAT_ARGB8888;
    const bool whole = !shown_valid || !direct;
    if (whole) SDL_FillSurfaceRect(surface, nullptr, SDL_MapSurfaceRGB(surface, 0, 0, 0));
    if (direct) {
        if (!SDL_LockSurface(surface)) return;
        int dst_end = 0;
        host_scale_nearest(frame, HOST_FRAME_W, HOST_FRAME_H, first, end, static_cast<uint32_t*>(surface->pixels),
                           surface->pitch / 4, to, scale_columns, &band.y, &dst_end);
        band.h = dst_end - band.y;
        SDL_UnlockSurface(surface);
    } else if (SDL_Surface* src = SDL_CreateSurfaceFrom(HOST_FRAME_W, HOST_FRAME_H, SDL_PIXELFORMAT_XRGB8888, frame,
                                                        k_frame_pitch)) {
        // Another pixel layout: SDL's own converting stretch.
        SDL_BlitSurfaceScaled(src, nullptr, surface, &band, SDL_SCALEMODE_NEAREST);
        SDL_DestroySurface(src);
    }
    if (whole)
        SDL_UpdateWindowSurface(host_window);
    else
        SDL_UpdateWindowSurfaceRects(host_window, &band, 1);
    std::memcpy(shown, frame, sizeof frame);
    shown_valid = true;
    ++presents_drawn;
}

}  // namespace

void host_present(int64_t retrace)
{
    if (!frame_source) return;
    update_cursor();
    const bool composed = frame_source(frame, retrace);
    snapshot();
    if (!host_window || (shown_valid && !composed)) return;
    if (use_surface) {
        present_to_surface();
        return;
    }
    if (!texture) return;
    if (shown_valid && std::memcmp(shown, frame, sizeof frame) == 0) return;
    std::memcpy(shown, frame, sizeof frame);
    shown_valid = true;
    ++presents_drawn;
    SDL_UpdateTexture(texture, nullptr, frame, k_frame_pitch);
    SDL_SetRenderDrawColor(host_renderer, 0, 0, 0, 255);
    SDL_RenderClear(host_renderer);
    SDL_RenderTexture(host_renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(host_renderer);
}

int64_t host_video_presents_drawn() { return presents_drawn; }

void host_present_again()
{
    if (!host_window || !shown_valid) return;
    if (use_surface) {
        SDL_UpdateWindowSurface(host_window);
        return;
    }
    if (!texture) return;
    SDL_SetRenderDrawColor(host_renderer, 0, 0, 0, 255);
    SDL_RenderClear(host_renderer);
    SDL_RenderTexture(host_renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(host_renderer);
}

double host_display_refresh_hz()
{
    if (!host_window) return 0.0;
    const SDL_DisplayMode* mode = SDL_GetCurrentDisplayMode(SDL_GetDisplayForWindow(host_window));
    if (!mode) return 0.0;
    if (mode->refresh_rate_numerator > 0 && mode->refresh_rate_denominator > 0)
        return double(mode->refresh_rate_numerator) / double(mode->refresh_rate_denominator);
    return double(mode->refresh_rate);
}
